/*
 * Draws a rectangle, an ellipse or a centred symbol from an origin (lower left) and a size,
 * hit-tests it, and moves or resizes it with the mouse. Moving runs StartDrag(point), DragTo,
 * EndDrag(). Resizing runs StartDrag(cpt), Drag, EndDrag(cpt). Both keep an outline in device
 * coordinates in m_dragRect; every change erases the old outline with DrawDrag, alters it and
 * draws it again. The end converts back to logical coordinates and stores an origin relative to
 * the parent.
 */
#include "plotlib/Vis2Rect.h"

#include <cstdlib>

#include "platform/draw/Pen.h"
#include "platform/serial/Archive.h"
#include "plotlib/PlotUtil.h"
#include "plotlib/DrawColor.h"
#include "plotlib/DrawPen.h"
#include "plotlib/DrawSymbolTable.h"
#include "plotlib/DrawingWindow.h"
#include "plotlib/Mapping.h"

IMPLEMENT_SERIAL(Vis2Rect, Vis2, 0)

Vis2Rect::Vis2Rect(Vis2RectType shape) : m_shape(shape) {}

// For left 10, top 40, right 4, bottom 20 the origin is (4, 20) and the size is (7, 21).
Vis2Rect::Vis2Rect(const draw::Rect& r, int pen, int colour, Vis2RectType shape, int symbol)
    : Vis2(nullptr, draw::Point(std::min(r.left, r.right), std::min(r.top, r.bottom))),
      m_shape(shape),
      m_size(std::abs(r.right - r.left) + 1, std::abs(r.bottom - r.top) + 1),
      m_pen(pen),
      m_colour(colour),
      m_symbol(symbol) {}

Vis2Rect::~Vis2Rect() = default;

void Vis2Rect::Serialize(serial::Archive& ar) {
  Vis2::Serialize(ar);
  SerializeInts(ar, {&m_size.cx, &m_size.cy, &m_pen, &m_colour});
}

void Vis2Rect::SetSize(const draw::Size& size) {
  // An unchanged size returns early, so the parent gets no notice.
  if (size == m_size) return;
  m_size = size;
  OnResize();
}

void Vis2Rect::OnResize() {
  if (Vis2* parent = GetParent()) parent->OnNotify(this, 1);
}

draw::Point Vis2Rect::Cpt(int i) {
  const draw::Point o = AbsOrigin();
  // Top is bottom plus height, so logical y grows upward from the origin.
  const int left = o.x, bottom = o.y, right = left + m_size.cx, top = bottom + m_size.cy;
  // The midpoints round up: left 0 and right 5 give centre 3.
  const int centre = (left + right + 1) / 2, middle = (bottom + top + 1) / 2;
  switch (i) {
    case 0: return {left, top};
    case 1: return {left, middle};
    case 2: return {left, bottom};
    case 3: return {centre, bottom};
    case 4: return {right, bottom};
    case 5: return {right, middle};
    case 6: return {right, top};
    case 7: return {centre, top};
    default: return {-3, -3};
  }
}

void Vis2Rect::DrawRect() {
  if (!Ready()) return;
  const draw::Rect r = Map()->ToLogical(AbsRect());
  if (m_symbol < 0) {
    // The fill is drawn before the frame, so the pen's outline lies over it.
    if (DrawColor* color = m_colour >= 0 ? Color(m_colour) : nullptr) {
      if (m_shape == kEllipse) color->Ellipse(r);
      else if (m_shape == kRectangle) color->Rect(r);
    }
    if (DrawPen* pen = m_pen >= 0 ? Pen(m_pen) : nullptr) {
      if (m_shape == kEllipse) pen->Ellipse(r);
      else if (m_shape == kRectangle) pen->Rect(r);
    }
  } else if (DrawSymbol* symbol = Symbol(m_symbol)) {
    // A symbol index replaces fill and frame with the symbol at the rectangle's centre.
    symbol->PlotOn(this, r.CenterPoint());
  }
  if (Selected()) DrawCPT();
}

void Vis2Rect::OnDraw() { DrawRect(); }

int Vis2Rect::IsIn(const draw::Point& point) {
  const Mapping* map = Map();
  if (!map) return 0;
  draw::Rect r = AbsRect();
  r.NormalizeRect();
  // The device point is converted to logical first; normalising lets PtInRect work whichever way
  // the corners lie.
  return r.PtInRect(map->FromDevice(point)) ? 1 : 0;
}

MouseAction Vis2Rect::OnMouse(const MouseStatus& status) {
  static constexpr std::int32_t kCursors[8] = {kCursorSizeNWSE, kCursorSizeWE, kCursorSizeNESW, kCursorSizeNS,
                                               kCursorSizeNWSE, kCursorSizeWE, kCursorSizeNESW, kCursorSizeNS};
  MouseAction action = Vis2::OnMouse(status);
  // Corners get diagonal cursors and side midpoints straight ones; index 0 (upper left) gets NWSE,
  // index 3 (lower middle) NS.
  if (action.kind == MouseAction::kControlPoint && action.index >= 0 && action.index < 8)
    action.cursor = kCursors[action.index];
  return action;
}

std::optional<draw::Rect> Vis2Rect::DeviceImage(const draw::Point& o) {
  const Mapping* map = Map();
  if (!map) return std::nullopt;
  // It is normalised because the mapping may flip y between logical and device coordinates.
  draw::Rect r = map->ToDevice(draw::Rect(o, o + m_size));
  r.NormalizeRect();
  return r;
}

void Vis2Rect::DrawDrag() {
  DrawingWindow* window = Window();
  if (!window || !m_dragRect) return;
  const std::unique_ptr<draw::DC> dc = window->GetClientDC();
  // With NOTXOR, drawing the same outline twice restores the pixels, which lets each step erase by
  // redrawing.
  const int oldRop = dc->SetROP2(draw::R2_NOTXORPEN);
  const draw::Pen dotted(draw::PS_DOT, 1, 0x000000);
  const draw::Pen* oldPen = dc->SelectObject(&dotted);
  if (m_shape == kEllipse) dc->Ellipse(*m_dragRect);
  else dc->Rectangle(*m_dragRect);
  // The previous pen and raster operation are put back before the device context is released.
  dc->SelectObject(oldPen);
  dc->SetROP2(oldRop);
}

void Vis2Rect::StartDrag(const draw::Point& point) {
  Vis2::StartDrag(point);
  m_dragOrigin = AbsOrigin();
  m_dragRect = DeviceImage(m_dragOrigin);
  DrawDrag();
}

void Vis2Rect::DragTo(const draw::Point& point) {
  const Mapping* map = Map();
  if (!map || !m_dragRect) return;
  DrawDrag();
  // The new absolute origin is the mouse point in logical units plus the offset that
  // Vis2::StartDrag kept.
  m_dragOrigin = map->FromDevice(point) + DragOffset();
  m_dragRect = DeviceImage(m_dragOrigin);
  DrawDrag();
}

void Vis2Rect::EndDrag() {
  if (!m_dragRect) return;
  DrawDrag();
  const draw::Point parentOrigin = GetParent() ? GetParent()->AbsOrigin() : draw::Point();
  // MoveTo expects an origin relative to the parent, so the parent's absolute origin is
  // subtracted.
  MoveTo(m_dragOrigin - (parentOrigin - draw::Point()));
  // With the outline cleared, later DragTo and EndDrag calls return at once.
  m_dragRect.reset();
}

void Vis2Rect::StartDrag(int) {
  m_dragRect = DeviceImage(AbsOrigin());
  DrawDrag();
}

// The edges named by the control point follow the device point; the
// device rectangle's top is the upper edge.
void Vis2Rect::Drag(int cpt, const draw::Point& point) {
  // This does nothing outside a StartDrag(int) … EndDrag(int) pair.
  if (!m_dragRect) return;
  DrawDrag();
  draw::Rect& r = *m_dragRect;
  switch (cpt) {
    case 0: r.left = point.x, r.top = point.y; break;
    case 1: r.left = point.x; break;
    case 2: r.left = point.x, r.bottom = point.y; break;
    case 3: r.bottom = point.y; break;
    case 4: r.right = point.x, r.bottom = point.y; break;
    case 5: r.right = point.x; break;
    case 6: r.right = point.x, r.top = point.y; break;
    case 7: r.top = point.y; break;
    default: break;
  }
  DrawDrag();
}

void Vis2Rect::EndDrag(int) {
  const Mapping* map = Map();
  if (!m_dragRect || !map) return;
  DrawDrag();
  draw::Rect device = *m_dragRect;
  device.NormalizeRect();
  UpdateWindow();
  const draw::Point upperLeft = map->FromDevice(device.TopLeft());
  const draw::Point lowerRight = map->FromDevice(device.BottomRight());
  const draw::Point parentOrigin = GetParent() ? GetParent()->AbsOrigin() : draw::Point();
  // The device top left maps to the logical upper left, while the origin is the lower left: x from
  // upperLeft, y from lowerRight.
  Origin(draw::Point(upperLeft.x, lowerRight.y) - (parentOrigin - draw::Point()));
  // upperLeft (10, 50) and lowerRight (30, 20) give origin (10, 20) and size (21, 30).
  m_size = draw::Size(lowerRight.x - upperLeft.x + 1, upperLeft.y - lowerRight.y);
  OnResize();
  UpdateWindow();
  m_dragRect.reset();
}

int Vis2Rect::RegisterColor(const char* name, draw::COLORREF screen, draw::COLORREF print) {
  // The returned index becomes this element's colour.
  return m_colour = Vis2::RegisterColor(name, screen, print);
}

int Vis2Rect::RegisterPen(const char* name, int style, int width, draw::COLORREF screen, draw::COLORREF print,
                          const int* pattern) {
  return m_pen = Vis2::RegisterPen(name, style, width, screen, print, pattern);
}

void Vis2Rect::SetSymbolType(DrawSymbol::SYMBOL t) {
  // Only the symbol shape with a type from kEllipse to kCross is changed.
  if (m_shape != kSymbolShape || t < DrawSymbol::kEllipse || t > DrawSymbol::kCross) return;
  const DrawSymbolTable* symbols = Symbols();
  if (!symbols) return;
  // The colour and pen indexes are each looked up in the symbol table.
  for (const int index : {m_colour, m_pen})
    if (DrawSymbol* symbol = (*symbols)(index)) symbol->SetType(t);
}
