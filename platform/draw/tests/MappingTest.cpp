/*
 * Tests how a QtDC converts between logical and device coordinates, each on a 200 by 200 image at
 * a chosen resolution. It covers the fixed map modes scaled by pixels per inch, isotropic and
 * anisotropic extents, round trips, save and restore of the mapping, and clamping of results
 * beyond int.
 */
#include <climits>
#include <cstdlib>

#include <QImage>
#include <gtest/gtest.h>

#include "platform/draw/QtDC.h"

namespace draw {
namespace {

QImage Canvas(int dpiX = 96, int dpiY = 96) {
  QImage image(200, 200, QImage::Format_RGB32);
  // 96 / 0.0254 = 3779.5, which rounds to 3780 dots per meter, the same as DrawTestSupport's
  // Canvas.
  image.setDotsPerMeterX(static_cast<int>(dpiX / 0.0254 + 0.5));
  image.setDotsPerMeterY(static_cast<int>(dpiY / 0.0254 + 0.5));
  image.fill(Qt::white);
  return image;
}

// Converts a copy, so a point can be checked by value.
Point ToDevice(const DC& dc, Point p) {
  dc.LPtoDP(&p);
  return p;
}
Point ToLogical(const DC& dc, Point p) {
  dc.DPtoLP(&p);
  return p;
}

TEST(Mapping, FixedModesFollowThePixelsPerInch) {
  QImage image = Canvas();
  QtDC dc(image);
  ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
  // In the fixed modes logical y grows upwards. In MM_LOMETRIC, 254 tenths of a millimetre are one
  // inch, so (254, -254) goes to (96, 96) at 96 pixels per inch.
  const struct {
    int mode;
    Point logical, device;
  } cases[] = {
      {MM_TEXT, {37, -5}, {37, -5}},        {MM_LOMETRIC, {254, -254}, {96, 96}},
      {MM_HIMETRIC, {2540, -1270}, {96, 48}}, {MM_LOENGLISH, {100, -50}, {96, 48}},
      {MM_HIENGLISH, {1000, -1000}, {96, 96}}, {MM_TWIPS, {1440, -720}, {96, 48}},
  };
  for (const auto& c : cases) {
    dc.SetMapMode(c.mode);
    EXPECT_EQ(ToDevice(dc, c.logical), c.device) << c.mode;
  }
  // Extents of fixed modes cannot be changed.
  dc.SetMapMode(MM_HIENGLISH);
  dc.SetWindowExt(1, 1);
  EXPECT_EQ(dc.GetWindowExt(), Size(1000, 1000));
  // An unknown mode returns 0 and leaves the current mode in place.
  EXPECT_EQ(dc.SetMapMode(99), 0);
  EXPECT_EQ(dc.GetMapMode(), MM_HIENGLISH);
}

TEST(Mapping, IsotropicShrinksTheLargerScale) {
  QImage square = Canvas(96, 96);
  QtDC dc(square);
  dc.SetMapMode(MM_ISOTROPIC);
  dc.SetWindowExt(1000, 1000);
  dc.SetViewportExt(300, -200);
  // With square pixels the smaller scale wins: 300 shrinks to 200 and keeps its sign, and -200
  // stays.
  EXPECT_EQ(dc.GetViewportExt(), Size(200, -200));
  // With twice the pixels per inch vertically, one unit is 300/96 and
  // 200/192 thousandths of an inch: x shrinks to 200 * 96 / 192.
  QImage tall = Canvas(96, 192);
  QtDC dc2(tall);
  dc2.SetMapMode(MM_ISOTROPIC);
  dc2.SetWindowExt(1000, 1000);
  dc2.SetViewportExt(300, -200);
  EXPECT_EQ(dc2.GetViewportExt(), Size(100, -200));
  // Anisotropic keeps what it is given.
  dc2.SetMapMode(MM_ANISOTROPIC);
  dc2.SetViewportExt(300, -200);
  EXPECT_EQ(dc2.GetViewportExt(), Size(300, -200));
}

// Converting from the coarser space to the finer and back gives the value
// again, on each axis of every mode.
TEST(Mapping, RoundTripsInEveryMode) {
  QImage image = Canvas();
  QtDC dc(image);
  const struct {
    int mode;
    Size window, viewport;
  } cases[] = {
      {MM_TEXT, {}, {}},         {MM_LOMETRIC, {}, {}},          {MM_HIMETRIC, {}, {}},
      {MM_LOENGLISH, {}, {}},    {MM_HIENGLISH, {}, {}},         {MM_TWIPS, {}, {}},
      {MM_ISOTROPIC, {1000, 1000}, {300, -300}},                 {MM_ISOTROPIC, {40, 40}, {400, 400}},
      {MM_ANISOTROPIC, {500, -300}, {123, 456}},                 {MM_ANISOTROPIC, {7, 3}, {700, -900}},
  };
  for (const auto& c : cases) {
    dc.SetMapMode(c.mode);
    dc.SetWindowOrg(17, -23);
    dc.SetViewportOrg(5, 7);
    // Only the scalable modes take extents. The window is set first, so the isotropic adjustment
    // of the viewport is made against this case's window.
    if (c.window.cx != 0) {
      dc.SetWindowExt(c.window);
      dc.SetViewportExt(c.viewport);
    }
    // Extents are read back, because isotropic mode may have changed the viewport from what was
    // given.
    const Size w = dc.GetWindowExt(), v = dc.GetViewportExt();
    // Each axis is exact in the direction from its coarser space.
    const bool xFiner = std::abs(v.cx) >= std::abs(w.cx), yFiner = std::abs(v.cy) >= std::abs(w.cy);
    for (int x = -300; x <= 300; x += 7) {
      for (int y = -300; y <= 300; y += 11) {
        const Point p(x, y);
        const Point viaDevice = ToLogical(dc, ToDevice(dc, p)), viaLogical = ToDevice(dc, ToLogical(dc, p));
        ASSERT_EQ(xFiner ? viaDevice.x : viaLogical.x, x) << c.mode << " " << x << "," << y;
        ASSERT_EQ(yFiner ? viaDevice.y : viaLogical.y, y) << c.mode << " " << x << "," << y;
      }
    }
    // Points and rectangles convert alike; sizes ignore origins and signs.
    Rect r(10, 20, 110, 220);
    // A rectangle converts corner by corner, the same as two points.
    dc.LPtoDP(&r);
    EXPECT_EQ(r.TopLeft(), ToDevice(dc, {10, 20}));
    EXPECT_EQ(r.BottomRight(), ToDevice(dc, {110, 220}));
    // Sizes carry no origin. The absolute window extent maps onto the absolute viewport extent.
    Size s(std::abs(w.cx), std::abs(w.cy));
    dc.LPtoDP(&s);
    EXPECT_EQ(s, Size(std::abs(v.cx), std::abs(v.cy)));
  }
}

TEST(Mapping, SaveAndRestoreKeepTheMapping) {
  QImage image = Canvas();
  QtDC dc(image);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(10, 10);
  dc.SetViewportExt(20, 30);
  const int saved = dc.SaveDC();
  // SaveDC numbers the states 1, 2 and so on. Restoring state 1 also discards state 2.
  EXPECT_EQ(saved, 1);
  dc.SetMapMode(MM_TEXT);
  dc.SetWindowOrg(5, 5);
  EXPECT_EQ(dc.SaveDC(), 2);
  EXPECT_TRUE(dc.RestoreDC(saved));
  EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
  EXPECT_EQ(dc.GetViewportExt(), Size(20, 30));
  // The window origin (5, 5) was set after the save, so it is gone.
  EXPECT_EQ(dc.GetWindowOrg(), Point(0, 0));
  EXPECT_FALSE(dc.RestoreDC(-1));  // both states are gone
  EXPECT_FALSE(dc.RestoreDC(0));
}

TEST(Mapping, PointsBeyondIntAreHeldAtItsEnds) {
  QImage image = Canvas();
  QtDC dc(image);
  dc.SetWindowOrg(10, -10);
  // INT_MIN - 10 and INT_MAX + 10 lie beyond int.
  EXPECT_EQ(ToDevice(dc, Point(INT_MIN, INT_MAX)), Point(INT_MIN, INT_MAX));
  // 15 - 10 = 5 and -15 + 10 = -5.
  EXPECT_EQ(ToDevice(dc, Point(15, -15)), Point(5, -5));
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(1, 1);
  dc.SetViewportExt(1000, -1000);
  // 5000000 * 1000 exceeds INT_MAX and is held there; -3 times the -1000 y scale gives 3000.
  EXPECT_EQ(ToDevice(dc, Point(5000000, -3)), Point(INT_MAX, 3000));
  EXPECT_EQ(ToDevice(dc, Point(-5000000, 2)), Point(INT_MIN, -2000));
}

}  // namespace
}  // namespace draw
