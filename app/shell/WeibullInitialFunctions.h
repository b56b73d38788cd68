#pragma once
// The prior Weibull life distribution of the initial-data command: the
// scale eta and shape beta from one of eight statements about it, and the
// two failure ages whose maximum-likelihood Weibull fit gives back exactly
// eta and beta.  Where the shape follows from a ratio (mean or median to
// standard deviation) it is found by bisection; ln Gamma is the
// statistical models' LogGamma.

#include <functional>
#include <optional>
#include <utility>

// (Gamma(1 + 2/x) / Gamma(1 + 1/x)^2 - 1) * r^2 - 1: with x a Weibull
// shape, zero where the mean-to-standard-deviation ratio is r.
double WeibullCVFunction(double x, double r);

// 1/2 ln(Gamma(1 + 2x) - Gamma(1 + x)^2) + 0.366512921 x + ln m: with x
// the reciprocal of the shape, the logarithm of the standard deviation of
// the Weibull distribution whose median is m (the constant is -ln(ln 2));
// zero where the median-to-standard-deviation ratio is m.
double WeibullLogSDFunction(double x, double m);

// A root of f(x, p) = 0 between x1 and x2 by bisection, to within xacc.
// None, after the numerical error message, when f(x1) and f(x2) have the
// same sign ("Root must be bracketed for bisection in rtbis") or when 40
// halvings do not reach xacc ("Too many bisections in rtbis").
std::optional<double> rtbis(const std::function<double(double, double)>& f, double x1, double x2, double xacc,
                            double p);

// The eight ways of stating the prior (the choices of dialog 196).
enum InitialDataWay : int {
  kSurvivalTimes = 1,
  kMeanRiskBehavior = 2,
  kMeanShape = 3,
  kMeanStdDev = 4,
  kScaleShape = 5,
  kMedianRiskBehavior = 6,
  kMedianShape = 7,
  kMedianStdDev = 8,
};

// What the dialogs of the ways give: survival percentages and times of
// two points (way 1), the mean or median (`value`), a shape, a standard
// deviation, a scale.
struct PriorStatement {
  int way = kScaleShape;
  double p1 = 0, t1 = 0, p2 = 0, t2 = 0;
  double value = 0;
  double shape = 0;
  double stdDev = 0;
  double scale = 0;
};

struct WeibullPrior {
  double eta = 0;   // scale
  double beta = 0;  // shape
};

// eta and beta of the statement; none after the message of a failed
// bisection, for a way outside 1-8 and for values that give no proper
// distribution (a scale or shape that is not a positive number).
std::optional<WeibullPrior> PriorFromStatement(const PriorStatement& statement);

// The two pseudo-units' failure ages: eta * c^(1/beta) for c = 0.16644344
// and 1.83355656.
std::pair<double, double> PseudoFailureAges(const WeibullPrior& prior);

// The standard deviations admitted with a mean or median `value` (both
// ends included): value / 8.4 to value * 10 with the mean, value / 8.42 to
// value / 8.42e-5 with the median, ratios for which the shape lies
// between 0.2 and 10 and the bisection has its bracket.
std::pair<double, double> AdmittedStdDevs(double value, bool mean);

// The second survival time admitted with the first point (P1, T1) and the
// second percentage P2: k^0.1 T1 to k^5 T1, k = ln(100/P2) / ln(100/P1),
// which keeps the shape between 0.2 and 10.
std::pair<double, double> AdmittedSecondTimes(double p1, double t1, double p2);
