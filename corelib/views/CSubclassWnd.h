#pragma once
// A hook on a window: an object that sees the window's events before the
// window does, without deriving from the window's class.  Several hooks may
// be attached to one window; they form a chain, recorded in the one
// process-wide CSubclassWndMap, in which the hook attached last sees each
// event first.  WindowProc of a subclass handles what it wants and then
// calls the base, which passes the event to the next hook of the chain or,
// from the last hook, to the window itself.  A hook that does not pass an
// event on swallows it: the window never sees it.
//
// A hook serves one window at a time.  It detaches when it is destroyed;
// when its window is destroyed every hook of the window detaches first.

class QEvent;
class QWidget;

class CSubclassWnd {
 public:
  CSubclassWnd() = default;
  virtual ~CSubclassWnd();
  CSubclassWnd(const CSubclassWnd&) = delete;
  CSubclassWnd& operator=(const CSubclassWnd&) = delete;

  // With a window: makes this hook the first of the window's chain
  // (detaching it from any other window first).  With null: leaves the
  // chain of the window it is attached to.  Always true.
  bool AttachToWindow(QWidget* window);
  // Whether the hook is attached to a window.
  bool IsHooked() const { return m_hWnd != nullptr; }
  QWidget* GetHookedWindow() const { return m_hWnd; }
  // The hook attached to the same window before this one, or null.
  CSubclassWnd* GetNextHook() const { return m_pNext; }

  // An event of the hooked window; true when it was swallowed.  The base
  // passes it on along the chain.
  virtual bool WindowProc(QEvent* event);

 private:
  friend class CSubclassWndMap;
  QWidget* m_hWnd = nullptr;
  CSubclassWnd* m_pNext = nullptr;
};
