#pragma once
// The checks of a fitted Weibull model before its estimate is accepted, in
// their order: the shape (1e-10 < beta <= 100), the scale (1e-15 < eta <
// 1e100), the covariate coefficients (finite), the second-derivative
// matrix and its inverse (finite on and below the diagonal) and the
// variances (not below 1e-20).  The first failure ends the checks; its
// text is the message shown for it.

#include <string>

class StatModel;

struct EstimateCheck {
  enum Failure {
    kPassed,
    kShape,               // shown in the shape message dialog
    kScale,               // the scale message dialog
    kGamma,               // the coefficient message dialog
    kSecondDerivatives,   // warning message boxes from here on
    kInverse,
    kSmallDeviations,
  };
  Failure failure = kPassed;
  std::string text;
  bool Passed() const { return failure == kPassed; }
};

// All checks (the coefficients only when the model has covariates).
EstimateCheck CheckEstimates(const StatModel& model);
// The shape and scale checks only (a model without covariates).
EstimateCheck CheckShapeAndScale(const StatModel& model);
