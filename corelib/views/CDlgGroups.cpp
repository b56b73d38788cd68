/*
 * Edits the band limits and group of each covariate on a working copy, m_work, choosing one
 * covariate at a time in a combo box. Typed limits and groups are accepted through Commit, which
 * calls bands::Accept, when the limits box loses focus, when another covariate is chosen, and on
 * OK. Refusals go to a message pane that ShowMessages and HideMessages reveal and hide. OK also
 * asks m_submodel to confirm the name and comment, and needs at least two bands per covariate
 * before writing m_work back into the caller's array. The flags m_closing and m_committing keep
 * focus-loss handlers from reentering Commit.
 */
#include "corelib/views/CDlgGroups.h"

#include <QComboBox>

#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelType.h"
#include "corelib/stat/IntMaker.h"
#include "corelib/views/CovariateBands.h"
#include "platform/sys/Format.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;

ui::DialogTemplate BandsAndGroupsTemplate() {
  ui::DialogTemplate t{"Covariates Bands and Groups", 257, 280, 0, "MS Sans Serif", 8, {}};
  // Enter in the limits box starts a new line instead of pressing the default OK button.
  constexpr unsigned kList = cs::kMultiLine | cs::kVScroll | cs::kBorder | cs::kWantReturn;
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Covariate", 7, 7, 110, 8},
      {ControlKind::ComboBox, CDlgGroups::IDC_COVARIATE, "", 7, 17, 110, 80, cs::kDropDownList | cs::kVScroll},
      {ControlKind::Static, ui::IDC_STATIC, "Group", 125, 19, 30, 8},
      {ControlKind::Edit, CDlgGroups::IDC_GROUP, "", 158, 17, 30, 12, cs::kBorder},
      {ControlKind::Static, CDlgGroups::IDC_RANGE, "", 7, 34, 243, 8},
      {ControlKind::Static, ui::IDC_STATIC, "Interval Start Points", 7, 46, 110, 8},
      {ControlKind::Edit, CDlgGroups::IDC_LIMITS, "", 7, 56, 110, 88, kList},
      {ControlKind::Static, ui::IDC_STATIC, "Covariate Groups", 125, 46, 125, 8},
      {ControlKind::Edit, CDlgGroups::IDC_GROUPS, "", 125, 56, 125, 88,
       cs::kMultiLine | cs::kVScroll | cs::kBorder | cs::kReadOnly},
      {ControlKind::Button, CDlgGroups::IDC_DEFAULT, "Default", 7, 150, 50, 14},
      {ControlKind::Button, CDlgGroups::IDC_DEFAULT_ALL, "Default All", 62, 150, 55, 14},
      {ControlKind::Static, ui::IDC_STATIC, "Submodel Name", 7, 172, 65, 8},
      {ControlKind::ComboBox, CDlgGroups::IDC_SUBMODEL, "", 75, 170, 175, 80, cs::kVScroll},
      {ControlKind::Static, ui::IDC_STATIC, "Comment", 7, 188, 65, 8},
      {ControlKind::ComboBox, CDlgGroups::IDC_COMMENT, "", 75, 186, 175, 80, cs::kVScroll},
      {ControlKind::DefButton, ui::IDOK, "OK", 145, 206, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 200, 206, 50, 14},
      {ControlKind::Edit, CDlgGroups::IDC_MESSAGES, "", 7, 226, 243, 48,
       cs::kMultiLine | cs::kVScroll | cs::kBorder | cs::kReadOnly},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB bands and groups";
    m.dialogs[CDlgGroups::IDD] = BandsAndGroupsTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CDlgGroups::CDlgGroups(Covar* covariates, int count, const IntMaker* maker, const ModelDocument* document,
                       QWidget* parent)
    : ui::Dialog(IDD, parent), m_modelCovariates(covariates), m_maker(maker), m_document(document) {
  // A null array or a count of zero or less leaves the working copy empty, so nothing is shown or
  // written back.
  if (covariates && count > 0) m_work.assign(covariates, covariates + count);
  for (std::size_t i = 0; i < m_work.size(); ++i)
    if (m_work[i].NBands() == 0) {
      // A covariate with no bands starts with the maker's proposal.
      const std::vector<double> proposal = bands::Proposal(maker, static_cast<int>(i));
      m_work[i].SetBands(proposal.data(), static_cast<int>(proposal.size()));
    }
  OnNotify(IDC_COVARIATE, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { OnCovariate(); });
  OnNotify(IDC_GROUP, ui::EN_KILLFOCUS, [this](ui::NotifyInfo&) { OnGroupDone(); });
  OnNotify(IDC_LIMITS, ui::EN_KILLFOCUS, [this](ui::NotifyInfo&) { OnLimitsDone(); });
  OnCommand(IDC_DEFAULT, [this] { OnDefault(false); });
  OnCommand(IDC_DEFAULT_ALL, [this] { OnDefault(true); });
  // Gives the submodel helper a way to hook its own control notifications through this dialog's
  // OnNotify.
  m_submodel.Wire(this, [this](unsigned id, int code, std::function<void()> handler) {
    OnNotify(id, code, [handler](ui::NotifyInfo&) { handler(); });
  });
}

// Read-only only for an incomplete-data model; without a document the dialog is editable.
bool CDlgGroups::ReadOnly() const { return m_document && m_document->GetModelType() == kPHMIncomplete; }

bool CDlgGroups::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // Hidden first, so the dialog opens at its short height.
  HideMessages();
  if (auto* box = GetDlgItemAs<QComboBox>(IDC_COVARIATE)) {
    for (const Covar& c : m_work) box->addItem(QString::fromStdString(c.Name()));
    box->setCurrentIndex(m_work.empty() ? -1 : 0);
  }
  m_current = m_work.empty() ? -1 : 0;
  ui::Edit groups;
  // Sets the tab stops through a temporary subclass of the groups pane.
  if (groups.SubclassDlgItem(IDC_GROUPS, this)) groups.SetTabStops(48);
  ShowGroups();
  ShowCurrent();
  const std::string current = m_document ? m_document->GetSubmodelName() : std::string();
  m_submodel.Fill(this, m_document, current, m_comment);
  if (ReadOnly())
    for (const unsigned id : {IDC_SUBMODEL, IDC_COMMENT, IDC_GROUP, IDC_LIMITS, IDC_DEFAULT, IDC_DEFAULT_ALL})
      ui::EnableDlgItem(this, id, false);
  // Without a maker there is no proposal to fall back on, so both Default buttons are disabled.
  if (!m_maker)
    for (const unsigned id : {IDC_DEFAULT, IDC_DEFAULT_ALL}) ui::EnableDlgItem(this, id, false);
  return true;
}

void CDlgGroups::ShowCurrent() {
  if (m_current < 0) return;
  const Covar& c = m_work[static_cast<std::size_t>(m_current)];
  ui::SetDlgItemText(this, IDC_RANGE, bands::RangeText(m_maker, m_current, c.Name()));
  ui::SetDlgItemText(this, IDC_LIMITS, bands::LimitsText(c));
  ui::SetDlgItemText(this, IDC_GROUP, sys::strprintf("%d", c.Group()));
}

void CDlgGroups::ShowGroups() { ui::SetDlgItemText(this, IDC_GROUPS, bands::GroupsText(m_work)); }

void CDlgGroups::ShowMessages(const std::string& text) {
  ui::SetDlgItemText(this, IDC_MESSAGES, text);
  ui::ShowDlgItem(this, IDC_MESSAGES, true);
  // Grows the dialog so the message pane shows in full.
  FitHeightTo(IDC_MESSAGES, 12);
}

void CDlgGroups::HideMessages() {
  ui::ShowDlgItem(this, IDC_MESSAGES, false);
  // Shrinks the dialog back to the Cancel button, hiding the empty pane area.
  FitHeightTo(ui::IDCANCEL, 7);
}

bool CDlgGroups::Commit() {
  // With no covariate, or in read-only mode, there is nothing to accept, so the call succeeds.
  if (m_current < 0 || ReadOnly()) return true;
  std::string problems;
  // While Accept runs, a focus loss from the limits box is ignored by OnLimitsDone instead of
  // starting a nested Commit.
  m_committing = true;
  const bands::Outcome outcome = bands::Accept(m_work, m_current, m_maker, ui::GetDlgItemText(this, IDC_GROUP),
                                               ui::GetDlgItemText(this, IDC_LIMITS), problems);
  m_committing = false;
  if (outcome == bands::Outcome::kRefused) ShowMessages(problems);
  // Only a refusal writes the message pane; any other outcome that is not an acceptance fails
  // without a new message.
  if (outcome != bands::Outcome::kAccepted) return false;
  HideMessages();
  return true;
}

// A covariate whose entries are refused stays the current one, so that
// nothing typed for it is lost.
void CDlgGroups::OnCovariate() {
  auto* box = GetDlgItemAs<QComboBox>(IDC_COVARIATE);
  if (!box) return;
  const int chosen = box->currentIndex();
  if (chosen == m_current) return;
  if (!Commit()) {
    box->setCurrentIndex(m_current);
    return;
  }
  // Runs before the switch, so the groups pane reflects what was just accepted.
  ShowGroups();
  m_current = chosen;
  ShowCurrent();
}

void CDlgGroups::OnGroupDone() {
  // m_closing ignores focus losses that happen while OK is ending the dialog.
  if (m_closing || m_current < 0 || ReadOnly()) return;
  int group = 0;
  // The group text must pass ReadGroup against the number of covariates; on failure the stored
  // group stays as it was.
  if (!bands::ReadGroup(ui::GetDlgItemText(this, IDC_GROUP), static_cast<int>(m_work.size()), group)) {
    ShowMessages(bands::kGroupInvalid);
    return;
  }
  m_work[static_cast<std::size_t>(m_current)].Group() = group;
  ShowGroups();
}

void CDlgGroups::OnLimitsDone() {
  // Skipped during a Commit already under way, and after OK has begun closing.
  if (m_closing || m_committing) return;
  if (Commit()) ShowGroups();
}

void CDlgGroups::OnDefault(bool all) {
  if (m_current < 0 || ReadOnly()) return;
  for (int i = 0; i < static_cast<int>(m_work.size()); ++i) {
    if (!all && i != m_current) continue;
    // Default All replaces every covariate's limits with its proposal; groups are left unchanged.
    const std::vector<double> proposal = bands::Proposal(m_maker, i);
    m_work[static_cast<std::size_t>(i)].SetBands(proposal.data(), static_cast<int>(proposal.size()));
  }
  // Only the current covariate's limits are on screen, so only its text is refreshed.
  ui::SetDlgItemText(this, IDC_LIMITS, bands::LimitsText(m_work[static_cast<std::size_t>(m_current)]));
  HideMessages();
}

void CDlgGroups::OnOK() {
  if (ReadOnly()) {
    // A read-only dialog never writes back: OK ends it as Cancel does.
    EndDialog(ui::IDCANCEL);
    return;
  }
  // The submodel name and comment are confirmed before the limits, so a refused name keeps the
  // typed limits unaccepted.
  if (!m_submodel.Confirm(this, m_submodelName, m_comment)) return;
  if (!Commit()) return;
  for (const Covar& c : m_work)
    if (c.NBands() < 2) {
      ShowMessages(c.Name() + ": At least two intervals are required.");
      return;
    }
  // m_work has exactly count entries when the array was given, so this writes each covariate once.
  for (std::size_t i = 0; i < m_work.size(); ++i) m_modelCovariates[i] = m_work[i];
  // Set before EndDialog, so focus losses while the controls go away do not run OnGroupDone or
  // Commit.
  m_closing = true;
  EndDialog(ui::IDOK);
}
