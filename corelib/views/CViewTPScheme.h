#pragma once
// The scheme of the covariate-band Markov model (dialog 141): the band
// limits of the covariates and the time intervals, the estimation of the
// transition rates, and the analyses of the estimated chain (matrix of
// transition probabilities, survival display, homogeneity and grouping
// tests).  The model's other schemes open it for a proportional-hazards
// model with covariates; it needs the model's statistical model.

#include "corelib/views/CSchemeGeneral.h"

class CViewTPScheme : public CSchemeGeneral {
 public:
  std::string SchemeTitle() const override { return "Transition Probability Model"; }
  enum : unsigned {
    IDD = 141,
    IDC_TP_WEIBULL_PHM = 1103,
    IDC_THIN_ANCHOR = 1125,
    IDC_OVAL_WEIBULL = 1126,
    IDC_OVAL_FULL_MODEL = 1127,
    IDC_COVARIATE_BANDS = 1128,
    IDC_TIME_INTERVALS = 1129,
    IDC_TRANSITION_RATES = 1136,
    IDC_DISPLAY_MATRIX = 1150,
    IDC_TEST_HOMOGENEITY = 1151,
    IDC_TEST_GROUPING = 1152,
    IDC_DISPLAY_SURVIVAL = 1153,
    IDC_ANALYSIS_CAPTION = 1163,
    IDC_ANALYSIS_PANEL = 1164,
    IDC_OUTER_FRAME = 1165,
    IDC_TRANSITION_CAPTION = 1168,
    IDC_PROBABILITY_CAPTION = 1169,
  };

  CViewTPScheme();

  void OnDraw(draw::DC* dc) override;
  void EnableButtons() override;

  void OnCovariateBands();
  void OnTimeIntervals();
  void OnTransitionRates();
  void OnDisplayMatrix();
  // The homogeneity (true) or grouping test report in a report view.
  void OnTestReport(bool homogeneity);
};
