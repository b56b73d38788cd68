#pragma once
// The descriptive statistics of one variable: its records (StatRecordList,
// in ascending order of the value), the user's trimming and histogram
// settings as the conditions dialog shows them, and every figure of its
// report.  Pure computation: the dialog drives it and shows its messages.
//
// The included records are those marked included; their count is n.  The
// trimmed records are the included ones from the lower to the upper index
// of the trimmed range.  A figure that is not defined (no records, a
// division by 0) is +infinity, which the report prints "Not Defined".
//
// Moments are summed in two passes over the values of the set, scaled by
// a power of two s near the largest magnitude (exact, and no sum can
// overflow, up to the largest finite double):
//   y_k = x_k / s,  m = (sum y_k)/n,  M_j = sum (y_k - m)^j
//   mean = s m, sd = s sqrt(M2/n), cv = 100 sqrt(M2/n)/|m|,
//   kurtosis = n M4/M2^2, skewness = (M3/n)/(M2/n)^(3/2).
// A set whose values are all equal has no spread, whatever rounding
// leaves in its sums: sd 0, kurtosis 1, skewness 0, cv 0 % (not defined
// for the mean 0), and its mean is the value.
//
// Percentile p of m values v_1 <= ... <= v_m (complete or trimmed), c = m p:
//   c whole:  (v_c + v_(c+1))/2,  otherwise v_ceil(c);
//   p = 0 the least value, p = 1 the greatest.
// The trimmed set's least and greatest values are those of its included
// records: a range end may stand on a record excluded since the trimming.
//
// Histogram classes run from b_0 (the start) to the limits u_0 < u_1 < ...;
// class 0 holds b_0 <= x <= u_0, class j > 0 holds u_(j-1) < x <= u_j; its
// height is count_j w/(u_j - b_j), w the width of the last class.

#include <limits>
#include <string>
#include <vector>

#include "corelib/stat/StatRecordList.h"

class VariableStatistics {
 public:
  static constexpr double kUndefined = std::numeric_limits<double>::infinity();
  static constexpr const char* kDefaultPercentiles = "5\r\n10\r\n25\r\n50\r\n75\r\n90\r\n95\r\n";
  static constexpr const char* kDefaultLower = "0";
  static constexpr const char* kDefaultUpper = "5";
  static constexpr unsigned kMaxClasses = 100;
  enum HistogramMode : int { kDefaultHistogram = 0, kEqualIntervals = 1, kNonEqualIntervals = 2 };

  // The moments of one set (see above): n, the scale s, the scaled mean m
  // and the scaled sums M2, M3, M4; `equal` when all its values are equal.
  struct Moments {
    double n = 0, scale = 1, m = 0, M2 = 0, M3 = 0, M4 = 0;
    bool equal = false;
  };
  static Moments MomentsOf(const std::vector<double>& values);

  // The figures of one column of the report (complete or trimmed).
  struct Summary {
    double mean = kUndefined, sd = kUndefined, cv = kUndefined, kurtosis = kUndefined, skewness = kUndefined;
    double min = kUndefined, max = kUndefined, range = kUndefined, median = kUndefined, iqr = kUndefined;
    // The standard deviation is 0: kurtosis prints "1" and skewness "0".
    bool constant = false;
  };

  struct Classes {
    std::vector<double> lower, upper;  // bounds of each class
    std::vector<int> count;
    std::vector<double> height;
    double w = 0;  // width of the last class
  };

  StatRecordList records;

  // Trimming: the range and the texts of the four edits.
  TrimRange range;
  std::string lowerPercent = kDefaultLower, upperPercent = kDefaultUpper;
  std::string lowerValue, upperValue;
  bool byPercentage = true;
  bool defaultTrimming = true;

  // Histogram: start, class length ("N/A" for non-equal classes), count
  // and the limits, one "%#0.4lg\r\n" line each.
  int histogramMode = kDefaultHistogram;
  std::string startText, lengthText, limitsText;
  unsigned classCount = 0;

  std::string percentilesText = kDefaultPercentiles;
  bool normalCurve = true;

  // Filled by ComputeMoments.
  Moments complete, trimmed;

  int IncludedCount() const { return records.IncludedCount(); }
  // The included records' values in walk order.
  std::vector<WalkEntry> Walk() const;
  double ValueAt(int position) const;

  void ComputeMoments();
  // Number of trimmed records.
  int TrimmedCount() const;
  // The least and greatest included value; false (both +infinity) when
  // there is none.
  bool FindMinMax(double& min, double& max) const;
  // The same of the included records in the trimmed range.
  bool FindTrimmedMinMax(double& min, double& max) const;
  // "Min=%#0.4lg,   Max=%#0.4lg" of them ("Not Defined" without records).
  std::string RangeLabel() const;
  // Percentile p (a fraction) of the complete or the trimmed set.
  double Percentile(double p, bool ofTrimmed) const;
  Summary Summarise(bool ofTrimmed) const;

  // Trims by the percentages given (texts as typed); sets the range, the
  // percentage texts and the value texts of its ends.  False, changing
  // nothing, when no record is included (message 22).
  bool TrimByPercentage(const std::string& lower, const std::string& upper);
  // Trims by the values given (lower < upper); sets the range, the value
  // texts and the percentage texts of the shares left out.
  void TrimByValue(const std::string& lower, const std::string& upper);
  // The trimming stored for the variable done again (after its marks
  // changed): by percentage from its percentages, else by its values.
  // False when no record is included.
  bool Retrim();

  // The default class length for the included records: the spread between
  // the 2.5 and 97.5 percentiles over the classes of Sturges' rule,
  //   c = (P97.5 - P2.5)/((log10 n - 0.022276)/0.30103 + 1),
  // or (max - min)/log10(n + 1)/0.30103 when that is 0 (1 when all values
  // are equal), rounded up to a tenth when 1 or more, else to two
  // significant digits.  +infinity when not defined; 0 when the spread is
  // too small to be rounded so (it lies near the least double).
  double DefaultIntervalLength() const;
  enum HistogramResult { kHistogramMade, kNoLength, kNoStart };
  // The default classes: start at min, the default length widened by 2,
  // 2.5, 2, 2, 2.5, ... until at most 100 classes cover min to max; one
  // class from min to max when the spread is too small for that rule.
  // Leaves the histogram as it was when it cannot be made.
  HistogramResult DefaultHistogram();
  // Equal classes from `start` of `length`: the count up to max, at most
  // 100 (the length then widened to (max - start)/100).
  void EqualHistogram(double start, double length);
  // Non-equal classes from the start text to the limit lines (each ended
  // by "\r\n"), `count` of them; the length reads "N/A".
  void NonEqualHistogram(const std::string& start, const std::string& limitLines, unsigned count);
  // Writes start, length and `count` limits: the start rounded down and
  // the last limit up, so that every included value lies in a class.
  void SetClassLimits(double start, double length, unsigned count);

  // The classes of the stored start and limits, with their counts.
  Classes CountClasses() const;

 private:
  // A text of x, with four significant digits when they tell the values
  // apart, rounded in the direction asked (-1 down, 1 up, 0 nearest).
  static std::string LimitText(double x, int digits, int direction);

};

// A figure of the report: "%#0.4lg", or "Not Defined" when infinite.
std::string FigureText(double x);

// A histogram the user typed that cannot be applied: the number of its
// message (18 to 25) and the index of the limit line to select (-1 none;
// the number of limits for the line after the last).
struct HistogramProblem {
  int message = 0;
  int line = -1;
  explicit operator bool() const { return message != 0; }
};
// Equal classes: the start not above min (18), a length above 0 (21).
HistogramProblem CheckEqualClasses(double start, double length, double min);
// Non-equal classes: the start not above min (18), a limit at all (20),
// the first above the start (24), each step at least (max - min)/100
// (25), each limit above the one before (19), the last not below max (23).
HistogramProblem CheckNonEqualClasses(double start, const std::vector<double>& limits, double min, double max);
