/*
 * Builds the model tree: a database root, each model of DecModels with its allocated units from
 * UnitToModel, and groups from DecIntegratedModels holding their member models, each again with
 * its units. Selection changes reach the list view through TellListView, which also sets
 * m_currentModel, the model that GetSelection, ShowModelReport and the unit list commands rely on.
 * Rebuild keeps expansion and selection across a reload by item texts, since no handle survives
 * it. The same class runs the commands that edit a model's setup script and its unit list, and
 * opens the connection script window with an owner that only rebuilds.
 */
#include "app/decision/CDecisionTreeView.h"

#include <strings.h>

#include <exception>

#include "app/decision/CDecisionListView.h"
#include "app/decision/DecisionDialogs.h"
#include "app/decision/DecisionIds.h"
#include "app/decision/DecisionSql.h"
#include "app/resources/ProgramImages.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/PlaceFrame.h"
#include "app/shell/ShellIds.h"
#include "common/ExceptionReport.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Dao.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Notify.h"

using decision_sql::Quote;
using ui::HTREEITEM;

// The connection script belongs to the database, not to a model: its
// window only asks for the tree to be built again.
class CDecisionTreeView::ConnectScriptOwner : public ModelSetupScriptOwner {
 public:
  explicit ConnectScriptOwner(CDecisionTreeView& tree) : m_tree(tree) {}
  bool SaveModelSetupScript(const std::string&, const std::string&) override { return true; }
  void Rebuild() override { m_tree.Rebuild(); }

 private:
  // The owner is held by the tree's own m_connectOwner, so the reference lives exactly as long as
  // the tree does.
  CDecisionTreeView& m_tree;
};

// Both commands are enabled only while a model item is selected, a member model of an integrated
// group included.
CDecisionTreeView::CDecisionTreeView() : m_connectOwner(std::make_unique<ConnectScriptOwner>(*this)) {
  OnNotify(kControlId, ui::TVN_SELCHANGED, [this](ui::NotifyInfo& info) {
    OnSelChanged();
    info.result = 0;
  });
  OnCommand(talvo::ID_INPUT_DATABASE_FOR_MODEL, [this] { OnInputDatabaseScript(); });
  OnCommand(talvo::ID_EDIT_UNIT_LIST, [this] { OnEditUnitList(); });
  for (unsigned id : {talvo::ID_INPUT_DATABASE_FOR_MODEL, talvo::ID_EDIT_UNIT_LIST})
    OnUpdateCommand(id, [this](ui::CmdUI& cmdUI) { cmdUI.Enable(GetSelectedKind() == talvo::kModelItem); });
}

// Defaulted here, where ConnectScriptOwner is a complete type, which the unique_ptr member needs
// to delete it.
CDecisionTreeView::~CDecisionTreeView() = default;

void CDecisionTreeView::OnInitialUpdate() {
  ui::TreeView::OnInitialUpdate();
  SetUpTree();
  Rebuild();
}

int CDecisionTreeView::KindOf(HTREEITEM item) const {
  // The kind is the item's data; a null item gives kNoItem.
  return item != nullptr ? static_cast<int>(GetTreeCtrl().GetItemData(item)) : talvo::kNoItem;
}

int CDecisionTreeView::GetSelectedKind() const { return KindOf(GetTreeCtrl().GetSelectedItem()); }

std::string CDecisionTreeView::GetSelectedText() const {
  HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  return item != nullptr ? GetTreeCtrl().GetItemText(item) : std::string();
}

// One query per model; a member model of an integrated group gets the same unit items as its own
// entry at the root. Read errors pass to Rebuild's catch, and the database must already be checked
// non-null.
void CDecisionTreeView::AddModel(HTREEITEM parent, const std::string& model) {
  ui::TreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.InsertItem(model, talvo::kImageModel, talvo::kImageModelSelected, parent);
  tree.SetItemData(item, talvo::kModelItem);
  for (const std::string& unit : decision_sql::ReadColumn(
           *Database()->GetDaoDatabase(),
           "SELECT UnitName FROM UnitToModel WHERE ModelName = " + Quote(model) + " ORDER BY UnitName", "UnitName")) {
    HTREEITEM u = tree.InsertItem(unit, talvo::kImageUnit, talvo::kImageUnitSelected, item);
    tree.SetItemData(u, talvo::kUnitItem);
  }
}

void CDecisionTreeView::Rebuild() {
  CTLDataDoc* doc = Doc();
  TLDataBase0* db = Database();
  if (doc == nullptr || db == nullptr) return;
  // The title is the text after the last '/', or after the last '\' when there is no '/':
  // "/data/plant.mdb" gives "plant.mdb".
  const std::string path = db->GetDBPath();
  size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) cut = path.find_last_of('\\');
  doc->SetTitle(cut == std::string::npos ? path : path.substr(cut + 1));

  ui::TreeCtrl& tree = GetTreeCtrl();
  // Expanded children of the root are remembered by text, and the selection by its path of texts,
  // before every item is deleted.
  std::set<std::string> expanded;
  if (HTREEITEM root = tree.GetRootItem())
    for (HTREEITEM child = tree.GetChildItem(root); child != nullptr; child = tree.GetNextSiblingItem(child))
      if (tree.GetItemState(child, ui::TVIS_EXPANDED) != 0) expanded.insert(tree.GetItemText(child));
  const std::vector<std::string> selected = PathOf(tree.GetSelectedItem());
  const std::string currentModel = m_currentModel;
  // Set while items are deleted and reinserted, so OnSelChanged ignores the selection changes this
  // causes.
  m_rebuilding = true;
  tree.DeleteAllItems();
  HTREEITEM root = tree.InsertItem(path, talvo::kImageDatabase, talvo::kImageDatabase);
  tree.SetItemData(root, talvo::kDatabaseItem);
  try {
    // Without both tables the tree holds the root alone.
    if (db->ExistsTable("DecModels") && db->ExistsTable("UnitToModel")) {
      dao::Database& dao = *db->GetDaoDatabase();
      for (const std::string& model :
           decision_sql::ReadColumn(dao, "SELECT DISTINCT Model FROM DecModels ORDER BY Model", "Model"))
        AddModel(root, model);
      if (db->ExistsTable("DecIntegratedModels")) {
        HTREEITEM group = nullptr;
        std::string groupName;
        for (const auto& row : decision_sql::ReadRows(
                 dao, "SELECT IntegratedModelName,ModelName FROM DecIntegratedModels ORDER BY IntegratedModelName,ModelName",
                 {"IntegratedModelName", "ModelName"})) {
          // Names that differ only in case make one integrated model.
          if (group == nullptr || strcasecmp(row[0].c_str(), groupName.c_str()) != 0) {
            // The first row's spelling names the group: "Fleet" followed by "fleet" makes one
            // group "Fleet" with both rows' models.
            groupName = row[0];
            group = tree.InsertItem(groupName, talvo::kImageIntegrated, talvo::kImageIntegratedSelected, root);
            tree.SetItemData(group, talvo::kIntegratedItem);
          }
          AddModel(group, row[1]);
        }
      }
    }
  } catch (const std::exception& e) {
    ReportError(e);
  }
  tree.Expand(root, ui::TVE_EXPAND);
  // Only root children whose text was expanded before open again.
  for (HTREEITEM child = tree.GetChildItem(root); child != nullptr; child = tree.GetNextSiblingItem(child))
    if (expanded.count(tree.GetItemText(child)) != 0) tree.Expand(child, ui::TVE_EXPAND);
  // The selection stays where it was, and with it the current model.
  HTREEITEM again = selected.empty() ? nullptr : ItemAt(selected);
  tree.SelectItem(again);
  m_rebuilding = false;
  // OnSelChanged did nothing during the rebuild, so the model chosen before is restored only when
  // its item was found again; otherwise it is cleared.
  m_currentModel = again != nullptr ? currentModel : std::string();
  // The list view rereads its contents after every rebuild.
  if (m_listView != nullptr) m_listView->Refresh();
}

std::vector<std::string> CDecisionTreeView::PathOf(HTREEITEM item) const {
  // Texts run root first; a null item gives an empty path.
  std::vector<std::string> path;
  for (; item != nullptr; item = GetTreeCtrl().GetParentItem(item))
    path.insert(path.begin(), GetTreeCtrl().GetItemText(item));
  return path;
}

// Follows the path one level at a time, taking the first child with matching text; the root must
// carry the first text, so a changed database path finds nothing.
HTREEITEM CDecisionTreeView::ItemAt(const std::vector<std::string>& path) const {
  const ui::TreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetRootItem();
  if (path.empty() || item == nullptr || tree.GetItemText(item) != path.front()) return nullptr;
  for (size_t i = 1; i < path.size() && item != nullptr; ++i) {
    HTREEITEM child = tree.GetChildItem(item);
    while (child != nullptr && tree.GetItemText(child) != path[i]) child = tree.GetNextSiblingItem(child);
    item = child;
  }
  return item;
}

// `changeModel` is true for a selection change and false when the selection is only shown again,
// which then leaves m_currentModel alone.
void CDecisionTreeView::TellListView(HTREEITEM item, bool changeModel) {
  if (m_listView == nullptr || item == nullptr) return;
  ui::TreeCtrl& tree = GetTreeCtrl();
  const int kind = KindOf(item);
  const std::string text = tree.GetItemText(item);
  HTREEITEM parent = tree.GetParentItem(item);
  const auto integratedAbove = [&](HTREEITEM above) -> std::optional<std::string> {
    if (above != nullptr && KindOf(above) == talvo::kIntegratedItem) return tree.GetItemText(above);
    return std::nullopt;
  };
  switch (kind) {
    case talvo::kNoItem:
    case talvo::kDatabaseItem:
      // For the database item its text goes as the unit on a selection change, and as the key when
      // only shown again.
      if (changeModel) {
        m_listView->SetViewType(kind, text, std::nullopt, std::nullopt);
        m_currentModel.clear();
      } else {
        m_listView->SetViewType(kind, std::nullopt, text, std::nullopt);
      }
      return;
    case talvo::kModelItem:
      m_listView->SetViewType(kModelType, std::nullopt, text, integratedAbove(parent));
      if (changeModel) m_currentModel = text;
      return;
    case talvo::kUnitItem: {
      // A unit's model is its parent's text, and an integrated model is passed only when the
      // grandparent is an integrated group.
      const std::string model = parent != nullptr ? tree.GetItemText(parent) : std::string();
      m_listView->SetViewType(kUnitType, text, model,
                              integratedAbove(parent != nullptr ? tree.GetParentItem(parent) : nullptr));
      if (changeModel) m_currentModel = model;
      return;
    }
    case talvo::kIntegratedItem:
      m_listView->SetViewType(kIntegratedModelType, std::nullopt, text, std::nullopt);
      if (changeModel) m_currentModel = text;
      return;
    default:
      // Other kinds show nothing new; a selection change still clears the current model.
      if (changeModel) m_currentModel.clear();
  }
}

void CDecisionTreeView::OnSelChanged() {
  // Changes made by Rebuild itself are ignored; Rebuild restores the model afterwards.
  if (m_rebuilding) return;
  HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  if (item == nullptr) {
    // With no selection the list view is given kNoItem and the current model is cleared.
    if (m_listView != nullptr) m_listView->SetViewType(talvo::kNoItem, std::nullopt, std::nullopt, std::nullopt);
    m_currentModel.clear();
    return;
  }
  TellListView(item, true);
}

bool CDecisionTreeView::ShowSelection() {
  HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  if (item == nullptr) return false;
  TellListView(item, false);
  return true;
}

void CDecisionTreeView::OnActivateView(bool activate, ui::View* activated, ui::View* deactivated) {
  // On activation the selection is shown again; the frame is placed only on the first activation,
  // guarded by m_placed.
  if (activate && activated == this) ShowSelection();
  ui::TreeView::OnActivateView(activate, activated, deactivated);
  if (activate && !m_placed) {
    m_placed = true;
    // The decision frame takes the whole client area.
    if (ui::ChildFrame* frame = GetParentFrame()) PlaceFrame(frame, 0, 0, 0, 0);
  }
}

void CDecisionTreeView::GetSelection(std::vector<std::string>& units, std::vector<std::string>& models,
                                     std::string* integrated) {
  // Appends to the vectors; `integrated` is written only for an integrated group, a member model
  // or a unit under one.
  ui::TreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetSelectedItem();
  if (item == nullptr) return;
  const int kind = KindOf(item);
  // The database item stands for no model.
  if (kind == talvo::kDatabaseItem) return;
  HTREEITEM parent = tree.GetParentItem(item);
  // An integrated group gives every unit of every member model, each paired with the text of its
  // member model.
  if (kind == talvo::kIntegratedItem) {
    if (integrated != nullptr) *integrated = tree.GetItemText(item);
    for (HTREEITEM model = tree.GetChildItem(item); model != nullptr; model = tree.GetNextSiblingItem(model))
      for (HTREEITEM unit = tree.GetChildItem(model); unit != nullptr; unit = tree.GetNextSiblingItem(unit)) {
        units.push_back(tree.GetItemText(unit));
        models.push_back(tree.GetItemText(model));
      }
    return;
  }
  if (kind == talvo::kUnitItem) {
    // A unit is paired with m_currentModel, which TellListView set to its parent's text when it
    // was selected.
    models.push_back(m_currentModel);
    units.push_back(tree.GetItemText(item));
    HTREEITEM grand = parent != nullptr ? tree.GetParentItem(parent) : nullptr;
    if (integrated != nullptr && KindOf(grand) == talvo::kIntegratedItem) *integrated = tree.GetItemText(grand);
    return;
  }
  if (kind == talvo::kModelItem && KindOf(parent) == talvo::kIntegratedItem) {
    if (integrated != nullptr) *integrated = tree.GetItemText(parent);
    // A member model gives the units shown beneath it, taken from the tree, not from UnitToModel.
    for (HTREEITEM unit = tree.GetChildItem(item); unit != nullptr; unit = tree.GetNextSiblingItem(unit)) {
      models.push_back(m_currentModel);
      units.push_back(tree.GetItemText(unit));
    }
    return;
  }
  // A model at the root lists its units from UnitToModel; any other kind reaching here lists every
  // unit there.
  std::string sql = "SELECT UnitName FROM UnitToModel";
  if (kind == talvo::kModelItem) sql += " WHERE ModelName = " + Quote(tree.GetItemText(item));
  sql += " ORDER BY UnitName";
  try {
    for (const std::string& unit : decision_sql::ReadColumn(*Database()->GetDaoDatabase(), sql, "UnitName")) {
      units.push_back(unit);
      // Without a current model each unit is paired with that literal text in place of a model
      // name.
      models.push_back(m_currentModel.empty() ? "it's not ModelType" : m_currentModel);
    }
  } catch (const std::exception& e) {
    // Units read before a failure are kept.
    ReportError(e);
  }
}

void CDecisionTreeView::ShowModelReport() {
  HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  TLDataBase0* db = Database();
  if (item == nullptr || db == nullptr) return;
  const int kind = KindOf(item);
  const std::string text = GetTreeCtrl().GetItemText(item);
  if (kind == talvo::kModelItem) {
    try {
      // A model item prepares its report for the first of its distinct units in name order; a
      // model without units shows nothing.
      const std::vector<std::string> units = decision_sql::ReadColumn(
          *db->GetDaoDatabase(),
          "SELECT DISTINCT UnitName FROM UnitToModel WHERE ModelName=" + Quote(text) + " ORDER BY UnitName", "UnitName");
      if (!units.empty() && db->MakeModelReportReady(units.front(), text)) Doc()->ShowModelReport();
    } catch (const std::exception& e) {
      ReportError(e);
    }
    return;
  }
  // Any other item's text stands as the unit, with the current model and its kind as the view
  // type.
  if (m_listView != nullptr) m_listView->SetViewType(kind, text, m_currentModel, std::nullopt);
  if (db->MakeModelReportReady(text, m_currentModel)) Doc()->ShowModelReport();
}

std::optional<bool> CDecisionTreeView::CanViewModelReport() const {
  // Nullopt when nothing is selected, kept apart from false for the database and integrated items.
  if (GetTreeCtrl().GetSelectedItem() == nullptr) return std::nullopt;
  const int kind = GetSelectedKind();
  return kind != talvo::kDatabaseItem && kind != talvo::kIntegratedItem;
}

bool CDecisionTreeView::SaveModelSetupScript(const std::string& model, const std::string& text) {
  TLDataBase0* db = Database();
  // False without a database; otherwise the result of storing `text` as the script of `model` in
  // DecModels.
  return db != nullptr && db->SetModelSetupScript(text, model, "DecModels");
}

void CDecisionTreeView::OnConnectScript() {
  CTLDataDoc* doc = Doc();
  CTableCommandView* view = doc != nullptr ? doc->OpenCommandView() : nullptr;
  if (view == nullptr) return;
  // The window's owner is m_connectOwner, whose Rebuild rebuilds this tree.
  view->LoadProgram("ModelDBAttachScript");
  view->setFocus();
  view->SetOwnerTree(m_connectOwner.get(), this);
  view->SetProgramType(6);
}

void CDecisionTreeView::OnInputDatabaseScript() {
  if (GetSelectedKind() != talvo::kModelItem) return;
  // The selected model becomes the current model before the database and document are checked.
  m_currentModel = GetSelectedText();
  TLDataBase0* db = Database();
  CTLDataDoc* doc = Doc();
  if (db == nullptr || doc == nullptr) return;
  std::optional<std::string> script;
  try {
    script = db->GetModelSetupScript(m_currentModel.c_str(), nullptr, "DecModels", 1);
  } catch (const std::exception& e) {
    ReportError(e);
    return;
  }
  // With no script returned, no window opens.
  if (!script) return;
  // The script text is kept in m_setupScript, and this tree is passed to the window as its owner;
  // its SaveModelSetupScript stores edits in DecModels.
  m_setupScript = *script;
  if (CTableCommandView* view = doc->OpenCommandView())
    view->EditModelSetupScript(m_setupScript, m_currentModel, this, this);
}

void CDecisionTreeView::OnEditUnitList() {
  if (GetSelectedKind() != talvo::kModelItem) return;
  m_currentModel = GetSelectedText();
  TLDataBase0* db = Database();
  CTLDataDoc* doc = Doc();
  if (db == nullptr || doc == nullptr) return;
  // The user who keeps a modelling database as it was edits nothing in it.
  if (db->LoadDecisionData(m_currentModel) == TLDataBase0::DDB_LOAD_DECLINED) return;
  CDecisionDlgModelUnits dialog(doc->GetCurrentModel(), db, this);
  // The model named, whether or not its decision model could be loaded.
  dialog.m_modelName = m_currentModel;
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return;
  // The dialog's allocated and released units are stored for the model it names, then the tree is
  // rebuilt so the model's unit items show the change; Cancel stores nothing.
  StoreModelUnits(*db, dialog.m_modelName, dialog.m_allocated, dialog.m_released);
  Rebuild();
}
