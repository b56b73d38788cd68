#include "platform/draw/FarClip.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/DC.h"

namespace draw {

bool IsNear(const PointF& p) { return std::fabs(p.x) <= kFarCoordinate && std::fabs(p.y) <= kFarCoordinate; }

namespace {

// Infinities become magnitudes that still leave room for the arithmetic
// of clipping.
constexpr double kHuge = 1e300;

PointF Bounded(const PointF& p) { return {std::clamp(p.x, -kHuge, kHuge), std::clamp(p.y, -kHuge, kHuge)}; }

bool IsNumber(const PointF& p) { return !std::isnan(p.x) && !std::isnan(p.y); }

struct Box {
  double left, top, right, bottom;  // left <= right, top <= bottom
};

Box Ordered(const Rect& r) {
  return {static_cast<double>(std::min(r.left, r.right)), static_cast<double>(std::min(r.top, r.bottom)),
          static_cast<double>(std::max(r.left, r.right)), static_cast<double>(std::max(r.top, r.bottom))};
}

// The point of the line through p and q (whose x differ) at x = at, and
// likewise at y = at: reckoned from the end nearer to it, so that an end
// far away costs no precision near the box.
PointF AtX(const PointF& p, const PointF& q, double at) {
  const PointF& base = std::fabs(p.x - at) <= std::fabs(q.x - at) ? p : q;
  return {at, base.y + (at - base.x) / (q.x - p.x) * (q.y - p.y)};
}

PointF AtY(const PointF& p, const PointF& q, double at) {
  const PointF& base = std::fabs(p.y - at) <= std::fabs(q.y - at) ? p : q;
  return {base.x + (at - base.y) / (q.y - p.y) * (q.x - p.x), at};
}

enum : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

unsigned OutCode(const PointF& p, const Box& box) {
  return (p.x < box.left ? kLeft : p.x > box.right ? kRight : 0u) |
         (p.y < box.top ? kTop : p.y > box.bottom ? kBottom : 0u);
}

}  // namespace

// Cohen and Sutherland: an end outside is moved along the line onto the
// edge it lies beyond, until both are inside or both beyond one edge.
// Each end needs at most two moves; what rounding leaves outside after
// them is held at the box.
bool ClipSegment(PointF& a, PointF& b, const Rect& rect) {
  if (!IsNumber(a) || !IsNumber(b)) return false;
  PointF s = Bounded(a), e = Bounded(b);
  const Box box = Ordered(rect);
  for (int move = 0;; ++move) {
    const unsigned cs = OutCode(s, box), ce = OutCode(e, box);
    if ((cs | ce) == 0) break;
    if (cs & ce) return false;
    if (move == 4) break;
    PointF& out = cs ? s : e;
    const unsigned code = cs ? cs : ce;
    if (code & kLeft) out = AtX(s, e, box.left);
    else if (code & kRight) out = AtX(s, e, box.right);
    else if (code & kTop) out = AtY(s, e, box.top);
    else out = AtY(s, e, box.bottom);
  }
  const auto held = [&](const PointF& p) {
    return PointF{std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
  };
  a = held(s);
  b = held(e);
  return true;
}

// Sutherland and Hodgman: the polygon is cut by each edge's half-plane in
// turn.
std::vector<PointF> ClipPolygon(std::span<const PointF> ring, const Rect& rect) {
  std::vector<PointF> points;
  for (const PointF& p : ring) {
    if (!IsNumber(p)) return {};
    points.push_back(Bounded(p));
  }
  const Box box = Ordered(rect);
  // Each edge: the coordinate it bounds (x or y), its value, and whether
  // the inside lies above it.
  const struct {
    bool x;
    double at;
    bool above;
  } edges[] = {{true, box.left, true}, {true, box.right, false}, {false, box.top, true}, {false, box.bottom, false}};
  for (const auto& edge : edges) {
    if (points.empty()) break;
    const auto coordinate = [&](const PointF& p) { return edge.x ? p.x : p.y; };
    const auto inside = [&](const PointF& p) { return edge.above ? coordinate(p) >= edge.at : coordinate(p) <= edge.at; };
    const auto crossing = [&](const PointF& p, const PointF& q) { return edge.x ? AtX(p, q, edge.at) : AtY(p, q, edge.at); };
    std::vector<PointF> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const PointF& current = points[i];
      const PointF& previous = points[(i + points.size() - 1) % points.size()];
      if (inside(current)) {
        if (!inside(previous)) kept.push_back(crossing(previous, current));
        kept.push_back(current);
      } else if (inside(previous)) {
        kept.push_back(crossing(previous, current));
      }
    }
    points = std::move(kept);
  }
  return points;
}

Rect FarClipBox(const DC& dc) {
  Rect box;
  dc.GetClipBox(&box);
  box.InflateRect(std::max(box.Width(), 1), std::max(box.Height(), 1));
  return box;
}

}  // namespace draw
