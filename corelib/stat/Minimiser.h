#pragma once
// The quasi-Newton minimiser: BFGS with the inverse-Hessian update and a
// backtracking line search, all in single precision, vectors indexed from
// 1 to n (element 0 is allocated and carries nothing).
//
// The minimiser knows nothing of the model it fits: the caller passes the
// objective and its gradient, the report of each iteration (which may end
// the minimisation when the point has diverged), and the observer that
// answers the question at the iteration limit and shows the minimiser's
// messages.  Without an observer it runs silently and runs on at its limit
// as far as it may.
//
// The iteration limit starts at 200; at the limit L the observer is asked
// for at most min(100, 2000 - L) more, so no run goes beyond 2000.

#include <functional>
#include <string>

class EstimationObserver;

// An objective of the Part's form: f(x) of x[1..n]; `mode` is passed through.
using MinimiserObjective = float (*)(float* x, int mode);
// Its gradient into g[1..n].
using MinimiserGradient = void (*)(float* x, float* g, int mode);

struct MinimiserProblem {
  // f(x) of x[1..n].
  std::function<float(float* x)> objective;
  // The gradient of f at x into g[1..n].
  std::function<void(float* x, float* g)> gradient;
  // Shows iteration `iteration` at x with value f and gradient g; called
  // before each step and as the minimisation ends.  May be empty.
  std::function<void(float f, const float* x, const float* g, int iteration)> report;
  // After each report before a step: the message that ends the
  // minimisation because x has diverged, or "" to go on.  May be empty.
  std::function<std::string(const float* x)> divergence;
  // Parameter 2 is a shape, which each step may neither halve nor raise by
  // more than 0.5 (LineSearch); else LineSearchShapeFixed.
  bool shapeBounded = true;
};

enum class MinimiserEnd {
  kConverged,     // the gradient fell below its tolerance
  kNoStep,        // two consecutive points (nearly) equal
  kStopped,       // the observer stopped it at the iteration limit
  kLimit,         // the iteration limit was reached
  kDiverged,      // the report found the point diverged (its message shown)
  kNoStorage,     // the working storage could not be allocated (message shown)
};

// Minimises the problem's objective from p[1..n]; on return p holds the
// last accepted point, *iter the number of the last iteration and *fret
// the last function value.  `gtol` is the gradient tolerance.  `observer`
// may be null.
MinimiserEnd dfpmin(float* p, int n, float gtol, int* iter, float* fret, const MinimiserProblem& problem,
                    EstimationObserver* observer);

// Backtracking line searches from xold along p (x[1] a scale, then with
// LineSearch the shape, then coefficients that move by at most
// 1/sqrt(n+1)); the accepted point goes to x and its value to f; check = 1
// when the step became negligible and x was reset to xold.
void LineSearch(int n, float* xold, float fold, float* g, float* p, float* x, float* f, float stpmax, int* check,
                MinimiserObjective func, int mode);
void LineSearchShapeFixed(int n, float* xold, float fold, float* g, float* p, float* x, float* f, float stpmax,
                          int* check, MinimiserObjective func, int mode);
