// The proportional-hazards policy in the plane of working age and
// composite covariate (the ranges and borders of the policy graph), the
// ranges of the cost-rate graph, and the data rows of the sensitivity
// tables.
//
// For threshold d a unit of age t and composite covariate z is replaced
// once its hazard (beta/eta) (t/eta)^(beta-1) e^z reaches d: the border is
// t = ReplacementTime(d, z), falling with z for beta > 1, rising for
// beta < 1, and for beta = 1 the level z* = ln(eta d).
#include <algorithm>
#include <cmath>
#include <limits>

#include "corelib/decision/OptModelPH.h"
#include "plotlib/Vis2TextTable.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kBorderSteps = 50;

}  // namespace

// tMin is 0 and zMin starts at the smallest composite covariate. D is the failure downtime for the
// combined objective and m_C + m_K otherwise, and it sets tMax when beta <= 1.
bool OptModelPH::GetCoordRangesTZ(double& tMin, double& zMin, double& tMax, double& zMax) {
  tMin = 0;
  zMin = GetMinZ();
  const double c = KPrime();
  const double d = m_policyValue / c;
  const double D = m_objective == DMT_COST_AND_AVAILABILITY ? m_Tf : m_C + m_K;
  if (m_beta == 1) {
    const double f = std::log(m_eta * d);
    tMax = 2 * D / m_limesFI;
    // The range is chosen so the horizontal border z* = f falls inside it. f = 2 gives zMax = 4
    // and zMin at most 1, while f = -2 gives zMax = 1 and zMin at most -3.
    if (f > 0) {
      zMax = 2 * f;
      if (zMin >= f) zMin = f / 2;
    } else {
      zMax = -f / 2;
      if (zMin >= f) zMin = 1.5 * f;
    }
  } else if (m_beta > 1) {
    // The border falls with z, so the smallest z has the largest replacement age.
    tMax = ReplacementTime(d, zMin);
    // The covariate at which the replacement age is one inspection interval.
    zMax = std::log(d / m_beta) + m_beta * std::log(m_eta) + (1 - m_beta) * std::log(m_inspInterval);
  } else {
    tMax = 2 * D / m_limesFI;
    zMax = std::log(d / m_beta) + m_beta * std::log(m_eta) + (1 - m_beta) * std::log(tMax);
    // When zMin is not below the border's z at tMax, that border value becomes zMin and zMax is
    // set from the old minimum: 2 gives 3, and -2 gives -1.
    if (zMin >= zMax) {
      const double oldMin = zMin;
      zMin = zMax;
      zMax = oldMin > 0 ? 1.5 * oldMin : 0.5 * oldMin;
    }
  }
  return true;
}

void OptModelPH::GetGraphFIRanges(double& xMax, double& yMax) const {
  // For example, with m_optimumArg = 10, m_limesFI = 50 gives 50, 100 is capped to 80, and 5 is
  // raised to 30.
  xMax = std::min(std::max(3 * m_optimumArg, m_limesFI), 8 * m_optimumArg);
  GraphFIYMax(yMax);
}

// Appends the vertices of the replace-now area to x and y after any points already there, and
// returns how many it added.
int OptModelPH::GetReplaceImmediatelyAreaZT(double tMin, double zMin, double tMax, double zMax,
                                            std::vector<float>& x, std::vector<float>& y) {
  const double d = m_policyValue / KPrime();
  const size_t start = x.size();
  const auto add = [&](double a, double b) {
    x.push_back(static_cast<float>(a));
    y.push_back(static_cast<float>(b));
  };
  const double s = (zMax - zMin) / kBorderSteps;
  // With beta = 1 the area is the rectangle above z*, closed by repeating its first corner.
  if (m_beta == 1) {
    const double zStar = std::log(m_eta * d);
    add(tMin, zStar);
    add(tMin, zMax);
    add(tMax, zMax);
    add(tMax, zStar);
    add(tMin, zStar);
  } else if (m_beta > 1) {
    double x0 = 0;
    for (int i = 0; i <= kBorderSteps; ++i) {
      const double zi = zMax - i * s;
      const double ti = ReplacementTime(d, zi);
      if (i == 0) x0 = ti;
      add(ti, zi);
      if (ti > tMax) break;
    }
    const size_t last = x.size() - 1;
    // The overshooting point is pulled back onto tMax along the segment. For example, (8, 1.0) and
    // (12, 0.6) with tMax = 10 give z = 0.8. With only one point, just its age is clipped.
    if (x[last] > tMax) {
      if (last > start) {
        const double xa = x[last - 1], ya = y[last - 1], xb = x[last], yb = y[last];
        y[last] = static_cast<float>(ya + (yb - ya) * (tMax - xa) / (xb - xa));
      }
      x[last] = static_cast<float>(tMax);
    } else if (x[last] < tMax) {
      // A border that reaches zMin short of tMax is extended level to tMax.
      add(tMax, y[last]);
    }
    add(tMax, zMax);
    add(x0, zMax);
  } else {
    const double zAtEnd = std::log(d / m_beta) + m_beta * std::log(m_eta) + (1 - m_beta) * std::log(tMax);
    double x0 = 0, y0 = 0;
    for (int i = 0; i <= kBorderSteps; ++i) {
      const double zi = zMin + i * s;
      const double ti = ReplacementTime(d, zi);
      if (i == 0) {
        x0 = std::min(ti, tMax);
        y0 = ti > tMax ? zAtEnd : zi;
      }
      if (ti > tMax) {
        add(tMax, zAtEnd);
        break;
      }
      add(ti, zi);
      if (ti == tMax) break;
    }
    // A border that stops below zMax is extended up to zMax at its last age.
    if (zMax > y.back()) add(x.back(), zMax);
    add(tMin, zMax);
    add(tMin, zMin);
    add(x0, y0);
  }
  return static_cast<int>(x.size() - start);
}

// Appends an open border line, not a closed area, and returns how many points it added. zStar is
// always set, though the line uses it only when beta = 1.
int OptModelPH::GetDontReplaceAreaZT(double tMin, double zMin, double tMax, double zMax, std::vector<float>& x,
                                     std::vector<float>& y, double& zStar) {
  const double d = m_policyValue / KPrime();
  zStar = std::log(m_eta * d);
  const size_t start = x.size();
  const auto add = [&](double a, double b) {
    x.push_back(static_cast<float>(a));
    y.push_back(static_cast<float>(b));
  };
  const double s = (zMax - zMin) / kBorderSteps;
  if (m_beta == 1) {
    add(tMin, zMin);
    add(tMin, zStar);
    add(tMax, zStar);
  } else if (m_beta > 1) {
    // The ages at which the replacement falls within the next inspection.
    for (int i = 0; i <= kBorderSteps; ++i) {
      const double zi = zMax - i * s;
      const double ti = std::max(ReplacementTime(d, zi) - m_inspInterval, tMin);
      // This stops at tMax and interpolates z between the last point and this one: (8, 1.0) and
      // (12, 0.6) give 0.8 at tMax = 10. With no earlier point, z stays zi.
      if (ti > tMax) {
        double yi = zi;
        if (x.size() > start) {
          const double xa = x.back(), ya = y.back();
          yi = ya + (zi - ya) * (tMax - xa) / (ti - xa);
        }
        add(tMax, yi);
        break;
      }
      add(ti, zi);
    }
  } else {
    const double zAtEnd = std::log(d / m_beta) + m_beta * std::log(m_eta) + (1 - m_beta) * std::log(tMax);
    // This follows the same rising border walk as the replace-now area, without the closing
    // corners.
    for (int i = 0; i <= kBorderSteps; ++i) {
      const double zi = zMin + i * s;
      const double ti = ReplacementTime(d, zi);
      if (ti > tMax) {
        add(tMax, zAtEnd);
        break;
      }
      add(ti, zi);
      if (ti == tMax) break;
    }
  }
  return static_cast<int>(x.size() - start);
}

namespace {

// The ratio of a data row, between asterisks when it is the model's own.
void WriteRatio(Vis2TextTable* table, int row, double u, double v) {
  // The exact comparison marks only the row whose ratio equals the model's own v.
  if (u == v)
    table->SetText(0, row, "* %lg *", u);
  else
    table->SetText(0, row, "%lg", u);
}

}  // namespace

// Row 0 gets the heading in cell (1, 0). m is cut to the number of ratios. The basic objectives
// write row 1 for ratio 1 from column 0, and rows from 2 on take ratios[row - 2]. The combined
// objective takes ratios[row - 1] from row 1. The return is infinity for the basic objectives and
// the run-to-failure limit for the combined one.
double OptModelPH::FillSensitivityTable(Vis2TextTable* table, std::vector<double>& ratios, double v, int m,
                                        HAZARD_RATIO_TYPE type) {
  table->SetText(1, 0, "Optimal Hazard\nLevel");
  const double M = m_mttf;
  const double dv = OptimumRiskPerCostRatio(v, type);
  const double Qv = Q(dv, 1), Wv = W(dv, 1);
  m = std::min<int>(m, static_cast<int>(ratios.size()));

  if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY) {
    const bool cost = m_objective == DMT_BASIC_COST;
    // This is the cost rate in units of the preventive cost. For example, v = 5, Qv = 0.25 and Wv
    // = 10 give (1 + 1) / 10 = 0.2, so with M = 20 the ratio-1 row shows 100 / (20 * 0.2) = 25.00.
    const double phiV = ((v - 1) * Qv + 1) / Wv;
    // This is the availability at v when m_C is read as the preventive downtime.
    const double aV = 1 / (m_C * phiV + 1);
    if (cost)
      table->SetText(0, 1, "1\tNo Limit\t%.2lf\t%.2lf\t%lg", 100 / (M * phiV), 0.0, M);
    else
      table->SetText(0, 1, "1\tNo Limit\t%.2lf\t%.2lf\t%lg\t%lg", 100 / ((m_C / M + 1) * aV), 0.0, M, m_C);
    for (int row = 2; row <= m; ++row) {
      const double u = ratios[row - 2];
      const double du = OptimumRiskPerCostRatio(u, type);
      const double Qu = Q(du, 1), Wu = W(du, 1);
      const double gu = OptimumRiskPerCostRatioG(u, type);
      WriteRatio(table, row, u, v);
      if (cost) {
        table->SetText(1, row, "%lg\t%.2lf\t%.2lf\t%lg", gu, 100 * ((u - 1) * Qu + 1) / (Wu * phiV), 100 * (1 - Qu),
                       Wu);
      } else {
        const double Bu = ((u - 1) * Qu + 1) * m_C;
        table->SetText(1, row, "%lg\t%.2lf\t%.2lf\t%lg\t%lg", gu, 100 / ((Bu / Wu + 1) * aV), 100 * (1 - Qu), Wu, Bu);
      }
    }
    return kInf;
  }
  if (m_objective != DMT_COST_AND_AVAILABILITY) return kInf;

  const RatioSetting five = FiveSetting(type);
  const double cpo = five.cpo, cfo = five.cfo, delta = five.delta, limit = five.limit;
  // Dv is the expected downtime per cycle at v, aV is the uptime share, and phiV is the cost per
  // unit of cycle time.
  const double Dv = m_Tp + (m_Tf - m_Tp) * Qv;
  const double aV = Wv / (Dv + Wv);
  const double phiV = (cpo + (cfo - cpo) * Qv) / (Dv + Wv);
  for (int row = 1; row <= m; ++row) {
    const double u = ratios[row - 1];
    double tf = m_Tf;
    // tf comes back as the failure downtime at ratio u, and the return is the failure cost plus
    // its downtime rate times tf.
    const double cfoU = FailureTotalAt(u, type, tf);
    WriteRatio(table, row, u, v);
    // Run-to-failure rows have a cycle of M + tf and no preventive replacements, so their
    // preventive percentage is 0.
    if (RunToFailureApplies(u, limit, delta, type)) {
      table->SetText(1, row, "No limit\t%.2lf\t%.2lf\t%.2lf\t%lg (%lg)", 100 * cfoU / ((M + tf) * phiV),
                     100 * M / ((M + tf) * aV), 0.0, M + tf, tf);
    } else {
      const double du = OptimumRiskPerCostRatio(u, type);
      const double Qu = Q(du, 1), Wu = W(du, 1);
      const double D = m_Tp + (tf - m_Tp) * Qu;
      table->SetText(1, row, "%lg\t%.2lf\t%.2lf\t%.2lf\t%lg (%lg)", OptimumRiskPerCostRatioG(u, type),
                     100 * (cpo + (cfoU - cpo) * Qu) / ((D + Wu) * phiV), 100 * Wu / ((D + Wu) * aV), 100 * (1 - Qu),
                     D + Wu, D);
    }
  }
  return limit;
}

// Column 2 gives the optimal cost rate at u as a percentage of the rate at v. Column 3 gives the
// cost of keeping the policy optimal for v, at ratio u, as a percentage of the optimum at u. The
// basic objectives write whole rows from column 0.
double OptModelPH::FillSensitivityCostTable(Vis2TextTable* table, std::vector<double>& ratios, double v, int m,
                                            HAZARD_RATIO_TYPE type) {
  table->SetText(1, 0, "Optimal Hazard\nLevel");
  const double M = m_mttf;
  const double dv = OptimumRiskPerCostRatio(v, type);
  const double Qv = Q(dv, 1), Wv = W(dv, 1);
  m = std::min<int>(m, static_cast<int>(ratios.size()));
  const auto rowText = [&](int row, double u, double second, double third) {
    const double gu = OptimumRiskPerCostRatioG(u, type);
    if (u == v)
      table->SetText(0, row, "* %lg *\t%lg\t%.2lf\t%.2lf", u, gu, second, third);
    else
      table->SetText(0, row, "%lg\t%lg\t%.2lf\t%.2lf", u, gu, second, third);
  };

  if (m_objective == DMT_BASIC_COST) {
    const double phiV = ((v - 1) * Qv + 1) / Wv;
    table->SetText(0, 1, "1\tNo Limit\t%.2lf\t%.2lf", 100 / (M * phiV), 100 * M / Wv);
    for (int row = 2; row <= m; ++row) {
      const double u = ratios[row - 2];
      const double du = OptimumRiskPerCostRatio(u, type);
      const double phiU = ((u - 1) * Q(du, 1) + 1) / W(du, 1);
      // Keeping the model's own policy at ratio u, against the optimum at u.
      rowText(row, u, 100 * phiU / phiV, 100 * ((u - 1) * Qv + 1) / (Wv * phiU));
    }
    return kInf;
  }
  if (m_objective == DMT_BASIC_AVAILABILITY) {
    const double aV = 1 / (m_C * ((v - 1) * Qv + 1) / Wv + 1);
    // The ratio-1 row compares run-to-failure availability with availability at v.
    table->SetText(0, 1, "1\tNo Limit\t%.2lf\t%.2lf", 100 / ((m_C / M + 1) * aV), 100 * (m_C / M + 1) / (m_C / Wv + 1));
    for (int row = 2; row <= m; ++row) {
      const double u = ratios[row - 2];
      const double du = OptimumRiskPerCostRatio(u, type);
      const double aU = 1 / (m_C * ((u - 1) * Q(du, 1) + 1) / W(du, 1) + 1);
      rowText(row, u, 100 * aU / aV, 100 / ((m_C * ((u - 1) * Qv + 1) / Wv + 1) * aU));
    }
    return kInf;
  }
  if (m_objective != DMT_COST_AND_AVAILABILITY) return kInf;

  const RatioSetting five = FiveSetting(type);
  const double cpo = five.cpo, cfo = five.cfo, delta = five.delta, limit = five.limit;
  // The failure downtime here is m_Tf. The rows below use each ratio's own tf.
  const double phiV = (cpo + (cfo - cpo) * Qv) / (Wv + m_Tp + (m_Tf - m_Tp) * Qv);
  for (int row = 1; row <= m; ++row) {
    const double u = ratios[row - 1];
    double tf = m_Tf;
    const double cfoU = FailureTotalAt(u, type, tf);
    const bool runToFailure = RunToFailureApplies(u, limit, delta, type);
    double pU = 0;
    if (runToFailure) {
      pU = cfoU / (tf + M);
    } else {
      const double du = OptimumRiskPerCostRatio(u, type);
      const double Qu = Q(du, 1);
      pU = (cpo + (cfoU - cpo) * Qu) / (W(du, 1) + m_Tp + (tf - m_Tp) * Qu);
    }
    // oU applies v's Qv and Wv to u's failure cost and downtime, and e is floored at 100, so a
    // computed 98.7 shows as 100.00.
    const double oU = (cpo + (cfoU - cpo) * Qv) / (Wv + m_Tp + (tf - m_Tp) * Qv);
    const double e = std::max(100.0, 100 * oU / pU);
    WriteRatio(table, row, u, v);
    if (runToFailure)
      table->SetText(1, row, "No limit\t%.2lf\t%.2lf", 100 * pU / phiV, e);
    else
      table->SetText(1, row, "%lg\t%.2lf\t%.2lf", OptimumRiskPerCostRatioG(u, type), 100 * pU / phiV, e);
  }
  return limit;
}

// GetCAK here gets false as its last argument, unlike the cost summary, and TempRatioLimit takes
// the preventive total and delta.
OptModelPH::RatioSetting OptModelPH::FiveSetting(HAZARD_RATIO_TYPE type) const {
  RatioSetting five;
  GetCAK(&five.cfo, &five.cpo, false);
  five.limit = TempRatioLimit(five.cpo, five.delta, type);
  return five;
}

double OptModelPH::FailureTotalAt(double u, HAZARD_RATIO_TYPE type, double& tf) const {
  double cf = m_Cf, af = m_Af;
  tf = m_Tf;
  GetFailureValue(u, cf, tf, af, type);
  return cf + af * tf;
}

// Only for the downtime ratio does the direction depend on delta's sign: below the limit when
// delta < 0, otherwise at or above it. For other ratios u <= limit, so with limit 3 a ratio of 3
// runs to failure.
bool OptModelPH::RunToFailureApplies(double u, double limit, double delta, HAZARD_RATIO_TYPE type) {
  if (type == HRT_DOWNTIME) return delta < 0 ? u < limit : u >= limit;
  return u <= limit;
}
