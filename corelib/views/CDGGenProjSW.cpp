/*
 * Registers dialog 149, the shared upper controls plus the age-policy radios and the units, and
 * runs it. The commands of both radios and OnInitDialog all go through SetPolicy, which stores the
 * policy and checks the matching radio. OnOK checks only the costs before Finish.
 */
#include "corelib/views/CDGGenProjSW.h"

#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using D = CDGGenProjSW;

ui::DialogTemplate WeibullParametersTemplate() {
  ui::DialogTemplate t{"Decision Model Parameters", 297, 242, 0, "MS Sans Serif", 8, {}};
  t.controls = DecisionParametersDialog::UpperTemplate(D::IDC_BASIC_COST, D::IDC_BASIC_AVAILABILITY,
                                                       D::IDC_COST_AND_AVAILABILITY);
  // The Block radio is created disabled, so only Age can be chosen from the form.
  const std::vector<ui::ControlTemplate> lower = {
      {ControlKind::GroupBox, ui::IDC_STATIC, "Age-based Policy", 7, 180, 140, 40},
      {ControlKind::Radio, D::IDC_AGE, "A&ge", 14, 192, 60, 10, cs::kGroup},
      {ControlKind::Radio, D::IDC_BLOCK, "&Block", 14, 205, 60, 10, cs::kDisabled},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Units", 152, 180, 138, 44},
      {ControlKind::Static, ui::IDC_STATIC, "Cost", 158, 192, 30, 8},
      {ControlKind::Edit, D::IDC_COST_UNIT, "", 190, 190, 92, 12, cs::kBorder},
      {ControlKind::Static, ui::IDC_STATIC, "Time", 158, 207, 30, 8},
      {ControlKind::Edit, D::IDC_TIME_UNIT, "", 190, 205, 92, 12, cs::kReadOnly | cs::kBorder},
      {ControlKind::DefButton, ui::IDOK, "OK", 186, 224, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 240, 224, 50, 14},
  };
  t.controls.insert(t.controls.end(), lower.begin(), lower.end());
  return t;
}

const ui::ResourceModule& Module() {
  // The static local builds the module once, on the first call.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB Weibull decision model parameters";
    m.dialogs[CDGGenProjSW::IDD] = WeibullParametersTemplate();
    return m;
  }();
  return module;
}

// Constructing this object at static initialisation registers the template.
const ui::ResourceRegistration g_registration(Module());

constexpr unsigned kStrategies[3] = {D::IDC_BASIC_COST, D::IDC_BASIC_AVAILABILITY, D::IDC_COST_AND_AVAILABILITY};

}  // namespace

CDGGenProjSW::CDGGenProjSW(const ModelDocument* document, QWidget* parent)
    : DecisionParametersDialog(IDD, document, kStrategies, parent) {
  OnCommand(IDC_AGE, [this] { SetPolicy(kAgePolicy); });
  OnCommand(IDC_BLOCK, [this] { SetPolicy(kBlockPolicy); });
}

bool CDGGenProjSW::OnInitDialog() {
  DecisionParametersDialog::OnInitDialog();
  // Shows the policy the caller set before DoModal.
  SetPolicy(m_policy);
  return true;
}

void CDGGenProjSW::SetPolicy(unsigned char policy) {
  m_policy = policy;
  // Any value other than kBlockPolicy checks Age, but m_policy keeps the value it was given.
  ui::CheckRadioButton(this, IDC_AGE, IDC_BLOCK, policy == kBlockPolicy ? IDC_BLOCK : IDC_AGE);
}

void CDGGenProjSW::OnOK() {
  if (!TakeValues()) return;
  std::string message;
  // Apart from the costs nothing is validated; whatever CheckCosts puts into the message goes to
  // Finish.
  if (!CheckCosts({"Replacement cost must be > 0!\n", "Failure cost must be greater than replacement cost\n"},
                  message))
    return;
  Finish(message);
}
