// The inspections windows: what the covariate-choice dialog makes of the inspections
// query, the multi-graph view's unit lists and covariate descriptions, the
// graphs it builds, and the Inspections command with its rules.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <array>
#include <utility>

#include "app/dataviews/CDlgSpecifyInspectionsView.h"
#include "app/dataviews/CEventsView.h"
#include "app/dataviews/CGridView.h"
#include "app/dataviews/CHistoryFrame.h"
#include "app/dataviews/CHistoryGraphView.h"
#include "app/dataviews/CMultiGraphView.h"
#include "app/dataviews/CTabEventsFrame.h"
#include "app/dataviews/CTabGraphFrame.h"
#include "app/dataviews/DataViewIds.h"
#include "app/dataviews/SelectionHint.h"
#include "app/dataviews/Vis2Covariate.h"
#include "app/dataviews/tests/DataViewFixture.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "corelib/views/tests/PdfFiles.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/PrintedPaper.h"
#include "platform/ui/testing/WindowTesting.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/tests/GraphTestSupport.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using namespace dataviews;
using shelltest::ShellApp;

QListWidget* List(QDialog& dialog, unsigned id) {
  return dialog.findChild<QListWidget*>(QString("id%1").arg(id));
}

std::vector<std::string> Items(QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

void Choose(QListWidget* list, const std::vector<std::string>& names) {
  list->clearSelection();
  for (const std::string& name : names)
    for (QListWidgetItem* item : list->findItems(QString::fromStdString(name), Qt::MatchExactly)) item->setSelected(true);
}

bool IsEnabled(QDialog& dialog, unsigned id) { return ui::GetDlgItem(&dialog, id)->isEnabled(); }

std::vector<double> Xs(Vis2Covariate* graph) { return *graph->Points()->GetXVec(); }
std::vector<double> Ys(Vis2Covariate* graph) { return *graph->Points()->GetYVec(); }

TEST(SpecifyInspectionsView, BuildsTheStatementOfTheChosenCovariates) {
  ShellApp app({dvtest::InspectionsDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TLDataBase0& db = g_pCurrentDoc->GetDataBase();
  const std::string order = " FROM Inspections ORDER BY Ident,Date,WorkingAge";
  struct Case {
    const char* what;
    const char* script;                  // the input-variable program
    std::vector<std::string> unselect;   // moved to Unselected with Select All clear
    const char* statement;
  } const cases[] = {
      {"select all", "", {}, "SELECT *"},
      {"a subset", "", {"Iron"}, "SELECT Ident,Date,WorkingAge, Lead"},
      {"all listed one by one", "", {}, "SELECT Ident,Date,WorkingAge, Iron,Lead"},
      {"an extended variable first, with its expression", "X = Iron*2", {"Iron"},
       "SELECT Ident,Date,WorkingAge, (Iron*2) AS [X],Lead"},
      {"an extended variable left out", "X = Iron*2", {"X"}, "SELECT Ident,Date,WorkingAge, Iron,Lead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.SaveProgram("InputVarScript", c.script, XINP, 0);
    const bool selectAll = std::string(c.what) == "select all";
    std::string sql;
    std::vector<std::string> offered;
    CDlgSpecifyInspectionsView dialog(&db, sql);
    uitest::OnModal act(IDD_SPECIFY_INSPECTIONS, [&](QDialog& d) {
      offered = Items(List(d, IDC_SELECTED));
      if (!selectAll) {
        uitest::ClickButton(&d, IDC_SELECT_ALL);
        Choose(List(d, IDC_SELECTED), c.unselect);
        if (!c.unselect.empty()) uitest::ClickButton(&d, IDC_UNSELECT);
      }
      uitest::ClickButton(&d, ui::IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
    EXPECT_EQ(sql, std::string(c.statement) + (selectAll && *c.script ? ",(Iron*2) AS [X]" : "") + order);
    // Only the numeric columns other than WorkingAge are offered (sorted).
    if (*c.script) EXPECT_EQ(offered, (std::vector<std::string>{"Iron", "Lead", "X"}));
    else EXPECT_EQ(offered, (std::vector<std::string>{"Iron", "Lead"}));
    EXPECT_TRUE(dialog.ByIdent());
    EXPECT_FALSE(dialog.IncludeEvents());
  }
}

TEST(SpecifyInspectionsView, ButtonsFollowTheLists) {
  ShellApp app({dvtest::InspectionsDatabase()});
  std::string sql;
  CDlgSpecifyInspectionsView dialog(&g_pCurrentDoc->GetDataBase(), sql);
  uitest::OnModal act(IDD_SPECIFY_INSPECTIONS, [&](QDialog& d) {
    // Ticked: lists and arrows are off.
    for (unsigned id : {IDC_SELECTED, IDC_UNSELECTED, IDC_SELECT, IDC_UNSELECT}) EXPECT_FALSE(IsEnabled(d, id)) << id;
    EXPECT_TRUE(IsEnabled(d, ui::IDOK));
    // Cleared with two selected and none unselected: "<--" and the lists, not "-->".
    uitest::ClickButton(&d, IDC_SELECT_ALL);
    EXPECT_TRUE(IsEnabled(d, IDC_UNSELECT));
    EXPECT_FALSE(IsEnabled(d, IDC_SELECT));
    EXPECT_TRUE(IsEnabled(d, IDC_SELECTED));
    EXPECT_TRUE(IsEnabled(d, IDC_UNSELECTED));
    // Everything unselected: OK and "<--" go off; one back turns both on.
    Choose(List(d, IDC_SELECTED), {"Iron", "Lead"});
    uitest::ClickButton(&d, IDC_UNSELECT);
    EXPECT_FALSE(IsEnabled(d, ui::IDOK));
    EXPECT_FALSE(IsEnabled(d, IDC_UNSELECT));
    EXPECT_TRUE(IsEnabled(d, IDC_SELECT));
    Choose(List(d, IDC_UNSELECTED), {"Lead"});
    uitest::ClickButton(&d, IDC_SELECT);
    EXPECT_TRUE(IsEnabled(d, ui::IDOK));
    EXPECT_TRUE(IsEnabled(d, IDC_UNSELECT));
    EXPECT_EQ(Items(List(d, IDC_UNSELECTED)), std::vector<std::string>{"Iron"});
    // Ticking again switches the lists off and allows OK.
    uitest::ClickButton(&d, IDC_SELECT_ALL);
    EXPECT_FALSE(IsEnabled(d, IDC_SELECTED));
    EXPECT_TRUE(IsEnabled(d, ui::IDOK));
    uitest::ClickButton(&d, IDC_BY_HISTORY);
    uitest::ClickButton(&d, IDC_INCLUDE_EVENTS);
    uitest::ClickButton(&d, ui::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_EQ(sql, dvtest::kAllInspections);  // ticked again: the query as opened
  EXPECT_FALSE(dialog.ByIdent());
  EXPECT_TRUE(dialog.IncludeEvents());
}

TEST(MultiGraphView, ListsTheUnitsAndDescribesTheCovariates) {
  ShellApp app({dvtest::InspectionsDatabase()});
  ui::ChildFrame* frame = g_pCurrentDoc->OpenInspectionsView(dvtest::kAllInspections, true);
  ASSERT_NE(frame, nullptr);
  CMultiGraphView* view = static_cast<CTabGraphFrame*>(frame)->GetGraphView();
  // Units of Inspections (C has none), no conditions; the first is shown.
  EXPECT_EQ(dvtest::ComboItems(view->UnitBox()), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(view->UnitConditions().empty());
  std::string grid;
  view->AppendIdentCondition(grid);
  EXPECT_EQ(grid, "");
  EXPECT_EQ(view->CurrentUnit(), "A");
  // The numeric columns but WorkingAge; limits 1 and 2 only (no WarnLimit3);
  // "12.5 [high]" reads 12.5; Lead has no row and so no limits and no unit.
  EXPECT_EQ(view->Covariates(), (std::vector<std::string>{"Iron", "Lead"}));
  ASSERT_EQ(view->WarningLimits().size(), 2u);
  EXPECT_EQ(view->WarningLimits()[0], (std::vector<double>{5, 12.5}));
  EXPECT_TRUE(view->WarningLimits()[1].empty());
  EXPECT_EQ(view->AgeUnit(), "h");
  // One graph per covariate with the unit's readings in statement order;
  // a Null reading is left out.
  ASSERT_NE(view->Graph(1), nullptr);
  EXPECT_EQ(view->Graph(0)->Title(), "Iron (ppm)");
  EXPECT_EQ(view->Graph(1)->Title(), "Lead");
  EXPECT_EQ(Xs(view->Graph(0)), (std::vector<double>{100, 200, 300, 12}));
  EXPECT_EQ(Ys(view->Graph(0)), (std::vector<double>{2, 3, 2.5, 4}));
  EXPECT_EQ(Xs(view->Graph(1)), (std::vector<double>{100, 200, 12}));
  EXPECT_EQ(view->MarkerX(), 100);
  // The grid beside it shows the same statement as "Inspections".
  CGridView* gridView = static_cast<CTabGraphFrame*>(frame)->GetGridView();
  EXPECT_EQ(gridView->GetSQL(), dvtest::kAllInspections);
  EXPECT_EQ(gridView->GetTableName(), "Inspections");
  // It names the window after its table and first unit, not the document.
  EXPECT_EQ(frame->GetWindowText(), "Inspections (A)");

  // Choosing B shows B.
  view->UnitBox()->setCurrentIndex(1);
  view->OnUnitChosen(1);
  EXPECT_EQ(view->CurrentUnit(), "B");
  EXPECT_EQ(Xs(view->Graph(0)), std::vector<double>{50});
  // On the calendar axis x is the date in days since 1990-01-01 (OLE 32874).
  view->OnAxisChosen(1);
  EXPECT_EQ(Xs(view->Graph(0)), std::vector<double>{36892 - 32874});
}

TEST(MultiGraphView, PrintsAsManyGraphsAsFitOnAPage) {
  // Seven covariates of 1.5 inches: five or six fit on a page of about ten
  // inches (less one inch), so they take two pages; two take one.
  const std::string path = dvtest::InspectionsDatabase();
  ShellApp app({path});
  for (const char* sql : {dvtest::kAllInspections, "SELECT Ident,Date,WorkingAge, Iron,Lead,Iron AS I2,Iron AS I3,"
                                                   "Iron AS I4,Iron AS I5,Iron AS I6 FROM Inspections ORDER BY Ident,Date,"
                                                   "WorkingAge"}) {
    ui::ChildFrame* frame = g_pCurrentDoc->OpenInspectionsView(sql, true);
    ASSERT_NE(frame, nullptr);
    CMultiGraphView* view = static_cast<CTabGraphFrame*>(frame)->GetGraphView();
    const std::string pdf = NewPdf("inspections");
    ASSERT_TRUE(view->PrintToPdf(pdf));
    EXPECT_EQ(PdfPages(pdf), view->Covariates().size() > 6 ? 2 : 1) << view->Covariates().size();
    frame->DestroyWindow();
    uitest::FlushDeletes();
  }
}

// Printed twice, the inspection graph of A names its unit above it each
// time: a print job starts its count of the graphs on a page afresh.
TEST(MultiGraphView, EveryPrintNamesTheUnitAboveItsFirstGraph) {
  ShellApp app({dvtest::InspectionsDatabase()});
  ui::ChildFrame* frame = g_pCurrentDoc->OpenInspectionsView(
      "SELECT Ident,Date,WorkingAge, Iron FROM Inspections ORDER BY Ident,Date,WorkingAge", true);
  ASSERT_NE(frame, nullptr);
  CMultiGraphView* view = static_cast<CTabGraphFrame*>(frame)->GetGraphView();
  for (int job = 1; job <= 2; ++job) {
    ui::PrintInfo info;
    info.m_pdfPath = NewPdf("inspections");  // no dialog
    ASSERT_TRUE(view->OnPreparePrinting(info));
    draw::RecordingDC dc(draw::DeviceCaps::Printer(300, draw::Size(2480, 3508), draw::Rect(0, 0, 2480, 3508)));
    ASSERT_TRUE(view->PrintPages(dc, info));
    const std::vector<std::string> texts = graphtest::TextStrings(dc.GetRecording());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "A"), 1) << "job " << job;
  }
}

TEST(MultiGraphView, ListsEveryHistoryWithItsDateRange) {
  ShellApp app({dvtest::InspectionsDatabase()});
  ui::ChildFrame* frame = g_pCurrentDoc->OpenInspectionsView(dvtest::kAllInspections, false);
  ASSERT_NE(frame, nullptr);
  CMultiGraphView* view = static_cast<CTabGraphFrame*>(frame)->GetGraphView();
  EXPECT_TRUE(view->ByHistory());
  // C's history has no inspection: it runs from its B alone and has no
  // records, so building announces and drops it only when it is shown.
  EXPECT_EQ(dvtest::ComboItems(view->UnitBox()), (std::vector<std::string>{"A[1]", "A[2]", "B[1]", "C[1]"}));
  const std::vector<std::string> expected = {
      "Ident='A' AND Date BETWEEN #01/01/2001# AND #03/01/2001# ",
      "Ident='A' AND Date BETWEEN #04/01/2001# AND #04/01/2001# ",
      "Ident='B' AND Date BETWEEN #01/01/2001# AND #01/01/2001# ",
      "Ident='C' AND Date BETWEEN #12/20/2000# AND #12/20/2000# ",
  };
  EXPECT_EQ(view->UnitConditions(), expected);
  std::string grid;
  view->AppendIdentCondition(grid);
  EXPECT_EQ(grid, "(" + expected[0] + ") OR (" + expected[1] + ") OR (" + expected[2] + ") OR (" + expected[3] + ") ");
  // The first history's inspections only.
  EXPECT_EQ(Xs(view->Graph(0)), (std::vector<double>{100, 200, 300}));
  view->UnitBox()->setCurrentIndex(1);
  view->OnUnitChosen(1);
  EXPECT_EQ(view->CurrentUnit(), "A[2]");
  EXPECT_EQ(Xs(view->Graph(0)), std::vector<double>{12});

  // An entry without inspections is announced and leaves the list.
  app.prompter.clear();
  view->UnitBox()->setCurrentIndex(3);
  view->OnUnitChosen(3);
  EXPECT_EQ(app.prompter.last(),
            "The ident (C) has no inpection record.\nThe ident (C) will not appear in the combo box");
  EXPECT_EQ(dvtest::ComboItems(view->UnitBox()), (std::vector<std::string>{"A[1]", "A[2]", "B[1]"}));
  EXPECT_EQ(view->UnitConditions().size(), 3u);
  EXPECT_EQ(view->CurrentUnit(), "A[1]");
}

TEST(MultiGraphView, AGridHintChoosesTheHistoryOfItsRow) {
  ShellApp app({dvtest::InspectionsDatabase()});
  ui::ChildFrame* frame = g_pCurrentDoc->OpenInspectionsView(dvtest::kAllInspections, false);
  ASSERT_NE(frame, nullptr);
  CMultiGraphView* view = static_cast<CTabGraphFrame*>(frame)->GetGraphView();
  CGridView* inspections = static_cast<CTabGraphFrame*>(frame)->GetGridView();
  CGridView* events = g_pCurrentDoc->OpenTableView("Events");
  ASSERT_NE(events, nullptr);
  // Every row of A up to age 400: the Inspections grid takes the first
  // (history 1), other grids the last (history 2, which runs to age 40).
  const struct {
    CGridView* sender;
    std::string entry;
    int index;
  } cases[] = {{events, "A[2]", 1}, {inspections, "A[1]", 0}};
  for (const auto& c : cases) {
    SelectionHint hint;
    hint.unit = "A";
    hint.workingAge = 400;
    g_pCurrentDoc->UpdateAllViews(c.sender, hint.AsHint());
    EXPECT_EQ(view->CurrentUnit(), c.entry) << c.sender->GetTableName();
    EXPECT_EQ(hint.entry, c.index) << c.sender->GetTableName();
    EXPECT_EQ(view->UnitBox()->currentText().toStdString(), c.entry);
  }
}

TEST(MultiGraphView, AHintBringsTheGraphsToTheUnitAndMovesTheMarkers) {
  ShellApp app({dvtest::InspectionsDatabase()});
  ui::ChildFrame* frame = g_pCurrentDoc->OpenInspectionsView(dvtest::kAllInspections, true);
  ASSERT_NE(frame, nullptr);
  CMultiGraphView* view = static_cast<CTabGraphFrame*>(frame)->GetGraphView();
  SelectionHint hint;
  hint.unit = "b";
  hint.workingAge = 50;
  g_pCurrentDoc->UpdateAllViews(nullptr, hint.AsHint());
  EXPECT_EQ(view->CurrentUnit(), "b");
  EXPECT_EQ(view->UnitBox()->currentText().toStdString(), "B");
  EXPECT_EQ(view->MarkerX(), 50);
  // A click on a point sends the point's unit and x to the other views.
  struct Listener : ui::View {
    void OnUpdate(ui::View*, std::intptr_t h, ui::Hint*) override {
      if (const SelectionHint* s = SelectionHint::From(h))
        unit = s->unit, covariate = s->covariate ? s->covariate : "", age = s->workingAge;
    }
    std::string unit, covariate;
    double age = 0;
  } listener;
  g_pCurrentDoc->AddView(&listener);
  view->OnUnitChosen(0);
  Vis2Covariate* lead = view->Graph(1);
  lead->SetSelectedX(200);
  EXPECT_TRUE(view->OnPointClicked(lead));
  EXPECT_EQ(listener.unit, "A");
  EXPECT_EQ(listener.covariate, "Lead");
  EXPECT_EQ(listener.age, 200);
  EXPECT_EQ(view->MarkerX(), 200);
  EXPECT_EQ(view->Graph(0)->GetSelectedX(), 200);
  // On the calendar axis the point's date finds its working age.
  view->OnAxisChosen(1);
  Vis2Covariate* iron = view->Graph(0);
  iron->SetSelectedX(36923 - 32874);  // 2001-02-01
  EXPECT_TRUE(view->OnPointClicked(iron));
  EXPECT_EQ(listener.unit, "A");
  EXPECT_EQ(listener.age, 200);
  g_pCurrentDoc->RemoveView(&listener);
}

// Whether a modal dialog came up while `run` ran; it is closed at once.
template <class Run>
bool ShowsADialog(Run run) {
  bool shown = false;
  QTimer::singleShot(500, [&] { shown = uitest::CloseAllModals() > 0; });
  run();
  uitest::Pump(600);
  return shown;
}

TEST(InspectionsCommand, OpensOnceAndBringsTheWindowForward) {
  ShellApp app({dvtest::InspectionsDatabase()});
  EXPECT_TRUE(app.Enabled(talvo::ID_VIEW_INSPECTIONS));
  EXPECT_NE(ui::QueryCommandState(app.App().GetFrame(), talvo::ID_VIEW_INSPECTIONS).check, 1);
  {
    uitest::OnModal ok(IDD_SPECIFY_INSPECTIONS, [](QDialog& d) { uitest::ClickButton(&d, ui::IDOK); });
    app.Command(talvo::ID_VIEW_INSPECTIONS);
  }
  ui::ChildFrame* window = g_pCurrentDoc->GetInspectionsWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ui::QueryCommandState(app.App().GetFrame(), talvo::ID_VIEW_INSPECTIONS).check, 1);
  // The window checks View Last History but leaves it off while nobody handles it.
  window->ActivateFrame();
  const ui::StateCmdUI lastHistory = ui::QueryCommandState(app.App().GetFrame(), talvo::ID_VIEW_LAST_HISTORY);
  EXPECT_EQ(lastHistory.check, 1);
  EXPECT_FALSE(lastHistory.enabled);
  // The second command brings the window forward without the dialog.
  EXPECT_FALSE(ShowsADialog([&] { app.Command(talvo::ID_VIEW_INSPECTIONS); }));
  EXPECT_EQ(g_pCurrentDoc->GetInspectionsWindow(), window);
  // Once it is closed the dialog comes again.
  window->DestroyWindow();
  uitest::FlushDeletes();
  EXPECT_EQ(g_pCurrentDoc->GetInspectionsWindow(), nullptr);
  {
    uitest::OnModal cancel(IDD_SPECIFY_INSPECTIONS, [](QDialog& d) { uitest::ClickButton(&d, ui::IDCANCEL); });
    app.Command(talvo::ID_VIEW_INSPECTIONS);
    EXPECT_TRUE(cancel.Ran());
  }
  EXPECT_EQ(g_pCurrentDoc->GetInspectionsWindow(), nullptr);
}

TEST(MultiGraphView, AUnitListKeepsTheUnitsOfTheModel) {
  ShellApp app({dvtest::InspectionsDatabase()});
  ui::ChildFrame* frame = g_pCurrentDoc->OpenInspectionsView(dvtest::kAllInspections, true);
  ASSERT_NE(frame, nullptr);
  CMultiGraphView* view = static_cast<CTabGraphFrame*>(frame)->GetGraphView();
  // No unit of the list belongs to a model of the decision tables.
  std::vector<std::string> units = {"A", "B"};
  app.prompter.clear();
  EXPECT_EQ(view->SetIdentList(units, "Pumps"), -1);
  EXPECT_TRUE(units.empty());
  // (The data layer says first that the database has no unit-to-model table.)
  const std::vector<std::string> texts = app.prompter.texts();
  for (const char* unit : {"A", "B"})
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        std::string("The ident (") + unit + ") does not belong to any model.\nThe ident (" + unit +
                            ") will not appear in the combo box"),
              texts.end())
        << unit;
}

TEST(InspectionsCommand, WithTheEventsViewOpensFourPanes) {
  ShellApp app({dvtest::InspectionsDatabase()});
  {
    uitest::OnModal withEvents(IDD_SPECIFY_INSPECTIONS, [](QDialog& d) {
      uitest::ClickButton(&d, IDC_INCLUDE_EVENTS);
      uitest::ClickButton(&d, ui::IDOK);
    });
    app.Command(talvo::ID_VIEW_INSPECTIONS);
  }
  EXPECT_EQ(g_pCurrentDoc->GetInspectionsWindow(), nullptr);
  auto* frame = dynamic_cast<CTabGraphFrame4*>(g_pCurrentDoc->GetInspectionsHistoriesWindow());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(ui::QueryCommandState(app.App().GetFrame(), talvo::ID_VIEW_INSPECTIONS).check, 1);
  CMultiGraphView* view = frame->GetGraphView();
  EXPECT_TRUE(view->HasEventsPane());
  // The units of Histories, C (events only) among them.
  EXPECT_EQ(dvtest::ComboItems(view->UnitBox()), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(frame->GetInspectionsGrid()->GetTableName(), "Inspections");
  EXPECT_EQ(frame->GetEventsGrid()->GetTableName(), "Events");
  EXPECT_EQ(frame->GetEventsGrid()->GetSQL(), "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge");
  ASSERT_NE(frame->GetEventsView(), nullptr);
  EXPECT_NE(frame->GetEventsView()->Graph(), nullptr);
  // B's history runs from age 0 (B) to 60 (ES): the x axis spans it although
  // the only reading is at 50.
  view->UnitBox()->setCurrentIndex(1);
  view->OnUnitChosen(1);
  double x0, y0, x1, y1;
  view->Graph(0)->GetFloatRect(x0, y0, x1, y1);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 60);
  EXPECT_EQ(*view->Graph(0)->Points()->GetXVec(), std::vector<double>{50});
  // An event picked in the events view: on the working-age axis the markers
  // go to its age, on the calendar axis to its date (2001-01-20).
  SelectionHint hint;
  hint.unit = "B";
  hint.date = "01/20/2001";
  hint.event = "ES";
  hint.workingAge = 55;
  g_pCurrentDoc->UpdateAllViews(frame->GetEventsView(), hint.AsHint());
  EXPECT_EQ(view->MarkerX(), 55);
  view->OnAxisChosen(1);
  g_pCurrentDoc->UpdateAllViews(frame->GetEventsView(), hint.AsHint());
  EXPECT_EQ(view->MarkerX(), 36911 - 32874);
  // The second command brings it forward; so does Events, which it shows too.
  EXPECT_FALSE(ShowsADialog([&] { app.Command(talvo::ID_VIEW_INSPECTIONS); }));
  EXPECT_EQ(ui::QueryCommandState(app.App().GetFrame(), talvo::ID_VIEW_EVENTS).check, 1);
  app.Command(talvo::ID_VIEW_EVENTS);
  EXPECT_EQ(g_pCurrentDoc->GetEventsWindow(), nullptr);
}

// The areas the graph of the current unit draws in the area colour (red on
// the screen): one per part of the graph drawn on its own.
std::size_t DrawnAreas(CMultiGraphView* view) {
  auto dc = plottest::Screen();
  view->OnDraw(dc.get());
  return graphtest::Polygons(dc->TakeRecording(), 0x0000FF).size();
}

TEST(InspectionsCommand, DrawsEveryHistoryOfAUnitOnItsOwn) {
  // C's second history goes on from the age the first ended at, D's starts
  // again at 0; E has one history; F has a reading before its first B.
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "ALTER TABLE Inspections ADD COLUMN Iron DOUBLE;"
                        "INSERT INTO Events VALUES ('C', 36892, 0, 'B');"
                        "INSERT INTO Events VALUES ('C', 36940, 12, 'ES');"
                        "INSERT INTO Events VALUES ('C', 36950, 12, 'B');"
                        "INSERT INTO Inspections VALUES ('C', 36900, 5, 1);"
                        "INSERT INTO Inspections VALUES ('C', 36920, 10, 2);"
                        "INSERT INTO Inspections VALUES ('C', 36960, 15, 3);"
                        "INSERT INTO Inspections VALUES ('C', 36980, 20, 4);"
                        "INSERT INTO Events VALUES ('D', 36892, 0, 'B');"
                        "INSERT INTO Events VALUES ('D', 36940, 12, 'EF');"
                        "INSERT INTO Events VALUES ('D', 36950, 0, 'B');"
                        "INSERT INTO Inspections VALUES ('D', 36900, 5, 1);"
                        "INSERT INTO Inspections VALUES ('D', 36920, 10, 2);"
                        "INSERT INTO Inspections VALUES ('D', 36960, 3, 3);"
                        "INSERT INTO Inspections VALUES ('D', 36980, 8, 4);"
                        "INSERT INTO Events VALUES ('E', 36892, 0, 'B');"
                        "INSERT INTO Inspections VALUES ('E', 36900, 5, 1);"
                        "INSERT INTO Inspections VALUES ('E', 36920, 10, 2);"
                        "INSERT INTO Inspections VALUES ('E', 36960, 15, 3);"
                        "INSERT INTO Inspections VALUES ('F', 36880, 2, 1);"
                        "INSERT INTO Inspections VALUES ('F', 36885, 3, 2);"
                        "INSERT INTO Events VALUES ('F', 36892, 4, 'B');"
                        "INSERT INTO Inspections VALUES ('F', 36900, 5, 3);"
                        "INSERT INTO Inspections VALUES ('F', 36920, 10, 4);");
  ShellApp app({path});
  {
    uitest::OnModal ok(IDD_SPECIFY_INSPECTIONS, [](QDialog& d) { uitest::ClickButton(&d, ui::IDOK); });
    app.Command(talvo::ID_VIEW_INSPECTIONS);
  }
  auto* frame = dynamic_cast<CTabGraphFrame*>(g_pCurrentDoc->GetInspectionsWindow());
  ASSERT_NE(frame, nullptr);
  CMultiGraphView* view = frame->GetGraphView();
  ASSERT_EQ(dvtest::ComboItems(view->UnitBox()), (std::vector<std::string>{"C", "D", "E", "F"}));
  const struct {
    const char* unit;
    std::size_t areas;
  } cases[] = {{"C", 2}, {"D", 2}, {"E", 1}, {"F", 2}};
  for (int axis : {0, 1}) {
    view->OnAxisChosen(axis);
    for (int i = 0; i < 4; ++i) {
      view->UnitBox()->setCurrentIndex(i);
      view->OnUnitChosen(i);
      ASSERT_EQ(view->CurrentUnit(), cases[i].unit);
      EXPECT_EQ(DrawnAreas(view), cases[i].areas) << cases[i].unit << (axis ? " by calendar time" : " by working age");
    }
  }
}

TEST(InspectionsCommand, NeedsAnInspectionsFormTheDataLayerAccepts) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "DROP TABLE Inspections;"
                        "CREATE TABLE Inspections_RW (Ident TEXT(50), InspDate DATETIME, CovarName TEXT(50),"
                        " CovarValue DOUBLE);");
  ShellApp app({path});
  // Row-wise without working age needs InspectionsSummary_RW.
  EXPECT_FALSE(app.Enabled(talvo::ID_VIEW_INSPECTIONS));
  // With working age the row-wise table will do alone (with VarDescription).
  g_pCurrentDoc->GetDataBase().GetDaoDatabase()->Execute("ALTER TABLE Inspections_RW ADD COLUMN WorkingAge DOUBLE");
  EXPECT_TRUE(app.Enabled(talvo::ID_VIEW_INSPECTIONS));
}

TEST(InspectionsCommand, ByHistoryWithoutEventsSaysSo) {
  const std::string path = dvtest::InspectionsDatabase();
  shelltest::ExecSqlite(path, "DROP TABLE Events;");
  ShellApp app({path});
  uitest::OnModal byHistory(IDD_SPECIFY_INSPECTIONS, [](QDialog& d) {
    uitest::ClickButton(&d, IDC_BY_HISTORY);
    uitest::ClickButton(&d, ui::IDOK);
  });
  app.Command(talvo::ID_VIEW_INSPECTIONS);
  EXPECT_EQ(app.prompter.last(),
            "Histories table can't be created. Please check\nwhether the Events and Inspections tables/queries "
            "exist or linked");
  EXPECT_EQ(g_pCurrentDoc->GetInspectionsWindow(), nullptr);
}

}  // namespace
namespace {

// The inspections, events and histories windows, opened by their commands
// and printed on A4 paper whose printer keeps 0.14 inch from every edge, at
// the print dialog's screen resolution and at a printer's: the first page
// keeps the printed reports' margin on all four sides, its heading at the
// top, its foot line at the bottom and the texts beside them reaching the
// margin at the left and the right.
TEST(GraphWindows, APrintedPageKeepsTheSameMarginOnEverySide) {
  ShellApp app({dvtest::InspectionsDatabase()});
  {
    uitest::OnModal ok(IDD_SPECIFY_INSPECTIONS, [](QDialog& d) { uitest::ClickButton(&d, ui::IDOK); });
    app.Command(talvo::ID_VIEW_INSPECTIONS);
  }
  app.Command(talvo::ID_VIEW_EVENTS);
  app.Command(talvo::ID_VIEW_HISTORIES);
  auto* inspections = dynamic_cast<CTabGraphFrame*>(g_pCurrentDoc->GetInspectionsWindow());
  auto* events = dynamic_cast<CTabEventsFrame*>(g_pCurrentDoc->GetEventsWindow());
  auto* histories = dynamic_cast<CHistoryFrame*>(g_pCurrentDoc->GetHistoriesWindow());
  ASSERT_TRUE(inspections && events && histories);
  const std::pair<const char*, ui::View*> windows[] = {{"inspections", inspections->GetGraphView()},
                                                       {"events", events->GetEventsView()},
                                                       {"histories", histories->GetGraphView()}};
  // Printed as the user prints them: from windows already shown.
  for (const auto& window : windows) window.second->GetParentFrame()->grab();
  for (const int dpi : {96, 300}) {
    for (const auto& [name, view] : windows) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(dpi) + " dpi");
      ui::PrintInfo info;
      info.m_pdfPath = NewPdf(name);  // no dialog
      ASSERT_TRUE(view->OnPreparePrinting(info));
      uitest::PrintedPaper paper(dpi);
      paper.PrintPage(*view, info);
      const std::array<int, 4> ink = paper.InkMargins();
      // A text's ink starts a little inside its box (its side bearing, its
      // leading, its descent): up to 2 mm.
      const int m = paper.ExpectedMargin(), room = dpi * 8 / 100;
      for (int side = 0; side < 4; ++side) {
        EXPECT_GE(ink[side], m - 1) << "side " << side;
        EXPECT_LE(ink[side], m + room) << "side " << side;
      }
    }
  }
}

}  // namespace
