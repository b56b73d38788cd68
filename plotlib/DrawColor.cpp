/*
 * A fill tool with separate screen and printer colours. OpenOn makes a brush in the colour of the
 * current mode. Close, SetPrinter, a colour change, assignment and loading drop it. Every fill is
 * skipped without a context or brush. Fills draw through FillWith, which selects a null pen and
 * the brush and then puts the previous ones back. The graph polygon converts data values to
 * logical points and clips them first when any lies far off.
 */
#include "plotlib/DrawColor.h"

#include <utility>
#include <vector>

#include "platform/draw/Pen.h"
#include "platform/serial/Archive.h"
#include "plotlib/GraphPoint.h"
#include "plotlib/PlotUtil.h"
#include "plotlib/Vis2.h"

IMPLEMENT_SERIAL(DrawColor, DrawTool, 0)

DrawColor::DrawColor(const char* name, draw::COLORREF screen, draw::COLORREF print)
    : DrawTool(name), m_screen(screen), m_print(print) {}

// The brush is not copied: a copy has none until it is opened.
DrawColor::DrawColor(const DrawColor& other) : DrawTool(other), m_screen(other.m_screen), m_print(other.m_print) {}

DrawColor& DrawColor::operator=(const DrawColor& other) {
  if (this != &other) {
    DrawTool::operator=(other);
    m_screen = other.m_screen;
    m_print = other.m_print;
    // The brush was made in the old colour, so it is dropped. Fills do nothing until the next
    // OpenOn.
    m_brush.reset();
  }
  return *this;
}

DrawColor::~DrawColor() = default;

std::unique_ptr<DrawTool> DrawColor::ACopy() const { return std::make_unique<DrawColor>(*this); }

void DrawColor::Assign(const DrawTool& other) {
  // Only another DrawColor copies the colours; any other tool passes only through the base.
  if (const auto* color = dynamic_cast<const DrawColor*>(&other)) *this = *color;
  else DrawTool::Assign(other);
}

void DrawColor::OpenOn(draw::DC* dc, int scale) {
  DrawTool::OpenOn(dc, scale);
  m_brush = std::make_unique<draw::Brush>(GetColor());
}

void DrawColor::Close() {
  m_brush.reset();
  DrawTool::Close();
}

int DrawColor::SetPrinter(int mode) {
  m_brush.reset();
  return DrawTool::SetPrinter(mode);
}

void DrawColor::SetColor(draw::COLORREF color) {
  // Setting the same colour keeps the open brush. A different one drops it, so fills stop until
  // reopened.
  if (color == GetColor()) return;
  m_brush.reset();
  (m_printer ? m_print : m_screen) = color;
}

template <class Fill>
void DrawColor::FillWith(const draw::Pen* nullPen, Fill fill) {
  const draw::Pen* oldPen = m_dc->SelectObject(nullPen);
  const draw::Brush* oldBrush = m_dc->SelectObject(m_brush.get());
  fill();
  // Pen and brush are restored after the fill, so the caller's context is as before.
  m_dc->SelectObject(oldPen);
  m_dc->SelectObject(oldBrush);
}

namespace {

const draw::Pen kNullPen(draw::PS_NULL, 0, 0);

// The stock null pen is used only by the counted PolyPolygon; the other fills use kNullPen.
const draw::Pen* StockNullPen() { return static_cast<const draw::Pen*>(draw::GetStockObject(draw::NULL_PEN)); }

}  // namespace

void DrawColor::Rect(const draw::Rect& rect) {
  if (!m_dc || !m_brush) return;
  FillWith(&kNullPen, [&] {
    // Right and bottom grow by one logical unit, so the filled area includes those edges.
    m_dc->FillRect(draw::Rect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), *m_brush);
  });
}

namespace {

// The rectangle through device units: the larger y and the right x grow by
// one pixel, so a filled shape covers its right and bottom edges.
draw::Rect CoverEdges(const draw::DC& dc, const draw::Rect& rect) {
  draw::Point corners[2] = {rect.TopLeft(), rect.BottomRight()};
  dc.LPtoDP(corners, 2);
  // Logical y may grow either way on the device. The swap makes corners[1] the lower device point
  // before it grows by a pixel.
  if (corners[0].y > corners[1].y) std::swap(corners[0].y, corners[1].y);
  corners[1].y += 1;
  corners[1].x += 1;
  dc.DPtoLP(corners, 2);
  return draw::Rect(corners[0], corners[1]);
}

}  // namespace

void DrawColor::Ellipse(const draw::Rect& rect) {
  if (!m_dc || !m_brush) return;
  const draw::Rect r = CoverEdges(*m_dc, rect);
  FillWith(&kNullPen, [&] { m_dc->Ellipse(r); });
}

void DrawColor::RoundRect(const draw::Rect& rect, const draw::Size& corner) {
  if (!m_dc || !m_brush) return;
  const draw::Rect r = CoverEdges(*m_dc, rect);
  FillWith(&kNullPen, [&] { m_dc->RoundRect(r, draw::Point(corner.cx, corner.cy)); });
}

void DrawColor::Polygon(const draw::Point* points, int n) {
  if (!m_dc || !m_brush || n <= 0) return;
  FillWith(&kNullPen, [&] { m_dc->Polygon(points, n); });
}

void DrawColor::PolyPolygon(const draw::Point* points, const int* counts, int polygons) {
  if (!m_dc || !m_brush || polygons <= 0) return;
  FillWith(StockNullPen(), [&] { m_dc->PolyPolygon(points, counts, polygons); });
}

std::vector<int> DrawColor::ClosedPolygons(std::span<const draw::Point> points) {
  std::vector<int> counts;
  std::size_t start = 0;
  while (start < points.size()) {
    bool seenOther = false;
    std::size_t i = start + 1;
    for (; i < points.size(); ++i) {
      // A polygon closes at the next point equal to its first, but only after a different point
      // was seen, so repeated first points do not close it. A, B, A, C, D, C, E gives counts 3 and
      // 3, and E is dropped.
      if (points[i] == points[start] && seenOther) break;
      if (points[i] != points[start]) seenOther = true;
    }
    if (i >= points.size()) break;
    counts.push_back(static_cast<int>(i - start + 1));
    start = i + 1;
  }
  return counts;
}

void DrawColor::PolyPolygon(const draw::Point* points, int n) {
  if (!m_dc || !m_brush || n <= 0) return;
  const std::vector<int> counts = ClosedPolygons(std::span(points, static_cast<std::size_t>(n)));
  // With no closed polygon the count list is empty and the counted overload draws nothing.
  PolyPolygon(points, counts.data(), static_cast<int>(counts.size()));
}

void DrawColor::Polygon(Vis2* element, const double* x, const double* y, int n) {
  if (!element || n <= 0 || !element->GetParentClass(Vis2::kClassGraph)) return;
  std::vector<draw::Point> points;
  points.reserve(static_cast<std::size_t>(n));
  // Rounded logical points through the element's data-to-logical mapping. These are drawn unless
  // clipping replaces them.
  for (int i = 0; i < n; ++i) points.push_back(element->F2L(x[i], y[i]));
  // A point far outside the page: the polygon is cut before it is rounded.
  std::vector<draw::PointF> exact;
  bool far = false;
  for (int i = 0; i < n && m_dc; ++i) {
    draw::PointF p;
    // A point without an exact position stops the loop. The list is then short, and the rounded
    // points are drawn unclipped.
    if (!ExactLogical(element, x[i], y[i], p)) break;
    exact.push_back(p);
    far = far || !draw::IsNear(p);
  }
  if (far && exact.size() == static_cast<std::size_t>(n)) {
    points.clear();
    for (const draw::PointF& p : draw::ClipPolygon(exact, draw::FarClipBox(*m_dc)))
      points.emplace_back(TruncToInt(p.x), TruncToInt(p.y));
    // A polygon clipped away entirely is not drawn.
    if (points.empty()) return;
  }
  // Without a context this draws nothing, since the plain Polygon checks it.
  Polygon(points.data(), static_cast<int>(points.size()));
}

void DrawColor::Serialize(serial::Archive& ar) {
  DrawTool::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_screen << m_print << static_cast<std::int32_t>(m_printer);
  } else {
    std::int32_t mode = 0;
    ar >> m_screen >> m_print >> mode;
    // A loaded tool has no brush until opened in the loaded mode.
    m_printer = mode;
    m_brush.reset();
  }
}
