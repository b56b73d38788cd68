/*
 * Registers the dialog template for the wizard's time-interval page and implements that page.
 * Receive stores the interval bounds, mean history length and default interval that page 2 hands
 * over, and OnInitDialog writes them into the controls. The maintenance check box sets m_check,
 * which controls whether the interval edit and state button are shown and whether DoDataExchange
 * reads the interval. OnEditState edits the maintenance state either inside the decision model or
 * in the page's own m_state. OnWizardFinish writes the bounds into the transition model, checks
 * the interval range and sets m_result; OnWizardBack makes page 2 take a fresh copy of the
 * covariates.
 */
#include "corelib/views/CPage3TimeInt.h"

#include "corelib/data/ModelDocument.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgEditState.h"
#include "corelib/views/CDlgTimeInt.h"
#include "corelib/views/CPage2Groups.h"
#include "corelib/views/IncompleteDataWizard.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;

ui::DialogTemplate TimeIntervalsPage() {
  ui::DialogTemplate t{"Time Intervals", 260, 222, ui::ds::kChild, "MS Sans Serif", 8, {}};
  // The hint and the "Duration" label sit at the same spot (28, 121); ShowCheck shows exactly one
  // of them.
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Time Intervals", 7, 7, 100, 8},
      {ControlKind::Edit, CPage3TimeInt::IDC_BOUNDS, "", 7, 17, 100, 80,
       cs::kMultiLine | cs::kVScroll | cs::kBorder | cs::kWantReturn},
      {ControlKind::Static, ui::IDC_STATIC, "Average History Duration", 120, 7, 133, 8},
      {ControlKind::Edit, CPage3TimeInt::IDC_MEAN_HISTORY, "", 120, 17, 80, 12, cs::kReadOnly | cs::kBorder},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Regular Maintenance Interval", 7, 106, 246, 66},
      {ControlKind::CheckBox, CPage3TimeInt::IDC_MAINTENANCE, "", 14, 120, 10, 10},
      {ControlKind::Static, CPage3TimeInt::IDC_CHECK_HINT, "(Check to enter data)", 28, 121, 100, 8},
      {ControlKind::Static, CPage3TimeInt::IDC_DURATION_LABEL, "Duration", 28, 121, 40, 8},
      {ControlKind::Edit, CPage3TimeInt::IDC_INTERVAL, "", 70, 119, 70, 12, cs::kBorder},
      {ControlKind::Button, CPage3TimeInt::IDC_EDIT_STATE, "Edit Maintenance State", 14, 146, 100, 14},
      {ControlKind::Button, CPage3TimeInt::IDC_BACK, "< &Back", 93, 200, 50, 14},
      {ControlKind::DefButton, CPage3TimeInt::IDC_FINISH, "Finish", 148, 200, 50, 14},
      {ControlKind::Button, CPage3TimeInt::IDC_CANCEL, "Cancel", 203, 200, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  // The module is a function-local static, so it is built once, on the first call, and every
  // caller shares it.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB incomplete-data wizard, intervals";
    m.dialogs[CPage3TimeInt::IDD] = TimeIntervalsPage();
    return m;
  }();
  return module;
}

// Registering through Module() makes sure the static module exists before it is used, whatever
// order the namespace-scope objects are initialized in.
const ui::ResourceRegistration g_registration(Module());

}  // namespace

// The page's own Finish, Back and Cancel buttons press the sheet's buttons, so they go through
// OnWizardFinish and OnWizardBack just as the sheet's buttons would.
CPage3TimeInt::CPage3TimeInt(IncompleteDataWizard& wizard) : ui::PropertyPage(IDD), m_wizard(wizard) {
  OnCommand(IDC_MAINTENANCE, [this] { OnCheck(); });
  OnCommand(IDC_EDIT_STATE, [this] { OnEditState(); });
  OnCommand(IDC_FINISH, [this] { GetSheet()->PressButton(ui::PSBTN_FINISH); });
  OnCommand(IDC_BACK, [this] { GetSheet()->PressButton(ui::PSBTN_BACK); });
  OnCommand(IDC_CANCEL, [this] { GetSheet()->PressButton(ui::PSBTN_CANCEL); });
}

void CPage3TimeInt::Receive(const std::vector<double>& bounds, double meanHistoryLength, double defaultInterval) {
  m_bounds = bounds;
  m_meanHistoryLength = meanHistoryLength;
  m_interval = defaultInterval;
  // Only the mean history is written into a page that is already created; the bounds and the
  // interval reach their controls only through OnInitDialog. "%.6lg" keeps six significant digits,
  // so 1234.5678 shows as "1234.57".
  if (IsCreated()) ui::SetDlgItemText(this, IDC_MEAN_HISTORY, sys::strprintf("%.6lg", m_meanHistoryLength));
}

HyperIndex CPage3TimeInt::ZeroState() const {
  std::vector<char> sizes;
  // Each size is one covariate's band count, in the model's covariate order.
  for (const Covar& c : m_wizard.Model().covariates) sizes.push_back(static_cast<char>(c.NBands()));
  return HyperIndex(sizes);
}

bool CPage3TimeInt::OnInitDialog() {
  ui::PropertyPage::OnInitDialog();
  ui::SetDlgItemText(this, IDC_MEAN_HISTORY, sys::strprintf("%.6lg", m_meanHistoryLength));
  ui::SetDlgItemText(this, IDC_BOUNDS, CDlgTimeInt::BoundsText(m_bounds));
  // "%.15lg" keeps up to 15 significant digits, so the value read back through DDX stays close to
  // the stored one.
  ui::SetDlgItemText(this, IDC_INTERVAL, sys::strprintf("%.15lg", m_interval));
  ui::Edit bounds;
  if (bounds.SubclassDlgItem(IDC_BOUNDS, this)) bounds.SetSel(0, 0);
  // m_check starts at 0, so a new page opens with the check box clear and the interval hidden.
  ShowCheck();
  return true;
}

bool CPage3TimeInt::OnSetActive() {
  // This is the last page, so it offers Back and Finish and no Next.
  GetSheet()->SetWizardButtons(ui::PSWIZB_BACK | ui::PSWIZB_FINISH);
  return true;
}

// The interval is read only while it is asked for.
void CPage3TimeInt::DoDataExchange(ui::DataExchange* dx) {
  // When the box is clear, m_interval keeps the value from Receive or from the last read.
  if (m_check) ui::DDX_Text(dx, IDC_INTERVAL, m_interval);
}

void CPage3TimeInt::ShowCheck() {
  const bool on = m_check != 0;
  ui::CheckDlgButton(this, IDC_MAINTENANCE, on ? 1 : 0);
  // The interval edit and its label appear only while the box is checked, the hint only while it
  // is clear, and the state button is enabled only while it is checked.
  ui::ShowDlgItem(this, IDC_INTERVAL, on);
  ui::EnableDlgItem(this, IDC_INTERVAL, on);
  ui::ShowDlgItem(this, IDC_DURATION_LABEL, on);
  ui::ShowDlgItem(this, IDC_CHECK_HINT, !on);
  ui::EnableDlgItem(this, IDC_EDIT_STATE, on);
}

void CPage3TimeInt::OnCheck() {
  // Any result other than 1 counts as unchecked.
  m_check = ui::IsDlgButtonChecked(this, IDC_MAINTENANCE) == 1 ? 1 : 0;
  if (OptModelPH* decision = m_wizard.DecisionModel())
    decision->SetRegularMaintenance(decision->GetRegularMaintenanceInterval(), m_check != 0);
  ShowCheck();
}

void CPage3TimeInt::OnEditState() {
  if (ModelDocument* document = m_wizard.Document()) document->Save();
  OptModelPH* decision = m_wizard.DecisionModel();
  HyperIndex* edited = nullptr;
  if (decision) {
    // With a decision model, its maintenance state is initialized and the dialog edits that object
    // in place.
    decision->InitStateMaint();
    edited = decision->GetStateMaintPnt();
  } else {
    // Without one, the page builds a zero state the first time (m_rebuild starts true) and again
    // after RebuildState.
    if (m_rebuild || !m_state) m_state = std::make_unique<HyperIndex>(ZeroState());
    m_rebuild = false;
    edited = m_state.get();
  }
  CDlgEditState dialog(&m_wizard.Model(), edited);
  dialog.SetInitialMode(false);
  if (dialog.DoModal() != ui::IDOK) return;
  // After OK with a decision model, m_state becomes a copy of that model's state, and the dialog's
  // result is then applied to the copy.
  if (decision) m_state = std::make_unique<HyperIndex>(*decision->GetStateMaintPnt());
  dialog.ApplyTo(*m_state);
}

bool CPage3TimeInt::OnWizardFinish() {
  std::vector<double> bounds;
  // The bounds text is parsed with the time-interval dialog's reader; if parsing fails, the page
  // stays open.
  if (!CDlgTimeInt::ReadBounds(ui::GetDlgItemText(this, IDC_BOUNDS), bounds)) return false;
  StatModel& model = m_wizard.Model();
  TransitionModel& transitions = model.GetTransitionModel();
  const int n = static_cast<int>(bounds.size());
  // The bounds are written, the transition model is cleared, both models are marked changed and
  // the document is saved, all before the interval check below. A rejected interval therefore
  // leaves the new bounds in place.
  transitions.SetTimeIntervals(bounds.data(), &n);
  transitions.Clear(false);
  transitions.SetChanged(1);
  model.SetChanged(1);
  if (ModelDocument* document = m_wizard.Document()) document->Save();
  if (!UpdateData(true)) return false;

  // For example, with T = 1000 the limits are 5 and 6000, so an interval of 4 shows "(5, 6000)"
  // and keeps the page open. Because the test is negated, it also rejects NaN.
  const double lowest = m_meanHistoryLength / 200, highest = 6 * m_meanHistoryLength;
  if (m_check) {
    if (!(m_interval >= lowest && m_interval <= highest)) {
      sys::MessageBox(sys::strprintf("Regular Maintenance Interval must be between\n(%lg, %lg)", lowest, highest),
                      sys::MB_OK);
      return false;
    }
    if (!m_state) m_state = std::make_unique<HyperIndex>(ZeroState());
  } else {
    // Without regular maintenance, a decision model whose maintenance state has depth 0 gets it
    // initialized, and the page's state is always reset to the zero state, discarding any edits.
    if (OptModelPH* decision = m_wizard.DecisionModel(); decision && decision->GetStateMaintPnt()->Depth() == 0)
      decision->InitStateMaint();
    m_state = std::make_unique<HyperIndex>(ZeroState());
  }
  // The wizard reads this result back through Result().
  m_result = IncompleteDataWizard::kFinished;
  return true;
}

int CPage3TimeInt::OnWizardBack() {
  // Going back gives page 2 a fresh copy of the model's covariates. Returning 0 leaves the choice
  // of page to the sheet.
  m_wizard.Page2().Renew();
  return 0;
}
