#include "plotlib/Vis2Pol.h"

#include <cmath>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "platform/serial/Archive.h"
#include "plotlib/DrawColor.h"
#include "plotlib/DrawPen.h"
#include "plotlib/PlotUtil.h"

IMPLEMENT_SERIAL(Vis2Pol, Vis2, 0)

Vis2Pol::Vis2Pol(Vis2* parent, int pen, int colour) : Vis2(parent), m_pen(pen), m_colour(colour) {}

void Vis2Pol::Serialize(serial::Archive& ar) {
  Vis2::Serialize(ar);
  SerializeInts(ar, {&m_pen, &m_colour});
}

namespace {

draw::Point Rounded(const draw::PointF& p) { return draw::Point(TruncToInt(p.x), TruncToInt(p.y)); }

// The point counts of the closed rings of the points: DrawColor's rule on
// stand-ins that are equal exactly where the unrounded points are (none
// when a point holds no number).
std::vector<int> ClosedRings(const std::vector<draw::PointF>& points) {
  std::map<std::pair<double, double>, int> ids;
  std::vector<draw::Point> keys;
  for (const draw::PointF& p : points) {
    if (std::isnan(p.x) || std::isnan(p.y)) return {};
    const int id = ids.try_emplace({p.x, p.y}, static_cast<int>(ids.size())).first->second;
    keys.emplace_back(id, 0);
  }
  return DrawColor::ClosedPolygons(keys);
}

// The rings, each cut to the box and closed again, filled.
void FillCut(DrawColor& colour, const std::vector<draw::PointF>& points, const draw::Rect& box) {
  std::vector<draw::Point> cut;
  std::vector<int> counts;
  std::size_t start = 0;
  for (const int count : ClosedRings(points)) {
    const std::span<const draw::PointF> ring(points.data() + start, static_cast<std::size_t>(count));
    start += static_cast<std::size_t>(count);
    const std::vector<draw::PointF> kept = draw::ClipPolygon(ring, box);
    if (kept.empty()) continue;
    for (const draw::PointF& p : kept) cut.push_back(Rounded(p));
    cut.push_back(Rounded(kept.front()));
    counts.push_back(static_cast<int>(kept.size()) + 1);
  }
  if (!counts.empty()) colour.PolyPolygon(cut.data(), counts.data(), static_cast<int>(counts.size()));
}

// Each line cut to the box; the pattern runs on through the moves.
void LineCut(DrawPen& pen, const std::vector<draw::PointF>& points, const draw::Rect& box) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    draw::PointF a = points[i - 1], b = points[i];
    if (!draw::ClipSegment(a, b, box)) continue;
    const draw::Point from = Rounded(a), to = Rounded(b);
    pen.MoveTo(from.x, from.y);
    pen.LineTo(to.x, to.y);
  }
}

}  // namespace

void Vis2Pol::OnDraw() {
  const int n = static_cast<int>(NPoints());
  if (!Ready() || n <= 0) return;
  // Unrounded, when one point lies far outside the page.
  std::vector<draw::PointF> exact;
  bool far = false;
  for (int i = 0; i < n; ++i) {
    draw::PointF p;
    if (!LogPointD(i, p)) break;
    exact.push_back(p);
    far = far || !draw::IsNear(p);
  }
  if (far && exact.size() == static_cast<std::size_t>(n) && DC()) {
    const draw::Rect box = draw::FarClipBox(*DC());
    if (m_colour != -1)
      if (DrawColor* colour = Color(m_colour)) FillCut(*colour, exact, box);
    if (m_pen != -1)
      if (DrawPen* pen = Pen(m_pen)) LineCut(*pen, exact, box);
    return;
  }
  std::vector<draw::Point> points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) points.push_back(LogPoint(i));
  if (m_colour != -1)
    if (DrawColor* colour = Color(m_colour)) colour->PolyPolygon(points.data(), n);
  if (m_pen != -1) {
    if (DrawPen* pen = Pen(m_pen)) {
      pen->MoveTo(points[0].x, points[0].y);
      for (const draw::Point& p : points) pen->LineTo(p.x, p.y);
    }
  }
}
