/*
 * Turns one covariate's samples into default band lower limits. Sample builds up the minimum,
 * maximum, sum and sum of squares. StartIntervals then sizes a histogram over that range and
 * Interval fills it. The limits come either from UpperClass followed by MakeClasses (equal widths)
 * or from MakeClassesMD (sample fractions). Both are anchored at the upper bound set by the tail
 * rule. Every new sample or histogram count clears the ready flag, so the limits must be rebuilt
 * after more data.
 */
#include "corelib/stat/CovIntMaker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

bool IsMissing(double x) { return x == std::numeric_limits<double>::infinity(); }

}  // namespace

double CovIntMaker::StdDeviation() const {
  const double mean = m_sum / m_count;
  return std::sqrt(std::max(0.0, m_sumSquares / m_count - mean * mean));
}

void CovIntMaker::Sample(double x) {
  // Only the incomplete-data model skips +infinity; under other model types it enters the sums and
  // the extremes.
  if (m_modelType == kPHMIncomplete && IsMissing(x)) return;
  if (m_count == 0) {
    m_minimum = m_maximum = x;
  } else {
    m_minimum = std::min(m_minimum, x);
    m_maximum = std::max(m_maximum, x);
  }
  ++m_count;
  m_sum += x;
  m_sumSquares += x * x;
  m_limitsReady = 0;
}

int CovIntMaker::StartIntervals() {
  m_histogram.clear();
  // Example: minimum 0 and maximum 50 give a width of 0.05. The !(> 0) test also rejects a
  // covariate with no samples, whose initial minimum 1 and maximum 0 give a negative width.
  m_width = (m_maximum - m_minimum) / kBins;
  if (!(m_width > 0)) {
    sys::MessageBox("Covariate " + m_name + " is constant.\nShouldn't be included in the model.\n\nCovariate bands can't be computed",
                    sys::MB_OK | sys::MB_ICONWARNING);
    return 0;
  }
  m_histogram.assign(kBins, 0);
  m_limitsReady = 0;
  return 1;
}

void CovIntMaker::Interval(const std::vector<double>& values, double x, int n) {
  if (m_histogram.empty()) return;
  const auto add = [this](double v) {
    // With width 0.05 and minimum 0, the maximum 50 yields bin 1000, which the clamp moves into
    // bin 999. Values outside the range fall into the end bins.
    const double bin = std::trunc((v - m_minimum) / m_width);
    ++m_histogram[static_cast<int>(std::clamp(bin, 0.0, kBins - 1.0))];
  };
  for (int i = 0; i < n && i < static_cast<int>(values.size()); ++i) {
    // Values after the first +infinity are never counted, even if n reaches past it.
    if (IsMissing(values[i])) break;
    add(values[i]);
  }
  if (!IsMissing(x)) add(x);
  m_limitsReady = 0;
}

int CovIntMaker::NValues(double x) const {
  if (m_histogram.empty() || x < m_minimum || x > m_maximum) return 0;
  // x equal to the maximum gives index 1000, which is capped at the last bin, as Interval does.
  const int bin = std::min(kBins - 1, static_cast<int>((x - m_minimum) / m_width));
  return m_histogram[bin];
}

int CovIntMaker::Fail() {
  m_limits.clear();
  m_limitsReady = 0;
  return 0;
}

int CovIntMaker::TooFew(int code) {
  sys::MessageBox(sys::strprintf("Too few inspections in the sample.\nCan't compute default covariate bands\nfor %s. "
                                 "You may exclude this covariate,\nand try it again.(%d)",
                                 m_name.c_str(), code),
                  sys::MB_OK | sys::MB_ICONWARNING);
  return Fail();
}

int CovIntMaker::NearToConstant() {
  sys::MessageBox("Covariate " + m_name + " is near to constant.\nShouldn't be included in the model.\n\nCovariate bands can't be computed",
                  sys::MB_OK | sys::MB_ICONWARNING);
  return Fail();
}

// The threshold is about 4 % of 10 samples, 2 % of 100, 1 % of 1000, 0.5 %
// of 10 000, never below 2 samples; the top band starts at the highest bin
// at which the samples counted from the top reach it.
bool CovIntMaker::TailRule(long& f) {
  if (m_histogram.empty()) return false;
  // 10 samples: log10 is 1, and 2^2/100*10 = 0.4, which is raised to the floor of 2. 1000 samples:
  // 2^0/100*1000 = 10.
  const long h = static_cast<long>(std::trunc(std::max(2.0, std::pow(2.0, 3 - std::log10(m_count)) / 100 * m_count)));
  // This is the lower edge of the top bin, which is kept when that bin alone reaches the
  // threshold.
  m_upperBound = m_maximum - m_width;
  f = m_histogram[kBins - 1];
  if (f >= h) return true;
  long sum = 0;
  for (int b = kBins - 1; b >= 0; --b) {
    sum += m_histogram[b];
    if (sum >= h) {
      m_upperBound = m_minimum + b * m_width;
      f = sum;
      return true;
    }
  }
  return false;
}

int CovIntMaker::UpperClass() {
  long f = 0;
  if (!TailRule(f)) return TooFew(7);
  return 1;
}

int CovIntMaker::MakeClasses(int k) {
  if (k < 2 || m_histogram.empty()) return Fail();
  // d is the step of k-1 equal bands from the minimum to the upper bound. Example: minimum 0,
  // upper bound 10 and k = 5 give 2.5.
  const double d = (m_upperBound - m_minimum) / (k - 1);
  if (d <= 0) return NearToConstant();
  m_limits.assign(k, 0.0);
  m_limits[0] = m_minimum;
  m_limits[k - 1] = m_upperBound;
  if (k > 2) {
    const double g = std::trunc(d / m_width);
    // The lowest band holds at least 2 samples.
    double i = 0;
    if (m_histogram[0] < 2) {
      long gathered = 0;
      int bins = 0;
      while (bins < kBins && gathered < 2) gathered += m_histogram[bins++];
      if (gathered < 2) return TooFew(1);
      i = bins;
    }
    // The second limit lies g+1 bins up, or past the bins needed to gather 2 samples if that is
    // higher. Example: with width 0.05 and d 2.5, g is 50 and limit 1 is 2.55; the remaining inner
    // limits split the rest evenly, (10 - 2.55) / 3.
    m_limits[1] = m_minimum + std::max(g + 1, i) * m_width;
    const double h = (m_upperBound - m_limits[1]) / (k - 2);
    if (h <= 0) return TooFew(2);
    for (int j = 2; j < k - 1; ++j) m_limits[j] = m_limits[1] + (j - 1) * h;
  }
  m_limitsReady = 1;
  return 1;
}

int CovIntMaker::MakeClassesMD(int k) {
  long f = 0;
  if (!TailRule(f)) return TooFew(3);
  if (k < 2) return Fail();
  if (m_upperBound <= m_minimum) return NearToConstant();
  m_limits.assign(k, 0.0);
  m_limits[0] = m_minimum;
  m_limits[k - 1] = m_upperBound;
  if (k > 2) {
    // The sample fractions apply only to the m samples below the top band.
    const long m = m_count - f;
    if (m <= 5) return TooFew(4);
    if (!MakeBoundsMD(k, m)) return Fail();
    m_limits.resize(k);
  }
  m_limitsReady = 1;
  return 1;
}

int CovIntMaker::MakeBoundsMD(int& k, long m) {
  std::vector<double> fractions;
  switch (k) {
    case 3: fractions = {0.4}; break;
    case 4: fractions = {0.3, 0.85}; break;
    case 5: fractions = {0.2, 0.6, 0.9}; break;
    default: return 0;
  }
  long running = m_histogram[0];
  int index = 1;
  for (size_t j = 0; j < fractions.size(); ++j) {
    // Bins are consumed until the running count reaches the fraction. The limit is the upper edge
    // of the last bin consumed, capped at the upper bound, so later limits can collapse onto
    // earlier ones.
    while (running < fractions[j] * m) {
      if (index >= kBins) return TooFew(5);
      running += m_histogram[index++];
    }
    m_limits[j + 1] = std::min(m_limits[0] + index * m_width, m_upperBound);
  }
  // Collapsed limits are spread evenly up to the next limit above them;
  // without one, the bands end there.
  for (int j = 0; j < k - 1; ++j) {
    if (m_limits[j] < m_limits[j + 1]) continue;
    int above = j + 2;
    while (above < k && !(m_limits[above] > m_limits[j])) ++above;
    if (above == k) {
      // With no higher limit, k shrinks to j+1 bands, and MakeClassesMD's resize drops the rest.
      k = j + 1;
      break;
    }
    const double step = (m_limits[above] - m_limits[j]) / (above - j);
    for (int l = j + 1; l < above; ++l) m_limits[l] = m_limits[j] + (l - j) * step;
  }
  if (k == 1) return TooFew(6);
  return 1;
}
