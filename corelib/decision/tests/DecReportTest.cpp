// The rows of the multi-unit decision report: their orders, the decision
// the rows of a unit share, and the values taken from the decision model.
#include <algorithm>
#include <cmath>

#include "corelib/decision/DecReport.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Prompter.h"

using namespace decision_testing;

namespace {

// A decision with a given history (what Create reads from the tables).
struct HistoryDecision : DecisionPHM {
  HistoryDecision(std::vector<double> x, std::vector<double> y) {
    m_historyX = std::move(x);
    m_historyY = std::move(y);
  }
};

DecReport Row(const char* ident, const char* model, const char* submodel, std::int16_t integrated,
              std::int32_t history) {
  DecReport row("", model, submodel, ident, false, false);
  row.integratedHistoryNumber = integrated;
  row.historyNumber = history;
  return row;
}

}  // namespace

TEST(DecReportTest, OrdersAndHistories) {
  std::vector<DecReport> rows;
  rows.push_back(Row("U2", "M", "S", 1, 4));
  rows.push_back(Row("U1", "M", "b", 2, 1));
  rows.push_back(Row("U1", "M", "a", 2, 0));
  rows.push_back(Row("U1", "A", "z", DecReport::kNoIntegratedHistory, 9));
  std::sort(rows.begin(), rows.end(), [](const DecReport& a, const DecReport& b) { return a.GroupIdentHistoryModel(&b); });
  // The unset integrated number comes first within its unit.
  EXPECT_EQ(rows[0].submodel, "z");
  EXPECT_EQ(rows[1].submodel, "a");
  EXPECT_EQ(rows[2].submodel, "b");
  EXPECT_EQ(rows[3].ident, "U2");
  std::sort(rows.begin(), rows.end(), [](const DecReport& a, const DecReport& b) { return a.GroupIdentModel(&b); });
  EXPECT_EQ(rows[0].model, "A");
  EXPECT_EQ(rows[1].submodel, "a");
  EXPECT_TRUE(rows[3] < &rows[0]);  // "U2" sorts after "U1"
  EXPECT_TRUE(rows[0].IsThisIdent("U1"));
  EXPECT_FALSE(rows[0].IsThisIdent("u1"));

  // The same integrated history decides when it is set; else the unit's.
  DecReport a = Row("U", "M", "", 3, 1), b = Row("U", "M", "", 3, 2);
  EXPECT_TRUE(a.SameIdentHistory(b));
  DecReport c = Row("U", "M", "", DecReport::kNoIntegratedHistory, 1);
  DecReport d = Row("U", "M", "", DecReport::kNoIntegratedHistory, 2);
  DecReport e = Row("U", "N", "", DecReport::kNoIntegratedHistory, 1);
  EXPECT_FALSE(c.SameIdentHistory(d));
  EXPECT_TRUE(c.SameIdentHistory(e));
  EXPECT_FALSE(Row("V", "M", "", 3, 1).SameIdentHistory(a));
}

// The decision belongs to the unit's rows together: it outlives the
// decision row, and moving rows (as sorting does) never frees it twice.
TEST(DecReportTest, TheRowsOfAUnitShareItsDecision) {
  std::vector<DecReport> rows;
  rows.emplace_back("", "M", "", "U1", true, false);
  ASSERT_NE(rows[0].GetDecision(), nullptr);
  EXPECT_NE(dynamic_cast<DecisionPHM*>(rows[0].GetDecision()), nullptr);
  rows.emplace_back("", "M", "", "U1", true, DecReport::kFailureRisk, false, rows[0].SharedDecision());
  rows.emplace_back("", "W", "", "U0", false, true);
  EXPECT_NE(dynamic_cast<DecisionSW*>(rows[2].GetDecision()), nullptr);
  EXPECT_EQ(rows[1].GetDecision(), rows[0].GetDecision());
  EXPECT_TRUE(rows[1].IsThisReportType(DecReport::kFailureRisk));

  rows[0].equalTails = std::make_unique<DecReport::TextTable>(DecReport::TextTable{{"90%", "1 - 2"}});
  std::sort(rows.begin(), rows.end(), [](const DecReport& a, const DecReport& b) { return a.GroupIdentModel(&b); });
  // Rows moved; the tables went with their row.
  const auto decisionRow = std::find_if(rows.begin(), rows.end(), [](const DecReport& r) {
    return r.IsThisIdent("U1") && r.IsThisReportType(DecReport::kDecision);
  });
  ASSERT_NE(decisionRow, rows.end());
  ASSERT_TRUE(decisionRow->equalTails);
  EXPECT_EQ((*decisionRow->equalTails)[0][1], "1 - 2");

  std::weak_ptr<Decision> shared = decisionRow->SharedDecision();
  rows.erase(decisionRow);
  EXPECT_FALSE(shared.expired());  // the failure-risk row still holds it
  rows.clear();
  EXPECT_TRUE(shared.expired());
}

TEST(DecReportTest, ValuesFromTheDecisionModel) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 100, beta = 2.5;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.1}}, 80);
  auto model = MakeDecisionModel(*stat, 2, 18, 5);
  model->SetTexts("P", "M", "D", "days", "EUR");
  ASSERT_TRUE(model->Create());

  auto decision = std::make_shared<HistoryDecision>(std::vector<double>{0, 20, 40}, std::vector<double>{0, 0.5, 1.2});
  DecReport row("", "M", "", "U", true, DecReport::kDecision, false, decision);
  row.GetOptModelValue(model.get());
  EXPECT_EQ(row.timeUnit, "days");
  EXPECT_EQ(row.costUnit, "EUR");
  EXPECT_EQ(row.objective, DMT_BASIC_COST);
  EXPECT_EQ(row.beta, beta);
  EXPECT_EQ(row.C, 2);
  EXPECT_EQ(row.K, 18);
  EXPECT_EQ(row.inspectionInterval, 5);
  EXPECT_EQ(row.optimalAge, DecReport::kUnset);  // shape above 1: no minimal age
  // Failing within one and two intervals from age 40 at z = 1.2: the
  // Weibull survival with the hazard scaled by e^z.
  ASSERT_EQ(row.failureProbabilities.size(), 2u);
  const auto fail = [&](double c) {
    return 1 - std::exp(-std::exp(1.2) * (std::pow((40 + c) / eta, beta) - std::pow(40 / eta, beta)));
  };
  EXPECT_EQ(row.failureProbabilities[0].first, 5);
  EXPECT_NEAR(row.failureProbabilities[0].second, fail(5), 1e-12);
  EXPECT_EQ(row.failureProbabilities[1].first, 10);
  EXPECT_NEAR(row.failureProbabilities[1].second, fail(10), 1e-12);

  // The conditional distribution part takes the intervals only.
  DecReport cdf("", "M", "", "U", true, DecReport::kConditionalDistribution, false, decision);
  cdf.GetOptModelValue(model.get());
  EXPECT_EQ(cdf.C, DecReport::kUnset);  // no maintenance interval entered
  EXPECT_EQ(cdf.inspectionInterval, 5);
  EXPECT_EQ(cdf.beta, DecReport::kUnset);
  EXPECT_TRUE(cdf.costUnit.empty());
}

namespace {

DecReportEntry IntegratedEntry(int models, int mask) {
  DecReportEntry entry;
  const int parts = DecReportEntry::PartsPerUnit(mask);
  for (int m = 0; m < models; ++m) {
    for (int p = 0; p < parts; ++p) {
      entry.rows.emplace_back("I", ("I_CMOD_" + std::to_string(m)).c_str(), "S", "U", false, false);
    }
  }
  entry.CountIntegratedPages(mask);
  return entry;
}

}  // namespace

TEST(DecReportTest, PagesOfAnIntegratedModel) {
  EXPECT_EQ(DecReportEntry::PartsPerUnit(1), 1);
  EXPECT_EQ(DecReportEntry::PartsPerUnit(1 | 8), 1);  // the density only with the distribution
  EXPECT_EQ(DecReportEntry::PartsPerUnit(1 | 2 | 4), 3);
  EXPECT_EQ(DecReportEntry::PartsPerUnit(1 | 2 | 4 | 8), 4);

  // Seven models, decisions only: pages of 3, 3 and 1 rows.
  DecReportEntry seven = IntegratedEntry(7, 1);
  EXPECT_EQ(seven.pages, 3);
  EXPECT_EQ(seven.lastPageRows, 1);
  // Every part: two pages per model, 3 rows then 1.
  DecReportEntry all = IntegratedEntry(7, 15);
  EXPECT_EQ(all.pages, 14);
  EXPECT_EQ(all.lastPageRows, 1);
  EXPECT_EQ(IntegratedEntry(2, 1 | 2 | 4).lastPageRows, 3);
  EXPECT_EQ(IntegratedEntry(2, 1 | 2).lastPageRows, 2);
  // No 8-bit page counter: 300 models of four parts take 600 pages.
  EXPECT_EQ(IntegratedEntry(300, 15).pages, 600);

  // A failed model drops its rows and the pages they no longer need.
  int total = seven.pages;
  EXPECT_EQ(seven.DropFailedRows(6, total, 1), 6u);
  EXPECT_EQ(seven.rows.size(), 6u);
  EXPECT_EQ(seven.pages, 2);
  EXPECT_EQ(seven.lastPageRows, 3);
  EXPECT_EQ(total, 2);
  seven.DropFailedRows(0, total, 1);
  EXPECT_EQ(seven.pages, 2);
  EXPECT_EQ(seven.lastPageRows, 2);
  EXPECT_EQ(total, 2);

  total = all.pages;
  all.DropFailedRows(4, total, 15);
  EXPECT_EQ(all.rows.size(), 24u);
  EXPECT_EQ(all.pages, 12);
  EXPECT_EQ(total, 12);

  // A plain model loses every page of the unit.
  DecReportEntry plain;
  for (int p = 0; p < 3; ++p) plain.rows.emplace_back("", "M", "", "U", false, false);
  plain.pages = 1;
  total = 5;
  EXPECT_EQ(plain.DropFailedRows(0, total, 1 | 2 | 4), 0u);
  EXPECT_TRUE(plain.rows.empty());
  EXPECT_EQ(plain.pages, 0);
  EXPECT_EQ(total, 2);
}
