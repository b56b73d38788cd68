/*
 * Builds the proportional-hazards decision model: for a threshold d on the hazard it runs a
 * step-by-step recursion over every covariate state, with a Weibull hazard scaled by the state's
 * score within a step and the transition matrices moving units between states between steps,
 * giving the expected uptime W and failure probability Q until replacement. SetupReplacementTimes
 * must run before WQFunctions, whose remainders read the per-state replacement ages and step
 * counts it fills. Create runs Limits for the mean time to failure, then a fixed-point search on d
 * and three grids of thresholds, and stores the optimum and sorted W and Q tables; W, Q, CostPrev
 * and CostFail interpolate those tables for the graphs. KeepRun lets every recursion of one build
 * share the same transition matrices, and Serialize writes the tables and per-state columns and
 * checks loaded shapes against the covariate bands.
 */
#include "corelib/decision/OptModelPH.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numeric>

#include "corelib/data/DataLayerUi.h"
#include "corelib/data/Progress.h"
#include "corelib/data/VectorState.h"
#include "corelib/decision/StepCounting.h"
#include "corelib/stat/Gamma.h"
#include "corelib/stat/StatModel.h"
#include "platform/serial/Archive.h"
#include "platform/serial/ArchiveException.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

// The serial schema number matches the m_version that loading sets at the end of Serialize.
IMPLEMENT_SERIAL(OptModelPH, OptModel, 3)

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// The cumulative hazard above which the reliability of a step is taken as 0
// (its logarithm reaches 5.5).
const double kHazardCut = std::exp(5.5);

// Ten-point Gauss-Legendre nodes and weights on (-1, 1), symmetric pairs.
constexpr double kNodes[5] = {0.1488743389, 0.4333953941, 0.6794095682, 0.8650633666, 0.9739065285};
constexpr double kWeightsGiven[5] = {0.2955242247, 0.2692667193, 0.2190863625, 0.1494513491, 0.0666713443};

struct Weights {
  double w[5];
  Weights() {
    for (int i = 0; i < 5; ++i) w[i] = kWeightsGiven[i];
    // The first weight makes the sum exactly 1.
    w[0] = 1 - (w[1] + w[2] + w[3] + w[4]);
  }
};
// Built once at static initialisation, before any recursion reads the weights.
const Weights kWeights;

// (1 + v)^beta - 1 as the binomial series sum_j c_j v^j, for 0 <= v <= 1/8:
// the cumulative hazard from age a to a + u is H(a) ((1 + u/a)^beta - 1),
// so once the age is 8 steps a step's hazards cost a few multiply-adds
// instead of three calls of the mathematical library per node.
struct BinomialSeries {
  static constexpr double kLargest = 0.125;
  static constexpr int kMaxTerms = 80;
  double c[kMaxTerms + 1];
  int terms = 0;
  double beta;

  // c_j is beta (beta - 1) ... (beta - j + 1) / j!, the generalised binomial coefficient; for beta
  // = 2 it gives c = 1, 2, 1, 0, 0, ..., and the series is then exact.
  explicit BinomialSeries(double b) : beta(b) {
    c[0] = 1;
    for (int j = 1; j <= kMaxTerms; ++j) c[j] = c[j - 1] * (beta - j + 1) / j;
  }
  // The terms for arguments up to v: beyond j > beta the terms fall by v at
  // least, and the first one left out is below 5e-18 of the sum.  False
  // when v is too large or more than kMaxTerms terms would be needed.
  bool Prepare(double v) {
    if (!(v >= 0 && v <= kLargest)) return false;
    double power = 1;  // v^j
    for (int j = 1; j < kMaxTerms; ++j) {
      power *= v;
      // Only terms past j = beta are tested, since before that the coefficients can still grow;
      // with beta = 2, c[3] = 0 ends the search at two terms.
      if (j >= beta && std::fabs(c[j + 1]) * power <= 5e-18 * beta) {
        terms = j;
        return true;
      }
    }
    return false;
  }
  // Horner's scheme from the highest kept coefficient down to c_1, times v, leaves out the
  // constant 1 and so gives (1 + v)^beta - 1.
  double operator()(double v) const {
    double sum = c[terms];
    for (int j = terms - 1; j >= 1; --j) sum = sum * v + c[j];
    return sum * v;
  }
};

// The reliability, the failure probability and the expected uptime of one
// full step for every state at once, as power series in the state's
// covariate score psi.  With H(u) the cumulative hazard of a unit score
// from the start of the step and u_i the quadrature nodes,
//   exp(-psi H(dt))             = sum_m (-H(dt))^m / m! psi^m,
//   dt/2 sum_i w_i exp(-psi H(u_i)) = sum_m (-1)^m / m! (dt/2 sum_i w_i H(u_i)^m) psi^m,
// so a step costs a few multiply-adds per state instead of eleven
// exponentials.  The series are used while psi H(dt) <= kLimit; their
// degree is chosen so that the first term left out is below 5e-18 of the
// failure probability (and so of every value), the exponentials' own
// precision.
struct StepSeries {
  static constexpr double kLimit = 0.5;
  static constexpr int kMaxDegree = 20;
  // -1: no series (shape 1, whose uptime has a closed form).
  int degree = -1;
  // States whose psi exceeds this take the exponentials.
  double psiLimit = 0;
  double survive[kMaxDegree + 1], fail[kMaxDegree + 1], tau[kMaxDegree + 1];

  void Prepare(const double* G, double Gdt, double half, double psiMax) {
    // x is the largest psi H(dt) the series must cover; when the largest score stays within kLimit
    // every state uses the series, else psiLimit caps the score that may.
    const double x = std::min(psiMax * Gdt, kLimit);
    psiLimit = psiMax * Gdt <= kLimit ? kInf : kLimit / Gdt;
    double u = 1;  // x^m / (m + 1)!
    degree = 0;
    // After the loop u = x^degree / (degree + 1)!; for x = 0.5 it first drops below 5e-18 at
    // degree 15.
    while (degree < kMaxDegree && u > 5e-18) {
      ++degree;
      u *= x / (degree + 1);
    }
    // powers[i] holds G[i]^m during the m loop, so each tau term is the quadrature of H(u)^m over
    // the step.
    double powers[10];
    std::fill(powers, powers + 10, 1.0);
    double c = 1;  // (-1)^m / m!
    for (int m = 0; m <= degree; ++m) {
      survive[m] = m == 0 ? 1 : survive[m - 1] * -Gdt / m;
      // fail is 1 - survive term by term: 0 at m = 0 and -survive[m] above it.
      fail[m] = m == 0 ? 0 : -survive[m];
      double sum = 0;
      for (int i = 0; i < 5; ++i) sum += kWeights.w[i] * (powers[2 * i] + powers[2 * i + 1]);
      tau[m] = c * sum * half;
      for (int i = 0; i < 10; ++i) powers[i] *= G[i];
      c /= -(m + 1);
    }
  }

  // The three values of every state from its score psi.
  void Evaluate(const double* psi, long n, double* S, double* F, double* T) const {
    // The three polynomials in psi are evaluated together by Horner's scheme, one pass over the
    // states per degree.
    std::fill(S, S + n, survive[degree]);
    std::fill(F, F + n, fail[degree]);
    std::fill(T, T + n, tau[degree]);
    for (int m = degree - 1; m >= 0; --m) {
      const double cs = survive[m], cf = fail[m], ct = tau[m];
      for (long s = 0; s < n; ++s) {
        S[s] = S[s] * psi[s] + cs;
        F[s] = F[s] * psi[s] + cf;
        T[s] = T[s] * psi[s] + ct;
      }
    }
  }
};

}  // namespace

// What every W/Q recursion of one calculation step uses: the transition
// matrix of a step of every time interval of the transition model, dense
// over the states.
struct OptModelPH::Run {
  double dt = 0;
  // One dense n-by-n row-major matrix per time interval of the transition model, for a step of
  // length dt.
  std::vector<std::shared_ptr<const std::vector<double>>> P;
  std::vector<double> bounds;

  // bounds are the interval limits in age; IntervalOf maps an age to the matrix index.
  int IntervalOf(double age) const { return step_counting::IntervalOf(bounds, age); }
};

OptModelPH::OptModelPH(unsigned char version) : OptModel(version) {}

std::shared_ptr<const OptModelPH::Run> OptModelPH::MakeRun() const {
  auto run = std::make_shared<Run>();
  run->dt = m_dt;
  const TransitionModel& transitions = m_statModel->GetTransitionModel();
  run->bounds = transitions.GetTimeIntervals();
  // The transition model keeps them for every unit's decision.
  for (int i = 0; i < std::max(1, transitions.NIntervals()); ++i)
    run->P.push_back(transitions.DenseProbabilities(i, m_dt));
  return run;
}

// Only the outermost KeepRun builds and later drops the run; nested ones find m_run set and leave
// it. Without a statistical model, states or a positive dt nothing is built and each recursion
// makes its own matrices.
OptModelPH::KeepRun::KeepRun(OptModelPH& model) : m_model(model), m_owner(!model.m_run) {
  if (m_owner && model.m_statModel && model.StateCount() > 0 && model.m_dt > 0) model.m_run = model.MakeRun();
}

OptModelPH::KeepRun::~KeepRun() {
  if (m_owner) m_model.m_run.reset();
}

OptModelPH::~OptModelPH() = default;

void OptModelPH::SetStatModel(StatModel* model) {
  OptModel::SetStatModel(model);
  m_currentValues.assign(model ? model->NCov() : 0, 0.0);
  // The per-state tables are sized after PrepareStates, which sets the state count.
  PrepareStates();
  const size_t n = m_z.size();
  m_T.assign(n, 0.0);
  m_E.assign(n, 0.0);
  m_Rm.assign(n, 0.0);
}

void OptModelPH::PrepareStates() {
  m_sizes.clear();
  m_z.clear();
  m_psi.clear();
  if (!m_statModel) return;
  for (int i = 0; i < m_statModel->NCov(); ++i)
    m_sizes.push_back(static_cast<char>(m_statModel->Covariates()[i].NBands()));
  HyperIndex state = GetHyperIndex();
  // Every combination of covariate bands is visited, storing its log score z and psi = exp(z) at
  // the same index.
  for (; state.InLimits(); ++state) {
    m_z.push_back(m_statModel->LogPsi(state.GetIndexArray()));
    m_psi.push_back(std::exp(m_z.back()));
    // An index of depth 0 stands for the single state of a model without covariates, so the loop
    // stops after it.
    if (state.Depth() == 0) break;
  }
}

HyperIndex OptModelPH::GetHyperIndex() const {
  if (!m_statModel || m_statModel->NCov() == 0) return HyperIndex();
  std::vector<char> sizes;
  for (int i = 0; i < m_statModel->NCov(); ++i) sizes.push_back(static_cast<char>(m_statModel->Covariates()[i].NBands()));
  return HyperIndex(sizes);
}

void OptModelPH::SetHyperIndex(const HyperIndex& state) {
  if (&state != &m_maintenanceState) m_maintenanceState = state;
}

long OptModelPH::StateNumber(const HyperIndex& state) const {
  // A mixed-radix number with the first covariate as the lowest digit: sizes {3, 2} and bands (2,
  // 1) give 2 + 1 * 3 = 5.
  long number = 0, stride = 1;
  for (size_t i = 0; i < m_sizes.size() && i < state.Depth(); ++i) {
    number += state.GetState(static_cast<unsigned char>(i)) * stride;
    stride *= m_sizes[i];
  }
  return number;
}

double OptModelPH::MeanHistoryLength() const { return m_statModel ? m_statModel->meanHistoryLength : 0; }

void OptModelPH::SetRegularMaintenance(double interval, bool entered) {
  m_maintEntered = entered ? 1 : 0;
  const double tbar = MeanHistoryLength();
  // Without an entered interval maintenance is pushed to 100 mean history lengths.
  m_maintInterval = entered ? interval : 100 * tbar;
  double steps = 2;
  // The step count is the largest of 2, 100 steps per mean history length and 2 per inspection
  // interval, capped at the int32 range. Example: mean history 10, interval 5, inspection 1 gives
  // max(2, 50, 10) = 50 steps and dt = 0.1.
  if (tbar > 0) steps = std::max(steps, m_maintInterval * 100 / tbar);
  if (m_inspInterval > 0) steps = std::max(steps, m_maintInterval * 2 / m_inspInterval);
  m_stepsPerInterval = static_cast<std::int32_t>(std::min(std::ceil(steps), 2147483647.0));
  m_dt = m_maintInterval / m_stepsPerInterval;
}

// --- Hazard ---

double OptModelPH::HazardF(double t, double z) const {
  if (m_beta == 1) return std::exp(z) / m_eta;
  if (m_beta > 1 && t == 0) return 0;
  // The hazard (beta / eta) (t / eta)^(beta - 1) e^z is formed in logarithms; a shape of 1 gives a
  // constant and a rising hazard is 0 at age 0.
  return std::exp(std::log(m_beta / m_eta) + (m_beta - 1) * std::log(t / m_eta) + z);
}

double OptModelPH::logHazardF(double t, double z) const {
  if (m_beta == 1) return z - std::log(m_eta);
  return (m_beta - 1) * std::log(t / m_eta) + std::log(m_beta / m_eta) + z;
}

double OptModelPH::GetMinZ() const {
  double z = 0;
  if (!m_statModel) return z;
  for (int i = 0; i < m_statModel->NCov(); ++i) {
    Covar& c = m_statModel->Covariates()[i];
    if (c.NBands() == 0) continue;
    // A positive coefficient takes the lowest band value and a negative one the representative of
    // the highest band, so each term takes its smallest value.
    z += c.gamma * (c.gamma > 0 ? c.Band(0) : c.BRep(c.NBands() - 1));
  }
  return z;
}

double OptModelPH::GetMaxZ() const {
  double z = 0;
  if (!m_statModel) return z;
  for (int i = 0; i < m_statModel->NCov(); ++i) {
    Covar& c = m_statModel->Covariates()[i];
    if (c.NBands() == 0) continue;
    z += c.gamma * (c.gamma < 0 ? c.Band(0) : c.BRep(c.NBands() - 1));
  }
  return z;
}

double OptModelPH::LogPsiOf(const HyperIndex& state) const {
  if (!m_statModel || state.Depth() == 0) return 0;
  return m_statModel->LogPsi(state.GetIndexArray());
}

double OptModelPH::GetdByKMin() const {
  // When a step is longer than the minimum preventive age the initial state's score is used, else
  // the lowest score over all bands; the result is the hazard at that age.
  const double z = m_dt > m_minPrev ? LogPsiOf(m_initialState) : GetMinZ();
  return HazardF(m_minPrev, z);
}

double OptModelPH::GetdByKMax() const {
  // The upper end is capped at 100 mean history lengths; the log hazards are compared with the log
  // of the cap so that a huge hazard never overflows.
  const double top = 100 * MeanHistoryLength();
  if (m_beta > 1) return top;
  double L;
  if (m_beta == 1)
    L = GetMaxZ() - std::log(m_eta);
  else if (m_dt > m_minPrev)
    L = std::max(logHazardF(m_minPrev, LogPsiOf(m_initialState)), logHazardF(m_dt, GetMaxZ()));
  else
    L = logHazardF(m_minPrev, GetMaxZ());
  return L >= std::log(top) ? top : std::exp(L);
}

double OptModelPH::ReplacementTime(double d, double z) const {
  if (!m_statModel || m_statModel->NCov() == 0)
    return std::exp((m_beta * std::log(m_eta) + std::log(d / m_beta)) / (m_beta - 1));
  // A shape of 1 has a constant hazard: a state already at or above the threshold is replaced at
  // once, any other never within kNever inspections.
  if (m_beta == 1) return z >= std::log(m_eta * d) ? 0 : m_inspInterval * kNever;
  return std::exp((m_beta * std::log(m_eta) + std::log(d / m_beta) - z) / (m_beta - 1));
}

double OptModelPH::SetupReplacementTimes(double d, double start) {
  // Without covariates the single replacement age is returned and the per-state tables are not
  // touched.
  if (!m_statModel || m_statModel->NCov() == 0) return m_beta <= 1 ? m_eta * 100 : ReplacementTime(d, 0);
  const size_t n = m_z.size();
  m_T.assign(n, 0.0);
  m_E.assign(n, 0.0);
  m_Rm.assign(n, 0.0);
  for (size_t s = 0; s < n; ++s) {
    double& T = m_T[s];
    double& E = m_E[s];
    double& R = m_Rm[s];
    // DBL_MAX means no preventive replacement: the horizon is 100 mean history lengths past
    // `start`.
    if (d == DBL_MAX) {
      if (m_beta >= 1) {
        T = 100 * MeanHistoryLength() + start;
        E = T / m_dt;
      }
    } else if (m_beta == 1) {
      if (d > 0 && m_z[s] < std::log(m_eta * d)) {
        T = m_inspInterval * kNever;
        E = kNever;
      }
    } else if (d > 0) {
      T = ReplacementTime(d, m_z[s]);
      if (start > T) {
        E = -1;
      } else {
        // E counts whole steps before the replacement and R keeps the rest: T = 5.25, start 0 and
        // dt = 0.5 give E = 10 and R = 0.25. A start past T marks the state with E = -1.
        const double h = (T - start) / m_dt;
        if (h > 2147483647.0) {
          E = 2147483647.0;
        } else {
          E = std::trunc(h);
          if (m_beta > 1) R = (T - start) - E * m_dt;
        }
      }
    } else if (m_beta < 1) {
      T = m_inspInterval * kNever;
      E = kNever;
    }
  }
  return 0;
}

double OptModelPH::Tau(double age, double z, double length) const {
  if (length <= 0) return 0;
  if (m_beta == 1) {
    // For a constant hazard the uptime is length (1 - e^-x) / e^x, x being the log of the hazard
    // times the length; below -100 it is the full length and above 5.5 length / e^x.
    const double x = std::log(length / m_eta) + z;
    if (x <= -100) return length;
    if (x >= 5.5) return length / std::exp(x);
    return -std::expm1(-std::exp(x)) * length / std::exp(x);
  }
  const double half = length / 2;
  double sum = 0;
  for (int i = 0; i < 5; ++i)
    sum += kWeights.w[i] * (R(age, z, half - kNodes[i] * half) + R(age, z, half + kNodes[i] * half));
  return sum * half;
}

double OptModelPH::Tau(int k, const char* state, double length, double dt, double start) const {
  if (length <= 0) return 0;
  const double z = m_statModel && state ? m_statModel->LogPsi(state) : 0;
  return Tau(k * dt + start, z, length);
}

double OptModelPH::InitDistr(long s, double d) const {
  // All units start in the initial state, and only when that state covers every covariate and is
  // within its bands.
  if (!m_initialState.InLimits() || m_initialState.Depth() != m_sizes.size() || s != StateNumber(m_initialState))
    return 0;
  if (m_minPrev > 0 || m_beta > 1) return 1;
  if (m_beta < 1) return 0;
  // With shape 1 a state whose score already reaches the threshold starts replaced, and so carries
  // no mass.
  if (d == 0 || m_z[s] >= std::log(m_eta * d)) return 0;
  return 1;
}

double OptModelPH::GetInitDistr(const HyperIndex& state, double d) const {
  if (!state.InLimits()) return 0;
  return InitDistr(StateNumber(state), d);
}

double OptModelPH::Remainder(int k, long s, long kMin, double rMin, bool& goesOn) const {
  const double S = m_E[s];
  const double kk = k;
  goesOn = true;
  if (m_beta >= 1) {
    // For shape at least 1 a unit works full steps up to step E; in step E it works the remainder
    // R (or the remainder to the minimum age if that is later), and from then on nothing.
    if (kk < S || (kk == S && k < kMin) || (kk > S && k < kMin)) return m_dt;
    goesOn = false;
    if (kk == S) return k == kMin ? std::max(rMin, m_Rm[s]) : m_Rm[s];
    return k == kMin ? rMin : 0;
  }
  // For shape below 1 a unit runs on past step E and before kMin, and is stopped at the first step
  // from kMin on whose index is at most E.
  if (kk > S) return m_dt;
  if (k < kMin) return m_dt;
  if (kk == S && k == kMin && m_minPrev > m_T[s]) return m_dt;
  goesOn = false;
  return k == kMin ? rMin : 0;
}

double OptModelPH::GetRemainder(int k, const HyperIndex& state, long kMin, double rMin, bool& goesOn) const {
  return Remainder(k, StateNumber(state), kMin, rMin, goesOn);
}

// --- The W/Q recursion ---

bool OptModelPH::WQFunctions(double& W, double& Q, double d, bool untilFailure, bool fromState, double start,
                             HyperIndex state, double end) {
  ClearUpperVectorState();
  m_massLeft = 0;
  // Without a model, a positive inspection interval, a non-empty span or a positive step nothing
  // is computed.
  if (!m_statModel || !(m_inspInterval > 0) || !(start < end) || !(m_dt > 0)) return false;
  const long n = StateCount();
  if (n == 0) return false;

  // One transition matrix per time interval for a full step: those kept
  // by the build or decision that runs, else made here.
  std::shared_ptr<const Run> made;
  // A kept run with another step length cannot be reused, so matrices for the current dt are made.
  if (!m_run || m_run->dt != m_dt) made = MakeRun();
  const Run& run = made ? *made : *m_run;

  std::vector<double> B(n, 0.0), A(n, 0.0), next(n, 0.0);
  // B is the distribution of units in service over the states at the start of a step: all mass on
  // one state, or the initial distribution.
  if (fromState)
    B[StateNumber(state)] = 1;
  else
    for (long s = 0; s < n; ++s) B[s] = InitDistr(s, d);

  long N = kMaxSteps;
  double last = m_dt;
  // The span end - start = 1.05 with dt = 0.5 gives N = 3 steps, the last of length 0.05; a span
  // beyond kMaxSteps steps is cut at that count.
  if (m_dt * kMaxSteps >= end - start) {
    N = static_cast<long>(std::trunc((end - start) / m_dt)) + 1;
    last = (end - start) - (N - 1) * m_dt;
  }
  // Wcur starts at max(1, mean history length), so the first step's relative change is measured
  // from a non-zero value.
  double Wcur = std::max(1.0, MeanHistoryLength()), Qcur = 0;
  long kMin = -1;
  double rMin = 0;
  if (!(start > m_minPrev)) {
    // kMin and rMin locate the minimum preventive age in steps and remainder; kMin stays -1 when
    // start is already past it.
    kMin = static_cast<long>(std::trunc((m_minPrev - start) / m_dt));
    rMin = (m_minPrev - start) - kMin * m_dt;
  }
  double cfo = 0, cpo = 0;
  if (m_objective == DMT_COST_AND_AVAILABILITY) GetCAK(&cfo, &cpo, false);
  long kM = std::numeric_limits<long>::max();
  // Maintenance applies only when the maintenance state covers all covariates; from step kM on,
  // every m_stepsPerInterval steps all mass is moved into the maintained state.
  if (m_maintInterval > 0 && m_stepsPerInterval > 0 && m_maintenanceState.Depth() == m_sizes.size()) {
    kM = step_counting::FirstMaintenanceStep(start, m_maintInterval, m_dt);
  }
  const long maintained = StateNumber(m_maintenanceState);

  double Wacc = 0, Qacc = 0, mass = 1;
  const double half = m_dt / 2;
  double G[10];
  // Per state and step: reliability, failure probability and uptime of a
  // full step from the series.
  std::vector<double> stepSurvive(n), stepFail(n), stepTau(n);
  const double psiMax = *std::max_element(m_psi.begin(), m_psi.end());
  StepSeries series;
  BinomialSeries binomial(m_beta);
  long k = 0;
  for (; k < N; ++k) {
    // Regular maintenance at the start of the step.
    if (k >= kM && (k - kM) % m_stepsPerInterval == 0) {
      const double total = std::accumulate(B.begin(), B.end(), 0.0);
      std::fill(B.begin(), B.end(), 0.0);
      B[maintained] = total;
    }
    const double age = start + k * m_dt;
    // The cumulative hazard of a unit covariate score from age to the
    // quadrature nodes and to the end of a full step.
    const auto cumulative = [&](double u) {
      if (m_beta == 1) return u / m_eta;
      if (age <= 0) return std::pow(u / m_eta, m_beta);
      // The hazard from age to age + u is ((age + u) / eta)^beta (1 - (1 + u / age)^-beta), which
      // avoids the cancellation of subtracting two close powers.
      return std::pow((age + u) / m_eta, m_beta) * -std::expm1(-m_beta * std::log1p(u / age));
    };
    double Gdt;
    // The binomial series is taken when dt / age is at most 1/8, so from 8 steps of age on.
    if (m_beta != 1 && age > 0 && binomial.Prepare(m_dt / age)) {
      const double Ha = std::pow(age / m_eta, m_beta);
      for (int i = 0; i < 5; ++i) {
        G[2 * i] = Ha * binomial((half - kNodes[i] * half) / age);
        G[2 * i + 1] = Ha * binomial((half + kNodes[i] * half) / age);
      }
      Gdt = Ha * binomial(m_dt / age);
    } else {
      for (int i = 0; i < 5; ++i) {
        G[2 * i] = cumulative(half - kNodes[i] * half);
        G[2 * i + 1] = cumulative(half + kNodes[i] * half);
      }
      Gdt = cumulative(m_dt);
    }
    if (m_beta != 1) {
      series.Prepare(G, Gdt, half, psiMax);
      series.Evaluate(m_psi.data(), n, stepSurvive.data(), stepFail.data(), stepTau.data());
    }
    for (long s = 0; s < n; ++s) {
      const double b = B[s];
      if (b == 0) {
        A[s] = 0;
        continue;
      }
      bool goesOn = true;
      double r = Remainder(static_cast<int>(std::min<long>(k, 2147483647)), s, kMin, rMin, goesOn);
      if (k == N - 1) r = std::min(r, last);
      const double psi = m_psi[s];
      // Reliability over the full step; the failure probability of the
      // operating time r as -expm1(-H), so that it never rounds to 0.
      const double Hdt = psi * Gdt;
      const bool fromSeries = m_beta != 1 && psi <= series.psiLimit;
      // The full-step reliability comes from the series when the state's score is within its
      // limit, else from the exponential, which is taken as 0 beyond the cut.
      const double survive = fromSeries ? stepSurvive[s] : Hdt >= kHazardCut ? 0 : std::exp(-Hdt);
      double tau = 0, fail = 0;
      if (r > 0) {
        if (r == m_dt && fromSeries) {
          fail = stepFail[s];
          tau = stepTau[s];
        } else if (r == m_dt) {
          fail = Hdt >= kHazardCut ? 1 : -std::expm1(-Hdt);
          if (m_beta == 1) {
            tau = Tau(age, m_z[s], r);
          } else {
            double sum = 0;
            for (int i = 0; i < 5; ++i) sum += kWeights.w[i] * (std::exp(-psi * G[2 * i]) + std::exp(-psi * G[2 * i + 1]));
            tau = sum * half;
          }
        } else {
          // A partial step (the remainder at replacement or the last step) takes its own
          // cumulative hazard and quadrature.
          const double H = psi * cumulative(r);
          fail = H >= kHazardCut ? 1 : -std::expm1(-H);
          tau = Tau(age, m_z[s], r);
        }
      }
      Wacc += b * tau;
      Qacc += b * fail;
      // Units replaced in this step leave service; only the survivors of those still going move
      // on.
      A[s] = goesOn ? survive * b : 0;
    }
    // Move the units in service over the step's transition matrix.
    const std::vector<double>& P = *run.P[std::min<size_t>(run.IntervalOf(age), run.P.size() - 1)];
    std::fill(next.begin(), next.end(), 0.0);
    for (long i = 0; i < n; ++i) {
      const double a = A[i];
      if (a == 0) continue;
      const double* row = &P[i * n];
      for (long j = 0; j < n; ++j) next[j] += a * row[j];
    }
    B.swap(next);
    mass = std::accumulate(B.begin(), B.end(), 0.0);

    const double Wprev = Wcur, Qprev = Qcur;
    Wcur = Wacc;
    Qcur = Qacc;
    // The recursion ends when no uptime has accrued or no units remain in service.
    if (Wcur <= 0 || !(mass > 0)) break;
    // While units remain in service a zero Q only means that no failure
    // has been likely yet.
    if (Qcur <= 0) continue;
    // The change is the relative step of W and of Q, or in the until-failure mode how far Q still
    // is from 1.
    double change = std::max(std::fabs(Wcur - Wprev) / Wcur,
                             untilFailure ? std::fabs(1 - Qcur) / Qcur : std::fabs(Qcur - Qprev) / Qcur);
    double phi = kInf, phiPrev = kInf;
    if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY) {
      // phi is the cost rate divided by K, (C + K Q) / (K W); its relative change joins the test
      // when both values are finite.
      phi = (m_C + m_K * Qcur) / (m_K * Wcur);
      phiPrev = (m_C + m_K * Qprev) / (m_K * Wprev);
    } else if (m_objective == DMT_COST_AND_AVAILABILITY) {
      phi = (cpo + (cfo - cpo) * Qcur) / (Wcur + m_Tp + (m_Tf - m_Tp) * Qcur);
      phiPrev = (cpo + (cfo - cpo) * Qprev) / (Wprev + m_Tp + (m_Tf - m_Tp) * Qprev);
    }
    if (std::isfinite(phi) && std::isfinite(phiPrev) && phi != 0) change = std::max(change, std::fabs(phi - phiPrev) / std::fabs(phi));
    if (change < 1e-7) break;
  }
  // Still in service after the last step the recursion may take.
  if (k == N && N == kMaxSteps) m_massLeft = mass;
  W = Wcur;
  Q = Qcur;
  return true;
}

int OptModelPH::Limits() {
  SetupReplacementTimes(DBL_MAX, 0);
  double W = 0, Q = 0;
  // With no preventive replacement and running until failure, W is the mean time to failure.
  if (!WQFunctions(W, Q, 100 * MeanHistoryLength(), true, false, 0, HyperIndex(), DBL_MAX)) return 0;
  m_mttf = W;
  if (m_mttf <= 0) return 0;
  if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY)
    m_limesFI = (m_C + m_K) / m_mttf;
  else if (m_objective == DMT_COST_AND_AVAILABILITY)
    m_limesFI = (m_Cf + m_Af * m_Tf) / (m_Tf + m_mttf);
  return 1;
}

// --- Building ---

double OptModelPH::KPrime() const {
  if (m_objective == DMT_COST_AND_AVAILABILITY) return GetCAK(nullptr, nullptr, true);
  return m_K;
}

bool OptModelPH::Evaluate(double d, double& W, double& Q) {
  SetupReplacementTimes(d, 0);
  return WQFunctions(W, Q, d, false, false, 0, HyperIndex(), DBL_MAX);
}

bool OptModelPH::Create() {
  if (m_dt <= 0 || !m_statModel) return false;
  DataLayerWaitCursor wait;
  Progress progress("Building decision model");
  if (!(m_inspInterval > 0) || StateCount() == 0) return false;
  if (m_objective != DMT_BASIC_COST && m_objective != DMT_BASIC_AVAILABILITY &&
      m_objective != DMT_COST_AND_AVAILABILITY)
    return false;
  try {
    // All recursions of the build share one set of transition matrices until `keep` is destroyed.
    const KeepRun keep(*this);
    if (!Limits()) {
      sys::MessageBox(sys::strprintf("Your Mean Time to Failure = %lg. This model\r\n", m_mttf) +
                          "cannot be used for calculation.You might\r\nhave used an inappropriate (very "
                          "influential)\r\nInitial State.",
                      sys::MB_ICONWARNING);
      return false;
    }
    if (m_massLeft > 1e-6)
      sys::MessageBox(sys::strprintf("The mean time to failure was computed over its first %ld calculation steps "
                                     "only:\r\n%lg of the units were still in service at their end.",
                                     kMaxSteps, m_massLeft),
                      sys::MB_ICONWARNING);
    double cfo = 0, cpo = 0, dMin;
    const double kPrime = KPrime();
    if (m_objective == DMT_COST_AND_AVAILABILITY) {
      GetCAK(&cfo, &cpo, false);
      dMin = m_Tp > 0 ? 0 : GetdByKMin();
      // When (Tf + MTTF) / (MTTF + Tp) reaches cfo / cpo, running to failure is best and no model
      // is built.
      if ((m_Tf + m_mttf) / (m_mttf + m_Tp) >= cfo / cpo) {
        sys::MessageBox("Due to costs and downtime, the optimal policy is to run to failure", sys::MB_ICONWARNING);
        return false;
      }
    } else {
      dMin = GetdByKMin();
      if (!(m_K > 0)) {
        sys::MessageBox("With no extra cost of a failure replacement the optimal policy\r\nis to run to failure.",
                        sys::MB_ICONWARNING);
        return false;
      }
    }
    if (!(kPrime > 0) || !std::isfinite(kPrime)) return false;
    // The search starts at the failure-only level over the effective K; when the minimum threshold
    // is not below it, it starts at 3 d0 + dMin.
    double d0 = m_limesFI / kPrime;
    if (m_dt > m_mttf &&
        sys::MessageBox(sys::strprintf("Your Mean Time to Failure = %lg\r\n", m_mttf) +
                            "is very small. This model is not realistic.\r\nYou might have used an inappropriate\r\n"
                            "(very influential) Initial State.\r\n\r\nPress OK to continue the calculation.\r\n"
                            "Press CANCEL to stop the calculation",
                        sys::MB_OKCANCEL | sys::MB_ICONQUESTION) != sys::IDOK)
      return false;
    progress.SetPercent(5);

    // Evaluated points (threshold, W, Q); index 0 is kept for threshold 0.
    std::vector<double> ds(1, 0.0), ws(1, 0.0), qs(1, 0.0);
    double massLeft = 0;
    const auto store = [&](double d, double w, double q) {
      ds.push_back(d);
      ws.push_back(w);
      qs.push_back(q);
    };
    const auto g = [&](double w, double q) { return ObjectivePerK(w, q, kPrime, cpo, cfo); };
    // The next threshold: the hazard at which replacing costs what the
    // policy does.  For objective 5 the rate phi is reached where
    // h = phi / (CFO - CPO - (Tf - Tp) phi), not at phi / K_eff.
    const auto next = [&](double w, double q) {
      if (m_objective != DMT_COST_AND_AVAILABILITY) return g(w, q);
      const double phi = g(w, q) * kPrime;
      const double rest = cfo - cpo - (m_Tf - m_Tp) * phi;
      return rest > 0 ? phi / rest : kInf;
    };
    if (dMin >= d0) d0 = 3 * d0 + dMin;
    // gBest starts at 1000 times the failure-only level, so the first evaluated threshold always
    // replaces it.
    double gBest = 1000 * m_limesFI / kPrime;
    double dBest = dMin + gBest;
    const auto compare = [&](double d, double value) {
      if (value < gBest) {
        gBest = value;
        dBest = d;
      }
    };
    const auto evaluate = [&](double d, double& w, double& q) {
      if (!Evaluate(d, w, q)) return false;
      massLeft = std::max(massLeft, m_massLeft);
      return true;
    };

    // The fixed point d = g(d).
    double d = d0, dPrev = d0, dNew = d0;
    bool converged = false, lastValid = true;
    for (int pass = 1; pass <= 8; ++pass) {
      // A threshold at or below the minimum is moved halfway between it and the previous
      // threshold.
      if (d <= dMin) d = (dMin + dPrev) / 2;
      double w, q;
      if (!evaluate(d, w, q)) return false;
      store(d, w, q);
      dNew = next(w, q);
      compare(d, g(w, q));
      progress.SetPercent(5 * (pass + 1));
      if (!(dNew > 0) || !std::isfinite(dNew)) {
        // A zero or undefined new threshold ends the search; the grids go on.
        lastValid = false;
        converged = true;
        break;
      }
      // Convergence is the relative step |d - dNew| / dNew within the tolerance.
      if (std::fabs(d - dNew) / dNew <= m_tolerance) {
        converged = true;
        break;
      }
      dPrev = d;
      d = dNew;
    }
    if (!converged)
      sys::MessageBox("The search for the optimal risk stopped after 8 passes without\r\nconverging; the optimum is "
                      "the best of the thresholds evaluated.",
                      sys::MB_ICONWARNING);
    if (lastValid) {
      double w, q;
      if (!evaluate(dNew, w, q)) return false;
      store(dNew, w, q);
      compare(dNew, g(w, q));
    }
    // Threshold 0 fills index 0; its values are stored again at dMin when dMin is positive.
    if (!evaluate(0, ws[0], qs[0])) return false;
    if (dMin > 0) store(dMin, ws[0], qs[0]);

    // Three grids: below the anchor, above it, and up to the top.
    const double dA = dMin < dBest ? dBest : 2 * dMin;
    std::vector<double> grid;
    for (int k = 1; k <= 4; ++k) {
      // p = (x^2 + 0.4 x) / 1.4 puts the four points at 0.086, 0.2, 0.386 and 0.686 of the way
      // from dMin to the anchor, denser near dMin.
      const double x = k / 5.0, p = (x * x + 0.4 * x) / 1.4;
      grid.push_back((1 - p) * dMin + p * dA);
    }
    // Five points from 1.2 to 2 times the anchor, then four from 2 dA up to dUpper, the last at p
    // = 1 exactly; 13 grid points in all, as in the progress denominator.
    for (int k = 1; k <= 5; ++k) grid.push_back(dA * (1 + k / 5.0));
    const double dUpper = m_beta > 1 ? 6 * std::max({dA, dBest, m_limesFI / kPrime}) : std::max(3 * dA, GetdByKMax());
    for (int k = 1; k <= 4; ++k) {
      const double x = k / 4.0, p = (x * x + 0.1 * x) / 1.1;
      grid.push_back((1 - p) * 2 * dA + p * dUpper);
    }
    const int before = static_cast<int>(ds.size());
    for (size_t j = 0; j < grid.size(); ++j) {
      double w, q;
      if (!evaluate(grid[j], w, q)) return false;
      store(grid[j], w, q);
      compare(grid[j], g(w, q));
      progress.SetPercent((before + static_cast<int>(j) + 1) * 100 / (before + 13));
    }

    double dStar = dBest, gStar = gBest;
    // When no threshold beats replacing at failure only, the optimum goes to dUpper with the
    // failure-only values: W = MTTF and Q = 1.
    if (gBest >= m_limesFI / kPrime) {
      store(dUpper, m_mttf, 1);
      dStar = dUpper;
      gStar = m_limesFI / kPrime;
    }
    m_dMin = dMin;
    m_dUpper = dUpper;
    // The optimum is stored as a risk, threshold times the effective K.
    m_policyValue = m_optimumArg = dStar * kPrime;
    m_optimumFi = gStar * kPrime;

    // The tables: distinct thresholds ascending, each with the values of
    // the point stored first.
    std::vector<size_t> order(ds.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps stored order among equal thresholds, so the first stored point wins a
    // duplicate.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ds[a] < ds[b]; });
    m_grid.clear();
    m_wTable.clear();
    m_qTable.clear();
    for (const size_t i : order) {
      if (!m_grid.empty() && m_grid.back() == ds[i]) continue;
      m_grid.push_back(ds[i]);
      m_wTable.push_back(ws[i]);
      m_qTable.push_back(qs[i]);
    }
    m_valid = m_optimized = true;
    if (massLeft > 1e-6)
      sys::MessageBox(sys::strprintf("The expected times to replacement were computed over %ld calculation steps "
                                     "only:\r\nup to %lg of the units were still in service at their end.",
                                     kMaxSteps, massLeft),
                      sys::MB_ICONWARNING);
  } catch (const HyperMatrixError& e) {
    NumericalError(e.what());
    return false;
  }
  Save();
  return true;
}

// --- Reading the tables ---

double OptModelPH::LinearInterpolation(double x, const double* grid, const double* values, int n, int linear) {
  int i = 1;
  while (i < n && grid[i] < x) ++i;
  if (linear) {
    if (i >= n) i = n - 1;
    const double t = (x - grid[i - 1]) / (grid[i] - grid[i - 1]);
    return (1 - t) * values[i - 1] + t * values[i];
  }
  if (i >= n) return values[n - 1];
  // The nearest mode returns the value of the closer neighbour, the lower one at the midpoint:
  // grid {0, 1, 2} with values {10, 20, 40} and x = 1.5 give 20, while linear mode gives 30.
  return x <= (grid[i - 1] + grid[i]) / 2 ? values[i - 1] : values[i];
}

double OptModelPH::W(double R, double K) {
  const double x = R / K;
  const int n = static_cast<int>(m_grid.size());
  if (n < 2) return m_mttf;
  // For shape above 1 and a threshold below the first positive grid point, W is the first point's
  // value scaled by (x / grid[1])^(1 / (beta - 1)) and Q by the power beta / (beta - 1).
  if (m_beta > 1 && (m_dMin < 0 || (m_dMin == 0 && x < m_grid[1]) || std::isnan(m_dMin)))
    return std::pow(x / m_grid[1], 1 / (m_beta - 1)) * m_wTable[1];
  // Beyond the last threshold no unit is replaced preventively, so W is the mean time to failure
  // and Q is 1.
  if (x > m_grid[n - 1]) return m_mttf;
  return std::min(m_mttf, LinearInterpolation(x, m_grid.data(), m_wTable.data(), n, m_beta > 1 ? 1 : 0));
}

double OptModelPH::Q(double R, double K) {
  const double x = R / K;
  const int n = static_cast<int>(m_grid.size());
  if (n < 2) return 1;
  if (m_beta > 1 && (m_dMin < 0 || (m_dMin == 0 && x < m_grid[1]) || std::isnan(m_dMin)))
    return std::pow(x / m_grid[1], m_beta / (m_beta - 1)) * m_qTable[1];
  if (x > m_grid[n - 1]) return 1;
  return std::min(1.0, LinearInterpolation(x, m_grid.data(), m_qTable.data(), n, m_beta > 1 ? 1 : 0));
}

double OptModelPH::CostPrev(double R) {
  const double w = W(R, m_K), q = Q(R, m_K);
  const double cap = 10 * m_limesFI;
  // Both costs are capped at ten times the failure-only level: when W is too small for that, the
  // preventive cost takes the cap and the failure cost is 0.
  return w > (1 - q) * m_C / cap ? (1 - q) * m_C / w : cap;
}

double OptModelPH::CostFail(double R) {
  const double w = W(R, m_K), q = Q(R, m_K);
  const double cap = 10 * m_limesFI;
  return w > (1 - q) * m_C / cap ? (m_C + m_K) * q / w : 0;
}

bool OptModelPH::GetOptimum(double& argument, double& value) {
  argument = m_optimumArg;
  if (m_objective == DMT_BASIC_COST || m_objective == DMT_COST_AND_AVAILABILITY)
    value = m_optimumFi;
  else if (m_objective == DMT_BASIC_AVAILABILITY)
    value = 100 / (m_optimumFi + 1);
  return m_valid;
}

// --- Storage ---

HyperMatrix OptModelPH::ColumnOf(const std::vector<double>& values) const {
  HyperMatrix m;
  if (m_sizes.empty()) return m;
  m.SetColumnDim(m_sizes.data(), static_cast<unsigned char>(m_sizes.size()));
  HyperIndex state = GetHyperIndex();
  // Values go in state-index order, one column entry per band combination.
  for (size_t s = 0; state.InLimits() && s < values.size(); ++state, ++s)
    m.SetColumn(state.GetIndexArray(), values[s]);
  return m;
}

void OptModelPH::FromColumn(const HyperMatrix& m, std::vector<double>& values) const {
  values.assign(m_z.size(), 0.0);
  HyperIndex state = GetHyperIndex();
  for (size_t s = 0; state.InLimits() && s < values.size(); ++state, ++s) values[s] = m.GetColumn(state.GetIndexArray());
}

namespace {

[[noreturn]] void Damaged(const std::string& what) {
  throw serial::ArchiveException(serial::ArchiveException::Cause::kGeneric, what);
}

}  // namespace

void OptModelPH::Serialize(serial::Archive& ar) {
  OptModel::Serialize(ar);
  if (ar.IsStoring()) {
    const std::uint16_t n = static_cast<std::uint16_t>(m_grid.size());
    // A uint16 count precedes the three tables; the per-state columns are written only when the
    // tables are not empty.
    ar << m_inspInterval << n;
    if (n > 0) {
      for (const double v : m_grid) ar << v;
      for (const double v : m_wTable) ar << v;
      for (const double v : m_qTable) ar << v;
      HyperMatrix T = ColumnOf(m_T), E = ColumnOf(m_E), R = ColumnOf(m_Rm);
      T.Serialize(ar);
      E.Serialize(ar);
      R.Serialize(ar);
    }
    ar << m_tolerance << m_maintInterval << m_minPrev << m_maintEntered << m_dMin << m_dUpper << m_dt
       << m_stepsPerInterval;
    m_initialState.Serialize(ar);
    m_maintenanceState.Serialize(ar);
    return;
  }
  std::uint16_t n = 0;
  ar >> m_inspInterval >> n;
  if (n != 0) {
    // The byte check runs before the three tables of n doubles are read.
    ar.RequireBytes(3 * static_cast<std::uint64_t>(n), sizeof(double));
    const auto read = [&](std::vector<double>& v) {
      v.resize(n);
      for (double& x : v) ar >> x;
    };
    read(m_grid);
    read(m_wTable);
    read(m_qTable);
    // The per-state tables must be columns over this model's states.
    const auto readStates = [&](std::vector<double>& values) {
      HyperMatrix m;
      m.Serialize(ar);
      // Without a statistical model the columns are read and dropped, since there are no states to
      // fill.
      if (m_statModel) {
        const std::vector<char> ones(m_sizes.size(), 1);
        if (m.Levels() != m_sizes.size() || m.RowSizes() != m_sizes || m.ColSizes() != ones)
          Damaged("decision model: per-state table does not fit the covariate bands");
        FromColumn(m, values);
      }
    };
    readStates(m_T);
    readStates(m_E);
    readStates(m_Rm);
  }
  ar >> m_tolerance;
  // Files of version 1 end after the tolerance; the maintenance settings and states follow from
  // version 2 on.
  if (m_version > 1) {
    ar >> m_maintInterval >> m_minPrev >> m_maintEntered >> m_dMin >> m_dUpper >> m_dt >> m_stepsPerInterval;
    const auto readState = [&](HyperIndex& state) {
      state.Serialize(ar);
      if (!m_statModel || state.Depth() == 0) return;
      bool fits = state.Depth() == m_sizes.size();
      for (unsigned char i = 0; fits && i < state.Depth(); ++i)
        fits = state.GetMaxState(i) == m_sizes[i] && state.GetState(i) >= 0 && state.GetState(i) < m_sizes[i];
      if (!fits) Damaged("decision model: covariate state does not fit the covariate bands");
    };
    readState(m_initialState);
    readState(m_maintenanceState);
  }
  // A loaded model is stored in the current layout from then on.
  m_version = 3;
}
