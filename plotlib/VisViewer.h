#pragma once
// The controller of a drawing viewer: it holds the drawing root (its only
// child is the drawing shown), the selection, the zoom state and the mouse
// state of one scroll view, and does the view's work: drawing at the zoom,
// fitting the drawing to the window, enlarging and reducing around a
// click, zooming to a dragged rectangle, selecting, moving and resizing
// elements, editing the tool tables and printing at 1:1.
//
// The view scrolls over the drawing's logical extent in pixels (MM_TEXT)
// at the current zoom; the root's Mapping takes drawing coordinates to
// those pixels, and its device origin is minus the scroll position, so
// the mouse's client points are the elements' device points.
//
// Mouse modes: 1 select, 2 over a control point, 3 resizing, 4 zoom
// rectangle, 5 reduce at the next click, 6 enlarge at the next click,
// 7 moving the selection, 8 over the selection.  Zoom types: 0 free, 4 fit
// width, 5 fit height, 6 fit both.

#include <cstdint>
#include <memory>
#include <optional>

#include <QCursor>

#include "platform/draw/Geometry.h"
#include "plotlib/DrawingWindow.h"
#include "plotlib/MouseStatus.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Selection.h"

class QRubberBand;
class ScrollViewWindow;
class Vis2Tools;

namespace ui {
class Hint;
class ScrollView;
class View;
struct PrintInfo;
}  // namespace ui

class VisViewer {
 public:
  enum Mode : int {
    kSelect = 1,
    kOverControlPoint = 2,
    kResizing = 3,
    kZoomRectangle = 4,
    kReduce = 5,
    kEnlarge = 6,
    kMoving = 7,
    kOverSelection = 8
  };
  enum ZoomType : int { kFree = 0, kFitWidth = 4, kFitHeight = 5, kFitWindow = 6 };

  explicit VisViewer(ui::ScrollView* view);
  virtual ~VisViewer();
  VisViewer(const VisViewer&) = delete;
  VisViewer& operator=(const VisViewer&) = delete;

  virtual void OnDraw(draw::DC* dc);
  virtual void OnPrint(draw::DC* dc, ui::PrintInfo* info);
  // The view's standard print preparation; 1 to go on.
  virtual int OnPreparePrinting(ui::PrintInfo* info);
  // Prints at 1:1: the zoom is kept in per mille and the ratio reset.
  virtual void OnBeginPrinting(draw::DC* dc, ui::PrintInfo* info);
  virtual void OnEndPrinting(draw::DC*, ui::PrintInfo*) {}
  virtual void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) {}

  // Shows d (owned by the caller): an old drawing is released and deleted,
  // the same one changes nothing.
  void Set(Vis2Tools* d);
  // The root lets go of the drawing without deleting it.
  void Reset();
  Vis2Tools* Drawing() const;
  Vis2Main& Root() { return m_root; }
  Vis2Selection& Selection() { return m_selection; }
  // Band printing: the height of one item and the items per page (0: none).
  void SetNumGraphs(int itemHeight, int itemsPerPage);
  draw::Size GetLgGraphsSize() const { return m_lgSize; }
  int GetMode() const { return m_mode; }
  int GetZoomType() const { return m_zoomType; }
  int GetZoom() const { return m_zoom; }
  const MouseAction& GetMouseAction() const { return m_action; }

  MouseStatus GetMStatus(unsigned flags, const draw::Point& point);
  // Records the mouse state of a message (flags MK_*, client point) and the
  // root's answer to it.
  void GetMouseStatus(unsigned flags, const draw::Point& point);
  void OnLButtonDown(unsigned flags, const draw::Point& point);
  void OnMouseMove(unsigned flags, const draw::Point& point);
  void OnLButtonUp(unsigned flags, const draw::Point& point);
  void OnSize(int type, int cx, int cy);

  // Zooms by 3/2 (enlarge) or 2/3 about a client point, which stays under
  // the mouse.
  void Enlarge(const draw::Point& point, int enlarge);
  void OnEnlarge(const draw::Point& point) { Enlarge(point, 1); }
  void OnReduce(const draw::Point& point) { Enlarge(point, 0); }
  // Zooms so that a rectangle of the client area fills the window.
  void AdjustViewToRectangle(draw::Rect rect);
  // The zoom of the zoom type from the client size (nothing for type 0).
  void SetScaleToZoomType();
  // The same for the fit commands; with type 0 the logical size and the
  // scroll sizes are brought up to date instead.
  void AdjustScaleToZoomType();

  void OnZoomRectangle();
  void OnZoomEnlarge();
  void OnZoomReduce();
  void OnZoomFitwinhorizontaly();
  void OnZoomFitwinverticaly();
  void OnZoomFitwindow();
  void OnTestSelectObject();
  // The tool-table editors of the drawing; 1 when one was closed with OK.
  int EditFontTable();
  int OnTestColorTable();
  int OnTestPenTable();

  void OnMouseEnter();
  void OnMouseExit();
  void SetZoomCursor();
  void SetVertCursor();
  void RestoreCursor();
  void UpdateDragRectangle(const draw::Point& point);
  void ClearDragRectangle();

  // The logical size of the drawing at the current ratio (width at least
  // 1, height positive), after the Mapping was set up for the screen.
  draw::Size LogicalSize();
  // The client area in pixels.
  draw::Size ClientSize() const;

 private:

  // World (0, 0)..extent onto the logical pixels of the screen (y flipped);
  // the zoom ratio is kept.
  void SetupMapping(int dpiX, int dpiY);
  void SetupScreenMapping();
  // The ratio becomes zoom / 1000 from 1:1.
  void ApplyZoom();
  void SetDeviceOrigin();
  // The logical size is stored and becomes the scroll size.
  void UpdateScrollSizes();
  void Invalidate();
  bool HasDrawingSize();
  // Fit width (4) or height (5); answers the zoom found.
  int Fit(int type);
  void StartRubberBand(const draw::Point& point);
  // The normalised rubber band; empty when the mouse did not move.
  std::optional<draw::Rect> EndRubberBand(const draw::Point& point);
  void SelectAfterPress(unsigned flags, const draw::Point& point, const std::optional<draw::Rect>& band);

  MouseStatus m_status;
  MouseAction m_action;
  Vis2Selection m_selection;
  draw::Size m_lgSize{100, 100};
  int m_itemHeight = 0, m_itemsPerPage = 0;
  draw::Point m_dragStart, m_dragCurrent;
  draw::Rect m_dragRect;
  bool m_rubberBand = false;
  draw::Point m_zoomFrom, m_zoomTo;
  int m_zoomType = kFree;
  int m_zoom = 1000;
  Vis2Main m_root;
  ui::ScrollView* m_view;
  std::unique_ptr<ScrollViewWindow> m_window;
  int m_mouseInside = 0;
  std::optional<QCursor> m_cursor, m_previousCursor;
  std::int32_t m_cursorId = kCursorArrow;
  int m_mode = kSelect;
  Vis2* m_dragTarget = nullptr;
  int m_controlPoint = -1;
  draw::Point m_pressPoint;
  QRubberBand* m_band = nullptr;
};
