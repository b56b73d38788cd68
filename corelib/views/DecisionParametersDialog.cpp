/*
 * Implements the shared "Decision Model Parameters" dialog. The constructor binds the three
 * strategy radios to objectives 1, 2 and 5 and the two optimise radios to 5 and 6. Layout shows
 * either the basic cost group (objectives 1 and 2) or the cost-and-downtime group (5 and 6) and
 * hides the other. DoDataExchange reads only the group that is shown. TakeValues, CheckCosts and
 * Finish are the steps of accepting: confirm the submodel and read the values, derive K and set
 * any warning, then show that warning and stay open, or close with OK.
 */
#include "corelib/views/DecisionParametersDialog.h"

#include <QLineEdit>

#include "corelib/data/ModelDocument.h"
#include "corelib/views/CorelibResources.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

// The eight number edits, in the order of their m_numberEdits slots, which OnInitDialog subclasses
// one by one.
constexpr unsigned kNumberEdits[] = {
    DecisionParametersDialog::IDC_REPLACEMENT_COST, DecisionParametersDialog::IDC_FAILURE_COST,
    DecisionParametersDialog::IDC_FIXED_COST_P,     DecisionParametersDialog::IDC_FIXED_COST_F,
    DecisionParametersDialog::IDC_DOWNTIME_P,       DecisionParametersDialog::IDC_DOWNTIME_F,
    DecisionParametersDialog::IDC_DOWNTIME_COST_P,  DecisionParametersDialog::IDC_DOWNTIME_COST_F};

// The controls of the cost-and-downtime group.
constexpr unsigned kDowntimeControls[] = {
    DecisionParametersDialog::IDC_DOWNTIME_GROUP,       DecisionParametersDialog::IDC_REPLACEMENT_LABEL,
    DecisionParametersDialog::IDC_FAILURE_LABEL,        DecisionParametersDialog::IDC_FIXED_COST_LABEL,
    DecisionParametersDialog::IDC_DURATION_LABEL,       DecisionParametersDialog::IDC_DOWNTIME_COST_LABEL,
    DecisionParametersDialog::IDC_FIXED_COST_P,         DecisionParametersDialog::IDC_FIXED_COST_F,
    DecisionParametersDialog::IDC_DOWNTIME_P,           DecisionParametersDialog::IDC_DOWNTIME_F,
    DecisionParametersDialog::IDC_DOWNTIME_COST_P,      DecisionParametersDialog::IDC_DOWNTIME_COST_F,
    DecisionParametersDialog::IDC_OPTIMIZE_COST,        DecisionParametersDialog::IDC_OPTIMIZE_AVAILABILITY};

// The controls of the basic cost group; Layout shows this group or kDowntimeControls, never both.
constexpr unsigned kCostControls[] = {DecisionParametersDialog::IDC_COST_GROUP, DecisionParametersDialog::IDC_C_LABEL,
                                      DecisionParametersDialog::IDC_CK_LABEL,
                                      DecisionParametersDialog::IDC_REPLACEMENT_COST,
                                      DecisionParametersDialog::IDC_FAILURE_COST};

}  // namespace

// The submodel name starts as the document's current submodel, or "" without a document. The radio
// ids are copied into m_strategyRadios.
DecisionParametersDialog::DecisionParametersDialog(unsigned templateId, const ModelDocument* document,
                                                   const unsigned (&strategyRadios)[3], QWidget* parent)
    : ui::Dialog(templateId, parent),
      m_currentSubmodel(document ? document->GetSubmodelName() : std::string()),
      m_submodelName(m_currentSubmodel),
      m_document(document),
      m_strategyRadios{strategyRadios[0], strategyRadios[1], strategyRadios[2]} {
  // In order, the strategy radios mean objective 1 (basic cost), 2 (basic availability) and 5
  // (cost and availability), and they re-lay the form. The optimise radios only switch between 5
  // and 6 inside the group already shown.
  const unsigned char objectives[] = {1, 2, 5};
  for (int i = 0; i < 3; ++i) {
    const unsigned char objective = objectives[i];
    OnCommand(m_strategyRadios[i], [this, objective] { SetObjective(objective, true); });
  }
  OnCommand(IDC_OPTIMIZE_COST, [this] { SetObjective(5, false); });
  OnCommand(IDC_OPTIMIZE_AVAILABILITY, [this] { SetObjective(6, false); });
  // Every m_submodel notification goes through OnNotify. After each handler, m_submodelChanged
  // records whether the submodel controls have been touched.
  m_submodel.Wire(this, [this](unsigned id, int code, std::function<void()> handler) {
    OnNotify(id, code, [this, handler](ui::NotifyInfo&) {
      handler();
      m_submodelChanged = m_submodel.Touched() ? 1 : 0;
    });
  });
}

bool DecisionParametersDialog::OnInitDialog() {
  // An objective of 0 is taken as 1 before the base initialisation runs.
  if (m_objective == 0) m_objective = 1;
  ui::Dialog::OnInitDialog();
  for (std::size_t i = 0; i < std::size(kNumberEdits); ++i) m_numberEdits[i].SubclassDlgItem(kNumberEdits[i], this);
  // The costs of objectives 5 and 6 are -infinity: no basic costs to show.
  if (m_C < 0) ui::SetDlgItemText(this, IDC_REPLACEMENT_COST, "");
  // C+K is blanked when either part is unset, because their sum is then -infinity.
  if (m_C < 0 || m_K < 0) ui::SetDlgItemText(this, IDC_FAILURE_COST, "");
  // Layout runs last so the group the objective does not use is hidden.
  Layout();
  m_submodel.Fill(this, m_document, m_currentSubmodel, m_comment);
  return true;
}

void DecisionParametersDialog::DoDataExchange(ui::DataExchange* dx) {
  ui::DDX_Text(dx, IDC_PROJECT_TITLE, m_projectTitle);
  ui::DDX_Text(dx, IDC_MODEL_NAME, m_modelName);
  ui::DDX_Text(dx, IDC_DESCRIPTION, m_description);
  ui::DDX_Text(dx, IDC_CURRENT_SUBMODEL, m_currentSubmodel);
  ui::DDX_Text(dx, IDC_COST_UNIT, m_costUnit);
  ui::DDX_Text(dx, IDC_TIME_UNIT, m_timeUnit);
  // Only the costs of the objective are read: the others are not shown.
  if (!dx->m_bSaveAndValidate || BasicObjective()) {
    // The failure edit holds C+K, not K; CheckCosts recovers K as m_CK - m_C. For example, C = 100
    // and K = 400 show as 100 and 500.
    if (!dx->m_bSaveAndValidate) m_CK = m_C + m_K;
    ui::DDX_Text(dx, IDC_REPLACEMENT_COST, m_C);
    ui::DDX_Text(dx, IDC_FAILURE_COST, m_CK);
  }
  // Showing fills both groups, but reading skips the hidden one, so text there is never parsed.
  if (!dx->m_bSaveAndValidate || !BasicObjective()) {
    ui::DDX_Text(dx, IDC_FIXED_COST_P, m_Cp);
    ui::DDX_Text(dx, IDC_FIXED_COST_F, m_Cf);
    ui::DDX_Text(dx, IDC_DOWNTIME_P, m_Tp);
    ui::DDX_Text(dx, IDC_DOWNTIME_F, m_Tf);
    ui::DDX_Text(dx, IDC_DOWNTIME_COST_P, m_Ap);
    ui::DDX_Text(dx, IDC_DOWNTIME_COST_F, m_Af);
  }
}

// Only the strategy radios pass layout = true.
void DecisionParametersDialog::SetObjective(unsigned char objective, bool layout) {
  m_objective = objective;
  if (layout) Layout();
}

// Objective 2 reuses the cost group, relabelled Downtime with Tp and Tf, and disables the cost
// unit. Objectives 5 and 6 clear the basic labels, check the matching optimise radio and show the
// other group. The third strategy radio stays checked for both 5 and 6.
void DecisionParametersDialog::Layout() {
  const bool basic = BasicObjective();
  if (basic) {
    const bool cost = m_objective == 1;
    ui::SetDlgItemText(this, IDC_COST_GROUP, cost ? "Cost" : "Downtime");
    ui::SetDlgItemText(this, IDC_C_LABEL, cost ? "&Replacement (C)" : "P&reventive (Tp)");
    ui::SetDlgItemText(this, IDC_CK_LABEL, cost ? "&Failure (C+K)" : "&Failure (Tf)");
    ui::EnableDlgItem(this, IDC_COST_UNIT, cost);
  } else {
    ui::SetDlgItemText(this, IDC_C_LABEL, "");
    ui::SetDlgItemText(this, IDC_CK_LABEL, "");
    ui::CheckRadioButton(this, IDC_OPTIMIZE_COST, IDC_OPTIMIZE_AVAILABILITY,
                         m_objective == 6 ? IDC_OPTIMIZE_AVAILABILITY : IDC_OPTIMIZE_COST);
  }
  for (const unsigned id : kCostControls) ui::ShowDlgItem(this, id, basic);
  for (const unsigned id : kDowntimeControls) ui::ShowDlgItem(this, id, !basic);
  const unsigned checked = m_objective == 1 ? m_strategyRadios[0] : m_objective == 2 ? m_strategyRadios[1]
                                                                                     : m_strategyRadios[2];
  for (const unsigned id : m_strategyRadios) ui::CheckDlgButton(this, id, id == checked ? 1 : 0);
}

// A value the data exchange cannot read keeps the dialog open with its
// message: no check runs on the value held before.
bool DecisionParametersDialog::TakeValues() {
  // UpdateData runs only once the submodel is confirmed.
  return m_submodel.Confirm(this, m_submodelName, m_comment) && UpdateData(true);
}

// Returns false only when both downtimes are 0; the user is then warned and focus goes to the
// replacement fixed cost. Every other finding is left in `message` for Finish. Basic objectives
// first derive K. For example, C = 100 and C+K = 104 give K = 4 > 0, but 104 < 105, so the ratio
// note is added.
bool DecisionParametersDialog::CheckCosts(const CostTexts& texts, std::string& message) {
  if (BasicObjective()) {
    m_K = m_CK - m_C;
    if (m_C <= 0) message = texts.noReplacementCost;
    if (m_K <= 0) message += texts.failureNotAboveReplacement;
    else if (m_CK < 1.05 * m_C) message += "Your cost ratio is close to 1.\n";
    return true;
  }
  if (m_Tp == 0 && m_Tf == 0) {
    sys::MessageBox(ui::loadString(kIdsDowntimesZero), sys::MB_OK | sys::MB_ICONWARNING);
    if (auto* fixed = GetDlgItemAs<QLineEdit>(IDC_FIXED_COST_P)) {
      fixed->setFocus();
      fixed->selectAll();
    }
    return false;
  }
  if (m_Tp != 0 && m_Cp == 0 && m_Ap == 0)
    message = "If Downtime Duration is greater than 0.0,\nthen either Fixed Cost or Downtime Cost per Unit Time must be "
              "greater than 0.0in Replacement group";
  else if (m_Tp == 0 && m_Cp == 0)
    message = "If Downtime Duration equals 0.0, then Fixed Cost must be greater than 0.0\n in Replacement group";
  if (m_Tf != 0 && m_Cf == 0 && m_Af == 0)
    message = "If Downtime Duration is greater than 0.0,\nthen either Fixed Cost or Downtime Cost per Unit Time must be "
              "greater than 0.0in Failure group";
  else if (m_Tf == 0 && m_Cf == 0)
    message = "If Downtime Duration equals 0.0, then Fixed Cost must be greater than 0.0\n in Failure group";
  return true;
}

void DecisionParametersDialog::Finish(const std::string& message) {
  // Any message, a ratio note included, keeps the dialog open; OK closes it only once the message
  // comes out empty.
  if (!message.empty()) {
    sys::MessageBox(message, sys::MB_OK | sys::MB_ICONWARNING);
    return;
  }
  EndDialog(ui::IDOK);
}

// The caller supplies the ids of the three strategy radios, and the first of them starts a radio
// group. Both cost groups sit at the same place (122, 92). The downtime group starts hidden and
// "Optimize Availability" starts disabled, so the form first shows the basic cost group.
std::vector<ui::ControlTemplate> DecisionParametersDialog::UpperTemplate(unsigned cost, unsigned availability,
                                                                        unsigned both) {
  using ui::ControlKind;
  namespace cs = ui::cs;
  using D = DecisionParametersDialog;
  constexpr unsigned kReadOnly = cs::kReadOnly | cs::kBorder;
  return {
      {ControlKind::Static, ui::IDC_STATIC, "Project Title:", 7, 7, 60, 8},
      {ControlKind::Edit, D::IDC_PROJECT_TITLE, "", 70, 5, 220, 12, kReadOnly},
      {ControlKind::Static, ui::IDC_STATIC, "Model Name:", 7, 21, 60, 8},
      {ControlKind::Edit, D::IDC_MODEL_NAME, "", 70, 19, 220, 12, kReadOnly},
      {ControlKind::Static, ui::IDC_STATIC, "Description:", 7, 35, 60, 8},
      {ControlKind::Edit, D::IDC_DESCRIPTION, "", 70, 33, 220, 12, kReadOnly},
      {ControlKind::Static, ui::IDC_STATIC, "Current Submodel:", 7, 49, 60, 8},
      {ControlKind::Edit, D::IDC_CURRENT_SUBMODEL, "", 70, 47, 220, 12, kReadOnly},
      {ControlKind::Static, ui::IDC_STATIC, "Submodel Name", 7, 63, 60, 8},
      {ControlKind::ComboBox, D::IDC_SUBMODEL, "", 70, 61, 220, 80, cs::kVScroll},
      {ControlKind::Static, ui::IDC_STATIC, "Comment", 7, 77, 60, 8},
      {ControlKind::ComboBox, D::IDC_COMMENT, "", 70, 75, 220, 80, cs::kVScroll},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Replacement Strategy", 7, 92, 110, 50},
      {ControlKind::Radio, cost, "Basic &Cost", 14, 104, 98, 10, cs::kGroup},
      {ControlKind::Radio, availability, "Basic &Availability", 14, 116, 98, 10},
      {ControlKind::Radio, both, "C&ost && Availability", 14, 128, 98, 10},
      {ControlKind::GroupBox, D::IDC_COST_GROUP, "Cost", 122, 92, 168, 50},
      {ControlKind::Static, D::IDC_C_LABEL, "&Replacement (C)", 129, 106, 80, 8},
      {ControlKind::Edit, D::IDC_REPLACEMENT_COST, "", 212, 104, 70, 12, cs::kBorder},
      {ControlKind::Static, D::IDC_CK_LABEL, "&Failure (C+K)", 129, 124, 80, 8},
      {ControlKind::Edit, D::IDC_FAILURE_COST, "", 212, 122, 70, 12, cs::kBorder},
      {ControlKind::GroupBox, D::IDC_DOWNTIME_GROUP, "Cost and Downtime", 122, 92, 168, 82, cs::kHidden},
      {ControlKind::Static, D::IDC_REPLACEMENT_LABEL, "Replacement:", 190, 101, 45, 8, cs::kHidden},
      {ControlKind::Static, D::IDC_FAILURE_LABEL, "Failure:", 240, 101, 45, 8, cs::kHidden},
      {ControlKind::Static, D::IDC_FIXED_COST_LABEL, "Fi&xed Cost", 127, 113, 60, 8, cs::kHidden},
      {ControlKind::Edit, D::IDC_FIXED_COST_P, "", 190, 111, 45, 12, cs::kBorder | cs::kHidden},
      {ControlKind::Edit, D::IDC_FIXED_COST_F, "", 240, 111, 45, 12, cs::kBorder | cs::kHidden},
      {ControlKind::Static, D::IDC_DURATION_LABEL, "Downtime &Duration", 127, 128, 60, 8, cs::kHidden},
      {ControlKind::Edit, D::IDC_DOWNTIME_P, "", 190, 126, 45, 12, cs::kBorder | cs::kHidden},
      {ControlKind::Edit, D::IDC_DOWNTIME_F, "", 240, 126, 45, 12, cs::kBorder | cs::kHidden},
      {ControlKind::Static, D::IDC_DOWNTIME_COST_LABEL, "Downtime Cost per &Unit Time", 127, 140, 60, 16, cs::kHidden},
      {ControlKind::Edit, D::IDC_DOWNTIME_COST_P, "", 190, 141, 45, 12, cs::kBorder | cs::kHidden},
      {ControlKind::Edit, D::IDC_DOWNTIME_COST_F, "", 240, 141, 45, 12, cs::kBorder | cs::kHidden},
      {ControlKind::Radio, D::IDC_OPTIMIZE_COST, "Optimize Cost", 127, 159, 70, 10, cs::kGroup | cs::kHidden},
      {ControlKind::Radio, D::IDC_OPTIMIZE_AVAILABILITY, "Optimize Availability", 200, 159, 85, 10,
       cs::kHidden | cs::kDisabled},
  };
}
