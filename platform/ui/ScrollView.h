#pragma once
// A view that draws a document larger than its window and scrolls over it.
//
// SetScrollSizes gives the document's size in logical units of a mapping
// mode (MM_TEXT: pixels; MM_HIENGLISH: thousandths of an inch, y upwards;
// ...), with the page and line steps of the scroll bars.  The zoom, in per
// mille (1000 = actual size), scales the screen mapping; printing ignores
// it.  OnDraw paints on a context prepared by OnPrepareDC: on screen the
// mapping mode with the zoom, and the viewport origin moved by minus the
// scroll position, so OnDraw draws in document coordinates and only the
// part in the window shows; on a printer the mapping mode alone.

#include <QAbstractScrollArea>
#include <QPoint>
#include <QSize>

#include "platform/draw/Geometry.h"
#include "platform/ui/View.h"

namespace ui {

inline constexpr int kMinZoom = 10;      // per mille
inline constexpr int kMaxZoom = 32000;

class ScrollView : public View {
 public:
  explicit ScrollView(QWidget* parent = nullptr);

  // Document size, page and line steps in logical units of `mapMode`; a
  // zero page or line step takes a tenth of the size or of the page.
  void SetScrollSizes(int mapMode, draw::Size total, draw::Size page = {}, draw::Size line = {});
  int GetMapMode() const { return m_mapMode; }
  draw::Size GetTotalSize() const { return m_total; }
  // The document size in device pixels at the current zoom.
  QSize GetDeviceTotalSize() const;
  // The client size the view asks for when its window opens: the whole
  // document; a view may ask for more than it shows at first (a report
  // view for its whole page).
  virtual QSize GetWantedClientSize() const { return GetDeviceTotalSize(); }

  void SetZoom(int perMille);
  int GetZoom() const { return m_zoom; }

  // The scroll position: the document point at the window's top-left corner.
  draw::Point GetScrollPosition() const;
  QPoint GetDeviceScrollPosition() const;
  void ScrollToPosition(draw::Point logical);
  // Window (client) pixels and document points.
  QPoint LogicalToClient(draw::Point logical) const;
  draw::Point ClientToLogical(QPoint client) const;
  // The client area the document is painted in (the scroll area's viewport).
  QWidget* Viewport() const;
  QSize GetClientSize() const override;
  // Sizes the frame so that the whole document shows at the current zoom
  // (ResizeParentToClient with GetDeviceTotalSize); false when the view
  // has no frame or the frame is maximised.
  bool ResizeParentToFit();

  void OnPrepareDC(draw::DC* dc, PrintInfo* info) override;
  void OnInitialUpdate() override;

 protected:
  // After the position changed (FormView moves its controls).
  virtual void OnScrolled() {}
  void PaintViewport(QPaintEvent* event);
  // The view's own surface is covered by the scroll area.
  void paintEvent(QPaintEvent*) override {}
  // The client area is the scroll area's viewport, whose size OnSize gives.
  void resizeEvent(QResizeEvent*) override {}
  // Sets up the mapping of a screen context without the scroll offset.
  void PrepareScreenMapping(draw::DC& dc) const;

 private:
  class Area;
  void UpdateBars();
  draw::Size DeviceSize(draw::Size logical) const;

  Area* m_area;
  int m_mapMode = 1;  // MM_TEXT
  draw::Size m_total{100, 100};
  draw::Size m_page, m_line;
  int m_zoom = 1000;
};

}  // namespace ui
