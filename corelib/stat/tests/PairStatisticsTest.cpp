// The statistics of a pair of variables against values worked out by hand.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/stat/PairStatistics.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

PairStatistics Pair(const std::vector<std::pair<double, double>>& xy) {
  std::vector<StatRecord> records;
  int number = 0;
  for (const auto& [x, y] : xy) {
    StatRecord r;
    r.number = ++number;
    r.x = x;
    r.y = y;
    r.mark = std::isnan(x) || std::isnan(y) ? StatRecord::kMissing : StatRecord::kIncluded;
    records.push_back(r);
  }
  PairStatistics p;
  p.Assign(std::move(records));
  return p;
}

void TrimDefault(PairStatistics& p) {
  ASSERT_TRUE(p.TrimByPercentage(false, "0", "5"));
  ASSERT_TRUE(p.TrimByPercentage(true, "0", "5"));
}

TEST(PairStatistics, CorrelationAndBothRegressionLines) {
  // (1, 2), (2, 4), (3, 6): means 2 and 4, sd x = sqrt(2/3), sd y = 2 sd x,
  // covariance 4/3, slope YX 2, slope XY 0.5, both intercepts 0, r = 1.
  PairStatistics line = Pair({{3, 6}, {1, 2}, {2, 4}});
  TrimDefault(line);
  ASSERT_TRUE(line.ComputeCorrelation());
  EXPECT_EQ(line.n, 3);
  EXPECT_DOUBLE_EQ(line.meanX, 2);
  EXPECT_DOUBLE_EQ(line.meanY, 4);
  EXPECT_DOUBLE_EQ(line.sdX, std::sqrt(2.0 / 3));
  EXPECT_DOUBLE_EQ(line.sdY, 2 * std::sqrt(2.0 / 3));
  EXPECT_DOUBLE_EQ(line.covariance, 4.0 / 3);
  PairStatistics::Regression g = line.Regress();
  EXPECT_DOUBLE_EQ(g.slopeYX, 2);
  EXPECT_NEAR(g.interceptYX, 0, 1e-14);
  EXPECT_DOUBLE_EQ(g.slopeXY, 0.5);
  EXPECT_NEAR(g.interceptXY, 0, 1e-14);
  EXPECT_DOUBLE_EQ(g.r, 1);
  EXPECT_DOUBLE_EQ(g.determination, 100);

  // (1, 1), (2, 3), (4, 2), (5, 6): deviations -2 -1 1 2 and -2 0 -1 3
  // give Sxx 10, Syy 14, Sxy 9: slope YX 0.9, intercept 3 - 2.7, slope XY
  // 9/14, intercept 3 - 27/14, r = 9/sqrt(140).  A null Y leaves its record out.
  PairStatistics scattered = Pair({{1, 1}, {2, 3}, {3, kNaN}, {4, 2}, {5, 6}});
  TrimDefault(scattered);
  ASSERT_TRUE(scattered.ComputeCorrelation());
  g = scattered.Regress();
  EXPECT_DOUBLE_EQ(g.slopeYX, 0.9);
  EXPECT_NEAR(g.interceptYX, 0.3, 1e-14);
  EXPECT_DOUBLE_EQ(g.slopeXY, 9.0 / 14);
  EXPECT_NEAR(g.interceptXY, 15.0 / 14, 1e-14);
  EXPECT_DOUBLE_EQ(g.r, 9 / std::sqrt(140.0));
  EXPECT_EQ(scattered.points.front(), 2) << "a missing y sorts first";
  EXPECT_EQ(scattered.records.Missing(), 1);
}

TEST(PairStatistics, ConstantVariableLeavesTheCorrelationUndefined) {
  PairStatistics flat = Pair({{2, 1}, {2, 5}, {2, 3}});
  TrimDefault(flat);
  ASSERT_TRUE(flat.ComputeCorrelation());
  const PairStatistics::Regression g = flat.Regress();
  EXPECT_FALSE(g.defined);
  EXPECT_EQ(g.slopeYX, 0);
  EXPECT_EQ(g.slopeXY, 0);
  EXPECT_DOUBLE_EQ(g.interceptYX, 3);  // the horizontal line at mean y
  EXPECT_DOUBLE_EQ(g.interceptXY, 2);  // the vertical line at mean x

  // Equal values whose running mean is not exact (0.1 summed) still have
  // no spread: the correlation stays undefined, not a ratio of rounding.
  PairStatistics tenths = Pair({{0.1, 1}, {0.1, 5}, {0.1, 3}, {0.1, 2}});
  TrimDefault(tenths);
  ASSERT_TRUE(tenths.ComputeCorrelation());
  EXPECT_EQ(tenths.sdX, 0);
  EXPECT_EQ(tenths.covariance, 0);
  EXPECT_FALSE(tenths.Regress().defined);
}

TEST(PairStatistics, FiguresHoldUpToTheLargestDouble) {
  // x = 1e300 (-1, 0, 1, 2), y = 1, 3, 2, 6: in units of 1e300 x has mean
  // 0.5 and deviations -1.5 -0.5 0.5 1.5, y mean 3 and deviations
  // -2 0 -1 3: Sxx 5, Syy 14, Sxy 7.  r = 7/sqrt(70), slope YX 1.4e-300,
  // intercept 3 - 0.7, slope XY 0.5e300, intercept 0.5e300 - 1.5e300.
  PairStatistics p = Pair({{-1e300, 1}, {0, 3}, {1e300, 2}, {2e300, 6}});
  ASSERT_TRUE(p.TrimByPercentage(false, "0", "0"));
  ASSERT_TRUE(p.TrimByPercentage(true, "0", "0"));
  ASSERT_TRUE(p.ComputeCorrelation());
  EXPECT_DOUBLE_EQ(p.meanX, 0.5e300);
  EXPECT_DOUBLE_EQ(p.sdX, 1e300 * std::sqrt(5.0 / 4));
  EXPECT_DOUBLE_EQ(p.sdY, std::sqrt(14.0 / 4));
  const PairStatistics::Regression g = p.Regress();
  ASSERT_TRUE(g.defined);
  EXPECT_DOUBLE_EQ(g.r, 7 / std::sqrt(70.0));
  EXPECT_DOUBLE_EQ(g.determination, 100 * 49.0 / 70);
  EXPECT_DOUBLE_EQ(g.slopeYX, 1.4e-300);
  EXPECT_DOUBLE_EQ(g.interceptYX, 2.3);
  EXPECT_DOUBLE_EQ(g.slopeXY, 0.5e300);
  EXPECT_DOUBLE_EQ(g.interceptXY, -1e300);
  EXPECT_EQ(PairStatistics::LineText(g.interceptYX, g.slopeYX, "X"), "2.3+1.4e-300*X");
}

TEST(PairStatistics, EachTrimmingLeavesOutItsOwnLargestValues) {
  // Twenty records: k_up = 1 trims the largest X and the largest Y; when
  // they are one record 19 stay, otherwise 18.
  std::vector<std::pair<double, double>> same, apart;
  for (int i = 1; i <= 20; ++i) {
    same.push_back({double(i), double(i)});
    apart.push_back({double(i), double(i == 1 ? 100 : i)});
  }
  for (const auto& [xy, kept] : {std::pair{same, 19}, std::pair{apart, 18}}) {
    PairStatistics p = Pair(xy);
    TrimDefault(p);
    ASSERT_TRUE(p.ComputeCorrelation());
    EXPECT_EQ(p.n, kept);
  }
  // One record left: too few, the earlier results stay.
  PairStatistics p = Pair(same);
  TrimDefault(p);
  ASSERT_TRUE(p.ComputeCorrelation());
  p.TrimByValue(false, "3", "3.5");
  EXPECT_FALSE(p.ComputeCorrelation());
  EXPECT_EQ(p.n, 19);
  // By value of Y from 2 to 10 over 1 ... 20: 1 of 20 below, 10 above.
  p.TrimByValue(true, "2", "10");
  EXPECT_EQ(p.second.lowerPercent, "5.000");
  EXPECT_EQ(p.second.upperPercent, "50.00");
}

TEST(PairStatistics, PointSetsAndLineTexts) {
  PairStatistics p = Pair({{1, 2}, {2, 4}, {3, 9}, {4, kNaN}});
  std::vector<int> rows{0, 1, 2, 3};
  int anchor = -1;
  p.records.ClickMark(rows, 2, false, anchor);
  PairStatistics::PointSets s = p.MakePointSets();
  EXPECT_EQ(s.x.size(), 2u);
  EXPECT_TRUE(s.excludedX.empty());
  EXPECT_EQ(s.yMax, 4);
  p.showExcluded = true;
  s = p.MakePointSets();
  EXPECT_EQ(s.excludedY, std::vector<double>{9});
  EXPECT_EQ(s.yMax, 9);

  EXPECT_EQ(PairStatistics::LineText(3, -0.5, "X"), "3-0.5*X");
  EXPECT_EQ(PairStatistics::LineText(0, 2, "Iron"), "0+2*Iron");
  EXPECT_EQ(PairStatistics::LineText(1.5, 0.25, "Very long variable"), "1.5+0.25\n*Very long variable");
}

}  // namespace
