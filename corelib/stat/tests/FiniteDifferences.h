#pragma once
// Central differences of a function of the external parameters (eta,
// beta, gamma_1..gamma_n), the yardstick of the likelihoods' derivatives.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using Theta = std::vector<double>;
using Function = std::function<double(const Theta&)>;

// Steps of 1e-5 of max(1, |x_i|).
inline Theta Gradient(const Function& f, const Theta& x) {
  Theta g(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double h = 1e-5 * std::max(1.0, std::fabs(x[i]));
    Theta up = x, down = x;
    up[i] += h;
    down[i] -= h;
    g[i] = (f(up) - f(down)) / (2 * h);
  }
  return g;
}

// Steps of 1e-4 of max(1, |x_i|) in each of the two parameters.
inline std::vector<Theta> Hessian(const Function& f, const Theta& x) {
  const size_t n = x.size();
  std::vector<Theta> H(n, Theta(n));
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) {
      const double hi = 1e-4 * std::max(1.0, std::fabs(x[i])), hj = 1e-4 * std::max(1.0, std::fabs(x[j]));
      const auto at = [&](double si, double sj) {
        Theta y = x;
        y[i] += si * hi;
        y[j] += sj * hj;
        return f(y);
      };
      H[i][j] = (at(1, 1) - at(1, -1) - at(-1, 1) + at(-1, -1)) / (4 * hi * hj);
    }
  return H;
}
