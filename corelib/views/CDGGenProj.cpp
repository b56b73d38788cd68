/*
 * Registers dialog 118 at static initialisation: the shared upper controls followed by the
 * inspection, maintenance and state controls. OnInitDialog snapshots the model's two states into
 * kept and working copies. The state buttons edit only the working copies. OnOK validates the
 * values, writes the working states into the model and hands every message to Finish. OnCancel
 * restores the kept copies.
 */
#include "corelib/views/CDGGenProj.h"

#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelType.h"
#include "corelib/views/CDlgEditState.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using D = CDGGenProj;

// The lower controls are appended after the shared upper ones. The maintenance label and the check
// hint sit at the same place; ShowMaintenance shows only one of them.
ui::DialogTemplate ParametersTemplate() {
  ui::DialogTemplate t{"Decision Model Parameters", 297, 308, 0, "MS Sans Serif", 8, {}};
  t.controls = DecisionParametersDialog::UpperTemplate(D::IDC_BASIC_COST, D::IDC_BASIC_AVAILABILITY, D::IDC_COST_AND_AVAILABILITY);
  const std::vector<ui::ControlTemplate> lower = {
      {ControlKind::GroupBox, ui::IDC_STATIC, "Inspection Interval", 7, 180, 140, 28},
      {ControlKind::Static, ui::IDC_STATIC, "Dura&tion", 14, 192, 40, 8},
      {ControlKind::Edit, D::IDC_INSPECTION_INTERVAL, "", 60, 190, 80, 12, cs::kBorder},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Min. Prev. Replacement Time", 7, 212, 140, 28},
      {ControlKind::Edit, D::IDC_MIN_PREVENTIVE, "", 60, 222, 80, 12, cs::kBorder},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Units", 152, 180, 138, 44},
      {ControlKind::Static, ui::IDC_STATIC, "Cost", 158, 192, 30, 8},
      {ControlKind::Edit, D::IDC_COST_UNIT, "", 190, 190, 92, 12, cs::kBorder},
      {ControlKind::Static, ui::IDC_STATIC, "Time", 158, 207, 30, 8},
      {ControlKind::Edit, D::IDC_TIME_UNIT, "", 190, 205, 92, 12, cs::kReadOnly | cs::kBorder},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Regular Maintenance Interval", 7, 246, 283, 30},
      {ControlKind::CheckBox, D::IDC_MAINTENANCE, "", 14, 259, 10, 10},
      {ControlKind::Static, D::IDC_CHECK_HINT, "(Check to enter data)", 28, 260, 100, 8},
      {ControlKind::Static, D::IDC_MAINTENANCE_LABEL, "Duration", 28, 260, 35, 8},
      {ControlKind::Edit, D::IDC_MAINTENANCE_INTERVAL, "", 65, 258, 80, 12, cs::kBorder},
      {ControlKind::Button, D::IDC_EDIT_INITIAL_STATE, "Edit Initial State", 7, 286, 80, 14},
      {ControlKind::Button, D::IDC_EDIT_MAINTENANCE_STATE, "Edit Maintenance State", 92, 286, 90, 14},
      {ControlKind::DefButton, ui::IDOK, "OK", 186, 286, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 240, 286, 50, 14},
  };
  t.controls.insert(t.controls.end(), lower.begin(), lower.end());
  return t;
}

const ui::ResourceModule& Module() {
  // The static local is built once, on the first call.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB decision model parameters";
    m.dialogs[CDGGenProj::IDD] = ParametersTemplate();
    return m;
  }();
  return module;
}

// Constructing this object at static initialisation registers the module's dialog template.
const ui::ResourceRegistration g_registration(Module());

// The three objective radio ids, in the order the base class receives them.
constexpr unsigned kStrategies[3] = {D::IDC_BASIC_COST, D::IDC_BASIC_AVAILABILITY, D::IDC_COST_AND_AVAILABILITY};

}  // namespace

CDGGenProj::CDGGenProj(const ModelDocument* document, QWidget* parent)
    : DecisionParametersDialog(IDD, document, kStrategies, parent) {
  OnCommand(IDC_MAINTENANCE, [this] { OnMaintenance(); });
  OnCommand(IDC_EDIT_INITIAL_STATE, [this] { EditState(true); });
  OnCommand(IDC_EDIT_MAINTENANCE_STATE, [this] { EditState(false); });
}

// A null document counts as complete data.
bool CDGGenProj::IncompleteData() const { return m_document && m_document->GetModelType() == kPHMIncomplete; }

bool CDGGenProj::OnInitDialog() {
  // The kept copies are what OnCancel restores; the working copies are what the state editor
  // changes. Both are taken before the base class initialises the controls.
  if (m_initialState) m_initialWork = m_initialKept = *m_initialState;
  if (m_maintenanceState) m_maintenanceWork = m_maintenanceKept = *m_maintenanceState;
  DecisionParametersDialog::OnInitDialog();
  ShowMaintenance();
  if (IncompleteData()) {
    ui::EnableDlgItem(this, IDC_MAINTENANCE, false);
    ui::EnableDlgItem(this, IDC_MAINTENANCE_INTERVAL, false);
  }
  // The minimal preventive time can be edited only when m_shapeBelowOne is set.
  ui::EnableDlgItem(this, IDC_MIN_PREVENTIVE, m_shapeBelowOne != 0);
  return true;
}

void CDGGenProj::DoDataExchange(ui::DataExchange* dx) {
  DecisionParametersDialog::DoDataExchange(dx);
  ui::DDX_Text(dx, IDC_INSPECTION_INTERVAL, m_inspInterval);
  ui::DDX_Text(dx, IDC_MIN_PREVENTIVE, m_minPrev);
  // The interval is read only while it is entered.
  if (!dx->m_bSaveAndValidate || m_maintEntered) ui::DDX_Text(dx, IDC_MAINTENANCE_INTERVAL, m_maintInterval);
}

void CDGGenProj::ShowMaintenance() {
  // The interval is shown whenever maintenance is entered, but it is enabled only for complete
  // data. The hint is shown exactly when the label is hidden.
  const bool on = m_maintEntered != 0;
  ui::CheckDlgButton(this, IDC_MAINTENANCE, on ? 1 : 0);
  ui::ShowDlgItem(this, IDC_MAINTENANCE_INTERVAL, on);
  ui::EnableDlgItem(this, IDC_MAINTENANCE_INTERVAL, on && !IncompleteData());
  ui::ShowDlgItem(this, IDC_MAINTENANCE_LABEL, on);
  ui::ShowDlgItem(this, IDC_CHECK_HINT, !on);
  ui::EnableDlgItem(this, IDC_EDIT_MAINTENANCE_STATE, on);
}

void CDGGenProj::OnMaintenance() {
  // Only the checked state 1 counts as entered.
  m_maintEntered = ui::IsDlgButtonChecked(this, IDC_MAINTENANCE) == 1 ? 1 : 0;
  ShowMaintenance();
}

void CDGGenProj::EditState(bool initial) {
  // `work` picks which working copy the editor changes.
  HyperIndex& work = initial ? m_initialWork : m_maintenanceWork;
  CDlgEditState dialog(m_statModel, &work, this);
  dialog.SetInitialMode(initial);
  // Only the maintenance state is read-only, and only for incomplete data; the initial state can
  // always be edited.
  dialog.SetReadOnly(!initial && IncompleteData());
  // On OK the editor's result goes into the working copy only; the model gets it in WriteStates.
  if (dialog.DoModal() == ui::IDOK) dialog.ApplyTo(work);
}

void CDGGenProj::WriteStates() {
  if (m_maintenanceState) {
    // Without maintenance the model's maintenance state is zeroed instead of copied. The equality
    // tests skip assignments that would change nothing.
    if (!m_maintEntered) m_maintenanceState->SetZero();
    else if (!(*m_maintenanceState == m_maintenanceWork)) *m_maintenanceState = m_maintenanceWork;
  }
  if (m_initialState && !(*m_initialState == m_initialWork)) *m_initialState = m_initialWork;
}

void CDGGenProj::OnOK() {
  // When values or costs are refused, this returns before WriteStates, so nothing is written.
  if (!TakeValues()) return;
  std::string message;
  if (!CheckCosts({"Replacement Cost must be > 0!\n", "Failure Cost must be greater than Replacement Cost.\n"},
                  message))
    return;
  const double tbar = m_meanHistoryLength;
  // With tbar 1000, interval 4 gives a ratio of 250 and "too short", and 2500 exceeds 2000 and
  // gives "too long". A non-positive interval skips the division.
  if (m_inspInterval <= 0) message += "Inspection Interval duration must be > 0!\n";
  else if (tbar / m_inspInterval > 200) message += "Inspection Interval is too short.\n";
  if (m_inspInterval > 2 * tbar) message += "Inspection Interval is too long.\n";
  // The states are written before Finish, so they reach the model even when a message follows.
  WriteStates();
  if (m_maintEntered) {
    // With tbar 1000 the bound is 5: 3 gives "too short", 0 gives "must be > 0", and anything
    // above 6000 gives "too long".
    if (m_maintInterval < tbar / 200)
      message += m_maintInterval <= 0 ? "Regular Maintenance Interval must be > 0!\n"
                                      : "Regular Maintenance Interval is too short.\n";
    else if (m_maintInterval > 6 * tbar)
      message += "Regular Maintenance Interval is too long.\n";
  }
  // A decreasing hazard needs a minimal replacement time; no hazard
  // allows a negative one.
  if (m_shapeBelowOne) {
    if (m_minPrev <= 0) message += "Minimal Preventive Replacement Time must be >0!\n";
  } else if (m_minPrev < 0) {
    message += "Minimal Preventive Replacement Time must be >=0!\n";
  }
  // Every message gathered above goes to Finish as one string.
  Finish(message);
}

void CDGGenProj::OnCancel() {
  // The kept copies are restored even when an earlier OK already wrote the working states.
  if (m_initialState) *m_initialState = m_initialKept;
  if (m_maintenanceState) *m_maintenanceState = m_maintenanceKept;
  DecisionParametersDialog::OnCancel();
}
