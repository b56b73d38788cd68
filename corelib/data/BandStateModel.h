#pragma once
// The covariate-band Markov model of a proportional-hazards decision
// model, as the data layer uses it to fill in the missing readings of a
// unit's last history (TLDataBase0::FillupLHtable).  The model document
// hands it out (ModelDocument::MakeBandStateModel); the decision layer
// implements it over its decision model and the statistical model's
// transition model.
//
// A state is one band per covariate (a HyperIndex, digit i the band of
// covariate i).  States are numbered in HyperIndex counting order, digit 0
// fastest: number = sum_i digit_i * prod_{j<i} bands_j.  A missing reading
// is +infinity.

#include <vector>

#include "corelib/data/Covar.h"
#include "corelib/data/HyperIndex.h"

class BandStateModel {
 public:
  virtual ~BandStateModel() = default;

  // The covariates of the statistical model, in order: names (the columns
  // of the tables), band limits and representative values.
  virtual std::vector<Covar> GetCovariates() const = 0;
  // The decision model's calculation step: its regular maintenance
  // interval divided by its number of calculation steps (above 0).
  virtual double GetStepLength() const = 0;
  // Lower boundaries of the transition model's time intervals (ascending,
  // at least one).
  virtual std::vector<double> GetTimeIntervals() const = 0;
  // The one-step transition probabilities of time interval `interval` for
  // a step of `length`: entry [i * n + j] is the probability of moving from
  // state i to state j, n the number of states.
  virtual std::vector<double> TransitionMatrix(int interval, double length) const = 0;
  // The probability that a unit in `state` at age `age` (since the start of
  // its history) survives the next `length`.
  virtual double StepReliability(const HyperIndex& state, double length, double age) const = 0;
  // The states consistent with `values` (one per covariate, +infinity where
  // missing): FirstMiss sets `state` (sized by the band counts) to the
  // first, NextMiss steps to the next and is false after the last;
  // CountStates gives their number.
  virtual bool FirstMiss(const double* values, HyperIndex& state) const = 0;
  virtual bool NextMiss(const double* values, HyperIndex& state) const = 0;
  virtual long CountStates(const double* values, const HyperIndex& state) const = 0;
};
