/*
 * Computes ln Gamma and the upper regularised incomplete gamma function Q(a, x) that turns a
 * chi-square statistic into a p-value. GammaQ uses the power series for P, subtracted from 1, when
 * x < a + 1, and the modified Lentz continued fraction for Q otherwise. Both helpers also return
 * ln Gamma(a) from LogGamma through gln. The series reports x < 0 in a warning box and then
 * carries on with P = 0.
 */
#include "corelib/stat/Gamma.h"

#include <cmath>

#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

std::string NumericalErrorText(const std::string& text) {
  return sys::strprintf("Numerical run-time error...\n%s\n", text.c_str());
}

void NumericalError(const std::string& text) {
  sys::MessageBox(NumericalErrorText(text), sys::MB_OK | sys::MB_ICONWARNING);
}

double LogGamma(double x) {
  static const double c[6] = {76.18009172947146,     -86.50532032941678,    24.01409824083091,
                              -1.231739572450155,    0.1208650973866179e-2, -0.5395239384953e-5};
  double tmp = x + 5.5;
  tmp -= (x + 0.5) * std::log(tmp);
  double ser = 1.000000000190015;
  for (int j = 0; j < 6; ++j) ser += c[j] / (x + j + 1);
  return -tmp + std::log(2.5066282746310007 * ser / x);
}

double GammaQ(double a, float x) {
  // The deep tail is cut off before either expansion runs: with a = 4 and x = 25, x exceeds 4 + 10
  // * 2 = 24, so Q is 0.
  if (x > a + 10 * std::sqrt(a)) return 0;
  double gln = 0;
  if (x < a + 1) {
    double p = 0;
    GammaSeries(p, a, x, gln);
    return static_cast<float>(1 - p);
  }
  double q = 0;
  GammaContinuedFraction(q, a, x, gln);
  return q;
}

void GammaSeries(double& p, double a, double x, double& gln) {
  gln = LogGamma(a);
  if (x <= 0) {
    if (x < 0) NumericalError("x less than 0 in routine gser");
    p = 0;
    return;
  }
  double ap = a;
  double del = 1 / a;
  double sum = del;
  for (int n = 1; n <= 100; ++n) {
    ap += 1;
    del *= x / ap;
    sum += del;
    // Stops once the newest term is below 3e-9 of the sum, or after 100 terms.
    if (std::fabs(del) < std::fabs(sum) * 3e-9) break;
  }
  const double lnx = static_cast<float>(std::log(x));
  p = static_cast<float>(std::exp(-x + a * lnx - gln) * sum);
}

void GammaContinuedFraction(double& q, double a, double x, double& gln) {
  constexpr double kFpMin = 1e-30;
  gln = LogGamma(a);
  double b = static_cast<float>(x + 1) - a;
  double c = 1 / kFpMin;
  double d = 1 / b;
  double h = d;
  for (int i = 1; i <= 100; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < kFpMin) d = kFpMin;
    c = b + an / c;
    if (std::fabs(c) < kFpMin) c = kFpMin;
    d = 1 / d;
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1) < 3e-7) break;
  }
  const double lnx = static_cast<float>(std::log(x));
  q = std::exp(-x + a * lnx - gln) * h;
}
