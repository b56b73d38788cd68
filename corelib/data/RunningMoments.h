#pragma once
// Count, sum, extremes and central moment sums of a stream of values,
// updated one value at a time.  The statistics of a history column and of
// a group of rows in a table computation.
//
// With n values so far, sum S and central moment sums M2, M3, M4, adding d:
//   f  = (S/n - d) / (n + 1)                      (0 when n = 0)
//   M3 += 3 f M2 - (n - 1) n (n + 1) f^3
//   M4 += 6 f^2 M2 + 4 f M3 + (n + 1) n ((n - 2)(n + 1) + 3) f^4
//   M2 += (n + 1) n f^2
// all on the values before the step.  Over N values:
//   mean S/N,  sd = sqrt(max(M2, 0)/N),
//   skewness (M3/N)/sd^3 and kurtosis N M4/M2^2 when M2 != 0, else 0 and 1.

class RunningMoments {
 public:
  void Reset() { *this = RunningMoments(); }
  void Add(double d);

  int Count() const { return m_n; }
  int PositiveCount() const { return m_positive; }
  double Sum() const { return m_sum; }
  // The following require Count() > 0.
  double Minimum() const { return m_min; }
  double Maximum() const { return m_max; }
  double Mean() const { return m_sum / m_n; }
  double StdDev() const;
  double Skewness() const;
  double Kurtosis() const;

 private:
  int m_n = 0;
  int m_positive = 0;
  double m_sum = 0, m_m2 = 0, m_m3 = 0, m_m4 = 0;
  double m_min = 0, m_max = 0;
};
