// Axes, coordinate systems, stacked graphs and graph tables.
#include <gtest/gtest.h>

#include <cmath>

#include "plotlib/DrawFontTable.h"
#include "plotlib/DrawPenTable.h"
#include "plotlib/Vis2Axis.h"
#include "plotlib/Vis2CoordSys.h"
#include "plotlib/Vis2GraphTable.h"
#include "plotlib/Vis2HAxis.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2StackGraph.h"
#include "plotlib/Vis2VAxis.h"
#include "plotlib/tests/GraphTestSupport.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Size;
using graphtest::Lines;
using graphtest::Segment;
using graphtest::Texts;
using graphtest::TextStrings;

constexpr draw::COLORREF kGrey = 0xC0C0C0;
constexpr int kHeight = 10000;  // the one-to-one root's height

TEST(Vis2Axis, LogarithmicRangesTakeWholeDecades) {
  const struct {
    double min, max;
    double newMin, newMax, scaledMin, scaledMax;
  } cases[] = {
      {0, 50, 0.01, 100, -2, 2},  // min 50 / 1000 = 0.05, rounded down a decade
      {3, -1, 1, 1000, 0, 3},     // max 1000; 3 goes down to 1
      {20, 300, 10, 1000, 1, 3},
      {10, 100, 10, 100, 1, 2},  // whole decades stay
  };
  for (const auto& c : cases) {
    Vis2Axis a;
    a.SetRange(c.min, c.max, Vis2Axis::kLogarithmic);
    double lo, hi, slo, shi;
    a.GetRange(lo, hi);
    a.GetScaledRange(slo, shi);
    EXPECT_DOUBLE_EQ(lo, c.newMin) << c.min << ".." << c.max;
    EXPECT_DOUBLE_EQ(hi, c.newMax) << c.min << ".." << c.max;
    EXPECT_DOUBLE_EQ(slo, c.scaledMin) << c.min << ".." << c.max;
    EXPECT_DOUBLE_EQ(shi, c.scaledMax) << c.min << ".." << c.max;
  }
  Vis2Axis linear;
  linear.SetRange(-5, 5, 1);
  double slo, shi;
  linear.GetScaledRange(slo, shi);
  EXPECT_EQ(slo, -5);
  EXPECT_EQ(shi, 5);
}

TEST(Vis2Axis, ValuesToPositionsAndBack) {
  Vis2Axis h;
  h.Origin(Point(1000, 500));
  h.SetSize(Size(4000, 100));
  h.SetType(Vis2Axis::kHorizontal, Vis2Axis::kLogarithmic, 0);
  h.SetRange(0, 50, Vis2Axis::kLogarithmic);
  Point p(7, 9);
  h.ToAbs(1, p);  // log10(1) = 0 is the middle of -2..2
  EXPECT_EQ(p, Point(3000, 9));
  h.ToAbs(0, p);  // 0 stands at the minimum
  EXPECT_EQ(p.x, 1000);
  EXPECT_NEAR(h.FromAbs(Point(4000, 0)), 10, 1e-9);  // three quarters: log 1

  Vis2Axis v;
  v.Origin(Point(0, 1000));
  v.SetSize(Size(100, 2000));
  v.SetType(Vis2Axis::kVertical, 1, 0);
  v.SetRange(0, 10, 1);
  p = Point(5, 5);
  v.ToAbs(2.5, p);  // a quarter up is y = 1000 + 2000 - 500
  EXPECT_EQ(p, Point(5, 2500));
  EXPECT_DOUBLE_EQ(v.FromAbs(p), 2.5);

  Vis2Axis other;
  other.SetType(3, 1, 0);
  other.SetRange(0, 10, 1);
  p = Point(5, 6);
  other.ToAbs(5, p);
  EXPECT_EQ(p, Point(5, 6));
}

TEST(Vis2Axis, ArchiveKeepsTypeRangeAndFont) {
  Vis2Axis a;
  a.SetType(Vis2Axis::kVertical, Vis2Axis::kLogarithmic, 7);
  a.SetRange(2, 300, Vis2Axis::kLogarithmic);
  a.SetFontIx(3);
  const auto bytes = plottest::Store(a);
  // Origin, status, then 3 int32, 4 float64 and 1 int32.
  EXPECT_EQ(bytes.size(), 12u + 12u + 32u + 4u);
  Vis2Axis b;
  plottest::Load(b, bytes);
  int orientation, kind;
  b.GetType(orientation, kind);
  EXPECT_EQ(orientation, Vis2Axis::kVertical);
  EXPECT_EQ(kind, 7);
  double lo, hi;
  b.GetScaledRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 3);
  EXPECT_EQ(b.GetFontIx(), 3);
}

// A root mapped one to one (logical y = 10000 - drawing y) with a page of
// tools, on which the elements of a test stand.
struct Page {
  Page() {
    plottest::MapOneToOne(root, kHeight);
    root.Add(page);
  }
  draw::Recording Draw() {
    const auto dc = plottest::Screen();
    root.Draw(dc.get());
    return dc->TakeRecording();
  }
  Vis2Main root;
  Vis2Tools* page = new Vis2Tools;
};

TEST(Vis2HAxis, DrawsOutwardTicksLabelsAndTitle) {
  Page p;
  auto* axis = new Vis2HAxis;
  p.page->Add(axis);
  axis->Origin(Point(1000, 1000));
  axis->SetSize(Size(4000, 500));
  const draw::Recording none = p.Draw();
  EXPECT_TRUE(TextStrings(none).empty());  // no coordinates yet
  axis->SetCoord(0.3, 9.6);
  axis->SetTitle("Age", 100);
  const draw::Recording r = p.Draw();
  // Snapped to 0..10 in steps of 2: x = 1000 + 400 v; the axis line is the
  // band's top edge (logical 8500); the ticks run 60 down.
  double min, max;
  axis->GetCoord(min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 10);
  std::vector<Segment> ticks;
  for (int x = 1000; x <= 5000; x += 800) ticks.push_back({{x, 8500}, {x, 8560}});
  EXPECT_EQ(Lines(r, 0x000000), ticks);
  EXPECT_EQ(TextStrings(r), (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "Age"}));
  const auto texts = Texts(r);
  EXPECT_GE(texts[1].at.y, 8500 + 60 + 30);  // below the ticks and the gap
  EXPECT_LT(texts[6].at.y, 9000 - 100 + 1);  // the title stands up from the far edge
  // The tools were registered under their names.
  EXPECT_GE(p.page->Pens()->GetIndex("Graph Ticks Pen"), 0);
  EXPECT_GE(p.page->Pens()->GetIndex("Graph Horizontal Lines"), 0);
  EXPECT_GE(p.page->Fonts()->GetIndex("Graph Axis Label"), 0);
  EXPECT_GE(p.page->Fonts()->GetIndex("Graph Axis Title"), 0);
  // A later range does not replace the first labels.
  axis->SetCoord(0, 50);
  p.Draw();
  axis->GetCoord(min, max);
  EXPECT_EQ(max, 10);
}

TEST(Vis2HAxis, SideZeroPutsTheLabelsAboveTheLine) {
  Page p;
  auto* axis = new Vis2HAxis;
  p.page->Add(axis);
  axis->Origin(Point(1000, 1000));
  axis->SetSize(Size(4000, 500));
  axis->SetAxisType(1, 0);
  axis->SetCoord(0, 10);
  const draw::Recording r = p.Draw();
  // The axis line is the band's bottom edge (logical 9000); ticks go up.
  EXPECT_EQ(Lines(r, 0x000000).front(), (Segment{{1000, 9000}, {1000, 8940}}));
  for (const auto& t : Texts(r)) EXPECT_LT(t.at.y, 9000 - 60 - 30) << t.text;
}

TEST(Vis2VAxis, IntervalsFollowTheBandHeight) {
  const struct {
    int height;
    std::vector<double> labels;
  } cases[] = {
      {1000, {0, 20, 40, 60, 80, 100}},  // 5 intervals asked: step 20
      {2000, {0, 20, 40, 60, 80, 100}},  // 8 asked: step 20 still
      {600, {0, 50, 100}},               // 3 asked: step 50
  };
  for (const auto& c : cases) {
    Vis2VAxis axis;
    axis.SetSize(Size(500, c.height));
    axis.SetCoord(0, 100);
    EXPECT_EQ(axis.SetContents(), 1);
    EXPECT_EQ(axis.Labels(), c.labels) << c.height;
    EXPECT_EQ(axis.Ticks(), c.labels);
    EXPECT_EQ(axis.Lines(), c.labels);
  }
  Vis2VAxis logarithmic;
  logarithmic.SetSize(Size(500, 2000));
  logarithmic.SetAxisType(2, 1);
  logarithmic.SetCoord(1, 100);
  EXPECT_EQ(logarithmic.SetContents(), 0);
  EXPECT_TRUE(logarithmic.Labels().empty());
}

TEST(Vis2VAxis, TicksAndLinesAreCopiesOrEmpty) {
  Vis2VAxis axis;
  const double values[] = {1, 2, 3};
  axis.SetTicks(values, 3);
  axis.SetLines(values, 2);
  EXPECT_EQ(axis.Ticks(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(axis.Lines(), (std::vector<double>{1, 2}));
  axis.SetTicks(nullptr, 5);
  axis.SetLines(values, 0);
  EXPECT_TRUE(axis.Ticks().empty());
  EXPECT_TRUE(axis.Lines().empty());
  int first, top, bottom;
  axis.SetMargins(300, -1, 0);
  axis.GetMargins(first, top, bottom);
  EXPECT_EQ(std::vector<int>({first, top, bottom}), std::vector<int>({300, 300, 0}));
}

TEST(Vis2VAxis, EndLabelsStayInsideABandWithoutMargins) {
  Page p;
  auto* axis = new Vis2VAxis;
  p.page->Add(axis);
  axis->Origin(Point(1000, 1000));
  axis->SetSize(Size(500, 1000));
  axis->SetCoord(0, 10);
  const draw::Recording r = p.Draw();
  // Labels 0..10 step 2 up the band: logical y 9000 - 100 v, right of x
  // 1500 - 60 - 30; the lowest stands above its point, the highest below.
  const auto texts = Texts(r);
  ASSERT_EQ(texts.size(), 6u);
  for (const auto& t : texts) EXPECT_LT(t.at.x, 1410) << t.text;
  EXPECT_LT(texts[0].at.y, 9000);   // its text ends at its point
  EXPECT_GE(texts[5].at.y, 8000);   // its text starts at its point
}

TEST(Vis2CoordSys, DrawnAloneShowsInwardTicksAndTheGridOnly) {
  for (const int tick : {-60, 60}) {
    Page p;
    auto* cs = new Vis2CoordSys(0, 0, 10, 100, draw::Rect(0, 0, 4000, 2000), 1, 1, -1, -1);
    p.page->Add(cs);
    cs->Origin(Point(1000, 1000));
    cs->HAxis()->SetTickLength(tick);
    cs->VAxis()->SetTickLength(tick);
    const draw::Recording r = p.Draw();
    EXPECT_TRUE(TextStrings(r).empty());
    EXPECT_EQ(cs->GetPen(), -1);  // the axes' tools are not its outline
    // Grid: x 0..10 step 2 at 1000 + 400 v, across the rectangle's height;
    // y 0..100 step 20 (8 asked of a 2000 band) at 9000 - 20 v.
    // The rectangle of (0, 0, 4000, 2000) is one unit wider and higher.
    std::vector<Segment> grid;
    for (int x = 1000; x <= 5000; x += 800) grid.push_back({{x, 9000}, {x, 6999}});
    for (int y = 9000; y >= 7000; y -= 400) grid.push_back({{1000, y}, {5001, y}});
    EXPECT_EQ(Lines(r, kGrey), grid) << tick;
    const auto ticks = Lines(r, 0x000000);
    if (tick < 0) {
      EXPECT_TRUE(ticks.empty());
    } else {
      ASSERT_EQ(ticks.size(), 12u);
      // The axes' bands are one unit thick: up from the horizontal band's
      // top edge, right from the vertical band's right edge.
      EXPECT_EQ(ticks.front(), (Segment{{1000, 8999}, {1000, 8939}}));
      EXPECT_EQ(ticks.back(), (Segment{{1001, 7000}, {1061, 7000}}));
    }
  }
}

TEST(Vis2CoordSys, PlacesDataValuesThroughItsAxes) {
  Page p;
  auto* cs = new Vis2CoordSys(0, 0, 10, 100, draw::Rect(0, 0, 4000, 2000), 1, 1, -1, -1);
  p.page->Add(cs);
  cs->Origin(Point(1000, 1000));
  p.Draw();
  EXPECT_EQ(cs->F2R(5, 25), Point(2000, 500));
  EXPECT_EQ(cs->F2L(5, 25), Point(3000, 8500));
}

// A stack 10000 x 6000 at (0, 0) with margins 800 and two sub-graphs of
// weights 1 and 3.
struct Stack : Page {
  Stack(float w0 = 1, float w1 = 3) {
    page->Add(stack);
    stack->SetSize(Size(10000, 6000));
    axis->SetCoord(0, 10);
    stack->AddHAxis(axis);
    stack->AddSubGraph(cs[0], w0);
    stack->AddSubGraph(cs[1], w1);
  }
  Vis2StackGraph* stack = new Vis2StackGraph;
  Vis2HAxis* axis = new Vis2HAxis;
  Vis2CoordSys* cs[2] = {new Vis2CoordSys, new Vis2CoordSys};
};

TEST(Vis2StackGraph, SubGraphsShareTheHeightByWeight) {
  Stack s;
  s.stack->Setup();
  // W = 10000 - 1600 = 8400, H = 6000 - 1600 = 4400, total weight 4:
  // the first at y 800, 1100 high; the second at 800 + 1100, 3300 high.
  EXPECT_EQ(s.axis->Origin(), Point(800, 0));
  EXPECT_EQ(s.axis->Size(), Size(8400, 700));
  EXPECT_EQ(s.cs[0]->Origin(), Point(800, 800));
  EXPECT_EQ(s.cs[0]->Size(), Size(8400, 1100));
  EXPECT_EQ(s.cs[1]->Origin(), Point(800, 1900));
  EXPECT_EQ(s.cs[1]->Size(), Size(8400, 3300));
  // Each x axis follows the shared one, its band on the stack's bottom
  // margin line; each y axis fills the left margin beside its sub-graph.
  double min, max;
  s.cs[1]->HAxis()->GetCoord(min, max);
  EXPECT_EQ(std::vector<double>({min, max}), std::vector<double>({0, 10}));
  EXPECT_EQ(s.cs[1]->HAxis()->Origin(), Point(0, 800 - 1900));
  EXPECT_EQ(s.cs[1]->HAxis()->Size(), Size(8400, 800));
  EXPECT_EQ(s.cs[1]->VAxis()->Origin(), Point(-800, 0));
  EXPECT_EQ(s.cs[1]->VAxis()->Size(), Size(800, 3300));
  // Whole weights only: 1.9 counts as 1.
  Stack fractional(1.9f, 1);
  fractional.stack->Setup();
  EXPECT_EQ(fractional.cs[0]->Size(), Size(8400, 2200));
  EXPECT_EQ(fractional.cs[1]->Origin(), Point(800, 3000));
}

TEST(Vis2StackGraph, DrawsTheSharedAxisAndEachVerticalAxis) {
  Stack s;
  const draw::Recording r = s.Draw();
  const auto strings = TextStrings(r);
  // Shared x labels 0..10 once; y labels of both sub-graphs (0..100).
  EXPECT_EQ(std::count(strings.begin(), strings.end(), "10"), 1);
  EXPECT_EQ(std::count(strings.begin(), strings.end(), "100"), 2);
}

TEST(Vis2StackGraph, ZeroWeightsOrNoAxisDrawAnEmptyFrame) {
  Stack zero(0, 0.5f);
  EXPECT_TRUE(TextStrings(zero.Draw()).empty());
  Page p;
  auto* bare = new Vis2StackGraph;
  p.page->Add(bare);
  bare->AddSubGraph(new Vis2CoordSys, 1);
  bare->Setup();
  EXPECT_TRUE(TextStrings(p.Draw()).empty());
  // Beyond 100 sub-graphs nothing more is taken.
  Vis2StackGraph full;
  for (int i = 0; i < Vis2StackGraph::kMaxSubGraphs; ++i) full.AddSubGraph(new Vis2CoordSys, 1);
  Vis2CoordSys extra;
  full.AddSubGraph(&extra, 1);
  EXPECT_EQ(full.Count(), Vis2StackGraph::kMaxSubGraphs);
  EXPECT_EQ(extra.GetParent(), nullptr);
}

TEST(Vis2GraphTable, GraphsInAFrameOfMargins) {
  Vis2GraphTable t(2, 3, Size(4000, 3000));
  EXPECT_EQ(t.NGx(), 2);
  EXPECT_EQ(t.NGy(), 3);
  Vis2Graph* g = t.GetGraph(1, 2);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->LeftMargin(), 500);
  EXPECT_EQ(g->BottomMargin(), 0);
  double xMin, yMin, xMax, yMax;
  g->GetFloatRect(xMin, yMin, xMax, yMax);
  EXPECT_EQ(std::vector<double>({xMin, yMin, xMax, yMax}), std::vector<double>({0, 0, 1, 1}));
  EXPECT_EQ(t.GetGraph(2, 0), nullptr);
  EXPECT_EQ(t.GetGraph(0, 3), nullptr);
  EXPECT_EQ(t.GetGraph(-1, 0), nullptr);
  // The frame keeps the size of the graphs it was made of (8000 x 9000):
  // the first layout took the margins of 400 out of the grid, 7200 x 8200,
  // whose graphs shrank to 3600 x 8200 / 3.
  EXPECT_EQ(t.Size(), Size(8000, 9000));
  EXPECT_EQ(t.GetTable()->Size(), Size(7200, 8200));
  EXPECT_EQ(g->Size(), Size(3600, 2733));
  EXPECT_EQ(t.LeftMargin()->Size(), Size(400, 8200));
  EXPECT_EQ(t.TopMargin()->Size(), Size(8000, 400));
  t.SetSize(Size(1, 1));  // the argument is not used: the same layout
  EXPECT_EQ(t.Size(), Size(8000, 9000));
  EXPECT_EQ(t.GetTable()->Size(), Size(7200, 8200));
  t.SetMargins(600, -1, 0, -1);
  EXPECT_EQ(t.GetTable()->Size(), Size(7400, 7800));
  EXPECT_EQ(t.LeftMargin()->Size(), Size(600, 7800));
  EXPECT_EQ(t.RightMargin()->Size(), Size(0, 7800));
  EXPECT_EQ(t.BottomMargin()->Size(), Size(8000, 600));
}

TEST(Vis2GraphTable, ColumnsShareXAndRowsShareY) {
  Vis2GraphTable t(2, 2, Size(4000, 3000));
  t.SetXCoord(1, 5, 15);
  t.SetYCoord(0, -1, 1);
  const struct {
    int col, row;
    std::vector<double> ranges;
  } cases[] = {{0, 0, {0, -1, 1, 1}}, {1, 0, {5, -1, 15, 1}}, {0, 1, {0, 0, 1, 1}}, {1, 1, {5, 0, 15, 1}}};
  for (const auto& c : cases) {
    double xMin, yMin, xMax, yMax;
    t.GetGraph(c.col, c.row)->GetFloatRect(xMin, yMin, xMax, yMax);
    EXPECT_EQ(std::vector<double>({xMin, yMin, xMax, yMax}), c.ranges) << c.col << "," << c.row;
  }
  // A new graph takes a cell; the old one goes.
  auto* g = new Vis2Graph;
  t.SetGraph(g, 1, 1);
  EXPECT_EQ(t.GetGraph(1, 1), g);
  t.SetGraph(g, 1, 1);  // already there: nothing happens
  EXPECT_EQ(t.GetGraph(1, 1), g);
  // Without a grid nothing is found or changed.
  Vis2GraphTable empty;
  EXPECT_EQ(empty.GetGraph(0), nullptr);
  empty.SetXCoord(0, 1, 2);
}

// Counts the destruction of its graphs.
class CountedGraph : public Vis2Graph {
 public:
  explicit CountedGraph(int& deleted) : m_deleted(deleted) {}
  ~CountedGraph() override { ++m_deleted; }

 private:
  int& m_deleted;
};

// The table owns every graph it is given: one it cannot place goes at
// once, unless it already sits in the grid.
TEST(Vis2GraphTable, AGraphOutsideTheGridIsDeleted) {
  int deleted = 0;
  {
    Vis2GraphTable t(2, 1, Size(4000, 3000));
    t.SetGraph(new CountedGraph(deleted), 2, 0);
    t.SetGraph(new CountedGraph(deleted), 0, 1);
    t.SetGraph(new CountedGraph(deleted), -1, 0);
    Vis2GraphTable empty;
    empty.SetGraph(new CountedGraph(deleted), 0);
    EXPECT_EQ(deleted, 4);
    auto* kept = new CountedGraph(deleted);
    t.SetGraph(kept, 1, 0);
    t.SetGraph(kept, 5, 5);
    EXPECT_EQ(deleted, 4);
    EXPECT_EQ(t.GetGraph(1, 0), kept);
    t.SetGraph(nullptr, 3, 3);
  }
  EXPECT_EQ(deleted, 5);
}

TEST(Vis2GraphTable, ArchiveRestoresMarginsAndGrid) {
  Vis2GraphTable t(1, 2, Size(4000, 3000));
  t.SetMargins(300, 200, 100, 50);
  const auto bytes = plottest::Store(t);
  Vis2GraphTable back;
  plottest::Load(back, bytes);
  int l, top, r, b;
  back.GetMargins(l, top, r, b);
  EXPECT_EQ(std::vector<int>({l, top, r, b}), std::vector<int>({300, 200, 100, 50}));
  EXPECT_EQ(back.NGx(), 1);
  EXPECT_EQ(back.NGy(), 2);
  ASSERT_NE(back.GetGraph(0, 1), nullptr);
  EXPECT_EQ(back.GetGraph(0, 1)->Size(), t.GetGraph(0, 1)->Size());
}

}  // namespace
