/*
 * Checks what the corelib start-up sets up and the small services that rely on it. These cover
 * registered message ids and names, a runtime class, library strings fetched by number and shared
 * constants. The nesting and raw encoding of one dialog-layout table are also checked, as are the
 * progress messages a Progress object sends, posting to the application's first view, and placing
 * a child frame by fractions of the MDI client area.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QMdiArea>
#include <QWidget>
#include <gtest/gtest.h>

#include "common/CStrObject.h"
#include "corelib/data/CorelibConstants.h"
#include "DataTestSupport.h"
#include "corelib/data/PlaceFrameInClient.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/Progress.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/data/WinMgrLayout.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Resources.h"

namespace {

TEST(CorelibStartup, RegistersTheMessagesTheStringsAndTheStringObject) {
  const std::pair<unsigned, const char*> messages[] = {
      {UpdateTablesMessage(), "TALVO Update DataView:Tables"},
      {UpdateQueriesMessage(), "TALVO Update DataView:Queries"},
      {UpdateProgramsMessage(), "TALVO Update DataView:Programs"},
      {DialogActiveMessage(), "TALVO DIALOG ACTIVE"},
      {WinMgrMessage(), "WM_WINMGR"},
  };
  // Every id must lie in the registered range and map back to its exact name on the message bus.
  for (const auto& [id, name] : messages) {
    EXPECT_GE(id, sys::kFirstRegisteredMessage) << name;
    EXPECT_EQ(sys::MessageBus::Instance().MessageName(id), name);
  }
  EXPECT_NE(serial::RuntimeClass::FromName("CStrObject"), nullptr);
  // The library's strings, found by number from any module.
  EXPECT_EQ(ui::loadString(173),
            "Please create a field in Decisions table, IntegratedModelName as Field Name,\nset Data Type text,size "
            "50, And\nset yes for the attribute \"Allow Zero Length\".");
  EXPECT_EQ(ui::loadString(174), "This Submodel Name already exists.\nDo you want to overwrite it?");
  EXPECT_EQ(ui::loadString(175),
            "Both Downtime Durations equal 0.\nUse Basic Cost Replacement Strategy\nor enter at least one non-zero "
            "value.");
  EXPECT_STREQ(kComponentModelSeparator, "_CMOD_");
  EXPECT_TRUE(g_EmptyString.empty());
}

// The table as nested text: R or C and the size rule for a group, its
// children in brackets; a control as its number, a spacer as its fixed
// extent, an empty entry as "_"; size rules f(ixed), %, r(est), =(fit).
std::string Nesting(const WinMgrEntry*& entry) {
  const auto rule = [](const WinMgrEntry& e) {
    switch (e.flags & kWinMgrSizeMask) {
      case kWinMgrFixed: return "f" + std::to_string(e.parameter);
      case kWinMgrPercent: return "%" + std::to_string(e.parameter);
      case kWinMgrRest: return std::string("r");
      case kWinMgrFit: return std::string("=");
      default: return std::string("?");
    }
  };
  // The pointer is passed by reference and moved past every entry consumed, so after a group the
  // caller continues at the entry after its end marker.
  const WinMgrEntry& e = *entry++;
  const std::uint16_t kind = e.flags & kWinMgrKindMask;
  if (kind == kWinMgrRowGroup || kind == kWinMgrColumnGroup) {
    std::string text = (kind == kWinMgrRowGroup ? "R" : "C") + rule(e) + "[";
    while ((entry->flags & kWinMgrKindMask) != kWinMgrEndGroup && entry->flags != 0) text += Nesting(entry) + " ";
    if (entry->flags == 0) return text + "unclosed";
    ++entry;
    // The trailing space after the last child becomes the closing bracket: "C=[1= f-8 2= " ends as
    // "C=[1= f-8 2=]".
    text.back() = ']';
    return text;
  }
  // A spacer has no control number, so only its size rule is shown, e.g. "f-20".
  if (e.id == kWinMgrSpacer) return rule(e);
  return (e.id == 0 ? std::string("_") : std::to_string(e.id)) + rule(e);
}

TEST(DialogLayout, ModelSubmodelTableHoldsTheGroupsOfTheDialog) {
  const WinMgrEntry* entry = g_ModelSubmodelLayout;
  EXPECT_EQ(Nesting(entry),
            "Rr[R=[C=[1141%50 f-20 1142=]] f-4 Rr[_r Cr[1036%50 f-20 1037%50]] f-8 C=[_r Cf0[1= f-8 2=]]]");
  // The terminating entry follows the root's end and is the last one.
  EXPECT_EQ(entry - g_ModelSubmodelLayout, 27);
  EXPECT_EQ(entry->flags, 0);
  // The encoding the manager reads.
  EXPECT_EQ(g_ModelSubmodelLayout[0].flags, 0x13);
  EXPECT_EQ(g_ModelSubmodelLayout[0].parameter, 0x00080008);
  EXPECT_EQ(g_ModelSubmodelLayout[12].flags, 0x02);
  EXPECT_EQ(g_ModelSubmodelLayout[12].id, 1036);
  EXPECT_EQ(g_ModelSubmodelLayout[26].flags, 0xF0);
}

// Records the progress messages sent while it lives.
struct ProgressSpy {
  std::vector<std::pair<long, std::string>> sent;
  ProgressSpy() {
    // Subscribing with this as the key lets the destructor drop the handler, so the spy gets no
    // messages after it dies.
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
  // Without an application view there is nothing to post to and 0 is returned. The FirstViewSpy
  // then supplies a view that counts each update message it gets.
  EXPECT_EQ(PostToFirstView(UpdateTablesMessage()), 0);  // no application
  data_testing::FirstViewSpy view;
  EXPECT_EQ(PostToFirstView(UpdateTablesMessage()), 1);
  EXPECT_EQ(PostToFirstView(UpdateProgramsMessage()), 1);
  EXPECT_EQ(view.Tables(), 1);
  EXPECT_EQ(view.Programs(), 1);
  EXPECT_EQ(view.Queries(), 0);
}

TEST(PlaceFrameInClient, PlacesTheFrameByFractionsOfTheClientArea) {
  data_testing::Prompts p;
  QWidget lone;
  // With no main window the call only prompts "No Pane". With the spy's frame but a widget outside
  // any child frame it prompts "No Frame".
  PlaceFrameInClient(&lone, 0, 0, 1, 1);  // no main window yet
  data_testing::FirstViewSpy spy;
  PlaceFrameInClient(&lone, 0, 0, 1, 1);
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"No Pane", "No Frame"}));

  auto* frame = new ui::ChildFrame;  // the client area deletes it
  auto* inside = new QWidget;
  frame->setWidget(inside);
  spy.Frame().MdiClient()->addSubWindow(frame);
  frame->show();
  const QSize client = spy.Frame().MdiClient()->viewport()->size();
  ASSERT_GT(client.height(), 1);
  // The expected rectangles use the viewport size, and fractions are cut to whole pixels: w *
  // 0.33333 is truncated by the cast.
  const int w = client.width(), h = client.height();
  const struct {
    double left, top, right, bottom;
    QRect placed;
  } cases[] = {
      {0, 0.5, 1, 1, QRect(0, h / 2, w, h / 2)},
      {0.33333, 0, 1, 1, QRect(static_cast<int>(w * 0.33333), 0, static_cast<int>(w * (1 - 0.33333)), h)},
      {0.5, 0, 0.5, 1, QRect(0, 0, w, h)},  // right equal to left: the whole area
  };
  for (const auto& c : cases) {
    PlaceFrameInClient(inside, c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(frame->geometry(), c.placed) << c.left << " " << c.top;
  }
  // Still two prompts, so the successful placements added none.
  EXPECT_EQ(p.texts().size(), 2u);
}

}  // namespace
