/*
 * Keeps, for each hooked window, its first hook and one Qt event filter; the hooks are chained
 * through their m_pNext fields. The filter routes each event to the first hook that Lookup finds.
 * When a window is destroyed, its filter first forgets the window, and then the hooks detach one
 * by one.
 */
#include "corelib/views/CSubclassWndMap.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include "corelib/views/CSubclassWnd.h"

// The common hook procedure: the window's events go to its first hook.
class CSubclassWndMap::Filter : public QObject {
 public:
  Filter(CSubclassWndMap* map, QWidget* window) : m_map(map), m_window(window) {
    window->installEventFilter(this);
    m_destroyed = connect(window, &QObject::destroyed, this, [this](QObject* w) { m_map->WindowDestroyed(w); });
  }
  ~Filter() override {
    disconnect(m_destroyed);
    if (m_window != nullptr) m_window->removeEventFilter(this);
  }
  // The window is being destroyed: it must not be touched any more.
  void Forget() { m_window = nullptr; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the window this filter was made for is routed; events of any other object pass through
    // untouched.
    if (watched != m_window) return false;
    CSubclassWnd* first = m_map->Lookup(m_window);
    return first != nullptr && first->WindowProc(event);
  }

 private:
  CSubclassWndMap* m_map;
  QWidget* m_window;
  QMetaObject::Connection m_destroyed;
};

CSubclassWndMap& CSubclassWndMap::GetMap() {
  static CSubclassWndMap map;
  return map;
}

CSubclassWnd* CSubclassWndMap::Lookup(const QWidget* window) const {
  auto it = m_windows.find(window);
  return it == m_windows.end() ? nullptr : it->second.first;
}

void CSubclassWndMap::AddHook(QWidget* window, CSubclassWnd* hook) {
  Entry& entry = m_windows[window];
  // A window gets one filter, made with its first hook; later hooks share it.
  if (!entry.filter) entry.filter = std::make_unique<Filter>(this, window);
  hook->m_hWnd = window;
  hook->m_pNext = entry.first;
  entry.first = hook;
}

void CSubclassWndMap::RemoveHook(CSubclassWnd* hook) {
  auto it = m_windows.find(hook->m_hWnd);
  if (it != m_windows.end()) {
    Entry& entry = it->second;
    if (entry.first == hook) {
      entry.first = hook->m_pNext;
      // Erasing the entry destroys the filter, whose destructor takes it off the window.
      if (entry.first == nullptr) m_windows.erase(it);
    } else {
      for (CSubclassWnd* h = entry.first; h != nullptr; h = h->m_pNext)
        if (h->m_pNext == hook) {
          h->m_pNext = hook->m_pNext;
          break;
        }
    }
  }
  hook->m_hWnd = nullptr;
  hook->m_pNext = nullptr;
}

void CSubclassWndMap::WindowDestroyed(QObject* window) {
  auto it = m_windows.find(static_cast<QWidget*>(window));
  if (it == m_windows.end()) return;
  // The filter must not call removeEventFilter on a dying window, so it forgets the window first.
  // Each detach removes the current first hook, and the last one erases the entry, so Lookup
  // returns null and the loop ends.
  it->second.filter->Forget();
  while (CSubclassWnd* first = Lookup(static_cast<QWidget*>(window))) first->AttachToWindow(nullptr);
}
