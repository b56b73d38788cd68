// The database tree window and what it opens: the statement of a grid
// window, the items' handlers (open, delete), the program and command
// windows, and the document's own report windows.
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>

#include "ShellTestSupport.h"
#include "app/dataviews/CGridView.h"
#include "app/shell/CDaoTreeView.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/CTableCommandView.h"
#include "app/shell/ShellIds.h"
#include "app/shell/TableViewSql.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/testing/WindowTesting.h"
#include "plotlib/Vis2Tools.h"
#include "recsheet/RecSheetCtrl.h"
#include "treelib/CDaoComputationsTree.h"
#include "treelib/CDaoDBaseTree.h"
#include "treelib/CDaoQueriesTree.h"
#include "treelib/CDaoTablesTree.h"

namespace {

using shelltest::ShellApp;

// Searches the current document's views for the first one that is a CDaoTreeView. Returns null
// when no document is open or none of its views is a tree view.
CDaoTreeView* TreeView() {
  if (g_pCurrentDoc == nullptr) return nullptr;
  for (ui::View* v : g_pCurrentDoc->GetViews())
    if (auto* tree = dynamic_cast<CDaoTreeView*>(v)) return tree;
  return nullptr;
}

// Walks the direct children of `branch` and returns the first whose text equals `text` exactly.
// Returns null for a null branch or when nothing matches.
CTvItem* Child(CTvItem* branch, const std::string& text) {
  for (CTvItem* c = branch != nullptr ? branch->GetFirstChild() : nullptr; c != nullptr; c = c->GetNextSibling())
    if (c->GetText() == text) return c;
  return nullptr;
}

// The MDI child window that commands and double clicks in these tests have just activated.
ui::ChildFrame* ActiveChild(ShellApp& app) { return app.App().GetFrame()->MDIGetActive(); }

// A database with a table of units, a plain table, queries and a program.
std::string Fixture() {
  // T has the key fields Ident and Date, and its fields are in neither key order nor alphabetical
  // order. Plain has no key field. The residuals name holds a colon and a space, so it must be
  // bracketed. The single Events row gives the unit selector exactly one unit.
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "CREATE TABLE T (Value DOUBLE, Date DATETIME, Ident TEXT(50));"
                        "INSERT INTO T VALUES (1, 36526, 'U2'), (2, 36527, 'U1');"
                        "CREATE TABLE Plain (Value DOUBLE);"
                        "CREATE TABLE \"Residuals: M\" (History LONG, R DOUBLE);"
                        "CREATE TABLE Integrated_Histories (Ident TEXT(50));"
                        "INSERT INTO Events VALUES ('U1', 36526, 0, 'B');");
  return path;
}

TEST(TableViewSql, OrdersByTheKeyFieldsInKeyOrder) {
  ShellApp app({Fixture()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  // AddQuery returns 1 on success. ByDate lists Date before Ident, so the expected ORDER BY shows
  // that key rank, not field order, decides.
  ASSERT_EQ(db.AddQuery("ByDate", "SELECT Date, Ident, Value FROM T;"), 1);
  ASSERT_EQ(db.AddQuery("Values", "SELECT Value FROM T"), 1);
  ASSERT_EQ(db.AddQuery("Ordered", "SELECT * FROM T order by Value"), 1);
  // Queries keep their text except for an added ORDER BY and a dropped trailing semicolon. They
  // are left unchanged when they have no key field or already order. Tables become SELECT * FROM
  // [name], with CRLF before any ORDER BY. INTEGRATED_HISTORIES orders by six fields although the
  // table holds only Ident, so that list does not come from its fields.
  const struct {
    const char* name;
    std::string sql;
  } cases[] = {
      // The key order decides, not the field order; the semicolon goes.
      {"ByDate", "SELECT Date, Ident, Value FROM T  ORDER BY Ident,Date;"},
      {"Values", "SELECT Value FROM T"},  // no key field: unchanged
      {"Ordered", "SELECT * FROM T order by Value"},
      {"T", "SELECT * FROM [T]\r\nORDER BY Ident,Date"},
      {"Plain", "SELECT * FROM [Plain]"},
      {"residuals: M", "SELECT * FROM [residuals: M] ORDER BY [History]"},
      {"INTEGRATED_HISTORIES", "SELECT * FROM [INTEGRATED_HISTORIES] ORDER BY Ident,Date,WorkingAge,Model,HN,Precedence"},
      {"Inspections", db.GetInspectionsSQLString(0)},
      {"Events", "SELECT * FROM [Events]\r\nORDER BY Ident,Date,WorkingAge"},
  };
  // The name is passed in the case given, and the expected SQL keeps that case, as in "residuals:
  // M".
  for (const auto& c : cases) EXPECT_EQ(TableViewSql(db, c.name), c.sql) << c.name;
  // A name that cannot stand between brackets never reaches the SQL.
  EXPECT_THROW(TableViewSql(db, "x] ; DROP TABLE T; --"), dao::Exception);
  // The eight names come out as seven in one fixed rank. "ident" adds nothing beside "Ident", and
  // SampleId ranks first although it was given seventh.
  EXPECT_EQ(TableKeyOrder({"Precedence", "WorkingAge", "InspDate", "Date", "HN", "Ident", "SampleId", "ident"}),
            "SampleId,Ident,HN,Date,InspDate,WorkingAge,Precedence");
}

// The match ignores case. It covers Inspections and Events with the prefixes c_, cm_ and cmi_, the
// _RW table, and the histories tables with or without a leading underscore.
TEST(TableViewSql, TheUnitSelectorGoesWithTablesOfUnitHistories) {
  for (const char* name : {"Inspections", "inspections_RW", "EVENTS", "c_inspections", "C_Events", "cm_inspections",
                           "CM_Events", "CMI_Inspections", "cmi_events", "Histories", "selectedhistories",
                           "_SelectedHistories"})
    EXPECT_TRUE(TableViewHasUnitSelector(name)) << name;
  // Names that merely contain or extend a unit table's name, such as MyInspections or Events2, get
  // no selector.
  for (const char* name : {"T", "DataCheck", "Models", "MyInspections", "Events2"})
    EXPECT_FALSE(TableViewHasUnitSelector(name)) << name;
}

TEST(TreeWindow, DoubleClickOpensAGridAndDeleteAsksFirstAndKeepsModels) {
  ShellApp app({Fixture()});
  CDaoTreeView* tree = TreeView();
  ASSERT_NE(tree, nullptr);
  // The tables branch is read once. Later lookups go through Child, so items removed by Delete are
  // no longer found.
  CTvItem* tables = tree->GetRoot()->GetTables();
  // Double click on a table: a grid window titled by its name, with its rows.
  Child(tables, "T")->OnLMouseDblClick();
  // The double click opens the grid window and makes it the active MDI child, which is why it can
  // be picked up here.
  ui::ChildFrame* grid = ActiveChild(app);
  ASSERT_NE(grid, nullptr);
  auto* view = dynamic_cast<CGridView*>(grid->GetActiveView());
  ASSERT_NE(view, nullptr);
  // This is the same SQL that TableViewSql gives for T: bracketed name, CRLF and key order.
  EXPECT_EQ(view->GetSQL(), "SELECT * FROM [T]\r\nORDER BY Ident,Date");
  EXPECT_EQ(view->GetUnitCombo(), nullptr);
  // rfind with position 0 tests only that the title starts with the table name, leaving room for
  // any suffix.
  EXPECT_EQ(grid->GetWindowText().rfind("T", 0), 0u);
  EXPECT_EQ(view->GetGrid()->GetSQL(), view->GetSQL());
  // The connection script belongs to the tree window: greyed out elsewhere.
  EXPECT_FALSE(app.Enabled(talvo::ID_CONNECT_MODEL_DB_SCRIPT));
  // Events carries the unit selector.
  Child(tables, "Events")->OnLMouseDblClick();
  auto* events = dynamic_cast<CGridView*>(ActiveChild(app)->GetActiveView());
  ASSERT_NE(events, nullptr);
  ASSERT_NE(events->GetUnitCombo(), nullptr);
  // One entry, matching the single event row of the fixture.
  EXPECT_EQ(events->GetUnitCombo()->count(), 1);

  // Delete on Models only beeps.
  const int beeps = ui::BeepCount();
  EXPECT_EQ(Child(tables, "Models")->Delete(), 0);
  EXPECT_EQ(ui::BeepCount(), beeps + 1);
  EXPECT_NE(Child(tables, "Models"), nullptr);
  EXPECT_TRUE(app.prompter.shown().empty());
  // Any other table: a question; No keeps it, Yes drops it and its item.
  app.prompter.answer(sys::IDNO);
  EXPECT_EQ(Child(tables, "Plain")->Delete(), 0);
  EXPECT_EQ(app.prompter.last(), "Delete \"Plain\" from the database?");
  EXPECT_TRUE(g_pCurrentDoc->GetDataBase().ExistsTable("Plain"));
  app.prompter.answer(sys::IDYES);
  Child(tables, "Plain")->Delete();
  EXPECT_FALSE(g_pCurrentDoc->GetDataBase().ExistsTable("Plain"));
  EXPECT_EQ(Child(tables, "Plain"), nullptr);
  // A query goes the same way.
  ASSERT_EQ(g_pCurrentDoc->GetDataBase().AddQuery("Q", "SELECT * FROM T"), 1);
  // The query was added through the database after the tree was built, so its branch must be
  // refreshed before the item exists.
  tree->RefreshQueries();
  ASSERT_NE(Child(tree->GetRoot()->GetQueries(), "Q"), nullptr);
  app.prompter.answer(sys::IDYES);
  Child(tree->GetRoot()->GetQueries(), "Q")->Delete();
  EXPECT_FALSE(g_pCurrentDoc->GetDataBase().ExistsQuery("Q"));
  EXPECT_EQ(Child(tree->GetRoot()->GetQueries(), "Q"), nullptr);
  // After a refresh the handlers are there again.
  tree->RefreshTables();
  EXPECT_TRUE(Child(tree->GetRoot()->GetTables(), "T")->HasEventHandler());
}

TEST(TreeWindow, ProgramsOpenInProgramWindowsTitledByTypeAndName) {
  ShellApp app({Fixture()});
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  // Saved with type SQL, which shows up as the "SQL:" prefix of the window title.
  db.SaveProgram("Count", "SELECT COUNT(*) FROM T", SQL, 0);
  CDaoTreeView* tree = TreeView();
  ASSERT_NE(tree, nullptr);
  tree->RefreshPrograms();
  CTvItem* programs = tree->GetRoot()->GetComputations();
  EXPECT_FALSE(programs->HasEventHandler());  // the branch itself does nothing
  ASSERT_NE(Child(programs, "Count"), nullptr);
  Child(programs, "Count")->OnLMouseDblClick();
  ui::ChildFrame* frame = ActiveChild(app);
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<CTableCommandView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(frame->GetWindowText(), "SQL: Count");
  EXPECT_EQ(view->TextEdit()->toPlainText().toStdString(), "SELECT COUNT(*) FROM T");
  // Delete removes the program without a question.
  EXPECT_NE(Child(programs, "Count")->Delete(), 0);
  EXPECT_EQ(Child(programs, "Count"), nullptr);
  std::string text;
  EXPECT_EQ(db.LoadProgram("Count", text), 0);
}

TEST(ProgramWindows, CommandsOpenANewWindowEachTime) {
  ShellApp app({Fixture()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  // Counts the frame's MDI subwindows, so each command's new window shows up as one more.
  const auto windows = [&] { return app.App().GetFrame()->MdiClient()->subWindowList().size(); };
  const auto before = windows();
  app.Command(talvo::ID_TALVO_COMMAND);
  app.Command(talvo::ID_TALVO_COMMAND);
  EXPECT_EQ(windows(), before + 2);
  EXPECT_EQ(ActiveChild(app)->GetWindowText(), "TALVO Program: Untitled");
  auto* view = dynamic_cast<CTableCommandView*>(ActiveChild(app)->GetActiveView());
  ASSERT_NE(view, nullptr);
  // User programs leave both the name and Execute enabled. The standard scripts below lock the
  // name.
  EXPECT_TRUE(view->NameEdit()->isEnabled());
  EXPECT_TRUE(view->ExecuteButton()->isEnabled());
  app.Command(talvo::ID_SQL_COMMAND);
  EXPECT_EQ(ActiveChild(app)->GetWindowText(), "SQL: Untitled");
  // The standard scripts: their names locked, Execute as their type says.
  const struct {
    unsigned id;
    const char* title;
    bool execute;
  } scripts[] = {{talvo::ID_DATA_SETUP, "Attach Script: SetupScript", true},
                 {talvo::ID_EXTEND_INPUT_VARIABLES, "Input Variables Extension: InputVarScript", false},
                 {talvo::ID_EXTEND_OUTPUT_VARIABLES, "Output Variables Extension: OutputVarScript", false}};
  // Only the attach script enables Execute; the two variable extension scripts keep it disabled.
  for (const auto& s : scripts) {
    app.Command(s.id);
    auto* script = dynamic_cast<CTableCommandView*>(ActiveChild(app)->GetActiveView());
    ASSERT_NE(script, nullptr) << s.title;
    EXPECT_EQ(ActiveChild(app)->GetWindowText(), s.title);
    EXPECT_FALSE(script->NameEdit()->isEnabled()) << s.title;
    EXPECT_EQ(script->ExecuteButton()->isEnabled(), s.execute) << s.title;
  }
}

TEST(ProgramWindows, ASelectRunAsSqlBecomesAStoredQueryShownInAGrid) {
  ShellApp app({Fixture()});
  app.Command(talvo::ID_SQL_COMMAND);
  auto* view = dynamic_cast<CTableCommandView*>(ActiveChild(app)->GetActiveView());
  ASSERT_NE(view, nullptr);
  view->NameEdit()->setText("Units");
  view->TextEdit()->setPlainText("SELECT * FROM T");
  // A SELECT run as SQL is stored as a query under the name typed in the name edit. A grid of that
  // query then replaces the program window as the active child.
  view->OnExecute();
  EXPECT_TRUE(g_pCurrentDoc->GetDataBase().ExistsQuery("Units"));
  auto* grid = dynamic_cast<CGridView*>(ActiveChild(app)->GetActiveView());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetTableName(), "Units");
  // An action statement changes the data.
  app.Command(talvo::ID_SQL_COMMAND);
  view = dynamic_cast<CTableCommandView*>(ActiveChild(app)->GetActiveView());
  ASSERT_NE(view, nullptr);
  view->NameEdit()->setText("Drop");
  view->TextEdit()->setPlainText("DELETE FROM T");
  // An action statement runs on the data and stores no query: T is empty afterwards.
  view->OnExecute();
  EXPECT_FALSE(g_pCurrentDoc->GetDataBase().ExistsQuery("Drop"));
  auto rows = g_pCurrentDoc->GetDataBase().GetDaoDatabase()->OpenRecordset("SELECT * FROM T");
  EXPECT_TRUE(rows->IsEOF());
}

// A statement that fails is reported with the database's message and
// changes nothing: a program named after a table keeps the table, and no
// query is stored.
TEST(ProgramWindows, AFailedStatementIsReportedAndChangesNothing) {
  ShellApp app({Fixture()});
  app.Command(talvo::ID_SQL_COMMAND);
  auto* view = dynamic_cast<CTableCommandView*>(ActiveChild(app)->GetActiveView());
  ASSERT_NE(view, nullptr);
  TLDataBase0& db = g_pCurrentDoc->GetDataBase();
  const auto rows = [&] {
    auto rs = db.GetDaoDatabase()->OpenRecordset("SELECT * FROM T");
    int n = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) ++n;
    return n;
  };
  // Both statements are run with the name "T", which is also a table. Each must fail without
  // touching T or storing a query named T.
  for (const std::string text : {"SELECT * FROM T WHERE Value = = 1", "UPDATE T SET Nowhere = 1"}) {
    app.prompter.clear();
    view->NameEdit()->setText("T");
    view->TextEdit()->setPlainText(QString::fromStdString(text));
    view->OnExecute();
    std::string error;
    // Running the same text directly gives the database's own message, which must be the
    // prompter's only text.
    try {
      db.GetDaoDatabase()->Execute(text);
    } catch (const dao::Exception& e) {
      error = e.text();
    }
    ASSERT_FALSE(error.empty()) << text;
    EXPECT_EQ(app.prompter.texts(), std::vector<std::string>{error}) << text;
    EXPECT_TRUE(db.ExistsTable("T")) << text;
    EXPECT_FALSE(db.ExistsQuery("T")) << text;
    EXPECT_EQ(rows(), 2) << text;
    // A failed statement opens no grid, so the program window stays active.
    EXPECT_EQ(dynamic_cast<CGridView*>(ActiveChild(app)->GetActiveView()), nullptr) << text;
  }
  // A select named after a table replaces it only when the user agrees.
  app.prompter.clear();
  // The name edit still holds "T" from the loop. The valid SELECT is therefore stopped by the
  // replace question, and without a Yes queued T keeps its two rows.
  view->TextEdit()->setPlainText("SELECT * FROM Plain");
  view->OnExecute();
  EXPECT_EQ(app.prompter.texts(),
            std::vector<std::string>{"Table 'T' already exists.\nDo you want to replace it with the query?"});
  EXPECT_EQ(rows(), 2);
  EXPECT_FALSE(db.ExistsQuery("T"));
}

TEST(ConnectScript, OpensTheAttachScriptWithoutExecuteFromTheTreeWindowOnly) {
  ShellApp app({Fixture()});
  CDaoTreeView* tree = TreeView();
  ASSERT_NE(tree, nullptr);
  // The connection script command is enabled only while the tree window's frame is active.
  tree->GetParentFrame()->ActivateFrame();
  ASSERT_TRUE(app.Enabled(talvo::ID_CONNECT_MODEL_DB_SCRIPT));
  app.Command(talvo::ID_CONNECT_MODEL_DB_SCRIPT);
  auto* view = dynamic_cast<CTableCommandView*>(ActiveChild(app)->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ActiveChild(app)->GetWindowText(), "Attach Model Database Script: ModelDBAttachScript");
  // m_type 6 goes with this script's title. Its Execute button is hidden from the view, not merely
  // disabled as for the variable extension scripts.
  EXPECT_EQ(view->m_type, 6);
  EXPECT_FALSE(view->NameEdit()->isEnabled());
  EXPECT_FALSE(view->ExecuteButton()->isVisibleTo(view));
}

TEST(DocumentReportWindows, EachCallOpensANewWindowThatOwnsItsDrawings) {
  ShellApp app({Fixture()});
  const auto windows = [&] { return app.App().GetFrame()->MdiClient()->subWindowList().size(); };
  const auto before = windows();
  // The views take the drawings as unique_ptrs moved in, so the test keeps no pointer to them
  // after the call.
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  pages.push_back(std::make_unique<Vis2Tools>());
  CVis2View* first = g_pCurrentDoc->MakeVis2View(std::make_unique<Vis2Tools>(), std::move(pages));
  ASSERT_NE(first, nullptr);
  // An empty page list is accepted and still opens a separate window, distinct from the first.
  CVis2View* second = g_pCurrentDoc->MakeVis2View(std::make_unique<Vis2Tools>(), {});
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  std::vector<std::unique_ptr<Vis2Tools>> graphs, reports;
  graphs.push_back(std::make_unique<Vis2Tools>());
  reports.push_back(std::make_unique<Vis2Tools>());
  const std::vector<std::string> titles{"Page"};
  // `titles` holds one name for the one graph/report pair, giving one page. The window uses the
  // modelling menu.
  CVis2ViewMultiReport* multi = g_pCurrentDoc->MakeVis2View(std::move(graphs), std::move(reports), &titles, nullptr);
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->GetNumberOfPages(), 1);
  EXPECT_EQ(multi->GetParentFrame()->GetMenuResource(), talvo::IDR_MODELLING_MENU);
  // Three calls opened three windows; no call reused an earlier one.
  EXPECT_EQ(windows(), before + 3);
}

}  // namespace
