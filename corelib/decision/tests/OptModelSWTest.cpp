// The plain Weibull decision model and the conditional quantities of the
// base, against closed forms, numerical integration and minimisation.
#include <cfloat>
#include <cmath>

#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/serial/Archive.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

using namespace decision_testing;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Plain {
  std::unique_ptr<StatModel> stat;
  OptModelSW model;
  Plain(double eta, double beta, double C = 1, double K = 9, AGE_BASED_POLICY policy = AGE_REPLACEMENT)
      : stat(MakeStatModel(eta, beta, {}, eta)) {
    model.SetStatModel(stat.get());
    model.SetStrategy(DMT_BASIC_COST);
    model.SetReplCost(C);
    model.SetFailureCost(K);
    model.SetAgeBasedPolicy(policy);
  }
};

}  // namespace

TEST(OptModelSWTest, AgePolicyOptimumAgainstANumericalMinimum) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  for (const double beta : {1.5, 3.0}) {
    Plain p(200, beta, 1, 6);
    ASSERT_TRUE(p.model.Create());
    const auto W = [&](double T) { return Integrate([&](double u) { return Survival(200, beta, u); }, 0, T); };
    const auto rate = [&](double T) { return (1 + 6 * (1 - Survival(200, beta, T))) / W(T); };
    const double tBest = Minimise(rate, 1, 2 * 200);
    EXPECT_NEAR(p.model.GetoptimumArg(), tBest, 1e-3 * tBest) << beta;
    double argument = 0, value = 0;
    ASSERT_TRUE(p.model.GetOptimum(argument, value));
    EXPECT_NEAR(value, rate(tBest), 1e-6 * rate(tBest)) << beta;
    // W and Q at an age against the integral and F.
    EXPECT_NEAR(p.model.WOfTime(150), W(150), 2e-6 * W(150));
    EXPECT_NEAR(p.model.QOfTime(150), 1 - Survival(200, beta, 150), 1e-12);
  }
  EXPECT_TRUE(prompts.texts().empty());
  // Shape 1: the mean time to failure is eta and only failures are replaced.
  Plain flat(200, 1);
  ASSERT_TRUE(flat.model.Create());
  EXPECT_EQ(flat.model.GetMeanTimeToFailure(), 200);
  EXPECT_EQ(flat.model.GetoptimumArg(), kInf);
  double age = 50, interval = 0, rest = 0, probability = 0;
  std::string text;
  int code = 0;
  ASSERT_TRUE(flat.model.ReplacementDecision(age, interval, rest, probability, text, code));
  EXPECT_EQ(code, 3);
  EXPECT_EQ(probability, 1);
}

TEST(OptModelSWTest, BlockPolicyRenewalFunctionAndOptimum) {
  const double eta = 100, beta = 2;
  Plain p(eta, beta, 1, 9, BLOCK_REPLACEMENT);
  ASSERT_TRUE(p.model.Create());
  const double mttf = eta * std::tgamma(1.5);
  // The renewal equation M(t) = F(t) + int_0^t M(t - u) f(u) du solved
  // here on a fine grid by the trapezoid rule.
  const int n = 4000;
  const double h = 3 * mttf / n;
  std::vector<double> M(n + 1, 0.0);
  const auto f = [&](double t) { return beta / eta * std::pow(t / eta, beta - 1) * Survival(eta, beta, t); };
  for (int i = 1; i <= n; ++i) {
    double s = 0.5 * M[0] * f(i * h);
    for (int j = 1; j < i; ++j) s += M[j] * f((i - j) * h);
    M[i] = (1 - Survival(eta, beta, i * h) + h * s) / (1 - 0.5 * h * f(0));
  }
  for (const int i : {n / 6, n / 3, n / 2, n}) EXPECT_NEAR(p.model.M(i * h), M[i], 2e-3) << i * h;
  // Its asymptote t / MTTF - 1 + E[T^2] / (2 MTTF^2).
  const double t = 15 * mttf;
  EXPECT_NEAR(p.model.M(t) - (t / mttf - 1 + std::tgamma(2.0) / (2 * std::pow(std::tgamma(1.5), 2))), 0, 1e-6);
  // The optimal interval against a scan of the exact block cost rate.
  const auto rate = [&](double T) { return (1 + 10 * M[static_cast<int>(std::lround(T / h))]) / T; };
  double best = 1e300, tBest = 0;
  for (int i = 10; i <= n; ++i)
    if (rate(i * h) < best) best = rate(i * h), tBest = i * h;
  EXPECT_NEAR(p.model.GetoptimumArg(), tBest, 0.02 * tBest);
  EXPECT_NEAR(p.model.GetPolicyValue(), best, 2e-3 * best);
  // Below the minimal cost ratio block replacement does not pay.
  EXPECT_EQ(p.model.OptimumBlockIntervalPerCostRatio(p.model.MinCostRatio()), DBL_MAX);
}

// Block replacement has no cost-and-availability form: the model is
// refused, not built with a meaningless interval.
TEST(OptModelSWTest, BlockPolicyRefusesTheCostAndAvailabilityObjective) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  Plain p(100, 2, 1, 9, BLOCK_REPLACEMENT);
  p.model.SetStrategy(DMT_COST_AND_AVAILABILITY);
  p.model.SetCostAndDowntime(1, 5, 0.5, 2, 1, 2);
  EXPECT_FALSE(p.model.Create());
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"The block replacement policy is not defined for the\n"
                                                     "Cost and Availability policy type."});
  EXPECT_FALSE(Valid(&p.model));
  EXPECT_FALSE(Optimized(&p.model));
  double argument = 0, value = 0;
  EXPECT_FALSE(p.model.GetOptimum(argument, value));
}

TEST(OptModelSWTest, ConditionalReliabilityAndRemainingLife) {
  Plain p(100, 2.5);
  const OptModel& m = p.model;
  // R over (a, a + L] is S(a + L) / S(a); 1 for L <= 0; independent of a for beta 1.
  EXPECT_NEAR(m.R(40, 0, 30), Survival(100, 2.5, 70) / Survival(100, 2.5, 40), 1e-14);
  EXPECT_NEAR(m.R(40, 0.3, 30), std::pow(Survival(100, 2.5, 70) / Survival(100, 2.5, 40), std::exp(0.3)), 1e-14);
  EXPECT_EQ(m.R(40, 0, 0), 1);
  EXPECT_EQ(m.R(40, 0, 1e6), 0);
  for (const double a : {0.0, 60.0}) {
    const auto r = [&](double u) { return m.R(a, 0, u); };
    const double mean = Integrate(r, 0, 2000);
    const double second = 2 * Integrate([&](double u) { return u * r(u); }, 0, 2000);
    const OptModel::Dim2 rul = m.Cal_RULandStdDev4SW(a);
    EXPECT_NEAR(rul.x, mean, 1e-4 * mean) << a;
    EXPECT_NEAR(rul.y, std::sqrt(second - mean * mean), 1e-3 * rul.y) << a;
  }
  // The horizon within which the unit fails with probability 199/200.
  EXPECT_NEAR(m.R(60, 0, m.Density_A(60)), 1.0 / 200, 1e-12);
  Plain flat(80, 1);
  EXPECT_NEAR(flat.model.Density_A(0), 80 * std::log(200.0), 1e-9);
  EXPECT_NEAR(flat.model.Density_A(55), 80 * std::log(200.0), 1e-9);
}

TEST(OptModelSWTest, ConditionalFailureTableSpacing) {
  Plain p(100, 2.5);
  struct Case {
    double interval;
    size_t points;
    double spacing;
  };
  // g = interval / 19 cut to one digit below 1, to half of its digits above;
  // a spacing of exactly g leaves out the point at the interval's end.
  for (const Case c : {Case{9.5, 20, 0.5}, Case{190, 20, 10}, Case{1140, 20, 60}, Case{28.5, 16, 2},
                       Case{0.7068, 21, 0.03}}) {
    const std::vector<OptModel::Dim2> points = p.model.Cal_CPFtable_Values4SW(10, c.interval);
    ASSERT_EQ(points.size(), c.points) << c.interval;
    EXPECT_NEAR(points[2].x - points[1].x, c.spacing, 1e-12) << c.interval;
    EXPECT_EQ(points.front().y, 0);
    EXPECT_NEAR(points.back().x, 10 + c.interval, 1e-12);
    EXPECT_NEAR(points.back().y, 1 - Survival(100, 2.5, 10 + c.interval) / Survival(100, 2.5, 10), 1e-12);
  }
}

TEST(OptModelSWTest, ProbabilityIntervalsInClosedForm) {
  Plain p(100, 2.5);
  const double a = 30;
  const OptModel::Dim2 rul = p.model.Cal_RULandStdDev4SW(a);
  std::vector<std::vector<std::string>> A, B;
  p.model.ProbabilityIntervals4SW(a, rul, A, B, false);
  ASSERT_EQ(A.size(), 7u);
  // The 90 % equal-tails interval: conditional survival 0.95 and 0.05.
  const double s0 = std::pow(a / 100, 2.5);
  const double lower = 100 * std::pow(s0 - std::log(0.95), 1 / 2.5), upper = 100 * std::pow(s0 - std::log(0.05), 1 / 2.5);
  EXPECT_EQ(A[4][0], "90%");
  EXPECT_EQ(A[4][1], sys::strprintf("[%-#5.2f, %#5.2f]", lower, upper));
  // Mean +- 1 sd: the probability of failing between its ends.
  const double L = a + rul.x - rul.y, U = a + rul.x + rul.y;
  const double q = (Survival(100, 2.5, L) - Survival(100, 2.5, U)) / Survival(100, 2.5, a);
  EXPECT_EQ(B[2][2], sys::strprintf("%-#5.2f", q));
  EXPECT_EQ(B[2][0], sys::strprintf("%#5.2f \u00B1 %-#4.2f*%-#5.2f", a + rul.x, 1.0, rul.y));
  p.model.ProbabilityIntervals4SW(a, rul, A, B, true);
  EXPECT_EQ(B[2][2], sys::strprintf("%2.f%%", 100 * q));
}

TEST(OptModelSWTest, ArchiveVersions) {
  Plain p(100, 2.5, 1, 9, BLOCK_REPLACEMENT);
  ASSERT_TRUE(p.model.Create());
  serial::Archive out;
  p.model.Serialize(out);
  const std::vector<std::uint8_t> bytes = out.TakeBytes();
  serial::Archive in(bytes);
  std::uint8_t policy = 0;
  in >> policy;
  ASSERT_EQ(policy, BLOCK_REPLACEMENT);
  OptModelSW back(2);
  back.SetAgeBasedPolicy(BLOCK_REPLACEMENT);
  back.SetStatModel(p.stat.get());
  back.Serialize(in);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(back.GetVersion(), 3);
  EXPECT_EQ(back.GetStrategy(), DMT_BASIC_COST);
  EXPECT_EQ(back.GridSize(), OptModelSW::kRenewalGrid);
  EXPECT_EQ(back.M(500), p.model.M(500));
  // An optimum argument stored as 1e100 is read back as +infinity.
  OptModelSW age(3);
  age.SetStatModel(p.stat.get());
  serial::Archive store;
  store << std::uint8_t(4) << std::uint8_t(1) << 1.0 << 9.0 << 88.0 << 0.1 << 0.2 << 1e100;
  store << std::string("$") << true << false << true << false << 0.3 << 1e-5;
  const std::vector<std::uint8_t> record = store.TakeBytes();
  serial::Archive load(record);
  load >> policy;
  age.Serialize(load);
  EXPECT_EQ(age.GetoptimumArg(), kInf);
  EXPECT_EQ(age.GetoptimumFi(), 0.3);
  EXPECT_TRUE(Valid(&age));
}
