/*
 * Implements the decision list view's managers. ListManager handles column setup, width and style
 * persistence and image lists. UnitListManager composes SQL over Decisions for a model, integrated
 * model or report list, with one row per decision. UnitDetailsManager lays one unit's decision
 * records out as label/value rows. Initialize must run first: it binds the document, database and
 * control that the other methods check for null, then fills rows. SetKey stores the key and calls
 * Refresh, which clears and repopulates. Empty or failing reads become message rows, whose item
 * data stays 0.
 */
#include "app/decision/ListManager.h"

#include <strings.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "app/decision/DecisionIds.h"
#include "app/decision/DecisionSql.h"
#include "app/resources/ProgramImages.h"
#include "app/shell/CTLDataDoc.h"
#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Dao.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Notify.h"

using decision_sql::Quote;

namespace {

// Who to ask when a unit has no model name.
constexpr const char* kSupplier = "TALVO Software";

// The item data of a row of a decision record; message rows keep 0.
constexpr std::intptr_t kRecordRow = 1;

// Without an application object the fallback is returned, so managers still work with their
// defaults.
int ProfileInt(const char* section, const std::string& entry, int fallback) {
  const ui::Application* app = ui::AfxGetApp();
  return app != nullptr ? app->GetProfileInt(section, entry, fallback) : fallback;
}

// Nothing is written without an application or with an empty section name.
void WriteProfileInt(const char* section, const std::string& entry, int value) {
  if (ui::Application* app = ui::AfxGetApp(); app != nullptr && section[0] != '\0')
    app->WriteProfileInt(section, entry, value);
}

}  // namespace

// --- CListCtrlX ---

bool CListCtrlX::OnNotifyReflect(ui::NotifyInfo& info) {
  // Double-click returns false so the view can pass it to its current manager. Item-changed and
  // get-dispinfo are marked handled with result 0.
  switch (info.code) {
    case ui::NM_DBLCLK:
      // The view answers through its current manager.
      return false;
    case ui::LVN_ITEMCHANGED:
    case ui::LVN_GETDISPINFO:
      info.result = 0;
      return true;
    default:
      return false;
  }
}

// --- ListManager ---

ListManager::~ListManager() = default;

// Null without a bound database. Every read below guards on this.
dao::Database* ListManager::Dao() const { return m_database != nullptr ? m_database->GetDaoDatabase() : nullptr; }

void ListManager::Initialize(CTLDataDoc* doc, TLDataBase0* database, ui::ListCtrl* list, int viewType,
                             const std::optional<std::string>& integrated) {
  m_doc = doc;
  m_database = database;
  m_list = list;
  m_viewType = viewType;
  if (m_list == nullptr) return;
  // The style is read now but applied last, after the image lists exist, because SetStyle hands
  // those lists to the control. The default of 1 is the report view.
  const int style = ProfileInt(m_section, "List Style", 1);
  // Rows go first, then columns are deleted from the front until none remain, since indexes shift
  // after each delete.
  m_list->DeleteAllItems();
  while (m_list->GetColumnCount() > 0) m_list->DeleteColumn(0);
  m_widths.clear();
  m_chosen.clear();
  for (size_t i = 0; i < m_columns.size(); ++i) {
    // A stored width of 0 or less, or none (-1), means the user never chose one. The default is
    // then used and the column stays free for FitColumns. For example, "Decision" with nothing
    // stored starts at 150 and is unchosen.
    const int stored = ProfileInt(m_section, m_columns[i].header, -1);
    const int width = stored > 0 ? stored : m_columns[i].width;
    m_widths.push_back(width);
    m_chosen.push_back(stored > 0);
    m_list->InsertColumn(static_cast<int>(i), m_columns[i].header, ui::LVCFMT_LEFT, width);
  }
  // Only these view types fill rows; database and report-lists nodes get headers only.
  if (viewType == kModelType || viewType == kUnitType || viewType == kReportListType ||
      viewType == kIntegratedModelType)
    PopulateColumns(integrated);
  FitColumns();
  // The image lists are made once per manager and kept across later Initialize calls.
  if (!m_small && !m_large) {
    m_small = std::make_unique<ui::ImageList>();
    m_small->Create(talvo::IDB_DECISION_TREE, 16, 5, draw::RGB(255, 0, 255));
    m_large = std::make_unique<ui::ImageList>();
    m_large->Create(talvo::IDB_DECISION_TREE_LARGE, 32, 5, draw::RGB(255, 255, 0));
  }
  SetStyle(style);
}

void ListManager::SetStyle(int style) {
  if (m_list == nullptr || style < 1 || style > 4) return;
  // Style numbers 1 to 4 index this table: 1 report, 2 large icons, 3 list and 4 small icons,
  // matching SetStyleDetails through SetStyleSmallIcons.
  static constexpr int kViews[] = {ui::LVS_REPORT, ui::LVS_ICON, ui::LVS_LIST, ui::LVS_SMALLICON};
  // Both lists are reattached on every style change, so the control shows this manager's images in
  // whichever view is chosen.
  m_list->SetImageList(m_small.get(), ui::LVSIL_SMALL);
  m_list->SetImageList(m_large.get(), ui::LVSIL_NORMAL);
  m_list->SetView(kViews[style - 1]);
  m_list->update();
  WriteProfileInt(m_section, "List Style", style);
}

// Out-of-range columns are ignored. Storing marks the column chosen, so later FitColumns calls
// keep its width. The width is saved under the header text, which is where Initialize reads it
// back.
void ListManager::StoreColumnWidth(int column, int width) {
  if (column < 0 || column >= static_cast<int>(m_columns.size())) return;
  if (column < static_cast<int>(m_widths.size())) m_widths[column] = width;
  if (column < static_cast<int>(m_chosen.size())) m_chosen[column] = true;
  WriteProfileInt(m_section, m_columns[column].header, width);
}

void ListManager::FitColumns() {
  if (m_list == nullptr) return;
  // The loop is bounded by both the control's column count and the manager's, should they differ.
  for (int i = 0; i < m_list->GetColumnCount() && i < static_cast<int>(m_columns.size()); ++i) {
    if (i < static_cast<int>(m_chosen.size()) && m_chosen[i]) continue;
    // Autosize fits the wider of header and cell texts, and the default width is a floor. For
    // example, a "Sample Date" column whose text needs 60 stays at 80.
    m_list->SetColumnWidth(i, ui::LVSCW_AUTOSIZE_USEHEADER);
    if (m_list->GetColumnWidth(i) < m_columns[i].width) m_list->SetColumnWidth(i, m_columns[i].width);
  }
}

void ListManager::AddMessageRow(const std::string& text) {
  // The row is appended with the blank image and item data left at 0, so selection and
  // double-click treat it as no record.
  if (m_list != nullptr) m_list->InsertItem(m_list->GetItemCount(), text, talvo::kImageBlank);
}

// --- UnitListManager ---

namespace {

// Column order matters. Index 0 is the unit, used as item text, while 1 and 2 are the model and
// integrated names that selection and double-click read back. The stored sort column indexes this
// table to pick the ORDER BY field.
const std::vector<ListManager::Column> kUnitColumns{
    {"Unit", 100, "UnitName"},          {"Model Name", 100, "ModelName"},
    {"Integrated Model Name", 100, "IntegratedModelName"},
    {"Decision", 150, "Decision"},      {"Time to Repl", 80, "TimeToReplace"},
    {"Sample Date", 80, "SampleDate"},  {"Decision Date", 80, "DecisionDate"},
    {"Unit W. Age", 90, "UnitWorkingAge"}, {"History W. Age", 80, "HistoryWorkingAge"},
    {"Current Status", 80, "CurrentStatus"}};

}  // namespace

UnitListManager::UnitListManager() : ListManager(kSection, kUnitColumns) {}

// The model argument is unused here. The integrated name is kept so that column clicks and
// double-clicks refresh with the same scope.
void UnitListManager::SetKey(const std::string& key, const std::string&, const std::optional<std::string>& integrated) {
  m_key = key;
  m_integrated = integrated;
  Refresh(integrated);
}

void UnitListManager::Refresh(const std::optional<std::string>& integrated) {
  if (m_list == nullptr) return;
  m_list->DeleteAllItems();
  PopulateColumns(integrated);
  FitColumns();
}

std::string UnitListManager::SortSuffix() {
  // The profile wins over the member, so the order written by OnColumnClick is what every
  // statement uses. A column outside 0-9 falls back to 0 (UnitName), and any type but 1 means
  // ascending. For example, column 4 with type 1 gives "TimeToReplace DESC".
  m_sortColumn = ProfileInt(kSection, "Order Column", m_sortColumn);
  if (m_sortColumn < 0 || m_sortColumn > 9) m_sortColumn = 0;
  m_sortType = ProfileInt(kSection, "Order Type", m_sortType) == 1 ? 1 : 0;
  return std::string(kUnitColumns[m_sortColumn].field) + (m_sortType == 1 ? " DESC" : " ASC");
}

std::string UnitListManager::ModelUnitsStatement(const std::string& key, const std::optional<std::string>& integrated,
                                                 int viewType) {
  std::string sql;
  // An integrated model node lists its decisions for member models only. A model under an
  // integrated model lists its decisions within that one. A plain model lists decisions outside
  // integrated models for units allocated in UnitToModel. The first two sort by fixed keys before
  // the stored one.
  if (viewType == kIntegratedModelType)
    sql = "SELECT * FROM Decisions WHERE IntegratedModelName=" + Quote(key) +
          " AND ModelName IN (SELECT ModelName FROM DecIntegratedModels WHERE IntegratedModelName=" + Quote(key) +
          ") ORDER BY UnitName, ModelName, ";
  else if (integrated)
    sql = "SELECT * FROM Decisions WHERE IntegratedModelName=" + Quote(*integrated) + " AND ModelName=" + Quote(key) +
          " ORDER BY UnitName, ";
  else
    sql = "SELECT * FROM Decisions WHERE ModelName=" + Quote(key) +
          " AND IntegratedModelName IS NULL AND UnitName IN (SELECT UnitName FROM UnitToModel WHERE ModelName = " +
          Quote(key) + ") ORDER BY ";
  return sql + SortSuffix();
}

std::optional<std::string> UnitListManager::ReportListStatement(const std::string& key) {
  // An empty key, no database, or a list with no rows gives no statement. The TOP 1 probe reads at
  // most one row to decide this.
  if (key.empty() || Dao() == nullptr) return std::nullopt;
  if (decision_sql::ReadRows(*Dao(), "SELECT TOP 1 UnitName FROM ReportLists WHERE ListName = " + Quote(key), {"UnitName"})
          .empty())
    return std::nullopt;
  // One join with the list's rows, whatever the list's length: an entry of
  // an integrated model ("((name))") stands for the unit's decisions in
  // that integrated model, any other entry for the unit's decisions under
  // its model outside integrated models (the placeholder matches nothing).
  return "SELECT Decisions.* FROM Decisions INNER JOIN ReportLists ON Decisions.UnitName = ReportLists.UnitName "
         "WHERE ReportLists.ListName = " +
         Quote(key) +
         " AND (ReportLists.ModelName = '((' & Decisions.IntegratedModelName & '))' OR "
         "(ReportLists.ModelName = Decisions.ModelName AND Decisions.IntegratedModelName IS NULL)) ORDER BY Decisions." +
         SortSuffix();
}

void UnitListManager::PopulateColumns(const std::optional<std::string>& integrated) {
  // Nothing is read without a key, and the unit view type fills no rows in this manager.
  if (m_key.empty() || m_list == nullptr || Dao() == nullptr) return;
  if (m_viewType == kModelType || m_viewType == kIntegratedModelType) {
    Load(ModelUnitsStatement(m_key, integrated, m_viewType));
  } else if (m_viewType == kReportListType) {
    std::optional<std::string> sql;
    try {
      // The probe can throw, in which case its error is shown and no rows are added. A missing
      // list instead reaches FillRows with no statement, so the "cannot find" rows appear.
      sql = ReportListStatement(m_key);
    } catch (const std::exception& e) {
      ReportError(e);
      return;
    }
    if (sql) Load(*sql);
    else FillRows({});
  }
}

void UnitListManager::Load(const std::string& sql) {
  try {
    FillRows(sql);
  } catch (const std::exception& e) {
    // Half-filled rows are cleared first. Every statement here names IntegratedModelName, so when
    // Decisions has no Text field of that name, the user is told how to add one instead of seeing
    // the database error.
    m_list->DeleteAllItems();
    if (decision_sql::HasTextField(*Dao(), "Decisions", "IntegratedModelName"))
      ReportError(e);
    else
      sys::MessageBox("Please create a field in Decisions table, IntegratedModelName as Field Name,\nset Data Type "
                      "text,size 50, And\nset yes for the attribute \"Allow Zero Length\".");
  }
}

void UnitListManager::FillRows(const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  // An empty statement reads nothing and goes straight to the message rows. Fields follow
  // kUnitColumns order, so row[c] lands in column c.
  if (!sql.empty()) {
    std::vector<std::string> fields;
    for (const Column& c : kUnitColumns) fields.push_back(c.field);
    rows = decision_sql::ReadRows(*Dao(), sql, fields);
  }
  if (rows.empty()) {
    // Units allocated to the model but not decided yet are not missing.
    if (const int undecided = UndecidedUnits(); undecided > 0) {
      // For example, three units allocated in UnitToModel give "No decision yet for the 3
      // unit(s)".
      AddMessageRow(sys::strprintf("No decision yet for the %d unit(s)", undecided));
      AddMessageRow(sys::strprintf("of model name (%s) in UnitToModel Table:", m_key.c_str()));
      AddMessageRow("Process All Units or Process New Units");
      AddMessageRow("writes their decisions.");
      return;
    }
    AddMessageRow("Cannot find any unit(s) with");
    // The second line names the report list or the model, chosen by view type.
    AddMessageRow(sys::strprintf(m_viewType == kReportListType ? "report list (%s)" : "model name (%s)", m_key.c_str()));
    AddMessageRow("in Decisions or UnitToModel Table,");
    AddMessageRow("please supply the information");
    AddMessageRow("in Decisions or/and UnitToModel table.");
    return;
  }
  for (const std::vector<std::string>& row : rows) {
    // The unit becomes the item text with the unit image, and kRecordRow marks the row as a
    // decision record.
    const int item = m_list->InsertItem(m_list->GetItemCount(), row[0], talvo::kImageUnit);
    m_list->SetItemData(item, kRecordRow);
    for (int c = 1; c < static_cast<int>(row.size()); ++c)
      m_list->SetItemText(item, c, row[c]);
  }
}

int UnitListManager::UndecidedUnits() {
  // Integrated scopes and other view types give 0. A read error also gives 0, so the "cannot find"
  // rows are shown.
  if (m_viewType != kModelType || m_integrated) return 0;
  try {
    const auto rows = decision_sql::ReadRows(
        *Dao(), "SELECT COUNT(*) AS Units FROM UnitToModel WHERE ModelName = " + Quote(m_key), {"Units"});
    // COUNT arrives as text; atoi gives 0 for text that is not a number.
    return rows.empty() ? 0 : std::atoi(rows.front().front().c_str());
  } catch (const std::exception&) {
    return 0;  // the rows that say nothing was found stand
  }
}

void UnitListManager::OnColumnClick(int column) {
  // The stored order is reloaded first. Clicking the sorted column flips its direction, and
  // another column becomes the key, ascending. For example, column 3 ASC then a click on 3 gives
  // DESC, and a click on 5 gives column 5 ASC.
  SortSuffix();
  if (column == m_sortColumn) {
    m_sortType = m_sortType == 0 ? 1 : 0;
  } else {
    m_sortColumn = column;
    m_sortType = 0;
  }
  // This is written before Refresh, because the reload reads the order back through SortSuffix,
  // whose fallback is these same members.
  WriteProfileInt(kSection, "Order Column", m_sortColumn);
  WriteProfileInt(kSection, "Order Type", m_sortType);
  Refresh(m_integrated);
}

void UnitListManager::OnDoubleClick() {
  if (m_doc == nullptr || m_list == nullptr) return;
  // Acts on the focused row, not on the selection.
  const int item = m_list->GetNextItem(-1, ui::LVNI_FOCUSED);
  if (item < 0) return;
  std::vector<std::string> units{m_list->GetItemText(item, 0)};
  std::vector<std::string> models{m_list->GetItemText(item, 1)};
  // A message row names no model: nothing to report.
  if (m_list->GetItemData(item) != kRecordRow || models.front().empty()) return;
  // The row is reported as what it is: a unit of its model, or of the
  // integrated model it was decided within.
  const std::string integrated = m_list->GetItemText(item, 2);
  // The unit is reported with its model and, when column 2 is filled, within that integrated
  // model. The list is then reloaded with the same scope.
  m_database->MakeReportOnDecisionView(units, models, false, true, integrated.empty() ? nullptr : integrated.c_str(), 1);
  Refresh(m_integrated);
}

std::vector<int> UnitListManager::SelectedRecordRows() const {
  std::vector<int> rows;
  if (m_list == nullptr) return rows;
  // Message rows are no units.
  for (int i : m_list->GetSelectedItems())
    if (m_list->GetItemData(i) == kRecordRow) rows.push_back(i);
  return rows;
}

void UnitListManager::GetSelectedUnits(std::vector<std::string>& units, std::vector<std::string>& models,
                                       std::string* integrated) {
  const std::vector<int> rows = SelectedRecordRows();
  // The integrated model of the selection: its first row's.
  if (integrated != nullptr && !rows.empty()) *integrated = m_list->GetItemText(rows.front(), 2);
  // Models are kept only when non-empty, so models can be shorter than units and the two need not
  // align by index. GetSelection keeps all three arrays aligned.
  for (int i : rows) {
    units.push_back(m_list->GetItemText(i, 0));
    if (std::string model = m_list->GetItemText(i, 1); !model.empty()) models.push_back(model);
  }
}

void UnitListManager::GetSelection(std::vector<std::string>& units, std::vector<std::string>& models,
                                   std::vector<std::string>& integrated) {
  for (int i : SelectedRecordRows()) {
    units.push_back(m_list->GetItemText(i, 0));
    models.push_back(m_list->GetItemText(i, 1));
    integrated.push_back(m_list->GetItemText(i, 2));
  }
}

void UnitListManager::ShowModelReport() {
  if (m_doc == nullptr || m_list == nullptr) return;
  const int item = m_list->GetNextItem(-1, ui::LVNI_FOCUSED);
  if (item < 0) return;
  const std::string unit = m_list->GetItemText(item, 0);
  const std::string model = m_list->GetItemText(item, 1);
  // A row without a model name cannot be loaded, so the user is asked to contact the supplier.
  if (model.empty()) {
    sys::MessageBox(std::string("No model name specified, please contact ") + kSupplier);
    return;
  }
  // The report is shown only if loading left a current model on the document.
  m_database->LoadDecisionDataForUnit(unit, model, false);
  if (m_doc->GetCurrentModel() != nullptr) m_doc->ShowModelReport();
}

// --- UnitDetailsManager ---

UnitDetailsManager::UnitDetailsManager() : ListManager(kSection, {{"Property", 150, ""}, {"Value", 150, ""}}) {}

void UnitDetailsManager::SetKey(const std::string& unit, const std::string& model,
                                const std::optional<std::string>& integrated) {
  m_unit = unit;
  m_model = model;
  Refresh(integrated);
}

void UnitDetailsManager::Refresh(const std::optional<std::string>& integrated) {
  if (m_list == nullptr) return;
  m_list->DeleteAllItems();
  PopulateColumns(integrated);
  FitColumns();
}

// The labels line up index by index with kFields in PopulateColumns. The fifth is the time wording
// built by BuildUnitDetailsQuery.
std::vector<std::string> UnitDetailsManager::RowLabels(const std::string& timeLabel) {
  return {"Unit",        "Model Name",       "Integrated Model Name", "Decision",       timeLabel,
          "HistoryStartDate", "Sample Date", "Decision Date",         "Unit W. Age",    "History W. Age",
          "Composite Covariate", "Decision Type", "Current Status"};
}

void UnitDetailsManager::PopulateColumns(const std::optional<std::string>& integrated) {
  if (m_list == nullptr || Dao() == nullptr) return;
  // An absent integrated name shows as empty text, both in messages and in the integrated model
  // row.
  const std::string name = integrated.value_or("");
  try {
    std::string sql, timeLabel;
    // A unit not allocated, or a model without a DecModels row, stops here. Only the case of an
    // integrated name without a model gets message rows; the rest leave the list empty.
    if (!BuildUnitDetailsQuery(*Dao(), sql, m_model, m_unit, m_viewType, true, &timeLabel, integrated)) {
      if (m_model.empty() && integrated) {
        AddMessageRow(sys::strprintf("There is no record for unit ('%s') under integrated model ('%s')",
                                     m_unit.c_str(), name.c_str()));
        AddMessageRow("in Decisions table, or in Events and Inspections table.");
      }
      return;
    }
    // The blank entry has no field in Decisions: its row shows the caller's integrated name. Only
    // the twelve non-blank names are read, so f advances separately from row.
    static const std::vector<std::string> kFields{"UnitName",         "ModelName",      "",
                                                  "Decision",         "TimeToReplace",  "HistoryStartDate",
                                                  "SampleDate",       "DecisionDate",   "UnitWorkingAge",
                                                  "HistoryWorkingAge", "CompositeCovar", "DecisionType",
                                                  "CurrentStatus"};
    std::vector<std::string> fields;
    for (const std::string& f : kFields)
      if (!f.empty()) fields.push_back(f);
    const auto records = decision_sql::ReadRows(*Dao(), sql, fields);
    if (records.empty()) {
      AddMessageRow(integrated ? sys::strprintf("There is no record for unit ('%s') under model ('%s') and integrated "
                                                "model ('%s')",
                                                m_unit.c_str(), m_model.c_str(), name.c_str())
                               : sys::strprintf("There is no record for unit ('%s') under model ('%s')", m_unit.c_str(),
                                                m_model.c_str()));
      AddMessageRow("in Decisions table, or in Events and Inspections table.");
      return;
    }
    const std::vector<std::string> labels = RowLabels(timeLabel);
    for (size_t r = 0; r < records.size(); ++r) {
      // Several records are separated by a blank message row.
      if (r > 0) AddMessageRow(" ");
      size_t f = 0;
      for (size_t row = 0; row < labels.size(); ++row) {
        // For example, row 2 takes name without advancing f, so row 3 reads records[r][2], the
        // Decision field.
        const std::string value = kFields[row].empty() ? name : records[r][f++];
        const int item = m_list->InsertItem(m_list->GetItemCount(), labels[row], talvo::kImageBlank);
        m_list->SetItemText(item, 1, value);
      }
    }
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

bool BuildUnitDetailsQuery(dao::Database& db, std::string& statement, const std::string& model,
                           const std::string& unit, int viewType, bool check, std::string* timeLabel,
                           const std::optional<std::string>& integrated) {
  // byModel holds when a model is given or there is no integrated name. Only an integrated name
  // without a model is matched through DecIntegratedModels membership.
  const bool byModel = !model.empty() || !integrated;
  if (check) {
    // Database and report-lists nodes have no unit records.
    if (unit.empty() || viewType == kDatabaseType || viewType == kReportListsType) return false;
    const std::string sql =
        byModel ? "SELECT * FROM UnitToModel WHERE UnitName = " + Quote(unit) + " AND ModelName=" + Quote(model)
                : "SELECT * FROM UnitToModel WHERE UnitName=" + Quote(unit) +
                      " AND ModelName IN (SELECT ModelName FROM DecIntegratedModels WHERE IntegratedModelName=" +
                      Quote(*integrated) + ")";
    if (decision_sql::ReadRows(db, sql, {"UnitName"}).empty()) return false;
  }
  if (timeLabel != nullptr) {
    // Without a model, the time unit comes from a model the unit was decided under within the
    // integrated model. Only the first DecModels row counts.
    const std::string sql =
        byModel ? "SELECT * FROM DecModels WHERE Model = " + Quote(model)
                : "SELECT * FROM DecModels WHERE Model IN (SELECT ModelName FROM Decisions WHERE UnitName=" +
                      Quote(unit) + " AND IntegratedModelName = " + Quote(*integrated) + ")";
    const auto rows = decision_sql::ReadRows(db, sql, {"TimeUnit"});
    if (rows.empty()) return false;
    *timeLabel = sys::strprintf("Expect to Replace in [%s]", rows.front().front().c_str());
  }
  // Integrated records match the integrated name, and the model when given. Plain records require
  // a null IntegratedModelName, so integrated decisions of the same model stay out.
  if (integrated && !model.empty())
    statement = "SELECT * FROM Decisions WHERE IntegratedModelName=" + Quote(*integrated) + " AND ModelName=" +
                Quote(model) + " AND UnitName=" + Quote(unit);
  else if (integrated)
    statement = "SELECT * FROM Decisions WHERE IntegratedModelName=" + Quote(*integrated) + " AND UnitName=" + Quote(unit);
  else
    statement = "SELECT * FROM Decisions WHERE ModelName=" + Quote(model) + " AND UnitName=" + Quote(unit) +
                " AND IntegratedModelName IS NULL";
  return true;
}
