/*
 * Runs the acceptance checks on a fitted model one after another and returns the first failure
 * with its message, or a default passed result. Because each check returns early, later checks can
 * rely on earlier ones; the matrix checks read the leading covariateCount + 2 rows, with scale at
 * index 0, shape at 1 and one row per covariate after them.
 */
#include "corelib/views/EstimateChecks.h"

#include <cmath>

#include "corelib/stat/StatModel.h"
#include "corelib/views/ParameterMessages.h"

namespace {

// Tests the diagonal and everything below it in the first n rows, never past the matrix size; an
// empty matrix or n of 0 counts as finite.
bool FiniteLower(const SquareMatrix& m, int n) {
  for (int i = 0; i < n && i < m.Size(); ++i)
    for (int j = 0; j <= i; ++j)
      if (!std::isfinite(m[i][j])) return false;
  return true;
}

constexpr const char* kUnreliable = "You either have small sample size, inappropriate covariates,\nor incorrect data.";

}  // namespace

EstimateCheck CheckShapeAndScale(const StatModel& model) {
  // The negated range test also rejects NaN, because every comparison with NaN is false.
  if (!(model.beta > 1e-10 && model.beta <= 100)) return {EstimateCheck::kShape, ShapeOutOfRangeText(model.beta)};
  if (!(model.eta > 1e-15 && model.eta < 1e100)) return {EstimateCheck::kScale, ScaleOutOfRangeText(model.eta)};
  return {};
}

EstimateCheck CheckEstimates(const StatModel& model) {
  EstimateCheck check = CheckShapeAndScale(model);
  if (!check.Passed()) return check;

  if (model.covariateCount > 0) {
    std::vector<std::pair<std::string, double>> infinite;
    for (const Covar& c : model.covariates)
      if (std::isinf(c.gamma)) infinite.emplace_back(c.Name(), c.gamma);
    if (!infinite.empty()) return {EstimateCheck::kGamma, GammaOutOfRangeText(infinite)};
  }

  // With 3 covariates, for example, n is 5 and a 5 by 5 block is checked.
  const int n = model.covariateCount + 2;
  if (!FiniteLower(model.hessianExternal, n))
    return {EstimateCheck::kSecondDerivatives,
            std::string("The second derivatives matrix (Df2) couldn't be calculated.\n") + kUnreliable};
  if (!FiniteLower(model.covariance, n))
    return {EstimateCheck::kInverse,
            std::string("The inverse matrix of second derivatives (Df2Inv) couldn't be calculated.\n") + kUnreliable};

  std::string small;
  for (int k = 0; k < n && k < model.covariance.Size(); ++k) {
    // Negative variances also count as too small; NaN cannot reach this point, since the finite
    // check of the covariance has already passed.
    if (!(model.covariance[k][k] < 1e-20)) continue;
    if (k == 0)
      small += "Scale (eta)\n";
    else if (k == 1)
      small += "Shape (beta)\n";
    else if (static_cast<std::size_t>(k - 2) < model.covariates.size())
      small += "Gamma (" + model.covariates[static_cast<std::size_t>(k - 2)].Name() + ")\n";
  }
  if (!small.empty())
    return {EstimateCheck::kSmallDeviations,
            "The standard deviations of the following\nestimated parameters are very small:\n\n" + small +
                "\nThe estimation couldn't be completed.\nYou either have small sample size,\ninappropriate "
                "covariates, or incorrect data."};
  return {};
}
