#pragma once
// A window object attached to a Qt widget that it does not own: the form in
// which the system's code holds and subclasses controls (an edit that
// filters characters, a list box with a hook ...).  Attaching installs an
// event filter on the widget, so the object sees the widget's input before
// the widget does: event filters stand for window hooks.  Several objects
// may be attached to one widget; the one attached last sees events first.
//
// The handlers OnKeyDown and OnChar pass an event on to the widget only by
// calling Default() (the base handlers do); a handler that does not call it
// swallows the key.  When the widget is destroyed the object detaches
// itself and OnDestroy runs.

#include <memory>
#include <string>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/ui/TimerSet.h"

class QEvent;

namespace ui {

class Wnd {
 public:
  Wnd();
  virtual ~Wnd();
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;

  // Attaches to `widget` (detaching from any other first); false for null.
  bool Attach(QWidget* widget);
  void Detach();
  // Attaches to control `id` below `parent`; false when there is none.
  bool SubclassDlgItem(unsigned id, QWidget* parent);
  QWidget* GetSafeHwnd() const { return m_widget.data(); }
  bool IsAttached() const { return !m_widget.isNull(); }

  unsigned GetDlgCtrlID() const;
  std::string GetWindowText() const;
  void SetWindowText(const std::string& text);
  void EnableWindow(bool enable = true);
  bool IsWindowEnabled() const;
  void ShowWindow(bool show);
  bool IsWindowVisible() const;
  void SetFocus();
  void Invalidate();
  // The client rectangle (origin 0, 0) and the window rectangle in
  // coordinates of the parent.
  QRect GetClientRect() const;
  QRect GetWindowRect() const;
  void MoveWindow(const QRect& rect);

  // Timers of this window: OnTimer(id) every `ms` milliseconds.
  void SetTimer(unsigned id, int ms);
  bool KillTimer(unsigned id);

 protected:
  // Key pressed (Qt key code, modifiers).
  virtual void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
  // A typed character (after OnKeyDown passed the key on).
  virtual void OnChar(unsigned ch);
  virtual void OnMouseMove(const QPoint& point);
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  virtual void OnTimer(unsigned) {}
  virtual void OnDestroy() {}
  // Any other event of the widget; return true to swallow it.
  virtual bool OnEvent(QEvent*) { return false; }
  // Passes the current key or character on to the widget.
  void Default() { m_passOn = true; }

 private:
  class Hook;
  bool Filter(QEvent* event);

  QPointer<QWidget> m_widget;
  std::unique_ptr<Hook> m_hook;
  QMetaObject::Connection m_destroyed;
  std::unique_ptr<TimerSet> m_timers;
  bool m_passOn = false;
};

}  // namespace ui
