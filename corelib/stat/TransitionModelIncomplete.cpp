// The transition-rate step of the incomplete-data model: the expected band
// moves and times in state given the band-state working table.
//
// The forward recursion (IncompleteData.h) gives, for every segment of a
// history, the posterior probability of each (start state, end state) pair
// of each step once the segment closes: backwards from the closing weights
// omega of its last step,
//
//   pi_k(i, j) = omega_k(j) a_prev,k(i) P[i][j] S_k(i, j) / D_k(j),
//   omega_{k-1}(i) = sum_j pi_k(i, j).
//
// Each pair's straight path from the representative values of i to those
// of j adds its time in every state it passes and its moves, weighted by
// pi, to the interval of its step: the expectations, given the readings,
// of the exposure and the neighbour moves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/DataLayerUi.h"
#include "corelib/stat/Gamma.h"
#include "corelib/stat/IncompleteData.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

using incomplete::Step;

// The path of one step from state i to state j: the time fraction spent in
// each state passed and the moves (from state, direction) on the way.
struct Path {
  std::vector<std::pair<int, double>> stays;
  std::vector<std::pair<int, int>> moves;
  bool skips = false;  // a move that is not to a neighbour
};

class ExpectedTransitions : public incomplete::Pass {
 public:
  ExpectedTransitions(const incomplete::StateSpace& states, const incomplete::Parameters& p, Covar* covariates,
                      const TransitionModel& model)
      : S(states),
        p(p),
        covariates(covariates),
        model(model),
        directions(2 * states.Dimensions()),
        exposure(model.NIntervals(), std::vector<double>(states.Count(), 0.0)),
        moves(model.NIntervals(), std::vector<double>(static_cast<size_t>(states.Count()) * directions, 0.0)),
        steps(model.NIntervals(), 0),
        weight(states.Count(), 0.0),
        previous(states.Count(), 0.0) {}

  void HistoryStart() override { segment.clear(); }
  void Restart(int) override { segment.clear(); }
  void StepBegin(const Step& step) override {
    ++steps[step.interval];
    longest = std::max(longest, step.t1);
    Kept& k = segment.emplace_back();
    k.t0 = step.t0;
    k.t1 = step.t1;
    k.interval = step.interval;
    k.P = step.P;
    k.exposure = p.w * step.dU;
    k.starts = *step.starts;
    k.ends = *step.ends;
    for (const int i : k.starts) k.aPrev.push_back(step.aPrev[i]);
    k.D.assign(k.ends.size(), 0.0);
  }
  void EndState(const Step&, int j, const double*, double D) override {
    Kept& k = segment.back();
    k.D[std::lower_bound(k.ends.begin(), k.ends.end(), j) - k.ends.begin()] = D;
  }
  void Close(const Step&, const double* omega, double, const double*) override;

  const incomplete::StateSpace& S;
  const incomplete::Parameters& p;
  Covar* covariates;
  const TransitionModel& model;
  const int directions;
  std::vector<std::vector<double>> exposure;  // per interval and state
  std::vector<std::vector<double>> moves;     // per interval, state x direction
  std::vector<int> steps;
  double longest = 0;

 private:
  // What the backward sweep needs of a step of the open segment.
  struct Kept {
    double t0, t1, exposure;
    int interval;
    const double* P;
    std::vector<int> starts, ends;
    std::vector<double> aPrev, D;
  };
  const Path& PathOf(int i, int j);

  std::vector<Kept> segment;
  std::vector<double> weight, previous;
  std::unordered_map<long, Path> paths;
};

void ExpectedTransitions::Close(const Step&, const double* omega, double, const double*) {
  const int count = S.Count();
  const Kept& last = segment.back();
  for (size_t y = 0; y < last.ends.size(); ++y) weight[last.ends[y]] = omega[y];
  for (auto k = segment.rbegin(); k != segment.rend(); ++k) {
    for (const int i : k->starts) previous[i] = 0;
    for (size_t y = 0; y < k->ends.size(); ++y) {
      const int j = k->ends[y];
      const double omegaJ = weight[j];
      if (omegaJ <= 0 || k->D[y] <= 0) continue;
      for (size_t x = 0; x < k->starts.size(); ++x) {
        const int i = k->starts[x];
        const double pij = k->P[static_cast<size_t>(i) * count + j];
        if (k->aPrev[x] == 0 || pij == 0) continue;
        const double pi = omegaJ * k->aPrev[x] * pij * std::exp(-k->exposure * S.Risk(i, j)) / k->D[y];
        if (pi == 0) continue;
        previous[i] += pi;
        const Path& path = PathOf(i, j);
        if (path.skips) {
          sys::MessageBox(
              "Internal error in TransitionModel::NeighborInd: a path between covariate bands\nskipped a state "
              "(two limits of one covariate crossed at once).\nThe calculation is canceled. Please report this "
              "problem.",
              sys::MB_OK | sys::MB_ICONSTOP);
          Stop();
          return;
        }
        for (const auto& [state, fraction] : path.stays)
          exposure[k->interval][state] += pi * fraction * (k->t1 - k->t0);
        for (const auto& [state, direction] : path.moves)
          moves[k->interval][static_cast<size_t>(state) * directions + direction] += pi;
      }
    }
    for (const int j : k->ends) weight[j] = 0;
    for (const int i : k->starts) weight[i] = previous[i];
  }
  for (const int i : segment.front().starts) weight[i] = 0;
  segment.clear();
}

// From the representative values r(i) to r(j) in a straight line: at each
// band limit crossed (lambda the fraction of the way) the path moves, just
// past the limit, into the state of the bands there.  Limits of several
// covariates crossed at one lambda (as between the middles of equally wide
// bands) are crossed one covariate after another, in covariate order and
// without time between: the chain moves one covariate by one band at a
// time.
const Path& ExpectedTransitions::PathOf(int i, int j) {
  const long key = static_cast<long>(i) * S.Count() + j;
  if (const auto found = paths.find(key); found != paths.end()) return found->second;
  Path& path = paths[key];
  const int n = S.Dimensions();
  std::vector<double> from(n), to(n), at(n);
  for (int k = 0; k < n; ++k) {
    from[k] = covariates[k].BRep(S.Band(i, k));
    to[k] = covariates[k].BRep(S.Band(j, k));
  }
  int current = i;
  double passed = 0, lambdaPrevious = 0;
  std::vector<int> there;
  for (;;) {
    double a = 1.5;
    for (int k = 0; k < n; ++k) {
      if (covariates[k].NBands() == 0 || to[k] == from[k]) continue;
      for (const double limit : covariates[k].Bands()) {
        const double lambda = (limit - from[k]) / (to[k] - from[k]);
        if (lambda > lambdaPrevious + 1e-7 && lambda < a) a = lambda;
      }
    }
    if (a >= 1) {
      path.stays.emplace_back(current, 1 - passed);
      return path;
    }
    const double lambda = a < 0.999995 ? a + 5e-6 : a + (1 - a) / 2;
    lambdaPrevious = lambda;
    path.stays.emplace_back(current, lambda - passed);
    passed = lambda;
    for (int k = 0; k < n; ++k) at[k] = (1 - lambda) * from[k] + lambda * to[k];
    S.Consistent(at.data(), there);
    for (int k = 0; k < n; ++k) {
      const int change = S.Band(there[0], k) - S.Band(current, k);
      if (change == 0) continue;
      const int next = current + (change > 0 ? 1 : -1) * S.Stride(k);
      const HyperIndex a1 = S.Index(current), b1 = S.Index(next);
      const int direction = model.NeighborInd(&a1, &b1);
      // Two limits of one covariate within the step past a crossing.
      if (direction < 0 || std::abs(change) > 1) {
        path.skips = true;
        return path;
      }
      path.moves.emplace_back(current, direction);
      current = next;
    }
  }
}

}  // namespace

int TransitionModel::ComputeFrequenciesMD(BinaryTable& table, int ageColumn, int eventColumn, Covar* covariates,
                                          int n) {
  incomplete::Records records;
  if (n > 0) incomplete::Load(table, ageColumn, eventColumn, covariates, n, records);
  return ComputeFrequenciesMD(records, covariates, n);
}

int TransitionModel::ComputeFrequenciesMD(const incomplete::Records& records, Covar* covariates, int n) {
  const DataLayerWaitCursor wait;
  SetCovariates(covariates, n);
  if (n <= 0 || !m_parent) return 0;
  unsigned stepsPerMaintenance = 0;
  const double delta = m_parent->GetTimeDelta(stepsPerMaintenance);
  const incomplete::Parameters p = incomplete::Parameters::External(*m_parent);
  const incomplete::StateSpace states(covariates, n, p);
  incomplete::StepMatrices matrices(*this, states);
  ExpectedTransitions pass(states, p, covariates, *this);
  const incomplete::WalkEnd end = incomplete::Walk(records, states, p, delta, matrices, pass);
  switch (end.kind) {
    case incomplete::WalkEnd::kDone:
      break;
    case incomplete::WalkEnd::kDecreasingFirstGap:
    case incomplete::WalkEnd::kDecreasingLookAhead:
      sys::MessageBox(sys::strprintf("Decreasing Working Age at %lg found in data tables.\nCalculation will be "
                                     "canceled. You have to find it and fix the\nproblem, and then start again",
                                     end.age),
                      sys::MB_OK);
      return 0;
    case incomplete::WalkEnd::kNumerical:
      NumericalError(end.message);
      return 0;
    case incomplete::WalkEnd::kStopped:
      return 0;
  }

  // The counts of every interval, as matrices over the joint states.
  const std::vector<char> sizes = Sizes();
  const std::vector<char> ones(n, 1);
  rateCounts.clear();
  exposure.clear();
  for (int i = 0; i < NIntervals(); ++i) {
    auto N = std::make_unique<HyperMatrix>(sizes, sizes);
    auto E = std::make_unique<HyperMatrix>(ones, sizes);
    for (int s = 0; s < states.Count(); ++s) {
      const HyperIndex a = states.Index(s);
      E->SetColumn(a.GetIndexArray(), pass.exposure[i][s]);
      HyperIndex b = a;
      for (int more = FirstNeighbor(&a, &b); more; more = NextNeighbor(&a, &b)) {
        const double count = pass.moves[i][static_cast<size_t>(s) * pass.directions + NeighborInd(&a, &b)];
        if (count != 0) N->Set(a, b, count);
      }
    }
    rateCounts.push_back(std::move(N));
    exposure.push_back(std::move(E));
  }
  m_steps.assign(pass.steps.begin(), pass.steps.end());
  m_longestElapsed = pass.longest;
  m_records = static_cast<std::int32_t>(records.lines);
  m_estimated = 1;
  SetChanged(1);
  return 1;
}
