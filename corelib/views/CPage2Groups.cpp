/*
 * Page 2 of the incomplete-data wizard works on a copy of the model's covariates that Receive,
 * called from page 1, takes and then refills. Covariates with no bands get the proposal of the
 * model's band maker. The combo box picks which covariate's group and interval start points are
 * shown, and leaving one first has its entries accepted by bands::Accept. Next accepts the current
 * covariate and requires at least two intervals for each. It then writes the copy back into the
 * model, accepts the bands and hands the time intervals to page 3. Back throws the copy away.
 */
#include "corelib/views/CPage2Groups.h"

#include <QComboBox>

#include "corelib/stat/StatModel.h"
#include "corelib/views/CPage3TimeInt.h"
#include "corelib/views/CovariateBands.h"
#include "corelib/views/IncompleteDataWizard.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;

ui::DialogTemplate BandsAndGroupsPage() {
  ui::DialogTemplate t{"Covariates Bands and Groups", 260, 222, ui::ds::kChild, "MS Sans Serif", 8, {}};
  constexpr unsigned kList = cs::kMultiLine | cs::kVScroll | cs::kBorder | cs::kWantReturn;
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Covariate", 7, 7, 110, 8},
      {ControlKind::ComboBox, CPage2Groups::IDC_COVARIATE, "", 7, 17, 110, 80, cs::kDropDownList | cs::kVScroll},
      {ControlKind::Static, ui::IDC_STATIC, "Group", 125, 19, 30, 8},
      {ControlKind::Edit, CPage2Groups::IDC_GROUP, "", 158, 17, 30, 12, cs::kBorder},
      {ControlKind::Static, CPage2Groups::IDC_RANGE, "", 7, 34, 246, 8},
      {ControlKind::Static, ui::IDC_STATIC, "Interval Start Points", 7, 46, 110, 8},
      {ControlKind::Edit, CPage2Groups::IDC_LIMITS, "", 7, 56, 110, 88, kList},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Covariate Groups", 123, 44, 130, 102},
      {ControlKind::Edit, CPage2Groups::IDC_GROUPS, "", 129, 56, 118, 84,
       cs::kMultiLine | cs::kVScroll | cs::kBorder | cs::kReadOnly},
      {ControlKind::Button, CPage2Groups::IDC_DEFAULT, "Default", 7, 150, 50, 14},
      {ControlKind::Button, CPage2Groups::IDC_DEFAULT_ALL, "Default All", 62, 150, 55, 14},
      {ControlKind::Static, ui::IDC_STATIC, "Submodel Name", 7, 170, 120, 8},
      {ControlKind::ComboBox, CPage2Groups::IDC_SUBMODEL, "", 7, 180, 120, 80, cs::kDisabled | cs::kVScroll},
      {ControlKind::Static, ui::IDC_STATIC, "Comment", 133, 170, 120, 8},
      {ControlKind::ComboBox, CPage2Groups::IDC_COMMENT, "", 133, 180, 120, 80, cs::kDisabled | cs::kVScroll},
      {ControlKind::Button, CPage2Groups::IDC_BACK, "< &Back", 93, 200, 50, 14},
      {ControlKind::DefButton, CPage2Groups::IDC_NEXT, "&Next >", 148, 200, 50, 14},
      {ControlKind::Button, CPage2Groups::IDC_CANCEL, "Cancel", 203, 200, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB incomplete-data wizard, bands";
    m.dialogs[CPage2Groups::IDD] = BandsAndGroupsPage();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

// The page's Next first accepts its own entries in OnOwnNext and only then presses the sheet's
// Next, whose OnWizardNext accepts them again.
CPage2Groups::CPage2Groups(IncompleteDataWizard& wizard) : ui::PropertyPage(IDD), m_wizard(wizard) {
  OnNotify(IDC_COVARIATE, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { OnCovariate(); });
  OnCommand(IDC_DEFAULT, [this] { OnDefault(false); });
  OnCommand(IDC_DEFAULT_ALL, [this] { OnDefault(true); });
  OnCommand(IDC_NEXT, [this] { OnOwnNext(); });
  OnCommand(IDC_BACK, [this] { GetSheet()->PressButton(ui::PSBTN_BACK); });
  OnCommand(IDC_CANCEL, [this] { GetSheet()->PressButton(ui::PSBTN_CANCEL); });
}

// The name and comment are shown only, in the disabled boxes.
void CPage2Groups::Receive(const std::string& name, const std::string& comment) {
  m_name = name;
  m_comment = comment;
  Renew();
}

void CPage2Groups::Renew() {
  m_work = m_wizard.Model().covariates;
  m_done = false;
  // Before the page exists Fill is left to OnInitDialog; m_done is reset so the page's Next works
  // again on the fresh copy.
  if (IsCreated()) Fill();
}

bool CPage2Groups::OnInitDialog() {
  ui::PropertyPage::OnInitDialog();
  ui::Edit groups;
  // The read-only groups box gets tab stops of 48 before Fill writes its text.
  if (groups.SubclassDlgItem(IDC_GROUPS, this)) groups.SetTabStops(48);
  Fill();
  return true;
}

void CPage2Groups::Fill() {
  const IntMaker* maker = m_wizard.Model().bandMaker.get();
  // Only covariates without bands get a proposal, so bands already set, such as those the model
  // has on arrival, are kept.
  for (std::size_t i = 0; i < m_work.size(); ++i)
    if (m_work[i].NBands() == 0) {
      const std::vector<double> proposal = bands::Proposal(maker, static_cast<int>(i));
      m_work[i].SetBands(proposal.data(), static_cast<int>(proposal.size()));
    }
  if (auto* box = GetDlgItemAs<QComboBox>(IDC_COVARIATE)) {
    box->clear();
    for (const Covar& c : m_work) box->addItem(QString::fromStdString(c.Name()));
    box->setCurrentIndex(m_work.empty() ? -1 : 0);
  }
  // With no covariates m_current is -1, and ShowCurrent, OnDefault and AcceptCurrent then do
  // nothing.
  m_current = m_work.empty() ? -1 : 0;
  ShowCurrent();
  ShowGroups();
  m_submodel.Show(this, m_name, m_comment);
}

void CPage2Groups::ShowCurrent() {
  if (m_current < 0) return;
  const Covar& c = m_work[static_cast<std::size_t>(m_current)];
  ui::SetDlgItemText(this, IDC_RANGE, bands::RangeText(m_wizard.Model().bandMaker.get(), m_current, c.Name()));
  ui::SetDlgItemText(this, IDC_LIMITS, bands::LimitsText(c));
  ui::SetDlgItemText(this, IDC_GROUP, sys::strprintf("%d", c.Group()));
}

void CPage2Groups::ShowGroups() { ui::SetDlgItemText(this, IDC_GROUPS, bands::GroupsText(m_work)); }

bool CPage2Groups::OnSetActive() {
  GetSheet()->SetWizardButtons(ui::PSWIZB_BACK | ui::PSWIZB_NEXT);
  return true;
}

bool CPage2Groups::AcceptCurrent() {
  if (m_current < 0 || m_current >= static_cast<int>(m_work.size())) return false;
  std::string problems;
  const bands::Outcome outcome =
      bands::Accept(m_work, m_current, m_wizard.Model().bandMaker.get(), ui::GetDlgItemText(this, IDC_GROUP),
                    ui::GetDlgItemText(this, IDC_LIMITS), problems);
  // Any outcome but kAccepted makes the step fail; only kRefused shows the problems text to the
  // user.
  if (outcome == bands::Outcome::kRefused) sys::MessageBox(problems, sys::MB_OK);
  return outcome == bands::Outcome::kAccepted;
}

// A covariate whose entries are refused stays the current one, so that
// nothing typed for it is lost.
void CPage2Groups::OnCovariate() {
  auto* box = GetDlgItemAs<QComboBox>(IDC_COVARIATE);
  // Re-choosing the shown covariate does nothing. Putting the index back after a refusal, if that
  // notifies again, ends here as well.
  if (!box || box->currentIndex() == m_current) return;
  const int chosen = box->currentIndex();
  if (!AcceptCurrent()) {
    box->setCurrentIndex(m_current);
    return;
  }
  // The groups text is refreshed only after an accepted edit, so it never shows refused entries.
  ShowGroups();
  m_current = chosen;
  ShowCurrent();
}

// Example: with three covariates and the second shown, Default replaces only index 1's bands with
// its proposal, while Default All replaces those of 0, 1 and 2. Groups stay as they were, and the
// groups text waits for the next acceptance.
void CPage2Groups::OnDefault(bool all) {
  if (m_current < 0) return;
  const IntMaker* maker = m_wizard.Model().bandMaker.get();
  for (int i = 0; i < static_cast<int>(m_work.size()); ++i) {
    if (!all && i != m_current) continue;
    const std::vector<double> proposal = bands::Proposal(maker, i);
    m_work[static_cast<std::size_t>(i)].SetBands(proposal.data(), static_cast<int>(proposal.size()));
  }
  ShowCurrent();
}

void CPage2Groups::OnOwnNext() {
  // After OnWizardNext has written the copy back, m_done stops this button until Receive renews
  // the page.
  if (m_done || !AcceptCurrent()) return;
  ShowGroups();
  GetSheet()->PressButton(ui::PSBTN_NEXT);
}

int CPage2Groups::OnWizardNext() {
  if (!AcceptCurrent()) return -1;
  for (const Covar& c : m_work)
    if (c.NBands() < 2) {
      sys::MessageBox(c.Name() + ": At least two intervals are required.", sys::MB_OK);
      return -1;
    }
  StatModel& model = m_wizard.Model();
  // The copy is written back by index, bounded by both sizes.
  for (std::size_t i = 0; i < m_work.size() && i < model.covariates.size(); ++i) model.covariates[i] = m_work[i];
  m_work.clear();
  m_current = -1;
  m_done = true;
  model.AcceptBands();
  TransitionModel& transitions = model.GetTransitionModel();
  // Page 3 gets the transition model's time intervals, the mean history length and 100 times that
  // length.
  m_wizard.Page3().Receive(transitions.GetTimeIntervals(), model.meanHistoryLength, 100 * model.meanHistoryLength);
  return 0;
}

int CPage2Groups::OnWizardBack() {
  // Leaving backwards empties the boxes and the copy; page 1's next Receive rebuilds them from the
  // model.
  for (const unsigned id : {IDC_COVARIATE, IDC_SUBMODEL, IDC_COMMENT})
    if (auto* box = GetDlgItemAs<QComboBox>(id)) box->clear();
  m_work.clear();
  m_current = -1;
  return 0;
}
