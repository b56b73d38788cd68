// The failure-risk graph as a drawing: its points against the Weibull
// survival function of the model, its ranges and its texts.
#include <algorithm>
#include <cmath>
#include <limits>

#include "corelib/decision/Decision.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2Tools.h"

using namespace decision_testing;

namespace {

// Sets the protected history vectors of a decision type directly, so a test can hand the graph any
// ages and covariates; this-> is needed because the members belong to a dependent base class.
template <class D>
struct WithHistory : D {
  WithHistory(std::vector<double> x, std::vector<double> y) {
    this->m_historyX = std::move(x);
    this->m_historyY = std::move(y);
  }
};

// Collects the point arrays in the order the graph holds them; the tests read the first as the
// one-interval curve and the second as the two-interval curve.
std::vector<Vis2PointArray*> Series(Vis2Graph& graph) {
  std::vector<Vis2PointArray*> series;
  for (int i = 0; i < graph.GetCount(); ++i)
    if (auto* points = dynamic_cast<Vis2PointArray*>(graph[i])) series.push_back(points);
  return series;
}

// Collects the string of every text item, so a test can check labels without knowing where they
// sit.
std::vector<std::string> Texts(Vis2Graph& graph) {
  std::vector<std::string> texts;
  for (int i = 0; i < graph.GetCount(); ++i)
    if (auto* text = dynamic_cast<Vis2Text*>(graph[i])) texts.push_back(text->GetText());
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Failing within c after age a at composite covariate z.
double Fail(double eta, double beta, double a, double z, double c) {
  // Uses the cumulative hazard e^z (t/eta)^beta to give the percent chance of failing within (a,
  // a+c] after surviving to a; for eta 100, beta 2.5, a 0, z 0 and c 10 the result is 100 (1 -
  // e^-0.00316), about 0.32 %.
  return 100 * (1 - std::exp(-std::exp(z) * (std::pow((a + c) / eta, beta) - std::pow(a / eta, beta))));
}

}  // namespace

TEST(RiskGraphTest, PlainWeibullGridUpToTheUnitsAge) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 100, beta = 2.5, delta = 10;
  auto stat = MakeStatModel(eta, beta, {}, 80);
  OptModelSW model;
  SetUpAgePolicy(model, *stat, 1, 9);
  model.SetTexts("P", "M", "D", "days", "EUR");
  ASSERT_TRUE(model.Create());

  // With neither a history nor an interval there is no graph.
  EXPECT_EQ(model.GraphFailureRisk(draw::Size(5000, 4000), nullptr, nullptr), nullptr);

  // A history that runs backwards or lies beyond counting gives no page,
  // not a grid of 2^32 ages.
  for (const double age : {-20.0, -1e-9, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
    WithHistory<DecisionSW> backwards({0, age}, {1, 1});
    EXPECT_EQ(model.GraphFailureRisk(draw::Size(5000, 4000), &backwards, &delta), nullptr) << age;
  }

  // Age 30 = 3 intervals: 0, 10, 20 and the age itself.
  WithHistory<DecisionSW> unit({0, 30}, {1, 1});
  auto drawing = model.GraphFailureRisk(draw::Size(5000, 4000), &unit, &delta);
  ASSERT_NE(drawing, nullptr);
  auto& graph = dynamic_cast<Vis2Graph&>(*(*drawing)[0]);
  const auto series = Series(graph);
  ASSERT_EQ(series.size(), 2u);
  const std::vector<double> ages = {0, 10, 20, 30};
  ASSERT_EQ(*series[0]->GetXVec(), ages);
  for (size_t i = 0; i < ages.size(); ++i) {
    EXPECT_NEAR(series[0]->Y(i), Fail(eta, beta, ages[i], 0, delta), 1e-9) << i;
    EXPECT_NEAR(series[1]->Y(i), Fail(eta, beta, ages[i], 0, 2 * delta), 1e-9) << i;
  }
  double x0, y0, x1, y1;
  graph.GetFloatRect(x0, y0, x1, y1);
  // The x range reaches at least 39, past the last age, and the top leaves at least 30 % above the
  // largest value; at shape 2.5 the risk rises with age, so that value is the two-interval risk at
  // age 30.
  EXPECT_LE(x0, 0);
  EXPECT_GE(x1, 39);
  EXPECT_LE(y0, Fail(eta, beta, 0, 0, delta));
  EXPECT_GE(y1, 1.3 * Fail(eta, beta, 30, 0, 2 * delta));
  const auto texts = Texts(graph);
  EXPECT_TRUE(Has(texts, "Failure Risk"));
  EXPECT_TRUE(Has(texts, "Working Age = 30 [days]"));
  EXPECT_TRUE(Has(texts, "Probability of Failure [%]"));
  EXPECT_TRUE(Has(texts, "Failure in 10.00 [days]"));
  EXPECT_TRUE(Has(texts, "Failure in 20.00 [days]"));
  // The optimum line prints GetoptimumArg with %lg, so the expected text is built with the same
  // format rather than written out.
  EXPECT_TRUE(Has(texts, sys::strprintf("Optimal Preventive Replacement Age: %lg[days]", model.GetoptimumArg())));

  // A new unit: one point at age 0, and the x range 0 to one interval.
  WithHistory<DecisionSW> fresh({0, 0}, {1, 1});
  auto first = model.GraphFailureRisk(draw::Size(5000, 4000), &fresh, &delta);
  auto& freshGraph = dynamic_cast<Vis2Graph&>(*(*first)[0]);
  EXPECT_EQ(*Series(freshGraph)[0]->GetXVec(), std::vector<double>{0});
  freshGraph.GetFloatRect(x0, y0, x1, y1);
  // With its one point at age 0, the x range ends at exactly one interval.
  EXPECT_NEAR(x1, delta, 1e-9);
}

TEST(RiskGraphTest, ProportionalHazardsHistoryWithItsOwnCovariate) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  const double eta = 100, beta = 2.5;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.1}}, 80);
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  ASSERT_TRUE(model->Create());

  // An empty history gives no graph.
  WithHistory<DecisionPHM> empty({}, {});
  EXPECT_EQ(model->GraphFailureRisk(draw::Size(5000, 4000), &empty, nullptr), nullptr);

  WithHistory<DecisionPHM> unit({10, 40, 70}, {0.2, 1.0, 2.0});
  auto drawing = model->GraphFailureRisk(draw::Size(5000, 4000), &unit, nullptr);
  ASSERT_NE(drawing, nullptr);
  auto& graph = dynamic_cast<Vis2Graph&>(*(*drawing)[0]);
  const auto series = Series(graph);
  ASSERT_EQ(series.size(), 2u);
  // Each history entry gives one point, its age taken from the X history and its composite
  // covariate from the Y history; with no interval passed, the curves are checked at 5 and 10.
  for (size_t i = 0; i < 3; ++i) {
    const double a = unit.GetHistoryX()[i], z = unit.GetHistoryY()[i];
    EXPECT_NEAR(series[0]->Y(i), Fail(eta, beta, a, z, 5), 1e-9) << i;
    EXPECT_NEAR(series[1]->Y(i), Fail(eta, beta, a, z, 10), 1e-9) << i;
  }
  // The age label takes the last history age, 70, in the model's own time unit.
  EXPECT_TRUE(Has(Texts(graph), "Working Age = 70 [" + model->GettimeUnit() + "]"));
  EXPECT_TRUE(Has(Texts(graph), model->CompoundCovariateFormula()));

  // Every probability above 95 %: the y axis from 95 to 105 (widened to
  // the labels' step).
  WithHistory<DecisionPHM> worn({300, 400}, {6, 7});
  auto high = model->GraphFailureRisk(draw::Size(5000, 4000), &worn, nullptr);
  double x0, y0, x1, y1;
  dynamic_cast<Vis2Graph&>(*(*high)[0]).GetFloatRect(x0, y0, x1, y1);
  EXPECT_LE(y0, 95);
  EXPECT_GT(y0, 90);
  EXPECT_GE(y1, 105);
  EXPECT_LT(y1, 110);
}
