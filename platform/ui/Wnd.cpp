/*
 * Lets a window object see a widget's events before the widget does. Attach installs a Hook event
 * filter that forwards each event to Filter, which turns keys, mouse moves and focus changes into
 * the virtual handlers and hands everything else to OnEvent. A connection to the widget's
 * destroyed signal clears the pointer, drops the timers and runs OnDestroy; Detach removes both
 * the filter and the connection. Timers are created lazily on the attached widget.
 */
#include "platform/ui/Wnd.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ui/ControlIds.h"

namespace ui {

class Wnd::Hook : public QObject {
 public:
  explicit Hook(Wnd* owner) : m_owner(owner) {}
  bool eventFilter(QObject*, QEvent* event) override { return m_owner->Filter(event); }

 private:
  Wnd* m_owner;
};

Wnd::Wnd() : m_hook(std::make_unique<Hook>(this)) {}

Wnd::~Wnd() { Detach(); }

bool Wnd::Attach(QWidget* widget) {
  Detach();
  if (!widget) return false;
  m_widget = widget;
  widget->installEventFilter(m_hook.get());
  // The connection's context is the hook, so the lambda cannot run once the hook, owned by this
  // object, is gone.
  m_destroyed = QObject::connect(widget, &QObject::destroyed, m_hook.get(), [this] {
    m_widget = nullptr;
    m_timers.reset();
    OnDestroy();
  });
  return true;
}

void Wnd::Detach() {
  // Disconnecting first keeps the old widget's destruction from clearing a widget attached later.
  QObject::disconnect(m_destroyed);
  if (m_widget) m_widget->removeEventFilter(m_hook.get());
  m_widget = nullptr;
  m_timers.reset();
}

bool Wnd::SubclassDlgItem(unsigned id, QWidget* parent) { return Attach(GetDlgItem(parent, id)); }

unsigned Wnd::GetDlgCtrlID() const { return ui::GetDlgCtrlID(m_widget); }
std::string Wnd::GetWindowText() const { return ui::GetWindowText(m_widget); }
void Wnd::SetWindowText(const std::string& text) { ui::SetWindowText(m_widget, text); }

void Wnd::EnableWindow(bool enable) {
  if (m_widget) m_widget->setEnabled(enable);
}

bool Wnd::IsWindowEnabled() const { return m_widget && m_widget->isEnabled(); }

void Wnd::ShowWindow(bool show) {
  if (m_widget) m_widget->setVisible(show);
}

bool Wnd::IsWindowVisible() const { return m_widget && m_widget->isVisible(); }

void Wnd::SetFocus() {
  if (m_widget) m_widget->setFocus(Qt::OtherFocusReason);
}

void Wnd::Invalidate() {
  if (m_widget) m_widget->update();
}

QRect Wnd::GetClientRect() const { return m_widget ? m_widget->rect() : QRect(); }
QRect Wnd::GetWindowRect() const { return m_widget ? m_widget->geometry() : QRect(); }

void Wnd::MoveWindow(const QRect& rect) {
  if (m_widget) m_widget->setGeometry(rect);
}

void Wnd::SetTimer(unsigned id, int ms) {
  if (!m_widget) return;
  // The timer set is dropped on detach or when the widget goes, so a later SetTimer builds a fresh
  // set on the current widget.
  if (!m_timers) m_timers = std::make_unique<TimerSet>(m_widget.data(), [this](unsigned t) { OnTimer(t); });
  m_timers->Set(id, ms);
}

bool Wnd::KillTimer(unsigned id) { return m_timers && m_timers->Kill(id); }

void Wnd::OnKeyDown(int, Qt::KeyboardModifiers) { Default(); }
void Wnd::OnChar(unsigned) { Default(); }
void Wnd::OnMouseMove(const QPoint&) {}

bool Wnd::Filter(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Cleared before each handler, so only a Default call made inside that handler passes the
      // event on; otherwise returning true swallows it.
      m_passOn = false;
      OnKeyDown(key->key(), key->modifiers());
      if (!m_passOn) return true;
      const QString text = key->text();
      // A key with no text, or with Ctrl or Alt held (Ctrl+C, say), reaches the widget without any
      // OnChar call.
      if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
      m_passOn = false;
      // Only the first UTF-16 unit of the key's text reaches OnChar.
      OnChar(text.at(0).unicode());
      return !m_passOn;
    }
    // Mouse moves and focus changes are reported to the handlers but always passed on to the
    // widget.
    case QEvent::MouseMove:
      OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
      return false;
    case QEvent::FocusIn:
      OnSetFocus();
      return false;
    case QEvent::FocusOut:
      OnKillFocus();
      return false;
    default:
      break;
  }
  return OnEvent(event);
}

}  // namespace ui
