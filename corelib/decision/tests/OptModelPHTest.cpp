// The proportional-hazards decision model against computations made here
// another way: the plain Weibull age-replacement optimum, a Monte Carlo of
// renewal cycles, closed forms of the replacement times.
#include <cfloat>
#include <cmath>
#include <random>

#include "corelib/data/DataLayerUi.h"
#include "corelib/decision/TransitionSurvival.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/serial/Archive.h"
#include "platform/serial/ArchiveException.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

using namespace decision_testing;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Objective 5 on a model without covariate effect: fixed costs, downtimes
// and downtime costs, and the closed-form cost rate of an age T.
struct CostAndAvailability {
  double Cp = 1, Cf = 5, Tp = 0.5, Tf = 2, Ap = 1, Af = 2;
  std::unique_ptr<StatModel> stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  std::unique_ptr<OptModelPH> Model() const {
    auto model = MakeDecisionModel(*stat, 0, 0, 5);
    model->SetStrategy(DMT_COST_AND_AVAILABILITY);
    model->SetCostAndDowntime(Cp, Cf, Tp, Tf, Ap, Af);
    return model;
  }
  // The cost rate of age T with the failure costs cf, tf, af.
  double Rate(double T, double cf, double tf, double af) const {
    const AgePolicy w{100, 2.5};
    const double cpo = Cp + Ap * Tp, cfo = cf + af * tf;
    return (cpo + (cfo - cpo) * w.F(T)) / (w.W(T) + Tp + (tf - Tp) * w.F(T));
  }
};

// Two covariates of two bands each, moving independently.
std::vector<std::vector<double>> TwoByTwoGenerator(double up0, double down0, double up1, double down1) {
  // States: (0,0), (1,0), (0,1), (1,1); digit 0 fastest.
  std::vector<std::vector<double>> q(4, std::vector<double>(4, 0.0));
  const auto set = [&](int a, int b, double rate) {
    q[a][b] = rate;
    q[a][a] -= rate;
  };
  set(0, 1, up0);
  set(2, 3, up0);
  set(1, 0, down0);
  set(3, 2, down0);
  set(0, 2, up1);
  set(1, 3, up1);
  set(2, 0, down1);
  set(3, 1, down1);
  return q;
}

}  // namespace

TEST(OptModelPHTest, ZeroCoefficientsGiveTheAgeReplacementOptimum) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 100, beta = 2.5, C = 1, K = 9;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10, 20}, 0.0}, {"Lead", {0, 5}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, C, K, 5);
  ASSERT_TRUE(model->Create());
  EXPECT_TRUE(prompts.texts().empty()) << prompts.last();

  const AgePolicy weibull{eta, beta};
  const double tBest = Minimise([&](double T) { return weibull.Rate(T, C, K); }, 1, 500);
  const double rateBest = weibull.Rate(tBest, C, K);
  // The optimum value is the cost rate of the optimal policy.
  EXPECT_NEAR(model->GetoptimumFi(), rateBest, 1e-6 * rateBest);
  const double dStar = model->GetoptimumArg() / K;
  const double tStar = model->ReplacementTime(dStar, 0);
  EXPECT_NEAR(tStar, tBest, 2e-3 * tBest);
  // At the optimum K d* is the cost rate of the policy that it defines.
  EXPECT_NEAR(K * dStar, weibull.Rate(tStar, C, K), 1e-5 * rateBest);
  // The mean time to failure and the cost rate of running to failure.
  const double mttf = eta * std::tgamma(1 + 1 / beta);
  EXPECT_NEAR(model->GetMeanTimeToFailure(), mttf, 1e-6 * mttf);
  EXPECT_NEAR(model->LimesFI(), (C + K) / mttf, 1e-6 * (C + K) / mttf);
  // The tables: W and Q at every threshold are those of the age policy.
  const std::vector<double>& grid = model->GetRatioGrid();
  ASSERT_GE(grid.size(), 10u);
  EXPECT_EQ(grid.front(), 0);
  for (size_t i = 1; i < grid.size(); ++i) {
    ASSERT_LT(grid[i - 1], grid[i]);
    const double T = std::min(model->ReplacementTime(grid[i], 0), 100 * 80.0);
    EXPECT_NEAR(model->GetWTable()[i], weibull.W(T), 1e-6 * weibull.W(T)) << grid[i];
    EXPECT_NEAR(model->GetQTable()[i], weibull.F(T), 1e-6) << grid[i];
  }
  // Availability reads the same optimum as 100 / (1 + value).
  double argument = 0, value = 0;
  EXPECT_TRUE(model->GetOptimum(argument, value));
  EXPECT_EQ(value, model->GetoptimumFi());
}

TEST(OptModelPHTest, AvailabilityAndRunToFailureOptima) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(50, 1.8, {{"Iron", {0, 10}, 0.0}}, 40);
  auto model = MakeDecisionModel(*stat, 2, 6, 2);
  model->SetStrategy(DMT_BASIC_AVAILABILITY);
  ASSERT_TRUE(model->Create());
  const AgePolicy weibull{50, 1.8};
  const double tBest = Minimise([&](double T) { return weibull.Rate(T, 2, 6); }, 1, 300);
  double argument = 0, value = 0;
  ASSERT_TRUE(model->GetOptimum(argument, value));
  EXPECT_NEAR(value, 100 / (1 + weibull.Rate(tBest, 2, 6)), 1e-4);

  // A shape of 1: no age policy beats running to failure; the tables end
  // with the run-to-failure point and the optimum value is LimesFI.
  auto flat = MakeStatModel(50, 1.0, {{"Iron", {0, 10}, 0.0}}, 40);
  auto never = MakeDecisionModel(*flat, 2, 6, 2);
  ASSERT_TRUE(never->Create());
  EXPECT_NEAR(never->GetoptimumFi(), never->LimesFI(), 1e-12);
  EXPECT_NEAR(never->LimesFI(), 8.0 / 50, 1e-6);
  EXPECT_NEAR(never->GetWTable().back(), never->GetMeanTimeToFailure(), 1e-4 * 50);
  EXPECT_NEAR(never->GetQTable().back(), 1, 1e-4);
  EXPECT_EQ(never->GetoptimumArg(), never->GetdUpper() * 6);
}

namespace {

// A Monte Carlo of renewal cycles of the policy with threshold d: the
// covariates move as a continuous-time chain and are read at every step
// start (so the chain seen by the model is exp(Q dt)), a step runs until the
// replacement age of its state, a failure, or its end; regular maintenance
// puts the state to the maintenance state at every multiple of M.
struct Cycles {
  double meanW, seW, meanQ, seQ;
};

Cycles Simulate(const OptModelPH& model, const std::vector<double>& z, const std::vector<std::vector<double>>& q,
                double eta, double beta, double dt, double maintenance, int maintenanceState, int cycles) {
  std::mt19937_64 engine(20240521);
  std::uniform_real_distribution<double> uniform(0, 1);
  const std::vector<double>& T = model.ReplacementTimes();
  double sumW = 0, sumW2 = 0, failures = 0;
  const int n = static_cast<int>(z.size());
  for (int c = 0; c < cycles; ++c) {
    int state = 0;
    double nextJump = -std::log(uniform(engine)) / -q[0][0];
    double age = 0;
    bool failed = false;
    for (long k = 0;; ++k) {
      const double a = k * dt;
      // The continuous chain up to the step start.
      while (nextJump <= a) {
        double r = uniform(engine) * -q[state][state];
        int to = 0;
        for (; to < n; ++to) {
          if (to == state) continue;
          if (r < q[state][to]) break;
          r -= q[state][to];
        }
        state = std::min(to, n - 1);
        nextJump += -std::log(uniform(engine)) / -q[state][state];
      }
      if (maintenance > 0 && k > 0 && std::fabs(std::remainder(a, maintenance)) < 1e-9 * maintenance) {
        state = maintenanceState;
        nextJump = a - std::log(uniform(engine)) / -q[state][state];
      }
      if (a >= T[state]) {
        age = a;
        break;
      }
      const double end = std::min(T[state], a + dt);
      const double psi = std::exp(z[state]);
      const double H0 = std::pow(a / eta, beta);
      const double E = -std::log(uniform(engine));
      if (psi * (std::pow(end / eta, beta) - H0) > E) {
        age = eta * std::pow(H0 + E / psi, 1 / beta);
        failed = true;
        break;
      }
      if (end < a + dt) {
        age = end;
        break;
      }
    }
    sumW += age;
    sumW2 += age * age;
    failures += failed ? 1 : 0;
  }
  const double mW = sumW / cycles, mQ = failures / cycles;
  return {mW, std::sqrt((sumW2 / cycles - mW * mW) / cycles), mQ, std::sqrt(mQ * (1 - mQ) / cycles)};
}

}  // namespace

TEST(OptModelPHTest, WAndQAgreeWithAMonteCarloOfRenewalCycles) {
  const double eta = 100, beta = 2.2;
  const auto q = TwoByTwoGenerator(0.02, 0.01, 0.015, 0.005);
  for (const double maintenance : {0.0, 40.0}) {
    auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.08}, {"Lead", {0, 4}, 0.25}}, 90, q);
    auto model = MakeDecisionModel(*stat, 1, 10, 4, maintenance);
    std::vector<double> z;
    HyperIndex s = model->GetHyperIndex();
    for (; s.InLimits(); ++s) z.push_back(stat->LogPsi(s.GetIndexArray()));
    // The maintenance state: Iron in its top band.
    HyperIndex top = model->GetHyperIndex();
    top[0] = 1;
    model->SetHyperIndex(top);
    const double d = 0.05;
    model->SetupReplacementTimes(d, 0);
    double W = 0, Q = 0;
    ASSERT_TRUE(model->WQFunctions(W, Q, d, false, false, 0, HyperIndex(), DBL_MAX));
    const Cycles mc = Simulate(*model, z, q, eta, beta, model->GetCalculationStep(), maintenance,
                               model->StateNumber(top), 100000);
    EXPECT_NEAR(W, mc.meanW, 4 * mc.seW) << "maintenance " << maintenance;
    EXPECT_NEAR(Q, mc.meanQ, 4 * mc.seQ) << "maintenance " << maintenance;
    EXPECT_GT(Q, 0.05);
    EXPECT_LT(Q, 0.95);
  }
}

TEST(OptModelPHTest, ReplacementTablesFollowTheHazard) {
  auto stat = MakeStatModel(100, 2, {{"Iron", {0, 10, 20}, 0.1}}, 50);
  auto model = MakeDecisionModel(*stat, 1, 4, 5);
  const double dt = model->GetCalculationStep();
  // h(T) = d: T = eta (d eta e^-z / beta)^(1/(beta-1)).
  const double d = 0.05;
  model->SetupReplacementTimes(d, 3);
  for (int s = 0; s < 3; ++s) {
    const double zs = 0.1 * stat->covariates[0].BRep(s);
    const double T = 100 * (d * 100 * std::exp(-zs) / 2);
    EXPECT_NEAR(model->ReplacementTimes()[s], T, 1e-9 * T);
    EXPECT_EQ(model->WholeSteps()[s], std::trunc((T - 3) / dt));
    EXPECT_NEAR(model->Remainders()[s], T - 3 - model->WholeSteps()[s] * dt, 1e-9);
  }
  // A start beyond the replacement time: -1 whole steps.
  model->SetupReplacementTimes(d, 1000);
  EXPECT_EQ(model->WholeSteps()[0], -1);
  // No threshold: 100 Tbar + start, no remainder.
  model->SetupReplacementTimes(DBL_MAX, 7);
  EXPECT_EQ(model->ReplacementTimes()[2], 5007);
  EXPECT_EQ(model->Remainders()[2], 0);

  // Shape 1: at once when e^z / eta >= d, else never.
  auto flat = MakeStatModel(100, 1, {{"Iron", {0, 10, 20}, 0.1}}, 50);
  auto constant = MakeDecisionModel(*flat, 1, 4, 5);
  const double z1 = 0.1 * flat->covariates[0].BRep(1);
  constant->SetupReplacementTimes(std::exp(z1) / 100, 0);
  EXPECT_EQ(constant->ReplacementTimes()[0], 5 * OptModelPH::kNever);
  EXPECT_EQ(constant->WholeSteps()[0], OptModelPH::kNever);
  EXPECT_EQ(constant->ReplacementTimes()[1], 0);
  EXPECT_EQ(constant->ReplacementTimes()[2], 0);
}

TEST(OptModelPHTest, ExpectedUptimeOfAStep) {
  auto stat = MakeStatModel(100, 3, {{"Iron", {0, 10}, 0.2}}, 50);
  auto model = MakeDecisionModel(*stat, 1, 4, 5);
  for (const double age : {0.0, 40.0, 150.0}) {
    const double exact = Integrate([&](double u) { return model->R(age, 0.7, u); }, 0, 6);
    EXPECT_NEAR(model->Tau(age, 0.7, 6), exact, 1e-9 * exact) << age;
  }
  auto flat = MakeStatModel(100, 1, {{"Iron", {0, 10}, 0.2}}, 50);
  auto constant = MakeDecisionModel(*flat, 1, 4, 5);
  EXPECT_NEAR(constant->Tau(3, 0.5, 6), 100 / std::exp(0.5) * -std::expm1(-6 * std::exp(0.5) / 100), 1e-12);
  EXPECT_EQ(constant->Tau(3, -300, 6), 6);
}

TEST(OptModelPHTest, ASteepShapeStillCountsItsFirstSteps) {
  // With beta = 12 the failure probability of the first step is about 1e-24:
  // 1 - R would be exactly 0 and end the recursion at step 0.
  auto stat = MakeStatModel(100, 12, {{"Iron", {0, 10}, 0.0}}, 90);
  auto model = MakeDecisionModel(*stat, 1, 10, 5);
  ASSERT_EQ(model->Limits(), 1);
  const double mttf = 100 * std::tgamma(1 + 1 / 12.0);
  EXPECT_NEAR(model->GetMeanTimeToFailure(), mttf, 1e-6 * mttf);
}

TEST(OptModelPHTest, RegularMaintenanceActsAtTheMaintenanceAge) {
  // One covariate that jumps to its high band at rate 0.2; maintenance every
  // 10 steps puts it back.  The failure probability within the first step
  // after a maintenance age is that of the maintenance state exactly when
  // the reset acts at the maintenance age: compare two horizons that end
  // one step after it.
  auto stat = MakeStatModel(100, 2, {{"Iron", {0, 10}, 2.0}}, 0.5, {{-0.2, 0.2}, {0, 0}});
  auto model = MakeDecisionModel(*stat, 1, 4, 1, 0.05);
  ASSERT_EQ(model->GetMIoverCD(), 10);
  const double dt = model->GetCalculationStep();
  model->SetupReplacementTimes(DBL_MAX, 0);
  double W1 = 0, Q1 = 0, W2 = 0, Q2 = 0;
  ASSERT_TRUE(model->WQFunctions(W1, Q1, DBL_MAX, false, true, 0, model->GetHyperIndex(), 10 * dt));
  ASSERT_TRUE(model->WQFunctions(W2, Q2, DBL_MAX, false, true, 0, model->GetHyperIndex(), 11 * dt));
  // Survival to the maintenance age, then the step from band 0.
  const double survive = (1 - Q1);
  const double step = -std::expm1(-std::exp(2.0 * stat->covariates[0].BRep(0)) *
                                  (std::pow(11 * dt / 100, 2) - std::pow(10 * dt / 100, 2)));
  EXPECT_NEAR(Q2 - Q1, survive * step, 1e-12);
}

TEST(OptModelPHTest, InterpolationInTheTables) {
  const double grid[] = {0, 1, 3};
  const double values[] = {10, 20, 40};
  EXPECT_EQ(OptModelPH::LinearInterpolation(2, grid, values, 3, 1), 30);
  EXPECT_EQ(OptModelPH::LinearInterpolation(4, grid, values, 3, 1), 50);
  EXPECT_EQ(OptModelPH::LinearInterpolation(-1, grid, values, 3, 1), 0);
  EXPECT_EQ(OptModelPH::LinearInterpolation(2, grid, values, 3, 0), 20);  // the midpoint takes the lower
  EXPECT_EQ(OptModelPH::LinearInterpolation(2.1, grid, values, 3, 0), 40);
  EXPECT_EQ(OptModelPH::LinearInterpolation(9, grid, values, 3, 0), 40);
}

TEST(OptModelPHTest, CostPartsAndTheirCap) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  ASSERT_TRUE(model->Create());
  const double K = 9;
  const double risk = model->GetoptimumArg();
  EXPECT_NEAR(model->Cost(risk), model->GetoptimumFi(), 1e-3 * model->GetoptimumFi());
  // Beyond the grid W is the mean time to failure and Q is 1.
  const double far = model->GetRatioGrid().back() * 2 * K;
  EXPECT_EQ(model->W(far, K), model->GetMeanTimeToFailure());
  EXPECT_EQ(model->Q(far, K), 1);
  // Below the first positive threshold: the power laws through it.
  const double x = model->GetRatioGrid()[1] / 4;
  EXPECT_NEAR(model->W(x * K, K), std::pow(0.25, 1 / 1.5) * model->GetWTable()[1], 1e-12);
  EXPECT_NEAR(model->Q(x * K, K), std::pow(0.25, 2.5 / 1.5) * model->GetQTable()[1], 1e-12);
  // A tiny threshold makes W tiny: the preventive part is capped.
  const double tiny = 1e-12 * K;
  EXPECT_EQ(model->CostPrev(tiny), 10 * model->LimesFI());
  EXPECT_EQ(model->CostFail(tiny), 0);
}

TEST(OptModelPHTest, DecisionsForOneUnit) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.05}}, 80, {{-0.01, 0.01}, {0.005, -0.005}});
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  model->SetTexts("P", "M", "D", "days");
  ASSERT_TRUE(model->Create());
  const double dStar = model->OptimalThreshold();
  HyperIndex state = model->GetHyperIndex();
  const double z = 0.05 * 3;
  const double T = model->ReplacementTime(dStar, z);
  double rest = -1, expected = -1;
  int intervals = -1;
  // Past the replacement age (and exactly at it): intervene immediately.
  for (const double age : {T + 1, T}) {
    EXPECT_EQ(model->ReplacementDecision(age, z, rest, intervals, expected, state, false), 1);
    EXPECT_EQ(model->GetSampleDecisionText(), "Intervene immediately.");
    EXPECT_EQ(expected, 0);
  }
  // Far from it: don't intervene; the expected time is asked only on request.
  EXPECT_EQ(model->ReplacementDecision(T - 30, z, rest, intervals, expected, state, false), 3);
  EXPECT_NEAR(rest, 30, 1e-9);
  EXPECT_EQ(intervals, 6);
  EXPECT_EQ(expected, kInf);
  // Within one inspection interval of it, with the times: replace after the
  // best stopping time, which lies within the interval.
  EXPECT_EQ(model->ReplacementDecision(T - 2, z, rest, intervals, expected, state, true), 2);
  EXPECT_GT(rest, 0);
  EXPECT_LT(rest, 5);
  EXPECT_EQ(model->GetSampleDecisionText(), sys::strprintf("Replace after %lg days", rest));
  EXPECT_GE(expected, rest);
  // Younger than the minimal preventive replacement age: never intervene.
  model->SetMinPrevTime(1e6);
  EXPECT_EQ(model->ReplacementDecision(T + 50, z, rest, intervals, expected, state, false), 3);
}

// Shape 0.7, a minimal preventive replacement age m = 20 and a covariate
// without effect.  A threshold d replaces a unit at m when its hazard there
// is at least d, else the unit runs to failure: the cost rate of d is
// (C + K F(m)) / W(m) or (C + K) / MTTF.  A scan of thresholds finds the
// optimum; the model's tables hold W and Q of the policy of each threshold.
TEST(OptModelPHTest, AShapeBelowOneAgainstAThresholdScan) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 100, beta = 0.7, C = 1, K = 9, m = 20;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, C, K, 5);
  model->SetMinPrevTime(m);
  ASSERT_TRUE(model->Create());
  const AgePolicy weibull{eta, beta};
  const double mttf = eta * std::tgamma(1 + 1 / beta);
  const double hm = weibull.Hazard(m);
  const auto W = [&](double d) { return d <= hm ? weibull.W(m) : mttf; };
  const auto Q = [&](double d) { return d <= hm ? weibull.F(m) : 1.0; };
  double best = kInf;
  for (double d = 1e-5; d < 10; d *= 1.05) best = std::min(best, (C + K * Q(d)) / W(d));
  EXPECT_NEAR(best, (C + K) / mttf, 1e-9);  // decreasing hazard: run to failure
  EXPECT_NEAR(model->GetoptimumFi(), best, 1e-4 * best);
  const std::vector<double>& grid = model->GetRatioGrid();
  ASSERT_GE(grid.size(), 3u);
  int below = 0, above = 0;
  for (size_t i = 1; i < grid.size(); ++i) {
    if (std::fabs(grid[i] - hm) < 1e-6 * hm) continue;
    (grid[i] <= hm ? below : above)++;
    EXPECT_NEAR(model->GetWTable()[i], W(grid[i]), 1e-4 * W(grid[i])) << grid[i];
    EXPECT_NEAR(model->GetQTable()[i], Q(grid[i]), 1e-4) << grid[i];
  }
  EXPECT_GT(below, 0);
  EXPECT_GT(above, 0);

  // The unit runs to failure at every age: "Don't intervene.", and the
  // expected time to replacement is the mean residual life.
  HyperIndex state = model->GetHyperIndex();
  for (const double age : {10.0, 50.0}) {
    double rest = 0, expected = 0;
    int intervals = 0;
    EXPECT_EQ(model->ReplacementDecision(age, 0, rest, intervals, expected, state, true), 3) << age;
    EXPECT_EQ(model->GetSampleDecisionText(), "Don't intervene.");
    const double residual =
        Integrate([&](double u) { return std::exp(std::pow(age / eta, beta) - std::pow(u / eta, beta)); }, age,
                  40 * eta);
    EXPECT_NEAR(expected, residual, 2e-3 * residual) << age;
  }
}

// A covariate without effect: the optimal age T* of age replacement, found
// here, decides.  Past it "Intervene immediately." (1); more than an
// inspection interval (5) before it "Don't intervene." (3); within the
// interval, with the times asked, "Replace after" (2) the time to T*, which
// is also the expected time to replacement: the expected uptime to T*,
// the integral of R(u) / R(a) over [a, T*], is shorter.
TEST(OptModelPHTest, DecisionCodesAndTheExpectedTimeAgainstTheOptimalAge) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 100, beta = 2.5, C = 1, K = 9;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.0}}, 80, {{-0.01, 0.01}, {0.005, -0.005}});
  auto model = MakeDecisionModel(*stat, C, K, 5);
  model->SetTexts("P", "M", "D", "days");
  ASSERT_TRUE(model->Create());
  const AgePolicy weibull{eta, beta};
  const double T = Minimise([&](double t) { return weibull.Rate(t, C, K); }, 1, 500);
  HyperIndex state = model->GetHyperIndex();
  const struct {
    double age;
    bool times;
    int code;
    double rest;  // -1: not looked at
    int intervals;
  } cases[] = {
      {T + 1, false, 1, -1, 0}, {T + 20, true, 1, -1, 0}, {T - 32, false, 3, 32, 6},
      {T - 17, false, 3, 17, 3}, {T - 2, true, 2, 2, 0},
  };
  for (const auto& c : cases) {
    double rest = -1, expected = -1;
    int intervals = -1;
    EXPECT_EQ(model->ReplacementDecision(c.age, 0, rest, intervals, expected, state, c.times), c.code) << c.age;
    if (c.rest >= 0) {
      EXPECT_NEAR(rest, c.rest, 0.15) << c.age;
      EXPECT_EQ(intervals, c.intervals) << c.age;
    }
    if (c.code == 1) EXPECT_EQ(expected, 0);
    if (c.code == 3) EXPECT_EQ(expected, kInf);
    if (c.code == 2) {
      const double uptime = Integrate([&](double u) { return Survival(eta, beta, u) / Survival(eta, beta, c.age); },
                                      c.age, T);
      EXPECT_LT(uptime, T - c.age);
      EXPECT_NEAR(expected, std::max(uptime, T - c.age), 0.15);
      EXPECT_EQ(model->GetSampleDecisionText(), sys::strprintf("Replace after %lg days", rest));
    }
  }
}

// The threshold reached 1.5 days before the next inspection (every 30
// days): the unit is replaced then, also when the expected times are not
// asked for.
TEST(OptModelPHTest, AThresholdReachedBeforeTheNextInspectionReplacesThen) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 100, beta = 2.5, gamma = 0.05;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, gamma}}, 80, {{-0.01, 0.01}, {0.005, -0.005}});
  auto model = MakeDecisionModel(*stat, 1, 9, 30);
  model->SetTexts("P", "M", "D", "days");
  ASSERT_TRUE(model->Create());
  const double z = gamma * 3;
  // The hazard (beta/eta)(t/eta)^(beta-1) e^z reaches d* at T.
  const double dStar = model->OptimalThreshold();
  const double T = eta * std::pow(dStar * eta * std::exp(-z) / beta, 1 / (beta - 1));
  HyperIndex state = model->GetHyperIndex();
  double rest = -1, expected = -1;
  int intervals = -1;
  EXPECT_EQ(model->ReplacementDecision(T - 1.5, z, rest, intervals, expected, state, false), 2);
  EXPECT_NEAR(rest, 1.5, 1e-6);
  EXPECT_EQ(intervals, 0);
  EXPECT_EQ(expected, kInf);
  EXPECT_EQ(model->GetSampleDecisionText(), sys::strprintf("Replace after %lg days", rest));
  // A whole interval or more before it: not yet.
  EXPECT_EQ(model->ReplacementDecision(T - 30, z, rest, intervals, expected, state, false), 3);
  EXPECT_EQ(model->GetSampleDecisionText(), "Don't intervene.");
}

TEST(OptModelPHTest, ArchiveRoundTripAndDamage) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10, 20}, 0.05}, {"Lead", {0, 3}, 0.1}}, 80);
  auto model = MakeDecisionModel(*stat, 1, 9, 5, 30);
  model->SetTexts("P", "M", "D", "days", "$");
  ASSERT_TRUE(model->Create());
  serial::Archive out;
  model->Serialize(out);
  const std::vector<std::uint8_t> bytes = out.TakeBytes();

  const auto load = [&](std::span<const std::uint8_t> data, StatModel* bound) {
    auto back = std::make_unique<OptModelPH>(3);
    if (bound) back->SetStatModel(bound);
    serial::Archive in(data);
    std::uint8_t policy = 0;
    in >> policy;
    EXPECT_EQ(policy, 0);
    back->Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u);
    return back;
  };
  auto back = load(bytes, stat.get());
  EXPECT_EQ(back->GetRatioGrid(), model->GetRatioGrid());
  EXPECT_EQ(back->GetWTable(), model->GetWTable());
  EXPECT_EQ(back->ReplacementTimes(), model->ReplacementTimes());
  EXPECT_EQ(back->GetoptimumArg(), model->GetoptimumArg());
  EXPECT_EQ(back->GetCalculationStep(), model->GetCalculationStep());
  EXPECT_EQ(back->GetCostUnit(), "$");
  EXPECT_TRUE(Valid(back.get()));

  // A short record and a record whose states do not fit the model.
  const std::vector<std::uint8_t> shortRecord(bytes.begin(), bytes.end() - 9);
  EXPECT_THROW(load(shortRecord, stat.get()), serial::ArchiveException);
  auto other = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.05}, {"Lead", {0, 3}, 0.1}}, 80);
  EXPECT_THROW(load(bytes, other.get()), serial::ArchiveException);
}

TEST(OptModelPHTest, ModelsThatCannotBeBuilt) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  // No extra failure cost: running to failure is optimal.
  auto free = MakeDecisionModel(*stat, 1, 0, 5);
  EXPECT_FALSE(free->Create());
  EXPECT_EQ(prompts.last(),
            "With no extra cost of a failure replacement the optimal policy\r\nis to run to failure.");
  // Objective 5 with failures no dearer than preventive replacements.
  auto five = MakeDecisionModel(*stat, 0, 0, 5);
  five->SetStrategy(DMT_COST_AND_AVAILABILITY);
  five->SetCostAndDowntime(10, 10, 1, 1, 1, 1);
  EXPECT_FALSE(five->Create());
  EXPECT_EQ(prompts.last(), "Due to costs and downtime, the optimal policy is to run to failure");
  EXPECT_FALSE(Valid(five.get()));
  // No step: false at once, without a message.
  prompts.clear();
  OptModelPH unbound;
  EXPECT_FALSE(unbound.Create());
  EXPECT_TRUE(prompts.texts().empty());
  EXPECT_FALSE(Valid(nullptr));
  EXPECT_FALSE(Optimized(nullptr));
  EXPECT_EQ(Strategy(nullptr), DMT_NONE);
}

TEST(OptModelPHTest, CostAndAvailabilityOptimum) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const CostAndAvailability five;
  auto model = five.Model();
  ASSERT_TRUE(model->Create());
  const auto rate = [&](double T) { return five.Rate(T, five.Cf, five.Tf, five.Af); };
  const double tBest = Minimise(rate, 1, 500);
  EXPECT_NEAR(model->GetoptimumFi(), rate(tBest), 1e-6 * rate(tBest));
}

// --- Optimal ratios for other costs ---

namespace {

// Both optimal ratios for r of `type` lie in the threshold cells around
// the optimal threshold dBest (its cell widened by one cell on each side)
// and cost, by rateAt (the exact cost rate of a threshold), at most 1 %
// more than `best`.
template <class RateAt>
void ExpectNearTheOptimum(OptModelPH& model, double r, HAZARD_RATIO_TYPE type, double dBest, double best,
                          RateAt rateAt) {
  const std::vector<double>& grid = model.GetRatioGrid();
  size_t i = 1;
  while (i + 1 < grid.size() && grid[i] < dBest) ++i;
  const double low = grid[i >= 2 ? i - 2 : 0], high = grid[std::min(grid.size() - 1, i + 1)];
  for (const bool graph : {false, true}) {
    const double x = graph ? model.OptimumRiskPerCostRatioG(r, type) : model.OptimumRiskPerCostRatio(r, type);
    const std::string what = "type " + std::to_string(type) + ", r " + std::to_string(r) + (graph ? ", graph" : ", scan");
    EXPECT_GE(x, low) << what;
    EXPECT_LE(x, high) << what;
    EXPECT_LE(rateAt(x), best * 1.01) << what;
  }
}

}  // namespace

TEST(OptModelPHTest, OptimalRatiosForOtherCostsFollowTheAgeReplacementOptimum) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 100, beta = 2.5;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  ASSERT_TRUE(model->Create());
  const AgePolicy weibull{eta, beta};

  // Failures no dearer than preventive replacements: run to failure.
  EXPECT_EQ(model->OptimumRiskPerCostRatio(1, HRT_NONE), model->GetdByKMax() + 1);
  EXPECT_EQ(model->OptimumRiskPerCostRatioG(1, HRT_NONE), model->GetdByKMax() + 1);

  // With C = 1 and K = r - 1 the age policy's optimum T* has the threshold
  // h(T*); both answers lie in the cells around it and cost at most 1 %
  // more than the optimum.
  for (const double r : {4.0, 7.0, 10.0, 16.0, 30.0}) {
    const double tBest = Minimise([&](double T) { return weibull.Rate(T, 1, r - 1); }, 1, 1000);
    ExpectNearTheOptimum(*model, r, HRT_NONE, weibull.Hazard(tBest), weibull.Rate(tBest, 1, r - 1),
                         [&](double x) { return weibull.Rate(model->ReplacementTime(x, 0), 1, r - 1); });
  }

  // The continuous answer falls as failures become dearer.
  double previous = model->OptimumRiskPerCostRatioG(2, HRT_NONE);
  for (double r = 2.25; r <= 40; r += 0.25) {
    const double x = model->OptimumRiskPerCostRatioG(r, HRT_NONE);
    EXPECT_LE(x, previous) << r;
    previous = x;
  }
}

TEST(OptModelPHTest, OptimalRatiosAgreeWithModelsBuiltForThoseCosts) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const auto q = TwoByTwoGenerator(0.02, 0.01, 0.015, 0.005);
  auto stat = MakeStatModel(100, 2.2, {{"Iron", {0, 10}, 0.08}, {"Lead", {0, 4}, 0.25}}, 90, q);
  auto model = MakeDecisionModel(*stat, 1, 9, 4);
  ASSERT_TRUE(model->Create());
  for (const double r : {5.0, 20.0}) {
    // The same policy built for C = 1, K = r - 1.
    auto other = MakeDecisionModel(*stat, 1, r - 1, 4);
    ASSERT_TRUE(other->Create());
    ExpectNearTheOptimum(*model, r, HRT_NONE, other->OptimalThreshold(), other->GetoptimumFi(),
                         [&](double x) { return (1 + (r - 1) * other->Q(x, 1)) / other->W(x, 1); });
  }
}

TEST(OptModelPHTest, OptimalRatiosOfCostAndAvailability) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const CostAndAvailability five;
  auto model = five.Model();
  ASSERT_TRUE(model->Create());
  const AgePolicy w{100, 2.5};
  struct Case {
    HAZARD_RATIO_TYPE type;
    double r;
  } cases[] = {{HRT_FIXED_COST, 3}, {HRT_FIXED_COST, 8}, {HRT_DOWNTIME, 3}, {HRT_DOWNTIME, 6},
               {HRT_DOWNTIME_COST, 1}, {HRT_DOWNTIME_COST, 4}};
  for (const Case& c : cases) {
    const double cf = c.type == HRT_FIXED_COST ? c.r * five.Cp : five.Cf;
    const double tf = c.type == HRT_DOWNTIME ? c.r * five.Tp : five.Tf;
    const double af = c.type == HRT_DOWNTIME_COST ? c.r * five.Ap : five.Af;
    const auto rate = [&](double T) { return five.Rate(T, cf, tf, af); };
    const double tBest = Minimise(rate, 1, 1000);
    // The hazard threshold of the optimum: h(T*) (CFO - CPO - (Tf - Tp) phi*) = phi*.
    const double phi = rate(tBest);
    const double dBest = phi / (cf + af * tf - five.Cp - five.Ap * five.Tp - (tf - five.Tp) * phi);
    EXPECT_NEAR(w.Hazard(tBest), dBest, 1e-4 * dBest) << c.type << " " << c.r;
    ExpectNearTheOptimum(*model, c.r, c.type, dBest, phi, [&](double x) { return rate(model->ReplacementTime(x, 0)); });
  }
}

// --- Guards of the search ---

TEST(OptModelPHTest, ASearchThatDoesNotConvergeSaysSoAndKeepsTheBestThreshold) {
  // Free preventive replacements: the fixed point d = Q(d) / W(d) falls
  // towards 0 by about 1/beta per pass and never settles.
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 100, beta = 2.5, K = 9;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 0, K, 5);
  ASSERT_TRUE(model->Create());
  ASSERT_EQ(prompts.texts().size(), 1u);
  EXPECT_EQ(prompts.last(),
            "The search for the optimal risk stopped after 8 passes without\r\nconverging; the optimum is the best "
            "of the thresholds evaluated.");
  // The optimum is the cheapest threshold of the table, in closed form.
  const AgePolicy weibull{eta, beta};
  double best = kInf;
  for (const double d : model->GetRatioGrid())
    if (d > 0) best = std::min(best, weibull.Rate(model->ReplacementTime(d, 0), 0, K));
  EXPECT_NEAR(model->GetoptimumFi(), best, 1e-6 * best);
}

TEST(OptModelPHTest, AnUndefinedNextThresholdEndsTheSearchButNotTheGrids) {
  // Objective 5 with a failure downtime so long that at the first threshold
  // the rate phi makes CFO - CPO - (Tf - Tp) phi negative: no threshold
  // reaches that rate.
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 10, beta = 2.5;
  const double Cp = 1, Cf = 5, Tp = 0, Tf = 30;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.0}}, 8);
  auto model = MakeDecisionModel(*stat, 0, 0, 0.5);
  model->SetStrategy(DMT_COST_AND_AVAILABILITY);
  model->SetCostAndDowntime(Cp, Cf, Tp, Tf, 0, 0);
  const AgePolicy w{eta, beta};
  const double M = eta * std::tgamma(1 + 1 / beta);
  const double kEff = ((M + Tp) * Cf - (M + Tf) * Cp) / M;
  const double d0 = Cf / (Tf + M) / kEff;
  const double T0 = eta * std::pow(d0 * eta / beta, 1 / (beta - 1));
  const auto rate = [&](double T) { return (Cp + (Cf - Cp) * w.F(T)) / (w.W(T) + Tp + (Tf - Tp) * w.F(T)); };
  ASSERT_LT(Cf - Cp - (Tf - Tp) * rate(T0), 0);

  ASSERT_TRUE(model->Create());
  EXPECT_TRUE(prompts.texts().empty()) << prompts.last();
  const std::vector<double>& grid = model->GetRatioGrid();
  ASSERT_GE(grid.size(), 10u);
  double best = kInf;
  for (const double d : grid) {
    EXPECT_TRUE(std::isfinite(d));
    if (d > 0) best = std::min(best, rate(model->ReplacementTime(d, 0)));
  }
  EXPECT_NEAR(model->GetoptimumFi(), best, 1e-6 * best);
  // The grids around the first threshold still come near the optimum.
  const double tBest = Minimise(rate, 0.1, 100);
  EXPECT_LT(best, rate(tBest) * 1.05);
}

TEST(OptModelPHTest, RunsCutAtTheStepLimitSayHowMuchWasLeft) {
  // Units that outlive the 10 000 steps of a recursion by far: a mean
  // history length of 1 makes the step 0.01, and the lives are about 1000.
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 1000, beta = 2.5;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.0}}, 1);
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  ASSERT_EQ(model->GetCalculationStep(), 0.01);
  model->Create();
  // Still in service after 10 000 steps of 0.01 (no preventive replacement
  // before the age 100).
  const double left = std::exp(-std::pow(100 / eta, beta));
  ASSERT_GE(prompts.texts().size(), 2u);
  const std::string first = prompts.texts()[0];
  const std::string head = "The mean time to failure was computed over its first 10000 calculation steps only:\r\n";
  ASSERT_EQ(first.substr(0, head.size()), head);
  EXPECT_NEAR(std::stod(first.substr(head.size())), left, 1e-5);
  EXPECT_TRUE(first.ends_with(" of the units were still in service at their end.")) << first;
  const std::string last = prompts.last();
  const std::string lastHead = "The expected times to replacement were computed over 10000 calculation steps only:\r\nup to ";
  ASSERT_EQ(last.substr(0, lastHead.size()), lastHead);
  EXPECT_NEAR(std::stod(last.substr(lastHead.size())), left, 1e-5);
}

namespace {

// Counts the showings of the wait cursor while it is installed.
class WaitCursorCount : public DataLayerUi {
 public:
  WaitCursorCount() : m_previous(SetDataLayerUi(this)) {}
  ~WaitCursorCount() override { SetDataLayerUi(m_previous); }
  void BeginWaitCursor() override {
    ++begun;
    ++open;
  }
  void EndWaitCursor() override { --open; }
  int begun = 0, open = 0;

 private:
  DataLayerUi* m_previous;
};

}  // namespace

TEST(OptModelPHTest, LongComputationsShowTheWaitCursor) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  WaitCursorCount cursor;
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.05}}, 80, {{-0.01, 0.01}, {0.005, -0.005}});
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  ASSERT_TRUE(model->Create());
  EXPECT_GE(cursor.begun, 1);
  EXPECT_EQ(cursor.open, 0);
  // A decision without the expected times is quick; with them it runs the
  // recursion.
  const HyperIndex state = model->GetHyperIndex();
  double rest = 0, expected = 0;
  int intervals = 0;
  int before = cursor.begun;
  model->ReplacementDecision(10, 0.25, rest, intervals, expected, state, false);
  EXPECT_EQ(cursor.begun, before);
  model->ReplacementDecision(10, 0.25, rest, intervals, expected, state, true);
  EXPECT_GT(cursor.begun, before);
  before = cursor.begun;
  TransitionSurvival(stat->GetTransitionModel()).SurvivalMatrix(0, 10, 1, 0, 5, 10, state);
  EXPECT_GT(cursor.begun, before);
  // The plain Weibull policy.
  before = cursor.begun;
  auto weibull = MakeStatModel(100, 2, {}, 100);
  OptModelSW plain;
  SetUpAgePolicy(plain, *weibull, 1, 9);
  ASSERT_TRUE(plain.Create());
  EXPECT_GT(cursor.begun, before);
  EXPECT_EQ(cursor.open, 0);
}
