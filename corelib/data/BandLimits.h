#pragma once
// The band dialogs accept no covariate with more bands than this, nor more
// joint band states of all covariates together; the decision model walks
// every joint state, so a stored model beyond either is refused too.

inline constexpr int kMaxCovariateBands = 5;
inline constexpr long kMaxJointBandStates = 1024;
