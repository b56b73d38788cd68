#pragma once
// The process-wide map from a window to the first hook of its chain
// (CSubclassWnd).  While a window has a hook, one event filter of the map
// sits on the window and hands its events to the first hook; removing the
// last hook takes the filter away, so the window handles its events alone
// again.

#include <map>
#include <memory>

class CSubclassWnd;
class QObject;
class QWidget;

class CSubclassWndMap {
 public:
  // The one map of the process.
  static CSubclassWndMap& GetMap();

  // The first hook of `window`, or null.
  CSubclassWnd* Lookup(const QWidget* window) const;
  // Makes `hook` the first hook of `window` (the previous first becomes its next).
  void AddHook(QWidget* window, CSubclassWnd* hook);
  // Takes `hook` out of its window's chain: a first hook's next becomes the
  // first; without one the window's entry goes and its filter with it.
  void RemoveHook(CSubclassWnd* hook);
  // The number of windows that have hooks.
  int GetCount() const { return static_cast<int>(m_windows.size()); }

 private:
  class Filter;
  struct Entry {
    CSubclassWnd* first = nullptr;
    std::unique_ptr<Filter> filter;
  };
  // The window goes: its hooks detach, the first hook first.
  void WindowDestroyed(QObject* window);

  std::map<const QWidget*, Entry> m_windows;
};
