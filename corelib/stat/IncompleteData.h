#pragma once
// The forward recursion of the incomplete-data model over the band-state
// working table, shared by its likelihood, its transition-rate step and its
// residuals.
//
// The hidden joint band state j of the covariates moves as the Markov chain
// of the transition model; inspections and regular maintenance make it
// known at some instants.  In normalised units (u = clock / Tbar, clock the
// time since the history's first record, z'(j) the standardised
// representative values of j) a step from clock t0 to t1 that starts in
// state i and ends in state j has the weight
//
//   P[i][j] exp(-w f(i, j) (u1^beta - u0^beta)),   w = e^alpha',
//   f(i, j) = exp(min(sum_k gamma'_k (z'_k(i) + z'_k(j))/2, 100)),
//
// the transition probability of the history's step length times the
// survival over the step with the trapezoid of the two states' covariate
// scores (the complete-data likelihood's interval term).  A history that
// ends in a failure at t1 multiplies its weight by the hazard of the end
// state,
//
//   h(j) = w beta u1^(beta-1) exp(sum_k gamma'_k zf_k(j)),
//
// with zf_k the standardised reading of covariate k at the failure, or
// z'_k(j) where the failure record does not read it.
//
// The likelihood of a history is the sum of these weights over the hidden
// paths consistent with its records.  Where the state becomes fully known
// (a start point that reads every covariate, or the state after a regular
// maintenance) the sum factorises: the history is cut there into segments,
// each computed by a scaled forward recursion
//
//   D_j = sum_i a_prev(i) P[i][j] S(i, j),   a_new(j) = D_j / c,
//   g = sum_j a_new(j),                      c = g of the step before,
//
// whose totals g multiply to the segment's likelihood.  A segment closes at
// its last step with the posterior weights omega_j of its end states; the
// passes turn the recursion into the log-likelihood and its derivatives,
// the expected transitions, or the expected cumulative hazard.
//
// Records: a history starts at the first record after a record of code 1 or
// 100; its step length s = min(first positive gap, the likelihood step
// Delta) is used for the transition probabilities of all its steps; records
// at one working age are taken together (an end record among them ends the
// history; otherwise the last of them starts the next step, and when it is
// fully observed the step ends in the states of the one before it, as after
// a regular maintenance).  Code 10 counts as an ordinary record.

#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corelib/data/Covar.h"
#include "corelib/data/HyperIndex.h"

class BinaryTable;
class HyperMatrix;
class StatModel;
class TransitionModel;

namespace incomplete {

// The band-state working table read into memory, one entry per record.
struct Records {
  int covariates = 0;
  std::vector<double> age;
  std::vector<int> code;       // event codes; 10 is read as 0
  std::vector<double> values;  // `covariates` per record, +infinity missing
  long lines = 0;              // the table's record counter after reading

  std::size_t Size() const { return age.size(); }
  // Null for a table without covariates (no offset on a null pointer).
  const double* Values(std::size_t r) const { return values.empty() ? nullptr : values.data() + r * covariates; }
};

// Reads every record of `table` from its first one (each covariate from its
// band-state column, or its own column when it has none), then closes and
// reopens the table.  False when the table is not open.
bool Load(BinaryTable& table, int timeColumn, int eventColumn, const Covar* covariates, int n, Records& out);

// What an estimation keeps from pass to pass: the band-state records, read
// once when it begins, and the point whose value and gradient the last
// likelihood pass formed (a value costs the gradient with it).
struct Fit {
  Records records;
  bool evaluated = false;
  double alpha = 0, beta = 0;
  std::vector<double> gammas;
  double dAlpha = 0, dBeta = 0;
  std::vector<double> dGammas;
};

// The parameters of a pass in the minimiser's normalised units.
struct Parameters {
  double w = 1;  // e^alpha'
  double beta = 1;
  double tbar = 1;
  bool shapeEstimated = true;
  std::vector<double> gamma;  // gamma'
  std::vector<double> mean, sd;

  // At the minimiser's current point (the working parameters).
  static Parameters Working(const StatModel& model);
  // At the model's external estimates eta, beta, gamma.
  static Parameters External(const StatModel& model);
};

// The joint band states, numbered sum_k band_k stride_k (covariate 0
// fastest, as HyperIndex counts), with their representative and
// standardised values.
class StateSpace {
 public:
  StateSpace(Covar* covariates, int n, const Parameters& p);

  int Count() const { return m_count; }
  int Dimensions() const { return m_n; }
  // Standardised representative values z'_k of state s, k = 0..n-1.
  const double* Z(int s) const { return m_z.data() + static_cast<std::size_t>(s) * m_n; }
  // sum_k gamma'_k z'_k(s).
  double Score(int s) const { return m_score[s]; }
  // The trapezoid covariate factor of a step from i to j,
  // exp(min((Score(i) + Score(j))/2, 100)).
  double Risk(int i, int j) const {
    if (Capped(i, j)) return kRiskCap;
    const double risk = m_halfRisk[i] * m_halfRisk[j];
    // Scores so far apart that a half overflows: the factor at once.
    return std::isfinite(risk) ? risk : std::exp((m_score[i] + m_score[j]) / 2);
  }
  bool Capped(int i, int j) const { return m_score[i] + m_score[j] > 200; }
  // The states consistent with a reading (+infinity leaves a covariate
  // free), in counting order.
  void Consistent(const double* values, std::vector<int>& out) const;
  bool FullyObserved(const double* values) const;
  // The band index of every covariate of state s.
  HyperIndex Index(int s) const;
  int Number(const HyperIndex& index) const;
  int Band(int s, int k) const { return (s / m_strides[k]) % m_sizes[k]; }
  int Stride(int k) const { return m_strides[k]; }
  int Size(int k) const { return m_sizes[k]; }
  const std::vector<int>& Sizes() const { return m_sizes; }

 private:
  int m_n;
  int m_count = 1;
  std::vector<int> m_sizes, m_strides;
  std::vector<std::vector<double>> m_limits;
  static const double kRiskCap;
  std::vector<double> m_z, m_score, m_halfRisk;  // m_halfRisk: exp(score / 2)
};

// One step of the recursion as the passes see it.
struct Step {
  double t0 = 0, t1 = 0;  // clocks of the start and the end point
  int interval = 0;       // of the transition model, by t0
  const double* P = nullptr;  // dense transition probabilities of the history's step length
  double u0 = 0, u1 = 0;      // t0 / Tbar, t1 / Tbar
  double dU = 0;              // u1^beta - u0^beta
  double dLU = 0;             // d/dbeta of dU
  double dL2U = 0;            // d2/dbeta2 of dU
  const std::vector<int>* starts = nullptr;  // C(start point)
  const std::vector<int>* ends = nullptr;    // C(end point)
  const double* aPrev = nullptr;             // forward weights over the states
  double c = 0;                              // the normaliser
  int endCode = 0;  // the code of the end point when it ends the history, else 0
  // The end record's readings, standardised (failure steps only; +infinity
  // where the record does not read a covariate).
  const double* failureZ = nullptr;
};

// What a pass does with the recursion.  Every hook may call Stop().
class Pass {
 public:
  virtual ~Pass() = default;
  virtual void HistoryStart() {}
  // The start point is fully observed: a new segment begins in state j0.
  virtual void Restart(int j0) { static_cast<void>(j0); }
  // The step continues the segment of the step before.
  virtual void Carry() {}
  virtual void StepBegin(const Step& step) { static_cast<void>(step); }
  // End state j: m[x] = a_prev(i) P[i][j] S(i, j) for i = (*step.starts)[x],
  // D their sum (> 0).
  virtual void EndState(const Step& step, int j, const double* m, double D) {
    static_cast<void>(step), static_cast<void>(j), static_cast<void>(m), static_cast<void>(D);
  }
  // The segment ends after `step` with the posterior weights omega[x] of
  // the states (*step.ends)[x] (summing to 1); logLikelihood is the log of
  // its likelihood (normalised units); a failure passes h(j) in `hazard`.
  virtual void Close(const Step& step, const double* omega, double logLikelihood, const double* hazard) {
    static_cast<void>(step), static_cast<void>(omega), static_cast<void>(logLikelihood), static_cast<void>(hazard);
  }
  // The history ended with its end record `code` (0 when the table ended
  // inside it); `stepped` whether any step reached its end.
  virtual void HistoryEnd(int code, bool stepped) { static_cast<void>(code), static_cast<void>(stepped); }

  void Stop() { m_stopped = true; }
  bool Stopped() const { return m_stopped; }

 private:
  bool m_stopped = false;
};

// The transition probabilities exp(Q_i t) of steps of length t in time
// interval i, from the grouped rates Q_i that the transition model holds
// when they are made, each computed once.
class StepMatrices {
 public:
  StepMatrices(const TransitionModel& transitions, const StateSpace& states);

  // Whether `transitions` still holds the rates these come from, over the
  // same states.
  bool Matches(const TransitionModel& transitions, const StateSpace& states) const;
  const std::vector<double>& Bounds() const { return m_bounds; }
  // The interval of a clock: the last whose lower bound is at or below it.
  int IntervalOf(double clock) const;
  // The dense matrix of interval i and step length t.  `keep`: kept for
  // the matrices' life, else until DropTransient.  Throws HyperMatrixError.
  const double* Of(int interval, double t, bool keep);
  void DropTransient() { m_transient.clear(); }

 private:
  const TransitionModel* m_transitions;
  std::vector<int> m_sizes;
  std::vector<double> m_bounds;
  std::vector<std::vector<double>> m_rates;  // dense grouped rates per interval
  std::map<std::pair<int, double>, std::vector<double>> m_kept, m_transient;
};

// A matrix over joint states of the band counts `sizes` (covariate 0
// fastest) as a dense row-major array.
std::vector<double> Dense(const HyperMatrix& m, const std::vector<int>& sizes);

// Where a walk ended.
struct WalkEnd {
  enum Kind { kDone, kStopped, kDecreasingFirstGap, kDecreasingLookAhead, kNumerical } kind = kDone;
  double age = 0;       // the record whose age decreased
  std::string message;  // of a numerical failure
};

// Walks the records history by history and runs the recursion for `pass`
// with the likelihood step `delta`.
WalkEnd Walk(const Records& records, const StateSpace& states, const Parameters& p, double delta,
             StepMatrices& matrices, Pass& pass);

}  // namespace incomplete
