/*
 * Keeps each object's message map of handlers for single command ids, id ranges, update requests,
 * control notifications and window messages, and dispatches to it. The protected On... calls fill
 * the maps, and OnCmdMsg, OnNotifyMsg and OnWindowMessage look up an id and run a copy of the
 * matching handler, returning whether one existed. Registered messages arrive through a bus
 * subscription that feeds OnWindowMessage, so bus deliveries and direct sends share m_messages.
 * The free functions find the CmdTarget behind a widget and deliver a window message to it either
 * at once or through a custom Qt event that DeliverWindowMessage unpacks.
 */
#include "platform/ui/CmdTarget.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/ui/CmdUI.h"
#include "platform/ui/Notify.h"

namespace ui {

// Unsubscribing here keeps the bus from calling the lambdas of OnRegisteredMessage, which capture
// this, after the object is gone.
CmdTarget::~CmdTarget() {
  // Also drops messages queued for this object when it never subscribed.
  sys::MessageBus::Instance().UnsubscribeAll(this);
}

// A second registration for the same id replaces the first, and single-id handlers are always
// tried before any range.
void CmdTarget::OnCommand(unsigned id, CommandHandler handler) { m_commands[id] = std::move(handler); }

void CmdTarget::OnCommandRange(unsigned first, unsigned last, RangeHandler handler) {
  // Ranges stay in registration order and are searched linearly with inclusive bounds: first 100
  // and last 103 cover four ids, and an earlier overlapping range shadows a later one.
  m_ranges.push_back({first, last, std::move(handler), {}});
}

void CmdTarget::OnUpdateCommand(unsigned id, UpdateHandler handler) { m_updates[id] = std::move(handler); }

void CmdTarget::OnUpdateCommandRange(unsigned first, unsigned last, UpdateHandler handler) {
  // Each entry holds only one kind of handler; the searches skip entries whose handler of the
  // wanted kind is empty.
  m_ranges.push_back({first, last, {}, std::move(handler)});
}

void CmdTarget::OnNotify(unsigned controlId, int code, NotifyHandler handler) {
  // Keyed by the pair, so one control can map different codes to different handlers;
  // re-registering a pair replaces it.
  m_notifies[{controlId, code}] = std::move(handler);
}

void CmdTarget::OnMessage(unsigned message, WindowMessageHandler handler) {
  m_messages[message] = std::move(handler);
}

unsigned CmdTarget::OnRegisteredMessage(const std::string& name, WindowMessageHandler handler) {
  const unsigned id = sys::RegisterMessage(name);
  m_messages[id] = std::move(handler);
  // The bus callback returns the handler's result, or 0 when OnWindowMessage finds no handler.
  sys::MessageBus::Instance().Subscribe(this, id, [this](const sys::Message& m) {
    std::intptr_t result = 0;
    OnWindowMessage(m, result);
    return result;
  });
  return id;
}

// Looks only at this object's maps, not along the route; DispatchOwnCommand uses it to answer
// handler queries.
bool CmdTarget::HasCommandHandler(unsigned id) const {
  if (m_commands.count(id)) return true;
  for (const Range& r : m_ranges)
    if (r.command && id >= r.first && id <= r.last) return true;
  return false;
}

bool CmdTarget::DispatchOwnCommand(unsigned id, CmdUI* cmdUI) {
  // Handlers run from copies: a handler may destroy this object.
  if (cmdUI == nullptr) {
    if (auto it = m_commands.find(id); it != m_commands.end()) {
      const CommandHandler handler = it->second;
      handler();
      return true;
    }
    for (const Range& r : m_ranges)
      if (r.command && id >= r.first && id <= r.last) {
        const RangeHandler handler = r.command;
        handler(id);
        return true;
      }
    return false;
  }
  // During the query pass of CmdUI::DoUpdate no update handler runs; the answer is only whether a
  // command handler exists here.
  if (cmdUI->m_bQueryHandler) return HasCommandHandler(id);
  UpdateHandler handler;
  if (auto it = m_updates.find(id); it != m_updates.end()) handler = it->second;
  // An exact-id update handler wins; otherwise the first range with an update handler that
  // contains the id.
  for (const Range& r : m_ranges)
    if (!handler && r.update && id >= r.first && id <= r.last) handler = r.update;
  if (!handler) return false;
  // Cleared before the call, so a handler that calls ContinueRouting makes this return false and
  // the request moves on to the next object of the route.
  cmdUI->m_bContinueRouting = false;
  handler(*cmdUI);
  return !cmdUI->m_bContinueRouting;
}

// The base dispatches only to this object's own maps.
bool CmdTarget::OnCmdMsg(unsigned id, CmdUI* cmdUI) { return DispatchOwnCommand(id, cmdUI); }

bool CmdTarget::OnNotifyMsg(NotifyInfo& info) {
  auto it = m_notifies.find({info.id, info.code});
  if (it == m_notifies.end()) return false;
  const NotifyHandler handler = it->second;
  handler(info);
  return true;
}

bool CmdTarget::OnWindowMessage(const sys::Message& m, std::intptr_t& result) {
  auto it = m_messages.find(m.id);
  if (it == m_messages.end()) return false;
  const WindowMessageHandler handler = it->second;
  // result is written only when a handler exists, which is why every caller initialises it to 0.
  result = handler(m);
  return true;
}

// dynamic_cast, so only widget classes that also derive from CmdTarget yield a target.
CmdTarget* TargetOf(QWidget* widget) { return dynamic_cast<CmdTarget*>(widget); }

CmdTarget* OwnerTargetOf(QWidget* widget) {
  // Starts at the widget itself, then walks parentWidget() upward; the first CmdTarget found wins.
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (CmdTarget* t = TargetOf(w)) return t;
  return nullptr;
}

QEvent::Type WindowMessageEvent::EventType() {
  // Registered once on first call, so posting and delivery compare against the same event type.
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

std::intptr_t SendWindowMessage(QWidget* window, unsigned message, std::intptr_t wParam,
                                std::intptr_t lParam) {
  // No event loop is involved: the handler runs on the caller's stack before this returns.
  CmdTarget* target = TargetOf(window);
  if (!target) return 0;
  std::intptr_t result = 0;
  target->OnWindowMessage(sys::Message{message, wParam, lParam, {}, target}, result);
  return result;
}

void PostWindowMessage(QWidget* window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
  if (!window) return;
  // postEvent takes ownership of the event, and Qt discards events still queued for a widget when
  // that widget is destroyed.
  QCoreApplication::postEvent(
      window, new WindowMessageEvent(sys::Message{message, wParam, lParam, {}, TargetOf(window)}));
}

bool DeliverWindowMessage(QWidget* window, QEvent* event) {
  // Any window-message event returns true, even for a widget that is not a CmdTarget, so event()
  // treats it as consumed; the result is dropped because no caller waits for it.
  if (event->type() != WindowMessageEvent::EventType()) return false;
  if (CmdTarget* target = TargetOf(window)) {
    std::intptr_t result = 0;
    target->OnWindowMessage(static_cast<WindowMessageEvent*>(event)->message(), result);
  }
  return true;
}

}  // namespace ui
