/*
 * Keeps the report-list tree in step with table ReportLists and drives the decision list view from
 * its selection. Rebuild reads every list and its rows, inserting one entry item per row and
 * recording that row in m_entries under the item's handle, so later commands take unit and model
 * from the map and never from item text. AddToList and DeleteFromList build SQL statements, run
 * them in order through decision_sql::ExecuteAll, then rebuild the tree and reselect the list by
 * name, because rebuilding drops every handle. CreateList instead inserts the placeholder row
 * directly and adds its items without a rebuild. Process collects unit/model pairs from
 * UnitToModel and hands them to the database for decisions.
 */
#include "app/decision/CDecisionReportTreeView.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <set>
#include <utility>

#include "app/decision/CDecisionListView.h"
#include "app/decision/DecisionIds.h"
#include "app/decision/DecisionSql.h"
#include "app/resources/ProgramImages.h"
#include "app/shell/CTLDataDoc.h"
#include "common/ExceptionReport.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Dao.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Notify.h"
#include "platform/ui/WaitCursor.h"

using decision_sql::Quote;
using ui::HTREEITEM;

namespace {

// Strips leading and trailing spaces, tabs, CR and LF; an empty or all-blank text gives "". For "
// W1 " the first kept index is 2 and the last is 3, so substr(2, 2) gives "W1".
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// `text` in lower case, as the database compares names.
std::string Folded(std::string text) {
  // Each char goes through unsigned char first, since std::tolower on a negative char value is
  // undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An entry of an integrated model stores "((name))" as its model.
bool OfIntegratedModel(const std::string& model) { return model.rfind("((", 0) == 0; }

// Statements that delete the rows of `entries` from list `list`, or from
// every list when there is none: one statement per model for at most
// kUnitsPerStatement units, so that a list of any length is changed in a
// few scans of the table (a statement with one term per entry would be
// refused as too complex).
std::vector<std::string> DeleteEntries(const std::vector<CDecisionReportTreeView::Entry>& entries,
                                       const std::optional<std::string>& list) {
  // Each model's units are cut into slices of this size: 1,200 units of one model give three
  // statements, of 500, 500 and 200 units.
  constexpr size_t kUnitsPerStatement = 500;
  // Grouped by the exact model text, so "M1" and "m1" get separate statements; within a model,
  // units keep their input order and duplicates are not removed.
  std::map<std::string, std::vector<std::string>> unitsOfModel;
  for (const auto& e : entries) unitsOfModel[e.model].push_back(e.unit);
  std::vector<std::string> statements;
  for (const auto& [model, units] : unitsOfModel)
    for (size_t first = 0; first < units.size(); first += kUnitsPerStatement) {
      // The quoted, comma-separated units of the slice from `first` up to min(size, first + 500).
      std::string in;
      for (size_t i = first; i < std::min(units.size(), first + kUnitsPerStatement); ++i)
        in += (in.empty() ? "" : ",") + Quote(units[i]);
      // With a list name the delete is limited to that list; with nullopt the same unit/model rows
      // go from every list.
      statements.push_back("DELETE FROM ReportLists WHERE " + (list ? "ListName = " + Quote(*list) + " AND " : "") +
                           "ModelName = " + Quote(model) + " AND UnitName IN (" + in + ")");
    }
  // No entries give no statements.
  return statements;
}

// The integrated model of a stored "((name))".
std::string IntegratedName(const std::string& model) {
  // Drops every leading '(' and every trailing ')': "((Pump))" gives "Pump". A text of only
  // parentheses gives "": "((((" has no non-'(' character, and for "(())" the last non-')' index
  // (1) lies before the first non-'(' index (2).
  const size_t first = model.find_first_not_of('(');
  const size_t last = model.find_last_not_of(')');
  return first == std::string::npos || last < first ? "" : model.substr(first, last - first + 1);
}

}  // namespace

CDecisionReportTreeView::CDecisionReportTreeView() {
  // Every selection change in this tree goes to the list view through TellListView.
  OnNotify(kControlId, ui::TVN_SELCHANGED, [this](ui::NotifyInfo& info) {
    TellListView(GetTreeCtrl().GetSelectedItem());
    info.result = 0;
  });
}

void CDecisionReportTreeView::OnInitialUpdate() {
  // The base view first, then the pane's tree setup, and only then Rebuild fills the items.
  ui::TreeView::OnInitialUpdate();
  SetUpTree();
  Rebuild();
}

std::string CDecisionReportTreeView::EntryText(const std::string& unit, const std::string& model) {
  // The placeholder's unit " " with model "" shows as a blank item; "W1" with "((Pump))" shows "W1
  // ((Pump))", and with "M1" shows "W1 <<M1>>".
  if (model.empty()) return unit;
  if (model.rfind("((", 0) == 0) return unit + " " + model;
  return unit + " <<" + model + ">>";
}

void CDecisionReportTreeView::EnsureTable() {
  TLDataBase0* db = Database();
  dao::Database& dao = *db->GetDaoDatabase();
  // An existing table is only checked for ModelName (name compared ignoring case) and given that
  // field when it lacks one; nothing else about it is changed.
  if (db->ExistsTable("ReportLists")) {
    dao::TableDef def(dao);
    def.Open("ReportLists");
    bool hasModel = false;
    for (int i = 0; i < def.GetFieldCount(); ++i)
      if (strcasecmp(def.GetFieldInfo(i).name.c_str(), "ModelName") == 0) hasModel = true;
    if (!hasModel) {
      // A variable-length, updatable text field of 50 with default '', so rows inserted without a
      // model hold an empty string, which the placeholder checks in AddToList compare against.
      dao::FieldInfo model = dao::MakeFieldInfo("ModelName", dao::dbText, 50, dao::dbVariableField | dao::dbUpdatableField);
      model.defaultValue = "''";
      def.CreateField(model);
    }
    return;
  }
  // With no table yet it is created with ListName (50), UnitName (30) and ModelName; none of this
  // is caught here, so each caller wraps it in its own try.
  dao::TableDef def(dao);
  def.Create("ReportLists");
  def.CreateField("ListName", dao::dbText, 50);
  def.CreateField("UnitName", dao::dbText, 30);
  dao::FieldInfo model = dao::MakeFieldInfo("ModelName", dao::dbText, 50, dao::dbVariableField | dao::dbUpdatableField);
  model.defaultValue = "''";
  def.CreateField(model);
  // The table joins the database only on Append, after all its fields are defined.
  def.Append();
}

void CDecisionReportTreeView::Rebuild() {
  TLDataBase0* db = Database();
  ui::TreeCtrl& tree = GetTreeCtrl();
  // Expanded lists are remembered by text, since every handle dies with DeleteAllItems; m_entries
  // is cleared for the same reason, its keys being those handles.
  std::set<std::string> expanded;
  if (HTREEITEM root = tree.GetRootItem())
    for (HTREEITEM child = tree.GetChildItem(root); child != nullptr; child = tree.GetNextSiblingItem(child))
      if (tree.GetItemState(child, ui::TVIS_EXPANDED) != 0) expanded.insert(tree.GetItemText(child));
  tree.DeleteAllItems();
  m_entries.clear();
  // The root is inserted even without a database, so the tree never stands empty.
  HTREEITEM root = tree.InsertItem("Report Lists", talvo::kImageReportLists, talvo::kImageReportLists);
  tree.SetItemData(root, talvo::kReportListsItem);
  // Without a database the root stays collapsed and no list is read.
  if (db == nullptr) return;
  try {
    // EnsureTable runs only when the table already exists, to add ModelName to an older table;
    // Rebuild never creates ReportLists.
    if (db->ExistsTable("ReportLists")) {
      EnsureTable();
      dao::Database& dao = *db->GetDaoDatabase();
      for (const std::string& list :
           decision_sql::ReadColumn(dao, "SELECT DISTINCT ListName FROM ReportLists ORDER BY ListName", "ListName")) {
        // One list item per distinct ListName, in name order; its rows follow in unit order, each
        // with its model trimmed.
        HTREEITEM item = tree.InsertItem(list, talvo::kImageReportList, talvo::kImageReportListSelected, root);
        tree.SetItemData(item, talvo::kReportListItem);
        for (const auto& row : decision_sql::ReadRows(
                 dao, "SELECT UnitName,ModelName FROM ReportLists WHERE ListName = " + Quote(list) + " ORDER BY UnitName",
                 {"UnitName", "ModelName"}))
          // The placeholder of an empty list shows as a blank entry.
          InsertEntry(item, {row[0].empty() ? " " : row[0], Trim(row[1])});
        // Only lists that were expanded before and still exist by that name are opened again.
        if (expanded.count(list) != 0) tree.Expand(item, ui::TVE_EXPAND);
      }
    }
  } catch (const std::exception& e) {
    // A failure keeps the lists and entries read so far in the tree, and the root is still
    // expanded below.
    ReportError(e);
  }
  tree.Expand(root, ui::TVE_EXPAND);
}

HTREEITEM CDecisionReportTreeView::InsertEntry(HTREEITEM list, const Entry& entry) {
  // Each entry item carries kUnitItem as its data, and its row is stored under the new handle in
  // m_entries.
  ui::TreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.InsertItem(EntryText(entry.unit, entry.model), talvo::kImageUnitInList,
                                   talvo::kImageUnitInListSelected, list);
  tree.SetItemData(item, talvo::kUnitItem);
  m_entries[item] = entry;
  return item;
}

const CDecisionReportTreeView::Entry* CDecisionReportTreeView::EntryOf(HTREEITEM item) const {
  // Null for list items, the root, and any handle not inserted since the last Rebuild.
  const auto found = m_entries.find(item);
  return found != m_entries.end() ? &found->second : nullptr;
}

const CDecisionReportTreeView::Entry* CDecisionReportTreeView::SelectedEntryOfModel() const {
  const Entry* entry = EntryOf(GetTreeCtrl().GetSelectedItem());
  // Rejects the placeholder (blank unit), an entry without a model, and an integrated-model entry
  // ("((" prefix).
  if (entry == nullptr || Trim(entry->unit).empty() || entry->model.empty() || OfIntegratedModel(entry->model))
    return nullptr;
  return entry;
}

void CDecisionReportTreeView::GetSelectedItem(int& kind, std::string& text) const {
  HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  // The kind is the item's data value; with no selection kind is kNoItem and text empty.
  kind = item != nullptr ? static_cast<int>(GetTreeCtrl().GetItemData(item)) : talvo::kNoItem;
  text = item != nullptr ? GetTreeCtrl().GetItemText(item) : std::string();
}

// Appends to both vectors without clearing them, keeping units[i] paired with models[i].
void CDecisionReportTreeView::GetSelection(std::vector<std::string>& units, std::vector<std::string>& models) const {
  const ui::TreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetSelectedItem();
  if (item == nullptr) return;
  const auto add = [&](HTREEITEM item) {
    if (const Entry* entry = EntryOf(item)) {
      units.push_back(entry->unit);
      models.push_back(entry->model);
    }
  };
  const auto kind = tree.GetItemData(item);
  // An entry gives its own row; a list gives all its child rows, the placeholder (unit " ", model
  // "") included; the root or any other item adds nothing.
  if (kind == talvo::kUnitItem) {
    add(item);
  } else if (kind == talvo::kReportListItem) {
    for (HTREEITEM entry = tree.GetChildItem(item); entry != nullptr; entry = tree.GetNextSiblingItem(entry)) add(entry);
  }
}

bool CDecisionReportTreeView::ShowSelection() { return TellListView(GetTreeCtrl().GetSelectedItem()); }

bool CDecisionReportTreeView::TellListView(HTREEITEM item) {
  // Nothing is told without a list view or an item.
  if (m_listView == nullptr || item == nullptr) return false;
  const ui::TreeCtrl& tree = GetTreeCtrl();
  const std::string text = tree.GetItemText(item);
  const auto none = std::nullopt;
  switch (tree.GetItemData(item)) {
    case talvo::kUnitItem: {
      // The placeholder, or a unit without a model, shows nothing.
      const Entry* entry = EntryOf(item);
      if (entry == nullptr || entry->model.empty()) return false;
      if (OfIntegratedModel(entry->model)) {
        // The brackets are stripped to get the integrated name; a name left empty is passed as
        // nullopt.
        const std::string name = IntegratedName(entry->model);
        m_listView->SetViewType(kUnitType, entry->unit, none,
                                name.empty() ? std::nullopt : std::optional<std::string>(name));
      } else {
        m_listView->SetViewType(kUnitType, entry->unit, entry->model, none);
      }
      return true;
    }
    case talvo::kReportListItem:
      // The list's name is passed as the key.
      m_listView->SetViewType(kReportListType, none, text, none);
      return true;
    case talvo::kReportListsItem:
      m_listView->SetViewType(kReportListsType, none, none, none);
      return true;
    default:
      return false;
  }
}

void CDecisionReportTreeView::OnActivateView(bool activate, ui::View* activated, ui::View* deactivated) {
  // On activating this pane the list view is told again, except for a unit item that is no
  // CBM-model entry (placeholder, model-less or integrated entry), which leaves the list pane as
  // it was.
  if (activate && activated == this) {
    HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    if (item != nullptr && (SelectedEntryOfModel() != nullptr || GetTreeCtrl().GetItemData(item) != talvo::kUnitItem))
      TellListView(item);
  }
  ui::TreeView::OnActivateView(activate, activated, deactivated);
}

// Commands act on the list that is selected or that holds the selected entry; the root or no
// selection gives null, and AddToList and DeleteFromList then do nothing.
HTREEITEM CDecisionReportTreeView::TargetList() const {
  const ui::TreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetSelectedItem();
  if (item == nullptr) return nullptr;
  if (tree.GetItemData(item) == talvo::kReportListItem) return item;
  if (tree.GetItemData(item) == talvo::kUnitItem) return tree.GetParentItem(item);
  return nullptr;
}

void CDecisionReportTreeView::SelectList(const std::string& name) {
  ui::TreeCtrl& tree = GetTreeCtrl();
  // Only the root's children are compared, by exact text; with no match the selection stays as
  // Rebuild left it.
  if (HTREEITEM root = tree.GetRootItem())
    for (HTREEITEM child = tree.GetChildItem(root); child != nullptr; child = tree.GetNextSiblingItem(child))
      if (tree.GetItemText(child) == name) {
        tree.SelectItem(child);
        return;
      }
}

void CDecisionReportTreeView::AddToList(std::vector<std::string> units, const std::vector<std::string>& models,
                                        bool remove, const std::optional<std::string>& integrated) {
  HTREEITEM target = TargetList();
  TLDataBase0* db = Database();
  if (target == nullptr || db == nullptr) return;
  const std::string list = GetTreeCtrl().GetItemText(target);
  std::vector<Entry> entries;
  // With `integrated` each unit becomes an entry of "((name))" and `models` is ignored; otherwise
  // units and models are paired up to the shorter of the two.
  if (integrated) {
    for (const std::string& unit : units) entries.push_back({unit, "((" + *integrated + "))"});
  } else {
    for (size_t i = 0; i < units.size() && i < models.size(); ++i) entries.push_back({units[i], models[i]});
  }
  // A unit without a name (the placeholder of a list) is no entry, and a
  // unit given twice with one model (names in any case: member models of an
  // integrated model may share a unit) is added once.
  std::vector<Entry> once;
  // Keys are lower-cased unit and model, so "W1"/"M1" and later "w1"/"m1" give one entry, spelled
  // as it first came.
  std::set<std::pair<std::string, std::string>> seen;
  for (const Entry& e : entries)
    if (!Trim(e.unit).empty() && seen.insert({Folded(e.unit), Folded(e.model)}).second) once.push_back(e);
  // With no named unit left no statement runs and the list keeps its placeholder.
  if (once.empty()) return;
  // The units' entries of the same model leave this list (or, with
  // `remove`, every list) before they come again: one entry each.
  std::vector<std::string> statements =
      DeleteEntries(once, remove ? std::nullopt : std::optional<std::string>(list));
  // Inserts come after the deletes, so each unit/model appears once in the list even when it was
  // there already.
  for (const Entry& e : once)
    statements.push_back("INSERT INTO ReportLists (ListName,UnitName,ModelName) VALUES (" + Quote(list) + "," +
                         Quote(e.unit) + "," + Quote(e.model) + ")");
  // Last, the list's placeholder row (unit ' ' or NULL with model '') goes, since the list now has
  // entries.
  statements.push_back("DELETE FROM ReportLists WHERE (UnitName =' ' OR UnitName IS NULL) AND ListName =" + Quote(list) +
                       " AND ModelName =''");
  // The deletes, the inserts and the placeholder cleanup run in the order built above.
  decision_sql::ExecuteAll(*db->GetDaoDatabase(), statements);
  // Rebuild invalidates every handle, so the list is found again by its name.
  Rebuild();
  SelectList(list);
}

void CDecisionReportTreeView::DeleteFromList(const std::vector<std::string>& units,
                                             const std::vector<std::string>& models) {
  HTREEITEM target = TargetList();
  TLDataBase0* db = Database();
  if (target == nullptr || db == nullptr) return;
  const std::string list = GetTreeCtrl().GetItemText(target);
  // True when the list itself is selected, not one of its entries; only then is its placeholder
  // row deleted too.
  const bool wholeList = GetTreeCtrl().GetSelectedItem() == target;
  std::vector<Entry> entries;
  for (size_t i = 0; i < units.size() && i < models.size(); ++i) entries.push_back({units[i], models[i]});
  // Rows leave only this list; entries of the same unit and model in other lists stay.
  std::vector<std::string> statements = DeleteEntries(entries, list);
  // A list whose entries all went goes too.
  if (wholeList)
    statements.push_back("DELETE FROM ReportLists WHERE ListName = " + Quote(list) +
                         " AND (UnitName = ' ' OR UnitName IS NULL)");
  decision_sql::ExecuteAll(*db->GetDaoDatabase(), statements);
  Rebuild();
  SelectList(list);
}

// The name check and the placeholder insert run inside one try; any failure is reported and gives
// false.
bool CDecisionReportTreeView::CreateList(const std::string& name) {
  TLDataBase0* db = Database();
  if (db == nullptr) return false;
  try {
    EnsureTable();
    dao::Database& dao = *db->GetDaoDatabase();
    // A list already holding rows under this name gives false without a message.
    if (!decision_sql::ReadColumn(dao, "SELECT DISTINCT ListName FROM ReportLists WHERE ListName = " + Quote(name),
                                  "ListName")
             .empty())
      return false;
    // The placeholder row (unit ' ', model '') makes the list exist in the table before it has
    // units.
    dao.Execute("INSERT INTO ReportLists (ListName,UnitName,ModelName) VALUES(" + Quote(name) + ",' ','')",
                dao::dbFailOnError);
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
  // The new item and its blank entry are added by hand instead of a Rebuild, so the other lists
  // keep their items and m_entries stays valid.
  ui::TreeCtrl& tree = GetTreeCtrl();
  HTREEITEM root = tree.GetRootItem();
  HTREEITEM item = tree.InsertItem(name, talvo::kImageReportList, talvo::kImageReportListSelected, root);
  tree.SetItemData(item, talvo::kReportListItem);
  InsertEntry(item, {" ", ""});
  tree.Expand(root, ui::TVE_EXPAND);
  tree.SelectItem(item);
  return true;
}

void CDecisionReportTreeView::Process(bool onlyNew) {
  TLDataBase0* db = Database();
  if (db == nullptr) return;
  const ui::WaitCursor wait;
  std::vector<std::string> units, models;
  // The pairs of UnitToModel with a unit and a model, decided or not.
  int allocated = 0;
  try {
    dao::Database& dao = *db->GetDaoDatabase();
    std::vector<std::vector<std::string>> decided;
    // Decisions is read once, only when just undecided pairs are wanted.
    if (onlyNew) decided = decision_sql::ReadRows(dao, "SELECT UnitName,ModelName FROM Decisions", {"UnitName", "ModelName"});
    for (const auto& row : decision_sql::ReadRows(
             dao, "SELECT ModelName,UnitName FROM UnitToModel ORDER BY ModelName,UnitName", {"ModelName", "UnitName"})) {
      // Both names are trimmed before the checks and passed on trimmed.
      const std::string model = Trim(row[0]);
      const std::string unit = Trim(row[1]);
      // Each row with an empty unit gets its own message and is skipped; its model may be empty
      // too.
      if (unit.empty()) {
        sys::MessageBox(sys::strprintf("In %s table, there is a record which is empty unit name with model name "
                                       "%s.\nSoftware will ignore this record",
                                       "UnitToModel", model.empty() ? "empty too" : model.c_str()));
        continue;
      }
      if (model.empty()) {
        sys::MessageBox(sys::strprintf("In %s table, there is a record unit name is %s with an empty model "
                                       "name.\nSoftware will ignore this record",
                                       "UnitToModel", unit.c_str()));
        continue;
      }
      ++allocated;
      if (onlyNew) {
        bool found = false;
        // Case-insensitive match of the stored Decisions names against the trimmed pair, scanning
        // every decision for each pair.
        for (const auto& d : decided)
          found = found || (strcasecmp(d[0].c_str(), unit.c_str()) == 0 && strcasecmp(d[1].c_str(), model.c_str()) == 0);
        if (found) continue;
      }
      units.push_back(unit);
      models.push_back(model);
    }
  } catch (const std::exception& e) {
    // The pairs read before the failure are still processed.
    ReportError(e);
    // After a failure with nothing read, the failure's report is the only message.
    if (units.empty()) return;
  }
  // Reached with no pairs only without a failure: allocated above zero means every pair was
  // filtered out as decided, zero means none had both names.
  if (units.empty()) {
    // Nothing to do is said, not done silently.
    sys::MessageBox(allocated > 0 ? "Every unit allocated to a model in UnitToModel has its decision already, so no "
                                    "unit was processed."
                                  : "No unit is allocated to a model in UnitToModel, so no decision was made.\n"
                                    "Allocate units with Edit Unit List for Selected Model first.",
                    sys::MB_OK | sys::MB_ICONINFORMATION);
    return;
  }
  // Pairs go in UnitToModel order, by model and then unit.
  db->MakeReportOnDecisionView(units, models, false, false, nullptr, 1);
}

void CDecisionReportTreeView::ProcessAllUnits() { Process(false); }
void CDecisionReportTreeView::ProcessNewUnits() { Process(true); }

// For a CBM-model entry its stored unit and model are used; for any other item its text stands as
// the unit with an empty model.
void CDecisionReportTreeView::ShowModelReport() {
  int kind = 0;
  std::string text;
  GetSelectedItem(kind, text);
  TLDataBase0* db = Database();
  if (kind == talvo::kNoItem || db == nullptr) return;
  std::string unit = text, model;
  if (const Entry* entry = SelectedEntryOfModel()) {
    unit = entry->unit;
    model = entry->model;
  }
  // The item kind is passed as the view type, and the list view is told before the report is
  // prepared.
  if (m_listView != nullptr) m_listView->SetViewType(kind, unit, model, std::nullopt);
  // The document shows the model report only when the database prepared it.
  if (db->MakeModelReportReady(unit, model)) Doc()->ShowModelReport();
}

// False for lists, the root, the placeholder, and integrated or model-less entries.
bool CDecisionReportTreeView::CanViewModelReport() const { return SelectedEntryOfModel() != nullptr; }
