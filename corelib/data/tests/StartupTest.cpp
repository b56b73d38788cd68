#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/CStrObject.h"
#include "corelib/data/CorelibConstants.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/Progress.h"
#include "corelib/data/RegisteredMessages.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/ProgressProtocol.h"

namespace {

TEST(CorelibStartup, RegistersTheMessagesByNameAndTheStringObject) {
  const std::pair<unsigned, const char*> messages[] = {
      {UpdateTablesMessage(), "TALVO Update DataView:Tables"},
      {UpdateQueriesMessage(), "TALVO Update DataView:Queries"},
      {UpdateProgramsMessage(), "TALVO Update DataView:Programs"},
      {DialogActiveMessage(), "TALVO DIALOG ACTIVE"},
      {WinMgrMessage(), "WM_WINMGR"},
  };
  for (const auto& [id, name] : messages) {
    EXPECT_GE(id, sys::kFirstRegisteredMessage) << name;
    EXPECT_EQ(sys::MessageBus::Instance().MessageName(id), name);
  }
  EXPECT_NE(serial::RuntimeClass::FromName("CStrObject"), nullptr);
  EXPECT_STREQ(kComponentModelSeparator, "_CMOD_");
  EXPECT_TRUE(g_EmptyString.empty());
}

// Records the progress messages sent while it lives.
struct ProgressSpy {
  std::vector<std::pair<long, std::string>> sent;
  ProgressSpy() {
    sys::MessageBus::Instance().Subscribe(this, sys::ProgressMessageId(), [this](const sys::Message& m) {
      sent.emplace_back(static_cast<long>(m.wParam), m.text);
      return 1;
    });
  }
  ~ProgressSpy() { sys::MessageBus::Instance().UnsubscribeAll(this); }
};

TEST(Progress, SendsBeginPercentagesAndEnd) {
  ProgressSpy spy;
  {
    Progress progress("Building C_Events");
    progress.SetPercent(0);     // the value last sent: nothing
    progress.SetPercent(1000);  // 100
    progress.SetPercent(1001);  // 100 again: it differs from the last value given
    progress.SetPercent(150);   // 15
    progress.SetPercent(15);    // nothing
    progress.SetPercent(-5);    // sent; the receiver ignores it
  }
  const std::vector<std::pair<long, std::string>> expected = {
      {200, "Building C_Events"}, {100, ""}, {100, ""}, {15, ""}, {-5, ""}, {201, ""}};
  EXPECT_EQ(spy.sent, expected);
}

TEST(PostToFirstView, PostsOnlyWhenThereIsAFirstView) {
  sys::MessageBus& bus = sys::MessageBus::Instance();
  bus.DrainPosted();
  EXPECT_EQ(PostToFirstView(UpdateTablesMessage()), 0);
  EXPECT_EQ(bus.PendingCount(), 0u);

  int received = 0;
  const int view = 0;
  SetFirstView(&view);
  bus.Subscribe(&view, UpdateTablesMessage(), [&received](const sys::Message& m) {
    EXPECT_EQ(m.wParam, 0);
    EXPECT_EQ(m.lParam, 0);
    ++received;
    return 1;
  });
  EXPECT_EQ(PostToFirstView(UpdateTablesMessage()), 1);
  EXPECT_EQ(PostToFirstView(UpdateTablesMessage()), 1);
  EXPECT_EQ(received, 0);  // posted, not sent
  bus.DrainPosted();
  EXPECT_EQ(received, 1);  // a burst of one notice is delivered once
  SetFirstView(nullptr);
  bus.UnsubscribeAll(&view);
}

}  // namespace
