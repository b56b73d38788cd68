#include "corelib/stat/IntMaker.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numeric>

#include "platform/sys/Prompter.h"

std::int32_t IntMaker::maxStates = 5;

namespace {

// The product of the band counts, saturated above any budget.
long States(const std::vector<int>& bands) {
  long product = 1;
  for (const int b : bands) {
    product *= b;
    if (product > (1L << 40)) return 1L << 40;
  }
  return product;
}

}  // namespace

IntMaker::IntMaker(int covariates, int modelType) : m_makers(covariates) {
  for (CovIntMaker& m : m_makers) m.SetTLModelType(modelType);
}

void IntMaker::Sample(const double* values) {
  for (int i = 0; i < NCov(); ++i) m_makers[i].Sample(values[i]);
}

int IntMaker::StartIntervals() {
  for (CovIntMaker& m : m_makers)
    if (!m.StartIntervals()) return 0;
  return 1;
}

void IntMaker::Interval(const std::vector<std::vector<double>>& lists, const double* values, int n) {
  for (int i = 0; i < NCov(); ++i) m_makers[i].Interval(lists[i], values[i], n);
}

int IntMaker::UpperClasses() {
  for (CovIntMaker& m : m_makers)
    if (!m.UpperClass()) return 0;
  return 1;
}

bool IntMaker::TooManyCovariates(long maxTotal) const {
  if (States(std::vector<int>(NCov(), 2)) <= maxTotal) return false;
  sys::MessageBox("Too many covariates. At most 10 covariates\ncan be used. Reduce the number of covariabes\nand try it again.",
                  sys::MB_OK | sys::MB_ICONWARNING);
  return true;
}

// Runs the per-covariate limit maker in covariate order; the first failure
// ends the whole.
template <typename Make>
int IntMaker::MakeAll(Make make) {
  try {
    for (int i = 0; i < NCov(); ++i)
      if (!make(m_makers[i], m_bands[i])) return 0;
  } catch (const std::exception&) {
    sys::MessageBox("Some operation failed", sys::MB_OK | sys::MB_ICONWARNING);
    return 0;
  }
  return 1;
}

int IntMaker::MakeClasses(int maxTotal, const double* gammas) {
  const int n = NCov();
  m_bands.assign(n, 2);
  if (TooManyCovariates(maxTotal)) return 0;
  std::vector<double> spans(n);
  for (int i = 0; i < n; ++i) spans[i] = std::fabs(gammas[i]) * (m_makers[i].UpperBound() - m_makers[i].Minimum());
  // One band more, at a time, for the covariate whose bands are widest in
  // terms of hazard, while the budget allows.
  while (States(m_bands) < maxTotal) {
    int best = -1;
    double widest = 0;
    for (int i = 0; i < n; ++i) {
      if (m_bands[i] >= maxStates) continue;
      const double width = spans[i] / (m_bands[i] - 1);
      if (width > widest) {
        widest = width;
        best = i;
      }
    }
    if (best < 0) break;
    ++m_bands[best];
    if (States(m_bands) > maxTotal) {
      --m_bands[best];
      break;
    }
  }
  const double largest = *std::max_element(spans.begin(), spans.end());
  if (largest > 0)
    for (int i = 0; i < n; ++i) {
      const int c = static_cast<int>(std::trunc(4 * spans[i] / largest + 0.5));
      if (c > 1 && c < m_bands[i]) m_bands[i] = c;
    }
  return MakeAll([](CovIntMaker& m, int k) { return m.MakeClasses(k); });
}

int IntMaker::MakeClassesMD(int maxTotal) {
  const int n = NCov();
  m_bands.assign(n, 5);
  if (TooManyCovariates(maxTotal)) return 0;
  if (States(m_bands) > maxTotal) {
    // Rank by spread, smallest first (a ranked covariate counts as +infinity).
    std::vector<double> spread(n);
    for (int i = 0; i < n; ++i)
      spread[i] = (m_makers[i].Maximum() - m_makers[i].Minimum()) / m_makers[i].StdDeviation();
    std::vector<int> rank(n);
    std::vector<bool> ranked(n, false);
    const double inf = std::numeric_limits<double>::infinity();
    for (int p = 0; p < n; ++p) {
      int pick = p;
      double smallest = ranked[p] ? inf : spread[p];
      for (int i = 0; i < n; ++i)
        if (!ranked[i] && (ranked[pick] || spread[i] < smallest)) {
          pick = i;
          smallest = spread[i];
        }
      rank[p] = pick;
      ranked[pick] = true;
    }
    // l bands each, l the exact integer n-th root of the budget; then the
    // covariates of largest spread get one band more, round by round, as
    // long as the budget allows.
    std::vector<int> byRank(n, 1);
    while (true) {
      std::vector<int> more(n);
      std::transform(byRank.begin(), byRank.end(), more.begin(), [](int b) { return b + 1; });
      if (States(more) > maxTotal) break;
      byRank = more;
    }
    int t = n;
    while (t > 0) {
      std::vector<int> trial = byRank;
      int upgraded = 0;
      for (int u = 1; u <= t; ++u) {
        ++trial[n - u];
        if (States(trial) > maxTotal) break;
        upgraded = u;
      }
      for (int u = 1; u <= upgraded; ++u) ++byRank[n - u];
      t = upgraded;
    }
    for (int p = 0; p < n; ++p) m_bands[rank[p]] = byRank[p];
  }
  return MakeAll([](CovIntMaker& m, int k) { return m.MakeClassesMD(k); });
}
