// The transition matrix report and the tables of samples and tests, on the
// two-covariate model of WorkingTable.h (independent groups: x leaves band
// 0 at rate 2/7 and band 1 at 1/9, y at 2/9 and 1/7).  A two-state chain
// with rates a (0 -> 1) and b (1 -> 0) has, with s = a + b,
//   P00 = (b + a e^{-st}) / s,   P01 = a (1 - e^{-st}) / s.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/stat/DispMatrixDescriptor.h"
#include "corelib/stat/tests/StatReportSupport.h"

using namespace report_testing;

namespace {

struct Chain {
  double a, b;
  double P(int i, int j, double t) const {
    const double s = a + b, e = std::exp(-s * t);
    const double p01 = a * (1 - e) / s, p10 = b * (1 - e) / s;
    if (i == 0) return j == 0 ? 1 - p01 : p01;
    return j == 0 ? p10 : 1 - p10;
  }
};
const Chain kX{2.0 / 7, 1.0 / 9}, kY{2.0 / 9, 1.0 / 7};

DispMatrixDescriptor Descriptor(TwoCovariateModel& two, int shown, double t) {
  two.covariates[0].Name() = "x";
  two.covariates[1].Name() = "y";
  DispMatrixDescriptor d;
  d.SetModel(&two.model, {2, 2});
  d.displayCovariate = shown;
  d.ignored[shown] = 0;
  d.observationInterval = t;
  return d;
}

}  // namespace

TEST(TransitionReport, MatrixCellsAgainstTheTwoStateChains) {
  TwoCovariateModel two;
  const double t = 2.5;
  const struct {
    const char* name;
    bool yIgnored;
    int yLowest, yHighest;
    double yFactor;  // the share of the counted end states of y (from band 0)
  } cases[] = {{"y ignored", true, 0, 1, 1},
               {"y anywhere", false, 0, 1, 1},
               {"y stays low", false, 0, 0, kY.P(0, 0, 2.5)},
               {"y ends high", false, 1, 1, kY.P(0, 1, 2.5)}};
  for (const auto& c : cases) {
    DispMatrixDescriptor d = Descriptor(two, 0, t);
    d.ignored[1] = c.yIgnored;
    d.lowestEndBand[1] = c.yLowest;
    d.highestEndBand[1] = c.yHighest;
    const std::vector<std::vector<double>> P = two.model.DisplayMatrix(d, 0);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) EXPECT_NEAR(P[i][j], kX.P(i, j, t) * c.yFactor, 1e-9) << c.name << i << j;
  }
}

TEST(TransitionReport, OnePageForOneInterval) {
  TwoCovariateModel two;
  DispMatrixDescriptor d = Descriptor(two, 1, 3);
  d.ignored[0] = 0;  // x starts in band 0 and may end anywhere
  auto pages = two.model.MatrixReport(d, "Fleet A", "Pumps", "bearings", "days", draw::Size(7500, 10000));
  ASSERT_EQ(pages.size(), 1u);
  Vis2Column& page = PageColumn(*pages[0]);
  EXPECT_EQ(TextOf(page, 0), " Fleet A");
  EXPECT_EQ(TextOf(page, 3),
            "Markov Chain Model Transition Probability Matrix\r\n(Based on Transition Rates)\r\nCovariate: y (Group 1)");
  EXPECT_EQ(As<Vis2Text>(page, 3).Size(), draw::Size(7000, 560));
  EXPECT_EQ(TextOf(page, 4), "Pumps (bearings) ");
  EXPECT_EQ(TextOf(page, 5), sys::strprintf("Number of samples = %ld", two.model.NRecords()));
  EXPECT_EQ(TextOf(page, 6), "Observation interval = 3 [days]");
  auto& others = As<Vis2TextTable>(page, 8);
  EXPECT_EQ(TableTexts(others), (std::vector<std::vector<std::string>>{
                                    {"Other Covariate(s)", "Group", "Transition Values"},
                                    {"x", "0", "From interval [0,10] to [0,Unlimited]"}}));
  auto& matrix = As<Vis2TextTable>(page, 10);
  const std::vector<std::vector<std::string>> cells = TableTexts(matrix);
  EXPECT_EQ(cells[0][0], "y");  // one interval: no ages
  EXPECT_EQ(cells[0][1], "0\nto 10");
  EXPECT_EQ(cells[0][2], "Above\n10");
  EXPECT_EQ(cells[1][0], "0 to 10");
  EXPECT_EQ(cells[2][0], "Above 10");
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      EXPECT_NEAR(std::stod(cells[i + 1][j + 1]), kY.P(i, j, 3), 1e-5) << i << j;
  EXPECT_EQ(page.GetCount(), 11);
  EXPECT_EQ(DrawnLayoutFaults(std::move(pages[0])), std::vector<std::string>{});
}

TEST(TransitionReport, IntervalsThatDoNotFitStartNewPages) {
  TwoCovariateModel two({0, 4.5});
  DispMatrixDescriptor d = Descriptor(two, 0, 1);
  auto onePage = two.model.MatrixReport(d, "P", "M", "D", "days", draw::Size(7500, 20000));
  ASSERT_EQ(onePage.size(), 1u);
  EXPECT_EQ(TableTexts(As<Vis2TextTable>(PageColumn(*onePage[0]), 10))[0][0], "x\nAge 0 to 4.5 [days]");
  EXPECT_EQ(TableTexts(As<Vis2TextTable>(PageColumn(*onePage[0]), 12))[0][0], "x\nAge above 4.5 [days]");

  auto pages = two.model.MatrixReport(d, "P", "M", "D", "days", draw::Size(7500, 3000));
  ASSERT_EQ(pages.size(), 2u);
  Vis2Column& second = PageColumn(*pages[1]);
  EXPECT_EQ(TextOf(second, 3), "Markov Chain Model Transition Probability Matrix\r\n(Based on Transition Rates)\r\n"
                               "Covariate: x (Group 0)\r\n(page 2)");
  // The other covariates are listed on the first page only.
  EXPECT_EQ(second.GetCount(), 9);
  EXPECT_EQ(TableTexts(As<Vis2TextTable>(second, 8))[0][0], "x\nAge above 4.5 [days]");
  EXPECT_EQ(TableTexts(As<Vis2TextTable>(PageColumn(*pages[0]), 8))[1][2], "Ignored");
}

TEST(TransitionReport, SampleTable) {
  TwoCovariateModel two({0, 4.5});
  Vis2Tools root;
  Vis2Column column;
  EXPECT_EQ(two.model.AddNumberOfSamplesTable(&root, &column, 1, 1, "days", "H"), 0);
  ASSERT_EQ(two.model.AddNumberOfSamplesTable(&root, &column, -3, 9, "days", "Hypothesis"), 1);
  auto& block = As<Vis2Column>(column, 0);
  EXPECT_EQ(TextOf(block, 0), "Hypothesis");
  const std::vector<std::int32_t>& steps = two.model.StepsPerInterval();
  const long total = steps[0] + steps[1];
  ASSERT_GT(total, 0);
  EXPECT_EQ(TableTexts(As<Vis2TextTable>(block, 2)),
            (std::vector<std::vector<std::string>>{
                {"Time Intervals [days]", "0 -\n4.5", "Above\n4.5", "Total", "Max Time"},
                {"Inspections", sys::strprintf("%d (%.1lf%%)", steps[0], 100.0 * steps[0] / total),
                 sys::strprintf("%d (%.1lf%%)", steps[1], 100.0 * steps[1] / total), sys::strprintf("%ld", total),
                 sys::strprintf("%lg", two.model.LongestElapsedTime())}}));
}

TEST(TransitionReport, SampleTableWithoutCountsLeavesTheIntervalCellsEmpty) {
  TransitionModel model;
  const double bounds[] = {0, 5};
  const int n = 2;
  model.SetTimeIntervals(bounds, &n);
  Vis2Tools root;
  Vis2Column column;
  ASSERT_EQ(model.AddNumberOfSamplesTable(&root, &column, 0, 1, "h", ""), 1);
  EXPECT_EQ(TableTexts(As<Vis2TextTable>(As<Vis2Column>(column, 0), 2))[1],
            (std::vector<std::string>{"Inspections", "", "", "0", "0"}));
}

TEST(TransitionReport, TestTables) {
  TwoCovariateModel two({0, 4.5});
  Vis2Tools root;
  Vis2Column column;
  EXPECT_FALSE(two.model.AddTestTable(true, &root, &column, "days", 1, 1));
  EXPECT_EQ(column.GetCount(), 0);
  for (const bool homogeneity : {true, false}) {
    std::vector<double> s1, s2, s3, statistics;
    double df1, df2, df3, total, p1, p2, p3;
    if (homogeneity)
      two.model.TestHomogen(0, 1, s1, s2, s3, df1, df2, df3, statistics, total, p1, p2, p3);
    else
      two.model.TestGrouping(s1, s2, s3, df1, df2, df3, statistics, total, p1, p2, p3);
    Vis2Column target;
    ASSERT_EQ(homogeneity ? two.model.AddHomoTable(&root, &target, 0, 1, "days")
                          : two.model.AddGroupTable(&root, &target, "days"),
              1);
    auto& block = As<Vis2Column>(target, 0);
    auto& row = As<Vis2Row>(block, 0);
    ASSERT_EQ(row.GetCount(), 5);
    EXPECT_EQ(ColumnTexts(row, 0), (std::vector<std::string>{"", "Observed\nChi Square", "DF+", "DF(Avg)", "DF-"}));
    auto& intervals = As<Vis2Column>(row, 1);
    EXPECT_EQ(ColumnTexts(intervals, 0), (std::vector<std::string>{"Time Intervals\n[days]"}));
    EXPECT_EQ(ColumnTexts(As<Vis2Row>(intervals, 1), 1),
              (std::vector<std::string>{"Above\n4.5", sys::strprintf("%lg", statistics[1]), sys::strprintf("%lg", s1[1]),
                                        sys::strprintf("%.2lf", s3[1]), sys::strprintf("%lg", s2[1])}));
    const auto verdict = [&](double p, double df) {
      return total > 0 && df == 0 ? "Undetermined" : p < 0.05 ? "Rejected (*)" : "Not Rejected (*)";
    };
    const auto pText = [](double p) { return p < 0 ? std::string("Undefined") : sys::strprintf("%.5lf", p); };
    EXPECT_EQ(ColumnTexts(row, 3), (std::vector<std::string>{"p\n- value", "", pText(p1), pText(p3), pText(p2)}));
    EXPECT_EQ(ColumnTexts(row, 4), (std::vector<std::string>{"MCM\nFits Data", "", verdict(p1, df1), verdict(p3, df3),
                                                             verdict(p2, df2)}));
    EXPECT_EQ(TextOf(block, 1), "(*) based on 5% significance level");
  }
}

namespace {

// Transitions of one or two covariates banded at 10 (band 0: value 5,
// band 1: value 15): `count` steps from state `from` to state `to`, each
// of length exposure / count, ending in time interval `interval` (0: below
// age 100, 1: from 100 on).  Every step is a history of its own.
struct Steps {
  int interval;
  std::vector<int> from, to;
  int count;
  double exposure;
};

std::vector<Rec> Histories(const std::vector<Steps>& steps) {
  const auto values = [](const std::vector<int>& bands) {
    std::vector<double> z;
    for (const int b : bands) z.push_back(b == 0 ? 5 : 15);
    return z;
  };
  std::vector<Rec> records;
  for (const Steps& s : steps)
    for (int k = 0; k < s.count; ++k) {
      const double d = s.exposure / s.count;
      records.push_back({kRecordOrdinary, 0, values(s.from)});
      // A step that ends in the second interval starts at 100 - d after a
      // record that opens no interval.
      if (s.interval == 1) records.push_back({kRecordNoInterval, 100 - d, values(s.from)});
      records.push_back({kRecordSuspension, s.interval == 1 ? 100 : d, values(s.to)});
    }
  return records;
}

double Number(const std::string& text) { return std::stod(text); }

}  // namespace

// The test table's statistics, degrees of freedom, p-values and verdicts
// for cases worked out by hand.  With every cell expected at least once
// (no pooling), the statistic is sum (O - X)^2 / X over the observed moves
// O against X = exposure x the rate of the hypothesis: the rates pooled
// over the intervals (homogeneity) or one covariate's rate pooled over the
// other's bands (grouping).  Degrees of freedom: (intervals - 1) x free
// rates for homogeneity; for two two-band covariates (2 - 1) x 2 rates
// each for grouping.  Tail probabilities of the chi-square distribution:
// 1 df erfc(sqrt(x/2)), 2 df exp(-x/2), 4 df exp(-x/2)(1 + x/2).
TEST(TransitionReport, TestTableVerdictsOfCasesWorkedOutByHand) {
  const std::string rejected = "Rejected (*)", kept = "Not Rejected (*)";
  const struct {
    const char* name;
    bool homogeneity;
    std::vector<Steps> steps;
    std::vector<double> statistics;  // per interval, then the total
    double df;
    double p;
    std::vector<std::string> verdicts;
  } cases[] = {
      // Rates 1 in the first interval and 0.1 in the second, both ways;
      // pooled 20/110: X = 20/11 and 200/11 against 10 observed.
      {"homogeneity, rates ten times apart",
       true,
       {{0, {0}, {1}, 10, 10}, {0, {1}, {0}, 10, 10}, {1, {0}, {1}, 10, 100}, {1, {1}, {0}, 10, 100}},
       {2 * 8100.0 / 220, 2 * 8100.0 / 2200, 81},
       2,
       std::exp(-40.5),
       {rejected, rejected, rejected}},
      // 5 and 4 moves up, 5 and 6 down, in 10 each: pooled 9/20 and 11/20,
      // X = 4.5 and 5.5 in both intervals.
      {"homogeneity, rates alike",
       true,
       {{0, {0}, {1}, 5, 10}, {0, {1}, {0}, 5, 10}, {1, {0}, {1}, 4, 10}, {1, {1}, {0}, 6, 10}},
       {0.25 / 4.5 + 0.25 / 5.5, 0.25 / 4.5 + 0.25 / 5.5, 0.5 / 4.5 + 0.5 / 5.5},
       2,
       std::exp(-(0.25 / 4.5 + 0.25 / 5.5)),
       {kept, kept, kept}},
      // x leaves band 0 16 times in 20 with y in band 0 and twice in 20
      // with y in band 1: pooled 18/40, X = 9 against 16 and 2; every other
      // move is observed 4 times against 4.
      {"grouping, x moves with y",
       false,
       {{0, {0, 0}, {1, 0}, 16, 16},
        {0, {0, 0}, {0, 1}, 4, 4},
        {0, {1, 0}, {0, 0}, 4, 10},
        {0, {1, 0}, {1, 1}, 4, 10},
        {0, {0, 1}, {1, 1}, 2, 20.0 * 2 / 6},
        {0, {0, 1}, {0, 0}, 4, 20.0 * 4 / 6},
        {0, {1, 1}, {0, 1}, 4, 10},
        {0, {1, 1}, {1, 0}, 4, 10}},
       {98.0 / 9, 98.0 / 9},
       4,
       std::exp(-49.0 / 9) * (1 + 49.0 / 9),
       {rejected, rejected, rejected}},
      // x leaves band 0 five times and three times in 20: X = 4 for both.
      {"grouping, independent covariates",
       false,
       {{0, {0, 0}, {1, 0}, 5, 20.0 * 5 / 9},
        {0, {0, 0}, {0, 1}, 4, 20.0 * 4 / 9},
        {0, {1, 0}, {0, 0}, 4, 10},
        {0, {1, 0}, {1, 1}, 4, 10},
        {0, {0, 1}, {1, 1}, 3, 20.0 * 3 / 7},
        {0, {0, 1}, {0, 0}, 4, 20.0 * 4 / 7},
        {0, {1, 1}, {0, 1}, 4, 10},
        {0, {1, 1}, {1, 0}, 4, 10}},
       {0.5, 0.5},
       4,
       std::exp(-0.25) * 1.25,
       {kept, kept, kept}},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.steps.front().from.size());
    std::vector<std::string> names{"x", "y"};
    names.resize(n);
    auto table = WriteWorkingTable(names, Histories(c.steps));
    ASSERT_TRUE(table && table->Open()) << c.name;
    std::vector<Covar> covariates = Banded(n, {0, 10});
    if (n == 2) covariates[1].Group() = 1;
    TransitionModel model;
    const std::vector<double> bounds = c.homogeneity ? std::vector<double>{0, 100} : std::vector<double>{0};
    const int intervals = static_cast<int>(bounds.size());
    model.SetTimeIntervals(bounds.data(), &intervals);
    model.ComputeFrequences(*table, 1, 0, covariates.data(), n);

    Vis2Tools root;
    Vis2Column target;
    ASSERT_EQ(c.homogeneity ? model.AddHomoTable(&root, &target, 0, 1, "h") : model.AddGroupTable(&root, &target, "h"),
              1)
        << c.name;
    auto& row = As<Vis2Row>(As<Vis2Column>(target, 0), 0);
    auto& perInterval = As<Vis2Row>(As<Vis2Column>(row, 1), 1);
    ASSERT_EQ(perInterval.GetCount(), intervals) << c.name;
    for (int i = 0; i < intervals; ++i) {
      const std::vector<std::string> texts = ColumnTexts(perInterval, i);
      EXPECT_NEAR(Number(texts[1]), c.statistics[i], 1e-4 * c.statistics[i]) << c.name << " " << i;
      // The degrees of freedom shared out by the intervals' groups, which
      // are alike here.
      for (const int k : {2, 3, 4}) EXPECT_NEAR(Number(texts[k]), c.df / intervals, 0.005) << c.name << " " << i;
    }
    const std::vector<std::string> total = ColumnTexts(row, 2);
    EXPECT_NEAR(Number(total[1]), c.statistics.back(), 1e-4 * c.statistics.back()) << c.name;
    for (const int k : {2, 3, 4}) EXPECT_NEAR(Number(total[k]), c.df, 1e-9) << c.name;
    const std::vector<std::string> p = ColumnTexts(row, 3);
    for (const int k : {2, 3, 4}) EXPECT_NEAR(Number(p[k]), c.p, 1e-5) << c.name;
    EXPECT_EQ(ColumnTexts(row, 4), (std::vector<std::string>{"MCM\nFits Data", "", c.verdicts[0], c.verdicts[1],
                                                             c.verdicts[2]}))
        << c.name;
  }
}
