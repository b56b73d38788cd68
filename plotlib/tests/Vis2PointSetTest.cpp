// Point sets and polylines in a graph: lines clipped to the ranges,
// extensions to the edges and corners, areas, symbols, fitting the graph's
// range, control points under the mouse, archives, and the point set read
// from a database table.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "platform/db/Dao.h"
#include "platform/db/Statement.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/TempFiles.h"
#include "plotlib/DrawSymbolTable.h"
#include "plotlib/Vis2DaoPointSet.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/tests/GraphTestSupport.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using graphtest::Lines;
using graphtest::Polygons;
using graphtest::Segment;

constexpr draw::COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGrey = 0x808080, kGreen = 0x00FF00;

// A graph 1000 x 1000 without margins over data 0..10 x 0..10 on a page in
// a root mapped one to one: data (x, y) is logical (100 x, 1000 - 100 y).
struct Plot {
  explicit Plot(double xMax = 10, double yMax = 10) {
    plottest::MapOneToOne(root, 1000);
    root.Add(page);
    page->Add(graph);
    graph->SetGraphSize(draw::Size(1000, 1000));
    graph->SetMargins(0, 0, 0, 0);
    graph->SetCoord(0, 0, xMax, yMax);
    graph->SetXLines({});
    graph->SetYLines({});
    graph->SetXLabels({-1});  // no automatic labels, lines or ticks
    graph->SetYLabels({-1});
  }
  Vis2PointArray* Series(const std::vector<double>& x, const std::vector<double>& y) {
    auto* s = new Vis2PointArray;
    s->SetPoints(x, y);
    graph->AddIn(s);
    return s;
  }
  int PenOf(draw::COLORREF colour) {
    return page->RegisterPen(std::to_string(colour).c_str(), DrawPen::kSolid, 1, colour, colour, nullptr);
  }
  int SquareOf(draw::COLORREF colour) {
    return page->RegisterSymbol(("Square" + std::to_string(colour)).c_str(), draw::Size(40, 40), DrawSymbol::kSquare,
                                "", 1, 0, 0, colour, colour, 1, "Arial", 100, 0, 0, nullptr, nullptr, 0);
  }
  draw::Recording Draw() {
    const auto dc = plottest::Screen();
    root.Draw(dc.get());
    return dc->TakeRecording();
  }
  Vis2Main root;
  Vis2Tools* page = new Vis2Tools;
  Vis2Graph* graph = new Vis2Graph;
};

// The centres of the filled symbols of one background colour.
std::vector<Point> SymbolCentres(const draw::Recording& r, draw::COLORREF colour) {
  std::vector<Point> centres;
  for (const auto& polygon : Polygons(r, colour)) {
    const auto [minX, maxX] = std::minmax_element(polygon.begin(), polygon.end(),
                                                  [](const Point& a, const Point& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(polygon.begin(), polygon.end(),
                                                  [](const Point& a, const Point& b) { return a.y < b.y; });
    centres.emplace_back((minX->x + maxX->x) / 2, (minY->y + maxY->y) / 2);
  }
  return centres;
}

TEST(Vis2PointSet, AGraphWithTwoSeriesAndAPolyline) {
  Plot p;
  // A line that leaves the range at x = 10, where y = 5 - 2 * 5 / 7.
  Vis2PointArray* line = p.Series({1, 5, 12}, {1, 5, 3});
  line->SetPen(p.PenOf(kRed));
  // Symbols at points inside the ranges, edges included.
  Vis2PointArray* marks = p.Series({2, 10, 11}, {8, 10, 5});
  marks->SetSymbol(p.SquareOf(kGreen), true);
  auto* curve = new Vis2PolGraph(nullptr, p.PenOf(kBlue), -1);
  curve->DefinePoints(std::vector<Vis2PolGraph::Dim2>{{0, 0}, {5, 10}, {10, 0}});
  p.graph->AddIn(curve);
  const draw::Recording r = p.Draw();
  EXPECT_EQ(Lines(r, kRed), (std::vector<Segment>{{{100, 900}, {500, 500}}, {{500, 500}, {1000, 642}}}));
  EXPECT_EQ(SymbolCentres(r, kGreen), (std::vector<Point>{{200, 200}, {1000, 0}}));
  EXPECT_EQ(Lines(r, kBlue), (std::vector<Segment>{{{0, 1000}, {500, 0}}, {{500, 0}, {1000, 1000}}}));
}

TEST(Vis2PointSet, ExtensionCodesNameEdgesAndCorners) {
  // Range 0..4 x 0..5, end point (1, 2).
  const struct {
    unsigned code;
    bool extra;
    double x, y;
    int corner;
  } cases[] = {{0, false, 0, 0, -1}, {1, true, 1, 5, 2}, {2, true, 0, 2, 1}, {3, true, 1, 0, 0},
               {4, true, 4, 2, 3},   {5, true, 0, 5, 1}, {6, true, 0, 0, 0}, {7, true, 4, 5, 2},
               {8, true, 4, 0, 0},   {9, false, 0, 0, -1}};
  for (const auto& c : cases) {
    double x = 0, y = 0;
    EXPECT_EQ(Vis2PointSet::ExtensionPoint(c.code, 1, 2, 0, 0, 4, 5, x, y), c.extra) << c.code;
    if (c.extra) {
      EXPECT_EQ(std::vector<double>({x, y}), std::vector<double>({c.x, c.y})) << c.code;
    }
    EXPECT_EQ(Vis2PointSet::CornerIndex(c.code), c.corner) << c.code;
  }
}

TEST(Vis2PointSet, LineExtensionsStartOnlyInside) {
  {
    Plot p;
    Vis2PointArray* s = p.Series({3, 6}, {4, 4});
    s->SetPen(p.PenOf(kRed));
    s->SetExtension(2, 7);  // to the left edge; to the top-right corner
    // From the left edge through (3, 4) to (6, 4), then to the corner.
    EXPECT_EQ(Lines(p.Draw(), kRed), (std::vector<Segment>{{{0, 600}, {600, 600}}, {{600, 600}, {1000, 0}}}));
  }
  {
    Plot p;
    Vis2PointArray* s = p.Series({0, 6}, {4, 4});  // the first point on the left edge
    s->SetPen(p.PenOf(kRed));
    s->SetExtension(3, 0);
    EXPECT_EQ(Lines(p.Draw(), kRed), (std::vector<Segment>{{{0, 600}, {600, 600}}}));
  }
}

TEST(Vis2PointSet, AreasCloseAroundTheCorners) {
  const struct {
    unsigned first, last;
    std::vector<Point> polygon;
  } cases[] = {
      // Under the curve down to the bottom edge: no corners (both index 0).
      {6, 8, {{0, 1000}, {250, 600}, {500, 400}, {1000, 1000}}},
      // Above and left of the curve: corners bottom-left and top-left.
      {1, 8, {{250, 0}, {250, 600}, {500, 400}, {1000, 1000}, {0, 1000}, {0, 0}}},
      // Without extensions only the points.
      {0, 0, {{250, 600}, {500, 400}}},
  };
  for (const auto& c : cases) {
    Plot p(4, 5);  // data (x, y) is logical (250 x, 1000 - 200 y)
    Vis2PointArray* s = p.Series({1, 2}, {2, 3});
    s->SetColor(p.page->RegisterColor("Area", kGrey, kGrey));
    s->SetExtension(c.first, c.last);
    const auto polygons = Polygons(p.Draw(), kGrey);
    ASSERT_EQ(polygons.size(), 1u) << c.first << " " << c.last;
    EXPECT_EQ(polygons[0], c.polygon) << c.first << " " << c.last;
  }
}

TEST(Vis2PointSet, SymbolsSkipTheFirstPointOnRequest) {
  Plot p;
  Vis2PointArray* s = p.Series({1, 2, 3}, {1, 2, 3});
  s->SetSymbol(p.SquareOf(kGreen), false);
  s->AddSymbol(p.SquareOf(kBlue));  // at point 0 whatever the flag
  const draw::Recording r = p.Draw();
  EXPECT_EQ(SymbolCentres(r, kGreen), (std::vector<Point>{{200, 800}, {300, 700}}));
  EXPECT_EQ(SymbolCentres(r, kBlue), (std::vector<Point>{{100, 900}}));
}

TEST(Vis2PointSet, AnEmptySeriesDrawsNothing) {
  Plot p;
  Vis2PointArray* s = p.Series({}, {});
  s->SetPen(p.PenOf(kRed));
  s->SetColor(p.page->RegisterColor("Area", kGrey, kGrey));
  s->SetSymbol(p.SquareOf(kGreen), true);
  s->SetExtension(6, 8);
  const draw::Recording r = p.Draw();
  EXPECT_TRUE(Lines(r, kRed).empty());
  EXPECT_TRUE(Polygons(r, kGrey).empty());
  EXPECT_TRUE(Polygons(r, kGreen).empty());
}

TEST(Vis2PointSet, AdjustAxisFitsTheGraphToThePoints) {
  Vis2Graph graph;
  graph.SetCoord(0, 0, 0, 0);
  auto* s = new Vis2PointArray;
  s->SetPoints({3, 20, 47, 10}, {1, 2, 3, 4});
  graph.AddIn(s);
  s->AdjustXAxis(8);
  double xMin, yMin, xMax, yMax;
  graph.GetFloatRect(xMin, yMin, xMax, yMax);
  EXPECT_EQ(xMin, 0);
  EXPECT_EQ(xMax, 50);
  EXPECT_EQ(graph.XLabels(), (std::vector<double>{0, 10, 20, 30, 40, 50}));
  // A range that is already wider stays the start.
  graph.SetCoord(-100, 0, 0, 0);
  s->AdjustXAxis(8);
  graph.GetFloatRect(xMin, yMin, xMax, yMax);
  // -100..47 at step 10 is 15 intervals, at step 20 it is 8: -100..60.
  EXPECT_EQ(xMin, -100);
  EXPECT_EQ(xMax, 60);
  // Outside a graph nothing happens.
  Vis2PointArray alone;
  alone.Append(1, 1);
  alone.AdjustYAxis(8);
}

TEST(Vis2PointSet, ASelectedSeriesAnswersNearItsPoints) {
  Plot p;
  Vis2PointArray* s = p.Series({1, 5}, {1, 5});  // device (100, 900), (500, 500)
  p.Draw();                                       // the graph's corners
  MouseStatus down;
  down.button = 1;
  down.pressed = 1;
  const struct {
    bool selected;
    Point at;
    int index;
  } cases[] = {{true, {104, 903}, 0}, {true, {104, 904}, -1}, {true, {497, 496}, 1}, {false, {100, 900}, -1}};
  for (const auto& c : cases) {
    s->SetStatus(Vis2::kSelected, c.selected ? 1 : 0);
    down.point = c.at;
    const MouseAction a = s->OnMouse(down);
    EXPECT_EQ(a.index, c.index) << c.at.x << "," << c.at.y;
    EXPECT_EQ(a.target, c.index >= 0 ? s : nullptr);
    if (c.index >= 0) {
      EXPECT_EQ(a.kind, MouseAction::kControlPoint);
      EXPECT_EQ(a.cursor, kCursorUpArrow);
    }
  }
  // Without the left button pressed there is no answer.
  down.button = 2;
  down.point = Point(100, 900);
  EXPECT_EQ(s->OnMouse(down).target, nullptr);
  EXPECT_EQ(s->nCpt(), 2u);
  EXPECT_EQ(s->Cpt(1), Point(500, 500));
}

TEST(Vis2PointArray, ACopyHasThePointsOnly) {
  Vis2PointArray a;
  a.SetPoints({1, 2}, {3, 4});
  a.SetPen(2);
  a.SetColor(3);
  a.SetSymbol(4, false);
  a.SetExtension(6, 8);
  const Vis2PointArray b(a);
  EXPECT_EQ(*b.GetXVec(), *a.GetXVec());
  EXPECT_EQ(*b.GetYVec(), *a.GetYVec());
  EXPECT_EQ(std::vector<int>({b.GetPen(), b.GetColor(), b.GetSymbol()}), std::vector<int>({-1, -1, -1}));
  unsigned first = 9, last = 9;
  b.GetExtension(first, last);
  EXPECT_EQ(first + last, 0u);
  Vis2PointArray f;
  f.Assign({1.5f, 2.5f}, {3.5f, 4.5f});
  EXPECT_EQ(f.X(1), 2.5);
  EXPECT_EQ(f.Y(0), 3.5);
}

TEST(Vis2PointArray, ArchiveLayout) {
  Vis2PointArray a;
  a.Origin(Point(7, 8));
  a.SetPoints({1.5}, {-2});
  a.SetSymbol(3, false);
  a.SetPen(4);
  a.SetColor(-1);
  a.SetExtension(6, 8);
  plottest::Bytes expected;
  expected.I32(7).I32(8).I32(0).I32(3).I32(4).I32(-1).I32(6).I32(8).I32(1);
  const double x = 1.5, y = -2;
  const auto* xb = reinterpret_cast<const std::uint8_t*>(&x);
  expected.b.insert(expected.b.end(), xb, xb + 8);
  expected.I32(1);
  const auto* yb = reinterpret_cast<const std::uint8_t*>(&y);
  expected.b.insert(expected.b.end(), yb, yb + 8);
  EXPECT_EQ(plottest::Store(a), expected.b);
  Vis2PointArray b;
  plottest::Load(b, expected.b);
  EXPECT_EQ(*b.GetXVec(), std::vector<double>{1.5});
  EXPECT_EQ(b.GetPen(), 4);
  unsigned first = 0, last = 0;
  b.GetExtension(first, last);
  EXPECT_EQ(last, 8u);
}

TEST(Vis2PolGraph, ArchiveLayoutAndEmptyPoints) {
  Vis2PolGraph a(nullptr, 2, -1);
  const float x[] = {1, 2}, y[] = {3, 4};
  a.DefinePoints(x, y, 2);
  plottest::Bytes expected;
  expected.I32(0).I32(0).I32(0).I32(2).I32(-1).I32(2);
  for (const float v : {1.0f, 2.0f, 3.0f, 4.0f}) {
    const auto* vb = reinterpret_cast<const std::uint8_t*>(&v);
    expected.b.insert(expected.b.end(), vb, vb + 4);
  }
  EXPECT_EQ(plottest::Store(a), expected.b);
  Vis2PolGraph b;
  plottest::Load(b, expected.b);
  EXPECT_EQ(b.YValues(), (std::vector<float>{3, 4}));
  EXPECT_EQ(b.GetPen(), 2);
  // No points: only the count is kept, and nothing is drawn.
  b.DefinePoints(x, y, 0);
  plottest::Bytes empty;
  empty.I32(0).I32(0).I32(0).I32(2).I32(-1).I32(0);
  EXPECT_EQ(plottest::Store(b), empty.b);
  Plot p;
  b.SetPen(p.PenOf(kBlue));
  auto* drawn = new Vis2PolGraph(nullptr, p.PenOf(kBlue), -1);
  p.graph->AddIn(drawn);
  EXPECT_TRUE(Lines(p.Draw(), kBlue).empty());
}

TEST(Vis2PolGraph, PointsOutsideTheRangesAreNotClipped) {
  Plot p;
  auto* curve = new Vis2PolGraph(nullptr, p.PenOf(kBlue), -1);
  curve->DefinePoints(std::vector<Vis2PolGraph::Dim2>{{5, 5}, {15, 5}});
  p.graph->AddIn(curve);
  EXPECT_EQ(Lines(p.Draw(), kBlue), (std::vector<Segment>{{{500, 500}, {1500, 500}}}));
  // Without a parent every point is (0, 0).
  Vis2PolGraph alone;
  alone.DefinePoints(std::vector<Vis2PolGraph::Dim2>{{5, 5}});
  EXPECT_EQ(alone.LogPoint(0), Point(0, 0));
}

TEST(Vis2PolGraph, PointsFarOutsideThePageAreCutAlongTheLine) {
  // (5, 5) on to (1e30, 5 + 1e30/2): slope 1/2 in data, -1/2 on the page
  // (x 100 per unit, y -100 per unit).  Rounded first, the far end would
  // be held at the ends of int on both axes, a slope of -1.
  Plot p;
  auto* curve = new Vis2PolGraph(nullptr, p.PenOf(kBlue), -1);
  curve->DefinePoints(std::vector<Vis2PolGraph::Dim2>{{5, 5}, {1e30, 5 + 0.5e30}});
  p.graph->AddIn(curve);
  // A band from x 2 to 8 reaching far above and below: filled over the
  // whole height that can be drawn, its sides where they were.
  auto* band = new Vis2PolGraph(nullptr, -1, p.page->RegisterColor("Band", kGrey, kGrey));
  band->DefinePoints(std::vector<Vis2PolGraph::Dim2>{{2, -1e30}, {2, 1e30}, {8, 1e30}, {8, -1e30}, {2, -1e30}});
  p.graph->AddIn(band);
  const draw::Recording r = p.Draw();
  const std::vector<Segment> lines = Lines(r, kBlue);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].from, Point(500, 500));
  const Point end = lines[0].to;
  EXPECT_GT(end.x, 1000);
  EXPECT_LT(end.x, 100000);
  EXPECT_NEAR(end.y - 500, -(end.x - 500) / 2.0, 1.0);
  const auto fills = plottest::CallsOf(r, plottest::Op::PolyPolygon);
  ASSERT_EQ(fills.size(), 1u);
  const std::vector<std::int32_t>& args = fills[0].args;  // polygons, counts, points
  ASSERT_EQ(args[0], 1);
  ASSERT_EQ(args.size(), 2 + 2 * static_cast<std::size_t>(args[1]));
  for (std::size_t i = 2; i + 1 < args.size(); i += 2) {
    EXPECT_TRUE(args[i] == 200 || args[i] == 800) << args[i];
    EXPECT_LT(std::abs(args[i + 1]), 100000) << args[i + 1];
  }
}

// ---- The point set read from a database table

struct PointsTable {
  PointsTable() {
    static int counter = 0;
    db->Create(sys::TempFolder() + "/points" + std::to_string(++counter) + ".dbq");
    dao::Exec(db->GetHandle(),
              "CREATE TABLE [Wear Data] (Age DOUBLE, [Iron ppm] DOUBLE, Unit TEXT(10));"
              "INSERT INTO [Wear Data] VALUES (100, 2.5, 'A'), (200, 4, 'B'), (300, 7.25, 'A');"
              "CREATE TABLE Empty (Age DOUBLE, Iron DOUBLE);");
  }
  std::unique_ptr<dao::Database> db = std::make_unique<dao::Database>();
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope{prompter};
};

TEST(Vis2DaoPointSet, ReadsTwoColumnsOfATable) {
  PointsTable t;
  Vis2DaoPointSet s;
  EXPECT_EQ(s.Create(t.db.get(), "Wear Data", "Age", "Iron ppm", ""), 1);
  EXPECT_EQ(*s.GetXVec(), (std::vector<double>{100, 200, 300}));
  EXPECT_EQ(*s.GetYVec(), (std::vector<double>{2.5, 4, 7.25}));
  // The condition is the caller's SQL; reading again replaces the points.
  EXPECT_EQ(s.Create(t.db.get(), "Wear Data", "Iron ppm", "Age", "Unit = 'A'"), 1);
  EXPECT_EQ(*s.GetXVec(), (std::vector<double>{2.5, 7.25}));
  EXPECT_EQ(*s.GetYVec(), (std::vector<double>{100, 300}));
  EXPECT_TRUE(t.prompter.shown().empty());
}

TEST(Vis2DaoPointSet, NoRowsOrNoNamesKeepThePoints) {
  PointsTable t;
  Vis2DaoPointSet s;
  s.Append(1, 2);
  EXPECT_EQ(s.Create(t.db.get(), "Empty", "Age", "Iron", ""), 0);
  EXPECT_EQ(s.Create(t.db.get(), "Wear Data", "Age", "Iron ppm", "Age > 1000"), 0);
  EXPECT_EQ(s.Create(t.db.get(), "", "Age", "Iron", ""), 0);
  EXPECT_EQ(s.Create(t.db.get(), "Empty", nullptr, "Iron", ""), 0);
  EXPECT_EQ(s.NPoints(), 1u);
  EXPECT_TRUE(t.prompter.shown().empty());
}

TEST(Vis2DaoPointSet, DatabaseErrorsAreShownWithTheTableAndFields) {
  PointsTable t;
  // The texts the database layer gives for the same statements.
  const auto errorOf = [&](const std::string& sql) {
    try {
      t.db->OpenRecordset(sql);
    } catch (const dao::Exception& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  const struct {
    const char *table, *x, *y;
    std::string error;
  } cases[] = {
      {"Wear Data", "Nope", "Age", errorOf("SELECT [Nope], [Age] FROM [Wear Data]")},
      {"Missing", "Age", "Iron", errorOf("SELECT [Age], [Iron] FROM [Missing]")},
      // A name that cannot stand between brackets never reaches the database.
      {"Wear] FROM x; --", "Age", "Iron", dao::ErrorText(dao::kErrInvalidName, "Wear] FROM x; --")},
  };
  for (const auto& c : cases) {
    t.prompter.clear();
    Vis2DaoPointSet s;
    EXPECT_EQ(s.Create(t.db.get(), c.table, c.x, c.y, ""), 0) << c.table;
    ASSERT_EQ(t.prompter.shown().size(), 1u) << c.table;
    EXPECT_EQ(t.prompter.last(), std::string("Creating points from table '") + c.table + "'\r\nHor Var = " + c.x +
                                     ", Vert Var = " + c.y + "\r\n" + c.error);
    EXPECT_EQ(s.NPoints(), 0u);
  }
}

}  // namespace
