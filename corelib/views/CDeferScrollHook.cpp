/*
 * Tracks mouse moves over a list's viewport and shows the subclass's text for the hovered item in
 * the shared popup. WindowProc hands each move to OnMouseMove and then always passes the event on
 * to the base class. The popup and the last shown item live in file-level state that every hook
 * reads and writes.
 */
#include "corelib/views/CDeferScrollHook.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>

namespace {

// The popup of every hook, and the item it showed last.
QPointer<CPopupText> g_popup;
int g_lastShown = -1;

void DestroyPopup() { delete g_popup.data(); }

std::string TrimmedRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  return text;
}

}  // namespace

CPopupText* CDeferScrollHook::Popup() { return g_popup.data(); }
int CDeferScrollHook::LastShownItem() { return g_lastShown; }

void CDeferScrollHook::Install(QListWidget* list) {
  m_list = list;
  if (list == nullptr) {
    AttachToWindow(nullptr);
    return;
  }
  // The list's viewport gets its mouse moves; they come without a button pressed.
  list->viewport()->setMouseTracking(true);
  AttachToWindow(list->viewport());
}

bool CDeferScrollHook::GetPopupText(int, std::string&) { return false; }

bool CDeferScrollHook::WindowProc(QEvent* event) {
  if (event->type() == QEvent::MouseMove && m_list != nullptr)
    OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
  return CSubclassWnd::WindowProc(event);
}

void CDeferScrollHook::OnMouseMove(const QPoint& point) {
  QListWidgetItem* item = m_list->itemAt(point);
  if (item == nullptr) {
    DestroyPopup();
    return;
  }
  const int index = m_list->row(item);
  if (index == g_lastShown) return;
  std::string text;
  if (!GetPopupText(index, text)) return;
  if (g_popup.isNull()) {
    g_popup = new CPopupText;
    g_popup->Create(QPoint(0, 0), m_list, kPopupId);
  }
  // Set before the text is trimmed, so an item whose text is only blanks also counts as shown and
  // is not asked for again while the mouse stays on it.
  g_lastShown = index;
  text = TrimmedRight(std::move(text));
  if (text.empty()) {
    DestroyPopup();
    return;
  }
  QWidget* viewport = m_list->viewport();
  const QRect list(m_list->mapToGlobal(QPoint(0, 0)), m_list->size());
  const QPoint mouse = viewport->mapToGlobal(point);
  // The list's global rectangle, shrunk by 10 on each side: for a list at (100, 100) sized 200 by
  // 300, the mouse must lie within x 110 to 289 and y 110 to 389.
  if (!list.adjusted(10, 10, -10, -10).contains(mouse)) {
    DestroyPopup();
    return;
  }
  g_popup->SetWindowText(text);
  const QRect itemRect = m_list->visualItemRect(item);
  const int top = viewport->mapToGlobal(itemRect.topLeft()).y();
  g_popup->setGeometry(list.right() + 1, top, g_popup->width(), itemRect.height());
  g_popup->ShowDelayed(0);
  g_popup->repaint();
}
