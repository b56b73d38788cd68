/*
 * Minimises a function in single precision by quasi-Newton (BFGS) steps, with vectors indexed
 * 1..n. dfpmin starts from an identity inverse Hessian, so its first direction is steepest
 * descent. Each iteration reports the point, checks it for divergence, and backtracks along the
 * direction with Search. It then stops on a negligible step or a small scaled gradient, or updates
 * H and takes -H g as the next direction. LineSearch and LineSearchShapeFixed adapt a
 * function-pointer objective to Search, passing `mode` through, and Messages sends text only when
 * an observer exists.
 */
#include "corelib/stat/Minimiser.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "corelib/data/VectorState.h"
#include "corelib/stat/EstimationObserver.h"
#include "corelib/stat/Gamma.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr int kIterationLimit = 200;
constexpr int kIterationCeiling = 2000;
constexpr int kMostMoreIterations = 100;
constexpr float kTolX = 1.2e-7f;       // smallest relative step between two iterations
constexpr float kTolLambda = 1e-7f;    // smallest relative step of the line search
constexpr float kCurvature = 3e-8f;    // smallest relative curvature of an update
constexpr float kDecrease = 1e-4f;     // sufficient decrease of the line search

using Objective = std::function<float(float* x)>;

// The n x n inverse-Hessian approximation, rows and columns 1..n in one block.
struct FloatMatrix {
  int n = 0;
  std::vector<float> block;
  // Maps 1-based (i, j) to row-major storage: with n = 3, (2, 3) is element 5.
  float& operator()(int i, int j) { return block[static_cast<size_t>(i - 1) * n + (j - 1)]; }
};

class Messages {
 public:
  explicit Messages(EstimationObserver* observer) : m_observer(observer) {}
  void Show(const std::string& text, unsigned flags) const {
    if (m_observer != nullptr) m_observer->Message(text, flags);
  }
  void NumericalError(const std::string& text) const {
    Show(NumericalErrorText(text), sys::MB_OK | sys::MB_ICONWARNING);
  }

 private:
  EstimationObserver* m_observer;
};

// Allocates n + 1 elements so index n is valid; on failure the message is shown and false is
// returned.
bool AllocateVector(std::vector<float>& v, int n, const Messages& messages) {
  try {
    v.assign(n + 1, 0.0f);
    return true;
  } catch (const std::bad_alloc&) {
    messages.NumericalError("allocation failure in vector()");
    return false;
  }
}

// The minimiser's matrix allocator; a matrix of size 0 when it failed.
FloatMatrix matrix(int n, const Messages& messages) {
  FloatMatrix m;
  try {
    m.block.assign(static_cast<size_t>(n) * n + 1, 0.0f);
    // Set only after the allocation succeeded, so a caller detects failure by H.n != n.
    m.n = n;
  } catch (const std::bad_alloc&) {
    messages.NumericalError("allocation failure 2 in matrix()");
  }
  return m;
}

// Backtracking along p from xold; parameter 1 is the working scale, and
// with `shapeBounds` parameter 2 the shape, which may neither fall below
// half its value nor rise by more than 0.5 in one step; the covariate
// coefficients move by at most 1/sqrt(n+1).
void Search(bool shapeBounds, int n, const float* xold, float fold, const float* g, float* p, float* x, float* f,
            float stpmax, int* check, const Objective& func) {
  *check = 0;
  double norm = 0;
  for (int i = 1; i <= n; ++i) norm += static_cast<double>(p[i]) * p[i];
  norm = std::sqrt(norm);
  // Shortens the direction to length stpmax without turning it: a length of 10 with stpmax 4
  // scales every component by 0.4.
  if (norm > stpmax)
    for (int i = 1; i <= n; ++i) p[i] = static_cast<float>(p[i] * (stpmax / norm));
  float slope = 0;
  for (int i = 1; i <= n; ++i) slope += g[i] * p[i];
  float test = 0;
  for (int i = 1; i <= n; ++i) test = std::max(test, std::fabs(p[i]) / std::max(std::fabs(xold[i]), 1.0f));
  // The step fraction below which no parameter changes by more than kTolLambda relative to
  // max(|xold|, 1); a test of 0.01 gives 1e-5.
  const float lambdaMin = kTolLambda / test;
  const float coefficientStep = static_cast<float>(1 / std::sqrt(n + 1.0));
  const int firstCoefficient = shapeBounds ? 3 : 2;
  float lambda = 1;
  const auto halve = [&lambda] { lambda = static_cast<float>(0.5 * lambda); };
  for (;;) {
    // The caps are applied by halving before every evaluation. For example, xold[2] = 2 and p[2] =
    // -3 halve lambda from 1 to 0.25, where the shape 1.25 is no less than half of 2.
    if (shapeBounds) {
      while (lambda > 0 && xold[2] + lambda * p[2] < 0.5 * xold[2]) halve();
      while (lambda * p[2] > 0.5) halve();
    }
    while (std::fabs(lambda * p[1]) > 0.5) halve();
    for (int j = firstCoefficient; j <= n; ++j)
      while (std::fabs(lambda * p[j]) > coefficientStep) halve();
    for (int i = 1; i <= n; ++i) x[i] = xold[i] + lambda * p[i];
    *f = func(x);
    // A negligible step: x is restored to xold and check = 1, which makes the step in dfpmin zero.
    if (lambda < lambdaMin) {
      for (int i = 1; i <= n; ++i) x[i] = xold[i];
      *check = 1;
      return;
    }
    // Armijo sufficient decrease: accepted once f has fallen by at least 1e-4 of lambda times the
    // directional slope.
    if (*f <= fold + kDecrease * lambda * slope) return;
    halve();
  }
}

}  // namespace

void LineSearch(int n, float* xold, float fold, float* g, float* p, float* x, float* f, float stpmax, int* check,
                MinimiserObjective func, int mode) {
  Search(true, n, xold, fold, g, p, x, f, stpmax, check, [&](float* y) { return func(y, mode); });
}

void LineSearchShapeFixed(int n, float* xold, float fold, float* g, float* p, float* x, float* f, float stpmax,
                          int* check, MinimiserObjective func, int mode) {
  Search(false, n, xold, fold, g, p, x, f, stpmax, check, [&](float* y) { return func(y, mode); });
}

MinimiserEnd dfpmin(float* p, int n, float gtol, int* iter, float* fret, const MinimiserProblem& problem,
                    EstimationObserver* observer) {
  const Messages messages(observer);
  std::vector<float> dg, g, hdg, pnew, xi;
  // The first vector that cannot be allocated ends the run with kNoStorage after its message.
  for (std::vector<float>* v : {&dg, &g, &hdg, &pnew, &xi})
    if (!AllocateVector(*v, n, messages)) return MinimiserEnd::kNoStorage;
  FloatMatrix H = matrix(n, messages);
  if (H.n != n) return MinimiserEnd::kNoStorage;
  const auto report = [&](float f, int its) {
    if (problem.report) problem.report(f, p, g.data(), its);
  };

  float fp = problem.objective(p);
  problem.gradient(p, g.data());
  float sum = 0;
  for (int i = 1; i <= n; ++i) {
    H(i, i) = 1;
    xi[i] = -g[i];
    sum += p[i] * p[i];
  }
  // Caps the length of each search direction at the larger of |p| and n; a start with |p| = 2 and
  // n = 5 gives 5.
  const float stpmax = std::max(std::sqrt(sum), static_cast<float>(n));
  int limit = kIterationLimit;

  for (int its = 1; its <= kIterationCeiling; ++its) {
    *iter = its;
    report(fp, its);
    ClearUpperVectorState();  // the report may have painted
    if (problem.divergence) {
      const std::string diverged = problem.divergence(p);
      if (!diverged.empty()) {
        messages.NumericalError(diverged);
        return MinimiserEnd::kDiverged;
      }
    }

    int check = 0;
    // Search may shorten xi in place, writes the accepted point to pnew and its value to *fret.
    Search(problem.shapeBounded, n, p, fp, g.data(), xi.data(), pnew.data(), fret, stpmax, &check,
           problem.objective);
    fp = *fret;
    float test = 0;
    for (int i = 1; i <= n; ++i) {
      // xi becomes the step actually taken, which the update below needs; test is its largest
      // change relative to max(|p|, 1).
      xi[i] = pnew[i] - p[i];
      p[i] = pnew[i];
      test = std::max(test, std::fabs(xi[i]) / std::max(std::fabs(p[i]), 1.0f));
    }
    if (test < kTolX) {
      report(fp, its);
      // Exactly zero only when no parameter moved, as after a negligible line-search step.
      if (test == 0)
        messages.Show(
            "The procedure is over because two consecutive\nestimates of all parameters are equal. This could\nmean "
            "that the procedure failed to converge.\n\nCheck the estimates and derivatives. You could\nhave small "
            "sample size, inappropriate covariates,\nor incorrect data.",
            sys::MB_OK | sys::MB_ICONWARNING);
      report(fp, its);
      return MinimiserEnd::kNoStep;
    }

    // Keeps the previous gradient so that dg can become the change of gradient below.
    dg = g;
    problem.gradient(p, g.data());
    test = 0;
    // Convergence uses the gradient scaled by max(|p_i|, 1) and divided by max(f, 1).
    const float denominator = std::max(*fret, 1.0f);
    for (int i = 1; i <= n; ++i) test = std::max(test, std::fabs(g[i]) * std::max(std::fabs(p[i]), 1.0f) / denominator);
    if (test < gtol) {
      report(fp, its);
      return MinimiserEnd::kConverged;
    }

    for (int i = 1; i <= n; ++i) dg[i] = g[i] - dg[i];
    for (int i = 1; i <= n; ++i) {
      hdg[i] = 0;
      for (int j = 1; j <= n; ++j) hdg[i] += H(i, j) * dg[j];
    }
    float fac = 0, fae = 0, sumdg = 0, sumxi = 0;
    for (int i = 1; i <= n; ++i) {
      fac += dg[i] * xi[i];
      fae += dg[i] * hdg[i];
      sumdg += dg[i] * dg[i];
      sumxi += xi[i] * xi[i];
    }
    // Only a positive curvature along the step keeps H positive definite
    // and the next direction downhill.
    if (fac > 0 && fac * fac > kCurvature * sumdg * sumxi) {
      // The BFGS update with fac = 1/(dg·xi) and fad = 1/(dg·H dg); dg is reused for the
      // correction vector, and each upper-triangle entry is mirrored so H stays symmetric.
      fac = 1 / fac;
      const float fad = 1 / fae;
      for (int i = 1; i <= n; ++i) dg[i] = fac * xi[i] - fad * hdg[i];
      for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
          H(i, j) += fac * xi[i] * xi[j] - fad * hdg[i] * hdg[j] + fae * dg[i] * dg[j];
          H(j, i) = H(i, j);
        }
    }
    for (int i = 1; i <= n; ++i) {
      xi[i] = 0;
      for (int j = 1; j <= n; ++j) xi[i] -= H(i, j) * g[j];
    }

    // At the limit the observer, or the default, grants more iterations, clamped to [0, offered].
    // With a limit of 1950 it is offered 50 and shown the total; an answer of 0 ends the run at
    // the check below.
    if (its == limit) {
      const int offered = std::min(kMostMoreIterations, kIterationCeiling - limit);
      const bool showTotal = kIterationCeiling - limit <= kMostMoreIterations;
      const int more = observer != nullptr ? observer->AskMoreIterations(its, offered, showTotal)
                                           : EstimationObserver::DefaultMoreIterations(offered);
      if (more == EstimationObserver::kStop) return MinimiserEnd::kStopped;
      limit += std::clamp(more, 0, offered);
    }
    // Returns before beginning an iteration past the current limit.
    if (its + 1 > limit) return MinimiserEnd::kLimit;
  }
  // Reached only when the loop runs to the ceiling of 2000.
  return MinimiserEnd::kLimit;
}
