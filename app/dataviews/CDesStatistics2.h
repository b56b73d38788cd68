#pragma once
// "Descriptive Statistics: Two Variables Selection" (dialog 190), modal:
// the user picks a table or stored query of the open database, may type a
// condition, and builds a list of pairs of its numeric fields.  "-->"
// makes the field under the focus a first variable, which waits in the
// last row of the pair list (and leaves the field list) until "-->"
// offers it its partners: every selected field (Shift and Ctrl choose
// several while a first variable waits), one pair each, a pair listed
// already skipped.  A caret marks the cell the next chosen field fills.
// "&Next" stores the query (named by the opener) that selects Ident, Date
// and WorkingAge (those the source has) and every variable of the pairs
// once under the condition, and ends the dialog with OK; the opener then
// reads the two variable arrays, the table name, the field flags and the
// condition.  Close and Escape write nothing.  The database trees hear of
// the query when the dialog goes.

#include <string>
#include <vector>

#include "app/dataviews/VariablePairList.h"
#include "corelib/data/StatisticsSource.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class QWidget;
class TLDataBase0;
namespace dao {
class Database;
}
namespace ui {
class ListCtrl;
}

class CDesStatistics2 : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 190,
    IDC_FIELDS = 1010,
    IDC_PAIRS = 1011,
    IDC_ADD = 1012,
    IDC_REMOVE = 1013,
    IDC_UNSELECT_ALL = 1014,
    IDC_TABLE = 1017,
    IDC_CONDITION = 1020,
  };

  // `firsts`, `seconds` and `tableName` receive the result on OK (kept by
  // the opener): the first and second variable of every pair, row by row.
  CDesStatistics2(TLDataBase0* database, dao::Database* db, std::vector<std::string>& firsts,
                  std::vector<std::string>& seconds, std::string& tableName, const std::string& queryName,
                  QWidget* parent = nullptr);
  ~CDesStatistics2() override;

  const StatSourceFlags& Flags() const { return m_flags; }
  const std::string& Condition() const { return m_condition; }
  int TableCount() const { return m_tableCount; }
  int QueryCount() const { return m_queryCount; }
  const VariablePairList& Pairs() const { return m_pairs; }
  // The caret's place: the row the next chosen field goes to, and whether
  // it stands in the second cell.
  int CaretRow() const { return m_pairs.PairCount(); }
  QWidget* Caret() const { return m_caret; }

  // "-->", "<--" and "Unselect All".
  void OnAddVariable();
  void OnRemovePair();
  void OnUnselectAll();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  void OnOK() override;

 private:
  ui::ListCtrl* PairList() const;
  void ListFields();
  // The field list with every numeric field but a waiting first variable.
  void FillFields();
  // The rows of the pair list from the pairs.
  void ShowPairs();
  void PlaceCaret();
  void EnableNext();

  TLDataBase0* m_database;
  dao::Database* m_db;
  std::vector<std::string>& m_firsts;
  std::vector<std::string>& m_seconds;
  std::string& m_tableName;
  std::string m_queryName;
  std::string m_condition;
  StatSourceFlags m_flags;
  std::vector<std::string> m_numeric;
  VariablePairList m_pairs;
  int m_tableCount = 0;
  int m_queryCount = 0;
  int m_anchor = -1;
  ui::ListBox m_fields;
  QWidget* m_caret = nullptr;
};
