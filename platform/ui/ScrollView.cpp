/*
 * Draws a document larger than its window inside a QAbstractScrollArea that covers the whole view.
 * The inner Area forwards painting, resizing, scrolling and mouse events back to the view. The
 * scroll position lives in the scroll bars as device pixels, and each conversion to or from
 * logical units uses a throwaway RecordingDC set up by PrepareScreenMapping with the mapping mode
 * and zoom. UpdateBars derives the bar ranges and steps from the device sizes of the total, page
 * and line; it runs on resize, on SetScrollSizes, on a zoom change and on the initial update.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cstdlib>

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/draw/QtDC.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/PrintInfo.h"

namespace ui {

// The scroll bars and the client area the document is painted in.
class ScrollView::Area : public QAbstractScrollArea {
 public:
  explicit Area(ScrollView* owner) : QAbstractScrollArea(owner), m_owner(owner) {
    setFrameStyle(QFrame::NoFrame);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setMouseTracking(true);
  }

 protected:
  // The mouse on the client area goes to the view's handlers.
  bool viewportEvent(QEvent* event) override {
    // The view's DispatchMouse sees each mouse event first; the scroll area handles it only when
    // DispatchMouse returns false.
    if (auto* mouse = dynamic_cast<QMouseEvent*>(event);
        mouse && m_owner->DispatchMouse(event, mouse->position().toPoint()))
      return true;
    // Leave is reported to the view and then still passed on to the scroll area.
    if (event->type() == QEvent::Leave) m_owner->OnMouseLeave();
    return QAbstractScrollArea::viewportEvent(event);
  }
  void paintEvent(QPaintEvent* event) override { m_owner->PaintViewport(event); }
  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    // The bars are updated before OnSize, so a handler of OnSize already sees the new ranges.
    m_owner->UpdateBars();
    m_owner->OnSize(viewport()->width(), viewport()->height());
  }
  void scrollContentsBy(int, int) override {
    // Nothing is scrolled by copying pixels: the whole viewport is repainted, and OnPrepareDC
    // reads the new bar values for the offset.
    viewport()->update();
    m_owner->OnScrolled();
  }

 private:
  ScrollView* m_owner;
};

ScrollView::ScrollView(QWidget* parent) : View(parent), m_area(new Area(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_area);
  // Focus given to the view goes on to the scroll area.
  setFocusProxy(m_area);
}

QWidget* ScrollView::Viewport() const { return m_area->viewport(); }

QSize ScrollView::GetClientSize() const { return Viewport()->size(); }

bool ScrollView::ResizeParentToFit() { return ResizeParentToClient(GetDeviceTotalSize()); }

void ScrollView::PrepareScreenMapping(draw::DC& dc) const {
  dc.SetMapMode(m_mapMode);
  // At actual size, the mode's own mapping stays as it is.
  if (m_zoom == 1000) return;
  // The zoom scales the mode's extents: window * 1000, viewport * zoom.
  const draw::Size window = dc.GetWindowExt();
  const draw::Size viewport = dc.GetViewportExt();
  dc.SetMapMode(draw::MM_ANISOTROPIC);
  // At zoom 500 the window extent is multiplied by 1000 and the viewport extent by 500, so each
  // logical unit covers half as many pixels. The signs of the mode's extents, and with them a
  // y-upwards direction, are kept.
  dc.SetWindowExt(window.cx * 1000, window.cy * 1000);
  dc.SetViewportExt(viewport.cx * m_zoom, viewport.cy * m_zoom);
}

draw::Size ScrollView::DeviceSize(draw::Size logical) const {
  // The context only converts coordinates, at the widget's logical DPI; nothing is drawn on it.
  draw::RecordingDC dc(draw::DeviceCaps::Display(draw::Size(1024, 768), logicalDpiX()));
  PrepareScreenMapping(dc);
  dc.LPtoDP(&logical);
  // Modes with y upwards give negative device heights, so the absolute value is taken.
  return {std::abs(logical.cx), std::abs(logical.cy)};
}

void ScrollView::SetScrollSizes(int mapMode, draw::Size total, draw::Size page, draw::Size line) {
  m_mapMode = mapMode;
  m_total = {std::abs(total.cx), std::abs(total.cy)};
  // A zero in either component replaces both: a total of 2000x1000 gives a page of 200x100 and
  // then a line of 20x10.
  m_page = page.cx && page.cy ? page : draw::Size(m_total.cx / 10, m_total.cy / 10);
  m_line = line.cx && line.cy ? line : draw::Size(m_page.cx / 10, m_page.cy / 10);
  UpdateBars();
  Viewport()->update();
}

QSize ScrollView::GetDeviceTotalSize() const {
  const draw::Size d = DeviceSize(m_total);
  return {d.cx, d.cy};
}

void ScrollView::SetZoom(int perMille) {
  perMille = std::clamp(perMille, kMinZoom, kMaxZoom);
  if (perMille == m_zoom) return;
  // The document point at the top-left corner is kept across the zoom change, so the view stays
  // over the same place.
  const draw::Point keep = GetScrollPosition();
  m_zoom = perMille;
  UpdateBars();
  ScrollToPosition(keep);
  Viewport()->update();
}

void ScrollView::UpdateBars() {
  const QSize total = GetDeviceTotalSize();
  QSize client = Viewport()->size();
  // When the document fits the window without bars, none is needed: bars
  // shown while the window was smaller must not keep each other up.
  const int frame = 2 * m_area->frameWidth();
  const QSize bare(m_area->width() - frame, m_area->height() - frame);
  // When the document fits the whole area, the full size without bars serves as the client size,
  // so both ranges become 0.
  if (total.width() <= bare.width() && total.height() <= bare.height()) client = bare;
  const draw::Size page = DeviceSize(m_page);
  const draw::Size line = DeviceSize(m_line);
  QScrollBar* h = m_area->horizontalScrollBar();
  QScrollBar* v = m_area->verticalScrollBar();
  // The range is the overflow: 1200 pixels of document in an 800-pixel client scroll from 0 to
  // 400.
  h->setRange(0, std::max(0, total.width() - client.width()));
  v->setRange(0, std::max(0, total.height() - client.height()));
  // The max keeps a step of at least one pixel when a small page or line rounds to 0 device
  // pixels.
  h->setPageStep(std::max(1, page.cx));
  v->setPageStep(std::max(1, page.cy));
  h->setSingleStep(std::max(1, line.cx));
  v->setSingleStep(std::max(1, line.cy));
}

QPoint ScrollView::GetDeviceScrollPosition() const {
  return {m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value()};
}

draw::Point ScrollView::GetScrollPosition() const { return ClientToLogical(QPoint(0, 0)); }

void ScrollView::ScrollToPosition(draw::Point logical) {
  draw::RecordingDC dc(draw::DeviceCaps::Display(draw::Size(1024, 768), logicalDpiX()));
  PrepareScreenMapping(dc);
  dc.LPtoDP(&logical);
  // The scroll bars clamp the value to their range, so a position past the end stops at the end.
  m_area->horizontalScrollBar()->setValue(logical.x);
  m_area->verticalScrollBar()->setValue(logical.y);
}

QPoint ScrollView::LogicalToClient(draw::Point logical) const {
  draw::RecordingDC dc(draw::DeviceCaps::Display(draw::Size(1024, 768), logicalDpiX()));
  PrepareScreenMapping(dc);
  dc.LPtoDP(&logical);
  // Device coordinates count from the document's origin, so the scroll offset is subtracted to get
  // client pixels.
  return QPoint(logical.x, logical.y) - GetDeviceScrollPosition();
}

draw::Point ScrollView::ClientToLogical(QPoint client) const {
  draw::RecordingDC dc(draw::DeviceCaps::Display(draw::Size(1024, 768), logicalDpiX()));
  PrepareScreenMapping(dc);
  const QPoint device = client + GetDeviceScrollPosition();
  draw::Point p(device.x(), device.y());
  dc.DPtoLP(&p);
  return p;
}

void ScrollView::OnPrepareDC(draw::DC* dc, PrintInfo* info) {
  // A printer gets neither the zoom nor the scroll offset: the page starts at the document origin.
  if (dc->IsPrinting()) {
    dc->SetMapMode(m_mapMode);
    dc->SetViewportOrg(0, 0);
  } else {
    PrepareScreenMapping(*dc);
    const QPoint scroll = GetDeviceScrollPosition();
    // The negative origin puts the document point at the scroll offset on client pixel (0, 0).
    dc->SetViewportOrg(-scroll.x(), -scroll.y());
  }
  View::OnPrepareDC(dc, info);
}

void ScrollView::OnInitialUpdate() {
  UpdateBars();
  View::OnInitialUpdate();
}

void ScrollView::PaintViewport(QPaintEvent*) {
  QPainter painter(Viewport());
  draw::QtDC dc(painter);
  // A null PrintInfo marks this as screen painting.
  OnPrepareDC(&dc, nullptr);
  OnDraw(&dc);
}

}  // namespace ui
