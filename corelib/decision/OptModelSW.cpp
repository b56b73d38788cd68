/*
 * Optimises preventive replacement for a Weibull life with shape m_beta and scale m_eta under
 * either age or block replacement. Create must run first: it fills the mean life m_mttf, the
 * run-to-failure rate m_limesFI, the optimum age m_optimumArg and its value, which GetOptimum and
 * ReplacementDecision then read. For the age policy, Iterate drives a threshold d to a fixed
 * point, and T turns d into the age at which the hazard reaches it. For the block policy,
 * BlockCreate solves the renewal function M and its derivative on a grid of step m_h, and
 * Serialize stores that grid with the model.
 */
#include "corelib/decision/OptModelSW.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "corelib/data/DataLayerUi.h"
#include "corelib/data/Progress.h"
#include "corelib/data/VectorState.h"
#include "corelib/stat/Gamma.h"
#include "platform/serial/Archive.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

IMPLEMENT_SERIAL(OptModelSW, OptModel, 3)

namespace {

// Used as the optimum age meaning "replace only at failure" and as the rate when there is no
// preventive downtime.
constexpr double kInf = std::numeric_limits<double>::infinity();

// ln Gamma with its argument rounded to single precision, as the model's
// mean time to failure has always been computed.
double LnGammaF(double x) { return LogGamma(static_cast<float>(x)); }

}  // namespace

OptModelSW::OptModelSW(unsigned char version) : OptModel(version) { m_policy = AGE_REPLACEMENT; }

OptModelSW::~OptModelSW() = default;

// For shape above 1, solves hazard(t) * s = d with hazard(t) = beta/eta (t/eta)^(beta-1), capped
// at 100 eta. For example, beta 2, eta 100, s 1 and d 0.01 give L = ln 50 and t = 50, where the
// hazard is exactly 0.01.
double OptModelSW::T(double d, double s) const {
  if (m_beta > 1) {
    const double L = (std::log(d / m_beta / s) + m_beta * std::log(m_eta)) / (m_beta - 1);
    return L > std::log(100 * m_eta) ? 100 * m_eta : std::exp(L);
  }
  // With a non-increasing hazard no threshold is reached, and 100 times the mean life stands for
  // never replacing; under cost and availability, age 0 is returned when preventive cost per
  // downtime does not exceed the run-to-failure rate.
  if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY) return 100 * m_mttf;
  if (m_objective == DMT_COST_AND_AVAILABILITY) {
    double cpo = 0;
    GetCAK(nullptr, &cpo, false);
    const double perDowntime = m_Tp > 0 ? cpo / m_Tp : kInf;
    return perDowntime > m_limesFI ? 100 * m_mttf : 0;
  }
  return kInf;
}

// For the age policy, returns the mean cycle length, the integral of the survival function over
// (0, t], through the regularised incomplete gamma function; t <= 0 gives 0. For the block policy,
// returns t per expected renewal plus one, or the mean life for an infinite t.
double OptModelSW::WOfTime(double t) const {
  if (m_policy == AGE_REPLACEMENT) {
    if (t <= 0) return 0;
    const float a = static_cast<float>(1 / m_beta);
    const float x = static_cast<float>(std::pow(t / m_eta, m_beta));
    // The integral of R over (0, t]: (eta/beta) Gamma(1/beta) P(1/beta, x).
    const double p = 1 - GammaQ(a, x);
    return m_eta / m_beta * std::exp(LogGamma(a)) * p;
  }
  if (m_policy == BLOCK_REPLACEMENT) return t > 1e100 ? m_mttf : t / (M(t) + 1);
  return 1;
}

// For the age policy, returns the chance that a cycle ends in failure, F(t); for the block policy,
// returns M/(M+1), the share of renewals that are failures.
double OptModelSW::QOfTime(double t) const {
  if (m_policy == AGE_REPLACEMENT) return FunctionF(t);
  if (m_policy == BLOCK_REPLACEMENT) {
    if (t > 1e100) return 1;
    const double m = M(t);
    return m / (m + 1);
  }
  return 1;
}

double OptModelSW::CostPrev(double t) {
  const double w = WOfTime(t);
  // A zero cycle length, such as t <= 0 under the age policy, yields 0 rather than a division by
  // zero.
  return w == 0 ? 0 : (1 - QOfTime(t)) * m_C / w;
}

double OptModelSW::CostFail(double t) {
  const double w = WOfTime(t);
  return w == 0 ? 0 : (m_C + m_K) * QOfTime(t) / w;
}

// Turns a cost-per-time rate phi into the threshold that the cost-and-availability iteration uses,
// with the preventive cost from GetCAK.
double OptModelSW::gInv(double phi, double failureTotal, double failureDowntime) const {
  double cpo = 0;
  GetCAK(nullptr, &cpo, false);
  return phi / (failureTotal - cpo - (failureDowntime - m_Tp) * phi);
}

template <class Next>
bool OptModelSW::Iterate(double& d, Next next) const {
  // Starting previous at twice d makes the first relative change 100%, so at least one step is
  // always taken.
  double previous = 2 * d;
  for (int step = 0;; ++step) {
    const double tPrev = T(previous, 1), t = T(d, 1);
    // A non-positive, infinite or NaN threshold ends the search as failed. In quiet mode d is set
    // to NaN with no message, so callers that ignore the result receive NaN.
    if (!(d > 0) || !std::isfinite(d) || !std::isfinite(t)) {
      if (m_quietSteps) {
        d = std::numeric_limits<double>::quiet_NaN();
        return false;
      }
      NumericalError(sys::strprintf("The search for the optimal replacement age met\r\nan undefined threshold (%lg).", d));
      return false;
    }
    // Both the age and the threshold must settle: the age within a tenth of the tolerance and the
    // threshold within the tolerance.
    if (std::fabs(tPrev - t) / t <= m_tolerance / 10 && std::fabs(previous - d) / d <= m_tolerance) return true;
    // On hitting the step limit the search counts as a success and keeps its last value; in quiet
    // mode it does so without warning.
    if (step == kMaxIterations) {
      if (m_quietSteps) return true;
      sys::MessageBox(sys::strprintf("The search for the optimal replacement age did not converge\r\nin %d steps; "
                                     "its last value is used.",
                                     kMaxIterations),
                      sys::MB_ICONWARNING);
      return true;
    }
    previous = d;
    d = next(d);
  }
}

bool OptModelSW::Create() {
  if (!m_statModel) return false;
  // Checked before any state changes, so the rejection leaves the model invalid and unsaved.
  if (m_policy == BLOCK_REPLACEMENT && m_objective == DMT_COST_AND_AVAILABILITY) {
    // The block costs are defined by C and K alone, which this objective
    // does not give.
    m_valid = m_optimized = false;
    sys::MessageBox("The block replacement policy is not defined for the\nCost and Availability policy type.",
                    sys::MB_ICONWARNING);
    return false;
  }
  DataLayerWaitCursor wait;
  if (m_policy == BLOCK_REPLACEMENT) {
    BlockCreate();
  } else {
    // The mean life is eta Gamma(1 + 1/beta); for example, beta 2 and eta 100 give about 88.6.
    // Shape 1 skips the gamma call, since the mean life is then eta.
    m_mttf = m_beta == 1 ? m_eta : m_eta * std::exp(LnGammaF(1 + 1 / m_beta));
    double cfo = 0, cpo = 0, kEff = 0;
    if (m_objective == DMT_COST_AND_AVAILABILITY) {
      kEff = GetCAK(&cfo, &cpo, true);
      // When failure costs relative to preventive costs are no higher than failure cycle time
      // relative to preventive cycle time, prevention cannot pay, and Create stops without marking
      // the model valid.
      if ((m_Tf + m_mttf) / (m_Tp + m_mttf) >= cfo / cpo) {
        sys::MessageBox("Due to costs and downtime, the optimal policy is to run to failure", sys::MB_ICONWARNING);
        return false;
      }
      // The run-to-failure rate, which also seeds the threshold search below.
      m_limesFI = cfo / (m_Tf + m_mttf);
    } else {
      m_limesFI = (m_C + m_K) / m_mttf;
    }
    // A shape of 1 or less has no finite optimum, so the run-to-failure rate stands unless
    // preventive cost per downtime is no higher, in which case age 0 is optimal.
    if (m_beta <= 1) {
      m_policyValue = m_limesFI;
      m_optimumArg = kInf;
      if (m_objective == DMT_COST_AND_AVAILABILITY) {
        const double perDowntime = m_Tp > 0 ? cpo / m_Tp : kInf;
        if (!(perDowntime > m_limesFI)) {
          m_policyValue = perDowntime;
          m_optimumArg = 0;
        }
      }
    } else {
      double d;
      bool ok;
      if (m_objective == DMT_COST_AND_AVAILABILITY) {
        const auto phi = [&](double x) {
          const double q = Q(x, 1);
          return (cpo + (cfo - cpo) * q) / (W(x, 1) + m_Tp + (m_Tf - m_Tp) * q);
        };
        d = gInv(m_limesFI, cfo, m_Tf);
        ok = Iterate(d, [&](double x) { return gInv(phi(x), cfo, m_Tf); });
        if (ok) m_policyValue = d * kEff;
      } else {
        d = m_limesFI / m_K;
        // The fixed-point step (C + K Q)/(K W) is the cost rate divided by K, which is why the
        // threshold is multiplied by K to give the policy value.
        ok = Iterate(d, [&](double x) { return (m_C + m_K * Q(x, 1)) / (m_K * W(x, 1)); });
        if (ok) m_policyValue = d * m_K;
      }
      if (!ok) return false;
      // The optimum age is the age at which the hazard reaches the converged threshold.
      m_optimumArg = T(d, 1);
    }
  }
  m_valid = m_optimized = true;
  Save();
  return true;
}

bool OptModelSW::GetOptimum(double& argument, double& value) {
  // A block policy whose minimum useful cost ratio is at least (C + K)/C has no optimum to report.
  if (m_policy == BLOCK_REPLACEMENT && m_minCostRatio >= (m_C + m_K) / m_C) return false;
  argument = m_optimumArg;
  if (m_objective == DMT_BASIC_COST) {
    value = m_policyValue;
  } else if (m_objective == DMT_BASIC_AVAILABILITY) {
    // Availability turns the stored value v into a percentage: v = 1 gives 50.
    value = 100 / (m_policyValue + 1);
  } else if (m_objective == DMT_COST_AND_AVAILABILITY) {
    double cfo = 0, cpo = 0;
    const double kEff = GetCAK(&cfo, &cpo, true);
    const double r = m_policyValue / kEff;
    value = (cfo - cpo) * r / ((m_Tf - m_Tp) * r + 1);
  }
  // The outputs are filled even when false is returned for an invalid model or a shape of 1 or
  // less.
  return m_valid && m_beta > 1;
}

double OptModelSW::OptimumRiskPerCostRatio(double x, HAZARD_RATIO_TYPE type) {
  if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY) {
    double d = m_limesFI / m_K;
    // With x = (C + K)/C, 1/(x - 1) is C/K, which reproduces Create's step. The result of Iterate
    // is not checked, so a failed quiet search returns NaN.
    Iterate(d, [&](double v) { return (1 / (x - 1) + Q(v, 1)) / W(v, 1); });
    return d;
  }
  if (m_objective != DMT_COST_AND_AVAILABILITY) return 0;
  double cf = m_Cf, tf = m_Tf, af = m_Af;
  // Only the quantity named by the hazard-ratio type is rescaled by x, against its preventive
  // counterpart; the others keep the model's values.
  if (type == HRT_FIXED_COST) cf = x * m_Cp;
  if (type == HRT_DOWNTIME) tf = x * m_Tp;
  if (type == HRT_DOWNTIME_COST) af = x * m_Ap;
  double cpo = 0;
  GetCAK(nullptr, &cpo, false);
  const double cfo = af * tf + cf;
  // Equal failure and preventive costs make the fixed-point step degenerate, so the threshold is
  // taken directly from the two downtimes.
  if (cfo == cpo) return 1 / (m_Tp - tf);
  double d = m_limesFI;
  Iterate(d, [&](double v) {
    const double q = Q(v, 1);
    const double D = (cpo + (cfo - cpo) * q) / (W(v, 1) + m_Tp + (tf - m_Tp) * q);
    return D / (cfo - cpo - (tf - m_Tp) * D);
  });
  return d;
}

bool OptModelSW::ReplacementDecision(double& age, double& inspectionInterval, double& remaining,
                                     double& failureProbability, std::string& text, int& code,
                                     std::string* unitText, std::pair<bool, bool>* options) {
  // Two infinite inputs mean "ask the user". A cancelled or missing asker returns false with
  // nothing changed, and the inspection interval is replaced only when a risk report is requested.
  if (std::isinf(age) && std::isinf(inspectionInterval)) {
    const CurrentValuesAsker ask = GetCurrentValuesAsker();
    CurrentValues values;
    if (!ask || !ask(*this, values)) return false;
    age = values.age;
    m_sampleWorkingAge = age;
    if (unitText) *unitText = values.ident;
    if (options) *options = {false, values.reportRisk};
    if (values.reportRisk) inspectionInterval = values.inspectionInterval;
  }
  const double tStar = m_optimumArg;
  remaining = tStar - age;
  if (remaining > 0) {
    text = "Don't intervene.";
    code = 3;
    // The probability of failing before the optimum age, given survival to the current age, is 1 -
    // R(t*)/R(age), computed with expm1 for accuracy; an infinite optimum gives 1.
    failureProbability = std::isinf(tStar) ? 1 : -std::expm1(std::pow(age / m_eta, m_beta) - std::pow(tStar / m_eta, m_beta));
  } else {
    text = "Intervene immediately.";
    code = 1;
    // Code 1 marks immediate intervention, with an infinite failure probability; code 3 above
    // marks no intervention.
    failureProbability = kInf;
  }
  return true;
}

// --- Block policy ---

double OptModelSW::FunctionF(double t) const { return -std::expm1(-std::pow(t / m_eta, m_beta)); }

double OptModelSW::FunctionFPrim(double t) const {
  // The Weibull density, computed through logs so that large powers do not overflow before the
  // exponential.
  return std::exp(std::log(m_beta / m_eta) + (m_beta - 1) * std::log(t / m_eta) - std::pow(t / m_eta, m_beta));
}

double OptModelSW::RenewalConstant() const {
  // Gamma(1 + 2/b) / (2 Gamma(1 + 1/b)^2) is E[T^2]/(2 mttf^2), the constant in the renewal
  // function's asymptote t/mttf - 1 + c used beyond the grid.
  return 0.5 * std::exp(LnGammaF(1 + 2 / m_beta) - 2 * LnGammaF(1 + 1 / m_beta));
}

namespace {

// out_i, i = 0..n, from out_0 = 0 and
//   out_i = out_{i-1} + (source(i) + sum_{j<i} F_{i-j} (out_j - out_{j-1}) - out_{i-1}) / half
// with F_k = F((k + 1/2) h) given in midF[k], k = 1..n-1: the renewal
// equation on the grid, each F worked out once for its distance.
template <class Source>
void SolveOnGrid(int n, double half, const std::vector<double>& midF, Source source, std::vector<double>& out) {
  // The progress shown before may have painted: see VectorState.h.
  ClearUpperVectorState();
  // out[0] stays 0 because no renewal happens at time zero; midF[0] is never read, since i - j is
  // at least 1.
  out.assign(n + 1, 0.0);
  for (int i = 1; i <= n; ++i) {
    double S = 0;
    for (int j = 1; j < i; ++j) S += midF[i - j] * (out[j] - out[j - 1]);
    out[i] = out[i - 1] + (source(i) + S - out[i - 1]) / half;
  }
}

}  // namespace

std::vector<double> OptModelSW::MidpointF(int n, double h) const {
  // At least one element, so n <= 1 yields the single unused zero.
  std::vector<double> midF(std::max(n, 1), 0.0);
  for (int k = 1; k < n; ++k) midF[k] = FunctionF((k + 0.5) * h);
  return midF;
}

void OptModelSW::FunctionM(int n, double h) {
  SolveOnGrid(n, 1 - FunctionF(h / 2), MidpointF(n, h), [&](int i) { return FunctionF(i * h); }, m_M);
}

void OptModelSW::FunctionMPrim(int n, double h) {
  SolveOnGrid(n, 1 - FunctionF(h / 2), MidpointF(n, h), [&](int i) { return FunctionFPrim(i * h); }, m_MPrim);
}

// Shape 1 is exact, since renewals then form a Poisson stream. Below the first grid step M is
// scaled from F, and inside the grid it is interpolated linearly: t = 2.5 h averages M[2] and
// M[3]. Beyond the grid, or with no grid, the asymptote is used.
double OptModelSW::M(double t) const {
  if (m_beta == 1) return t / m_eta;
  if (m_n < 2 || m_M.size() < 2) return t / m_mttf - 1 + RenewalConstant();
  if (t < m_h) return FunctionF(t) * m_M[1] / FunctionF(m_h);
  // The strict bound keeps k + 1 at most n - 1, inside the n values that Serialize reloads.
  if (t / m_h < m_n - 1) {
    const int k = static_cast<int>(t / m_h);
    const double f = t / m_h - k;
    return (1 - f) * m_M[k] + f * m_M[k + 1];
  }
  return t / m_mttf - 1 + RenewalConstant();
}

double OptModelSW::MPrim(double t) const {
  if (m_MPrim.size() < 2 || m_n < 2) return 0;
  // Clamping lets ages past the grid extrapolate from its last two points instead of reading
  // beyond them.
  const int k = std::clamp(static_cast<int>(t / m_h), 0, m_n - 2);
  const double f = t / m_h - k;
  return (1 - f) * m_MPrim[k] + f * m_MPrim[k + 1];
}

double OptModelSW::OptimumBlockIntervalPerCostRatio(double x) const {
  if (x <= m_minCostRatio || m_n < 2) return DBL_MAX;
  double best = 1e200;
  int a = 0;
  // v(i) is the block cost rate at interval i h in units of C/h, so the smallest v over the grid
  // is the best interval. Ties go to the later i.
  const auto v = [&](int i) { return (1 + x * m_M[i]) / i; };
  for (int i = 1; i <= m_n - 1; ++i) {
    if (v(i) <= best) {
      best = v(i);
      a = i;
    }
  }
  // The run-to-failure rate x C/mttf is h x/mttf in the same units; an interval no better than
  // that is reported as DBL_MAX.
  if (best >= m_h * x / m_mttf) return DBL_MAX;
  if (a < 2) return m_h;
  if (a >= m_n - 1) return (a + 1) * m_h;
  // Refines between the neighbours by their rises: equal rises give f = 0.5 and exactly a h, and a
  // larger rise to the right shifts the interval left.
  const double r = v(a + 1) - best, l = v(a - 1) - best;
  const double f = r / (r + l);
  return (a + 0.5) * m_h - f * m_h;
}

void OptModelSW::BlockFIOpt() {
  const double t = OptimumBlockIntervalPerCostRatio((m_C + m_K) / m_C);
  if (t >= DBL_MAX) {
    m_optimumArg = kInf;
    // No block interval pays, so the run-to-failure rate is the value, with an infinite interval.
    m_policyValue = (m_C + m_K) / m_mttf;
    return;
  }
  m_optimumArg = t;
  m_policyValue = (m_K * QOfTime(t) + m_C) / WOfTime(t);
}

void OptModelSW::BlockCreate() {
  // Shape 1 has a constant hazard, so block replacement never pays and no grid is built.
  if (m_beta == 1) {
    m_mttf = m_eta;
    m_limesFI = m_policyValue = (m_C + m_K) / m_eta;
    m_optimumArg = kInf;
    m_minCostRatio = kInf;
    return;
  }
  Progress progress("Building decision model");
  m_mttf = m_eta * std::exp(LnGammaF(1 + 1 / m_beta));
  m_limesFI = (m_C + m_K) / m_mttf;
  progress.SetPercent(20);
  m_n = kRenewalGrid;
  // The grid spans kRenewalGrid steps of a two-hundredth of the mean life.
  m_h = m_mttf / 200;
  progress.SetPercent(40);
  FunctionM(m_n, m_h);
  progress.SetPercent(80);
  FunctionMPrim(m_n, m_h);
  m_minCostRatio = 1;
  if (m_beta < 1) {
    m_policyValue = m_limesFI;
    m_optimumArg = kInf;
    m_minCostRatio = kInf;
    return;
  }
  // g is the largest lead of t/mttf over M on the grid, at least the asymptotic lead 1 - c. Its
  // inverse is the smallest cost ratio below which OptimumBlockIntervalPerCostRatio gives no
  // interval; with g = 0 the ratio stays 1.
  double g = std::max(0.0, 1 - RenewalConstant());
  for (int i = 0; i < m_n; ++i) g = std::max(g, i * m_h / m_mttf - m_M[i]);
  if (g > 0) m_minCostRatio = 1 / g;
  BlockFIOpt();
}

void OptModelSW::Serialize(serial::Archive& ar) {
  OptModel::Serialize(ar);
  // The write order must match the read order below; the grid is written only for the block policy
  // and only its first m_n values, with the count in 16 bits.
  if (ar.IsStoring()) {
    ar << m_tolerance;
    if (m_policy == BLOCK_REPLACEMENT) {
      const std::uint16_t n = static_cast<std::uint16_t>(m_n);
      ar << n << m_h << m_minCostRatio;
      for (int i = 0; i < m_n; ++i) ar << m_M[i];
      for (int i = 0; i < m_n; ++i) ar << m_MPrim[i];
    }
    return;
  }
  ar >> m_tolerance;
  if (m_policy == BLOCK_REPLACEMENT) {
    std::uint16_t n = 0;
    ar >> n >> m_h >> m_minCostRatio;
    m_n = n;
    m_M.clear();
    m_MPrim.clear();
    if (n > 0) {
      // The byte check for both arrays runs before resizing, so a short or corrupt archive is
      // caught before n is used to allocate.
      ar.RequireBytes(2 * static_cast<std::uint64_t>(n), sizeof(double));
      m_M.resize(n);
      m_MPrim.resize(n);
      for (double& v : m_M) ar >> v;
      for (double& v : m_MPrim) ar >> v;
    }
  }
  // Archives of version 2 or earlier have no objective of their own, so the basic cost objective
  // is assumed; the model is then treated as version 3.
  if (m_version <= 2) m_objective = DMT_BASIC_COST;
  m_version = 3;
}
