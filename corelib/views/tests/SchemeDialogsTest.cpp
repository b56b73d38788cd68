// The small dialogs of the schemes and the checks of a fitted model's
// estimate: the ratio choice with its reasons, the parameter messages and
// the order of the checks.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

#include "corelib/decision/OptModelPH.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgHazardRatio.h"
#include "corelib/views/EstimateChecks.h"
#include "corelib/views/ParameterMessages.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/PopupText.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

// Infinity of either sign stands for a coefficient or matrix entry that the checks must refuse;
// the NaN cases use std::nan instead.
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- The ratio choice

struct RatioCase {
  // The values passed to SetCostAndDowntime in the order cp, 0, tp, tf, ap, af, so the second
  // argument stays zero in every case.
  double cp, tp, ap, tf, af;
  // The expected enabled state of the three ratio buttons, in the order of the control ids 1154,
  // 1176 and 1177 that the modal hook reads.
  bool fixed, downtime, downtimeCost;  // enabled
  // The ratio that m_type holds after the dialog opens; HRT_NONE when no ratio is enabled, which
  // the test also ties to a disabled OK button.
  HAZARD_RATIO_TYPE preselected;
  // One reason for each ratio type 1 to 3; an empty string means that ratio has no reason to be
  // disabled.
  std::vector<std::string> reasons;
};

// Each case builds a fresh application and model, so no dialog state carries over between cases.
// Trace of the second case: cp 0 disables the fixed cost with the Replacement Group reason, tp 2
// and af 5 enable downtime, and ap 0 disables the downtime cost, so downtime is the first enabled
// ratio and is preselected. The all-positive case preselects fixed cost, the first of the three.
TEST(CDlgHazardRatio, OffersTheRatiosThatTheCostsAllowAndPreselectsTheFirst) {
  const RatioCase cases[] = {
      {0, 0, 0, 0, 0, false, false, false, HRT_NONE,
       {" Fixed Cost is zero in Replacement Group", " Downtime Duration is zero in Replacement Group",
        " Downtime Cost is zero in Replacement Group"}},
      {0, 2, 0, 0, 5, false, true, false, HRT_DOWNTIME,
       {" Fixed Cost is zero in Replacement Group", "", " Downtime Cost is zero in Replacement Group"}},
      {1, 2, 3, 0, 0, true, false, false, HRT_FIXED_COST,
       {"", " Downtime Cost is zero in Failure Group", " Downtime Duration is zero in Failure Group"}},
      {0, 0, 3, 4, 0, false, false, true, HRT_DOWNTIME_COST,
       {" Fixed Cost is zero in Replacement Group", " Downtime Duration is zero in Replacement Group", ""}},
      {1, 2, 3, 4, 5, true, true, true, HRT_FIXED_COST, {"", "", ""}},
  };
  for (const RatioCase& c : cases) {
    uitest::AppFixture app;
    OptModelPH model;
    model.SetCostAndDowntime(c.cp, 0, c.tp, c.tf, c.ap, c.af);
    CDlgHazardRatio dialog(&model);
    bool okEnabled = false;
    std::vector<bool> enabled;
    // The hook runs while DoModal is inside its loop. It records the controls as first shown, then
    // cancels so that DoModal returns, and m_type is read only after that.
    uitest::OnModal modal(CDlgHazardRatio::IDD, [&](QDialog& d) {
      for (unsigned id : {1154u, 1176u, 1177u}) enabled.push_back(ui::GetDlgItem(&d, id)->isEnabled());
      okEnabled = ui::GetDlgItem(&d, ui::IDOK)->isEnabled();
      static_cast<ui::Dialog&>(d).EndDialog(ui::IDCANCEL);
    });
    dialog.DoModal();
    // If the hook never ran, the vectors would stay empty and the comparisons below would fail
    // with a less direct message.
    ASSERT_TRUE(modal.Ran());
    EXPECT_EQ(enabled, (std::vector<bool>{c.fixed, c.downtime, c.downtimeCost})) << c.cp << c.tp << c.ap;
    EXPECT_EQ(dialog.m_type, c.preselected);
    EXPECT_EQ(okEnabled, c.preselected != HRT_NONE);
    // Reason takes a 1-based type, so type - 1 maps types 1, 2 and 3 onto the three expected
    // strings.
    for (int type = 1; type <= 3; ++type) EXPECT_EQ(dialog.Reason(type), c.reasons[type - 1]);
  }
}

// The tip is found as a child of the main window under the radio's own control id, not inside the
// dialog.
TEST(CDlgHazardRatio, ThePointerOverADisabledRatioShowsWhy) {
  uitest::AppFixture app;
  OptModelPH model;  // nothing entered: every ratio is disabled
  CDlgHazardRatio dialog(&model);
  uitest::OnModal modal(CDlgHazardRatio::IDD, [&](QDialog& d) {
    QWidget* radio = ui::GetDlgItem(&d, CDlgHazardRatio::IDC_DOWNTIME);
    // Pointing at the centre of the disabled downtime radio shows its reason at the radio's
    // top-left corner in global coordinates. Pointing 50 pixels above and to the left of that
    // corner, outside the radio, hides the tip again.
    dialog.OnPointerMoved(radio->mapToGlobal(radio->rect().center()));
    auto* tip = dynamic_cast<ui::PopupText*>(ui::GetDlgItem(ui::AfxGetMainWnd(), CDlgHazardRatio::IDC_DOWNTIME));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->GetWindowText(), " Downtime Duration is zero in Replacement Group");
    EXPECT_EQ(tip->pos(), radio->mapToGlobal(QPoint(0, 0)));
    dialog.OnPointerMoved(radio->mapToGlobal(QPoint(-50, -50)));
    EXPECT_FALSE(tip->isVisible());
    static_cast<ui::Dialog&>(d).EndDialog(ui::IDCANCEL);
  });
  // DoModal returns the code that the hook passed to EndDialog.
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(ui::IDCANCEL));
  EXPECT_TRUE(modal.Ran());
}

// ---- The checks of an estimate

// A fitted model: eta, beta, covariates with their coefficients, and the
// second-derivative and covariance matrices of n = covariates + 2 with the
// diagonals given (zero off the diagonal).
std::unique_ptr<StatModel> Fitted(double eta, double beta, std::vector<std::pair<std::string, double>> gammas = {},
                                  double variance = 1.0) {
  // The caller receives ownership through the unique_ptr; the reference is only a shorthand while
  // the fields are filled.
  auto owned = std::make_unique<StatModel>();
  StatModel& model = *owned;
  model.eta = eta;
  model.beta = beta;
  // The count and the vector are kept the same size, one Covar for each named gamma.
  model.covariateCount = static_cast<int>(gammas.size());
  model.covariates.assign(gammas.size(), Covar{});
  for (std::size_t i = 0; i < gammas.size(); ++i) {
    model.covariates[i].Name() = gammas[i].first;
    model.covariates[i].gamma = gammas[i].second;
  }
  // n counts eta and beta plus one row for each covariate; with three gammas, n = 5. The
  // small-deviation test below reports index 0 as the scale and index 2 + i as covariate i.
  const int n = model.covariateCount + 2;
  model.hessianExternal.SetSize(n);
  model.covariance.SetSize(n);
  for (int i = 0; i < n; ++i) {
    // A unit Hessian diagonal keeps the second-derivative check passing, so only the entry a test
    // changes can fail.
    model.hessianExternal[i][i] = 1.0;
    model.covariance[i][i] = variance;
  }
  return owned;
}

// The cases sit at each bound. A shape of 1e-10 is refused while 0.5 passes, and 150 is refused
// while 100 passes. A scale of exactly 1e-15 is refused while a value just above it passes. The 0,
// 0 row shows that the shape is checked before the scale.
TEST(EstimateChecks, ShapeAndScaleMustLieWithinTheirRanges) {
  const struct {
    double eta, beta;
    EstimateCheck::Failure failure;
  } cases[] = {
      {100, 0.5, EstimateCheck::kPassed},   {100, 100, EstimateCheck::kPassed},
      {100, 0, EstimateCheck::kShape},      {100, 1e-10, EstimateCheck::kShape},
      {100, 150, EstimateCheck::kShape},    {100, std::nan(""), EstimateCheck::kShape},
      {1e-15, 2, EstimateCheck::kScale},    {1.0000001e-15, 2, EstimateCheck::kPassed},
      {1e100, 2, EstimateCheck::kScale},    {0, 0, EstimateCheck::kShape},  // shape first
  };
  for (const auto& c : cases) {
    // The full check and the shape-and-scale step alone must agree on every row, so for these
    // models no later check fails first.
    EXPECT_EQ(CheckEstimates(*Fitted(c.eta, c.beta)).failure, c.failure) << c.eta << " " << c.beta;
    EXPECT_EQ(CheckShapeAndScale(*Fitted(c.eta, c.beta)).failure, c.failure) << c.eta << " " << c.beta;
  }
}

// A shape the check refuses lies at or below 1e-10 or above 100, never
// near 1: the message says what is accepted and suggests no shape of 1.
TEST(EstimateChecks, TheShapeMessageSaysWhatIsCheckedWithoutAHintAtShapeOne) {
  const struct {
    double beta;
    const char* shown;
  } cases[] = {{150, "150"}, {100.5, "100.5"}, {0, "0"}, {1e-10, "1e-10"}, {0.9, "0.9"}};
  // The value is printed in its shortest form (150, 100.5, 1e-10). The in-range 0.9 gets the same
  // text, so the text function itself applies no range test.
  for (const auto& c : cases)
    EXPECT_EQ(ShapeOutOfRangeText(c.beta), std::string("Estimated shape parameter = ") + c.shown +
                                               ".\nThis program can't work with shape <= 1.0e-10 or > 100.\n");
  EXPECT_EQ(ScaleOutOfRangeText(1e-15),
            "Estimated scale parameter(Eta) = 1e-15.\nThis program can't work with scale parameter <= 1.0e-15 or\n"
            ">= 1.0e100. You either have small sample size, inappropriate\ncovariates, or incorrect data.");
}

TEST(EstimateChecks, InfiniteCoefficientsAreListedByName) {
  // Only the infinite gammas, Iron and Tin, are listed, in covariate order and with their sign;
  // the finite Lead is left out.
  const EstimateCheck check = CheckEstimates(*Fitted(100, 2, {{"Iron", -kInf}, {"Lead", -3.5}, {"Tin", kInf}}));
  EXPECT_EQ(check.failure, EstimateCheck::kGamma);
  EXPECT_EQ(check.text,
            "The following estimated gamma parameters are out of range:\n\n  Gamma(Iron) = -inf\n  Gamma(Tin) = inf"
            "You either have small sample size, inappropriate\ncovariates, or incorrect data. Consider removing\n"
            "listed covariates from the model.");
  // A finite gamma on its own passes, so the failure above comes from the infinite entries alone.
  EXPECT_TRUE(CheckEstimates(*Fitted(100, 2, {{"Lead", -3.5}})).Passed());
}

TEST(EstimateChecks, MatricesMustBeFiniteOnAndBelowTheDiagonal) {
  const std::unique_ptr<StatModel> owned = Fitted(100, 2, {{"Iron", 0.5}});
  StatModel& model = *owned;
  // The check still passes with this entry set, so only the diagonal and the part below it are
  // read.
  model.hessianExternal[0][2] = kInf;  // above the diagonal: not looked at
  EXPECT_TRUE(CheckEstimates(model).Passed());
  model.hessianExternal[2][0] = std::nan("");
  // A NaN below the diagonal of the second-derivative matrix gives kSecondDerivatives together
  // with its fixed text.
  EXPECT_EQ(CheckEstimates(model).failure, EstimateCheck::kSecondDerivatives);
  EXPECT_EQ(CheckEstimates(model).text,
            "The second derivatives matrix (Df2) couldn't be calculated.\nYou either have small sample size, "
            "inappropriate covariates,\nor incorrect data.");
  // The Hessian entry is cleared first so that its failure cannot hide the covariance failure
  // tested next.
  model.hessianExternal[2][0] = 0;
  model.covariance[1][1] = -kInf;
  EXPECT_EQ(CheckEstimates(model).failure, EstimateCheck::kInverse);
}

// The bound is inclusive: a variance of exactly 1e-20 on every diagonal entry passes. Below, 1e-21
// at index 0 and 0 at index 3 fail and are named "Scale (eta)" and "Gamma (Lead)", the second
// covariate. Indices 1 and 2 stay at 1.0 and are not listed.
TEST(EstimateChecks, VariancesBelow1e20AreNamed) {
  EXPECT_TRUE(CheckEstimates(*Fitted(100, 2, {{"Iron", 0.5}}, 1e-20)).Passed());
  const std::unique_ptr<StatModel> owned = Fitted(100, 2, {{"Iron", 0.5}, {"Lead", 0.1}});
  StatModel& model = *owned;
  model.covariance[0][0] = 1e-21;
  model.covariance[3][3] = 0;
  const EstimateCheck check = CheckEstimates(model);
  EXPECT_EQ(check.failure, EstimateCheck::kSmallDeviations);
  EXPECT_EQ(check.text,
            "The standard deviations of the following\nestimated parameters are very small:\n\nScale (eta)\n"
            "Gamma (Lead)\n\nThe estimation couldn't be completed.\nYou either have small sample size,\n"
            "inappropriate covariates, or incorrect data.");
}

}  // namespace
