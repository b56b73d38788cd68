/*
 * Registers the "Marginal Analysis Data Select" template and drives the m_family object, loaded
 * from the database under the model's name. The dialog shows the idents with check icons, and for
 * the current member its event and variable mappings, which can be applied to selected rows. It
 * can step through members (More Models, Back), delete the current member, and build the model
 * tables on OK. Each editing command on a stored member first asks MayModify. ShowMember refreshes
 * every per-member control after the current member changes. The window can be dragged by its
 * client area.
 */
#include "corelib/views/CMarginalAnalysisDataSelect.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QAbstractItemView>

#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgNewSiblingModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"
#include "platform/db/Recordset.h"
#include "platform/ui/WaitCursor.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using D = CMarginalAnalysisDataSelect;

ui::DialogTemplate MarginalTemplate() {
  ui::DialogTemplate t{"Marginal Analysis Data Select", 430, 300, 0, "MS Sans Serif", 8, {}};
  const unsigned list = cs::kReport | cs::kShowSelAlways | cs::kBorder;
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Project Title", 7, 9, 50, 8},
      {ControlKind::Edit, D::IDC_PROJECT_TITLE, "", 60, 7, 150, 12, cs::kReadOnly | cs::kBorder},
      {ControlKind::Static, ui::IDC_STATIC, "CBM Model", 220, 9, 40, 8},
      {ControlKind::Edit, D::IDC_BASE_NAME, "", 262, 7, 90, 12, cs::kReadOnly | cs::kBorder},
      {ControlKind::Static, ui::IDC_STATIC, "_CMOD_", 355, 9, 30, 8},
      {ControlKind::Edit, D::IDC_NUMBER, "", 386, 7, 37, 12, cs::kBorder},
      {ControlKind::Static, ui::IDC_STATIC, "Description", 7, 25, 50, 8},
      {ControlKind::Edit, D::IDC_DESCRIPTION, "", 60, 23, 363, 12, cs::kReadOnly | cs::kBorder},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Idents Selection", 7, 40, 100, 232},
      {ControlKind::ListView, D::IDC_IDENTS, "", 13, 51, 88, 215, list | cs::kSingleSel},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Events Selection", 112, 40, 311, 112},
      {ControlKind::ListView, D::IDC_EVENTS, "", 118, 51, 200, 95, list},
      {ControlKind::Static, ui::IDC_STATIC, "Select &Event", 323, 51, 95, 8},
      {ControlKind::ComboBox, D::IDC_EVENT, "", 323, 61, 95, 80, cs::kVScroll},
      {ControlKind::Static, ui::IDC_STATIC, "&Precedence", 323, 77, 45, 8},
      {ControlKind::Edit, D::IDC_PRECEDENCE, "", 370, 75, 48, 12, cs::kBorder},
      {ControlKind::Button, D::IDC_APPLY_EVENT, "&Apply", 323, 91, 46, 14},
      {ControlKind::Button, D::IDC_RESET_EVENTS, "Re&set All", 372, 91, 46, 14},
      {ControlKind::Static, ui::IDC_STATIC, "Selected Events", 323, 108, 95, 8},
      {ControlKind::ListBox, D::IDC_SELECTED_EVENTS, "", 323, 117, 95, 30,
       cs::kSort | cs::kVScroll | cs::kBorder | cs::kDisabled},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Variable Selection", 112, 156, 311, 116},
      {ControlKind::ListView, D::IDC_VARIABLES, "", 118, 167, 200, 99, list},
      {ControlKind::Static, ui::IDC_STATIC, "Select &Variable", 323, 167, 95, 8},
      {ControlKind::ComboBox, D::IDC_VARIABLE, "", 323, 177, 95, 80, cs::kVScroll | cs::kSort},
      {ControlKind::Button, D::IDC_APPLY_VARIABLE, "Appl&y", 323, 195, 46, 14},
      {ControlKind::Button, D::IDC_RESET_VARIABLES, "Rese&t All", 372, 195, 46, 14},
      {ControlKind::Button, D::IDC_MORE_MODELS, "&More Models", 7, 280, 60, 14},
      {ControlKind::Button, D::IDC_BACK, "&Back", 70, 280, 50, 14, cs::kDisabled},
      {ControlKind::Button, D::IDC_DELETE_THIS, "&Delete This", 123, 280, 55, 14},
      {ControlKind::DefButton, ui::IDOK, "OK", 319, 280, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 373, 280, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB marginal analysis";
    m.dialogs[D::IDD] = MarginalTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

// Pixels past the icon's width that still count as a click on the icon.
constexpr int kIconMargin = 4;

// Attaches to a dialog's combo box by id. Text gives "" when there is no such box.
struct Combo : ui::ComboBox {
  Combo(const QWidget* form, unsigned id) { Attach(ui::GetDlgItem(form, id)); }
  std::string Text() const {
    const QComboBox* box = Box();
    return box ? box->currentText().toStdString() : std::string();
  }
  // Adds `text` unless an item begins with it.
  void AddNew(const std::string& text) {
    if (FindString(-1, text) < 0) AddString(text);
  }
};

// The number box is made read-only or editable. Nothing happens when the box is missing.
void SetNumberEditable(QWidget* form, bool editable) {
  if (auto* edit = ui::GetDlgItemAs<QLineEdit>(form, D::IDC_NUMBER)) edit->setReadOnly(!editable);
}

}  // namespace

// The parent argument is unnamed, so the dialog is always created with no parent.
CMarginalAnalysisDataSelect::CMarginalAnalysisDataSelect(TALVOModel* model, QWidget*)
    : ui::Dialog(IDD, nullptr), m_model(model) {
  // A click toggles an ident only when it falls on the icon part of column 0. For example, with a
  // 16-pixel icon and the cell starting at x 0, clicks at x below 20 toggle it. Shift is passed on
  // to ClickIdent.
  OnNotify(IDC_IDENTS, ui::NM_CLICK, [this](ui::NotifyInfo& info) {
    ui::ListCtrl* list = ListOf(IDC_IDENTS);
    if (!list || info.index < 0 || info.subItem != 0) return;
    const QRect cell = list->GetSubItemRect(info.index, 0, ui::LVIR_BOUNDS);
    if (info.point.x() < cell.left() + m_images.GetImageSize().width() + kIconMargin)
      ClickIdent(info.index, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
  });
  // FillIdentList inserts rows with I_IMAGECALLBACK, so each row's icon is asked for here. Image 1
  // (checked) or 0 (unchecked) comes from the family. Rows outside the family are left unset.
  OnNotify(IDC_IDENTS, ui::LVN_GETDISPINFO, [this](ui::NotifyInfo& info) {
    if (info.index >= 0 && info.index < static_cast<int>(m_family.idents.size()))
      info.image = m_family.idents[info.index].checked ? 1 : 0;
  });
  // Typing in the event box shows the inputs mapped to the text typed so far.
  OnNotify(IDC_EVENT, ui::CBN_EDITCHANGE, [this](ui::NotifyInfo&) { ShowInputsOf(Combo(this, IDC_EVENT).Text()); });
  OnNotify(IDC_EVENT, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) {
    Combo combo(this, IDC_EVENT);
    const int at = combo.GetCurSel();
    if (at >= 0) {
      ShowInputsOf(combo.GetLBText(at));
    } else {
      ui::ListBox inputs;
      inputs.Attach(GetDlgItem(IDC_SELECTED_EVENTS));
      inputs.ResetContent();
    }
  });
  // Reaching a combo box with an Alt key combination opens its list.
  for (unsigned id : {static_cast<unsigned>(IDC_EVENT), static_cast<unsigned>(IDC_VARIABLE)})
    OnNotify(id, ui::CBN_SETFOCUS, [this, id](ui::NotifyInfo&) {
      auto* box = GetDlgItemAs<QComboBox>(id);
      if (box && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) && !box->view()->isVisible())
        box->showPopup();
    });
  // Each change in the variable list updates the variable combo through OnVariableSelection.
  OnNotify(IDC_VARIABLES, ui::LVN_ITEMCHANGED, [this](ui::NotifyInfo&) { OnVariableSelection(); });
  OnCommand(IDC_APPLY_EVENT, [this] { OnApplyEvent(); });
  OnCommand(IDC_RESET_EVENTS, [this] {
    if (!MayModify()) return;
    m_family.ResetEvents();
    FillEventList();
  });
  OnCommand(IDC_APPLY_VARIABLE, [this] { OnApplyVariable(); });
  OnCommand(IDC_RESET_VARIABLES, [this] {
    if (!MayModify()) return;
    m_family.ResetVariables();
    FillVariableList();
  });
  OnCommand(IDC_MORE_MODELS, [this] { OnMoreModels(); });
  OnCommand(IDC_BACK, [this] { OnBack(); });
  OnCommand(IDC_DELETE_THIS, [this] { OnDeleteThis(); });
}

ui::ListCtrl* CMarginalAnalysisDataSelect::ListOf(unsigned id) const { return GetDlgItemAs<ui::ListCtrl>(id); }

bool CMarginalAnalysisDataSelect::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  const ui::WaitCursor wait;
  // The order of the images matters: index 0 is unchecked and index 1 is checked, as the
  // display-info handler expects.
  m_images.Create(16, 16);
  m_images.AddResource(IDI_UNCHECKED);
  m_images.AddResource(IDI_CHECKED);
  TLDataBase0* db = m_model ? m_model->GetDataBase() : nullptr;
  if (m_model) {
    ui::SetDlgItemText(this, IDC_PROJECT_TITLE, m_model->projectTitle);
    ui::SetDlgItemText(this, IDC_DESCRIPTION, m_model->GetDescription());
  }
  m_precedence.SubclassDlgItem(IDC_PRECEDENCE, this);
  m_precedence.SetIntOnly(true);
  m_precedence.SetSigned(true);
  if (ui::ListCtrl* idents = ListOf(IDC_IDENTS)) {
    idents->SetImageList(&m_images, ui::LVSIL_SMALL);
    idents->SetExtendedStyle(ui::LVS_EX_GRIDLINES);
    idents->InsertColumn(0, "Idents", ui::LVCFMT_LEFT, 350);
  }
  if (ui::ListCtrl* events = ListOf(IDC_EVENTS)) {
    events->SetExtendedStyle(ui::LVS_EX_GRIDLINES | ui::LVS_EX_FULLROWSELECT);
    int column = 0;
    for (const char* heading : {"Input Events", "Input Precedence", "Output Events", "Output Precedence"})
      events->InsertColumn(column++, heading, ui::LVCFMT_LEFT, 80);
  }
  // Without a database or model, only the headers and texts above are set. m_loaded stays false,
  // so the editing commands do nothing.
  if (!db || !m_model) return true;
  try {
    // A load failure is shown, and m_loaded stays false. The fields below are still filled from
    // whatever the family holds.
    m_loaded = m_family.Load(*db, m_model->GetModelName());
  } catch (const std::exception& e) {
    sys::MessageBox(e.what());
  }
  ui::SetDlgItemText(this, IDC_BASE_NAME, m_family.baseName);
  ui::SetDlgItemText(this, IDC_NUMBER, m_family.number);
  // The number can be typed only while no member of the family is stored.
  SetNumberEditable(this, m_family.storedCount == 0);
  FillIdentList();
  FillEventList();
  if (!m_loaded) return true;
  // The variable columns are created only after a successful load.
  if (ui::ListCtrl* variables = ListOf(IDC_VARIABLES)) {
    variables->SetExtendedStyle(ui::LVS_EX_GRIDLINES | ui::LVS_EX_FULLROWSELECT);
    variables->InsertColumn(0, "Input Variables", ui::LVCFMT_LEFT, 120);
    variables->InsertColumn(1, "Output Variables", ui::LVCFMT_LEFT, 120);
  }
  FillVariableList();
  return true;
}

void CMarginalAnalysisDataSelect::FillIdentList() {
  ui::ListCtrl* list = ListOf(IDC_IDENTS);
  if (!list) return;
  list->DeleteAllItems();
  for (int row = 0; row < static_cast<int>(m_family.idents.size()); ++row)
    list->InsertItem(row, m_family.idents[row].name, ui::I_IMAGECALLBACK);
}

void CMarginalAnalysisDataSelect::ClickIdent(int row, bool shift) {
  m_family.ClickIdent(row, shift);
  if (ui::ListCtrl* list = ListOf(IDC_IDENTS)) list->update();
}

void CMarginalAnalysisDataSelect::FillEventList() {
  ui::ListCtrl* list = ListOf(IDC_EVENTS);
  // With no members, the list and combo keep their earlier contents.
  if (!list || m_family.members.empty()) return;
  list->DeleteAllItems();
  Combo combo(this, IDC_EVENT);
  combo.ResetContent();
  // The combo always starts with B, EF and ES. Each mapped output is then added through AddNew.
  for (const char* event : {"B", "EF", "ES"}) combo.AddString(event);
  const auto& events = m_family.Current().events;
  for (int row = 0; row < static_cast<int>(events.size()); ++row) {
    const EventMapping& e = events[row];
    if (e.Mapped()) combo.AddNew(e.output);
    list->InsertItem(row, e.input);
    list->SetItemText(row, 1, sys::strprintf("%d", e.inputP));
    list->SetItemText(row, 2, e.output);
    // An unmapped output shows an empty precedence instead of a number.
    list->SetItemText(row, 3, e.outputP == kNotMapped ? "" : sys::strprintf("%d", e.outputP));
  }
}

void CMarginalAnalysisDataSelect::FillVariableList() {
  ui::ListCtrl* list = ListOf(IDC_VARIABLES);
  if (!list || m_family.members.empty()) return;
  list->DeleteAllItems();
  Combo combo(this, IDC_VARIABLE);
  combo.ResetContent();
  const auto& variables = m_family.Current().variables;
  for (int row = 0; row < static_cast<int>(variables.size()); ++row) {
    combo.AddString(variables[row].input);
    list->InsertItem(row, variables[row].input);
    list->SetItemText(row, 1, variables[row].output);
  }
  // Brings the combo's enabled state and selection in line with the refilled list.
  OnVariableSelection();
}

void CMarginalAnalysisDataSelect::ShowInputsOf(const std::string& output) {
  ui::ListBox inputs;
  inputs.Attach(GetDlgItem(IDC_SELECTED_EVENTS));
  inputs.ResetContent();
  std::string precedence;
  // InputsMappedTo also fills in the precedence, which goes to the precedence box.
  for (const std::string& name : m_family.InputsMappedTo(output, &precedence)) inputs.AddString(name);
  ui::SetDlgItemText(this, IDC_PRECEDENCE, precedence);
}

// A member not yet stored may always be changed. A stored one needs Yes, because changing it
// discards its earlier modeling details.
bool CMarginalAnalysisDataSelect::MayModify() {
  if (!m_family.CurrentIsStored()) return true;
  return sys::MessageBox("This Model's specification already exists.\nModifying the specification will delete all "
                         "previous modeling details.\nPress Yes to continue the modification, otherwise press No.",
                         sys::MB_YESNO) == sys::IDYES;
}

void CMarginalAnalysisDataSelect::OnApplyEvent() {
  if (!m_loaded || !MayModify()) return;
  ui::ListCtrl* list = ListOf(IDC_EVENTS);
  const std::vector<int> rows = list ? list->GetSelectedItems() : std::vector<int>{};
  const std::string event = Combo(this, IDC_EVENT).Text();
  // A non-zero result is the id of the control to fix, which gets the focus. Nothing is redrawn in
  // that case.
  const unsigned focus = m_family.ApplyEvent(rows, event, ui::GetDlgItemText(this, IDC_PRECEDENCE));
  if (focus) {
    GotoDlgCtrl(focus);
    return;
  }
  // Spaces and tabs are trimmed from both ends. For example, "  EF " becomes "EF", and an
  // all-blank text becomes "".
  const auto first = event.find_first_not_of(" \t"), last = event.find_last_not_of(" \t");
  const std::string trimmed = first == std::string::npos ? "" : event.substr(first, last - first + 1);
  // FillEventList rebuilds the combo from scratch. So the trimmed name is added back, the edit
  // text is restored, and its inputs are shown.
  FillEventList();
  if (!trimmed.empty()) Combo(this, IDC_EVENT).AddNew(trimmed);
  if (auto* box = GetDlgItemAs<QComboBox>(IDC_EVENT)) box->setEditText(QString::fromStdString(trimmed));
  ShowInputsOf(trimmed);
}

void CMarginalAnalysisDataSelect::OnVariableSelection() {
  ui::ListCtrl* list = ListOf(IDC_VARIABLES);
  auto* box = GetDlgItemAs<QComboBox>(IDC_VARIABLE);
  if (!list || !box) return;
  const std::vector<int> rows = list->GetSelectedItems();
  // With none or one row selected, the combo stays usable, and a single row selects its input (or
  // nothing if the input is not listed). With two or more rows, the combo is cleared and disabled.
  // OnApplyVariable passes that state to ApplyVariable.
  if (rows.size() < 2) {
    box->setEnabled(true);
    if (rows.size() == 1) {
      Combo combo(this, IDC_VARIABLE);
      combo.SetCurSel(combo.FindStringExact(-1, m_family.Current().variables[rows.front()].input));
    }
  } else {
    box->setCurrentIndex(-1);
    box->setEditText("");
    box->setEnabled(false);
  }
}

void CMarginalAnalysisDataSelect::OnApplyVariable() {
  if (!m_loaded || !MayModify()) return;
  ui::ListCtrl* list = ListOf(IDC_VARIABLES);
  auto* box = GetDlgItemAs<QComboBox>(IDC_VARIABLE);
  if (!list || !box) return;
  const bool enabled = box->isEnabled();
  std::string text = box->currentText().toStdString();
  const auto first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  // The name goes into the combo before the apply, so it stays even if ApplyVariable then refuses.
  if (enabled && !text.empty()) Combo(this, IDC_VARIABLE).AddNew(text);
  const std::vector<int> rows = list->GetSelectedItems();
  if (const unsigned focus = m_family.ApplyVariable(rows, enabled, text)) {
    GotoDlgCtrl(focus);
    return;
  }
  // A name with no rows selected leaves the table unchanged. Otherwise every row's output column
  // is redrawn from the family.
  if (enabled && !text.empty() && rows.empty()) return;
  for (int row = 0; row < list->GetItemCount(); ++row)
    list->SetItemText(row, 1, m_family.Current().variables[row].output);
}

// The number box becomes editable only while the current member is not stored. Its text is
// selected so it can be retyped. Back is enabled only past the first member.
void CMarginalAnalysisDataSelect::ShowMember() {
  ui::SetDlgItemText(this, IDC_NUMBER, m_family.NumberOf(m_family.current));
  SetNumberEditable(this, !m_family.CurrentIsStored());
  if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_NUMBER)) edit->selectAll();
  FillEventList();
  FillVariableList();
  ui::EnableDlgItem(this, IDC_MORE_MODELS, true);
  ui::EnableDlgItem(this, IDC_BACK, m_family.current > 0);
}

void CMarginalAnalysisDataSelect::OnMoreModels() {
  // The typed number must pass before the dialog leaves the current member.
  if (!m_loaded || !m_family.Validate(ui::GetDlgItemText(this, IDC_NUMBER))) return;
  ++m_family.current;
  // Stepping past the last member asks for a base model, and Cancel steps back again. "None" has
  // index names.size(), which becomes npos. For example, with 3 members, index 3 passes npos and
  // index 1 passes 1.
  if (m_family.current >= m_family.members.size()) {
    std::vector<std::string> names;
    for (const FamilyMember& m : m_family.members) names.push_back(m.spec.name);
    CDlgNewSiblingModel choose(names);
    if (choose.DoModal() != ui::IDOK) {
      --m_family.current;
      return;
    }
    const auto base = static_cast<std::size_t>(choose.m_selected);
    m_family.AddMember(base < names.size() ? base : std::string::npos);
  }
  ShowMember();
  GotoDlgCtrl(IDC_NUMBER);
}

void CMarginalAnalysisDataSelect::OnBack() {
  if (m_family.current == 0) return;
  --m_family.current;
  ShowMember();
}

int CMarginalAnalysisDataSelect::BuildModelTables() {
  TLDataBase0* db = m_model ? m_model->GetDataBase() : nullptr;
  // Returns 0 without a database, without a loaded family, or when the typed number is refused.
  // Otherwise the family's result is returned.
  if (!db || !m_loaded || !m_family.Validate(ui::GetDlgItemText(this, IDC_NUMBER))) return 0;
  return m_family.BuildModelTables(*db);
}

void CMarginalAnalysisDataSelect::OnOK() {
  const int result = BuildModelTables();
  // 1 closes with OK and -1 closes with Cancel. Any other result keeps the dialog open.
  if (result == 1) EndDialog(ui::IDOK);
  else if (result == -1) EndDialog(ui::IDCANCEL);
}

void CMarginalAnalysisDataSelect::mousePressEvent(QMouseEvent* event) {
  m_dragging = event->button() == Qt::LeftButton;
  // The press is stored relative to the frame's top-left corner. For example, a press at global
  // (300, 200) with the frame at (100, 50) gives an offset of (200, 150).
  m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
  ui::Dialog::mousePressEvent(event);
}

void CMarginalAnalysisDataSelect::mouseMoveEvent(QMouseEvent* event) {
  // The frame is moved so the press point stays under the cursor. With an offset of (200, 150), a
  // cursor at (320, 210) puts the frame at (120, 60).
  if (m_dragging && (event->buttons() & Qt::LeftButton)) move(event->globalPosition().toPoint() - m_dragOffset);
  ui::Dialog::mouseMoveEvent(event);
}

// When the current member is the model open now, another model is made current first. It is tried
// in order: each other stored member's first submodel; then each other unstored member, whose row
// is copied from this model's Models row, after which the tables are built, the model is saved and
// the member is loaded as current; then any other model in the database.
void CMarginalAnalysisDataSelect::OnDeleteThis() {
  TLDataBase0* db = m_model ? m_model->GetDataBase() : nullptr;
  if (!db || !m_loaded || !MayModify()) return;
  MarginalFamily& f = m_family;
  const std::string name = f.Current().spec.name;
  if (name == m_model->GetModelName()) {
    // Another model becomes current first: another stored member, a new
    // member given a row of its own, any other model of the database;
    // without one the model is emptied.
    TALVOModel* replaced = nullptr;
    // Takes only a TALVOModel other than the current one. It becomes m_model, and its data
    // preparation view is requested.
    const auto take = [&](ModelDocument* loaded) {
      auto* model = dynamic_cast<TALVOModel*>(loaded);
      if (!model || model == m_model) return false;
      replaced = m_model = model;
      m_model->GetDataPreparationView();
      return true;
    };
    const auto loadFirstSubmodel = [&](const std::string& candidate) {
      std::vector<std::string> submodels;
      // Succeeds only for a model with at least one submodel, whose first submodel is loaded.
      return db->GetSubmodelList(candidate, submodels, 0) > 0 &&
             take(db->GetTALVOModel(candidate.c_str(), submodels.front().c_str(), 0));
    };
    for (std::size_t i = 0; i < f.storedCount && !replaced; ++i)
      if (i != f.current) loadFirstSubmodel(f.members[i].spec.name);
    for (std::size_t i = f.storedCount; i < f.members.size() && !replaced; ++i) {
      if (i == f.current) continue;
      // The current model's row is read under its submodel, or "*" when it has none. A missing row
      // skips the candidate.
      const std::string submodel = m_model->GetSubmodelName().empty() ? "*" : m_model->GetSubmodelName();
      const ModelRowValues row = MarginalFamily::ReadModelRow(*db, name, submodel);
      if (row.empty()) continue;
      const std::string candidate = f.members[i].spec.name;
      {
        // The Models recordset belongs to this block and is opened only for the row copy.
        auto models = db->GetDaoDatabase()->OpenRecordset("SELECT * FROM Models", dao::dbOpenDynaset);
        MarginalFamily::CopyModelRow(f.members[i].spec, row, *models);
      }
      BuildModelTables();
      m_model->Save();
      std::unique_ptr<ModelDocument> loaded = db->LoadTALVOModel(candidate.c_str(), "*", "Models", 0, false);
      if (!loaded) continue;
      // The pointer is taken before the move, because loaded no longer holds the document after
      // SetCurrentModel.
      ModelDocument* document = loaded.get();
      db->SetCurrentModel(std::move(loaded));
      take(document);
    }
    if (!replaced) {
      std::vector<std::string> models;
      db->GetModelList(models);
      for (const std::string& model : models)
        if (model != name && loadFirstSubmodel(model)) {
          // Another model took over, so this one is deleted and the dialog ends with Cancel. The
          // family is not updated.
          db->DeleteModel(name);
          EndDialog(ui::IDCANCEL);
          return;
        }
    }
    if (!replaced) {
      // No other model exists, so the open model is emptied: names, texts and units are cleared,
      // the stat and opt models dropped and the type set to 0. Its views are closed, its stored
      // model is deleted, and the data preparation view is opened again.
      TALVOModel& m = *m_model;
      m.SetSubmodelName("", "");
      m.SetModelName("");
      m.projectTitle.clear();
      m.description.clear();
      m.timeUnit.clear();
      m.costUnit.clear();
      m.SetDefault(0);
      m.historiesOutdated = 1;
      m.SetOptModel(nullptr);
      m.SetStatModel(nullptr);
      m.SetCovariatesFlag(false);
      m.SetStatModelVersion(0);
      m.SetModelType(0);
      m.CloseViews();
      db->DeleteModel(name);
      m.GetDataPreparationView();
      EndDialog(ui::IDCANCEL);
      return;
    }
  }
  // Only the first member or a stored member is deleted from the database. A new member that is
  // not stored is only dropped from the family.
  if (f.current == 0 || f.CurrentIsStored()) db->DeleteModel(name);
  // The last member is not removed but reset: it takes the base name and is unstored, all idents
  // are unchecked, events and variables are reset, and the number shows 0.
  if (f.members.size() == 1) {
    FamilyMember& only = f.members.front();
    only.spec.stored = only.spec.changed = false;
    f.storedCount = 0;
    only.spec.name = f.baseName;
    for (IdentChoice& c : f.idents) c.checked = false, c.state = kIdentNotChosen;
    f.ResetEvents();
    f.ResetVariables();
    FillIdentList();
    ShowMember();
    ui::SetDlgItemText(this, IDC_NUMBER, "0");
    return;
  }
  f.members.erase(f.members.begin() + static_cast<long>(f.current));
  f.storedCount = 0;
  // storedCount is recounted from the remaining members' flags. current is clamped to the last
  // member. For example, removing member 2 of 3 leaves current at 1.
  for (const FamilyMember& m : f.members) f.storedCount += m.spec.stored ? 1 : 0;
  if (f.current >= f.members.size()) f.current = f.members.size() - 1;
  ShowMember();
}
