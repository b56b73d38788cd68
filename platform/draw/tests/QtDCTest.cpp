#include "platform/draw/QtDC.h"

#include <QImage>
#include <gtest/gtest.h>

#include "platform/draw/tests/DrawTestSupport.h"

namespace draw {
namespace {

using test::Canvas;
using test::Dark;
using test::DarkBox;
using test::RunsAlongRow;

TEST(QtDC, RectangleCoversLeftToRightMinusOne) {
  QImage image = Canvas(40, 40);
  QtDC dc(image);
  dc.SelectStockObject(BLACK_BRUSH);
  dc.Rectangle(5, 5, 15, 12);
  EXPECT_EQ(DarkBox(image), Rect(5, 5, 15, 12));
  // With the null pen the fill is one pixel smaller; FillRect covers the
  // whole rectangle.
  image.fill(Qt::white);
  dc.SelectStockObject(NULL_PEN);
  dc.Rectangle(5, 5, 15, 12);
  EXPECT_EQ(DarkBox(image), Rect(5, 5, 14, 11));
  image.fill(Qt::white);
  dc.FillRect(Rect(0, 0, 11, 11), Brush(RGB(0, 0, 0)));
  EXPECT_EQ(DarkBox(image), Rect(0, 0, 11, 11));
}

TEST(QtDC, LineLeavesOutItsLastPixelAndMovesTheCurrentPosition) {
  QImage image = Canvas(40, 40);
  QtDC dc(image);
  dc.MoveTo(2, 5);
  dc.LineTo(12, 5);
  EXPECT_EQ(DarkBox(image), Rect(2, 5, 12, 6));
  EXPECT_EQ(dc.GetCurrentPosition(), Point(12, 5));
}

TEST(QtDC, PenStylesAndWidths) {
  QImage image = Canvas(120, 40);
  QtDC dc(image);
  const Pen dash(PS_DASH, 1, RGB(0, 0, 0));
  dc.SelectObject(&dash);
  dc.SetBkMode(TRANSPARENT);
  dc.MoveTo(0, 5);
  dc.LineTo(100, 5);
  // 18 drawn, 6 skipped, from the start of the line.
  const std::vector<int> runs = RunsAlongRow(image, 5, 0, 100);
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0], 18);
  EXPECT_EQ(runs[1], -6);
  EXPECT_EQ(runs[2], 18);
  EXPECT_EQ(runs[3], -6);

  // A pen 5 logical units wide at two device pixels per unit is 10 pixels
  // thick, centred on the line.
  image.fill(Qt::white);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1, 1);
  dc.SetViewportExt(2, 2);
  const Pen wide(PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_FLAT, 5, RGB(0, 0, 0), {});
  dc.SelectObject(&wide);
  dc.MoveTo(10, 10);
  dc.LineTo(40, 10);
  EXPECT_EQ(DarkBox(image), Rect(20, 15, 80, 25));

  // User-defined dashes in logical units: 4 on, 2 off gives 8 and 4 pixels.
  image.fill(Qt::white);
  const Pen user(PS_USERSTYLE | PS_GEOMETRIC | PS_ENDCAP_FLAT, 1, RGB(0, 0, 0), {4, 2});
  dc.SelectObject(&user);
  dc.MoveTo(0, 5);
  dc.LineTo(50, 5);
  const std::vector<int> userRuns = RunsAlongRow(image, 10, 0, 100);
  ASSERT_GE(userRuns.size(), 3u);
  EXPECT_EQ(userRuns[0], 8);
  EXPECT_EQ(userRuns[1], -4);
  EXPECT_EQ(userRuns[2], 8);
}

TEST(QtDC, InsideFramePenStaysInTheRectangle) {
  QImage image = Canvas(60, 60);
  QtDC dc(image);
  const Pen frame(PS_INSIDEFRAME, 7, RGB(0, 0, 0));
  dc.SelectObject(&frame);
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(10, 10, 50, 40);
  EXPECT_EQ(DarkBox(image), Rect(10, 10, 50, 40));
  EXPECT_FALSE(test::Dark(image, 30, 25));
}

TEST(QtDC, HatchesRunTheirWay) {
  const struct {
    int hatch, dx, dy;  // a step along the hatch's lines
  } cases[] = {{HS_HORIZONTAL, 1, 0}, {HS_VERTICAL, 0, 1}, {HS_FDIAGONAL, 1, 1}, {HS_BDIAGONAL, 1, -1}};
  for (const auto& c : cases) {
    QImage image = Canvas(40, 40);
    QtDC dc(image);
    dc.FillRect(Rect(0, 0, 40, 40), Brush(c.hatch, RGB(0, 0, 0)));
    int dark = 0;
    for (int y = 1; y < 39; ++y)
      for (int x = 1; x < 39; ++x)
        if (test::Dark(image, x, y)) {
          ++dark;
          EXPECT_TRUE(test::Dark(image, x + c.dx, y + c.dy)) << c.hatch << " at " << x << "," << y;
        }
    EXPECT_GT(dark, 100) << c.hatch;
    EXPECT_LT(dark, 700) << c.hatch;
  }
}

// Drag outlines are drawn twice with the not-xor operation: the second
// drawing restores what was there.
TEST(QtDC, NotXorDrawnTwiceRestoresTheImage) {
  QImage image = Canvas(60, 60);
  {
    QtDC paint(image);
    paint.FillRect(Rect(0, 0, 30, 60), Brush(RGB(40, 90, 200)));
  }
  const QImage before = image;
  QtDC dc(image);
  const Pen dot(PS_DOT, 0, RGB(0, 0, 0));
  dc.SelectObject(&dot);
  dc.SelectStockObject(NULL_BRUSH);
  EXPECT_EQ(dc.SetROP2(R2_NOTXORPEN), R2_COPYPEN);
  dc.Rectangle(5, 5, 50, 50);
  EXPECT_NE(image, before);
  dc.Rectangle(5, 5, 50, 50);
  EXPECT_EQ(image, before);
}

TEST(QtDC, OpaqueBackgroundFillsTheGapsOfStyledPens) {
  QImage image = Canvas(60, 20, Qt::black);
  QtDC dc(image);
  const Pen dot(PS_DOT, 0, RGB(255, 0, 0));
  dc.SelectObject(&dot);
  dc.SetBkColor(RGB(0, 0, 255));
  dc.MoveTo(0, 5);
  dc.LineTo(30, 5);
  EXPECT_EQ(image.pixelColor(0, 5), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(4, 5), QColor(0, 0, 255));
}

TEST(QtDC, ClippingLimitsDrawing) {
  QImage image = Canvas(60, 60);
  QtDC dc(image);
  dc.SelectStockObject(BLACK_BRUSH);
  dc.IntersectClipRect(10, 10, 30, 30);
  dc.ExcludeClipRect(15, 15, 20, 20);
  dc.Rectangle(0, 0, 60, 60);
  EXPECT_EQ(DarkBox(image), Rect(10, 10, 30, 30));
  EXPECT_FALSE(Dark(image, 17, 17));
  EXPECT_TRUE(Dark(image, 12, 17));
  Rect box;
  EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
  EXPECT_EQ(box, Rect(10, 10, 30, 30));
  // Restoring the state removes the clipping.
  image.fill(Qt::white);
  dc.SelectClipRgn(nullptr);
  dc.Rectangle(0, 0, 60, 60);
  EXPECT_TRUE(Dark(image, 17, 17));
  EXPECT_TRUE(Dark(image, 50, 50));
}

TEST(QtDC, TextAtEscapement900RunsUpwards) {
  QImage image = Canvas(200, 200);
  QtDC dc(image);
  Font flat(-20, 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  dc.SelectObject(&flat);
  dc.SetBkMode(TRANSPARENT);
  const Size extent = dc.GetTextExtent("HHHHHH");
  dc.TextOut(20, 20, "HHHHHH");
  const Rect across = DarkBox(image);
  EXPECT_GT(across.Width(), 2 * across.Height());
  EXPECT_NEAR(across.Width(), extent.cx, 6);  // ink without the side bearings
  EXPECT_GE(across.top, 20);

  image.fill(Qt::white);
  Font up(-20, 0, 900, 900, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  dc.SelectObject(&up);
  dc.TextOut(20, 180, "HHHHHH");
  const Rect upwards = DarkBox(image);
  EXPECT_GT(upwards.Height(), 2 * upwards.Width());
  EXPECT_NEAR(upwards.Height(), extent.cx, 6);
  // The text starts at the reference point and rises; its top edge (the
  // cell's top) lies on the reference x, the glyphs to its right.
  EXPECT_LE(upwards.bottom, 181);
  EXPECT_GE(upwards.left, 20);
}

TEST(QtDC, TextAlignmentPlacesTheCell) {
  QImage image = Canvas(300, 100);
  QtDC dc(image);
  Font font(-20, 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  dc.SelectObject(&font);
  dc.SetBkColor(RGB(0, 0, 0));  // opaque cells show where the text stands
  TextMetric tm;
  dc.GetTextMetrics(&tm);
  const Size extent = dc.GetTextExtent("Text");
  dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
  dc.TextOut(200, 50, "Text");
  EXPECT_EQ(DarkBox(image), Rect(200 - extent.cx, 50 - tm.tmAscent, 200, 50 + tm.tmDescent));
  // TA_UPDATECP writes at the current position and moves it on.
  image.fill(Qt::white);
  dc.SetTextAlign(TA_UPDATECP);
  dc.MoveTo(10, 10);
  dc.TextOut(0, 0, "Text");
  EXPECT_EQ(dc.GetCurrentPosition(), Point(10 + extent.cx, 10));
  EXPECT_EQ(DarkBox(image), Rect(10, 10, 10 + extent.cx, 10 + tm.tmHeight));
}

}  // namespace
}  // namespace draw
