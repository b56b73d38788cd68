// The pages of the decision models in the model document's report view,
// offscreen: the cost-analysis pages with their cost-function graph, the
// cost sensitivity page and the plain Weibull model's sensitivity and
// conditional reliability pages each print as one PDF page.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/PdfFiles.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/testing/AppFixture.h"
#include "plotlib/Vis2Tools.h"

// Builds a proportional hazards decision model on a statistical model with the covariate Iron, and
// a plain Weibull age policy on a model without covariates, then asks each for its report pages.
// Each page is wrapped alone in a view of the document and printed to PDF. Both the view's page
// count and the file's page count must then be one.
TEST(DecisionReportViews, DecisionPagesPrintToPdf) {
  uitest::AppFixture app;
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  TALVOModelFromDao document;
  document.SetModelName("Pumps");

  auto stat = decision_testing::MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.1}}, 80);
  auto ph = decision_testing::MakeDecisionModel(*stat, 1, 9, 5);
  ph->SetTexts("Fleet A", "Pumps", "bearings", "days", "EUR");
  ASSERT_TRUE(ph->Create());
  auto weibull = decision_testing::MakeStatModel(100, 2.5, {}, 100);
  OptModelSW sw;
  decision_testing::SetUpAgePolicy(sw, *weibull, 1, 9);
  sw.SetTexts("Fleet A", "Pumps", "bearings", "days", "EUR");
  ASSERT_TRUE(sw.Create());
  // Working age 40 and observation interval 30 feed only the conditional reliability page.
  DispSurvivalDescriptor survival;
  survival.workingAge = 40;
  survival.observationInterval = 30;

  // Each case keeps its name so that a failed assertion says which report it was.
  struct Case {
    std::string name;
    std::unique_ptr<Vis2Tools> page;
  };
  std::vector<Case> cases;
  cases.push_back({"costs-phm", ph->ReportFI(draw::Size(5000, 3500))});
  cases.push_back({"costs-weibull", sw.ReportFI(draw::Size(5000, 3500))});
  cases.push_back({"cost-sensitivity", ph->ReportSensitivityCost(HRT_NONE)});
  cases.push_back({"sensitivity-weibull", sw.ReportSensitivity(HRT_NONE)});
  cases.push_back({"cost-sensitivity-weibull", sw.ReportSensitivityCost(HRT_NONE)});
  cases.push_back({"reliability-weibull", sw.ReportCndReliability4SW(survival, 0, nullptr, nullptr, nullptr)});
  cases.push_back({"density-weibull", sw.ReportCndDensity4SW(40, "days", nullptr, nullptr, nullptr)});
  for (Case& c : cases) {
    // The null check has to come before the move below, which leaves c.page empty.
    ASSERT_NE(c.page, nullptr) << c.name;
    // With one page per view, a count above one means this page alone spread over several PDF
    // pages.
    std::vector<std::unique_ptr<Vis2Tools>> pages;
    pages.push_back(std::move(c.page));
    CVis2View* view = document.MakeVis2View(nullptr, std::move(pages));
    ASSERT_NE(view, nullptr) << c.name;
    const std::string pdf = NewPdf("decision-" + c.name);
    ASSERT_TRUE(view->PrintToPdf(pdf)) << c.name;
    EXPECT_EQ(view->GetPageCount(), 1) << c.name;
    EXPECT_EQ(PdfPages(pdf), 1) << c.name;
  }
  // MakeVis2View hands back raw pointers that the loop never deletes; the views are closed through
  // the document once every case has run.
  document.CloseViews();
}

