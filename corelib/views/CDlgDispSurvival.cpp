/*
 * Builds and drives the modeless survival/reliability display. Its layout is registered as a
 * resource when the library loads, and an opener is installed for scheme views at the same time.
 * Open binds a fresh settings descriptor to the statistical model's transition model. The
 * constructor then routes each control's notification to a handler. For covariate models, the
 * display list, the other-covariates list and the three band lists edit per-covariate band ranges
 * in the descriptor, and every change refills both lists through Refill. Report pulls in the edit
 * texts and validates them through CheckSettings, which rolls back through Refuse on failure. It
 * then builds either covariate or Weibull pages and hands them to ShowPages.
 */
#include "corelib/views/CDlgDispSurvival.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>

#include "corelib/data/Covar.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModel.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/SurvivalReports.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"
#include "corelib/views/CDlgEditState.h"
#include "corelib/views/CNumEdit.h"
#include "corelib/views/CSchemeGeneral.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/FrameMessages.h"
#include "corelib/views/TALVOModel.h"
#include "plotlib/Vis2Tools.h"
#include "platform/draw/Font.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using namespace band_choice;
using ui::ControlKind;
namespace cs = ui::cs;

// The window title switches between these two captions with the mode; the survival caption is also
// the template's own caption.
constexpr const char* kSurvivalCaption = "Display Survival Probabilities";
constexpr const char* kReliabilityCaption = "Display Conditional Reliability";

// Each control entry gives kind, id, text, position, size and extra style bits. Controls created
// hidden or disabled (RUL, density, both state buttons, duration label and edit) are enabled or
// shown later by OnInitDialog, OnMode, FillOtherList and OnMaintenanceCheck.
ui::DialogTemplate SurvivalTemplate() {
  ui::DialogTemplate t{kSurvivalCaption, 330, 262, 0, "MS Sans Serif", 8, {}};
  // Both list boxes and the three band combo boxes share these style sets; the other-covariates
  // list adds a horizontal scroll bar.
  constexpr unsigned kList = cs::kBorder | cs::kVScroll;
  constexpr unsigned kDrop = cs::kDropDownList | cs::kVScroll;
  // The duration label sits at the same position as "(Check to enter data)"; OnMaintenanceCheck
  // shows exactly one of the two.
  t.controls = {
      {ControlKind::Radio, CDlgDispSurvival::IDC_SURVIVAL, "Dispaly Survival &Probabilities", 7, 7, 150, 10,
       cs::kGroup},
      {ControlKind::Radio, CDlgDispSurvival::IDC_RELIABILITY, "Display Conditional &Reliability", 7, 19, 150, 10},
      {ControlKind::CheckBox, CDlgDispSurvival::IDC_RUL, "Calculate R&UL", 170, 7, 150, 10, cs::kDisabled | cs::kGroup},
      {ControlKind::CheckBox, CDlgDispSurvival::IDC_DENSITY, "Display Conditional Den&sity", 170, 19, 150, 10,
       cs::kDisabled},
      {ControlKind::Static, ui::IDC_STATIC, "Display Variable", 7, 35, 110, 8},
      {ControlKind::ListBox, IDC_DISPLAY_LIST, "", 7, 45, 110, 60, kList},
      {ControlKind::Static, ui::IDC_STATIC, "Other Variables", 125, 35, 198, 8},
      {ControlKind::ListBox, IDC_OTHER_LIST, "", 125, 45, 198, 60, kList | cs::kHScroll},
      {ControlKind::Static, ui::IDC_STATIC, "&Working Age", 7, 112, 60, 8},
      {ControlKind::Edit, CDlgDispSurvival::IDC_WORKING_AGE, "", 70, 110, 60, 12, cs::kBorder},
      {ControlKind::Static, ui::IDC_STATIC, "&Observation Interval", 7, 128, 62, 8},
      {ControlKind::Edit, CDlgDispSurvival::IDC_INTERVAL, "", 70, 126, 60, 12, cs::kBorder},
      {ControlKind::Static, CDlgDispSurvival::IDC_UNIT, "Unit", 135, 128, 50, 8},
      {ControlKind::CheckBox, IDC_IGNORE, "I&gnore Variable: ", 7, 146, 75, 10},
      {ControlKind::Static, IDC_OTHER_NAME, "", 85, 144, 150, 14},
      {ControlKind::Button, CDlgDispSurvival::IDC_INITIAL_STATE, "Edit &Initial State", 243, 144, 80, 14,
       cs::kDisabled},
      {ControlKind::Static, ui::IDC_STATIC, "Transition &from Value", 7, 164, 100, 8},
      {ControlKind::ComboBox, IDC_FROM_BAND, "", 7, 174, 100, 80, kDrop},
      {ControlKind::Static, ui::IDC_STATIC, "&Between", 115, 164, 70, 8},
      {ControlKind::ComboBox, IDC_LOW_BAND, "", 115, 174, 70, 80, kDrop},
      {ControlKind::Static, ui::IDC_STATIC, "a&nd", 193, 164, 70, 8},
      {ControlKind::ComboBox, IDC_HIGH_BAND, "", 193, 174, 70, 80, kDrop},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Regular Maintenance Interval", 7, 194, 316, 34},
      {ControlKind::CheckBox, CDlgDispSurvival::IDC_MAINTENANCE, "", 15, 208, 10, 10},
      {ControlKind::Static, CDlgDispSurvival::IDC_CHECK_TO_ENTER, "(Check to enter data)", 28, 209, 100, 8},
      {ControlKind::Static, CDlgDispSurvival::IDC_DURATION_LABEL, "&Duration", 28, 209, 35, 8, cs::kHidden},
      {ControlKind::Edit, CDlgDispSurvival::IDC_MAINTENANCE_DURATION, "", 65, 207, 60, 12,
       cs::kBorder | cs::kHidden},
      {ControlKind::Button, CDlgDispSurvival::IDC_MAINTENANCE_STATE, "Edit &Maintenance State", 215, 206, 100, 14,
       cs::kDisabled},
      {ControlKind::DefButton, CDlgDispSurvival::IDC_REPORT, "R&eport", 190, 238, 60, 14},
      {ControlKind::Button, ui::IDCANCEL, "&Close", 263, 238, 60, 14},
  };
  return t;
}

// Built once, on the first call, by the function-local static. The template is stored under IDD,
// the same id the constructor passes to ui::Dialog.
const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB survival display";
    m.dialogs[CDlgDispSurvival::IDD] = SurvivalTemplate();
    return m;
  }();
  return module;
}

// The registration happens during static initialisation of this file, before any dialog can be
// made.
const ui::ResourceRegistration g_resources{Module()};

// The bool is never read; it exists only so that InstallInSchemes runs during static
// initialisation.
const bool g_installed = [] {
  CDlgDispSurvival::InstallInSchemes();
  return true;
}();

// A ListBox attached to one child control of a dialog, looked up by id, for short use inside a
// handler.
struct ListOf : ui::ListBox {
  ListOf(const QWidget* form, unsigned id) { Attach(ui::GetDlgItem(form, id)); }
};

// The three band combo boxes, which get the same notifications and are enabled or disabled
// together.
constexpr unsigned kBandLists[] = {IDC_FROM_BAND, IDC_LOW_BAND, IDC_HIGH_BAND};

// Any nonzero button state counts as checked.
bool Checked(const QWidget* form, unsigned id) { return ui::IsDlgButtonChecked(form, id) != 0; }

// Whether the text holds nothing but blanks.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

CDlgDispSurvival::CDlgDispSurvival(std::unique_ptr<DispSurvivalDescriptor> descriptor, QWidget*)
    : ui::Dialog(IDD), m_descriptor(std::move(descriptor)) {
  // After this line m_descriptor is never null, so later members dereference it without a check.
  if (!m_descriptor) m_descriptor = std::make_unique<DispSurvivalDescriptor>();
  // Each model is found by climbing up from the previous one and only when that one exists. The
  // dynamic_cast yields null for a parent that is not a TALVOModel, and Report then does nothing.
  if (m_descriptor->model) m_statModel = m_descriptor->model->GetParent();
  if (m_statModel) m_model = dynamic_cast<TALVOModel*>(m_statModel->GetParentTALVO());
  // Seeding m_taken from the descriptor means a failing first report restores the values the
  // dialog opened with.
  m_taken = {m_descriptor->workingAge, m_descriptor->observationInterval, m_descriptor->maintenanceInterval,
             m_descriptor->maintenanceOn};
  SetAutoDelete(true);
  SetCloseNotify(WM_MODELESS_DIALOG_CLOSED);

  // The id is captured by value, so each band list reports its own id to OnBandChosen.
  for (const unsigned id : kBandLists)
    OnNotify(id, ui::CBN_SELCHANGE, [this, id](ui::NotifyInfo&) { OnBandChosen(id); });
  // A list reached through its mnemonic opens at once.
  for (const unsigned id : kBandLists)
    OnNotify(id, ui::CBN_SETFOCUS, [this, id](ui::NotifyInfo&) {
      // The Alt state is read at the moment of focus; focusing by mouse or Tab leaves the list
      // closed.
      if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)
        if (auto* box = GetDlgItemAs<QComboBox>(id)) box->showPopup();
    });
  OnNotify(IDC_DISPLAY_LIST, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { OnDisplayChosen(); });
  OnNotify(IDC_OTHER_LIST, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { OnOtherChosen(); });
  OnNotify(IDC_WORKING_AGE, ui::EN_CHANGE, [this](ui::NotifyInfo&) { OnWorkingAgeChange(); });
  OnCommand(IDC_IGNORE, [this] { OnIgnore(); });
  // Both radio commands go through OnMode, which sets both check marks itself, so the pair stays
  // exclusive.
  OnCommand(IDC_SURVIVAL, [this] { OnMode(true); });
  OnCommand(IDC_RELIABILITY, [this] { OnMode(false); });
  // Density can only be chosen while RUL is checked.
  OnCommand(IDC_RUL, [this] { ui::EnableDlgItem(this, IDC_DENSITY, Checked(this, IDC_RUL)); });
  OnCommand(IDC_MAINTENANCE, [this] { OnMaintenanceCheck(); });
  OnCommand(IDC_INITIAL_STATE, [this] { OnEditInitialState(); });
  OnCommand(IDC_MAINTENANCE_STATE, [this] { OnEditMaintenanceState(); });
  OnCommand(IDC_REPORT, [this] { Report(); });
}

CDlgDispSurvival::~CDlgDispSurvival() = default;

// The dialog is made with new and held by no owner here. If Create fails it is deleted at once.
// Otherwise the model records it as its modeless dialog and it is shown.
CDlgDispSurvival* CDlgDispSurvival::Open(TALVOModel& model, QWidget* parent) {
  StatModel* stat = model.GetStatModel();
  if (!stat) {
    sys::MessageBox("Error Creating Dialog Object", sys::MB_OK);
    return nullptr;
  }
  auto descriptor = std::make_unique<DispSurvivalDescriptor>();
  descriptor->SetModel(&stat->GetTransitionModel());
  auto* dialog = new CDlgDispSurvival(std::move(descriptor));
  if (!dialog->Create(parent, false)) {
    sys::MessageBox("Error creating Dialog", sys::MB_OK);
    delete dialog;
    return nullptr;
  }
  model.SetModelessDialog(dialog);
  dialog->show();
  return dialog;
}

void CDlgDispSurvival::InstallInSchemes() {
  // The opener does nothing for a scheme view without a TALVO model, and the dialog it opens is
  // not kept.
  CSchemeGeneral::SetSurvivalDisplayOpener([](CSchemeGeneral& view) {
    if (TALVOModel* model = view.GetTalvoModel()) Open(*model, &view);
  });
}

// Traced: a mean of 0.34 gives ceil(3.4) = 4, which is one digit and so is kept; 1234 gives 4
// digits, a unit of 100 and ceil(12.34)·100 = 1300.
double CDlgDispSurvival::DisplayHorizon(double meanHistoryLength) {
  double horizon = std::ceil(10 * meanHistoryLength);
  // Values below 1, zero and NaN are returned as they are, so log10 never sees them; a mean of 0
  // gives a horizon of 0.
  if (!(horizon >= 1)) return horizon;
  // Rounded up at the second of its digits.
  const int digits = static_cast<int>(std::floor(std::log10(horizon))) + 1;
  // One- and two-digit horizons are already whole at their second digit, so they are left
  // unchanged.
  if (digits > 2) {
    const double unit = std::pow(10.0, digits - 2);
    horizon = std::ceil(horizon / unit) * unit;
  }
  return horizon;
}

// Without a statistical model the horizon is 0, so any positive working age or interval is then
// refused.
double CDlgDispSurvival::Horizon() const { return DisplayHorizon(m_statModel ? m_statModel->meanHistoryLength : 0); }

// Taking the smaller size keeps every index below Count() inside both the model's covariates and
// the ignored flags. Without a transition model the count is 0.
int CDlgDispSurvival::Count() const {
  return m_descriptor->model ? std::min<int>(m_descriptor->model->GetCovariateCount(),
                                             static_cast<int>(m_descriptor->ignored.size()))
                             : 0;
}

bool CDlgDispSurvival::SurvivalMode() const { return Checked(this, IDC_SURVIVAL); }

// Returns a copy indexed by covariate. Changes to it must be written back through StoreRange to
// reach the descriptor.
std::vector<BandRange> CDlgDispSurvival::Ranges() const {
  const DispSurvivalDescriptor& d = *m_descriptor;
  std::vector<BandRange> ranges;
  for (int c = 0; c < Count(); ++c) {
    const auto i = static_cast<std::size_t>(c);
    ranges.push_back({static_cast<bool>(d.ignored[i]), d.fromBand[i], d.lowBand[i], d.highBand[i]});
  }
  return ranges;
}

// The descriptor keeps band indices as signed char, so every index stored here must lie within
// that type's range.
void CDlgDispSurvival::StoreRange(int covariate, const BandRange& range) {
  DispSurvivalDescriptor& d = *m_descriptor;
  const auto i = static_cast<std::size_t>(covariate);
  d.ignored[i] = range.ignored;
  d.fromBand[i] = static_cast<signed char>(range.from);
  d.lowBand[i] = static_cast<signed char>(range.low);
  d.highBand[i] = static_cast<signed char>(range.high);
}

bool CDlgDispSurvival::OnInitDialog() {
  DispSurvivalDescriptor& d = *m_descriptor;
  // The interval text is filled before the base initialisation; a non-positive interval leaves the
  // field empty.
  if (d.observationInterval > 0) m_intervalText = sys::strprintf("%lg", d.observationInterval);
  ui::Dialog::OnInitDialog();
  // RUL and density start checked in both modes, so turning on reliability mode asks for both.
  ui::CheckDlgButton(this, IDC_RUL, 1);
  ui::CheckDlgButton(this, IDC_DENSITY, 1);
  // All four conditions must hold; otherwise the Weibull-only branch below is taken.
  m_covariateModel = m_model && m_model->GetModelType() > 1 && m_model->GetCovariatesFlag() && Count() > 0;
  if (m_covariateModel) {
    if (QWidget* name = GetDlgItem(IDC_OTHER_NAME)) {
      QFont bold(QString::fromStdString(draw::MapFace("MS Sans Serif")), 14);
      bold.setBold(true);
      name->setFont(bold);
    }
    const int n = Count();
    // Count() > 0 guarantees n - 1 ≥ 0 here; with 3 covariates a stored index of 7 becomes 2.
    d.displayIndex = std::clamp(d.displayIndex, 0, n - 1);
    m_other = NextCovariate(d.displayIndex, n);
    ListOf display(this, IDC_DISPLAY_LIST);
    display.ResetContent();
    for (int c = 0; c < n; ++c) display.AddString(DisplayText(d.model->GetCovariates()[c]));
    // Survival is checked before FillOtherList because that list leaves out the display covariate
    // only in survival mode.
    ui::CheckDlgButton(this, IDC_SURVIVAL, 1);
    FillOtherList();
    display.SetCurSel(d.displayIndex);
    ui::SetDlgItemText(this, IDC_UNIT, m_model->GetTimeUnit());
    FillBandLists();
    // With a single covariate there is no other covariate to set. FillOtherList and FillBandLists
    // returned early for it, so the remaining controls are simply disabled.
    if (n == 1) {
      ui::EnableDlgItem(this, IDC_IGNORE, false);
      for (const unsigned id : kBandLists) ui::EnableDlgItem(this, id, false);
    }
  } else {
    // Non-covariate models can only show conditional reliability. RUL and density are enabled, the
    // covariate controls are disabled, and the title leaves the template's survival caption.
    ui::EnableDlgItem(this, IDC_SURVIVAL, false);
    ui::CheckDlgButton(this, IDC_RELIABILITY, 1);
    for (const unsigned id : {unsigned{IDC_RUL}, unsigned{IDC_DENSITY}}) ui::EnableDlgItem(this, id, true);
    for (const unsigned id : {unsigned{IDC_DISPLAY_LIST}, unsigned{IDC_OTHER_LIST}, unsigned{IDC_IGNORE},
                              unsigned{IDC_INITIAL_STATE}, unsigned{IDC_MAINTENANCE}})
      ui::EnableDlgItem(this, id, false);
    for (const unsigned id : kBandLists) ui::EnableDlgItem(this, id, false);
    setWindowTitle(kReliabilityCaption);
  }
  return true;
}

void CDlgDispSurvival::DoDataExchange(ui::DataExchange* dx) {
  ui::DDX_Text(dx, IDC_WORKING_AGE, m_workingAgeText);
  ui::DDX_Text(dx, IDC_INTERVAL, m_intervalText);
  // The duration edit is exchanged only while maintenance is checked. Otherwise
  // m_maintenanceDuration keeps its last value and CheckSettings ignores it.
  if (m_maintenanceCheck) ui::DDX_Text(dx, IDC_MAINTENANCE_DURATION, m_maintenanceDuration);
}

void CDlgDispSurvival::FillOtherList() {
  const int n = Count();
  if (!m_covariateModel || n < 2) return;
  DispSurvivalDescriptor& d = *m_descriptor;
  // In survival mode the display covariate is left out. For example, with 3 covariates, display 0
  // and covariate 2 ignored, the list is {1, 2}, allCovariatesUsed becomes false, the
  // initial-state button is enabled and initialAge becomes 0.
  std::vector<int> listed;
  for (int c = 0; c < n; ++c)
    if (!(SurvivalMode() && c == d.displayIndex)) listed.push_back(c);
  band_choice::FillOtherList(this, d.model->GetCovariates(), Ranges(), listed);
  // Only listed covariates count. In reliability mode the display covariate is listed, so its own
  // ignored flag also counts.
  d.allCovariatesUsed = true;
  for (const int c : listed)
    if (d.ignored[static_cast<std::size_t>(c)]) d.allCovariatesUsed = false;
  ui::EnableDlgItem(this, IDC_INITIAL_STATE, !d.allCovariatesUsed);
  d.initialAge = d.allCovariatesUsed ? DBL_MAX : 0;
}

void CDlgDispSurvival::FillBandLists() {
  const int n = Count();
  if (!m_covariateModel || n < 2) return;
  DispSurvivalDescriptor& d = *m_descriptor;
  ClearBandLists(this);
  // With no covariate chosen, the ignore box is disabled. With an ignored covariate, the box is
  // checked. In both cases the band lists are disabled.
  if (m_other >= 0) {
    ui::SetDlgItemText(this, IDC_OTHER_NAME, d.model->GetCovariates()[m_other].Name());
    SelectOther(this, m_other);
  }
  if (m_other < 0 || d.ignored[static_cast<std::size_t>(m_other)]) {
    if (m_other < 0) ui::EnableDlgItem(this, IDC_IGNORE, false);
    else ui::CheckDlgButton(this, IDC_IGNORE, 1);
    DisableBandLists(this);
    return;
  }
  ui::CheckDlgButton(this, IDC_IGNORE, 0);
  BandRange range = Ranges()[static_cast<std::size_t>(m_other)];
  // The range is stored back after filling, so any adjustment the filler makes to it is kept in
  // the descriptor.
  band_choice::FillBandLists(this, d.model->GetCovariates()[m_other], range, SurvivalMode());
  StoreRange(m_other, range);
}

void CDlgDispSurvival::OnBandChosen(unsigned id) {
  if (Count() < 2 || m_other < 0) return;
  const int selection = Selection(this, id);
  if (selection < 0) return;
  BandRange range = Ranges()[static_cast<std::size_t>(m_other)];
  // The from and low selections are band indices, but the high list counts from low. So low 2 with
  // high selection 1 gives high 3.
  if (id == IDC_FROM_BAND) range.from = selection;
  else if (id == IDC_LOW_BAND) range.low = selection;
  else range.high = range.low + selection;
  // Choosing low 4 while high is 3 raises high to 4, so high is never below low.
  if (range.high < range.low) range.high = range.low;
  StoreRange(m_other, range);
  // The list of the other covariates shows the range too, so it follows
  // every change.
  Refill();
}

void CDlgDispSurvival::OnDisplayChosen() {
  const int n = Count();
  const int selection = Selection(this, IDC_DISPLAY_LIST);
  if (n < 2 || selection < 0) return;
  // If the covariate being edited becomes the display covariate, m_other moves to another one. The
  // refill follows because the other list depends on the display index in survival mode.
  m_descriptor->displayIndex = selection;
  if (m_other == selection) m_other = NextCovariate(selection, n);
  Refill();
}

void CDlgDispSurvival::OnOtherChosen() {
  if (Count() < 2) return;
  const ListOf list(this, IDC_OTHER_LIST);
  const int item = list.GetCurSel();
  if (item < 0) return;
  // The item data holds the covariate index, since the listed covariates need not start at 0 or
  // follow each other.
  m_other = static_cast<int>(list.GetItemData(item));
  FillBandLists();
}

void CDlgDispSurvival::OnIgnore() {
  if (Count() < 2 || m_other < 0) return;
  const auto i = static_cast<std::size_t>(m_other);
  // The flag is toggled in the descriptor and the check box is set to match, rather than the box
  // being read.
  m_descriptor->ignored[i] = !m_descriptor->ignored[i];
  ui::CheckDlgButton(this, IDC_IGNORE, m_descriptor->ignored[i] ? 1 : 0);
  Refill();
}

void CDlgDispSurvival::OnMode(bool survival) {
  ui::CheckDlgButton(this, IDC_SURVIVAL, survival ? 1 : 0);
  ui::CheckDlgButton(this, IDC_RELIABILITY, survival ? 0 : 1);
  // Survival mode disables RUL and density but keeps their check marks. m_other is picked again
  // because the display covariate leaves the other list in this mode.
  if (survival) {
    ui::EnableDlgItem(this, IDC_RUL, false);
    ui::EnableDlgItem(this, IDC_DENSITY, false);
    setWindowTitle(kSurvivalCaption);
    m_other = NextCovariate(m_descriptor->displayIndex, Count());
  } else {
    ui::EnableDlgItem(this, IDC_RUL, true);
    // In reliability mode density follows the RUL check, as in the RUL command handler.
    ui::EnableDlgItem(this, IDC_DENSITY, Checked(this, IDC_RUL));
    setWindowTitle(kReliabilityCaption);
  }
  Refill();
}

void CDlgDispSurvival::OnMaintenanceCheck() {
  // The flag is toggled by itself and the box is set to match it. On the first check the duration
  // edit shows "0", and the edit then gets the focus.
  m_maintenanceCheck = m_maintenanceCheck ? 0 : 1;
  const bool on = m_maintenanceCheck != 0;
  ui::CheckDlgButton(this, IDC_MAINTENANCE, on ? 1 : 0);
  ui::ShowDlgItem(this, IDC_MAINTENANCE_DURATION, on);
  ui::EnableDlgItem(this, IDC_MAINTENANCE_DURATION, on);
  ui::ShowDlgItem(this, IDC_DURATION_LABEL, on);
  ui::ShowDlgItem(this, IDC_CHECK_TO_ENTER, !on);
  ui::EnableDlgItem(this, IDC_MAINTENANCE_STATE, on);
  if (on) {
    ui::SetDlgItemText(this, IDC_MAINTENANCE_DURATION, sys::strprintf("%lg", m_maintenanceDuration));
    GotoDlgCtrl(IDC_MAINTENANCE_DURATION);
  }
}

void CDlgDispSurvival::OnWorkingAgeChange() {
  QWidget* edit = GetDlgItem(IDC_WORKING_AGE);
  if (!edit) return;
  CheckNumericEdit(edit);
  DispSurvivalDescriptor& d = *m_descriptor;
  // atof turns non-numeric text into 0. When the age is nonzero and every covariate is used, both
  // the button and initialAge are left as FillOtherList set them.
  d.workingAge = std::atof(ui::GetDlgItemText(this, IDC_WORKING_AGE).c_str());
  if (d.workingAge == 0 || Count() < 2) {
    ui::EnableDlgItem(this, IDC_INITIAL_STATE, false);
    d.initialAge = DBL_MAX;
  } else if (!d.allCovariatesUsed) {
    ui::EnableDlgItem(this, IDC_INITIAL_STATE, true);
    d.initialAge = 0;
  }
}

void CDlgDispSurvival::OnEditInitialState() {
  DispSurvivalDescriptor& d = *m_descriptor;
  const std::string text = ui::GetDlgItemText(this, IDC_WORKING_AGE);
  // The working age goes through the same blank and horizon checks as CheckSettings, but a failure
  // here rolls nothing back.
  if (Blank(text)) {
    sys::MessageBox("Enter Working Age", sys::MB_OK);
    GotoDlgCtrl(IDC_WORKING_AGE);
    return;
  }
  const double age = std::atof(text.c_str());
  if (age > Horizon()) {
    sys::MessageBox(sys::strprintf("The Working Age should be less than or equals to %lg", Horizon()), sys::MB_OK);
    GotoDlgCtrl(IDC_WORKING_AGE);
    return;
  }
  d.workingAge = age;
  // An empty state (depth 0) starts from the model's hyper index. Only on OK is the state applied
  // and initialAge read from the edit dialog's text.
  if (d.initialState.Depth() == 0) d.initialState = d.model->GetHyperIndex();
  CDlgEditState dialog(m_statModel, &d.initialState, this);
  dialog.SetWorkingAge(d.workingAge);
  dialog.ShowInitialAge(true);
  if (dialog.DoModal() != ui::IDOK) return;
  dialog.ApplyTo(d.initialState);
  d.initialAge = std::atof(dialog.m_initialAge.c_str());
}

void CDlgDispSurvival::OnEditMaintenanceState() {
  DispSurvivalDescriptor& d = *m_descriptor;
  // The maintenance state is edited with an infinite working age and without initial age or
  // initial mode. It is applied only on OK.
  if (d.maintenanceState.Depth() == 0) d.maintenanceState = d.model->GetHyperIndex();
  CDlgEditState dialog(m_statModel, &d.maintenanceState, this);
  dialog.SetWorkingAge(std::numeric_limits<double>::infinity());
  dialog.ShowInitialAge(false);
  dialog.SetInitialMode(false);
  if (dialog.DoModal() == ui::IDOK) dialog.ApplyTo(d.maintenanceState);
}

// A focus of 0 moves the focus nowhere; this is used for the covariate message, which names no
// single control.
bool CDlgDispSurvival::Refuse(const std::string& text, unsigned focus) {
  sys::MessageBox(text, sys::MB_OK);
  if (focus) GotoDlgCtrl(focus);
  DispSurvivalDescriptor& d = *m_descriptor;
  d.workingAge = m_taken.workingAge;
  d.observationInterval = m_taken.observationInterval;
  d.maintenanceInterval = m_taken.maintenanceInterval;
  d.maintenanceOn = m_taken.maintenanceOn;
  return false;
}

// The checks run in this order: blank age, age above the horizon, interval format, age 0 with
// ignored covariates, non-positive interval, interval above the horizon, then maintenance. For
// example, with a horizon of 1300, an age of 1500 is refused.
bool CDlgDispSurvival::CheckSettings() {
  DispSurvivalDescriptor& d = *m_descriptor;
  const double horizon = Horizon();
  if (Blank(m_workingAgeText)) return Refuse("Enter Working Age", IDC_WORKING_AGE);
  const double age = std::atof(m_workingAgeText.c_str());
  if (age > horizon)
    return Refuse(sys::strprintf("The Working Age should be less than or equals to %lg", horizon), IDC_WORKING_AGE);
  d.workingAge = age;
  double interval = 0;
  if (!ParseNumber(m_intervalText, interval)) return Refuse("Invalid data format", IDC_INTERVAL);
  // Only for covariate models. The display covariate's own ignored flag does not count.
  if (m_covariateModel && age == 0)
    for (int c = 0; c < Count(); ++c)
      if (c != d.displayIndex && d.ignored[static_cast<std::size_t>(c)])
        return Refuse("For Working Age = 0, you should unignore all covariates.", 0);
  if (interval <= 0) return Refuse("Invalid value.\nMust be positive.", IDC_INTERVAL);
  if (interval > horizon)
    return Refuse(sys::strprintf("The Observation Interval should be less than or equals to %0.2f", horizon),
                  IDC_INTERVAL);
  d.observationInterval = interval;
  if (m_maintenanceCheck) {
    std::string problems;
    // With a mean history length of 123.4 the shortest duration is 0.617. A duration of 0.5 gets
    // "too short", and 0 or less gets "must be > 0".
    const double shortest = (m_statModel ? m_statModel->meanHistoryLength : 0) / 200;
    if (m_maintenanceDuration < shortest)
      problems += m_maintenanceDuration <= 0 ? "Regular Maintenance Interval must be > 0!\n"
                                             : "Regular Maintenance Interval is too short.\n";
    if (m_maintenanceDuration > horizon) problems += "Regular Maintenance Interval is too long.\n";
    if (!problems.empty()) return Refuse(problems, IDC_MAINTENANCE_DURATION);
    d.maintenanceInterval = m_maintenanceDuration;
    d.maintenanceOn = true;
  } else {
    // Without maintenance the interval is 10 times the horizon, above any accepted value; a
    // horizon of 1300 gives 13000.
    d.maintenanceInterval = 10 * horizon;
    d.maintenanceOn = false;
  }
  // Only after every check has passed does m_taken follow the settings, so the next failed report
  // returns to these values.
  m_taken = {d.workingAge, d.observationInterval, d.maintenanceInterval, d.maintenanceOn};
  return true;
}

bool CDlgDispSurvival::Report() {
  // Data exchange pulls the edit texts into the members before they are checked.
  if (!UpdateData(true)) return false;
  if (!CheckSettings()) return false;
  if (!m_model) return false;
  // The page vectors are local, so pages made before an exception are dropped together with the
  // error message.
  try {
    if (m_covariateModel) MakeCovariatePages();
    else MakeWeibullPages();
  } catch (const std::exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return false;
  }
  return true;
}

void CDlgDispSurvival::MakeCovariatePages() {
  DispSurvivalDescriptor& d = *m_descriptor;
  const TransitionModel& transitions = *d.model;
  // Empty initial and maintenance states start from the hyper index, as in the state editors.
  if (d.initialState.Depth() == 0) d.initialState = transitions.GetHyperIndex();
  if (d.maintenanceState.Depth() == 0) d.maintenanceState = transitions.GetHyperIndex();
  const bool survival = SurvivalMode();
  const std::string project = m_model->projectTitle, name = m_model->GetModSubmodName();
  const std::string description = m_model->description, unit = m_model->GetTimeUnit();
  const int bands = transitions.GetCovariates()[d.displayIndex].NBands();

  std::unique_ptr<SurvivalReports::RemainingLifeRecord> life;
  std::unique_ptr<SurvivalReports::DensityRecord> density;
  if (!survival && Checked(this, IDC_RUL)) {
    // The remaining-life record holds one entry per band of the display covariate, with the
    // horizon as its first member.
    life = std::make_unique<SurvivalReports::RemainingLifeRecord>();
    life->first = Horizon();
    life->second.assign(static_cast<std::size_t>(bands), {{0.5, 0}});
    if (Checked(this, IDC_DENSITY)) density = std::make_unique<SurvivalReports::DensityRecord>();
  }

  const SurvivalReports reports(transitions);
  const draw::Size size(5000, 4000);
  CVis2ViewMultiReport::Pages graphPages, reportPages;
  reportPages.push_back(reports.SurvivalReport(d, project.c_str(), name.c_str(), description.c_str(), unit.c_str(),
                                               survival, life.get(), nullptr, nullptr, nullptr, density.get()));
  // The density report appears only in reliability mode with both RUL and density checked, because
  // only then is the density record made.
  if (density)
    reportPages.push_back(reports.CndDensityFunReport(project.c_str(), name.c_str(), description.c_str(),
                                                      unit.c_str(), d, *density, *life, nullptr, nullptr, nullptr));
  // The survival graph page repeats the survival report without density. Reliability mode instead
  // graphs the conditional distribution with one curve per band.
  if (survival) {
    graphPages.push_back(reports.SurvivalReport(d, project.c_str(), name.c_str(), description.c_str(), unit.c_str(),
                                                survival, life.get(), nullptr, nullptr, nullptr, nullptr));
  } else {
    SurvivalReports::CurveSet curves(static_cast<std::size_t>(bands));
    graphPages.push_back(reports.GraphCndDistriFun(size, d, curves, unit.c_str(), false));
  }
  if (density) {
    // The count is one less than the density entries; an empty record gives 0 rather than wrapping
    // below zero.
    const std::size_t points = density->second.empty() ? 0 : density->second.size() - 1;
    std::vector<float> x(points, 0.0f), y(points, 0.0f);
    graphPages.push_back(SurvivalReports::GraphDisCndDensity(size, *density, x, y, unit.c_str(), true, false));
  }
  // The frame is fitted to its contents only in reliability mode.
  ShowPages(std::move(graphPages), std::move(reportPages), !survival);
}

void CDlgDispSurvival::ShowPages(std::vector<std::unique_ptr<Vis2Tools>> graphs,
                                 std::vector<std::unique_ptr<Vis2Tools>> reports, bool fit) {
  // The decision menu appears only when the model has a database that is in decision mode.
  bool decisionMenu = m_model->GetDataBase() && m_model->GetDataBase()->GetDecisionMode();
  CVis2ViewMultiReport* view = m_model->MakeVis2View(std::move(graphs), std::move(reports), nullptr, decisionMenu, nullptr);
  if (!view) return;
  if (fit) view->AdjustSizeToContents();
  if (ui::ChildFrame* frame = view->GetParentFrame()) frame->SetWindowText(m_model->GetModSubmodName());
}

void CDlgDispSurvival::MakeWeibullPages() {
  const DispSurvivalDescriptor& d = *m_descriptor;
  // Without a decision model yet, one of the statistical model answers.
  OptModel* decision = m_model->GetOptModel();
  // A decision model built here lives only until this method returns, after its pages have been
  // made.
  std::unique_ptr<OptModel> own;
  if (!decision) {
    own = std::make_unique<OptModelSW>(3);
    own->SetStatModel(m_statModel);
    own->SetTexts(m_model->projectTitle.c_str(), m_model->GetModelName().c_str(), m_model->description.c_str(),
                  m_model->GetTimeUnit().c_str(), "");
    decision = own.get();
  }
  const bool rul = Checked(this, IDC_RUL);
  const std::string unit = m_model->GetTimeUnit();
  const draw::Size size(5000, 4000);
  CVis2ViewMultiReport::Pages graphPages, reportPages;
  // With RUL unchecked the remaining-life horizon is infinite, and the density report and graph
  // below are skipped.
  const double rulHorizon = rul ? Horizon() : std::numeric_limits<double>::infinity();
  reportPages.push_back(decision->ReportCndReliability4SW(d, rulHorizon, nullptr, nullptr, nullptr));
  graphPages.push_back(decision->GraphCndDistriFun4SW(size, d.workingAge, d.observationInterval, false));
  if (rul) {
    reportPages.push_back(decision->ReportCndDensity4SW(d.workingAge, unit.c_str(), nullptr, nullptr, nullptr));
    graphPages.push_back(decision->GraphCndDensity4SW(size, d.workingAge, unit.c_str(), false));
  }
  ShowPages(std::move(graphPages), std::move(reportPages), true);
}
