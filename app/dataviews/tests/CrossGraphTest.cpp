// The two-field scatter window: its lists of tables and numeric fields,
// the points of a condition with the ranges around them, and Cross Graph
// opening a new window each time.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>

#include "app/dataviews/CTabXYView.h"
#include "app/dataviews/DataViewIds.h"
#include "app/dataviews/tests/DataViewFixture.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/WindowTesting.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PointArray.h"

namespace {

using shelltest::ShellApp;

std::vector<CTabXYView*> ScatterViews() {
  std::vector<CTabXYView*> views;
  for (ui::View* view : g_pCurrentDoc->GetViews())
    if (auto* xy = dynamic_cast<CTabXYView*>(view)) views.push_back(xy);
  return views;
}

QComboBox* Box(CDlgBarTabXY* bar, unsigned id) { return dynamic_cast<QComboBox*>(bar->GetDlgItem(id)); }

Vis2PointArray* Series(Vis2Graph* graph) {
  for (int i = 0; i < graph->PlotArea().GetCount(); ++i)
    if (auto* series = dynamic_cast<Vis2PointArray*>(graph->PlotArea()[i])) return series;
  return nullptr;
}

void Ranges(Vis2Graph* graph, double (&r)[4]) { graph->GetFloatRect(r[0], r[1], r[2], r[3]); }

TEST(CrossGraph, EachCommandOpensANewWindow) {
  ShellApp app({dvtest::InspectionsDatabase()});
  EXPECT_TRUE(app.Enabled(talvo::ID_CROSS_GRAPH));
  app.Command(talvo::ID_CROSS_GRAPH);
  app.Command(talvo::ID_CROSS_GRAPH);
  const std::vector<CTabXYView*> views = ScatterViews();
  ASSERT_EQ(views.size(), 2u);
  EXPECT_NE(views[0]->GetParentFrame(), views[1]->GetParentFrame());
}

TEST(CrossGraph, PlotsTheRowsOfTheCondition) {
  const std::string path = dvtest::InspectionsDatabase();
  shelltest::ExecSqlite(path,
                        "CREATE TABLE OneNumber (Name TEXT(20), V DOUBLE, D DATETIME);"
                        "CREATE TABLE Texts (Name TEXT(20), D DATETIME);"
                        "CREATE VIEW \"Iron and age\" AS SELECT Iron, WorkingAge FROM Inspections;");
  ShellApp app({path});
  app.Command(talvo::ID_CROSS_GRAPH);
  ASSERT_EQ(ScatterViews().size(), 1u);
  CTabXYView* view = ScatterViews().front();
  CDlgBarTabXY* bar = view->GetDialogBar();
  ASSERT_NE(bar, nullptr);
  // Tables first, then the stored queries.
  const std::vector<std::string> names = dvtest::ComboItems(Box(bar, dataviews::IDC_XY_TABLE));
  ASSERT_GE(bar->QueryCount(), 1);
  EXPECT_EQ(names.back(), "Iron and age");
  EXPECT_EQ(static_cast<int>(names.size()), bar->TableCount() + bar->QueryCount());

  // Only numeric fields are offered; one of them stands in both lists.
  struct Case {
    const char* table;
    std::vector<std::string> fields;
    std::string horizontal, vertical;
  } const cases[] = {
      {"Inspections", {"WorkingAge", "Iron", "Lead"}, "WorkingAge", "Iron"},
      {"OneNumber", {"V"}, "V", "V"},
      {"Texts", {}, "", ""},
      {"Iron and age", {"Iron", "WorkingAge"}, "Iron", "WorkingAge"},
  };
  for (const Case& c : cases) {
    QComboBox* tables = Box(bar, dataviews::IDC_XY_TABLE);
    tables->setCurrentIndex(tables->findText(QString::fromStdString(c.table)));
    bar->OnTableChanged();
    EXPECT_EQ(dvtest::ComboItems(Box(bar, dataviews::IDC_XY_HORIZONTAL)), c.fields) << c.table;
    EXPECT_EQ(bar->m_horizontal, c.horizontal) << c.table;
    EXPECT_EQ(bar->m_vertical, c.vertical) << c.table;
  }

  // "Show" plots what the bar holds: the condition may run over lines.
  QComboBox* tables = Box(bar, dataviews::IDC_XY_TABLE);
  tables->setCurrentIndex(tables->findText("Inspections"));
  bar->OnTableChanged();
  bar->findChild<QPlainTextEdit*>(QString("id%1").arg(dataviews::IDC_XY_CONDITION))
      ->setPlainText("Ident='A'\nAND WorkingAge BETWEEN 50 AND 250");
  uitest::ClickButton(bar, dataviews::IDC_XY_SHOW);
  ASSERT_NE(Series(view->GetGraph()), nullptr);
  EXPECT_EQ(*Series(view->GetGraph())->GetYVec(), (std::vector<double>{2, 3}));

  // A's readings between 50 and 250 hours: (100, 2) and (200, 3); ranges on 1-2-5
  // steps: 100..200 by 20, 2..3 by 0.2.
  view->ShowPoints("Inspections", "WorkingAge", "Iron", "Ident='A' AND WorkingAge BETWEEN 50 AND 250");
  Vis2PointArray* series = Series(view->GetGraph());
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(*series->GetXVec(), (std::vector<double>{100, 200}));
  EXPECT_EQ(*series->GetYVec(), (std::vector<double>{2, 3}));
  double r[4];
  Ranges(view->GetGraph(), r);
  const double expected[4] = {100, 2, 200, 3};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], expected[i], 1e-9) << i;
  // A constant field is widened by 1 on each side.
  view->ShowPoints("Inspections", "WorkingAge", "Lead", "Ident='A' AND WorkingAge BETWEEN 50 AND 250");
  Ranges(view->GetGraph(), r);
  EXPECT_NEAR(r[1], 9, 1e-9);
  EXPECT_NEAR(r[3], 11, 1e-9);
  // No row: the message and an empty graph.
  app.prompter.clear();
  view->ShowPoints("Inspections", "WorkingAge", "Iron", "Ident='nobody'");
  EXPECT_EQ(app.prompter.last(), "No record satisfies the condition.");
  EXPECT_EQ(Series(view->GetGraph()), nullptr);
  // Names are bracketed; a name that cannot be is an error, not SQL.
  app.prompter.clear();
  view->ShowPoints("Inspections", "WorkingAge", "Iron] FROM Events --", "");
  ASSERT_EQ(app.prompter.shown().size(), 1u);
  EXPECT_EQ(app.prompter.last().rfind("Creating points from table 'Inspections'\r\nHor Var = WorkingAge", 0), 0u);
  EXPECT_EQ(Series(view->GetGraph()), nullptr);
}

}  // namespace
