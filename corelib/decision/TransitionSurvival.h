#pragma once
// The survival computations of a transition model: the covariates move
// between their bands as the Markov chain of the transition model while the
// proportional-hazards model gives the reliability of each step in each
// joint state.  Stepping both together over a window of working age gives
// the survival matrix: for every joint state a at the start of the window
// and every joint state b, the probability that a unit in a survives the
// window and is then in b.  On it rest the conditional distribution of the
// time to failure, the remaining useful life with its density samples, the
// averaging over covariates whose current band was not observed, and the
// probability intervals of the conditional reliability displays.
//
// Time advances in steps of one maintenance interval / GetMIOverCD.  With
// regular maintenance every surviving unit is put into the maintenance state
// at the start of the first step that begins at or after each maintenance
// age (the same moment as in the W/Q recursion of OptModelPH): with the
// maintenance interval a whole number of steps that is the maintenance age
// itself.  A window of more than 10 000 steps is cut after its first
// 10 000.
//
// Joint states are numbered in HyperIndex order (digit 0 fastest).  Every
// matrix returned belongs to the caller.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "corelib/data/HyperIndex.h"
#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/HyperMatrix.h"

class TransitionModel;

class TransitionSurvival {
 public:
  using Dim2 = OptModel::Dim2;
  using Curve = std::vector<Dim2>;
  // One curve per band of the display covariate.
  using CurveSet = std::vector<Curve>;
  // First: the window start, the step, the sampling period in steps (5)
  // and, once known, the mean remaining useful life; second: the survival
  // samples of the current band, 1 first, 5 steps apart.
  using DensityRecord = std::pair<std::vector<double>, std::vector<double>>;
  // The horizon, and one curve per band whose first point receives the
  // mean remaining useful life (x) and its standard deviation (y).
  using RemainingLifeRecord = std::pair<double, CurveSet>;
  using TextTable = std::vector<std::vector<std::string>>;

  // The most steps of one window.
  static constexpr long kMaxSteps = 10000;

  // The transition model must be bound to its statistical model (R needs
  // eta and beta) and outlive this object.
  explicit TransitionSurvival(const TransitionModel& transitions);

  // The number of steps into which one maintenance `interval` is cut for a
  // window of `observation` from `from` to `to`: at most a hundredth of the
  // mean history length and a quarter of the window and of the narrowest
  // time interval met, at least 2.
  long GetMIOverCD(double observation, double from, double to, double interval) const;

  // The survival matrix from `start` to `end` (the unit matrix when end is
  // not after start).  `maintenance` 1: regular maintenance every `interval`
  // (`stepsPerInterval` steps) into `maintenanceState`.
  HyperMatrix::Ptr SurvivalMatrix(int maintenance, long stepsPerInterval, double step, double start, double end,
                                  double interval, const HyperIndex& maintenanceState) const;

  // For every joint state b (a column vector), the probability of surviving
  // from `initialAge` in `initialState` to `workingAge` and being in b then.
  // An initial age of the largest finite double counts as 0.
  HyperMatrix::Ptr SurvivalVector(int maintenance, long stepsPerInterval, double step, double initialAge,
                                  double workingAge, const HyperIndex& initialState, double interval,
                                  const HyperIndex& maintenanceState) const;

  // The survival matrix averaged over the bands that the ignored covariates
  // may be in at the working age (weighted by `stateProbabilities`, or by
  // the descriptor's SurvivalVector when null) and summed over the bands
  // they end in; the sums sit on the diagonal of the ignored dimensions.
  // `survival` is not changed.
  HyperMatrix::Ptr CalWithIgnored(long stepsPerInterval, double step, const DispSurvivalDescriptor& descriptor,
                                  const HyperMatrix* survival, const HyperMatrix* stateProbabilities) const;

  // Adds to `total` the probability of surviving from the descriptor's
  // start state with the display covariate in `fromBand` to the states with
  // the display covariate in `toBand` (ignored covariates count in band 0
  // only); adds to `displayed` the part whose end states lie within the
  // displayed bands of every other known covariate.
  void CalTPSurvial(int fromBand, int toBand, const DispSurvivalDescriptor& descriptor, const HyperMatrix* survival,
                    double& total, double* displayed) const;

  // --- The conditional reliability displays ---

  // These step only the rows of the survival matrix that they read: those
  // that start with the display covariate in the one band they show and
  // the other known covariates in their current bands (the ignored ones in
  // every band, averaged with their state probabilities at the working
  // age).  A band beyond the display covariate's throws std::out_of_range.

  // The curve of the conditional distribution function of the curve band
  // (CurveBand) over the descriptor's observation window: the first point
  // (working age, 0), then about 20 samples, the last at the end of the
  // window, appended to curves[CurveBand]; the other curves are left as
  // they are.  A curve set with fewer curves than the display covariate
  // has bands throws std::out_of_range.
  void CndDistriFun(const DispSurvivalDescriptor& descriptor, CurveSet& curves) const;
  // The remaining useful life of the current band (CurrentBand) within the
  // horizon record.first: record.second is made here with one curve per
  // band of the display covariate, each with the single point (0.5, 0),
  // and the current band's point becomes its (mean, sd); its survival
  // samples go into `density` when given.  The stepping ends once the
  // mean and second moment have settled.
  void RemainingUsefulLife(const DispSurvivalDescriptor& descriptor, RemainingLifeRecord& record,
                           DensityRecord* density) const;
  // Appends the probability-of-failure table of the curve band (at most 20
  // points: the first and the last curve point and round ages between).
  static void Cal_CPFtable_Values(const CurveSet& curves, std::vector<Dim2>& table,
                                  const DispSurvivalDescriptor& descriptor);
  // The points of the conditional density: x the sample interval midpoints,
  // y the density times (number of points x 5 steps).  x and y take one
  // element per sample interval.
  static void CndDensityPoints(const DensityRecord& density, std::vector<float>& x, std::vector<float>& y);
  // The seven equal-tails intervals (table A: level, interval) and the seven
  // mean-centred intervals (table B: mean +- k sd, interval, probability) of
  // the time to failure of the current band; x are the density points.
  static void ProbabilityIntervals(const DispSurvivalDescriptor& descriptor, const DensityRecord& density,
                                   const CurveSet& remainingLife, TextTable& tableA, TextTable& tableB,
                                   const std::vector<float>& x, const std::vector<float>& y, bool percent);

 private:
  struct Space;
  struct Window;
  struct BandRows;

  // Steps `rows` (each a row of the survival matrix, one after the other)
  // over the window; after step k calls after(k) and stops when it returns
  // false.
  void StepRows(const Space& space, const Window& window, std::vector<double>& rows,
                const std::function<bool(long)>& after) const;

  const TransitionModel& m_transitions;
};
