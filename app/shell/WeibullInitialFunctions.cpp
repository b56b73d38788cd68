/*
 * Turns a stated prior into the Weibull scale and shape, and gives the pseudo failure ages and the
 * admitted input ranges that the dialogs use. PriorFromStatement passes the statement to
 * PriorFromStatementUnchecked and rejects any result that is not positive and finite. The two
 * ratio ways solve for the shape with rtbis on WeibullCVFunction or WeibullLogSDFunction inside
 * brackets chosen from the ratio, then derive the scale from the mean or median.
 */
#include "app/shell/WeibullInitialFunctions.h"

#include <cmath>

#include "corelib/stat/Gamma.h"

namespace {

constexpr double kLn2 = 0.693147181;
constexpr double kMinusLnLn2 = 0.366512921;
// Bisection tolerance on the shape, or on its reciprocal for the median way.
constexpr double kAccuracy = 0.0001;
// Median-to-standard-deviation ratios of the exponential band, where the
// shape is 1 without solving.
constexpr double kExponentialLow = 0.69195;
constexpr double kExponentialHigh = 0.69435;

// The mean is eta Gamma(1 + 1/beta), solved for eta; with beta = 1 Gamma(2) = 1, so eta equals the
// mean.
double ScaleFromMean(double mean, double beta) { return mean / std::exp(LogGamma(1 + 1 / beta)); }
// The median is eta (ln 2)^(1/beta), solved for eta; with beta = 1 a median of 0.693147181 gives
// eta = 1.
double ScaleFromMedian(double median, double beta) { return median / std::pow(kLn2, 1 / beta); }

// The bracket of the shape for a mean-to-standard-deviation ratio r.
std::pair<double, double> MeanBracket(double r) {
  // For example r = 1 gives {0.9, 1.0909}, which holds the exponential shape 1, since
  // WeibullCVFunction(1, r) = r^2 - 1.
  if (r <= 1.266666667) return {r - 0.1 > 0.23 ? r - 0.1 : 0.23, (r + 0.2) / 1.1};
  if (r <= 2.1) return {r - 0.1, (r - 0.2) / 0.8};
  return {(r - 0.5) / 0.8, (r - 0.2) / 0.8};
}

}  // namespace

double WeibullCVFunction(double x, double r) {
  // Gamma(1 + 2/x) / Gamma(1 + 1/x)^2 from the difference of the logarithms.
  const double ratio = std::exp(LogGamma(1 + 2 / x) - 2 * LogGamma(1 + 1 / x));
  return (ratio - 1) * r * r - 1;
}

double WeibullLogSDFunction(double x, double m) {
  const double variance = std::exp(LogGamma(1 + 2 * x)) - std::exp(2 * LogGamma(1 + x));
  return 0.5 * std::log(variance) + kMinusLnLn2 * x + std::log(m);
}

std::optional<double> rtbis(const std::function<double(double, double)>& f, double x1, double x2, double xacc,
                            double p) {
  const double f1 = f(x1, p);
  const double f2 = f(x2, p);
  // Written as a negated test so that a NaN product also fails; a zero at either end counts as not
  // bracketed.
  if (!(f1 * f2 < 0)) {
    NumericalError("Root must be bracketed for bisection in rtbis");
    return std::nullopt;
  }
  // x starts at the end where f is negative, and d points from it toward the other end; each
  // midpoint with f <= 0 replaces x, so the result is the negative-side bound.
  double x = f1 < 0 ? x1 : x2;
  double d = f1 < 0 ? x2 - x1 : x1 - x2;
  // 40 halvings shrink the step to the bracket width over 2^40 before giving up.
  for (int i = 0; i < 40; ++i) {
    d /= 2;
    const double m = x + d;
    const double fm = f(m, p);
    if (fm <= 0) x = m;
    if (std::fabs(d) < xacc || fm == 0) return x;
  }
  NumericalError("Too many bisections in rtbis");
  return std::nullopt;
}

namespace {

std::optional<WeibullPrior> PriorFromStatementUnchecked(const PriorStatement& s) {
  WeibullPrior prior;
  switch (s.way) {
    case kSurvivalTimes: {
      const double p1 = s.p1 * 0.01, p2 = s.p2 * 0.01;
      // From ln(1/p) = (t/eta)^beta at both points; for example P1 = 50, P2 = 25 and t2 = 2 t1
      // give beta = ln 2 / ln 2 = 1 and eta = t1 / ln 2.
      prior.beta = std::log(std::log(p2) / std::log(p1)) / std::log(s.t2 / s.t1);
      prior.eta = s.t1 / std::pow(std::log(1 / p1), 1 / prior.beta);
      return prior;
    }
    // The risk-behaviour ways carry their shape in s.shape, like the shape ways.
    case kMeanRiskBehavior:
    case kMeanShape:
      prior.beta = s.shape;
      prior.eta = ScaleFromMean(s.value, prior.beta);
      return prior;
    case kMeanStdDev: {
      const double r = s.value / s.stdDev;
      const auto [x1, x2] = MeanBracket(r);
      const std::optional<double> beta = rtbis(WeibullCVFunction, x1, x2, kAccuracy, r);
      if (!beta) return std::nullopt;
      prior.beta = *beta;
      prior.eta = ScaleFromMean(s.value, prior.beta);
      return prior;
    }
    case kScaleShape:
      prior.beta = s.shape;
      prior.eta = s.scale;
      return prior;
    case kMedianRiskBehavior:
    case kMedianShape:
      prior.beta = s.shape;
      prior.eta = ScaleFromMedian(s.value, prior.beta);
      return prior;
    case kMedianStdDev: {
      const double r = s.value / s.stdDev;
      if (r > kExponentialLow && r < kExponentialHigh) {
        // The exponential distribution, whose ratio is ln 2.
        prior.beta = 1;
        // For beta = 1 the standard deviation equals the scale.
        prior.eta = s.stdDev;
        return prior;
      }
      const bool heavy = r <= kExponentialLow;  // shapes below 1
      // The unknown is 1/beta: u in [1, 5] gives shapes 0.2 to 1 for ratios at or below the band;
      // u in [0.1, 1] gives shapes 1 to 10 for ratios above it.
      const std::optional<double> u = rtbis(WeibullLogSDFunction, heavy ? 1 : 0.1, heavy ? 5 : 1, kAccuracy, r);
      if (!u) return std::nullopt;
      prior.beta = 1 / *u;
      prior.eta = ScaleFromMedian(s.value, prior.beta);
      return prior;
    }
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<WeibullPrior> PriorFromStatement(const PriorStatement& s) {
  // Values the dialogs admit give a proper distribution; others give none.
  const std::optional<WeibullPrior> prior = PriorFromStatementUnchecked(s);
  // The test is written so that a NaN scale or shape also fails; this also covers a negative shape
  // from survival points that do not fall with time.
  if (!prior || !(prior->eta > 0 && prior->beta > 0) || !std::isfinite(prior->eta) || !std::isfinite(prior->beta))
    return std::nullopt;
  return prior;
}

std::pair<double, double> PseudoFailureAges(const WeibullPrior& prior) {
  // The two exponents are 1/beta, so beta must be positive, as PriorFromStatement ensures.
  return {prior.eta * std::pow(0.16644344, 1 / prior.beta), prior.eta * std::pow(1.83355656, 1 / prior.beta)};
}

std::pair<double, double> AdmittedStdDevs(double value, bool mean) {
  // A mean of 84 admits standard deviations from 10 to 840; a median of 8.42 admits 1 to 100000.
  if (mean) return {value / 8.4, value * 10};
  return {value / 8.42, value / 8.42e-5};
}

std::pair<double, double> AdmittedSecondTimes(double p1, double t1, double p2) {
  // For P1 = 50 and P2 = 25, k = ln 4 / ln 2 = 2, giving about 1.072 T1 to 32 T1; when P2 exceeds
  // P1, k is below 1 and the first end is the larger.
  const double k = std::log(100 / p2) / std::log(100 / p1);
  return {std::pow(k, 0.1) * t1, std::pow(k, 5) * t1};
}
