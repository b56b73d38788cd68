// The cost-analysis page: the cost-function graph as a drawing and the
// proportional-hazards model's tables, against the cost rate of age
// replacement worked out here:
//   rate(T) = (C + K F(T)) / W(T),  W(T) = integral of S over (0, T],
// failure share (C + K) F / W; the proportional-hazards policy with
// coefficients 0 replaces at the age T(d) where the hazard reaches d.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2Tools.h"

using namespace decision_testing;

namespace {

using Drawing = GraphDrawing;

struct Weibull {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope{prompts};
  std::unique_ptr<StatModel> stat;
  OptModelSW model;
  AgePolicy age;
  Weibull(double beta, DecModelType objective, AGE_BASED_POLICY policy = AGE_REPLACEMENT)
      : stat(MakeStatModel(100, beta, {}, 100)), age{100, beta} {
    SetUpAgePolicy(model, *stat, 1, 9);
    model.SetAgeBasedPolicy(policy);
    model.SetStrategy(objective);
    model.SetTexts("Fleet", "Pumps", "bearings", "h", "EUR");
  }
};

}  // namespace

TEST(CostFunctionGraphTest, AgePolicyCurvesAreTheCostRateAndItsFailureShare) {
  Weibull w(2.5, DMT_BASIC_COST);
  ASSERT_TRUE(w.model.Create());
  Drawing d(w.model.GraphFI(draw::Size(5000, 3500)));
  const auto rate = [&](double T) { return w.age.Rate(T, 1, 9); };
  const double tBest = Minimise(rate, 1, 300), L = 10 / w.age.Mttf();
  EXPECT_LE(d.x0, 0);
  EXPECT_GE(d.x1, 3 * tBest * (1 - 1e-4));
  EXPECT_EQ(d.y0, 0);
  EXPECT_GE(d.y1, 2 * L * (1 - 1e-6));

  // Plot area: the failure area, then the preventive band up to the total.
  const std::vector<Vis2PolGraph*> areas = d.Plotted();
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0]->GetColor(), w.model.Tool(OptModel::kColorFailureArea));
  EXPECT_EQ(areas[1]->GetColor(), w.model.Tool(OptModel::kColorPreventiveArea));
  EXPECT_EQ(areas[1]->GetPen(), -1);
  // Over it: the availability-free outlines and the level of running to
  // failure.
  const std::vector<Vis2PolGraph*> lines = d.Lines();
  ASSERT_EQ(lines.size(), 3u);
  const auto& fx = lines[0]->XValues();
  const auto& fy = lines[0]->YValues();
  ASSERT_EQ(fx.size(), 146u);
  EXPECT_NEAR(fx[145], d.x1, 1e-3);
  for (size_t i = 1; i < fx.size(); i += 12) {
    EXPECT_NEAR(fx[i], (i * i + i) / 21170.0 * d.x1, 1e-4 * d.x1) << i;
    const double share = 10 * w.age.F(fx[i]) / w.age.W(fx[i]);
    EXPECT_NEAR(fy[i], std::min(share, d.y1), 1e-5 * L) << i;
  }
  // The total from the right end leftwards until it leaves the plot, then
  // closed along the top.
  const auto& tx = lines[1]->XValues();
  const auto& ty = lines[1]->YValues();
  ASSERT_GT(tx.size(), 10u);
  for (size_t i = 0; i + 2 < tx.size(); ++i) EXPECT_NEAR(ty[i], rate(tx[i]), 1e-5 * L) << i;
  EXPECT_FLOAT_EQ(ty[tx.size() - 2], static_cast<float>(d.y1));
  EXPECT_NEAR(rate(tx[tx.size() - 2]), d.y1, 2e-3 * d.y1);  // crossing of the top
  EXPECT_EQ(tx.back(), static_cast<float>(d.x0));
  EXPECT_EQ(lines[2]->GetPen(), w.model.Tool(OptModel::kPenDashDot));
  EXPECT_FLOAT_EQ(lines[2]->YValues()[0], static_cast<float>(L));

  // The optimum and the level, labelled.
  Vis2Text* optimum = d.TextWith("\n");
  ASSERT_NE(optimum, nullptr);
  const std::vector<double> n = Numbers(optimum->GetText());
  ASSERT_EQ(n.size(), 2u);
  EXPECT_NEAR(n[0], tBest, 1e-3 * tBest);
  EXPECT_NEAR(n[1], rate(tBest), 1e-5 * rate(tBest));
  EXPECT_TRUE(d.Has(sys::strprintf("%lg", w.model.LimesFI())));
  EXPECT_NEAR(w.model.LimesFI(), L, 1e-6 * L);
  for (const char* text : {"Replacement Time [h]", "Average Cost [EUR/h]", "Cost Function",
                           "Preventive replacement cost", "Replacement at failure cost"})
    EXPECT_TRUE(d.Has(text)) << text;
}

// With covariates of no effect the threshold policy replaces at the age
// T(d) where the hazard reaches d = x / K.  The model reads W and Q
// linearly between the thresholds it evaluated; here they are the age
// policy's at those thresholds, read the same way.
TEST(CostFunctionGraphTest, ProportionalHazardsWithoutCovariateEffectIsAgeReplacement) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  model->SetTexts("Fleet", "Pumps", "bearings", "h", "EUR");
  ASSERT_TRUE(model->Create());
  const AgePolicy age{100, 2.5};
  const auto T = [&](double d) { return 100 * std::pow(d * 100 / 2.5, 1 / 1.5); };
  const std::vector<double>& grid = model->GetRatioGrid();
  ASSERT_GT(grid.size(), 3u);
  // (C + K) F / W and (1 - F) C / W at risk x, or NaN below the first
  // positive threshold.
  const auto parts = [&](double x, double& failure, double& preventive) {
    const double d = x / 9;
    size_t k = 1;
    while (k + 1 < grid.size() && grid[k + 1] <= d) ++k;
    if (d < grid[1] || k + 1 >= grid.size()) return false;
    const double t = (d - grid[k]) / (grid[k + 1] - grid[k]);
    const double w = (1 - t) * age.W(T(grid[k])) + t * age.W(T(grid[k + 1]));
    const double q = (1 - t) * age.F(T(grid[k])) + t * age.F(T(grid[k + 1]));
    failure = 10 * q / w;
    preventive = (1 - q) / w;
    return true;
  };
  Drawing d(model->GraphFI(draw::Size(5000, 3500)));
  const std::vector<Vis2PolGraph*> lines = d.Lines();
  ASSERT_EQ(lines.size(), 3u);
  const double L = 10 / age.Mttf();
  int checked = 0;
  double failure = 0, preventive = 0;
  for (size_t i = 1; i < 146; i += 6) {
    const double x = lines[0]->XValues()[i];
    if (!parts(x, failure, preventive)) continue;
    EXPECT_NEAR(lines[0]->YValues()[i], std::min(failure, d.y1), 1e-4 * L) << x;
    ++checked;
  }
  const auto& tx = lines[1]->XValues();
  for (size_t i = 0; i + 2 < tx.size(); i += 3) {
    if (!parts(tx[i], failure, preventive)) continue;
    EXPECT_NEAR(lines[1]->YValues()[i], failure + preventive, 1e-4 * L) << tx[i];
    ++checked;
  }
  EXPECT_GT(checked, 20);
  Vis2Text* optimum = d.TextWith("\n");
  ASSERT_NE(optimum, nullptr);
  const std::vector<double> n = Numbers(optimum->GetText());
  ASSERT_EQ(n.size(), 2u);
  const double tBest = Minimise([&](double t) { return age.Rate(t, 1, 9); }, 1, 300);
  // At the optimum the risk level is the cost rate.
  EXPECT_NEAR(n[0], age.Rate(tBest, 1, 9), 1e-3 * n[0]);
  EXPECT_NEAR(n[1], age.Rate(tBest, 1, 9), 1e-3 * n[1]);
  EXPECT_TRUE(d.Has("Risk [EUR/h] (hazard*K)"));
}

// Objective 2 shows the availability 100 / (1 + downtime rate): the range
// starts where running to failure stands, the optimum's label sits below
// it and the failure downtime fills the plot above the total.
TEST(CostFunctionGraphTest, AvailabilityFunction) {
  Weibull w(2.5, DMT_BASIC_AVAILABILITY);
  ASSERT_TRUE(w.model.Create());
  Drawing d(w.model.GraphFI(draw::Size(5000, 3500)));
  const double L = 10 / w.age.Mttf();
  EXPECT_LE(d.y0, 100 * (1 - L) / (1 + L));
  EXPECT_GE(d.y1, 100);
  const std::vector<Vis2PolGraph*> areas = d.Plotted();
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[1]->GetColor(), w.model.Tool(OptModel::kColorFailureArea));
  const std::vector<Vis2PolGraph*> lines = d.Lines();
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 10; i < 146; i += 15) {
    const double x = lines[0]->XValues()[i];
    EXPECT_NEAR(lines[0]->YValues()[i], std::max(100 / (1 + w.age.Rate(x, 1, 9)), d.y0), 1e-4) << x;
  }
  // The total adds the preventive downtime share: 100 (1 + P) / (1 + P + F).
  const auto& tx = lines[1]->XValues();
  for (size_t i = 0; i + 3 < tx.size(); i += 7) {
    const double x = tx[i], P = (1 - w.age.F(x)) / w.age.W(x), F = 10 * w.age.F(x) / w.age.W(x);
    EXPECT_NEAR(lines[1]->YValues()[i], 100 * (1 + P) / (1 + P + F), 1e-4) << x;
  }
  const double tBest = Minimise([&](double t) { return w.age.Rate(t, 1, 9); }, 1, 300);
  Vis2Text* optimum = d.TextWith("\n");
  ASSERT_NE(optimum, nullptr);
  const std::vector<double> n = Numbers(optimum->GetText());
  ASSERT_EQ(n.size(), 2u);
  EXPECT_NEAR(n[1], 100 / (1 + w.age.Rate(tBest, 1, 9)), 1e-4);
  const draw::Point q = d.graph->F2R(n[0], n[1]);
  EXPECT_LT(optimum->Origin().y, q.y);
  for (const char* text : {"Availability [%]", "Availability Function", "Preventive downtime %", "Failure downtime %"})
    EXPECT_TRUE(d.Has(text)) << text;
}

// Objective 5: the curves are the cost rates of each cycle's downtime, and
// the availability W / (W + Tp + (Tf - Tp) F) is mapped so that its best
// value stands at 80 % of the plot's height.
TEST(CostFunctionGraphTest, CostAndAvailabilityFunction) {
  Weibull w(2.5, DMT_COST_AND_AVAILABILITY);
  const double Cp = 1, Cf = 5, Tp = 0.5, Tf = 3, Ap = 2, Af = 2;
  w.model.SetCostAndDowntime(Cp, Cf, Tp, Tf, Ap, Af);
  ASSERT_TRUE(w.model.Create());
  Drawing d(w.model.GraphFI(draw::Size(5000, 3500)));
  const double cpo = Cp + Ap * Tp, cfo = Cf + Af * Tf;
  const auto D = [&](double x) { return w.age.W(x) + Tp + (Tf - Tp) * w.age.F(x); };
  const std::vector<Vis2PolGraph*> lines = d.Lines();
  ASSERT_EQ(lines.size(), 4u);  // availability, the two outlines, the level
  const auto& ax = lines[0]->XValues();
  const auto& ay = lines[0]->YValues();
  double best = 0, bestX = 0;
  for (size_t i = 1; i < 146; ++i) {
    const double x = (i * i + i) / 21170.0 * d.x1, a = w.age.W(x) / D(x);
    if (a > best) best = a, bestX = x;
  }
  EXPECT_NEAR(*std::max_element(ay.begin(), ay.end()), d.y0 + 0.8 * (d.y1 - d.y0), 1e-4 * d.y1);
  // The mapping is linear in the availability: two points fix it.
  const double slope = (ay[ay.size() - 1] - ay[ay.size() / 2]) /
                       (w.age.W(ax.back()) / D(ax.back()) - w.age.W(ax[ax.size() / 2]) / D(ax[ax.size() / 2]));
  for (size_t i = 0; i < ax.size(); i += 10)
    EXPECT_NEAR(ay[i], ay.back() + slope * (w.age.W(ax[i]) / D(ax[i]) - w.age.W(ax.back()) / D(ax.back())),
                1e-3 * d.y1);
  EXPECT_FALSE(d.graph->RightLabels().empty());
  for (size_t i = 10; i < 146; i += 15) {
    const double x = lines[1]->XValues()[i];
    EXPECT_NEAR(lines[1]->YValues()[i], std::min(cfo * w.age.F(x) / D(x), d.y1), 1e-5 * d.y1) << x;
  }
  const auto& tx = lines[2]->XValues();
  for (size_t i = 0; i + 2 < tx.size(); i += 7)
    EXPECT_NEAR(lines[2]->YValues()[i], (cpo + (cfo - cpo) * w.age.F(tx[i])) / D(tx[i]), 1e-5 * d.y1) << tx[i];
  EXPECT_TRUE(d.Has(sys::strprintf("%0.2lf\n%0.2lf%%", bestX, 100 * best)));
  EXPECT_TRUE(d.Has("Cost and Availability Function"));

  // A failure that stops the unit for less time than a preventive
  // replacement: the availability grows to the right edge, and its label
  // says it is at least that there.
  Weibull edge(2.5, DMT_COST_AND_AVAILABILITY);
  edge.model.SetCostAndDowntime(1, 20, 3, 0.5, 2, 2);
  ASSERT_TRUE(edge.model.Create());
  Drawing e(edge.model.GraphFI(draw::Size(5000, 3500)));
  const auto De = [&](double x) { return edge.age.W(x) + 3 - 2.5 * edge.age.F(x); };
  const float xEnd = e.Lines()[0]->XValues().back();
  EXPECT_FLOAT_EQ(xEnd, static_cast<float>(e.x1));
  EXPECT_TRUE(e.Has(sys::strprintf("%0.2lf\n>=%0.2lf%%", double{xEnd}, 100 * edge.age.W(xEnd) / De(xEnd))));
}

// Without wear-out no age is worth a preventive replacement: the range
// is three times as high and there is no optimum to mark.  The block
// policy names its interval on the x axis.
TEST(CostFunctionGraphTest, NoWearOutAndBlockPolicy) {
  Weibull flat(0.8, DMT_BASIC_COST);
  ASSERT_TRUE(flat.model.Create());
  Drawing d(flat.model.GraphFI(draw::Size(5000, 3500)));
  const double L = 10 / flat.age.Mttf();
  EXPECT_GE(d.y1, 6 * L * (1 - 1e-6));
  EXPECT_GE(d.x1, 3 * flat.age.Mttf() * (1 - 1e-6));
  EXPECT_EQ(d.TextWith("\n"), nullptr);

  Weibull block(2.5, DMT_BASIC_COST, BLOCK_REPLACEMENT);
  ASSERT_TRUE(block.model.Create());
  Drawing b(block.model.GraphFI(draw::Size(5000, 3500)));
  EXPECT_TRUE(b.Has("Block Replacement Interval [h]"));
  EXPECT_NE(b.TextWith("\n"), nullptr);

  OptModelSW invalid;
  EXPECT_EQ(invalid.GraphFI(draw::Size(5000, 3500)), nullptr);
}

namespace {

// A proportional-hazards model whose covariate has no effect, built for
// the objective: its optimal threshold policy is the optimal age policy.
struct Flat {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope{prompts};
  std::unique_ptr<StatModel> stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  std::unique_ptr<OptModelPH> model = MakeDecisionModel(*stat, 1, 9, 5);
  AgePolicy age{100, 2.5};
  Vis2Tools page;
  Vis2Column* column = new Vis2Column();
  explicit Flat(DecModelType objective) {
    model->SetTexts("Fleet", "Pumps", "bearings", "h", "EUR");
    model->SetStrategy(objective);
    if (objective == DMT_COST_AND_AVAILABILITY) model->SetCostAndDowntime(1, 5, 0.5, 3, 2, 2);
    EXPECT_TRUE(model->Create());
    page.Add(column);
    model->RegisterGraphTools(&page, draw::Size(5000, 3500));
  }
  std::vector<Vis2TextTable*> Tables() { return FindAll<Vis2TextTable>(&page); }
  // The numbers of a cell.
  std::vector<double> At(Vis2TextTable& t, int c, int r) { return Numbers(CellText(t, c, r)); }
};

}  // namespace

TEST(CostAnalysisPageTest, ProportionalHazardsCostTablesAgainstAgeReplacement) {
  Flat f(DMT_BASIC_COST);
  f.model->AddReportFITable1(&f.page, f.column);
  f.model->AddSummaryOfCostAnalysis(&f.page, f.column);
  const std::vector<Vis2TextTable*> tables = f.Tables();
  ASSERT_EQ(tables.size(), 2u);
  Vis2TextTable& parameters = *tables[0];
  ASSERT_EQ(parameters.Rows(), 8);
  const char* rows[][2] = {{"Replacement Policy Type:", "Basic Cost"},
                           {"Preventive Replacement cost (C) [EUR]:", "1"},
                           {"Failure Replacement cost (C+K) [EUR]:", "10"},
                           {"Inspection interval [h]:", "5"},
                           {"Min. Prev. Replacement Age [h]:", "0"},
                           {"Regular Maintenance Interval [h]:", "Not Used"},
                           {"Optimal Risk Level [EUR/h]:", nullptr}};
  for (int r = 0; r < 7; ++r) {
    EXPECT_EQ(CellText(parameters, 0, r), rows[r][0]) << r;
    if (rows[r][1]) EXPECT_EQ(CellText(parameters, 1, r), rows[r][1]) << r;
  }

  const auto rate = [&](double T) { return f.age.Rate(T, 1, 9); };
  const double T = Minimise(rate, 1, 300), phi = rate(T), L = 10 / f.age.Mttf();
  const double W = f.age.W(T), Q = f.age.F(T), CP = (1 - Q) / W, CF = 10 * Q / W;
  EXPECT_NEAR(f.At(parameters, 1, 6)[0], phi, 1e-3 * phi);  // at the optimum the risk level is the rate
  Vis2TextTable& t = *tables[1];
  EXPECT_EQ(CellText(t, 1, 0), "Cost\n[EUR/h]");
  EXPECT_EQ(CellText(t, 4, 0), "Prev.\nRepl.\n[%]");
  EXPECT_EQ(CellText(t, 0, 3), " Saving");
  struct Cell {
    int column, row;
    std::vector<double> values;
  };
  for (const Cell& c : std::vector<Cell>{{1, 1, {phi}},
                                         {2, 1, {CP, 100 * CP / phi}},
                                         {3, 1, {CF, 100 * CF / phi}},
                                         {4, 1, {100 * (1 - Q)}},
                                         {5, 1, {100 * Q}},
                                         {6, 1, {W}},
                                         {1, 2, {L}},
                                         {3, 2, {L, 100}},
                                         {6, 2, {f.age.Mttf()}},
                                         {1, 3, {L - phi, 100 * (L - phi) / L}},
                                         {2, 3, {-CP}},
                                         {3, 3, {L - CF}},
                                         {6, 3, {W - f.age.Mttf()}}}) {
    const std::vector<double> n = f.At(t, c.column, c.row);
    ASSERT_EQ(n.size(), c.values.size()) << c.column << "," << c.row << ": " << CellText(t, c.column, c.row);
    for (size_t i = 0; i < n.size(); ++i)
      EXPECT_NEAR(n[i], c.values[i], 2e-3 * std::max(1.0, std::fabs(c.values[i]))) << c.column << "," << c.row;
  }
}

// Objective 2 shows availabilities 100 / (1 + downtime rate); objective 5
// the cost rate of each cycle's downtime and the availability
// W / (W + Tp + (Tf - Tp) F) at the optimal age.
TEST(CostAnalysisPageTest, ProportionalHazardsAvailabilitySummaries) {
  {
    Flat f(DMT_BASIC_AVAILABILITY);
    f.model->AddReportFITable1(&f.page, f.column);
    f.model->AddSummaryOfCostAnalysis(&f.page, f.column);
    const std::vector<Vis2TextTable*> tables = f.Tables();
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(CellText(*tables[0], 0, 1), "Preventive Downtime (Tp) [h]:");
    EXPECT_EQ(CellText(*tables[0], 0, 6), "Optimal Risk Level:");
    const auto rate = [&](double T) { return f.age.Rate(T, 1, 9); };
    const double T = Minimise(rate, 1, 300), M = f.age.Mttf();
    const double A = 100 / (1 + rate(T)), Af = 100 / (1 + 10 / M);
    Vis2TextTable& t = *tables[1];
    const std::vector<double> optimal = f.At(t, 1, 1), failure = f.At(t, 1, 2);
    ASSERT_EQ(optimal.size(), 2u);
    EXPECT_NEAR(optimal[0], A, 0.006);
    EXPECT_NEAR(optimal[1], f.age.W(T), 0.006 + 1e-3 * f.age.W(T));
    EXPECT_NEAR(failure[0], Af, 0.006);
    EXPECT_NEAR(f.At(t, 1, 3)[0], A - Af, 0.006);
    EXPECT_EQ(CellText(t, 2, 2), "0\n(0.0%)");
    const std::vector<double> downtime = f.At(t, 6, 2);
    ASSERT_EQ(downtime.size(), 2u);
    EXPECT_NEAR(downtime[0], M + 10, 1e-3 * M);
    EXPECT_EQ(downtime[1], 10);
    EXPECT_EQ(FindAll<Vis2Text>(&f.page).size(), 3u);  // the title and the two footnotes
  }
  {
    Flat f(DMT_COST_AND_AVAILABILITY);
    f.model->AddReportFITable1(&f.page, f.column);
    f.model->AddSummaryOfCostAnalysis(&f.page, f.column);
    const std::vector<Vis2TextTable*> tables = f.Tables();
    ASSERT_EQ(tables.size(), 3u);  // parameters, costs and downtimes, summary
    EXPECT_EQ(tables[0]->Rows(), 5);
    EXPECT_EQ(CellText(*tables[0], 0, 1), "Inspection interval [h]:");
    EXPECT_EQ(CellText(*tables[1], 0, 2), "Failure");
    const double cpo = 1 + 2 * 0.5, cfo = 5 + 2 * 3;
    const auto D = [&](double T) { return f.age.W(T) + 0.5 + 2.5 * f.age.F(T); };
    const auto rate = [&](double T) { return (cpo + (cfo - cpo) * f.age.F(T)) / D(T); };
    const double T = Minimise(rate, 1, 300);
    Vis2TextTable& t = *tables[2];
    EXPECT_EQ(CellText(t, 1, 0).substr(0, 13), " \nCost[EUR/h]");
    const std::vector<double> optimal = f.At(t, 1, 1);
    ASSERT_EQ(optimal.size(), 3u);
    EXPECT_NEAR(optimal[0], rate(T), 1e-3 * rate(T));
    EXPECT_NEAR(optimal[1], 100 * f.age.W(T) / D(T), 0.01);
    const std::vector<double> downtime = f.At(t, 6, 1);
    ASSERT_EQ(downtime.size(), 2u);
    EXPECT_NEAR(downtime[1], 0.5 + 2.5 * f.age.F(T), 1e-3);
  }
}
