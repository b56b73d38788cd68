// Where the data windows open: each one whole inside the main window's
// client area and large enough to be used, however many windows stand
// there already.
#include <gtest/gtest.h>

#include <functional>

#include <QMdiArea>

#include "app/dataviews/CGridView.h"
#include "app/dataviews/tests/DataViewFixture.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using shelltest::ShellApp;

// Opens seven kinds of data window one after another on the inspections database and checks where
// each lands in the MDI area.
TEST(FramePlacement, EveryDataWindowOpensWholeInsideTheClientArea) {
  ShellApp app({dvtest::InspectionsDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  QMdiArea* area = app.App().GetFrame()->MdiClient();
  // Events are processed first so the viewport has its final size before its rectangle is read.
  uitest::Pump();
  const QRect client = area->viewport()->rect();
  // A client narrower than 300 pixels would make the quarter-size checks below meaningless.
  ASSERT_GT(client.width(), 300);
  const struct {
    const char* what;
    std::function<ui::ChildFrame*()> open;
  } windows[] = {
      {"events", [&] {
         app.Command(talvo::ID_VIEW_EVENTS);
         return g_pCurrentDoc->GetEventsWindow();
       }},
      {"histories", [&] {
         app.Command(talvo::ID_VIEW_HISTORIES);
         return g_pCurrentDoc->GetHistoriesWindow();
       }},
      {"inspections", [&] { return g_pCurrentDoc->OpenInspectionsView(dvtest::kAllInspections, true); }},
      {"inspections and events",
       [&] { return g_pCurrentDoc->OpenInspectionsHistoriesView(dvtest::kAllInspections, true); }},
      {"grid", [&] {
         CGridView* grid = g_pCurrentDoc->OpenTableView("Events");
         return grid != nullptr ? grid->GetParentFrame() : nullptr;
       }},
      {"cross graph", [&] {
         app.Command(talvo::ID_CROSS_GRAPH);
         // These commands return no frame, so the area's active sub-window stands in; null when
         // nothing became active.
         return area->activeSubWindow() != nullptr ? dynamic_cast<ui::ChildFrame*>(area->activeSubWindow()) : nullptr;
       }},
      {"SQL command", [&] {
         app.Command(talvo::ID_SQL_COMMAND);
         return area->activeSubWindow() != nullptr ? dynamic_cast<ui::ChildFrame*>(area->activeSubWindow()) : nullptr;
       }},
  };
  // No window is closed in between, so each one opens with all the earlier ones still in the area.
  for (const auto& w : windows) {
    ui::ChildFrame* frame = w.open();
    // Pending events run before the frame is read, so its visibility and geometry are the final
    // ones.
    uitest::Pump();
    ASSERT_NE(frame, nullptr) << w.what;
    EXPECT_TRUE(frame->isVisible()) << w.what;
    const QRect placed = frame->geometry();
    EXPECT_TRUE(client.contains(placed)) << w.what << ": " << placed.x() << "," << placed.y() << " " << placed.width()
                                          << "x" << placed.height() << " in " << client.width() << "x"
                                          << client.height();
    // Never shrunk toward its title bar.
    EXPECT_GE(placed.width(), client.width() / 4) << w.what;
    // For example, a client of 1200 by 800 requires each frame to be at least 300 by 200.
    EXPECT_GE(placed.height(), client.height() / 4) << w.what;
  }
}

}  // namespace
