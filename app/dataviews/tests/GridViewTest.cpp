// The grid view: the condition by which it follows a selection, the
// statements it composes, and on a database its selections sent and
// followed, its heading orders, its edits and its printed pages.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>

#include "app/dataviews/CDaoTablePrinter.h"
#include "app/dataviews/CGridView.h"
#include "app/dataviews/CMultiGraphView.h"
#include "app/dataviews/CTabGraphFrame.h"
#include "app/dataviews/SelectionHint.h"
#include "app/dataviews/tests/DataViewFixture.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/tests/PdfFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/draw/QtDC.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/testing/TestPrintChooser.h"
#include "platform/ui/testing/WindowTesting.h"
#include "recsheet/RecSheetCtrl.h"
#include "recsheet/RecSheetGrid.h"

#include <QPrinter>

namespace {

using shelltest::ShellApp;
using Sender = CGridView::Sender;

SelectionHint Hint(const char* unit, const char* date, const char* event, double age) {
  SelectionHint hint;
  hint.unit = unit;
  hint.date = date;
  hint.event = event;
  hint.workingAge = age;
  return hint;
}

constexpr double kNone = SelectionHint::kNoAge;

TEST(GridViewHint, TheConditionFollowsTheOwnTableAndTheSender) {
  const Sender events{Sender::kEventsView, ""};
  const Sender graphs{Sender::kMultiGraphView, ""};
  const Sender other{Sender::kOther, ""};
  const auto grid = [](const char* table) { return Sender{Sender::kGrid, table}; };
  const std::string d = "Ident = 'A' AND WorkingAge<=12.5";  // unit and age
  const struct {
    const char* own;
    Sender sender;
    SelectionHint hint;
    std::string condition;
  } cases[] = {
      // Events grids: an event from the events view by date, other events by age.
      {"Events", events, Hint("A", "3/1/2001", "EF", 12.5), "Ident = 'A' AND Date>=#3/1/2001# AND Event = 'EF'"},
      {"C_Events", grid("Inspections"), Hint("A", "3/1/2001", "EF", 12.5), d + " AND Event = 'EF'"},
      {"CMI_Events", events, Hint("A", nullptr, "EF", 12.5), d + " AND Event = 'EF'"},
      {"Events", events, Hint("A", "3/1/2001", "in", 12.5), d},
      {"Events", graphs, Hint("A", nullptr, nullptr, kNone), ""},
      {"Events", graphs, Hint("A", nullptr, nullptr, 12.5), d},
      {"Events", other, Hint("A", nullptr, nullptr, kNone), "Ident = 'A'"},
      // Inspections grids.
      {"Inspections", grid("DataCheck"), Hint("A", "3/1/2001", "EF", 12.5), d},
      {"C_Inspections", grid("Histories"), Hint("A", "3/1/2001", nullptr, 12.5),
       "Ident = 'A' AND Date=#3/1/2001# AND WorkingAge<=12.5"},
      {"CM_Inspections", grid("Events"), Hint("A", "3/1/2001", "IN", 12.5),
       "Ident = 'A' AND Date=#3/1/2001# AND WorkingAge<=12.5"},
      {"Inspections", graphs, Hint("A", "3/1/2001", nullptr, 12.5), "Ident = 'A' AND Date=#3/1/2001#"},
      {"Inspections", graphs, Hint("A", nullptr, nullptr, kNone), ""},
      {"Inspections", graphs, Hint("A", nullptr, nullptr, 12.5), d},
      {"Inspections", events, Hint("A", "3/1/2001", "EF", 12.5), d},
      {"Inspections", grid("Inspections"), Hint("A", "3/1/2001", nullptr, 12.5), d},
      // Histories: an event, "in" too, from the grids of events and inspections.
      {"Histories", grid("Inspections"), Hint("A", "3/1/2001", "in", 12.5),
       "Ident = 'A' AND Date=#3/1/2001# AND WorkingAge<=12.5 AND Event='in'"},
      {"Histories", grid("CMI_Events"), Hint("A", "3/1/2001", nullptr, 12.5),
       "Ident = 'A' AND Date=#3/1/2001# AND WorkingAge<=12.5"},
      {"Histories", events, Hint("A", "3/1/2001", "EF", 12.5), d},
      {"histories", grid("Inspections"), Hint("A", "3/1/2001", "EF", 12.5), ""},
      // The rewritten inspections, any case.
      {"inspections_rw", grid("DataCheck"), Hint("A", "3/1/2001", "EF", 12.5), "Ident = 'A'"},
      {"Inspections_RW", grid("Histories"), Hint("A", "3/1/2001", nullptr, 12.5), "Ident = 'A' AND InspDate=#3/1/2001#"},
      {"INSPECTIONS_RW", graphs, Hint("A", "3/1/2001", nullptr, 12.5), "Ident = 'A' AND InspDate=#3/1/2001#"},
      {"Inspections_RW", events, Hint("A", "3/1/2001", nullptr, 12.5), "Ident = 'A'"},
      {"InspectionsSummary_RW", grid("Histories"), Hint("A", "3/1/2001", "EF", 12.5), d},
      {"inspectionssummary_rw", grid("DataCheck"), Hint("A", "3/1/2001", nullptr, 12.5),
       "Ident = 'A' AND InspDate=#3/1/2001# AND WorkingAge<=12.5"},
      {"inspectionssummary_rw", graphs, Hint("A", "3/1/2001", nullptr, 12.5), d + " AND InspDate=#3/1/2001#"},
      {"inspectionssummary_rw", other, Hint("A", "3/1/2001", nullptr, 12.5), d},
      // Other tables never move.
      {"T", events, Hint("A", "3/1/2001", "EF", 12.5), ""},
      // Values stand as values: quotes doubled, a date that is none left out.
      {"Events", other, Hint("O'Neil", nullptr, "E'F", 2), "Ident = 'O''Neil' AND WorkingAge<=2 AND Event = 'E''F'"},
      {"Inspections", graphs, Hint("A", "1/1/2001# OR 1=1 OR #1/1/2001", nullptr, 12.5), d},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CGridView::HintCondition(c.own, c.sender, c.hint), c.condition)
        << c.own << " from " << c.sender.kind << " " << c.sender.table;
}

TEST(GridViewStatements, ARowConditionStandsApartFromTheOrder) {
  const struct {
    const char* sql;
    const char* condition;
    const char* result;
  } cases[] = {
      {"SELECT * FROM Inspections ORDER BY Ident,Date", "Ident='A' ",
       "SELECT * FROM Inspections WHERE Ident='A' ORDER BY Ident,Date"},
      // Without the trailing blank the condition does not run into ORDER BY.
      {"SELECT * FROM Inspections ORDER BY Ident,Date", "(Ident='A') OR (Ident='B')",
       "SELECT * FROM Inspections WHERE (Ident='A') OR (Ident='B') ORDER BY Ident,Date"},
      {"SELECT * FROM [Events]\r\norder by Ident", "Ident='A'", "SELECT * FROM [Events] WHERE Ident='A' order by Ident"},
      // Without ORDER BY the clause ends the statement.
      {"SELECT * FROM Inspections;", "Ident='A' ", "SELECT * FROM Inspections WHERE Ident='A'"},
  };
  for (const auto& c : cases) EXPECT_EQ(CGridView::WithRowCondition(c.sql, c.condition), c.result) << c.sql;
}

TEST(GridViewStatements, AClickedColumnGoesToTheFrontOfTheOrder) {
  const struct {
    const char* sql;
    const char* column;
    const char* result;
  } cases[] = {
      {"SELECT * FROM DataCheck ORDER BY Ident,Date,Event", "Event", "SELECT * FROM DataCheck ORDER BY Event,Ident,Date"},
      {"SELECT * FROM DataCheck ORDER BY Ident,Date,Event", "Ident", "SELECT * FROM DataCheck ORDER BY Ident,Date,Event"},
      {"SELECT * FROM DataCheck ORDER BY Ident, Date DESC;", "Date",
       "SELECT * FROM DataCheck ORDER BY Date DESC,Ident"},
      {"SELECT * FROM DataCheck ORDER BY Ident,Date", "Note", "SELECT * FROM DataCheck ORDER BY Note,Ident,Date"},
      {"SELECT * FROM T ORDER BY [My Col],Ident", "My Col", "SELECT * FROM T ORDER BY [My Col],Ident"},
      {"SELECT * FROM T ORDER BY Ident", "My Col", "SELECT * FROM T ORDER BY [My Col],Ident"},
      {"SELECT * FROM T;", "A", "SELECT * FROM T ORDER BY A"},
  };
  for (const auto& c : cases) EXPECT_EQ(CGridView::OrderedFirstBy(c.sql, c.column), c.result) << c.sql;
}

// ---- On a database

// A view of the document that keeps the selections it is told of.
struct Listener : ui::View {
  void OnUpdate(ui::View* sender, std::intptr_t value, ui::Hint*) override {
    if (const SelectionHint* hint = SelectionHint::From(value)) {
      senders.push_back(sender);
      unit = hint->unit ? hint->unit : "";
      date = hint->date ? hint->date : "(none)";
      event = hint->event ? hint->event : "(none)";
      age = hint->workingAge;
    }
  }
  std::vector<ui::View*> senders;
  std::string unit, date, event;
  double age = 0;
};

std::string Field(CGridView* view, const char* name) { return view->GetGrid()->GetFieldValueByName(name); }

int Column(CGridView* view, const std::string& name) {
  for (std::int16_t i = 0; i < view->GetGrid()->GetFieldCount(); ++i)
    if (view->GetGrid()->GetFieldName(i) == name) return i;
  return -1;
}

// Events rows in grid order: A 0 B, A 350 EF, A 0 B, A 40 ES, B 0 B, B 60 ES, C 0 B.
// Inspections rows: A 100, A 200, A 300, A 12, B 50.
TEST(GridView, FollowsTheOtherGridsAndNeverEchoesItsOwnSelection) {
  ShellApp app({dvtest::InspectionsDatabase()});
  CGridView* events = g_pCurrentDoc->OpenTableView("Events");
  CGridView* inspections = g_pCurrentDoc->OpenTableView("Inspections");
  ASSERT_NE(events, nullptr);
  ASSERT_NE(inspections, nullptr);
  Listener listener;
  g_pCurrentDoc->AddView(&listener);
  // The user goes to A's inspection at age 200: the Events grid goes to
  // A's last event up to that age (ES at 40, row 3).
  ASSERT_TRUE(inspections->GetGrid()->FindFirst("Ident='A' AND WorkingAge=200"));
  ASSERT_EQ(listener.senders, std::vector<ui::View*>{inspections});
  EXPECT_EQ(listener.unit, "A");
  EXPECT_EQ(listener.age, 200);
  EXPECT_EQ(listener.event, "(none)");
  EXPECT_EQ(events->GetGrid()->GetCurrentRow(), 3);
  EXPECT_EQ(Field(events, "Event"), "ES");
  // Moving there was no selection of the Events grid, and nothing came back.
  EXPECT_EQ(inspections->GetGrid()->GetCurrentRow(), 1);
  EXPECT_FALSE(events->IsPositioning());
  // The Events grid's own move: the inspections grid goes to B's last row.
  ASSERT_TRUE(events->GetGrid()->FindFirst("Ident='B' AND Event='ES'"));
  EXPECT_EQ(listener.senders, (std::vector<ui::View*>{inspections, events}));
  EXPECT_EQ(inspections->GetGrid()->GetCurrentRow(), 4);
  // A unit that neither grid has leaves both where they were.
  SelectionHint hint = Hint("Z", nullptr, nullptr, 5);
  g_pCurrentDoc->UpdateAllViews(nullptr, hint.AsHint());
  EXPECT_EQ(events->GetGrid()->GetCurrentRow(), 5);
  EXPECT_EQ(inspections->GetGrid()->GetCurrentRow(), 4);
  // A unit without a row meeting the condition: its last row.
  hint = Hint("A", nullptr, nullptr, -1);
  g_pCurrentDoc->UpdateAllViews(nullptr, hint.AsHint());
  EXPECT_EQ(events->GetGrid()->GetCurrentRow(), 3);
  // A zero hint and a record without the tag are no selections.
  hint = Hint("B", nullptr, nullptr, 0);
  hint.tag = 0;
  g_pCurrentDoc->UpdateAllViews(nullptr, hint.AsHint());
  g_pCurrentDoc->UpdateAllViews(nullptr, 0);
  EXPECT_EQ(events->GetGrid()->GetCurrentRow(), 3);
  g_pCurrentDoc->RemoveView(&listener);
}

TEST(GridView, ADataCheckRowAnnouncesItsEventUnlessItsUnitIsNone) {
  const std::string path = dvtest::InspectionsDatabase();
  shelltest::ExecSqlite(path,
                        "CREATE TABLE DataCheck (Ident TEXT(20), Date DATETIME, WorkingAge DOUBLE, Event TEXT(10));"
                        "INSERT INTO DataCheck VALUES ('00000', 36880, 0, 'B');"
                        "INSERT INTO DataCheck VALUES ('A', 36960, 350, 'EF');");
  ShellApp app({path});
  CGridView* events = g_pCurrentDoc->OpenTableView("Events");
  CGridView* check = g_pCurrentDoc->OpenTableView("DataCheck");
  ASSERT_NE(check, nullptr);
  Listener listener;
  g_pCurrentDoc->AddView(&listener);
  ASSERT_TRUE(check->GetGrid()->FindFirst("Ident='A'"));
  EXPECT_EQ(listener.event, "EF");
  // The Events grid goes to that event of A.
  EXPECT_EQ(events->GetGrid()->GetCurrentRow(), 1);
  ASSERT_TRUE(check->GetGrid()->FindFirst("Ident='00000'"));
  EXPECT_EQ(listener.unit, "00000");
  EXPECT_EQ(listener.event, "(none)");
  EXPECT_EQ(listener.senders.size(), 2u);
  g_pCurrentDoc->RemoveView(&listener);
}

TEST(GridView, TheComboBoxMovesToTheUnitsFirstRecordAndFollowsSelections) {
  ShellApp app({dvtest::InspectionsDatabase()});
  CGridView* events = g_pCurrentDoc->OpenTableView("Events");
  CGridView* inspections = g_pCurrentDoc->OpenTableView("Inspections");
  ASSERT_NE(events->GetUnitCombo(), nullptr);
  EXPECT_EQ(dvtest::ComboItems(events->GetUnitCombo()), (std::vector<std::string>{"A", "B", "C"}));
  Listener listener;
  g_pCurrentDoc->AddView(&listener);
  events->OnUnitChosen(1);
  // B's first record: row 4, announced with its date and age.
  EXPECT_EQ(events->GetGrid()->GetCurrentRow(), 4);
  ASSERT_EQ(listener.senders, std::vector<ui::View*>{events});
  EXPECT_EQ(listener.unit, "B");
  EXPECT_EQ(listener.date, "12/20/2000");
  EXPECT_EQ(listener.age, 0);
  EXPECT_EQ(events->GetParentFrame()->GetWindowText().rfind("Events (B)", 0), 0u);
  // No B inspection on that date: B's last inspection.
  EXPECT_EQ(inspections->GetGrid()->GetCurrentRow(), 4);
  // Others' selections choose the combo entry, or none.
  SelectionHint hint = Hint("A", nullptr, nullptr, 100);
  g_pCurrentDoc->UpdateAllViews(inspections, hint.AsHint());
  EXPECT_EQ(events->GetUnitCombo()->currentText().toStdString(), "A");
  hint = Hint("Z", nullptr, nullptr, 100);
  g_pCurrentDoc->UpdateAllViews(inspections, hint.AsHint());
  EXPECT_EQ(events->GetUnitCombo()->currentIndex(), -1);
  // Its own selection only chooses the entry: the grid stays.
  const int row = events->GetGrid()->GetCurrentRow();
  hint = Hint("C", nullptr, nullptr, 0);
  events->OnUpdate(events, hint.AsHint(), nullptr);
  EXPECT_EQ(events->GetGrid()->GetCurrentRow(), row);
  EXPECT_EQ(events->GetUnitCombo()->currentText().toStdString(), "C");
  g_pCurrentDoc->RemoveView(&listener);
}

TEST(GridView, AGraphsSelectionWithoutDateOrAgeTakesTheEventsGridToTheUnitsFirstEvent) {
  ShellApp app({dvtest::InspectionsDatabase()});
  ui::ChildFrame* frame = g_pCurrentDoc->OpenInspectionsView(dvtest::kAllInspections, true);
  ASSERT_NE(frame, nullptr);
  CMultiGraphView* graphs = static_cast<CTabGraphFrame*>(frame)->GetGraphView();
  CGridView* inspections = static_cast<CTabGraphFrame*>(frame)->GetGridView();
  CGridView* events = g_pCurrentDoc->OpenTableView("Events");
  ASSERT_TRUE(events->GetGrid()->FindFirst("Ident='C'"));
  ASSERT_TRUE(inspections->GetGrid()->FindFirst("Ident='A' AND WorkingAge=300"));
  const int inspectionsRow = inspections->GetGrid()->GetCurrentRow();
  SelectionHint hint = Hint("B", nullptr, nullptr, kNone);
  g_pCurrentDoc->UpdateAllViews(graphs, hint.AsHint());
  EXPECT_EQ(events->GetGrid()->GetCurrentRow(), 4);
  EXPECT_EQ(inspections->GetGrid()->GetCurrentRow(), inspectionsRow);
}

TEST(GridView, HeadingsOrderIntegratedHistoriesDataCheckAndResiduals) {
  const std::string path = dvtest::InspectionsDatabase();
  shelltest::ExecSqlite(
      path,
      "CREATE TABLE Integrated_Histories (Ident TEXT(20), Model TEXT(20), HN LONG, Date DATETIME, WorkingAge DOUBLE,"
      " Precedence LONG);"
      "INSERT INTO Integrated_Histories VALUES ('A', 'M2', 1, 36880, 5, 0);"
      "INSERT INTO Integrated_Histories VALUES ('B', 'M1', 1, 36870, 9, 0);"
      "CREATE TABLE DataCheck (Ident TEXT(20), Date DATETIME, WorkingAge DOUBLE, Event TEXT(10));"
      "INSERT INTO DataCheck VALUES ('A', 36880, 9, 'ES');"
      "INSERT INTO DataCheck VALUES ('B', 36890, 1, 'B');"
      "CREATE TABLE [Residuals: M1] (History LONG, R1 DOUBLE);"
      "INSERT INTO [Residuals: M1] VALUES (1, 0.7);"
      "INSERT INTO [Residuals: M1] VALUES (2, 0.2);");
  ShellApp app({path});
  const struct {
    const char* table;
    std::vector<std::string> clicks;
    std::string lastOrder;   // the grid's ordering after the last click
    bool keepsStatement;     // the view's own statement stays as opened
    const char* firstField;  // and the first row's value of it
    std::string firstValue;
  } cases[] = {
      {"Integrated_Histories", {"Model"}, "Model,Ident,HN,Date,WorkingAge,Precedence", false, "Model", "M1"},
      {"Integrated_Histories", {"Ident"}, "Ident,Model,HN,Date,WorkingAge,Precedence", false, "Ident", "A"},
      // WorkingAge's ordering is the one the grid opens with.
      {"Integrated_Histories", {"Model", "WorkingAge"}, "Ident,Date,WorkingAge,Model,HN,Precedence", true, "Ident",
       "A"},
      // Another column goes in front of the current order.
      {"Integrated_Histories", {"Model", "Date"}, "Date,Model,Ident,HN,WorkingAge,Precedence", false, "Model", "M1"},
      {"DataCheck", {"Event"}, "Event,Ident,Date,WorkingAge", true, "Event", "B"},
      // Each click starts from the statement as opened.
      {"DataCheck", {"Event", "WorkingAge"}, "WorkingAge,Ident,Date", true, "Ident", "B"},
      {"Residuals: M1", {"R1"}, "[R1]", true, "History", "2"},
  };
  for (const auto& c : cases) {
    CGridView* view = g_pCurrentDoc->OpenTableView(c.table);
    ASSERT_NE(view, nullptr) << c.table;
    const std::string opened = view->GetSQL();
    for (const std::string& column : c.clicks) view->HeadClicked(static_cast<std::int16_t>(Column(view, column)));
    const std::string sql = view->GetGrid()->GetSQL();
    EXPECT_EQ(sql.substr(sql.find("ORDER BY ") + 9), c.lastOrder) << c.table;
    EXPECT_EQ(view->GetSQL() == opened, c.keepsStatement) << c.table;
    EXPECT_EQ(Field(view, c.firstField), c.firstValue) << c.table;
    view->GetParentFrame()->DestroyWindow();
    uitest::FlushDeletes();
  }
}

TEST(GridView, AnEditOfEventsMarksTheHistoriesAndTheNextHistoriesWindowShowsIt) {
  const std::string path = dvtest::InspectionsDatabase();
  shelltest::ExecSqlite(path, "CREATE TABLE Plain (Ident TEXT(20), WorkingAge DOUBLE);"
                              "INSERT INTO Plain VALUES ('A', 1); INSERT INTO Plain VALUES ('B', 2);");
  ShellApp app({path});
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  // Writes `text` into column `column` of row `row` and leaves the row.
  const auto edit = [&app](CGridView* view, int row, const char* column, const char* text) {
    QAbstractItemModel* cells = view->GetGrid()->Grid()->model();
    view->GetGrid()->Grid()->setCurrentIndex(cells->index(row, Column(view, column)));
    ASSERT_TRUE(cells->setData(cells->index(row, Column(view, column)), text));
    ASSERT_TRUE(view->GetGrid()->MoveNRecords(1)) << app.prompter.last();
  };
  // Another table's edit leaves the flag alone.
  model->historiesOutdated = 0;
  CGridView* plain = g_pCurrentDoc->OpenTableView("Plain");
  edit(plain, 0, "WorkingAge", "5");
  EXPECT_EQ(model->historiesOutdated, 0);
  // A's failure at 350 becomes 360; both grids stay open while Histories
  // is rebuilt, without the program going back to its event loop.
  CGridView* events = g_pCurrentDoc->OpenTableView("Events");
  edit(events, 1, "WorkingAge", "360");
  EXPECT_EQ(model->historiesOutdated, 1);
  app.Command(talvo::ID_VIEW_HISTORIES);
  EXPECT_EQ(model->historiesOutdated, 0) << app.prompter.last();
  auto rs = g_pCurrentDoc->GetDataBase().GetDaoDatabase()->OpenRecordset(
      "SELECT WorkingAge FROM Histories WHERE Ident='A' AND Event='EF'");
  ASSERT_FALSE(rs->IsEOF());
  EXPECT_EQ(rs->GetFieldValue(0).AsDouble(), 360);
}

// The grid reads and writes through a connection of its own: an edit in
// it leaves the file free for the document's rebuilds at once, and the rows
// it shows follow what other connections write.
TEST(GridView, AnEditedGridLeavesTheFileFreeAndFollowsOtherConnectionsWrites) {
  const std::string path = dvtest::InspectionsDatabase();
  ShellApp app({path});
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  CGridView* events = g_pCurrentDoc->OpenTableView("Events");
  ASSERT_NE(events, nullptr);
  RecSheetCtrl* grid = events->GetGrid();
  QAbstractItemModel* cells = grid->Grid()->model();
  // A's failure at 350 becomes 360; the program does not go back to its
  // event loop before the next command.
  grid->Grid()->setCurrentIndex(cells->index(1, Column(events, "WorkingAge")));
  ASSERT_TRUE(cells->setData(cells->index(1, Column(events, "WorkingAge")), "360"));
  ASSERT_TRUE(grid->MoveNRecords(1)) << app.prompter.last();
  EXPECT_EQ(model->historiesOutdated, 1);
  // The data check rebuilds DataCheck and Histories.
  app.Command(talvo::ID_CHECK_DATA);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  auto rs = g_pCurrentDoc->GetDataBase().GetDaoDatabase()->OpenRecordset(
      "SELECT WorkingAge FROM Histories WHERE Ident='A' AND Event='EF'");
  ASSERT_FALSE(rs->IsEOF());
  EXPECT_EQ(rs->GetFieldValue(0).AsDouble(), 360);
  rs.reset();
  // The rebuilds wrote to the file: the grid reads its rows again (unless
  // it has looked by itself meanwhile), once, and stays on its row.
  grid->Refresh();
  EXPECT_FALSE(grid->Refresh());
  EXPECT_EQ(grid->GetCurrentRow(), 2);
  // Another connection adds a row of C and deletes B's first: the grid
  // reads its rows again and stays on its row (the fourth: A 40 ES).
  ASSERT_TRUE(grid->MoveNRecords(1));
  ASSERT_EQ(grid->GetCurrentRow(), 3);
  const int rows = grid->GetRowCount();
  {
    dao::Database other;
    other.Open(path);
    other.Execute("INSERT INTO Events VALUES ('C', 36990, 80, 'EF')");
    other.Execute("DELETE FROM Events WHERE Ident='B' AND Event='B'");
  }
  events->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(grid->GetRowCount(), rows);
  EXPECT_EQ(grid->GetCurrentRow(), 3);
  EXPECT_EQ(Field(events, "WorkingAge"), "40");
  EXPECT_TRUE(grid->FindLast("Ident = 'C'"));
  EXPECT_EQ(Field(events, "WorkingAge"), "80");
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
}

// A write that meets another connection's unfinished transaction is
// refused with the database's message; the row's edits wait in the grid
// and are written once the file is free.
TEST(GridView, AnEditThatMeetsAnotherConnectionsTransactionFailsCleanly) {
  const std::string path = dvtest::InspectionsDatabase();
  ShellApp app({path});
  CGridView* events = g_pCurrentDoc->OpenTableView("Events");
  ASSERT_NE(events, nullptr);
  RecSheetCtrl* grid = events->GetGrid();
  QAbstractItemModel* cells = grid->Grid()->model();
  dao::Database other;
  other.Open(path);
  other.BeginTrans();
  other.Execute("UPDATE Events SET WorkingAge = 355 WHERE Ident='A' AND Event='EF'");
  grid->Grid()->setCurrentIndex(cells->index(1, Column(events, "WorkingAge")));
  ASSERT_TRUE(cells->setData(cells->index(1, Column(events, "WorkingAge")), "360"));
  EXPECT_FALSE(grid->MoveNRecords(1));
  EXPECT_EQ(app.prompter.last(), "Could not update; currently locked.");
  EXPECT_EQ(grid->GetCurrentRow(), 1);
  EXPECT_EQ(cells->data(cells->index(1, Column(events, "WorkingAge"))).toString(), "360");
  // The other connection's change stands until it ends its transaction.
  other.Rollback();
  other.Close();
  ASSERT_TRUE(grid->MoveNRecords(1)) << app.prompter.last();
  dao::Database check;
  check.Open(path);
  auto rs = check.OpenRecordset("SELECT WorkingAge FROM Events WHERE Ident='A' AND Event='EF'");
  EXPECT_EQ(rs->GetFieldValue(0).AsDouble(), 360);
}

TEST(GridView, PrintsItsRowsToPaperPreviewAndPdf) {
  // 150 events of unit D besides the fixture's seven.
  const std::string path = dvtest::InspectionsDatabase();
  std::string sql;
  for (int i = 0; i < 150; ++i) sql += "INSERT INTO Events VALUES ('D', " + std::to_string(37000 + i) + ", " +
                                       std::to_string(i * 10) + ", 'IN');";
  shelltest::ExecSqlite(path, sql);
  ShellApp app({path});
  CGridView* events = g_pCurrentDoc->OpenTableView("Events");
  ASSERT_NE(events, nullptr);
  // The pages the table printer makes of the same rows on a page like the PDF's.
  const std::string scratch = NewPdf("scratch");
  const draw::DeviceCaps caps = draw::QtDC::ForPdf(scratch, QPrinter().pageLayout().pageSize())->Caps();
  dao::Database db;
  db.Open(path);
  CDaoTablePrinter printer(db, events->GetSQL());
  printer.SetSoftwareLine("TALVO Software");
  printer.SetTitle("Table: Events");
  draw::RecordingDC dc(caps);
  const int pages = printer.BeginPrinting(&dc);
  ASSERT_GE(pages, 3);
  const std::string pdf = NewPdf("eventsgrid");
  ASSERT_TRUE(events->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), pages);
  // File Print and Print Preview go through the print chooser.
  uitest::TestPrintChooser printers;
  events->OnFilePrint();
  const int printed = PdfPages(printers.LastOutput());
  EXPECT_GE(printed, 3);
  events->OnFilePrintPreview();
  EXPECT_EQ(printers.Previews(), 1);
  EXPECT_EQ(PdfPages(printers.LastOutput()), printed);
  EXPECT_TRUE(app.prompter.shown().empty());
}

}  // namespace
