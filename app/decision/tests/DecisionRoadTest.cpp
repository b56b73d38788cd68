// The decision program on a decision database: the database opens in the
// decision frame, the user allocates units to the stored model, processes
// them and prints the short decision report into a PDF file.
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include "app/decision/CDecisionListView.h"
#include "app/decision/CDecisionTreeView.h"
#include "app/decision/CDecisionView.h"
#include "app/decision/DecisionDialogs.h"
#include "app/decision/DecisionIds.h"
#include "app/decision/tests/DecisionFixture.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "common/DBField.h"
#include "corelib/views/tests/FansModel.h"
#include "platform/db/Dao.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using dectest::Rows;

TEST(DecisionProgram, AllocatesProcessesAndPrintsTheShortReport) {
  const std::string path = dectest::DecisionDatabase(
      "DELETE FROM Events; INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
      "('W1', 43466, 0, 'B'), ('W1', 43800, 100, 'EF'), ('W1', 43831, 100, 'B'), ('W1', 43851, 120, 'ES'), "
      "('W3', 43466, 0, 'B'), ('W3', 43496, 30, 'ES');"
      "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('W1', 43851, 120), ('W3', 43496, 30);");
  shelltest::ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr) << app.prompter.last();
  // The model stored for decisions, as the modelling program stores it,
  // with no unit allocated yet.
  fans_model::Store(g_pCurrentDoc->GetDataBase());
  ASSERT_FALSE(::testing::Test::HasFailure());
  g_pCurrentDoc->GetDataBase().GetDaoDatabase()->Execute("DELETE FROM UnitToModel");

  // The database opened in the decision frame.
  CDecisionView* frame = nullptr;
  for (QMdiSubWindow* w : app.App().GetFrame()->MdiClient()->subWindowList())
    if (auto* f = dynamic_cast<CDecisionView*>(w)) frame = f;
  ASSERT_NE(frame, nullptr);
  // The main window says which program it is.
  EXPECT_EQ(app.App().GetFrame()->windowTitle().toStdString().rfind("TALVO- Decision Mode", 0), 0u)
      << app.App().GetFrame()->windowTitle().toStdString();
  CDecisionTreeView* tree = frame->GetModelTree();
  tree->Rebuild();
  ui::TreeCtrl& ctrl = tree->GetTreeCtrl();
  ui::HTREEITEM fans = ctrl.GetChildItem(ctrl.GetRootItem());
  ASSERT_NE(fans, nullptr);
  ASSERT_EQ(ctrl.GetItemText(fans), "Fans");
  frame->SetActiveView(tree);
  ctrl.SelectItem(fans);

  // Both units to the model.
  uitest::OnModal allocate(talvo::IDD_MODEL_UNITS, dectest::AllocateEveryUnit);
  app.Command(talvo::ID_EDIT_UNIT_LIST);
  EXPECT_TRUE(allocate.Ran());
  EXPECT_EQ(Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY UnitName"),
            (std::vector<std::string>{"Fans|W1", "Fans|W3"}));

  frame->ActivateFrame();
  app.Command(talvo::ID_PROCESS_ALL_UNITS);
  EXPECT_EQ(Rows("SELECT UnitName, Decision FROM Decisions ORDER BY UnitName"),
            (std::vector<std::string>{"W1|Don't intervene.", "W3|Don't intervene."}));

  // The model's units with their decisions, printed.
  fans = ctrl.GetChildItem(ctrl.GetRootItem());
  frame->ActivateFrame();
  frame->SetActiveView(tree);
  ctrl.SelectItem(fans);
  CDecisionListView* list = frame->GetListView();
  ASSERT_EQ(list->GetListCtrl().GetItemCount(), 2);
  EXPECT_TRUE(app.Enabled(ui::ID_FILE_PRINT));
  const std::string pdf = shelltest::NewPath(".pdf");
  ASSERT_TRUE(list->PrintToPdf(pdf));
  EXPECT_EQ(shelltest::Contents(pdf).rfind("%PDF", 0), 0u);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
}

}  // namespace
