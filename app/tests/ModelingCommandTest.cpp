// The modelling procedure from the program: the overview scheme of the
// current model opens with the database, and Modeling opens it again.
#include <QMdiArea>

#include "ShellTestSupport.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "corelib/views/CViewGeneralScheme.h"
#include "corelib/views/TALVOModel.h"
#include "platform/ui/ChildFrame.h"
#include "app/shell/CMainFrame.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using shelltest::ShellApp;

int OverviewSchemes(const TALVOModel& model) {
  int count = 0;
  for (ui::View* view : model.GetViews()) count += dynamic_cast<CViewGeneralScheme*>(view) != nullptr;
  return count;
}

ui::ChildFrame* OverviewFrame(const TALVOModel& model) {
  for (ui::View* view : model.GetViews())
    if (dynamic_cast<CViewGeneralScheme*>(view) != nullptr) return view->GetParentFrame();
  return nullptr;
}

TEST(ModelingCommand, OpeningADatabaseShowsTheOverviewAndModelingOpensItAgain) {
  ShellApp app({shelltest::NewDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(OverviewSchemes(*model), 1);
  ASSERT_TRUE(app.Enabled(talvo::ID_MODELING));
  app.Command(talvo::ID_MODELING);
  EXPECT_EQ(OverviewSchemes(*model), 2);
}

// A database named on the command line opens before the main window shows;
// once it shows, the overview stands beside the tree window in the right
// two thirds of the client area, whole and in sight.
TEST(ModelingCommand, TheOverviewOfADatabaseOpenedAtStartTakesTheRightTwoThirds) {
  ShellApp app({shelltest::NewDatabase()});
  ASSERT_TRUE(app.Started()) << app.prompter.last();
  uitest::Pump();
  ASSERT_NE(g_pCurrentDoc, nullptr);
  ui::ChildFrame* overview = OverviewFrame(*g_pCurrentDoc->GetCurrentModel());
  ASSERT_NE(overview, nullptr);
  EXPECT_TRUE(overview->isVisible());
  const QSize client = app.App().GetFrame()->MdiClient()->viewport()->size();
  ASSERT_GT(client.width(), 300);
  EXPECT_EQ(overview->geometry(), QRect(static_cast<int>(client.width() * 0.33333), 0,
                                        static_cast<int>(client.width() * (1 - 0.33333)), client.height()));
}

}  // namespace
