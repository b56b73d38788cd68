/*
 * Exercises the process-wide MessageBus singleton. Registered names map to stable ids, Send
 * delivers at once to one target or to every subscriber, and Post queues messages until the Qt
 * event loop runs them, dropping a coalesced duplicate. A handler may unsubscribe itself while it
 * runs. The last test feeds progress messages through the bus into a ProgressState. Each test
 * unsubscribes its receivers because the bus outlives them.
 */
#include "platform/sys/MessageBus.h"
#include "platform/sys/ProgressProtocol.h"

#include <QCoreApplication>

TEST(MessageBus, RegisteredNamesKeepTheirIds) {
  auto& bus = sys::MessageBus::Instance();
  const unsigned a = bus.RegisterMessage("TALVO Update DataView:Tables");
  const unsigned b = bus.RegisterMessage("TALVO Update DataView:Queries");
  EXPECT_GE(a, sys::kFirstRegisteredMessage);
  EXPECT_NE(a, b);
  EXPECT_EQ(bus.RegisterMessage("TALVO Update DataView:Tables"), a);
  EXPECT_EQ(bus.MessageName(b), "TALVO Update DataView:Queries");
  // WM_USER was never registered by name, so it has no name.
  EXPECT_EQ(bus.MessageName(sys::WM_USER), "");
}

TEST(MessageBus, SendReachesTargetOnlyAndPostCoalesces) {
  auto& bus = sys::MessageBus::Instance();
  const unsigned id = bus.RegisterMessage("test message");
  int first = 0, second = 0;
  bus.Subscribe(&first, id, [&](const sys::Message&) { ++first; return 1; });
  bus.Subscribe(&second, id, [&](const sys::Message&) { ++second; return 0; });

  EXPECT_EQ(bus.Send({.id = id, .target = &second}), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // Without a target both handlers run, so first goes to 1 and second to 2; the call returns 1
  // even though the second handler returned 0.
  EXPECT_EQ(bus.Send({.id = id}), 1);
  EXPECT_EQ(first, 1);

  bus.Post({.id = id, .target = &first}, true);
  bus.Post({.id = id, .target = &first}, true);   // a queued duplicate: dropped
  bus.Post({.id = id, .target = &first}, false);  // not coalesced: kept
  EXPECT_EQ(bus.PendingCount(), 2u);
  EXPECT_EQ(first, 1);  // nothing delivered before the queue is drained
  // Draining the queue delivers both remaining posts, which both target first, taking it from 1 to
  // 3.
  QCoreApplication::processEvents();
  EXPECT_EQ(bus.PendingCount(), 0u);
  EXPECT_EQ(first, 3);

  bus.Post({.id = id});
  // DiscardQueued reports how many queued entries with this id it removed, here the one just
  // posted, which therefore never reaches a handler.
  EXPECT_EQ(bus.DiscardQueued(id), 1u);
  bus.UnsubscribeAll(&first);
  bus.UnsubscribeAll(&second);
  bus.Send({.id = id});
  EXPECT_EQ(first, 3);
}

TEST(MessageBus, HandlerMayUnsubscribeItselfWhileRunning) {
  auto& bus = sys::MessageBus::Instance();
  const unsigned id = bus.RegisterMessage("self removing");
  int calls = 0;
  int token = 0;
  // token is assigned after Subscribe returns, but the handler reads it by reference only when it
  // runs, so the second Send finds no subscriber.
  token = bus.Subscribe(&calls, id, [&](const sys::Message&) { ++calls; bus.Unsubscribe(token); return 0; });
  bus.Send({.id = id});
  bus.Send({.id = id});
  EXPECT_EQ(calls, 1);
}

TEST(ProgressProtocol, BeginPercentEndAndIgnoredValues) {
  sys::ProgressState state;
  const int receiver = 0;
  sys::MessageBus::Instance().Subscribe(&receiver, sys::ProgressMessageId(), [&](const sys::Message& m) {
    state.Apply(m);
    return 0;
  });
  sys::SendProgressBegin("Building decision model");
  EXPECT_TRUE(state.active);
  EXPECT_EQ(state.label, "Building decision model");
  sys::SendProgressPercent(40);
  EXPECT_EQ(state.percent, 40);
  // Apply rejects a percent of 150 or of -1, returning false and keeping 40.
  EXPECT_FALSE(state.Apply({.id = sys::ProgressMessageId(), .wParam = 150}));
  EXPECT_FALSE(state.Apply({.id = sys::ProgressMessageId(), .wParam = -1}));
  EXPECT_EQ(state.percent, 40);
  sys::SendProgressEnd();
  EXPECT_FALSE(state.active);
  sys::MessageBus::Instance().UnsubscribeAll(&receiver);
}
