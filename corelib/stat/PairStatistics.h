#pragma once
// The statistics of one pair of variables, a first X and a second Y: the
// records (StatRecordList, in ascending order of X; a record missing
// either value is missing), the point list (the records in ascending
// order of Y, equal Y by record position), the trimming of each variable
// apart (X over the records, Y over the points), and the correlation of
// the records that both trimmings keep.  Pure computation: the two-variable
// dialog drives it and shows its messages.
//
// Sums are taken in two passes over the n kept pairs, each variable scaled
// by a power of two near its largest magnitude (sx, sy: exact, and no sum
// overflows up to the largest finite double):
//   u_k = x_k/sx, v_k = y_k/sy,  mu = (sum u_k)/n,  mv = (sum v_k)/n
//   Suu = sum (u_k - mu)^2,  Svv = sum (v_k - mv)^2,  Suv = sum (u_k - mu)(v_k - mv)
//   mean x = sx mu,  sd x = sx sqrt(Suu/n),  cov = sx sy Suv/n   (divisor n)
//   slope YX = (sy/sx) Suv/Suu,  intercept YX = mean y - slope YX mean x
//   slope XY = (sx/sy) Suv/Svv,  intercept XY = mean x - slope XY mean y
//   r = Suv/sqrt(Suu Svv),  determination = 100 r^2
// The slopes are 0, and r not defined, when either spread is 0 (all the
// kept values of a variable equal; its covariance is then 0 too).  A
// figure too large for a double (a slope or an intercept of far-apart
// scales) is +infinity.

#include <string>
#include <vector>

#include "corelib/stat/StatRecordList.h"

class PairStatistics {
 public:
  static constexpr const char* kDefaultLower = "0";
  static constexpr const char* kDefaultUpper = "5";

  // One trimming: its range (positions in the records for X, in the point
  // list for Y) and the texts of its four edits.
  struct Trimming {
    TrimRange range;
    std::string lowerPercent = kDefaultLower, upperPercent = kDefaultUpper;
    std::string lowerValue, upperValue;
    bool byPercentage = true;
    bool defaultTrimming = true;
  };

  struct Regression {
    double slopeYX = 0, interceptYX = 0, slopeXY = 0, interceptXY = 0;
    bool defined = false;  // both spreads above 0: r and the determination hold
    double r = 0, determination = 0;
  };

  // The records of the report's graph: the included ones (and, when the
  // excluded are shown, the excluded apart), in record order, with their
  // bounds.
  struct PointSets {
    std::vector<double> x, y, excludedX, excludedY;
    double xMin, xMax, yMin, yMax;
  };

  StatRecordList records;
  // Record positions in ascending order of y (a missing y first).
  std::vector<int> points;
  Trimming first, second;
  bool showExcluded = false;

  // Results of the last successful ComputeCorrelation.
  int n = 0;
  double meanX = 0, meanY = 0, sdX = 0, sdY = 0, covariance = 0;
  // The scaled sums and the scales behind them.
  double suu = 0, svv = 0, suv = 0, scaleX = 1, scaleY = 1;

  // Takes the records (see StatRecordList::Assign) and orders the points.
  void Assign(std::vector<StatRecord> list);
  // Orders the points of the records read (after records.Load).
  void MakePoints();

  int IncludedCount() const { return records.IncludedCount(); }
  // The walks of the two trimmings: X over the records, Y over the points.
  std::vector<WalkEntry> WalkX() const;
  std::vector<WalkEntry> WalkY() const;
  // The least and greatest included value of X or Y; false (both
  // +infinity) when no record is included.
  bool MinMax(bool ofY, double& min, double& max) const;

  // Trims X (ofY false) or Y by the percentages given; false, changing
  // nothing, when no record is included.  The value texts become the
  // values at the range ends.
  bool TrimByPercentage(bool ofY, const std::string& lower, const std::string& upper);
  // Trims X or Y by the values given (lower < upper); the percentage
  // texts become the shares left out.
  void TrimByValue(bool ofY, const std::string& lower, const std::string& upper);
  // The percentages a trimming of Y by value would give, without trimming.
  ValueTrim TryTrimByValue(bool ofY, const std::string& lower, const std::string& upper) const;
  // Trims both again as stored (after the marks changed); false when no
  // record is included.
  bool Retrim();

  // Means, spreads and covariance of the included records inside both
  // trimmed ranges; false, leaving the results of the last success, when
  // fewer than 2 records are kept.
  bool ComputeCorrelation();
  Regression Regress() const;
  PointSets MakePointSets() const;

  // A regression line "a+b*Z" ("a-b*Z" for a negative slope), with a line
  // break before "*" when longer than 22 characters.
  static std::string LineText(double intercept, double slope, const std::string& other);

 private:
  Trimming& Of(bool ofY) { return ofY ? second : first; }
  double ValueAtWalk(bool ofY, int position) const;
};
