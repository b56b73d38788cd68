#include "plotlib/Mapping.h"

#include <gtest/gtest.h>

#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Rect;
using draw::Size;

// A 96-dpi Letter page: world y upwards onto logical y downwards.
Mapping Page() {
  Mapping m;
  m.SetWorld(Point(0, 0), Point(8500, 11000));
  m.SetLogical(Point(0, 1056), Point(816, 0));
  return m;
}

TEST(Mapping, NewMappingIsIdentityAtZoom1000) {
  const Mapping m;
  EXPECT_EQ(m.ToLogical(Point(1000, 500)), Point(1000, 500));
  EXPECT_EQ(m.Scale(), 1000);
}

TEST(Mapping, PageCornersFlipY) {
  const Mapping m = Page();
  EXPECT_EQ(m.ToLogical(Point(0, 11000)), Point(0, 0));
  EXPECT_EQ(m.ToLogical(Point(8500, 0)), Point(816, 1056));
  // 1 inch = 1000 units = 96 pixels; 2500 * 816 / 8500 = 240.
  EXPECT_EQ(m.ToLogical(Point(2500, 10000)), Point(240, 96));
  EXPECT_EQ(m.FromLogical(Point(240, 96)), Point(2500, 10000));
  EXPECT_EQ(m.ToLogical(Size(1000, 1000)), Size(96, -96));
  EXPECT_EQ(m.FromLogical(Size(96, -96)), Size(1000, 1000));
  // Rectangles convert corner by corner and stay unordered.
  EXPECT_EQ(m.ToLogical(Rect(0, 0, 8500, 11000)), Rect(0, 1056, 816, 0));
}

TEST(Mapping, ZoomTerms) {
  const struct {
    int a, b;       // first SetZoom
    int a2, b2;     // second SetZoom (0, 0: none)
    int num, den, scale;
  } cases[] = {
      {3, 2, 0, 0, 3, 2, 1500},
      {3, 2, 2, 3, 6, 6, 1000},      // the terms are not reduced
      {100, 1, 0, 0, 32, 1, 32000},  // capped at 32
      {0, 5, 0, 0, 1, 1, 1000},
      {1500, 1000, 0, 0, 750, 500, 1500},
      {-3, 2, 0, 0, 3, 2, 1500},     // magnitudes
      {1, 5000, 0, 0, 0, 625, 0},    // the numerator halves to nothing
  };
  for (const auto& c : cases) {
    Mapping m;
    m.SetZoom(c.a, c.b);
    if (c.a2) m.SetZoom(c.a2, c.b2);
    int num = 0, den = 0;
    m.GetZoom(num, den);
    EXPECT_EQ(num, c.num) << c.a << "/" << c.b;
    EXPECT_EQ(den, c.den) << c.a << "/" << c.b;
    EXPECT_EQ(m.Scale(), c.scale) << c.a << "/" << c.b;
  }
}

TEST(Mapping, ZoomScalesAboutLogicalZero) {
  Mapping m = Page();
  m.SetZoom(3, 2);
  EXPECT_EQ(m.ToLogical(Point(2500, 10000)), Point(360, 144));
  EXPECT_EQ(m.FromLogical(Point(360, 144)), Point(2500, 10000));
  // Sizes: zoom first, then the scaling; back: scaling first, then zoom.
  EXPECT_EQ(m.ToLogical(Size(1000, 1000)), Size(144, -144));
  EXPECT_EQ(m.FromLogical(Size(144, -144)), Size(1000, 1000));
}

TEST(Mapping, DeviceOriginOffsetsLogical) {
  Mapping m = Page();
  m.SetDevice(Point(7, 8), Point(900, 900));
  m.SetLogicalOrg(Point(-30, -40));
  for (const Point p : {Point(0, 0), Point(2500, 10000), Point(8500, 0)})
    EXPECT_EQ(m.ToDevice(p), m.ToLogical(p) - Size(30, 40));
  EXPECT_EQ(m.FromDevice(Point(210, 56)), Point(2500, 10000));
  Point origin;
  Size size;
  m.GetDevice(origin, size);
  EXPECT_EQ(origin, Point(-30, -40));
  EXPECT_EQ(size, Size(930, 940));  // x1, y1 kept
}

TEST(Mapping, DegenerateRangesGiveMinusOneNotAFault) {
  Mapping flat;
  flat.SetWorld(Point(5, 5), Point(5, 5));
  EXPECT_EQ(flat.ToLogical(Point(100, 100)), Point(-1, -1));
  // A numerator halved to 0: logical results are 0, the way back divides
  // by zero and gives -1 into the result.
  Mapping tiny;
  tiny.SetZoom(1, 5000);
  EXPECT_EQ(tiny.ToLogical(Point(1500, 700)), Point(0, 0));
  EXPECT_EQ(tiny.FromLogical(Point(3, 3)), Point(-1, -1));
}

TEST(Mapping, ArchiveIsSixteenInt32InOrder) {
  Mapping m;
  m.SetWorld(Point(1, 2), Point(3, 4));
  m.SetDevice(Point(5, 6), Point(7, 8));
  m.SetLogical(Point(9, 10), Point(11, 12));
  m.SetZoom(3, 2);
  plottest::Bytes expected;
  for (const int v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 3, 2}) expected.I32(v);
  const std::vector<std::uint8_t> bytes = plottest::Store(m);
  EXPECT_EQ(bytes, expected.b);

  Mapping back;
  plottest::Load(back, bytes);
  EXPECT_EQ(plottest::Store(back), bytes);
  EXPECT_EQ(back.Scale(), 1500);
  EXPECT_EQ(back.ToLogical(Point(2, 3)), m.ToLogical(Point(2, 3)));
}

}  // namespace
