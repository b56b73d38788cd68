#include "app/decision/CDecisionReportTreeView.h"

#include <strings.h>

#include <exception>
#include <set>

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

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

CDecisionReportTreeView::CDecisionReportTreeView() {
  OnNotify(kControlId, ui::TVN_SELCHANGED, [this](ui::NotifyInfo& info) {
    TellListView(GetTreeCtrl().GetSelectedItem());
    info.result = 0;
  });
}

void CDecisionReportTreeView::OnInitialUpdate() {
  ui::TreeView::OnInitialUpdate();
  SetUpTree();
  Rebuild();
}

std::string CDecisionReportTreeView::EntryText(const std::string& unit, const std::string& model) {
  if (model.empty()) return unit;
  if (model.rfind("((", 0) == 0) return unit + " " + model;
  return unit + " <<" + model + ">>";
}

void CDecisionReportTreeView::EnsureTable() {
  TLDataBase0* db = Database();
  dao::Database& dao = *db->GetDaoDatabase();
  if (db->ExistsTable("ReportLists")) {
    dao::TableDef def(dao);
    def.Open("ReportLists");
    bool hasModel = false;
    for (int i = 0; i < def.GetFieldCount(); ++i)
      if (strcasecmp(def.GetFieldInfo(i).name.c_str(), "ModelName") == 0) hasModel = true;
    if (!hasModel) {
      dao::FieldInfo model = dao::MakeFieldInfo("ModelName", dao::dbText, 50, dao::dbVariableField | dao::dbUpdatableField);
      model.defaultValue = "''";
      def.CreateField(model);
    }
    return;
  }
  dao::TableDef def(dao);
  def.Create("ReportLists");
  def.CreateField("ListName", dao::dbText, 50);
  def.CreateField("UnitName", dao::dbText, 30);
  dao::FieldInfo model = dao::MakeFieldInfo("ModelName", dao::dbText, 50, dao::dbVariableField | dao::dbUpdatableField);
  model.defaultValue = "''";
  def.CreateField(model);
  def.Append();
}

void CDecisionReportTreeView::Rebuild() {
  TLDataBase0* db = Database();
  ui::TreeCtrl& tree = GetTreeCtrl();
  std::set<std::string> expanded;
  if (HTREEITEM root = tree.GetRootItem())
    for (HTREEITEM child = tree.GetChildItem(root); child != nullptr; child = tree.GetNextSiblingItem(child))
      if (tree.GetItemState(child, ui::TVIS_EXPANDED) != 0) expanded.insert(tree.GetItemText(child));
  tree.DeleteAllItems();
  HTREEITEM root = tree.InsertItem("Report Lists", talvo::kImageReportLists, talvo::kImageReportLists);
  tree.SetItemData(root, talvo::kReportListsItem);
  if (db == nullptr) return;
  try {
    if (db->ExistsTable("ReportLists")) {
      EnsureTable();
      dao::Database& dao = *db->GetDaoDatabase();
      for (const std::string& list :
           decision_sql::ReadColumn(dao, "SELECT DISTINCT ListName FROM ReportLists ORDER BY ListName", "ListName")) {
        HTREEITEM item = tree.InsertItem(list, talvo::kImageReportList, talvo::kImageReportListSelected, root);
        tree.SetItemData(item, talvo::kReportListItem);
        for (const auto& row : decision_sql::ReadRows(
                 dao, "SELECT UnitName,ModelName FROM ReportLists WHERE ListName = " + Quote(list) + " ORDER BY UnitName",
                 {"UnitName", "ModelName"})) {
          // The placeholder of an empty list shows as a blank entry.
          const std::string unit = row[0].empty() ? " " : row[0];
          HTREEITEM entry = tree.InsertItem(EntryText(unit, Trim(row[1])), talvo::kImageUnitInList,
                                            talvo::kImageUnitInListSelected, item);
          tree.SetItemData(entry, talvo::kUnitItem);
        }
        if (expanded.count(list) != 0) tree.Expand(item, ui::TVE_EXPAND);
      }
    }
  } catch (const std::exception& e) {
    ReportError(e);
  }
  tree.Expand(root, ui::TVE_EXPAND);
}

void CDecisionReportTreeView::GetSelectedItem(int& kind, std::string& text) const {
  HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  kind = item != nullptr ? static_cast<int>(GetTreeCtrl().GetItemData(item)) : talvo::kNoItem;
  text = item != nullptr ? GetTreeCtrl().GetItemText(item) : std::string();
}

void CDecisionReportTreeView::SplitEntryText(const std::string& text, std::vector<std::string>& units,
                                             std::vector<std::string>& models) {
  if (const size_t p = text.find(" <<"); p != std::string::npos && text.size() >= p + 5) {
    models.push_back(text.substr(p + 3, text.size() - 2 - (p + 3)));
    units.push_back(text.substr(0, p));
  } else if (const size_t q = text.find(" (("); q != std::string::npos) {
    models.push_back(text.substr(q + 1));
    units.push_back(text.substr(0, q));
  } else {
    models.emplace_back();
    units.push_back(text);
  }
}

void CDecisionReportTreeView::GetSelection(std::vector<std::string>& units, std::vector<std::string>& models) const {
  const ui::TreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetSelectedItem();
  if (item == nullptr) return;
  const auto kind = tree.GetItemData(item);
  if (kind == talvo::kUnitItem) {
    SplitEntryText(tree.GetItemText(item), units, models);
  } else if (kind == talvo::kReportListItem) {
    for (HTREEITEM entry = tree.GetChildItem(item); entry != nullptr; entry = tree.GetNextSiblingItem(entry))
      SplitEntryText(tree.GetItemText(entry), units, models);
  }
}

void CDecisionReportTreeView::TellListView(HTREEITEM item) {
  if (m_listView == nullptr || item == nullptr) return;
  const ui::TreeCtrl& tree = GetTreeCtrl();
  const std::string text = tree.GetItemText(item);
  const auto none = std::nullopt;
  switch (tree.GetItemData(item)) {
    case talvo::kUnitItem:
      if (const size_t p = text.find(" <<"); p != std::string::npos && text.size() >= p + 5) {
        const std::string model = text.substr(p + 3, text.size() - 2 - (p + 3));
        m_listView->SetViewType(kUnitType, text.substr(0, p),
                                model.empty() ? std::nullopt : std::optional<std::string>(model), none);
      } else if (const size_t q = text.find(" (("); q != std::string::npos) {
        std::string name = text.substr(q + 1);
        const size_t first = name.find_first_not_of('(');
        const size_t last = name.find_last_not_of(')');
        name = first == std::string::npos || last < first ? "" : name.substr(first, last - first + 1);
        m_listView->SetViewType(kUnitType, text.substr(0, q), none,
                                name.empty() ? std::nullopt : std::optional<std::string>(name));
      }
      return;
    case talvo::kReportListItem:
      m_listView->SetViewType(kReportListType, none, text, none);
      return;
    case talvo::kReportListsItem:
      m_listView->SetViewType(kReportListsType, none, none, none);
      return;
    default:
      return;
  }
}

void CDecisionReportTreeView::OnActivateView(bool activate, ui::View* activated, ui::View* deactivated) {
  if (activate && activated == this) {
    HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    const bool entryOfModel = item != nullptr && GetTreeCtrl().GetItemData(item) == talvo::kUnitItem &&
                              GetTreeCtrl().GetItemText(item).find(" <<") != std::string::npos;
    if (item != nullptr && (entryOfModel || GetTreeCtrl().GetItemData(item) != talvo::kUnitItem)) TellListView(item);
  }
  ui::TreeView::OnActivateView(activate, activated, deactivated);
}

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
  if (target == nullptr || db == nullptr || units.empty()) return;
  const std::string list = GetTreeCtrl().GetItemText(target);
  std::vector<std::string> statements;
  const auto add = [&](const std::string& unit, const std::string& model) {
    if (remove)
      statements.push_back("DELETE FROM ReportLists WHERE UnitName = " + Quote(unit) + " AND ModelName=" + Quote(model));
    else
      statements.push_back("DELETE FROM ReportLists WHERE UnitName = " + Quote(unit) + " AND ListName = " + Quote(list) +
                           " AND ModelName=" + Quote(model));
    statements.push_back("INSERT INTO ReportLists (ListName,UnitName,ModelName) VALUES (" + Quote(list) + "," +
                         Quote(unit) + "," + Quote(model) + ")");
  };
  if (integrated) {
    // Member models may share a unit: it is added once.
    std::vector<std::string> once;
    for (const std::string& unit : units) {
      bool seen = false;
      for (const std::string& u : once) seen = seen || strcasecmp(u.c_str(), unit.c_str()) == 0;
      if (!seen) once.push_back(unit);
    }
    for (const std::string& unit : once) add(unit, "((" + *integrated + "))");
  } else {
    for (size_t i = 0; i < units.size() && i < models.size(); ++i) add(units[i], models[i]);
  }
  statements.push_back("DELETE FROM ReportLists WHERE (UnitName =' ' OR UnitName IS NULL) AND ListName =" + Quote(list) +
                       " AND ModelName =''");
  decision_sql::ExecuteAll(*db->GetDaoDatabase(), statements);
  Rebuild();
  SelectList(list);
}

void CDecisionReportTreeView::DeleteFromList(const std::vector<std::string>& units,
                                             const std::vector<std::string>& models) {
  HTREEITEM target = TargetList();
  TLDataBase0* db = Database();
  if (target == nullptr || db == nullptr) return;
  const std::string list = GetTreeCtrl().GetItemText(target);
  const bool wholeList = GetTreeCtrl().GetSelectedItem() == target;
  std::vector<std::string> statements;
  for (size_t i = 0; i < units.size() && i < models.size(); ++i)
    statements.push_back("DELETE FROM ReportLists WHERE UnitName = " + Quote(units[i]) + " AND ListName = " +
                         Quote(list) + " AND ModelName = " + Quote(models[i]));
  // A list whose entries all went goes too.
  if (wholeList)
    statements.push_back("DELETE FROM ReportLists WHERE ListName = " + Quote(list) +
                         " AND (UnitName = ' ' OR UnitName IS NULL)");
  decision_sql::ExecuteAll(*db->GetDaoDatabase(), statements);
  Rebuild();
  SelectList(list);
}

bool CDecisionReportTreeView::CreateList(const std::string& name) {
  TLDataBase0* db = Database();
  if (db == nullptr) return false;
  try {
    EnsureTable();
    dao::Database& dao = *db->GetDaoDatabase();
    if (!decision_sql::ReadColumn(dao, "SELECT DISTINCT ListName FROM ReportLists WHERE ListName = " + Quote(name),
                                  "ListName")
             .empty())
      return false;
    dao.Execute("INSERT INTO ReportLists (ListName,UnitName,ModelName) VALUES(" + Quote(name) + ",' ','')",
                dao::dbFailOnError);
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
  ui::TreeCtrl& tree = GetTreeCtrl();
  HTREEITEM root = tree.GetRootItem();
  HTREEITEM item = tree.InsertItem(name, talvo::kImageReportList, talvo::kImageReportListSelected, root);
  tree.SetItemData(item, talvo::kReportListItem);
  HTREEITEM blank = tree.InsertItem(" ", talvo::kImageUnitInList, talvo::kImageUnitInListSelected, item);
  tree.SetItemData(blank, talvo::kUnitItem);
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
    if (onlyNew) decided = decision_sql::ReadRows(dao, "SELECT UnitName,ModelName FROM Decisions", {"UnitName", "ModelName"});
    for (const auto& row : decision_sql::ReadRows(
             dao, "SELECT ModelName,UnitName FROM UnitToModel ORDER BY ModelName,UnitName", {"ModelName", "UnitName"})) {
      const std::string model = Trim(row[0]);
      const std::string unit = Trim(row[1]);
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
    if (units.empty()) return;
  }
  if (units.empty()) {
    // Nothing to do is said, not done silently.
    sys::MessageBox(allocated > 0 ? "Every unit allocated to a model in UnitToModel has its decision already, so no "
                                    "unit was processed."
                                  : "No unit is allocated to a model in UnitToModel, so no decision was made.\n"
                                    "Allocate units with Edit Unit List for Selected Model first.",
                    sys::MB_OK | sys::MB_ICONINFORMATION);
    return;
  }
  db->MakeReportOnDecisionView(units, models, false, false, nullptr, 1);
}

void CDecisionReportTreeView::ProcessAllUnits() { Process(false); }
void CDecisionReportTreeView::ProcessNewUnits() { Process(true); }

void CDecisionReportTreeView::ShowModelReport() {
  int kind = 0;
  std::string text;
  GetSelectedItem(kind, text);
  TLDataBase0* db = Database();
  if (kind == talvo::kNoItem || db == nullptr) return;
  std::vector<std::string> units, models;
  std::string unit = text, model;
  if (text.find(" <<") != std::string::npos) {
    SplitEntryText(text, units, models);
    unit = units.front();
    model = models.front();
  }
  if (m_listView != nullptr) m_listView->SetViewType(kind, unit, model, std::nullopt);
  if (db->MakeModelReportReady(unit, model)) Doc()->ShowModelReport();
}

bool CDecisionReportTreeView::CanViewModelReport() const {
  int kind = 0;
  std::string text;
  GetSelectedItem(kind, text);
  const size_t p = text.find(" <<");
  return kind == talvo::kUnitItem && p != std::string::npos && p > 0;
}
