#pragma once
// "Edit Selected Histories": the table of unit histories that a cost
// comparison is about to use, shown and edited row by row in the grid
// control, which writes every change straight into the database (edits
// stay whether the dialog ends with OK or Cancel).  Apply recomputes the
// output variables of the model (the program "OutputVarScript") over the
// edited rows into a new table and shows it; the dialog then works on the
// new table, and after OK the caller compares on GetTableName().
//
// Apply makes "_SelectedHistories_" from the table shown (its histories
// columns and the model's covariates), then runs the output-variable
// script over it into "_SelectedHistories" or "SelectedHistories",
// whichever the table shown is not, so successive Applies alternate and
// never write into the table they read.  A step that fails says why and
// ends Apply with the table shown unchanged: a make-table that fails, a
// missing or unreadable output-variable script, covariates on events that
// cannot be prepared, a history run that fails.

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class OptModel;
class RecSheetCtrl;
class TLDataBase0;

class CDlgHistoryEditor : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 167,
    IDC_HISTORY_GRID = 1101,
    IDC_HISTORY_FRAME = 1103,
    IDC_HISTORY_APPLY = 1104,
  };

  // For the decision model `model` (not owned; its statistical model's
  // document gives the database) and the histories table `table`.  The
  // list of names is not used.
  CDlgHistoryEditor(OptModel* model, const char* table, const std::vector<std::string>* names = nullptr,
                    QWidget* parent = nullptr);

  // The histories table the dialog works on: the caller's, or the last one
  // Apply made.
  const std::string& GetTableName() const { return m_tableName; }
  // The statement last given to the grid.
  const std::string& GetSQL() const { return m_sql; }

 protected:
  bool OnInitDialog() override;
  void resizeEvent(QResizeEvent* event) override;
  // Apply (command 1104).
  void OnApply();

 private:
  // The grid shows table `table`, ordered as a history is read.
  void ShowTable(const std::string& table);
  void OnSize(int cx, int cy);
  RecSheetCtrl* Grid() const;
  TLDataBase0* Facade() const;
  unsigned char ModelType() const;

  OptModel* m_model;
  std::string m_dbPath;
  std::string m_sql;
  std::string m_tableName;
  int m_previousWidth = 0;
};
