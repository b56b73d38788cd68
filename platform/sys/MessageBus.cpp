/*
 * Keeps a name-to-id table for registered messages, a list of subscriptions keyed by token, and a
 * FIFO of posted messages. Send calls the matching subscriptions synchronously; Post appends to
 * the queue and, when a Qt application exists, asks its event loop to run DrainPosted, which feeds
 * each queued message through Send.
 */
#include "platform/sys/MessageBus.h"

#include <algorithm>

#include <QCoreApplication>
#include <QMetaObject>

namespace sys {

MessageBus& MessageBus::Instance() {
  // Never destroyed: receivers that are static objects unsubscribe at exit.
  static auto* bus = new MessageBus;
  return *bus;
}

unsigned MessageBus::RegisterMessage(const std::string& name) {
  auto it = m_registered.find(name);
  if (it != m_registered.end()) return it->second;
  // Ids are handed out in registration order and names are never removed, so they stay unique: the
  // first name gets 0xC000, the second 0xC001.
  const unsigned id = kFirstRegisteredMessage + static_cast<unsigned>(m_registered.size());
  m_registered.emplace(name, id);
  return id;
}

std::string MessageBus::MessageName(unsigned id) const {
  for (const auto& [name, value] : m_registered)
    if (value == id) return name;
  return {};
}

int MessageBus::Subscribe(const void* receiver, unsigned id, MessageHandler handler) {
  // Tokens start at 1 and only grow, so a stale token never removes a newer subscription.
  const int token = m_nextToken++;
  m_subscriptions.push_back({token, receiver, id, std::move(handler)});
  return token;
}

void MessageBus::Unsubscribe(int token) {
  std::erase_if(m_subscriptions, [token](const Subscription& s) { return s.token == token; });
}

void MessageBus::UnsubscribeAll(const void* receiver) {
  // A null receiver returns early; otherwise it would erase every queued broadcast, whose target
  // is null.
  if (receiver == nullptr) return;
  std::erase_if(m_subscriptions, [receiver](const Subscription& s) { return s.receiver == receiver; });
  std::erase_if(m_queue, [receiver](const Message& q) { return q.target == receiver; });
}

std::intptr_t MessageBus::Send(const Message& m) {
  // Handlers may subscribe or unsubscribe while they run: work on the
  // tokens of this moment and skip any that went away meanwhile.
  std::vector<int> tokens;
  for (const Subscription& s : m_subscriptions)
    if (s.id == m.id && (m.target == nullptr || s.receiver == m.target)) tokens.push_back(s.token);
  std::intptr_t result = 0;
  for (int token : tokens) {
    auto it = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                           [token](const Subscription& s) { return s.token == token; });
    if (it == m_subscriptions.end()) continue;
    MessageHandler handler = it->handler;  // a copy: the handler may unsubscribe itself
    // A zero result keeps the earlier one: handlers answering 5, 0, 7 give 7, and 5, 0 give 5.
    if (const std::intptr_t r = handler(m)) result = r;
  }
  return result;
}

void MessageBus::Post(const Message& m, bool coalesce) {
  if (coalesce && std::find(m_queue.begin(), m_queue.end(), m) != m_queue.end()) return;
  m_queue.push_back(m);
  ScheduleDrain();
}

size_t MessageBus::DiscardQueued(unsigned id, const void* target) {
  return std::erase_if(m_queue, [&](const Message& q) {
    return q.id == id && (target == nullptr || q.target == target);
  });
}

size_t MessageBus::DrainPosted() {
  // Cleared first so that a Post made by a handler during this drain can schedule the next one.
  m_drainScheduled = false;
  size_t delivered = 0;
  while (!m_queue.empty()) {
    const Message m = m_queue.front();
    // Popped before Send, so a handler that drains or discards does not meet this message again.
    m_queue.pop_front();
    Send(m);
    ++delivered;
  }
  return delivered;
}

void MessageBus::ScheduleDrain() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application the message waits for an explicit DrainPosted; the flag keeps one
  // pending drain call at a time.
  if (app == nullptr || m_drainScheduled) return;
  m_drainScheduled = true;
  QMetaObject::invokeMethod(app, [this] { DrainPosted(); }, Qt::QueuedConnection);
}

unsigned RegisterMessage(const std::string& name) { return MessageBus::Instance().RegisterMessage(name); }
std::intptr_t SendMessage(const Message& m) { return MessageBus::Instance().Send(m); }
void PostMessage(const Message& m, bool coalesce) { MessageBus::Instance().Post(m, coalesce); }

}  // namespace sys
