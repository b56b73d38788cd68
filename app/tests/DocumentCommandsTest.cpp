// The modelling document's commands: their enable rules with and without
// what they need, the model/submodel selection dialog and its layout, and
// the model input tables built through the menu with progress shown.
#include <QEventLoop>
#include <QTimer>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "ShellTestSupport.h"
#include "app/dataviews/CGridView.h"
#include "app/shell/CDaoTreeView.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "corelib/views/CDlgModelSubmodel.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/SelectInspectionTables.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "common/DBField.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"
#include "plotlib/Vis2Tools.h"
#include "recsheet/RecSheetCtrl.h"
#include "recsheet/RecSheetGrid.h"
#include "treelib/CDaoDBaseTree.h"
#include "treelib/CDaoTablesTree.h"

namespace {

using shelltest::ShellApp;

// Command state is read through app.Enabled. Before any report view is set, both the
// decision-model store command and the four paging commands are expected to be off.
TEST(DocumentCommands, EnableRulesFollowTheModelAndTheReportView) {
  ShellApp app({shelltest::NewDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  // Always there while a database is open.
  for (unsigned id : {talvo::ID_COMPACT_DATABASE, talvo::ID_SELECT_CURRENT_MODEL, talvo::ID_SET_DEFAULT_SUBMODEL,
                      talvo::ID_MODELING, talvo::ID_CREATE_TABLES_COMPLETE, talvo::ID_CREATE_TABLES_INCOMPLETE,
                      talvo::ID_CREATE_TABLES_INTERPOLATED, talvo::ID_ENTER_INSPECTIONS_DATA,
                      talvo::ID_ENTER_EVENTS_DATA, talvo::ID_CREATE_TABLES_COMBINED})
    EXPECT_TRUE(app.Enabled(id)) << id;
  // The model has no decision model; there is no decision report to page.
  for (unsigned id : {talvo::ID_STORE_DECISION_MODEL, talvo::ID_DECISION_FIRST_PAGE, talvo::ID_DECISION_PREV_PAGE,
                      talvo::ID_DECISION_NEXT_PAGE, talvo::ID_DECISION_LAST_PAGE})
    EXPECT_FALSE(app.Enabled(id)) << id;
  // A tool dialog on the model keeps the model current.
  ui::Dialog tool;
  // While the model has a modeless tool dialog, choosing another current model is disabled;
  // clearing the dialog with nullptr enables it again.
  model->SetModelessDialog(&tool);
  EXPECT_FALSE(app.Enabled(talvo::ID_SELECT_CURRENT_MODEL));
  model->SetModelessDialog(nullptr);
  EXPECT_TRUE(app.Enabled(talvo::ID_SELECT_CURRENT_MODEL));

  // A report of three pages: page 0 has no first or previous page, page 2
  // no next or last one.
  CVis2ViewMultiReport report;
  // Each page needs both a graph and a report tool, so the two lists are filled to the same length
  // of three.
  CVis2ViewMultiReport::Pages graphs, reports;
  for (int i = 0; i < 3; ++i) {
    graphs.push_back(std::make_unique<Vis2Tools>());
    reports.push_back(std::make_unique<Vis2Tools>());
  }
  const std::vector<std::string> titles{"a", "b", "c"};
  report.SetVis2(std::move(graphs), std::move(reports), &titles, nullptr);
  g_pCurrentDoc->GetDataBase().SetDecisionReportView(&report);
  // Encodes the enable state of first, previous, next and last as one '1'/'0' character each, in
  // that order. So "0011" means page 0 of 3, with only next and last on.
  const auto pagingState = [&] {
    std::string state;
    for (unsigned id : {talvo::ID_DECISION_FIRST_PAGE, talvo::ID_DECISION_PREV_PAGE, talvo::ID_DECISION_NEXT_PAGE,
                        talvo::ID_DECISION_LAST_PAGE})
      state += app.Enabled(id) ? '1' : '0';
    return state;
  };
  EXPECT_EQ(pagingState(), "0011");
  app.Command(talvo::ID_DECISION_NEXT_PAGE);
  EXPECT_EQ(report.GetPageNumber(), 1);
  EXPECT_EQ(pagingState(), "1111");
  app.Command(talvo::ID_DECISION_LAST_PAGE);
  EXPECT_EQ(report.GetPageNumber(), 2);
  EXPECT_EQ(pagingState(), "1100");
  app.Command(talvo::ID_DECISION_PREV_PAGE);
  app.Command(talvo::ID_DECISION_FIRST_PAGE);
  EXPECT_EQ(report.GetPageNumber(), 0);
  // The view is a local of this test, so it is detached from the database before it goes out of
  // scope.
  g_pCurrentDoc->GetDataBase().SetDecisionReportView(nullptr);
}

// Stores a model row under `model`, `submodel` with its description.
void StoreModel(TLDataBase& db, const char* model, const char* submodel, const char* description, int isDefault) {
  // Builds a model bound to db only so that its name, submodel and description can be written as a
  // row of the Models table. isDefault marks the submodel that is the model's default.
  TALVOModelFromDao stored;
  stored.SetTALVODBase(&db);
  stored.SetModelName(model);
  stored.SetSubmodelName(submodel, description);
  ASSERT_TRUE(db.SaveTALVOModel(stored, "Models", isDefault));
}

// Returns the texts of the list control with this id, in display order; an empty list gives an
// empty vector.
std::vector<std::string> Items(const QDialog& dialog, unsigned id) {
  std::vector<std::string> items;
  const auto* list = ui::GetDlgItemAs<QListWidget>(&dialog, id);
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// Returns the text of the current item of the list control, or an empty string when nothing is
// current.
std::string Selected(const QDialog& dialog, unsigned id) {
  const auto* list = ui::GetDlgItemAs<QListWidget>(&dialog, id);
  return list->currentItem() != nullptr ? list->currentItem()->text().toStdString() : std::string();
}

// Makes the item whose text matches exactly the current one. The test fails here if no such item
// exists, so a mistyped name cannot pass unnoticed.
void Choose(QDialog& dialog, unsigned id, const std::string& text) {
  auto* list = ui::GetDlgItemAs<QListWidget>(&dialog, id);
  const auto found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << text;
  list->setCurrentItem(found.front());
}

// Four submodels under two models. "Wear" under Pump and "wear" under Fan differ only in case,
// which is what the rule about keeping a submodel is tested with.
TEST(CDlgModelSubmodel, ListsModelsAndTheirSubmodelsAndKeepsASubmodelOfTheSameName) {
  ShellApp app({shelltest::NewDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  StoreModel(db, "Pump", "A", "first try", 1);
  StoreModel(db, "Pump", "Wear", "with wear", 0);
  StoreModel(db, "Fan", "Base", "fan base", 1);
  StoreModel(db, "Fan", "wear", "fan wear", 0);
  CDlgModelSubmodel dialog(&db);
  ASSERT_TRUE(dialog.Create(nullptr, true));
  std::vector<std::string> models = Items(dialog, CDlgModelSubmodel::IDC_MODELS);
  // The model list is sorted before comparing, so the test does not rely on the order the dialog
  // lists models in.
  std::sort(models.begin(), models.end());
  ASSERT_EQ(models, (std::vector<std::string>{"Fan", "Pump"}));
  // The first model is chosen with its first submodel; the descriptions follow the list.
  Choose(dialog, CDlgModelSubmodel::IDC_MODELS, "Pump");
  // SetSubmodelList is called by the test after each model change, then the submodel list, its
  // selection and the descriptions are read. The descriptions should stay in the same order as the
  // submodel list.
  dialog.SetSubmodelList();
  EXPECT_EQ(Items(dialog, CDlgModelSubmodel::IDC_SUBMODELS), (std::vector<std::string>{"A", "Wear"}));
  EXPECT_EQ(dialog.Descriptions(), (std::vector<std::string>{"first try", "with wear"}));
  EXPECT_EQ(Selected(dialog, CDlgModelSubmodel::IDC_SUBMODELS), "A");
  // A submodel of the same name (any case) stays chosen in the next model.
  Choose(dialog, CDlgModelSubmodel::IDC_SUBMODELS, "Wear");
  Choose(dialog, CDlgModelSubmodel::IDC_MODELS, "Fan");
  dialog.SetSubmodelList();
  EXPECT_EQ(Selected(dialog, CDlgModelSubmodel::IDC_SUBMODELS), "wear");
  EXPECT_EQ(dialog.Descriptions(), (std::vector<std::string>{"fan base", "fan wear"}));
  // Otherwise the first one.
  Choose(dialog, CDlgModelSubmodel::IDC_SUBMODELS, "Base");
  Choose(dialog, CDlgModelSubmodel::IDC_MODELS, "Pump");
  dialog.SetSubmodelList();
  EXPECT_EQ(Selected(dialog, CDlgModelSubmodel::IDC_SUBMODELS), "A");
}

TEST(CDlgModelSubmodel, TheListsTakeTheExtraRoomAndTheButtonsStayAtTheBottomRight) {
  ShellApp app({shelltest::NewDatabase()});
  CDlgModelSubmodel dialog(&g_pCurrentDoc->GetDataBase());
  ASSERT_TRUE(dialog.Create(nullptr, true));
  // No model: both lists stay empty.
  EXPECT_TRUE(Items(dialog, CDlgModelSubmodel::IDC_MODELS).empty());
  EXPECT_TRUE(Items(dialog, CDlgModelSubmodel::IDC_SUBMODELS).empty());
  // Button size is read once and used as the fixed size both OK and Cancel keep at every client
  // size below.
  const QSize button = dialog.GetDlgItem(ui::IDOK)->size();
  // The smallest client area is button 1 (at half its width twice) with 8 pixels around.
  EXPECT_EQ(dialog.minimumSize(), QSize(button.width() / 2 * 2 + 16, button.height() + 16));
  EXPECT_EQ(dialog.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  int listHeight = -1;
  // Three client sizes: 420×300, then 420×400 (only taller, to measure how much the lists grow),
  // then 333×260 (odd width, so the split between the lists rounds).
  for (const QSize client : {QSize(420, 300), QSize(420, 400), QSize(333, 260)}) {
    dialog.resize(client);
    const QRect ok = dialog.GetControlRect(ui::IDOK), cancel = dialog.GetControlRect(ui::IDCANCEL);
    const QRect models = dialog.GetControlRect(CDlgModelSubmodel::IDC_MODELS);
    const QRect submodels = dialog.GetControlRect(CDlgModelSubmodel::IDC_SUBMODELS);
    EXPECT_EQ(ok.size(), button);
    EXPECT_EQ(cancel.size(), button);
    // Cancel sits 8 pixels in from the right and bottom edges, and OK sits 8 pixels to its left.
    EXPECT_EQ(cancel.right() + 1, client.width() - 8);
    EXPECT_EQ(cancel.bottom() + 1, client.height() - 8);
    EXPECT_EQ(ok.right() + 1 + 8, cancel.left());
    // The row is the client width less 8 on each side. At 420 wide: row 404, models 202, gap 20,
    // submodels 404 - 202 - 20 = 182. At 333 wide: row 317, models 158, submodels 139.
    const int row = client.width() - 16;
    EXPECT_EQ(models.width(), row / 2);
    EXPECT_EQ(submodels.left() - (models.right() + 1), 20);
    EXPECT_EQ(submodels.width(), row - row / 2 - 20);  // narrower by the gap
    EXPECT_EQ(models.bottom() + 1 + 8, ok.top());
    // Only the step from 300 to 400 pixels high is compared: all 100 extra pixels should go to the
    // lists, since the buttons keep their height.
    if (listHeight >= 0 && client.height() == 400) {
      EXPECT_EQ(models.height() - listHeight, 100);
    }
    listHeight = models.height();
  }
}

TEST(SelectCurrentModel, LoadsTheChosenSubmodelOrTheDefaultAndKeepsTheModelOnCancel) {
  ShellApp app({shelltest::NewDatabase()});
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  StoreModel(db, "Pump", "A", "", 0);
  StoreModel(db, "Pump", "B", "", 1);
  {
    // A double click on a submodel takes it.
    uitest::OnModal pick(CDlgModelSubmodel::IDD, [](QDialog& dialog) {
      Choose(dialog, CDlgModelSubmodel::IDC_MODELS, "Pump");
      auto* submodels = ui::GetDlgItemAs<QListWidget>(&dialog, CDlgModelSubmodel::IDC_SUBMODELS);
      const auto items = submodels->findItems("A", Qt::MatchExactly);
      ASSERT_FALSE(items.isEmpty());
      submodels->setCurrentItem(items.front());
      emit submodels->itemDoubleClicked(items.front());
    });
    // The block ends right after the command, so the OnModal object exists only while this one
    // command runs.
    app.Command(talvo::ID_SELECT_CURRENT_MODEL);
  }
  ASSERT_NE(g_pCurrentDoc->GetCurrentModel(), nullptr);
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetModelName(), "Pump");
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetSubmodelName(), "A");
  // The pointer is kept so the cancel case can show the current model object was not replaced, not
  // just that it kept the same names.
  const TALVOModel* before = g_pCurrentDoc->GetCurrentModel();
  {
    uitest::OnModal cancel(CDlgModelSubmodel::IDD, [](QDialog& dialog) { uitest::ClickButton(&dialog, ui::IDCANCEL); });
    app.Command(talvo::ID_SELECT_CURRENT_MODEL);
  }
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel(), before);
}

// A grid open before Compact Database goes on showing and writing the
// file: the compacted rows go into the file it has open.
TEST(DocumentCommands, CompactDatabaseKeepsTheOpenGridsWorking) {
  // The first row is written through a connection of its own that closes at the end of the block,
  // before the application opens the file.
  const std::string path = shelltest::NewDatabase();
  {
    dao::Database db;
    db.Open(path);
    db.Execute("INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES ('U1', 36526, 0, 'B')");
  }
  ShellApp app({path});
  CGridView* view = g_pCurrentDoc->OpenTableView("Events");
  ASSERT_NE(view, nullptr);
  RecSheetCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRowCount(), 1);
  // The grid opened above stays open across the compaction. No message may be shown.
  app.Command(talvo::ID_COMPACT_DATABASE);
  EXPECT_TRUE(app.prompter.shown().empty());
  {
    // A second connection adds a row after compaction. The grid must then show 2 rows after
    // Refresh, which means it reads the file that holds the compacted data.
    dao::Database other;
    other.Open(path);
    other.Execute("INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES ('U2', 36527, 0, 'B')");
  }
  EXPECT_TRUE(grid->Refresh());
  EXPECT_EQ(grid->GetRowCount(), 2);
  // An edit through the grid reaches the file.
  ASSERT_EQ(grid->GetFieldName(0), "Ident");
  QAbstractItemModel* cells = grid->Grid()->model();
  // The Ident cell of the first row is made current and set to "U7". Moving one record on then
  // leaves that row, and the count query below expects exactly one U7 row to have reached the
  // file.
  grid->Grid()->setCurrentIndex(cells->index(0, 0));
  cells->setData(cells->index(0, 0), QString("U7"));
  grid->MoveNRecords(1);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  auto rs = g_pCurrentDoc->GetDataBase().GetDaoDatabase()->OpenRecordset("SELECT Count(*) FROM Events WHERE Ident = 'U7'");
  EXPECT_EQ(rs->GetFieldValue(0).AsLong(), 1);
}

TEST(DocumentCommands, ViewModelReportOpensAWindowPerRequestWithTheReportAsItsPage) {
  ShellApp app({shelltest::NewDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  // A project title is set, but the window name later still comes from GetTitle, which stays
  // empty.
  g_pCurrentDoc->GetCurrentModel()->projectTitle = "Plant";
  ASSERT_TRUE(app.Enabled(talvo::ID_VIEW_MODEL_REPORT));
  // Collects the report views of all MDI child windows, in the order of the frame's window list.
  const auto reports = [&] {
    std::vector<CVis2View*> views;
    for (QMdiSubWindow* window : app.App().GetFrame()->MdiClient()->subWindowList())
      if (auto* frame = dynamic_cast<ui::ChildFrame*>(window))
        if (auto* view = dynamic_cast<CVis2View*>(frame->GetActiveView())) views.push_back(view);
    return views;
  };
  app.Command(talvo::ID_VIEW_MODEL_REPORT);
  // Running the command twice must open two separate windows, each holding the report as its
  // single page.
  app.Command(talvo::ID_VIEW_MODEL_REPORT);
  const std::vector<CVis2View*> views = reports();
  ASSERT_EQ(views.size(), 2u);
  for (CVis2View* view : views) EXPECT_EQ(view->GetPageCount(), 1);
  // A model without a name yet: the windows are named after the report alone.
  ASSERT_TRUE(g_pCurrentDoc->GetCurrentModel()->GetTitle().empty());
  for (CVis2View* view : views) EXPECT_EQ(view->GetParentFrame()->GetWindowText(), "Model Report");
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
}

// The command follows the program's mode, not the window the user opened
// first: with the tree window closed and a program window of the document
// still open, it is enabled and opens the report.
TEST(DocumentCommands, ViewModelReportWorksWithTheTreeWindowClosed) {
  ShellApp app({shelltest::NewDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  const CTLDataDoc* document = g_pCurrentDoc;
  // Opens a second window of the same document, so closing the tree window below does not close
  // the document.
  app.Command(talvo::ID_SQL_COMMAND);
  QMdiArea* mdi = app.App().GetFrame()->MdiClient();
  QMdiSubWindow* tree = nullptr;
  for (QMdiSubWindow* window : mdi->subWindowList())
    if (auto* frame = dynamic_cast<ui::ChildFrame*>(window))
      if (frame->GetActiveView() == document->GetViews().front()) tree = window;
  ASSERT_NE(tree, nullptr);
  tree->close();
  // Runs the deletions the close scheduled. Afterwards the tree window must be gone from the MDI
  // list while the document stays current.
  uitest::FlushDeletes();
  ASSERT_EQ(g_pCurrentDoc, document);
  ASSERT_FALSE(mdi->subWindowList().contains(tree));
  EXPECT_TRUE(app.Enabled(talvo::ID_VIEW_MODEL_REPORT));
  app.Command(talvo::ID_VIEW_MODEL_REPORT);
  int reports = 0;
  for (QMdiSubWindow* window : mdi->subWindowList())
    if (auto* frame = dynamic_cast<ui::ChildFrame*>(window))
      if (dynamic_cast<CVis2View*>(frame->GetActiveView())) ++reports;
  EXPECT_EQ(reports, 1);
}

// The labels of the progress begins sent while it lives.
class ProgressLabels {
 public:
  ProgressLabels() {
    // Subscribes for the bus's progress messages for the lifetime of this object. The low byte of
    // wParam holds the message kind, and only begin messages have their text kept; the handler
    // returns 0 for each message.
    m_token = sys::MessageBus::Instance().Subscribe(this, sys::ProgressMessageId(), [this](const sys::Message& m) {
      if ((m.wParam & 0xFF) == sys::kProgressBegin) labels.push_back(m.text);
      return 0;
    });
  }
  // Unsubscribes with the token from the constructor, so the handler, which uses this, is not
  // called after the object is gone.
  ~ProgressLabels() { sys::MessageBus::Instance().Unsubscribe(m_token); }
  std::vector<std::string> labels;

 private:
  int m_token = 0;
};

// Four events for two units should give four C_Events rows. A "Creating C_Events" begin label
// should appear among the progress labels, and no message should be shown.
TEST(ModelInputTableCommands, CompleteDataBuildsTheTablesWithProgressShown) {
  const std::string path = shelltest::NewDatabase();
  // Two units, one covariate; dates are day numbers from 30 December 1899.
  shelltest::ExecSqlite(path,
                        "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE;"
                        "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
                        "INSERT INTO VarDescription (VariableName) VALUES ('Fe');"
                        "INSERT INTO Events VALUES ('U1', 36526, 0, 'B'), ('U1', 36560, 34, 'EF'),"
                        " ('U2', 36527, 0, 'B'), ('U2', 36600, 73, 'ES');"
                        "INSERT INTO Inspections VALUES ('U1', 36536, 10, 1.5), ('U1', 36550, 24, 2.5),"
                        " ('U2', 36547, 20, 0.5);"
                        "INSERT INTO CovariatesOnEvent VALUES ('B', 0, 100000, 0.25);");
  // The application opens the file only after the sqlite statements above have written it.
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  ProgressLabels progress;
  app.Command(talvo::ID_CREATE_TABLES_COMPLETE);
  EXPECT_TRUE(db.ExistsTable("C_Events"));
  EXPECT_TRUE(db.ExistsTable("C_Inspections"));
  EXPECT_NE(std::find(progress.labels.begin(), progress.labels.end(), "Creating C_Events"), progress.labels.end());
  auto events = db.GetDaoDatabase()->OpenRecordset("SELECT COUNT(*) AS N FROM C_Events");
  EXPECT_EQ(static_cast<double>(DBField(events.get(), "N")), 4);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
}

// Two inspection tables of a combined model (Fe of a pump, Vib of a fan)
// besides the events of one unit.
std::string CombinedDatabase() {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(
      path,
      "INSERT INTO Events VALUES ('U1', 36526, 0, 'B'), ('U1', 36560, 34, 'EF');"
      "CREATE TABLE Inspections_A_1 (Ident TEXT, Date DATETIME, WorkingAge DOUBLE, Fe DOUBLE);"
      "CREATE TABLE VarDescription_A_1 (VariableName TEXT, MeasureUnit TEXT);"
      "CREATE TABLE CovariatesOnEvent_A_1 (Event TEXT, StartingDate DATETIME, EndingDate DATETIME, Fe DOUBLE);"
      "CREATE TABLE Inspections_A_2 (Ident TEXT, Date DATETIME, WorkingAge DOUBLE, Vib DOUBLE);"
      "CREATE TABLE VarDescription_A_2 (VariableName TEXT, MeasureUnit TEXT);"
      "CREATE TABLE CovariatesOnEvent_A_2 (Event TEXT, StartingDate DATETIME, EndingDate DATETIME, Vib DOUBLE);"
      "INSERT INTO Inspections_A_1 VALUES ('U1', 36536, 10, 1.5), ('U1', 36550, 24, 2.5);"
      "INSERT INTO Inspections_A_2 VALUES ('U1', 36546, 20, 7);"
      "INSERT INTO VarDescription_A_1 VALUES ('Fe', 'ppm');"
      "INSERT INTO VarDescription_A_2 VALUES ('Vib', 'mm/s');"
      "INSERT INTO CovariatesOnEvent_A_1 VALUES ('B', 0, 100000, 0.5);"
      "INSERT INTO CovariatesOnEvent_A_2 VALUES ('B', 0, 100000, 4);");
  return path;
}

TEST(ModelInputTableCommands, CombinedDataBuildsFromTheChosenInspectionTables) {
  ShellApp app({CombinedDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  ProgressLabels progress;
  {
    // Each click on Select is done with row 0 current, so the test expects the chosen table to
    // leave the unselected list and the next one to move up to row 0. After two clicks both tables
    // are selected.
    const uitest::OnModal choose(SelectInspectionTables::IDD, [](QDialog& d) {
      auto* unselected = ui::GetDlgItemAs<QListWidget>(&d, SelectInspectionTables::IDC_UNSELECTED);
      ASSERT_EQ(unselected->count(), 2);
      for (int i = 0; i < 2; ++i) {
        unselected->setCurrentRow(0);
        uitest::ClickButton(&d, SelectInspectionTables::IDC_SELECT);
      }
      uitest::ClickButton(&d, ui::IDOK);
    });
    app.Command(talvo::ID_CREATE_TABLES_COMBINED);
  }
  // The attached inspection tables are expected in the order they were selected.
  EXPECT_EQ(db.GetInspectionsAttached(), (std::vector<std::string>{"Inspections_A_1", "Inspections_A_2"}));
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  EXPECT_NE(std::find(progress.labels.begin(), progress.labels.end(), "Creating CMI_Inspections"),
            progress.labels.end());
  // Both tables' readings are merged, each with its own covariate.
  auto rows = db.GetDaoDatabase()->OpenRecordset(
      "SELECT COUNT(*) AS N, COUNT(Fe) AS F, COUNT(Vib) AS V FROM Inspections");
  EXPECT_EQ(static_cast<double>(DBField(rows.get(), "N")), 3);
  EXPECT_EQ(static_cast<double>(DBField(rows.get(), "F")), 2);
  EXPECT_EQ(static_cast<double>(DBField(rows.get(), "V")), 1);
  EXPECT_TRUE(db.ExistsTable("CMI_Inspections"));
}

TEST(ModelInputTableCommands, CancellingTheTableChoiceOfCombinedDataBuildsNothing) {
  ShellApp app({CombinedDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  {
    // Cancelling the table choice must end the command before anything is built: no combined or
    // complete tables appear and no message is shown.
    const uitest::OnModal cancel(SelectInspectionTables::IDD,
                                 [](QDialog& d) { uitest::ClickButton(&d, ui::IDCANCEL); });
    app.Command(talvo::ID_CREATE_TABLES_COMBINED);
  }
  EXPECT_FALSE(g_pCurrentDoc->GetDataBase().ExistsTable("CMI_Inspections"));
  EXPECT_FALSE(g_pCurrentDoc->GetDataBase().ExistsTable("C_Events"));
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
}

TEST(ModelInputTableCommands, AFailedBuildShowsOnlyTheBuildersMessage) {
  const std::string path = shelltest::NewDatabase();
  // With Events dropped the build cannot succeed. At most one message may appear, and no C_Events
  // table may be left.
  shelltest::ExecSqlite(path, "DROP TABLE Events;");
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  app.Command(talvo::ID_CREATE_TABLES_COMPLETE);
  EXPECT_FALSE(g_pCurrentDoc->GetDataBase().ExistsTable("C_Events"));
  EXPECT_LE(app.prompter.shown().size(), 1u);
}

// Lets the program's event loop run for a moment, as it does while a
// message box is up or the user looks at the window.
void RunEventLoop() {
  // A local loop quit by a 50 ms single-shot timer handles whatever is queued or posted in that
  // time, then returns.
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
}

// A message box is modal: while it is up, the messages posted to the
// program's windows are handled.
class ModalPrompter : public sys::ScriptedPrompter {
 public:
  // Runs the event loop before answering, as a real modal box would, so messages posted to windows
  // while the box is up are handled then.
  int messageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    RunEventLoop();
    return ScriptedPrompter::messageBox(text, caption, flags);
  }
};

// The tables that the tree window lists.
std::vector<std::string> TreeTables() {
  // Reads the children of the tables node of the document's first CDaoTreeView. An empty vector is
  // returned when the document has no tree view.
  for (ui::View* v : g_pCurrentDoc->GetViews())
    if (auto* tree = dynamic_cast<CDaoTreeView*>(v)) {
      std::vector<std::string> names;
      for (CTvItem* c = tree->GetRoot()->GetTables()->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        names.push_back(c->GetText());
      return names;
    }
  return {};
}

// A reading that the sqlite3 tool kept as text ("n/a" of a CSV file, an
// empty cell, blanks) refuses the build with the reading as it is stored;
// the build leaves no table behind, and the tree window shows the tables
// the file holds, though it listed the build's tables while the message
// was up.
TEST(ModelInputTableCommands, AReadingKeptAsTextIsQuotedAndTheTreeShowsTheFileAfterTheFailure) {
  // Three readings stored as text: a word, an empty string and blanks. The message should quote
  // each one exactly as stored, with the quotes around it.
  const struct {
    const char* reading;
    const char* quoted;
  } cases[] = {{"'n/a'", "\"n/a\""}, {"''", "\"\""}, {"'   '", "\"   \""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    const std::string path = shelltest::NewDatabase();
    shelltest::ExecSqlite(path,
                          "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE;"
                          "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
                          "INSERT INTO VarDescription (VariableName) VALUES ('Fe');"
                          "INSERT INTO Events VALUES ('U1', 36526, 0, 'B'), ('U1', 36560, 34, 'EF');"
                          "INSERT INTO Inspections VALUES ('U1', 36536, 10, 1.5), ('U1', 36550, 24, " +
                              std::string(c.reading) + ");");
    ShellApp app({path});
    ASSERT_NE(g_pCurrentDoc, nullptr);
    // The tree's table list before the build is kept and compared after the failure.
    const std::vector<std::string> before = TreeTables();
    ModalPrompter modal;
    const sys::ScopedPrompter scope(modal);
    app.Command(talvo::ID_CREATE_TABLES_COMPLETE);
    // Only one message is expected. It names the second U1 inspection, stored as day 36550 and
    // shown as 1/25/2000, as history 1, with the stored reading quoted.
    EXPECT_EQ(modal.texts(), std::vector<std::string>{"The table C_Inspections can't be built from these rows:\nUnit "
                                                      "U1, history 1, 1/25/2000: the reading " +
                                                      std::string(c.quoted) + " of Fe is not a number.\n"});
    TLDataBase& db = g_pCurrentDoc->GetDataBase();
    EXPECT_FALSE(db.ExistsTable("C_Events"));
    EXPECT_FALSE(db.ExistsTable("C_Inspections"));
    // Lets queued updates run once the message is gone; the tree should then list again what it
    // listed before the build.
    RunEventLoop();
    EXPECT_EQ(TreeTables(), before);
  }
}

}  // namespace
