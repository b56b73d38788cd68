// The plain Weibull policies for every objective, against the definitions
// of the objectives minimised numerically here and the shape-1 closed forms.
#include <cfloat>
#include <cmath>

#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Prompter.h"

using namespace decision_testing;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Model {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope{prompts};
  std::unique_ptr<StatModel> stat;
  OptModelSW model;
  double eta, beta;
  Model(double eta, double beta) : stat(MakeStatModel(eta, beta, {}, eta)), eta(eta), beta(beta) {
    SetUpAgePolicy(model, *stat, 1, 9);
  }
  // Objective 5 with fixed costs, downtimes and downtime costs.
  void CostAndAvailability(double cp, double cf, double tp, double tf, double ap, double af) {
    model.SetStrategy(DMT_COST_AND_AVAILABILITY);
    model.SetCostAndDowntime(cp, cf, tp, tf, ap, af);
  }
  double W(double T) const { return Integrate([&](double u) { return Survival(eta, beta, u); }, 0, T); }
  double F(double T) const { return 1 - Survival(eta, beta, T); }
};

}  // namespace

TEST(PlainWeibullPolicyTest, AvailabilityObjectiveAgainstItsDefinition) {
  // Preventive downtime 2, failure downtime 20: C = Tp and K = Tf - Tp.
  Model m(150, 2.2);
  m.model.SetStrategy(DMT_BASIC_AVAILABILITY);
  m.model.SetReplCost(2);
  m.model.SetFailureCost(18);
  ASSERT_TRUE(m.model.Create());
  // The share of time in operation of a cycle: W / (W + Tp (1 - F) + Tf F).
  const auto unavailability = [&](double T) { return 1 - m.W(T) / (m.W(T) + 2 * (1 - m.F(T)) + 20 * m.F(T)); };
  const double tBest = Minimise(unavailability, 1, 600);
  EXPECT_NEAR(m.model.GetoptimumArg(), tBest, 1e-3 * tBest);
  double argument = 0, value = 0;
  ASSERT_TRUE(m.model.GetOptimum(argument, value));
  EXPECT_NEAR(value, 100 * (1 - unavailability(tBest)), 1e-6);
  EXPECT_TRUE(m.prompts.texts().empty());
}

TEST(PlainWeibullPolicyTest, CostAndAvailabilityObjectiveAgainstItsDefinition) {
  Model m(150, 2.2);
  m.CostAndAvailability(100, 400, 2, 10, 30, 50);
  ASSERT_TRUE(m.model.Create());
  const double cpo = 100 + 30 * 2, cfo = 400 + 50 * 10;
  const auto rate = [&](double T) {
    return (cpo + (cfo - cpo) * m.F(T)) / (m.W(T) + 2 + (10 - 2) * m.F(T));
  };
  const double tBest = Minimise(rate, 1, 600);
  EXPECT_NEAR(m.model.GetoptimumArg(), tBest, 1e-3 * tBest);
  double argument = 0, value = 0;
  ASSERT_TRUE(m.model.GetOptimum(argument, value));
  EXPECT_NEAR(value, rate(tBest), 1e-6 * rate(tBest));
  // Running to failure costs CFO per MTTF + Tf.
  const double mttf = 150 * std::tgamma(1 + 1 / 2.2);
  EXPECT_NEAR(m.model.LimesFI(), cfo / (mttf + 10), 1e-6);
  EXPECT_TRUE(m.prompts.texts().empty());

  // Costs that make running to failure best end the build with a warning.
  Model cheap(150, 2.2);
  cheap.CostAndAvailability(100, 99, 2, 2.5, 1, 1);
  EXPECT_FALSE(cheap.model.Create());
  EXPECT_EQ(cheap.prompts.texts(),
            std::vector<std::string>{"Due to costs and downtime, the optimal policy is to run to failure"});
  EXPECT_FALSE(Valid(&cheap.model));
}

TEST(PlainWeibullPolicyTest, ShapesAtAndBelowOne) {
  // Shape 1: MTTF = eta, the integral of R is eta (1 - exp(-T / eta)),
  // and only failures are replaced at the rate (C + K) / eta.
  Model flat(80, 1);
  ASSERT_TRUE(flat.model.Create());
  EXPECT_EQ(flat.model.GetMeanTimeToFailure(), 80);
  // (In single precision, as the incomplete gamma function is taken.)
  EXPECT_NEAR(flat.model.WOfTime(50), 80 * (1 - std::exp(-50.0 / 80)), 1e-6 * 37.2);
  EXPECT_NEAR(flat.model.LimesFI(), 10.0 / 80, 1e-15);
  EXPECT_EQ(flat.model.GetoptimumArg(), kInf);
  EXPECT_EQ(flat.model.T(1, 1), 100 * 80);

  // Shape below 1 with objective 5: when a preventive replacement per its
  // downtime costs no more than running to failure, do not operate.
  Model early(100, 0.7);
  early.CostAndAvailability(1, 1000, 10, 11, 0.5, 1);
  ASSERT_TRUE(early.model.Create());
  EXPECT_EQ(early.model.GetoptimumArg(), 0);
  EXPECT_NEAR(early.model.GetPolicyValue(), (1 + 0.5 * 10) / 10.0, 1e-12);
  double age = 5, interval = 0, rest = 0, probability = 0;
  std::string text;
  int code = 0;
  ASSERT_TRUE(early.model.ReplacementDecision(age, interval, rest, probability, text, code));
  EXPECT_EQ(text, "Intervene immediately.");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(probability, kInf);
  // Otherwise replace at failure only.
  Model late(100, 0.7);
  late.CostAndAvailability(100, 120, 10, 11, 0.5, 1);
  ASSERT_TRUE(late.model.Create());
  EXPECT_EQ(late.model.GetoptimumArg(), kInf);
}

TEST(PlainWeibullPolicyTest, DecisionAroundTheOptimalAge) {
  Model m(100, 3);
  ASSERT_TRUE(m.model.Create());
  const double tStar = m.model.GetoptimumArg();
  struct Case {
    double age;
    int code;
  };
  for (const Case c : {Case{0.5 * tStar, 3}, Case{tStar, 1}, Case{1.5 * tStar, 1}}) {
    double age = c.age, interval = 0, rest = 0, probability = 0;
    std::string text;
    int code = 0;
    ASSERT_TRUE(m.model.ReplacementDecision(age, interval, rest, probability, text, code));
    EXPECT_EQ(code, c.code) << c.age;
    EXPECT_EQ(rest, tStar - c.age);
    if (c.code == 3) {
      EXPECT_EQ(text, "Don't intervene.");
      // Failing between the age and T*.
      EXPECT_NEAR(probability, 1 - Survival(100, 3, tStar) / Survival(100, 3, c.age), 1e-12);
    }
  }
}

TEST(PlainWeibullPolicyTest, OptimalThresholdPerCostRatio) {
  Model m(100, 2.5);
  ASSERT_TRUE(m.model.Create());
  // For each ratio x = (C + K) / C the age T(d(x)) minimises
  // (1 + (x - 1) F(T)) / W(T).
  for (const double x : {3.0, 10.0, 40.0}) {
    const double d = m.model.OptimumRiskPerCostRatio(x, HRT_NONE);
    const auto rate = [&](double T) { return (1 + (x - 1) * m.F(T)) / m.W(T); };
    const double tBest = Minimise(rate, 1, 400);
    EXPECT_NEAR(m.model.T(d, 1), tBest, 1e-3 * tBest) << x;
  }
  // Objective 5: a ratio at which a failure costs what a preventive
  // replacement does (CPO = 100 + 4 x 2 = 108 = 8 + (2.5 x 4) x 10) gives
  // 1 / (Tp - Tf') at once.
  Model same(100, 2.5);
  same.CostAndAvailability(100, 8, 2, 10, 4, 1);
  EXPECT_EQ(same.model.OptimumRiskPerCostRatio(2.5, HRT_DOWNTIME_COST), 1 / (2.0 - 10));
}

TEST(PlainWeibullPolicyTest, BlockPolicyLimits) {
  // The smallest cost ratio at which block replacement pays: 1 / max over
  // t of (t / MTTF - M(t)), with M solved here.
  Model m(100, 2);
  m.model.SetAgeBasedPolicy(BLOCK_REPLACEMENT);
  ASSERT_TRUE(m.model.Create());
  const double mttf = 100 * std::tgamma(1.5);
  double g = 0;
  for (double t = mttf / 10; t <= 5 * mttf; t += mttf / 10)
    g = std::max(g, t / mttf - RenewalFunction(100, 2, t, 1000));
  EXPECT_NEAR(m.model.MinCostRatio(), 1 / g, 1e-2 / g);
  EXPECT_EQ(m.model.OptimumBlockIntervalPerCostRatio(0.99 * m.model.MinCostRatio()), DBL_MAX);
  EXPECT_LT(m.model.OptimumBlockIntervalPerCostRatio(1.2 * m.model.MinCostRatio()), DBL_MAX);
  // A very high ratio puts the optimum at the first grid points: the step.
  EXPECT_EQ(m.model.OptimumBlockIntervalPerCostRatio(1e9), m.model.GridStep());

  // Shape 1: no tables, M(t) = t / eta, never block replacement.
  Model flat(100, 1);
  flat.model.SetAgeBasedPolicy(BLOCK_REPLACEMENT);
  ASSERT_TRUE(flat.model.Create());
  EXPECT_EQ(flat.model.GridSize(), 0);
  EXPECT_EQ(flat.model.M(37), 0.37);
  EXPECT_EQ(flat.model.GetoptimumArg(), kInf);
  EXPECT_EQ(flat.model.MinCostRatio(), kInf);
  // Shape below 1: tables, but block replacement never pays.
  Model early(100, 0.8);
  early.model.SetAgeBasedPolicy(BLOCK_REPLACEMENT);
  ASSERT_TRUE(early.model.Create());
  EXPECT_EQ(early.model.GetoptimumArg(), kInf);
  EXPECT_EQ(early.model.MinCostRatio(), kInf);
  EXPECT_NEAR(early.model.GetPolicyValue(), 10 / (100 * std::tgamma(1 + 1 / 0.8)), 1e-6);
}
