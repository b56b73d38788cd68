#pragma once
// The band-state model of a proportional-hazards decision model, as the
// data layer fills in the missing readings of a unit's last history with
// it (BandStateModel.h): the covariates and the transition model of the
// decision model's statistical model, and the decision model's
// calculation step.

#include <memory>
#include <vector>

#include "corelib/data/BandStateModel.h"

class OptModel;
class OptModelPH;
class StatModel;
class TransitionModel;

class DecisionBandStates : public BandStateModel {
 public:
  // The band-state model of `model`; null unless it is a built
  // proportional-hazards decision model with a positive calculation step,
  // bound to a statistical model whose transition model has time
  // intervals.  It reads the models, which must outlive it.
  static std::unique_ptr<BandStateModel> Make(const OptModel* model);

  std::vector<Covar> GetCovariates() const override;
  double GetStepLength() const override { return m_step; }
  std::vector<double> GetTimeIntervals() const override;
  std::vector<double> TransitionMatrix(int interval, double length) const override;
  double StepReliability(const HyperIndex& state, double length, double age) const override;
  bool FirstMiss(const double* values, HyperIndex& state) const override;
  bool NextMiss(const double* values, HyperIndex& state) const override;
  long CountStates(const double* values, const HyperIndex& state) const override;

 private:
  DecisionBandStates(StatModel& stat, double step);

  StatModel& m_stat;
  TransitionModel& m_transitions;
  double m_step;
};
