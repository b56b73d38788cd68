/*
 * Adapts a scroll view's viewport to the window interface the elements draw through. It gives them
 * repaint requests, a recording device context sized to the viewport, and the widget itself.
 */
#include "plotlib/ScrollViewWindow.h"

#include "platform/draw/DeviceCaps.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/ScrollView.h"

void ScrollViewWindow::InvalidateRect(const draw::Rect& rect, bool) {
  draw::Rect r = rect;
  r.NormalizeRect();
  // The rectangle counts its right and bottom edges, hence the +1, so an element of zero width
  // still repaints one column. The erase flag is not used.
  m_view->Viewport()->update(r.left, r.top, r.Width() + 1, r.Height() + 1);
}

std::unique_ptr<draw::DC> ScrollViewWindow::GetClientDC() {
  const QWidget* client = m_view->Viewport();
  return std::make_unique<draw::RecordingDC>(
      draw::DeviceCaps::Display(draw::Size(client->width(), client->height()), client->logicalDpiX()));
}

QWidget* ScrollViewWindow::Widget() { return m_view->Viewport(); }
