#include "platform/draw/FarClip.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace draw {
namespace {

TEST(ClipSegment, CutsAlongTheLineInFloatingPoint) {
  // The box 0 <= x <= 100, 0 <= y <= 50 (given with top above bottom).
  const Rect box(0, 50, 100, 0);
  const double kInf = std::numeric_limits<double>::infinity();
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    PointF a, b;
    bool kept;
    PointF ca, cb;
  } cases[] = {
      {{10, 10}, {90, 40}, true, {10, 10}, {90, 40}},          // inside: unchanged
      {{50, 25}, {1e20, 25 + 0.5e20}, true, {50, 25}, {100, 50}},  // leaves through the corner
      {{-1e300, 20}, {1e300, 20}, true, {0, 20}, {100, 20}},   // both ends far away
      {{50, 10}, {50 + 4e18, 10 + 1e18}, true, {50, 10}, {100, 22.5}},
      {{-10, -10}, {-5, 60}, false, {-10, -10}, {-5, 60}},     // passes by
      {{20, kInf}, {20, -kInf}, true, {20, 50}, {20, 0}},      // infinities as very large
      {{20, kNaN}, {30, 10}, false, {20, kNaN}, {30, 10}},
  };
  for (const auto& c : cases) {
    PointF a = c.a, b = c.b;
    EXPECT_EQ(ClipSegment(a, b, box), c.kept) << c.b.x << "," << c.b.y;
    if (!c.kept) continue;
    EXPECT_NEAR(a.x, c.ca.x, 1e-9) << c.b.x;
    EXPECT_NEAR(a.y, c.ca.y, 1e-9) << c.b.x;
    EXPECT_NEAR(b.x, c.cb.x, 1e-9) << c.b.x;
    EXPECT_NEAR(b.y, c.cb.y, 1e-9) << c.b.x;
  }
}

TEST(ClipPolygon, KeepsThePartInsideTheBox) {
  const Rect box(0, 0, 100, 50);
  // A rectangle from x 20 to 80 whose top lies far above: cut at y 50.
  const std::vector<PointF> tall = {{20, 10}, {20, 1e30}, {80, 1e30}, {80, 10}};
  EXPECT_EQ(ClipPolygon(tall, box), (std::vector<PointF>{{20, 10}, {20, 50}, {80, 50}, {80, 10}}));
  // A triangle over the right edge: (90, 10), (110, 10), (90, 30) keeps
  // (90, 10), (100, 10), (100, 20), (90, 30).
  const std::vector<PointF> corner = {{90, 10}, {110, 10}, {90, 30}};
  EXPECT_EQ(ClipPolygon(corner, box), (std::vector<PointF>{{90, 10}, {100, 10}, {100, 20}, {90, 30}}));
  EXPECT_TRUE(ClipPolygon(std::vector<PointF>{{200, 10}, {300, 10}, {250, 30}}, box).empty());
  EXPECT_TRUE(ClipPolygon(std::vector<PointF>{{10, 10}, {std::nan(""), 10}, {20, 30}}, box).empty());
}

}  // namespace
}  // namespace draw
