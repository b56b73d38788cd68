// The chi-square tests of the transition model.
#include <algorithm>
#include <cmath>

#include "corelib/stat/Gamma.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"

namespace {

// Degrees of freedom from C cells, G pooled groups and P free rates.
struct Freedom {
  double df1, df2, df3;
};

// Each result is at least 0: df1 caps C - P at G, df2 is G - P, and df3 takes from G only the
// share G/C of P, kept between df2 and df1. C = 10, G = 6, P = 4 give df1 = 6, df2 = 2, shared =
// 3.6 and df3 = 3.6.
Freedom DegreesOfFreedom(double C, double G, double P) {
  Freedom f{};
  f.df1 = std::max(0.0, std::min(G, C - P));
  f.df2 = std::max(0.0, G - P);
  const double shared = C > 0 ? G - (G / C) * P : G;
  f.df3 = std::min(f.df1, std::max(f.df2, shared));
  return f;
}

// Pooled cells: observed and expected counts.
struct Pool {
  double observed = 0, expected = 0;
  void Take(const Pool& p) {
    observed += p.observed;
    expected += p.expected;
  }
  // Pearson's term divides by expected, so callers use it only when the pooled expected count is
  // above 0.
  double Term() const { return (observed - expected) * (observed - expected) / expected; }
};

}  // namespace

void TransitionModel::TestComputeDFSG(double& cells, double& statistic, double& groups, const HyperMatrix* N,
                                      const HyperMatrix* E, const HyperMatrix* Q) const {
  cells = statistic = groups = 0;
  const std::vector<char> sizes = Sizes();
  HyperIndex a(sizes), b(sizes);
  Pool gathering, held;
  bool holding = false;
  for (a = 0L; a.InLimits(); ++a) {
    const double exposed = E ? E->GetColumn(a.GetIndexArray()) : 0.0;
    for (b = 0L; b.InLimits(); ++b) {
      if (b == a) continue;
      const double observed = N ? N->Get(a, b) : 0.0;
      const double expected = (Q ? Q->Get(a, b) : 0.0) * exposed;
      if (expected > 0) ++cells;
      gathering.Take({observed, expected});
      if (gathering.expected < 1) continue;
      if (holding) {
        if (held.expected > 0) statistic += held.Term();
        ++groups;
      }
      held = gathering;
      holding = true;
      gathering = {};
    }
    // Until a first group closes, the pool carries over into the next row.
    if (holding) {  // what did not reach 1 joins the held group
      held.Take(gathering);
      gathering = {};
    }
  }
  // Without any closed group the whole pool is one group: it is scored when its expected total is
  // above 0, but counted only when that total reaches 1.
  if (holding)
    held.Take(gathering);
  else
    held = gathering;
  if (held.expected > 0) statistic += held.Term();
  if (held.expected >= 1) ++groups;
}

// Counts the free rates. For each group g, it counts the ordered pairs of distinct states over g's
// dimensions whose entry in the matrix GroupSumm returns is above 0. A group with no matrix adds
// nothing.
double TransitionModel::TestComputeDFSP(const HyperMatrix* M) const {
  const std::vector<char> sizes = Sizes();
  const std::vector<char> groupNumbers = GroupNumbers();
  double free = 0;
  for (const int g : Groups()) {
    const HyperMatrix::Ptr grouped = HyperMatrix::GroupSumm(M, g, groupNumbers.data());
    if (!grouped) continue;
    // Pairs of distinct states over the group's own dimensions; the other
    // dimensions stay at digit 0.
    std::vector<char> groupSizes(sizes.size(), 1);
    for (size_t d = 0; d < sizes.size(); ++d)
      if (groupNumbers[d] == g) groupSizes[d] = sizes[d];
    HyperIndex a(groupSizes), b(groupSizes);
    for (a = 0L; a.InLimits(); ++a)
      for (b = 0L; b.InLimits(); ++b)
        if (!(b == a) && grouped->Get(a, b) > 0) ++free;
  }
  return free;
}

// Sums the intervals' counts and exposures, takes pooled rates from them by ComputeDensity, and
// tests each interval against those rates. s1 to s3 split each degrees-of-freedom count by the
// interval's share of groups: G = 10, gi = 4 and df1 = 6 give s1 = 2.4.
int TransitionModel::TestHomogen(int first, int last, std::vector<double>& s1, std::vector<double>& s2,
                                 std::vector<double>& s3, double& df1, double& df2, double& df3,
                                 std::vector<double>& statistics, double& total, double& p1, double& p2,
                                 double& p3) const {
  HyperMatrix::Ptr counts, exposed;
  for (int i = first; i <= last; ++i) {
    counts = HyperMatrix::Plus(counts.get(), rateCounts[i].get());
    exposed = HyperMatrix::Plus(exposed.get(), exposure[i].get());
  }
  const HyperMatrix::Ptr pooled = ComputeDensity(counts.get(), exposed.get());
  std::vector<double> groupsOf;
  double C = 0, G = 0;
  statistics.clear();
  total = 0;
  for (int i = first; i <= last; ++i) {
    double ci = 0, chi = 0, gi = 0;
    TestComputeDFSG(ci, chi, gi, rateCounts[i].get(), exposure[i].get(), pooled.get());
    statistics.push_back(chi);
    groupsOf.push_back(gi);
    C += ci;
    G += gi;
    total += chi;
  }
  const Freedom f = DegreesOfFreedom(C, G, TestComputeDFSP(counts.get()));
  df1 = f.df1;
  df2 = f.df2;
  df3 = f.df3;
  s1.clear();
  s2.clear();
  s3.clear();
  for (const double gi : groupsOf) {
    const double share = G > 0 ? gi / G : 0;
    s1.push_back(df1 * share);
    s2.push_back(df2 * share);
    s3.push_back(df3 * share);
  }
  CompProb(p1, df1, total);
  CompProb(p2, df2, total);
  CompProb(p3, df3, total);
  return 1;
}

// Tests each interval against its own grouped rates. An interval beyond groupedRates has no rates,
// so all its expected counts are 0. Degrees of freedom are derived per interval and then summed.
int TransitionModel::TestGrouping(std::vector<double>& s1, std::vector<double>& s2, std::vector<double>& s3,
                                  double& df1, double& df2, double& df3, std::vector<double>& statistics,
                                  double& total, double& p1, double& p2, double& p3) const {
  s1.clear();
  s2.clear();
  s3.clear();
  statistics.clear();
  df1 = df2 = df3 = total = 0;
  for (int i = 0; i < NIntervals() && i < static_cast<int>(rateCounts.size()); ++i) {
    const HyperMatrix* grouped = i < static_cast<int>(groupedRates.size()) ? groupedRates[i].get() : nullptr;
    double ci = 0, chi = 0, gi = 0;
    TestComputeDFSG(ci, chi, gi, rateCounts[i].get(), exposure[i].get(), grouped);
    statistics.push_back(chi);
    const Freedom f = DegreesOfFreedom(ci, gi, TestComputeDFSP(grouped));
    s1.push_back(f.df1);
    s2.push_back(f.df2);
    s3.push_back(f.df3);
    df1 += f.df1;
    df2 += f.df2;
    df3 += f.df3;
    total += chi;
  }
  CompProb(p1, df1, total);
  CompProb(p2, df2, total);
  CompProb(p3, df3, total);
  return 1;
}

// x = 0 gives 1 before k is checked; otherwise k <= 0 gives -1. Up to 50 degrees the upper tail is
// GammaQ(k/2, x/2), with both arguments narrowed to float.
void TransitionModel::CompProb(double& p, double k, double x) {
  if (x == 0) {
    p = 1;
    return;
  }
  if (k <= 0) {
    p = -1;
    return;
  }
  if (k <= 50) {
    StatModel::WaldCheck(x, StatModel::kWaldChiSquare);
    p = GammaQ(static_cast<float>(k / 2), static_cast<float>(x / 2));
    return;
  }
  // Wilson-Hilferty: (x/k)^(1/3) is nearly normal with mean 1 - 2/(9k).
  const double z = (std::cbrt(x / k) + 2 / (9 * k) - 1) * std::sqrt(9 * k / 2);
  StatModel::WaldCheck(z * z, StatModel::kWaldChiSquare);
  // Halving GammaQ(0.5, z²/2) gives the normal tail above |z|; for negative z the result is 1
  // minus that tail.
  const double upper = GammaQ(0.5, static_cast<float>(z * z / 2)) / 2;
  p = z < 0 ? 1 - upper : upper;
}
