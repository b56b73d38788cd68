// The multi-unit decision report on an SQLite decision database: the
// units' decisions written into Decisions, the units dropped with their
// reasons, the pages of the report view and their PDF, the batch run and
// the summary pages of an integrated model.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/decision/DecReport.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/ReportViewDrawing.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/FansModel.h"
#include "corelib/views/tests/PdfFiles.h"
#include "corelib/views/tests/PumpsModel.h"
#include "platform/db/Statement.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/testing/AppFixture.h"
#include "plotlib/Vis2Report.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"

namespace {

using histtest::Rows;

constexpr int kAllParts = DecReport::kDecision | DecReport::kFailureRisk | DecReport::kConditionalDistribution |
                          DecReport::kConditionalDensity;

// A plain Weibull model "Fans" (eta 100, beta 3, replacement 1, extra
// failure cost 9) stored for every unit of a decision database.  Units W1
// (renewed at 100, suspended at 120: last history 20 long), W2 (its
// Decisions row has no history), W3 (last history 30 long) and W4 (no
// inspections, last history 10 long) have events; all but W4 have
// inspections.
struct Fixture {
  uitest::AppFixture app;
  data_testing::Prompts prompts;
  data_testing::TestDataBase db{data_testing::NewTemplateCopy("TLTemplD.dbq")};
  Fixture() {
    data_testing::Exec(db,
                       "DELETE FROM Events; INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
                       "('W1', 43466, 0, 'B'), ('W1', 43800, 100, 'EF'), ('W1', 43831, 100, 'B'), "
                       "('W1', 43851, 120, 'ES'), ('W2', 43466, 0, 'B'), ('W2', 43500, 30, 'ES'), "
                       "('W3', 43466, 0, 'B'), ('W3', 43496, 30, 'ES'), ('W4', 43466, 0, 'B'), "
                       "('W4', 43476, 10, 'ES');"
                       "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('W1', 43851, 120), "
                       "('W2', 43500, 30), ('W3', 43496, 30);");
    fans_model::Store(db);
    histtest::Execute(db, {"INSERT INTO Decisions (UnitName, ModelName, UnitWorkingAge, HistoryWorkingAge) "
                           "VALUES ('W2', 'Fans', 0, 0)",
                           "INSERT INTO Decisions (UnitName, ModelName, UnitWorkingAge, HistoryWorkingAge) "
                           "VALUES ('W4', 'Fans', 10, 10)"});
  }
  ~Fixture() {
    if (auto* model = dynamic_cast<TALVOModel*>(db.Model())) model->CloseViews();
  }
};

// The label/value rows of every two-column text table of the page shown.
std::vector<std::pair<std::string, std::string>> ShownRows(const CVis2ViewMultiReport& view) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (Vis2TextTable* t : decision_testing::FindAll<Vis2TextTable>(view.ShownPage()))
    if (t->Columns() == 2)
      for (int r = 0; r < t->Rows(); ++r)
        rows.emplace_back(decision_testing::CellText(*t, 0, r), decision_testing::CellText(*t, 1, r));
  return rows;
}

// The (age or interval, probability) of every "Probability of Failure in"
// row shown, in order.
std::vector<std::pair<double, double>> FailurePoints(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::vector<std::pair<double, double>> points;
  for (const auto& [label, value] : rows) {
    double age = 0;
    if (std::sscanf(label.c_str(), "  Probability of Failure in (%lf)", &age) == 1 && value != "N/A")
      points.emplace_back(age, std::stod(value));
  }
  return points;
}

// The bounds of an equal-tails interval shown ("80%", ...).
std::pair<double, double> EqualTails(const std::vector<std::pair<std::string, std::string>>& rows,
                                     const std::string& level) {
  double lower = -1, upper = -1;
  for (const auto& [label, value] : rows)
    if (label == "  Equal Tails (" + level + ")") std::sscanf(value.c_str(), "[%lf, %lf]", &lower, &upper);
  return {lower, upper};
}

// Every text of a drawing, also those of the columns a report holds.
void AllTexts(Vis2* element, std::vector<std::string>& texts) {
  if (auto* text = dynamic_cast<Vis2Text*>(element)) texts.push_back(text->GetText());
  if (auto* table = dynamic_cast<Vis2TextTable*>(element)) {
    for (int r = 0; r < table->Rows(); ++r)
      for (int c = 0; c < table->Columns(); ++c) texts.push_back(decision_testing::CellText(*table, c, r));
    return;
  }
  if (auto* report = dynamic_cast<Vis2Report*>(element))
    for (Vis2Column* column : report->Columns()) AllTexts(column, texts);
  if (auto* set = dynamic_cast<Vis2Set*>(element))
    for (int i = 0; i < set->GetCount(); ++i) AllTexts((*set)[i], texts);
}

// The heading counters "p / n (Total: k / t)" of each page in page order,
// read from its graph and its full report: {p, n, k, t}; {0, 0, 0, 0} for a
// page without counters, {-1, -1, -1, -1} for one whose counters disagree.
std::vector<std::array<int, 4>> PageCounters(TLDataBase0& db) {
  std::vector<std::array<int, 4>> pages;
  CVis2ViewMultiReport* view = db.GetMultiReportView();
  if (view == nullptr) return pages;
  for (int page = 0; page < db.GetNumberOfPages(); ++page) {
    db.GoToReportPage(page);
    std::vector<std::string> texts;
    for (int form = 0; form < 2; ++form) {  // one form, then the other
      AllTexts(view->ShownPage(), texts);
      view->OnCmdMsg(reportview::kViewFullReport, nullptr);
    }
    std::array<int, 4> counters{};
    for (const std::string& text : texts) {
      const size_t total = text.find("(Total: ");
      if (total == std::string::npos) continue;
      const size_t colon = text.rfind(": ", total);
      std::array<int, 4> found{};
      if (colon == std::string::npos ||
          std::sscanf(text.c_str() + colon + 2, "%d / %d (Total: %d / %d)", &found[0], &found[1], &found[2],
                      &found[3]) != 4 ||
          (counters != std::array<int, 4>{} && counters != found))
        counters = {-1, -1, -1, -1};
      else
        counters = found;
    }
    pages.push_back(counters);
  }
  db.GoToReportPage(0);
  return pages;
}

// The root of f(s) = target for an increasing f on [a, b], by bisection.
template <class F>
double Solve(F f, double target, double a, double b) {
  for (int i = 0; i < 200; ++i) {
    const double m = (a + b) / 2;
    (f(m) < target ? a : b) = m;
  }
  return (a + b) / 2;
}

}  // namespace

TEST(DecisionReportView, UnitsOfAPlainModelWithTheirDecisionsAndRisks) {
  Fixture f;
  EXPECT_EQ(f.db.GetMultiReportView(), nullptr);
  EXPECT_EQ(f.db.GetPageNumber(), -1);
  EXPECT_EQ(f.db.GetNumberOfPages(), -1);
  f.db.GoToNextPage();  // no view: nothing happens

  f.prompts.prompter.answer(sys::IDNO);  // keep W2's row
  std::vector<std::string> units{"W1", "W2", "W3", "W4"}, models(4, "Fans");
  ASSERT_EQ(f.db.MakeReportOnDecisionView(units, models, false, true, nullptr,
                                          DecReport::kDecision | DecReport::kFailureRisk),
            TLDataBase0::kReportDone);
  EXPECT_EQ(units, (std::vector<std::string>{"W1", "W1", "W3", "W3", "W4", "W4"}));
  EXPECT_EQ(models, std::vector<std::string>(6, "Fans"));
  EXPECT_EQ(f.prompts.texts(),
            std::vector<std::string>{"There is no history for W2 of model Fans. The record in the Decisions table "
                                     "will be deleted.\nthe record will be deleted if YES is selected"});

  // The decisions of W1, W3 and W4 (the plain Weibull model decides from
  // the events alone, without inspections); W2's row kept.
  const double tStar = fans_model::OptimalAge();
  const std::vector<std::string> rows =
      Rows(f.db, "SELECT UnitName, HistoryWorkingAge, Decision, CurrentStatus FROM Decisions ORDER BY UnitName");
  EXPECT_EQ(rows, (std::vector<std::string>{"W1;20;Don't intervene.;Suspended", "W2;0;;",
                                            "W3;30;Don't intervene.;Suspended", "W4;10;Don't intervene.;Suspended"}));
  const std::vector<std::string> times =
      Rows(f.db, "SELECT TimeToReplace FROM Decisions WHERE UnitName IN ('W1', 'W3', 'W4') ORDER BY UnitName");
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(std::stod(times[0]), tStar - 20, 1e-3 * tStar);
  EXPECT_NEAR(std::stod(times[1]), tStar - 30, 1e-3 * tStar);
  EXPECT_NEAR(std::stod(times[2]), tStar - 10, 1e-3 * tStar);
  // The stored inspection interval was below MTTF / 200: MTTF / 200 is
  // written back and used by the risk pages.
  const std::vector<std::string> interval = Rows(f.db, "SELECT InspectionInterval FROM DecModels WHERE Model = 'Fans'");
  ASSERT_EQ(interval.size(), 1u);
  EXPECT_NEAR(std::stod(interval[0]), 100 * std::tgamma(4.0 / 3) / 200, 1e-6);

  CVis2ViewMultiReport* view = f.db.GetMultiReportView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(f.db.GetNumberOfPages(), 6);
  // W1's pages were made while W2 still counted: every page counts the six
  // pages made.
  EXPECT_EQ(PageCounters(f.db), (std::vector<std::array<int, 4>>{{1, 2, 1, 6}, {2, 2, 2, 6}, {1, 2, 3, 6},
                                                                 {2, 2, 4, 6}, {1, 2, 5, 6}, {2, 2, 6, 6}}));
  EXPECT_EQ(view->GetParentFrame()->GetWindowText(), "W1 <<Fans>>");
  f.db.GoToLastPage();
  EXPECT_EQ(f.db.GetPageNumber(), 5);
  f.db.GoToReportPage(1);
  EXPECT_EQ(f.db.GetPageNumber(), 1);
  f.db.GoToPrevPage();
  EXPECT_EQ(f.db.GetPageNumber(), 0);

  const std::string pdf = NewPdf("decisionreport");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), 6);
}

TEST(DecisionReportView, ConditionalReliabilityAndDensityPagesOfAPlainModel) {
  Fixture f;
  std::vector<std::string> units{"W1", "W3"}, models(2, "Fans");
  // The density alone is no part: only the decisions.
  ASSERT_EQ(f.db.MakeReportOnDecisionView(units, models, false, true, nullptr, DecReport::kConditionalDensity),
            TLDataBase0::kReportDone);
  EXPECT_EQ(units, (std::vector<std::string>{"W1", "W3"}));
  dynamic_cast<TALVOModel&>(*f.db.Model()).CloseViews();  // the page members act on the first view
  units = {"W1", "W3"};
  models.assign(2, "Fans");
  ASSERT_EQ(f.db.MakeReportOnDecisionView(units, models, false, true, nullptr,
                                          DecReport::kConditionalDistribution | DecReport::kConditionalDensity),
            TLDataBase0::kReportDone);
  EXPECT_EQ(units, (std::vector<std::string>{"W1", "W1", "W1", "W3", "W3", "W3"}));
  CVis2ViewMultiReport* view = f.db.GetMultiReportView();
  ASSERT_NE(view, nullptr);
  const std::string pdf = NewPdf("conditionalreport");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(f.db.GetNumberOfPages(), 6);
  EXPECT_GE(PdfPages(pdf), 6);
  EXPECT_TRUE(f.prompts.texts().empty());
}

TEST(DecisionReportView, BatchRunsWriteOneDecisionOrSayWhyNot) {
  Fixture f;
  std::vector<std::string> units{"W3"}, models{"Fans"};
  EXPECT_EQ(f.db.MakeReportOnDecisionView(units, models, true, true, nullptr, 1), TLDataBase0::kReportDone);
  EXPECT_EQ(f.db.GetMultiReportView(), nullptr);
  EXPECT_EQ(Rows(f.db, "SELECT HistoryWorkingAge FROM Decisions WHERE UnitName = 'W3'"),
            std::vector<std::string>{"30"});

  const struct {
    const char* unit;
    const char* model;
    int result;
  } cases[] = {{"W4", "Fans", TLDataBase0::kReportDone},  // from its events
               {"W2", "Fans", TLDataBase0::kNoHistory},
               {"W9", "Pumps", TLDataBase0::kNoDecisionModel}};
  for (const auto& c : cases) {
    std::vector<std::string> u{c.unit}, m{c.model};
    EXPECT_EQ(f.db.MakeReportOnDecisionView(u, m, true, true, nullptr, 1), c.result) << c.unit;
  }
  EXPECT_EQ(f.prompts.texts().back(), "Thers is no decision model (Pumps) for the W9");
  EXPECT_EQ(f.db.GetMultiReportView(), nullptr);
  // A unit without inspections under a model that reads them keeps the
  // decision it had; the report that has nothing left to show names it.
  pumps_model::Store(f.db);
  data_testing::Exec(f.db, "INSERT INTO Decisions (UnitName, ModelName, Decision, UnitWorkingAge, HistoryWorkingAge) "
                           "VALUES ('W4', 'Pumps', 'earlier', 7, 7);");
  std::vector<std::string> b{"W4"}, p{"Pumps"};
  EXPECT_EQ(f.db.MakeReportOnDecisionView(b, p, true, true, nullptr, 1), TLDataBase0::kNoInspections);
  f.prompts.prompter.clear();
  std::vector<std::string> u{"W4"}, m{"Pumps"};
  EXPECT_EQ(f.db.MakeReportOnDecisionView(u, m, false, true, nullptr, 1), TLDataBase0::kNoReportPage);
  EXPECT_TRUE(u.empty());
  EXPECT_EQ(f.prompts.texts(), std::vector<std::string>{"No decision was made for these units, which keep their rows "
                                                        "of Decisions:\nNo inspections, which model Pumps needs: W4"});
  EXPECT_EQ(Rows(f.db, "SELECT Decision FROM Decisions WHERE UnitName = 'W4' AND ModelName = 'Pumps'"),
            std::vector<std::string>{"earlier"});
  // Inspection tables that cannot be made ready stop the report, which
  // says so.
  data_testing::Exec(f.db, "DROP TABLE Inspections;");
  std::vector<std::string> u1{"W1"}, m1{"Fans"};
  EXPECT_EQ(f.db.MakeReportOnDecisionView(u1, m1, false, true, nullptr, 1), TLDataBase0::kInspectionsNotReady);
  EXPECT_EQ(f.prompts.texts().back(), "The inspection tables could not be made ready, so no decision report was made.");
}

TEST(DecisionReportView, AnIntegratedModelSummarisesItsModelsThreeToAPage) {
  Fixture f;
  data_testing::Exec(f.db, "INSERT INTO DecIntegratedModels (IntegratedModelName, ModelName, SubmodelName) VALUES "
                           "('Plant', 'Fans', 'S1'), ('Plant', 'Fans', 'S2'), ('Plant', 'Fans', 'S3'), "
                           "('Plant', 'Fans', 'S4');");
  std::vector<std::string> units{"W1"}, models{"((Plant))"};
  ASSERT_EQ(f.db.MakeReportOnDecisionView(units, models, false, true, nullptr, 1), TLDataBase0::kReportDone);
  EXPECT_TRUE(f.prompts.texts().empty());
  EXPECT_EQ(units, (std::vector<std::string>{"W1", "W1"}));
  EXPECT_EQ(models, (std::vector<std::string>{"((Plant))", "((Plant))"}));
  EXPECT_EQ(f.db.GetNumberOfPages(), 2);
  EXPECT_EQ(f.db.GetMultiReportView()->GetParentFrame()->GetWindowText(), "W1 ((Plant))");
  EXPECT_EQ(Rows(f.db, "SELECT HistoryWorkingAge FROM Decisions WHERE UnitName = 'W1' AND "
                       "IntegratedModelName = 'Plant'"),
            std::vector<std::string>{"20"});
  // The plain Weibull decision's time to replace is, as outside an
  // integrated model, the time left to the optimal age T*.
  const std::vector<std::string> time =
      Rows(f.db, "SELECT TimeToReplace FROM Decisions WHERE UnitName = 'W1' AND IntegratedModelName = 'Plant'");
  ASSERT_EQ(time.size(), 1u);
  EXPECT_NEAR(std::stod(time[0]), fans_model::OptimalAge() - 20, 1e-3 * fans_model::OptimalAge());
  ASSERT_TRUE(f.db.GetMultiReportView()->PrintToPdf(NewPdf("integratedreport")));

  std::vector<std::string> none{"W1"}, unknown{"((Mill))"};
  EXPECT_EQ(f.db.MakeReportOnDecisionView(none, unknown, false, true, nullptr, 1), TLDataBase0::kNoIntegratedModels);
  EXPECT_EQ(f.prompts.texts().back(),
            "There is no any model infomation about integrated model named 'Mill' in DecIntegratedModels table");
}

TEST(DecisionReportView, AUnitsPolicyGraphAndDecisionPageInAReportView) {
  Fixture f;
  ASSERT_EQ(f.db.LoadDecisionDataForUnit("W1", "Fans", false), TLDataBase0::DDB_DONE);
  auto* model = dynamic_cast<TALVOModelFromDao*>(f.db.Model());
  ASSERT_NE(model, nullptr);
  // Table only: the row is written, the reports are left as they are.
  std::unique_ptr<Vis2Report> graph = std::make_unique<Vis2Report>(), report;
  Vis2Report* kept = graph.get();
  ASSERT_TRUE(model->GetOptimumPolicyWithHistory("W3", graph, report, -1, true, true, false, nullptr));
  EXPECT_EQ(graph.get(), kept);
  EXPECT_EQ(report, nullptr);
  EXPECT_EQ(Rows(f.db, "SELECT HistoryWorkingAge FROM Decisions WHERE UnitName = 'W3'"),
            std::vector<std::string>{"30"});

  const OptModel::PagePair part{1, 1}, page{1, 1};
  ASSERT_TRUE(model->GetOptimumPolicyWithHistory("W1", graph, report, -1, false, true, false, nullptr, &part, &page));
  ASSERT_NE(graph, nullptr);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(graph->MakePages(0), 1);
  EXPECT_EQ(Rows(f.db, "SELECT HistoryWorkingAge FROM Decisions WHERE UnitName = 'W1'"),
            std::vector<std::string>{"20"});
  CVis2View* view = model->MakeVis2View(std::move(graph), std::move(report));
  ASSERT_NE(view, nullptr);
  const std::string pdf = NewPdf("unitdecision");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), 1);

  // A unit whose decision cannot be made gives no reports.
  graph = std::make_unique<Vis2Report>();
  EXPECT_FALSE(model->GetOptimumPolicyWithHistory("W9", graph, report, -1, false, true, false, nullptr));
  EXPECT_EQ(graph, nullptr);
  EXPECT_EQ(report, nullptr);
}

TEST(DecisionReportView, AnIntegratedModelsConditionalRowsOfAPlainWeibullModel) {
  Fixture f;
  data_testing::Exec(f.db, "INSERT INTO DecIntegratedModels (IntegratedModelName, ModelName, SubmodelName) VALUES "
                           "('Plant', 'Fans', 'S1');");
  std::vector<std::string> units{"W1"}, models{"((Plant))"};
  ASSERT_EQ(f.db.MakeReportOnDecisionView(units, models, false, true, nullptr, kAllParts), TLDataBase0::kReportDone);
  // Four rows: decision, risk and distribution on the first page, the
  // density on the second.
  EXPECT_EQ(units, (std::vector<std::string>{"W1", "W1"}));
  CVis2ViewMultiReport* view = f.db.GetMultiReportView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(f.db.GetNumberOfPages(), 2);

  // W1's last history is 20 long; eta 100, beta 3.  Conditional failure
  // probability after t: F(s) = 1 - S(s) / S(t).
  const double t = 20;
  const auto S = [](double s) { return decision_testing::Survival(100, 3, s); };
  const auto F = [&](double s) { return 1 - S(s) / S(t); };
  const double quarter = Solve(F, 0.25, t, 1000);  // t + x

  f.db.GoToReportPage(0);
  const auto first = ShownRows(*view);
  // The failure-risk row's two intervals, then the four points of the
  // conditional distribution: 5, 10 and 15 of its table and the last.
  const std::vector<std::pair<double, double>> points = FailurePoints(first);
  ASSERT_EQ(points.size(), 6u);
  const double h = 100 * std::tgamma(4.0 / 3) / 200;
  EXPECT_NEAR(points[0].first, h, 1e-4);
  EXPECT_NEAR(points[0].second, F(t + h), 1e-5);
  EXPECT_NEAR(points[1].second, F(t + 2 * h), 1e-5);
  for (size_t i = 2; i < 6; ++i) {
    EXPECT_GT(points[i].first, i == 2 ? t : points[i - 1].first) << i;
    EXPECT_NEAR(points[i].second, F(points[i].first), 1e-4) << i;  // the age is shown to 0.01
  }
  EXPECT_NEAR(points[5].first, quarter, 0.006);
  EXPECT_NEAR(points[5].second, 0.25, 1e-6);

  f.db.GoToReportPage(1);
  const auto second = ShownRows(*view);
  // The 80 % equal-tails interval: the ages at which F reaches 10 % and 90 %.
  const auto [lower, upper] = EqualTails(second, "80%");
  EXPECT_NEAR(lower, Solve(F, 0.1, t, 1000), 0.006);
  EXPECT_NEAR(upper, Solve(F, 0.9, t, 1000), 0.006);
  // The mean-centred interval of one standard deviation holds the
  // probability F(mean + sd) - F(mean - sd), with the mean and the
  // deviation of the remaining life by numerical integration.
  const double rul = decision_testing::Integrate([&](double s) { return S(s) / S(t); }, t, 400);
  const double second_moment = decision_testing::Integrate([&](double s) { return 2 * (s - t) * S(s) / S(t); }, t, 400);
  const double sd = std::sqrt(second_moment - rul * rul), mean = t + rul;
  std::string centred;
  for (const auto& [l, v] : second)
    if (l.starts_with("  Mean-Cent'd (") && l.find("1.00*") != std::string::npos) centred = l;
  double shown = 0;
  ASSERT_EQ(std::sscanf(centred.c_str(), "  Mean-Cent'd (%lf)", &shown), 1) << centred;
  EXPECT_NEAR(shown, F(mean + sd) - F(mean - sd), 0.006);
  double shownMean = 0;
  ASSERT_EQ(std::sscanf(centred.substr(centred.rfind('(')).c_str(), "(%lf", &shownMean), 1) << centred;
  EXPECT_NEAR(shownMean, mean, 0.006);

  for (const auto* rows : {&first, &second})
    for (const auto& [label, v] : *rows) EXPECT_NE(v, "Invalid Data") << label;
  ASSERT_TRUE(view->PrintToPdf(NewPdf("integratedconditional")));
}

// A proportional-hazards model "Pumps" (eta 100, beta 3, inspection
// interval 5) for every unit, over the covariate Iron (5 at every
// inspection, bands from 0 and 10) that has no effect (gamma 0) and does
// not move: its unit's survival is the Weibull one.  The covariates on
// events have no row: building a unit's last history adds those of B, ES,
// EF and *ES (Iron 0) to the model's stored rows.
// A model whose mean history length is stored as `storedHistoryLength`
// has that for the horizon of its survival displays.
// With `gamma` and `covariate` the model's covariate is that one, with that
// effect.
void SaveProportionalHazardsModel(Fixture& f, double storedHistoryLength = 60, double gamma = 0,
                                  const char* covariate = "Iron") {
  pumps_model::Store(f.db, storedHistoryLength, gamma, covariate);
}

// The Decisions rows of units W1 and W3 with every number in full.
std::vector<std::string> ExactDecisionRows(TLDataBase0& db) {
  std::vector<std::string> rows;
  dao::Statement s(db.GetDaoDatabase()->GetHandle(),
                   "SELECT UnitName, ModelName, IntegratedModelName, printf('%.17g', TimeToReplace), "
                   "printf('%.17g', HistoryStartDate), printf('%.17g', SampleDate), printf('%.17g', UnitWorkingAge), "
                   "printf('%.17g', HistoryWorkingAge), printf('%.17g', CompositeCovar), Decision, DecisionType, "
                   "CurrentStatus FROM Decisions WHERE UnitName IN ('W1', 'W3') ORDER BY UnitName, ModelName");
  while (s.Step()) {
    std::string row;
    for (int i = 0; i < 12; ++i) row += (s.ColumnIsNull(i) ? std::string("NULL") : s.ColumnText(i)) + ";";
    rows.push_back(row);
  }
  return rows;
}

// A batch of several units writes each unit's row exactly as the batch of
// that unit alone writes it, goes on past a unit without inspections (which
// only the proportional-hazards model needs) and answers its result.
TEST(DecisionReportView, ABatchOfSeveralUnitsWritesWhatEachUnitAloneWrites) {
  for (const char* model : {"Fans", "Pumps"}) {
    Fixture f;
    if (std::string(model) == "Pumps") SaveProportionalHazardsModel(f);
    for (const char* unit : {"W1", "W3"}) {
      std::vector<std::string> u{unit}, m{model};
      ASSERT_EQ(f.db.MakeReportOnDecisionView(u, m, true, true, nullptr, 1), TLDataBase0::kReportDone) << unit;
    }
    const std::vector<std::string> alone = ExactDecisionRows(f.db);
    ASSERT_EQ(alone.size(), 2u) << model;
    data_testing::Exec(f.db, "DELETE FROM Decisions WHERE UnitName IN ('W1', 'W3')");
    std::vector<std::string> units{"W1", "W4", "W3"}, models(3, model);
    EXPECT_EQ(f.db.MakeReportOnDecisionView(units, models, true, true, nullptr, 1),
              std::string(model) == "Fans" ? TLDataBase0::kReportDone : TLDataBase0::kNoInspections)
        << model;
    EXPECT_EQ(ExactDecisionRows(f.db), alone) << model;
    EXPECT_EQ(units, (std::vector<std::string>{"W1", "W4", "W3"}));
    EXPECT_EQ(f.db.GetMultiReportView(), nullptr);
  }
}

// The same for a proportional-hazards model with output variables (a
// running sum of Iron), whose units' last histories are cut at their last
// inspection: W1's suspension at 120 comes after its last inspection at
// 110 and goes, so its decision is made at 110 (history age 10), and W3's
// suspension goes after its inspection at the same age.  The batch leaves
// the last-history tables with its last unit's rows, as that unit's own
// batch leaves them.
TEST(DecisionReportView, ABatchWithOutputVariablesWritesWhatEachUnitAloneWrites) {
  Fixture f;
  data_testing::Exec(f.db, "DELETE FROM Inspections WHERE Ident = 'W1';"
                           "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('W1', 43841, 110);");
  f.db.SaveProgram("OutputVarScript", "IronSum = Cum(Iron)", XOUTP, 0);
  SaveProportionalHazardsModel(f);
  const char* const lastHistory = "SELECT Ident, WorkingAge, Event, IronSum FROM LH_Inspections ORDER BY Date, "
                                  "WorkingAge, Precedence";
  for (const char* unit : {"W1", "W3"}) {
    std::vector<std::string> u{unit}, m{"Pumps"};
    ASSERT_EQ(f.db.MakeReportOnDecisionView(u, m, true, true, nullptr, 1), TLDataBase0::kReportDone) << unit;
  }
  const std::vector<std::string> alone = ExactDecisionRows(f.db), w3 = Rows(f.db, lastHistory);
  ASSERT_EQ(alone.size(), 2u);
  EXPECT_NE(alone[0].find(";110;10;"), std::string::npos) << alone[0];
  EXPECT_EQ(w3, (std::vector<std::string>{"W3;0;B;0", "W3;30;*;5"}));
  EXPECT_TRUE(f.prompts.texts().empty());

  // W2's row of the model has no history: the batch asks about it (and
  // deletes it), as a unit's own batch does; W4 has no inspections.
  data_testing::Exec(f.db, "DELETE FROM Decisions WHERE UnitName IN ('W1', 'W3'); DELETE FROM LH_Inspections;"
                           "INSERT INTO Decisions (UnitName, ModelName, UnitWorkingAge, HistoryWorkingAge) "
                           "VALUES ('W2', 'Pumps', 0, 0);");
  std::vector<std::string> units{"W1", "W2", "W4", "W3"}, models(4, "Pumps");
  EXPECT_EQ(f.db.MakeReportOnDecisionView(units, models, true, true, nullptr, 1), TLDataBase0::kNoHistory);
  EXPECT_EQ(ExactDecisionRows(f.db), alone);
  EXPECT_EQ(Rows(f.db, lastHistory), w3);
  const std::vector<std::string> texts = f.prompts.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("There is no history for W2 of model Pumps.", 0), 0u) << texts[0];
  EXPECT_EQ(Rows(f.db, "SELECT UnitName FROM Decisions WHERE ModelName = 'Pumps' AND UnitName IN ('W2', 'W4')"),
            std::vector<std::string>{});
}

// Inspections on the same day at the same age: the decision takes the
// last of its rows, so a unit's rows in a batch come in the order of its
// own.  The model's covariate is the running sum of Iron (5 at every
// inspection), which differs between the two: W1 reads IronSum 5 or 10
// last, W3 10 or 15 (composite covariate 0.1 IronSum).
TEST(DecisionReportView, ABatchReadsTiedInspectionsAsEachUnitAloneReadsThem) {
  Fixture f;
  f.db.SaveProgram("OutputVarScript", "IronSum = Cum(Iron)", XOUTP, 0);
  data_testing::Exec(f.db, "ALTER TABLE DecCovariatesOnEvent ADD COLUMN IronSum DOUBLE");
  SaveProportionalHazardsModel(f, 60, 0.1, "IronSum");
  data_testing::Exec(f.db, "INSERT INTO Inspections (Ident, Date, WorkingAge, Iron) VALUES ('W3', 43480, 14, 5), "
                           "('W1', 43851, 120, 5), ('W3', 43496, 30, 5);");
  for (const char* unit : {"W1", "W3"}) {
    std::vector<std::string> u{unit}, m{"Pumps"};
    ASSERT_EQ(f.db.MakeReportOnDecisionView(u, m, true, true, nullptr, 1), TLDataBase0::kReportDone) << unit;
  }
  const std::vector<std::string> alone = ExactDecisionRows(f.db);
  ASSERT_EQ(alone.size(), 2u);
  const auto composite = [](const std::string& row) {
    size_t at = 0;
    for (int i = 0; i < 8; ++i) at = row.find(';', at) + 1;
    return std::stod(row.substr(at));
  };
  EXPECT_TRUE(std::abs(composite(alone[0]) - 0.5) < 1e-12 || std::abs(composite(alone[0]) - 1) < 1e-12) << alone[0];
  EXPECT_TRUE(std::abs(composite(alone[1]) - 1) < 1e-12 || std::abs(composite(alone[1]) - 1.5) < 1e-12) << alone[1];
  data_testing::Exec(f.db, "DELETE FROM Decisions WHERE UnitName IN ('W1', 'W3')");
  std::vector<std::string> units{"W3", "W1"}, models(2, "Pumps");
  EXPECT_EQ(f.db.MakeReportOnDecisionView(units, models, true, true, nullptr, 1), TLDataBase0::kReportDone);
  EXPECT_EQ(ExactDecisionRows(f.db), alone);
  EXPECT_TRUE(f.prompts.texts().empty());
}

// A unit whose row can't be written in the middle of a batch: the error is
// shown, the unit's old row stays, the other units' rows are written and
// the batch answers that a decision failed.  Rows that a unit's own build
// refuses (W5's working ages fall) are told once, by that unit's build.
TEST(DecisionReportView, AFailureInTheMiddleOfABatchKeepsTheTableSound) {
  Fixture f;
  SaveProportionalHazardsModel(f);
  for (const char* unit : {"W1", "W3"}) {
    std::vector<std::string> u{unit}, m{"Pumps"};
    ASSERT_EQ(f.db.MakeReportOnDecisionView(u, m, true, true, nullptr, 1), TLDataBase0::kReportDone) << unit;
  }
  const std::vector<std::string> alone = ExactDecisionRows(f.db);
  ASSERT_EQ(alone.size(), 2u);
  data_testing::Exec(f.db,
                     "DELETE FROM Decisions WHERE UnitName = 'W1';"
                     "UPDATE Decisions SET UnitWorkingAge = 1, HistoryWorkingAge = 1 WHERE UnitName = 'W3';"
                     "INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES ('W5', 43466, 100, 'B');"
                     "INSERT INTO Inspections (Ident, Date, WorkingAge, Iron) VALUES ('W5', 43467, 101, 5), "
                     "('W5', 43468, 100.5, 5);"
                     "INSERT INTO UnitToModel (UnitName, ModelName) VALUES ('W5', 'Pumps');"
                     "CREATE TRIGGER Refused BEFORE INSERT ON Decisions WHEN NEW.UnitName = 'W3' "
                     "BEGIN SELECT RAISE(ABORT, 'W3 is locked'); END;");
  const std::vector<std::string> before = ExactDecisionRows(f.db);
  ASSERT_EQ(before.size(), 1u);
  f.prompts.prompter.clear();
  std::vector<std::string> units{"W3", "W1"}, models(2, "Pumps");
  EXPECT_EQ(f.db.MakeReportOnDecisionView(units, models, true, true, nullptr, 1), TLDataBase0::kDecisionFailed);
  std::vector<std::string> texts = f.prompts.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Can't update decisions table"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("W3 is locked"), std::string::npos) << texts[0];
  EXPECT_EQ(ExactDecisionRows(f.db), (std::vector<std::string>{alone[0], before[0]}));

  f.prompts.prompter.clear();
  data_testing::Exec(f.db, "DELETE FROM Decisions WHERE UnitName = 'W1'");
  units = {"W5", "W1"};
  models = {"Pumps", "Pumps"};
  EXPECT_EQ(f.db.MakeReportOnDecisionView(units, models, true, true, nullptr, 1), TLDataBase0::kDecisionFailed);
  texts = f.prompts.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("the working age falls from 101 to 100.5"), std::string::npos) << texts[0];
  EXPECT_EQ(ExactDecisionRows(f.db), (std::vector<std::string>{alone[0], before[0]}));
}

TEST(DecisionReportView, AnIntegratedModelsConditionalRowsOfAProportionalHazardsModel) {
  Fixture f;
  SaveProportionalHazardsModel(f);
  data_testing::Exec(f.db, "INSERT INTO DecIntegratedModels (IntegratedModelName, ModelName, SubmodelName) VALUES "
                           "('Line', 'Pumps', 'S1');");

  std::vector<std::string> units{"W1"}, models{"((Line))"};
  ASSERT_EQ(f.db.MakeReportOnDecisionView(units, models, false, true, nullptr, kAllParts), TLDataBase0::kReportDone);
  CVis2ViewMultiReport* view = f.db.GetMultiReportView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(f.db.GetNumberOfPages(), 2);
  EXPECT_TRUE(f.prompts.texts().empty());

  // Iron has no effect (gamma 0): the unit's conditional failure
  // probability after t = 20 is the Weibull one, F(s) = 1 - S(s) / S(t).
  const double t = 20;
  const auto S = [](double s) { return decision_testing::Survival(100, 3, s); };
  const auto F = [&](double s) { return 1 - S(s) / S(t); };
  f.db.GoToReportPage(0);
  const auto first = ShownRows(*view);
  // The decision row and the risk row each give the two risk intervals (5
  // and 10 after t), then come points 5, 10 and 15 of the conditional
  // table and its last.
  std::vector<std::pair<double, double>> points = FailurePoints(first);
  ASSERT_EQ(points.size(), 8u);
  EXPECT_EQ(points[0], points[2]);
  EXPECT_EQ(points[1], points[3]);
  points.erase(points.begin(), points.begin() + 2);
  EXPECT_EQ(points[0].first, 5);
  EXPECT_EQ(points[1].first, 10);
  EXPECT_NEAR(points[0].second, F(t + 5), 1e-4);
  EXPECT_NEAR(points[1].second, F(t + 10), 1e-4);
  for (size_t i = 2; i < 6; ++i) {
    EXPECT_GT(points[i].first, i == 2 ? t : points[i - 1].first) << i;
    EXPECT_NEAR(points[i].second, F(points[i].first), 1e-4) << i;
  }
  f.db.GoToReportPage(1);
  const auto second = ShownRows(*view);
  for (const auto* rows : {&first, &second})
    for (const auto& [label, v] : *rows) EXPECT_NE(v, "Invalid Data") << label;
  const auto [lower, upper] = EqualTails(second, "80%");
  // From survival samples on a grid of steps.
  EXPECT_NEAR(lower, Solve(F, 0.1, t, 1000), 0.1);
  EXPECT_NEAR(upper, Solve(F, 0.9, t, 1000), 0.1);
  ASSERT_TRUE(view->PrintToPdf(NewPdf("integratedphm")));
}

TEST(DecisionReportView, ConditionalPagesOfAProportionalHazardsModelsUnit) {
  Fixture f;
  SaveProportionalHazardsModel(f);
  std::vector<std::string> units{"W1"}, models{"Pumps"};
  ASSERT_EQ(f.db.MakeReportOnDecisionView(units, models, false, true, nullptr,
                                          DecReport::kConditionalDistribution | DecReport::kConditionalDensity),
            TLDataBase0::kReportDone);
  EXPECT_TRUE(f.prompts.texts().empty());
  EXPECT_EQ(units, (std::vector<std::string>{"W1", "W1", "W1"}));
  EXPECT_EQ(f.db.GetNumberOfPages(), 3);
  // The remaining useful life written back: the mean and the standard
  // deviation of the remaining life after t = 20 under the Weibull
  // survival, by numerical integration.
  const double t = 20;
  const auto S = [](double s) { return decision_testing::Survival(100, 3, s); };
  const double mean = decision_testing::Integrate([&](double s) { return S(s) / S(t); }, t, 400);
  const double moment = decision_testing::Integrate([&](double s) { return 2 * (s - t) * S(s) / S(t); }, t, 400);
  const std::vector<std::string> rul = Rows(f.db, "SELECT RUL, StdDev FROM Decisions WHERE UnitName = 'W1'");
  ASSERT_EQ(rul.size(), 1u);
  double shownMean = 0, shownSd = 0;
  ASSERT_EQ(std::sscanf(rul[0].c_str(), "%lf;%lf", &shownMean, &shownSd), 2) << rul[0];
  EXPECT_NEAR(shownMean, mean, 0.01 * mean);
  EXPECT_NEAR(shownSd, std::sqrt(moment - mean * mean), 0.02 * mean);
  ASSERT_TRUE(f.db.GetMultiReportView()->PrintToPdf(NewPdf("phmconditional")));
}

// The pages of a proportional-hazards model's units are numbered as made,
// with and without the conditional pages.  A model stored without a mean
// history length has no horizon for its survival displays: the
// remaining life gives no density samples and the density page is not
// made, so each unit has three pages, not the four asked for.
TEST(DecisionReportView, PagesAreNumberedAsMade) {
  const struct {
    double historyLength;
    int parts;
    std::vector<std::array<int, 4>> counters;
  } cases[] = {
      {60, kAllParts, {{1, 4, 1, 8}, {2, 4, 2, 8}, {3, 4, 3, 8}, {4, 4, 4, 8}, {1, 4, 5, 8}, {2, 4, 6, 8},
                       {3, 4, 7, 8}, {4, 4, 8, 8}}},
      {0, kAllParts, {{1, 3, 1, 6}, {2, 3, 2, 6}, {3, 3, 3, 6}, {1, 3, 4, 6}, {2, 3, 5, 6}, {3, 3, 6, 6}}},
      {0, DecReport::kDecision | DecReport::kFailureRisk, {{1, 2, 1, 4}, {2, 2, 2, 4}, {1, 2, 3, 4}, {2, 2, 4, 4}}},
  };
  for (const auto& c : cases) {
    Fixture f;
    SaveProportionalHazardsModel(f, c.historyLength);
    std::vector<std::string> units{"W1", "W3"}, models(2, "Pumps");
    ASSERT_EQ(f.db.MakeReportOnDecisionView(units, models, false, true, nullptr, c.parts), TLDataBase0::kReportDone)
        << c.historyLength;
    EXPECT_EQ(f.db.GetNumberOfPages(), static_cast<int>(c.counters.size())) << c.historyLength;
    EXPECT_EQ(PageCounters(f.db), c.counters) << c.historyLength << " " << c.parts;
    EXPECT_TRUE(f.prompts.texts().empty()) << f.prompts.texts().front();
  }
}

// A plain Weibull model stored without an inspection interval has no
// failure risk to report: the user is told why, once per model and
// report; the plain report leaves the risk pages out (the pages are
// numbered as made) and the integrated summary reads N/A in their rows.
TEST(DecisionReportView, WithoutAStoredIntervalTheRiskIsNotReported) {
  Fixture f;
  data_testing::Exec(f.db, "UPDATE DecModels SET InspectionInterval = NULL WHERE Model = 'Fans';"
                           "INSERT INTO DecIntegratedModels (IntegratedModelName, ModelName, SubmodelName) VALUES "
                           "('Plant', 'Fans', 'S1');");
  const std::string why =
      "The decision model Fans has no inspection interval stored in DecModels, so the failure risk of its units "
      "can't be reported.";
  std::vector<std::string> units{"W1", "W3"}, models(2, "Fans");
  ASSERT_EQ(f.db.MakeReportOnDecisionView(units, models, false, true, nullptr,
                                          DecReport::kDecision | DecReport::kFailureRisk |
                                              DecReport::kConditionalDistribution),
            TLDataBase0::kReportDone);
  EXPECT_EQ(f.prompts.texts(), std::vector<std::string>{why});
  EXPECT_EQ(units, (std::vector<std::string>{"W1", "W1", "W3", "W3"}));
  EXPECT_EQ(PageCounters(f.db), (std::vector<std::array<int, 4>>{{1, 2, 1, 4}, {2, 2, 2, 4}, {1, 2, 3, 4},
                                                                 {2, 2, 4, 4}}));
  // The pages left are the decision and the conditional reliability.
  f.db.GoToReportPage(1);
  bool conditional = false;
  for (Vis2Text* t : decision_testing::FindAll<Vis2Text>(f.db.GetMultiReportView()->ShownPage()))
    conditional = conditional || t->GetText().find("Conditional") != std::string::npos;
  EXPECT_TRUE(conditional);
  dynamic_cast<TALVOModel&>(*f.db.Model()).CloseViews();

  units = {"W1"};
  models = {"((Plant))"};
  ASSERT_EQ(f.db.MakeReportOnDecisionView(units, models, false, true, nullptr,
                                          DecReport::kDecision | DecReport::kFailureRisk),
            TLDataBase0::kReportDone);
  EXPECT_EQ(f.prompts.texts(), (std::vector<std::string>{why, why}));
  CVis2ViewMultiReport* view = f.db.GetMultiReportView();
  ASSERT_NE(view, nullptr);
  int notAvailable = 0;
  for (const auto& [label, value] : ShownRows(*view)) {
    EXPECT_EQ(label.find("inf"), std::string::npos) << label;
    if (label.starts_with("  Probability of Failure in") && value == "N/A") ++notAvailable;
  }
  EXPECT_EQ(notAvailable, 2);
}
