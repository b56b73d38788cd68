/*
 * Holds the texts of an iteration dialog. Each Take moves the current function, values and
 * derivatives to the previous ones and formats new ones from the model. Exchange binds all seven
 * strings to their controls. Rows are eta, beta, then one gamma per covariate.
 */
#include "corelib/views/IterationTexts.h"

#include "corelib/stat/StatModel.h"
#include "corelib/views/StatDialogs.h"
#include "platform/sys/Format.h"
#include "platform/ui/DataExchange.h"

void IterationTexts::Take(const StatModel& model, const std::string& function, const char* format) {
  previousFunction = currentFunction;
  previousValues = currentValues;
  previousDerivatives = currentDerivatives;
  currentFunction = function;
  // With format "%g", pair becomes "%g\r\n%g" for eta and beta. Each covariate line then begins
  // with CRLF, so no text ends with a break.
  const std::string pair = std::string(format) + "\r\n" + format;
  const std::string line = std::string("\r\n") + format;
  variableNames = "Eta\r\nBeta\r\n";
  currentValues = sys::strprintf(pair.c_str(), model.eta, model.beta);
  currentDerivatives = sys::strprintf(pair.c_str(), model.dAlphaWorking, model.dBetaExternal);
  for (int k = 0; k < model.NCov(); ++k) {
    const Covar& c = model.covariates[k];
    variableNames += sys::strprintf("Gamma %d\r\n", k + 1);
    currentValues += sys::strprintf(line.c_str(), c.gamma);
    currentDerivatives += sys::strprintf(line.c_str(), c.gradient);
  }
}

void IterationTexts::Exchange(ui::DataExchange* dx) {
  ui::DDX_Text(dx, IDC_ITER_CURRENT_DERIVATIVES, currentDerivatives);
  ui::DDX_Text(dx, IDC_ITER_PREVIOUS_DERIVATIVES, previousDerivatives);
  ui::DDX_Text(dx, IDC_ITER_PREVIOUS_FUNCTION, previousFunction);
  ui::DDX_Text(dx, IDC_ITER_NAMES, variableNames);
  ui::DDX_Text(dx, IDC_ITER_CURRENT_VALUES, currentValues);
  ui::DDX_Text(dx, IDC_ITER_PREVIOUS_VALUES, previousValues);
  ui::DDX_Text(dx, IDC_ITER_CURRENT_FUNCTION, currentFunction);
}
