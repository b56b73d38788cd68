/*
 * Base element of a drawing tree. Each element archives only its origin and status. Questions
 * about tools, the Mapping, the window or the zoom climb through m_parent until an override
 * answers, and at a detached root the built-in defaults apply. Geometry is held in drawing units,
 * while hit tests, invalidation and control-point marks work in device coordinates through the
 * root's Mapping. Dragging records an offset in StartDrag, which DragTo then uses to move the
 * origin.
 */
#include "plotlib/Vis2.h"

#include <cstdlib>

#include "platform/draw/Pen.h"
#include "platform/serial/Archive.h"
#include "platform/ui/PrintInfo.h"
#include "plotlib/DrawColorTable.h"
#include "plotlib/DrawFontTable.h"
#include "plotlib/DrawPenTable.h"
#include "plotlib/DrawSymbolTable.h"
#include "plotlib/DrawingWindow.h"
#include "plotlib/Mapping.h"
#include "plotlib/Vis2Selection.h"

IMPLEMENT_SERIAL(Vis2, serial::Object, 0)

Vis2::Vis2(Vis2* parent, const draw::Point& origin, std::uint32_t status, const draw::Size& size)
    : m_parent(parent), m_origin(origin), m_status(status), m_dragOffset(size) {}

// Storing and loading use the same order: x, y, then status. The parent and the drag offset are
// not archived, so the owner must set the parent again after a load.
void Vis2::Serialize(serial::Archive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<std::int32_t>(m_origin.x) << static_cast<std::int32_t>(m_origin.y) << m_status;
  } else {
    std::int32_t x = 0, y = 0;
    ar >> x >> y >> m_status;
    m_origin = draw::Point(x, y);
  }
}

// The origins are summed up the parent chain. For example, a root at (10, 10), a child at (100,
// 200) and a grandchild at (5, 5) give the grandchild (115, 215).
draw::Point Vis2::AbsOrigin() const { return m_parent ? m_origin + (m_parent->AbsOrigin() - draw::Point()) : m_origin; }

draw::Rect Vis2::AbsRect() {
  const draw::Point origin = AbsOrigin();
  // The base Size() is (0, 0), so the rectangle is empty unless a subclass gives a size.
  return draw::Rect(origin, origin + Size());
}

DrawColor* Vis2::Color(int i) const {
  const DrawColorTable* table = Colors();
  return table ? (*table)(i) : nullptr;
}

DrawFont* Vis2::Font(int i) const {
  const DrawFontTable* table = Fonts();
  return table ? (*table)(i) : nullptr;
}

DrawPen* Vis2::Pen(int i, int) const {
  const DrawPenTable* table = Pens();
  return table ? (*table)(i) : nullptr;
}

DrawSymbol* Vis2::Symbol(int i) const {
  const DrawSymbolTable* table = Symbols();
  return table ? (*table)(i) : nullptr;
}

// Symbols are not part of the check.
int Vis2::Ready() const { return Colors() && Fonts() && Pens() && Map() ? 1 : 0; }

Vis2* Vis2::GetParentClass(int id) const {
  // The search starts at the parent, so this element itself is never returned.
  for (Vis2* e = m_parent; e; e = e->GetParent())
    if (e->IsClass(id)) return e;
  return nullptr;
}

bool Vis2::DeviceRect(draw::Rect& rect) {
  const Mapping* map = Map();
  if (!map) return false;
  rect = map->ToDevice(AbsRect());
  // With y upwards in drawing coordinates and downwards on the device, the mapped top and bottom
  // come out swapped. Normalizing puts them back in order.
  rect.NormalizeRect();
  return true;
}

void Vis2::InvalidateDeviceRect() {
  DrawingWindow* window = Window();
  draw::Rect rect;
  if (!window || !DeviceRect(rect)) return;
  // The margin of 3 covers the control-point marks, which reach 2 pixels beyond a point, so no
  // stale marks are left behind.
  rect.InflateRect(3, 3);
  window->InvalidateRect(rect, true);
}

int Vis2::UpdateWindow() {
  if (!Window()) return 0;
  InvalidateDeviceRect();
  return 1;
}

// ---- Questions that climb to the root

Vis2* Vis2::GetSelectableAt(const draw::Point& point) { return IsIn(point) ? this : nullptr; }

void Vis2::OpenOn(draw::DC*, int) {}

void Vis2::Close() {}

// Only the given bits change; all other bits keep their values.
void Vis2::SetStatus(std::uint32_t bits, int on) {
  if (on) m_status |= bits;
  else m_status &= ~bits;
}

draw::Point Vis2::R2L(const draw::Point& relative) {
  const Mapping* map = Map();
  if (!map) return relative;
  // The relative point is first made absolute by adding this element's absolute origin, then
  // mapped.
  return map->ToLogical(relative + (AbsOrigin() - draw::Point()));
}

draw::Point Vis2::F2L(double x, double y) { return m_parent ? m_parent->F2L(x, y) : draw::Point(); }

draw::Point Vis2::F2R(double x, double y) { return m_parent ? m_parent->F2R(x, y) : draw::Point(); }

int Vis2::IsPrinting() const { return m_parent ? m_parent->IsPrinting() : 0; }

DrawColorTable* Vis2::Colors() const { return m_parent ? m_parent->Colors() : nullptr; }

DrawFontTable* Vis2::Fonts() const { return m_parent ? m_parent->Fonts() : nullptr; }

DrawPenTable* Vis2::Pens() const { return m_parent ? m_parent->Pens() : nullptr; }

DrawSymbolTable* Vis2::Symbols() const { return m_parent ? m_parent->Symbols() : nullptr; }

Mapping* Vis2::Map() const { return m_parent ? m_parent->Map() : nullptr; }

DrawingWindow* Vis2::Window() const { return m_parent ? m_parent->Window() : nullptr; }

// 1000 per mille means zoom 1.
int Vis2::Scale() const { return m_parent ? m_parent->Scale() : 1000; }

draw::DC* Vis2::DC() const { return m_parent ? m_parent->DC() : nullptr; }

int Vis2::GetColorIndex(const char* name) const { return m_parent ? m_parent->GetColorIndex(name) : -1; }

int Vis2::GetFontIndex(const char* name) const { return m_parent ? m_parent->GetFontIndex(name) : -1; }

int Vis2::GetPenIndex(const char* name) const { return m_parent ? m_parent->GetPenIndex(name) : -1; }

int Vis2::GetSymbolIndex(const char* name) const { return m_parent ? m_parent->GetSymbolIndex(name) : -1; }

void Vis2::ResetClip() {
  if (m_parent) m_parent->ResetClip();
}

void Vis2::SetClipLog(const draw::Region* region) {
  if (m_parent) m_parent->SetClipLog(region);
}

int Vis2::IsClass(int) const { return 0; }

// ---- Geometry

// The rectangle is logical; the parent's absolute origin (drawing units)
// is taken off before the conversion, as the element's callers expect.
void Vis2::MoveToAbs(const draw::Rect& rect) {
  const draw::Point parentOrigin = m_parent ? m_parent->AbsOrigin() : draw::Point();
  draw::Rect r = rect;
  r.OffsetRect(-parentOrigin.x, -parentOrigin.y);
  // Without a Mapping the element does not move.
  if (const Mapping* map = Map()) MoveTo(map->FromLogical(r));
}

void Vis2::MoveTo(const draw::Rect& rect) {
  // Invalidating both before and after the change repaints the old area and the new one. Dropping
  // either would leave a trace or skip the new place.
  InvalidateDeviceRect();
  m_origin = draw::Point(rect.left, rect.top);
  // The rectangle counts both of its edges: left 10 and right 19 give a width of 10.
  SetSize(draw::Size(rect.right - rect.left + 1, rect.bottom - rect.top + 1));
  InvalidateDeviceRect();
}

void Vis2::MoveTo(const draw::Point& point) {
  const draw::Size size = Size();
  // Subtracting (1, 1) undoes the +1 in MoveTo(rect). A size of (10, 5) at (0, 0) becomes the
  // rectangle (0, 0, 9, 4) and comes back as (10, 5).
  MoveTo(draw::Rect(point, point + size - draw::Size(1, 1)));
}

draw::Size Vis2::Size() { return draw::Size(); }

draw::Size Vis2::MinSize() { return Size(); }

void Vis2::SetSize(const draw::Size&) {}

unsigned Vis2::nCpt() { return 0; }

draw::Point Vis2::Cpt(int) { return draw::Point(); }

void Vis2::OnDraw() {}

void Vis2::OnPrint(draw::DC*, ui::PrintInfo*) {}

void Vis2::OnPrintGraph(draw::DC*, ui::PrintInfo*) {}

// ---- Control points, hit testing, selection

void Vis2::DrawCPT() {
  if (!Window()) return;
  const int n = static_cast<int>(nCpt());
  for (int i = 0; i < n; ++i) DrawCPT(i);
}

draw::Point Vis2::CptDevice(int i) {
  const Mapping* map = Map();
  return map ? map->ToDevice(Cpt(i)) : Cpt(i);
}

// A 5 x 5 pixel mark: filled black for the focus, else white with a black
// outline.
void Vis2::DrawCPT(int i) {
  DrawingWindow* window = Window();
  if (!window) return;
  const draw::Point p = CptDevice(i);
  // Marks are drawn on a fresh client context that lives only until this method returns.
  const std::unique_ptr<draw::DC> dc = window->GetClientDC();
  const draw::Rect mark(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
  if (GetStatus(kFocus)) {
    dc->FillSolidRect(mark, 0x000000);
    return;
  }
  dc->FillSolidRect(mark, 0xFFFFFF);
  const draw::Pen black(draw::PS_SOLID, 1, 0x000000);
  const draw::Pen* old = dc->SelectObject(&black);
  dc->MoveTo(p.x - 2, p.y - 2);
  dc->LineTo(p.x - 2, p.y + 2);
  dc->LineTo(p.x + 2, p.y + 2);
  dc->LineTo(p.x + 2, p.y - 2);
  // The last segment returns to the starting corner and closes the outline.
  dc->LineTo(p.x - 2, p.y - 2);
  // The previous pen is put back before the context is released.
  dc->SelectObject(old);
}

int Vis2::CptAt(const draw::Point& point) {
  const int n = static_cast<int>(nCpt());
  if (!Selected() || n == 0) return -1;
  for (int i = 0; i < n; ++i) {
    const draw::Point p = CptDevice(i);
    // The test is a square of ±2 pixels on each axis. When marks overlap, the control point with
    // the lowest index wins.
    if (std::abs(point.x - p.x) <= 2 && std::abs(point.y - p.y) <= 2) return i;
  }
  return -1;
}

int Vis2::EdgeAt(const draw::Point&) { return -1; }

int Vis2::IsIn(const draw::Point& point) {
  draw::Rect rect;
  // An element that is not selected, or that has no Mapping, never reports a hit.
  if (!Selected() || !DeviceRect(rect)) return 0;
  return rect.PtInRect(point) ? 1 : 0;
}

MouseAction Vis2::OnMouse(const MouseStatus& status) {
  MouseAction action;
  // Control points are tested first, then edges, then the inside. An action left as default means
  // that nothing was hit. Only the control-point and inside cases set a cursor.
  const int cpt = Selected() ? CptAt(status.point) : -1;
  if (cpt >= 0) {
    action.cursor = kCursorUpArrow;
    action.kind = MouseAction::kControlPoint;
    action.index = cpt;
    action.target = this;
  } else if (const int edge = EdgeAt(status.point); edge >= 0) {
    action.kind = MouseAction::kEdge;
    action.index = edge;
    action.target = this;
  } else if (IsIn(status.point)) {
    action.kind = MouseAction::kInside;
    action.index = 0;
    action.target = this;
    if (Selected()) action.cursor = kCursorSizeAll;
  }
  return action;
}

int Vis2::Select(int on) {
  // Comparing the two truth values treats any nonzero on as 1, so the element repaints only on an
  // actual change.
  if ((on != 0) != (Selected() != 0)) {
    SetStatus(kSelected, on);
    UpdateWindow();
  }
  return 1;
}

void Vis2::SelectAt(const draw::Rect& device, Vis2Selection* selection) {
  draw::Rect rect;
  if (!selection || !DeviceRect(rect)) return;
  // Only elements lying wholly inside the device rectangle are added; partial overlap does not
  // count.
  if (rect.left >= device.left && rect.right <= device.right && rect.top >= device.top && rect.bottom <= device.bottom)
    selection->Add(this);
}

void Vis2::SelectAt(const draw::Point& logical, Vis2Selection* selection) {
  const Mapping* map = Map();
  if (!selection || !map) return;
  // This variant compares in logical coordinates, so the point must be logical, not a mouse device
  // point.
  draw::Rect rect = map->ToLogical(AbsRect());
  rect.NormalizeRect();
  if (rect.PtInRect(logical)) selection->Add(this);
}

// ---- Dragging.  Without a Mapping (never the case under a viewer) a drag
// does nothing.

void Vis2::StartDrag(const draw::Point& device) {
  const Mapping* map = Map();
  if (!map) return;
  // The offset is the absolute origin minus the drawing point under the mouse. For example, an
  // origin at (100, 100) grabbed at (120, 130) gives (-20, -30), so the grabbed point stays under
  // the cursor.
  m_dragOffset = AbsOrigin() - map->FromDevice(device);
}

void Vis2::StartDrag(int) {}

void Vis2::Drag(int, const draw::Point&) {}

void Vis2::EndDrag() {}

void Vis2::EndDrag(int) {}

void Vis2::DragTo(const draw::Point& device) {
  const Mapping* map = Map();
  if (!map) return;
  // Continuing the example, a mouse point mapping to (220, 230) gives the absolute origin (200,
  // 200).
  draw::Point p = map->FromDevice(device) + m_dragOffset;
  // MoveTo takes a point relative to the parent, so the parent's absolute origin is subtracted.
  if (m_parent) p = p - (m_parent->AbsOrigin() - draw::Point());
  MoveTo(p);
}

// ---- Notices and registrations

int Vis2::OnNotify(Vis2*, int code) { return m_parent ? m_parent->OnNotify(this, code) : 0; }

int Vis2::RegisterColor(const char* name, draw::COLORREF screen, draw::COLORREF print) {
  // The registration climbs unchanged until an element overrides it. At the root it returns -1.
  return m_parent ? m_parent->RegisterColor(name, screen, print) : -1;
}

int Vis2::RegisterPen(const char* name, int style, int width, draw::COLORREF screen, draw::COLORREF print,
                      const int* pattern) {
  return m_parent ? m_parent->RegisterPen(name, style, width, screen, print, pattern) : -1;
}

int Vis2::RegisterFont(const char* name, const char* face, int height, int bold, int italic, int underline,
                       int strikeOut, draw::COLORREF screen, draw::COLORREF print) {
  return m_parent ? m_parent->RegisterFont(name, face, height, bold, italic, underline, strikeOut, screen, print) : -1;
}

int Vis2::RegisterSymbol(const char* name, const draw::Size& size, DrawSymbol::SYMBOL type, const char* text,
                         int borderWidth, draw::COLORREF borderScreen, draw::COLORREF borderPrint,
                         draw::COLORREF backScreen, draw::COLORREF backPrint, int borderFlag, const char* face,
                         int fontHeight, draw::COLORREF textScreen, draw::COLORREF textPrint, const int* x,
                         const int* y, int n) {
  if (!m_parent) return -1;
  return m_parent->RegisterSymbol(name, size, type, text, borderWidth, borderScreen, borderPrint, backScreen, backPrint,
                                  borderFlag, face, fontHeight, textScreen, textPrint, x, y, n);
}

void Vis2::SaveTools(draw::DC* dc) {
  // Saving and restoring both climb to the same ancestor, so calls should come in pairs on the
  // same context.
  if (m_parent) m_parent->SaveTools(dc);
}

void Vis2::RestoreTools(draw::DC* dc) {
  if (m_parent) m_parent->RestoreTools(dc);
}
