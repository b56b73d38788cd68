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
