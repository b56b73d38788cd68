// The modelling procedure from the program: the overview scheme of the
// current model opens with the database, and Modeling opens it again.
#include "ShellTestSupport.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "corelib/views/CViewGeneralScheme.h"
#include "corelib/views/TALVOModel.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using shelltest::ShellApp;

int OverviewSchemes(const TALVOModel& model) {
  int count = 0;
  for (ui::View* view : model.GetViews()) count += dynamic_cast<CViewGeneralScheme*>(view) != nullptr;
  return count;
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

}  // namespace
