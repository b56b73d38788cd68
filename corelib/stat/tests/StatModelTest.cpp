#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>

#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "FiniteDifferences.h"
#include "WorkingTable.h"
#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/stat/EstimationObserver.h"
#include "corelib/data/WorkingRecords.h"
#include "corelib/stat/Gamma.h"
#include "corelib/stat/LikelihoodPass.h"
#include "corelib/stat/VectorExp.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgMess.h"
#include "corelib/views/CIterForm.h"
#include "corelib/views/StatDialogs.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Dao.h"
#include "platform/serial/Archive.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ControlIds.h"

namespace {

// F = -ln L straight from the model: h(t|z) = (b/e)(t/e)^(b-1) exp(g.z),
// the interval (s, t] of a history started at t0 adding
// exp(g.(z(s) + z(t))/2) (((t-t0)/e)^b - ((s-t0)/e)^b), and a failure at t
// subtracting ln h(t - t0 | z(t)).
double NegLogLik(const std::vector<Rec>& records, const Theta& theta) {
  const double eta = theta[0], beta = theta[1];
  const auto H = [&](double u) { return u > 0 ? std::pow(u / eta, beta) : 0.0; };
  double F = 0, t0 = 0, previous = 0;
  bool started = false;
  std::vector<double> zPrevious;
  for (const Rec& r : records) {
    const int code = static_cast<int>(r.code + 0.5);
    const bool ends = code == 1 || code == 100;
    if (!started) {
      if (code == 10) continue;
      started = !ends;
      t0 = previous = r.age;
      zPrevious = r.z;
      continue;
    }
    double s = 0, linear = 0;
    for (size_t k = 0; k < r.z.size(); ++k) {
      s += theta[k + 2] * (zPrevious[k] + r.z[k]) / 2;
      linear += theta[k + 2] * r.z[k];
    }
    F += std::exp(std::min(s, 100.0)) * (H(r.age - t0) - H(previous - t0));
    if (code == 100 && r.age - t0 > 0)
      F -= std::log(beta / eta) + (beta - 1) * std::log((r.age - t0) / eta) + linear;
    previous = r.age;
    zPrevious = r.z;
    if (ends) started = false;
  }
  return F;
}

// A model over the records, defined with covariates in columns 4 on.
struct Fitted {
  TALVOModel document;
  StatModel* model;
  int defined = 0;
  Fitted(const std::vector<Rec>& records, int covariates, bool shapeFixed = false) {
    document.SetStatModel(std::make_unique<StatModel>());
    model = document.GetStatModel();
    std::vector<std::string> names;
    std::vector<int> columns;
    for (int k = 0; k < covariates; ++k) {
      names.push_back("z" + std::to_string(k + 1));
      columns.push_back(4 + k);
    }
    EXPECT_EQ(model->UseBinTable(WriteWorkingTable(names, records)), 1);
    if (shapeFixed) model->ForceBetaOne();
    defined = model->Define(1, 0, columns.data(), covariates);
    if (shapeFixed) model->beta = 1;
  }
  // Sets the external parameters and evaluates F and its derivatives.
  void Evaluate(const Theta& theta) {
    model->eta = theta[0];
    model->beta = theta[1];
    for (int k = 0; k < model->NCov(); ++k) model->covariates[k].gamma = theta[k + 2];
    model->ComputeWorkingVariables();
    model->FunDer(2);
    model->ComputeExternalVariables();
  }
  Theta Estimates() const {
    Theta theta = {model->eta, model->beta};
    for (const Covar& c : model->covariates) theta.push_back(c.gamma);
    return theta;
  }
};

// Four histories with readings that change, a suspension, an open end and
// a code-10 record in mid-history.
const std::vector<Rec> kHistories = {
    {0, 0, {1.0, 3.0}},   {0, 20, {1.5, 2.0}}, {10, 35, {2.5, 2.5}}, {0, 50, {2.0, 1.0}}, {100, 70, {3.0, 0.5}},
    {0, 5, {0.5, 4.0}},   {0, 40, {1.0, 3.5}}, {1, 90, {1.2, 3.0}},  {0, 0, {2.0, 1.0}},  {0, 30, {2.8, 1.5}},
    {100, 45, {3.5, 1.0}}, {10, 0, {9, 9}},     {0, 10, {0.2, 2.0}}, {0, 60, {0.4, 2.2}}, {100, 110, {0.9, 2.6}},
    {0, 0, {1.1, 1.1}},   {0, 25, {1.3, 1.9}}, {0, 50, {1.6, 2.1}},
};

// Deterministic standard uniform and normal variates.
struct Random {
  std::mt19937_64 engine;
  explicit Random(std::uint64_t seed) : engine(seed) {}
  double Uniform() { return ((engine() >> 11) + 0.5) * 0x1.0p-53; }
  double Normal() { return std::sqrt(-2 * std::log(Uniform())) * std::cos(2 * M_PI * Uniform()); }
};

// A fleet simulated from the model with covariates constant in each
// history, inspected every 30 units and censored uniformly on (0, 400).
std::vector<Rec> Simulate(int histories, const Theta& theta, std::uint64_t seed) {
  Random random(seed);
  std::vector<Rec> records;
  for (int h = 0; h < histories; ++h) {
    const std::vector<double> z = {random.Normal(), 2 * random.Uniform()};
    const double risk = std::exp(theta[2] * z[0] + theta[3] * z[1]);
    const double failure = theta[0] * std::pow(-std::log(random.Uniform()) / risk, 1 / theta[1]);
    const double censor = 400 * random.Uniform();
    const double end = std::min(failure, censor);
    for (double t = 0; t < end; t += 30) records.push_back({0, t, z});
    records.push_back({failure <= censor ? 100.0 : 1.0, end, z});
  }
  return records;
}

// The plain Weibull maximum-likelihood shape of complete failures: the
// root of 1/b + mean(ln t) - sum t^b ln t / sum t^b, by bisection.
double WeibullShapeByBisection(const std::vector<double>& t) {
  const auto score = [&](double b) {
    double meanLog = 0, sumPower = 0, sumPowerLog = 0;
    for (const double x : t) {
      meanLog += std::log(x) / t.size();
      sumPower += std::pow(x, b);
      sumPowerLog += std::pow(x, b) * std::log(x);
    }
    return 1 / b + meanLog - sumPowerLog / sumPower;
  };
  double lo = 0.05, hi = 50;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (score(mid) > 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace

TEST(StatModelLikelihood, ValueGradientAndHessianMatchTheFormula) {
  Fitted f(kHistories, 2);
  ASSERT_EQ(f.defined, 1);
  const Theta theta = {80, 1.7, 0.3, -0.2};
  f.Evaluate(theta);
  const Function F = [](const Theta& x) { return NegLogLik(kHistories, x); };
  EXPECT_NEAR(f.model->objective, F(theta), 1e-10 * std::fabs(F(theta)));
  EXPECT_EQ(f.model->failureCount, 3);
  const Theta g = Gradient(F, theta);
  EXPECT_NEAR(f.model->dEta, g[0], 1e-6 * std::max(1.0, std::fabs(g[0])));
  EXPECT_NEAR(f.model->dBetaExternal, g[1], 1e-6 * std::max(1.0, std::fabs(g[1])));
  EXPECT_NEAR(f.model->covariates[0].gradient, g[2], 1e-6 * std::max(1.0, std::fabs(g[2])));
  EXPECT_NEAR(f.model->covariates[1].gradient, g[3], 1e-6 * std::max(1.0, std::fabs(g[3])));
  const std::vector<Theta> H = Hessian(F, theta);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(f.model->hessianExternal[i][j], H[i][j], 1e-5 * std::max(1.0, std::fabs(H[i][j]))) << i << j;
}

TEST(StatModelLikelihood, HistoriesAcrossBlocksOfThePassAddUpAsRecordByRecord) {
  // About 2700 intervals: the pass works in blocks of 512, and histories
  // run across their boundaries.
  const std::vector<Rec> records = Simulate(400, {150, 1.8, 0.5, -0.7}, 3);
  Fitted f(records, 2);
  ASSERT_EQ(f.defined, 1);
  const Theta theta = {120, 1.3, 0.2, -0.4};
  f.Evaluate(theta);
  const Function F = [&](const Theta& x) { return NegLogLik(records, x); };
  EXPECT_NEAR(f.model->objective, F(theta), 1e-11 * std::fabs(F(theta)));
  const Theta g = Gradient(F, theta);
  EXPECT_NEAR(f.model->dEta, g[0], 1e-6 * std::max(1.0, std::fabs(g[0])));
  EXPECT_NEAR(f.model->dBetaExternal, g[1], 1e-6 * std::max(1.0, std::fabs(g[1])));
  EXPECT_NEAR(f.model->covariates[1].gradient, g[3], 1e-6 * std::max(1.0, std::fabs(g[3])));
}

TEST(StatModelLikelihood, ShapeFixedLeavesTheShapeOutOfTheDerivatives) {
  Fitted f(kHistories, 2, true);
  ASSERT_EQ(f.defined, 1);
  EXPECT_EQ(f.model->beta, 1);
  const Theta theta = {60, 1, 0.1, 0.4};
  f.Evaluate(theta);
  const Function F = [](const Theta& x) { return NegLogLik(kHistories, x); };
  const Theta g = Gradient(F, theta);
  EXPECT_NEAR(f.model->objective, F(theta), 1e-10 * std::fabs(F(theta)));
  EXPECT_NEAR(f.model->dEta, g[0], 1e-6);
  EXPECT_EQ(f.model->dBetaExternal, 0);
  EXPECT_EQ(f.model->dBetaWorking, 0);
  EXPECT_NEAR(f.model->covariates[1].gradient, g[3], 1e-6 * std::max(1.0, std::fabs(g[3])));
  for (const SquareMatrix* m : {&f.model->hessianWorking, &f.model->hessianExternal}) {
    EXPECT_EQ((*m)[1][1], 1);
    for (int j : {0, 2, 3}) {
      EXPECT_EQ((*m)[1][j], 0);
      EXPECT_EQ((*m)[j][1], 0);
    }
  }
  const std::vector<Theta> H = Hessian(F, theta);
  EXPECT_NEAR(f.model->hessianExternal[0][0], H[0][0], 1e-5 * std::fabs(H[0][0]));
  EXPECT_NEAR(f.model->hessianExternal[2][3], H[2][3], 1e-5 * std::max(1.0, std::fabs(H[2][3])));
}

TEST(StatModelLikelihood, Code10RecordsKeepTheHazardOfTheirGap) {
  // With covariates a code-10 record in mid-history closes an ordinary
  // interval; it opens no failure.  So F equals that of the same data with
  // code 0 there.  A code-10 record before a history's first record is
  // passed over, readings included.
  std::vector<Rec> plain = kHistories;
  plain[2].code = 0;
  Fitted withCode10(kHistories, 2), withoutCode10(plain, 2);
  const Theta theta = {70, 1.4, 0.2, 0.1};
  withCode10.Evaluate(theta);
  withoutCode10.Evaluate(theta);
  EXPECT_NEAR(withCode10.model->objective, withoutCode10.model->objective, 1e-12);
  EXPECT_EQ(withCode10.model->failureCount, withoutCode10.model->failureCount);
  // The leading code-10 record with readings 9, 9 is not in the means.
  double sum = 0;
  int count = 0;
  for (size_t i = 0; i < kHistories.size(); ++i)
    if (i != 11) {
      sum += kHistories[i].z[0];
      ++count;
    }
  EXPECT_NEAR(withCode10.model->covariates[0].mean, sum / count, 1e-12);
}

TEST(StatModelLikelihood, CovariateTermIsCappedAt100FromAboveOnly) {
  const std::vector<Rec> records = {{0, 0, {1000}}, {100, 10, {1000}}, {0, 0, {-1000}}, {100, 10, {-1000}},
                                    {0, 0, {0}},    {1, 10, {0}}};
  Fitted f(records, 1);
  f.Evaluate({10, 1, 1});
  // Cumulative hazards: e^100 (capped), e^-1000 (not), 1; failures add -1000 + 1000.
  EXPECT_NEAR(f.model->objective / (std::exp(100.0) + 1), 1.0, 1e-12);
}

namespace {

// The sums of a likelihood pass worked out record by record, in plain
// scalar code: each sum both in the order the pass documents (interval i
// into lane i mod 8, the lanes added in order) and in the order of the
// records.
struct ReferenceSums {
  static constexpr int kLanes = 8;
  int failures = 0;
  double sLn = 0;
  std::vector<double> S;
  // Per sum: the lanes and the sum in record order.  Sums: A, bBeta,
  // cBetaBeta, then B_k, cBeta_k and C_jk (j <= k, at j n + k).
  std::vector<std::vector<double>> lanes;
  std::vector<double> inOrder;
  int n;
  int B(int k) const { return 3 + k; }
  int CBeta(int k) const { return 3 + n + k; }
  int C(int j, int k) const { return 3 + 2 * n + j * n + k; }
  double Lanes(int sum) const {
    double s = 0;
    for (const double x : lanes[sum]) s += x;
    return s;
  }

  ReferenceSums(const std::vector<Rec>& records, const StatModel& m, double beta, const std::vector<double>& gammas)
      : n(m.NCov()) {
    S.assign(n, 0.0);
    lanes.assign(3 + 2 * n + n * n, std::vector<double>(kLanes, 0.0));
    inOrder.assign(lanes.size(), 0.0);
    bool started = false, first = false;
    double uStart = 0, pPrevious = 0, lPrevious = 0;
    std::vector<double> z(n), zPrevious(n);
    int interval = 0;
    const auto add = [&](int sum, double term, bool counted) {
      lanes[sum][interval % kLanes] += counted ? term : 0.0;
      if (counted) inOrder[sum] += term;
    };
    for (const Rec& r : records) {
      const int code = EventCodeOf(r.code);
      const bool ends = code == 1 || code == 100;
      const double uRecord = r.age / m.meanHistoryLength;
      for (int k = 0; k < n; ++k) z[k] = (r.z[k] - m.covariates[k].mean) / m.covariates[k].sd;
      if (!started) {
        if (code == 10) continue;
        started = !ends;
        uStart = uRecord;
        zPrevious = z;
        first = true;
        continue;
      }
      const double u = uRecord - uStart;
      const bool positive = u > 0;
      const double L = positive ? std::log(u) : 0.0;
      const double P = positive ? VectorExp(beta * L) : 0.0;
      const double pp = first ? 0.0 : pPrevious, lp = first ? 0.0 : lPrevious;
      std::vector<double> zBar(n);
      double c = 0;
      for (int k = 0; k < n; ++k) {
        zBar[k] = (zPrevious[k] + z[k]) / 2;
        c = k == 0 ? gammas[0] * zBar[0] : c + gammas[k] * zBar[k];
      }
      const double f = VectorExp(c > 100.0 ? 100.0 : c);
      const double dA = f * (P - pp), dBeta = f * (L * P - lp * pp);
      add(0, dA, true);
      add(1, dBeta, positive);
      add(2, f * (L * L * P - lp * lp * pp), positive);
      for (int k = 0; k < n; ++k) {
        add(B(k), dA * zBar[k], positive);
        add(CBeta(k), dBeta * zBar[k], positive);
        for (int j = 0; j <= k; ++j) add(C(j, k), dA * zBar[j] * zBar[k], positive);
      }
      if (code == 100 && positive) {
        ++failures;
        sLn += L;
        for (int k = 0; k < n; ++k) S[k] += z[k];
      }
      ++interval;
      first = false;
      pPrevious = P;
      lPrevious = L;
      zPrevious = z;
      if (ends) started = false;
    }
  }
};

// Covariates on a coarse scale: every history's readings step by whole
// units at inspections every 20, so that many intervals share theirs.
std::vector<Rec> SteppedReadings(int histories) {
  Random random(11);
  std::vector<Rec> records;
  for (int h = 0; h < histories; ++h) {
    double fe = 0, cu = 0;
    const double end = 30 + 150 * random.Uniform();
    for (double t = 0; t < end; t += 20) {
      records.push_back({0, t, {fe, cu}});
      fe += random.Uniform() < 0.4 ? 1 : 0;
      cu = std::max(0.0, cu + (random.Uniform() < 0.3 ? 1 : 0) - (random.Uniform() < 0.3 ? 1 : 0));
    }
    records.push_back({random.Uniform() < 0.6 ? 100.0 : 1.0, end, {fe, cu}});
  }
  return records;
}

}  // namespace

TEST(StatModelLikelihood, PassSumsAreTheRecordByRecordSumsInLaneOrder) {
  // Readings that change at every record (each interval has its own
  // covariate factor), constant in each history and on a coarse scale
  // (factors shared by many intervals); histories across the blocks of
  // the pass, code-10 records, intervals of length 0.
  std::vector<Rec> changing;
  Random random(5);
  for (int h = 0; h < 300; ++h) {
    const double end = 20 + 200 * random.Uniform();
    double t = 0;
    for (; t < end; t += 15 + 10 * random.Uniform()) {
      changing.push_back({0, t, {random.Normal(), 3 * random.Uniform()}});
      if (random.Uniform() < 0.05) changing.push_back({0, t, {random.Normal(), 1}});
      if (random.Uniform() < 0.05) changing.push_back({10, t + 1, {random.Normal(), 2}});
    }
    changing.push_back({random.Uniform() < 0.5 ? 100.0 : 1.0, end, {random.Normal(), 1}});
  }
  const std::vector<std::vector<Rec>> fixtures = {kHistories, changing, Simulate(400, {150, 1.8, 0.5, -0.7}, 3),
                                                  SteppedReadings(500)};
  for (const std::vector<Rec>& records : fixtures) {
    Fitted f(records, 2);
    ASSERT_EQ(f.defined, 1);
    StatModel& m = *f.model;
    WorkingRecords working;
    const int columns[] = {4, 5};
    ASSERT_TRUE(working.Load(*m.workingTable, 1, 0, columns));
    LikelihoodPass pass;
    pass.Prepare(working, m.meanHistoryLength, {m.covariates[0].mean, m.covariates[1].mean},
                 {m.covariates[0].sd, m.covariates[1].sd});
    for (const std::vector<double>& point : {std::vector<double>{1.7, 0.3, -0.2}, {0.8, 1.1, 0.6}, {2.5, 40, 45}}) {
      const double beta = point[0];
      const std::vector<double> gammas = {point[1], point[2]};
      LikelihoodPass::Sums sums;
      pass.Run(2, beta, true, gammas.data(), sums);
      const ReferenceSums r(records, m, beta, gammas);
      const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fabs(b); };
      // Value and gradient: the same bits as the record-by-record sums in
      // lane order.
      EXPECT_EQ(sums.failures, r.failures);
      EXPECT_EQ(sums.sLn, r.sLn);
      EXPECT_EQ(sums.A, r.Lanes(0));
      EXPECT_EQ(sums.bBeta, r.Lanes(1));
      EXPECT_EQ(sums.cBetaBeta, r.Lanes(2));
      EXPECT_TRUE(near(sums.cBetaBeta, r.inOrder[2])) << sums.cBetaBeta << " " << r.inOrder[2];
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(sums.S[k], r.S[k]);
        EXPECT_EQ(sums.B[k], r.Lanes(r.B(k))) << k;
        // The second derivatives: the same bits in lane order, and within
        // 1e-12 of the sums in record order.
        EXPECT_EQ(sums.cBeta[k], r.Lanes(r.CBeta(k))) << k;
        EXPECT_TRUE(near(sums.cBeta[k], r.inOrder[r.CBeta(k)])) << k;
        for (int j = 0; j <= k; ++j) {
          EXPECT_EQ(sums.C[j * 2 + k], r.Lanes(r.C(j, k))) << j << k;
          EXPECT_TRUE(near(sums.C[j * 2 + k], r.inOrder[r.C(j, k)])) << j << k;
        }
      }
    }
  }
}

TEST(StatModelFit, PlainWeibullShapeIsTheRootOfItsScoreEquation) {
  std::vector<double> times;
  std::vector<Rec> records;
  for (int i = 1; i <= 40; ++i) {
    const double t = 100 * std::pow(-std::log(1 - (i - 0.3) / 40.5), 1 / 2.2) * (1 + 0.1 * std::sin(i));
    times.push_back(t);
    records.push_back({0, 0, {}});
    records.push_back({100, t, {}});
  }
  Fitted f(records, 0);
  ASSERT_EQ(f.defined, 1);
  f.model->Optimize(0);
  ASSERT_TRUE(f.model->ParametersEstimated());
  const double beta = WeibullShapeByBisection(times);
  double sumPower = 0;
  for (const double t : times) sumPower += std::pow(t, beta);
  const double eta = std::pow(sumPower / times.size(), 1 / beta);
  const double seBeta = std::sqrt(f.model->covariance[1][1]);
  const double seEta = std::sqrt(f.model->covariance[0][0]);
  // As close as the single-precision minimiser can come.
  EXPECT_NEAR(f.model->beta, beta, 1e-4 * beta);
  EXPECT_NEAR(f.model->eta, eta, 1e-4 * eta);
  EXPECT_LT(seEta, 0.1 * eta);
  // Asymptotically Var(beta) = 6 beta^2 / (pi^2 n).
  EXPECT_NEAR(seBeta, beta * std::sqrt(6 / (M_PI * M_PI * 40)), 0.15 * seBeta);
  EXPECT_TRUE(f.model->CovarianceValid());
  EXPECT_EQ(f.document.GetEstimationWindows().IterationWindow(), nullptr);
  EXPECT_TRUE(f.document.IsModified());
}

TEST(StatModelFit, FixedShapeGivesTheExponentialEstimate) {
  // eta = total time on test / failures.
  const std::vector<Rec> records = {{0, 0, {}}, {100, 30, {}}, {0, 10, {}}, {1, 60, {}},
                                    {0, 0, {}}, {100, 75, {}}, {0, 5, {}},  {100, 20, {}}};
  Fitted f(records, 0, true);
  ASSERT_EQ(f.defined, 1);
  f.model->Optimize(0);
  ASSERT_TRUE(f.model->ParametersEstimated());
  EXPECT_EQ(f.model->beta, 1);
  EXPECT_NEAR(f.model->eta, (30 + 50 + 75 + 15) / 3.0, 1e-4 * 56.7);
  // Var(eta) = eta^2 / failures for the exponential.
  EXPECT_NEAR(f.model->covariance[0][0], f.model->eta * f.model->eta / 3, 1e-3 * f.model->covariance[0][0]);
  // F in the data's time units: -ln L = n ln eta + T/eta.
  EXPECT_NEAR(f.model->objective, 3 * std::log(170 / 3.0) + 3, 1e-6);
}

TEST(StatModelFit, TheOptimumSolvesTheScoreEquations) {
  const Theta truth = {150, 1.8, 0.5, -0.7};
  const std::vector<Rec> records = Simulate(300, truth, 7);
  Fitted f(records, 2);
  ASSERT_EQ(f.defined, 1);
  f.model->Optimize(0);
  ASSERT_TRUE(f.model->ParametersEstimated());
  ASSERT_TRUE(f.model->CovarianceValid());
  // The Newton step from the estimate, in standard errors, is negligible.
  const Function F = [&](const Theta& x) { return NegLogLik(records, x); };
  const Theta theta = f.Estimates();
  const Theta g = Gradient(F, theta);
  for (int i = 0; i < 4; ++i) {
    double step = 0;
    for (int j = 0; j < 4; ++j) step += f.model->covariance[i][j] * g[j];
    EXPECT_LT(std::fabs(step), 0.02 * std::sqrt(f.model->covariance[i][i])) << i;
  }
  EXPECT_NEAR(f.model->objective, F(theta), 1e-6 * F(theta));
}

TEST(StatModelFit, RecoversSimulatedParametersWithinTheirStandardErrors) {
  const Theta truth = {200, 2.0, 0.5, -0.8};
  Fitted f(Simulate(3000, truth, 20240611), 2);
  ASSERT_EQ(f.defined, 1);
  f.model->Optimize(0);
  ASSERT_TRUE(f.model->ParametersEstimated());
  const Theta estimate = f.Estimates();
  for (int i = 0; i < 4; ++i) {
    const double se = std::sqrt(f.model->covariance[i][i]);
    EXPECT_LT(se, 0.1 * std::fabs(truth[i])) << i;
    EXPECT_LT(std::fabs(estimate[i] - truth[i]), 3 * se) << i << ": " << estimate[i];
  }
  const std::string summary = f.model->WeibullParamsString(0);
  EXPECT_NE(summary.find("Shape = "), std::string::npos);
  EXPECT_NE(summary.find("  z1 = "), std::string::npos);
  EXPECT_EQ(summary.find("(NS)"), std::string::npos);  // every effect is strong
}

TEST(StatModelData, AtLeastTwoFailuresAreNeeded) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  Fitted f({{0, 0, {}}, {100, 10, {}}, {0, 0, {}}, {1, 20, {}}, {0, 0, {}}, {1, 30, {}}}, 0);
  EXPECT_EQ(f.defined, 0);
  EXPECT_EQ(prompter.last(), "The number of histories ended by FAILURE (EF) in your\ndata is 1. You need at least 2 "
                             "failures to start estimation.");
  EXPECT_EQ(prompter.shown().back().flags & sys::MB_ICONMASK, sys::MB_ICONSTOP);
}

TEST(StatModelData, SmallSamplesAskBeforeEstimating) {
  const std::vector<Rec> three = {{0, 0, {1, 2}}, {100, 10, {2, 3}}, {0, 0, {3, 1}},
                                  {100, 20, {1, 1}}, {0, 0, {2, 2}},  {1, 30, {5, 4}}};
  {
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    Fitted f(three, 2, true);  // 3 histories >= 2 + 1
    EXPECT_EQ(f.defined, 1);
    EXPECT_TRUE(prompter.shown().empty());
  }
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  prompter.answer(sys::IDCANCEL);
  Fitted f(std::vector<Rec>(three.begin(), three.begin() + 4), 2, true);
  EXPECT_EQ(f.defined, 0);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.last(),
            "The number of histories (sample size) in your data is 2, and the\nnumber of selected covariates (#SCov) "
            "is 2.\n\nYou either have small sample size, or large #SCov. You can press\nOK to proceed with the "
            "calculation, but the results might be\nunreliable, or press CANCEL to stop the calculation. You "
            "can\nreduce #SCov, and try again.");
  EXPECT_EQ(prompter.shown()[0].flags, sys::MB_OKCANCEL | sys::MB_ICONQUESTION);
}

TEST(StatModelData, ConstantCovariatesAndEmptyHistoriesGiveOneMessage) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  const std::vector<Rec> records = {{0, 5, {1, 2}}, {100, 5, {1, 2}}, {0, 5, {1, 2}}, {100, 5, {1, 2}},
                                    {0, 5, {1, 2}}, {100, 5, {1, 2}}, {0, 5, {1, 2}}, {1, 5, {1, 2}}};
  Fitted f(records, 2);
  EXPECT_EQ(f.defined, 0);
  EXPECT_EQ(prompter.last(),
            "The following covariate(s) have constant value:\nz1\nz2\nYou may exclude the covariate(s), and try it "
            "again.All histories have duration = 0All inspection intervals have duration = 0");
  EXPECT_EQ(f.model->VariablesDefined(), 1);  // the statistics stay
  EXPECT_EQ(f.model->eta, 0);
}

TEST(StatModelData, DefineComputesTheStatisticsAndStartValues) {
  Fitted f(kHistories, 2);
  ASSERT_EQ(f.defined, 1);
  StatModel& m = *f.model;
  // Histories 0-70, 5-90, 0-45, 10-110; the open one does not count.
  EXPECT_DOUBLE_EQ(m.meanHistoryLength, (70 + 85 + 45 + 100) / 4.0);
  EXPECT_DOUBLE_EQ(m.eta, 1.5 * m.meanHistoryLength);
  EXPECT_EQ(m.beta, 1.5);
  EXPECT_EQ(m.failureCount, 3);
  EXPECT_EQ(m.suspensionCount, 1);
  EXPECT_EQ(m.covariates[0].Name(), "z1");
  EXPECT_EQ(m.covariates[0].largestValue, 3.5);
  // Intervals 20, 15, 15, 20 | 35, 50 | 30, 15 | 50, 50 | 25, 25.
  const double d[] = {20, 15, 15, 20, 35, 50, 30, 15, 50, 50, 25, 25};
  double sum = 0, squares = 0;
  for (const double x : d) {
    sum += x;
    squares += x * x;
  }
  EXPECT_DOUBLE_EQ(m.meanInspectionInterval, sum / 12);
  EXPECT_NEAR(m.sdInspectionInterval, std::sqrt(squares / 12 - (sum / 12) * (sum / 12)), 1e-12);
  EXPECT_EQ(m.ParametersEstimated(), 0);
  EXPECT_EQ(m.CanOptimizeDecision(), 0);
}

TEST(StatModelState, GroupsSubmodelsAndDecisionReadiness) {
  Fitted f(kHistories, 2);
  StatModel& m = *f.model;
  m.covariates[0].Group() = 0;
  m.covariates[1].Group() = 0;
  EXPECT_EQ(m.NGroups(), 1);
  m.covariates[1].Group() = -1;
  EXPECT_EQ(m.NGroups(), 1);

  Fitted plain(kHistories, 0);
  plain.model->parametersEstimated = 1;
  EXPECT_EQ(plain.model->CanOptimizeDecision(), 1);

  Fitted a(kHistories, 1), ab(kHistories, 2);
  a.model->parametersEstimated = 1;
  EXPECT_EQ(a.model->IsSubmodelOf(*ab.model), 1);
  ab.model->covariates[0].column = 5;  // the other model has no column 4
  ab.model->covariates[1].column = 5;
  EXPECT_EQ(a.model->IsSubmodelOf(*ab.model), 0);
  ab.model->covariates[0].column = 4;
  ab.model->shapeFixed = 1;
  EXPECT_EQ(a.model->IsSubmodelOf(*ab.model), 0);
  ab.model->shapeFixed = 0;
  a.model->shapeFixed = 1;
  EXPECT_EQ(a.model->IsSubmodelOf(*ab.model), 1);
  a.model->parametersEstimated = 0;
  EXPECT_EQ(a.model->IsSubmodelOf(*ab.model), 0);
}

TEST(StatModelFit, IndefiniteSecondDerivativesGiveNoCovariance) {
  Fitted f(kHistories, 1);
  StatModel& m = *f.model;
  m.hessianExternal.SetSize(3);
  const double h[3][3] = {{2, 0, 0}, {0, -1, 0}, {0, 0, 3}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.hessianExternal[i][j] = h[i][j];
  EXPECT_EQ(m.FindInverse(), 0);
  EXPECT_FALSE(m.CovarianceValid());
  EXPECT_TRUE(std::isnan(m.covariance[0][0]));
  m.parametersEstimated = 1;
  m.eta = 12.5;
  m.beta = 2;
  m.covariates[0].gamma = 0.25;
  EXPECT_EQ(m.WeibullParamsString(1),
            "Scale = 12.5\r\nShape = 2 (NA)\r\nGamma\r\n  z1 = 0.25 (NA)\r\nNo standard errors or tests: the "
            "second-derivative\r\nmatrix is not positive definite.\r\n");
  m.hessianExternal[1][1] = 4;
  EXPECT_EQ(m.FindInverse(), 1);
  EXPECT_DOUBLE_EQ(m.covariance[1][1], 0.25);
  EXPECT_TRUE(m.CovarianceValid());
}

TEST(StatModelFit, WaldMarksAndTheFitVerdict) {
  Fitted f(kHistories, 1);
  StatModel& m = *f.model;
  m.parametersEstimated = 1;
  m.eta = 10;
  m.beta = 1.5;
  m.covariates[0].gamma = 2;
  m.covariance.SetSize(3);
  m.covariance[1][1] = 0.25 / 4;  // W = 4: p = 0.0455
  m.covariance[2][2] = 4 / 2.0;                 // W = 2: not significant
  m.covarianceValid = true;
  EXPECT_EQ(m.WeibullParamsString(0), "Scale = 10\r\nShape = 1.5 (S)\r\nGamma\r\n  z1 = 2 (NS)\r\n");
  m.covariance[2][2] = -0.0;  // W = -infinity counts as +infinity
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  EXPECT_NE(m.WeibullParamsString(0).find("z1 = 2 (S)"), std::string::npos);
  EXPECT_TRUE(prompter.shown().empty());
  StatModel::currentModel = &m;
  m.WeibullParamsString(1);
  EXPECT_EQ(prompter.last(), "Calculation of z1's Wald = inf statistic failed. You either have small sample size, "
                             "inappropriate covariates,\nor incorrect data.");
  m.parametersEstimated = 0;
  m.residualCount = 4;
  m.ksPValue = 0.05;
  EXPECT_EQ(m.WeibullParamsString(0), "Not estimated.\r\nHypothesis\r\n'Model fits data': Rejected.");
  m.ksPValue = 0.2;
  EXPECT_EQ(m.WeibullParamsString(0), "Not estimated.\r\nHypothesis\r\n'Model fits data': Accepted.");
}

// The marks come from the stored covariance, so a model read back from its
// record shows the marks it showed when it was fitted, and a model whose
// second derivatives were indefinite still shows none.
TEST(StatModelFit, AStoredModelReadsBackWithItsWaldMarks) {
  Fitted f(Simulate(300, {150, 1.8, 0.5, -0.7}, 7), 2);
  ASSERT_EQ(f.defined, 1);
  f.model->Optimize(0);
  ASSERT_TRUE(f.model->CovarianceValid());
  const auto readBack = [](StatModel& model) {
    serial::Archive out;
    model.Serialize(out, 2);
    const std::vector<std::uint8_t> bytes = out.TakeBytes();
    serial::Archive in(bytes);
    auto back = std::make_unique<StatModel>();
    back->Serialize(in, 2);
    EXPECT_EQ(in.Remaining(), 0u);
    return back;
  };
  const std::string fitted = f.model->WeibullParamsString(0);
  EXPECT_NE(fitted.find(" (S)\r\nGamma"), std::string::npos) << fitted;
  auto back = readBack(*f.model);
  EXPECT_TRUE(back->CovarianceValid());
  EXPECT_EQ(back->WeibullParamsString(0), fitted);

  f.model->hessianExternal[1][1] = -1;
  ASSERT_EQ(f.model->FindInverse(), 0);
  back = readBack(*f.model);
  EXPECT_FALSE(back->CovarianceValid());
  EXPECT_EQ(back->WeibullParamsString(0), f.model->WeibullParamsString(0));
  EXPECT_NE(back->WeibullParamsString(0).find(" (NA)\r\nGamma"), std::string::npos);
}

namespace {

// Counts the readings of the working file into memory.
class CountingTable : public BinaryTable {
 public:
  long ReadNumbers(std::span<const int> columns, std::span<std::vector<double>> out) override {
    ++read;
    return BinaryTable::ReadNumbers(columns, out);
  }
  int read = 0;
};

// At every iteration shown, asks the model for the gradient at the point it
// holds, first as the minimiser does and then by a pass of its own.
class GradientProbe : public EstimationObserver {
 public:
  explicit GradientProbe(StatModel& model) : m(model) {}
  void OuterPassShown(int) override {}
  void IterationShown(const StatModel&, int, bool) override {
    std::vector<double> gammas;
    for (const Covar& c : m.covariates) gammas.push_back(c.workingGamma);
    const long before = m.LikelihoodPasses();
    float dAlpha = 0, dBeta = 0, again = 0;
    std::vector<float> dGammas(gammas.size());
    m.FirstDeriv(m.alphaWorking, m.beta, gammas.data(), dAlpha, dBeta, dGammas.data(), 0);
    taken += m.LikelihoodPasses() == before ? 1 : 0;
    m.FunDer(1);
    again = static_cast<float>(m.dAlphaWorking);
    same += m.LikelihoodPasses() == before + 1 && again == dAlpha ? 1 : 0;
    ++shown;
  }
  int AskMoreIterations(int, int maximum, bool) override { return maximum; }
  void Message(const std::string&, unsigned) override {}
  void EstimationEnded(int) override {}

  StatModel& m;
  int shown = 0, taken = 0, same = 0;
};

}  // namespace

TEST(StatModelFit, ReadsTheFileWhenDefinedAndTakesEachGradientFromThePassOfItsValue) {
  const std::vector<Rec> records = Simulate(300, {150, 1.8, 0.5, -0.7}, 7);
  auto written = WriteWorkingTable({"z1", "z2"}, records);
  ASSERT_NE(written, nullptr);
  auto counting = std::make_unique<CountingTable>();
  ASSERT_EQ(counting->Open(written->FileName()), 1);
  CountingTable& table = *counting;
  StatModel m;
  ASSERT_EQ(m.UseBinTable(std::move(counting)), 1);
  const int columns[] = {4, 5};
  const int beforeDefinition = table.read;
  ASSERT_EQ(m.Define(1, 0, columns, 2), 1);
  // The definition reads the records into memory for the fits.
  EXPECT_EQ(table.read - beforeDefinition, 1);
  GradientProbe probe(m);
  m.SetObserver(&probe);
  const int read = table.read;
  const long passes = m.LikelihoodPasses();
  m.Optimize(0);
  ASSERT_TRUE(m.ParametersEstimated());
  EXPECT_EQ(table.read - read, 0);
  // Every iteration's gradient was that of the pass at its point.
  EXPECT_GT(probe.shown, 3);
  EXPECT_EQ(probe.taken, probe.shown);
  EXPECT_EQ(probe.same, probe.shown);
  // A fit passes over the records once per objective value (at least one
  // per iteration and one at the start), and once for the second
  // derivatives; the probe's own passes aside.
  EXPECT_GE(m.LikelihoodPasses() - passes - probe.shown, m.iterations + 2);
  // Outside a fit each pass reads the file.
  m.FunDer(1);
  EXPECT_EQ(table.read - read, 1);
}

TEST(StatModelFit, AFitTakesTheDefinitionsRecordsOnlyWhileTheirSourceIsTheSame) {
  // After each change the fit's objective at its optimum is that of a pass
  // that reads the file as it now stands.
  const auto fitMatchesTheFile = [](StatModel& m) {
    m.Optimize(0);
    if (!m.ParametersEstimated()) return false;
    const double fitted = m.objective;
    m.FunDer(2);  // outside a fit: reads the file
    m.ComputeExternalVariables();
    return m.objective == fitted;
  };
  Fitted f(Simulate(300, {150, 1.8, 0.5, -0.7}, 7), 2);
  ASSERT_EQ(f.defined, 1);
  StatModel& m = *f.model;
  EXPECT_TRUE(fitMatchesTheFile(m));
  // The file written again with other records, by the same table.
  const std::string file = m.workingTable->FileName();
  auto other = WriteWorkingTable({"z1", "z2"}, Simulate(280, {90, 2.5, -0.4, 0.6}, 8));
  ASSERT_NE(other, nullptr);
  other->Close();
  m.workingTable->Close();
  std::filesystem::copy_file(other->FileName(), file, std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(m.workingTable->Open(file), 1);
  EXPECT_TRUE(fitMatchesTheFile(m));
  // Another standardisation of the same records.
  m.covariates[1].mean += 0.25;
  m.meanHistoryLength *= 1.5;
  EXPECT_TRUE(fitMatchesTheFile(m));
  // Other columns: the covariates swapped.
  ASSERT_EQ(m.Define(1, 0, std::vector<int>{4, 5}.data(), 2), 1);
  std::swap(m.covariates[0].column, m.covariates[1].column);
  EXPECT_TRUE(fitMatchesTheFile(m));
  // Another table.
  ASSERT_EQ(m.UseBinTable(WriteWorkingTable({"z1", "z2"}, Simulate(320, {120, 1.5, 0.3, 0.2}, 9))), 1);
  EXPECT_TRUE(fitMatchesTheFile(m));
}

namespace {

// Counts the paints of a widget.
struct PaintCounter : QObject {
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

}  // namespace

TEST(StatModelFit, IterationWindowShowsEveryIteration) {
  Fitted f(kHistories, 2, true);
  StatModel& m = *f.model;
  EstimationWindows& windows = f.document.GetEstimationWindows();
  QElapsedTimer begun;
  begun.start();
  windows.OuterPassShown(0);  // an estimation begins
  ASSERT_NE(windows.IterationWindow(), nullptr);
  CDlgIter& w = *windows.IterationWindow();
  m.meanHistoryLength = 1;
  m.failureCount = 0;
  for (Covar& c : m.covariates) c.mean = 0, c.sd = 1;
  const float x[] = {0, std::log(0.5f), 0.25f, -0.5f};  // fixed shape: alpha', gamma'1, gamma'2
  const float g[] = {0, 1, 2, 3};
  // Within the estimation's first frame the window takes the iterations
  // without opening; the first iteration after it opens the window.
  m.UpdateIterView(3.5f, 3, x, g, 6, true);
  EXPECT_EQ(w.OuterPass(), 6);
  if (begun.elapsed() < w.FrameMilliseconds()) EXPECT_FALSE(w.IsWindowCreated());
  QTest::qSleep(2 * w.FrameMilliseconds());
  m.UpdateIterView(3.5f, 3, x, g, 7, true);
  ASSERT_TRUE(w.IsWindowCreated());
  EXPECT_TRUE(w.isVisible());
  // An ordinary estimation: one counter beside "Iteration".
  EXPECT_FALSE(w.LocalCounterShown());
  EXPECT_TRUE(w.GetDlgItem(IDC_ITER_LOCAL)->isHidden());
  EXPECT_FALSE(w.GetDlgItem(IDC_ITER_LOCAL)->isEnabled());
  EXPECT_TRUE(w.GetDlgItem(IDC_ITER_LOCAL_LABEL)->isHidden());
  EXPECT_EQ(ui::GetDlgItemText(&w, IDC_ITER_GLOBAL_LABEL), "");
  EXPECT_EQ(w.OuterPass(), 7);
  EXPECT_EQ(w.variableNames, "Eta\r\nBeta\r\nGamma 1\r\nGamma 2\r\n");
  const std::string values = "2.00000e+00\r\n1.00000e+00\r\n2.50000e-01\r\n-5.00000e-01";
  EXPECT_EQ(w.currentValues, values);
  EXPECT_EQ(w.previousValues, values);  // iteration 6, taken before the window opened
  // Opening, the window painted the iteration.
  EXPECT_FALSE(w.PaintPending());
  EXPECT_EQ(ui::GetDlgItemText(&w, IDC_ITER_CURRENT_VALUES), values);
  EXPECT_EQ(ui::GetDlgItemText(&w, IDC_ITER_GLOBAL), "7");
  EXPECT_EQ(m.beta, 1);  // the fixed shape shows 1 with a derivative of 0
  EXPECT_EQ(m.dBetaExternal, 0);
  m.UpdateIterView(3.5f, 3, x, g, 8, false);  // no refresh: the window keeps iteration 7
  EXPECT_EQ(w.previousValues, values);
  QTest::qWait(3 * w.FrameMilliseconds());
  EXPECT_EQ(ui::GetDlgItemText(&w, IDC_ITER_GLOBAL), "7");

  // Iterations faster than the display: the texts follow every one, the
  // window paints at most once a frame, and the last one shows in the end.
  PaintCounter paints(w);
  QElapsedTimer clock;
  clock.start();
  for (int i = 100; i < 400; ++i) m.UpdateIterView(3.5f, 3, x, g, i, true);
  const qint64 elapsed = clock.elapsed();
  EXPECT_EQ(w.OuterPass(), 399);
  EXPECT_LE(paints.count, elapsed / w.FrameMilliseconds() + 1);
  QTest::qWait(3 * w.FrameMilliseconds());
  EXPECT_EQ(ui::GetDlgItemText(&w, IDC_ITER_GLOBAL), "399");

  CDlgIter outer(3);
  ASSERT_TRUE(outer.Create(nullptr, false));
  EXPECT_TRUE(outer.LocalCounterShown());
  EXPECT_FALSE(outer.GetDlgItem(IDC_ITER_LOCAL)->isHidden());
  EXPECT_EQ(ui::GetDlgItemText(&outer, IDC_ITER_GLOBAL), "3");
  EXPECT_EQ(ui::GetDlgItemText(&outer, IDC_ITER_GLOBAL_LABEL), "Global");
}

TEST(StatModelFit, WaitWindowAndIterationForm) {
  {
    CDlgMess wait;  // shown from construction to destruction
    ASSERT_NE(wait.Window(), nullptr);
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.windowTitle().toStdString(), "TALVO is preparing working data, please wait ...");
  }
  Fitted f(kHistories, 1);
  CIterForm form;
  ASSERT_TRUE(form.OnCreate());
  f.model->meanHistoryLength = 1;
  f.model->covariates[0].mean = 0;
  f.model->covariates[0].sd = 1;
  const float x[] = {0, 0, 2, 0.125f};
  const float g[] = {0, 0, 0, 0};
  form.Update(*f.model, 12.3456789f, 3, x, g, 4);
  EXPECT_EQ(ui::GetDlgItemText(form.GetForm(), IDC_ITER_CURRENT_FUNCTION), "12.3457");
  EXPECT_EQ(ui::GetDlgItemText(form.GetForm(), IDC_ITER_CURRENT_VALUES), "1\r\n2\r\n0.125");
  EXPECT_EQ(ui::GetDlgItemText(form.GetForm(), IDC_ITER_LOCAL), "4");
}

TEST(StatModelFit, ALostWorkingFileEndsTheEstimationWithAMessage) {
  Fitted f(kHistories, 1);
  ASSERT_EQ(f.defined, 1);
  const std::string file = f.model->workingTable->FileName();
  f.model->workingTable->Close();
  std::remove(file.c_str());
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  f.model->Optimize(0);
  EXPECT_EQ(f.model->ParametersEstimated(), 0);
  EXPECT_EQ(f.document.GetEstimationWindows().IterationWindow(), nullptr);
  EXPECT_EQ(prompter.last(), "Can't open the file named " + file + ".");
  EXPECT_EQ(f.model->TableSelected(), 0);
}

namespace {

// Model input tables C_Events and C_Inspections of a database file, made
// from working-table records: the first record of a history becomes its B
// row, code 0 an inspection, 100 an EF and 1 an ES row.  Histories go to
// ten units in turn, numbered per unit.
std::string WriteModelInputTables(const std::vector<Rec>& records) {
  const std::string path = data_testing::NewPath();
  dao::Database db;
  db.Create(path);
  dao::TableDef events(db);
  events.Create("C_Events");
  dao::TableDef inspections(db);
  inspections.Create("C_Inspections");
  for (dao::TableDef* t : {&events, &inspections}) {
    t->CreateField("Ident", dao::dbText, 8);
    t->CreateField("Date", dao::dbDate);
    t->CreateField("WorkingAge", dao::dbDouble);
    t->CreateField("HN", dao::dbDouble);
    t->CreateField("Precedence", dao::dbLong);
    t->CreateField("Event", dao::dbText, 4);
  }
  inspections.CreateField("z1", dao::dbDouble);
  inspections.CreateField("z2", dao::dbDouble);
  events.Append();
  inspections.Append();
  db.BeginTrans();
  bool starts = true;
  int history = 0;
  for (const Rec& r : records) {
    const int code = static_cast<int>(r.code);
    if (starts) ++history;
    const char* event = starts ? "B" : code == 100 ? "EF" : code == 1 ? "ES" : "*";
    const int precedence = starts ? 1 : code == 0 ? 0 : 3;
    const std::string row = sys::strprintf("'U%d', %.17g, %.17g, %d, %d, '%s'", history % 10, 43831.0 + 1000 * history + r.age,
                                           r.age, history / 10 + 1, precedence, event);
    db.Execute(sys::strprintf("INSERT INTO C_Inspections VALUES (%s, %.17g, %.17g)", row.c_str(), r.z[0], r.z[1]));
    if (event[0] != '*') db.Execute("INSERT INTO C_Events VALUES (" + row + ")");
    starts = code == 1 || code == 100;
  }
  db.CommitTrans();
  db.Close();
  return path;
}

// A facade on a database file whose current model is `model`.
class FacadeOf : public data_testing::TestDataBase {
 public:
  FacadeOf(const std::string& path, TALVOModelFromDao& model) : TestDataBase(path) { m_pTALVOModel = &model; }
};

}  // namespace

TEST(StatModelFit, FitsAndTestsTheWorkingFileWrittenFromTheModelInputTables) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  const Theta truth = {150, 1.8, 0.5, -0.7};
  const std::vector<Rec> records = Simulate(200, truth, 11);
  TALVOModelFromDao document;
  FacadeOf facade(WriteModelInputTables(records), document);
  document.SetTALVODBase(&facade);
  document.SetModelName("Oil");
  document.SetSubmodelName("A", "");
  document.SetStatModel(std::make_unique<StatModel>());
  StatModel& model = *document.GetStatModel();
  ASSERT_EQ(model.CheckBinTable(), 1);
  EXPECT_EQ(document.GetStatModelVersion(), 2);
  ASSERT_EQ(model.workingTable->Name(4), "z1");
  const int columns[] = {4, 5};
  ASSERT_EQ(model.Define(1, 0, columns, 2), 1);
  model.Optimize(0);
  ASSERT_TRUE(model.ParametersEstimated());
  ASSERT_TRUE(model.CovarianceValid());

  // The estimate solves the score equations of the records put in.
  const Function F = [&](const Theta& x) { return NegLogLik(records, x); };
  const Theta theta = {model.eta, model.beta, model.covariates[0].gamma, model.covariates[1].gamma};
  const Theta g = Gradient(F, theta);
  for (int i = 0; i < 4; ++i) {
    double step = 0;
    for (int j = 0; j < 4; ++j) step += model.covariance[i][j] * g[j];
    EXPECT_LT(std::fabs(step), 0.02 * std::sqrt(model.covariance[i][i])) << i;
  }
  EXPECT_NEAR(model.objective, F(theta), 1e-6 * F(theta));

  // One residual per history, in a new table; the model fits its own data.
  ASSERT_TRUE(model.Residuals());
  EXPECT_EQ(model.residualCount, 200);
  EXPECT_EQ(model.residualTableName, "Residuals: Oil(A) #1");
  EXPECT_GT(model.KSTest(), 0.05);
  EXPECT_NE(model.WeibullParamsString(0).find("'Model fits data': Accepted."), std::string::npos);

  // Transitions over the same file: the readings are constant in each
  // history, so every step stays in its state and a state's exposure is
  // the total length of its histories.
  double limits1[] = {-10, 0}, limits2[] = {0, 1};
  model.covariates[0].SetBands(limits1, 2);
  model.covariates[1].SetBands(limits2, 2);
  TransitionModel& transitions = model.GetTransitionModel();
  transitions.ComputeFrequences(*model.workingTable, 1, 0, model.covariates.data(), 2);
  ASSERT_TRUE(transitions.Estimated());
  double exposure[2][2] = {}, start = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i == 0 || records[i - 1].code != 0) start = records[i].age;
    if (records[i].code != 0)
      exposure[records[i].z[0] >= 0][records[i].z[1] >= 1] += records[i].age - start;
  }
  for (char a = 0; a < 2; ++a)
    for (char b = 0; b < 2; ++b) {
      const char state[] = {a, b};
      EXPECT_NEAR(transitions.exposure[0]->GetColumn(state), exposure[int(a)][int(b)], 1e-9) << int(a) << int(b);
      EXPECT_EQ(transitions.rates[0]->Get(state, state), 0.0);
    }
  EXPECT_EQ(transitions.transitionCounts[0]->Total(), transitions.visits[0]->Total());
  EXPECT_TRUE(prompter.shown().empty());
}

TEST(StatModel, AWorkingFileThatCannotBeWrittenLeavesNoTable) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  TALVOModelFromDao document;
  const std::string path = data_testing::NewPath();
  {
    dao::Database db;
    db.Create(path);
  }
  FacadeOf facade(path, document);
  document.SetTALVODBase(&facade);
  document.SetStatModel(std::make_unique<StatModel>());
  StatModel& model = *document.GetStatModel();
  EXPECT_EQ(model.SetBinTable(), 0);
  EXPECT_EQ(model.TableSelected(), 0);
  EXPECT_EQ(model.workingTable, nullptr);
  ASSERT_FALSE(prompter.shown().empty());
  EXPECT_EQ(prompter.last(), "Input data for modeling\r\nnot ready.");
}
