// The last-history window that the decision frame opens for chosen units
// of a stored decision model: the units' last histories in graphs beside
// their Inspections rows, one window at a time.
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QToolBar>

#include "app/dataviews/CGridView.h"
#include "app/dataviews/CMultiGraphView.h"
#include "app/dataviews/CTabGraphFrame.h"
#include "app/dataviews/Vis2Covariate.h"
#include "plotlib/Vis2PointArray.h"
#include "app/dataviews/tests/DataViewFixture.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "corelib/views/TALVOModel.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/testing/WindowTesting.h"
#include "plotlib/CToolBarPsComboBox.h"

namespace {

using shelltest::ShellApp;

// The inspections database with the units A and B given to the stored
// decision model "Pumps" (C has no model).
std::string DecisionFixture() {
  const std::string path = dvtest::InspectionsDatabase();
  shelltest::ExecSqlite(path,
                        "CREATE TABLE DecModels (Model TEXT(50), SubModel TEXT(50), \"Default\" BIT,"
                        "  Description TEXT(255), InspectionInterval DOUBLE, FailureCost DOUBLE,"
                        "  ReplacementCost DOUBLE, ModelType TEXT(50), TimeUnit TEXT(20), CostUnit TEXT(20),"
                        "  Date DATETIME, ModelData LONGBINARY, SetupScript LONGBINARY, InputVarScript LONGBINARY,"
                        "  OutputVarScript LONGBINARY, InspectionsAttached TEXT(255));"
                        "CREATE TABLE UnitToModel (UnitName TEXT(50), ModelName TEXT(50));"
                        "INSERT INTO UnitToModel VALUES ('A', 'Pumps'), ('B', 'Pumps');");
  return path;
}

TEST(LastHistoryWindow, ShowsTheLastHistoriesOfTheChosenUnitsAndIsReused) {
  ShellApp app({DecisionFixture()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  model->SetModelName("Pumps");
  ASSERT_TRUE(g_pCurrentDoc->GetDataBase().SaveTALVOModel(*model, "DecModels", 1)) << app.prompter.last();
  app.prompter.clear();
  // A main window as wide as a common screen.
  app.App().GetFrame()->resize(1280, 900);
  QCoreApplication::processEvents();

  auto* frame = dynamic_cast<CTabGraphFrame*>(g_pCurrentDoc->OpenLastHistoryView({"A", "C", "B"}, "Pumps"));
  ASSERT_NE(frame, nullptr) << app.prompter.last();
  EXPECT_EQ(g_pCurrentDoc->GetLastHistoryWindow(), frame);
  // C belongs to no model: said so and left out.
  EXPECT_EQ(app.prompter.texts(),
            std::vector<std::string>{"The ident (C) does not belong to any model.\nThe ident (C) will not appear in "
                                     "the combo box"});
  CMultiGraphView* graphs = frame->GetGraphView();
  EXPECT_EQ(dvtest::ComboItems(graphs->UnitBox()), (std::vector<std::string>{"A", "B"}));
  // A's last history began on 2001-03-20: only its reading of 2001-04-01 shows.
  ASSERT_NE(graphs->Graph(0), nullptr);
  EXPECT_EQ(*graphs->Graph(0)->Points()->GetXVec(), std::vector<double>{12});
  // The grid shows the inspections of both units' last histories.
  CGridView* grid = frame->GetGridView();
  EXPECT_EQ(grid->GetTableName(), "Inspections");
  EXPECT_EQ(grid->GetSQL(),
            "SELECT * FROM Inspections WHERE (Ident = 'A' AND Date >= #2001-03-20# ) OR (Ident = 'B' AND Date >= "
            "#2000-12-20# ) ORDER BY Ident,Date,WorkingAge");

  // The graph pane holds its toolbar whole: the unit, covariate and axis
  // boxes show beside the buttons, none behind the overflow button.
  QCoreApplication::processEvents();
  QToolBar* bar = graphs->ToolBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_LE(bar->mapTo(graphs, QPoint(bar->width(), 0)).x(), graphs->width());
  for (QComboBox* box : {graphs->UnitBox(), graphs->CovariateBox(), graphs->AxisBox()}) {
    EXPECT_TRUE(box->isVisible()) << box->objectName().toStdString();
    EXPECT_TRUE(bar->rect().contains(QRect(box->mapTo(bar, QPoint(0, 0)), box->size())))
        << box->objectName().toStdString();
  }

  // A second request only brings the window forward, whatever its units.
  EXPECT_EQ(g_pCurrentDoc->OpenLastHistoryView({"B"}, "Pumps"), frame);
  EXPECT_EQ(dvtest::ComboItems(graphs->UnitBox()), (std::vector<std::string>{"A", "B"}));
  // Once it is closed a new one opens; none when no unit is left.
  frame->DestroyWindow();
  uitest::FlushDeletes();
  EXPECT_EQ(g_pCurrentDoc->GetLastHistoryWindow(), nullptr);
  const auto windows = [&] { return app.App().GetFrame()->MdiClient()->subWindowList().size(); };
  const auto before = windows();
  EXPECT_EQ(g_pCurrentDoc->OpenLastHistoryView({"C"}, "Pumps"), nullptr);
  uitest::FlushDeletes();
  EXPECT_EQ(windows(), before);
  auto* again = dynamic_cast<CTabGraphFrame*>(g_pCurrentDoc->OpenLastHistoryView({"B"}, "Pumps"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(dvtest::ComboItems(again->GetGraphView()->UnitBox()), std::vector<std::string>{"B"});
}

}  // namespace
