// The sensitivity analysis of the decision models: the ratio grid, the
// ratio limit of the cost-and-availability objective, and the table rows
// against the optimum recomputed at the shifted cost ratios (the closed
// forms of age replacement when the covariates have no effect, and models
// built for those costs).
#include <cmath>
#include <limits>
#include <string>

#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Prompter.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using namespace decision_testing;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();


// A table with every cell styled, as the report styles it.
std::unique_ptr<Vis2TextTable> StyledTable(int columns, int rows) {
  auto table = std::make_unique<Vis2TextTable>(columns, rows);
  table->SetStyle(0, columns - 1, 0, rows - 1, Vis2Text("", draw::Rect(0, 0, 100, 100), 0));
  return table;
}

std::string Text(const Vis2TextTable& table, int column, int row) { return table.Cell(column, row)->GetText(); }
double Number(const Vis2TextTable& table, int column, int row) { return std::stod(Text(table, column, row)); }

}  // namespace

TEST(SensitivityTest, RatioGridSteps) {
  struct Case {
    double x, step;
    int count;
  };
  for (const Case& c : {Case{10, 1, 10}, Case{5, 0.5, 10}, Case{300, 20, 14}, Case{0.5, 0.05, 10}, Case{64, 5, 13}}) {
    EXPECT_DOUBLE_EQ(OptModel::RatioGridStep(c.x), c.step) << c.x;
  }
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 1, 9, 5);  // (C + K) / C = 10, on the grid
  // 14 grid values from 20 on, and the current ratio 10 before the first.
  const std::vector<double> wide = model->SensitivityRatios(300, HRT_NONE, false);
  ASSERT_EQ(wide.size(), 15u);
  EXPECT_EQ(wide[0], 10);
  EXPECT_EQ(wide[1], 20);
  EXPECT_EQ(wide[14], 280);
  const std::vector<double> ten = model->SensitivityRatios(10, HRT_NONE, false);
  ASSERT_EQ(ten.size(), 10u);
  EXPECT_EQ(ten.front(), 2);
  EXPECT_EQ(ten.back(), 11);
}

TEST(SensitivityTest, TheCurrentRatioJoinsTheListUnlessOnTheGrid) {
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 1, 1.3, 5);  // ratio 2.3, step 0.5 for x = 5
  const std::vector<double> list = model->SensitivityRatios(5, HRT_NONE, false);
  const std::vector<double> expected = {1.5, 2, 2.3, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6};
  ASSERT_EQ(list.size(), expected.size());
  for (size_t i = 0; i < list.size(); ++i) EXPECT_DOUBLE_EQ(list[i], expected[i]) << i;

  model->SetFailureCost(1.0004);  // 2.0004 lies within a thousandth of a step of 2
  EXPECT_EQ(model->SensitivityRatios(5, HRT_NONE, false).size(), 10u);
  model->SetFailureCost(99);  // 100 lies outside the list
  EXPECT_EQ(model->SensitivityRatios(5, HRT_NONE, false).size(), 10u);
  model->SetStrategy(DMT_AVAILABILITY_AND_COST);
  EXPECT_TRUE(model->SensitivityRatios(5, HRT_NONE, false).empty());
}

// The limit is where the equivalent extra failure cost of objective 5
// vanishes: the failure value it implies makes K_eff = 0.
TEST(SensitivityTest, RatioLimitWhereFailureCostsNoMoreThanPrevention) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 0, 0, 5);
  model->SetStrategy(DMT_COST_AND_AVAILABILITY);
  // Costs whose limits are all positive.
  const double Cp = 1, Cf = 0.5, Tp = 0.5, Tf = 2, Ap = 1, Af = 0.1;
  model->SetCostAndDowntime(Cp, Cf, Tp, Tf, Ap, Af);
  ASSERT_GT(model->Limits(), 0);
  const double M = model->GetMeanTimeToFailure();
  ASSERT_NEAR(M, 100 * std::tgamma(1.4), 1e-3 * M);
  double cpo = 0;
  model->GetCAK(nullptr, &cpo, false);
  ASSERT_DOUBLE_EQ(cpo, Cp + Ap * Tp);

  for (const HAZARD_RATIO_TYPE t : {HRT_FIXED_COST, HRT_DOWNTIME, HRT_DOWNTIME_COST}) {
    double delta = -1;
    const double limit = model->TempRatioLimit(cpo, delta, t);
    ASSERT_GT(limit, 0) << t;
    ASSERT_TRUE(std::isfinite(limit)) << t;
    double cf = Cf, tf = Tf, af = Af;
    model->GetFailureValue(limit, cf, tf, af, t);
    const double kEff = ((M + Tp) * (cf + af * tf) - (tf + M) * cpo) / M;
    EXPECT_NEAR(kEff, 0, 1e-9) << t;
    if (t == HRT_DOWNTIME) {
      EXPECT_DOUBLE_EQ(delta, cpo / (Tp + M) - Af);
    } else {
      EXPECT_EQ(delta, -1) << "delta is the downtime ratio's only";
    }
  }
  // A negative limit is returned as 0.
  model->SetCostAndDowntime(Cp, 5, Tp, Tf, Ap, 2);
  double delta = 0;
  EXPECT_EQ(model->TempRatioLimit(cpo, delta, HRT_FIXED_COST), 0);
  EXPECT_EQ(model->GetOptRatio(HRT_FIXED_COST), 5 / Cp);
  EXPECT_EQ(model->GetOptRatio(HRT_DOWNTIME), Tf / Tp);
  EXPECT_EQ(model->GetOptRatio(HRT_DOWNTIME_COST), 2 / Ap);
  EXPECT_EQ(model->GetOptRatio(HRT_NONE), kInf);

  // A downtime cost that balances CPO / (Tp + M): no limit.
  model->SetCostAndDowntime(Cp, Cf, Tp, Tf, Ap, cpo / (Tp + M));
  delta = 1;
  EXPECT_EQ(model->TempRatioLimit(cpo, delta, HRT_DOWNTIME), kInf);
  EXPECT_EQ(delta, 0);
}

// A plain Weibull model of shape at most 1 never replaces preventively;
// the limit balances running to failure, CFO / (M + Tf), against not
// operating, CPO / Tp.
TEST(SensitivityTest, RatioLimitOfAModelWithoutWearOut) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 0.8, {}, 80);
  OptModelSW model;
  SetUpAgePolicy(model, *stat, 1, 1);
  model.SetStrategy(DMT_COST_AND_AVAILABILITY);
  const double Cp = 1, Cf = 5, Tp = 0.5, Tf = 2, Ap = 1, Af = 2;
  model.SetCostAndDowntime(Cp, Cf, Tp, Tf, Ap, Af);
  model.Create();
  const double M = model.GetMeanTimeToFailure();
  const double mttf = AgePolicy{100, 0.8}.Mttf();
  ASSERT_NEAR(M, mttf, 1e-6 * M);
  const double cpo = Cp + Ap * Tp;
  double delta = 0;
  const double l1 = model.TempRatioLimit(cpo, delta, HRT_FIXED_COST);
  EXPECT_NEAR((l1 * Cp + Af * Tf) / (M + Tf), cpo / Tp, 1e-12);
  const double l3 = model.TempRatioLimit(cpo, delta, HRT_DOWNTIME_COST);
  EXPECT_NEAR((Cf + l3 * Ap * Tf) / (M + Tf), cpo / Tp, 1e-12);

  // delta = 0: 0 or +infinity by the sign of Cf - M CPO / Tp.
  model.SetCostAndDowntime(Cp, Cf, Tp, Tf, Ap, cpo / Tp);
  EXPECT_EQ(model.TempRatioLimit(cpo, delta, HRT_DOWNTIME), 0);  // Cf = 5 < M CPO / Tp
  model.SetCostAndDowntime(Cp, 1e6, Tp, Tf, Ap, cpo / Tp);
  EXPECT_EQ(model.TempRatioLimit(cpo, delta, HRT_DOWNTIME), kInf);
}

// Objective 1 with covariates of no effect is age replacement: the rows
// against the optimum at every ratio of the list found by direct search.
TEST(SensitivityTest, BasicCostRowsAgainstTheAgeReplacementOptimumAtEachRatio) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const AgePolicy weibull{100, 2.5};
  auto stat = MakeStatModel(weibull.eta, weibull.beta, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 2, 10, 5);  // v = 6
  ASSERT_TRUE(model->Create());
  const double v = model->GetOptRatio(HRT_NONE);
  const auto rate = [&](double T, double r) { return (1 + (r - 1) * weibull.F(T)) / weibull.W(T); };
  const auto bestAge = [&](double r) { return Minimise([&](double T) { return rate(T, r); }, 1, 300); };
  const double tV = bestAge(v);
  const double phiV = rate(tV, v);
  const double M = weibull.Mttf();

  std::vector<double> ratios = model->SensitivityRatios(18, HRT_NONE, false);
  const int m = static_cast<int>(ratios.size());
  auto policy = StyledTable(5, m + 1);
  auto cost = StyledTable(4, m + 1);
  EXPECT_EQ(model->FillSensitivityTable(policy.get(), ratios, v, m, HRT_NONE), kInf);
  model->FillSensitivityCostTable(cost.get(), ratios, v, m, HRT_NONE);

  EXPECT_EQ(Text(*policy, 1, 0), "Optimal Hazard\nLevel");
  EXPECT_EQ(Text(*policy, 0, 1), "1");
  EXPECT_EQ(Text(*policy, 1, 1), "No Limit");
  EXPECT_NEAR(Number(*policy, 2, 1), 100 / (M * phiV), 0.01 * 100 / (M * phiV));
  EXPECT_NEAR(Number(*policy, 4, 1), M, 1e-3 * M);
  EXPECT_NEAR(Number(*cost, 3, 1), 100 * M / weibull.W(tV), 0.02 * 100 * M / weibull.W(tV));

  bool ownRowSeen = false;
  for (int row = 2; row <= m; ++row) {
    const double u = ratios[row - 2];
    const double tU = bestAge(u);
    const double phiU = rate(tU, u);
    if (u == v) {
      ownRowSeen = true;
      EXPECT_EQ(Text(*policy, 0, row), "* 6 *");
    }
    // Ratio of the optimal costs (the tables' optimum lies in a cell of
    // the threshold grid, where the cost is flat to within 1.5 %).
    const double ratioOfOptima = 100 * phiU / phiV;
    EXPECT_NEAR(Number(*policy, 2, row), ratioOfOptima, 0.015 * ratioOfOptima) << u;
    EXPECT_NEAR(Number(*cost, 2, row), ratioOfOptima, 0.015 * ratioOfOptima) << u;
    // The preventive share and the expected time between replacements are
    // those of one age T: F(T) = 1 - share, W(T) the cycle length; and that
    // age costs at most 1.5 % more than the optimum at u.
    const double share = Number(*policy, 3, row) / 100;
    ASSERT_GT(share, 0) << u;
    const double T = weibull.eta * std::pow(-std::log(share), 1 / weibull.beta);
    EXPECT_NEAR(Number(*policy, 4, row), weibull.W(T), 0.01 * weibull.W(T)) << u;
    EXPECT_LE(rate(T, u), 1.015 * phiU) << u;
    // What keeping the policy of ratio v costs at ratio u over the optimum
    // there.
    const double keep = 100 * rate(tV, u) / phiU;
    EXPECT_NEAR(Number(*cost, 3, row), keep, 0.015 * keep) << u;
  }
  EXPECT_TRUE(ownRowSeen);
}

// With moving covariates: the optimal cost at a shifted ratio against a
// model built and optimised for those costs.
TEST(SensitivityTest, ShiftedRatiosAgainstModelsBuiltForThem) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  std::vector<std::vector<double>> q(2, std::vector<double>(2, 0.0));
  q[0][1] = 0.02;
  q[0][0] = -0.02;
  q[1][0] = 0.005;
  q[1][1] = -0.005;
  auto stat = MakeStatModel(100, 2.2, {{"Iron", {0, 10}, 0.1}}, 90, q);
  auto model = MakeDecisionModel(*stat, 1, 9, 4);
  ASSERT_TRUE(model->Create());
  std::vector<double> ratios = {4, 10, 20};
  auto cost = StyledTable(4, 4);
  model->FillSensitivityCostTable(cost.get(), ratios, 10, 3, HRT_NONE);
  for (int row = 2; row <= 3; ++row) {
    const double u = ratios[row - 2];
    auto other = MakeDecisionModel(*stat, 1, u - 1, 4);
    ASSERT_TRUE(other->Create());
    const double expected = 100 * other->GetoptimumFi() / model->GetoptimumFi();
    EXPECT_NEAR(Number(*cost, 2, row), expected, 0.015 * expected) << u;
  }
}

// Objective 5 with covariates of no effect: the optimal cost at each fixed
// cost ratio by direct search over the age (running to failure included).
TEST(SensitivityTest, CostAndAvailabilityRowsAgainstTheDirectOptimum) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const AgePolicy weibull{100, 2.5};
  const double Cp = 1, Cf = 5, Tp = 0.5, Tf = 2, Ap = 1, Af = 2;
  auto stat = MakeStatModel(weibull.eta, weibull.beta, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 0, 0, 5);
  model->SetStrategy(DMT_COST_AND_AVAILABILITY);
  model->SetCostAndDowntime(Cp, Cf, Tp, Tf, Ap, Af);
  ASSERT_TRUE(model->Create());
  const double cpo = Cp + Ap * Tp;
  const auto rate = [&](double T, double cf) {
    const double cfo = cf + Af * Tf;
    return (cpo + (cfo - cpo) * weibull.F(T)) / (weibull.W(T) + Tp + (Tf - Tp) * weibull.F(T));
  };
  const auto best = [&](double cf) { return Minimise([&](double T) { return rate(T, cf); }, 1, 300); };
  const double phiV = rate(best(Cf), Cf);

  const double v = model->GetOptRatio(HRT_FIXED_COST);
  std::vector<double> ratios = model->SensitivityRatios(15, HRT_FIXED_COST, true);
  ASSERT_FALSE(ratios.empty());
  const int m = static_cast<int>(ratios.size());
  auto cost = StyledTable(4, m + 1);
  double delta = 0;
  EXPECT_DOUBLE_EQ(model->FillSensitivityCostTable(cost.get(), ratios, v, m, HRT_FIXED_COST),
                   model->TempRatioLimit(cpo, delta, HRT_FIXED_COST));
  for (int row = 1; row <= m; ++row) {
    const double u = ratios[row - 1];
    const double pU = rate(best(u * Cp), u * Cp);
    EXPECT_NEAR(Number(*cost, 2, row), 100 * pU / phiV, 0.015 * 100 * pU / phiV) << u;
    EXPECT_GE(Number(*cost, 3, row), 100.0) << u;
    EXPECT_NEAR(Number(*cost, 3, row), std::max(100.0, 100 * rate(best(Cf), u * Cp) / pU), 1.5) << u;
  }
}

// Objective 5: both sensitivity pages of a proportional-hazards model show
// the costs and downtimes below the parameters, the varied one marked.
TEST(SensitivityTest, CostAndAvailabilityPagesListTheCostsAndDowntimes) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 0, 0, 5);
  model->SetStrategy(DMT_COST_AND_AVAILABILITY);
  model->SetCostAndDowntime(1, 5, 0.5, 2, 1, 3);  // Cp, Cf, Tp, Tf, Ap, Af
  model->SetTexts("P", "M", "D", "h", "EUR");
  ASSERT_TRUE(model->Create());
  // Replacement total Cp + Ap Tp = 1.5, failure total Cf + Af Tf = 11.
  const struct {
    HAZARD_RATIO_TYPE type;
    std::vector<std::string> failure;
  } cases[] = {
      {HRT_FIXED_COST, {"Failure", "Variable", "2", "3", "Variable"}},
      {HRT_DOWNTIME, {"Failure", "5", "Variable", "3", "Variable"}},
      {HRT_DOWNTIME_COST, {"Failure", "5", "2", "Variable", "Variable"}},
  };
  for (const auto& c : cases) {
    for (const bool cost : {false, true}) {
      auto page = cost ? model->ReportSensitivityCost(c.type) : model->ReportSensitivity(c.type);
      ASSERT_NE(page, nullptr);
      const Vis2TextTable* costs = nullptr;
      for (Vis2TextTable* t : FindAll<Vis2TextTable>(page.get()))
        if (t->Columns() == 5 && t->Rows() == 3 && CellText(*t, 0, 0) == "Group") costs = t;
      ASSERT_NE(costs, nullptr) << c.type << " " << cost;
      std::vector<std::string> replacement, failure;
      for (int col = 0; col < 5; ++col) {
        replacement.push_back(CellText(*costs, col, 1));
        failure.push_back(CellText(*costs, col, 2));
      }
      EXPECT_EQ(replacement, (std::vector<std::string>{"Replacement", "1", "0.5", "1", "1.5"}));
      EXPECT_EQ(failure, c.failure) << c.type << " " << cost;
    }
  }
}

// Plain Weibull with wear-out (shape 2.5), objective 5: at ratios where
// replacing at failure only is optimal the unit runs to failure, so a cycle
// lasts the mean time to failure eta Gamma(1.4) plus the failure's
// downtime Tf' (Tf' = v Tp when the downtime ratio varies).
TEST(SensitivityTest, PlainWeibullRowsThatRunToFailureShowTheirCycle) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double mttf = 100 * std::tgamma(1.4);
  const double Cp = 1, Cf = 6, Tp = 0.5, Tf = 3, Ap = 20, Af = 2;
  for (const HAZARD_RATIO_TYPE type : {HRT_FIXED_COST, HRT_DOWNTIME}) {
    SCOPED_TRACE(type);
    auto weibull = MakeStatModel(100, 2.5, {}, 100);
    OptModelSW sw;
    SetUpAgePolicy(sw, *weibull, 0, 0);
    sw.SetStrategy(DMT_COST_AND_AVAILABILITY);
    sw.SetCostAndDowntime(Cp, Cf, Tp, Tf, Ap, Af);
    ASSERT_TRUE(sw.Create());
    // The ratio limit lies near 5.3 for both kinds: 2 and 4 lie below it.
    std::vector<double> ratios{2, 4, 6, 10};
    const int m = static_cast<int>(ratios.size());
    auto table = StyledTable(6, m + 1);
    sw.FillSensitivityTable(table.get(), ratios, sw.GetOptRatio(type), m, type);
    int failureRows = 0;
    for (int row = 1; row <= m; ++row) {
      if (Text(*table, 1, row) != "No limit") continue;
      ++failureRows;
      const double tf = type == HRT_DOWNTIME ? ratios[row - 1] * Tp : Tf;
      const std::vector<double> cycle = Numbers(Text(*table, 5, row));
      ASSERT_EQ(cycle.size(), 2u) << Text(*table, 5, row);
      EXPECT_NEAR(cycle[0], mttf + tf, 1e-4 * (mttf + tf)) << ratios[row - 1];
      EXPECT_NEAR(cycle[1], tf, 1e-6) << ratios[row - 1];
    }
    EXPECT_EQ(failureRows, 2);
  }
}

TEST(SensitivityTest, TablesOnTheReportPage) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 2, 10, 5);
  model->SetTexts("P", "M", "D", "days", "EUR");
  ASSERT_TRUE(model->Create());
  Vis2Tools page;
  model->RegisterGraphTools(&page, draw::Size(5000, 4000));
  auto* column = new Vis2Column();
  page.Add(column);
  model->AddSensitivityTable(&page, column, 18, HRT_NONE);
  model->AddSensitivityCostTable(&page, column, 18, HRT_NONE);
  ASSERT_EQ(column->GetCount(), 2);  // no footnotes for objective 1
  auto& policy = dynamic_cast<Vis2TextTable&>(*(*column)[0]);
  auto& cost = dynamic_cast<Vis2TextTable&>(*(*column)[1]);
  const size_t m = model->SensitivityRatios(18, HRT_NONE, false).size();
  EXPECT_EQ(policy.Rows(), static_cast<int>(m) + 1);
  EXPECT_EQ(policy.Columns(), 5);
  EXPECT_EQ(cost.Columns(), 4);
  EXPECT_EQ(Text(policy, 0, 0), "Replacement\nCost Ratio\n(C+K)/C");
  EXPECT_EQ(Text(policy, 1, 0), "Optimal Hazard\nLevel");
  EXPECT_EQ(Text(policy, 2, 0), "Ratio of\nOptimal Costs\n[%]");
  EXPECT_EQ(Text(policy, 4, 0), "Expected\nTime Between\nReplacements [days]");
  EXPECT_EQ(Text(cost, 3, 0), "Increase Over\nOptimal Cost\nUsing * *, [%]");
  EXPECT_EQ(Text(policy, 1, 1), "No Limit");

  // A time unit with a per-cent sign is text, never a format.
  model->SetTexts("P", "M", "D", "%s%n", "EUR");
  auto* other = new Vis2Column();
  page.Add(other);
  model->AddSensitivityTable(&page, other, 18, HRT_NONE);
  EXPECT_EQ(Text(dynamic_cast<Vis2TextTable&>(*(*other)[0]), 4, 0), "Expected\nTime Between\nReplacements [%s%n]");
}

TEST(SensitivityTest, FootnotesOfCostAndAvailability) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.0}}, 80);
  auto model = MakeDecisionModel(*stat, 0, 0, 5);
  model->SetStrategy(DMT_COST_AND_AVAILABILITY);
  model->SetCostAndDowntime(1, 5, 0.5, 2, 1, 2);
  struct Case {
    double limit, delta;
    HAZARD_RATIO_TYPE type;
    const char* start;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {
           Case{2.5, -1, HRT_FIXED_COST, "** Fixed Cost", "** Fixed Cost Ratio Lower Limit is 2.5"},
           Case{0, -1, HRT_DOWNTIME_COST, "** Downtime Cost", "** \"Run to failure\" does not apply"},
           Case{-inf, -1, HRT_FIXED_COST, "** Fixed Cost", "** Fixed Cost Ratio is infinity"},
           Case{7, 0.5, HRT_DOWNTIME, "** Downtime", "** Downtime Ratio Upper Limit is 7"},
           Case{7, -0.5, HRT_DOWNTIME, "** Downtime", "** Downtime Ratio Lower Limit is 7"},
       }) {
    std::string note = c.start;
    model->CompleteSensitivityTableFootnote(note, c.limit, c.delta, c.type);
    EXPECT_EQ(note, c.expected);
  }
}

TEST(SensitivityTest, PolicySensitivityGraphAndPage) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.1}}, 80);
  auto model = MakeDecisionModel(*stat, 2, 10, 5);
  model->SetTexts("P", "M", "D", "days", "EUR");
  ASSERT_TRUE(model->Create());
  double xmax = 0;
  auto drawing = model->GraphSensitivity(draw::Size(5000, 3500), xmax, HRT_NONE);
  ASSERT_NE(drawing, nullptr);
  auto& graph = dynamic_cast<Vis2Graph&>(*(*drawing)[0]);
  double x0, y0, x1, y1;
  graph.GetFloatRect(x0, y0, x1, y1);
  EXPECT_EQ(xmax, x1);
  EXPECT_GE(x1, 18);  // three times the ratio 6
  // The region under the optimal threshold of every ratio, closed through
  // the left, bottom and right of the plot; the limit line at ratio 1.
  ASSERT_EQ(graph.PlotArea().GetCount(), 2);
  auto& region = dynamic_cast<Vis2PolGraph&>(*graph.PlotArea()[0]);
  const auto& x = region.XValues();
  const auto& y = region.YValues();
  const size_t n = x.size();
  ASSERT_GE(n, 6u);
  EXPECT_FLOAT_EQ(x[0], static_cast<float>(x1));
  for (size_t i = 0; i + 5 < n; ++i)
    EXPECT_NEAR(y[i], model->OptimumRiskPerCostRatioG(x[i], HRT_NONE), 1e-6 * y1) << i;
  EXPECT_FLOAT_EQ(y[n - 5], static_cast<float>(y1));
  EXPECT_EQ(x[n - 4], 0.0f);
  EXPECT_FLOAT_EQ(y[n - 4], static_cast<float>(y1));
  EXPECT_EQ(x[n - 3], 0.0f);
  EXPECT_EQ(y[n - 3], 0.0f);
  EXPECT_FLOAT_EQ(x[n - 2], static_cast<float>(x1));
  EXPECT_EQ(x[n - 1], x[0]);
  auto& limit = dynamic_cast<Vis2PolGraph&>(*graph.PlotArea()[1]);
  EXPECT_EQ(limit.XValues(), (std::vector<float>{1, 1}));

  auto page = model->ReportSensitivity(HRT_NONE);
  ASSERT_NE(page, nullptr);
  auto& column = dynamic_cast<Vis2Column&>(*(*page)[0]);
  std::vector<Vis2TextTable*> tables;
  bool graphSeen = false;
  for (int i = 0; i < column.GetCount(); ++i) {
    if (auto* t = dynamic_cast<Vis2TextTable*>(column[i])) tables.push_back(t);
    if (dynamic_cast<Vis2Tools*>(column[i])) graphSeen = true;
  }
  EXPECT_TRUE(graphSeen);
  ASSERT_GE(tables.size(), 2u);
  const Vis2TextTable& parameters = *tables[tables.size() - 2];
  EXPECT_EQ(Text(parameters, 0, 0), "Replacement Policy Type:");
  EXPECT_EQ(Text(parameters, 1, 0), "Basic Cost");
  EXPECT_EQ(Text(parameters, 0, 3), "Regular Maintenance Interval [days]:");
  EXPECT_EQ(Text(parameters, 1, 3), "Not Used");
  EXPECT_EQ(tables.back()->Rows(), static_cast<int>(model->SensitivityRatios(xmax, HRT_NONE, false).size()) + 1);
}
