// The cost-analysis and sensitivity tables of the plain Weibull model, their
// numbers against the objectives minimised numerically here.
#include <cmath>

#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Prompter.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Tools.h"

using namespace decision_testing;

namespace {

// Test fixture with a plain Weibull model and a report page. The scripted prompter collects any
// message the model shows while `scope` is alive, and the tests read it back through
// `prompts.texts()`. `stat` is built before the body runs, so `SetUpAgePolicy` can bind the model
// to it. The page is given its one column in the constructor, and the report methods are then
// handed both the page and that column.
struct Model {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope{prompts};
  std::unique_ptr<StatModel> stat;
  OptModelSW model;
  double eta, beta;
  Vis2Tools page;
  Vis2Column* column = new Vis2Column();
  // C defaults to 1 and K to 9, so a failure replacement costs C + K = 10, the "10" that the
  // parameter table shows. `SetTexts` makes "h" the time unit and "EUR" the currency, which the
  // headers show as "[h]" and "[EUR/h]".
  Model(double eta, double beta, double C = 1, double K = 9) : stat(MakeStatModel(eta, beta, {}, eta)), eta(eta), beta(beta) {
    SetUpAgePolicy(model, *stat, C, K);
    model.SetTexts("P", "M", "", "h", "EUR");
    page.Add(column);
  }
  // W(T) is the integral of the survival function from 0 to T, the expected uptime of a cycle cut
  // at age T. F(T) is the chance of failing before T. Both feed the reference objectives that each
  // test minimises.
  double W(double T) const { return Integrate([&](double u) { return Survival(eta, beta, u); }, 0, T); }
  double F(double T) const { return 1 - Survival(eta, beta, T); }
  // The only text table added to the page (after `skip` others).
  Vis2TextTable& Table(size_t skip = 0) {
    // Tables are counted in the order the report methods added them. A test that calls two report
    // methods reads the second method's first table with `Table(1)`.
    std::vector<Vis2TextTable*> tables = FindAll<Vis2TextTable>(&page);
    EXPECT_GT(tables.size(), skip);
    // `at` throws if there are too few tables, so the test stops after the EXPECT above has
    // already logged the failure.
    return *tables.at(skip);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    // Only plain texts found on the page are collected. The tests use them to check titles and
    // footnotes.
    for (Vis2Text* t : FindAll<Vis2Text>(&page)) texts.push_back(t->GetText());
    return texts;
  }
};

double First(const std::string& text) {
  const std::vector<double> n = Numbers(text);
  // NaN when the text holds no number, so any EXPECT_NEAR against it fails.
  return n.empty() ? std::nan("") : n[0];
}

}  // namespace

TEST(PlainWeibullReportsTest, CostSummaryOfTheAgePolicy) {
  Model m(100, 2.5, 1, 9);
  ASSERT_TRUE(m.model.Create());
  // The parameter table is added first and becomes `Table()`. The summary added below becomes
  // `Table(1)`.
  m.model.AddReportFITable1(&m.page, m.column);
  Vis2TextTable& parameters = m.Table();
  EXPECT_EQ(CellText(parameters, 0, 0), "Age-Based Policy:");
  EXPECT_EQ(CellText(parameters, 1, 0), "Age Replacement");
  EXPECT_EQ(CellText(parameters, 1, 1), "Basic Cost");
  EXPECT_EQ(CellText(parameters, 0, 3), "Failure Replacement cost (C+K) [EUR]:");
  EXPECT_EQ(CellText(parameters, 1, 3), "10");
  EXPECT_EQ(CellText(parameters, 0, 4), "Optimal Preventive Replacement Time [h]:");

  m.model.AddSummaryOfCostAnalysis(&m.page, m.column);
  Vis2TextTable& t = m.Table(1);
  // Cost rate of age replacement with C = 1 and C + K = 10: (1 + 9 F(T)) / W(T). `phi` is its
  // minimum. L is the run-to-failure rate (C + K) / MTTF, where MTTF = 100 Γ(1 + 1/2.5) = 100
  // Γ(1.4).
  const auto rate = [&](double T) { return (1 + 9 * m.F(T)) / m.W(T); };
  const double tBest = Minimise(rate, 1, 300);
  const double phi = rate(tBest), L = 10 / (100 * std::tgamma(1.4));
  // P and F split `phi` into preventive and failure parts: (1 - F) / W + 10 F / W = (1 + 9 F) / W
  // = phi.
  const double P = (1 - m.F(tBest)) / m.W(tBest), F = 10 * m.F(tBest) / m.W(tBest);
  EXPECT_NEAR(First(CellText(parameters, 1, 4)), tBest, 1e-3 * tBest);
  EXPECT_EQ(CellText(t, 1, 0), "Cost\n[EUR/h]");
  EXPECT_EQ(CellText(t, 4, 0), "Prev.\nRepl.\n[%]");
  struct Cell {
    int column, row;
    std::vector<double> values;
  };
  // Columns are cost, preventive cost, failure cost, preventive %, failure % and cycle length.
  // Rows are the optimal policy, running to failure and the saving. Cells with two numbers also
  // give a percentage, for example the saving L - phi and 100 (L - phi) / L.
  for (const Cell& c : std::vector<Cell>{
           {1, 1, {phi}},
           {1, 2, {L}},
           {1, 3, {L - phi, 100 * (L - phi) / L}},
           {2, 1, {P, 100 * P / phi}},
           {2, 3, {-P}},
           {3, 1, {F, 100 * F / phi}},
           {3, 2, {L, 100}},
           {3, 3, {L - F}},
           {4, 1, {100 * (1 - m.F(tBest))}},
           {5, 1, {100 * m.F(tBest)}},
           {6, 1, {m.W(tBest)}},
           {6, 2, {100 * std::tgamma(1.4)}},
       }) {
    const std::vector<double> n = Numbers(CellText(t, c.column, c.row));
    ASSERT_EQ(n.size(), c.values.size()) << c.column << "," << c.row << " " << CellText(t, c.column, c.row);
    for (size_t i = 0; i < n.size(); ++i)
      EXPECT_NEAR(n[i], c.values[i], 2e-3 * std::fabs(c.values[i]) + 0.06) << c.column << "," << c.row;
  }
  // Running to failure has no preventive cost. This row shows "0 (0.0 %)" with a space before "%".
  EXPECT_EQ(CellText(t, 2, 2), "0\n(0.0 %)");
  EXPECT_EQ(CellText(t, 5, 2), "100.0");
  const std::vector<std::string> texts = m.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Summary of Cost Analysis"), texts.end());
  EXPECT_TRUE(m.prompts.texts().empty());
}

TEST(PlainWeibullReportsTest, CostSummaryWithoutAnOptimum) {
  // Shape below 1: both rows carry the run-to-failure rate, the saving is 0.
  Model m(100, 0.8);
  // With an empty currency, the header falls back to "$".
  m.model.SetTexts("P", "M", "", "h", "");
  ASSERT_TRUE(m.model.Create());
  m.model.AddSummaryOfCostAnalysis(&m.page, m.column);
  Vis2TextTable& t = m.Table();
  EXPECT_EQ(CellText(t, 1, 0), "Cost\n[$/h]");
  const double L = 10 / (100 * std::tgamma(1 + 1 / 0.8));
  for (const int row : {1, 2}) {
    EXPECT_NEAR(First(CellText(t, 1, row)), L, 1e-5 * L);
    EXPECT_EQ(CellText(t, 5, row), "100.0");
  }
  // No optimum means no saving, so every saving cell from column 2 on is "0".
  for (int c = 2; c <= 6; ++c) EXPECT_EQ(CellText(t, c, 3), "0") << c;
  // A block policy that never pays: "Replace At Failure Only".
  Model block(100, 2, 1, 0.5);
  block.model.SetAgeBasedPolicy(BLOCK_REPLACEMENT);
  ASSERT_TRUE(block.model.Create());
  block.model.AddReportFITable1(&block.page, block.column);
  EXPECT_EQ(CellText(block.Table(), 0, 4), "Optimal Block Replacement Interval [h]:");
  EXPECT_EQ(CellText(block.Table(), 1, 4), "Replace At Failure Only");
  block.model.AddSummaryOfCostAnalysis(&block.page, block.column);
  // The block summary writes its zero saving as "(0.0%)", with no space before "%".
  EXPECT_EQ(CellText(block.Table(1), 1, 3), "0\n(0.0%)");
}

TEST(PlainWeibullReportsTest, AvailabilitySummaries) {
  // Objective 2: Tp 2, Tf 20.
  Model two(150, 2.2, 2, 18);
  two.model.SetStrategy(DMT_BASIC_AVAILABILITY);
  ASSERT_TRUE(two.model.Create());
  two.model.AddSummaryOfCostAnalysis(&two.page, two.column);
  const auto availability = [&](double T) {
    return two.W(T) / (two.W(T) + 2 * (1 - two.F(T)) + 20 * two.F(T));
  };
  // Availability is maximised by minimising its negative.
  const double tBest = Minimise([&](double T) { return -availability(T); }, 1, 600);
  // The optimal-row cell holds the availability in percent and the expected uptime W.
  const std::vector<double> optimal = Numbers(CellText(two.Table(), 1, 1));
  ASSERT_EQ(optimal.size(), 2u);
  EXPECT_NEAR(optimal[0], 100 * availability(tBest), 0.006);
  EXPECT_NEAR(optimal[1], two.W(tBest), 0.006 + 1e-3 * two.W(tBest));
  // The mean downtime of a cycle and the cycle with it.
  const double down = 2 + 18 * two.F(tBest);
  const std::vector<double> cycle = Numbers(CellText(two.Table(), 6, 1));
  ASSERT_EQ(cycle.size(), 2u);
  EXPECT_NEAR(cycle[1], down, 1e-3 * down);
  EXPECT_NEAR(cycle[0], two.W(tBest) + down, 1e-3 * cycle[0]);
  std::vector<std::string> texts = two.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "*  expected uptime"), texts.end());

  // Objective 5 with an optimum: the cost rate and the availability of the
  // optimal age.
  Model five(150, 2.2);
  five.model.SetStrategy(DMT_COST_AND_AVAILABILITY);
  five.model.SetCostAndDowntime(100, 400, 2, 10, 30, 50);
  ASSERT_TRUE(five.model.Create());
  five.model.AddReportFITable1(&five.page, five.column);
  five.model.AddSummaryOfCostAnalysis(&five.page, five.column);
  // CPO = 100 + 30 × 2 = 160 and CFO = 400 + 50 × 10 = 900. The denominator W + Tp + (Tf - Tp) F
  // is W + 2 + 8 F.
  const double cpo = 160, cfo = 900;
  const auto rate = [&](double T) {
    return (cpo + (cfo - cpo) * five.F(T)) / (five.W(T) + 2 + 8 * five.F(T));
  };
  const double t5 = Minimise(rate, 1, 600);
  // `AddReportFITable1` adds two tables under objective 5, so the summary is the third.
  Vis2TextTable& summary = five.Table(2);  // after the parameters and the cost and downtime table
  const std::vector<double> cell = Numbers(CellText(summary, 1, 1));
  // The cell holds three numbers: the cost rate, the availability in percent, and a third value
  // not checked here.
  ASSERT_EQ(cell.size(), 3u);
  EXPECT_NEAR(cell[0], rate(t5), 1e-5 * rate(t5));
  const double up = five.W(t5) / (five.W(t5) + 2 + 8 * five.F(t5));
  EXPECT_NEAR(cell[1], 100 * up, 0.006);
  EXPECT_EQ(CellText(five.Table(1), 0, 1), "Replacement");
  EXPECT_EQ(CellText(five.Table(1), 4, 2), "900");
  texts = five.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Cost and Downtime Parameters"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "** expected downtime"), texts.end());

  // Objective 5, shape below 1, do not operate.
  Model early(100, 0.7);
  early.model.SetStrategy(DMT_COST_AND_AVAILABILITY);
  // A preventive cost of 1 + 0.5 × 10 = 6 per downtime of 10 is the case in which "Do Not Operate"
  // is chosen.
  early.model.SetCostAndDowntime(1, 1000, 10, 11, 0.5, 1);
  ASSERT_TRUE(early.model.Create());
  early.model.AddReportFITable1(&early.page, early.column);
  EXPECT_EQ(CellText(early.Table(), 1, 2), "Do Not Operate");
  early.model.AddSummaryOfCostAnalysis(&early.page, early.column);
  Vis2TextTable& dont = early.Table(2);
  EXPECT_EQ(CellText(dont, 4, 1), "100.0");
  // The saving row shows -100.0 in column 4 against 100.0 in the optimal row.
  EXPECT_EQ(CellText(dont, 4, 3), "-100.0");
  texts = early.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Summary of Cost and Availability Analysis"), texts.end());
}

TEST(PlainWeibullReportsTest, SensitivityOfTheAgePolicy) {
  Model m(100, 2.5, 1, 9);
  ASSERT_TRUE(m.model.Create());
  m.model.AddSensitivityTable1(&m.page, m.column, HRT_NONE);
  // The parameter table of the sensitivity report shows the model's own cost ratio as "1.0".
  EXPECT_EQ(CellText(m.Table(), 1, 2), "1.0");
  std::vector<double> ratios{2, 5, 10, 20};
  // Every cell is given a style before filling, which the fill methods write into. The tables have
  // one header row plus one row per ratio.
  Vis2TextTable policy(5, 5), cost(4, 5);
  Vis2Text style("", draw::Rect(0, 0, 99, 99), -1);
  policy.SetStyle(0, 4, 0, 4, style);
  cost.SetStyle(0, 3, 0, 4, style);
  // The model's ratio is 10. Its row, row 3 for the ratio list {2, 5, 10, 20}, is labelled "* 10
  // *".
  m.model.FillSensitivityTable(&policy, ratios, 10, 4, HRT_NONE);
  m.model.FillSensitivityCostTable(&cost, ratios, 10, 4, HRT_NONE);
  EXPECT_FALSE(m.model.SensitivityCellsUndefined());
  EXPECT_EQ(CellText(policy, 1, 0), "Optimal\nReplacement\nTime [h]");
  EXPECT_EQ(CellText(policy, 0, 3), "* 10 *");
  EXPECT_EQ(CellText(policy, 0, 1), "2");
  // With C normalised to 1 and C + K = v, the rate is (1 + (v - 1) F) / W.
  const auto rate = [&](double v, double T) { return (1 + (v - 1) * m.F(T)) / m.W(T); };
  const double tx = Minimise([&](double T) { return rate(10, T); }, 1, 400);
  for (int i = 1; i <= 4; ++i) {
    const double v = ratios[i - 1];
    const double tv = Minimise([&](double T) { return rate(v, T); }, 1, 400);
    EXPECT_NEAR(First(CellText(policy, 1, i)), tv, 1e-3 * tv) << v;
    // Column 2 is the best rate at v as a percentage of the best rate at 10. Column 3 is the
    // survival percentage at the optimal age, and column 4 is W.
    EXPECT_NEAR(First(CellText(policy, 2, i)), 100 * rate(v, tv) / rate(10, tx), 0.006) << v;
    EXPECT_NEAR(First(CellText(policy, 3, i)), 100 * (1 - m.F(tv)), 0.006) << v;
    EXPECT_NEAR(First(CellText(policy, 4, i)), m.W(tv), 0.006) << v;
    // The age optimal at 10 costs at v this much more than the best age.
    EXPECT_NEAR(First(CellText(cost, 2, i)), 100 * rate(v, tv) / rate(10, tx), 0.006) << v;
    // At v = 10 both ages are the same, so this cell is exactly "100.00".
    EXPECT_NEAR(First(CellText(cost, 3, i)), 100 * rate(v, tx) / rate(v, tv), 0.006) << v;
  }
  EXPECT_EQ(CellText(cost, 3, 3), "100.00");

  // Shape below 1: replacement at failure only at every ratio.
  Model flat(100, 0.9);
  ASSERT_TRUE(flat.model.Create());
  // The tables from the test above are refilled in place.
  flat.model.FillSensitivityTable(&policy, ratios, 10, 4, HRT_NONE);
  EXPECT_EQ(CellText(policy, 1, 2), "Repl. at failure only");
  // Running to failure at both ratios gives (5 / MTTF) / (10 / MTTF) = 50 %.
  EXPECT_EQ(CellText(policy, 2, 2), "50.00");
  flat.model.FillSensitivityCostTable(&cost, ratios, 10, 4, HRT_NONE);
  EXPECT_EQ(CellText(cost, 3, 3), "100.00");
  flat.model.AddSensitivityTable1(&flat.page, flat.column, HRT_NONE);
  EXPECT_EQ(CellText(flat.Table(), 1, 2), "Doesn't exist");
  EXPECT_TRUE(m.prompts.texts().empty());
}

TEST(PlainWeibullReportsTest, SensitivityOfTheAvailability) {
  // Objective 2: Tp 2 and Tf = 2 v; the model's own ratio is 10.
  Model m(150, 2.2, 2, 18);
  m.model.SetStrategy(DMT_BASIC_AVAILABILITY);
  ASSERT_TRUE(m.model.Create());
  std::vector<double> ratios{5, 10};
  Vis2TextTable policy(6, 3), cost(4, 3);
  policy.SetStyle(0, 5, 0, 2, Vis2Text("", draw::Rect(0, 0, 99, 99), -1));
  cost.SetStyle(0, 3, 0, 2, Vis2Text("", draw::Rect(0, 0, 99, 99), -1));
  m.model.FillSensitivityTable(&policy, ratios, 10, 2, HRT_NONE);
  m.model.FillSensitivityCostTable(&cost, ratios, 10, 2, HRT_NONE);
  const auto availability = [&](double v, double T) {
    return m.W(T) / (m.W(T) + 2 * (1 - m.F(T)) + 2 * v * m.F(T));
  };
  const double t5 = Minimise([&](double T) { return -availability(5, T); }, 1, 600);
  const double t10 = Minimise([&](double T) { return -availability(10, T); }, 1, 600);
  EXPECT_NEAR(First(CellText(policy, 1, 1)), t5, 1e-3 * t5);
  EXPECT_NEAR(First(CellText(policy, 2, 1)), 100 * availability(5, t5) / availability(10, t10), 0.006);
  EXPECT_NEAR(First(CellText(policy, 4, 1)), m.W(t5), 0.006);
  // Column 5 is the mean downtime at v = 5: 2 (1 - F) + 10 F = 2 + 8 F.
  EXPECT_NEAR(First(CellText(policy, 5, 1)), 2 + 8 * m.F(t5), 0.006);
  EXPECT_EQ(CellText(policy, 0, 2), "* 10 *");
  // At 5, the availability of the age optimal at 10 over the best one.
  EXPECT_NEAR(First(CellText(cost, 3, 1)), 100 * availability(5, t10) / availability(5, t5), 0.006);
  EXPECT_TRUE(m.prompts.texts().empty());
}

TEST(PlainWeibullReportsTest, SensitivityOfTheBlockPolicy) {
  Model m(100, 2, 1, 9);
  m.model.SetAgeBasedPolicy(BLOCK_REPLACEMENT);
  ASSERT_TRUE(m.model.Create());
  const double rMin = m.model.MinCostRatio();
  // Half the smallest worthwhile ratio falls in the range where block replacement does not pay.
  std::vector<double> ratios{rMin / 2, 10};
  Vis2TextTable policy(5, 3);
  policy.SetStyle(0, 4, 0, 2, Vis2Text("", draw::Rect(0, 0, 99, 99), -1));
  m.model.FillSensitivityTable(&policy, ratios, 10, 2, HRT_NONE);
  EXPECT_EQ(CellText(policy, 1, 0), "Optimal Block\nReplacement\nInt. [h]");
  EXPECT_EQ(CellText(policy, 1, 1), "Repl. at failure only");
  // The block cost rate (1 + v M(t)) / t at the interval shown, against
  // the renewal function solved here.
  const double t = First(CellText(policy, 1, 2));
  EXPECT_NEAR(t, m.model.GetoptimumArg(), 1e-4 * t);
  const double M = RenewalFunction(100, 2, t, 2000);
  // Columns 3 and 4 are checked as 100 / (M + 1) and t / (M + 1), with M(t) from a 2000-step
  // renewal solution.
  EXPECT_NEAR(First(CellText(policy, 3, 2)), 100 / (M + 1), 0.1);
  EXPECT_NEAR(First(CellText(policy, 4, 2)), t / (M + 1), 2e-3 * t);
  m.model.AddSensitivityTable1(&m.page, m.column, HRT_NONE);
  EXPECT_EQ(CellText(m.Table(), 0, 2), "Finite Interval Minimal Cost Ratio:");
  // The sensitivity report lists `MinCostRatio` as its finite-interval limit.
  EXPECT_NEAR(First(CellText(m.Table(), 1, 2)), rMin, 1e-5 * rMin);
}

// A block policy optimal at x = 10 compared with failure replacements only
// at a ratio v below the smallest worthwhile one: both tables give the
// ratio of the costs, (v / MTTF) / phi, with phi = min over t of
// (1 + 10 M(t)) / t (a failure replacement costs C + K = 10), M the renewal
// function solved here.
TEST(PlainWeibullReportsTest, BothBlockSensitivityTablesCompareTheCostsOfFailureRows) {
  Model m(100, 2, 1, 9);
  m.model.SetAgeBasedPolicy(BLOCK_REPLACEMENT);
  ASSERT_TRUE(m.model.Create());
  const double v = m.model.MinCostRatio() / 2;
  std::vector<double> ratios{v, 10};
  // MTTF = 100 Γ(1 + 1/2) for shape 2.
  const double mttf = 100 * std::tgamma(1.5);
  const double phi = [] {
    const auto rate = [](double t) { return (1 + 10 * RenewalFunction(100, 2, t, 400)) / t; };
    // `phi` is searched over intervals 10 to 300 with a tolerance of 1e-6.
    return rate(Minimise(rate, 10, 300, 1e-6));
  }();
  const double expected = 100 * (v / mttf) / phi;
  Vis2TextTable policy(5, 3), cost(4, 3);
  policy.SetStyle(0, 4, 0, 2, Vis2Text("", draw::Rect(0, 0, 99, 99), -1));
  cost.SetStyle(0, 3, 0, 2, Vis2Text("", draw::Rect(0, 0, 99, 99), -1));
  m.model.FillSensitivityTable(&policy, ratios, 10, 2, HRT_NONE);
  m.model.FillSensitivityCostTable(&cost, ratios, 10, 2, HRT_NONE);
  ASSERT_EQ(CellText(policy, 1, 1), "Repl. at failure only");
  ASSERT_EQ(CellText(cost, 1, 1), "Repl. at failure only");
  EXPECT_NEAR(First(CellText(policy, 2, 1)), expected, 0.01 + 5e-3 * expected);
  EXPECT_NEAR(First(CellText(cost, 2, 1)), expected, 0.01 + 5e-3 * expected);
}

TEST(PlainWeibullReportsTest, SensitivityOfCostAndAvailability) {
  Model m(150, 2.2);
  m.model.SetStrategy(DMT_COST_AND_AVAILABILITY);
  m.model.SetCostAndDowntime(100, 400, 2, 10, 30, 50);
  ASSERT_TRUE(m.model.Create());
  // A ratio of 4 reproduces the model's Cf of 400, and 8 means Cf = 800.
  const double x = 4;  // Cf / Cp
  std::vector<double> ratios{x, 8};
  Vis2TextTable policy(6, 3);
  policy.SetStyle(0, 5, 0, 2, Vis2Text("", draw::Rect(0, 0, 99, 99), -1));
  double sign = 0;
  const double limit = m.model.FillSensitivityTable(&policy, ratios, x, 2, HRT_FIXED_COST);
  // The fill returns the same limit as `TempRatioLimit` evaluated at CPO = 160.
  EXPECT_EQ(limit, m.model.TempRatioLimit(160, sign, HRT_FIXED_COST));
  EXPECT_EQ(CellText(policy, 0, 1), "* 4 *");
  // At Cf = 800 the optimal cost rate over the one at Cf = 400.
  const auto rate = [&](double cf, double T) {
    // Only the failure cost varies: CFO = Cf + 50 × 10.
    const double cfo = cf + 500;
    return (160 + (cfo - 160) * m.F(T)) / (m.W(T) + 2 + 8 * m.F(T));
  };
  const double t4 = Minimise([&](double T) { return rate(400, T); }, 1, 600);
  const double t8 = Minimise([&](double T) { return rate(800, T); }, 1, 600);
  EXPECT_NEAR(First(CellText(policy, 1, 2)), t8, 1e-3 * t8);
  EXPECT_NEAR(First(CellText(policy, 2, 2)), 100 * rate(800, t8) / rate(400, t4), 0.006);
  EXPECT_EQ(CellText(policy, 2, 1), "100.00");
  m.model.AddSensitivityTable1(&m.page, m.column, HRT_FIXED_COST);
  // The second table of the report marks the varied cost as "Variable".
  EXPECT_EQ(CellText(m.Table(1), 1, 2), "Variable");
  EXPECT_TRUE(m.prompts.texts().empty());
}
