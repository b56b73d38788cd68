#pragma once
// The gamma-function routines of the statistical models and the one frame
// in which numerical failures are shown.
//
// Every p-value of the system is Q(nu/2, chi2/2), the upper regularised
// incomplete gamma function of a chi-square statistic with nu degrees of
// freedom (Wald tests: a = 0.5).

#include <string>

// "Numerical run-time error...\n%s\n" with `text`.
std::string NumericalErrorText(const std::string& text);
// Shows NumericalErrorText(text) as a warning.
void NumericalError(const std::string& text);

// ln Gamma(x) for x > 0 (Lanczos series, |error| < 2e-10).
double LogGamma(double x);

// Q(a, x) = 1 - P(a, x).  Returns exactly 0 when x > a + 10 sqrt(a) (the
// tail is taken as nil); below a + 1 the series is used and the result
// rounded to single precision, otherwise the continued fraction.
double GammaQ(double a, float x);

// P(a, x) by its series, rounded to single precision, and ln Gamma(a).
// x < 0 shows "x less than 0 in routine gser" and gives P = 0.
void GammaSeries(double& p, double a, double x, double& gln);

// Q(a, x) by its continued fraction (modified Lentz) and ln Gamma(a).
void GammaContinuedFraction(double& q, double a, double x, double& gln);
