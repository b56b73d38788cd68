/*
 * Shows one drawing in a scroll view and handles zoom, printing and mouse editing for it. A root
 * set holds the drawing as its first child, and its mapping turns thousandths of an inch into
 * device pixels from the dpi, the zoom and the scroll position. Several steps rebuild that mapping
 * before they use it. Mouse handlers first hit-test through the root, then act on the result
 * according to a mode (select, hover, move, resize, zoom), and they share the selection, the drag
 * target and the saved cursor.
 */
#include "plotlib/VisViewer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QImage>
#include <QPixmap>
#include <QRubberBand>

#include "platform/draw/DeviceCaps.h"
#include "platform/draw/Gdi.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollView.h"
#include "plotlib/DrawColorTable.h"
#include "plotlib/DrawFontTable.h"
#include "plotlib/DrawPenTable.h"
#include "plotlib/Mapping.h"
#include "plotlib/PlotResources.h"
#include "plotlib/PlotUtil.h"
#include "plotlib/ScrollViewWindow.h"
#include "plotlib/Vis2Tools.h"

using draw::MulDiv;


namespace {

// Any id not listed here, the arrow id included, gives the plain arrow.
Qt::CursorShape CursorShape(std::int32_t id) {
  switch (id) {
    case kCursorUpArrow: return Qt::UpArrowCursor;
    case kCursorSizeNWSE: return Qt::SizeFDiagCursor;
    case kCursorSizeNESW: return Qt::SizeBDiagCursor;
    case kCursorSizeWE: return Qt::SizeHorCursor;
    case kCursorSizeNS: return Qt::SizeVerCursor;
    case kCursorSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// Guards OnSize of every viewer against nested calls.
bool g_inOnSize = false;

}  // namespace

// The window wrapper is owned here and lent to the root; OnDraw, OnPrint and OnSize hand it over
// again, because printing withdraws it.
VisViewer::VisViewer(ui::ScrollView* view) : m_view(view), m_window(std::make_unique<ScrollViewWindow>(view)) {
  m_root.SetWindow(m_window.get());
}

VisViewer::~VisViewer() {
  // The drawing belongs to the view.
  m_root.DetachChildren();
  // The rubber band is only created on the first drag, so it may still be null here.
  delete m_band;
}

// ---- The drawing

Vis2Tools* VisViewer::Drawing() const {
  // Null when the root is empty or its first child is not a Vis2Tools.
  return m_root.GetCount() > 0 ? dynamic_cast<Vis2Tools*>(m_root[0]) : nullptr;
}

// Setting the present drawing again does nothing. Otherwise the selection is emptied before the
// old drawing is deleted, so no entry points into it; a null d leaves the viewer empty.
void VisViewer::Set(Vis2Tools* d) {
  if (m_root.GetCount() > 0) {
    Vis2* old = m_root[0];
    if (old == d) return;
    m_selection.RemoveAll();
    m_root.DetachChildren();
    delete old;
  }
  if (d) m_root.Add(d);
}

// Unlike Set, the detached drawing is not deleted.
void VisViewer::Reset() {
  m_selection.RemoveAll();
  m_root.DetachChildren();
}

// Both values are only kept here; OnPrint passes them to PrepareMappingFor.
void VisViewer::SetNumGraphs(int itemHeight, int itemsPerPage) {
  m_itemHeight = itemHeight;
  m_itemsPerPage = itemsPerPage;
}

// ---- Mapping and zoom

draw::Size VisViewer::ClientSize() const {
  const QWidget* client = m_view->Viewport();
  return draw::Size(client->width(), client->height());
}

// World units are thousandths of an inch: a drawing 8000 wide at 96 dpi spans 768 logical pixels.
// The logical y range is given from the bottom to 0, so drawing y grows upward.
void VisViewer::SetupMapping(int dpiX, int dpiY) {
  const draw::Size s = m_root.Size();
  Mapping* map = m_root.Map();
  map->SetWorld(draw::Point(0, 0), draw::Point(s.cx, s.cy));
  map->SetLogical(draw::Point(0, MulDiv(s.cy, dpiY, 1000)), draw::Point(MulDiv(s.cx, dpiX, 1000), 0));
}

void VisViewer::SetupScreenMapping() { SetupMapping(m_view->logicalDpiX(), m_view->logicalDpiY()); }

void VisViewer::ApplyZoom() {
  Mapping* map = m_root.Map();
  // Resetting to 1:1 first makes m_zoom/1000 the whole scale instead of compounding the present
  // one; an m_zoom of 1500 gives a ratio of 1.5.
  map->SetZoom(0, 0);
  map->SetZoom(m_zoom, 1000);
}

void VisViewer::SetDeviceOrigin() {
  // With the origin moved by the scroll position, drawing and hit-testing work in viewport pixels.
  const QPoint scroll = m_view->GetDeviceScrollPosition();
  m_root.Map()->SetLogicalOrg(draw::Point(-scroll.x(), -scroll.y()));
}

// The flipped y axis can give a negative height, hence abs. Each side is at least 1, so the scroll
// view never gets an empty area.
draw::Size VisViewer::LogicalSize() {
  SetupScreenMapping();
  const draw::Size s = m_root.Map()->ToLogical(m_root.Size());
  return draw::Size(std::max(1, s.cx), std::max(1, std::abs(s.cy)));
}

void VisViewer::UpdateScrollSizes() {
  m_lgSize = LogicalSize();
  // The scroll sizes are only set again when the mode or the size differs.
  if (m_view->GetMapMode() != draw::MM_TEXT || m_view->GetTotalSize() != m_lgSize)
    m_view->SetScrollSizes(draw::MM_TEXT, m_lgSize);
}

void VisViewer::Invalidate() { m_view->Viewport()->update(); }

bool VisViewer::HasDrawingSize() {
  const draw::Size s = m_root.Size();
  return s.cx != 0 && s.cy != 0;
}

// For example, a 960×720 client at 96 dpi is 10000×7500 thousandths; a drawing of 8000×11000 gives
// byWidth 1250 and byHeight 681. Fit window, or any type other than width or height, takes 681.
// Free zoom and an empty drawing leave the zoom unchanged.
void VisViewer::SetScaleToZoomType() {
  const draw::Size s = m_root.Size();
  if (s.cx == 0 || s.cy == 0 || m_zoomType == kFree) return;
  const draw::Size client = ClientSize();
  const long long cw = MulDiv(client.cx, 1000, m_view->logicalDpiX());
  const long long ch = MulDiv(client.cy, 1000, m_view->logicalDpiY());
  const long long byWidth = cw * 1000 / s.cx, byHeight = ch * 1000 / s.cy;
  long long zoom = m_zoomType == kFitWidth ? byWidth : m_zoomType == kFitHeight ? byHeight : std::min(byWidth, byHeight);
  // A zoom of 0 would reset the ratio to 1:1.
  m_zoom = static_cast<int>(std::clamp(zoom, 1LL, 32000LL));
  ApplyZoom();
}

void VisViewer::AdjustScaleToZoomType() {
  if (m_zoomType != kFree) {
    SetupScreenMapping();
    SetScaleToZoomType();
  }
  UpdateScrollSizes();
}

// Returns the zoom that this fit produced.
int VisViewer::Fit(int type) {
  m_zoomType = type;
  AdjustScaleToZoomType();
  return m_zoom;
}

void VisViewer::OnZoomFitwinhorizontaly() {
  if (!HasDrawingSize()) return;
  Fit(kFitWidth);
  m_mode = kSelect;
}

void VisViewer::OnZoomFitwinverticaly() {
  if (!HasDrawingSize()) return;
  Fit(kFitHeight);
  Invalidate();
  m_mode = kSelect;
}

// Both fits are computed, and the height fit is the one applied last; the width fit is applied
// again only when it is smaller. Marking kFitWindow makes later resizes take the smaller of the
// two.
void VisViewer::OnZoomFitwindow() {
  if (!HasDrawingSize()) return;
  const int byWidth = Fit(kFitWidth);
  const int byHeight = Fit(kFitHeight);
  if (byWidth < byHeight) Fit(kFitWidth);
  m_zoomType = kFitWindow;
  Invalidate();
  m_mode = kSelect;
}

void VisViewer::OnZoomRectangle() {
  m_mode = kZoomRectangle;
  m_zoomType = kFree;
}

// Clearing m_mouseInside makes the next move inside the view call OnMouseEnter, which shows the
// zoom cursor.
void VisViewer::OnZoomEnlarge() {
  m_mode = kEnlarge;
  m_mouseInside = 0;
  m_zoomType = kFree;
}

void VisViewer::OnZoomReduce() {
  m_mode = kReduce;
  m_mouseInside = 0;
  m_zoomType = kFree;
}

void VisViewer::OnTestSelectObject() { m_mode = kSelect; }

// The window around the mouse is computed in content pixels, and its top-left drawing point is
// kept so the view can scroll there after the zoom; the mouse is then moved back onto the drawing
// point it was over. For example, with a client 900 wide and the mouse at content x 500, enlarging
// gives a half-width of 300 and a left edge of 200. At 3/2 that edge moves to 300 and becomes the
// scroll position, and the point under the mouse moves to 750, which is 450 in the viewport.
void VisViewer::Enlarge(const draw::Point& point, int enlarge) {
  if (!HasDrawingSize()) return;
  SetupScreenMapping();
  Mapping* map = m_root.Map();
  const QPoint scroll = m_view->GetDeviceScrollPosition();
  const draw::Point p(point.x + scroll.x(), point.y + scroll.y());
  const draw::Size client = ClientSize();
  const int halfWidth = enlarge ? client.cx / 3 : client.cx * 3 / 4;
  const int halfHeight = enlarge ? client.cy / 3 : client.cy * 3 / 4;
  draw::Rect window(p.x - halfWidth, p.y - halfHeight, p.x + halfWidth, p.y + halfHeight);
  const draw::Point underMouse = map->FromLogical(p);
  m_lgSize = LogicalSize();
  // A window that overshoots the right or bottom is shifted back inside, then its left and top are
  // cut at 0.
  if (window.right > m_lgSize.cx) window.OffsetRect(m_lgSize.cx - window.right, 0);
  if (window.bottom > m_lgSize.cy) window.OffsetRect(0, m_lgSize.cy - window.bottom);
  window.left = std::max(0, window.left);
  window.top = std::max(0, window.top);
  const draw::Point corner = map->FromLogical(window.TopLeft());
  if (enlarge) map->SetZoom(3, 2);
  else map->SetZoom(2, 3);
  m_zoom = map->Scale();
  UpdateScrollSizes();
  const draw::Point to = map->ToLogical(corner);
  // abs turns the flipped y into a scroll offset.
  m_view->ScrollToPosition(draw::Point(to.x, std::abs(to.y)));
  Invalidate();
  const draw::Point mouse = map->ToLogical(underMouse);
  const QPoint at = QPoint(mouse.x, std::abs(mouse.y)) - m_view->GetDeviceScrollPosition();
  if (m_view->Viewport()->isVisible()) QCursor::setPos(m_view->Viewport()->mapToGlobal(at));
}

// The rectangle arrives in viewport pixels and is shifted by the scroll into content pixels. Its
// corners become drawing points, with the lower-left as m_zoomFrom because y is flipped.
void VisViewer::AdjustViewToRectangle(draw::Rect rect) {
  if (!Drawing()) return;
  rect.NormalizeRect();
  RestoreCursor();
  SetupScreenMapping();
  Mapping* map = m_root.Map();
  const QPoint scroll = m_view->GetDeviceScrollPosition();
  rect.OffsetRect(scroll.x(), scroll.y());
  m_zoomFrom = map->FromLogical(draw::Point(rect.left, rect.bottom));
  m_zoomTo = map->FromLogical(draw::Point(rect.right, rect.top));
  const draw::Size clientLogical = ClientSize();
  const draw::Size clientDrawing = map->FromLogical(clientLogical);
  const long long cw = std::max(1, std::abs(clientDrawing.cx)), ch = std::max(1, std::abs(clientDrawing.cy));
  const long long rw = std::max(1, std::abs(m_zoomTo.x - m_zoomFrom.x));
  const long long rh = std::max(1, std::abs(m_zoomTo.y - m_zoomFrom.y));
  long long num = cw, den = rw;
  // The smaller of the client/rectangle ratios is chosen so the whole rectangle fits: for a client
  // of 1000×600 and a rectangle of 200×200, 600/200 wins over 1000/200.
  if (ch * rw < cw * rh) num = ch, den = rh;
  // The factor then shrinks by 8/10 until both zoomed sides fit in 32767 logical units. It falls
  // to 1/den if num reaches 0, and it applies on top of the present zoom.
  const draw::Size size = LogicalSize();
  while (num > 0 && (size.cx * num / den > 32767 || size.cy * num / den > 32767)) num = num * 8 / 10;
  if (num <= 0) num = 1;
  // The mapping multiplies with int terms; the terms keep their ratio.
  while (num > 0x3FFFFFFF || den > 0x3FFFFFFF) num /= 2, den /= 2;
  map->SetZoom(static_cast<int>(num), static_cast<int>(std::max(1LL, den)));
  m_zoom = map->Scale();
  UpdateScrollSizes();
  const draw::Point to = map->ToLogical(draw::Point(m_zoomFrom.x, m_zoomTo.y));
  m_view->ScrollToPosition(draw::Point(to.x, std::abs(to.y)));
  m_zoomType = kFree;
  Invalidate();
}

// ---- Drawing and printing

void VisViewer::OnDraw(draw::DC* dc) {
  // The mapping is rebuilt for this DC's dpi on each draw. A fitting zoom type is then recomputed
  // for the current client, which calls ApplyZoom again.
  SetupMapping(dc->GetDeviceCaps(draw::LOGPIXELSX), dc->GetDeviceCaps(draw::LOGPIXELSY));
  ApplyZoom();
  SetDeviceOrigin();
  SetScaleToZoomType();
  m_root.SetWindow(m_window.get());
  m_root.Draw(dc);
}

int VisViewer::OnPreparePrinting(ui::PrintInfo* info) { return info && m_view->DoPreparePrinting(*info) ? 1 : 0; }

// The screen scale is saved in m_zoom and the mapping is reset to 1:1 for printing; the next
// OnDraw or OnSize restores it through ApplyZoom.
void VisViewer::OnBeginPrinting(draw::DC*, ui::PrintInfo*) {
  m_zoom = m_root.Map()->Scale();
  m_root.Map()->SetZoom(0, 0);
}

void VisViewer::OnPrint(draw::DC* dc, ui::PrintInfo* info) {
  m_root.PrepareMappingFor(dc, info, m_itemHeight, m_itemsPerPage);
  m_root.SetWindow(nullptr);
  m_root.OnPrint(dc, info);
  m_root.SetWindow(m_window.get());
}

// The guard is shared by all viewers, and the local Release object clears it on every return path.
void VisViewer::OnSize(int, int cx, int cy) {
  if (g_inOnSize) return;
  g_inOnSize = true;
  struct Release {
    ~Release() { g_inOnSize = false; }
  } release;
  // A zero side, or a size that is not the viewport's present size, is ignored.
  if (cx == 0 || cy == 0 || draw::Size(cx, cy) != ClientSize()) return;
  SetupScreenMapping();
  SetScaleToZoomType();
  ApplyZoom();
  SetDeviceOrigin();
  UpdateScrollSizes();
  m_root.SetWindow(m_window.get());
}

// ---- Tool tables

namespace {

template <class Table>
int EditTable(Vis2Tools* drawing, Table* table) {
  // A missing drawing, a missing table or an empty table gives 0 without opening the editor; a
  // nonzero result makes the callers repaint.
  if (!drawing || !table || table->Size() < 1) return 0;
  return table->Edit();
}

}  // namespace

int VisViewer::EditFontTable() {
  Vis2Tools* d = Drawing();
  const int ok = EditTable(d, d ? d->Fonts() : nullptr);
  if (ok) Invalidate();
  return ok;
}

int VisViewer::OnTestColorTable() {
  Vis2Tools* d = Drawing();
  const int ok = EditTable(d, d ? d->Colors() : nullptr);
  if (ok) Invalidate();
  return ok;
}

int VisViewer::OnTestPenTable() {
  Vis2Tools* d = Drawing();
  const int ok = EditTable(d, d ? d->Pens() : nullptr);
  if (ok) Invalidate();
  return ok;
}

// ---- Mouse

MouseStatus VisViewer::GetMStatus(unsigned flags, const draw::Point& point) {
  GetMouseStatus(flags, point);
  return m_status;
}

// Only one button is reported: middle beats right, which beats left, so left plus right gives 2.
// The origin is set before OnMouse so the hit test uses viewport coordinates. m_action then holds
// the target, control-point index, kind and cursor that the handlers read.
void VisViewer::GetMouseStatus(unsigned flags, const draw::Point& point) {
  MouseStatus s;
  if (flags & ui::MK_MBUTTON) s.button = 3;
  else if (flags & ui::MK_RBUTTON) s.button = 2;
  else if (flags & ui::MK_LBUTTON) s.button = 1;
  s.pressed = s.button != 0 ? 1 : 0;
  s.shift = (flags & ui::MK_SHIFT) ? 1 : 0;
  s.control = (flags & ui::MK_CONTROL) ? 1 : 0;
  s.point = point;
  m_status = s;
  SetDeviceOrigin();
  m_action = m_root.OnMouse(m_status);
}

void VisViewer::StartRubberBand(const draw::Point& point) {
  m_rubberBand = true;
  m_dragStart = m_dragCurrent = point;
  // The band is a child of the viewport and is kept for reuse.
  if (!m_band) m_band = new QRubberBand(QRubberBand::Rectangle, m_view->Viewport());
}

std::optional<draw::Rect> VisViewer::EndRubberBand(const draw::Point& point) {
  UpdateDragRectangle(point);
  ClearDragRectangle();
  m_rubberBand = false;
  m_dragRect = draw::Rect(m_dragStart, m_dragCurrent);
  m_dragRect.NormalizeRect();
  // A press released at its starting point returns no rectangle, so the caller treats it as a
  // click.
  if (m_dragStart == m_dragCurrent) return std::nullopt;
  return m_dragRect;
}

void VisViewer::SelectAfterPress(unsigned flags, const draw::Point& point, const std::optional<draw::Rect>& band) {
  // A band replaces the selection with what it covers. A click adds to the selection with Shift
  // held, otherwise it replaces the selection; afterwards the last entry becomes the focus.
  if (band) {
    m_selection.RemoveAll();
    m_selection.SetNoDuplicates(1);
    m_root.SelectAt(*band, &m_selection);
  } else {
    const bool shift = (flags & ui::MK_SHIFT) != 0;
    m_selection.SetNoDuplicates(shift ? 1 : 0);
    if (!shift) m_selection.RemoveAll();
    m_root.SelectAt(point, &m_selection);
  }
  m_selection.Select(1);
  // The focus is already in the selection: it must not be added again,
  // or moving the selection would move it twice.
  const int noDuplicates = m_selection.NoDuplicates();
  m_selection.SetNoDuplicates(1);
  if (m_selection.GetSize() > 0) m_selection.SetFocus(m_selection[m_selection.GetSize() - 1]);
  m_selection.SetNoDuplicates(noDuplicates);
}

void VisViewer::OnLButtonDown(unsigned flags, const draw::Point& point) {
  GetMouseStatus(flags, point);
  // The press point is compared on release to tell a click from a move.
  m_pressPoint = point;
  switch (m_mode) {
    case kSelect:
      // Pressing on a selected target moves the whole selection; anywhere else starts a selecting
      // band.
      if (m_action.target && m_action.target->Selected()) {
        m_selection.StartDrag(point);
        m_mode = kMoving;
      } else {
        StartRubberBand(point);
      }
      break;
    case kOverControlPoint:
      m_dragTarget = m_action.target;
      m_controlPoint = m_action.index;
      // Without a target the mode stays at kOverControlPoint.
      if (!m_dragTarget) break;
      m_dragTarget->StartDrag(m_controlPoint);
      m_mode = kResizing;
      break;
    case kZoomRectangle:
      SetZoomCursor();
      StartRubberBand(point);
      break;
    case kReduce:
    case kEnlarge:
      Enlarge(point, m_mode == kEnlarge ? 1 : 0);
      RestoreCursor();
      m_mode = kSelect;
      break;
    case kOverSelection:
      m_selection.StartDrag(point);
      m_mode = kMoving;
      break;
    default:
      break;
  }
}

void VisViewer::OnMouseMove(unsigned flags, const draw::Point& point) {
  GetMouseStatus(flags, point);
  // While a band is being drawn, moves only update its outline.
  if (m_rubberBand) {
    UpdateDragRectangle(point);
    return;
  }
  const bool overControlPoint = m_action.kind == MouseAction::kControlPoint;
  // The pointer counts as over the selection only when the hit target is absent or itself
  // selected.
  const bool onSelection = m_selection.IsIn(point) && (!m_action.target || m_action.target->Selected());
  switch (m_mode) {
    case kSelect:
      if (overControlPoint) {
        m_dragTarget = m_action.target;
        m_controlPoint = m_action.index;
        SetVertCursor();
        m_mode = kOverControlPoint;
      } else if (onSelection) {
        m_dragTarget = m_action.target;
        m_controlPoint = m_action.index;
        // SetVertCursor takes its id from m_action, so the size-all id is put there first.
        m_action.cursor = kCursorSizeAll;
        SetVertCursor();
        m_mode = kOverSelection;
      }
      break;
    case kOverControlPoint:
      if (!overControlPoint) {
        RestoreCursor();
        m_mode = kSelect;
      }
      break;
    case kResizing:
      if (m_dragTarget) m_dragTarget->Drag(m_controlPoint, point);
      break;
    case kMoving:
      m_selection.DragTo(point);
      break;
    case kOverSelection:
      if (!onSelection) {
        RestoreCursor();
        m_mode = kSelect;
        if (overControlPoint) {
          SetVertCursor();
          m_mode = kOverControlPoint;
        }
      }
      break;
    case kReduce:
    case kEnlarge:
      // The zoom cursor appears on the first move after enlarge or reduce was chosen.
      if (!m_mouseInside) {
        m_mouseInside = 1;
        OnMouseEnter();
      }
      break;
    default:
      break;
  }
}

void VisViewer::OnLButtonUp(unsigned flags, const draw::Point& point) {
  GetMouseStatus(flags, point);
  if (m_rubberBand) {
    const std::optional<draw::Rect> band = EndRubberBand(point);
    if (m_mode == kSelect) {
      SelectAfterPress(flags, point, band);
    } else if (m_mode == kZoomRectangle) {
      // A band without extent restores the cursor and ends zoom mode without zooming.
      if (band) AdjustViewToRectangle(*band);
      else RestoreCursor();
      m_mode = kSelect;
    }
    return;
  }
  switch (m_mode) {
    case kResizing:
      RestoreCursor();
      if (m_dragTarget) {
        // The target is dragged to the release point before EndDrag, so the last movement is not
        // lost.
        m_dragTarget->Drag(m_controlPoint, point);
        m_dragTarget->EndDrag(m_controlPoint);
      }
      m_mode = kSelect;
      break;
    case kMoving:
      RestoreCursor();
      m_selection.DragTo(point);
      m_selection.EndDrag();
      // A release at the press point is a click: the clicked target becomes the focus, and a click
      // on empty space clears the selection.
      if (point == m_pressPoint) {
        if (m_action.target) m_selection.SetFocus(m_action.target);
        else m_selection.RemoveAll();
      }
      m_mode = kSelect;
      break;
    default:
      break;
  }
}

// ---- Cursors and the drag outline

void VisViewer::OnMouseEnter() {
  if (m_mode == kOverControlPoint || m_mode == kResizing) SetVertCursor();
  else if (m_mode == kReduce || m_mode == kEnlarge) SetZoomCursor();
}

void VisViewer::OnMouseExit() {
  m_mouseInside = 0;
  if (m_mode == kOverControlPoint || m_mode == kResizing || m_mode == kReduce || m_mode == kEnlarge) RestoreCursor();
}

void VisViewer::SetZoomCursor() {
  QWidget* client = m_view->Viewport();
  // The cursor in use before is saved only once, so RestoreCursor returns to it even after several
  // cursor changes.
  if (!m_previousCursor) m_previousCursor = client->cursor();
  QCursor zoom(Qt::CrossCursor);
  ui::LoadCursor(IDC_ZOOM, zoom);
  m_cursor = zoom;
  client->setCursor(*m_cursor);
}

void VisViewer::SetVertCursor() {
  QWidget* client = m_view->Viewport();
  if (!m_previousCursor) m_previousCursor = client->cursor();
  m_cursorId = m_action.cursor;
  m_cursor = QCursor(CursorShape(m_cursorId));
  client->setCursor(*m_cursor);
}

void VisViewer::RestoreCursor() {
  QWidget* client = m_view->Viewport();
  // The arrow is used when nothing was saved. Clearing the saved cursor lets the next change save
  // afresh.
  client->setCursor(m_previousCursor ? *m_previousCursor : QCursor(Qt::ArrowCursor));
  m_previousCursor.reset();
  m_cursor.reset();
  m_cursorId = kCursorArrow;
}

void VisViewer::UpdateDragRectangle(const draw::Point& point) {
  m_dragCurrent = point;
  if (!m_band) return;
  // A band without extent is hidden rather than drawn as a point.
  if (m_dragStart == m_dragCurrent) {
    m_band->hide();
    return;
  }
  draw::Rect r(m_dragStart, m_dragCurrent);
  r.NormalizeRect();
  m_band->setGeometry(r.left, r.top, r.Width(), r.Height());
  m_band->show();
}

void VisViewer::ClearDragRectangle() {
  if (m_band) m_band->hide();
}
