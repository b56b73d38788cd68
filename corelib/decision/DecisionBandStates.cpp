/*
 * Adapts a proportional-hazards decision model to the band-state interface that the data layer
 * uses to fill in a unit's missing readings. Make checks the model and then builds the adapter.
 * The adapter keeps references to the statistical model and its transition model, plus the
 * calculation step. Every later query is passed on to that transition model, and TransitionMatrix
 * also flattens the result into a plain row-major vector.
 */
#include "corelib/decision/DecisionBandStates.h"

#include <cmath>

#include "corelib/decision/OptModelPH.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"

// Every rejection returns null rather than throwing: a model that is not an OptModelPH, fails
// Valid or has no statistical model; a step that is zero, negative, NaN (the !(step > 0) form
// catches NaN) or infinite; or a transition model without intervals.
std::unique_ptr<BandStateModel> DecisionBandStates::Make(const OptModel* model) {
  const auto* ph = dynamic_cast<const OptModelPH*>(model);
  if (!ph || !Valid(ph) || !ph->GetStatModel()) return nullptr;
  const double step = ph->GetCalculationStep();
  if (!(step > 0) || !std::isfinite(step)) return nullptr;
  StatModel& stat = *ph->GetStatModel();
  if (stat.GetTransitionModel().NIntervals() < 1) return nullptr;
  // The constructor is private, so make_unique cannot reach it; the new object is wrapped at once.
  return std::unique_ptr<BandStateModel>(new DecisionBandStates(stat, step));
}

DecisionBandStates::DecisionBandStates(StatModel& stat, double step)
    : m_stat(stat), m_transitions(stat.GetTransitionModel()), m_step(step) {}

std::vector<Covar> DecisionBandStates::GetCovariates() const {
  return std::vector<Covar>(m_stat.Covariates(), m_stat.Covariates() + m_stat.NCov());
}

std::vector<double> DecisionBandStates::GetTimeIntervals() const { return m_transitions.GetTimeIntervals(); }

// Flattens the probability hyper-matrix for `interval` over `length` into n*n doubles, with row i
// and column j at i*n+j, where n is the joint state count. Rows and columns both walk the states
// in HyperIndex increment order from the first index.
std::vector<double> DecisionBandStates::TransitionMatrix(int interval, double length) const {
  const HyperMatrix::Ptr P = m_transitions.ProbabilityFromDensity(interval, length);
  const HyperIndex first = m_transitions.GetHyperIndex();
  const long n = first.StateCount();
  std::vector<double> matrix(static_cast<std::size_t>(n * n));
  HyperIndex row = first;
  for (long i = 0; i < n; ++i, ++row) {
    HyperIndex column = first;
    for (long j = 0; j < n; ++j, ++column) matrix[static_cast<std::size_t>(i * n + j)] = P->Get(row, column);
  }
  return matrix;
}

// Passes the state's index array with `length` and `age` to the transition model's R, with 0 as
// its first and fourth arguments.
double DecisionBandStates::StepReliability(const HyperIndex& state, double length, double age) const {
  return m_transitions.R(0, state.GetIndexArray(), length, 0, age);
}

bool DecisionBandStates::FirstMiss(const double* values, HyperIndex& state) const {
  return m_transitions.FirstMiss(values, state);
}

bool DecisionBandStates::NextMiss(const double* values, HyperIndex& state) const {
  return m_transitions.NextMiss(values, state);
}

long DecisionBandStates::CountStates(const double* values, const HyperIndex& state) const {
  return m_transitions.CountStates(values, state);
}
