// The residual graphs and the goodness-of-fit report, read back from their
// drawings; the plotted values are derived here from the residual records.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/stat/StatModel.h"
#include "corelib/stat/tests/StatReportSupport.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PointArray.h"

using namespace report_testing;

namespace {

// Four histories: (history, residual, expectation, type).
void SetResiduals(StatModel& model) {
  // In each case below the second record, whose fifth field is 1 rather than 100, is the one
  // plotted as censored.
  model.residuals = {{0.5, 0.25, 0, 0, 100, 0}, {2.0, 0.6, 0, 0, 1, 1}, {0.1, 1.1, 0, 0, 100, 2}, {1.2, 2.1, 0, 0, 100, 3}};
  model.residualCount = 4;
  // Count and capacity are both four, so every record takes part in the graphs.
  model.residualCapacity = 4;
}

// Only direct Vis2Text children are collected; other items in the graph are skipped.
std::vector<std::string> GraphTexts(Vis2Graph& graph) {
  std::vector<std::string> texts;
  for (int i = 0; i < graph.GetCount(); ++i)
    if (auto* text = dynamic_cast<Vis2Text*>(graph[i])) texts.push_back(text->GetText());
  return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The kind 4 transform 1 - (2 / pi) asin(e^(-u / 2)): u = 0 gives 1 - (2 / pi)(pi / 2) = 0, and it
// rises towards 1 as u grows.
double V(double u) { return 1 - 2 / std::numbers::pi * std::asin(std::exp(-u / 2)); }

}  // namespace

TEST(ResidualReport, GraphPointsAndRangesByKind) {
  auto model = FittedModel(100, 2, {{"Iron", 0.5}}, {1, 1, 1});
  SetResiduals(*model);
  const struct {
    int kind;
    std::vector<double> failedX, failedY, censoredX, censoredY;
    const char* title;
  } cases[] = {
      {1, {1, 3, 4}, {0.5, 0.1, 1.2}, {2}, {2.0}, "Residuals in order of appearance"},
      {2, {0.25, 1.1, 2.1}, {0.5, 0.1, 1.2}, {0.6}, {2.0}, "Ordered Residuals Against Expectations"},
      {3,
       {1 - std::exp(-0.25), 1 - std::exp(-1.1), 1 - std::exp(-2.1)},
       {1 - std::exp(-0.5), 1 - std::exp(-0.1), 1 - std::exp(-1.2)},
       {1 - std::exp(-0.6)},
       {1 - std::exp(-2.0)},
       "Transformed Ordered Residuals"},
      {4, {V(0.25), V(1.1), V(2.1)}, {V(0.5), V(0.1), V(1.2)}, {V(0.6)}, {V(2.0)}, "Variance Stabilized Transformation"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Vis2Tools> drawing = model->GraphResiduals(draw::Size(5000, 3500), c.kind);
    auto& graph = As<Vis2Graph>(*drawing, 0);
    EXPECT_EQ(graph.Size(), draw::Size(5000, 3500));
    // f = min(1, 0.875): margins 700, 437, 350, 612.
    EXPECT_EQ(graph.LeftMargin(), 700);
    EXPECT_EQ(graph.BottomMargin(), 612);
    // The censored points are the first item of the plot area and the failed points the second.
    auto& censored = dynamic_cast<Vis2PointArray&>(*graph.PlotArea()[0]);
    auto& failed = dynamic_cast<Vis2PointArray&>(*graph.PlotArea()[1]);
    ASSERT_EQ(failed.NPoints(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(failed.X(i), c.failedX[i], 1e-12) << c.kind;
      EXPECT_NEAR(failed.Y(i), c.failedY[i], 1e-12) << c.kind;
    }
    ASSERT_EQ(censored.NPoints(), 1u);
    EXPECT_NEAR(censored.X(0), c.censoredX[0], 1e-12);
    EXPECT_NEAR(censored.Y(0), c.censoredY[0], 1e-12);
    double x0, y0, x1, y1;
    graph.GetFloatRect(x0, y0, x1, y1);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    // The x range only has to cover the failed points, while the y range covers the censored point
    // as well.
    const double xmax = *std::max_element(c.failedX.begin(), c.failedX.end());
    const double ymax = std::max(c.censoredY[0], *std::max_element(c.failedY.begin(), c.failedY.end()));
    if (c.kind == 1) {
      EXPECT_GE(x1, xmax);
      // For kind 1 the largest y is 2.0, so the top is at least 2.5.
      EXPECT_GE(y1, 1.25 * ymax);
      // Y1 below 3: the level reached at the top instead of the 95 % line.
      ASSERT_LT(y1, 3);
      const std::vector<std::string> texts = GraphTexts(graph);
      EXPECT_TRUE(Contains(texts, " 5%"));
      EXPECT_TRUE(Contains(texts, " 63%"));
      EXPECT_FALSE(Contains(texts, " 95%"));
      // The top label is 100 (1 - e^-y1) in %4.0lf; a top of 2.5, for example, would read "  92%".
      EXPECT_TRUE(Contains(texts, sys::strprintf("%4.0lf%%", 100 * (1 - std::exp(-y1)))));
    } else {
      // The other kinds share one range on both axes, so the diagonal runs corner to corner.
      EXPECT_EQ(x1, y1);  // a square plot around the diagonal
      EXPECT_GE(x1, std::max(xmax, ymax));
    }
    const std::vector<std::string> texts = GraphTexts(graph);
    EXPECT_TRUE(Contains(texts, c.title)) << c.kind;
    EXPECT_TRUE(Contains(texts, "Censored"));
    EXPECT_TRUE(Contains(texts, "Failed"));
  }
}

TEST(ResidualReport, KindOneShowsTheNinetyFivePercentLineWhenTheTopReachesThree) {
  auto model = FittedModel(100, 2, {}, {1, 1});
  SetResiduals(*model);
  // A residual of 4 on the second record puts the 95 % line into the kind 1 graph.
  model->residuals[1].residual = 4;
  std::unique_ptr<Vis2Tools> drawing = model->GraphResiduals(draw::Size(5000, 4000), 1);
  auto& graph = As<Vis2Graph>(*drawing, 0);
  EXPECT_TRUE(Contains(GraphTexts(graph), " 95%"));
  // The kind 1 x axis is labelled "History".
  EXPECT_TRUE(Contains(GraphTexts(graph), "History"));
}

TEST(ResidualReport, SummaryBlocks) {
  auto model = FittedModel(100, 2,
                           {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", -0.25}},
                           {1, 1, 1, 1, 1, 1, 1, 1, 1});
  const struct {
    double p;
    const char* verdict;
  } cases[] = {{0.05, "Rejected (*)"}, {0.0500001, "Not rejected (*)"}, {std::nan(""), "Not rejected (*)"}};
  for (const auto& c : cases) {
    model->ksStatistic = 0.125;
    model->ksPValue = c.p;
    Vis2Tools root;
    std::unique_ptr<Vis2Column> summary = model->ReportSummary(&root, draw::Size(7000, 4000));
    ASSERT_EQ(summary->GetCount(), 3);
    auto& sample = As<Vis2Column>(*summary, 0);
    EXPECT_EQ(TextOf(sample, 0), "Summary of Events and Censoring Values");
    EXPECT_EQ(RowTexts(sample, 1).back(), " 28.6");
    auto& estimates = As<Vis2Column>(*summary, 1);
    // Scale, Shape and five covariates; a blank line; the other two.
    ASSERT_EQ(estimates.GetCount(), 5);
    EXPECT_EQ(RowTexts(estimates, 1), (std::vector<std::string>{"Scale", "100", "Shape", "2", "a", "1", "b", "2", "c",
                                                                 "3", "d", "4", "e", "5"}));
    EXPECT_EQ(RowTexts(estimates, 3), (std::vector<std::string>{"f", "6", "g", "-0.25"}));
    // Each cell of a parameter row gets a ninth of the 7000 width, by integer division 777.
    EXPECT_EQ(As<Vis2TextTable>(As<Vis2Row>(estimates, 1), 0).Cell(0, 0)->Size().cx, 7000 / 9);
    auto& test = As<Vis2Column>(*summary, 2);
    EXPECT_EQ(RowTexts(test, 1), (std::vector<std::string>{"Test", "Kolmogorov\n- Smirnov", "Observed\nValue",
                                                            "0.125", "p - Value", sys::strprintf("%lg", c.p),
                                                            "PHM Fits Data", c.verdict}));
  }
}

TEST(ResidualReport, ReportWithAndWithoutTheGraph) {
  auto model = FittedModel(100, 2, {}, {1, 1});
  // With the shape fixed, the shape estimate carries a "(Fixed)" note.
  model->shapeFixed = 1;
  SetResiduals(*model);
  // Kind 0 gives the summary alone, seven items on the page with the summary column last.
  std::unique_ptr<Vis2Tools> summaryOnly = model->ReportResiduals(0, "Fleet A", "Pumps", "bearings");
  Vis2Column& page = PageColumn(*summaryOnly);
  EXPECT_EQ(TextOf(page, 3), "Weibull Distribution Goodness of Fit Test\n(Based on Cox - generalized Residuals)");
  ASSERT_EQ(page.GetCount(), 7);
  auto& estimates = As<Vis2Column>(As<Vis2Column>(page, 6), 1);
  EXPECT_EQ(RowTexts(estimates, 1), (std::vector<std::string>{"Scale", "100", "Shape", "1 (Fixed)"}));

  // Kind 2 adds the "Ordered Residuals Against Expectations" graph, making nine items with the
  // graph at index 6.
  std::unique_ptr<Vis2Tools> withGraph = model->ReportResiduals(2, "Fleet A", "Pumps", "bearings");
  Vis2Column& page2 = PageColumn(*withGraph);
  ASSERT_EQ(page2.GetCount(), 9);
  auto& graph = As<Vis2Graph>(As<Vis2Tools>(page2, 6), 0);
  EXPECT_TRUE(Contains(GraphTexts(graph), "Ordered Residuals Against Expectations"));

  // Drawn, both reports show their texts whole and apart, and so does the
  // report of a model whose covariates' names are longer than the cells'
  // even shares of a parameter row.
  EXPECT_EQ(DrawnLayoutFaults(std::move(summaryOnly)), std::vector<std::string>{});
  EXPECT_EQ(DrawnLayoutFaults(std::move(withGraph)), std::vector<std::string>{});
  auto phm = FittedModel(100, 2,
                         {{"Iron Particles", 0.5}, {"Vibration", -0.2}, {"Oil Temperature", 0.01}, {"Lead", 0.1},
                          {"Copper", 0.2}, {"Silicon", 0.3}, {"Water Content", 1}},
                         {1, 1, 1, 1, 1, 1, 1, 1, 1});
  SetResiduals(*phm);
  // The seven long covariate names are checked in the summary-only report.
  EXPECT_EQ(DrawnLayoutFaults(phm->ReportResiduals(0, "Fleet A", "Pumps", "bearings")), std::vector<std::string>{});
}
