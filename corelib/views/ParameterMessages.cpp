/*
 * Registers the dialog templates of the three parameter-estimation messages and builds their
 * texts. Each template from MessageTemplate holds a bordered, sunken static text and an OK button.
 * A function-local static builds the resource module once, and a namespace-scope registration
 * hands it over during static initialisation. CParameterMessage exchanges m_text with the static
 * control whose id it was given, so the caller sets m_text from one of the text functions before
 * showing the dialog.
 */
#include "corelib/views/ParameterMessages.h"

#include "platform/sys/Format.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;

// The width is 207 units. The text leaves a 12-unit margin and 44 units at the bottom. The 50-wide
// OK button starts at x 78, so it is centred, and sits 24 units above the bottom edge. For
// example, height 87 gives a 43-high text and the button at y 63.
ui::DialogTemplate MessageTemplate(const char* caption, int height, unsigned textId) {
  ui::DialogTemplate t{caption, 207, height, 0, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, textId, "", 12, 12, 183, height - 44, ui::cs::kBorder | ui::cs::kSunken},
      {ControlKind::DefButton, ui::IDOK, "OK", 78, height - 24, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB parameter messages";
    // Alpha and Beta share caption and height and differ only in template id; Gamma is 21 units
    // taller.
    m.dialogs[CDialogAlpha::IDD] = MessageTemplate("Parameter Estimation", 87, CDialogAlpha::IDC_TEXT);
    m.dialogs[CDialogBeta::IDD] = MessageTemplate("Parameter Estimation", 87, CDialogBeta::IDC_TEXT);
    m.dialogs[CDialogGamma::IDD] = MessageTemplate("Gamma Negative", 108, CDialogGamma::IDC_TEXT);
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CParameterMessage::CParameterMessage(unsigned templateId, unsigned textId, QWidget* parent)
    : ui::Dialog(templateId, parent), m_textId(textId) {}

// Only the control id given at construction is bound to m_text; dx decides the direction.
void CParameterMessage::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Text(dx, m_textId, m_text); }

std::string ShapeOutOfRangeText(double beta) {
  // No hint to fix the shape at 1 follows: a shape refused here is never
  // near 1.
  return sys::strprintf("Estimated shape parameter = %lg.\nThis program can't work with shape <= 1.0e-10 or > 100.\n",
                        beta);
}

std::string ScaleOutOfRangeText(double eta) {
  // %.10g shows up to ten significant digits, so a value just past a limit stays distinguishable
  // from the limit.
  return sys::strprintf(
      "Estimated scale parameter(Eta) = %.10g.\nThis program can't work with scale parameter <= 1.0e-15 or\n>= "
      "1.0e100. You either have small sample size, inappropriate\ncovariates, or incorrect data.",
      eta);
}

std::string GammaOutOfRangeText(const std::vector<std::pair<std::string, double>>& infinite) {
  std::string text = "The following estimated gamma parameters are out of range:\n";
  // One line per pair, in the order given.
  for (const auto& [name, gamma] : infinite) text += sys::strprintf("\n  Gamma(%s) = %lg", name.c_str(), gamma);
  text +=
      "You either have small sample size, inappropriate\ncovariates, or incorrect data. Consider removing\nlisted "
      "covariates from the model.";
  return text;
}
