// The estimation and decision-model schemes offscreen: their enable and
// caption rules against the state of the model, and the commands whose
// effect shows without a fitted model.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <gtest/gtest.h>

#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDGSWModVar.h"
#include "corelib/views/CDlgHazardRatio.h"
#include "corelib/views/CViewDecMdlScheme.h"
#include "corelib/views/CViewGeneralScheme.h"
#include "corelib/views/CViewWPHMScheme.h"
#include "corelib/views/tests/SchemeTesting.h"
#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/views/CVis2View.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using namespace scheme_testing;

// A scheme with every command of its template handled: the commands that
// other windows give the schemes (decisions, reports, comparisons) are
// stood in for, so the rules show alone.
template <class Scheme>
class Handled : public Scheme {
 public:
  // An empty handler is added for each of the six ids only where the scheme has none of its own,
  // so the scheme's real handlers are kept.
  Handled() {
    for (unsigned id : {1106u, 1108u, 1123u, 1133u, 1136u, 1139u})
      if (!this->HasCommandHandler(id)) this->OnCommand(id, [] {});
  }
};

// The enabled state of `ids` after a paint.
template <class V>
std::vector<bool> EnabledAfterPaint(V* view, const std::vector<unsigned>& ids) {
  // The enabled states are read after a paint, and every enable test compares them only at that
  // point.
  Paint(*view);
  std::vector<bool> enabled;
  for (unsigned id : ids) enabled.push_back(Enabled(view, id));
  return enabled;
}

// The three model states the enable tests step through: no statistical model, a model with its
// table and variables set, and a model with its parameters estimated.
enum State { kNoStat, kSelected, kEstimated };

// kNoStat leaves the fixture without a statistical model; the other two states install one through
// Stat, marked estimated only for kEstimated.
void SetState(SchemeFixture& f, State state, unsigned char type, int covariates) {
  if (state == kSelected) f.Stat(type, covariates, false);
  if (state == kEstimated) f.Stat(type, covariates, true);
}

// With model type 2 and one covariate, a selected model opens only covariate selection; the
// residual, detail, comparison and transition buttons wait for the estimate.
TEST(CViewWPHMScheme, ButtonsFollowTheEstimate) {
  using W = CViewWPHMScheme;
  const std::vector<unsigned> ids = {W::IDC_SELECT_COVARIATES, W::IDC_RESIDUALS_IN_ORDER, W::IDC_RESIDUAL_SUMMARY,
                                     W::IDC_DETAILS,          W::IDC_COMPARATIVE_REPORT, W::IDC_TRANSITION_MODEL};
  const struct {
    State state;
    std::vector<bool> enabled;
  } cases[] = {
      {kNoStat, {false, false, false, false, false, false}},
      {kSelected, {true, false, false, false, false, false}},
      {kEstimated, {true, true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    SchemeFixture f;
    SetState(f, c.state, 2, 1);
    auto* view = f.Open<Handled<CViewWPHMScheme>>();
    ASSERT_NE(view, nullptr);
    // On failure the state prints as its enumerator number, 0 to 2.
    EXPECT_EQ(EnabledAfterPaint(view, ids), c.enabled) << c.state;
  }
}

TEST(CViewWPHMScheme, TheTransformedResidualsButtonIsSpelledRight) {
  SchemeFixture f;
  SetState(f, kEstimated, 2, 1);
  auto* view = f.Open<Handled<CViewWPHMScheme>>();
  ASSERT_NE(view, nullptr);
  // The & marks the mnemonic letter in the caption.
  EXPECT_EQ(Text(view, CViewWPHMScheme::IDC_RESIDUALS_TRANSFORMED), "Trans&formed Residuals");
}

// The survival display opener is installed first. In the kSelected row both the estimate button
// and the shape-one button are enabled, while stabilized residuals, details, conditional
// reliability and the decision model wait for the estimate.
TEST(CSVWParamEstimationNoCovar, ButtonsFollowTheEstimate) {
  using N = CSVWParamEstimationNoCovar;
  const std::vector<unsigned> ids = {N::IDC_ESTIMATE_SHAPE_SCALE, N::IDC_SHAPE_ONE, N::IDC_RESIDUALS_STABILIZED,
                                     N::IDC_DETAILS, N::IDC_CONDITIONAL_RELIABILITY, N::IDC_DECISION_MODEL};
  const struct {
    State state;
    std::vector<bool> enabled;
  } cases[] = {
      {kNoStat, {false, false, false, false, false, false}},
      {kSelected, {true, true, false, false, false, false}},
      {kEstimated, {true, true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    SchemeFixture f;
    f.SetSurvivalDisplay(true);
    SetState(f, c.state, 1, 0);
    auto* view = f.Open<Handled<CSVWParamEstimationNoCovar>>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(EnabledAfterPaint(view, ids), c.enabled) << c.state;
  }
}

// Both covariate counts give the same two menu items. Only the composite item is grayed, and only
// when there are no covariates; Lags stays available in both cases.
TEST(CViewWPHMScheme, TheCompositeCovariateNeedsACovariate) {
  for (int covariates : {0, 2}) {
    SchemeFixture f;
    f.Stat(2, covariates, true);
    auto* view = f.Open<CViewWPHMScheme>();
    ASSERT_NE(view, nullptr);
    const std::vector<ui::MenuItem> menu = view->DerivedCovariatesMenu();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].text, "&Composite Covariate");
    EXPECT_EQ((menu[0].flags & ui::MenuItem::kGrayed) != 0, covariates == 0);
    EXPECT_EQ(menu[1].text, "&Lags");
    EXPECT_EQ(menu[1].flags & ui::MenuItem::kGrayed, 0u);
  }
}

// Starting from an unestimated beta of 1.7, the command sets beta to 1.0, marks it fixed and
// leaves the parameters unestimated. Cancelling the variables dialog undoes none of this, and the
// model is still saved twice.
TEST(CSVWParamEstimationNoCovar, SettingTheShapeToOneSavesTwiceEvenWhenCancelled) {
  SchemeFixture f;
  StatModel& stat = f.Stat(1, 0, false);
  stat.beta = 1.7;
  auto* view = f.Open<CSVWParamEstimationNoCovar>();
  ASSERT_NE(view, nullptr);
  // The counter is reset after Open, so any saves made while the view opens are not counted.
  f.model.saves = 0;
  uitest::OnModal cancel(CDGSWModVar::IDD, [](QDialog& d) { static_cast<ui::Dialog&>(d).EndDialog(ui::IDCANCEL); });
  view->OnCmdMsg(CSVWParamEstimationNoCovar::IDC_SHAPE_ONE, nullptr);
  EXPECT_TRUE(cancel.Ran());
  EXPECT_EQ(f.model.saves, 2);
  EXPECT_EQ(stat.beta, 1.0);
  EXPECT_EQ(stat.BetaFixed(), 1);
  EXPECT_EQ(stat.ParametersEstimated(), 0);
}

// Eight units each get a B row at age 0 and an EF row at their listed age in both tables, which
// gives eight complete failures and no covariate.
TEST(CSVWParamEstimationNoCovar, AnAcceptedFitMakesTheModelSimpleWeibullWithANewDecisionModel) {
  SchemeFixture f;
  data_testing::TestDataBase db(data_testing::NewTemplateCopy());
  const std::vector<double> ages = {55, 80, 95, 120, 140, 170, 210, 260};
  data_testing::Exec(db,
                     "CREATE TABLE C_Events (Ident TEXT, [Date] DATETIME, WorkingAge DOUBLE, HN DOUBLE, Precedence "
                     "LONG, Event TEXT);");
  data_testing::Exec(db,
                     "CREATE TABLE C_Inspections (Ident TEXT, [Date] DATETIME, WorkingAge DOUBLE, HN DOUBLE, "
                     "Precedence LONG, Event TEXT);");
  for (std::size_t i = 0; i < ages.size(); ++i) {
    const std::string unit = "'U" + std::to_string(i + 1) + "'", age = std::to_string(ages[i]);
    for (const char* table : {"C_Events", "C_Inspections"})
      data_testing::Exec(db, std::string("INSERT INTO ") + table + " VALUES (" + unit + ", '2020-01-01', 0, 1, 1, 'B'), (" +
                                 unit + ", '2021-01-01', " + age + ", 1, 3, 'EF');");
  }
  f.model.SetTALVODBase(&db);
  // The model starts as type 2; after an accepted fit the test expects type 1.
  f.model.SetModelType(2);
  ASSERT_EQ(f.model.ReadInputData(), 1);
  f.model.SetOptModel(std::make_unique<OptModelSW>());
  // The test later expects a cost other than 123, which shows that the fit replaced this decision
  // model.
  f.model.GetOptModel()->SetReplCost(123);  // marks the decision model held before
  auto* view = f.Open<CSVWParamEstimationNoCovar>();
  ASSERT_NE(view, nullptr);
  f.model.saves = 0;

  // The hook names the submodel "A" and presses OK, which accepts the fit.
  uitest::OnModal variables(CDGSWModVar::IDD, [](QDialog& d) {
    ui::SetDlgItemText(&d, CDGSWModVar::IDC_SUBMODEL, "A");
    uitest::ClickButton(&d, ui::IDOK);
  });
  view->OnCmdMsg(CSVWParamEstimationNoCovar::IDC_ESTIMATE_SHAPE_SCALE, nullptr);
  ASSERT_TRUE(variables.Ran());
  const StatModel* stat = f.model.GetStatModel();
  ASSERT_NE(stat, nullptr);
  ASSERT_TRUE(stat->ParametersEstimated());
  EXPECT_EQ(stat->NCov(), 0);
  EXPECT_EQ(stat->failureCount, static_cast<int>(ages.size()));
  // Complete failures of a fleet of units, each history from its own B row
  // at age 0 (the inspections table has no covariate): the maximum-
  // likelihood shape solves 1/b + mean(ln t) = sum t^b ln t / sum t^b, and
  // the scale is (mean t^b)^(1/b).
  const auto score = [&](double b) {
    // Per candidate b: the mean of ln t, the sum of t^b, and the sum of t^b ln t.
    double meanLog = 0, sumPower = 0, sumPowerLog = 0;
    for (const double t : ages) {
      meanLog += std::log(t) / ages.size();
      sumPower += std::pow(t, b);
      sumPowerLog += std::pow(t, b) * std::log(t);
    }
    return 1 / b + meanLog - sumPowerLog / sumPower;
  };
  // Bisection on [0.05, 50]. The score falls as b grows, because the weighted mean of ln t rises,
  // so a positive score at the midpoint moves lo up and a negative one moves hi down. 200 halvings
  // narrow the bracket far below the 0.1 percent tolerance.
  double lo = 0.05, hi = 50;
  for (int i = 0; i < 200; ++i) (score((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
  const double shape = (lo + hi) / 2;
  double meanPower = 0;
  for (const double t : ages) meanPower += std::pow(t, shape) / ages.size();
  // Each estimate must match within 0.1 percent of the expected value.
  EXPECT_NEAR(stat->beta, shape, 1e-3 * shape);
  EXPECT_NEAR(stat->eta, std::pow(meanPower, 1 / shape), 1e-3 * std::pow(meanPower, 1 / shape));
  EXPECT_EQ(f.model.GetModelType(), 1);
  EXPECT_EQ(f.model.GetSubmodelName(), "A");
  ASSERT_NE(f.model.GetOptModel(), nullptr);
  EXPECT_NE(f.model.GetOptModel()->GetReplCost(), 123);
  EXPECT_EQ(f.model.saves, 2);
  // The details report opened.
  EXPECT_NE(dynamic_cast<CVis2View*>(f.model.GetViews().back()), nullptr);
}

// ---- Decision schemes

TEST(CViewDecMdlScheme, ButtonsFollowTheStatisticalAndDecisionModels) {
  using D = CViewDecMdlScheme;
  const std::vector<unsigned> ids = {D::IDC_PARAMETERS,     D::IDC_COST_FUNCTION,      D::IDC_OPTIMAL_POLICY,
                                     D::IDC_HAZARD_SENSITIVITY, D::IDC_COST_SENSITIVITY, D::IDC_SAMPLE_DECISIONS,
                                     D::IDC_COST_COMPARISON};
  // With one covariate and no transition model every button is off. Without covariates the
  // parameters button is on at once, an optimised model enables the rest, and block replacement
  // turns off only the cost comparison.
  const struct {
    int covariates;
    bool optimized;
    AGE_BASED_POLICY policy;
    std::vector<bool> enabled;
  } cases[] = {
      // Covariates without a transition model: nothing to build yet.
      {1, false, PHM_POLICY, {false, false, false, false, false, false, false}},
      {0, false, PHM_POLICY, {true, false, false, false, false, false, false}},
      {0, true, PHM_POLICY, {true, true, true, true, true, true, true}},
      {0, true, BLOCK_REPLACEMENT, {true, true, true, true, true, true, false}},
  };
  for (const auto& c : cases) {
    SchemeFixture f;
    f.Stat(2, c.covariates, true);
    // The plain decision model comes back already optimised, and only its policy is set here.
    if (c.optimized) f.OptimizedPlainDecisionModel().SetAgeBasedPolicy(c.policy);
    auto* view = f.Open<Handled<CViewDecMdlScheme>>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(EnabledAfterPaint(view, ids), c.enabled) << c.covariates << c.optimized << int(c.policy);
  }
}

// Without a decision model only parameters and simple Weibull are on. A nonzero replacement cost
// alone enables the cost function. An optimised model with cost 0 enables policy, samples and
// comparison but not the cost function. Block replacement turns off the comparison.
TEST(CSVWDecisionModelS, ButtonsFollowTheDecisionModel) {
  using D = CSVWDecisionModelS;
  const std::vector<unsigned> ids = {D::IDC_PARAMETERS,   D::IDC_SIMPLE_WEIBULL, D::IDC_COST_FUNCTION,
                                     D::IDC_OPTIMAL_POLICY, D::IDC_SAMPLE_DECISIONS, D::IDC_COST_COMPARISON};
  const struct {
    bool decision, optimized;
    double cost;
    AGE_BASED_POLICY policy;
    std::vector<bool> enabled;
  } cases[] = {
      {false, false, 0, AGE_REPLACEMENT, {true, true, false, false, false, false}},
      // A replacement cost enables the cost function before the model is optimised.
      {true, false, 5, AGE_REPLACEMENT, {true, true, true, false, false, false}},
      {true, true, 0, AGE_REPLACEMENT, {true, true, false, true, true, true}},
      {true, true, 5, BLOCK_REPLACEMENT, {true, true, true, true, true, false}},
  };
  for (const auto& c : cases) {
    SchemeFixture f;
    f.Stat(1, 0, true);
    if (c.decision) {
      OptModel& decision = f.OptimizedPlainDecisionModel();
      // SetBuilt overrides the flags that OptimizedPlainDecisionModel set, so the optimized column
      // of each case decides.
      SetBuilt(decision, true, c.optimized);
      decision.SetReplCost(c.cost);
      decision.SetAgeBasedPolicy(c.policy);
    }
    auto* view = f.Open<Handled<CSVWDecisionModelS>>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(EnabledAfterPaint(view, ids), c.enabled) << c.decision << c.optimized << c.cost << int(c.policy);
  }
}

// The no-model and basic-cost cases share the cost captions. An availability objective changes
// "Cost" to "Availability" in all three captions and keeps the mnemonic letters. Both schemes open
// on the same model and are read through the shared CViewDecMdlScheme ids.
TEST(CViewDecMdlScheme, CaptionsFollowTheObjective) {
  const struct {
    DecModelType objective;  // DMT_NONE: no decision model
    const char* function;
    const char* sensitivity;
    const char* comparison;
  } cases[] = {
      {DMT_NONE, "Cost &Function", "Cost S&ensitivity", "Cost Comp&arison"},
      {DMT_BASIC_COST, "Cost &Function", "Cost S&ensitivity", "Cost Comp&arison"},
      {DMT_BASIC_AVAILABILITY, "Availability &Function", "Availability S&ensitivity", "Availability Comp&arison"},
  };
  for (const auto& c : cases) {
    SchemeFixture f;
    f.Stat(1, 0, true);
    if (c.objective != DMT_NONE) f.OptimizedPlainDecisionModel().SetStrategy(c.objective);
    CViewDecMdlScheme* phm = f.Open<CViewDecMdlScheme>();
    CViewDecMdlScheme* simple = f.Open<CSVWDecisionModelS>();
    for (CViewDecMdlScheme* view : {phm, simple}) {
      ASSERT_NE(view, nullptr);
      Paint(*view);
      EXPECT_EQ(Text(view, CViewDecMdlScheme::IDC_COST_FUNCTION), c.function);
      EXPECT_EQ(Text(view, CViewDecMdlScheme::IDC_COST_SENSITIVITY), c.sensitivity);
      EXPECT_EQ(Text(view, CViewDecMdlScheme::IDC_COST_COMPARISON), c.comparison);
    }
  }
}

TEST(CViewDecMdlScheme, SensitivityOfACostAndAvailabilityModelAsksForTheRatioFirst) {
  SchemeFixture f;
  f.Stat(1, 0, true);
  OptModel& decision = f.OptimizedPlainDecisionModel();
  decision.SetStrategy(DMT_COST_AND_AVAILABILITY);
  auto* view = f.Open<CViewDecMdlScheme>();
  ASSERT_NE(view, nullptr);
  Paint(*view);
  // The number of views before the commands; cancelling the ratio dialog must add none.
  const std::size_t views = f.model.GetViews().size();
  // Unary + promotes each enumerator to an integer, so the braced list deduces one element type.
  for (unsigned id : {+CViewDecMdlScheme::IDC_HAZARD_SENSITIVITY, +CViewDecMdlScheme::IDC_COST_SENSITIVITY}) {
    uitest::OnModal ratio(CDlgHazardRatio::IDD,
                          [](QDialog& d) { static_cast<ui::Dialog&>(d).EndDialog(ui::IDCANCEL); });
    view->OnCmdMsg(id, nullptr);
    EXPECT_TRUE(ratio.Ran()) << id;
    EXPECT_EQ(f.model.GetViews().size(), views) << id;  // cancelled: nothing drawn
  }
}

// With type 2 and one unestimated covariate, 1101 and 1152 are enabled and 1106 is not, although
// Handled gives 1106 a handler. After FillSlots, the modelling command must open exactly the
// modelling slot view.
TEST(CViewGeneralScheme, LeadsToDataPreparationModellingAndDecisions) {
  SchemeFixture f;
  f.Stat(2, 1, false);
  auto* view = f.Open<Handled<CViewGeneralScheme>>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(EnabledAfterPaint(view, {1101, 1152, 1106}), (std::vector<bool>{true, true, false}));
  // A second paint, whose recording must hold exactly two polygon calls.
  const auto polygons = Calls(Paint(*view), draw::Recording::Op::Polygon);
  EXPECT_EQ(polygons.size(), 2u);  // the two arrows
  f.FillSlots();
  view->OnCmdMsg(CSchemeGeneral::IDC_MODELING, nullptr);
  EXPECT_EQ(f.OpenedSlots(), (std::vector<std::string>{"modelling"}));
}

}  // namespace
