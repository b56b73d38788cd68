#pragma once
// The process-wide bus of registered and private messages.  It stands for
// window messages between the system's parts: a registered message has a
// name ("TALVOProgressMessage", "TALVO Update DataView:Tables", ...) and an
// id that is the same for every caller of RegisterMessage; private
// messages use ids below 0xC000 chosen by their owner (from WM_USER up).
//
// Send calls the handlers at once.  Post queues the message; the queue is
// drained from the Qt event loop when a QCoreApplication exists, or by an
// explicit DrainPosted() (headless runs, tests).  Everything runs on the
// user-interface thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sys {

constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_APP = 0x8000;
constexpr unsigned kFirstRegisteredMessage = 0xC000;

struct Message {
  unsigned id = 0;
  std::intptr_t wParam = 0;
  std::intptr_t lParam = 0;
  std::string text = {};         // a text argument (a label, a file name)
  const void* target = nullptr;  // a receiver, or null for every subscriber

  bool operator==(const Message&) const = default;
};

// Returns the handler's result (0 when it did not handle the message).
using MessageHandler = std::function<std::intptr_t(const Message&)>;

class MessageBus {
 public:
  static MessageBus& Instance();

  // Returns the id of the named message: the same id for the same name
  // during the whole run, 0xC000 or above.
  unsigned RegisterMessage(const std::string& name);
  // The name of a registered message, or "" for another id.
  std::string MessageName(unsigned id) const;

  // Handlers of `receiver` (any address that identifies it) for `id`.
  // Returns a token for Unsubscribe.
  int Subscribe(const void* receiver, unsigned id, MessageHandler handler);
  void Unsubscribe(int token);
  // Removes every handler of `receiver` and drops the queued messages
  // addressed to it; call it from the receiver's destructor, so that a
  // message posted to it never reaches another receiver that is made later
  // at the same address.
  void UnsubscribeAll(const void* receiver);

  // Calls the handlers of the message now (those of its target, or all when
  // it has none) and returns the last non-zero result.
  std::intptr_t Send(const Message& m);
  // Queues the message.  With `coalesce`, a message equal to one already
  // queued is dropped, so a burst of the same notice is handled once.
  void Post(const Message& m, bool coalesce = false);
  // Removes queued messages with this id (and target, when given); returns
  // how many.  A handler uses it to swallow queued duplicates.
  size_t DiscardQueued(unsigned id, const void* target = nullptr);
  // Delivers queued messages, also those posted while draining; returns how many.
  size_t DrainPosted();
  size_t PendingCount() const { return m_queue.size(); }

 private:
  struct Subscription {
    int token;
    const void* receiver;
    unsigned id;
    MessageHandler handler;
  };
  void ScheduleDrain();

  std::map<std::string, unsigned> m_registered;
  std::vector<Subscription> m_subscriptions;
  std::deque<Message> m_queue;
  int m_nextToken = 1;
  bool m_drainScheduled = false;
};

// Shorthands on the one bus.
unsigned RegisterMessage(const std::string& name);
std::intptr_t SendMessage(const Message& m);
void PostMessage(const Message& m, bool coalesce = false);

}  // namespace sys
