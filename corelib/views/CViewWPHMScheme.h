#pragma once
// The estimation schemes of the statistical model: CViewWPHMScheme
// (dialog 140) for a proportional-hazards model with covariates and
// CSVWParamEstimationNoCovar (dialog 153) for the simple Weibull model.
// Both show the estimated parameters in a read-only text, the state of the
// working data and of the fit as ovals, and buttons for the estimation,
// the residual analysis, the details report and the comparative report;
// the first also offers the derived covariates, which the program's main
// frame opens.
//
// EstimateParameters fits the model and accepts the estimate only when
// its checks pass (EstimateChecks.h); a rejected estimate is shown, marked
// not estimated and saved with the model, which keeps its variables.  An
// accepted one replaces the decision model, opens the details report and
// forces the residuals to be computed afresh.  The incomplete-data wizard
// calls it through OrdinaryEstimation for a model without covariates.

#include <QFont>

#include "corelib/stat/StatModelDialogs.h"
#include "corelib/views/CSchemeGeneral.h"
#include "platform/ui/Resources.h"

struct EstimateCheck;

class CViewWPHMScheme : public CSchemeGeneral, public OrdinaryEstimation {
 public:
  std::string SchemeTitle() const override { return "Weibull PHM"; }
  enum : unsigned {
    IDD = 140,
    IDC_SELECT_COVARIATES = 1110,
    IDC_WORKING_DATA = 1109,
    IDC_MODEL_OVAL = 1111,
    IDC_RESIDUAL_CAPTION = 1119,
    IDC_PARAMETERS_CAPTION = 1120,
    IDC_PARAMETERS_PANEL = 1121,
    IDC_PARAMETERS = 1122,
    IDC_COMPARATIVE_REPORT = 1123,
    IDC_DETAILS = 1124,
    IDC_REPORT_ANCHOR = 1125,
    IDC_DERIVED_ANCHOR = 1126,
    IDC_RESIDUAL_PANEL = 1113,
    IDC_RESIDUALS_IN_ORDER = 1114,
    IDC_RESIDUALS_AGAINST_EXP = 1115,
    IDC_RESIDUALS_TRANSFORMED = 1116,
    IDC_RESIDUALS_STABILIZED = 1117,
    IDC_RESIDUAL_SUMMARY = 1118,
    IDC_DERIVED_COVARIATES = 1132,
    IDC_OUTER_FRAME = 1165,
    IDC_SCHEME_CAPTION = 1168,
  };
  // The commands of the derived-covariates menu.
  enum : unsigned { ID_COMPOSITE_COVARIATE = 1, ID_LAGS = 2 };

  CViewWPHMScheme();

  // Fits the model and checks the estimate; 1 when it was accepted.
  int EstimateParameters() override;

  void OnDraw(draw::DC* dc) override;
  void EnableButtons() override;

  void OnSelectCovariates();
  void OnDetails();
  // Residual graph of kind 1 to 4 with its report page.
  void OnResidualGraph(int kind);
  void OnResidualSummary();
  void OnDerivedCovariates();
  // The menu of derived covariates: its items, the composite covariate
  // greyed without a covariate in the model.
  std::vector<ui::MenuItem> DerivedCovariatesMenu() const;

 protected:
  explicit CViewWPHMScheme(unsigned templateId);
  // Shows a failed check (its dialog, or a warning) and marks the estimate
  // not done.
  void Reject(const EstimateCheck& check);
  void showEvent(QShowEvent* event) override;
  // The boxes, ovals and captions the two estimation schemes share.
  void DrawPanels(bool fitted);

 private:
  void MapCommands();
  QFont m_font;
};

class CSVWParamEstimationNoCovar : public CViewWPHMScheme {
 public:
  std::string SchemeTitle() const override { return "Simple Weibull Model"; }
  enum : unsigned {
    IDD = 153,
    IDC_CONDITIONAL_RELIABILITY = 1150,
    IDC_ESTIMATE_SHAPE_SCALE = 1169,
    IDC_SHAPE_ONE = 1170,
    IDC_REPORT_LINK = 1172,
  };

  CSVWParamEstimationNoCovar();

  void OnDraw(draw::DC* dc) override;
  void EnableButtons() override;

  // Saves the model, frees or fixes the shape at 1, estimates the model
  // without covariates and saves it again.
  void OnEstimate(bool shapeOne);

 private:
  void EstimateWithoutCovariates();
};
