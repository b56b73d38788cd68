#pragma once
// The base of every object that receives commands, notifications and
// window messages: the application, documents, views, frames, dialogs.
//
// Commands.  Menus, toolbars and accelerators issue numeric command ids.
// A command travels along the route of the active window: the active view,
// its document, the child frame, the main frame, the application
// (OnCmdMsg of each class passes it on).  The first object on the route
// whose command map has a handler for the id runs it.  Update requests
// travel the same route with a CmdUI: the first update handler decides the
// item's state; see CmdUI for items that nobody updates.
//
// Window messages.  Private messages (ids below 0xC000) are sent or posted
// to one window as custom events; registered messages ("TALVO Update
// DataView:Tables", ...) come from the process-wide bus of platform/sys,
// either to every subscriber or to one window.  A window's message map
// (OnMessage, OnRegisteredMessage) serves both.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QEvent>

#include "platform/sys/MessageBus.h"

class QWidget;

namespace ui {

class CmdUI;
struct NotifyInfo;

class CmdTarget {
 public:
  CmdTarget() = default;
  virtual ~CmdTarget();
  CmdTarget(const CmdTarget&) = delete;
  CmdTarget& operator=(const CmdTarget&) = delete;

  // A command (cmdUI null) or an update request for it, from this object on
  // along its route.  Returns true when a handler took it.
  virtual bool OnCmdMsg(unsigned id, CmdUI* cmdUI);
  // A control's notification; returns true when a handler took it.
  virtual bool OnNotifyMsg(NotifyInfo& info);
  // A window message; returns true (with the handler's result) when handled.
  virtual bool OnWindowMessage(const sys::Message& m, std::intptr_t& result);

  // Whether this object's own maps have a command handler for `id`.
  bool HasCommandHandler(unsigned id) const;

 protected:
  using CommandHandler = std::function<void()>;
  using RangeHandler = std::function<void(unsigned id)>;
  using UpdateHandler = std::function<void(CmdUI&)>;
  using NotifyHandler = std::function<void(NotifyInfo&)>;
  using WindowMessageHandler = std::function<std::intptr_t(const sys::Message&)>;

  // The message map, filled by the constructor of each class.
  void OnCommand(unsigned id, CommandHandler handler);
  void OnCommandRange(unsigned first, unsigned last, RangeHandler handler);
  void OnUpdateCommand(unsigned id, UpdateHandler handler);
  void OnUpdateCommandRange(unsigned first, unsigned last, UpdateHandler handler);
  void OnNotify(unsigned controlId, int code, NotifyHandler handler);
  void OnMessage(unsigned message, WindowMessageHandler handler);
  // Registers `name` on the bus, subscribes this object to it (messages to
  // every subscriber and to this object) and maps it like OnMessage.
  // Returns the message id.
  unsigned OnRegisteredMessage(const std::string& name, WindowMessageHandler handler);

  // Whether this object's notify map has a handler for the control's code.
  bool HasNotifyHandler(unsigned controlId, int code) const { return m_notifies.count({controlId, code}) != 0; }
  // Runs this object's own handler for the command or the update; no routing.
  bool DispatchOwnCommand(unsigned id, CmdUI* cmdUI);

 private:
  struct Range {
    unsigned first, last;
    RangeHandler command;
    UpdateHandler update;
  };
  std::map<unsigned, CommandHandler> m_commands;
  std::map<unsigned, UpdateHandler> m_updates;
  std::vector<Range> m_ranges;
  std::map<std::pair<unsigned, int>, NotifyHandler> m_notifies;
  std::map<unsigned, WindowMessageHandler> m_messages;
};

// The window object of a widget (a dialog, view, frame ...), or null.
CmdTarget* TargetOf(QWidget* widget);
// The nearest window object at or above `widget`, or null.
CmdTarget* OwnerTargetOf(QWidget* widget);

// Calls the window's handler of the message now; 0 when it has none.
std::intptr_t SendWindowMessage(QWidget* window, unsigned message, std::intptr_t wParam = 0,
                                std::intptr_t lParam = 0);
// Queues the message for the window; it passes the application's message
// pre-translation before the window's handler sees it.  Nothing happens
// when the window is gone by then.
void PostWindowMessage(QWidget* window, unsigned message, std::intptr_t wParam = 0,
                       std::intptr_t lParam = 0);

// A posted window message on its way through the Qt event queue.
class WindowMessageEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  explicit WindowMessageEvent(sys::Message m) : QEvent(EventType()), m_message(std::move(m)) {}
  const sys::Message& message() const { return m_message; }

 private:
  sys::Message m_message;
};

// For a widget class that is a CmdTarget: delivers a posted window message
// (call it first in event()); returns true when `event` was one.
bool DeliverWindowMessage(QWidget* window, QEvent* event);

}  // namespace ui
