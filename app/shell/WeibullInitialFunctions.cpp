#include "app/shell/WeibullInitialFunctions.h"

#include <cmath>

double LanczosLogGamma(double x) {
  static const double kCoefficients[6] = {76.18009172947146,     -86.50532032941677,    24.01409824083091,
                                          -1.231739572450155,    0.1208650973866179e-2, -0.5395239384953e-5};
  double y = x;
  const double base = x + 5.5;
  const double tmp = base - (x + 0.5) * std::log(base);
  double series = 1.000000000190015;
  for (const double c : kCoefficients) series += c / ++y;
  return -tmp + std::log(2.5066282746310005 * series / x);
}

double WeibullCVFunction(double x, double r) {
  // Gamma(1 + 2/x) / Gamma(1 + 1/x)^2 from the difference of the logarithms.
  const double ratio = std::exp(LanczosLogGamma(1 + 2 / x) - 2 * LanczosLogGamma(1 + 1 / x));
  return (ratio - 1) * r * r - 1;
}

double WeibullLogSDFunction(double x, double m) {
  const double g1 = LanczosLogGamma(1 + x);
  // Gamma(1 + 2x) - Gamma(1 + x)^2 = Gamma(1 + x)^2 (exp(lnG(1 + 2x) - 2 lnG(1 + x)) - 1).
  const double variance = std::exp(2 * g1) * (std::exp(LanczosLogGamma(1 + 2 * x) - 2 * g1) - 1);
  return 0.5 * std::log(variance) + 0.366512921 * x + std::log(m);
}
