/*
 * Keeps the texts of an iteration display for one estimation step. Update brings the model's
 * values to x, records the iteration in the counter that LocalCounterShown selects, moves the
 * current texts to "previous" and rebuilds them in scientific notation.
 */
#include "corelib/stat/CDlgIter.h"

#include "corelib/stat/StatModel.h"
#include "platform/sys/Format.h"

CDlgIter::CDlgIter(int outerPass) : m_localShown(outerPass != 0), m_outerPass(outerPass) {}

void CDlgIter::Update(StatModel& model, const float* x, const float* g, int iteration, bool refresh) {
  (void)g;  // the derivatives shown are the model's, refreshed from x
  model.TransformResults(x);
  if (LocalCounterShown())
    m_local = iteration;
  else
    m_outerPass = iteration;
  previousFunction = currentFunction;
  previousValues = currentValues;
  previousDerivatives = currentDerivatives;
  currentFunction = sys::strprintf("%.8e", model.objective);
  variableNames = "Eta\r\nBeta\r\n";
  currentValues = sys::strprintf("%.5e\r\n%.5e", model.eta, model.beta);
  // Derivative lines follow the order of the names: eta, beta, then each covariate's gamma.
  currentDerivatives = sys::strprintf("%.5e\r\n%.5e", model.dAlphaWorking, model.dBetaExternal);
  for (int k = 0; k < model.NCov(); ++k) {
    const Covar& c = model.covariates[k];
    variableNames += sys::strprintf("Gamma %d\r\n", k + 1);
    currentValues += sys::strprintf("\r\n%.5e", c.gamma);
    currentDerivatives += sys::strprintf("\r\n%.5e", c.gradient);
  }
  // The texts are rebuilt on every call; m_repaints counts only the calls that ask for a refresh.
  if (refresh) ++m_repaints;
}
