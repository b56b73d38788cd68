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

#include "WorkingTable.h"
#include "corelib/stat/HyperMatrix.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr double M = std::numeric_limits<double>::infinity();  // not read

using Matrix = std::vector<double>;  // dense, row-major, square
using Theta = std::vector<double>;   // eta, beta, gamma_1..gamma_n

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

  int States() const { return 1 << n; }  // two bands per covariate
  int Band(int s, int k) const { return s >> k & 1; }
  double Rep(int s, int k) const { return reps[k][Band(s, k)]; }
  std::vector<int> Allowed(const std::vector<double>& z) const {
    std::vector<int> out;
    for (int s = 0; s < States(); ++s) {
      bool ok = true;
      for (int k = 0; k < n; ++k)
        if (z[k] != M && Band(s, k) != (z[k] >= limits[1] ? 1 : 0)) ok = false;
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

  // The likelihood of a history; `hazard` receives the expectation of its
  // cumulative hazard over its paths.
  double HistoryLikelihood(const History& h, const Theta& theta, double* hazard = nullptr) const {
    const size_t T = h.points.size();
    if (T < 2) return -1;  // no contribution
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

using Function = std::function<double(const Theta&)>;

Theta Gradient(const Function& f, const Theta& x) {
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

std::vector<Theta> Hessian(const Function& f, const Theta& x) {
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
