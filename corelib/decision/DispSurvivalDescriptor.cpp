/*
 * Binds a survival display to a transition model, resets its bands for each covariate and picks
 * the band the curves are drawn for. CurveBand and CurrentBand use at(), which throws for the
 * default display index -1 or for an unbound model.
 */
#include "corelib/decision/DispSurvivalDescriptor.h"

#include "corelib/stat/TransitionModel.h"

void DispSurvivalDescriptor::SetModel(TransitionModel* transitions) {
  model = transitions;
  displayIndex = 0;
  const HyperIndex states = transitions ? transitions->GetHyperIndex() : HyperIndex();
  const int n = states.Depth();
  ignored.assign(n, true);
  fromBand.assign(n, 0);
  lowBand.assign(n, 0);
  highBand.resize(n);
  // A maximum state of 3 gives highest band 2.
  for (int c = 0; c < n; ++c) highBand[c] = static_cast<signed char>(states.GetMaxState(static_cast<unsigned char>(c)) - 1);
  initialState = states;
  maintenanceState = states;
}

int DispSurvivalDescriptor::CurveBand() const {
  if (displayIndex >= 0 && displayIndex < static_cast<int>(ignored.size()) && ignored[displayIndex]) return 0;
  return fromBand.at(displayIndex);
}
