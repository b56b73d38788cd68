#pragma once
// The list managers of the decision list view.  The view holds one list
// control; what it shows and how it answers clicks belongs to the current
// manager: the unit list manager shows the units of a CBM model, an
// integrated model or a report list with their latest decisions, one row
// per decision; the unit details manager shows the whole decision record
// of one unit as a property list.  Both read table Decisions and keep
// their column widths, list style and (unit list) sort order in their
// section of the profile.
//
// Empty results are shown as message rows in the list, never as boxes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"

class CTLDataDoc;
class TLDataBase0;

namespace dao {
class Database;
}  // namespace dao

// The list control of the decision list view: a double click asks the
// view's current manager (the unit list reports the unit's decision);
// item and header changes stay with the control.
class CListCtrlX : public ui::ListCtrl {
 public:
  using ui::ListCtrl::ListCtrl;
  bool OnNotifyReflect(ui::NotifyInfo& info) override;
};

// The view types of the decision list: the kind of tree item whose
// content is shown.
enum DecisionViewType : int {
  kNoViewType = 0,
  kDatabaseType = 1,
  kModelType = 2,
  kUnitType = 3,
  kReportListType = 4,
  kReportListsType = 5,
  kIntegratedModelType = 6,
};

class ListManager {
 public:
  struct Column {
    const char* header;
    int width;
    const char* field;
  };

  virtual ~ListManager();

  // Binds the manager to the view's document, database and control for
  // `viewType`, rebuilds the columns with their stored widths, fills the
  // rows (view types 2, 3, 4 and 6) and applies the stored style.
  void Initialize(CTLDataDoc* doc, TLDataBase0* database, ui::ListCtrl* list, int viewType,
                  const std::optional<std::string>& integrated);

  virtual void PopulateColumns(const std::optional<std::string>&) {}
  virtual void OnColumnClick(int) {}
  virtual void OnDoubleClick() {}
  virtual void Refresh(const std::optional<std::string>&) {}
  virtual void SetKey(const std::string&, const std::string&, const std::optional<std::string>&) {}
  // The units of the selected rows, each with its model and integrated
  // model name (either may be empty): three arrays of the same length.
  virtual void GetSelection(std::vector<std::string>&, std::vector<std::string>&, std::vector<std::string>&) {}
  // The units and models selected (models only where not empty); the
  // integrated name of the first selected row when asked.
  virtual void GetSelectedUnits(std::vector<std::string>&, std::vector<std::string>&, std::string*) {}
  virtual void ShowModelReport() {}

  // The four list styles; each is written to the profile.
  void SetStyleDetails() { SetStyle(1); }
  void SetStyleLargeIcons() { SetStyle(2); }
  void SetStyleList() { SetStyle(3); }
  void SetStyleSmallIcons() { SetStyle(4); }
  // Applies style 1-4 (others change nothing).
  void SetStyle(int style);

  const char* GetSection() const { return m_section; }
  const std::vector<Column>& GetColumns() const { return m_columns; }
  int GetViewType() const { return m_viewType; }
  ui::ListCtrl* GetListCtrl() const { return m_list; }
  // Writes the width of column `column` under its header text.
  void StoreColumnWidth(int column, int width);
  // Widens every column whose width the user has not chosen to its header
  // and its cells (never below the column's default width), so that no text
  // of the rows is cut.
  void FitColumns();

 protected:
  ListManager(const char* section, std::vector<Column> columns) : m_section(section), m_columns(std::move(columns)) {}
  // A message row with the blank image.
  void AddMessageRow(const std::string& text);
  dao::Database* Dao() const;

  CTLDataDoc* m_doc = nullptr;
  TLDataBase0* m_database = nullptr;
  ui::ListCtrl* m_list = nullptr;
  int m_viewType = 0;
  std::vector<int> m_widths;
  // Per column: the width comes from the profile (the user's choice).
  std::vector<bool> m_chosen;

 private:
  const char* m_section;
  std::vector<Column> m_columns;
  std::unique_ptr<ui::ImageList> m_small, m_large;
};

class UnitListManager : public ListManager {
 public:
  static constexpr const char* kSection = "Unit List View";
  UnitListManager();

  void PopulateColumns(const std::optional<std::string>& integrated) override;
  void OnColumnClick(int column) override;
  void OnDoubleClick() override;
  void Refresh(const std::optional<std::string>& integrated) override;
  void SetKey(const std::string& key, const std::string&, const std::optional<std::string>& integrated) override;
  void GetSelection(std::vector<std::string>& units, std::vector<std::string>& models,
                    std::vector<std::string>& integrated) override;
  void GetSelectedUnits(std::vector<std::string>& units, std::vector<std::string>& models,
                        std::string* integrated) override;
  void ShowModelReport() override;

  // The ORDER BY suffix from the stored sort column and type (which
  // become the manager's).
  std::string SortSuffix();
  // The statement of the units of a model (types 2 and 6; with the
  // integrated model the model belongs to), or of a report list (type 4;
  // none when the list is empty or has no rows).
  std::string ModelUnitsStatement(const std::string& key, const std::optional<std::string>& integrated, int viewType);
  std::optional<std::string> ReportListStatement(const std::string& key);
  const std::string& GetKey() const { return m_key; }
  int GetSortColumn() const { return m_sortColumn; }
  int GetSortType() const { return m_sortType; }

 private:
  void Load(const std::string& sql);
  void FillRows(const std::string& sql);
  // The units allocated to the model shown in UnitToModel (a plain model's
  // list only; else 0): without a row of Decisions they have no decision
  // yet.
  int UndecidedUnits();

  // The selected rows that show a decision record.
  std::vector<int> SelectedRecordRows() const;

  std::string m_key;
  std::optional<std::string> m_integrated;
  int m_sortColumn = 0;
  int m_sortType = 0;
};

class UnitDetailsManager : public ListManager {
 public:
  static constexpr const char* kSection = "Unit Deatils View";
  UnitDetailsManager();

  void PopulateColumns(const std::optional<std::string>& integrated) override;
  void Refresh(const std::optional<std::string>& integrated) override;
  void SetKey(const std::string& unit, const std::string& model, const std::optional<std::string>& integrated) override;

  // The labels of the thirteen rows of one decision record (the fifth is
  // the time label).
  static std::vector<std::string> RowLabels(const std::string& timeLabel);

 private:
  std::string m_unit, m_model;
};

// The statement of the decision records of unit `unit` under model
// `model` (with the integrated model when given).  With `check` the unit
// must be allocated to the model (or to a member of the integrated
// model); with `timeLabel` the model's time unit gives "Expect to Replace
// in [unit]".  False when the unit or the model's row is missing.
bool BuildUnitDetailsQuery(dao::Database& db, std::string& statement, const std::string& model,
                           const std::string& unit, int viewType, bool check, std::string* timeLabel,
                           const std::optional<std::string>& integrated);
