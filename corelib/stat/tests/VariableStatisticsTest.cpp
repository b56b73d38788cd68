// The one-variable statistics against values worked out by hand (written
// beside each case), and the record marks and trimming checks that the
// two-variable statistics share.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/stat/StatRecordList.h"
#include "corelib/stat/VariableStatistics.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Records of the values in the order given; NaN is a null value.
std::vector<StatRecord> Records(const std::vector<double>& values) {
  std::vector<StatRecord> records;
  int number = 0;
  for (const double x : values) {
    StatRecord r;
    r.number = ++number;
    r.x = x;
    r.mark = std::isnan(x) ? StatRecord::kMissing : StatRecord::kIncluded;
    r.texts = {std::isnan(x) ? "" : std::to_string(x)};
    records.push_back(r);
  }
  return records;
}

VariableStatistics Variable(const std::vector<double>& values) {
  VariableStatistics v;
  v.records.Assign(Records(values));
  return v;
}

std::vector<double> OneTo(int n) {
  std::vector<double> values;
  for (int i = 1; i <= n; ++i) values.push_back(i);
  return values;
}

TEST(VariableStatistics, PercentilesFollowTheWholeNumberRule) {
  const struct {
    std::vector<double> values;
    double p, expected;
  } cases[] = {
      // n = 4: c = 2 is whole, the mean of the 2nd and 3rd value.
      {{4, 1, 3, 2}, 0.5, 2.5},
      {{4, 1, 3, 2}, 0.25, 1.5},
      {{4, 1, 3, 2}, 0.75, 3.5},
      // n = 5: c = 2.5, the value at place 2 from 0.
      {OneTo(5), 0.5, 3},
      {OneTo(5), 0, 1},
      {OneTo(5), 1, 5},
      // n = 100, p = 0.07: c is 7 despite rounding, (7 + 8)/2.
      {OneTo(100), 0.07, 7.5},
      {OneTo(100), 0.975, 98},  // c = 97.5: place 97
      {{3}, 0.3, 3},            // n = 1
      {{}, 0.5, kInf},
      {OneTo(5), -0.1, kInf},
      // Missing values take no part: 1, 2, 3, 4 again.
      {{kNaN, 3, 1, kNaN, 4, 2}, 0.5, 2.5},
  };
  for (const auto& c : cases) {
    const VariableStatistics v = Variable(c.values);
    EXPECT_EQ(v.Percentile(c.p, false), c.expected) << c.values.size() << " values, p " << c.p;
  }
}

TEST(VariableStatistics, MomentsGiveMeanSpreadSkewnessAndKurtosis) {
  // 2, 4, 4, 4, 5, 5, 7, 9: mean 5; deviations -3 -1 -1 -1 0 0 2 4 give
  // sums of squares 32, cubes 42, fourth powers 356; s = sqrt(32/8) = 2,
  // skewness 42/8/8, kurtosis 8*356/32^2, cv 2*100/5.
  VariableStatistics v = Variable({9, 4, kNaN, 2, 4, 5, 7, 4, 5});
  v.TrimByPercentage("0", "0");
  v.ComputeMoments();
  const VariableStatistics::Summary s = v.Summarise(false);
  EXPECT_DOUBLE_EQ(s.mean, 5);
  EXPECT_DOUBLE_EQ(s.sd, 2);
  EXPECT_DOUBLE_EQ(s.cv, 40);
  EXPECT_DOUBLE_EQ(s.skewness, 0.65625);
  EXPECT_DOUBLE_EQ(s.kurtosis, 2.78125);
  EXPECT_EQ(s.min, 2);
  EXPECT_EQ(s.max, 9);
  EXPECT_EQ(s.range, 7);
  EXPECT_EQ(s.median, 4.5);  // c = 4: (4 + 5)/2
  EXPECT_EQ(s.iqr, 6 - 4);   // P75 (5 + 7)/2 less P25 (4 + 4)/2
  EXPECT_EQ(v.records.Missing(), 1);
  EXPECT_EQ(v.records.Total(), 9);
}

TEST(VariableStatistics, TrimmedFiguresCoverTheTrimmedRangeOnly) {
  // 1 ... 20 with 0 % and 5 %: k_up = 1 leaves out 20; 1 ... 19 has mean
  // 10 and sum of squared deviations 2 * (1 + 4 + ... + 81) = 570.
  VariableStatistics v = Variable(OneTo(20));
  ASSERT_TRUE(v.TrimByPercentage("0", "5"));
  EXPECT_EQ(v.range.lower, 0);
  EXPECT_EQ(v.range.upper, 18);
  EXPECT_EQ(v.lowerValue, "1");
  EXPECT_EQ(v.upperValue, "19");
  v.ComputeMoments();
  EXPECT_EQ(v.TrimmedCount(), 19);
  const VariableStatistics::Summary t = v.Summarise(true);
  EXPECT_DOUBLE_EQ(t.mean, 10);
  EXPECT_DOUBLE_EQ(t.sd, std::sqrt(570.0 / 19));
  EXPECT_DOUBLE_EQ(t.skewness, 0);
  EXPECT_EQ(t.min, 1);
  EXPECT_EQ(t.max, 19);
  EXPECT_EQ(t.median, 10);  // c = 9.5: place 9
  EXPECT_EQ(v.Percentile(0, true), 1);
  EXPECT_EQ(v.Percentile(1, true), 19);

  // Ten values: k_up = 0.5 rounds down to 0, all ten stay.
  VariableStatistics ten = Variable(OneTo(10));
  ten.TrimByPercentage("0", "5");
  EXPECT_EQ(ten.range.upper, 9);
  // 29 % of 100 is 29 although 29/100*100 falls below 29.
  VariableStatistics hundred = Variable(OneTo(100));
  hundred.TrimByPercentage("29", "0");
  EXPECT_EQ(hundred.range.lower, 29);
}

TEST(VariableStatistics, TrimmingByValueKeepsTheValuesBetweenTheLimits) {
  // 2, 4, 11 from 2 to 10: the records of 2 and 4, nothing below, one of
  // three above.
  VariableStatistics v = Variable({11, 2, 4});
  v.byPercentage = false;
  v.TrimByValue("2", "10");
  EXPECT_EQ(v.range.lower, 0);
  EXPECT_EQ(v.range.upper, 1);
  EXPECT_EQ(v.lowerPercent, "0.000");
  EXPECT_EQ(v.upperPercent, "33.33");
  v.ComputeMoments();
  EXPECT_EQ(v.Summarise(true).mean, 3);
  // By value the trimmed 0 % point is the least kept value, not min.
  v.TrimByValue("3", "10");
  EXPECT_EQ(v.Percentile(0, true), 4);
  EXPECT_EQ(v.lowerPercent, "33.33");
  // A range that holds no value is not defined: every trimmed figure is.
  v.TrimByValue("5", "10");
  EXPECT_FALSE(v.range.Defined());
  v.ComputeMoments();
  const VariableStatistics::Summary none = v.Summarise(true);
  EXPECT_EQ(none.mean, kInf);
  EXPECT_EQ(none.min, kInf);
  EXPECT_EQ(none.median, kInf);
  EXPECT_EQ(FigureText(none.median), "Not Defined");
}

TEST(VariableStatistics, EqualValuesHaveOneClassAndNoSpread) {
  VariableStatistics v = Variable({3, 3, 3, 3});
  EXPECT_EQ(v.DefaultIntervalLength(), 1.0);
  ASSERT_EQ(v.DefaultHistogram(), VariableStatistics::kHistogramMade);
  EXPECT_EQ(v.startText, "3.000");
  EXPECT_EQ(v.classCount, 1u);
  EXPECT_EQ(v.limitsText, "4.000\r\n");
  v.TrimByPercentage("0", "5");
  v.ComputeMoments();
  const VariableStatistics::Summary s = v.Summarise(false);
  EXPECT_EQ(s.sd, 0);
  EXPECT_TRUE(s.constant);
  EXPECT_EQ(s.cv, 0);
  // n = 1: the denominator is (0 - 0.022276)/0.30103 + 1 and P97.5 = P2.5.
  EXPECT_EQ(Variable({7}).DefaultIntervalLength(), 1.0);
  // Nothing included: no length, no start; the histogram stays.
  VariableStatistics empty = Variable({kNaN});
  empty.startText = "kept";
  EXPECT_EQ(empty.DefaultHistogram(), VariableStatistics::kNoLength);
  EXPECT_EQ(empty.startText, "kept");
}

TEST(VariableStatistics, EqualValuesHaveNoSpreadWhateverTheirSumsLeave) {
  // Seven 0.1 sum to 0.7000000000000001: the running moments left a
  // spread of 6.65e-18 there.  Every constant, in both columns, has sd 0,
  // kurtosis 1, skewness 0, cv 0 % and its own value as the mean.
  for (const double c : {0.1, 2.7, 3.0, -0.3, 1e300, -1e-300}) {
    VariableStatistics v = Variable(std::vector<double>(7, c));
    v.TrimByPercentage("0", "5");
    v.ComputeMoments();
    for (const bool ofTrimmed : {false, true}) {
      const VariableStatistics::Summary s = v.Summarise(ofTrimmed);
      EXPECT_TRUE(s.constant) << c;
      EXPECT_EQ(s.mean, c) << c;
      EXPECT_EQ(s.sd, 0) << c;
      EXPECT_EQ(s.kurtosis, 1) << c;
      EXPECT_EQ(s.skewness, 0) << c;
      EXPECT_EQ(s.cv, 0) << c;
    }
  }
  // The trimmed set alone constant: 0.1 seven times and 5, whose 20 %
  // at the top (k_up = 1) leaves the seven.
  std::vector<double> values(7, 0.1);
  values.push_back(5);
  VariableStatistics v = Variable(values);
  v.TrimByPercentage("0", "20");
  v.ComputeMoments();
  EXPECT_FALSE(v.Summarise(false).constant);
  EXPECT_EQ(v.Summarise(true).sd, 0);
  EXPECT_EQ(v.Summarise(true).range, 0);
  // A real spread of 2^-40 about 1 is kept: deviations -e, 0, e give
  // sd = e sqrt(2/3).
  const double e = std::ldexp(1.0, -40);
  VariableStatistics tiny = Variable({1 - e, 1, 1 + e});
  tiny.TrimByPercentage("0", "5");
  tiny.ComputeMoments();
  EXPECT_FALSE(tiny.Summarise(false).constant);
  EXPECT_DOUBLE_EQ(tiny.Summarise(false).sd, e * std::sqrt(2.0 / 3));
}

TEST(VariableStatistics, FiguresHoldUpToTheLargestDouble) {
  // -1e300, 0, 1e300: mean 0, sd 1e300 sqrt(2/3), skewness 0, kurtosis
  // 3 (2 e^4)/(2 e^2)^2 = 1.5, range 2e300, median 0.
  VariableStatistics v = Variable({1e300, -1e300, 0});
  v.TrimByPercentage("0", "5");
  v.ComputeMoments();
  VariableStatistics::Summary s = v.Summarise(false);
  EXPECT_EQ(s.mean, 0);
  EXPECT_DOUBLE_EQ(s.sd, 1e300 * std::sqrt(2.0 / 3));
  EXPECT_DOUBLE_EQ(s.kurtosis, 1.5);
  EXPECT_EQ(s.skewness, 0);
  EXPECT_EQ(s.range, 2e300);
  EXPECT_EQ(s.median, 0);
  EXPECT_EQ(s.cv, kInf) << "the mean is 0";
  // The largest double, twice, and its negative: mean M/3, deviations
  // 2M/3, 2M/3, -4M/3, sd M sqrt(8)/3, skewness (16 - 64)/27/3 over
  // (8/9)^(3/2), cv 100 sqrt(8); the range 2M is beyond a double.
  const double M = std::numeric_limits<double>::max();
  VariableStatistics big = Variable({M, -M, M});
  big.TrimByPercentage("0", "5");
  big.ComputeMoments();
  s = big.Summarise(false);
  EXPECT_DOUBLE_EQ(s.mean, M / 3);
  EXPECT_DOUBLE_EQ(s.sd, M / 3 * std::sqrt(8.0));
  EXPECT_DOUBLE_EQ(s.skewness, -48.0 / 81 / std::pow(8.0 / 9, 1.5));
  EXPECT_DOUBLE_EQ(s.cv, 100 * std::sqrt(8.0));
  EXPECT_EQ(s.range, kInf);
  EXPECT_EQ(FigureText(s.range), "Not Defined");
  // The median of two values near the largest double is their middle.
  EXPECT_EQ(Variable({M, M}).Percentile(0.5, false), M);
}

TEST(VariableStatistics, TrimmedEndsComeFromIncludedRecords) {
  // 2, 4, 11 by value 2 ... 10, then 2 excluded without a new trimming:
  // the range still starts on 2, but the trimmed set is 4 alone.
  VariableStatistics v = Variable({11, 2, 4});
  v.byPercentage = false;
  v.TrimByValue("2", "10");
  std::vector<int> rows{0, 1, 2};
  int anchor = -1;
  v.records.ClickMark(rows, 0, false, anchor);
  v.ComputeMoments();
  const VariableStatistics::Summary t = v.Summarise(true);
  EXPECT_EQ(v.TrimmedCount(), 1);
  EXPECT_EQ(t.mean, 4);
  EXPECT_EQ(t.min, 4);
  EXPECT_EQ(t.max, 4);
  EXPECT_EQ(t.range, 0);
  EXPECT_EQ(v.Percentile(0, true), 4);
}

TEST(VariableStatistics, TheWholeNumberToleranceNeverCrossesTheCuts) {
  // Of three values, 33.3333333333 % is 0.999999999999 and 66.6666666666 %
  // is 1.999999999998: within the tolerance of 1 and 2, which would meet;
  // rounded down they are 0 and 1, which keep the first two values.
  VariableStatistics v = Variable({1, 2, 3});
  ASSERT_TRUE(v.TrimByPercentage("33.3333333333", "66.6666666666"));
  EXPECT_EQ(v.range.lower, 0);
  EXPECT_EQ(v.range.upper, 1);
  v.ComputeMoments();
  EXPECT_EQ(v.Summarise(true).mean, 1.5);
}

TEST(VariableStatistics, SpreadsNearTheLeastDoubleMakeOneClass) {
  // -1e-310 and 1e-310: the class rule's length is no longer a double
  // once rounded; one class holds both values.
  VariableStatistics v = Variable({-1e-310, 1e-310});
  ASSERT_EQ(v.DefaultHistogram(), VariableStatistics::kHistogramMade);
  EXPECT_EQ(v.classCount, 1u);
  const VariableStatistics::Classes k = v.CountClasses();
  ASSERT_EQ(k.count.size(), 1u);
  EXPECT_EQ(k.count[0], 2);
  EXPECT_EQ(v.RangeLabel(), "Min=-1.000e-310,   Max=1.000e-310");
  EXPECT_EQ(Variable({kNaN}).RangeLabel(), "Min=Not Defined,   Max=Not Defined");
}

TEST(VariableStatistics, DefaultClassesFollowTheClassRules) {
  // 1 ... 100: P97.5 = 98, P2.5 = 3; 95/((2 - 0.022276)/0.30103 + 1) =
  // 12.5498 rounds up to 12.6; ceil(99/12.6) = 8 classes.
  // 0 ... 39 and an outlier: n = 41, P97.5 = 39, P2.5 = 1,
  // 38/((log10 41 - 0.022276)/0.30103 + 1) = 6.0475 rounds up to 6.1; the
  // outlier asks for more than 100 classes, so the length widens by 2 (and
  // by 2.5, 2, 2 for the larger one) until 82 classes cover it.
  std::vector<double> withThousand, withTenThousand;
  for (int i = 0; i < 40; ++i) withThousand.push_back(i), withTenThousand.push_back(i);
  withThousand.push_back(1000);
  withTenThousand.push_back(10000);
  const struct {
    std::vector<double> values;
    double length;
    const char* lengthText;
    unsigned count;
  } cases[] = {
      {OneTo(100), 12.6, "12.60", 8},
      {withThousand, 12.2, "12.20", 82},
      {withTenThousand, 122, "122.0", 82},
  };
  for (const auto& c : cases) {
    VariableStatistics v = Variable(c.values);
    ASSERT_EQ(v.DefaultHistogram(), VariableStatistics::kHistogramMade);
    EXPECT_EQ(v.lengthText, c.lengthText) << c.values.back();
    EXPECT_EQ(v.classCount, c.count) << c.values.back();
    const VariableStatistics::Classes k = v.CountClasses();
    int sum = 0;
    for (const int n : k.count) sum += n;
    EXPECT_EQ(sum, v.IncludedCount()) << "every value lies in a class";
  }
  // The classes of 1 ... 100: 1 to 13.6, 13.6 to 26.2, ... to 101.8.
  VariableStatistics v = Variable(OneTo(100));
  v.DefaultHistogram();
  EXPECT_EQ(v.startText, "1.000");
  EXPECT_EQ(v.limitsText, "13.60\r\n26.20\r\n38.80\r\n51.40\r\n64.00\r\n76.60\r\n89.20\r\n101.8\r\n");
  EXPECT_EQ(v.CountClasses().count, (std::vector<int>{13, 13, 12, 13, 13, 12, 13, 11}));
}

TEST(VariableStatistics, ClassLimitsRoundOutwardSoNoValueIsLeftOut) {
  // 1.23456 reads 1.235 at four digits, above min: the start goes down.
  // A last limit that four digits would put below max goes up.
  VariableStatistics v = Variable({1.23456, 1.5, 2.56789});
  v.SetClassLimits(1.23456, 0.5, 3);
  EXPECT_EQ(v.startText, "1.234");
  EXPECT_EQ(v.limitsText, "1.734\r\n2.234\r\n2.734\r\n");
  EXPECT_EQ(v.CountClasses().count, (std::vector<int>{2, 0, 1}));
  v.SetClassLimits(1.23456, 0.44443, 3);  // 1.234 + 3 * 0.4444 = 2.5672 < 2.56789
  EXPECT_EQ(v.limitsText, "1.678\r\n2.123\r\n2.568\r\n");
  // Values that four digits cannot tell apart get the digits they need.
  VariableStatistics close = Variable({1234567, 1234568});
  ASSERT_EQ(close.DefaultHistogram(), VariableStatistics::kHistogramMade);
  const VariableStatistics::Classes k = close.CountClasses();
  EXPECT_EQ(k.count.front() + k.count.back(), 2);
  for (std::size_t i = 0; i < k.lower.size(); ++i) EXPECT_LT(k.lower[i], k.upper[i]);
}

TEST(VariableStatistics, UnequalClassesHaveHeightsPerWidthOfTheLastClass) {
  // 1 ... 10 from 0 to 2, 5, 10: counts 2, 3, 5; w = 5, heights 2*5/2,
  // 3*5/3, 5*5/5.
  VariableStatistics v = Variable(OneTo(10));
  v.NonEqualHistogram("0", "2\r\n5\r\n10\r\n", 3);
  const VariableStatistics::Classes k = v.CountClasses();
  EXPECT_EQ(k.count, (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(k.height, (std::vector<double>{5, 5, 5}));
  EXPECT_EQ(k.w, 5);
  EXPECT_EQ(v.lengthText, "N/A");
  // Equal classes of length 0.1 over 0 ... 39 would be 390: 100 of 0.39.
  VariableStatistics many = Variable({0, 10, 39});
  many.EqualHistogram(0, 0.1);
  EXPECT_EQ(many.classCount, 100u);
  EXPECT_EQ(many.lengthText, "0.3900");
}

TEST(VariableStatistics, DefaultLengthRoundsUpToTwoDigitsOrATenth) {
  // 0.01234 gives 0.013, 3.456 gives 3.5: two values whose spread is
  // the length times the denominator for n = 2.
  const double denominator = (std::log10(2.0) - 0.022276) / 0.30103 + 1;
  EXPECT_NEAR(Variable({0, 0.01234 * denominator}).DefaultIntervalLength(), 0.013, 1e-15);
  EXPECT_NEAR(Variable({0, 3.456 * denominator}).DefaultIntervalLength(), 3.5, 1e-15);
}

TEST(StatRecordList, IconClicksExcludeIncludeAndExcludeRanges) {
  StatRecordList list;
  list.Assign(Records({1, 2, kNaN, 4, 5, 6}));  // the null record sorts first
  std::vector<int> rows{0, 1, 2, 3, 4, 5};
  int anchor = -1;
  EXPECT_FALSE(list.ClickMark(rows, 0, false, anchor)) << "a missing record is left alone";
  EXPECT_TRUE(list.ClickMark(rows, 1, false, anchor));
  EXPECT_EQ(anchor, 1);
  EXPECT_TRUE(list.ClickMark(rows, 4, true, anchor));  // rows 2 ... 4
  EXPECT_EQ(anchor, 4);
  EXPECT_EQ(list.Excluded(), 4);
  // A Shift range back over excluded rows never includes them again.
  EXPECT_FALSE(list.ClickMark(rows, 2, true, anchor));
  EXPECT_EQ(list.Excluded(), 4);
  EXPECT_EQ(anchor, 2);
  // Including the anchor row clears the anchor: Shift then toggles one row.
  EXPECT_TRUE(list.ClickMark(rows, 2, false, anchor));
  EXPECT_EQ(anchor, -1);
  EXPECT_TRUE(list.ClickMark(rows, 5, true, anchor));
  EXPECT_EQ(list.Excluded(), 4);
  EXPECT_EQ(list.IncludedCount(), 1);
  list.IncludeAll();
  EXPECT_EQ(list.Excluded(), 0);
  EXPECT_EQ(list.Missing(), 1);
}

TEST(StatRecordList, ColumnsCompareAsNumbersDatesOrTexts) {
  const auto record = [](int number, char mark, std::vector<std::string> texts) {
    StatRecord r;
    r.number = number;
    r.mark = mark;
    r.texts = std::move(texts);
    return r;
  };
  const StatRecord a = record(1, 'X', {"-5", "12/1/2020", "b"});
  const StatRecord b = record(2, 'I', {"3", "2/1/2021", "a"});
  const StatRecord c = record(3, 'm', {"3", "1/15/2021", "a"});
  EXPECT_GT(CompareRecords(a, b, 0), 0);  // X after I
  EXPECT_LT(CompareRecords(a, c, 0), 0);  // X before m
  EXPECT_LT(CompareRecords(a, b, 1), 0) << "signed numbers compare as numbers";
  EXPECT_LT(CompareRecords(b, c, 1), 0) << "equal numbers by record number";
  EXPECT_LT(CompareRecords(a, b, 2), 0) << "dates by year, month and day";
  EXPECT_GT(CompareRecords(b, c, 2), 0);
  EXPECT_GT(CompareRecords(a, b, 3), 0);
}

TEST(StatRecordList, TrimmingChecksComeInTheirOrder) {
  using P = TrimmingProblem;
  const struct {
    const char *lower, *upper;
    int message;
    P::Field focus;
  } percentages[] = {
      {"", "5", 14, P::kLowerPercent},   {"1", " ", 16, P::kUpperPercent}, {"100", "5", 9, P::kLowerPercent},
      {"5", "100", 9, P::kUpperPercent}, {"60", "40", 8, P::kLowerPercent}, {"10", "5", 0, P::kLowerPercent},
  };
  for (const auto& c : percentages) {
    const P p = CheckTrimmingPercentages(c.lower, c.upper);
    EXPECT_EQ(p.message, c.message) << c.lower << " " << c.upper;
    if (p) {
      EXPECT_EQ(p.focus, c.focus) << c.lower << " " << c.upper;
    }
  }
  // min 2, max 11.
  const struct {
    const char *lower, *upper;
    bool orderFirst;
    int message;
    P::Field focus;
  } values[] = {
      {"", "5", false, 15, P::kLowerValue},   {"3", "", false, 17, P::kUpperValue},
      {"1", "5", false, 10, P::kLowerValue},  {"5", "3", false, 11, P::kLowerValue},
      {"3", "12", false, 13, P::kUpperValue}, {"-3", "-4", false, 10, P::kLowerValue},
      {"-3", "-4", true, 11, P::kLowerValue}, {"2", "11", false, 0, P::kLowerValue},
  };
  for (const auto& c : values) {
    const P p = CheckTrimmingValues(c.lower, c.upper, 2, 11, c.orderFirst);
    EXPECT_EQ(p.message, c.message) << c.lower << " " << c.upper;
    if (p) {
      EXPECT_EQ(p.focus, c.focus) << c.lower << " " << c.upper;
    }
  }
}

TEST(VariableStatistics, ClassChecksComeInTheirOrder) {
  // min 1, max 10: steps must be at least 0.09.
  const struct {
    double start;
    std::vector<double> limits;
    int message, line;
  } cases[] = {
      {2, {5, 10}, 18, -1},          {0, {}, 20, -1},           {0, {0, 10}, 24, 0},
      {0, {5, 5.05, 10}, 25, 1},     {0, {5, 10, 9}, 25, 2},    {0, {5, 9}, 23, 2},
      {0, {5, 10}, 0, -1},
  };
  for (const auto& c : cases) {
    const HistogramProblem p = CheckNonEqualClasses(c.start, c.limits, 1, 10);
    EXPECT_EQ(p.message, c.message) << c.limits.size();
    EXPECT_EQ(p.line, c.line) << c.limits.size();
  }
  // With max = min a repeated limit is a step of 0 but not above the one before.
  EXPECT_EQ(CheckNonEqualClasses(0, {5, 5}, 5, 5).message, 19);
  EXPECT_EQ(CheckEqualClasses(2, 1, 1).message, 18);
  EXPECT_EQ(CheckEqualClasses(0, 0, 1).message, 21);
  EXPECT_FALSE(CheckEqualClasses(1, 0.5, 1));
}

}  // namespace
