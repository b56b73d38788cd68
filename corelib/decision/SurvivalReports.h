#pragma once
// The drawings of the survival computations (TransitionSurvival): the
// graph of the conditional distribution function, the conditional density
// graph, the conditional density report with its probability intervals,
// and the survival report (the survival probability matrix of one window,
// or the conditional reliability of the current band with its table of
// probabilities of failure and, on request, the remaining useful life).
//
// A report is one column of elements under a Vis2Tools root, which the
// report view cuts into pages; the caller owns every drawing returned.

#include <memory>
#include <utility>
#include <vector>

#include "corelib/decision/TransitionSurvival.h"
#include "platform/draw/Geometry.h"

class Vis2Tools;

class SurvivalReports {
 public:
  using CurveSet = TransitionSurvival::CurveSet;
  using DensityRecord = TransitionSurvival::DensityRecord;
  using RemainingLifeRecord = TransitionSurvival::RemainingLifeRecord;
  // (this unit's number, the count) of a report among several.
  using Counter = std::pair<int, int>;

  // The transition model must be bound to its statistical model and
  // outlive this object.
  explicit SurvivalReports(const TransitionModel& transitions);

  // Computes the distribution curves of every band of the display
  // covariate over the descriptor's window into `curves` and returns the
  // graph of the curve band's.  std::out_of_range when that band lies
  // beyond the curves.  `wide` places the labels for a wider left margin.
  std::unique_ptr<Vis2Tools> GraphCndDistriFun(const draw::Size& size, const DispSurvivalDescriptor& descriptor,
                                               CurveSet& curves, const char* timeUnit, bool wide) const;
  // The same graph of curves computed before (by GraphCndDistriFun or
  // SurvivalReport for the same descriptor).
  static std::unique_ptr<Vis2Tools> GraphOfCndDistriFun(const draw::Size& size, const DispSurvivalDescriptor& descriptor,
                                                        const CurveSet& curves, const char* timeUnit, bool wide);
  // The conditional density graph of the density record's samples; with
  // `fill` the density points are first computed into x and y (sized by
  // the caller to the number of samples less one), else they are used as
  // they are.  The mean remaining useful life is marked by a dashed line.
  static std::unique_ptr<Vis2Tools> GraphDisCndDensity(const draw::Size& size, const DensityRecord& density,
                                                       std::vector<float>& x, std::vector<float>& y,
                                                       const char* timeUnit, bool fill, bool wide);
  // The conditional density report: heading, settings, the states of the
  // covariates, the density graph and the equal-tails and mean-centred
  // probability intervals of the time to failure.  The counters show only
  // when both are given.
  std::unique_ptr<Vis2Tools> CndDensityFunReport(const char* project, const char* model, const char* description,
                                                 const char* timeUnit, const DispSurvivalDescriptor& descriptor,
                                                 const DensityRecord& density, const RemainingLifeRecord& remainingLife,
                                                 const Counter* unitCounter, const Counter* totalCounter,
                                                 const char* counterLabel) const;
  // The survival report: with `survivalProbabilities` the survival
  // probability matrix of the descriptor's window (an asterisk where a
  // starting state carries no probability), else the conditional
  // reliability of the curve band with its probabilities of failure and,
  // with `remainingLife` (its horizon set by the caller), the remaining
  // useful life, whose survival samples go into `density` when given; the
  // distribution curves it computed go into `distribution` when given, for
  // a graph of them beside the report.
  std::unique_ptr<Vis2Tools> SurvivalReport(const DispSurvivalDescriptor& descriptor, const char* project,
                                            const char* model, const char* description, const char* timeUnit,
                                            bool survivalProbabilities, RemainingLifeRecord* remainingLife,
                                            const Counter* unitCounter, const Counter* totalCounter,
                                            const char* counterLabel, DensityRecord* density,
                                            CurveSet* distribution = nullptr) const;

 private:
  const TransitionModel& m_transitions;
  TransitionSurvival m_survival;
};
