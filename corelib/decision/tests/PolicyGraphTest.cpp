// The optimal policy graph of the proportional-hazards model as a drawing:
// its regions, legend, titles and the unit's history, for shape below, at
// and above 1.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "corelib/decision/Decision.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2Tools.h"

using namespace decision_testing;

namespace {

// Proportional-hazards unit whose protected history of ages and composite covariate values, and
// its decision text, are set directly, so a graph can be drawn from a known history.
struct Unit : DecisionPHM {
  Unit(std::vector<double> x, std::vector<double> y, const char* text) {
    m_historyX = std::move(x);
    m_historyY = std::move(y);
    m_text = text;
  }
};

// Builds a proportional-hazards decision model for the given shape and returns the stat model
// through `stat`. The caller keeps ownership of `stat` for the test's duration.
std::unique_ptr<OptModelPH> Built(std::unique_ptr<StatModel>& stat, double beta) {
  // A three-state rate matrix whose rows each sum to zero: state 0 goes to 1 at rate 0.02, state 1
  // goes to 2 at rate 0.01, and state 2 has no exits.
  std::vector<std::vector<double>> q(3, std::vector<double>(3, 0.0));
  q[0][1] = 0.02;
  q[0][0] = -0.02;
  q[1][2] = 0.01;
  q[1][1] = -0.01;
  stat = MakeStatModel(100, beta, {{"Iron", {0, 10, 20}, 0.08}}, 90, q);
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  model->SetTexts("P", "M", "D", "days", "EUR");
  // For shape below 1, the minimal preventive age is set to 10, which the band test checks as the
  // band's right end.
  if (beta < 1) model->SetMinPrevTime(10);
  EXPECT_TRUE(model->Create());
  return model;
}

std::vector<std::string> Texts(Vis2Graph& graph) {
  // Only the graph's direct children are searched, not the elements inside the plot area.
  std::vector<std::string> texts;
  for (int i = 0; i < graph.GetCount(); ++i)
    if (auto* text = dynamic_cast<Vis2Text*>(graph[i])) texts.push_back(text->GetText());
  return texts;
}

// The tests check that each label appears once, and for shape 0.7 that one label appears twice.
int Count(const std::vector<std::string>& texts, const std::string& text) {
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

}  // namespace

TEST(PolicyGraphTest, WearOutWithAUnitsHistory) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  std::unique_ptr<StatModel> stat;
  auto model = Built(stat, 2.5);
  // The history ends at age 40 with Z = 1.6, which sets the expected axis ranges.
  Unit unit({0, 20, 40}, {0, 0.8, 1.6}, "Replace after 3 days");
  auto drawing = model->GraphOptimumPolicyWithHistory(draw::Size(5000, 4000), unit, false);
  ASSERT_NE(drawing, nullptr);
  auto& graph = dynamic_cast<Vis2Graph&>(*(*drawing)[0]);
  double x0, y0, x1, y1;
  graph.GetFloatRect(x0, y0, x1, y1);
  EXPECT_LE(x0, 0);
  EXPECT_GE(x1, 60);      // 1.5 x the last age
  EXPECT_LT(x1, 80);
  EXPECT_GE(y1, 2.4);     // 1.5 x the largest Z

  // Plot area: the whole plot, the area below the border, the polygon.
  Vis2Set& plot = graph.PlotArea();
  ASSERT_EQ(plot.GetCount(), 3);
  auto& below = dynamic_cast<Vis2PointArray&>(*plot[1]);
  EXPECT_EQ(below.GetColor(), model->Tool(OptModel::kColorPreventiveArea));
  auto& immediately = dynamic_cast<Vis2PolGraph&>(*plot[2]);
  EXPECT_EQ(immediately.GetColor(), model->Tool(OptModel::kColorFailureArea));
  // The polygon's border points lie where the hazard reaches d*.
  const double d = model->OptimalThreshold();
  const auto& px = immediately.XValues();
  const auto& py = immediately.YValues();
  ASSERT_GE(px.size(), 4u);
  for (size_t i = 0; i + 3 < px.size(); ++i) {
    // Weibull PH hazard (β/η)(t/η)^(β-1) e^Z with β = 2.5 and η = 100. The last three points of
    // the polygon are not checked.
    const double h = 2.5 / 100 * std::pow(px[i] / 100, 1.5) * std::exp(py[i]);
    EXPECT_NEAR(h / d, 1, 1e-4) << i;
  }

  const auto texts = Texts(graph);
  EXPECT_EQ(Count(texts, "Replacement Decision"), 1);
  EXPECT_EQ(Count(texts, "Working Age = 40 [days]"), 1);
  // Longer than the plot is high, the y axis's title takes two lines.
  EXPECT_EQ(Count(texts, "Composite Covariate\nZ = 1.6"), 1);
  EXPECT_EQ(Count(texts, "Don't intervene"), 1);
  EXPECT_EQ(Count(texts, "Expect to intervene"), 1);
  EXPECT_EQ(Count(texts, "Intervene immediately"), 1);
  EXPECT_EQ(Count(texts, model->CompoundCovariateFormula()), 1);
  EXPECT_EQ(Count(texts, "Replace after 3 days"), 1);
  // The history's points, all of them.
  bool historySeen = false;
  for (int i = 0; i < graph.GetCount(); ++i) {
    if (auto* points = dynamic_cast<Vis2PointArray*>(graph[i])) {
      // Every point array directly in the graph must hold exactly the unit's history.
      EXPECT_EQ(*points->GetXVec(), unit.GetHistoryX());
      EXPECT_EQ(*points->GetYVec(), unit.GetHistoryY());
      historySeen = true;
    }
  }
  EXPECT_TRUE(historySeen);
}

TEST(PolicyGraphTest, ShapesAtAndBelowOneAndTheGraphWithoutAUnit) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  std::unique_ptr<StatModel> stat;
  {
    auto model = Built(stat, 1.0);
    auto drawing = model->GraphOptimumPolicy(draw::Size(5000, 4000), 0, 0, nullptr);
    ASSERT_NE(drawing, nullptr);
    auto& graph = dynamic_cast<Vis2Graph&>(*(*drawing)[0]);
    const auto texts = Texts(graph);
    // The level ln(eta d*) labelled at the left edge; no history.
    EXPECT_EQ(Count(texts, sys::strprintf("%lg", std::log(100 * model->OptimalThreshold()))), 1);
    EXPECT_EQ(Count(texts, "Optimal Replacement Age"), 1);
    EXPECT_EQ(Count(texts, "Working Age [days]"), 1);
    EXPECT_EQ(Count(texts, "Composite Covariate Z"), 1);
    EXPECT_EQ(Count(texts, "Expect to intervene"), 0);
    for (int i = 0; i < graph.GetCount(); ++i) EXPECT_EQ(dynamic_cast<Vis2PointArray*>(graph[i]), nullptr);
    auto& rectangle = dynamic_cast<Vis2PolGraph&>(*graph.PlotArea()[2]);
    // A flat border makes the failure region a rectangle, drawn as five points.
    EXPECT_EQ(rectangle.XValues().size(), 5u);
  }
  {
    auto model = Built(stat, 0.7);
    auto drawing = model->GraphOptimumPolicy(draw::Size(5000, 4000), 0, 0, nullptr);
    ASSERT_NE(drawing, nullptr);
    auto& graph = dynamic_cast<Vis2Graph&>(*(*drawing)[0]);
    EXPECT_EQ(Count(Texts(graph), "Don't intervene"), 2);
    // The band up to the minimal preventive replacement age, drawn last.
    Vis2Set& plot = graph.PlotArea();
    // The last element of the plot area is taken as the band.
    auto& band = dynamic_cast<Vis2PolGraph&>(*plot[plot.GetCount() - 1]);
    EXPECT_EQ(band.GetColor(), model->Tool(OptModel::kColorMinReplacementArea));
    EXPECT_FLOAT_EQ(*std::max_element(band.XValues().begin(), band.XValues().end()), 10.0f);
  }
  std::unique_ptr<StatModel> unbuilt = MakeStatModel(100, 2, {{"Iron", {0, 10}, 0.1}}, 90);
  auto invalid = MakeDecisionModel(*unbuilt, 1, 9, 5);
  // `Create` is never called on this model, so no drawing is returned.
  EXPECT_EQ(invalid->GraphOptimumPolicy(draw::Size(5000, 4000), 0, 0, nullptr), nullptr);
}

namespace {

struct SWUnit : DecisionSW {
  // The history goes from age 0 to `age`, with both Y values equal to 1.
  SWUnit(double age, const char* text) {
    m_historyX = {0, age};
    m_historyY = {1, 1};
    m_text = text;
  }
};

// The bands of the plot area as (from, to, colour).
std::vector<std::tuple<float, float, int>> Bands(Vis2Graph& graph) {
  std::vector<std::tuple<float, float, int>> bands;
  Vis2Set& plot = graph.PlotArea();
  for (int i = 0; i < plot.GetCount(); ++i) {
    // Every plot-area element is cast to a polygon, so a different element throws `bad_cast`.
    // Vertices 0 and 2 are read as the band's left and right ends.
    auto& band = dynamic_cast<Vis2PolGraph&>(*plot[i]);
    bands.emplace_back(band.XValues()[0], band.XValues()[2], band.GetColor());
  }
  return bands;
}

}  // namespace

TEST(PolicyGraphTest, PlainWeibullBandsAroundTheOptimalAge) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  auto stat = MakeStatModel(100, 2.5, {}, 80);
  OptModelSW model;
  SetUpAgePolicy(model, *stat, 1, 9);
  model.SetTexts("P", "M", "D", "days", "EUR");
  ASSERT_TRUE(model.Create());
  const float tStar = static_cast<float>(model.GetoptimumArg());
  // The young unit's age of 20 must lie below T* for the three bands to appear.
  ASSERT_GT(tStar, 20.0f);

  // A unit younger than T*: don't intervene up to its age, the remaining
  // age up to T* itself, then intervene immediately.
  SWUnit young(20, "Don't intervene.");
  auto drawing = model.GraphOptimumPolicyWithHistory(draw::Size(5000, 4000), young, false);
  ASSERT_NE(drawing, nullptr);
  auto& graph = dynamic_cast<Vis2Graph&>(*(*drawing)[0]);
  const int prevent = model.Tool(OptModel::kColorPreventiveArea);
  const auto bands = Bands(graph);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0], std::make_tuple(0.0f, 20.0f, prevent));
  EXPECT_EQ(std::get<0>(bands[1]), 20.0f);
  EXPECT_EQ(std::get<1>(bands[1]), tStar);
  EXPECT_EQ(std::get<2>(bands[1]), model.Tool(OptModel::kColorMinReplacementArea));
  EXPECT_EQ(std::get<0>(bands[2]), tStar);
  EXPECT_EQ(std::get<2>(bands[2]), model.Tool(OptModel::kColorFailureArea));
  const auto texts = Texts(graph);
  EXPECT_EQ(Count(texts, "Remaining Age"), 1);
  EXPECT_EQ(Count(texts, sys::strprintf("Optimal Preventive Replacement Age: %lg[days]", model.GetoptimumArg())), 1);
  // The history keeps one point, at the unit's age and half height.
  EXPECT_EQ(young.GetHistoryX(), std::vector<double>{20});
  EXPECT_EQ(young.GetHistoryY(), std::vector<double>{0.5});
  model.GraphOptimumPolicyWithHistory(draw::Size(5000, 4000), young, false);
  EXPECT_EQ(young.GetHistoryX(), std::vector<double>{20});

  // Older than T*: the failure band starts at T*, the range ends at 1.2 b.
  const double b = 2 * tStar;
  SWUnit old(b, "Intervene immediately.");
  auto late = model.GraphOptimumPolicyWithHistory(draw::Size(5000, 4000), old, false);
  auto& lateGraph = dynamic_cast<Vis2Graph&>(*(*late)[0]);
  const auto lateBands = Bands(lateGraph);
  ASSERT_EQ(lateBands.size(), 2u);
  EXPECT_EQ(std::get<1>(lateBands[0]), tStar);
  EXPECT_EQ(std::get<0>(lateBands[1]), tStar);
  double x0, y0, x1, y1;
  lateGraph.GetFloatRect(x0, y0, x1, y1);
  EXPECT_GE(x1, 1.2 * b);
  EXPECT_LT(x1, 1.5 * b);
}
