// The events and histories windows: the events view loading by unit and by
// history, following hints, the history view's graphs, and the document's
// View Events and View Histories commands.
#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>

#include "app/dataviews/CEventsView.h"
#include "app/dataviews/CGridView.h"
#include "app/dataviews/CHistoryFrame.h"
#include "app/dataviews/CHistoryGraphView.h"
#include "app/dataviews/CTabEventsFrame.h"
#include "app/dataviews/SelectionHint.h"
#include "app/dataviews/Vis2EventGraph.h"
#include "app/dataviews/Vis2VertLine.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "app/dataviews/tests/EventFixtures.h"
#include "app/tests/ShellTestSupport.h"
#include "plotlib/Mapping.h"
#include "plotlib/Vis2GraphTable.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2Tools.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocTemplate.h"

namespace {

using shelltest::ShellApp;

using eventtest::Day;
using eventtest::Points;

// P1: two histories (0..300 ending in a failure, then 300..420); P2 one
// history with a suspension.
std::string Fixture() {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, "INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
                              "('P1', " + Day(10) + ", 0, 'B'), ('P1', " + Day(20) + ", 100, 'OC'), "
                              "('P1', " + Day(40) + ", 300, 'EF'), ('P1', " + Day(41) + ", 300, 'B'), "
                              "('P1', " + Day(50) + ", 420, 'OC'), "
                              "('P2', " + Day(5) + ", 0, 'B'), ('P2', " + Day(9) + ", 80, 'ES');"
                              "UPDATE VarDescription SET MeasureUnit = 'h' WHERE VariableName = 'WorkingAge';"
                              "INSERT INTO VarDescription (VariableName, MeasureUnit) VALUES ('WorkingAge', 'h');");
  return path;
}

TEST(EventsWindow, OpensOnceShowsTheFirstUnitAndFollowsTheUnitBox) {
  ShellApp app({Fixture()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  EXPECT_TRUE(app.Enabled(talvo::ID_VIEW_EVENTS));
  app.Command(talvo::ID_VIEW_EVENTS);
  auto* frame = dynamic_cast<CTabEventsFrame*>(g_pCurrentDoc->GetEventsWindow());
  ASSERT_NE(frame, nullptr);
  CEventsView* view = frame->GetEventsView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->HasOwnToolbar());
  EXPECT_EQ(view->MeasureUnit(), "h");
  // The grid shows every event.
  EXPECT_EQ(frame->GetGridView()->GetSQL(), "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge");
  EXPECT_EQ(frame->GetGridView()->GetTableName(), "Events");

  Vis2EventGraph* graph = view->Graph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Kind(), 0);
  EXPECT_EQ(graph->ShownUnit(), "P1");
  EXPECT_EQ(Points(*graph, "B"), 2);
  EXPECT_EQ(Points(*graph, "OC"), 2);
  EXPECT_EQ(graph->XUnit(), "h");

  // Picking P2 in the unit box reloads the graph for P2.
  QComboBox* units = view->UnitBox();
  ASSERT_EQ(units->count(), 2);
  EXPECT_EQ(frame->GetWindowText(), "Events (P1)");
  view->OnSelectUnit(1);
  EXPECT_EQ(graph->ShownUnit(), "P2");
  EXPECT_EQ(Points(*graph, "ES"), 1);
  EXPECT_EQ(Points(*graph, "OC"), 0);
  // The grid went to P2 with it, and the window says so.
  EXPECT_EQ(frame->GetWindowText(), "Events (P2)");

  // A hint of P1 at age 350 from another view: the graph goes back to P1,
  // the box follows; on the calendar axis the line stands at the last event
  // at or before that age (day 41).
  view->OnSelectAxis(1);
  EXPECT_EQ(graph->Kind(), 8);
  EXPECT_FALSE(view->WorkingAgeAxis());
  SelectionHint hint;
  hint.unit = "P1";
  hint.workingAge = 350;
  view->OnUpdate(nullptr, hint.AsHint(), nullptr);
  EXPECT_EQ(graph->ShownUnit(), "P1");
  EXPECT_EQ(units->currentText().toStdString(), "P1");
  EXPECT_DOUBLE_EQ(graph->SelectedX(), 41);
  // A unit that the box does not hold leaves it without a selection.
  hint.unit = "P9";
  view->OnUpdate(nullptr, hint.AsHint(), nullptr);
  EXPECT_EQ(units->currentIndex(), -1);
  // An update without a selection record changes nothing.
  view->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(graph->ShownUnit(), "P9");

  // The second command brings the window forward; once it is closed a
  // new one opens.
  app.Command(talvo::ID_VIEW_EVENTS);
  EXPECT_EQ(g_pCurrentDoc->GetEventsWindow(), frame);
  frame->DestroyWindow();
  EXPECT_EQ(g_pCurrentDoc->GetEventsWindow(), nullptr);
  app.Command(talvo::ID_VIEW_EVENTS);
  ui::ChildFrame* second = g_pCurrentDoc->GetEventsWindow();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, frame);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
}

TEST(EventsWindow, WithoutAToolbarTheViewShowsOneHistoryOfTheListAtATime) {
  ShellApp app({Fixture()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  bool inspections = true;
  ASSERT_TRUE(g_pCurrentDoc->GetDataBase().CreateHistoryTable(inspections, true));
  auto plain = ui::DocTemplate::Make<CTLDataDoc, ui::ChildFrame, CEventsView>(talvo::IDR_MODELLING_MENU);
  ui::ChildFrame* frame = plain->OpenFrame(g_pCurrentDoc, true);
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<CEventsView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->HasOwnToolbar());

  ASSERT_TRUE(view->LoadGraph("SELECT * FROM Histories ORDER BY Ident,Date,WorkingAge", false, "P1[0]"));
  EXPECT_TRUE(view->ListMode());
  // Two histories of P1 and one of P2.
  ASSERT_EQ(view->Conditions().size(), 3u);
  Vis2EventGraph* graph = view->Graph();
  EXPECT_EQ(graph->Kind(), 11);
  EXPECT_EQ(Points(*graph, "OC"), 1);
  EXPECT_EQ(Points(*graph, "EF"), 1);
  EXPECT_DOUBLE_EQ(graph->XMax(), 300);

  // Entry 1: the second history of P1 only.
  SelectionHint hint;
  hint.unit = "P1";
  hint.entry = 1;
  view->OnUpdate(nullptr, hint.AsHint(), nullptr);
  EXPECT_EQ(view->UnitText(), "P1[1]");
  EXPECT_EQ(Points(*graph, "EF"), 0);
  EXPECT_EQ(Points(*graph, "OC"), 1);
  EXPECT_DOUBLE_EQ(graph->XMin(), 300);
  EXPECT_DOUBLE_EQ(graph->XMax(), 420);
  // Entry 2: P2's history.
  hint.unit = "P2";
  hint.entry = 2;
  view->OnUpdate(nullptr, hint.AsHint(), nullptr);
  EXPECT_EQ(Points(*graph, "ES"), 1);
  EXPECT_EQ(Points(*graph, "OC"), 0);

  // By unit: one unit's histories over working age.
  ASSERT_TRUE(view->LoadGraph("SELECT * FROM Histories ORDER BY Ident,Date,WorkingAge", true, "P1"));
  EXPECT_EQ(view->Graph()->Kind(), 9);
  EXPECT_EQ(Points(*view->Graph(), "OC"), 2);
  EXPECT_DOUBLE_EQ(view->Graph()->XMax(), 420);
  frame->DestroyWindow();
}

TEST(HistoriesWindow, OpensOnceWithOneGraphPerUnitAndFailsWithoutTheTables) {
  ShellApp app({Fixture()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  ASSERT_TRUE(app.Enabled(talvo::ID_VIEW_HISTORIES));
  app.Command(talvo::ID_VIEW_HISTORIES);
  auto* frame = dynamic_cast<CHistoryFrame*>(g_pCurrentDoc->GetHistoriesWindow());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetWindowText(), "Histories: Graph View");
  CHistoryGraphView* view = frame->GetGraphView();
  EXPECT_EQ(view->Units(), (std::vector<std::string>{"P1", "P2"}));
  ASSERT_NE(view->GraphTable(), nullptr);
  EXPECT_EQ(view->GraphTable()->NGy(), 2);
  auto* p2 = dynamic_cast<Vis2EventGraph*>(view->GraphTable()->GetGraph(0, 1));
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(p2->Title(), "P2");
  EXPECT_EQ(p2->StackPosition(), 4);  // the last of a "Working Age by Unit" stack
  EXPECT_EQ(Points(*p2, "ES"), 1);

  // A hint moves every graph's line to its age, pinned to each range.
  SelectionHint hint;
  hint.unit = "P2";
  hint.workingAge = 90;
  view->OnUpdate(nullptr, hint.AsHint(), nullptr);
  EXPECT_EQ(view->CurrentUnit(), "P2");
  p2 = dynamic_cast<Vis2EventGraph*>(view->GraphTable()->GetGraph(0, 1));
  auto* p1 = dynamic_cast<Vis2EventGraph*>(view->GraphTable()->GetGraph(0, 0));
  EXPECT_DOUBLE_EQ(p1->SelectedX(), 90);
  EXPECT_DOUBLE_EQ(p2->SelectedX(), 80);
  EXPECT_EQ(view->UnitBox()->currentText().toStdString(), "P2");

  // Lifetimes and back: one graph per unit again, units from the box.
  view->OnSelectGraphType(4);
  EXPECT_EQ(view->GraphType(), 5);
  EXPECT_EQ(view->Units(), (std::vector<std::string>{"Life Time"}));
  EXPECT_FALSE(view->UnitBox()->isEnabled());
  auto* lifetimes = dynamic_cast<Vis2EventGraph*>(view->GraphTable()->GetGraph(0, 0));
  ASSERT_NE(lifetimes, nullptr);
  EXPECT_EQ(lifetimes->Rows().size(), 3u);
  view->OnSelectGraphType(1);
  EXPECT_EQ(view->Units(), (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(view->GraphTable()->NGy(), 2);

  app.Command(talvo::ID_VIEW_HISTORIES);
  EXPECT_EQ(g_pCurrentDoc->GetHistoriesWindow(), frame);
  frame->DestroyWindow();
  EXPECT_EQ(g_pCurrentDoc->GetHistoriesWindow(), nullptr);

  // Without Events the history table cannot be built.
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  g_pCurrentDoc->GetDataBase().ExecuteSQLSimple("DROP TABLE Events");
  app.Command(talvo::ID_VIEW_HISTORIES);
  EXPECT_EQ(g_pCurrentDoc->GetHistoriesWindow(), nullptr);
  EXPECT_EQ(app.prompter.last(),
            "Histories table can't be created. Please check\nthe Events and Inspections tables are exist or linked");
}

// The window holds a few graphs of a long column: a unit picked in the box
// or followed from another window comes into sight.
TEST(HistoriesWindow, ShowsTheGraphOfTheUnitPickedOrFollowed) {
  const std::string path = shelltest::NewDatabase();
  std::string rows;
  for (int i = 0; i < 12; ++i)
    rows += std::string(i ? ", " : "") + "('U" + (i < 10 ? "0" : "") + std::to_string(i) + "', " + Day(10) +
            ", 0, 'B'), ('U" + (i < 10 ? "0" : "") + std::to_string(i) + "', " + Day(40) + ", " +
            std::to_string(100 + i) + ", 'EF')";
  shelltest::ExecSqlite(path, "INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES " + rows + ";");
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  app.Command(talvo::ID_VIEW_HISTORIES);
  auto* frame = dynamic_cast<CHistoryFrame*>(g_pCurrentDoc->GetHistoriesWindow());
  ASSERT_NE(frame, nullptr);
  frame->resize(500, 400);
  QCoreApplication::processEvents();
  CHistoryGraphView* view = frame->GetGraphView();
  ASSERT_EQ(view->Units().size(), 12u);
  // The client y of the upper or lower edge of unit `row`'s graph.
  const auto edge = [view](int row, bool upper) {
    Vis2Graph* graph = view->GraphTable()->GetGraph(0, row);
    const draw::Rect r = view->GetDrawing()->Map()->ToLogical(graph->AbsRect());
    const int y = upper ? std::min(r.top, r.bottom) : std::max(r.top, r.bottom);
    return view->LogicalToClient(draw::Point(r.left, y)).y();
  };
  const auto top = [&edge](int row) { return edge(row, true); };
  const int height = view->Viewport()->height();
  ASSERT_GT(top(11), height);  // the column is longer than the window

  const struct {
    const char* unit;
    bool byHint;
  } cases[] = {{"U09", false}, {"U05", true}, {"U11", true}, {"U00", false}, {"U07", true}};
  for (const auto& c : cases) {
    if (c.byHint) {
      SelectionHint hint;
      hint.unit = c.unit;
      view->OnUpdate(nullptr, hint.AsHint(), nullptr);
    } else {
      const int index = view->UnitBox()->findText(c.unit);
      view->UnitBox()->setCurrentIndex(index);
      emit view->UnitBox()->activated(index);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(view->UnitBox()->currentText().toStdString(), c.unit);
    const int row = std::stoi(std::string(c.unit).substr(1));
    auto* graph = dynamic_cast<Vis2EventGraph*>(view->GraphTable()->GetGraph(0, row));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Title(), c.unit);
    EXPECT_GE(top(row), 0) << c.unit;
    EXPECT_LE(edge(row, false), height) << c.unit;
  }
  frame->DestroyWindow();
}

TEST(HistoriesWindow, DisabledWithoutInspectionsInAnyForm) {
  const std::string path = Fixture();
  shelltest::ExecSqlite(path, "DROP TABLE Inspections; CREATE TABLE Inspections_RW (Ident TEXT);");
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  EXPECT_FALSE(app.Enabled(talvo::ID_VIEW_HISTORIES));
  EXPECT_TRUE(app.Enabled(talvo::ID_VIEW_EVENTS));
}

TEST(HistoryGraphView, EventCodesRunFromTheBeginningThroughInspectionsAndSuspensions) {
  using V = std::vector<std::string>;
  EXPECT_EQ(CHistoryGraphView::ReorderEventCodes({"B", "BSA", "EF", "ES", "ESA", "OC", "SM"}),
            (V{"B", "SM", "IN", "BSA", "ESA", "EF", "ES", "OC"}));
  // Without a beginning, inspections stand where the first suspension code stood.
  EXPECT_EQ(CHistoryGraphView::ReorderEventCodes({"A", "BSA", "EF"}), (V{"BSA", "A", "IN", "EF"}));
  EXPECT_EQ(CHistoryGraphView::ReorderEventCodes({"EF", "OC"}), (V{"IN", "EF", "OC"}));
  // Twelve graphs, five to a page: three pages.
  int perPage = 0;
  EXPECT_EQ(CHistoryGraphView::PrintPages(12, 2000, 11000, &perPage), 3);
  EXPECT_EQ(perPage, 5);
  EXPECT_EQ(CHistoryGraphView::PrintPages(3, 20000, 11000, &perPage), 3);
  EXPECT_EQ(perPage, 1);
}

}  // namespace
