// The conditional reliability drawings of a plain Weibull model, read back
// from their element trees; the curves and table values against the
// Weibull survival function S after the working age a:
//   F(t | a) = 1 - S(t) / S(a),  f(t | a) = h(t) S(t) / S(a).
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Table.h"
#include "plotlib/Vis2Tools.h"

using namespace decision_testing;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Weibull {
  double eta, beta;
  std::unique_ptr<StatModel> stat;
  OptModelSW model;
  Weibull(double eta, double beta) : eta(eta), beta(beta), stat(MakeStatModel(eta, beta, {}, eta)) {
    SetUpAgePolicy(model, *stat, 1, 9);
    model.SetTexts("Fleet", "Pumps", "bearings", "h", "EUR");
  }
  double S(double t) const { return Survival(eta, beta, t); }
  double Cdf(double t, double a) const { return 1 - S(t) / S(a); }
  double Density(double t, double a) const { return AgePolicy{eta, beta}.Hazard(t) * S(t) / S(a); }
  // The mean and standard deviation of the remaining life after a.
  std::pair<double, double> Remaining(double a) const {
    const double end = 40 * eta;
    const double mean = Integrate([&](double h) { return S(a + h) / S(a); }, 0, end);
    const double second = Integrate([&](double h) { return 2 * h * S(a + h) / S(a); }, 0, end);
    return {mean, std::sqrt(second - mean * mean)};
  }
};

Vis2Graph& GraphOf(Vis2Tools& root) { return dynamic_cast<Vis2Graph&>(*root[0]); }

std::vector<Vis2PolGraph*> Curves(Vis2Graph& graph) { return FindAll<Vis2PolGraph>(&graph.PlotArea()); }

std::vector<std::string> Texts(Vis2Set& set) {
  std::vector<std::string> texts;
  for (Vis2Text* t : FindAll<Vis2Text>(&set)) texts.push_back(t->GetText());
  for (Vis2TextTable* table : FindAll<Vis2TextTable>(&set))
    for (int r = 0; r < table->Rows(); ++r)
      for (int c = 0; c < table->Columns(); ++c) texts.push_back(CellText(*table, c, r));
  return texts;
}
bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<Vis2Rect*> Markers(Vis2Graph& graph) {
  std::vector<Vis2Rect*> markers;
  for (int i = 0; i < graph.GetCount(); ++i)
    if (auto* r = dynamic_cast<Vis2Rect*>(graph[i]); r && r->Shape() == Vis2Rect::kEllipse) markers.push_back(r);
  return markers;
}

}  // namespace

TEST(PlainWeibullConditionalTest, DistributionGraphFollowsTheConditionalCdf) {
  Weibull w(100, 2.5);
  const double a = 60, interval = 38;
  auto drawing = w.model.GraphCndDistriFun4SW(draw::Size(5000, 4000), a, interval, false);
  ASSERT_NE(drawing, nullptr);
  Vis2Graph& graph = GraphOf(*drawing);
  const std::vector<Vis2PolGraph*> curves = Curves(graph);
  ASSERT_EQ(curves.size(), 1u);
  const auto& x = curves[0]->XValues();
  const auto& y = curves[0]->YValues();
  ASSERT_EQ(x.size(), 20u);
  for (size_t k = 0; k < x.size(); ++k) {
    EXPECT_NEAR(x[k], a + k * 2, 1e-4) << k;
    EXPECT_NEAR(y[k], w.Cdf(a + k * 2, a), 1e-6) << k;
  }
  double x0, y0, x1, y1;
  graph.GetFloatRect(x0, y0, x1, y1);
  EXPECT_LE(x0, a);
  EXPECT_GE(x1, a + interval);
  EXPECT_EQ(y0, 0);
  EXPECT_GE(y1, w.Cdf(a + interval, a));
  // A marker at each end of the curve, on the note colour.
  const std::vector<Vis2Rect*> markers = Markers(graph);
  ASSERT_EQ(markers.size(), 2u);
  for (Vis2Rect* m : markers) EXPECT_EQ(m->GetColor(), w.model.Tool(OptModel::kColorTextRectangles));
  const std::vector<std::string> texts = Texts(graph);
  EXPECT_TRUE(Has(texts, "Conditional Distribution Function"));
  EXPECT_TRUE(Has(texts, "Probability of Failure"));
  EXPECT_TRUE(Has(texts, "Working Age = 60.00 [h]"));
}

// The density times the window H in which the unit fails with probability
// 199/200, and the mean remaining life as a dashed line.  From age 0 with
// a shape below 1 the density starts infinite: the curve begins where the
// scaled density has come down to 1 and the range is 0 to 1.  With wear-out
// the density from age 0 starts at 0 and is drawn whole.
TEST(PlainWeibullConditionalTest, DensityGraphAndItsMean) {
  const struct {
    double beta, a;
    bool cut;
  } cases[] = {{2.5, 60, false}, {0.7, 0, true}, {2.5, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(sys::strprintf("beta %g, a %g", c.beta, c.a));
    Weibull w(100, c.beta);
    const double H = 100 * std::pow(std::pow(c.a / 100, c.beta) + std::log(200.0), 1 / c.beta) - c.a;
    ASSERT_NEAR(w.Cdf(c.a + H, c.a), 0.995, 1e-12);
    auto drawing = w.model.GraphCndDensity4SW(draw::Size(5000, 4000), c.a, "h", false);
    ASSERT_NE(drawing, nullptr);
    Vis2Graph& graph = GraphOf(*drawing);
    const std::vector<Vis2PolGraph*> curves = Curves(graph);
    ASSERT_EQ(curves.size(), 2u);
    const auto& x = curves[0]->XValues();
    const auto& y = curves[0]->YValues();
    double x0, y0, x1, y1;
    graph.GetFloatRect(x0, y0, x1, y1);
    double highest = 0;
    // (The crossing of 1 that starts a cut curve is interpolated.)
    for (size_t i = c.cut ? 1 : 0; i < x.size(); ++i) {
      EXPECT_NEAR(y[i], w.Density(x[i], c.a) * H, 1e-4 * std::max(1.0, double{y[i]})) << i;
      highest = std::max(highest, static_cast<double>(y[i]));
    }
    EXPECT_NEAR(x.back(), c.a + H, 1e-3);
    if (c.cut) {
      EXPECT_NEAR(y.front(), 1, 1e-6);
      EXPECT_GT(x.front(), 0);
      EXPECT_LT(x.size(), 101u);
      EXPECT_EQ(y1, 1);
    } else {
      ASSERT_EQ(x.size(), 101u);
      EXPECT_EQ(x.front(), c.a);
      EXPECT_GE(y1, highest);
    }
    EXPECT_EQ(y0, 0);
    // The mean line from the bottom to the top of the plot.
    const auto& mx = curves[1]->XValues();
    const auto& my = curves[1]->YValues();
    ASSERT_EQ(mx.size(), 2u);
    EXPECT_NEAR(mx[0], c.a + w.Remaining(c.a).first, 1e-4 * H);
    EXPECT_EQ(mx[1], mx[0]);
    EXPECT_EQ(my[0], y0);
    EXPECT_EQ(my[1], static_cast<float>(y1));
    EXPECT_EQ(Markers(graph).size(), 3u);
    const std::vector<std::string> texts = Texts(graph);
    EXPECT_TRUE(Has(texts, "Conditional Density Function"));
    EXPECT_TRUE(Has(texts, sys::strprintf("Density * %0.2f", H)));
    EXPECT_TRUE(Has(texts, sys::strprintf("Working Age = %0.2f [h]", c.a)));
  }
}

// The reliability page: heading with the counters, the settings, the
// graph, the remaining life on request and the table of the probabilities
// of failure at round ages (a window of 28.5 gives 16 points 2 apart).
TEST(PlainWeibullConditionalTest, ReliabilityReportPage) {
  Weibull w(100, 2.5);
  DispSurvivalDescriptor d;
  d.workingAge = 10;
  d.observationInterval = 28.5;
  const OptModel::PagePair unit{2, 3}, total{299, 300};
  for (const bool rul : {true, false}) {
    SCOPED_TRACE(rul ? "with the remaining life" : "without");
    auto page = w.model.ReportCndReliability4SW(d, rul ? 0 : kInf, &unit, &total, "Unit 7");
    ASSERT_NE(page, nullptr);
    auto& column = dynamic_cast<Vis2Column&>(*(*page)[0]);
    const std::vector<std::string> texts = Texts(column);
    EXPECT_TRUE(Has(texts, "Unit 7: Conditional Distribution Function\n(Based on Simple Weibull Model)"));
    EXPECT_TRUE(Has(texts, " Unit 7: 2 / 3  (Total: 299 / 300)  "));
    EXPECT_TRUE(Has(texts, "Current Working Age = 10.00 [h]"));
    EXPECT_TRUE(Has(texts, "Observation Interval = 28.50 [h]"));
    EXPECT_TRUE(Has(texts, "Conditional Probability of Failure"));
    EXPECT_EQ(FindAll<Vis2Graph>(&column).size(), 1u);

    std::string rulLine;
    for (const std::string& t : texts)
      if (t.rfind("RUL=", 0) == 0) rulLine = t;
    if (rul) {
      const auto [mean, sd] = w.Remaining(10);
      const std::vector<double> n = Numbers(rulLine.substr(4));
      ASSERT_EQ(n.size(), 2u) << rulLine;
      EXPECT_NEAR(n[0], mean, 1e-5 * mean);
      EXPECT_NEAR(n[1], sd, 1e-4 * sd);
    } else {
      EXPECT_EQ(rulLine, "");
    }

    Vis2TextTable* table = FindAll<Vis2TextTable>(&column).back();
    ASSERT_EQ(table->Columns(), 4);
    ASSERT_EQ(table->Rows(), 11);
    EXPECT_EQ(CellText(*table, 2, 0), "Working Age");
    EXPECT_EQ(CellText(*table, 3, 0), "CDF");
    // Points 0..9 on the left, 10..15 on the right, the rest empty.
    for (int i = 0; i < 16; ++i) {
      const double age = i < 15 ? 10 + 2 * i : 38.5;
      const int col = i < 10 ? 0 : 2, row = i < 10 ? i + 1 : i - 9;
      EXPECT_EQ(CellText(*table, col, row), sys::strprintf("%.2f", age)) << i;
      EXPECT_NEAR(std::stod(CellText(*table, col + 1, row)), w.Cdf(age, 10), 1e-6) << i;
    }
    for (int row = 7; row <= 10; ++row) EXPECT_EQ(CellText(*table, 2, row), "") << row;
  }
}

// The density page: its window H, the graph and the two interval tables,
// whose intervals hold the stated probabilities of failure.
TEST(PlainWeibullConditionalTest, DensityReportIntervals) {
  Weibull w(100, 2.5);
  const double a = 40;
  const double H = 100 * std::pow(std::pow(0.4, 2.5) + std::log(200.0), 1 / 2.5) - a;
  auto page = w.model.ReportCndDensity4SW(a, "days", nullptr, nullptr, nullptr);
  ASSERT_NE(page, nullptr);
  auto& column = dynamic_cast<Vis2Column&>(*(*page)[0]);
  const std::vector<std::string> texts = Texts(column);
  EXPECT_TRUE(Has(texts, "Conditional Density Function\n(Based on Simple Weibull Model)"));
  EXPECT_TRUE(Has(texts, sys::strprintf("Observation Interval = %0.2f [days]", H)));
  EXPECT_TRUE(Has(texts, "Probability Intervals"));
  EXPECT_TRUE(Has(texts, "Equal Tails Intervals"));
  EXPECT_TRUE(Has(texts, "Mean-Centered Intervals (Mean = Working Age + RUL)"));
  EXPECT_EQ(FindAll<Vis2Graph>(&column).size(), 1u);

  std::vector<Vis2Table*> blocks = FindAll<Vis2Table>(&column);
  ASSERT_EQ(blocks.size(), 1u);
  auto& A = dynamic_cast<Vis2TextTable&>(*(*blocks[0])(0, 1));
  auto& B = dynamic_cast<Vis2TextTable&>(*(*blocks[0])(2, 1));
  ASSERT_EQ(A.Rows(), 8);
  ASSERT_EQ(B.Columns(), 3);
  EXPECT_EQ(CellText(A, 0, 0), "Probability");
  EXPECT_EQ(CellText(B, 0, 0), "Mean \u00B1 k*StdDev");
  const double levels[7] = {0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99};
  const auto [mean, sd] = w.Remaining(a);
  const double factors[7] = {0.5, 0.75, 1, 1.5, 1.75, 2, 2.5};
  for (int r = 1; r <= 7; ++r) {
    SCOPED_TRACE(r);
    // Equal tails: (1 - p) / 2 fail before the interval and as many after.
    EXPECT_EQ(CellText(A, 0, r), sys::strprintf("%d%%", static_cast<int>(std::lround(100 * levels[r - 1]))));
    const std::vector<double> ends = Numbers(CellText(A, 1, r).substr(1));
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(w.Cdf(ends[0], a), (1 - levels[r - 1]) / 2, 2e-4);
    EXPECT_NEAR(1 - w.Cdf(ends[1], a), (1 - levels[r - 1]) / 2, 2e-4);
    // Mean-centred: a + RUL +- k sd, never before a, and its probability.
    const double lower = std::max(a, a + mean - factors[r - 1] * sd), upper = a + mean + factors[r - 1] * sd;
    const std::vector<double> bounds = Numbers(CellText(B, 1, r).substr(1));
    ASSERT_EQ(bounds.size(), 2u);
    EXPECT_NEAR(bounds[0], lower, 0.006);
    EXPECT_NEAR(bounds[1], upper, 0.006);
    EXPECT_NEAR(std::stod(CellText(B, 2, r)), w.Cdf(upper, a) - w.Cdf(lower, a), 0.006);
  }
}
