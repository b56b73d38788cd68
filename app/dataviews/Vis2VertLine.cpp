/*
 * Draws a graph's position marker straight onto a device context. It is a dash-dot vertical line
 * at m_x spanning the enclosing graph's world y range, plus a horizontal one at m_y spanning its x
 * range unless m_y is kNone. Both draw methods read the range from the nearest Vis2Graph ancestor
 * and draw nothing without one. The Move methods store the value, draw at once on a client context
 * of the window and then invalidate it. OnDraw prefers the drawing pass's context, and PrintLines
 * takes the one it is given.
 */
#include "app/dataviews/Vis2VertLine.h"

#include <cmath>
#include <memory>

#include "platform/draw/Pen.h"
#include "plotlib/DrawingWindow.h"
#include "plotlib/Mapping.h"
#include "plotlib/Vis2Graph.h"

namespace {

Vis2Graph* EnclosingGraph(const Vis2* element) {
  return dynamic_cast<Vis2Graph*>(element->GetParentClass(Vis2::kClassGraph));
}

}  // namespace

Vis2VertLine::Vis2VertLine() = default;

Vis2VertLine::Vis2VertLine(double x) : m_x(x) {
  // A new element has no parent yet, so this only stores the value.
  MoveFirstLine(x, 0);
}

Vis2VertLine::Vis2VertLine(double x, double y) : m_x(x), m_y(y) { MoveFirstLine(x, 0); }

Vis2VertLine::~Vis2VertLine() = default;

void Vis2VertLine::DrawSegment(draw::DC* dc, double x0, double y0, double x1, double y1) {
  const Mapping* map = Map();
  // Nothing is drawn without a context or a mapping, and the previous pen is selected back after
  // the line.
  if (dc == nullptr || map == nullptr) return;
  draw::Point from = F2R(x0, y0), to = F2R(x1, y1);
  if (dc->IsPrinting() || dc == DC()) {
    from = map->ToLogical(from);
    to = map->ToLogical(to);
  } else {
    from = map->ToDevice(from);
    to = map->ToDevice(to);
  }
  const draw::Pen pen(draw::PS_DASHDOT, 1, 0x000000);
  const draw::Pen* old = dc->SelectObject(&pen);
  dc->MoveTo(from.x, from.y);
  dc->LineTo(to.x, to.y);
  dc->SelectObject(old);
}

void Vis2VertLine::DrawFirstLine(draw::DC* dc, int mode) {
  Vis2Graph* graph = EnclosingGraph(this);
  if (graph == nullptr) return;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  // Modes 1 and 2 change m_x itself: with a graph range of 0 to 500, mode 2 leaves m_x at 500 for
  // later draws.
  if (mode == 1) m_x = xMin;
  else if (mode == 2) m_x = xMax;
  DrawSegment(dc, m_x, yMin, m_x, yMax);
  // Set only when a graph was found; without one the method returns before this.
  m_drawn = 1;
}

void Vis2VertLine::DrawSecondLine(draw::DC* dc, int mode) {
  // Only positive infinity, which is kNone, skips drawing, and this check comes before the graph
  // lookup.
  if (std::isinf(m_y) && m_y > 0) return;
  Vis2Graph* graph = EnclosingGraph(this);
  if (graph == nullptr) return;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  if (mode == 1) m_y = yMin;
  else if (mode == 2) m_y = yMax;
  DrawSegment(dc, xMin, m_y, xMax, m_y);
}

void InvalidateWholeWindow(const Vis2& element) {
  DrawingWindow* window = element.Window();
  if (window == nullptr) return;
  // A rectangle past any client area stands for the whole window.
  constexpr int kAll = 1 << 28;
  window->InvalidateRect(draw::Rect(-kAll, -kAll, kAll, kAll), true);
}

void Vis2VertLine::MoveFirstLine(double x, int mode) {
  m_x = x;
  DrawingWindow* window = Window();
  if (window == nullptr) return;
  const std::unique_ptr<draw::DC> dc = window->GetClientDC();
  DrawFirstLine(dc.get(), mode);
  InvalidateWholeWindow(*this);
}

void Vis2VertLine::MoveSecondLine(double y, int mode) {
  m_y = y;
  DrawingWindow* window = Window();
  if (window == nullptr) return;
  const std::unique_ptr<draw::DC> dc = window->GetClientDC();
  DrawSecondLine(dc.get(), mode);
  InvalidateWholeWindow(*this);
}

void Vis2VertLine::PrintLines(draw::DC* dc) {
  DrawFirstLine(dc, 0);
  DrawSecondLine(dc, 0);
}

// While the window repaints, the drawing pass's context is the window's
// client area (with the scroll offset in its viewport): the lines go there,
// in logical coordinates, so that they show.
void Vis2VertLine::OnDraw() {
  DrawingWindow* window = Window();
  if (window == nullptr) return;
  if (draw::DC* pass = DC()) {
    DrawFirstLine(pass, 0);
    DrawSecondLine(pass, 0);
    return;
  }
  const std::unique_ptr<draw::DC> dc = window->GetClientDC();
  DrawFirstLine(dc.get(), 0);
  DrawSecondLine(dc.get(), 0);
}
