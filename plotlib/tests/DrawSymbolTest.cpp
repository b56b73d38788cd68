/*
 * Tests of DrawSymbol: which colours, pens and fonts plotting registers on the enclosing tool
 * page, how a zero size is taken from the text font, and what each shape draws on a recording
 * screen. They also cover clipping of data-value plots to the graph, copies dropping their
 * resolved tool indices, and the archive byte layout. Each test builds a Scene of root, page and
 * element. Open must run before PlotOn so the page's tables are bound to the recording context.
 * Symbol fills the long constructor with fixed colours (green brush) and Arial at height 100.
 */
#include "plotlib/DrawSymbol.h"

#include <gtest/gtest.h>

#include "plotlib/Mapping.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Size;
using plottest::CallsOf;
using plottest::Op;

// A page (tool scope) in a root whose Mapping turns drawing units into
// pixels one to one, y flipped; its tables open on a recording screen.
struct Scene {
  Scene() {
    // MapOneToOne must come before the page is added, so the page is already mapped when elements
    // are placed in it.
    plottest::MapOneToOne(root, 1000);
    root.Add(page);
    page->Add(element);
  }
  // Binds the page's tool tables to the recording context at zoom 1000; without it PlotOn has
  // nowhere to draw.
  void Open() { page->OpenOn(dc.get(), 1000); }
  Vis2Main root;
  Vis2Tools* page = new Vis2Tools;
  Vis2* element = new Vis2;
  std::unique_ptr<draw::RecordingDC> dc = plottest::Screen();
};

// Argument order, as the copy test confirms: border width 1, two colours, the brush pair (both
// green), border flag, face, height, two font colours.
DrawSymbol Symbol(const char* name, DrawSymbol::SYMBOL type, Size size, const char* text = "", int borderFlag = 1) {
  return DrawSymbol(name, size, type, text, 1, 0x000000, 0x000000, 0x00FF00, 0x00FF00, borderFlag, "Arial", 100,
                    0x000000, 0x000000);
}

// Shows that tools are registered lazily per need: a borderless square with no text wants only its
// fill, a cross only its line.
TEST(DrawSymbol, PlottingRegistersOnlyTheToolsItNeeds) {
  Scene s;
  s.Open();
  DrawSymbol point = Symbol("Point", DrawSymbol::kSquare, Size(25, 25), "", 0);
  point.PlotOn(s.element, Point(100, 100));
  EXPECT_EQ(s.page->Colors()->Size(), 1);
  EXPECT_EQ(s.page->GetColorIndex("Point - Background"), 0);
  EXPECT_EQ(s.page->Pens()->Size(), 0);
  EXPECT_EQ(s.page->Fonts()->Size(), 0);

  // Passes after the square because each symbol's tools go under its own name prefix, so "Cross -
  // Border Line" becomes the first pen (index 0).
  DrawSymbol cross = Symbol("Cross", DrawSymbol::kCross, Size(25, 25), "", 0);
  cross.PlotOn(s.element, Point(100, 100));
  EXPECT_EQ(s.page->GetPenIndex("Cross - Border Line"), 0);
  EXPECT_EQ(s.page->GetColorIndex("Cross - Background"), -1);
}

// Three cases: text "A" after two other fonts expects 138; the same text with no fonts before
// expects 50; empty text expects 50 even after two fonts.
TEST(DrawSymbol, AWidthOfZeroComesFromTheTextFont) {
  const struct {
    const char* text;
    int fontsBefore;  // fonts registered before, so the text font gets that index
    int size;
  } cases[] = {{"A", 2, 138}, {"A", 0, 50}, {"", 2, 50}};
  for (const auto& c : cases) {
    Scene s;
    for (int i = 0; i < c.fontsBefore; ++i)
      s.page->RegisterFont(("Other " + std::to_string(i)).c_str(), "Arial", 120, 0, 0, 0, 0, 0, 0);
    DrawSymbol symbol = Symbol("Mark", DrawSymbol::kEllipse, Size(0, 0), c.text);
    // SetDefaults resolves the size without plotting, so this test never opens the page.
    symbol.SetDefaults(s.element);
    EXPECT_EQ(symbol.Size(), Size(c.size, c.size)) << c.text << " " << c.fontsBefore;
  }
}

// A 100 x 100 box centred on (500, 500) spans 450..550 in pixels; the apex is (500, 450) and the
// polygon repeats its first point to close.
TEST(DrawSymbol, TriangleIsAFilledAndOutlinedPolygon) {
  Scene s;
  s.Open();
  // 100 units = 100 pixels; h is negative (logical y runs down).
  DrawSymbol symbol = Symbol("Up", DrawSymbol::kTriangleUp, Size(100, 100));
  symbol.PlotOn(s.element, Point(500, 500));
  const auto polygons = CallsOf(*s.dc, Op::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].args, (std::vector<std::int32_t>{450, 550, 500, 450, 550, 550, 450, 550}));
  // The outline is drawn as separate move/line steps that start and end on the same base corner.
  const std::vector<plottest::Step> steps = plottest::Steps(*s.dc);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), (plottest::Step{false, 450, 550}));
  EXPECT_EQ(steps.back(), (plottest::Step{true, 450, 550}));
  const auto brushes = CallsOf(*s.dc, Op::SelectBrush);
  ASSERT_FALSE(brushes.empty());
  // args[1] of SelectBrush is the brush colour; the first selection is the symbol's green fill.
  EXPECT_EQ(brushes[0].args[1], 0x00FF00);
}

TEST(DrawSymbol, ShapesByType) {
  const struct {
    DrawSymbol::SYMBOL type;
    std::vector<std::int32_t> polygon;  // points at (500, 500), 100 x 100
  } cases[] = {
      {DrawSymbol::kSquare, {450, 550, 450, 450, 550, 450, 550, 550, 450, 550}},
      // Twice the box height, the box moved up by half a height first.
      {DrawSymbol::kTallTriangleLeft, {450, 500, 550, 400, 550, 600, 450, 500}},
      {DrawSymbol::kDiamond, {500, 550, 450, 500, 500, 450, 550, 500, 500, 550}},
  };
  // Each shape gets a fresh Scene so the recording holds exactly one polygon.
  for (const auto& c : cases) {
    Scene s;
    s.Open();
    DrawSymbol symbol = Symbol("S", c.type, Size(100, 100));
    symbol.PlotOn(s.element, Point(500, 500));
    const auto polygons = CallsOf(*s.dc, Op::Polygon);
    ASSERT_EQ(polygons.size(), 1u) << c.type;
    EXPECT_EQ(polygons[0].args, c.polygon) << c.type;
  }
  // The cross: two lines through the box's corner, never filled.
  Scene s;
  s.Open();
  // The cross and the circle share one scene; the Ellipse count of 1 and Arc count of 2 rely on
  // the cross drawing neither.
  DrawSymbol cross = Symbol("X", DrawSymbol::kCross, Size(100, 100));
  cross.PlotOn(s.element, Point(500, 500));
  EXPECT_TRUE(CallsOf(*s.dc, Op::Polygon).empty());
  const std::vector<plottest::Step> steps = plottest::Steps(*s.dc);
  EXPECT_EQ(steps.front(), (plottest::Step{false, 336, 664}));
  EXPECT_EQ(steps.back(), (plottest::Step{true, 336, 436}));
  // The circle: a filled ellipse and a two-arc outline.
  DrawSymbol circle = Symbol("O", DrawSymbol::kEllipse, Size(100, 100));
  circle.PlotOn(s.element, Point(200, 200));
  ASSERT_EQ(CallsOf(*s.dc, Op::Ellipse).size(), 1u);
  // The right and bottom edges are one past the 150..250 box.
  EXPECT_EQ(CallsOf(*s.dc, Op::Ellipse)[0].args, (std::vector<std::int32_t>{150, 150, 251, 251}));
  EXPECT_EQ(CallsOf(*s.dc, Op::Arc).size(), 2u);
}

TEST(DrawSymbol, TextStandsInTheMiddleMovedByTheShape) {
  Scene s;
  s.Open();
  DrawSymbol symbol = Symbol("Up", DrawSymbol::kTriangleUp, Size(100, 100), "7");
  symbol.PlotOn(s.element, Point(500, 500));
  // Box (450, 450)-(550, 550) moved down by -h/6 = 16: the text is centred
  // on (500, 516).
  DrawFont* font = s.page->Font("Up - Symbol Text");
  ASSERT_NE(font, nullptr);
  // A second screen with the same font printing at the expected point gives the exact TextOut
  // calls to compare against.
  auto reference = plottest::Screen();
  font->OpenOn(reference.get(), 1000);
  font->Print("7", Point(500, 516), 0, 5);
  const auto text = CallsOf(*s.dc, Op::TextOut);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text, CallsOf(*reference, Op::TextOut));
}

// GraphScene maps data 0..10 onto 0..1000 units, so (10, 5) lands on x = 1000 and the 10-wide
// square's left edge is 1000 - 5 = 995.
TEST(DrawSymbol, DataValuesOnlyInsideTheGraph) {
  plottest::GraphScene g;
  Vis2* series = g.series;
  auto dc = plottest::Screen();
  g.page->OpenOn(dc.get(), 1000);
  DrawSymbol symbol = Symbol("S", DrawSymbol::kSquare, Size(10, 10));
  symbol.PlotOn(series, 10.0, 5.0);
  ASSERT_EQ(CallsOf(*dc, Op::Polygon).size(), 1u);
  EXPECT_EQ(CallsOf(*dc, Op::Polygon)[0].args[0], 995);
  // 10.001 lies past the axis end and a Vis2 outside any graph has no data mapping; neither adds a
  // polygon, so the count stays 1.
  symbol.PlotOn(series, 10.001, 5.0);
  Vis2 loose;
  symbol.PlotOn(&loose, 5.0, 5.0);
  EXPECT_EQ(CallsOf(*dc, Op::Polygon).size(), 1u);
}

TEST(DrawSymbol, TheFirstBackgroundOfANameStays) {
  Scene s;
  s.Open();
  DrawSymbol symbol = Symbol("Mark", DrawSymbol::kSquare, Size(10, 10));
  symbol.PlotOn(s.element, Point(100, 100));
  // Changing the brush drops the resolved index to -1, but the name "Mark - Background" is already
  // registered.
  symbol.SetBrushData(0x0000FF, 0x0000FF);
  EXPECT_EQ(symbol.BackgroundIndex(), -1);
  // Replotting looks the name up again and finds index 0, the green colour from the first plot,
  // not the new red one.
  symbol.PlotOn(s.element, Point(100, 100));
  EXPECT_EQ(symbol.BackgroundIndex(), 0);
  // Each fill selects the green brush and then restores the one before.
  const auto brushes = CallsOf(*s.dc, Op::SelectBrush);
  // Two fills, each a select and a restore, give four SelectBrush calls; the even ones are the
  // fills.
  ASSERT_EQ(brushes.size(), 4u);
  EXPECT_EQ(brushes[0].args[1], 0x00FF00);
  EXPECT_EQ(brushes[2].args[1], 0x00FF00);
}

TEST(DrawSymbol, CopiesResolveTheirToolsAgain) {
  Scene s;
  DrawSymbol symbol("Mark", Size(30, 40), DrawSymbol::kDiamond, "x", 4, 1, 2, 3, 4, 1, "Courier New", 90, 5, 6);
  symbol.SetDefaults(s.element);
  EXPECT_GE(symbol.BorderPenIndex(), 0);
  // The copy keeps every datum but none of the tool indices, which belong to the page the original
  // was resolved on.
  const DrawSymbol copy(symbol);
  EXPECT_EQ(copy.Name(), "Mark");
  EXPECT_EQ(copy.Size(), Size(30, 40));
  EXPECT_EQ(copy.GetType(), DrawSymbol::kDiamond);
  EXPECT_EQ(copy.BorderWidth(), 4);
  draw::COLORREF a = 0, b = 0;
  copy.GetBrushData(a, b);
  EXPECT_EQ(a, 3u);
  EXPECT_EQ(b, 4u);
  std::string face;
  int height = 0;
  copy.GetFontData(face, height, a, b);
  EXPECT_EQ(face, "Courier New");
  EXPECT_EQ(height, 90);
  EXPECT_EQ(copy.BorderPenIndex(), -1);
  EXPECT_EQ(copy.BackgroundIndex(), -1);
  EXPECT_EQ(copy.TextFontIndex(), -1);
  // SetType accepts only the built-in shapes.
  DrawSymbol other = copy;
  // An unknown type value leaves the type unchanged.
  other.SetType(static_cast<DrawSymbol::SYMBOL>(42));
  EXPECT_EQ(other.GetType(), DrawSymbol::kDiamond);
}

TEST(DrawSymbol, ArchiveLayoutAndCustomShapes) {
  const int x[] = {0, 100, 50}, y[] = {0, 0, 100};
  DrawSymbol symbol("Tri", Size(20, 30), DrawSymbol::kCustom, "t", 2, 0x11, 0x22, 0x33, 0x44, 0, "Arial", 80, 0x55,
                    0x66, x, y, 3);
  const auto bytes = plottest::Store(symbol);
  plottest::Bytes expected;
  // Layout: name, size twice, text, three -1 tool indices, the value 99 the test expects next,
  // border width, font height, six colours, face, point count, then all x and then all y.
  expected.Str("Tri").I32(20).I32(30).I32(20).I32(30).Str("t").I32(-1).I32(-1).I32(-1).I32(99).I32(2).I32(80);
  for (const int c : {0x11, 0x22, 0x33, 0x44, 0x55, 0x66}) expected.I32(c);
  expected.Str("Arial").I32(3);
  for (const int v : {0, 100, 50, 0, 0, 100}) expected.I32(v);
  EXPECT_EQ(bytes, expected.b);

  DrawSymbol back;
  plottest::Load(back, bytes);
  EXPECT_EQ(back.GetType(), DrawSymbol::kCustom);
  EXPECT_EQ(back.XCustom(), (std::vector<int>{0, 100, 50}));
  EXPECT_EQ(back.YCustom(), (std::vector<int>{0, 0, 100}));
  // The border flag is not in the archive, so the loaded symbol keeps 1.
  EXPECT_EQ(back.BorderFlag(), 1);  // not archived
  EXPECT_EQ(plottest::Store(back), bytes);

  // Cut short in the size: the archive's end-of-file error.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 8);
  DrawSymbol broken;
  serial::Archive ar(cut);
  try {
    broken.Serialize(ar);
    ADD_FAILURE() << "no error";
  } catch (const serial::ArchiveException& e) {
    EXPECT_EQ(e.cause(), serial::ArchiveException::Cause::kEndOfFile);
  }
}

}  // namespace
