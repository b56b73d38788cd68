// Band makers and the chi-square tests of the transition model.
#include <cmath>

#include <gtest/gtest.h>

#include "WorkingTable.h"
#include "corelib/stat/IntMaker.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"
#include "corelib/stat/tests/StatReportSupport.h"
#include "platform/sys/Prompter.h"

namespace {

// n covariates over 1000 records: covariate k is uniform on 0..999 except,
// among several, the last, whose cube law gives it the largest spread
// (range / sd).
IntMaker Fed(int n, int modelType = 2) {
  IntMaker maker(n, modelType);
  std::vector<std::vector<double>> rows(1000, std::vector<double>(n));
  for (int i = 0; i < 1000; ++i)
    for (int k = 0; k < n; ++k) rows[i][k] = n > 1 && k == n - 1 ? std::pow(i / 10.0, 3) : i;
  for (int k = 0; k < n; ++k) maker.Name(k, ("c" + std::to_string(k)).c_str());
  for (const auto& r : rows) maker.Sample(r.data());
  EXPECT_EQ(maker.StartIntervals(), 1);
  const std::vector<std::vector<double>> lists(n);
  for (const auto& r : rows) maker.Interval(lists, r.data(), 0);
  return maker;
}

}  // namespace

TEST(IntMaker, SplitsABudgetOf1024StatesBySpread) {
  const struct {
    int n;
    std::vector<int> bands;
  } cases[] = {
      {1, {5}}, {4, {5, 5, 5, 5}}, {5, {4, 4, 4, 4, 4}}, {6, {3, 3, 3, 3, 3, 4}}, {10, std::vector<int>(10, 2)},
  };
  for (const auto& c : cases) {
    IntMaker maker = Fed(c.n);
    EXPECT_EQ(maker.MakeClassesMD(1024), 1) << c.n;
    EXPECT_EQ(maker.BandCounts(), c.bands) << c.n;
    for (int k = 0; k < c.n; ++k) EXPECT_EQ(maker.NCls(k), c.bands[k]) << c.n << " " << k;
  }
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  IntMaker eleven = Fed(11);
  EXPECT_EQ(eleven.MakeClassesMD(1024), 0);
  EXPECT_EQ(prompter.last(),
            "Too many covariates. At most 10 covariates\ncan be used. Reduce the number of covariabes\nand try it again.");
}

TEST(CovIntMaker, LimitsAtSampleFractions) {
  // 1000 readings 0..999 in bins of width 0.999: the top band starts where
  // the 10 highest readings start (990); the inner limits cut the 990
  // readings below it at 20, 60 and 90 %.
  IntMaker maker = Fed(1);
  ASSERT_EQ(maker[0].MakeClassesMD(5), 1);
  const double w = 0.999;
  EXPECT_EQ(maker.Class(0, 0), 0);
  EXPECT_NEAR(maker.Class(0, 1), 198 * w, 1e-9);
  EXPECT_NEAR(maker.Class(0, 2), 594 * w, 1e-9);
  EXPECT_NEAR(maker.Class(0, 3), 891 * w, 1e-9);
  EXPECT_NEAR(maker.Class(0, 4), 990 * w, 1e-9);
  EXPECT_NEAR(maker.UpperBound(0), 990 * w, 1e-9);
  int k = 6;
  EXPECT_EQ(maker[0].MakeBoundsMD(k, 100), 0);  // no fractions for 6 bands, no message
}

TEST(CovIntMaker, CollapsedLimitsAreSpreadUpToTheNextOne) {
  // 900 zeros and one reading at each of 1..100: the three inner limits
  // all fall at the first bin edge, 0.1, and are spread up to 91.
  CovIntMaker m;
  m.Name("x");
  std::vector<double> values(900, 0.0);
  for (int v = 1; v <= 100; ++v) values.push_back(v);
  for (const double v : values) m.Sample(v);
  ASSERT_EQ(m.StartIntervals(), 1);
  for (const double v : values) m.Interval({}, v, 0);
  ASSERT_EQ(m.MakeClassesMD(5), 1);
  ASSERT_EQ(m.NCls(), 5);
  const double step = (91 - 0.1) / 3;
  const double want[] = {0, 0.1, 0.1 + step, 0.1 + 2 * step, 91};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(m.Class(j), want[j], 1e-9) << j;
}

TEST(CovIntMaker, TailThresholdAndHistogramEdges) {
  // 100 readings: the threshold is 2, so the top band starts at the second
  // highest reading when the top bin holds one.
  CovIntMaker m;
  for (int v = 0; v <= 98; ++v) m.Sample(v);
  m.Sample(1000);
  ASSERT_EQ(m.StartIntervals(), 1);
  for (int v = 0; v <= 98; ++v) m.Interval({}, v, 0);
  m.Interval({-50, 5000, INFINITY, 7}, 1000, 4);  // stops at +infinity; outside values clamp
  EXPECT_EQ(m.NValues(0), 2);
  EXPECT_EQ(m.NValues(1000), 2);
  EXPECT_EQ(m.NValues(7), 1);
  EXPECT_EQ(m.NValues(-1), 0);
  ASSERT_EQ(m.UpperClass(), 1);
  EXPECT_DOUBLE_EQ(m.UpperBound(), 999);  // the top bin already holds 2
}

TEST(CovIntMaker, RefusesConstantCovariatesAndCountsMissingOnlyWhenAsked) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  CovIntMaker constant;
  constant.Name("Fe");
  for (int i = 0; i < 5; ++i) constant.Sample(3);
  EXPECT_EQ(constant.StartIntervals(), 0);
  EXPECT_EQ(prompter.last(), "Covariate Fe is constant.\nShouldn't be included in the model.\n\nCovariate bands can't be computed");

  CovIntMaker incomplete, complete;
  incomplete.SetTLModelType(3);
  for (CovIntMaker* m : {&incomplete, &complete}) {
    m->Sample(1);
    m->Sample(INFINITY);
    m->Sample(3);
  }
  EXPECT_EQ(incomplete.Count(), 2);
  EXPECT_EQ(incomplete.Maximum(), 3);
  EXPECT_EQ(incomplete.Mean(), 2);
  EXPECT_EQ(complete.Count(), 3);
  EXPECT_TRUE(std::isinf(complete.Maximum()));

  CovIntMaker few;
  few.Name("Cu");
  for (int v = 0; v < 10; ++v) few.Sample(v);
  ASSERT_EQ(few.StartIntervals(), 1);
  few.Interval({}, 0, 0);  // one reading only in the histogram
  EXPECT_EQ(few.UpperClass(), 0);
  EXPECT_EQ(prompter.last(), "Too few inspections in the sample.\nCan't compute default covariate bands\nfor Cu. You "
                             "may exclude this covariate,\nand try it again.(7)");
}

TEST(IntMaker, CoefficientVariantGivesBandsByHazardSpan) {
  IntMaker maker = Fed(2);
  ASSERT_EQ(maker.UpperClasses(), 1);
  const double gammas[] = {1, 0};
  ASSERT_EQ(maker.MakeClasses(25, gammas), 1);
  // Covariate 0 reaches 5 bands, then 4 = trunc(4 x 1 + 0.5); covariate 1
  // has no hazard span and keeps 2.
  EXPECT_EQ(maker.BandCounts(), (std::vector<int>{4, 2}));
  const double step = maker.Class(0, 2) - maker.Class(0, 1);
  EXPECT_EQ(maker.Class(0, 0), maker.Minimum(0));
  EXPECT_NEAR(maker.Class(0, 3) - maker.Class(0, 2), step, 1e-9);
  EXPECT_EQ(maker.Class(0, 3), maker.UpperBound(0));
}

TEST(TransitionTests, PoolsCellsUntilTheirExpectationReachesOne) {
  std::vector<Covar> covariates = Banded(1, {0, 1, 2, 3});
  TransitionModel model;
  model.SetCovariates(covariates.data(), 1);
  const std::vector<char> four = {4}, one = {1};
  const auto cell = [](HyperMatrix& m, char a, char b, double v) { m.Set(&a, &b, v); };

  // One cell of expectation 1 observed once: a zero term, one group.
  HyperMatrix N(four, four), Q(four, four), E(one, four);
  cell(N, 0, 1, 1);
  cell(Q, 0, 1, 1);
  E.SetColumn(std::vector<char>{0}.data(), 1);
  double cells = 0, statistic = 0, groups = 0;
  model.TestComputeDFSG(cells, statistic, groups, &N, &E, &Q);
  EXPECT_EQ(cells, 1);
  EXPECT_EQ(statistic, 0);
  EXPECT_EQ(groups, 1);

  // 0.4 + 0.4 + 0.4 in one from-state: one gathering of 1.2 with 2 observed.
  HyperMatrix N2(four, four), Q2(four, four);
  for (char b = 1; b <= 3; ++b) cell(Q2, 0, b, 0.4);
  cell(N2, 0, 1, 1);
  cell(N2, 0, 3, 1);
  model.TestComputeDFSG(cells, statistic, groups, &N2, &E, &Q2);
  EXPECT_EQ(cells, 3);
  EXPECT_NEAR(statistic, 0.8 * 0.8 / 1.2, 1e-12);
  EXPECT_EQ(groups, 1);

  // A from-state whose cells stay below 1 joins the group held before it;
  // the remainder at the end joins the last group.
  HyperMatrix N3(four, four), Q3(four, four), E3(one, four);
  for (char a = 0; a < 3; ++a) E3.SetColumn(&a, 1);
  cell(Q3, 0, 1, 0.6);
  cell(Q3, 0, 2, 0.6);
  cell(Q3, 1, 0, 0.5);
  cell(Q3, 2, 0, 1.0);
  cell(Q3, 2, 3, 0.25);
  cell(N3, 0, 1, 1);
  cell(N3, 1, 0, 2);
  cell(N3, 2, 3, 1);
  model.TestComputeDFSG(cells, statistic, groups, &N3, &E3, &Q3);
  EXPECT_EQ(cells, 5);
  EXPECT_NEAR(statistic, 1.3 * 1.3 / 1.7 + 0.25 * 0.25 / 1.25, 1e-12);
  EXPECT_EQ(groups, 2);
}

TEST(TransitionTests, TailProbabilities) {
  double p = 0;
  TransitionModel::CompProb(p, 2, 2);
  EXPECT_NEAR(p, std::exp(-1.0), 1e-6);
  TransitionModel::CompProb(p, 1, 3.841459);
  EXPECT_NEAR(p, 0.05, 1e-6);
  // Above 50 degrees of freedom the Wilson-Hilferty approximation; chi-square
  // tables: Q(50, 50) = 0.4812, the 0.95 quantile of 60 df is 79.082, the
  // 0.05 quantile of 100 df is 77.929.
  TransitionModel::CompProb(p, 100, 100);
  EXPECT_NEAR(p, 0.4812, 2e-3);
  TransitionModel::CompProb(p, 60, 79.082);
  EXPECT_NEAR(p, 0.05, 1e-3);
  TransitionModel::CompProb(p, 100, 77.929);
  EXPECT_NEAR(p, 0.95, 1e-3);
  TransitionModel::CompProb(p, 5, 0);
  EXPECT_EQ(p, 1);
  TransitionModel::CompProb(p, 0, 3);
  EXPECT_EQ(p, -1);
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  TransitionModel::CompProb(p, 3, INFINITY);
  EXPECT_EQ(prompter.shown().at(0).text, "Calculation of Chi-square statistic failed. Check the report.");
}

TEST(TransitionTests, HomogeneityOfTimeIntervals) {
  // One covariate banded at 10, intervals from 0, 12 and 24.  Intervals 1
  // and 2 alike: 1->0 in 8, then 0->1 in 4.  Interval 0: 0->1 in 4, and a
  // second history staying in band 0 for 8.
  auto table = WriteWorkingTable({"x"}, {{0, 0, {5}}, {0, 4, {15}}, {0, 12, {5}}, {0, 16, {15}}, {0, 24, {5}},
                                         {1, 28, {15}}, {0, 0, {5}}, {100, 8, {5}}});
  ASSERT_TRUE(table && table->Open());
  std::vector<Covar> covariates = Banded(1, {0, 10});
  TransitionModel model;
  const double bounds[] = {0, 12, 24};
  const int n = 3;
  model.SetTimeIntervals(bounds, &n);
  model.ComputeFrequences(*table, 1, 0, covariates.data(), 1);

  // Pooled rates 2/8 and 2/16 give each cell of each interval the
  // expectation 1 that it has observed.
  std::vector<double> s1, s2, s3, chi;
  double df1, df2, df3, total, p1, p2, p3;
  model.TestHomogen(1, 2, s1, s2, s3, df1, df2, df3, chi, total, p1, p2, p3);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(chi, (std::vector<double>{0, 0}));
  EXPECT_EQ(df1, 2);  // C = 4 cells, G = 4 groups, P = 2 free rates
  EXPECT_EQ(df2, 2);
  EXPECT_EQ(df3, 2);
  EXPECT_EQ(s1, (std::vector<double>{1, 1}));
  EXPECT_EQ(p1, 1);

  // Intervals 0 and 1: pooled rates 2/16 out of band 0 and 1/8 out of band 1.
  // Interval 0: 1 observed against 1.5; interval 1: the cells 0.5 and 1 pool
  // to 1.5 against 2 observed.
  model.TestHomogen(0, 1, s1, s2, s3, df1, df2, df3, chi, total, p1, p2, p3);
  EXPECT_NEAR(chi[0], 0.25 / 1.5, 1e-12);
  EXPECT_NEAR(chi[1], 0.25 / 1.5, 1e-12);
  EXPECT_EQ(df1, 1);  // C = 3, G = 2, P = 2
  EXPECT_EQ(df2, 0);
  EXPECT_NEAR(df3, 2 - 2.0 / 3 * 2, 1e-12);
  EXPECT_EQ(s1, (std::vector<double>{0.5, 0.5}));
  EXPECT_NEAR(p1, std::erfc(std::sqrt(total / 2)), 1e-6);  // chi-square with 1 df
  EXPECT_EQ(p2, -1);

  // The test table of these intervals: no verdict on 0 degrees of freedom
  // ("Undetermined") and no p-value for them; the others against the
  // chi-square tails of 1 and of 2/3 degrees of freedom, the latter by the
  // series of the lower incomplete gamma function,
  // P(a, x) = x^a e^-x / Gamma(a + 1) sum x^n / ((a + 1) .. (a + n)).
  const auto upperGamma = [](double a, double x) {
    double term = 1, sum = 1;
    for (int n = 1; n < 500; ++n) sum += term *= x / (a + n);
    return 1 - std::exp(a * std::log(x) - x - std::lgamma(a + 1)) * sum;
  };
  const double x = 2 * 0.25 / 1.5;
  Vis2Tools root;
  Vis2Column target;
  ASSERT_EQ(model.AddHomoTable(&root, &target, 0, 1, "h"), 1);
  using report_testing::As;
  using report_testing::ColumnTexts;
  auto& row = As<Vis2Row>(As<Vis2Column>(target, 0), 0);
  const std::vector<std::string> totals = ColumnTexts(row, 2);
  EXPECT_NEAR(std::stod(totals[1]), x, 1e-6);
  EXPECT_EQ(totals[2], "1");
  EXPECT_EQ(totals[3], "0.67");
  EXPECT_EQ(totals[4], "0");
  const std::vector<std::string> p = ColumnTexts(row, 3);
  EXPECT_NEAR(std::stod(p[2]), std::erfc(std::sqrt(x / 2)), 1e-5);
  EXPECT_NEAR(std::stod(p[3]), upperGamma(1.0 / 3, x / 2), 1e-5);
  EXPECT_EQ(p[4], "Undefined");
  EXPECT_EQ(ColumnTexts(row, 4),
            (std::vector<std::string>{"MCM\nFits Data", "", "Not Rejected (*)", "Not Rejected (*)", "Undetermined"}));
}

TEST(TransitionTests, GroupingCountsTheFreeRatesOfEachGroup) {
  TwoCovariateModel two;
  const TransitionModel& model = two.model;
  // x moves 0->1 and 1->0, y moves 0->1 and 1->0: two free rates per group.
  EXPECT_EQ(model.TestComputeDFSP(model.rateCounts[0].get()), 4);
  EXPECT_EQ(model.TestComputeDFSP(model.groupedRates[0].get()), 4);
  std::vector<double> s1, s2, s3, chi;
  double df1, df2, df3, total, p1, p2, p3;
  EXPECT_EQ(model.TestGrouping(s1, s2, s3, df1, df2, df3, chi, total, p1, p2, p3), 1);
  ASSERT_EQ(chi.size(), 1u);
  EXPECT_EQ(total, chi[0]);
  EXPECT_EQ(df1, s1[0]);
  EXPECT_GT(total, 0);
  EXPECT_GE(p1, 0);
  EXPECT_LE(p1, 1);
}
