// The incomplete-data wizard driven page by page, as the user would, over
// a modelling database of a simulated fleet.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/stat/StatModelDialogs.h"
#include "corelib/stat/tests/SimulatedFleet.h"
#include "corelib/views/CPage1ModVar.h"
#include "corelib/views/CPage2Groups.h"
#include "corelib/views/CPage3TimeInt.h"
#include "corelib/views/CovariateLists.h"
#include "platform/sys/Prompter.h"
#include "corelib/views/CVis2View.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using namespace dialog_testing;

const std::vector<double> kTruth = {60, 1.8, 0.08};  // eta, beta, gamma

// A model document of type 3 over a modelling database whose events and
// inspections hold a simulated fleet of the covariate Fe.
struct Fixture {
  Fixture() {
    facade->GetDaoDatabase()->BeginTrans();
    histtest::Execute(*facade, fleet_testing::Statements(fleet_testing::Simulate(150, kTruth, 0.03, 0.02, 7)));
    facade->GetDaoDatabase()->CommitTrans();
    EXPECT_TRUE(facade->CreateModelTables(kPHMIncomplete));
    document.SetModelName("Pumps");
    document.SetSubmodelName("Base", " ");
    document.SetDataBase(facade.get());
    document.SetModelType(kPHMIncomplete);
    document.SetStatModel(std::make_unique<StatModel>());
    model = document.GetStatModel();
  }
  std::unique_ptr<histtest::HistDataBase> facade = histtest::NewFacade({}, {"Fe"});
  TALVOModel document;
  StatModel* model = nullptr;
};

ui::PropertySheet& SheetOf(QDialog& up) { return dynamic_cast<ui::PropertySheet&>(up); }

// The page 1 steps every run takes: Fe chosen, a new submodel named.
void ChooseFe(ui::PropertySheet& sheet) {
  QWidget* page = sheet.GetActivePage();
  ASSERT_EQ(Items(page, CovariateLists::IDC_UNSELECTED), std::vector<std::string>{"Fe"});
  SelectRow(page, CovariateLists::IDC_UNSELECTED, 0, true);
  TypeInCombo(page, CPage1ModVar::IDC_SUBMODEL, "hidden bands");
  uitest::ClickButton(page, CPage1ModVar::IDC_NEXT);
}

class Ordinary : public OrdinaryEstimation {
 public:
  int EstimateParameters() override { return ++calls; }
  int calls = 0;
};

}  // namespace

// Page 1 chooses Fe; page 2 refuses falling limits and takes 0 and 10;
// page 3 refuses five intervals and a maintenance interval out of range,
// then finishes without one.  The estimate lies near the simulated
// parameters, the decision model is made, and the residuals follow.
TEST(IncompleteDataWizard, RunsPageByPageToAFittedModelWithResiduals) {
  Fixture f;
  StatModel& m = *f.model;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  std::vector<std::string> shown;
  const uitest::OnModal wizard(CPage1ModVar::IDD, [&](QDialog& up) {
    ui::PropertySheet& sheet = SheetOf(up);
    ChooseFe(sheet);
    QWidget* page = sheet.GetActivePage();
    ASSERT_EQ(dynamic_cast<CPage2Groups*>(page) != nullptr, true);
    EXPECT_EQ(m.VariablesDefined(), 1);
    ui::SetDlgItemText(page, CPage2Groups::IDC_LIMITS, "0\r\n10\r\n5\r\n12");
    uitest::ClickButton(page, CPage2Groups::IDC_NEXT);
    ASSERT_EQ(sheet.GetActivePage(), page);
    shown.push_back(prompter.last());
    ui::SetDlgItemText(page, CPage2Groups::IDC_LIMITS, "0\r\n10");
    uitest::ClickButton(page, CPage2Groups::IDC_NEXT);

    page = sheet.GetActivePage();
    ASSERT_EQ(dynamic_cast<CPage3TimeInt*>(page) != nullptr, true);
    ui::SetDlgItemText(page, CPage3TimeInt::IDC_BOUNDS, "0\r\n10\r\n20\r\n30\r\n40");
    uitest::ClickButton(page, CPage3TimeInt::IDC_FINISH);
    shown.push_back(prompter.last());
    ui::SetDlgItemText(page, CPage3TimeInt::IDC_BOUNDS, "0");
    uitest::ClickButton(page, CPage3TimeInt::IDC_MAINTENANCE);
    ui::SetDlgItemText(page, CPage3TimeInt::IDC_INTERVAL, "0.01");
    uitest::ClickButton(page, CPage3TimeInt::IDC_FINISH);
    shown.push_back(prompter.last());
    ASSERT_EQ(sheet.GetActivePage(), page);
    uitest::ClickButton(page, CPage3TimeInt::IDC_MAINTENANCE);
    prompter.answer(sys::IDNO);  // at the fifth outer pass: take the result
    uitest::ClickButton(page, CPage3TimeInt::IDC_FINISH);
  });
  ASSERT_EQ(m.SelectVariables4IncompRec(nullptr), 1) << prompter.last();
  ASSERT_TRUE(wizard.Ran());

  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].rfind("Value # 3 (5) is not increasing\r\n", 0), 0u) << shown[0];
  EXPECT_EQ(shown[1], "Maximum number of time intervals is 4");
  const double tbar = m.meanHistoryLength;
  EXPECT_EQ(shown[2], sys::strprintf("Regular Maintenance Interval must be between\n(%lg, %lg)", tbar / 200, 6 * tbar));

  EXPECT_EQ(f.document.GetSubmodelName(), "hidden bands");
  EXPECT_EQ(m.NCov(), 1);
  EXPECT_EQ(m.covariates[0].NBands(), 2);
  EXPECT_EQ(m.maintenanceIntervalGiven, 0);
  EXPECT_EQ(m.maintenanceInterval, 100 * tbar);
  EXPECT_EQ(m.ParametersEstimated(), 1);
  EXPECT_EQ(m.FqMatrixEstimated(), 1);
  const double estimate[] = {m.eta, m.beta, m.covariates[0].gamma};
  for (int i = 0; i < 3; ++i)
    EXPECT_LT(std::fabs(estimate[i] - kTruth[i]), 3 * std::sqrt(m.covariance[i][i])) << i << ": " << estimate[i];

  // The decision model starts from band 0 after maintenance.
  auto* decision = dynamic_cast<OptModelPH*>(f.document.GetOptModel());
  ASSERT_NE(decision, nullptr);
  EXPECT_EQ(decision->GetStateMaintPnt()->Depth(), 1);
  EXPECT_EQ((*decision->GetStateMaintPnt())[0], 0);

  // The estimation report opens in a report window of the document, as its
  // drawing and as its page.
  CVis2View* report = nullptr;
  for (ui::View* view : f.document.GetViews())
    if (auto* v = dynamic_cast<CVis2View*>(view)) report = v;
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->IsPagesMode());
  EXPECT_EQ(report->GetPageCount(), 1);
  EXPECT_EQ(m.residualTableName, "");

  ASSERT_TRUE(m.Residuals());
  EXPECT_GT(m.residualCount, 140);
}

// Cancel on page 3 puts back the variables that page 1 defined and the
// document's submodel; no covariate chosen hands the model to the view's
// ordinary estimation.
TEST(IncompleteDataWizard, CancelPutsBackTheModelAndNoCovariateEstimatesInTheOrdinaryWay) {
  Fixture f;
  StatModel& m = *f.model;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  {
    const uitest::OnModal wizard(CPage1ModVar::IDD, [&](QDialog& up) {
      ui::PropertySheet& sheet = SheetOf(up);
      ChooseFe(sheet);
      uitest::ClickButton(sheet.GetActivePage(), CPage2Groups::IDC_NEXT);
      ASSERT_EQ(dynamic_cast<CPage3TimeInt*>(sheet.GetActivePage()) != nullptr, true);
      EXPECT_EQ(m.NCov(), 1);
      uitest::ClickButton(sheet.GetActivePage(), CPage3TimeInt::IDC_CANCEL);
    });
    EXPECT_EQ(m.SelectVariables4IncompRec(nullptr), 0);
  }
  EXPECT_EQ(m.NCov(), 0);
  EXPECT_EQ(m.VariablesDefined(), 0);
  EXPECT_EQ(f.document.GetSubmodelName(), "Base");
  EXPECT_FALSE(f.document.GetCovariatesFlag());

  Ordinary view;
  {
    const uitest::OnModal wizard(CPage1ModVar::IDD, [&](QDialog& up) {
      uitest::ClickButton(SheetOf(up).GetActivePage(), CPage1ModVar::IDC_NEXT);
    });
    EXPECT_EQ(m.SelectVariables4IncompRec(&view), 1);
  }
  EXPECT_EQ(view.calls, 1);
  EXPECT_EQ(m.NCov(), 0);
  EXPECT_EQ(m.VariablesDefined(), 1);
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{});
}
