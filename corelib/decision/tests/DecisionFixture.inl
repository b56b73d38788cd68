#include <cmath>

namespace decision_testing {

namespace detail {
template <class F>
double Simpson(F& f, double a, double fa, double b, double fb, double m, double fm, double whole, double tol,
               int depth) {
  const double lm = (a + m) / 2, rm = (m + b) / 2;
  const double flm = f(lm), frm = f(rm);
  const double left = (m - a) / 6 * (fa + 4 * flm + fm), right = (b - m) / 6 * (fm + 4 * frm + fb);
  if (depth <= 0 || std::fabs(left + right - whole) <= 15 * tol) return left + right + (left + right - whole) / 15;
  return Simpson(f, a, fa, m, fm, lm, flm, left, tol / 2, depth - 1) +
         Simpson(f, m, fm, b, fb, rm, frm, right, tol / 2, depth - 1);
}
}  // namespace detail

template <class F>
double Integrate(F f, double a, double b, double tolerance) {
  // Adaptive Simpson on 64 pieces, so that no feature hides between the
  // first points.
  const int pieces = 64;
  double sum = 0;
  for (int i = 0; i < pieces; ++i) {
    const double lo = a + (b - a) * i / pieces, hi = a + (b - a) * (i + 1) / pieces;
    const double fa = f(lo), fb = f(hi), m = (lo + hi) / 2, fm = f(m);
    sum += detail::Simpson(f, lo, fa, hi, fb, m, fm, (hi - lo) / 6 * (fa + 4 * fm + fb), tolerance / pieces, 40);
  }
  return sum;
}

template <class F>
double Minimise(F f, double a, double b, double tolerance) {
  const double g = (std::sqrt(5.0) - 1) / 2;
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = f(c), fd = f(d);
  while (b - a > tolerance * (std::fabs(a) + std::fabs(b) + 1e-300)) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = f(d);
    }
  }
  return (a + b) / 2;
}

}  // namespace decision_testing
