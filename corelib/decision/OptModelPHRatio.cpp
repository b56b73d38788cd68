// The optimal risk per cost ratio of a built proportional-hazards decision
// model for other costs, read from its tables of W and Q (W and Q do not
// depend on the costs).
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "corelib/decision/OptModelPH.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// One cost setting: the cost rate of a point (W, Q) in it.
struct CostSetting {
  bool five = false;
  double r = 1;                    // objectives 1 and 2: (C + K) / C
  double cpo = 0, cfo = 0, tp = 0, tf = 0;
  double Rate(double W, double Q) const {
    if (!five) return (1 + (r - 1) * Q) / W;
    return (cpo + (cfo - cpo) * Q) / (W + tp + (tf - tp) * Q);
  }
  double Denominator(double W, double Q) const { return five ? W + tp + (tf - tp) * Q : W; }
};

}  // namespace

// The setting of ratio r of `type`; nullopt when running to failure is best.
static std::optional<CostSetting> SettingOf(const OptModel& m, double r, HAZARD_RATIO_TYPE type) {
  CostSetting s;
  if (m.GetStrategy() != DMT_COST_AND_AVAILABILITY) {
    s.r = r;
    if (r == 1) return std::nullopt;
    return s;
  }
  s.five = true;
  double cf = m.GetCf(), tf = m.GetTf(), af = m.GetAf();
  if (type == HRT_FIXED_COST) cf = r * m.GetCp();
  if (type == HRT_DOWNTIME) tf = r * m.GetTp();
  if (type == HRT_DOWNTIME_COST) af = r * m.GetAp();
  s.cpo = m.GetCp() + m.GetAp() * m.GetTp();
  s.cfo = cf + af * tf;
  s.tp = m.GetTp();
  s.tf = tf;
  const double mttf = m.GetMeanTimeToFailure();
  if ((mttf + tf) / (mttf + s.tp) >= s.cfo / s.cpo) return std::nullopt;
  return s;
}

double OptModelPH::OptimumRiskPerCostRatio(double r, HAZARD_RATIO_TYPE type) {
  const std::optional<CostSetting> setting = SettingOf(*this, r, type);
  const int n = static_cast<int>(m_grid.size());
  if (!setting || n < 2) return GetdByKMax() + 1;
  const CostSetting& s = *setting;
  const double xStar = (m_grid[n - 2] + m_grid[n - 1]) / 2 + m_grid[n - 1];
  double best = xStar;
  double bestRate = s.Rate(W(xStar, 1), Q(xStar, 1));
  for (int i = n - 1; i >= 1; --i) {
    for (const double f : {0.0, 0.2, 0.4, 0.6, 0.8}) {
      const double x = f * m_grid[i - 1] + (1 - f) * m_grid[i];
      const double w = W(x, 1);
      const double rate = w > 0 || s.five ? s.Rate(w, Q(x, 1)) : kInf;
      if (rate <= bestRate) {
        bestRate = rate;
        best = x;
      }
    }
  }
  const double w0 = W(0, 1), q0 = Q(0, 1);
  if (!s.five) {
    if (w0 > 0 && s.Rate(w0, q0) < bestRate) return 0;
  } else if (s.Denominator(w0, q0) > 0 && bestRate > 0 && s.Rate(w0, q0) < bestRate) {
    return 0;
  }
  return best;
}

double OptModelPH::OptimumRiskPerCostRatioG(double r, HAZARD_RATIO_TYPE type) {
  const std::optional<CostSetting> setting = SettingOf(*this, r, type);
  const int n = static_cast<int>(m_grid.size());
  if (!setting || n < 2) return GetdByKMax() + 1;
  CostSetting s = *setting;
  const bool typeTwo = s.five && type == HRT_DOWNTIME;
  // Points 0 .. n-1 of the tables and the run-to-failure point n.
  std::vector<double> x(m_grid), w(m_wTable), q(m_qTable);
  x.push_back((m_grid[n - 2] + m_grid[n - 1]) / 2 + m_grid[n - 1]);
  w.push_back(W(x[n], 1));
  q.push_back(Q(x[n], 1));
  const double p = !s.five ? r - 1 : typeTwo ? r : s.cfo / s.cpo;

  // The cheapest point (the lower ratio on ties).
  const auto cheapest = [&](const CostSetting& at, int from, int to) {
    int c = to;
    double best = at.Rate(w[to], q[to]);
    for (int i = to - 1; i >= from; --i) {
      if (!(at.Denominator(w[i], q[i]) > 0)) continue;
      const double rate = at.Rate(w[i], q[i]);
      if (rate <= best) {
        best = rate;
        c = i;
      }
    }
    return c;
  };
  const int c = cheapest(s, 0, n);
  const double wc = w[c], qc = q[c];
  const double cpo = s.cpo, tp = m_Tp, tf = s.tf;
  // Type 2: the break-even downtime ratio of points i and c.
  const auto typeTwoPair = [&](int i, double& value) {
    const double m = (q[i] * wc - qc * w[i] + (q[i] - qc) * tp) / cpo;
    const double E = (m * m_Af - (q[i] - qc)) * tp;
    value = ((1 - qc) * w[i] - (1 - q[i]) * wc - m * m_Cf) / E;
    if (!(value >= 0)) value = 0;
    return E;
  };

  // Lower end J of the range of p over which c stays optimal.
  double J = 0;
  if (c < n) {
    for (int i = c; i <= n; ++i) {
      if (!(w[i] > wc)) continue;
      double b = 0;
      if (!s.five) {
        b = (w[i] - wc) / (wc * q[i] - w[i] * qc);
      } else if (!typeTwo) {
        const double D = q[i] * wc - qc * w[i] + (q[i] - qc) * tp;
        if (D > 0) b = ((1 - qc) * w[i] - (1 - q[i]) * wc + (q[i] - qc) * tf) / D;
      } else {
        double value;
        if (typeTwoPair(i, value) > 0) b = value;
      }
      if (std::isfinite(b) && b > J) J = b;
    }
    if (!s.five) J = std::min(J, p);
  }

  // Upper end K and the upper midpoint g.
  double K = kInf, g = x[0];
  if (c > 0) {
    for (int i = c - 1; i >= 0; --i) {
      if (!s.five) {
        const double D = w[i] * qc - q[i] * wc;
        if (D > 0) K = std::min(K, (wc - w[i]) / D);
      } else if (!typeTwo) {
        const double D = q[i] * wc - qc * w[i] + (q[i] - qc) * tp;
        if (D < 0) K = std::min(K, std::max(0.0, ((1 - qc) * w[i] - (1 - q[i]) * wc + (q[i] - qc) * tf) / D));
      } else {
        double value;
        const double E = typeTwoPair(i, value);
        if (E < 0) K = std::min(K, value);
        if (E > 0) J = std::max(J, value);
      }
    }
    K = std::max(K, p);
    g = (x[c - 1] + x[c]) / 2;
  }

  // The point optimal just below J, and the lower midpoint u.
  double u = x[n];
  if (c < n) {
    CostSetting below = s;
    if (!s.five) {
      below.r = J * 0.999999999 + 1;
    } else if (!typeTwo) {
      below.cfo = (1 + (J - 1) * 0.999999999) * cpo;
    } else {
      J = std::min(J, p);
      below.tf = J * 0.999999999 * tp;
      below.cfo = m_Af * below.tf + m_Cf;
    }
    const int b = cheapest(below, c + 1, n);
    if (b < n) u = (x[b - 1] + x[b]) / 2;
  }

  if (K * 1e-10 > K - J) return x[c];
  const double t = std::isinf(K) ? 1 - J / p : (p - J) / (K - J);
  return (1 - t) * u + t * g;
}
