// The incomplete-data estimator against sums over the hidden band paths
// written out here, finite differences and simulation.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

#include "FiniteDifferences.h"
#include "SimulatedFleet.h"
#include "WorkingTable.h"
#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/data/tests/ScriptedInTable.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/stat/HyperMatrix.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr double M = std::numeric_limits<double>::infinity();  // not read

using Matrix = std::vector<double>;  // dense, row-major, square

// exp(Q t) by its Taylor series in 40 scaled terms, squared back.
Matrix Expm(const Matrix& Q, double t) {
  const size_t S = static_cast<size_t>(std::lround(std::sqrt(static_cast<double>(Q.size()))));
  const int squarings = 8;
  const double h = t / (1 << squarings);
  const auto times = [S](const Matrix& a, const Matrix& b) {
    Matrix c(S * S, 0.0);
    for (size_t i = 0; i < S; ++i)
      for (size_t k = 0; k < S; ++k)
        for (size_t j = 0; j < S; ++j) c[i * S + j] += a[i * S + k] * b[k * S + j];
    return c;
  };
  Matrix sum(S * S, 0.0), term(S * S, 0.0), Qh(Q);
  for (double& q : Qh) q *= h;
  for (size_t i = 0; i < S; ++i) sum[i * S + i] = term[i * S + i] = 1;
  for (int k = 1; k <= 40; ++k) {
    term = times(term, Qh);
    for (double& x : term) x /= k;
    for (size_t i = 0; i < S * S; ++i) sum[i] += term[i];
  }
  for (int k = 0; k < squarings; ++k) sum = times(sum, sum);
  return sum;
}

// The generator of independent covariates, each a two-state chain with
// rates up (band 0 to 1) and down; state = sum_k band_k 2^k.
Matrix Independent(const std::vector<std::pair<double, double>>& rates) {
  const size_t n = rates.size(), S = size_t{1} << n;
  Matrix Q(S * S, 0.0);
  for (size_t s = 0; s < S; ++s)
    for (size_t k = 0; k < n; ++k) {
      const size_t t = s ^ (size_t{1} << k);
      const double rate = (s >> k & 1) ? rates[k].second : rates[k].first;
      Q[s * S + t] += rate;
      Q[s * S + s] -= rate;
    }
  return Q;
}

std::unique_ptr<HyperMatrix> ToHyper(const Matrix& dense, const std::vector<char>& sizes) {
  auto m = std::make_unique<HyperMatrix>(sizes, sizes);
  HyperIndex a(sizes), b(sizes);
  size_t S = 1;
  for (const char size : sizes) S *= size;
  size_t i = 0;
  for (a = 0L; a.InLimits(); ++a, ++i) {
    size_t j = 0;
    for (b = 0L; b.InLimits(); ++b, ++j)
      if (dense[i * S + j] != 0) m->Set(a, b, dense[i * S + j]);
  }
  return m;
}

// An incomplete-data model over `records`, which serve as its data table
// and as its band-state working table: covariates banded at `limits`, the
// grouped rates Q of each time interval, maintenance interval L.
struct Incomplete {
  TALVOModel document;
  StatModel* model;
  std::vector<std::vector<double>> reps;  // per covariate and band

  Incomplete(const std::vector<Rec>& records, int n, const std::vector<double>& limits,
             const std::vector<double>& bounds, const std::vector<Matrix>& Q, double L) {
    document.SetModelType(kPHMIncomplete);
    document.SetStatModel(std::make_unique<StatModel>());
    model = document.GetStatModel();
    std::vector<std::string> names;
    std::vector<int> columns;
    for (int k = 0; k < n; ++k) {
      names.push_back("z" + std::to_string(k + 1));
      columns.push_back(4 + k);
    }
    EXPECT_EQ(model->UseBinTable(WriteWorkingTable(names, records)), 1);
    EXPECT_EQ(model->Define(1, 0, columns.data(), n, columns.data()), 1);
    model->bandStateTable = WriteWorkingTable(names, records);
    model->bandStateTable->Open();
    std::vector<char> sizes;
    for (int k = 0; k < n; ++k) {
      Covar& c = model->covariates[k];
      c.SetBands(limits.data(), static_cast<int>(limits.size()));
      c.Group() = k;
      reps.emplace_back(c.Reps());
      sizes.push_back(static_cast<char>(limits.size()));
    }
    TransitionModel& t = model->transitionModel;
    t.SetCovariates(model->covariates.data(), n);
    const int intervals = static_cast<int>(bounds.size());
    t.SetTimeIntervals(bounds.data(), &intervals);
    for (const Matrix& q : Q) t.groupedRates.push_back(ToHyper(q, sizes));
    model->maintenanceInterval = L;
  }
  // F and its derivatives in the data's units at theta.
  void Evaluate(const Theta& theta, int level = 2) {
    SetExternal(theta);
    model->FunDerMD(level);
    model->ComputeExternalVariables();
  }
  void SetExternal(const Theta& theta) {
    model->eta = theta[0];
    model->beta = theta[1];
    for (int k = 0; k < model->NCov(); ++k) model->covariates[k].gamma = theta[k + 2];
    model->ComputeWorkingVariables();
  }
  Theta Gradient() const {
    Theta g = {model->dEta, model->dBetaExternal};
    for (const Covar& c : model->covariates) g.push_back(c.gradient);
    return g;
  }
  Theta Estimates() const {
    Theta theta = {model->eta, model->beta};
    for (const Covar& c : model->covariates) theta.push_back(c.gamma);
    return theta;
  }
};

// -ln L of the records in the data's units, summed over every hidden band
// path of each history: a history's likelihood is
//   sum over paths of prod_steps P_s[i][j] exp(-e^(g.(r(i) + r(j))/2) ((t1/eta)^b - (t0/eta)^b))
// times, at a failure, (b/eta)(t/eta)^(b-1) e^(g.rf), rf the failure
// readings or the end state's values.  A history starts at its first fully
// observed record; a second record at one age that reads every covariate
// (a maintenance) restarts the path in its state; every step uses the
// transition probabilities of s = min(first gap, delta), interval by its
// start clock.
struct PathSum {
  int n;
  std::vector<double> limits;
  std::vector<std::vector<double>> reps;
  std::vector<double> bounds;
  std::vector<Matrix> Q;
  double delta;

  // State s holds band (s / b^k) mod b of covariate k, b bands each.
  int Bands() const { return static_cast<int>(limits.size()); }
  int States() const { return static_cast<int>(std::lround(std::pow(Bands(), n))); }
  int Band(int s, int k) const { return s / static_cast<int>(std::lround(std::pow(Bands(), k))) % Bands(); }
  double Rep(int s, int k) const { return reps[k][Band(s, k)]; }
  int BandOf(double z) const {
    int band = 0;
    for (size_t l = 1; l < limits.size(); ++l) band += z >= limits[l] ? 1 : 0;
    return band;
  }
  std::vector<int> Allowed(const std::vector<double>& z) const {
    std::vector<int> out;
    for (int s = 0; s < States(); ++s) {
      bool ok = true;
      for (int k = 0; k < n; ++k)
        if (z[k] != M && Band(s, k) != BandOf(z[k])) ok = false;
      if (ok) out.push_back(s);
    }
    return out;
  }
  int Interval(double t0) const {
    int i = 0;
    for (size_t j = 1; j < bounds.size(); ++j)
      if (bounds[j] <= t0) i = static_cast<int>(j);
    return i;
  }

  struct Point {
    double clock;
    std::vector<int> allowed;
    int reset = -1;  // the state after a maintenance at this point
  };

  // The observed part of a history: points from its first fully observed
  // one, the step length, the end code and the failure readings.
  struct History {
    std::vector<Point> points;
    double s = 0;
    int code = 0;
    std::vector<double> failure;
  };

  History Read(const std::vector<Rec>& h) const {
    History out;
    out.code = static_cast<int>(h.back().code);
    out.failure = h.back().z;
    const double base = h[0].age;
    if (h.back().age == base) return out;  // no time passes
    std::vector<Point> all;
    for (size_t r = 0; r < h.size(); ++r) {
      if (r + 1 < h.size() && h[r + 1].age == h[r].age) {  // a maintenance pair
        all.push_back({h[r].age - base, Allowed(h[r].z), Allowed(h[r + 1].z)[0]});
        ++r;
      } else {
        all.push_back({h[r].age - base, Allowed(h[r].z)});
      }
    }
    if (all.size() < 2) return out;
    out.s = std::min(all[1].clock - all[0].clock, delta);
    size_t first = 0;
    while (first < all.size() && all[first].allowed.size() != 1 && all[first].reset < 0) ++first;
    out.points.assign(all.begin() + static_cast<long>(std::min(first, all.size())), all.end());
    return out;
  }

  struct PathStep {
    int from, to;
    double t0, t1;
  };

  // The likelihood of a history; `hazard` receives the expectation of its
  // cumulative hazard over its paths, and `visit` sees every path with its
  // weight.
  double HistoryLikelihood(const History& h, const Theta& theta, double* hazard = nullptr,
                           const std::function<void(double, const std::vector<PathStep>&)>& visit = {}) const {
    const size_t T = h.points.size();
    if (T < 2) return -1;  // no contribution
    std::vector<PathStep> path(T - 1);
    const double eta = theta[0], beta = theta[1];
    const auto cumulative = [&](double t) { return t > 0 ? std::pow(t / eta, beta) : 0.0; };
    const auto score = [&](int s) {
      double x = 0;
      for (int k = 0; k < n; ++k) x += theta[k + 2] * Rep(s, k);
      return x;
    };
    std::vector<Matrix> P;
    for (const Matrix& q : Q) P.push_back(Expm(q, h.s));
    const int S = States();
    // Odometer over the states of points 1..T-1.
    std::vector<size_t> pick(T, 0);
    const Point& start = h.points[0];
    const int s0 = start.reset >= 0 ? start.reset : start.allowed[0];
    double total = 0, weightedHazard = 0;
    for (;;) {
      double weight = 1, H = 0;
      int from = s0;
      for (size_t k = 1; k < T; ++k) {
        const int to = h.points[k].allowed[pick[k]];
        const double t0 = h.points[k - 1].clock, t1 = h.points[k].clock;
        const double dH = std::exp((score(from) + score(to)) / 2) * (cumulative(t1) - cumulative(t0));
        weight *= P[Interval(t0)][from * S + to] * std::exp(-dH);
        H += dH;
        path[k - 1] = {from, to, t0, t1};
        from = h.points[k].reset >= 0 ? h.points[k].reset : to;
      }
      if (h.code == 100) {
        const int end = h.points[T - 1].allowed[pick[T - 1]];
        double x = 0;
        for (int k = 0; k < n; ++k) x += theta[k + 2] * (h.failure[k] != M ? h.failure[k] : Rep(end, k));
        const double t = h.points[T - 1].clock;
        weight *= beta / eta * std::pow(t / eta, beta - 1) * std::exp(x);
      }
      total += weight;
      weightedHazard += weight * H;
      if (visit) visit(weight, path);
      size_t k = 1;
      for (; k < T; ++k) {
        if (++pick[k] < h.points[k].allowed.size()) break;
        pick[k] = 0;
      }
      if (k == T) break;
    }
    if (hazard) *hazard = weightedHazard / total;
    return total;
  }

  // Splits the records into histories at their end records.
  static std::vector<std::vector<Rec>> Histories(const std::vector<Rec>& records) {
    std::vector<std::vector<Rec>> out(1);
    for (const Rec& r : records) {
      out.back().push_back(r);
      if (r.code == 1 || r.code == 100) out.emplace_back();
    }
    out.pop_back();
    return out;
  }

  double F(const std::vector<Rec>& records, const Theta& theta) const {
    double F = 0;
    for (const auto& h : Histories(records)) {
      const double L = HistoryLikelihood(Read(h), theta);
      if (L > 0) F -= std::log(L);
    }
    return F;
  }
};

double Tolerance(double x, double relative) { return relative * std::max(1.0, std::fabs(x)); }

// Two covariates banded at 0 | 10 (representative values 5 and 15), moving
// independently; the rates double from clock 2.5 on.  Histories: readings
// that miss one or both covariates; a maintenance at one age with a grid
// record; a first record that is not fully observed; a first gap below the
// likelihood step; records at one age only; failures read in part.
const std::vector<Rec> kHistories = {
    {0, 0, {5, 5}},  {0, 1, {M, M}},   {0, 2, {15, M}},  {0, 3, {M, M}},  {0, 4, {M, M}},   {100, 4.5, {15, M}},
    {0, 0, {M, 5}},  {0, 1, {M, M}},   {0, 2, {5, 15}},  {0, 3, {M, M}},  {0, 3, {5, 5}},   {0, 4, {M, M}},
    {1, 5, {15, M}}, {0, 0, {15, 15}}, {0, 0.05, {M, M}}, {0, 0.1, {15, 5}}, {100, 0.15, {M, M}}, {0, 0, {5, 5}},
    {100, 0, {15, 5}}, {0, 0, {5, 15}}, {0, 1, {15, 15}}, {0, 2, {M, M}}, {100, 2.7, {15, 15}},
};

struct TwoCovariates {
  Matrix Q0 = Independent({{0.3, 0.2}, {0.25, 0.4}});
  Matrix Q1 = Independent({{0.6, 0.4}, {0.5, 0.8}});
  Incomplete model{kHistories, 2, {0, 10}, {0, 2.5}, {Q0, Q1}, 0.4};
  PathSum paths;
  TwoCovariates() {
    unsigned steps = 0;
    paths = {2, {0, 10}, model.reps, {0, 2.5}, {Q0, Q1}, model.model->GetTimeDelta(steps)};
  }
};

}  // namespace

TEST(IncompleteLikelihood, IsTheSumOverTheHiddenBandPaths) {
  TwoCovariates fixture;
  // Tbar = (4.5 + 5 + 0.15 + 0 + 2.7)/5 = 2.47, 16 positive gaps of mean
  // 12.35/16: m = 0.771875; with L = 0.4 the step count is
  // ceil(max(2, 0.777, 3.24)) = 4 and delta = 0.1.
  unsigned steps = 0;
  EXPECT_DOUBLE_EQ(fixture.model.model->GetTimeDelta(steps), 0.1);
  EXPECT_EQ(steps, 4u);
  for (const Theta& theta : {Theta{3, 1.6, 0.05, -0.03}, Theta{1.5, 0.8, -0.1, 0.12}}) {
    fixture.model.Evaluate(theta, 0);
    const double expected = fixture.paths.F(kHistories, theta);
    EXPECT_NEAR(fixture.model.model->objective, expected, 1e-11 * std::fabs(expected));
  }
  // The failures of the first, third and fifth histories; the one at a
  // single age adds nothing.
  EXPECT_EQ(fixture.model.model->failureCount, 3);
  // Only the transition-rate step counts the steps of the transition model.
  EXPECT_EQ(fixture.model.model->transitionModel.StepsPerInterval(), (std::vector<std::int32_t>{0, 0}));
}

// A failure that no fully observed point precedes adds nothing to F, but
// it ended a history that a step reached: it counts as failed (and so in
// the sample size).
TEST(IncompleteLikelihood, EveryFailureAStepReachesCounts) {
  std::vector<Rec> records = kHistories;
  records.insert(records.end(), {{0, 0, {M, 5}}, {0, 1, {M, M}}, {100, 2, {15, M}}});
  TwoCovariates two;
  Incomplete model(records, 2, {0, 10}, {0, 2.5}, {two.Q0, two.Q1}, 0.4);
  unsigned steps = 0;
  const PathSum paths{2, {0, 10}, model.reps, {0, 2.5}, {two.Q0, two.Q1}, model.model->GetTimeDelta(steps)};
  const Theta theta = {3, 1.6, 0.05, -0.03};
  model.Evaluate(theta, 1);
  EXPECT_EQ(model.model->failureCount, 4);
  const double expected = paths.F(records, theta);
  EXPECT_NEAR(model.model->objective, expected, 1e-11 * std::fabs(expected));
}

TEST(IncompleteLikelihood, DerivativesAreThoseOfItsValue) {
  TwoCovariates fixture;
  const Theta theta = {3, 1.6, 0.05, -0.03};
  fixture.model.Evaluate(theta);
  const Function F = [&](const Theta& x) { return fixture.paths.F(kHistories, x); };
  const Theta expected = Gradient(F, theta), g = fixture.model.Gradient();
  for (size_t i = 0; i < theta.size(); ++i) EXPECT_NEAR(g[i], expected[i], Tolerance(expected[i], 1e-6)) << i;
  const std::vector<Theta> H = Hessian(F, theta);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(fixture.model.model->hessianExternal[i][j], H[i][j], Tolerance(H[i][j], 2e-5)) << i << j;
}

TEST(IncompleteLikelihood, FixedShapeLeavesTheShapeOut) {
  TwoCovariates fixture;
  fixture.model.model->shapeFixed = 1;
  const Theta theta = {2.5, 1, 0.08, 0.02};
  fixture.model.Evaluate(theta);
  const Function F = [&](const Theta& x) { return fixture.paths.F(kHistories, {x[0], 1, x[1], x[2]}); };
  const Theta reduced = {theta[0], theta[2], theta[3]};
  const Theta expected = Gradient(F, reduced), g = fixture.model.Gradient();
  EXPECT_EQ(fixture.model.model->dBetaWorking, 0);
  EXPECT_NEAR(g[0], expected[0], Tolerance(expected[0], 1e-6));
  EXPECT_NEAR(g[2], expected[1], Tolerance(expected[1], 1e-6));
  EXPECT_NEAR(g[3], expected[2], Tolerance(expected[2], 1e-6));
  const std::vector<Theta> H = Hessian(F, reduced);
  const int at[] = {0, 2, 3};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(fixture.model.model->hessianExternal[at[i]][at[j]], H[i][j], Tolerance(H[i][j], 2e-5));
  for (const SquareMatrix* m : {&fixture.model.model->hessianWorking, &fixture.model.model->hessianExternal}) {
    EXPECT_EQ((*m)[1][1], 1);
    for (int j : {0, 2, 3}) EXPECT_EQ((*m)[1][j] + (*m)[j][1], 0);
  }
}

TEST(IncompleteLikelihood, OfFullyObservedDataIsTheCompleteDataOneAndTheMovesProbability) {
  // Every record reads both covariates at their representative values, so
  // F = F(complete data) - sum over the steps of ln P_s[observed][observed],
  // and the derivatives are the complete-data ones.
  const std::vector<Rec> records = {
      {0, 0, {5, 5}},  {0, 1, {15, 5}},   {0, 2, {15, 15}}, {100, 3, {15, 15}}, {0, 0, {5, 15}},  {0, 1, {5, 15}},
      {0, 2, {5, 5}},  {1, 3, {5, 5}},    {0, 0, {15, 5}},  {0, 1, {15, 15}},   {100, 2, {15, 15}}, {0, 0, {5, 5}},
      {0, 1, {5, 5}},  {0, 2, {5, 15}},   {0, 3, {15, 15}}, {100, 4, {15, 15}}, {0, 0, {15, 15}},   {0, 1, {5, 15}},
      {100, 2, {5, 5}}, {0, 0, {5, 5}},   {0, 1, {5, 5}},   {1, 2, {15, 5}},
  };
  const Matrix Q0 = Independent({{0.3, 0.2}, {0.25, 0.4}}), Q1 = Independent({{0.6, 0.4}, {0.5, 0.8}});
  Incomplete fixture(records, 2, {0, 10}, {0, 2.5}, {Q0, Q1}, 0.4);
  StatModel& m = *fixture.model;
  unsigned steps = 0;
  const double s = m.GetTimeDelta(steps);  // below every gap of 1
  const Matrix P[] = {Expm(Q0, s), Expm(Q1, s)};
  const auto state = [](const Rec& r) { return (r.z[0] > 10 ? 1 : 0) + (r.z[1] > 10 ? 2 : 0); };
  double moves = 0;
  for (size_t r = 1; r < records.size(); ++r) {
    if (records[r].age == 0) continue;
    moves -= std::log(P[records[r - 1].age >= 2.5 ? 1 : 0][state(records[r - 1]) * 4 + state(records[r])]);
  }
  const Theta theta = {2.5, 1.3, 0.07, -0.05};
  fixture.SetExternal(theta);
  m.FunDer(2);
  m.ComputeExternalVariables();
  const double complete = m.objective;
  const Theta g = fixture.Gradient();
  const SquareMatrix H = m.hessianExternal;
  fixture.Evaluate(theta);
  EXPECT_NEAR(m.objective, complete + moves, 1e-12 * std::fabs(complete + moves));
  const Theta gMD = fixture.Gradient();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(gMD[i], g[i], Tolerance(g[i], 1e-10)) << i;
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.hessianExternal[i][j], H[i][j], Tolerance(H[i][j], 1e-10)) << i << j;
  }

  // The fit of the incomplete-data likelihood reports its optimum in the
  // data's units, offset once: the sum over the paths at its estimates.
  m.Optimize(1);
  ASSERT_EQ(m.parametersEstimated, 1);
  const double expected = PathSum{2, {0, 10}, fixture.reps, {0, 2.5}, {Q0, Q1}, s}.F(records, fixture.Estimates());
  EXPECT_NEAR(m.objective, expected, 1e-9 * std::fabs(expected));
}

TEST(IncompleteLikelihood, TrialPointsOfTheLineSearchUseTheirOwnParameters) {
  // The minimiser moves only the working parameters; the external ones stay
  // at the iteration's start.  The value at a trial point is still the
  // likelihood of that point.
  TwoCovariates fixture;
  const Theta start = {3, 1.6, 0.05, -0.03}, trial = {2.2, 1.3, 0.11, 0.04};
  fixture.model.SetExternal(trial);
  StatModel& m = *fixture.model.model;
  const double alpha = m.alphaWorking, gammas[] = {m.covariates[0].workingGamma, m.covariates[1].workingGamma};
  fixture.model.SetExternal(start);
  const float value = m.Func(alpha, trial[1], gammas, 1);
  const double expected = fixture.paths.F(kHistories, trial) - m.failureCount * std::log(m.meanHistoryLength);
  EXPECT_NEAR(value, expected, 1e-6 * std::fabs(expected));
}

TEST(IncompleteResiduals, AreTheExpectedCumulativeHazardOfEachHistory) {
  TwoCovariates fixture;
  const Theta theta = {3, 1.6, 0.05, -0.03};
  fixture.model.SetExternal(theta);
  StatModel& m = *fixture.model.model;
  m.parametersEstimated = 1;
  ASSERT_TRUE(m.Residuals());
  // Each history's expected hazard given its readings, plus 1 for the
  // suspension; the history at one age has none.
  std::vector<std::pair<double, int>> expected;
  for (const auto& h : PathSum::Histories(kHistories)) {
    double hazard = 0;
    if (fixture.paths.HistoryLikelihood(fixture.paths.Read(h), theta, &hazard) <= 0) continue;
    const int code = static_cast<int>(h.back().code);
    expected.emplace_back(hazard + (code == 1 ? 1 : 0), code);
  }
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(m.residualCount, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(m.residuals[i].residual, expected[i].first, 1e-12 * expected[i].first) << i;
    EXPECT_EQ(m.residuals[i].type, expected[i].second) << i;
  }
}

namespace {

// The expected moves between states and times in state of every interval:
// each path's steps, weighted by the path's posterior probability.  A step
// from i to j moves in a straight line between their representative values
// and crosses a band limit L at lambda = (L - r_i)/(r_j - r_i); just past it
// (lambda + 5e-6) the band changes, one covariate after another when
// several change at one lambda.
struct ExpectedCounts {
  std::vector<std::map<std::pair<int, int>, double>> moves;  // per interval
  std::vector<std::vector<double>> exposure;

  ExpectedCounts(const PathSum& paths, const std::vector<Rec>& records, const Theta& theta)
      : moves(paths.bounds.size()), exposure(paths.bounds.size(), std::vector<double>(paths.States(), 0.0)) {
    for (const auto& h : PathSum::Histories(records)) {
      ExpectedCounts mine(paths.bounds.size(), paths.States());
      const auto visit = [&](double w, const std::vector<PathSum::PathStep>& steps) {
        for (const PathSum::PathStep& step : steps) mine.Add(paths, step, w);
      };
      const double L = paths.HistoryLikelihood(paths.Read(h), theta, nullptr, visit);
      if (L <= 0) continue;
      for (size_t i = 0; i < moves.size(); ++i) {
        for (const auto& [pair, count] : mine.moves[i]) moves[i][pair] += count / L;
        for (size_t s = 0; s < exposure[i].size(); ++s) exposure[i][s] += mine.exposure[i][s] / L;
      }
    }
  }
  ExpectedCounts(size_t intervals, int states)
      : moves(intervals), exposure(intervals, std::vector<double>(states, 0.0)) {}

  void Add(const PathSum& paths, const PathSum::PathStep& step, double w) {
    struct Crossing {
      double lambda;
      int k, sign;
    };
    std::vector<Crossing> crossings;
    for (int k = 0; k < paths.n; ++k) {
      const double ri = paths.Rep(step.from, k), rj = paths.Rep(step.to, k);
      for (size_t l = 1; l < paths.limits.size(); ++l) {
        const double L = paths.limits[l];
        if ((L - ri) * (L - rj) < 0) crossings.push_back({(L - ri) / (rj - ri), k, rj > ri ? 1 : -1});
      }
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.lambda < b.lambda || (a.lambda == b.lambda && a.k < b.k); });
    const int interval = paths.Interval(step.t0);
    const double length = step.t1 - step.t0;
    int current = step.from;
    double passed = 0;
    for (size_t c = 0; c < crossings.size();) {
      const double at = crossings[c].lambda, past = at + 5e-6;
      exposure[interval][current] += w * (past - passed) * length;
      passed = past;
      for (; c < crossings.size() && crossings[c].lambda == at; ++c) {
        const int next = current + crossings[c].sign * static_cast<int>(std::lround(std::pow(paths.Bands(), crossings[c].k)));
        moves[interval][{current, next}] += w;
        current = next;
      }
    }
    exposure[interval][current] += w * (1 - passed) * length;
  }
};

// The model's counts against the expected ones, state by state.
void ExpectCounts(const TransitionModel& model, const PathSum& paths, const ExpectedCounts& expected) {
  const std::vector<char> sizes(paths.n, static_cast<char>(paths.Bands()));
  for (size_t i = 0; i < paths.bounds.size(); ++i) {
    HyperIndex a(sizes), b(sizes);
    for (int s = 0; s < paths.States(); ++s) {
      a = static_cast<long>(s);
      const double e = expected.exposure[i][s];
      EXPECT_NEAR(model.exposure[i]->GetColumn(a.GetIndexArray()), e, 1e-10 * std::max(1.0, e)) << i << " " << s;
      for (int t = 0; t < paths.States(); ++t) {
        if (t == s) continue;
        b = static_cast<long>(t);
        const auto found = expected.moves[i].find({s, t});
        const double count = found == expected.moves[i].end() ? 0.0 : found->second;
        EXPECT_NEAR(model.rateCounts[i]->Get(a, b), count, 1e-10 * std::max(1.0, count)) << i << " " << s << " " << t;
      }
    }
  }
}

// One covariate banded at 0 | 10 | 20 (representative values 5, 15, 25):
// steps that cross two limits, readings lost in between.
const std::vector<Rec> kThreeBands = {
    {0, 0, {5}},  {0, 1, {M}},  {0, 2, {M}},   {0, 3, {25}}, {0, 4, {M}}, {100, 4.6, {M}}, {0, 0, {25}},
    {0, 1, {M}},  {0, 2, {5}},  {0, 3, {M}},   {1, 3.5, {15}}, {0, 0, {15}}, {0, 1, {M}}, {100, 1.8, {25}},
};

struct ThreeBands {
  Matrix Q = {-0.3, 0.3, 0, 0.2, -0.45, 0.25, 0, 0.35, -0.35};
  Incomplete model{kThreeBands, 1, {0, 10, 20}, {0}, {Q}, 0.4};
  PathSum paths;
  ThreeBands() {
    unsigned steps = 0;
    paths = {1, {0, 10, 20}, model.reps, {0}, {Q}, model.model->GetTimeDelta(steps)};
  }
};

}  // namespace

TEST(IncompleteTransitions, AreTheExpectedMovesAndTimesGivenTheReadings) {
  ThreeBands fixture;
  const Theta theta = {4, 1.4, 0.03};
  fixture.model.SetExternal(theta);
  StatModel& m = *fixture.model.model;
  ASSERT_EQ(m.transitionModel.ComputeFrequenciesMD(*m.bandStateTable, 1, 0, m.covariates.data(), 1), 1);
  ExpectCounts(m.transitionModel, fixture.paths, ExpectedCounts(fixture.paths, kThreeBands, theta));
  EXPECT_EQ(m.transitionModel.Estimated(), 1);
  // Every step counts, 5 + 4 + 2, the longest ending at 4.6.
  EXPECT_EQ(m.transitionModel.StepsPerInterval(), std::vector<std::int32_t>{11});
  EXPECT_DOUBLE_EQ(m.transitionModel.LongestElapsedTime(), 4.6);
}

TEST(IncompleteTransitions, MovesInTwoCovariatesAtOnceAreTakenOneAfterTheOther) {
  // The two covariates cross their limits half-way through every step in
  // which both change band; the time intervals split at clock 2.5.
  TwoCovariates fixture;
  const Theta theta = {3, 1.6, 0.05, -0.03};
  fixture.model.SetExternal(theta);
  StatModel& m = *fixture.model.model;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ASSERT_EQ(m.transitionModel.ComputeFrequenciesMD(*m.bandStateTable, 1, 0, m.covariates.data(), 2), 1);
  EXPECT_TRUE(prompter.shown().empty());
  ExpectCounts(m.transitionModel, fixture.paths, ExpectedCounts(fixture.paths, kHistories, theta));
  // Steps by the interval of their start: 3 + 3 + 3 + 3 before 2.5, 2 + 2 after.
  EXPECT_EQ(m.transitionModel.StepsPerInterval(), (std::vector<std::int32_t>{12, 4}));
}

TEST(IncompleteTransitions, RefuseWhatTheyCannotCount) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  {  // A working age that decreases.
    std::vector<Rec> records = kThreeBands;
    records[2].age = 0.5;
    ThreeBands fixture;
    fixture.model.model->bandStateTable = WriteWorkingTable({"z1"}, records);
    fixture.model.model->bandStateTable->Open();
    StatModel& m = *fixture.model.model;
    EXPECT_EQ(m.transitionModel.ComputeFrequenciesMD(*m.bandStateTable, 1, 0, m.covariates.data(), 1), 0);
    EXPECT_EQ(prompter.last(),
              "Decreasing Working Age at 0.5 found in data tables.\nCalculation will be canceled. You have to find it "
              "and fix the\nproblem, and then start again");
  }
  {  // Two limits of one covariate within 5e-6 of each other on the way.
    const std::vector<Rec> records = {{0, 0, {5}}, {0, 1, {15}}, {100, 2, {15}}, {0, 0, {5}}, {100, 1, {5}}};
    const double near = 10.000001;
    Matrix Q = {-0.3, 0.3, 0, 0, 0.2, -0.45, 0.25, 0, 0, 0.35, -0.5, 0.15, 0, 0, 0.1, -0.1};
    Incomplete fixture(records, 1, {0, 10, near, 20}, {0}, {Q}, 0.4);
    StatModel& m = *fixture.model;
    fixture.SetExternal({3, 1.2, 0.01});
    EXPECT_EQ(m.transitionModel.ComputeFrequenciesMD(*m.bandStateTable, 1, 0, m.covariates.data(), 1), 0);
    EXPECT_NE(prompter.last().find("TransitionModel::NeighborInd"), std::string::npos);
  }
  {  // No covariates.
    ThreeBands fixture;
    StatModel& m = *fixture.model.model;
    EXPECT_EQ(m.transitionModel.ComputeFrequenciesMD(*m.bandStateTable, 1, 0, m.covariates.data(), 0), 0);
  }
  {  // A failed step keeps the counts of the last one.
    ThreeBands fixture;
    StatModel& m = *fixture.model.model;
    fixture.model.SetExternal({4, 1.4, 0.03});
    ASSERT_EQ(m.transitionModel.ComputeFrequenciesMD(*m.bandStateTable, 1, 0, m.covariates.data(), 1), 1);
    const HyperMatrix counts = *m.transitionModel.rateCounts[0];
    std::vector<Rec> records = kThreeBands;
    records[9].age = 1;
    m.bandStateTable = WriteWorkingTable({"z1"}, records);
    m.bandStateTable->Open();
    EXPECT_EQ(m.transitionModel.ComputeFrequenciesMD(*m.bandStateTable, 1, 0, m.covariates.data(), 1), 0);
    const char b0[] = {0}, b1[] = {1};
    EXPECT_EQ(m.transitionModel.rateCounts[0]->Get(b0, b1), counts.Get(b0, b1));
    EXPECT_NE(counts.Get(b0, b1), 0);
  }
}

TEST(IncompleteEstimation, NeedsItsBandStateTable) {
  ThreeBands fixture;
  StatModel& m = *fixture.model.model;
  m.bandStateTable = std::make_unique<BinaryTable>();
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  EXPECT_EQ(m.OptimizeMD(), 0);
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Can't open the file named ."});
  EXPECT_EQ(m.VariablesDefined(), 0);
}


using fleet_testing::Fleet;
using fleet_testing::Simulate;
using fleet_testing::Statements;

TEST(IncompleteEstimation, RecoversTheSimulatedParameters) {
  const Theta truth = {60, 1.8, 0.08};
  const double up = 0.03, down = 0.02;
  const Fleet fleet = Simulate(300, truth, up, down, 20250607);
  TALVOModel document;
  document.SetModelType(kPHMIncomplete);
  document.SetStatModel(std::make_unique<StatModel>());
  StatModel& m = *document.GetStatModel();
  ASSERT_EQ(m.UseBinTable(WriteWorkingTable({"z1"}, fleet.data)), 1);
  const int column = 4;
  ASSERT_EQ(m.Define(1, 0, &column, 1, &column), 1);
  const double limits[] = {0, 10};
  m.covariates[0].SetBands(limits, 2);
  m.maintenanceInterval = 100 * m.meanHistoryLength;

  // Starting rates from the filled-in data, then the band-state table on
  // the likelihood grid, as the wizard's run makes them.
  ScriptedInTable input({"z1"}, fleet.input);
  input.Open(nullptr, 0);
  const std::string filled = BinaryTable::NewWorkingFileName();
  BinaryTable writer;
  const double start = 5;
  ASSERT_EQ(writer.CreateFillDataMD(filled, input, m.Covariates(), 1, m.meanInspectionInterval,
                                    m.sdInspectionInterval, {&start, 1}),
            1);
  m.StartRatesFromFilledFile(filled);
  ASSERT_EQ(m.transitionModel.Estimated(), 1);
  unsigned steps = 0;
  const double delta = m.GetTimeDelta(steps);
  input.Open(nullptr, 0);
  const HyperIndex maintenance(std::vector<char>{2});
  m.bandStateTable = std::make_unique<BinaryTable>(*m.workingTable);
  ASSERT_EQ(m.bandStateTable->CreateMD(input, delta, steps, m.Covariates(), 1, &maintenance), 1);

  // The single-precision fit moves its estimates by more than 1.2e-7 of
  // their value in every pass, so the loop asks every 5 passes.
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  prompter.answer(sys::IDYES);
  prompter.answer(sys::IDNO);
  ASSERT_EQ(m.OptimizeMD(), 1);
  const auto question = [](int pass) {
    return sys::strprintf("The number of global interations reached %d.\nIf you want 5 more interations press "
                          "YES,\nor NO for taking the current result, or CANCEL\nto cancel the process.",
                          pass);
  };
  EXPECT_EQ(prompter.texts(), (std::vector<std::string>{question(5), question(10)}));
  ASSERT_EQ(m.ParametersEstimated(), 1);
  EXPECT_EQ(m.FqMatrixEstimated(), 1);
  ASSERT_TRUE(m.CovarianceValid());
  const double estimate[] = {m.eta, m.beta, m.covariates[0].gamma};
  for (int i = 0; i < 3; ++i) {
    const double se = std::sqrt(m.covariance[i][i]);
    EXPECT_LT(std::fabs(estimate[i] - truth[i]), 3 * se) << i << ": " << estimate[i] << " se " << se;
  }
  // The rates within three of their Poisson standard errors (count^0.5 / exposure).
  const HyperMatrix& N = *m.transitionModel.rateCounts[0];
  const HyperMatrix& E = *m.transitionModel.exposure[0];
  const HyperMatrix& Q = *m.transitionModel.groupedRates[0];
  const char zero[] = {0}, one[] = {1};
  EXPECT_LT(std::fabs(Q.Get(zero, one) - up), 3 * std::sqrt(N.Get(zero, one)) / E.GetColumn(zero));
  EXPECT_LT(std::fabs(Q.Get(one, zero) - down), 3 * std::sqrt(N.Get(one, zero)) / E.GetColumn(one));

  // Cancel leaves the model without its estimation.
  prompter.clear();
  prompter.answer(sys::IDCANCEL);
  EXPECT_EQ(m.OptimizeMD(), 0);
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{question(5)});
  EXPECT_EQ(m.ParametersEstimated(), 0);
  EXPECT_EQ(m.FqMatrixEstimated(), 0);
}

TEST(IncompleteEstimation, ChecksRefuseUnusableEstimates) {
  const std::string unreliable = "You either have small sample size, inappropriate covariates,\nor incorrect data.";
  const struct {
    const char* what;
    std::function<void(StatModel&)> spoil;
    std::string message;  // "" for none
    int usable, estimated;
  } cases[] = {
      {"usable", [](StatModel&) {}, "", 1, 1},
      {"shape", [](StatModel& m) { m.beta = 150; },
       "Estimated shape parameter = 150.\nThis program can't work with shape <= 1e-10 or > 100.",
       0, 0},
      {"no shape", [](StatModel& m) { m.beta = 1e-11; },
       "Estimated shape parameter = 1e-11.\nThis program can't work with shape <= 1e-10 or > 100.", 0, 0},
      {"scale", [](StatModel& m) { m.eta = 1e-16; },
       "Estimated scale parameter(Eta) = 1e-16.\nThis program can't work with scale parameter <= 1.0e-15 or\n>= "
       "1.0e100. You either have small sample size, inappropriate\ncovariates, or incorrect data.",
       0, 0},
      {"gamma", [](StatModel& m) { m.covariates[0].gamma = -std::numeric_limits<double>::infinity(); },
       "The following estimated gamma parameters are out of range:\n\n  Gamma(z1) = -inf"
       "You either have small sample size, inappropriate\ncovariates, or incorrect data. Consider removing \nlisted "
       "covariates from the model.",
       0, 0},
      {"second derivatives", [](StatModel& m) { m.hessianExternal[2][1] = std::nan(""); },
       "The second derivatives matrix (Df2) couldn't be calculated.\n" + unreliable, 0, 0},
      {"covariance", [](StatModel& m) { m.covariance[1][1] = std::numeric_limits<double>::infinity(); },
       "The inverse matrix of second derivatives (Df2Inv) couldn't be calculated.\n" + unreliable, 0, 0},
      {"standard deviations", [](StatModel& m) { m.covariance[0][0] = m.covariance[2][2] = 1e-21; },
       "The standard deviations of the following\nestimated parameters are very small:\n\nScale (eta)\nGamma "
       "(z1)\n\nThe estimation couldn't be completed.\nYou either have small sample size,\ninappropriate covariates, "
       "or incorrect data.",
       0, 0},
  };
  for (const auto& c : cases) {
    StatModel m;
    m.covariateCount = 1;
    m.covariates.resize(1);
    m.covariates[0].Name() = "z1";
    m.eta = 50;
    m.beta = 1.5;
    m.covariates[0].gamma = 0.1;
    for (SquareMatrix* matrix : {&m.hessianExternal, &m.covariance}) {
      matrix->SetSize(3);
      for (int i = 0; i < 3; ++i) (*matrix)[i][i] = 0.5;
    }
    m.parametersEstimated = 1;
    c.spoil(m);
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    EXPECT_EQ(m.CheckIncompleteEstimates(), c.usable) << c.what;
    EXPECT_EQ(m.parametersEstimated, c.estimated) << c.what;
    EXPECT_EQ(prompter.last(), c.message) << c.what;
  }
}


TEST(IncompleteEstimation, RunsFromTheModelInputTablesAndGivesResiduals) {
  const Theta truth = {60, 1.8, 0.08};
  auto facade = histtest::NewFacade({}, {"Fe"});
  facade->GetDaoDatabase()->BeginTrans();
  histtest::Execute(*facade, Statements(Simulate(150, truth, 0.03, 0.02, 7)));
  facade->GetDaoDatabase()->CommitTrans();
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ASSERT_TRUE(facade->CreateModelTables(kPHMIncomplete));
  TALVOModel document;
  document.SetDataBase(facade.get());
  document.SetModelType(kPHMIncomplete);
  document.SetStatModel(std::make_unique<StatModel>());
  StatModel& m = *document.GetStatModel();
  ASSERT_EQ(m.SetBinTable(), 1);
  VariableChoice choice;
  choice.timeColumn = 1;
  choice.eventColumn = 0;
  choice.covariateColumns = {4};
  choice.bandStateColumns = {4};
  choice.submodelName = "hidden bands";
  ASSERT_EQ(m.DefineVariables(choice), 1);
  EXPECT_EQ(document.GetSubmodelName(), "hidden bands");
  const double limits[] = {0, 10};
  m.covariates[0].SetBands(limits, 2);
  m.AcceptBands();

  // The decision model an earlier run left, with its maintenance every 4
  // working-age units: this run, without maintenance, must not use it.
  document.SetOptModel(std::make_unique<OptModelPH>());
  auto* earlier = dynamic_cast<OptModelPH*>(document.GetOptModel());
  ASSERT_NE(earlier, nullptr);
  earlier->SetRegularMaintenance(4, true);
  prompter.answer(sys::IDNO);
  const HyperIndex maintenance(std::vector<char>{2});
  ASSERT_EQ(m.EstimateIncompleteData(false, 0, maintenance), 1) << prompter.last();
  const double tbar = m.meanHistoryLength;
  EXPECT_EQ(m.maintenanceInterval, 100 * tbar);
  EXPECT_EQ(m.ParametersEstimated(), 1);
  EXPECT_EQ(m.FqMatrixEstimated(), 1);
  const double estimate[] = {m.eta, m.beta, m.covariates[0].gamma};
  for (int i = 0; i < 3; ++i)
    EXPECT_LT(std::fabs(estimate[i] - truth[i]), 3 * std::sqrt(m.covariance[i][i])) << i << ": " << estimate[i];
  // Its grid: L = 100 Tbar in ceil(max(2, 1.5 L/max(Tbar/200, mean inspection interval), 20 L/Tbar)) steps.
  const double L = 100 * tbar;
  const double perStep = std::max(tbar / 200, m.meanInspectionInterval);
  const double ownSteps = std::ceil(std::max({2.0, 1.5 * L / perStep, 20 * L / tbar}));
  unsigned steps = 0;
  EXPECT_DOUBLE_EQ(m.GetTimeDelta(steps), L / ownSteps);
  EXPECT_EQ(steps, static_cast<unsigned>(ownSteps));

  // The residuals, over the estimation's band-state table on its grid
  // whatever the decision model's interval is afterwards, and over one
  // written again with the maintenance of the decision model made for
  // this run.
  ASSERT_TRUE(m.Residuals());
  const std::vector<ResidualRecord> first(m.residuals.begin(), m.residuals.begin() + m.residualCount);
  EXPECT_GT(first.size(), 140u);
  const auto sameResiduals = [&](const char* when) {
    ASSERT_EQ(static_cast<size_t>(m.residualCount), first.size()) << when;
    for (size_t i = 0; i < first.size(); ++i)
      EXPECT_DOUBLE_EQ(m.residuals[i].residual, first[i].residual) << when << " " << i;
  };
  earlier->SetRegularMaintenance(0.3 * tbar, true);
  m.residualTableName.clear();
  ASSERT_TRUE(m.Residuals());
  sameResiduals("decision model changed");
  ASSERT_EQ(document.InitializeOptModel(maintenance), 1);
  auto* made = dynamic_cast<OptModelPH*>(document.GetOptModel());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRegularMaintenanceInterval(), L);
  EXPECT_FALSE(made->MaintenanceIntervalEntered());
  m.bandStateTable.reset();
  m.residualTableName.clear();
  ASSERT_TRUE(m.Residuals());
  sameResiduals("table written again");
}
