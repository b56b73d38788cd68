// The pages of the multi-unit decision report: rows laid out with their
// drawings and text blocks, what a row without a drawing and rows of each
// report part show.
#include <algorithm>
#include <cmath>
#include <limits>

#include "corelib/decision/DecReport.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/testing/TextLayout.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2GraphTable.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Tools.h"

using namespace decision_testing;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct UnitDecision : DecisionPHM {
  UnitDecision(std::vector<double> x, std::vector<double> y, double rest, double expected) {
    m_historyX = std::move(x);
    m_historyY = std::move(y);
    m_text = "Replace after 4 [days].";
    m_timeRest = rest;
    m_expected = expected;
    m_lastEvent = "In operation";
    m_historyStarts = "01/02/2025";
    m_sampleDate = "03/04/2025";
    m_unitAge = 321;
  }
};

// The label/value rows of every text table under `root`, "label|value".
std::vector<std::string> Rows(Vis2* root) {
  std::vector<std::string> rows;
  for (Vis2TextTable* t : FindAll<Vis2TextTable>(root))
    if (t->Columns() == 2)
      for (int r = 0; r < t->Rows(); ++r) rows.push_back(CellText(*t, 0, r) + "|" + CellText(*t, 1, r));
  return rows;
}

bool Has(const std::vector<std::string>& rows, const std::string& row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The value of the row whose label is `label` ("" when none).
std::string ValueOf(const std::vector<std::string>& rows, const std::string& label) {
  for (const std::string& r : rows)
    if (r.compare(0, label.size() + 1, label + "|") == 0) return r.substr(label.size() + 1);
  return "";
}

struct PH {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope{prompts};
  std::unique_ptr<StatModel> stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10, 20}, 0.08}}, 90);
  std::unique_ptr<OptModelPH> model = MakeDecisionModel(*stat, 1, 9, 5);
  PH() {
    model->SetTexts("P", "M", "D", "days", "EUR");
    EXPECT_TRUE(model->Create());
  }
};

// A decision over three ages, 4 left to replacement, 12.5 expected.
std::shared_ptr<UnitDecision> SampleDecision() {
  return std::make_shared<UnitDecision>(std::vector<double>{0, 20, 40}, std::vector<double>{0, 0.8, 1.6}, 4, 12.5);
}

}  // namespace

// Drawn, the integrated page's title bar shows its title within its own
// cell (the cell on its right would cover the rest) and its page numbers
// whole and apart from it.
TEST(DecReportPagesTest, TheIntegratedTitleBarShowsItsTextsWhole) {
  PH m;
  const auto decision = SampleDecision();
  std::vector<DecReport> rows;
  rows.emplace_back("Plant", "Pump_CMOD_1", "S1", "Pump Station 12", true, DecReport::kDecision, false, decision);
  rows.back().GetOptModelValue(m.model.get());
  auto graphs = std::make_unique<Vis2Tools>();
  Vis2Tools reports;
  auto it = rows.begin();
  const int unit = 12, units = 12, n = 300, total = 301;
  m.model->PrepareDecReport(it, rows.end(), graphs.get(), &reports, 3, &unit, &units, &n, &total);
  double share = 0;  // the title cell's share of the bar
  for (Vis2TextTable* t : FindAll<Vis2TextTable>(graphs.get()))
    if (t->Columns() == 2 && t->Cell(0, 0)->GetText() == " Integrated Model Cost Analysis")
      share = double(t->Cell(0, 0)->Size().cx) / (t->Cell(0, 0)->Size().cx + t->Cell(1, 0)->Size().cx);
  ASSERT_GT(share, 0);
  Vis2Main root;
  root.Add(graphs.release());
  const std::vector<uitest::TextRun> runs = uitest::TextRuns(root.CreateMF(nullptr));
  EXPECT_EQ(uitest::TextLayoutFaults(runs, {"Integrated Model Cost", "Total:"}), std::vector<std::string>{});
  const auto find = [&](const std::string& part) {
    return std::find_if(runs.begin(), runs.end(), [&](const uitest::TextRun& r) { return r.text.find(part) != std::string::npos; });
  };
  const auto title = find("Integrated Model Cost Analysis"), numbers = find("(Total: 300 / 301)");
  ASSERT_NE(title, runs.end());
  ASSERT_NE(numbers, runs.end());
  // The bar spans the page from the title's left to the numbers' right.
  const int bar = numbers->box.right - title->box.left;
  EXPECT_LE(title->box.right - title->box.left, bar * share) << bar << " " << share;
  EXPECT_LT(title->box.right, numbers->box.left);
}

// Drawn on the screen and on paper, a page of a unit's rows with their
// graphs keeps its texts whole and apart: the policy graph's legend of
// three entries within the graph, the failure-risk graph's y title clear
// of its labels, the summaries' labels clear of their values.
TEST(DecReportPagesTest, APageOfGraphsAndSummariesShowsItsTextsWholeAndApart) {
  PH m;
  // A long time unit: "Failure in 10.00 [operating hours]" in the legend.
  m.model->SetTexts("P", "M", "D", "operating hours", "EUR");
  // Young and low: failure probabilities of a few in ten thousand.
  auto decision = std::make_shared<UnitDecision>(std::vector<double>{0, 2, 4}, std::vector<double>{0, 0.1, 0.2},
                                                 4, 12.5);
  const draw::Size graph(3500, 2800);
  // A unit name too long for its value cell and for the page numbers' cell
  // of the title bar.
  const std::string longName = "Pump Station 12 North, Main Bearing Housing";
  std::vector<DecReport> rows;
  for (DecReport::ReportType type : {DecReport::kDecision, DecReport::kFailureRisk})
    rows.emplace_back("Plant", "Pump_CMOD_1", "Bearings", longName.c_str(), true, type, false, decision);
  rows.emplace_back("Plant", "Pump_CMOD_2", "Bearings", longName.c_str(), true, DecReport::kDecision, false, decision);
  const std::vector<std::string> none;
  for (DecReport& row : rows) {
    row.GetOptModelValue(m.model.get());
    for (Vis2Tools** drawing : {&row.firstDrawing, &row.secondDrawing})
      *drawing = (row.Type() == DecReport::kFailureRisk ? m.model->GraphFailureRisk(graph, decision.get(), nullptr)
                                                        : m.model->GraphOptimumPolicyWithHistory(graph, *decision, true))
                     .release();
    // Alone, each graph keeps its texts within its own box.
    EXPECT_EQ(PageLayoutFaults(*row.firstDrawing), none) << row.Type();
  }
  Vis2Tools graphs, reports;
  auto it = rows.begin();
  const int one = 1, many = 120;
  m.model->PrepareDecReport(it, rows.end(), &graphs, &reports, 3, &one, &one, &many, &many);
  EXPECT_EQ(PageLayoutFaults(graphs), none);
  EXPECT_EQ(PageLayoutFaults(reports), none);
  // The long name goes on two lines, broken at a blank; its label keeps one.
  std::string unit;
  for (const std::string& row : Rows(&reports))
    if (row.rfind("  Unit:|", 0) == 0 && row.find("Housing") != std::string::npos) unit = row.substr(8);
  ASSERT_EQ(std::count(unit.begin(), unit.end(), '\n'), 1) << unit;
  std::replace(unit.begin(), unit.end(), '\n', ' ');
  EXPECT_EQ(unit, longName);
}

TEST(DecReportPagesTest, RowsOfAProportionalHazardsUnit) {
  PH m;
  const auto decision = SampleDecision();
  std::vector<DecReport> rows;
  rows.emplace_back("Plant", "Pump_CMOD_1", "S1", "Unit7", true, DecReport::kDecision, false, decision);
  rows.emplace_back("Plant", "Pump_CMOD_1", "S1", "Unit7", true, DecReport::kFailureRisk, false, decision);
  rows.emplace_back("Plant", "Pump_CMOD_2", "S2", "Unit7", true, DecReport::kDecision, false, decision);
  for (DecReport& row : rows) row.GetOptModelValue(m.model.get());
  // Drawings for the first two rows; the third has none.
  rows[0].firstDrawing = new Vis2Tools();
  rows[0].secondDrawing = new Vis2Tools();
  rows[1].firstDrawing = new Vis2Tools();
  rows[1].secondDrawing = new Vis2Tools();
  const char* date = "12/31/2025";
  rows[1].requiredDate = date;
  rows[1].integratedHistoryNumber = 2;
  rows[1].historyNumber = 5;

  Vis2Tools graphs, reports;
  auto it = rows.begin();
  const int unit = 1, units = 2, n = 300, total = 301;
  m.model->PrepareDecReport(it, rows.end(), &graphs, &reports, 3, &unit, &units, &n, &total);
  EXPECT_EQ(it, rows.end());
  auto& column = dynamic_cast<Vis2Column&>(*graphs[0]);
  EXPECT_EQ(column.Size().cy, 11000);
  std::vector<Vis2GraphTable*> tables = FindAll<Vis2GraphTable>(&graphs);
  ASSERT_EQ(tables.size(), 3u);
  // The first drawing on the graph page, the second on the report page.
  EXPECT_EQ((*tables[0]->GetTable())(0, 0), rows[0].firstDrawing);
  EXPECT_EQ((*FindAll<Vis2GraphTable>(&reports)[0]->GetTable())(0, 0), rows[0].secondDrawing);
  // Two separators between rows, in the page width.
  int separators = 0;
  for (Vis2Text* t : FindAll<Vis2Text>(&column))
    if (t->GetText().empty() && t->Size().cx == 8001) ++separators;
  EXPECT_EQ(separators, 4);

  const std::vector<std::string> all = Rows(&graphs);
  EXPECT_TRUE(Has(all, " Integrated Model Cost Analysis|Unit7: 1 / 2  (Total: 300 / 301)  "));
  EXPECT_TRUE(Has(all, "  Unit:|Unit7"));
  EXPECT_TRUE(Has(all, "  Recommendation:|Replace after 4 [days]."));
  EXPECT_TRUE(Has(all, "  Expect to Replace in [days]:|12.5"));
  // Failure probabilities of the last point against the hazard.
  const double h = std::exp(1.6) / std::pow(100.0, 2.5);
  const double p5 = 1 - std::exp(-h * (std::pow(45.0, 2.5) - std::pow(40.0, 2.5)));
  const double p10 = 1 - std::exp(-h * (std::pow(50.0, 2.5) - std::pow(40.0, 2.5)));
  EXPECT_NEAR(std::stod(ValueOf(all, "  Probability of Failure in (5) [days]:")), p5, 1e-5);
  EXPECT_NEAR(std::stod(ValueOf(all, "  Probability of Failure in (10) [days]:")), p10, 1e-5);
  EXPECT_TRUE(Has(all, "  Replacement Policy Type|Basic Cost"));
  EXPECT_TRUE(Has(all, "  Failure Replacement Cost (C+K) [EUR]:|10"));
  EXPECT_TRUE(Has(all, "  Inspection Interval [days]:|5"));
  EXPECT_TRUE(Has(all, "  Current Status:|In operation"));
  EXPECT_TRUE(Has(all, "  History Working Age [days]:|40"));
  EXPECT_TRUE(Has(all, "  Unit Working Age [days]:|321"));
  // Only the row with a required date has its table.
  EXPECT_TRUE(Has(all, "  Required Report Date:|12/31/2025"));
  EXPECT_TRUE(Has(all, "  Integrated History Number:|2"));
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& r) { return r.find("Required") != std::string::npos; }),
            1);
  // The row without a drawing.
  EXPECT_TRUE(Has(all, "  Replacement Decision:|Invalid Data"));
  EXPECT_TRUE(Has(all, "  Expect to Replace in [days]:|N/A"));
  EXPECT_TRUE(Has(all, "  Failure Replacement Cost (C+K) [EUR]:|N/A"));
  EXPECT_TRUE(Has(all, "  Current Status:|N/A"));
}

TEST(DecReportPagesTest, ACountOfZeroStillLaysOutOneRow) {
  PH m;
  std::vector<DecReport> rows;
  rows.emplace_back("", "M", "", "U1", false, false);
  rows.emplace_back("", "M", "", "U2", false, false);
  auto it = rows.begin();
  Vis2Tools graphs, reports;
  m.model->PrepareDecReport(it, rows.end(), &graphs, &reports, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(it, rows.begin() + 1);
  EXPECT_EQ(FindAll<Vis2GraphTable>(&reports).size(), 1u);
  // A count beyond the rows stops at the end.
  m.model->PrepareDecReport(it, rows.end(), &graphs, &reports, 3, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(it, rows.end());
}

TEST(DecReportPagesTest, RowsOfEachPartAndOfAPlainWeibullUnit) {
  PH m;
  auto decision = std::make_shared<UnitDecision>(std::vector<double>{0, 20}, std::vector<double>{0, 0.2}, 1, 2);
  std::vector<DecReport> rows;
  rows.emplace_back("", "M", "", "U", false, DecReport::kConditionalDistribution, false, decision);
  rows.emplace_back("", "M", "", "U", false, DecReport::kConditionalDensity, false, decision);
  for (DecReport& row : rows) {
    row.GetOptModelValue(m.model.get());
    row.firstDrawing = new Vis2Tools();
  }
  rows[0].failureProbabilities = {{1.5, 0.001}, {3, 0.25}};
  rows[1].equalTails = std::make_unique<DecReport::TextTable>(
      DecReport::TextTable{{"90%", "[1, 9]"}, {"95%", "[0.5, 11]"}});
  rows[1].meanCentred = std::make_unique<DecReport::TextTable>(DecReport::TextTable{{"+-1 sd", "[2, 6]", "68%"}});

  std::unique_ptr<StatModel> weibull = MakeStatModel(100, 0.8, {}, 100);
  OptModelSW sw;
  SetUpAgePolicy(sw, *weibull, 1, 9);
  sw.SetTexts("P", "W", "", "h", "EUR");
  ASSERT_TRUE(sw.Create());
  auto swDecision = std::make_shared<UnitDecision>(std::vector<double>{0, 30}, std::vector<double>{1, 1}, -5, kInf);
  rows.emplace_back("", "W", "", "V", false, DecReport::kDecision, true, swDecision);
  rows.emplace_back("", "W", "", "V", false, DecReport::kFailureRisk, true, swDecision);
  rows[2].GetOptModelValue(&sw);
  rows[3].GetOptModelValue(&sw);
  rows[2].firstDrawing = new Vis2Tools();
  rows[3].firstDrawing = new Vis2Tools();

  auto it = rows.begin();
  Vis2Tools graphs, reports;
  m.model->PrepareDecReport(it, rows.end(), &graphs, &reports, 4, nullptr, nullptr, nullptr, nullptr);
  const std::vector<std::string> all = Rows(&reports);
  EXPECT_TRUE(Has(all, "  Regular Maintenance Interval [days]:|Not Used"));
  EXPECT_TRUE(Has(all, "  Probability of Failure in (1.50) [days]|1.000000e-03"));
  EXPECT_TRUE(Has(all, "  Probability of Failure in (N/A) [days]|N/A"));
  EXPECT_TRUE(Has(all, "  Equal Tails (95%)|[0.5, 11]"));
  EXPECT_TRUE(Has(all, "  Equal Tails (N/A)|N/A"));
  EXPECT_TRUE(Has(all, "  Mean-Cent'd (68%) (+-1 sd)|[2, 6]"));
  // Shape below 1: replacement at failure only.
  EXPECT_TRUE(Has(all, "  Remaining Age to Replacement [h]:|Not Applicable"));
  EXPECT_TRUE(Has(all, "  Probability of Failure before Replacement:|Not Applicable"));
  EXPECT_TRUE(Has(all, "  Optimal Preventive Replacement Age [h]:|At Failure Only"));
  EXPECT_TRUE(Has(all, "  Probability of Failure in (Interval) [h]:|N/A"));
  EXPECT_TRUE(Has(all, "  Inspection Interval [h]:|Not Applicable"));
}
