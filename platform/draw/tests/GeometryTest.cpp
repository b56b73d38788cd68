/*
 * Tests MulDiv's rounding and its -1 failure value, and Rect's convention that right and bottom
 * edges lie outside: containment, emptiness, normalising, inflating, offsetting, intersection and
 * union.
 */
#include "platform/draw/Geometry.h"

#include <climits>

#include <gtest/gtest.h>

namespace draw {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFlagsFailure) {
  // Examples: 10 * 3 / 4 = 7.5 rounds to 8 and -7.5 rounds to -8. A zero divisor or a result
  // beyond int gives -1. INT_MAX squared over INT_MAX overflows 32 bits midway but still gives
  // INT_MAX.
  const struct {
    int a, b, c, expected;
  } cases[] = {
      {10, 3, 4, 8},       {-10, 3, 4, -8},   {10, -3, 4, -8},  {10, 3, -4, -8},   {-10, -3, 4, 8},
      {7, 1, 2, 4},        {5, 1, 3, 2},      {4, 1, 3, 1},     {-4, 1, 3, -1},    {-5, 1, 3, -2},
      {1, 1000, 254, 4},   {4, 96, 1000, 0},  {17, 96, 254, 6}, {1, 1, 0, -1},     {0, 5, 0, -1},
      {INT_MAX, 2, 1, -1}, {INT_MIN, -1, 1, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // needs the 64-bit intermediate
      {INT_MIN, 1, 1, INT_MIN},              {100000, 100000, 1000, 10000000},
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Rect, RightAndBottomEdgesLieOutside) {
  const Rect r(0, 0, 10, 5);
  EXPECT_TRUE(r.PtInRect({0, 0}));
  EXPECT_TRUE(r.PtInRect({9, 4}));
  EXPECT_FALSE(r.PtInRect({10, 4}));
  EXPECT_FALSE(r.PtInRect({9, 5}));
  // A rectangle of zero width contains no point.
  EXPECT_FALSE(Rect(5, 5, 5, 9).PtInRect({5, 6}));
  EXPECT_TRUE(Rect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_TRUE(Rect(10, 0, 0, 10).IsRectEmpty());  // unordered
  EXPECT_FALSE(r.IsRectEmpty());
}

TEST(Rect, NormalizeInflateOffset) {
  Rect r(10, 20, 0, 5);
  r.NormalizeRect();
  EXPECT_EQ(r, Rect(0, 5, 10, 20));
  r.InflateRect(2, 3);
  EXPECT_EQ(r, Rect(-2, 2, 12, 23));
  r.OffsetRect(5, -2);
  EXPECT_EQ(r, Rect(3, 0, 17, 21));
  r.DeflateRect(1, 1);
  EXPECT_EQ(r, Rect(4, 1, 16, 20));
  // Centre is ((4 + 16) / 2, (1 + 20) / 2); the integer division gives (10, 10).
  EXPECT_EQ(r.CenterPoint(), Point(10, 10));
}

TEST(Rect, IntersectAndUnion) {
  Rect out(1, 2, 3, 4);
  EXPECT_TRUE(out.IntersectRect(Rect(0, 0, 10, 10), Rect(5, -5, 15, 5)));
  EXPECT_EQ(out, Rect(5, 0, 10, 5));
  // Rectangles that only touch share no pixel.
  EXPECT_FALSE(out.IntersectRect(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
  // A failed intersection empties the output rather than leaving its old value.
  EXPECT_EQ(out, Rect());
  EXPECT_TRUE(out.UnionRect(Rect(0, 0, 10, 10), Rect(20, -5, 25, 5)));
  EXPECT_EQ(out, Rect(0, -5, 25, 10));
  // An empty rectangle takes no part.
  EXPECT_TRUE(out.UnionRect(Rect(100, 100, 100, 200), Rect(1, 1, 2, 2)));
  EXPECT_EQ(out, Rect(1, 1, 2, 2));
  // Two empty inputs return false and leave the output empty.
  EXPECT_FALSE(out.UnionRect(Rect(), Rect(3, 3, 3, 3)));
  EXPECT_EQ(out, Rect());
}

}  // namespace
}  // namespace draw
