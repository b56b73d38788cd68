// Graphs: the 1-2-5 steps of automatic labels, the defaults of the first
// draw, what a graph draws (fills, grid, ticks, frame, labels) and graphs
// with empty ranges.
#include <gtest/gtest.h>

#include "plotlib/DrawColorTable.h"
#include "plotlib/DrawFontTable.h"
#include "plotlib/DrawPenTable.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/tests/GraphTestSupport.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Size;
using graphtest::Lines;
using graphtest::Segment;
using graphtest::Texts;
using graphtest::TextStrings;

TEST(Vis2Graph, AutoIntFindsTheStepOfTheOneTwoFiveSeries) {
  // Worked by hand: the first step is 10^trunc(log10((b - a) / n)) (one
  // decade lower when the logarithm is negative), then x2, x2.5, x2, ...
  const struct {
    double a, b;
    int n;
    int result;
    double lo, hi, step;
    int count;
  } cases[] = {
      {0, 10, 8, 1, 0, 10, 2, 5},         // step 1 gives 10 intervals, 2 gives 5
      {0, 1, 8, 1, 0, 1, 0.2, 5},         // log10(0.125) < 0: from 0.1
      {3.2, 47.9, 8, 1, 0, 50, 10, 5},    // 1: 45, 2: 23, 5: 10, 10: 5
      {0, 7, 1, 1, 0, 10, 10, 1},         // 7, 4, 2, then 1 interval
      {10, 0, 8, 1, 0, 10, 2, 5},         // the ends are swapped
      {-3, -0.5, 8, 1, -3, -0.5, 0.5, 5}, // 0.1: 25, 0.2: 13, 0.5: 5
      {5, 5, 8, 0, 5, 5, 1, 1},           // equal ends
      {0, 10, 0, 1, 0, 10, 10, 1},        // n < 1 counts as 1
  };
  for (const auto& c : cases) {
    double lo = -1, hi = -1, step = -1;
    int count = -1;
    EXPECT_EQ(Vis2Graph::AutoInt(c.a, c.b, c.n, lo, hi, step, count), c.result) << c.a << ".." << c.b;
    EXPECT_NEAR(lo, c.lo, 1e-12) << c.a << ".." << c.b;
    EXPECT_NEAR(hi, c.hi, 1e-12) << c.a << ".." << c.b;
    EXPECT_NEAR(step, c.step, 1e-12) << c.a << ".." << c.b;
    EXPECT_EQ(count, c.count) << c.a << ".." << c.b;
  }
}

TEST(Vis2Graph, AutoIntGivesUpOnValuesThatAreNotNumbers) {
  double lo = 0, hi = 0, step = 0;
  int count = 0;
  for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL})
    EXPECT_EQ(Vis2Graph::AutoInt(0, bad, 8, lo, hi, step, count), 0) << bad;
  // A range too wide for a double's difference counts as empty too.
  EXPECT_EQ(Vis2Graph::AutoInt(-1.5e308, 1.5e308, 8, lo, hi, step, count), 0);
}

TEST(Vis2Graph, AutoCoordListsTheStepsFromLo) {
  const struct {
    int type;
    double a, b;
    int n;
    bool result;
    std::vector<double> values;
  } cases[] = {
      {1, 0, 10, 8, true, {0, 2, 4, 6, 8, 10}},
      {1, 3.2, 47.9, 8, true, {0, 10, 20, 30, 40, 50}},
      {1, 0, 1, 8, true, {0, 0.2, 0.4, 0.6, 0.8, 1}},
      {1, 0, 7, 1, true, {0, 10}},
      // Values that would end at 0 become the unit range in quarters.
      {1, -10, 0, 8, true, {0, 0.25, 0.5, 0.75, 1}},
      {1, 5, 5, 8, false, {}},
      {2, 0, 10, 8, false, {}},
  };
  for (const auto& c : cases) {
    std::vector<double> values;
    EXPECT_EQ(Vis2Graph::AutoCoord(c.type, c.a, c.b, c.n, values), c.result) << c.a << ".." << c.b;
    ASSERT_EQ(values.size(), c.values.size()) << c.a << ".." << c.b;
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.values[i], 1e-12) << i;
  }
}

TEST(Vis2Graph, AdjustAxisSnapsTheRangeToTheLabels) {
  Vis2Graph g;
  g.SetXLines({1, 2});
  g.AdjustXAxis(-10, 0, 8, 1);
  EXPECT_EQ(g.XLabels(), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
  EXPECT_EQ(g.XLines(), g.XLabels());
  EXPECT_EQ(g.XTicks(), g.XLabels());
  double xMin, yMin, xMax, yMax;
  g.GetFloatRect(xMin, yMin, xMax, yMax);
  EXPECT_EQ(xMin, 0);
  EXPECT_EQ(xMax, 1);
  // Without snap the range stays as given.
  g.AdjustYAxis(3.2, 47.9, 8, 0);
  g.GetFloatRect(xMin, yMin, xMax, yMax);
  EXPECT_EQ(yMin, 3.2);
  EXPECT_EQ(yMax, 47.9);
  EXPECT_EQ(g.YLabels().back(), 50);
}

TEST(Vis2Graph, AxisTypesAreFixedWithTheCoordinates) {
  Vis2Graph g;
  g.SetAxisType(1, 2);
  g.SetCoord(0, 0, 10, 10);
  g.SetAxisType(2, 1);  // too late
  EXPECT_EQ(g.XAxisType(), 1);
  EXPECT_EQ(g.YAxisType(), 2);
  // A logarithmic axis gets no automatic labels; its lines and ticks stay.
  g.SetYLines({1, 10});
  g.AdjustYAxis(1, 100, 8, 1);
  EXPECT_TRUE(g.YLabels().empty());
  EXPECT_EQ(g.YLines(), (std::vector<double>{1, 10}));
}

TEST(Vis2Graph, RightLabelsFollowTheYTicks) {
  const struct {
    std::vector<double> ticks;
    double first, last;
    std::vector<double> labels;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5}, 0, 100, {0, 20, 40, 60, 80, 100}},
      {{0, 1, 2}, 100, 0, {100, 50, 0}},
      {{7}, 0, 100, {100}},
      {{}, 0, 100, {}},
      {{0, 1, 2}, 5, 5, {}},
  };
  for (const auto& c : cases) {
    Vis2Graph g;
    g.SetYTicks(c.ticks);
    g.SetYRLabels(c.first, c.last);
    ASSERT_EQ(g.RightLabels().size(), c.labels.size()) << c.ticks.size();
    for (std::size_t i = 0; i < c.labels.size(); ++i) EXPECT_NEAR(g.RightLabels()[i], c.labels[i], 1e-12);
  }
}

TEST(Vis2Graph, AuxiliaryValuesAreComputedButNotUsed) {
  Vis2Graph g;
  g.SetAuxCS(0, 0, 10, 1, 8, -1);  // ny < 0 takes nx
  EXPECT_EQ(g.AuxX(), (std::vector<double>{0, 2, 4, 6, 8, 10}));
  EXPECT_EQ(g.AuxY().size(), 6u);
  g.SetAuxCS(10, 0, 0, 1, 8, 0);  // an x range the wrong way round, ny 0
  EXPECT_TRUE(g.AuxX().empty());
  EXPECT_TRUE(g.AuxY().empty());
  EXPECT_TRUE(g.XLabels().empty());
}

// A graph at (1000, 1000) on a page of tools in a root that maps drawing
// units one to one onto logical ones, y flipped over 10000.
struct GraphPage {
  GraphPage() {
    plottest::MapOneToOne(root, 10000);
    root.Add(page);
    page->Add(graph);
    graph->Origin(Point(1000, 1000));
  }
  draw::Recording Draw(draw::RecordingDC& dc) {
    root.Draw(&dc);
    return dc.TakeRecording();
  }
  draw::Recording Draw() { return Draw(*plottest::Screen()); }
  Vis2Main root;
  Vis2Tools* page = new Vis2Tools;
  Vis2Graph* graph = new Vis2Graph;
};

TEST(Vis2Graph, TheFirstDrawCompletesWhatWasNotGiven) {
  GraphPage s;
  s.graph->SetCoord(0.3, 3, 9.7, 97);
  s.Draw();
  EXPECT_EQ(s.graph->Size(), Size(5000, 4000));
  EXPECT_EQ(s.graph->LeftMargin(), 800);
  EXPECT_EQ(s.graph->TopMargin(), 800);
  EXPECT_EQ(s.graph->RightMargin(), 800);
  EXPECT_EQ(s.graph->BottomMargin(), 800);
  EXPECT_EQ(s.graph->XLabels(), (std::vector<double>{0, 2, 4, 6, 8, 10}));
  EXPECT_EQ(s.graph->YLabels(), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  double xMin, yMin, xMax, yMax;
  s.graph->GetFloatRect(xMin, yMin, xMax, yMax);
  EXPECT_EQ(std::vector<double>({xMin, yMin, xMax, yMax}), std::vector<double>({0, 0, 10, 100}));
  // The tools stand on the page under their names, in registration order.
  const char* const pens[] = {"Border Frame Line", "Background Frame Line", "Vertical/Horizontal Coordinate Lines"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.graph->ToolIndex(i), s.page->Pens()->GetIndex(pens[i])) << pens[i];
  EXPECT_EQ(s.graph->ToolIndex(3), s.page->Colors()->GetIndex("Frame Color"));
  EXPECT_EQ(s.graph->ToolIndex(4), s.page->Colors()->GetIndex("Background Color"));
  EXPECT_EQ(s.graph->ToolIndex(5), s.page->Fonts()->GetIndex("Axis Font"));
  const DrawPen* border = s.page->Pen("Border Frame Line");
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->Style(), DrawPen::kNull);
  EXPECT_EQ(s.page->Color("Frame Color")->ScrColor(), 0xC0C0C0u);
  EXPECT_EQ(s.page->Color("Frame Color")->PrnColor(), 0xFFFFFFu);
  EXPECT_EQ(s.page->Color("Background Color")->ScrColor(), 0xE0E0E0u);
  const DrawFont* font = s.page->Font("Axis Font");
  EXPECT_EQ(font->FontName(), "Arial");
  EXPECT_EQ(font->PtSize10(), 100);
  // Labels given later stay: the defaults apply once.
  s.graph->SetXLabels({1});
  s.Draw();
  EXPECT_EQ(s.graph->XLabels(), std::vector<double>{1});
}

TEST(Vis2Graph, DrawsFillsGridTicksFrameAndLabels) {
  GraphPage s;
  s.graph->SetCoord(0.3, 3, 9.7, 97);
  const draw::Recording r = s.Draw();
  // Plot rectangle: drawing x 1800..5200, y 1800..4200; logical y 8200
  // (lower edge) to 5800.  x labels 0..10 at 1800 + 340 v, y labels
  // 0..100 at 8200 - 24 v.
  const int xs[] = {1800, 2480, 3160, 3840, 4520, 5200};
  const int ys[] = {8200, 7720, 7240, 6760, 6280, 5800};
  // The background and the four margin bands (left, bottom, top, right).
  EXPECT_EQ(graphtest::Fills(r, 0xE0E0E0), std::vector<draw::Rect>{draw::Rect(1800, 5800, 5201, 8201)});
  const std::vector<draw::Rect> bands = {{1000, 5000, 1800, 9001}, {1800, 8201, 5201, 9001},
                                         {1800, 5000, 5201, 5800}, {5201, 5000, 6001, 9001}};
  EXPECT_EQ(graphtest::Fills(r, 0xC0C0C0), bands);
  std::vector<Segment> grid;
  for (const int x : xs) grid.push_back({{x, 8200}, {x, 5800}});
  for (const int y : ys) grid.push_back({{1800, y}, {5200, y}});
  EXPECT_EQ(Lines(r, 0xC0C0C0), grid);
  // Outward ticks of 60 units, then the plot's frame (the border pen is null).
  std::vector<Segment> black;
  for (const int y : ys) black.push_back({{1800, y}, {1740, y}});
  for (const int x : xs) black.push_back({{x, 8200}, {x, 8260}});
  black.push_back({{1800, 8200}, {1800, 5800}});
  black.push_back({{1800, 5800}, {5200, 5800}});
  black.push_back({{5200, 5800}, {5200, 8200}});
  black.push_back({{5200, 8200}, {1800, 8200}});
  EXPECT_EQ(Lines(r, 0x000000), black);
  EXPECT_EQ(TextStrings(r),
            (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "0", "20", "40", "60", "80", "100"}));
  // x labels hang from 5/4 of the tick below the edge, centred on their value.
  const auto texts = Texts(r);
  EXPECT_EQ(texts[0].at.y, 8275);
  EXPECT_LT(texts[0].at.x, 1800);
  EXPECT_GT(texts[0].at.x, 1700);
  // y labels end 5/4 of the tick left of the edge.
  EXPECT_LT(texts[6].at.x, 1725);
  EXPECT_GT(texts[6].at.x, 1625);
}

TEST(Vis2Graph, FrameStylesChooseTheSides) {
  const struct {
    int style;
    std::size_t sides;
  } cases[] = {{0, 4}, {1, 3}, {2, 2}, {3, 3}, {9, 4}};
  for (const auto& c : cases) {
    GraphPage s;
    s.graph->SetCoord(0, 0, 1, 1);
    s.graph->SetTickLengths(0, 0);
    s.graph->SetFrameStyle(c.style);
    EXPECT_EQ(Lines(s.Draw(), 0x000000).size(), c.sides) << c.style;
  }
}

TEST(Vis2Graph, EndLabelsStayInsideWithoutMargins) {
  GraphPage s;
  s.graph->SetGraphSize(Size(5000, 4000));
  s.graph->SetMargins(800, 800, 800, 0);
  s.graph->SetCoord(0, 0, 10, 100);
  s.graph->SetXLabels({5});
  const auto texts = Texts(s.Draw());
  ASSERT_EQ(texts.size(), 6u);
  // y labels 0, 20, ... at 9000 - 32 v; the lowest stands on its point,
  // the others are centred on theirs.
  const int below0 = texts[0].at.y - 9000, below1 = texts[1].at.y - (9000 - 640);
  EXPECT_LT(below0, 0);
  EXPECT_EQ(below1, below0 / 2);
  // Without a bottom margin no x label is printed.
  EXPECT_EQ(texts[0].text, "0");
}

TEST(Vis2Graph, RotatedXLabelsEndAtTheirPoint) {
  GraphPage s;
  s.graph->SetCoord(0, 0, 10, 100);
  s.graph->SetLabelAngles(900, 0);
  s.graph->SetYLabels({50});
  const auto texts = Texts(s.Draw());
  ASSERT_EQ(texts[5].text, "10");
  // Right-aligned along the rotated baseline: the text starts below the
  // label point (8275) and ends at it; centred across it.
  EXPECT_GT(texts[5].at.y, 8275);
  EXPECT_LT(texts[5].at.x, 5200);
}

TEST(Vis2Graph, RightLabelsArePercentages) {
  GraphPage s;
  s.graph->SetCoord(0, 0, 10, 100);
  s.graph->SetXLabels({5});
  s.graph->SetDefault(true, true);
  s.graph->SetYRLabels(0, 100);
  const auto strings = TextStrings(s.Draw());
  const std::vector<std::string> expected = {"5",     "0",     "20",    "40",    "60",    "80",   "100",
                                             "0.0%", "20.0%", "40.0%", "60.0%", "80.0%", "100.0%"};
  EXPECT_EQ(strings, expected);
}

TEST(Vis2Graph, HiddenYAxisDrawsNoHorizontalLinesTicksOrLabels) {
  GraphPage s;
  s.graph->SetCoord(0, 0, 10, 100);
  s.graph->LabelY(false);
  const draw::Recording r = s.Draw();
  for (const Segment& line : Lines(r, 0xC0C0C0)) EXPECT_EQ(line.from.x, line.to.x);
  EXPECT_EQ(TextStrings(r), (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
}

TEST(Vis2Graph, APageDecidesTheLookByRegisteringFirst) {
  GraphPage s;
  s.page->RegisterColor("Background Color", 0xFFFFFF, 0xFFFFFF);
  s.graph->SetCoord(0, 0, 1, 1);
  const draw::Recording r = s.Draw();
  EXPECT_EQ(s.graph->ToolIndex(4), 0);
  // A white background is not painted on screen.
  EXPECT_TRUE(graphtest::Fills(r, 0xFFFFFF).empty());
  EXPECT_TRUE(graphtest::Fills(r, 0xE0E0E0).empty());
  EXPECT_EQ(graphtest::Fills(r, 0xC0C0C0).size(), 4u);
}

// A root that tells its elements that they are being printed.
struct PrintingRoot : Vis2Main {
  int IsPrinting() const override { return 1; }
};

TEST(Vis2Graph, PrintedWhiteMarginsAreNotPainted) {
  PrintingRoot root;
  plottest::MapOneToOne(root, 10000);
  auto* page = new Vis2Tools;
  auto* graph = new Vis2Graph;
  root.Add(page);
  page->Add(graph);
  graph->SetCoord(0, 0, 1, 1);
  // The tools registered by the first draw take their printer mode when
  // their tables open at the next pass.
  root.Draw(plottest::Screen().get());
  const auto dc = plottest::Printer(false);
  root.Draw(dc.get());
  // The print colours of the default tools (a print in shades of grey) are white: the background is
  // painted, the margins are not.
  EXPECT_EQ(graphtest::Fills(dc->GetRecording(), 0xFFFFFF).size(), 1u);
}

TEST(Vis2Graph, EmptyRangesDrawAnEmptyFrame) {
  const double bad[][4] = {{5, 5, 5, 5}, {0, 0, 10, 0}, {0, std::nan(""), 1, 1}, {0, 0, HUGE_VAL, 1}};
  for (const auto& c : bad) {
    GraphPage s;
    auto* series = new Vis2PointArray;
    series->SetPoints({1, 2}, {1, 2});
    series->SetPen(s.page->RegisterPen("Series", DrawPen::kSolid, 1, 0x0000FF, 0x0000FF, nullptr));
    s.graph->AddIn(series);
    s.graph->SetCoord(c[0], c[1], c[2], c[3]);
    const draw::Recording r = s.Draw();
    EXPECT_TRUE(Lines(r, 0x0000FF).empty()) << c[0] << " " << c[2];
    EXPECT_TRUE(TextStrings(r).empty());
    EXPECT_EQ(Lines(r, 0x000000).size(), 4u);  // the frame
  }
}

TEST(Vis2Graph, WithoutFixedCoordinatesNothingIsDrawn) {
  GraphPage s;
  s.graph->Add(new Vis2Rect(draw::Rect(0, 0, 10, 10), s.page->RegisterPen("Own", 0, 1, 0xFF, 0xFF, nullptr), -1));
  const draw::Recording r = s.Draw();
  EXPECT_TRUE(Lines(r, 0xFF).empty());
  EXPECT_FALSE(s.graph->DefaultsRegistered());
}

TEST(Vis2Graph, DelInDeletesOnce) {
  Vis2Graph g;
  auto* e = new Vis2PointArray;
  g.AddIn(e);
  g.DelIn(e);
  EXPECT_EQ(g.PlotArea()[0], nullptr);
  g.DelIn(e);  // found nowhere: nothing happens
  EXPECT_EQ(g.PlotArea().GetCount(), 1);
}

}  // namespace
