/*
 * Runs a modeless dialog that creates, edits, deletes, reports on and stores integrated models:
 * named sets of model/submodel pairs that share one base name, held in `m_list`. The procedure
 * combo sets `m_procedure`, and the name combo sets `m_current`, an index into `m_list.items`. The
 * base combo fills the model list, the model list fills the submodel list, and ticking a submodel
 * writes its pair into the incorporated list. Apply runs the chosen procedure and then clears the
 * dialog back to no procedure. For Decision Reports a lower group lists units or histories, and
 * the inspection intervals can be edited. OK writes the list back, and both OK and Cancel restore
 * the model the user had open.
 */
#include "app/decision/CDlgIntegratingModels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>

#include "app/resources/ProgramImages.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/TLDataBase.h"
#include "common/ExceptionReport.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/FrameMessages.h"
#include "corelib/views/IntegratedDecisionReport.h"
#include "corelib/views/ReportViewDrawing.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Database.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/WaitCursor.h"
#include "plotlib/Vis2Tools.h"

namespace {

// `FillProcedureList` stores each entry's position plus one as its item data, and the selection
// handler casts that to `IntegratingProcedure`, so this order must follow that enum from `kNew`
// on.
constexpr const char* kProcedures[] = {"New", "Edit", "Delete", "Report", "Decision Reports", "Store Integrated Model"};
// Caption of the histories button while units are listed; `kLastHistories` is its caption while
// histories are listed.
constexpr const char* kSelectedHistories = "Selected &Histories";
constexpr const char* kLastHistories = "Last &Histories";
// Text of the placeholder row put at the top of the submodel list when the wanted submodel is not
// among the model's submodels.
constexpr const char* kMissingSubmodel = "This Submodel does not exist in Models table";
// The interval column is the first column (the one whose label can be
// edited), shown last.
constexpr int kIntervalColumn = 0;

// Strips only spaces and tabs from both ends; an all-blank string gives an empty one. Example: "
// Pump A\t" becomes "Pump A".
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The combo box or list box `id` of `parent`.
struct Combo : ui::ComboBox {
  // A short-lived wrapper built on each use, so every handler looks the control up again instead
  // of keeping a pointer.
  Combo(QWidget* parent, unsigned id) { Attach(ui::GetDlgItem(parent, id)); }
};
struct ListBoxOf : ui::ListBox {
  ListBoxOf(QWidget* parent, unsigned id) { Attach(ui::GetDlgItem(parent, id)); }
};

std::string Interval(double value) {
  return std::isfinite(value) ? sys::strprintf("%0.2f", value) : std::string("Undefined");
}

}  // namespace

// Auto-delete means the dialog frees itself when its window is destroyed. The current model is
// saved here, and its names are kept so that `Close` can bring it back after reports have loaded
// other models.
CDlgIntegratingModels::CDlgIntegratingModels(TLDataBase& db, QWidget* parent) : ui::Dialog(IDD, parent), m_db(db) {
  SetAutoDelete(true);
  SetCloseNotify(WM_MODELESS_DIALOG_CLOSED);
  // A model without a name is neither stored nor loaded again.
  if (TALVOModel* model = m_db.GetCurrentModel(); model && !Trim(model->GetModelName()).empty()) {
    model->Save();
    m_modelName = model->GetModelName();
    m_submodelName = model->GetSubmodelName();
  }
  // The item data of the chosen entry is the procedure value stored by `FillProcedureList`.
  OnNotify(IDC_PROCEDURE, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) {
    Combo combo(this, IDC_PROCEDURE);
    const int at = combo.GetCurSel();
    if (at >= 0) ChooseProcedure(static_cast<IntegratingProcedure>(combo.GetItemData(at)));
  });
  OnNotify(IDC_NAME, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { ChooseIntegratedModel(Combo(this, IDC_NAME).GetCurSel()); });
  OnNotify(IDC_NAME, ui::CBN_EDITCHANGE, [this](ui::NotifyInfo&) { TypeName(NameText()); });
  // Until a procedure is chosen, focus is sent back to the procedure box, so a name cannot be
  // typed first.
  OnNotify(IDC_NAME, ui::CBN_SETFOCUS, [this](ui::NotifyInfo&) {
    if (m_procedure == kNone) GotoDlgCtrl(IDC_PROCEDURE);
  });
  OnNotify(IDC_BASE, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) {
    Combo combo(this, IDC_BASE);
    const int at = combo.GetCurSel();
    if (at >= 0) ChooseBase(combo.GetLBText(at));
  });
  for (unsigned id : {static_cast<unsigned>(IDC_PROCEDURE), static_cast<unsigned>(IDC_BASE)})
    OnNotify(id, ui::CBN_SETFOCUS, [this, id](ui::NotifyInfo&) {
      auto* box = GetDlgItemAs<QComboBox>(id);
      // Focus reached with Alt held, as by a mnemonic, drops the list open at once.
      if (box && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) box->showPopup();
    });
  OnNotify(IDC_MODELS, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { ChooseModel(ListBoxOf(this, IDC_MODELS).GetCurSel()); });
  // A click on a row's mark, or Left on the row of the selection mark,
  // ticks it.
  const auto onIcon = [this](unsigned id, const ui::NotifyInfo& info) {
    // True only for a click in column 0 within the mark image plus a 4-pixel margin. With 16-pixel
    // images and a cell starting at x=10, only clicks with x < 30 count.
    ui::ListCtrl* list = ListOf(id);
    if (!list || info.index < 0 || info.subItem > 0) return false;
    const QRect cell = list->GetSubItemRect(info.index, 0, ui::LVIR_BOUNDS);
    return info.point.x() < cell.left() + m_images.GetImageSize().width() + 4;
  };
  OnNotify(IDC_SUBMODELS, ui::NM_CLICK, [this, onIcon](ui::NotifyInfo& info) {
    if (onIcon(IDC_SUBMODELS, info)) ToggleSubmodel(info.index);
  });
  OnNotify(IDC_IDENTS, ui::NM_CLICK, [this, onIcon](ui::NotifyInfo& info) {
    if (onIcon(IDC_IDENTS, info)) ToggleIdent(info.index);
  });
  for (unsigned id : {static_cast<unsigned>(IDC_SUBMODELS), static_cast<unsigned>(IDC_IDENTS)})
    OnNotify(id, ui::LVN_KEYDOWN, [this, id](ui::NotifyInfo& info) {
      // Left toggles the selected row, so the marks can be set from the keyboard.
      if (info.key != Qt::Key_Left) return;
      ui::ListCtrl* list = ListOf(id);
      const int row = list ? list->GetNextItem(-1, ui::LVNI_SELECTED) : -1;
      if (row < 0) return;
      if (id == IDC_SUBMODELS)
        ToggleSubmodel(row);
      else
        ToggleIdent(row);
    });
  // Selects the first row when the list gets focus with none selected, so that Left has a row to
  // act on at once.
  OnNotify(IDC_IDENTS, ui::NM_SETFOCUS, [this](ui::NotifyInfo&) {
    ui::ListCtrl* list = ListOf(IDC_IDENTS);
    if (list && list->GetItemCount() > 0 && list->GetNextItem(-1, ui::LVNI_SELECTED) < 0)
      list->SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED, ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  });
  OnNotify(IDC_INCORPORATED, ui::NM_CLICK, [this](ui::NotifyInfo& info) {
    if (info.index >= 0) ClickIncorporated(info.index, info.subItem);
  });
  OnNotify(IDC_INCORPORATED, ui::LVN_BEGINLABELEDIT, [this](ui::NotifyInfo& info) {
    // Only the interval cell of a row with a minimal interval is edited,
    // and only when the click opened it.
    const IntegratedModelItem* item = Current();
    // `m_openingInterval` is true only during the `EditLabel` call in `ClickIncorporated`, so a
    // click on a selected row or F2 is refused. A result of 0 lets the edit start and 1 refuses
    // it.
    const bool editable = m_openingInterval && m_procedure == kDecisionReports && item && info.index >= 0 &&
                          info.index < static_cast<int>(item->models.size()) &&
                          std::isfinite(item->models[info.index].minimalInterval);
    info.result = editable ? 0 : 1;
  });
  OnNotify(IDC_INCORPORATED, ui::LVN_ENDLABELEDIT, [this](ui::NotifyInfo& info) {
    // Removes the character hook that `ClickIncorporated` installed on the editor before the
    // edited text is taken.
    m_editHook.Install(nullptr, WM_CHAR, true);
    if (info.hasText) EndIntervalEdit(info.index, info.text);
    info.result = 0;  // the cell shows what EndIntervalEdit left there
  });
  // Unavailable rows: grey among the submodels, red among the incorporated.
  OnNotify(IDC_SUBMODELS, ui::NM_CUSTOMDRAW, [this](ui::NotifyInfo& info) {
    ui::ListCtrl* list = ListOf(IDC_SUBMODELS);
    // Item data holds the row's `RowMark`, so the colour follows the same mark as the image.
    if (list && info.index >= 0 && list->GetItemData(info.index) == kRowUnavailable) info.textColor = 0x808080;
  });
  OnNotify(IDC_INCORPORATED, ui::NM_CUSTOMDRAW, [this](ui::NotifyInfo& info) {
    ui::ListCtrl* list = ListOf(IDC_INCORPORATED);
    if (list && info.index >= 0 && list->GetItemData(info.index) == kRowUnavailable) info.textColor = 0x0000FF;
  });
  // Each button is handled by one method; the check boxes only copy their state into the option
  // members.
  OnCommand(IDC_APPLY, [this] { OnApply(); });
  OnCommand(IDC_HISTORIES, [this] { OnHistoriesButton(); });
  OnCommand(IDC_RISK, [this] { OnRisk(); });
  OnCommand(IDC_RELIABILITY, [this] { OnReliability(); });
  OnCommand(IDC_DENSITY, [this] { OnDensity(); });
  OnCommand(IDC_GROUPED, [this] { OnGrouped(); });
}

CDlgIntegratingModels::~CDlgIntegratingModels() = default;

// Returns the visible dialog already open for this database's document, if any; otherwise it
// creates, registers and shows a new one. Returns null when creation or loading fails.
CDlgIntegratingModels* CDlgIntegratingModels::Open(TLDataBase& db) {
  // The dialog works on its document's database: one per document, which
  // closes it when it closes.
  CTLDataDoc* doc = db.GetOwnerDocument();
  CDlgIntegratingModels* dialog = nullptr;
  if (doc)
    for (ui::Dialog* tool : doc->GetToolDialogs())
      if (auto* open = dynamic_cast<CDlgIntegratingModels*>(tool); open && !open->isHidden()) dialog = open;
  if (!dialog) {
    dialog = new CDlgIntegratingModels(db);
    // The window was never created, so auto-delete cannot free it and it is deleted here.
    if (!dialog->Create(nullptr, false)) {
      sys::MessageBox("Error creating Dialog 1", sys::MB_OK);
      delete dialog;
      return nullptr;
    }
    // `OnInitDialog` returns true even when loading fails but leaves `m_initialised` false, and
    // that case is caught here.
    if (!dialog->Initialised()) {
      dialog->DestroyWindow();  // deletes itself
      return nullptr;
    }
    if (doc) doc->AddToolDialog(dialog);
  }
  // The current model is told of the dialog each time it is shown, including when an open one is
  // reused.
  if (TALVOModel* model = db.GetCurrentModel()) model->SetModelessDialog(dialog);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return dialog;
}

// --- Controls ---

ui::ListCtrl* CDlgIntegratingModels::ListOf(unsigned id) const { return GetDlgItemAs<ui::ListCtrl>(id); }

// Gives the editable text of the name box, not the text of a selected entry; it is empty when the
// control is missing.
std::string CDlgIntegratingModels::NameText() const {
  auto* box = GetDlgItemAs<QComboBox>(IDC_NAME);
  return box ? box->currentText().toStdString() : std::string();
}

// Blocks the box's signals for the change, so that setting the text from code does not run the
// edit-change handler `TypeName`.
void CDlgIntegratingModels::SetNameText(const std::string& text) {
  if (auto* box = GetDlgItemAs<QComboBox>(IDC_NAME)) {
    const QSignalBlocker quiet(box);
    box->setEditText(QString::fromStdString(text));
  }
}

// `m_current` is -1 when no item is chosen. The returned pointer goes stale whenever
// `m_list.items` grows, shrinks or is sorted, so callers fetch it again after such changes.
IntegratedModelItem* CDlgIntegratingModels::Current() const {
  if (m_current < 0 || m_current >= static_cast<int>(m_list.items.size())) return nullptr;
  return const_cast<IntegratedModelItem*>(&m_list.items[static_cast<size_t>(m_current)]);
}

bool CDlgIntegratingModels::LowerGroupShown() const {
  const QWidget* group = GetDlgItem(IDC_IDENT_GROUP);
  return group && !group->isHidden();
}

void CDlgIntegratingModels::EnableApply(bool on) { ui::EnableDlgItem(this, IDC_APPLY, on); }

// --- Opening ---

bool CDlgIntegratingModels::OnInitDialog() {
  // The base class sets up the controls first, and the code below needs them.
  ui::Dialog::OnInitDialog();
  std::vector<std::string> bases;
  try {
    // A failure here leaves `m_initialised` false, and `Open` then destroys the dialog.
    m_list.Load(m_db);
    bases = IntegratedModelList::BaseNames(m_db);
  } catch (const std::exception& e) {
    ReportError(e);
    return true;  // not initialised: the launcher destroys the dialog
  }
  // With no integrated models stored, only "New" is offered.
  FillProcedureList(!m_list.items.empty());
  if (ui::ListCtrl* list = ListOf(IDC_INCORPORATED)) {
    list->SetExtendedStyle(ui::LVS_EX_FULLROWSELECT | ui::LVS_EX_GRIDLINES);
    ShowIncorporated();
  }
  Combo base(this, IDC_BASE);
  for (const std::string& name : bases) base.AddString(name);
  base.SetCurSel(-1);

  // Row marks are passed as image indexes (as in `SetItemImage(row, kRowChosen)`), so the order of
  // these three images must match the `RowMark` values.
  m_images.Create(16, 16);
  m_images.AddResource(talvo::IDI_EMPTY_BOX);
  m_images.AddResource(talvo::IDI_TICKED_BOX);
  m_images.AddResource(talvo::IDI_NOT_AVAILABLE);
  for (unsigned id : {static_cast<unsigned>(IDC_SUBMODELS), static_cast<unsigned>(IDC_IDENTS)}) {
    ui::ListCtrl* list = ListOf(id);
    if (!list) continue;
    list->SetImageList(&m_images, ui::LVSIL_SMALL);
    list->SetExtendedStyle(ui::LVS_EX_FULLROWSELECT | ui::LVS_EX_GRIDLINES);
    // A single untitled column fills the list; the identity list's column is left 32 pixels
    // narrower.
    list->InsertColumn(0, "", ui::LVCFMT_LEFT, list->width() - 4 - (id == IDC_IDENTS ? 32 : 0));
  }
  // The dialog's height is either the top of the lower group (group hidden) or its bottom plus 14
  // pixels (group shown).
  const QRect group = GetControlRect(IDC_IDENT_GROUP);
  m_lowerTop = group.top();
  m_fullHeight = group.bottom() + 14;
  ShowLowerGroup(false);
  m_initialised = true;
  return true;
}

// `all` false gives the single entry "New" with item data 1. No entry is selected, so the first
// choice the user makes still sends a change.
void CDlgIntegratingModels::FillProcedureList(bool all) {
  Combo combo(this, IDC_PROCEDURE);
  combo.ResetContent();
  const int count = all ? 6 : 1;
  for (int p = 0; p < count; ++p) {
    const int at = combo.AddString(kProcedures[p]);
    combo.SetItemData(at, p + 1);
  }
  combo.SetCurSel(-1);
}

void CDlgIntegratingModels::ShowLowerGroup(bool show) {
  // Nothing is done when the group is already in the wanted state, so the dialog is not resized
  // for nothing.
  if (show == LowerGroupShown()) return;
  if (!show)
    if (ui::ListCtrl* list = ListOf(IDC_IDENTS)) list->DeleteAllItems();
  for (unsigned id : {IDC_IDENT_GROUP, IDC_IDENTS, IDC_HISTORIES, IDC_GROUPED}) ui::ShowDlgItem(this, id, show);
  SetClientSize(width(), show ? m_fullHeight : m_lowerTop);
}

// --- Procedures ---

void CDlgIntegratingModels::ChooseProcedure(IntegratingProcedure procedure) {
  // Choosing the same procedure again keeps all of the current choices.
  if (procedure == m_procedure) return;
  if (m_procedure == kNew) {
    const IntegratedModelItem* current = Current();
    const std::string name = current ? current->name : std::string();
    // Leaving New drops the blank item that New appended, if it was never named.
    m_list.RemoveUnnamed();
    m_current = -1;
    if (IntegratedModelItem* item = name.empty() ? nullptr : m_list.Find(name))
      m_current = static_cast<int>(item - m_list.items.data());
  }
  // The report options belong to Decision Reports only; they are cleared and disabled when that
  // procedure is left.
  if (m_procedure == kDecisionReports) ResetOptions();
  m_procedure = procedure;
  m_current = -1;
  EnableApply(false);
  if (procedure == kDecisionReports) {
    ui::EnableDlgItem(this, IDC_RISK, true);
    ui::EnableDlgItem(this, IDC_RELIABILITY, true);
  }
  // New appends a blank item marked `kIntegratedNew` and makes it current; it gets its name, base
  // and pairs only in `ApplyNew`.
  if (procedure == kNew) {
    Combo(this, IDC_NAME).ResetContent();
    SetNameText("");
    IntegratedModelItem item;
    item.state = kIntegratedNew;
    m_list.items.push_back(item);
    m_current = static_cast<int>(m_list.items.size()) - 1;
    ui::EnableDlgItem(this, IDC_BASE, true);
  } else {
    FillNameBox();
  }
  // History mode and the histories read for an earlier model never carry over into another
  // procedure.
  m_historyMode = false;
  m_histories.Clear();
  ShowIncorporated();
  if (ui::ListCtrl* list = ListOf(IDC_INCORPORATED)) list->DeleteAllItems();
  Combo(this, IDC_BASE).SetCurSel(-1);
  ListBoxOf(this, IDC_MODELS).ResetContent();
  if (ui::ListCtrl* list = ListOf(IDC_SUBMODELS)) list->DeleteAllItems();
  // Only Decision Reports shows the lower group. Grouping and histories stay disabled there until
  // units and histories are chosen.
  if (procedure == kDecisionReports) {
    ui::SetDlgItemText(this, IDC_HISTORIES, kSelectedHistories);
    m_groupedByModel = false;
    ui::CheckDlgButton(this, IDC_GROUPED, 0);
    ui::EnableDlgItem(this, IDC_GROUPED, false);
    ui::EnableDlgItem(this, IDC_HISTORIES, false);
    ShowLowerGroup(true);
  } else {
    ShowLowerGroup(false);
  }
}

// Deleted and unnamed items are left out of the name box, so the blank item of New and items
// deleted in this session cannot be chosen.
void CDlgIntegratingModels::FillNameBox() {
  Combo names(this, IDC_NAME);
  names.ResetContent();
  for (const IntegratedModelItem& item : m_list.items)
    if (item.state != kIntegratedDeleted && !item.name.empty()) names.AddString(item.name);
  // No name is chosen yet (the box would take its first entry as chosen,
  // and a click on it would then change nothing).
  names.SetCurSel(-1);
  SetNameText("");
}

// In New the name box holds only typed text, so a selection there is undone and the typed name
// kept. Otherwise the chosen name becomes `m_current`, and the base, the incorporated pairs, the
// model list and the first pair's submodel are shown.
void CDlgIntegratingModels::ChooseIntegratedModel(int index) {
  Combo names(this, IDC_NAME);
  if (m_procedure == kNew) {
    const std::string typed = NameText();
    names.SetCurSel(-1);
    SetNameText(typed);
    ui::EnableDlgItem(this, IDC_BASE, true);
    return;
  }
  if (index < 0) return;
  IntegratedModelItem* item = m_list.Find(names.GetLBText(index));
  if (!item) return;
  // The pointer's offset from the start of the items gives the index kept in `m_current`.
  m_current = static_cast<int>(item - m_list.items.data());
  EnableApply(true);
  ui::EnableDlgItem(this, IDC_BASE, false);
  SelectBase(item->baseName);
  ShowIncorporated();
  const std::string first = item->models.empty() ? std::string() : item->models.front().model;
  FillModelList(item->baseName, first);
  if (!item->models.empty()) FillSubmodels(first, &item->models.front().submodel);
  // Units and histories depend on the chosen model, so history mode is left and the cached
  // histories dropped before the units are listed.
  if (m_procedure == kDecisionReports) {
    if (m_historyMode) LeaveHistoryMode();
    m_histories.Clear();
    ShowUnits();
  }
}

// Outside New the name is chosen from the list, not typed: the box goes back to the current item's
// name, or to its first entry when no item is current. The final message is reached only for a
// value outside the listed cases.
void CDlgIntegratingModels::TypeName(const std::string&) {
  switch (m_procedure) {
    case kNone:
      GotoDlgCtrl(IDC_PROCEDURE);
      return;
    case kNew:
      return;
    case kEdit:
    case kDelete:
    case kReport:
    case kDecisionReports:
    case kStore: {
      Combo names(this, IDC_NAME);
      const IntegratedModelItem* item = Current();
      const int at = item ? names.FindStringExact(-1, item->name) : -1;
      names.SetCurSel(at >= 0 ? at : (names.GetCount() > 0 ? 0 : -1));
      return;
    }
  }
  sys::MessageBox("an unknown procedure found");
}

void CDlgIntegratingModels::SelectBase(const std::string& base) {
  Combo combo(this, IDC_BASE);
  // An empty base clears the selection instead of looking for an empty entry.
  combo.SetCurSel(base.empty() ? -1 : combo.FindStringExact(-1, base));
}

// Without a procedure the choice is undone. In New, changing the base erases the pairs already
// incorporated, after asking; Cancel restores the base derived from the first pair's model. A name
// must be typed before a base is kept.
void CDlgIntegratingModels::ChooseBase(const std::string& base) {
  if (m_procedure == kNone) {
    Combo(this, IDC_BASE).SetCurSel(-1);
    GotoDlgCtrl(IDC_PROCEDURE);
    return;
  }
  ui::ListCtrl* incorporated = ListOf(IDC_INCORPORATED);
  if (m_procedure == kNew) {
    if (incorporated && incorporated->GetItemCount() > 0) {
      const int answer = sys::MessageBox(
          "Because one integrated model can only have one base name,\nso the contents in Integrated "
          "Model/Submodel will be erased.\nPress OK for process, CANCEL for remain the previous selection.",
          sys::MB_OKCANCEL | sys::MB_ICONQUESTION);
      if (answer == sys::IDCANCEL) {
        SelectBase(integrated::BaseName(incorporated->GetItemText(0, 0)));
        return;
      }
      incorporated->DeleteAllItems();
      EnableApply(false);
    }
    if (Trim(NameText()).empty()) {
      Combo(this, IDC_BASE).SetCurSel(-1);
      GotoDlgCtrl(IDC_NAME);
      return;
    }
    if (IntegratedModelItem* item = Current()) item->baseName = base;
  }
  // The first model of the base is selected and its submodels are listed, with no submodel ticked.
  FillModelList(base, "");
  ListBoxOf models(this, IDC_MODELS);
  if (models.GetCount() > 0) FillSubmodels(models.GetText(0), nullptr);
}

// Lists the models of `base` and selects the one matching `select` by `integrated::SameText`, or
// else the first. A failed query is reported and leaves the list empty.
void CDlgIntegratingModels::FillModelList(const std::string& base, const std::string& select) {
  ListBoxOf models(this, IDC_MODELS);
  models.ResetContent();
  std::vector<std::string> names;
  try {
    names = IntegratedModelList::ModelsOfBase(m_db, base);
  } catch (const std::exception& e) {
    ReportError(e);
  }
  int chosen = names.empty() ? -1 : 0;
  for (const std::string& name : names) {
    const int at = models.AddString(name);
    if (!select.empty() && integrated::SameText(name, select)) chosen = at;
  }
  models.SetCurSel(chosen);
}

// When the current item already holds this model, its submodel is found and ticked; otherwise the
// submodels are listed with none ticked.
void CDlgIntegratingModels::ChooseModel(int index) {
  if (index < 0) return;
  const std::string model = ListBoxOf(this, IDC_MODELS).GetText(index);
  const IntegratedModelItem* item = Current();
  if (item)
    for (const IncorporatedModel& pair : item->models)
      if (integrated::SameText(pair.model, model)) {
        FillSubmodels(model, &pair.submodel);
        return;
      }
  FillSubmodels(model, nullptr);
}

// Lists the model's submodels with their marks as both image and item data, then ticks a given
// submodel. That submodel comes from `submodel`, or, when a name is typed, from the incorporated
// row for `model`. With no name typed, the first row is only selected; with no matching
// incorporated row, nothing is ticked.
void CDlgIntegratingModels::FillSubmodels(const std::string& model, const std::string* submodel) {
  ui::ListCtrl* list = ListOf(IDC_SUBMODELS);
  if (!list) return;
  list->DeleteAllItems();
  std::vector<IntegratedModelList::Submodel> rows;
  try {
    rows = IntegratedModelList::SubmodelsOf(m_db, model);
  } catch (const std::exception& e) {
    ReportError(e);
  }
  for (const auto& row : rows) {
    const int at = list->InsertItem(list->GetItemCount(), row.name, row.mark);
    list->SetItemData(at, row.mark);
  }
  const char* improper = "One record with Model=%s and Submodel=%s in Models table,\nSome data have been modified improperly";
  std::string given;
  if (submodel) {
    given = *submodel;
  } else if (Trim(NameText()).empty()) {
    if (list->GetItemCount() > 0) list->SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
    return;
  } else {
    ui::ListCtrl* incorporated = ListOf(IDC_INCORPORATED);
    // In Decision Reports the interval column comes first in the data, so model and submodel sit
    // one column further right.
    const int modelColumn = m_procedure == kDecisionReports ? 1 : 0;
    int found = -1;
    for (int r = 0; incorporated && r < incorporated->GetItemCount() && found < 0; ++r)
      if (integrated::SameText(incorporated->GetItemText(r, modelColumn), model)) found = r;
    if (found < 0) return;
    given = incorporated->GetItemText(found, modelColumn + 1);
    improper = "One record with Model=%s and Submodel=%s in Models table,\nSome data have been modified improperly(2)";
  }
  int at = -1;
  for (int r = 0; r < list->GetItemCount() && at < 0; ++r)
    if (integrated::SameText(list->GetItemText(r, 0), given)) at = r;
  // A submodel that is no longer in the table gets a red placeholder row at the top. The column is
  // widened when the text is wider than the column less 15 pixels: for text 300 wide and a 250
  // column, 300 > 235, so the column becomes 350.
  if (at < 0) {
    at = list->InsertItem(0, kMissingSubmodel, kRowUnavailable);
    list->SetItemData(at, kRowUnavailable);
    const int wanted = list->fontMetrics().horizontalAdvance(kMissingSubmodel) + 50;
    if (wanted - 50 > list->GetColumnWidth(0) - 15) list->SetColumnWidth(0, wanted);
  } else if (list->GetItemData(at) == kRowUnavailable) {
    list->SetItemState(at, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
    sys::MessageBox(sys::strprintf(improper, model.c_str(), given.c_str()));
    return;
  } else {
    list->SetItemData(at, kRowChosen);
    list->SetItemImage(at, kRowChosen);
  }
  list->SetItemState(at, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
}

// Ticks or unticks a submodel and keeps the incorporated list in step: a model holds at most one
// ticked submodel and one incorporated row. Report and Decision Reports only show pairs, so
// nothing changes there, and unavailable rows cannot be ticked.
void CDlgIntegratingModels::ToggleSubmodel(int row) {
  if (m_procedure == kReport || m_procedure == kDecisionReports) return;
  ui::ListCtrl* list = ListOf(IDC_SUBMODELS);
  ui::ListCtrl* incorporated = ListOf(IDC_INCORPORATED);
  if (!list || !incorporated || row < 0 || row >= list->GetItemCount()) return;
  const auto mark = static_cast<RowMark>(list->GetItemData(row));
  if (mark == kRowUnavailable) return;
  // A new model made earlier in this session changes too, so that Edit
  // takes its new choice (OK writes New and Changed models alike).
  if (IntegratedModelItem* item = Current(); item && item->state != kIntegratedDeleted && !item->name.empty())
    item->state = kIntegratedChanged;
  ListBoxOf models(this, IDC_MODELS);
  const int chosenModel = models.GetCurSel();
  const std::string model = chosenModel >= 0 ? models.GetText(chosenModel) : std::string();
  const auto removeModelRow = [&] {
    // Walks backwards so that deleting a row does not shift the rows still to be checked. Column 0
    // holds the model here because this procedure never uses the interval layout.
    for (int r = incorporated->GetItemCount() - 1; r >= 0; --r)
      if (integrated::SameText(incorporated->GetItemText(r, 0), model)) incorporated->DeleteItem(r);
  };
  if (mark == kRowChosen) {
    list->SetItemData(row, kRowUsable);
    list->SetItemImage(row, kRowUsable);
    if (m_procedure != kNone) {
      removeModelRow();
      // With no pairs left there is nothing to apply.
      if (incorporated->GetItemCount() == 0) EnableApply(false);
    }
    return;
  }
  // Unticks every other submodel of the model, so that ticking moves the single tick.
  for (int r = 0; r < list->GetItemCount(); ++r)
    if (list->GetItemData(r) == kRowChosen) {
      list->SetItemData(r, kRowUsable);
      list->SetItemImage(r, kRowUsable);
    }
  list->SetItemData(row, kRowChosen);
  list->SetItemImage(row, kRowChosen);
  if (m_procedure != kNone && !model.empty()) {
    removeModelRow();
    const int at = incorporated->InsertItem(incorporated->GetItemCount(), model);
    incorporated->SetItemText(at, 1, list->GetItemText(row, 0));
    incorporated->SetItemData(at, kRowChosen);
    EnableApply(true);
  }
}

// --- The incorporated list ---

void CDlgIntegratingModels::ShowIncorporated() {
  ui::ListCtrl* list = ListOf(IDC_INCORPORATED);
  if (!list) return;
  list->DeleteAllItems();
  while (list->GetColumnCount() > 0) list->DeleteColumn(0);
  const bool intervals = m_procedure == kDecisionReports;
  if (intervals) {
    list->InsertColumn(0, "Inspn Intl", ui::LVCFMT_LEFT, 100);
    list->InsertColumn(1, "Model Name", ui::LVCFMT_LEFT, 100);
    list->InsertColumn(2, "Submodel Name", ui::LVCFMT_LEFT, 100);
    list->SetColumnOrder({1, 2, 0});
  } else {
    list->InsertColumn(0, "Model Name", ui::LVCFMT_LEFT, 110);
    list->InsertColumn(1, "Submodel Name", ui::LVCFMT_LEFT, 110);
  }
  // Only an interval can be edited.
  list->SetEditLabels(false);
  const IntegratedModelItem* item = Current();
  if (!item || m_procedure == kNew) return;
  for (const IncorporatedModel& pair : item->models) {
    const int at = list->InsertItem(list->GetItemCount(), intervals ? Interval(pair.inspectionInterval) : pair.model);
    list->SetItemText(at, intervals ? 1 : 0, pair.model);
    list->SetItemText(at, intervals ? 2 : 1, pair.submodel);
    list->SetItemData(at, pair.mark);
  }
  if (intervals) {
    SetIntervalHeading(0);
    list->SetEditLabels(true);
  }
  if (list->GetItemCount() > 0) list->SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
}

// Shows the row's minimum in the interval heading when both intervals are defined; a minimum of
// 2.5 gives "Inspn Intl (>=2.50)". The column is widened to fit the heading but never made
// narrower.
void CDlgIntegratingModels::SetIntervalHeading(int row) {
  ui::ListCtrl* list = ListOf(IDC_INCORPORATED);
  const IntegratedModelItem* item = Current();
  if (!list || !item || row < 0 || row >= static_cast<int>(item->models.size())) return;
  const IncorporatedModel& pair = item->models[static_cast<size_t>(row)];
  std::string heading = "Inspn Intl";
  if (std::isfinite(pair.minimalInterval) && std::isfinite(pair.inspectionInterval))
    heading += sys::strprintf(" (>=%0.2f)", pair.minimalInterval);
  if (QHeaderView* header = list->GetHeaderCtrl()) {
    if (auto* model = header->model()) model->setHeaderData(kIntervalColumn, Qt::Horizontal, QString::fromStdString(heading));
    // The heading with its minimum is shown whole.
    const int whole = header->sectionSizeHint(kIntervalColumn);
    if (whole > list->GetColumnWidth(kIntervalColumn)) list->SetColumnWidth(kIntervalColumn, whole);
  }
}

// Shows the clicked pair in the model and submodel lists. In Decision Reports it also shows that
// row's minimum and, for a click on the interval cell of a row with a defined minimum, opens that
// cell for editing.
void CDlgIntegratingModels::ClickIncorporated(int row, int column) {
  ui::ListCtrl* list = ListOf(IDC_INCORPORATED);
  const IntegratedModelItem* item = Current();
  if (!list || row < 0 || row >= list->GetItemCount()) return;
  const bool intervals = m_procedure == kDecisionReports;
  const std::string model = list->GetItemText(row, intervals ? 1 : 0);
  const std::string submodel = list->GetItemText(row, intervals ? 2 : 1);
  // Without a current item the base is derived from the row's model name.
  FillModelList(item ? item->baseName : integrated::BaseName(model), model);
  FillSubmodels(model, &submodel);
  if (!intervals) return;
  SetIntervalHeading(row);
  if (column == kIntervalColumn && item && row < static_cast<int>(item->models.size()) &&
      std::isfinite(item->models[static_cast<size_t>(row)].minimalInterval)) {
    // The list's own edit triggers (a click on the selected row, F2) are
    // refused: the cell opens here, with its hook.
    m_openingInterval = true;
    QLineEdit* edit = list->EditLabel(row);
    m_openingInterval = false;
    if (edit) m_editHook.Install(edit, WM_CHAR, true);
  }
}

// Keeps an edited interval only if it is not below the row's minimum; otherwise the cell shows the
// stored interval again. A blank text keeps the stored value. `strtod` reads the leading number,
// so text without one reads as 0. With minimum 2.0, "1.5" reverts the cell and "3" stores 3.0 and
// marks the interval changed, while the cell keeps the text as typed.
void CDlgIntegratingModels::EndIntervalEdit(int row, const std::string& text) {
  IntegratedModelItem* item = Current();
  ui::ListCtrl* list = ListOf(IDC_INCORPORATED);
  if (!item || !list || row < 0 || row >= static_cast<int>(item->models.size()) || Trim(text).empty()) return;
  IncorporatedModel& pair = item->models[static_cast<size_t>(row)];
  const double value = std::strtod(text.c_str(), nullptr);
  if (value < pair.minimalInterval) {
    list->SetItemText(row, kIntervalColumn, Interval(pair.inspectionInterval));
    return;
  }
  pair.inspectionInterval = value;
  pair.intervalChanged = true;
  list->SetItemText(row, kIntervalColumn, text);
}

// Reads columns 0 and 1 as model and submodel, which holds only for the two-column layout used by
// New and Edit. The intervals are left for `FillIntervals` to set.
std::vector<IncorporatedModel> CDlgIntegratingModels::IncorporatedRows() const {
  std::vector<IncorporatedModel> rows;
  ui::ListCtrl* list = ListOf(IDC_INCORPORATED);
  for (int r = 0; list && r < list->GetItemCount(); ++r) {
    IncorporatedModel pair;
    pair.model = list->GetItemText(r, 0);
    pair.submodel = list->GetItemText(r, 1);
    pair.mark = kRowChosen;
    rows.push_back(pair);
  }
  return rows;
}

// --- Units and histories ---

void CDlgIntegratingModels::ShowUnits() {
  IntegratedModelItem* item = Current();
  ui::ListCtrl* list = ListOf(IDC_IDENTS);
  if (!item || !list) return;
  const ui::WaitCursor wait;
  if (item->units.empty() && !item->models.empty()) {
    try {
      const auto rs = m_db.GetDaoDatabase()->OpenRecordset(
          "SELECT IdentName FROM IdentToModel WHERE ModelName=" + dao::QuoteValue(item->models.front().model) +
          " ORDER BY IdentName");
      for (; !rs->IsEOF(); rs->MoveNext()) {
        UnitChoice unit;
        unit.ident = rs->GetFieldValue("IdentName").AsString();
        item->units.push_back(unit);
      }
    } catch (const std::exception& e) {
      ReportError(e);
    }
  }
  list->DeleteAllItems();
  bool any = false;
  for (const UnitChoice& unit : item->units) {
    list->InsertItem(list->GetItemCount(), unit.ident, unit.chosen ? kRowChosen : kRowUsable);
    any = any || unit.chosen;
  }
  EnableApply(any);
  ui::EnableDlgItem(this, IDC_HISTORIES, any);
}

// Gives the ticked units in the order of the item's units.
std::vector<std::string> CDlgIntegratingModels::ChosenUnits() const {
  std::vector<std::string> units;
  if (const IntegratedModelItem* item = Current())
    for (const UnitChoice& unit : item->units)
      if (unit.chosen) units.push_back(unit.ident);
  return units;
}

// Each history shows as the text from `RowText`, which `ToggleIdent` splits back into identity and
// number to find its choice again.
void CDlgIntegratingModels::ShowHistoryChoices() {
  ui::ListCtrl* list = ListOf(IDC_IDENTS);
  if (!list) return;
  list->DeleteAllItems();
  for (const HistoryChoice& choice : m_histories.choices)
    list->InsertItem(list->GetItemCount(), m_histories.RowText(choice), choice.chosen ? kRowChosen : kRowUsable);
  EnableApply(m_histories.AnyChosen());
}

// In history mode the row text is split to find the history, and that history's tick flips. In
// unit mode the row index is the unit index. Changing a unit drops the cached histories, because
// they were read for the earlier set of units.
void CDlgIntegratingModels::ToggleIdent(int row) {
  ui::ListCtrl* list = ListOf(IDC_IDENTS);
  IntegratedModelItem* item = Current();
  if (!list || !item || row < 0 || row >= list->GetItemCount()) return;
  if (m_historyMode) {
    std::string ident;
    int number = 0;
    if (!IntegratedHistoryList::SplitRowText(list->GetItemText(row, 0), ident, number)) return;
    HistoryChoice* choice = m_histories.FindChoice(ident, number);
    if (!choice) return;
    choice->chosen = !choice->chosen;
    list->SetItemImage(row, choice->chosen ? kRowChosen : kRowUsable);
    EnableApply(m_histories.AnyChosen());
    return;
  }
  if (row >= static_cast<int>(item->units.size())) return;
  UnitChoice& unit = item->units[static_cast<size_t>(row)];
  unit.chosen = unit.chosen ? 0 : 1;
  list->SetItemImage(row, unit.chosen ? kRowChosen : kRowUsable);
  m_histories.Clear();
  const bool any = !ChosenUnits().empty();
  EnableApply(any);
  ui::EnableDlgItem(this, IDC_HISTORIES, any);
}

// Switches between units and histories. The histories are read only when the cache is empty: first
// the history table is built for the item, then the ticked units' histories are read. The cache is
// kept while units stay unchanged.
void CDlgIntegratingModels::OnHistoriesButton() {
  IntegratedModelItem* item = Current();
  if (!item) return;
  if (m_historyMode) {
    LeaveHistoryMode();
    ShowUnits();
    return;
  }
  const ui::WaitCursor wait;
  // Without histories of this integrated model (each failure has been
  // told) the units stay: the table may hold another one's.
  if (m_histories.Empty() &&
      (!IntegratedHistoryList::BuildTable(m_db, *item) || !m_histories.Read(m_db, ChosenUnits())))
    return;
  ui::SetDlgItemText(this, IDC_HISTORIES, kLastHistories);
  ShowHistoryChoices();
  ui::EnableDlgItem(this, IDC_GROUPED, true);
  m_historyMode = true;
}

// Grouping by model applies only to histories, so it is cleared and disabled with the mode.
void CDlgIntegratingModels::LeaveHistoryMode() {
  ui::SetDlgItemText(this, IDC_HISTORIES, kSelectedHistories);
  m_groupedByModel = false;
  ui::CheckDlgButton(this, IDC_GROUPED, 0);
  ui::EnableDlgItem(this, IDC_GROUPED, false);
  m_historyMode = false;
}

// --- Options ---

void CDlgIntegratingModels::OnRisk() { m_failureRisk = ui::IsDlgButtonChecked(this, IDC_RISK) == 1; }

// Density is offered only with reliability and is cleared on every change of reliability.
void CDlgIntegratingModels::OnReliability() {
  m_reliability = ui::IsDlgButtonChecked(this, IDC_RELIABILITY) == 1;
  ui::EnableDlgItem(this, IDC_DENSITY, m_reliability);
  m_density = false;
  ui::CheckDlgButton(this, IDC_DENSITY, 0);
}

void CDlgIntegratingModels::OnDensity() { m_density = ui::IsDlgButtonChecked(this, IDC_DENSITY) == 1; }

void CDlgIntegratingModels::OnGrouped() { m_groupedByModel = ui::IsDlgButtonChecked(this, IDC_GROUPED) == 1; }

// Clears and disables all three report options; `ChooseProcedure` enables risk and reliability
// again for Decision Reports.
void CDlgIntegratingModels::ResetOptions() {
  m_failureRisk = m_reliability = m_density = false;
  for (unsigned id : {IDC_RISK, IDC_RELIABILITY, IDC_DENSITY}) {
    ui::CheckDlgButton(this, id, 0);
    ui::EnableDlgItem(this, id, false);
  }
}

// --- Apply ---

void CDlgIntegratingModels::OnApply() {
  switch (m_procedure) {
    case kNew:
      if (!ApplyNew()) {
        GotoDlgCtrl(IDC_NAME);
        return;
      }
      break;
    case kEdit:
      ApplyEdit();
      break;
    case kDelete:
      ApplyDelete();
      break;
    case kReport:
      ApplyReport();
      break;
    case kDecisionReports:
      ApplyDecisionReports();
      break;
    case kStore:
      ApplyStore();
      break;
    default:
      sys::MessageBox("unknown procedure found");
      break;
  }
  ResetAfterApply();
}

// Names the blank item, takes the ticked pairs and base, and fills its intervals. Overwriting an
// existing name removes that item; if it sat before the current one, the index drops by one. For
// items [A, B, new] with `m_current` 2, overwriting A leaves [B, new] with `m_current` 1. Sorting
// moves items, so the index is found again by name.
bool CDlgIntegratingModels::ApplyNew() {
  const std::string name = Trim(NameText());
  IntegratedModelItem* item = Current();
  if (name.empty() || !item) return false;
  if (const IntegratedModelItem* existing = m_list.Find(name, item)) {
    if (sys::MessageBox("The specified Integrated Model Name already exists, Press YES to overwrite,\nOtherwise "
                        "Press NO",
                        sys::MB_YESNO | sys::MB_ICONQUESTION) == sys::IDNO)
      return false;
    const size_t gone = static_cast<size_t>(existing - m_list.items.data());
    m_list.Remove(gone);
    if (static_cast<int>(gone) < m_current) --m_current;
    item = Current();
  }
  item->name = name;
  item->models = IncorporatedRows();
  Combo base(this, IDC_BASE);
  const int at = base.GetCurSel();
  // Without a chosen base, the base is derived from the first pair's model.
  item->baseName = at >= 0 ? base.GetLBText(at) : integrated::BaseName(item->models.empty() ? "" : item->models[0].model);
  try {
    IntegratedModelList::FillIntervals(m_db, *item);
  } catch (const std::exception& e) {
    ReportError(e);
  }
  m_list.Sort();
  m_current = static_cast<int>(m_list.Find(name) - m_list.items.data());
  return true;
}

// Only an item that `ToggleSubmodel` marked as changed takes the list's pairs.
void CDlgIntegratingModels::ApplyEdit() {
  IntegratedModelItem* item = Current();
  if (!item || item->state != kIntegratedChanged) return;
  m_list.ReplaceModels(*item, IncorporatedRows());
  try {
    IntegratedModelList::FillIntervals(m_db, *item);
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// Deletion only marks the item, and `FillNameBox` leaves it out from then on.
void CDlgIntegratingModels::ApplyDelete() {
  IntegratedModelItem* item = Current();
  if (!item) return;
  if (sys::MessageBox(sys::strprintf("Are you sure you want to delete IntegratedModel '%s'", item->name.c_str()),
                      sys::MB_YESNO | sys::MB_ICONQUESTION) == sys::IDYES)
    item->state = kIntegratedDeleted;
}

// Builds the cost analysis of the current item as one report view named after the item.
// `IntegratedCostReport` is called twice, once for the page list and once for the view's main
// content.
void CDlgIntegratingModels::ApplyReport() {
  const IntegratedModelItem* item = Current();
  CTLDataDoc* doc = m_db.GetOwnerDocument();
  if (!item || !doc) return;
  const auto rows = ReadIntegratedCostAnalyses(m_db, *item);
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  pages.push_back(IntegratedCostReport(*item, rows, m_sizes));
  m_lastCostReport = doc->MakeVis2View(IntegratedCostReport(*item, rows, m_sizes), std::move(pages));
  if (!m_lastCostReport) return;
  m_lastCostReport->AdjustSizeToContents();
  reportview::NameReportWindow(m_lastCostReport, "Integrated Model Cost Analysis", item->name);
}

// Builds the decision reports for the ticked units, and for the ticked histories only in history
// mode. Density is asked for only together with reliability. Whatever happens, the options are
// cleared and the lower group hidden afterwards.
void CDlgIntegratingModels::ApplyDecisionReports() {
  const IntegratedModelItem* item = Current();
  CTLDataDoc* doc = m_db.GetOwnerDocument();
  if (item && doc) {
    IntegratedReportOptions options;
    options.failureRisk = m_failureRisk;
    options.conditionalReliability = m_reliability;
    options.conditionalDensity = m_reliability && m_density;
    IntegratedReportPages pages = MakeIntegratedDecisionReport(m_db, *item, ChosenUnits(),
                                                               m_historyMode ? &m_histories : nullptr,
                                                               m_groupedByModel, options);
    if (!pages.graphs.empty()) {
      // The window caption joins the first page title and the item's name, as in "Title <<Name>>".
      const std::string caption = pages.titles.front() + " <<" + item->name + ">>";
      m_lastDecisionReport =
          doc->MakeVis2View(std::move(pages.graphs), std::move(pages.reports), &pages.titles, &pages.subtitles);
      if (m_lastDecisionReport) {
        m_lastDecisionReport->AdjustSizeToContents();
        reportview::NameReportWindow(m_lastDecisionReport, caption, "");
      }
    }
    // The assignment of this run is not the next one's.
    for (IntegratedHistory& h : m_histories.histories) {
      h.reportEndText.clear();
      h.integratedNumber = IntegratedHistory::kUnset;
    }
  }
  ResetOptions();
  ShowLowerGroup(false);
}

// Nothing is stored unless the document's decision tables pass its check.
void CDlgIntegratingModels::ApplyStore() {
  const IntegratedModelItem* item = Current();
  CTLDataDoc* doc = m_db.GetOwnerDocument();
  if (!item || !doc || !doc->CheckDecisionTables(true)) return;
  const ui::WaitCursor wait;
  IntegratedModelList::Store(m_db, *item);
}

// Returns the dialog to its state with no procedure. After the first New, the procedure box
// changes from "New" alone to the full list.
void CDlgIntegratingModels::ResetAfterApply() {
  m_list.RemoveUnnamed();
  m_procedure = kNone;
  m_current = -1;
  Combo(this, IDC_PROCEDURE).SetCurSel(-1);
  Combo(this, IDC_NAME).ResetContent();
  SetNameText("");
  if (ui::ListCtrl* list = ListOf(IDC_INCORPORATED)) list->DeleteAllItems();
  ListBoxOf(this, IDC_MODELS).ResetContent();
  if (ui::ListCtrl* list = ListOf(IDC_SUBMODELS)) list->DeleteAllItems();
  Combo(this, IDC_BASE).SetCurSel(-1);
  if (Combo(this, IDC_PROCEDURE).GetCount() == 1) FillProcedureList(true);
  EnableApply(false);
}

// --- Closing ---

void CDlgIntegratingModels::OnOK() {
  // The model the user worked on is saved before the list is written, and
  // not again when it comes back: its save would put its old inspection
  // interval over the one written here.
  TALVOModel* current = m_modelName.empty() ? nullptr : m_db.GetCurrentModel();
  // A named model that is still current is saved now. `Close` is then told to reload it instead of
  // fetching it, so no later save can write its old interval over the one `WriteBack` stores.
  if (current) current->Save();
  m_list.WriteBack(m_db);
  Close(current == nullptr);
}

// Cancel writes nothing back; it only restores the user's model.
void CDlgIntegratingModels::OnCancel() { Close(true); }

// Brings back the model the user had open, either fetched by name or loaded fresh from the Models
// table and made current, and refreshes its general scheme. In both cases the dialog ends with
// `IDCANCEL`.
void CDlgIntegratingModels::Close(bool saveCurrent) {
  // Set first, so that code run during the model reload can tell that the dialog is closing.
  m_closing = true;
  // The reports loaded other models: the model the user worked on comes back.
  if (!m_modelName.empty() && m_db.GetCurrentModel()) {
    if (saveCurrent) {
      m_db.GetTALVOModel(m_modelName.c_str(), m_submodelName.c_str(), 0);
    } else if (std::unique_ptr<ModelDocument> loaded =
                   m_db.LoadTALVOModel(m_modelName.c_str(), m_submodelName.c_str(), "Models", 0, false)) {
      m_db.SetCurrentModel(std::move(loaded));
    }
    if (TALVOModel* model = m_db.GetCurrentModel()) model->OnGetGeneralScheme();
  }
  EndDialog(ui::IDCANCEL);
}
