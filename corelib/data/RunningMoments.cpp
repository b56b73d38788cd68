/*
 * Add updates the count, the extremes, the positive count and the central moment sums in one pass,
 * each from the values before the step. The statistics functions read only these sums, so no value
 * is kept.
 */
#include "RunningMoments.h"

#include <algorithm>
#include <cmath>

void RunningMoments::Add(double d) {
  if (m_n == 0) {
    // The first value sets both extremes; otherwise the default 0 could win.
    m_min = m_max = d;
  } else {
    m_min = std::min(m_min, d);
    m_max = std::max(m_max, d);
  }
  if (d > 0) ++m_positive;
  const double n = m_n;
  const double f = m_n > 0 ? (m_sum / n - d) / (n + 1) : 0.0;
  const double f2 = f * f;
  // M3 and M4 must use the M2 and M3 from before this value, so the old sums are copied and M2 is
  // updated last.
  const double m2 = m_m2, m3 = m_m3;
  m_m3 = m3 + 3 * f * m2 - (n - 1) * n * (n + 1) * f2 * f;
  m_m4 += 6 * f2 * m2 + 4 * f * m3 + (n + 1) * n * ((n - 2) * (n + 1) + 3) * f2 * f2;
  // Example: adding 1 then 3, the second step has n = 1 and f = (1 - 3) / 2 = -1, so M2 becomes 2
  // and StdDev gives sqrt(2 / 2) = 1.
  m_m2 = m2 + (n + 1) * n * f2;
  m_sum += d;
  ++m_n;
}

// A negative M2 from rounding is clamped to 0 before the root is taken.
double RunningMoments::StdDev() const { return std::sqrt(std::max(m_m2, 0.0) / m_n); }

double RunningMoments::Skewness() const {
  if (m_m2 == 0) return 0;
  const double sd = StdDev();
  return (m_m3 / m_n) / (sd * sd * sd);
}

// For the values 1 and 3, M4 = 2 and M2 = 2, so the kurtosis is 2 * 2 / 4 = 1.
double RunningMoments::Kurtosis() const { return m_m2 == 0 ? 1 : m_n * m_m4 / (m_m2 * m_m2); }
