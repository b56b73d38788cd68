// The decision-model base's part of the sensitivity analysis: the varied
// cost ratio, its limit for the cost-and-availability objective, the ratio
// lists of the sensitivity tables; and the failure-risk values of a unit.
#include <cmath>
#include <limits>

#include "corelib/decision/OptModel.h"
#include "corelib/decision/OptModelSW.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kMostGridRatios = 14;

}  // namespace

double OptModel::RatioGridStep(double x) {
  double g = std::pow(10.0, std::trunc(std::log10(x)));
  static const double kDivisors[3] = {2, 2.5, 2};
  for (int i = 0; x / g < 8; ++i) g /= kDivisors[i % 3];
  return g;
}

std::vector<double> OptModel::SensitivityRatios(double xmax, HAZARD_RATIO_TYPE type, bool costTable) const {
  std::vector<double> ratios;
  if (!(xmax > 0) || !std::isfinite(xmax)) return ratios;
  const double g = RatioGridStep(xmax);
  const int n = std::min(static_cast<int>(xmax / g + 0.5), kMostGridRatios);
  // n values in steps of g from the smallest multiple of g above `from`.
  const auto stepsAbove = [&](double from) {
    const double first = from < g ? g : (std::floor(from / g) + 1) * g;
    for (int i = 0; i < n; ++i) ratios.push_back(first + i * g);
  };
  // The multiples of g up to `top`, at most n.
  const auto multiplesUpTo = [&](double top) {
    for (int i = 0; i < n && (i + 1) * g <= top; ++i) ratios.push_back((i + 1) * g);
  };

  switch (m_objective) {
    case DMT_BASIC_COST:
    case DMT_BASIC_AVAILABILITY:
      stepsAbove(1);
      break;
    case DMT_COST_AND_AVAILABILITY: {
      double cpo = 0;
      GetCAK(nullptr, &cpo, false);
      double delta = 0;
      const double limit = TempRatioLimit(cpo, delta, type);
      const bool upToLimit = type == HRT_DOWNTIME && delta >= 0;
      if (costTable && PlainWeibullNoWearOut())
        multiplesUpTo(xmax);
      else if (upToLimit)
        multiplesUpTo(!costTable && PlainWeibullNoWearOut() ? xmax : std::min(xmax, limit));
      else if (std::isfinite(limit))
        stepsAbove(limit);
      break;
    }
    default:
      return ratios;
  }

  // The current ratio goes before the first grid value it lies below by
  // more than a thousandth of a step (and by less than a step).
  const double v = GetOptRatio(type);
  for (size_t i = 0; i < ratios.size(); ++i) {
    const double y = ratios[i];
    if (y - 0.999 * g < v && v < y - 0.001 * g) {
      ratios.insert(ratios.begin() + static_cast<std::ptrdiff_t>(i), v);
      break;
    }
  }
  return ratios;
}

double OptModel::FillSensitivityTable(Vis2TextTable*, std::vector<double>&, double, int, HAZARD_RATIO_TYPE) {
  return kInf;
}

double OptModel::FillSensitivityCostTable(Vis2TextTable*, std::vector<double>&, double, int,
                                          HAZARD_RATIO_TYPE) {
  return kInf;
}

bool OptModel::GetCoordRangesTZ(double&, double&, double&, double&) { return false; }

bool OptModelSW::GetCoordRangesTZ(double& tMin, double& zMin, double& tMax, double& zMax) {
  tMin = 0;
  zMin = 0;
  tMax = 1;
  zMax = 1;
  return true;
}

void OptModel::FailureRiskValues(const std::vector<double>& ages, const std::vector<double>& z, double interval,
                                 std::vector<double>& oneInterval, std::vector<double>& twoIntervals) const {
  oneInterval.clear();
  twoIntervals.clear();
  const size_t n = std::min(ages.size(), z.size());
  for (size_t i = 0; i < n; ++i) {
    oneInterval.push_back(100 * (1 - R(ages[i], z[i], interval)));
    twoIntervals.push_back(100 * (1 - R(ages[i], z[i], 2 * interval)));
  }
}
