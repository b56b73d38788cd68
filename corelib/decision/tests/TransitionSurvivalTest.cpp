// The survival computations against a sum over every path of a tiny chain
// written here (transition probabilities and step reliabilities in closed
// form), and the conditional quantities against the closed-form survival
// function of a unit whose covariates do not move.
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "corelib/decision/TransitionSurvival.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Format.h"

using namespace decision_testing;

namespace {

// Covariates of two bands each, moving independently: rates up (band 0 to
// 1) and down per covariate and time interval.  Joint state number
// digit0 + 2 digit1.
struct TinyChain {
  double eta, beta;
  std::vector<double> gamma;                   // per covariate
  std::vector<std::array<double, 2>> reps;     // band representative values per covariate
  std::vector<std::vector<double>> up, down;   // [interval][covariate]
  std::vector<double> bounds{0.0};

  int Covariates() const { return static_cast<int>(gamma.size()); }
  int States() const { return 1 << Covariates(); }
  int Digit(int s, int c) const { return (s >> c) & 1; }
  double Z(int s) const {
    double z = 0;
    for (int c = 0; c < Covariates(); ++c) z += gamma[c] * reps[c][Digit(s, c)];
    return z;
  }
  // exp(-e^z ((t1/eta)^beta - (t0/eta)^beta)).
  double R(double t0, double t1, int s) const {
    return std::exp(-std::exp(Z(s)) * (std::pow(t1 / eta, beta) - std::pow(t0 / eta, beta)));
  }
  // The two-state chain of each covariate in closed form, multiplied.
  double P(int interval, double t, int a, int b) const {
    double p = 1;
    for (int c = 0; c < Covariates(); ++c) {
      const double u = up[interval][c], d = down[interval][c], l = u + d;
      const double move = l > 0 ? -std::expm1(-l * t) / l : t;
      const int from = Digit(a, c), to = Digit(b, c);
      const double leave = from == 0 ? u * move : d * move;
      p *= from == to ? 1 - leave : leave;
    }
    return p;
  }
  int IntervalOf(double age) const {
    int i = 0;
    for (size_t j = 1; j < bounds.size(); ++j)
      if (bounds[j] <= age) i = static_cast<int>(j);
    return i;
  }
  // The generator over the joint states for the fixture.
  std::vector<std::vector<double>> Generator(int interval) const {
    const int n = States();
    std::vector<std::vector<double>> q(n, std::vector<double>(n, 0.0));
    for (int a = 0; a < n; ++a)
      for (int c = 0; c < Covariates(); ++c) {
        const int b = a ^ (1 << c);
        q[a][b] = Digit(a, c) == 0 ? up[interval][c] : down[interval][c];
        q[a][a] -= q[a][b];
      }
    return q;
  }
};

// One step of a window: its start age, length and whether regular
// maintenance puts the unit into the maintenance state as it begins.
struct Step {
  double age, length;
  bool maintenance;
};

// F[a][b] as the sum over every path a = x0, x1, ..., xE = b of the
// products of the step reliabilities and transition probabilities.
std::vector<std::vector<double>> PathSum(const TinyChain& chain, const std::vector<Step>& steps, int maintained) {
  const int n = chain.States();
  const size_t E = steps.size();
  std::vector<std::vector<double>> F(n, std::vector<double>(n, 0.0));
  for (int a = 0; a < n; ++a) {
    std::vector<int> choice(E, 0);
    for (;;) {
      double w = 1;
      int x = a;
      for (size_t k = 0; k < E; ++k) {
        if (steps[k].maintenance) x = maintained;
        w *= chain.R(steps[k].age, steps[k].age + steps[k].length, x);
        w *= chain.P(chain.IntervalOf(steps[k].age), steps[k].length, x, choice[k]);
        x = choice[k];
      }
      F[a][x] += w;
      size_t i = 0;
      for (; i < E && ++choice[i] == n; ++i) choice[i] = 0;
      if (i == E) break;
    }
  }
  return F;
}

// The statistical and transition models of the chain; T̄ = meanHistoryLength.
std::unique_ptr<StatModel> Fixture(const TinyChain& chain, double meanHistoryLength) {
  std::vector<CovariateSpec> covariates;
  for (int c = 0; c < chain.Covariates(); ++c) {
    // Band 0 from 0 to 2 rep[0]; the top band's representative is its lower
    // limit plus half the width of the band below.
    const double top = 2 * chain.reps[c][0];
    EXPECT_DOUBLE_EQ(chain.reps[c][1], top + chain.reps[c][0]);
    covariates.push_back({"c" + std::to_string(c), {0, top}, chain.gamma[c]});
  }
  auto stat = MakeStatModel(chain.eta, chain.beta, covariates, meanHistoryLength, chain.Generator(0));
  TransitionModel& transitions = stat->GetTransitionModel();
  const int intervals = static_cast<int>(chain.bounds.size());
  transitions.SetTimeIntervals(chain.bounds.data(), &intervals);
  std::vector<char> sizes(chain.Covariates(), 2);
  for (int i = 1; i < intervals; ++i) {
    auto Q = std::make_unique<HyperMatrix>(sizes, sizes);
    const auto q = chain.Generator(i);
    HyperIndex a(sizes), b(sizes);
    for (int s = 0; a.InLimits(); ++a, ++s) {
      int t = 0;
      for (b = 0L; b.InLimits(); ++b, ++t) Q->Set(a, b, q[s][t]);
    }
    transitions.groupedRates.push_back(std::move(Q));
  }
  return stat;
}

HyperIndex State(const TransitionModel& transitions, int s) {
  HyperIndex state = transitions.GetHyperIndex();
  for (int c = 0; c < state.Depth(); ++c) state[c] = static_cast<char>((s >> c) & 1);
  return state;
}

TinyChain TwoCovariates() {
  TinyChain chain{100, 2.3, {0.05, 0.2}, {{5, 15}, {2, 6}}, {{0.2, 0.1}, {0.05, 0.3}}, {{0.1, 0.3}, {0.2, 0.05}}};
  chain.bounds = {0, 5};
  return chain;
}

double RowSum(const std::vector<double>& row) {
  double sum = 0;
  for (const double e : row) sum += e;
  return sum;
}

}  // namespace

TEST(TransitionSurvivalTest, SurvivalMatrixIsTheSumOverEveryPath) {
  const TinyChain chain = TwoCovariates();
  auto stat = Fixture(chain, 50);
  const TransitionModel& transitions = stat->GetTransitionModel();
  const TransitionSurvival survival(transitions);
  const HyperIndex maintained = State(transitions, 1);

  // Steps of 1 from 2.5 to 8.2: five full steps and one of 0.7; the time
  // interval changes at age 5; maintenance every 2 acts at the start of the
  // first steps that begin at or after the ages 4 and 6.
  std::vector<Step> steps;
  for (int k = 0; k < 6; ++k) steps.push_back({2.5 + k, k == 5 ? 0.7 : 1.0, k == 2 || k == 4});
  for (const int maintenance : {1, 0}) {
    if (!maintenance)
      for (Step& s : steps) s.maintenance = false;
    const auto expected = PathSum(chain, steps, 1);
    const HyperMatrix::Ptr F = survival.SurvivalMatrix(maintenance, 2, 1.0, 2.5, 8.2, 2.0, maintained);
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        EXPECT_NEAR(F->Get(State(transitions, a), State(transitions, b)), expected[a][b], 1e-13)
            << "maintenance " << maintenance << " from " << a << " to " << b;
  }

  // A window of zero length, or one that ends before it starts, is the
  // unit matrix.
  for (const double end : {3.0, 2.0}) {
    const HyperMatrix::Ptr unit = survival.SurvivalMatrix(1, 2, 1.0, 3, end, 2.0, maintained);
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        EXPECT_EQ(unit->Get(State(transitions, a), State(transitions, b)), a == b ? 1 : 0) << end;
  }
}

TEST(TransitionSurvivalTest, AWindowOfOneMaintenanceIntervalFromAgeZeroIsNotMaintained) {
  // The window ends exactly where the first maintenance would act: however
  // the step divides the interval in floating point, no zero-length last
  // step may bring the maintenance into the window.
  const TinyChain chain = TwoCovariates();
  auto stat = Fixture(chain, 50);
  const TransitionModel& transitions = stat->GetTransitionModel();
  const TransitionSurvival survival(transitions);
  for (const double interval : {0.3, 0.7, 2.9}) {
    for (const long n : {3L, 7L}) {
      const double step = interval / n;
      const HyperMatrix::Ptr on = survival.SurvivalMatrix(1, n, step, 0, interval, interval, State(transitions, 3));
      const HyperMatrix::Ptr off = survival.SurvivalMatrix(0, n, step, 0, interval, interval, State(transitions, 3));
      std::vector<Step> steps;
      for (long k = 0; k < n; ++k) steps.push_back({k * step, step, false});
      const auto expected = PathSum(chain, steps, 3);
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
          const HyperIndex A = State(transitions, a), B = State(transitions, b);
          EXPECT_EQ(on->Get(A, B), off->Get(A, B)) << interval << " / " << n;
          EXPECT_NEAR(on->Get(A, B), expected[a][b], 1e-13) << interval << " / " << n;
        }
    }
  }
}

TEST(TransitionSurvivalTest, AStateBeyondTheReliabilityCutNeverSurvives) {
  // Band 1 has a composite covariate so large that the cumulative hazard of
  // a step has a logarithm above 5.5.
  TinyChain chain{100, 2, {1.0}, {{5, 15}}, {{0.0}}, {{0.0}}};
  auto stat = Fixture(chain, 50);
  const TransitionModel& transitions = stat->GetTransitionModel();
  const HyperMatrix::Ptr F =
      TransitionSurvival(transitions).SurvivalMatrix(0, 10, 1.0, 40, 41, 10.0, transitions.GetHyperIndex());
  EXPECT_EQ(F->Get(State(transitions, 1), State(transitions, 1)), 0);
  EXPECT_NEAR(F->Get(State(transitions, 0), State(transitions, 0)), chain.R(40, 41, 0), 1e-14);
}

TEST(TransitionSurvivalTest, StepCountFollowsTheWindowAndTheTimeIntervals) {
  TinyChain chain{100, 2, {0.0}, {{5, 15}}, {{0.0}}, {{0.0}}};
  auto stat = Fixture(chain, 10);
  TransitionModel& transitions = stat->GetTransitionModel();
  const TransitionSurvival survival(transitions);
  // T̄ = 10: at least 100 steps per T̄ (10 per unit interval), at most 200.
  EXPECT_EQ(survival.GetMIOverCD(0.5, 0, 0.5, 1), 10);
  // A quarter of the window: 0.3 / 4 gives ceil(13.33) steps.
  EXPECT_EQ(survival.GetMIOverCD(0.3, 0, 0.3, 1), 14);
  // A narrow window is still cut into at most 200 steps per T̄.
  EXPECT_EQ(survival.GetMIOverCD(0.001, 0, 0.001, 1), 20);
  // A short maintenance interval is cut into 2 steps.
  EXPECT_EQ(survival.GetMIOverCD(1, 0, 1, 0.01), 2);
  // Time intervals: the narrowest met from `from`, scanned up to the first
  // bound at or beyond `to` (the interval of width 0.1 after it is not met).
  const double bounds[] = {0, 0.2, 0.5, 0.6};
  const int count = 4;
  transitions.SetTimeIntervals(bounds, &count);
  EXPECT_EQ(survival.GetMIOverCD(1, 0.3, 0.4, 1), 14);  // width 0.3: ceil(4 / 0.3)
  EXPECT_EQ(survival.GetMIOverCD(1, 0.3, 0.55, 1), 20);  // width 0.1 met: 40, cut to 20
}

TEST(TransitionSurvivalTest, TransitionSumsAndTheDisplayedRange) {
  const TinyChain chain = TwoCovariates();
  auto stat = Fixture(chain, 50);
  TransitionModel& transitions = stat->GetTransitionModel();
  const TransitionSurvival survival(transitions);
  std::vector<Step> steps;
  for (int k = 0; k < 4; ++k) steps.push_back({1.0 + k, 1.0, false});
  const auto expected = PathSum(chain, steps, 0);
  const HyperMatrix::Ptr F = survival.SurvivalMatrix(0, 2, 1.0, 1, 5, 2, transitions.GetHyperIndex());

  DispSurvivalDescriptor d;
  d.SetModel(&transitions);
  d.ignored.assign(2, false);
  d.fromBand = {0, 1};
  d.lowBand = {0, 0};
  d.highBand = {1, 0};  // covariate 1 displayed in band 0 only
  for (int from = 0; from < 2; ++from)
    for (int to = 0; to < 2; ++to) {
      double total = 0.25, displayed = 0.5;
      survival.CalTPSurvial(from, to, d, F.get(), total, &displayed);
      const int a = from + 2;  // covariate 1 starts in band 1
      EXPECT_NEAR(total - 0.25, expected[a][to] + expected[a][to + 2], 1e-13);
      EXPECT_NEAR(displayed - 0.5, expected[a][to], 1e-13);
    }
  // A band beyond the display covariate's bands.
  double total = 0;
  EXPECT_THROW(survival.CalTPSurvial(2, 0, d, F.get(), total, nullptr), std::out_of_range);
}

TEST(TransitionSurvivalTest, IgnoredCovariatesAreAveragedOverTheirProbableBands) {
  const TinyChain chain = TwoCovariates();
  auto stat = Fixture(chain, 50);
  TransitionModel& transitions = stat->GetTransitionModel();
  const TransitionSurvival survival(transitions);
  DispSurvivalDescriptor d;
  d.SetModel(&transitions);
  d.ignored = {true, true};  // the display covariate 0 never counts as ignored
  d.allCovariatesUsed = false;
  d.initialState = State(transitions, 2);  // covariate 1 in band 1
  d.initialAge = 0.2;
  d.workingAge = 0.8;
  d.maintenanceOn = true;
  d.maintenanceInterval = 0.5;
  d.maintenanceState = State(transitions, 0);

  // From 0.2 to 0.8 in steps of 0.1; maintenance at the age 0.5.
  std::vector<Step> before;
  for (int k = 0; k < 6; ++k) before.push_back({0.2 + 0.1 * k, 0.1, k == 3});
  const auto initial = PathSum(chain, before, 0);
  const HyperMatrix::Ptr w = survival.SurvivalVector(1, 5, 0.1, 0.2, 0.8, d.initialState, 0.5, d.maintenanceState);
  for (int b = 0; b < 4; ++b) EXPECT_NEAR(w->GetColumn(State(transitions, b)), initial[2][b], 1e-13) << b;

  // The window from 0.8 to 1.4 (maintenance at 1.0).
  std::vector<Step> window;
  for (int k = 0; k < 6; ++k) window.push_back({0.8 + 0.1 * k, 0.1, k == 2});
  const auto F = PathSum(chain, window, 0);
  const HyperMatrix::Ptr M = survival.SurvivalMatrix(1, 5, 0.1, 0.8, 1.4, 0.5, d.maintenanceState);
  const HyperMatrix before_copy(*M);
  for (const bool given : {true, false}) {
    const HyperMatrix::Ptr averaged = survival.CalWithIgnored(5, 0.1, d, M.get(), given ? w.get() : nullptr);
    for (int from = 0; from < 2; ++from)
      for (int to = 0; to < 2; ++to) {
        double weighted = 0, weight = 0;
        for (int a1 = 0; a1 < 2; ++a1) {
          const int a = from + 2 * a1;
          weight += initial[2][a];
          for (int b1 = 0; b1 < 2; ++b1) weighted += initial[2][a] * F[a][to + 2 * b1];
        }
        double total = 0;
        survival.CalTPSurvial(from, to, d, averaged.get(), total, nullptr);
        EXPECT_NEAR(total, weighted / weight, 1e-13) << from << " to " << to;
      }
  }
  // The matrix passed in is not changed.
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(M->Get(State(transitions, a), State(transitions, b)),
                before_copy.Get(State(transitions, a), State(transitions, b)));

  // An initial age of the largest finite double starts at age 0.
  const HyperMatrix::Ptr fromZero = survival.SurvivalVector(0, 5, 0.1, DBL_MAX, 0.3, d.initialState, 0.5, d.maintenanceState);
  std::vector<Step> first;
  for (int k = 0; k < 3; ++k) first.push_back({0.1 * k, 0.1, false});
  const auto expectedZero = PathSum(chain, first, 0);
  for (int b = 0; b < 4; ++b) EXPECT_NEAR(fromZero->GetColumn(State(transitions, b)), expectedZero[2][b], 1e-13);
}

TEST(TransitionSurvivalTest, DistributionCurvesOfEveryBand) {
  TinyChain chain{10, 1.7, {0.3}, {{1, 3}}, {{0.4}}, {{0.9}}};
  auto stat = Fixture(chain, 10);
  TransitionModel& transitions = stat->GetTransitionModel();
  const TransitionSurvival survival(transitions);
  DispSurvivalDescriptor d;
  d.SetModel(&transitions);
  d.ignored = {false};
  d.fromBand = {1};
  d.workingAge = 0.8;
  d.observationInterval = 0.3;
  d.maintenanceOn = true;
  d.maintenanceInterval = 1;
  d.maintenanceState = State(transitions, 0);

  // 14 steps per unit: four full steps and one of 0.3 - 4/14; maintenance at
  // the first step that begins at or after the age 1.
  const double step = 1.0 / 14;
  ASSERT_EQ(survival.GetMIOverCD(0.3, 0.8, 1.1, 1), 14);
  std::vector<Step> steps;
  bool maintained = false;
  for (int k = 0; k < 5; ++k) {
    const double age = 0.8 + k * step;
    steps.push_back({age, k == 4 ? 0.3 - 4 * step : step, !maintained && age >= 1});
    maintained = maintained || age >= 1;
  }
  ASSERT_TRUE(steps[3].maintenance);

  for (int band = 0; band < 2; ++band) {
    // The curve of the unit's band alone.
    d.fromBand = {static_cast<signed char>(band)};
    TransitionSurvival::CurveSet curves(2);
    survival.CndDistriFun(d, curves);
    EXPECT_TRUE(curves[1 - band].empty());
    ASSERT_EQ(curves[band].size(), 6u);
    EXPECT_EQ(curves[band][0].x, 0.8);
    EXPECT_EQ(curves[band][0].y, 0);
    for (size_t k = 1; k <= 5; ++k) {
      const std::vector<Step> upTo(steps.begin(), steps.begin() + k);
      const double F = 1 - RowSum(PathSum(chain, upTo, 0)[band]);
      EXPECT_NEAR(curves[band][k].x, k == 5 ? 1.1 : 0.8 + k * step, 1e-12);
      EXPECT_NEAR(curves[band][k].y, F, 1e-13) << band << " at " << k;
    }
  }
  // A curve set with fewer curves than bands.
  TransitionSurvival::CurveSet one(1);
  EXPECT_THROW(survival.CndDistriFun(d, one), std::out_of_range);
}

namespace {

// F = the product over the steps of (maintenance) diag(R) P, with the
// chain's closed forms: the path sum of PathSum, summed step by step.
std::vector<std::vector<double>> StepProduct(const TinyChain& chain, const std::vector<Step>& steps, int maintained) {
  const int n = chain.States();
  std::vector<std::vector<double>> F(n, std::vector<double>(n, 0.0));
  for (int a = 0; a < n; ++a) F[a][a] = 1;
  for (const Step& step : steps) {
    std::vector<std::vector<double>> next(n, std::vector<double>(n, 0.0));
    for (int a = 0; a < n; ++a) {
      std::vector<double> row = F[a];
      if (step.maintenance) {
        const double alive = RowSum(row);
        std::fill(row.begin(), row.end(), 0.0);
        row[maintained] = alive;
      }
      for (int x = 0; x < n; ++x)
        for (int b = 0; b < n; ++b)
          next[a][b] += row[x] * chain.R(step.age, step.age + step.length, x) *
                        chain.P(chain.IntervalOf(step.age), step.length, x, b);
    }
    F = next;
  }
  return F;
}

// The steps of a window of `span` from `start` as the survival computations
// cut it: full steps and a shorter last one; regular maintenance at the
// first step that begins at or after each multiple of `interval`.
std::vector<Step> WindowSteps(double start, double span, double step, double interval) {
  std::vector<Step> steps;
  const long count = static_cast<long>(std::trunc(span / step)) + 1;
  double next = (std::trunc(start / interval) + 1) * interval;
  for (long k = 0; k < count; ++k) {
    const double age = start + k * step;
    const bool maintained = interval > 0 && age >= next - 1e-12;
    if (maintained) next += interval;
    steps.push_back({age, k + 1 == count ? span - k * step : step, maintained});
  }
  return steps;
}

}  // namespace

// Three covariates: the display covariate 1 from each of its bands,
// covariate 0 in its band 1 and covariate 2 either known (in band 1) or
// ignored.  Ignored, the survival of a start band is the average over the
// bands covariate 2 may be in at the working age, weighted by the
// probability of surviving from the initial state at the initial age to
// the working age and being there; every end state counts.
TEST(TransitionSurvivalTest, DistributionCurvesOfThreeCovariatesKnownAndIgnored) {
  TinyChain chain{10, 1.7, {0.3, 0.2, -0.1}, {{1, 3}, {2, 6}, {1, 3}}, {{0.4, 0.3, 0.6}}, {{0.9, 0.2, 0.5}}};
  auto stat = Fixture(chain, 10);
  TransitionModel& transitions = stat->GetTransitionModel();
  const TransitionSurvival survival(transitions);
  for (const bool ignoring : {false, true}) {
    DispSurvivalDescriptor d;
    d.SetModel(&transitions);
    d.displayIndex = 1;
    d.ignored = {false, false, ignoring};
    d.allCovariatesUsed = !ignoring;
    d.fromBand = {1, 0, 1};
    d.workingAge = 0.8;
    d.observationInterval = 0.3;
    d.initialAge = 0.2;
    d.initialState = State(transitions, 4);  // covariate 2 in band 1
    d.maintenanceOn = true;
    d.maintenanceInterval = 0.5;
    d.maintenanceState = State(transitions, 0);
    const long n = survival.GetMIOverCD(0.3, 0.8, 1.1, 0.5);
    const double step = 0.5 / n;
    const std::vector<Step> window = WindowSteps(0.8, 0.3, step, 0.5);
    ASSERT_LE(window.size(), 20u);  // one sample per step
    // The weights of the start states at the working age.
    const auto before = StepProduct(chain, WindowSteps(0.2, 0.6, step, 0.5), 0);
    const std::vector<double>& w = before[4];

    for (int band = 0; band < 2; ++band) {
      d.fromBand[1] = static_cast<signed char>(band);
      TransitionSurvival::CurveSet curves(2);
      survival.CndDistriFun(d, curves);
      ASSERT_EQ(curves[band].size(), window.size() + 1) << ignoring;
      EXPECT_EQ(curves[band][0].x, 0.8);
      for (size_t k = 1; k <= window.size(); ++k) {
        const auto F = StepProduct(chain, std::vector<Step>(window.begin(), window.begin() + k), 0);
        double survived = 0, weight = 0;
        for (int c2 = 0; c2 < 2; ++c2) {
          if (!ignoring && c2 != 1) continue;
          const int a = 1 + 2 * band + 4 * c2;
          const double wa = ignoring ? w[a] : 1;
          survived += wa * RowSum(F[a]);
          weight += wa;
        }
        EXPECT_NEAR(curves[band][k].x, window[k - 1].age + window[k - 1].length, 1e-12);
        EXPECT_NEAR(curves[band][k].y, 1 - survived / weight, 1e-13) << ignoring << " band " << band << " at " << k;
      }
    }
  }
}

namespace {

// A unit whose single covariate stays in its band: its survival after the
// working age a is exp(-psi ((a + t)^beta - a^beta) / eta^beta).
struct Fixed {
  double eta, beta, psi, a;
  double S(double t) const { return std::exp(-psi * (std::pow((a + t) / eta, beta) - std::pow(a / eta, beta))); }
  double Density(double t) const {
    return S(t) * psi * beta / eta * std::pow((a + t) / eta, beta - 1);
  }
  // The time after a at which S falls to s.
  double Quantile(double s) const { return eta * std::pow(std::pow(a / eta, beta) - std::log(s) / psi, 1 / beta) - a; }
};

struct RemainingLife {
  std::unique_ptr<StatModel> stat;
  DispSurvivalDescriptor d;
  TransitionSurvival::RemainingLifeRecord record;
  TransitionSurvival::DensityRecord density;
  Fixed unit;
};

// eta 100, beta 2, covariate 0.5 x band representative (5 or 15), T̄ 80:
// the display's upper age limit 800 and, without maintenance, an interval
// of ten times that.
std::unique_ptr<RemainingLife> ComputeRemainingLife(double age, int band, double horizon, double eta = 100) {
  auto r = std::make_unique<RemainingLife>();
  TinyChain chain{eta, 2, {0.05}, {{5, 15}}, {{0.0}}, {{0.0}}};
  r->stat = Fixture(chain, 80);
  TransitionModel& transitions = r->stat->GetTransitionModel();
  r->d.SetModel(&transitions);
  r->d.ignored = {false};
  r->d.fromBand = {static_cast<signed char>(band)};
  r->d.workingAge = age;
  r->d.maintenanceInterval = 8000;
  r->record.first = horizon;
  TransitionSurvival(transitions).RemainingUsefulLife(r->d, r->record, &r->density);
  r->unit = {eta, 2, std::exp(chain.Z(band)), age};
  return r;
}

}  // namespace

TEST(TransitionSurvivalTest, RemainingUsefulLifeAndItsDensitySamples) {
  for (const double age : {0.0, 60.0}) {
    const auto r = ComputeRemainingLife(age, 1, 800);
    const Fixed& unit = r->unit;
    const double mean = Integrate([&](double t) { return unit.S(t); }, 0, 800);
    const double second = 2 * Integrate([&](double t) { return t * unit.S(t); }, 0, 800);
    const double sd = std::sqrt(second - mean * mean);
    ASSERT_EQ(r->record.second.size(), 2u);
    EXPECT_NEAR(r->record.second[1][0].x, mean, 1e-5 * mean) << age;
    EXPECT_NEAR(r->record.second[1][0].y, sd, 1e-4 * sd) << age;

    // Density record: start, step, period, mean; samples 1, S(h), S(2h), ...
    // down to the first below 0.005.
    const std::vector<double>& first = r->density.first;
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], age);
    EXPECT_EQ(first[1], 0.8);  // 8000 / 10000 steps
    EXPECT_EQ(first[2], 5);
    EXPECT_EQ(first[3], r->record.second[1][0].x);
    const std::vector<double>& S = r->density.second;
    ASSERT_GE(S.size(), 3u);
    EXPECT_EQ(S[0], 1);
    for (size_t n = 1; n < S.size(); ++n) EXPECT_NEAR(S[n], unit.S(4.0 * n), 1e-12) << n;
    EXPECT_LT(S.back(), 0.005);
    EXPECT_GE(S[S.size() - 2], 0.005);

    // The density points: mid-interval, and y / (m h) the density there.
    std::vector<float> x, y;
    TransitionSurvival::CndDensityPoints(r->density, x, y);
    const size_t m = S.size() - 1;
    ASSERT_EQ(x.size(), m);
    for (size_t i = 0; i < m; ++i) {
      const double t = (i + 0.5) * 4;
      EXPECT_NEAR(x[i], age + t, 1e-4);
      // The difference quotient's error is h^2/24 f'' at most, well below 2e-5.
      EXPECT_NEAR(y[i] / (m * 4.0), unit.Density(t), 2e-5) << i;
    }
  }
}

TEST(TransitionSurvivalTest, RemainingUsefulLifeUpToTheHorizon) {
  // A unit that almost never fails within the horizon: the band is
  // finished at the last step, the mean being the Simpson sum up to the
  // horizon (the last sample weighing 2 / 3 of a sample interval); the
  // other band keeps the point it was given.
  for (int band = 0; band < 2; ++band) {
    const auto r = ComputeRemainingLife(0, band, 800, 1e5);
    const Fixed unit{1e5, 2, std::exp(0.05 * (band == 0 ? 5 : 15)), 0};
    const double h = 4, end = 800;
    const double mean = Integrate([&](double t) { return unit.S(t); }, 0, end) + h / 3 * unit.S(end);
    EXPECT_NEAR(r->record.second[band][0].x, mean, 1e-9 * mean) << band;
    const TransitionSurvival::Curve& other = r->record.second[1 - band];
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].x, 0.5);
    EXPECT_EQ(other[0].y, 0);
    // The density samples end with the last sample taken.
    EXPECT_EQ(r->density.second.size(), 201u);
    EXPECT_GT(r->density.second.back(), 0.99);
  }
}

TEST(TransitionSurvivalTest, ProbabilityIntervalsOfTheRemainingLife) {
  const auto r = ComputeRemainingLife(60, 0, 800);
  const Fixed& unit = r->unit;
  std::vector<float> x, y;
  TransitionSurvival::CndDensityPoints(r->density, x, y);
  TransitionSurvival::TextTable A, B;
  TransitionSurvival::ProbabilityIntervals(r->d, r->density, r->record.second, A, B, x, y, false);
  ASSERT_EQ(A.size(), 7u);
  ASSERT_EQ(B.size(), 7u);
  const double levels[] = {0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99};
  const double factors[] = {0.5, 0.75, 1, 1.5, 1.75, 2, 2.5};
  const double mean = r->record.second[0][0].x, sd = r->record.second[0][0].y;
  for (int row = 0; row < 7; ++row) {
    double lower = 0, upper = 0;
    ASSERT_EQ(std::sscanf(A[row][1].c_str(), "[%lf, %lf]", &lower, &upper), 2) << A[row][1];
    // The survival samples are 4 apart, linearly interpolated: an error of
    // h^2/8 |S''/S'| at most, below 0.2 here.
    EXPECT_NEAR(lower, 60 + unit.Quantile((1 + levels[row]) / 2), 0.2) << row;
    EXPECT_NEAR(upper, 60 + unit.Quantile((1 - levels[row]) / 2), 0.2) << row;

    const double k = factors[row];
    const double L = std::max(60.0, 60 + mean - k * sd), U = 60 + mean + k * sd;
    double l = 0, u = 0, probability = 0;
    ASSERT_EQ(std::sscanf(B[row][1].c_str(), "[%lf, %lf]", &l, &u), 2);
    EXPECT_NEAR(l, L, 0.006);
    EXPECT_NEAR(u, U, 0.006);
    ASSERT_EQ(std::sscanf(B[row][2].c_str(), "%lf", &probability), 1);
    EXPECT_NEAR(probability, unit.S(L - 60) - unit.S(U - 60), 0.0055) << B[row][2];
    EXPECT_EQ(B[row][0], sys::strprintf("%#5.2f \u00B1 %-#4.2f*%-#5.2f", 60 + mean, k, sd));
  }
  // Mean minus 2.5 standard deviations lies before the working age.
  ASSERT_LT(mean - 2.5 * sd, 0);
  EXPECT_EQ(B[6][1].substr(0, 7), "[60.00,");
  // Per cent: whole per cents.
  TransitionSurvival::ProbabilityIntervals(r->d, r->density, r->record.second, A, B, x, y, true);
  const double q = unit.S(std::max(0.0, mean - 0.5 * sd)) - unit.S(mean + 0.5 * sd);
  double percent = 0;
  ASSERT_EQ(std::sscanf(B[0][2].c_str(), "%lf%%", &percent), 1);
  EXPECT_EQ(B[0][2].back(), '%');
  EXPECT_EQ(B[0][2].find('.'), std::string::npos);
  EXPECT_NEAR(percent, 100 * q, 0.6);
}

TEST(TransitionSurvivalTest, IntervalTextsWhereTheSamplesEnd) {
  // Samples 10 apart from age 100 that never fall below 0.6.
  DispSurvivalDescriptor d;
  d.displayIndex = 0;
  d.fromBand = {0};
  const TransitionSurvival::DensityRecord density{{100, 2, 5, 15}, {1, 0.9, 0.8, 0.7, 0.6}};
  std::vector<float> x, y;
  TransitionSurvival::CndDensityPoints(density, x, y);
  ASSERT_EQ(x.size(), 4u);
  EXPECT_EQ(x.back(), 135);
  EXPECT_EQ(y[0], 0.4f);
  TransitionSurvival::TextTable A, B;
  // Mean 15, standard deviation 10.
  const TransitionSurvival::CurveSet rul{{{15, 10}}};
  TransitionSurvival::ProbabilityIntervals(d, density, rul, A, B, x, y, false);
  // 50 %: S reaches 0.75 at 125 but never 0.25; 60 %: 0.8 is reached at
  // 120 (sample 2 exactly); 95 %: 0.975 at 102.5 ... above the range.
  EXPECT_EQ(A[0][1], "[125.00, >135.00]");
  EXPECT_EQ(A[1][1], "[120.00, >135.00]");
  EXPECT_EQ(A[5][1], "[102.50, >135.00]");
  // 50 % of 0.9: never to 0.95 -> both ends beyond.
  const TransitionSurvival::DensityRecord flat{{100, 2, 5, 15}, {1, 0.999, 0.998}};
  TransitionSurvival::CndDensityPoints(flat, x, y);
  TransitionSurvival::ProbabilityIntervals(d, flat, rul, A, B, x, y, false);
  EXPECT_EQ(A[0][1], "[>115.00, >115.00]");
  // Mean-centred: 115 +- 5 within the samples; 115 +- 25 beyond them at the
  // upper end only; the survival below the lower end is then the bound.
  TransitionSurvival::ProbabilityIntervals(d, density, rul, A, B, x, y, false);
  EXPECT_EQ(B[0][1], "[110.00, 120.00]");
  EXPECT_EQ(B[0][2], "0.10 ");
  EXPECT_EQ(B[6][1], "[100.00, 140.00]");
  EXPECT_EQ(B[6][2], "<1.00 ");
  // Samples that end before the lower end.
  const TransitionSurvival::CurveSet far{{{80, 10}}};
  TransitionSurvival::ProbabilityIntervals(d, density, far, A, B, x, y, false);
  EXPECT_EQ(B[0][2], "<0.005");
  TransitionSurvival::ProbabilityIntervals(d, density, far, A, B, x, y, true);
  EXPECT_EQ(B[0][2], "<0.5%");
  TransitionSurvival::ProbabilityIntervals(d, density, rul, A, B, x, y, true);
  EXPECT_EQ(B[0][2], "10%");
  EXPECT_EQ(B[6][2], "<100%");
}

TEST(TransitionSurvivalTest, ProbabilityOfFailureTable) {
  // A linear distribution function from the working age over the window;
  // the table's ages are round, its values interpolated.
  const auto table = [](double age, double window) {
    DispSurvivalDescriptor d;
    d.displayIndex = 0;
    d.fromBand = {1};
    d.ignored = {false};
    d.workingAge = age;
    d.observationInterval = window;
    TransitionSurvival::Curve curve;
    for (int k = 0; k <= 40; ++k) curve.push_back({age + window * k / 40, 0.5 * k / 40});
    TransitionSurvival::CurveSet curves{{}, curve};
    std::vector<TransitionSurvival::Dim2> points;
    TransitionSurvival::Cal_CPFtable_Values(curves, points, d);
    return points;
  };
  struct Case {
    double age, window, spacing;
  } cases[] = {{3.2, 9.5, 0.5}, {0, 190, 10}, {10.5, 19000, 1000}};
  for (const Case& c : cases) {
    const auto points = table(c.age, c.window);
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front().x, c.age);
    EXPECT_EQ(points.back().x, c.age + c.window);
    EXPECT_EQ(points.back().y, 0.5);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, std::ceil(c.age) + i * c.spacing, 1e-9 * c.window) << c.window;
      EXPECT_NEAR(points[i].y, 0.5 * (points[i].x - c.age) / c.window, 1e-12);
    }
    EXPECT_LE(points.size(), 20u);
  }
  // 9.5 from 3.2: 4.5, 5.0, ... 12.5 (below 12.7): 17 ages.
  EXPECT_EQ(table(3.2, 9.5).size(), 19u);
  // A window that ends before the first round age: only its two ends.
  EXPECT_EQ(table(3.2, 0.1).size(), 2u);
}
