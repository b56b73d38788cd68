// The survival and conditional density reports, read back from their
// drawings, on models whose covariates never move: a unit in a state of
// composite covariate z then survives from t0 to t1 with probability
//   R = exp(-e^z ((t1/eta)^beta - (t0/eta)^beta)).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/decision/SurvivalReports.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Format.h"
#include "platform/ui/testing/TextLayout.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Row.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using namespace decision_testing;

namespace {

template <class T>
T& As(Vis2Set& set, int i) {
  return dynamic_cast<T&>(*set[i]);
}
std::string TextOf(Vis2Set& set, int i) { return As<Vis2Text>(set, i).GetText(); }
std::vector<std::vector<std::string>> Texts(Vis2TextTable& table) {
  std::vector<std::vector<std::string>> rows(table.Rows());
  for (int r = 0; r < table.Rows(); ++r)
    for (int c = 0; c < table.Columns(); ++c) rows[r].push_back(table.Cell(c, r) ? table.Cell(c, r)->GetText() : "");
  return rows;
}
// The texts of the settings table, row by row.
std::vector<std::string> Settings(Vis2TextTable& table) {
  std::vector<std::string> texts;
  for (const auto& row : Texts(table)) texts.insert(texts.end(), row.begin(), row.end());
  return texts;
}
// The first element of `kind` in the column from `from` on.
template <class T>
T* Find(Vis2Column& column, int from = 0) {
  for (int i = from; i < column.GetCount(); ++i)
    if (auto* found = dynamic_cast<T*>(column[i])) return found;
  return nullptr;
}

constexpr double kEta = 100, kBeta = 2;

// Covariate c0 (display, bands [0,10) and above; representatives 5, 15)
// and c1 (bands [0,4) and above; representatives 2, 6).
struct Still {
  std::unique_ptr<StatModel> stat =
      MakeStatModel(kEta, kBeta, {{"c0", {0, 10}, 0.05}, {"c1", {0, 4}, 0.2}}, 40);
  DispSurvivalDescriptor d;
  Still() {
    stat->covariates[1].Group() = 1;
    d.SetModel(&stat->GetTransitionModel());
    d.displayIndex = 0;
    d.ignored = {false, false};
    d.allCovariatesUsed = true;
    d.fromBand = {0, 1};
    d.lowBand = {0, 0};
    d.highBand = {1, 1};
    d.workingAge = 10;
    d.observationInterval = 20;
    d.maintenanceInterval = 5000;
    d.maintenanceOn = false;
  }
  static double R(double z, double t0, double t1) {
    return std::exp(-std::exp(z) * (std::pow(t1 / kEta, kBeta) - std::pow(t0 / kEta, kBeta)));
  }
};

}  // namespace

TEST(SurvivalReports, SurvivalProbabilityMatrix) {
  Still s;
  SurvivalReports reports(s.stat->GetTransitionModel());
  std::unique_ptr<Vis2Tools> report =
      reports.SurvivalReport(s.d, "Fleet A", "Pumps", "bearings", "days", true, nullptr, nullptr, nullptr, nullptr, nullptr);
  auto& column = As<Vis2Column>(*report, 0);
  EXPECT_EQ(TextOf(column, 3), "Markov Chain Model Survival Probability Matrix\r\n(Based on Transition Rates and PHM)\r\n"
                               "Covariate: c0 (Group 0)");
  EXPECT_EQ(TextOf(column, 5), "Current Working Age = 10.00 [days]");
  EXPECT_EQ(TextOf(column, 6), "Observation Interval = 20.00 [days]");
  EXPECT_EQ(TextOf(column, 7), "Initial Working Age = Not Used");
  EXPECT_EQ(TextOf(column, 8), "Regular Maintenance Interval = Not Used");
  const auto states = Texts(As<Vis2TextTable>(column, 10));
  EXPECT_EQ(states[0][2], "Transition Values");
  EXPECT_EQ(states[1], (std::vector<std::string>{"c0", "0", "All Displayed", "Not Used", "Not Used"}));
  EXPECT_EQ(states[2], (std::vector<std::string>{"c1", "1", "From [4,Unlimited]\nto [0,Unlimited]", "Not Used", "Not Used"}));

  const auto matrix = Texts(As<Vis2TextTable>(column, 14));
  EXPECT_EQ(matrix[0], (std::vector<std::string>{"State At Age:\n10.00 [days]", "0\nto 10", "Above\n10", "Failed"}));
  EXPECT_EQ(matrix[1][0], "0 to 10");
  EXPECT_EQ(matrix[2][0], "Above 10");
  // Nothing moves: a unit stays in its band (the other cell never holds
  // probability) and c1 stays in band 1.
  for (int i = 0; i < 2; ++i) {
    const double z = 0.05 * (i == 0 ? 5 : 15) + 0.2 * 6;
    const double survive = Still::R(z, 10, 30);
    EXPECT_NEAR(std::stod(matrix[i + 1][i + 1]), survive, 1e-6) << i;
    EXPECT_EQ(matrix[i + 1][2 - i], "*") << i;
    EXPECT_NEAR(std::stod(matrix[i + 1][3]), 1 - survive, 1e-6) << i;
  }
  EXPECT_EQ(TextOf(column, 15), "* The case is not applicable");
}

TEST(SurvivalReports, ConditionalReliabilityWithRemainingLife) {
  Still s;
  SurvivalReports reports(s.stat->GetTransitionModel());
  SurvivalReports::RemainingLifeRecord life;
  life.first = 400;
  SurvivalReports::DensityRecord density;
  const SurvivalReports::Counter unit{2, 3}, total{5, 9};
  std::unique_ptr<Vis2Tools> report = reports.SurvivalReport(s.d, "Fleet A", "Pumps", "bearings", "days", false, &life,
                                                             &unit, &total, "Unit 7", &density);
  auto& column = As<Vis2Column>(*report, 0);
  const auto bar = Texts(As<Vis2TextTable>(column, 0));
  EXPECT_EQ(bar[0], (std::vector<std::string>{" Fleet A", " Unit 7: 2 / 3 (Total: 5 / 9) "}));
  EXPECT_EQ(Texts(As<Vis2TextTable>(column, 1))[0][0], " TALVO, Condition - Based Maintenance Software");
  // The settings, two by two or one under the other as their font lets
  // them, in reading order.
  EXPECT_EQ(Settings(As<Vis2TextTable>(column, 5)),
            (std::vector<std::string>{"Current Working Age = 10.00 [days]", "Initial Working Age = Not Used",
                                      "Observation Interval = 20.00 [days]",
                                      "Regular Maintenance Interval = Not Used"}));
  const auto states = Texts(As<Vis2TextTable>(column, 7));
  EXPECT_EQ(states[1], (std::vector<std::string>{"c0", "0", "[0, 10] (#0)", "Not Used", "Not Used"}));
  EXPECT_EQ(states[2][2], "[4, Unlimited]");

  // The graph of the curve band ends at the window's probability of failure.
  const double z = 0.05 * 5 + 0.2 * 6;
  const double failure = 1 - Still::R(z, 10, 30);
  auto* drawing = Find<Vis2Tools>(column);
  ASSERT_NE(drawing, nullptr);
  double x0, y0, x1, y1;
  As<Vis2Graph>(*drawing, 0).GetFloatRect(x0, y0, x1, y1);
  EXPECT_LE(x0, 10);
  EXPECT_GE(y1, failure - 1e-9);

  // The remaining useful life of a unit that stays in its state: the mean
  // of T - 10 given T > 10, by the closed form of the Weibull tail.
  const double scale = kEta * std::exp(-z / kBeta);
  const double a = 10 / scale;
  const double mean = scale * std::exp(a * a) * std::sqrt(M_PI) / 2 * std::erfc(a) ;
  const std::string rul = TextOf(column, 11);
  ASSERT_EQ(rul.rfind("RUL=", 0), 0u);
  EXPECT_NEAR(std::stod(rul.substr(4)), mean, 1e-3 * mean);

  const auto table = Texts(As<Vis2TextTable>(column, 12));
  EXPECT_EQ(table[0], (std::vector<std::string>{"Working Age", "CDF", "Working Age", "CDF"}));
  EXPECT_EQ(table[1][0], "10.00");
  EXPECT_EQ(std::stod(table[1][1]), 0);
  // The last point is the end of the window, in the last filled cell.
  const std::vector<std::string>& last = table.back();
  const std::string& lastCdf = last[3].empty() ? last[1] : last[3];
  EXPECT_NEAR(std::stod(lastCdf), failure, 1e-6);
  EXPECT_EQ((last[3].empty() ? last[0] : last[2]), "30.00");
}

TEST(SurvivalReports, ConditionalDensityReport) {
  Still s;
  SurvivalReports reports(s.stat->GetTransitionModel());
  SurvivalReports::RemainingLifeRecord life;
  life.first = 400;
  SurvivalReports::DensityRecord density;
  TransitionSurvival(s.stat->GetTransitionModel()).RemainingUsefulLife(s.d, life, &density);
  std::unique_ptr<Vis2Tools> report =
      reports.CndDensityFunReport("Fleet A", "Pumps", "bearings", "days", s.d, density, life, nullptr, nullptr, nullptr);
  auto& column = As<Vis2Column>(*report, 0);
  EXPECT_EQ(TextOf(column, 0), " Fleet A");
  EXPECT_EQ(TextOf(column, 3), "Markov Chain Model Conditional Density Function\r\n(Based on Transition Rates and PHM)\r\n"
                               "Covariate: c0 (Group 0)");
  const double h = density.first[1] * density.first[2];
  EXPECT_EQ(Settings(As<Vis2TextTable>(column, 5)).at(2),
            sys::strprintf("Observation Interval = %0.2f [days]", h * static_cast<double>(density.second.size() - 1)));
  auto* drawing = Find<Vis2Tools>(column);
  ASSERT_NE(drawing, nullptr);
  auto& graph = As<Vis2Graph>(*drawing, 0);
  EXPECT_EQ(graph.Size(), draw::Size(5000, 4000));
  auto* intervals = Find<Vis2Row>(column);
  ASSERT_NE(intervals, nullptr);
  const auto tableA = Texts(As<Vis2TextTable>(As<Vis2Column>(*intervals, 0), 1));
  const auto tableB = Texts(As<Vis2TextTable>(As<Vis2Column>(*intervals, 2), 1));
  ASSERT_EQ(tableA.size(), 8u);
  EXPECT_EQ(tableA[0], (std::vector<std::string>{"Probability", "Interval"}));
  EXPECT_EQ(tableA[1][0], "50%");
  EXPECT_EQ(tableA[7][0], "99%");
  EXPECT_EQ(tableB[0], (std::vector<std::string>{"Mean \xC2\xB1 k*StdDev", "Interval", "Probability"}));
  EXPECT_EQ(tableB.size(), 8u);
}

// Drawn, the settings of the conditional pages stay whole and apart, each
// setting in a cell as wide as its font writes it.
TEST(SurvivalReports, SettingsAreWholeAndApart) {
  Still s;
  s.d.workingAge = 1229.78;
  s.d.maintenanceOn = true;
  SurvivalReports reports(s.stat->GetTransitionModel());
  SurvivalReports::RemainingLifeRecord life;
  life.first = 400;
  SurvivalReports::DensityRecord density;
  std::unique_ptr<Vis2Tools> report = reports.SurvivalReport(s.d, "Fleet A", "Pumps", "bearings", "Days", false,
                                                             &life, nullptr, nullptr, nullptr, &density);
  ASSERT_NE(report, nullptr);
  Vis2Main root;
  root.Add(report.release());
  const std::vector<uitest::TextRun> runs = uitest::TextRuns(root.CreateMF(nullptr));
  EXPECT_EQ(uitest::TextLayoutFaults(runs, {"Working Age", "Interval"}), std::vector<std::string>{});
  EXPECT_TRUE(std::any_of(runs.begin(), runs.end(),
                          [](const uitest::TextRun& r) { return r.text == "Current Working Age = 1229.78 [Days]"; }));
}
