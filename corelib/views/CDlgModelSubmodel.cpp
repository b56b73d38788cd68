/*
 * Registers the "Select Model/Submodel" template and runs the dialog over it. On init, the
 * controls are laid out from the shared table. The model list is filled from the database, and its
 * first row is selected, which fills the submodel list. Each later change of the model selection
 * refills the submodels and, in step with them, the description texts the popup hook shows. A
 * double click on a submodel acts as OK. Resizing goes through the layout manager once the first
 * layout is done, and the manager asks OnWinMgr for the minimum size of the two buttons.
 */
#include "corelib/views/CDlgModelSubmodel.h"

#include <QFontMetrics>
#include <QListWidget>

#include "corelib/data/TLDataBase0.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ListBoxControl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

// Built once, on the first call, by the function-local static. Every later call returns the same
// module.
const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "model selection";
    using ui::ControlKind;
    // Both lists get a border and both scroll bars, so long names can be scrolled sideways once
    // FitExtent has widened the extent.
    const unsigned list = ui::cs::kBorder | ui::cs::kVScroll | ui::cs::kHScroll;
    m.dialogs[CDlgModelSubmodel::IDD] =
        ui::DialogTemplate{"Select Model/Submodel",
                           186,
                           120,
                           ui::ds::kResizable,
                           "MS Sans Serif",
                           8,
                           {{ControlKind::Static, CDlgModelSubmodel::IDC_MODEL_LABEL, "CBM Model", 7, 7, 60, 8},
                            {ControlKind::Static, CDlgModelSubmodel::IDC_SUBMODEL_LABEL, "Submodel", 95, 7, 40, 8},
                            {ControlKind::ListBox, CDlgModelSubmodel::IDC_MODELS, "", 7, 17, 80, 76, list},
                            {ControlKind::ListBox, CDlgModelSubmodel::IDC_SUBMODELS, "", 95, 17, 84, 76, list},
                            {ControlKind::DefButton, ui::IDOK, "OK", 75, 99, 50, 14},
                            {ControlKind::Button, ui::IDCANCEL, "Cancel", 129, 99, 50, 14}}};
    return m;
  }();
  return module;
}
// Constructed during static initialisation, so the template for IDD is registered before any
// instance of the dialog can be created.
const ui::ResourceRegistration g_registration(Module());

using namespace ui;
// Rows: the labels, a gap, the lists (all extra height), a gap, the buttons.
// The table is shared by every instance and keeps the last layout.
WinEntry g_layout[] = {
    WinRowsGroup(kWinRest, WinPair(8, 8)),
    /**/ WinRowsGroup(kWinToFit),
    /*    */ WinColsGroup(kWinToFit),
    /*        */ WinControl(CDlgModelSubmodel::IDC_MODEL_LABEL, kWinPercent, 50),
    /*        */ WinSpacer(kWinFixed, -20),
    /*        */ WinControl(CDlgModelSubmodel::IDC_SUBMODEL_LABEL, kWinToFit),
    /*    */ WinEndGroup(),
    /**/ WinEndGroup(),
    /**/ WinSpacer(kWinFixed, -4),
    /**/ WinRowsGroup(kWinRest),
    /*    */ WinFiller(kWinRest),
    /*    */ WinColsGroup(kWinRest),
    /*        */ WinControl(CDlgModelSubmodel::IDC_MODELS, kWinPercent, 50),
    /*        */ WinSpacer(kWinFixed, -20),
    /*        */ WinControl(CDlgModelSubmodel::IDC_SUBMODELS, kWinPercent, 50),
    /*    */ WinEndGroup(),
    /**/ WinEndGroup(),
    /**/ WinSpacer(kWinFixed, -8),
    /**/ WinColsGroup(kWinToFit),
    /*    */ WinFiller(kWinRest),
    /*    */ WinColsGroup(kWinFixed, 0),
    /*        */ WinControl(ui::IDOK, kWinToFit),
    /*        */ WinSpacer(kWinFixed, -8),
    /*        */ WinControl(ui::IDCANCEL, kWinToFit),
    /*    */ WinEndGroup(),
    /**/ WinEndGroup(),
    WinEndGroup(),
    WinEndTable(),
};

// Null when the control is missing or is not a QListWidget.
QListWidget* List(const ui::Dialog* dialog, unsigned id) { return qobject_cast<QListWidget*>(dialog->GetDlgItem(id)); }

}  // namespace

CDlgModelSubmodel::CDlgModelSubmodel(TLDataBase0* database, QWidget* parent)
    : ui::Dialog(IDD, parent), m_database(database), m_layout(g_layout) {
  // The layout manager's registered message is routed to OnWinMgr, which answers its size queries
  // for the buttons.
  OnRegisteredMessage(ui::kWinMgrMessageName, [this](const sys::Message& m) { return OnWinMgr(m); });
  // Each selection change in the model list rebuilds the submodel list for the new model.
  OnNotify(IDC_MODELS, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { SetSubmodelList(); });
  OnNotify(IDC_SUBMODELS, ui::LBN_DBLCLK, [this](ui::NotifyInfo&) { OnOK(); });
}

CDlgModelSubmodel::~CDlgModelSubmodel() { m_hook.Install(nullptr); }

// The direction follows UpdateData. With true, the selected strings of the two lists go into
// m_model and m_submodel. With false, those names are selected in the lists.
void CDlgModelSubmodel::DoDataExchange(ui::DataExchange* dx) {
  ui::DDX_LBString(dx, IDC_MODELS, m_model);
  ui::DDX_LBString(dx, IDC_SUBMODELS, m_submodel);
}

bool CDlgModelSubmodel::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  const QWidget* ok = GetDlgItem(ui::IDOK);
  // OK and Cancel may shrink to half the width OK has now, and no lower than its present height.
  // For example, an OK button 100 pixels wide gives a minimum width of 50. OnWinMgr hands these
  // values to the layout manager.
  m_buttonMinWidth = ok->width() / 2;
  m_buttonMinHeight = ok->height();
  // The sizes the controls have now, from the template, are taken into the layout before the first
  // layout runs at the current client size.
  m_layout.FixSizesFromCurrent(this);
  m_layout.Layout(this, width(), height());
  // From here on OnSize lays the controls out. Size events that come before this point are
  // ignored.
  m_laidOut = true;
  if (QListWidget* submodels = List(this, IDC_SUBMODELS)) m_hook.Install(submodels);
  std::vector<std::string> models;
  // GetModelList gives the number of models. With no database, or with no models, both lists stay
  // empty, and m_model stays empty after OK.
  if (m_database != nullptr && m_database->GetModelList(models) > 0) {
    QListWidget* list = List(this, IDC_MODELS);
    for (const std::string& name : models) list->addItem(QString::fromStdString(name));
    FitExtent(IDC_MODELS);
    // The first model is selected before SetSubmodelList runs, because that method reads the
    // selection through UpdateData(true).
    list->setCurrentRow(0);
    SetSubmodelList();
  }
  return true;
}

// Measures each item's text with the list's own font. The horizontal extent is only ever raised to
// the widest item, never lowered, and only for lists that are ListBoxControl.
void CDlgModelSubmodel::FitExtent(unsigned id) {
  QListWidget* list = List(this, id);
  const QFontMetrics metrics(list->font());
  int widest = 0;
  for (int i = 0; i < list->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
  if (auto* control = dynamic_cast<ui::ListBoxControl*>(list)) {
    if (widest > control->GetHorizontalExtent()) control->SetHorizontalExtent(widest);
  }
}

void CDlgModelSubmodel::SetSubmodelList() {
  // Reads the current selections first, so m_submodel still holds the name chosen before the list
  // is cleared.
  UpdateData(true);
  QListWidget* submodels = List(this, IDC_SUBMODELS);
  submodels->clear();
  // The descriptions stay aligned with the list rows: text i belongs to row i.
  m_hook.m_texts.clear();
  if (m_database != nullptr && !m_model.empty()) {
    std::vector<std::string> names, descriptions;
    m_database->GetSubmodelList(m_model, names, 0, &descriptions);
    for (std::size_t i = 0; i < names.size(); ++i) {
      submodels->addItem(QString::fromStdString(names[i]));
      // A name without a matching description gets an empty text. For example, 3 names and 2
      // descriptions leave the third row with "".
      m_hook.m_texts.push_back(i < descriptions.size() ? descriptions[i] : std::string());
    }
    FitExtent(IDC_SUBMODELS);
    if (submodels->count() > 0) submodels->setCurrentRow(0);
  }
  // The submodel chosen before stays chosen when the new list has it.
  UpdateData(false);
}

// Resize events that come before OnInitDialog has finished the first layout are ignored.
void CDlgModelSubmodel::OnSize(int width, int height) {
  if (m_laidOut) m_layout.Layout(this, width, height);
}

// The minimum is always set. A maximum is set only when the layout bounds at least one dimension,
// and the unbounded dimension then gets QWIDGETSIZE_MAX. For example, maxWidth 400 with an
// unbounded height gives a maximum of (400, QWIDGETSIZE_MAX).
void CDlgModelSubmodel::OnGetMinMaxInfo(MinMaxInfo& info) {
  // Client sizes: the window system adds the frame around them.
  const ui::WinSizeInfo size = m_layout.QuerySizeInfo(m_layout.Root(), this);
  info.minTrackSize = QSize(size.minWidth, size.minHeight);
  if (size.maxWidth < ui::kWinUnbounded || size.maxHeight < ui::kWinUnbounded)
    info.maxTrackSize = QSize(size.maxWidth < ui::kWinUnbounded ? size.maxWidth : QWIDGETSIZE_MAX,
                              size.maxHeight < ui::kWinUnbounded ? size.maxHeight : QWIDGETSIZE_MAX);
}

// lParam carries the query. Only size queries for OK and Cancel are answered, and they return 1.
// Any other query or control returns 0 and leaves the layout's own sizing in place.
std::intptr_t CDlgModelSubmodel::OnWinMgr(const sys::Message& m) {
  auto* query = reinterpret_cast<ui::WinMgrMessage*>(m.lParam);
  if (query == nullptr || query->code != ui::kWinMgrSizeQuery) return 0;
  if (m.wParam != static_cast<std::intptr_t>(ui::IDOK) && m.wParam != static_cast<std::intptr_t>(ui::IDCANCEL)) return 0;
  query->size.minWidth = m_buttonMinWidth;
  query->size.minHeight = m_buttonMinHeight;
  return 1;
}
