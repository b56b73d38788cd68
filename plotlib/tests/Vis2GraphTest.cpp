/*
 * Tests how a graph maps data values onto its plot rectangle, fills omitted margins, freezes its
 * axis types at SetCoord, archives itself, and lets a colour draw a polygon in a child series'
 * data values. GraphStage puts a graph in a root with a one-to-one, y-flipped mapping. It sets
 * size, margins and coordinates before PrepareMapping, then adds a series. Its plot rectangle
 * starts at the origin plus the 500 margin: drawing (1500, 2500).
 */
#include "plotlib/Vis2Graph.h"

#include <gtest/gtest.h>

#include "plotlib/DrawColor.h"
#include "plotlib/Mapping.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Size;

// A graph 5000 x 4000 with margins 500 (plot 4000 x 3000) at (1000, 2000)
// in a root mapping units onto pixels one to one, y flipped over 10000.
struct GraphStage {
  // PrepareMapping follows SetCoord here; the equal-ends test calls it again after a new SetCoord.
  GraphStage() {
    plottest::MapOneToOne(root, 10000);
    root.Add(graph);
    graph->Origin(Point(1000, 2000));
    graph->SetGraphSize(Size(5000, 4000));
    graph->SetMargins(500, -1, -1, -1);
    graph->SetCoord(0, 100, 40, 400);
    graph->PrepareMapping();
    graph->AddIn(series);
  }
  Vis2Main root;
  Vis2Graph* graph = new Vis2Graph;
  Vis2* series = new Vis2;
};

TEST(Vis2Graph, MarginsTakeTheLeftOneForNegativeSides) {
  Vis2Graph g;
  g.SetMargins(500, -1, -1, -1);
  EXPECT_EQ(g.TopMargin(), 500);
  EXPECT_EQ(g.RightMargin(), 500);
  EXPECT_EQ(g.BottomMargin(), 500);
  g.SetMargins(500, 0, -1, 0);
  EXPECT_EQ(g.TopMargin(), 0);
  EXPECT_EQ(g.RightMargin(), 500);
  EXPECT_EQ(g.BottomMargin(), 0);
  EXPECT_EQ(g.IsClass(4), 1);
  EXPECT_EQ(g.IsClass(1), 0);
}

TEST(Vis2Graph, DataValuesMapOntoThePlotRectangle) {
  GraphStage s;
  // Data x 0..40 onto drawing x 1500..5500, y 100..400 onto 2500..5500.
  EXPECT_EQ(s.graph->F2R(10, 200), Point(2500, 3500));
  EXPECT_EQ(s.series->F2R(40, 400), Point(5500, 5500));
  EXPECT_EQ(s.series->F2L(10, 200), Point(2500, 10000 - 3500));
  EXPECT_EQ(s.graph->X(20), 3500);
  // Y gives the logical value: drawing 2500 becomes 10000 - 2500.
  EXPECT_EQ(s.graph->Y(100), 7500);
  double x = 2500, y = 3500;  // the graph's origin's coordinates
  s.graph->R2F(x, y);
  EXPECT_DOUBLE_EQ(x, 10);
  EXPECT_DOUBLE_EQ(y, 200);
  float fx = 5500, fy = 2500;
  s.graph->R2F(&fx, &fy);
  EXPECT_FLOAT_EQ(fx, 40);
  EXPECT_FLOAT_EQ(fy, 100);
  // 100 + (5 - 0) / (10 - 0) * (300 - 100) = 200.
  EXPECT_EQ(Vis2Graph::Coord(5, 0, 10, 100, 300, 0), 200);
}

TEST(Vis2Graph, EqualRangeEndsMapToTheStartEdge) {
  GraphStage s;
  s.graph->SetCoord(5, 5, 5, 5);
  s.graph->PrepareMapping();
  // With equal ends every value lands on the start edge (1500, 2500), even 1e300.
  EXPECT_EQ(s.graph->F2R(5, 7), Point(1500, 2500));
  EXPECT_EQ(s.graph->F2L(1e300, -1e300), Point(1500, 10000 - 2500));
  EXPECT_EQ(Vis2Graph::Coord(1, 3, 3, 10, 20, 0), 10);
  // A graph without a size has a zero-width plot, and R2F returns 0.
  Vis2Graph flat;  // no size: the plot has no width
  double x = 1, y = 1;
  flat.R2F(x, y);
  EXPECT_DOUBLE_EQ(x, 0);
}

TEST(Vis2Graph, AxisTypesAreFixedWithTheCoordinates) {
  Vis2Graph g;
  g.SetAxisType(2, 2);
  g.SetCoord(0, 0, 1, 1);
  g.SetAxisType(1, 3);
  const auto bytes = plottest::Store(g);
  // The two axis-type bytes follow the value lists; find them through a
  // graph that keeps type 1.
  Vis2Graph other;
  other.SetCoord(0, 0, 1, 1);
  const auto otherBytes = plottest::Store(other);
  ASSERT_EQ(bytes.size(), otherBytes.size());
  int differing = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] != otherBytes[i]) {
      ++differing;
      EXPECT_EQ(bytes[i], 2);
    }
  // Exactly two bytes differ, both 2: the types set before SetCoord are kept, and the later
  // SetAxisType(1, 3) is not.
  EXPECT_EQ(differing, 2);
}

TEST(Vis2Graph, ArchiveRoundTrip) {
  GraphStage s;
  s.graph->SetPrintMode(3);
  const auto bytes = plottest::Store(*s.graph);
  // The set part (origin, status, no children), then size and margins.
  plottest::Bytes head;
  // Origin 1000, 2000; status 0; zero children; size 5000 x 4000; four margins of 500.
  head.I32(1000).I32(2000).I32(0).I32(0).I32(5000).I32(4000).I32(500).I32(500).I32(500).I32(500);
  ASSERT_GE(bytes.size(), head.b.size());
  EXPECT_TRUE(std::equal(head.b.begin(), head.b.end(), bytes.begin()));
  Vis2Graph back;
  plottest::Load(back, bytes);
  // Storing the loaded graph again gives the same bytes.
  EXPECT_EQ(plottest::Store(back), bytes);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  back.GetFloatRect(x0, y0, x1, y1);
  EXPECT_EQ(x1, 40);
  EXPECT_EQ(y0, 100);
  EXPECT_EQ(back.PlotArea().GetCount(), 1);
  EXPECT_EQ(back.PrintMode(), 0);  // not archived
}

TEST(DrawColor, PolygonInDataValuesOfTheGraph) {
  GraphStage s;
  auto dc = plottest::Screen();
  DrawColor color("Area", 0xFF, 0xFF);
  color.OpenOn(dc.get(), 1000);
  const double x[] = {0, 40, 40}, y[] = {100, 100, 400};
  color.Polygon(s.series, x, y, 3);
  const auto polygons = plottest::CallsOf(*dc, plottest::Op::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  // Data (0, 100) is drawing (1500, 2500), which is logical y 7500.
  EXPECT_EQ(polygons[0].args, (std::vector<std::int32_t>{1500, 7500, 5500, 7500, 5500, 4500}));
  Vis2 loose;
  // A Vis2 outside any graph draws no polygon, so the count stays 1.
  color.Polygon(&loose, x, y, 3);
  EXPECT_EQ(plottest::CallsOf(*dc, plottest::Op::Polygon).size(), 1u);
}

}  // namespace
