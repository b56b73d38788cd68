#include "plotlib/Vis2Pol.h"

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

void Vis2Pol::OnDraw() {
  const int n = static_cast<int>(NPoints());
  if (!Ready() || n <= 0) return;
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
