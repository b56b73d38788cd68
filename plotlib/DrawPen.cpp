#include "plotlib/DrawPen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/draw/FarClip.h"
#include "platform/serial/Archive.h"
#include "plotlib/PlotUtil.h"
#include "plotlib/Vis2.h"
#include "plotlib/Vis2Graph.h"

using draw::MulDiv;

IMPLEMENT_SERIAL(DrawPen, DrawTool, 0)

const char* const DrawPen::kStyleNames[7] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Null", "User Defined"};

DrawPen::DrawPen() : DrawTool("<Unknown>") {
  m_pattern[0] = 30000;
  m_printer = 2;
}

DrawPen::DrawPen(const char* name, int style, int width, draw::COLORREF screen, draw::COLORREF print,
                 const int* pattern)
    : DrawTool(name), m_screen(screen), m_print(print), m_width(width) {
  m_printer = 2;
  Style(style);
  if (style == kUserDefined && pattern) Pattern(pattern);
}

DrawPen::DrawPen(const DrawPen& other)
    : DrawTool(other),
      m_screen(other.m_screen),
      m_print(other.m_print),
      m_style(other.m_style),
      m_width(other.m_width),
      m_pattern(other.m_pattern) {}

DrawPen& DrawPen::operator=(const DrawPen& other) {
  if (this == &other) return *this;
  m_pen.reset();
  DrawTool::operator=(other);
  m_screen = other.m_screen;
  m_print = other.m_print;
  m_style = other.m_style;
  m_width = other.m_width;
  m_pattern = other.m_pattern;
  m_drawn = m_index = 0;
  return *this;
}

DrawPen::~DrawPen() = default;

std::unique_ptr<DrawTool> DrawPen::ACopy() const { return std::make_unique<DrawPen>(*this); }

void DrawPen::Assign(const DrawTool& other) {
  if (const auto* pen = dynamic_cast<const DrawPen*>(&other)) *this = *pen;
  else DrawTool::Assign(other);
}

void DrawPen::Style(int style) {
  m_pattern.fill(0);
  switch (style) {
    case kSolid: m_pattern[0] = 32000; break;
    case kDash: m_pattern[0] = 15, m_pattern[1] = 5; break;
    case kDot: m_pattern[0] = 2, m_pattern[1] = 2; break;
    case kDashDot: m_pattern = {15, 5, 5, 5}; break;
    case kDashDotDot: m_pattern = {15, 5, 5, 5, 5, 5}; break;
    case kNull: case kUserDefined: break;
    default:
      style = kSolid;
      m_pattern[0] = 32000;
      break;
  }
  m_style = style;
  m_drawn = m_index = 0;
  m_pen.reset();
}

void DrawPen::Pattern(const int* pattern) {
  if (pattern) std::copy(pattern, pattern + kPatternSize, m_pattern.begin());
}

int DrawPen::UnitsPerInch() const {
  const int u = m_dc->GetDeviceCaps(draw::LOGPIXELSX);
  draw::Size s(u, u);
  m_dc->DPtoLP(&s);
  return s.cx;
}

// w = width (0.1 mm) at the zoom, in logical units; a visible width never
// rounds to nothing.
void DrawPen::OpenOn(draw::DC* dc, int scale) {
  DrawTool::OpenOn(dc, scale);
  if (!dc) return;
  int w = MulDiv(MulDiv(m_width, scale, 254), UnitsPerInch(), 1000);
  if (w <= 0 && m_width > 0) w = 1;
  m_pen = std::make_unique<draw::Pen>(draw::PS_SOLID, w, Color());
  m_drawn = m_index = 0;
}

void DrawPen::Close() {
  m_pen.reset();
  DrawTool::Close();
}

namespace {

bool IsNear(const draw::Point& p) { return draw::IsNear({static_cast<double>(p.x), static_cast<double>(p.y)}); }

}  // namespace

// A point far outside the page never reaches the context: a line from it
// is cut first.
void DrawPen::MoveTo(int x, int y) {
  if (!m_dc) return;
  m_last = draw::Point(x, y);
  if (IsNear(m_last)) m_dc->MoveTo(x, y);
}

int DrawPen::Length(int dx, int dy) {
  const int a = std::abs(dx), b = std::abs(dy);
  const int m = std::max(a, b);
  if (m != 0 && 2 * std::min(a, b) > m) return MulDiv(m, 13, 10);
  return m;
}

// The line is cut into pieces of the pattern: the first piece finishes the
// entry the previous line left (entry plus width, less what was drawn);
// then dashes are the entry less one unit and gaps the entry plus twice
// the width, all scaled by k = logical units per inch at the zoom / 254.
void DrawPen::LineTo(int x, int y) {
  if (!m_dc || !m_pen) return;
  const draw::Point target(x, y);
  // A line with an end far outside the page is cut to the far clip box in
  // floating point, so that no length below can overflow; the next line
  // starts from the end as given.
  if (!IsNear(m_last) || !IsNear(target)) {
    draw::PointF a{static_cast<double>(m_last.x), static_cast<double>(m_last.y)};
    draw::PointF b{static_cast<double>(x), static_cast<double>(y)};
    if (draw::ClipSegment(a, b, draw::FarClipBox(*m_dc)) && draw::IsNear(a) && draw::IsNear(b)) {
      m_last = draw::Point(TruncToInt(a.x), TruncToInt(a.y));
      LineTo(TruncToInt(b.x), TruncToInt(b.y));
    }
    m_last = target;
    return;
  }
  const draw::Pen* old = m_dc->SelectObject(m_pen.get());
  const int unitsPerInch = UnitsPerInch();
  int k = MulDiv(unitsPerInch, m_scale, 1000);
  if (k == 0 && unitsPerInch > 0) k = 1;
  const draw::Point end(x, y);
  if (m_pattern[0] <= 0) {
    m_dc->MoveTo(end);
    m_last = end;
    m_dc->SelectObject(old);
    return;
  }

  draw::Point p = m_last;
  m_dc->MoveTo(p);
  int d = Length(x - p.x, y - p.y);
  int f = MulDiv(m_pattern[m_index] + m_width, k, 254) - m_drawn - 1;
  // Pieces of less than a unit make no headway; a pattern made only of
  // such pieces (a very small zoom) would never reach the end.
  int stalled = 0;
  while (d > 0) {
    const bool drawing = m_index % 2 == 0;
    if (d <= f) {
      if (drawing) m_dc->LineTo(end);
      else m_dc->MoveTo(end);
      m_drawn += d;
      m_last = end;
      break;
    }
    const draw::Point q(p.x + MulDiv(x - p.x, f, d), p.y + MulDiv(y - p.y, f, d));
    if (drawing) m_dc->LineTo(q);
    else m_dc->MoveTo(q);
    if (++m_index >= kPatternSize || m_pattern[m_index] <= 0) m_index = 0;
    f = m_index % 2 ? MulDiv(m_pattern[m_index] + 2 * m_width, k, 254) : MulDiv(m_pattern[m_index], k, 254) - 1;
    const int rest = Length(x - q.x, y - q.y);
    p = q;
    m_last = q;
    m_drawn = 0;
    stalled = rest < d ? 0 : stalled + 1;
    d = rest;
    if (stalled > kPatternSize) {
      m_dc->LineTo(end);
      m_last = end;
      break;
    }
  }
  m_dc->SelectObject(old);
}

void DrawPen::Rect(const draw::Rect& rect) {
  if (!m_dc) return;
  MoveTo(rect.left, rect.top);
  LineTo(rect.left, rect.bottom);
  LineTo(rect.right, rect.bottom);
  LineTo(rect.right, rect.top);
  LineTo(rect.left, rect.top);
}

void DrawPen::Ellipse(const draw::Rect& rect) {
  if (!m_dc || !m_pen) return;
  const draw::Pen* old = m_dc->SelectObject(m_pen.get());
  const int m = (rect.top + rect.bottom) / 2;
  m_dc->Arc(rect, draw::Point(rect.right, m), draw::Point(rect.left, m));
  m_dc->Arc(rect, draw::Point(rect.left, m), draw::Point(rect.right, m));
  m_dc->SelectObject(old);
}

void DrawPen::MoveTo(Vis2* element, double x, double y) {
  m_lastX = x;
  m_lastY = y;
  if (!element) return;
  const draw::Point p = element->F2L(x, y);
  MoveTo(p.x, p.y);
}

void DrawPen::LineTo(Vis2* element, double x, double y) {
  const auto* graph = element ? dynamic_cast<const Vis2Graph*>(element->GetParentClass(Vis2::kClassGraph)) : nullptr;
  if (!graph) return;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  graph->GetFloatRect(xmin, ymin, xmax, ymax);
  double x0 = m_lastX, y0 = m_lastY, x1 = x, y1 = y;
  if (Clip(x0, y0, x1, y1, xmin, ymin, xmax, ymax)) {
    const draw::Point start = element->F2L(x0, y0);
    MoveTo(start.x, start.y);
    const draw::Point stop = element->F2L(x1, y1);
    LineTo(stop.x, stop.y);
  }
  m_lastX = x;
  m_lastY = y;
}

// The start moves in along the segment by t, the end back by u; the y
// tests set the fraction, the x tests only raise it.  Every division is
// reached only when its two ends differ.
int DrawPen::Clip(double& x0, double& y0, double& x1, double& y1, double xmin, double ymin, double xmax,
                  double ymax) {
  double t = 0;
  if (ymax <= y0) {
    if (ymax <= y1) return 0;
    t = (ymax - y0) / (y1 - y0);
  }
  if (ymin >= y0) {
    if (ymin >= y1) return 0;
    t = (ymin - y0) / (y1 - y0);
  }
  if (xmax <= x0) {
    if (xmax <= x1) return 0;
    t = std::max(t, (xmax - x0) / (x1 - x0));
  }
  if (xmin >= x0) {
    if (xmin >= x1) return 0;
    t = std::max(t, (xmin - x0) / (x1 - x0));
  }
  const double sx = (1 - t) * x0 + t * x1;
  const double sy = t * y1 + (1 - t) * y0;

  double u = 0;
  if (ymax <= y1) {
    if (ymax <= sy) return 0;
    u = -(ymax - y1) / (y1 - sy);
  }
  if (ymin >= y1) {
    if (ymin >= sy) return 0;
    u = -(ymin - y1) / (y1 - sy);
  }
  if (xmax <= x1) {
    if (xmax <= sx) return 0;
    u = std::max(u, -(xmax - x1) / (x1 - sx));
  }
  if (xmin >= x1) {
    if (xmin >= sx) return 0;
    u = std::max(u, -(xmin - x1) / (x1 - sx));
  }
  x0 = sx;
  y0 = sy;
  x1 = (1 - u) * x1 + u * sx;
  y1 = (1 - u) * y1 + u * sy;
  return 1;
}

void DrawPen::Serialize(serial::Archive& ar) {
  DrawTool::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_screen << m_print << static_cast<std::int32_t>(m_style) << static_cast<std::int32_t>(m_width);
    for (const int entry : m_pattern) ar << static_cast<std::int32_t>(entry);
  } else {
    std::int32_t style = 0, width = 0;
    ar >> m_screen >> m_print >> style >> width;
    for (int& entry : m_pattern) {
      std::int32_t v = 0;
      ar >> v;
      entry = v;
    }
    m_style = style;
    m_width = width;
    m_printer = 2;
    m_drawn = m_index = 0;
    m_pen.reset();
  }
}
