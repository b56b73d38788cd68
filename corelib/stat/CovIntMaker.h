#pragma once
// Default band limits of one covariate: collects the sample statistics
// (minimum, maximum, sum, sum of squares, count) and a histogram of 1000
// equal bins over [minimum, maximum], and turns them into band lower limits.
// Every failure shows its message, drops the limits and yields 0.

#include <cstdint>
#include <string>
#include <vector>

#include "corelib/data/ModelType.h"

class CovIntMaker {
 public:
  static constexpr int kBins = 1000;

  CovIntMaker() = default;

  void Name(const char* name) { m_name = name; }
  std::string Name() const { return m_name; }
  double Minimum() const { return m_minimum; }
  double Maximum() const { return m_maximum; }
  double Mean() const { return m_sum / m_count; }
  // Population standard deviation; a negative variance counts as 0.
  double StdDeviation() const;
  double Class(int i) const { return m_limits[i]; }
  int NCls() const { return static_cast<int>(m_limits.size()); }
  double UpperBound() const { return m_upperBound; }
  int Count() const { return m_count; }
  bool LimitsReady() const { return m_limitsReady != 0; }
  // With model type 3 (incomplete data) samples of +infinity are ignored.
  void SetTLModelType(int type) { m_modelType = type; }

  // Takes one sample.
  void Sample(double x);
  // Prepares an empty histogram; 0 after a message when the covariate is constant.
  int StartIntervals();
  // Adds the first n values (up to the first +infinity) and then x (unless
  // +infinity) to the histogram.
  void Interval(const std::vector<double>& values, double x, int n);
  // The tail rule: sets the upper bound, the lower limit of the top band.
  int UpperClass();
  // k limits: the minimum, a lowest band holding at least 2 samples, equal
  // widths up to the upper bound set by UpperClass.
  int MakeClasses(int k);
  // k limits at sample fractions, with the upper bound from the tail rule.
  int MakeClassesMD(int k);
  // The inner limits of MakeClassesMD for m samples below the upper bound;
  // collapsed limits are repaired, which may lower k.
  int MakeBoundsMD(int& k, long m);
  // The histogram count of the bin that holds x; 0 outside the histogram.
  int NValues(double x) const;

 private:
  // Sets the upper bound by the tail rule and the number f of samples at
  // and above it; false when the threshold is never reached.
  bool TailRule(long& f);
  int Fail();
  int TooFew(int code);
  int NearToConstant();

  std::string m_name;
  double m_minimum = 1.0;
  double m_maximum = 0;
  double m_sum = 0;
  double m_sumSquares = 0;
  std::int32_t m_count = 0;
  std::vector<std::int32_t> m_histogram;
  double m_width = 0;
  std::vector<double> m_limits;
  std::int32_t m_limitsReady = 0;
  double m_upperBound = 0;
  std::int32_t m_modelType = kPHMComplete;
};
