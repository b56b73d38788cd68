// The report pages of a policy, a sample decision and a unit's decision, as
// drawings: their sections, rows and graphs, the figures against the
// survival function and the cost rate minimised here.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/decision/Decision.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/draw/RecordingDC.h"
#include "platform/sys/Format.h"
#include "platform/ui/testing/TextLayout.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Tools.h"

using namespace decision_testing;
using data_testing::Exec;

namespace {

// Passed where a time has no finite value: with shape 0.8 the optimum argument is infinite, and
// the sample page then writes "Not Applicable" and "At Failure Only" in place of numbers.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A unit's decision with every value the pages show given.
struct Unit : DecisionPHM {
  // Sets the protected fields directly instead of going through Create, so a page can be reported
  // from values chosen here, with no last-history tables to read.
  Unit(const char* ident, std::vector<double> x, std::vector<double> y, const char* text, TLDataBase0* db = nullptr,
       std::vector<std::string> names = {}, std::vector<double> readings = {}) {
    m_ident = ident;
    m_historyX = std::move(x);
    m_historyY = std::move(y);
    m_text = text;
    m_database = db;
    // The count comes from the names, so `readings` must hold one value per name; with no names
    // the count is 0.
    m_inputCount = static_cast<std::int32_t>(names.size());
    m_inputNames = std::make_unique<std::vector<std::string>>(std::move(names));
    m_readings = std::move(readings);
    // These four fixed values are what the sample table and the status row are checked against:
    // "03/01/2024", "09/14/2024", "140" and "In operation".
    m_historyStarts = "03/01/2024";
    m_sampleDate = "09/14/2024";
    m_unitAge = 140;
    m_lastEvent = "In operation";
  }
  // The proportional hazards page shows `expected` as the expected time to replacement (12.5 gives
  // "12.5"). The plain Weibull test passes the remaining age and the failure probability through
  // the same pair.
  void SetTimes(double rest, double expected) {
    m_timeRest = rest;
    m_expected = expected;
  }
};

// The first text table whose first cell reads `label`.
Vis2TextTable* TableOf(Vis2* root, const std::string& label) {
  // Tables are tried in FindAll order and the first match wins. The label must match exactly,
  // leading spaces included, as in " P". A null first cell is skipped rather than read.
  for (Vis2TextTable* t : FindAll<Vis2TextTable>(root))
    if (t->Cell(0, 0) && t->Cell(0, 0)->GetText() == label) return t;
  return nullptr;
}

// Whole-text equality, not a substring search, so a label must be given with its exact spacing.
bool HasText(Vis2* root, const std::string& text) {
  for (Vis2Text* t : FindAll<Vis2Text>(root))
    if (t->GetText() == text) return true;
  return false;
}

// The page's column.
Vis2Column& ColumnOf(Vis2Tools& page) { return dynamic_cast<Vis2Column&>(*page[0]); }

// The drawings placed in the page's column (the graphs).
std::vector<Vis2Tools*> Graphs(Vis2Tools& page) {
  // The page's first child must be a Vis2Column, or the reference dynamic_cast in ColumnOf throws
  // std::bad_cast. Only children that are themselves Vis2Tools count as graphs; tables and texts
  // are passed over.
  std::vector<Vis2Tools*> graphs;
  Vis2Column& column = ColumnOf(page);
  for (int i = 0; i < column.GetCount(); ++i)
    if (auto* g = dynamic_cast<Vis2Tools*>(column[i])) graphs.push_back(g);
  return graphs;
}

double Value(const Vis2TextTable& table, int row) {
  // Reads the value column and keeps its first number. A cell such as "Not Calculated" gives NaN,
  // so any EXPECT_NEAR against it fails instead of matching by accident.
  const std::vector<double> n = Numbers(CellText(table, 1, row));
  return n.empty() ? std::nan("") : n[0];
}

// A proportional hazards model with eta 100 and one covariate, Iron, with bands at 0, 10 and 20
// and coefficient 0.08. Costs 1 and 9 and inspection interval 5 show on the inputs page as "(C+K)"
// 10 and interval 5.
struct PHModel {
  sys::ScriptedPrompter prompts;
  // Members are built in declaration order, so the scope is given an already-built prompter and is
  // destroyed before it. Every prompt raised while the model is created or reported is recorded in
  // `prompts`, where the tests check it.
  sys::ScopedPrompter scope{prompts};
  std::unique_ptr<StatModel> stat;
  std::unique_ptr<OptModelPH> model;
  PHModel(double beta, DecModelType objective = DMT_BASIC_COST) {
    stat = MakeStatModel(100, beta, {{"Iron", {0, 10, 20}, 0.08}}, 90);
    model = MakeDecisionModel(*stat, 1, 9, 5);
    model->SetStrategy(objective);
    model->SetTexts("P", "M", "D", "days", "EUR");
    // The minimal preventive age of 10 is set only for a shape below 1; the availability page
    // shows it in its fourth row.
    if (beta < 1) model->SetMinPrevTime(10);
    // A constructor cannot ASSERT, so a failed Create is recorded and the test runs on.
    EXPECT_TRUE(model->Create());
  }
  // 1 - R over (a, a + length] at composite covariate z, from the hazard.
  double Risk(double a, double z, double length) const {
    const double b = stat->beta;
    // Computed as 1 - exp(-e^z ((a+l)/100)^b + e^z (a/100)^b), with eta 100 as in the constructor.
    // Example: a=40, z=1.6, l=5, b=2.5 gives 0.45^2.5 - 0.4^2.5 ≈ 0.0347, times e^1.6 ≈ 0.172, so
    // the risk is ≈ 0.158.
    return 1 - std::exp(-std::exp(z) * (std::pow((a + length) / 100, b) - std::pow(a / 100, b)));
  }
};

// Adds a second warning-limit column and an Iron row with limits 10 [Low] and 20 [High]. The
// bracketed label is what the readings table appends after a value.
struct Database {
  data_testing::TestDataBase db{data_testing::NewTemplateCopy()};
  Database() {
    Exec(db, "ALTER TABLE VarDescription ADD COLUMN WarnLimit2 TEXT(50);");
    Exec(db, "INSERT INTO VarDescription (VariableName, WarnLimit1, WarnLimit2) VALUES ('Iron', '10 [Low]', "
             "'20 [High]');");
  }
};

}  // namespace

TEST(DecisionReportsTest, ProportionalHazardsUnitDecision) {
  PHModel m(2.5);
  Database d;
  // The last history point is age 40 at z = 1.6, the point from which the failure probabilities
  // are measured.
  Unit unit("Unit7", {0, 20, 40}, {0, 0.8, 1.6}, "Replace after 3 days", &d.db, {"Iron"}, {15});
  unit.SetTimes(3, 12.5);
  // Both pairs end up in the header bar, after the ident and its index.
  const OptModel::PagePair page{2, 4}, total{299, 300};
  // Index 3 shows as "[3]" after the ident. The arguments ask for the computed time and the page
  // counts, and for a decision page rather than a risk page.
  auto drawing = m.model->ReportDecision(unit, 3, true, &page, &total, false, nullptr);
  ASSERT_NE(drawing, nullptr);
  EXPECT_TRUE(HasText(drawing.get(), "Unit7[3]: Condition-Based Replacement Policy - Decision Report"));
  Vis2TextTable* bar = TableOf(drawing.get(), " P");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(CellText(*bar, 1, 0), " Unit7[3]: 2 / 4  (Total: 299 / 300)  ");
  // The column's extent is fixed at 9000 by 11000, whatever the content.
  EXPECT_EQ(ColumnOf(*drawing).Size(), draw::Size(9000, 11000));

  Vis2TextTable* decision = TableOf(drawing.get(), "Recommendation:");
  ASSERT_NE(decision, nullptr);
  EXPECT_EQ(CellText(*decision, 1, 0), "Replace after 3 days");
  EXPECT_EQ(CellText(*decision, 0, 1), "Expect to Replace in [days]:");
  EXPECT_EQ(CellText(*decision, 1, 1), "12.5");
  EXPECT_EQ(CellText(*decision, 0, 2), "Probability of Failure in (5) [days]:");
  // Rows 2 and 3 cover one and two inspection intervals (5 and 10) from age 40.
  EXPECT_NEAR(Value(*decision, 2), m.Risk(40, 1.6, 5), 1e-5);
  EXPECT_EQ(CellText(*decision, 0, 3), "Probability of Failure in (10) [days]:");
  EXPECT_NEAR(Value(*decision, 3), m.Risk(40, 1.6, 10), 1e-5);
  EXPECT_EQ(CellText(*decision, 0, 4), "Report Date:");
  EXPECT_EQ(CellText(*decision, 0, 5), "Current Status:");
  EXPECT_EQ(CellText(*decision, 1, 5), "In operation");

  Vis2TextTable* inputs = TableOf(drawing.get(), "Replacement Policy Type:");
  ASSERT_NE(inputs, nullptr);
  // The basic cost objective gives four input rows; the availability objective adds a fifth.
  EXPECT_EQ(inputs->Rows(), 4);
  EXPECT_EQ(CellText(*inputs, 1, 0), "Basic Cost");
  EXPECT_EQ(CellText(*inputs, 0, 2), "Failure Replacement cost (C+K) [EUR]:");
  EXPECT_EQ(CellText(*inputs, 1, 2), "10");
  EXPECT_EQ(CellText(*inputs, 0, 3), "Inspection Interval [days]:");
  EXPECT_EQ(CellText(*inputs, 1, 3), "5");

  Vis2TextTable* sample = TableOf(drawing.get(), "History Starting Date:");
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(CellText(*sample, 1, 0), "03/01/2024");
  EXPECT_EQ(CellText(*sample, 1, 1), "09/14/2024");
  // "140" is the unit age set in Unit, while "40" below is the last history age.
  EXPECT_EQ(CellText(*sample, 1, 2), "140");
  EXPECT_EQ(CellText(*sample, 0, 3), "History Working Age [days]:");
  EXPECT_EQ(CellText(*sample, 1, 3), "40");
  // 15 lies below the limit 20 labelled [High].
  Vis2TextTable* readings = TableOf(drawing.get(), "Iron = 15 [High]");
  ASSERT_NE(readings, nullptr);
  // A unit's decision page carries exactly one graph.
  EXPECT_EQ(Graphs(*drawing).size(), 1u);

  // Without the computed time, without an index, as a risk page.
  auto risk = m.model->ReportDecision(unit, -1, false, nullptr, nullptr, true, nullptr);
  ASSERT_NE(risk, nullptr);
  EXPECT_TRUE(HasText(risk.get(), "Unit7: Condition-Based Replacement Policy - Risk Report"));
  // Without the computed time, the expected-replacement row reads "Not Calculated" instead of
  // 12.5.
  EXPECT_EQ(CellText(*TableOf(risk.get(), "Recommendation:"), 1, 1), "Not Calculated");
  // Neither page raised a prompt.
  EXPECT_TRUE(m.prompts.texts().empty());
}

// A recommendation wider than the value column takes room from the labels:
// every text stands within the band of its section, 6000 wide.
TEST(DecisionReportsTest, ALongRecommendationStaysWithinItsSection) {
  PHModel m(2.5);
  Database d;
  // No names and no readings, so only the decision and inputs sections set the widths.
  Unit unit("Unit7", {0, 20, 40}, {0, 0.8, 1.6}, "Replace after 1152.25 days", &d.db, {}, {});
  auto drawing = m.model->ReportDecision(unit, -1, true, nullptr, nullptr, false, nullptr);
  ASSERT_NE(drawing, nullptr);
  Vis2TextTable* decision = TableOf(drawing.get(), "Recommendation:");
  ASSERT_NE(decision, nullptr);
  // Measures with the cell's own font, the width the text needs when drawn.
  const auto measured = [decision](int column, int row) {
    const Vis2Text* cell = decision->Cell(column, row);
    return MeasureTextWidth(decision->Font(cell->FontIndex()), cell->GetText());
  };
  ASSERT_GT(measured(1, 0), 2000);  // wider than the value column's own width
  // The two columns split the section's 6000 between them: the value cell grows and the label cell
  // shrinks by the same amount.
  EXPECT_EQ(decision->Cell(0, 0)->Size().cx + decision->Cell(1, 0)->Size().cx, 6000);
  for (int r = 0; r < decision->Rows(); ++r) {
    EXPECT_LE(measured(0, r), decision->Cell(0, r)->Size().cx) << r;
    EXPECT_LE(measured(1, r), decision->Cell(1, r)->Size().cx) << r;
  }
}

TEST(DecisionReportsTest, ReadingsFillColumnsOfEightAndShowAtMostForty) {
  PHModel m(2.5);
  Database d;
  std::vector<std::string> names;
  std::vector<double> values;
  // 41 readings, C1 to C41 with values 1 to 41, one more than the page shows.
  for (int i = 1; i <= 41; ++i) {
    names.push_back(sys::strprintf("C%d", i));
    values.push_back(i);
  }
  names[0] = "Iron";
  values[0] = 25;  // reaches every limit: no label
  Unit unit("U", {0, 10}, {0, 0}, "x", &d.db, names, values);
  auto drawing = m.model->ReportDecision(unit, -1, true, nullptr, nullptr, false, nullptr);
  ASSERT_NE(drawing, nullptr);
  // Without a band label the text ends in a bare space after the value.
  Vis2TextTable* readings = TableOf(drawing.get(), "Iron = 25 ");
  ASSERT_NE(readings, nullptr);
  // Reading i (from 1) goes to column (i-1)/8, row (i-1)%8. C2 is column 0, row 1; C9 starts
  // column 1; C40 is column 4, row 7, the last cell, so C41 is left off.
  EXPECT_EQ(CellText(*readings, 0, 1), "C2 = 2 ");
  EXPECT_EQ(CellText(*readings, 1, 0), "C9 = 9 ");
  EXPECT_EQ(CellText(*readings, 4, 7), "C40 = 40 ");
  EXPECT_FALSE(HasText(drawing.get(), "C41 = 41 "));
}

TEST(DecisionReportsTest, LimitsThatCannotBeReadDiscardThePage) {
  PHModel m(2.5);
  Database d;
  // With VarDescription gone, the limits for Iron cannot be read.
  Exec(d.db, "DROP TABLE VarDescription;");
  Unit unit("U", {0, 10}, {0, 0}, "x", &d.db, {"Iron"}, {1});
  // The page is dropped as a whole, and exactly one prompt names the warning limits.
  EXPECT_EQ(m.model->ReportDecision(unit, -1, true, nullptr, nullptr, false, nullptr), nullptr);
  ASSERT_EQ(m.prompts.texts().size(), 1u);
  EXPECT_NE(m.prompts.texts()[0].find("warning limits"), std::string::npos);
}

TEST(DecisionReportsTest, ProportionalHazardsInputsByShapeAndObjective) {
  {
    // Shape 0.8 makes PHModel set the minimal preventive age, which shows up as input row 3.
    PHModel m(0.8, DMT_BASIC_AVAILABILITY);
    Database d;
    Unit unit("U", {0, 10}, {0, 0.4}, "x", &d.db, {}, {});
    auto drawing = m.model->ReportDecision(unit, -1, true, nullptr, nullptr, false, nullptr);
    ASSERT_NE(drawing, nullptr);
    Vis2TextTable* inputs = TableOf(drawing.get(), "Replacement Policy Type:");
    ASSERT_NE(inputs, nullptr);
    ASSERT_EQ(inputs->Rows(), 5);
    EXPECT_EQ(CellText(*inputs, 1, 0), "Basic Availability");
    EXPECT_EQ(CellText(*inputs, 0, 1), "Preventive Downtime (Tp) [days]:");
    EXPECT_EQ(CellText(*inputs, 0, 3), "Minimal Preventive Replacement Age [days]:");
    EXPECT_EQ(CellText(*inputs, 1, 3), "10");
  }
  // A model carrying a plain Weibull policy value, and an invalid model.
  PHModel m(2.5);
  // No database is given, since neither report here gets as far as reading limits.
  Unit unit("U", {0, 10}, {0, 0}, "x");
  // A proportional hazards model holding an age-replacement policy value refuses both the policy
  // page and the decision page.
  m.model->SetAgeBasedPolicy(AGE_REPLACEMENT);
  EXPECT_EQ(m.model->ReportOptimumPolicy(), nullptr);
  EXPECT_EQ(m.model->ReportDecision(unit, -1, true, nullptr, nullptr, false, nullptr), nullptr);
  m.model->SetAgeBasedPolicy(PHM_POLICY);
  // Back on PHM_POLICY but invalidated, the model refuses the sample page as well.
  m.model->Invalidate();
  EXPECT_EQ(m.model->ReportSampleOptimumPolicy(1, "", true, false), nullptr);
}

TEST(DecisionReportsTest, ProportionalHazardsSampleAndPolicyPages) {
  PHModel m(2.5);
  // The asker is static state on OptModel. It supplies ident, age 30, one reading of 12 for Iron,
  // and asks for the computed time.
  OptModel::SetCurrentValuesAsker([](OptModel&, OptModel::CurrentValues& v) {
    v.ident = "Pump 4";
    v.age = 30;
    v.values = {12};
    v.calculateTime = true;
    return true;
  });
  double expected = 0;
  std::string ident;
  std::pair<bool, bool> options;
  ASSERT_TRUE(m.model->ReplacementDecision(expected, ident, options));
  // Cleared so the asker cannot answer for any later test.
  OptModel::SetCurrentValuesAsker(nullptr);
  auto drawing = m.model->ReportSampleOptimumPolicy(expected, ident, true, false);
  ASSERT_NE(drawing, nullptr);
  EXPECT_TRUE(HasText(drawing.get(), "Pump 4: Condition-Based Replacement Policy - Sample Decision"));
  Vis2TextTable* decision = TableOf(drawing.get(), "Recommendation:");
  ASSERT_NE(decision, nullptr);
  EXPECT_EQ(decision->Rows(), 5);
  EXPECT_EQ(CellText(*decision, 1, 0), m.model->GetSampleDecisionText());
  // The composite covariate is the coefficient times the reading, 0.08 × 12 = 0.96, taken at age
  // 30.
  EXPECT_NEAR(Value(*decision, 2), m.Risk(30, 0.08 * 12, 5), 1e-5);
  EXPECT_NEAR(Value(*decision, 3), m.Risk(30, 0.08 * 12, 10), 1e-5);
  Vis2TextTable* sample = TableOf(drawing.get(), "Sampling Date:");
  ASSERT_NE(sample, nullptr);
  // A sample has no history dates, so the first row shows "---".
  EXPECT_EQ(CellText(*sample, 1, 0), "---");
  EXPECT_EQ(CellText(*sample, 1, 1), "30");
  EXPECT_NE(TableOf(drawing.get(), "Iron = 12"), nullptr);
  EXPECT_EQ(Graphs(*drawing).size(), 1u);

  // With an empty ident, the title has no "ident: " in front.
  auto risk = m.model->ReportSampleOptimumPolicy(expected, "", false, true);
  ASSERT_NE(risk, nullptr);
  EXPECT_TRUE(HasText(risk.get(), "Condition-Based Replacement Policy - Sample Failure Risk"));

  auto policy = m.model->ReportOptimumPolicy();
  ASSERT_NE(policy, nullptr);
  EXPECT_TRUE(HasText(policy.get(), "Condition-Based Replacement Policy - Optimal Policy"));
  EXPECT_EQ(Graphs(*policy).size(), 1u);
}

namespace {

// A plain Weibull model without covariates. `policy` computes rate and survival independently, as
// the reference the pages are checked against; C and K default to 1 and 9.
struct SWModel {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope{prompts};
  std::unique_ptr<StatModel> stat;
  OptModelSW model;
  AgePolicy policy;
  SWModel(double eta, double beta, double C = 1, double K = 9)
      : stat(MakeStatModel(eta, beta, {}, eta)), policy{eta, beta} {
    SetUpAgePolicy(model, *stat, C, K);
    model.SetTexts("P", "M", "", "h", "EUR");
    EXPECT_TRUE(model.Create());
  }
  double S(double t) const { return Survival(policy.eta, policy.beta, t); }
};

}  // namespace

TEST(DecisionReportsTest, PlainWeibullUnitDecision) {
  SWModel m(100, 2.5);
  // The cost rate minimised over ages 1 to 300 gives the optimum against which the page's times
  // are checked.
  const double tBest = Minimise([&](double T) { return m.policy.Rate(T, 1, 9); }, 1, 300);
  // Age 30 and interval 10 go in; remaining time, probability, text and code come back.
  double age = 30, interval = 10, remaining = 0, probability = 0;
  std::string text;
  int code = 0;
  ASSERT_TRUE(m.model.ReplacementDecision(age, interval, remaining, probability, text, code));
  // A history of two points with covariate 1 at ages 0 and 30.
  Unit unit("Fan 2", {0, 30}, {1, 1}, text.c_str());
  unit.SetTimes(remaining, probability);
  auto drawing = m.model.ReportDecision(unit, -1, false, nullptr, nullptr, false, nullptr);
  ASSERT_NE(drawing, nullptr);
  EXPECT_TRUE(HasText(drawing.get(), "Fan 2: Age-Based Replacement Policy - Decision Report"));
  Vis2TextTable* decision = TableOf(drawing.get(), "Recommendation:");
  ASSERT_NE(decision, nullptr);
  EXPECT_EQ(CellText(*decision, 1, 0), "Don't intervene.");
  EXPECT_EQ(CellText(*decision, 0, 1), "Remaining Age to Replacement [h]:");
  // The relative tolerance of 1e-3 allows for the two minimisations stopping at slightly different
  // points.
  EXPECT_NEAR(Value(*decision, 1), tBest - 30, 1e-3 * tBest);
  EXPECT_EQ(CellText(*decision, 0, 2), "Probability of Failure before Replacement:");
  // The chance of failing before tBest, given survival to 30: 1 - S(tBest)/S(30).
  EXPECT_NEAR(Value(*decision, 2), 1 - m.S(tBest) / m.S(30), 1e-4);
  EXPECT_EQ(CellText(*decision, 0, 3), "Optimal Preventive Replacement Time [h]:");
  EXPECT_NEAR(Value(*decision, 3), tBest, 1e-3 * tBest);
  EXPECT_EQ(CellText(*decision, 1, 5), "In operation");
  Vis2TextTable* inputs = TableOf(drawing.get(), "Age-Based Policy:");
  ASSERT_NE(inputs, nullptr);
  ASSERT_EQ(inputs->Rows(), 5);
  EXPECT_EQ(CellText(*inputs, 1, 0), "Age Replacement");
  // Without an interval, the interval row reads "Not Applicable".
  EXPECT_EQ(CellText(*inputs, 1, 4), "Not Applicable");
  EXPECT_EQ(Graphs(*drawing).size(), 1u);
  // No covariates: no warning limits are read (there is no database).
  EXPECT_NE(TableOf(drawing.get(), "History Starting Date:"), nullptr);

  // The risk page: failure probabilities within one and two intervals.
  auto risk = m.model.ReportDecision(unit, 1, false, nullptr, nullptr, true, &interval);
  ASSERT_NE(risk, nullptr);
  EXPECT_TRUE(HasText(risk.get(), "Fan 2[1]: Age-Based Replacement Policy - Risk Report"));
  Vis2TextTable* r = TableOf(risk.get(), "Recommendation:");
  EXPECT_EQ(CellText(*r, 0, 1), "Probability of Failure in (10) [h]:");
  EXPECT_NEAR(Value(*r, 1), 1 - m.S(40) / m.S(30), 1e-5);
  EXPECT_EQ(CellText(*r, 0, 2), "Probability of Failure in (20) [h]:");
  EXPECT_NEAR(Value(*r, 2), 1 - m.S(50) / m.S(30), 1e-5);
  EXPECT_EQ(CellText(*TableOf(risk.get(), "Age-Based Policy:"), 1, 4), "10");
  // A risk page needs its interval.
  EXPECT_EQ(m.model.ReportDecision(unit, 1, false, nullptr, nullptr, true, nullptr), nullptr);
}

TEST(DecisionReportsTest, PlainWeibullRefusalsAndReplacementAtFailureOnly) {
  SWModel wearOut(100, 2.5);
  // With shape 2.5 the plain Weibull model has a finite optimum, so its policy page is drawn.
  auto policy = wearOut.model.ReportOptimumPolicy();
  ASSERT_NE(policy, nullptr);
  EXPECT_TRUE(HasText(policy.get(), "Age-Based Replacement Policy - Optimal Policy"));
  EXPECT_NE(TableOf(policy.get(), "Age-Based Policy:"), nullptr);
  EXPECT_TRUE(HasText(policy.get(), "Summary of Cost Analysis"));
  EXPECT_EQ(Graphs(*policy).size(), 1u);
  Unit unit("U", {0, 30}, {1, 1}, "x");
  // A plain Weibull model holding the proportional hazards policy value refuses both pages.
  wearOut.model.SetAgeBasedPolicy(PHM_POLICY);
  EXPECT_EQ(wearOut.model.ReportOptimumPolicy(), nullptr);
  EXPECT_EQ(wearOut.model.ReportDecision(unit, -1, false, nullptr, nullptr, false, nullptr), nullptr);

  // Shape below 1: replacement at failure only.
  SWModel m(100, 0.8);
  // With shape below 1 the optimum is infinite, which means replacement at failure only.
  ASSERT_TRUE(std::isinf(m.model.GetoptimumArg()));
  // This age is what the sample table's second row shows.
  m.model.SetSampleWorkingAge(30);
  auto sample = m.model.ReportSampleDecision(kInf, kInf, kInf, "Don't intervene.", "", false);
  ASSERT_NE(sample, nullptr);
  EXPECT_TRUE(HasText(sample.get(), "Age-Based Replacement Policy - Sample Decision"));
  Vis2TextTable* decision = TableOf(sample.get(), "Recommendation:");
  ASSERT_NE(decision, nullptr);
  // Six rows of 240 each, so the "Not Applicable" rows keep the section at full height.
  EXPECT_EQ(decision->Size().cy, 6 * 240);
  EXPECT_EQ(CellText(*decision, 1, 1), "Not Applicable");
  EXPECT_EQ(CellText(*decision, 1, 2), "Not Applicable");
  EXPECT_EQ(CellText(*decision, 1, 3), "At Failure Only");
  EXPECT_EQ(CellText(*TableOf(sample.get(), "Age-Based Policy:"), 1, 4), "Not Applicable");
  EXPECT_EQ(CellText(*TableOf(sample.get(), "Sampling Date:"), 1, 1), "30");
  // A sample risk page over the interval 20 at age 30.
  auto risk = m.model.ReportSampleDecision(20, kInf, kInf, "x", "Fan", true);
  ASSERT_NE(risk, nullptr);
  EXPECT_TRUE(HasText(risk.get(), "Fan: Age-Based Replacement Policy - Sample Failure Risk"));
  EXPECT_NEAR(Value(*TableOf(risk.get(), "Recommendation:"), 2), 1 - m.S(70) / m.S(30), 1e-5);
}

namespace {

// The texts of a drawn page, after checking that the legends and the
// readings are whole and apart from every other text.
std::vector<uitest::TextRun> Drawn(std::unique_ptr<Vis2Tools> page, const std::string& what) {
  // A null page records a failure and returns no runs, so the caller's checks fail instead of
  // crashing.
  EXPECT_NE(page, nullptr) << what;
  if (!page) return {};
  Vis2Main root;
  // The root takes the released page and draws it as part of itself.
  root.Add(page.release());
  // The page is rendered to a metafile, and the drawn text runs are read back from it.
  std::vector<uitest::TextRun> runs = uitest::TextRuns(root.CreateMF(nullptr));
  // Texts beginning with these prefixes must be whole and must not overlap any other text; any
  // fault is listed and must come out empty.
  EXPECT_EQ(uitest::TextLayoutFaults(
                runs, {"intervene", "Intervene", "Remaining Age", "replacement cost", "failure cost", "Iron ="}),
            std::vector<std::string>{})
      << what;
  return runs;
}

// The y axis's title (the runs beginning with `lines`) stands within the
// height its labels take (the top one centred on the plot's top edge, the
// lowest on its bottom edge) and left of them: the labels are the numbers
// that end at one right edge.
void ExpectTheYTitleWithinItsAxis(const std::vector<uitest::TextRun>& runs, const std::vector<std::string>& lines,
                                  const std::string& what) {
  // Runs that parse entirely as numbers, grouped by their right edge: a y axis's labels line up on
  // one edge.
  std::map<int, std::vector<const uitest::TextRun*>> numbersByRight;
  for (const uitest::TextRun& r : runs) {
    char* end = nullptr;
    std::strtod(r.text.c_str(), &end);
    // strtod on an empty text leaves `end` at a terminating '\0', so the empty check keeps blank
    // runs out.
    if (!r.text.empty() && *end == '\0') numbersByRight[r.box.right].push_back(&r);
  }
  // The axis is the right edge shared by the most numbers; on a tie, max_element keeps the first,
  // the leftmost edge.
  const auto axis = std::max_element(numbersByRight.begin(), numbersByRight.end(),
                                     [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
  ASSERT_NE(axis, numbersByRight.end()) << what;
  ASSERT_GE(axis->second.size(), 3u) << what;
  // The union of the label boxes spans from the top label to the bottom one.
  draw::Rect labels = axis->second.front()->box;
  for (const uitest::TextRun* label : axis->second) labels.UnionRect(labels, label->box);
  for (const std::string& line : lines) {
    const auto turned = std::find_if(runs.begin(), runs.end(), [&](const uitest::TextRun& r) {
      // A turned line starts with the expected text and is drawn taller than wide, which sets it
      // apart from a horizontal run with the same start.
      return r.text.rfind(line, 0) == 0 && r.box.Height() > r.box.Width();
    });
    ASSERT_TRUE(turned != runs.end()) << what << ": no turned line " << line;
    EXPECT_GE(turned->box.top, labels.top) << what << ": " << turned->text;
    EXPECT_LE(turned->box.bottom, labels.bottom) << what << ": " << turned->text;
    EXPECT_LE(turned->box.right, labels.left) << what << ": " << turned->text;
  }
}

// Exact whole-text equality over the drawn runs.
bool Shows(const std::vector<uitest::TextRun>& runs, const std::string& text) {
  return std::any_of(runs.begin(), runs.end(), [&](const uitest::TextRun& r) { return r.text == text; });
}

}  // namespace

// Drawn, the pages' texts are whole and apart (the legends of the policy
// graphs are as wide as their font writes them), and a unit's page shows
// its readings with the band each lies in.
TEST(DecisionReportsTest, PagesShowTheirTextsWholeAndApart) {
  // Both shapes are tried: 2.5 for wear-out and 0.8 for a model with a minimal preventive age.
  for (const double beta : {2.5, 0.8}) {
    PHModel m(beta);
    Database d;
    const std::string b = sys::strprintf(" (beta %g)", beta);
    const auto policy = Drawn(m.model->ReportOptimumPolicy(), "policy" + b);
    EXPECT_TRUE(Shows(policy, "Don't intervene")) << b;
    EXPECT_TRUE(Shows(policy, "Intervene immediately")) << b;
    // Only the checks inside Drawn apply to the cost-function graph.
    Drawn(m.model->GraphFI(draw::Size(5000, 4000)), "cost function" + b);
    Unit unit("U7", {0, 10}, {0, 0.709112}, "Don't intervene.", &d.db, {"Iron"}, {15});
    const auto decision = Drawn(m.model->ReportDecision(unit, -1, true, nullptr, nullptr, false, nullptr), "decision" + b);
    // "Composite Covariate Z = 0.709112" is longer than the plot is high.
    ExpectTheYTitleWithinItsAxis(decision, {"Composite Covariate", "Z = 0.709112"}, "decision" + b);
    ExpectTheYTitleWithinItsAxis(policy, {"Composite Covariate Z"}, "policy" + b);
    // Limits 10 [Low] and 20 [High]: 15 lies below the second.
    EXPECT_TRUE(Shows(decision, "Iron = 15 [High]")) << b;
  }
  // The plain Weibull policy, alone and with a unit's history.
  SWModel sw(100, 2.5);
  // Only "Intervene immediately" is looked for in the plain Weibull policy legend.
  const auto policy = Drawn(sw.model.ReportOptimumPolicy(), "plain Weibull policy");
  EXPECT_TRUE(Shows(policy, "Intervene immediately"));
  Drawn(sw.model.GraphFI(draw::Size(5000, 4000)), "plain Weibull cost function");
  Unit unit("Fan 2", {0, 30}, {1, 1}, "Don't intervene.");
  // A remaining age of 40 and a probability of 0.2 feed the remaining-age row whose text is
  // checked.
  unit.SetTimes(40, 0.2);
  const auto decision = Drawn(sw.model.ReportDecision(unit, -1, false, nullptr, nullptr, false, nullptr),
                              "plain Weibull decision");
  EXPECT_TRUE(Shows(decision, "Remaining Age"));
}

// A print in colour (a PDF file among them) keeps the colours of the
// screen: the section headings come out in their blue, not in the grey made
// for paper without colour, which a print in shades of grey still takes.
TEST(DecisionReportsTest, APrintInColourKeepsTheColoursOfTheScreen) {
  PHModel m(2.5);
  Database d;
  // Builds a fresh page each time and draws it for a 600 dpi printer onto a DC that records its
  // calls.
  const auto colours = [&](bool colour) {
    Unit unit("U7", {0, 10}, {0, 0.5}, "Don't intervene.", &d.db, {"Iron"}, {15});
    Vis2Main root;
    root.Add(m.model->ReportDecision(unit, -1, true, nullptr, nullptr, false, nullptr).release());
    draw::DeviceCaps caps = draw::DeviceCaps::Printer(600, draw::Size(5100, 6600), draw::Rect(0, 0, 5100, 6600));
    if (!colour) caps.bitsPixel = 1;  // a printer without colour
    draw::RecordingDC dc(caps);
    // Mapping must be prepared for the device before Draw, so the page is laid out in the
    // printer's units.
    root.PrepareMappingFor(&dc, nullptr, 0, 0);
    root.Draw(&dc);
    std::set<draw::COLORREF> used;
    // Colours are collected from brush selections (argument 1) and rectangle fills (argument 5).
    for (const draw::Recording::Call& c : dc.GetRecording().Calls()) {
      if (c.op == draw::Recording::Op::SelectBrush) used.insert(static_cast<draw::COLORREF>(c.args[1]));
      if (c.op == draw::Recording::Op::FillRect) used.insert(static_cast<draw::COLORREF>(c.args[5]));
    }
    return used;
  };
  const draw::COLORREF heading = draw::RGB(128, 128, 192), grey = draw::RGB(128, 128, 128);
  const std::set<draw::COLORREF> inColour = colours(true), inGrey = colours(false);
  // The heading blue appears only when colour is on, and the grey appears on the 1-bit device.
  EXPECT_EQ(inColour.count(heading), 1u);
  EXPECT_EQ(inGrey.count(heading), 0u);
  EXPECT_EQ(inGrey.count(grey), 1u);
}
