/*
 * Shows estimation iterations in a form view. Update moves the current texts to "previous",
 * rebuilds them from the model after TransformResults, and pushes them to the controls through
 * DoDataExchange. Numbers use %g formatting, which is shorter than scientific notation.
 */
#include "corelib/stat/CIterForm.h"

#include <QFont>

#include "corelib/stat/StatDialogs.h"
#include "corelib/stat/StatModel.h"
#include "platform/sys/Format.h"
#include "platform/ui/DataExchange.h"

CIterForm::CIterForm() : ui::FormView(IDD_ITERATION_FORM) {}

void CIterForm::DoDataExchange(ui::DataExchange* dx) {
  ui::DDX_Text(dx, IDC_ITER_CURRENT_DERIVATIVES, currentDerivatives);
  ui::DDX_Text(dx, IDC_ITER_PREVIOUS_DERIVATIVES, previousDerivatives);
  ui::DDX_Text(dx, IDC_ITER_PREVIOUS_FUNCTION, previousFunction);
  ui::DDX_Text(dx, IDC_ITER_NAMES, variableNames);
  ui::DDX_Text(dx, IDC_ITER_CURRENT_VALUES, currentValues);
  ui::DDX_Text(dx, IDC_ITER_PREVIOUS_VALUES, previousValues);
  ui::DDX_Text(dx, IDC_ITER_CURRENT_FUNCTION, currentFunction);
  // Eight fields are exchanged, and each control takes the field named by its identifier.
  ui::DDX_Text(dx, IDC_ITER_LOCAL, iteration);
}

void CIterForm::Update(StatModel& model, float F, int n, const float* x, const float* g, int iterationNumber) {
  (void)n;
  (void)g;  // the derivatives shown are the model's, refreshed from x
  model.TransformResults(x);
  // Before the form's controls exist, the texts are still rebuilt, but the font is not set and
  // nothing is exchanged or repainted.
  const bool built = GetDlgItem(IDC_ITER_NAMES) != nullptr;
  if (built) GetForm()->setFont(QFont("Arial", 8));
  iteration = iterationNumber;
  previousFunction = currentFunction;
  previousValues = currentValues;
  previousDerivatives = currentDerivatives;
  // %.6g keeps six significant digits, so 12345.678 is shown as 12345.7.
  currentFunction = sys::strprintf("%.6g", F);
  variableNames = "Eta\r\nBeta\r\n";
  currentValues = sys::strprintf("%.5g\r\n%.5g", model.eta, model.beta);
  currentDerivatives = sys::strprintf("%.5g\r\n%.5g", model.dAlphaWorking, model.dBetaExternal);
  for (int k = 0; k < model.NCov(); ++k) {
    const Covar& c = model.covariates[k];
    variableNames += sys::strprintf("Gamma %d\r\n", k + 1);
    currentValues += sys::strprintf("\r\n%.5g", c.gamma);
    currentDerivatives += sys::strprintf("\r\n%.5g", c.gradient);
  }
  if (built) {
    UpdateData(false);
    repaint();
  }
}
