/*
 * Tests DrawColor, a named fill colour with a screen value and a printer value. Most checks run on
 * plottest::Screen, a recording context, and compare the arguments of the recorded calls; one
 * repeats a fill on a real QImage to show which pixels it covers. A colour must be opened on a
 * context before it can fill, and the mode in force at that opening picks the colour. The archive
 * test stores a colour and loads it back.
 */
#include "plotlib/DrawColor.h"

#include <gtest/gtest.h>

#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Rect;
using plottest::CallsOf;
using plottest::Op;

// A fill rectangle of 0,0 to 10,10 is recorded as 0,0 to 11,11, followed by the brush style and
// the screen colour: the right and bottom ends each grow by one.
TEST(DrawColor, RectCoversItsRightAndBottomEdges) {
  auto dc = plottest::Screen();
  DrawColor color("Fill", 0x0000FF, 0x00FF00);
  color.OpenOn(dc.get(), 1000);
  color.Rect(Rect(0, 0, 10, 10));
  const auto fills = CallsOf(*dc, Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].args, (std::vector<std::int32_t>{0, 0, 11, 11, draw::BS_SOLID, 0x0000FF, 0}));

  // On pixels: 0 to 10 inclusive in both directions.
  QImage image = plottest::Canvas(20, 20);
  // The same fill on a 20 x 20 canvas paints pixel (10, 10) and leaves (11, 10) and (10, 11)
  // white, so the grown end of the recorded call is exclusive.
  draw::QtDC painter(image);
  color.OpenOn(&painter, 1000);
  color.Rect(Rect(0, 0, 10, 10));
  EXPECT_NE(image.pixel(10, 10), QColor(Qt::white).rgb());
  EXPECT_EQ(image.pixel(11, 10), QColor(Qt::white).rgb());
  EXPECT_EQ(image.pixel(10, 11), QColor(Qt::white).rgb());
}

// SetPrinter(1) before opening makes the brush use the printer colour 0x00FF00, and SetPrinter
// answers the mode it replaces.
TEST(DrawColor, ModeChoosesTheColourAtOpening) {
  auto dc = plottest::Screen();
  DrawColor color("Fill", 0x0000FF, 0x00FF00);
  color.SetPrinter(1);
  color.OpenOn(dc.get(), 1000);
  color.Rect(Rect(0, 0, 1, 1));
  EXPECT_EQ(color.GetColor(), 0x00FF00u);
  EXPECT_EQ(color.SetPrinter(0), 1);
  color.Rect(Rect(0, 0, 1, 1));  // no brush until opened again
  color.OpenOn(dc.get(), 1000);
  color.Rect(Rect(0, 0, 1, 1));
  // Of the three fills only two are recorded: the first in the printer colour, and the third,
  // after reopening in screen mode, in 0x0000FF.
  const auto fills = CallsOf(*dc, Op::FillRect);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].args[5], 0x00FF00);
  EXPECT_EQ(fills[1].args[5], 0x0000FF);

  // SetColor changes the colour of the current mode, from the next opening.
  color.SetColor(0x123456);
  // In mode 0, SetColor writes only the screen colour and leaves the printer colour as it was.
  EXPECT_EQ(color.ScrColor(), 0x123456u);
  EXPECT_EQ(color.PrnColor(), 0x00FF00u);
  // After Close, a fill records nothing, so the count stays at 2.
  color.Close();
  color.Rect(Rect(0, 0, 1, 1));
  EXPECT_EQ(CallsOf(*dc, Op::FillRect).size(), 2u);
}

TEST(DrawColor, FillsDrawNoOutlineAndRestoreTheContext) {
  auto dc = plottest::Screen();
  const draw::Pen pen(draw::PS_SOLID, 3, 0x111111);
  const draw::Brush brush(0x222222);
  dc->SelectObject(&pen);
  dc->SelectObject(&brush);
  DrawColor color("Fill", 0x0000FF, 0);
  color.OpenOn(dc.get(), 1000);
  // Ellipse: the lower edge (larger y) and the right edge grow by a pixel.
  color.Ellipse(Rect(10, 20, 30, 5));
  const auto ellipses = CallsOf(*dc, Op::Ellipse);
  ASSERT_EQ(ellipses.size(), 1u);
  // The corners 20 and 5 arrive swapped, smaller y first, and only then do the right and bottom
  // ends grow by one.
  EXPECT_EQ(ellipses[0].args, (std::vector<std::int32_t>{10, 5, 31, 21}));
  EXPECT_EQ(dc->CurrentPen(), pen.Data());
  EXPECT_EQ(dc->CurrentBrush(), brush.Data());
  const auto pens = CallsOf(*dc, Op::SelectPen);
  // At least three pen selections are recorded: the test's own, the null pen used for the fill,
  // and the restored pen.
  ASSERT_GE(pens.size(), 3u);
  EXPECT_EQ(pens[1].args[0], draw::PS_NULL);

  const Point triangle[] = {{0, 0}, {10, 0}, {5, 8}};
  // Polygon points pass through unchanged, with no grown edge, and the caller's pen is again
  // current afterwards.
  color.Polygon(triangle, 3);
  const auto polygons = CallsOf(*dc, Op::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].args, (std::vector<std::int32_t>{0, 0, 10, 0, 5, 8}));
  EXPECT_EQ(dc->CurrentPen(), pen.Data());
}

TEST(DrawColor, ClosedPolygonsOfOneList) {
  const Point a(0, 0), b(10, 0), c(5, 5), d(20, 20), e(30, 20), f(25, 25), g(99, 99);
  const struct {
    std::vector<Point> points;
    std::vector<int> counts;
  } cases[] = {
      {{a, b, c, a, d, e, f, d, g}, {4, 4}},  // g is left out
      {{a, a, b, a}, {4}},                    // a repeated before any other point
      {{a, b, c}, {}},                        // never closed
      {{a}, {}},
      {{}, {}},
  };
  // A polygon closes at the next repeat of its first point, and that repeat counts as one of its
  // points: a,b,c,a gives 4, then d,e,f,d gives 4.
  for (const auto& k : cases) EXPECT_EQ(DrawColor::ClosedPolygons(k.points), k.counts) << k.points.size();

  auto dc = plottest::Screen();
  DrawColor color("Fill", 0x0000FF, 0);
  color.OpenOn(dc.get(), 1000);
  const std::vector<Point>& list = cases[0].points;
  // The whole list becomes one PolyPolygon call, whose first argument is the number of polygons.
  color.PolyPolygon(list.data(), static_cast<int>(list.size()));
  const auto calls = CallsOf(*dc, Op::PolyPolygon);
  ASSERT_EQ(calls.size(), 1u);
  // Two polygons of 4 points: the counts, then the 8 points.
  EXPECT_EQ(calls[0].args[0], 2);
}

// The archive holds the name, then the screen colour, the printer colour and the mode as 32-bit
// values; after loading, mode 1 makes GetColor answer the printer colour 0x80.
TEST(DrawColor, ArchiveHoldsNameColoursAndMode) {
  DrawColor color("Red", 0x0000FF, 0x000080);
  color.SetPrinter(1);
  const auto bytes = plottest::Store(color);
  EXPECT_EQ(bytes, plottest::Bytes().Str("Red").I32(0xFF).I32(0x80).I32(1).b);
  DrawColor back;
  plottest::Load(back, bytes);
  EXPECT_EQ(back.Name(), "Red");
  EXPECT_EQ(back.PrinterMode(), 1);
  EXPECT_EQ(back.GetColor(), 0x80u);
}

}  // namespace
