#pragma once
// Fitted models for the decision-model tests, set up by hand: a Weibull
// proportional-hazards model with banded covariates and a transition model
// whose generator is given over the joint states.

#include <memory>
#include <string>
#include <vector>

#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"

namespace decision_testing {

struct CovariateSpec {
  std::string name;
  std::vector<double> limits;  // band lower limits
  double gamma = 0;
};

// eta, beta, the covariates and the mean history length; `generator` is the
// rate matrix over the joint states in HyperIndex order (digit 0 fastest),
// empty for no movement.
std::unique_ptr<StatModel> MakeStatModel(double eta, double beta, const std::vector<CovariateSpec>& covariates,
                                         double meanHistoryLength,
                                         const std::vector<std::vector<double>>& generator = {});

// A proportional-hazards decision model bound to `stat`: basic cost C, K,
// inspection interval, regular maintenance (not entered: 100 x Tbar),
// initial and maintenance states all digits 0.
std::unique_ptr<OptModelPH> MakeDecisionModel(StatModel& stat, double C, double K, double inspection,
                                              double maintenance = 0);

// Binds `model` to a plain Weibull `stat`: age replacement, basic cost C, K.
void SetUpAgePolicy(OptModelSW& model, StatModel& stat, double C, double K);

// Numerical integral of f over [a, b] (adaptive Simpson).
template <class F>
double Integrate(F f, double a, double b, double tolerance = 1e-10);

// The minimum of f over [a, b] by golden-section search (f unimodal).
template <class F>
double Minimise(F f, double a, double b, double tolerance = 1e-10);

}  // namespace decision_testing

#include "corelib/decision/tests/DecisionFixture.inl"
