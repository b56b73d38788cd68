// The reports of the statistical models in the model document's report
// view, offscreen: each one opens as pages and prints one PDF page per
// drawing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/decision/SurvivalReports.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/DispMatrixDescriptor.h"
#include "corelib/stat/tests/StatReportSupport.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/PdfFiles.h"
#include "platform/ui/testing/AppFixture.h"

using namespace report_testing;

namespace {

using Pages = std::vector<std::unique_ptr<Vis2Tools>>;

// Wraps a single report page in the page list a report view takes, so that the one-page cases
// share a type with the reports that return many pages.
Pages One(std::unique_ptr<Vis2Tools> page) {
  Pages pages;
  pages.push_back(std::move(page));
  return pages;
}

}  // namespace

// Each case turns one report call into pages and hands them to a report view of the document. The
// view prints them to a PDF, and the test checks that the list size, the view's page count and the
// PDF's page count all equal the expected number.
TEST(StatReportViews, EveryReportPrintsItsPagesToPdf) {
  uitest::AppFixture app;
  TALVOModelFromDao document;
  document.SetModelName("Pumps");

  // The fitted model has two covariates and three residual rows, with residualCount kept equal to
  // the number of rows, and it feeds both the estimation report and the residual report.
  auto model = FittedModel(500, 1.5, {{"Iron", 0.6}, {"Lead", -0.1}}, {40, 0.2, 0.2, 0.1});
  model->residuals = {{0.5, 0.25, 0, 0, 100, 0}, {2.0, 0.6, 0, 0, 1, 1}, {0.1, 1.1, 0, 0, 100, 2}};
  model->residualCount = 3;
  auto weibull = FittedModel(1000, 2, {}, {50, 0.5});

  std::vector<std::unique_ptr<StatModel>> submodels;
  std::vector<StatModel*> list;
  // Builds twelve estimated submodels, each with twenty coefficients and 22 errors (the two
  // starting values plus one per coefficient), and gives them objectives 100 to 111; the
  // comparative case expects 12 pages for these 12 submodels.
  for (int i = 0; i < 12; ++i) {
    std::vector<Coefficient> coefficients;
    std::vector<double> errors = {10, 0.5};
    for (int k = 0; k < 20; ++k) {
      coefficients.push_back({"z" + std::to_string(k), 0.1});
      errors.push_back(0.05);
    }
    submodels.push_back(EstimatedModel(100, 2, coefficients, errors));
    submodels.back()->objective = 100 + i;
    list.push_back(submodels.back().get());
  }

  TwoCovariateModel two({0, 2, 4, 4.5});
  two.covariates[0].Name() = "x";
  two.covariates[1].Name() = "y";
  // A matrix descriptor over the two-covariate model with a {2, 2} split, showing covariate 0; the
  // matrix case expects four pages from it.
  DispMatrixDescriptor matrix;
  matrix.SetModel(&two.model, {2, 2});
  matrix.displayCovariate = 0;
  matrix.ignored[0] = 0;
  matrix.observationInterval = 2;

  auto still = decision_testing::MakeStatModel(100, 2, {{"c0", {0, 10}, 0.05}}, 40);
  DispSurvivalDescriptor survival;
  survival.SetModel(&still->GetTransitionModel());
  survival.ignored = {false};
  survival.fromBand = {0};
  survival.workingAge = 10;
  survival.observationInterval = 20;
  survival.maintenanceInterval = 5000;
  // The survival, reliability and density cases all use this one transition model. The life and
  // density records are passed by address to the last two cases.
  SurvivalReports reports(still->GetTransitionModel());
  SurvivalReports::RemainingLifeRecord life;
  life.first = 400;
  SurvivalReports::DensityRecord density;

  struct Case {
    std::string name;
    Pages pages;
    size_t expected;
  };
  std::vector<Case> cases;
  cases.push_back({"estimation", One(model->Report("Fleet A", "Pumps", "bearings")), 1});
  cases.push_back({"weibull", One(weibull->Report("Fleet A", "Pumps", "bearings")), 1});
  cases.push_back({"residuals", One(model->ReportResiduals(3, "Fleet A", "Pumps", "bearings")), 1});
  cases.push_back({"comparative", StatModel::ComparativeReport("Fleet A", "Pumps", "bearings", list.data(), 12,
                                                               draw::Size(7000, 10000)),
                   12});
  cases.push_back({"matrix", two.model.MatrixReport(matrix, "Fleet A", "Pumps", "bearings", "days", draw::Size(7500, 3000)),
                   4});
  cases.push_back({"survival", One(reports.SurvivalReport(survival, "Fleet A", "Pumps", "bearings", "days", true, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr)),
                   1});
  cases.push_back({"reliability", One(reports.SurvivalReport(survival, "Fleet A", "Pumps", "bearings", "days", false,
                                                             &life, nullptr, nullptr, nullptr, &density)),
                   1});
  cases.push_back({"density", One(reports.CndDensityFunReport("Fleet A", "Pumps", "bearings", "days", survival, density,
                                                              life, nullptr, nullptr, nullptr)),
                   1});
  // The case's pages are moved into the view, so the size and null checks have to run before
  // MakeVis2View takes them.
  for (Case& c : cases) {
    ASSERT_EQ(c.pages.size(), c.expected) << c.name;
    for (const auto& page : c.pages) ASSERT_NE(page, nullptr) << c.name;
    CVis2View* view = document.MakeVis2View(nullptr, std::move(c.pages));
    ASSERT_NE(view, nullptr) << c.name;
    const std::string pdf = NewPdf("statreport-" + c.name);
    ASSERT_TRUE(view->PrintToPdf(pdf)) << c.name;
    EXPECT_EQ(view->GetPageCount(), static_cast<int>(c.expected)) << c.name;
    EXPECT_EQ(PdfPages(pdf), static_cast<int>(c.expected)) << c.name;
  }
  // Closes the report views that the loop opened on the document.
  document.CloseViews();
}
