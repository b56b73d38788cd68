// The cost sensitivity graph and page of both decision models and the
// policy sensitivity graph of the plain Weibull model, as drawings; their
// curves against decision models built for the shifted cost ratios and
// against the optimum of age replacement found here:
//   rate_r(T) = (1 + (r - 1) F(T)) / W(T)   (in units of C).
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

using Graph = GraphDrawing;

// The minimum of rate_r over the age and where it is reached.
struct AgeOptimum {
  double T, rate;
};
AgeOptimum BestAge(const AgePolicy& age, double r) {
  const auto rate = [&](double T) { return (1 + (r - 1) * age.F(T)) / age.W(T); };
  const double T = Minimise(rate, 1, 400);
  return {T, rate(T)};
}

}  // namespace

// Curve 1 is the optimal cost at ratio x against the optimum at the
// model's own ratio v, curve 2 the cost of keeping the policy optimal at v
// against the optimum at x (never below 100 %).
TEST(SensitivityGraphsTest, CostSensitivityAgainstModelsBuiltForTheShiftedRatios) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const AgePolicy age{100, 2.5};
  const double v = 10;
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  auto ph = MakeDecisionModel(*stat, 1, v - 1, 5);
  ph->SetTexts("P", "M", "D", "h", "EUR");
  ASSERT_TRUE(ph->Create());
  auto weibull = MakeStatModel(100, 2.5, {}, 100);
  OptModelSW sw;
  SetUpAgePolicy(sw, *weibull, 1, v - 1);
  sw.SetTexts("P", "M", "D", "h", "EUR");
  ASSERT_TRUE(sw.Create());

  const AgeOptimum own = BestAge(age, v);
  for (OptModel* model : {static_cast<OptModel*>(ph.get()), static_cast<OptModel*>(&sw)}) {
    const bool isPh = model == ph.get();
    SCOPED_TRACE(isPh ? "proportional hazards" : "plain Weibull");
    double xmax = 0;
    Graph g(model->GraphSensitivityCost(draw::Size(5000, 3500), xmax, HRT_NONE));
    EXPECT_EQ(xmax, g.x1);
    EXPECT_GE(g.x1, 3 * v);
    const std::vector<Vis2PolGraph*> lines = g.Plotted();
    ASSERT_EQ(lines.size(), 3u);  // the two curves and the line at 100 %
    EXPECT_EQ(lines[0]->GetPen(), model->Tool(OptModel::kPenBlueDash));
    EXPECT_EQ(lines[1]->GetPen(), model->Tool(OptModel::kPenRedLine1));
    EXPECT_EQ(lines[2]->YValues(), (std::vector<float>{100, 100}));
    const auto& x = lines[0]->XValues();
    const auto& y = lines[0]->YValues();
    ASSERT_GT(x.size(), 20u);
    // The graph reads the optima from the model's own tables: the
    // proportional-hazards model's hold W and Q at the thresholds it
    // evaluated and are read linearly between them, to about 2 % far
    // from its own optimum.
    const double tolerance = isPh ? 2.5 : 0.05;
    EXPECT_FLOAT_EQ(x[0], static_cast<float>(g.x1));
    for (size_t i = 0; i < x.size(); ++i) {
      EXPECT_GE(y[i], g.y0 - 1e-3);
      EXPECT_LE(y[i], g.y1 + 1e-3);
    }
    for (size_t i = 0; i + 1 < x.size(); i += 6) {
      const AgeOptimum at = BestAge(age, x[i]);
      EXPECT_NEAR(y[i], 100 * at.rate / own.rate, tolerance) << x[i];
    }
    // A model built for two of the ratios gives the same optimum.
    for (const size_t i : {size_t{3}, x.size() / 2}) {
      const double r = x[i];
      double optimum = 0;
      if (isPh) {
        auto shifted = MakeDecisionModel(*stat, 1, r - 1, 5);
        ASSERT_TRUE(shifted->Create());
        optimum = shifted->GetoptimumFi();
      } else {
        OptModelSW shifted;
        SetUpAgePolicy(shifted, *weibull, 1, r - 1);
        ASSERT_TRUE(shifted.Create());
        optimum = shifted.GetPolicyValue();
      }
      const double V = isPh ? model->GetoptimumFi() : model->GetPolicyValue();
      EXPECT_NEAR(y[i], 100 * optimum / V, tolerance) << r;
    }
    const auto& kx = lines[1]->XValues();
    const auto& ky = lines[1]->YValues();
    for (size_t i = 0; i < kx.size(); i += 5) {
      if (ky[i] >= g.y1 - 1e-3) continue;  // clipped
      const double kept = (1 + (kx[i] - 1) * age.F(own.T)) / age.W(own.T);
      EXPECT_NEAR(ky[i], 100 * kept / BestAge(age, kx[i]).rate, tolerance) << kx[i];
      EXPECT_GE(ky[i], 100 - 1e-3);
    }
    EXPECT_TRUE(g.Has(sys::strprintf("100%%: Optimal Cost\ndue to Cost Ratio = %lg", v)));
    for (const char* text : {"Replacement Cost Ratio (C+K)/C", "Ratio of Costs [%]", "Cost Sensitivity of Optimal Policy",
                             "Ratio of Opt. Costs", "Increase over Opt. Cost"})
      EXPECT_TRUE(g.Has(text)) << text;
  }
}

// Objective 2 compares availabilities A = 1 / (1 + Tp rate_r); without
// wear-out the optimum is replacing at failure only at every ratio, so
// curve 1 is the ratio of those costs and curve 2 stays at 100 %.
TEST(SensitivityGraphsTest, CostSensitivityAvailabilityAndNoWearOut) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  {
    const AgePolicy age{100, 2.5};
    auto weibull = MakeStatModel(100, 2.5, {}, 100);
    OptModelSW sw;
    SetUpAgePolicy(sw, *weibull, 2, 8);  // Tp 2, Tf 10: v = 5
    sw.SetStrategy(DMT_BASIC_AVAILABILITY);
    ASSERT_TRUE(sw.Create());
    Graph g(sw.GraphSensitivityCost(draw::Size(5000, 3500), HRT_NONE));
    const std::vector<Vis2PolGraph*> lines = g.Plotted();
    ASSERT_EQ(lines.size(), 3u);
    const double A = 1 / (1 + 2 * BestAge(age, 5).rate);
    const auto& x = lines[0]->XValues();
    for (size_t i = 0; i < x.size(); i += 7) {
      if (lines[0]->YValues()[i] >= g.y1 - 1e-3) continue;
      EXPECT_NEAR(lines[0]->YValues()[i], 100 / (1 + 2 * BestAge(age, x[i]).rate) / A, 0.01) << x[i];
    }
    for (float y : lines[1]->YValues()) EXPECT_LE(y, 100 + 1e-3);
    for (const char* text : {"Replacement Downtime Ratio Tf/Tp", "Ratio of Availabilities [%]",
                             "Availability Sensitivity of Optimal Policy", "Decrease over Opt. Availability"})
      EXPECT_TRUE(g.Has(text)) << text;
    EXPECT_TRUE(g.Has("100%: Optimal Availability\ndue to Downtime Ratio = 5"));
  }
  {
    auto weibull = MakeStatModel(100, 0.8, {}, 100);
    OptModelSW flat;
    SetUpAgePolicy(flat, *weibull, 1, 4);  // v = 5
    ASSERT_TRUE(flat.Create());
    Graph g(flat.GraphSensitivityCost(draw::Size(5000, 3500), HRT_NONE));
    EXPECT_LE(g.y0, 100.0 / 5);
    EXPECT_GE(g.y1, 100.0 * 15 / 5 + 5);
    const std::vector<Vis2PolGraph*> lines = g.Plotted();
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines[0]->XValues().size(); ++i)
      EXPECT_NEAR(lines[0]->YValues()[i], 100 * lines[0]->XValues()[i] / 5, 1e-3);
    for (float y : lines[1]->YValues()) EXPECT_EQ(y, 100);
  }
}

// The legend takes the corner the curves leave free.  Availabilities above
// the optimum rise to the left of the model's ratio: with the 100 % line
// high in the plot the legend goes top-right, with it low bottom-left; a
// cost's curves rise to the right, so its legend goes bottom-right or
// top-left.
TEST(SensitivityGraphsTest, TheLegendTakesTheFreeCorner) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto weibull = MakeStatModel(100, 2.5, {}, 100);
  OptModelSW availability, cost;
  SetUpAgePolicy(availability, *weibull, 2, 8);
  availability.SetStrategy(DMT_BASIC_AVAILABILITY);
  SetUpAgePolicy(cost, *weibull, 1, 9);
  ASSERT_TRUE(availability.Create());
  ASSERT_TRUE(cost.Create());
  for (OptModelSW* model : {&availability, &cost}) {
    const bool isAvailability = model == &availability;
    SCOPED_TRACE(isAvailability ? "availability" : "cost");
    Graph g(model->GraphSensitivityCost(draw::Size(5000, 3500), HRT_NONE));
    Vis2Rect* legend = nullptr;
    for (Vis2Rect* r : g.Own<Vis2Rect>())
      if (r->GetColor() == model->Tool(OptModel::kColorLegendRectangle)) legend = r;
    ASSERT_NE(legend, nullptr);
    // Where the 100 % line lies within the y range.
    const double height = (100 - g.y0) / (g.y1 - g.y0);
    const bool lineHigh = height >= 0.4;
    const draw::Point low = g.graph->F2R(g.x0, g.y0), high = g.graph->F2R(g.x1, g.y1);
    const draw::Point o = legend->Origin();
    const draw::Size size = legend->Size();
    const bool right = high.x - (o.x + size.cx) < o.x - low.x;
    const bool top = std::abs(high.y - o.y) + std::abs(high.y - (o.y + size.cy)) <
                     std::abs(low.y - o.y) + std::abs(low.y - (o.y + size.cy));
    EXPECT_EQ(right, lineHigh) << height;
    EXPECT_EQ(top, isAvailability ? lineHigh : !lineHigh) << height;
    // The availability's 100 % line lies high here: the case of top-right.
    if (isAvailability) EXPECT_TRUE(lineHigh) << height;
  }
}

// Objective 5 varies the failure's fixed cost Cf = r Cp: the cost rate of
// a cycle (CPO + (CFO_r - CPO) F) / (W + Tp + (Tf - Tp) F).
TEST(SensitivityGraphsTest, CostSensitivityOfCostAndAvailability) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const AgePolicy age{100, 2.5};
  auto weibull = MakeStatModel(100, 2.5, {}, 100);
  OptModelSW sw;
  SetUpAgePolicy(sw, *weibull, 0, 0);
  sw.SetStrategy(DMT_COST_AND_AVAILABILITY);
  const double Cp = 1, Cf = 6, Tp = 0.5, Tf = 3, Ap = 2, Af = 2;
  sw.SetCostAndDowntime(Cp, Cf, Tp, Tf, Ap, Af);
  ASSERT_TRUE(sw.Create());
  const double cpo = Cp + Ap * Tp;
  const auto best = [&](double r) {
    const double cfo = r * Cp + Af * Tf;
    const auto rate = [&](double T) {
      return (cpo + (cfo - cpo) * age.F(T)) / (age.W(T) + Tp + (Tf - Tp) * age.F(T));
    };
    return rate(Minimise(rate, 1, 400));
  };
  Graph g(sw.GraphSensitivityCost(draw::Size(5000, 3500), HRT_FIXED_COST));
  const std::vector<Vis2PolGraph*> lines = g.Plotted();
  ASSERT_EQ(lines.size(), 3u);
  const double V = best(Cf / Cp);
  const auto& x = lines[0]->XValues();
  ASSERT_GT(x.size(), 5u);
  for (size_t i = 0; i + 1 < x.size(); i += 8)
    EXPECT_NEAR(lines[0]->YValues()[i], 100 * best(x[i]) / V, 0.05) << x[i];
  EXPECT_TRUE(g.Has("Replacement Fixed Cost Ratio Cf/Cp"));
  EXPECT_TRUE(g.Has("100%: Optimal Cost\ndue to Fixed Cost Ratio = 6"));
}

// Without wear-out (shape 0.8), objective 5: replacing at failure only
// costs (Cf + Af Tf) / (M + Tf) per unit time, not operating CPO / Tp; the
// ratio limit L is where the two meet, found here by bisection over the
// varied ratio.  The x range starts just above L, from 0 only for the
// downtime ratio when the failure's downtime cost Af lies below CPO / Tp.
TEST(SensitivityGraphsTest, CostSensitivityWithoutWearOutStartsAtTheRatioLimit) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const AgePolicy age{100, 0.8};
  const double M = age.Mttf();
  const double Cp = 1, Cf = 6, Tp = 0.5, Tf = 3, Ap = 2;
  const double cpo = Cp + Ap * Tp;
  const struct {
    HAZARD_RATIO_TYPE type;
    double Af;
    bool fromZero;
  } cases[] = {{HRT_FIXED_COST, 2, false}, {HRT_DOWNTIME_COST, 2, false}, {HRT_DOWNTIME, 5, false},
               {HRT_DOWNTIME, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", Af " << c.Af);
    auto weibull = MakeStatModel(age.eta, age.beta, {}, 100);
    OptModelSW sw;
    SetUpAgePolicy(sw, *weibull, 0, 0);
    sw.SetStrategy(DMT_COST_AND_AVAILABILITY);
    sw.SetCostAndDowntime(Cp, Cf, Tp, Tf, Ap, c.Af);
    ASSERT_TRUE(sw.Create());
    // The failure-only cost rate with the varied ratio r.
    const auto failureOnly = [&](double r) {
      const double cf = c.type == HRT_FIXED_COST ? r * Cp : Cf;
      const double tf = c.type == HRT_DOWNTIME ? r * Tp : Tf;
      const double af = c.type == HRT_DOWNTIME_COST ? r * Ap : c.Af;
      return (cf + af * tf) / (M + tf);
    };
    Graph g(sw.GraphSensitivityCost(draw::Size(5000, 3500), c.type));
    if (c.fromZero) {
      EXPECT_LE(g.x0, 11.0 / 3000 * g.x1 + 1e-9);
      continue;
    }
    double a = 0, b = 1e5;
    for (int i = 0; i < 200; ++i) {
      const double m = (a + b) / 2;
      (failureOnly(m) < cpo / Tp ? a : b) = m;
    }
    const double L = (a + b) / 2;
    EXPECT_GT(g.x0, 0.5 * L);  // the axis may start at a round value below
    EXPECT_LE(g.x0, (1 - 11.0 / 3000) * L + 11.0 / 3000 * g.x1 + 1e-9);
  }
}

TEST(SensitivityGraphsTest, CostSensitivityPage) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.1}}, 80);
  auto model = MakeDecisionModel(*stat, 2, 10, 5);
  model->SetTexts("P", "M", "D", "days", "EUR");
  ASSERT_TRUE(model->Create());
  auto page = model->ReportSensitivityCost(HRT_NONE);
  ASSERT_NE(page, nullptr);
  auto& column = dynamic_cast<Vis2Column&>(*(*page)[0]);
  std::vector<Vis2TextTable*> tables;
  Vis2Tools* graph = nullptr;
  for (int i = 0; i < column.GetCount(); ++i) {
    if (auto* t = dynamic_cast<Vis2TextTable*>(column[i])) tables.push_back(t);
    if (auto* d = dynamic_cast<Vis2Tools*>(column[i])) graph = d;
  }
  ASSERT_NE(graph, nullptr);
  double x0, y0, x1, y1;
  dynamic_cast<Vis2Graph&>(*(*graph)[0]).GetFloatRect(x0, y0, x1, y1);
  ASSERT_GE(tables.size(), 2u);
  Vis2TextTable& table = *tables.back();
  EXPECT_EQ(table.Columns(), 4);
  EXPECT_EQ(CellText(table, 3, 0), "Increase Over\nOptimal Cost\nUsing * *, [%]");
  EXPECT_EQ(table.Rows(), static_cast<int>(model->SensitivityRatios(x1, HRT_NONE, true).size()) + 1);
  EXPECT_EQ(CellText(*tables[tables.size() - 2], 1, 0), "Basic Cost");

  OptModelSW invalid;
  EXPECT_EQ(invalid.ReportSensitivityCost(HRT_NONE), nullptr);
  EXPECT_EQ(invalid.GraphSensitivityCost(draw::Size(5000, 3500), HRT_NONE), nullptr);
}

// The plain Weibull policy graph: the optimal replacement age over the
// cost ratio, the region under it; without wear-out the whole plot says
// to replace at failure only.
TEST(SensitivityGraphsTest, PlainWeibullPolicySensitivity) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const AgePolicy age{100, 2.5};
  auto weibull = MakeStatModel(100, 2.5, {}, 100);
  OptModelSW sw;
  SetUpAgePolicy(sw, *weibull, 1, 9);
  sw.SetTexts("P", "M", "D", "h", "EUR");
  ASSERT_TRUE(sw.Create());
  double xmax = 0;
  Graph g(sw.GraphSensitivity(draw::Size(5000, 3500), xmax, HRT_NONE));
  EXPECT_EQ(xmax, g.x1);
  EXPECT_GE(g.x1, 30);
  EXPECT_GE(g.y1, 2 * age.Mttf() * (1 - 1e-6));
  const std::vector<Vis2PolGraph*> areas = g.Plotted();
  ASSERT_EQ(areas.size(), 1u);  // no limit line for a plain Weibull model
  EXPECT_EQ(areas[0]->GetColor(), sw.Tool(OptModel::kColorPreventiveArea));
  const auto& x = areas[0]->XValues();
  const auto& y = areas[0]->YValues();
  const size_t n = x.size();
  ASSERT_GT(n, 10u);
  for (size_t i = 0; i + 5 < n; i += 9) EXPECT_NEAR(y[i], BestAge(age, x[i]).T, 2e-3 * y[i]) << x[i];
  EXPECT_EQ(x[n - 3], 0.0f);
  EXPECT_EQ(y[n - 3], 0.0f);
  EXPECT_EQ(x[n - 1], x[0]);
  EXPECT_TRUE(g.Has("Optimal Replacement Time [h]"));
  EXPECT_TRUE(g.Has("Plan less preventive repl."));

  auto flatStat = MakeStatModel(100, 0.8, {}, 100);
  OptModelSW flat;
  SetUpAgePolicy(flat, *flatStat, 1, 9);
  ASSERT_TRUE(flat.Create());
  Graph f(flat.GraphSensitivity(draw::Size(5000, 3500), HRT_NONE));
  const std::vector<Vis2PolGraph*> whole = f.Plotted();
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0]->XValues(), (std::vector<float>{float(f.x0), float(f.x0), float(f.x1), float(f.x1), float(f.x0)}));
  EXPECT_EQ(whole[0]->YValues(), (std::vector<float>{float(f.y0), float(f.y1), float(f.y1), float(f.y0), float(f.y0)}));
  EXPECT_TRUE(f.Has("Use failure replacements only"));
  EXPECT_FALSE(f.Has("Do not operate"));

  // Objective 5 without wear-out: replacing at failure only pays up to
  // the fixed cost ratio L = ((M + Tf) CPO / Tp - Af Tf) / Cp, not
  // operating at all beyond it.
  OptModelSW five;
  SetUpAgePolicy(five, *flatStat, 0, 0);
  five.SetStrategy(DMT_COST_AND_AVAILABILITY);
  five.SetCostAndDowntime(1, 6, 0.5, 3, 2, 2);
  ASSERT_TRUE(five.Create());
  const double M = 100 * std::tgamma(1 + 1 / 0.8), L = ((M + 3) * 2 / 0.5 - 2 * 3) / 1;
  Graph g5(five.GraphSensitivity(draw::Size(5000, 3500), HRT_FIXED_COST));
  EXPECT_GE(g5.x1, 3 * L * (1 - 1e-3));
  const std::vector<Vis2PolGraph*> strip = g5.Plotted();
  ASSERT_EQ(strip.size(), 1u);
  const auto& sx = strip[0]->XValues();
  ASSERT_EQ(sx.size(), 5u);
  EXPECT_EQ(sx[0], static_cast<float>(g5.x0));
  EXPECT_NEAR(sx[2], L, 1e-3 * L);
  EXPECT_TRUE(g5.Has("Use failure replacements only"));
  EXPECT_TRUE(g5.Has("Do not operate"));

  OptModelSW block;
  SetUpAgePolicy(block, *weibull, 1, 9);
  block.SetAgeBasedPolicy(BLOCK_REPLACEMENT);
  block.SetTexts("P", "M", "D", "h", "EUR");
  ASSERT_TRUE(block.Create());
  Graph b(block.GraphSensitivity(draw::Size(5000, 3500), HRT_NONE));
  EXPECT_TRUE(b.Has("Optimal Replacement Interval [h]"));
  const std::vector<Vis2PolGraph*> region = b.Plotted();
  ASSERT_EQ(region.size(), 1u);
  for (size_t i = 0; i + 5 < region[0]->XValues().size(); i += 11) {
    const double r = region[0]->XValues()[i], t = region[0]->YValues()[i];
    if (t >= b.y1) continue;
    EXPECT_NEAR(t, block.OptimumBlockIntervalPerCostRatio(r), 1e-3 * t) << r;
  }
}
