// Integrated models on an SQLite database with two stored plain Weibull
// models of one base: Store Integrated Model, the page plan of the
// integrated decision report, and the report itself with its Decisions
// rows and its PDF.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/IntegratedHistories.h"
#include "corelib/data/IntegratedModels.h"
#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/IntegratedDecisionReport.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/FansModel.h"
#include "corelib/views/tests/PdfFiles.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/TextLayout.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2GraphTable.h"

namespace {

using histtest::Rows;

// Stores a plain Weibull model (shape 3, scale `eta`, replacement cost 1,
// extra failure cost 9, age policy) as submodel s1 of `name` in Models.
void StoreModel(TLDataBase0& db, const char* name, double eta) {
  TALVOModelFromDao model;
  model.SetModelName(name);
  model.SetSubmodelName("s1", "");
  model.SetModelTypePHM(kSimpleWeibull);
  model.SetStatModel(decision_testing::MakeStatModel(eta, 3, {}, 60));
  auto sw = std::make_unique<OptModelSW>();
  OptModelSW* policy = sw.get();
  model.SetOptModel(std::move(sw));
  decision_testing::SetUpAgePolicy(*policy, *model.GetStatModel(), 1, 9);
  EXPECT_TRUE(policy->Create());
  model.SetTALVODBase(&db);
  EXPECT_TRUE(db.SaveTALVOModel(model, "Models", 1));
}

// Units U1 (last history 20 long), U2 (30) and U3 (10) with inspections;
// models Pump_CMOD_A (eta 100) and Pump_CMOD_B (eta 200) and the
// integrated model "Mill" of both.
struct Fixture {
  uitest::AppFixture app;
  data_testing::Prompts prompts;
  data_testing::TestDataBase db{data_testing::NewTemplateCopy("TLTemplD.dbq")};
  IntegratedModelItem mill;
  Fixture() {
    data_testing::Exec(db,
                       "DELETE FROM Events; INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
                       "('U1', 43466, 0, 'B'), ('U1', 43800, 100, 'EF'), ('U1', 43831, 100, 'B'), "
                       "('U1', 43851, 120, 'ES'), ('U2', 43466, 0, 'B'), ('U2', 43496, 30, 'ES'), "
                       "('U3', 43466, 0, 'B'), ('U3', 43476, 10, 'ES');"
                       "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('U1', 43851, 120), "
                       "('U2', 43496, 30), ('U3', 43476, 10);");
    StoreModel(db, "Pump_CMOD_A", 100);
    StoreModel(db, "Pump_CMOD_B", 200);
    mill.name = "Mill";
    mill.baseName = "Pump_CMOD_";
    for (const char* model : {"Pump_CMOD_A", "Pump_CMOD_B"}) {
      IncorporatedModel pair;
      pair.model = model;
      pair.submodel = "s1";
      pair.mark = kRowUsable;
      pair.inspectionInterval = 5;
      mill.models.push_back(pair);
    }
  }
};

DecReport Row(const char* ident, const char* model, DecReport::ReportType type, std::int16_t history) {
  DecReport row("Mill", model, "s1", ident, false, type, true, nullptr);
  row.integratedHistoryNumber = history;
  return row;
}

// The summaries' labels ("  ...:") that end less than `gap` pixels before
// the next text on their line, drawn on the screen.
std::vector<std::string> LabelsTouchingTheirValues(Vis2Tools& page, int gap) {
  Vis2Main root;
  root.Add(&page);
  const std::vector<uitest::TextRun> runs = uitest::TextRuns(root.CreateMF(nullptr));
  root.DetachChildren();
  std::vector<std::string> touching;
  for (const uitest::TextRun& label : runs) {
    if (label.text.rfind("  ", 0) != 0 || label.text.back() != ':') continue;
    const int middle = (label.box.top + label.box.bottom) / 2;
    for (const uitest::TextRun& next : runs)
      if (&next != &label && next.box.top <= middle && middle <= next.box.bottom && next.box.left >= label.box.left &&
          next.box.left < label.box.right + gap)
        touching.push_back(label.text + " / " + next.text);
  }
  return touching;
}

std::vector<int> Counts(const std::vector<IntegratedPage>& plan) {
  std::vector<int> counts;
  for (const IntegratedPage& p : plan) counts.push_back(p.rows);
  return counts;
}

}  // namespace

TEST(IntegratedDecisionReport, PagesOfUnitsDecisionsAndHistories) {
  // Two models and three units without options: one page per unit.
  std::vector<DecReport> rows;
  for (const char* model : {"A", "B"})
    for (const char* unit : {"U3", "U1", "U2"}) rows.push_back(Row(unit, model, DecReport::kDecision, -32768));
  SortIntegratedRows(rows, false);
  EXPECT_EQ(rows[0].ident, "U1");
  EXPECT_EQ(rows[1].model, "B");
  EXPECT_EQ(Counts(PlanIntegratedPages(rows, DecReport::kDecision, false)), (std::vector<int>{2, 2, 2}));

  // With the failure risk and the conditional reliability (k = 3) one page
  // per decision; with the density too (k = 4) two, the second with one row.
  const int k3 = DecReport::kDecision | DecReport::kFailureRisk | DecReport::kConditionalDistribution;
  std::vector<DecReport> parts;
  for (int d = 0; d < 2; ++d)
    for (DecReport::ReportType t : {DecReport::kDecision, DecReport::kFailureRisk, DecReport::kConditionalDistribution,
                                    DecReport::kConditionalDensity})
      parts.push_back(Row("U1", d ? "B" : "A", t, -32768));
  EXPECT_EQ(Counts(PlanIntegratedPages(parts, k3, false)), (std::vector<int>{3, 3}));
  const std::vector<IntegratedPage> k4 = PlanIntegratedPages(parts, k3 | DecReport::kConditionalDensity, false);
  EXPECT_EQ(Counts(k4), (std::vector<int>{3, 1, 3, 1}));
  EXPECT_EQ(k4[1].pageInGroup, 2);
  EXPECT_EQ(k4[1].groupPages, 2);

  // By integrated history: U1's history 2 stands on its own page.
  std::vector<DecReport> histories;
  for (std::int16_t h : {2, 1})
    for (const char* model : {"A", "B"}) histories.push_back(Row("U1", model, DecReport::kDecision, h));
  SortIntegratedRows(histories, true);
  EXPECT_EQ(histories[0].integratedHistoryNumber, 1);
  EXPECT_EQ(Counts(PlanIntegratedPages(histories, DecReport::kDecision, true)), (std::vector<int>{2, 2}));
  EXPECT_EQ(Counts(PlanIntegratedPages(histories, DecReport::kDecision, false)), (std::vector<int>{3, 1}));
}

TEST(IntegratedDecisionReport, StoreReplacesTheSetAndAFailingInsertKeepsIt) {
  Fixture f;
  ASSERT_TRUE(IntegratedModelList::Store(f.db, f.mill));
  ASSERT_TRUE(IntegratedModelList::Store(f.db, f.mill));
  const char* const stored = "SELECT IntegratedModelName, ModelName, SubmodelName FROM DecIntegratedModels ORDER BY ModelName";
  EXPECT_EQ(Rows(f.db, stored), (std::vector<std::string>{"Mill;Pump_CMOD_A;s1", "Mill;Pump_CMOD_B;s1"}));
  EXPECT_EQ(Rows(f.db, "SELECT DISTINCT Model FROM DecModels ORDER BY Model"),
            (std::vector<std::string>{"Pump_CMOD_A", "Pump_CMOD_B"}));
  EXPECT_EQ(Rows(f.db, "SELECT COUNT(*) FROM UnitToModel"), std::vector<std::string>{"6"});

  data_testing::Exec(f.db,
                     "CREATE TRIGGER refuse BEFORE INSERT ON DecIntegratedModels WHEN NEW.ModelName = 'Pump_CMOD_B' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  f.mill.models.front().model = "Pump_CMOD_B";
  f.prompts.prompter.clear();
  EXPECT_FALSE(IntegratedModelList::Store(f.db, f.mill));
  EXPECT_EQ(f.prompts.texts().size(), 1u);
  EXPECT_EQ(Rows(f.db, stored), (std::vector<std::string>{"Mill;Pump_CMOD_A;s1", "Mill;Pump_CMOD_B;s1"}));
}

TEST(IntegratedDecisionReport, TwoModelsAndThreeUnitsGiveAPagePerUnit) {
  Fixture f;
  IntegratedReportPages pages = MakeIntegratedDecisionReport(f.db, f.mill, {"U1", "U2", "U3"}, nullptr, false, {});
  ASSERT_EQ(pages.graphs.size(), 3u);
  EXPECT_EQ(pages.titles, (std::vector<std::string>{"U1", "U2", "U3"}));
  EXPECT_EQ(pages.subtitles, std::vector<std::string>(3, "Mill"));

  // Each unit's decision under each model is its row of Decisions with the
  // time to replace of the plain Weibull decision: the time left from the
  // unit's age a to the optimal age T* (T* scales with eta: that of eta 200
  // is twice that of eta 100).
  const double tStar = fans_model::OptimalAge();
  const std::vector<std::string> rows = Rows(
      f.db, "SELECT UnitName, ModelName, IntegratedModelName, TimeToReplace FROM Decisions ORDER BY UnitName, ModelName");
  ASSERT_EQ(rows.size(), 6u);
  const double ages[] = {20, 20, 30, 30, 10, 10};
  for (size_t i = 0; i < rows.size(); ++i) {
    const double T = i % 2 ? 2 * tStar : tStar;
    const size_t last = rows[i].rfind(';');
    EXPECT_NEAR(std::stod(rows[i].substr(last + 1)), T - ages[i], 1e-3 * T) << rows[i];
    EXPECT_NE(rows[i].find(";Mill;"), std::string::npos) << rows[i];
  }

  // The pages in a report window and on paper.
  auto model = std::make_unique<TALVOModelFromDao>();
  TALVOModelFromDao* current = model.get();
  f.db.SetCurrentModel(std::move(model));
  current->SetDataBase(&f.db);
  bool menu = false;
  CVis2ViewMultiReport* view = current->MakeVis2View(std::move(pages.graphs), std::move(pages.reports), &pages.titles,
                                                     menu, &pages.subtitles);
  ASSERT_NE(view, nullptr);
  const std::string pdf = NewPdf("integrateddecisions");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), 3);
  current->CloseViews();
}

// Drawn on the screen and on paper, every page of decisions with their
// failure risk and conditional reliability keeps its texts whole and
// apart: the policy graph's legend within the graph, the failure-risk
// graph's y title clear of its labels, every summary label clear of its
// value, the title bar whole.
TEST(IntegratedDecisionReport, PagesShowTheirTextsWholeAndApart) {
  Fixture f;
  // 60 days old: past the optimal age of A, within that of B.
  const std::string unit = "Pump Station 12 North";
  data_testing::Exec(f.db, "INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES ('" + unit +
                               "', 43466, 0, 'B'), ('" + unit + "', 43526, 60, 'ES');"
                               "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('" + unit + "', 43526, 60);");
  // An interval of many digits: "Probability of Failure in (0.89298) ...".
  for (IncorporatedModel& pair : f.mill.models) pair.inspectionInterval = 0.89298;
  IntegratedReportOptions options;
  options.failureRisk = true;
  options.conditionalReliability = true;
  IntegratedReportPages pages = MakeIntegratedDecisionReport(f.db, f.mill, {unit}, nullptr, false, options);
  ASSERT_EQ(pages.graphs.size(), 2u);
  const std::vector<std::string> none;
  for (size_t p = 0; p < pages.graphs.size(); ++p) {
    EXPECT_EQ(decision_testing::PageLayoutFaults(*pages.graphs[p]), none) << "window page " << p + 1;
    EXPECT_EQ(decision_testing::PageLayoutFaults(*pages.reports[p]), none) << "report page " << p + 1;
    // Alone, each graph keeps its texts within its own box.
    for (Vis2Tools* page : {pages.graphs[p].get(), pages.reports[p].get()}) {
      const std::vector<Vis2GraphTable*> rows = decision_testing::FindAll<Vis2GraphTable>(page);
      ASSERT_EQ(rows.size(), 3u);
      for (size_t r = 0; r < rows.size(); ++r) {
        auto* graph = dynamic_cast<Vis2Tools*>((*rows[r]->GetTable())(0, 0));
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(decision_testing::PageLayoutFaults(*graph), none) << "page " << p + 1 << ", graph " << r + 1;
      }
    }
  }
  // A value starts a few pixels after its label.
  EXPECT_EQ(LabelsTouchingTheirValues(*pages.reports[0], 4), none);
  std::vector<std::string> recommendations;
  for (Vis2TextTable* t : decision_testing::FindAll<Vis2TextTable>(pages.reports[0].get()))
    for (int r = 0; r < t->Rows(); ++r)
      if (decision_testing::CellText(*t, 0, r) == "  Recommendation:")
        recommendations.push_back(decision_testing::CellText(*t, 1, r));
  EXPECT_EQ(recommendations, (std::vector<std::string>{"Intervene immediately.", "Intervene immediately."}));
}

TEST(IntegratedDecisionReport, AnUnavailableModelGivesNoRowsAndNoDecisionNoPage) {
  Fixture f;
  f.mill.models[1].mark = kRowUnavailable;
  IntegratedReportOptions options;
  options.failureRisk = true;
  const IntegratedReportPages pages = MakeIntegratedDecisionReport(f.db, f.mill, {"U2"}, nullptr, false, options);
  EXPECT_EQ(pages.graphs.size(), 1u);  // U2 under A: decision and risk on one page
  EXPECT_EQ(Rows(f.db, "SELECT ModelName FROM Decisions"), std::vector<std::string>{"Pump_CMOD_A"});
  f.mill.models[0].mark = kRowUnavailable;
  EXPECT_TRUE(MakeIntegratedDecisionReport(f.db, f.mill, {"U2"}, nullptr, false, options).graphs.empty());
}

TEST(IntegratedDecisionReport, IntegratedHistoriesOfEveryModelAndAReportOnOne) {
  Fixture f;
  TALVOModelFromDao current;
  f.db.SetModel(&current);
  current.SetHistoriesOutdated(0);
  ASSERT_TRUE(IntegratedHistoryList::BuildTable(f.db, f.mill));
  // Both models' histories, each row under its model; Histories is now
  // another model's.
  EXPECT_EQ(Rows(f.db, "SELECT Model, COUNT(*) FROM Integrated_Histories GROUP BY Model ORDER BY Model"),
            (std::vector<std::string>{"Pump_CMOD_A;11", "Pump_CMOD_B;11"}));
  EXPECT_EQ(current.historiesOutdated, 1);

  // U1's two histories are the same under both models: two choices, the
  // first ending where the second begins, the second at the end of the
  // latest last history.
  IntegratedHistoryList histories;
  ASSERT_TRUE(histories.Read(f.db, {"U1"}));
  std::vector<std::string> texts;
  for (const HistoryChoice& c : histories.choices) texts.push_back(histories.RowText(c));
  EXPECT_EQ(texts, (std::vector<std::string>{"U1[1] (1/1/2019 to 1/1/2020)", "U1[2] (1/1/2020 to 1/21/2020)"}));

  histories.FindChoice("U1", 2)->chosen = true;
  f.db.SetModel(nullptr);
  const IntegratedReportPages pages = MakeIntegratedDecisionReport(f.db, f.mill, {}, &histories, false, {});
  ASSERT_EQ(pages.graphs.size(), 1u);
  EXPECT_EQ(pages.titles, std::vector<std::string>{"U1"});
  // Judged on its second history, 20 long.
  const double tStar = fans_model::OptimalAge();
  const std::vector<std::string> rows =
      Rows(f.db, "SELECT ModelName, HistoryWorkingAge, TimeToReplace FROM Decisions ORDER BY ModelName");
  ASSERT_EQ(rows.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const double T = i ? 2 * tStar : tStar;
    EXPECT_NE(rows[i].find(";20;"), std::string::npos) << rows[i];
    EXPECT_NEAR(std::stod(rows[i].substr(rows[i].rfind(';') + 1)), T - 20, 1e-3 * T) << rows[i];
  }
}

// A plain Weibull pair without an inspection interval (+infinity: not in
// Models and CostAnalysis both) has no failure risk to report: the user is
// told once, why, and its risk rows read N/A, while the other model's risk
// is reported with its interval.
TEST(IntegratedDecisionReport, ARiskWithoutAnIntervalIsLeftOutWithTheReason) {
  Fixture f;
  f.mill.models[1].inspectionInterval = IncorporatedModel::kNone;
  IntegratedReportOptions options;
  options.failureRisk = true;
  IntegratedReportPages pages = MakeIntegratedDecisionReport(f.db, f.mill, {"U2", "U3"}, nullptr, false, options);
  ASSERT_EQ(pages.graphs.size(), 4u);  // per unit and model: the decision and its risk
  std::vector<std::string> told;
  for (const std::string& text : f.prompts.texts())
    if (text.find("Pump_CMOD_B") != std::string::npos) told.push_back(text);
  EXPECT_EQ(told.size(), 1u);
  for (const std::string& text : told) EXPECT_NE(text.find("inspection interval"), std::string::npos) << text;
  // What each page says of the failure probabilities.
  std::vector<std::string> probabilities, infinite;
  for (const auto& page : pages.reports) {
    Vis2Main root;
    root.Add(page.get());
    for (const uitest::TextRun& run : uitest::TextRuns(root.CreateMF(nullptr))) {
      if (run.text.find("Probability of Failure in") != std::string::npos) probabilities.push_back(run.text);
      if (run.text.find("inf") != std::string::npos) infinite.push_back(run.text);
    }
    root.DetachChildren();
  }
  EXPECT_EQ(infinite, std::vector<std::string>{});
  // A's risk with the interval 5 and twice 5; B's without numbers.
  const std::vector<std::string> perUnit = {"  Probability of Failure in (5) []:",
                                            "  Probability of Failure in (10) []:",
                                            "  Probability of Failure in (Interval) []:",
                                            "  Probability of Failure in (2*Interval) []:"};
  std::vector<std::string> expected;
  for (int unit = 0; unit < 2; ++unit) expected.insert(expected.end(), perUnit.begin(), perUnit.end());
  EXPECT_EQ(probabilities, expected);
}
