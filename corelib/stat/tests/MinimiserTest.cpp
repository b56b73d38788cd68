#include <cmath>

#include <gtest/gtest.h>

#include "corelib/stat/EstimationObserver.h"
#include "corelib/stat/Minimiser.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/EstimationWindows.h"
#include "platform/sys/Prompter.h"

namespace {

// A model without covariates, in normalised units, for the minimiser alone,
// showing its estimation as a model document does.
struct Bare {
  EstimationWindows windows;
  StatModel model;
  Bare() {
    model.meanHistoryLength = 1;
    model.SetObserver(&windows);
  }
};

// Falls forever along x1 (never converges), a bowl in x2.
float Slope(float* x, int) { return -0.01f * x[1] + (x[2] - 1.5f) * (x[2] - 1.5f); }
void SlopeGradient(float* x, float* g, int) {
  g[1] = -0.01f;
  g[2] = 2 * (x[2] - 1.5f);
}

// A bowl whose gradient points the wrong way: no step ever decreases it.
float Bowl(float* x, int) { return x[1] * x[1] + (x[2] - 1.5f) * (x[2] - 1.5f); }
void UphillGradient(float* x, float* g, int) {
  g[1] = -2 * x[1];
  g[2] = -2 * (x[2] - 1.5f);
}

// A double well in x1 (minima at x1 = -+sqrt(2), value -1), a bowl in x2.
float DoubleWell(float* x, int) { return x[1] * x[1] * x[1] * x[1] / 4 - x[1] * x[1] + (x[2] - 1.5f) * (x[2] - 1.5f); }
void DoubleWellGradient(float* x, float* g, int) {
  g[1] = x[1] * x[1] * x[1] - 2 * x[1];
  g[2] = 2 * (x[2] - 1.5f);
}

std::string Question(int done, int maximum, bool total) {
  std::string text = "Now the calculation has been performed " + std::to_string(done) +
                     " iterations. Slow convergence or the incorrect data usually causes this. Check whether the "
                     "derivatives approach 0 (zero). If you want to continue the calculation, enter the addition "
                     "number of iterations. The maximum is " +
                     std::to_string(maximum) + ". ";
  if (total) text += "The total number of iterations is " + std::to_string(done + maximum) + ". ";
  return text + "IF CANCEL THE CURRECT VALUE WILL BE UTILIZED.";
}

}  // namespace

TEST(Minimiser, AsksBeforeGoingPastTheIterationLimit) {
  Bare b;
  float p[] = {0, 0, 1.5f};
  int iterations = 0;
  float f = 0;
  {
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    prompter.answer(sys::IDCANCEL);
    b.model.dfpmin(p, 2, 1e-4f, &iterations, &f, Slope, SlopeGradient, 0);
    EXPECT_EQ(iterations, 200);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, Question(200, 100, false));
    EXPECT_EQ(prompter.shown()[0].caption, "More Iterations?");
    EXPECT_EQ(b.model.parametersEstimated, 1);  // Cancel keeps the current estimates
    EXPECT_GT(p[1], 1.0f);
  }
  sys::ScriptedPrompter prompter;  // answers OK every time
  sys::ScopedPrompter scope(prompter);
  float q[] = {0, 0, 1.5f};
  b.model.dfpmin(q, 2, 1e-4f, &iterations, &f, Slope, SlopeGradient, 0);
  EXPECT_EQ(iterations, 2000);
  ASSERT_EQ(prompter.shown().size(), 19u);  // at 200, 300, ..., 2000
  EXPECT_EQ(prompter.shown()[1].text, Question(300, 100, false));
  EXPECT_EQ(prompter.shown()[17].text, Question(1900, 100, true));
  EXPECT_EQ(prompter.shown()[18].text, Question(2000, 0, true));
}

TEST(Minimiser, RunsTheIterationsEnteredAtTheLimit) {
  Bare b;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  prompter.answerNumber("30");
  prompter.answer(sys::IDCANCEL);
  float p[] = {0, 0, 1.5f};
  int iterations = 0;
  float f = 0;
  b.model.dfpmin(p, 2, 1e-4f, &iterations, &f, Slope, SlopeGradient, 0);
  EXPECT_EQ(iterations, 230);
  ASSERT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(prompter.shown()[1].text, Question(230, 100, false));
}

TEST(Minimiser, StopsOnDivergenceWithItsMessage) {
  const struct {
    float alpha, shape;
    const char* text;
  } cases[] = {
      {-2000, 1, "The procedure failed to converge. The scale parameter (Eta) couldn't be estimated. You either have "
                 "small sample size, inappropriate covariates, or incorrect data."},
      {0, 1e-11f, "The procedure failed to converge. The shape parameter (Beta) couldn't be estimated. You either "
                  "have small sample size, inappropriate covariates, or incorrect data."},
      {0, 100, "The procedure failed to converge. The shape parameter (Beta) couldn't be estimated. You either have "
               "small sample size, inappropriate covariates, or incorrect data."},
  };
  for (const auto& c : cases) {
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    Bare b;
    float p[] = {0, c.alpha, c.shape};
    int iterations = 0;
    float f = 0;
    b.model.dfpmin(p, 2, 1e-4f, &iterations, &f, Bowl, UphillGradient, 0);
    EXPECT_EQ(b.model.parametersEstimated, 0);
    EXPECT_EQ(iterations, 1);
    EXPECT_EQ(prompter.last(), std::string("Numerical run-time error...\n") + c.text + "\n");
  }
}

TEST(Minimiser, EqualConsecutiveEstimatesEndTheMinimisationWithAWarning) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  Bare b;
  float p[] = {0, 1, 1};
  int iterations = 0;
  float f = 0;
  b.model.dfpmin(p, 2, 1e-4f, &iterations, &f, Bowl, UphillGradient, 0);
  EXPECT_EQ(p[1], 1);
  EXPECT_EQ(p[2], 1);
  EXPECT_EQ(b.model.parametersEstimated, 1);
  EXPECT_EQ(prompter.last(),
            "The procedure is over because two consecutive\nestimates of all parameters are equal. This could\nmean "
            "that the procedure failed to converge.\n\nCheck the estimates and derivatives. You could\nhave small "
            "sample size, inappropriate covariates,\nor incorrect data.");
}

TEST(Minimiser, NegativeCurvatureLeavesTheInverseHessianAlone) {
  // From x1 = 0.1 the first step reaches 0.299, where the slope has grown
  // steeper: the curvature along the step is negative.  An update on it
  // would make the inverse Hessian negative and send the next step back
  // uphill, where the line search finds nothing; without it the minimiser
  // goes on down to the minimum at sqrt(2).
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  Bare b;
  float p[] = {0, 0.1f, 1.5f};
  int iterations = 0;
  float f = 0;
  b.model.dfpmin(p, 2, 1e-4f, &iterations, &f, DoubleWell, DoubleWellGradient, 0);
  EXPECT_NEAR(p[1], std::sqrt(2.0), 1e-3);
  EXPECT_NEAR(f, -1.0, 1e-5);
  EXPECT_EQ(b.model.parametersEstimated, 1);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST(Minimiser, LineSearchReturnsAtOnceWithoutADirection) {
  float xold[] = {0, 1, 2}, g[] = {0, 1, 1}, p[] = {0, 0, 0}, x[] = {0, 0, 0};
  float f = 0;
  int check = 0;
  LineSearch(2, xold, 5, g, p, x, &f, 10, &check, Bowl, 0);
  EXPECT_EQ(check, 1);
  EXPECT_EQ(x[1], 1);
  EXPECT_EQ(x[2], 2);
}

TEST(Minimiser, LineSearchBoundsTheStepOfEachParameter) {
  // From shape 2 along -10: the shape may not fall below half its value;
  // the scale moves by at most 0.5 and a coefficient by 1/sqrt(n+1).
  float xold[] = {0, 0, 2, 0}, g[] = {0, -1, 10, -1}, p[] = {0, 1, -10, 1}, x[4] = {};
  float f = 0;
  int check = 0;
  const auto flat = [](float* y, int) { return -y[1] - y[3] - 10 * (2 - y[2]); };
  LineSearch(3, xold, 0, g, p, x, &f, 100, &check, flat, 0);
  EXPECT_EQ(check, 0);
  EXPECT_GE(x[2], 1.0f);
  EXPECT_LE(std::fabs(x[1]), 0.5f);
  EXPECT_LE(std::fabs(x[3]), 0.5f);
  float y[4] = {};
  LineSearchShapeFixed(3, xold, 0, g, p, y, &f, 100, &check, flat, 0);
  EXPECT_LE(std::fabs(y[2] - 2), 0.5f);  // here parameter 2 is a coefficient
}

namespace {

// Records what the minimiser asks and shows; answers from a script, then
// with the whole offer.
struct RecordingObserver : EstimationObserver {
  struct Ask {
    int done, maximum;
    bool showTotal;
    bool operator==(const Ask&) const = default;
  };
  std::vector<Ask> asked;
  std::vector<int> answers;
  std::vector<std::string> messages;
  void OuterPassShown(int) override {}
  void IterationShown(const StatModel&, int, bool) override {}
  int AskMoreIterations(int done, int maximum, bool showTotal) override {
    asked.push_back({done, maximum, showTotal});
    if (asked.size() > answers.size()) return maximum;
    return answers[asked.size() - 1];
  }
  void Message(const std::string& text, unsigned) override { messages.push_back(text); }
  void EstimationEnded(int) override {}
};

MinimiserProblem Problem(MinimiserObjective f, MinimiserGradient g) {
  MinimiserProblem problem;
  problem.objective = [f](float* x) { return f(x, 0); };
  problem.gradient = [g](float* x, float* gradient) { g(x, gradient, 0); };
  return problem;
}

}  // namespace

TEST(MinimiserRoutine, FindsTheMinimumOfAFunctionWithoutAModel) {
  // f = (x1 - 0.3)^2 + 2 (x2 - 1.2)^2 + (x1 - 0.3)(x2 - 1.2): minimum 0 at (0.3, 1.2).
  MinimiserProblem problem;
  problem.objective = [](float* x) {
    const float a = x[1] - 0.3f, b = x[2] - 1.2f;
    return a * a + 2 * b * b + a * b;
  };
  problem.gradient = [](float* x, float* g) {
    const float a = x[1] - 0.3f, b = x[2] - 1.2f;
    g[1] = 2 * a + b;
    g[2] = 4 * b + a;
  };
  std::vector<int> reported;
  problem.report = [&](float, const float*, const float*, int iteration) { reported.push_back(iteration); };
  float p[] = {0, -1, 2};
  int iterations = 0;
  float f = 0;
  RecordingObserver observer;
  EXPECT_EQ(dfpmin(p, 2, 1e-6f, &iterations, &f, problem, &observer), MinimiserEnd::kConverged);
  EXPECT_NEAR(p[1], 0.3, 1e-3);
  EXPECT_NEAR(p[2], 1.2, 1e-3);
  EXPECT_NEAR(f, 0, 1e-6);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.front(), 1);
  EXPECT_EQ(reported.back(), iterations);  // the last iteration is reported as it ends
  EXPECT_TRUE(observer.asked.empty());
  EXPECT_TRUE(observer.messages.empty());
}

TEST(MinimiserRoutine, TheObserverDecidesAtTheIterationLimit) {
  float p[] = {0, 0, 1.5f};
  int iterations = 0;
  float f = 0;
  RecordingObserver observer;
  observer.answers = {50, 0};  // 50 more at 200, none at 250
  EXPECT_EQ(dfpmin(p, 2, 1e-4f, &iterations, &f, Problem(Slope, SlopeGradient), &observer), MinimiserEnd::kLimit);
  EXPECT_EQ(iterations, 250);
  using Ask = RecordingObserver::Ask;
  EXPECT_EQ(observer.asked, (std::vector<Ask>{{200, 100, false}, {250, 100, false}}));

  RecordingObserver stopping;
  stopping.answers = {EstimationObserver::kStop};
  float q[] = {0, 0, 1.5f};
  EXPECT_EQ(dfpmin(q, 2, 1e-4f, &iterations, &f, Problem(Slope, SlopeGradient), &stopping), MinimiserEnd::kStopped);
  EXPECT_EQ(iterations, 200);
}

TEST(MinimiserRoutine, WithoutAnObserverItRunsSilentlyAsFarAsItMay) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  float p[] = {0, 0, 1.5f};
  int iterations = 0;
  float f = 0;
  EXPECT_EQ(dfpmin(p, 2, 1e-4f, &iterations, &f, Problem(Slope, SlopeGradient), nullptr), MinimiserEnd::kLimit);
  EXPECT_EQ(iterations, 2000);
  float q[] = {0, 1, 1};
  EXPECT_EQ(dfpmin(q, 2, 1e-4f, &iterations, &f, Problem(Bowl, UphillGradient), nullptr), MinimiserEnd::kNoStep);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST(MinimiserRoutine, ADivergedPointEndsItWithItsMessage) {
  MinimiserProblem problem = Problem(Slope, SlopeGradient);
  problem.divergence = [](const float* x) { return x[1] > 1 ? std::string("x1 ran away") : std::string(); };
  float p[] = {0, 0, 1.5f};
  int iterations = 0;
  float f = 0;
  RecordingObserver observer;
  EXPECT_EQ(dfpmin(p, 2, 1e-4f, &iterations, &f, problem, &observer), MinimiserEnd::kDiverged);
  EXPECT_GT(p[1], 1);
  EXPECT_EQ(observer.messages, (std::vector<std::string>{"Numerical run-time error...\nx1 ran away\n"}));
}

namespace {

int g_evaluations = 0;
float NoDecrease(float*, int) {
  ++g_evaluations;
  return 1;
}

}  // namespace

TEST(Minimiser, LineSearchGivesUpBelowItsSmallestStep) {
  // The smallest step is 1e-7 / test, test = |p1| / max(|x1|, 1) here.
  // With test = 1e-7 / (0.9 * 2^-20) it lies just below 2^-20, so the
  // search evaluates lambda = 1, 1/2, ..., 2^-21 and gives up at 2^-21:
  // 22 evaluations (a smallest step of 1.2e-7 / test would stop at 2^-20).
  const float test = static_cast<float>(1e-7 / (0.9 * std::ldexp(1.0, -20)));
  for (const auto search : {LineSearch, LineSearchShapeFixed}) {
    float xold[] = {0, 0, 1}, g[] = {0, -1, 0}, p[] = {0, test, 0}, x[] = {0, 0, 0};
    float f = 0;
    int check = 0;
    g_evaluations = 0;
    search(2, xold, 0, g, p, x, &f, 100, &check, NoDecrease, 0);
    EXPECT_EQ(g_evaluations, 22);
    EXPECT_EQ(check, 1);
    EXPECT_EQ(x[1], 0);
    EXPECT_EQ(x[2], 1);
  }
}
