// Process All Units, Process New Units and Create Reports in the decision
// frame: what they write into Decisions, what they say when they can't
// decide, and the decision list that shows what they changed.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "app/decision/CDecisionListView.h"
#include "app/decision/CDecisionReportTreeView.h"
#include "app/decision/CDecisionTreeView.h"
#include "app/decision/CDecisionView.h"
#include "app/decision/DecisionDialogs.h"
#include "app/decision/DecisionIds.h"
#include "app/decision/tests/DecisionFixture.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/tests/FansModel.h"
#include "corelib/views/tests/PumpsModel.h"
#include "corelib/views/tests/ReportWindowSize.h"
#include "platform/db/Dao.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using dectest::FrameApp;
using ui::HTREEITEM;

constexpr const char* kNoInspectionsOfW4 = "No decision was made for these units, which keep their rows of "
                                           "Decisions:\nNo inspections, which model Pumps needs: W4";

// Units from age 0: W1 inspected at 36, W2 at 10 and W3 at 50, each
// suspended there; W4 never inspected, suspended at 12.  Then `more`.
std::string FleetDatabase(const std::string& more = {}) {
  return dectest::DecisionDatabase(
      "DELETE FROM Events; INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
      "('W1', 43466, 0, 'B'), ('W1', 43502, 36, 'ES'), ('W2', 43466, 0, 'B'), ('W2', 43476, 10, 'ES'), "
      "('W3', 43466, 0, 'B'), ('W3', 43516, 50, 'ES'), ('W4', 43466, 0, 'B'), ('W4', 43478, 12, 'ES');"
      "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('W1', 43502, 36), ('W2', 43476, 10), "
      "('W3', 43516, 50);" +
      more);
}

// The plain Weibull model Fans and the proportional-hazards model Pumps
// (whose covariate has no effect), each stored for every unit.
void StoreBothModels(FrameApp& app) {
  fans_model::Store(app.Doc()->GetDataBase());
  pumps_model::Store(app.Doc()->GetDataBase());
  ASSERT_FALSE(::testing::Test::HasFailure());
  app.Frame()->GetModelTree()->Rebuild();
  app.Prompter().clear();
}

void Execute(FrameApp& app, const std::string& sql) { app.Doc()->GetDataBase().GetDaoDatabase()->Execute(sql); }

// Selects the item of `path` (below the root) in the tree `pane` as the
// user does.
void Select(FrameApp& app, ui::TreeView* pane, const std::vector<std::string>& path) {
  HTREEITEM item = dectest::Find(pane->GetTreeCtrl(), path);
  ASSERT_NE(item, nullptr) << path.back();
  app.Frame()->SetActiveView(pane);
  pane->GetTreeCtrl().SelectItem(item);
}

std::vector<std::string> ListColumn(FrameApp& app, int column) {
  std::vector<std::string> texts;
  const ui::ListCtrl& list = app.Frame()->GetListView()->GetListCtrl();
  for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
  return texts;
}

// Create Reports with the Report Options as the user leaves them, or with
// "Calculate Time to Replace" ticked.
void CreateReports(FrameApp& app, bool timeToReplace) {
  uitest::OnModal options(talvo::IDD_REPORT_OPTIONS, [timeToReplace](QDialog& d) {
    if (timeToReplace) uitest::ClickButton(&d, CDlgReportOptions::IDC_TIME_TO_REPLACE);
    uitest::ClickButton(&d, ui::IDOK);
  });
  app.Command(talvo::ID_CREATE_REPORTS);
  EXPECT_TRUE(options.Ran());
}

// The number after "Replace after" in a decision's text.
double StatedTime(const std::string& decision) {
  double time = NAN;
  EXPECT_EQ(std::sscanf(decision.c_str(), "Replace after %lf", &time), 1) << decision;
  return time;
}

TEST(DecisionFrameProcess, AUnitThatCannotBeDecidedKeepsItsRowsAndIsNamed) {
  FrameApp app(FleetDatabase(
      "INSERT INTO Decisions (UnitName, ModelName, Decision, UnitWorkingAge, HistoryWorkingAge) VALUES "
      "('W4', 'Pumps', 'decided last month', 7, 7), ('W4', 'Fans', 'decided last month', 7, 7);"
      "INSERT INTO UnitToModel (UnitName, ModelName) VALUES ('W1', 'Mills');"));
  StoreBothModels(app);
  app.Command(talvo::ID_PROCESS_ALL_UNITS);
  // The plain Weibull model decides W4 from its events; the proportional
  // hazards model needs its readings, so W4 keeps its decision of Pumps.
  EXPECT_EQ(app.Rows("SELECT ModelName, HistoryWorkingAge, Decision FROM Decisions WHERE UnitName = 'W4' "
                     "ORDER BY ModelName"),
            (std::vector<std::string>{"Fans|12|Don't intervene.", "Pumps|7|decided last month"}));
  const std::vector<std::string> time = app.Rows("SELECT TimeToReplace FROM Decisions WHERE UnitName = 'W4' AND "
                                                 "ModelName = 'Fans'");
  ASSERT_EQ(time.size(), 1u);
  EXPECT_NEAR(std::stod(time[0]), fans_model::OptimalAge() - 12, 1e-3 * fans_model::OptimalAge());
  EXPECT_EQ(app.Prompter().texts(),
            std::vector<std::string>{"No decision was made for these units, which keep their rows of Decisions:"
                                     "\nModel Mills is not stored in DecModels: W1"
                                     "\nNo inspections, which model Pumps needs: W4"});
}

// Counts the paint events of a widget while the status bar shows a progress.
class PaintCounter : public QObject {
 public:
  PaintCounter(QWidget* widget, const ui::StatusBar& bar) : m_widget(widget), m_bar(bar) {
    widget->installEventFilter(this);
  }
  ~PaintCounter() override { m_widget->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_widget && event->type() == QEvent::Paint && m_bar.ProgressVisible()) ++paints;
    return false;
  }
  int paints = 0;

 private:
  QWidget* m_widget;
  const ui::StatusBar& m_bar;
};

// Process All Units shows one progress over its units (each unit of a model
// is one), "Decisions: unit k of n" with the share done before it, and none
// of the steps within a unit.  The windows are repainted while it runs, as
// the main frame's clock allows: here the clock moves 40 ms at each look,
// so at most one message in three repaints (the first at once).
TEST(DecisionFrameProcess, ProcessAllShowsOneProgressOverItsUnitsAndRepaintsNowAndThen) {
  FrameApp app(FleetDatabase());
  StoreBothModels(app);
  CMainFrame& frame = *app.App().App().GetFrame();
  CMainFrame::Clock::time_point now = CMainFrame::Clock::now();
  frame.SetClock([&now] { return now += std::chrono::milliseconds(40); });
  std::vector<std::string> messages;
  const int token = sys::MessageBus::Instance().Subscribe(&messages, sys::ProgressMessageId(), [&](const sys::Message& m) {
    if (m.wParam == sys::kProgressBegin) messages.push_back("begin " + m.text);
    else if (m.wParam == sys::kProgressEnd) messages.push_back("end");
    else messages.push_back(std::to_string(m.wParam));
    return 0;
  });
  // The event loop has run since the frame was shown, as in the program.
  QApplication::processEvents();
  // The rows of the decision list lie in a scrolled area of their own.
  QWidget* rows = nullptr;
  for (QAbstractItemView* view : app.Frame()->GetListView()->GetListCtrl().findChildren<QAbstractItemView*>())
    if (view->isVisible() && qobject_cast<QHeaderView*>(view) == nullptr) rows = view->viewport();
  ASSERT_NE(rows, nullptr);
  int paints = 0, rowPaints = 0;
  {
    // The menu bar is painted when the whole window is, and not for the
    // progress bar, which repaints itself as its value changes.
    ASSERT_NE(frame.GetStatusBar(), nullptr);
    const PaintCounter counter(frame.menuBar(), *frame.GetStatusBar());
    const PaintCounter rowCounter(rows, *frame.GetStatusBar());
    app.Command(talvo::ID_PROCESS_ALL_UNITS);
    paints = counter.paints;
    rowPaints = rowCounter.paints;
  }
  sys::MessageBus::Instance().Unsubscribe(token);
  frame.SetClock({});
  // W1 to W4 of Fans, then of Pumps.
  std::vector<std::string> expected;
  for (int k = 1; k <= 8; ++k) {
    expected.push_back("begin Decisions: unit " + std::to_string(k) + " of 8");
    if (k > 1) expected.push_back(std::to_string((k - 1) * 100 / 8));
  }
  expected.push_back("end");
  EXPECT_EQ(messages, expected);
  EXPECT_GE(paints, 1);
  EXPECT_LE(paints, static_cast<int>(messages.size() + 2) / 3);
  // The list's rows, which the window's repaint leaves out, are painted
  // with it each time.
  EXPECT_GE(rowPaints, paints);
  EXPECT_EQ(app.Prompter().texts(), std::vector<std::string>{kNoInspectionsOfW4});
}

// Without "Calculate Time to Replace" a unit whose hazard reaches the
// threshold within the inspection interval is told "Replace after r" with
// r the time to that age; with it, the best stopping time within the
// interval.  Either way its row keeps the time the text states; a unit to
// replace now keeps 0, and one told not to intervene no time at all.
TEST(DecisionFrameProcess, TheTimeToReplaceIsTheOneTheDecisionStates) {
  FrameApp app(FleetDatabase());
  StoreBothModels(app);
  app.Command(talvo::ID_PROCESS_ALL_UNITS);
  const std::vector<std::string> rows =
      app.Rows("SELECT UnitName, Decision, TimeToReplace FROM Decisions WHERE ModelName = 'Pumps' ORDER BY UnitName");
  ASSERT_EQ(rows.size(), 3u);
  const std::string decision = rows[0].substr(3, rows[0].rfind('|') - 3);
  const double stated = StatedTime(decision);
  const std::string stored = rows[0].substr(rows[0].rfind('|') + 1);
  ASSERT_FALSE(stored.empty()) << rows[0];
  // The text gives six figures of the time.
  EXPECT_NEAR(std::stod(stored), stated, 1e-5 * stated);
  // The age at which the hazard reaches the optimal threshold is the
  // age-policy optimum (the covariate has no effect): r = T* - 36.
  EXPECT_NEAR(stated, fans_model::OptimalAge() - 36, 0.05);
  EXPECT_EQ(rows[1], "W2|Don't intervene.|");
  EXPECT_EQ(rows[2], "W3|Intervene immediately.|0");
  EXPECT_EQ(app.Prompter().texts(), std::vector<std::string>{kNoInspectionsOfW4});

  // The list shows them so.
  Select(app, app.Frame()->GetModelTree(), {"Pumps"});
  EXPECT_EQ(ListColumn(app, 0), (std::vector<std::string>{"W1", "W2", "W3"}));
  EXPECT_EQ(ListColumn(app, 4), (std::vector<std::string>{stored, "", "0"}));

  // With the times asked for: the list follows without another click.
  app.Prompter().clear();
  CreateReports(app, true);
  const std::vector<std::string> w1 =
      app.Rows("SELECT Decision, TimeToReplace FROM Decisions WHERE ModelName = 'Pumps' AND UnitName = 'W1'");
  ASSERT_EQ(w1.size(), 1u);
  const double rest = StatedTime(w1[0].substr(0, w1[0].find('|')));
  const std::string storedRest = w1[0].substr(w1[0].find('|') + 1);
  EXPECT_NEAR(std::stod(storedRest), rest, 1e-5 * rest);
  EXPECT_GT(rest, 0);
  EXPECT_LT(rest, 5);  // within the inspection interval
  EXPECT_EQ(ListColumn(app, 4).front(), storedRest);
  EXPECT_EQ(app.Prompter().texts(), std::vector<std::string>{kNoInspectionsOfW4});
}

// The list shows what Edit Unit List and Process All Units changed,
// without the model being clicked again.
TEST(DecisionFrameProcess, TheListFollowsTheCommandsThatChangeIt) {
  FrameApp app(FleetDatabase());
  fans_model::Store(app.Doc()->GetDataBase());
  ASSERT_FALSE(::testing::Test::HasFailure());
  Execute(app, "DELETE FROM UnitToModel");
  app.Frame()->GetModelTree()->Rebuild();
  CDecisionTreeView* tree = app.Frame()->GetModelTree();
  Select(app, tree, {"Fans"});
  EXPECT_EQ(ListColumn(app, 0), (std::vector<std::string>{"Cannot find any unit(s) with", "model name (Fans)",
                                                          "in Decisions or UnitToModel Table,",
                                                          "please supply the information",
                                                          "in Decisions or/and UnitToModel table."}));

  uitest::OnModal allocate(talvo::IDD_MODEL_UNITS, dectest::AllocateEveryUnit);
  app.Command(talvo::ID_EDIT_UNIT_LIST);
  ASSERT_TRUE(allocate.Ran());
  EXPECT_EQ(tree->GetSelectedText(), "Fans");
  EXPECT_EQ(ListColumn(app, 0),
            (std::vector<std::string>{"No decision yet for the 4 unit(s)", "of model name (Fans) in UnitToModel Table:",
                                      "Process All Units or Process New Units", "writes their decisions."}));

  app.Prompter().clear();
  app.Command(talvo::ID_PROCESS_ALL_UNITS);
  EXPECT_EQ(ListColumn(app, 0), (std::vector<std::string>{"W1", "W2", "W3", "W4"}));
  // W3 is older than the optimal age.
  EXPECT_EQ(ListColumn(app, 3), (std::vector<std::string>{"Don't intervene.", "Don't intervene.",
                                                          "Intervene immediately.", "Don't intervene."}));
  EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
}

// The decision report windows of Process All Units, of a double click on
// a unit and of Create Reports open at the size of their page, the chart
// and the whole report, within the main window: View Full Report shows
// the page without scroll bars where there is room for it.
TEST(DecisionFrameProcess, ADecisionReportWindowOpensAtTheSizeOfItsPage) {
  FrameApp app(FleetDatabase());
  StoreBothModels(app);
  const auto newest = [&]() -> CVis2ViewMultiReport* {
    TALVOModel* current = app.Doc()->GetCurrentModel();
    return current && !current->GetViews().empty()
               ? dynamic_cast<CVis2ViewMultiReport*>(current->GetViews().back())
               : nullptr;
  };
  app.Command(talvo::ID_PROCESS_ALL_UNITS);
  CVis2ViewMultiReport* processed = newest();
  ASSERT_NE(processed, nullptr);
  ExpectHoldsItsPage(*processed);

  Select(app, app.Frame()->GetModelTree(), {"Fans"});
  CDecisionListView* list = app.Frame()->GetListView();
  app.Frame()->SetActiveView(list);
  list->GetListCtrl().SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED, ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  list->GetManager()->OnDoubleClick();
  CVis2ViewMultiReport* clicked = newest();
  ASSERT_NE(clicked, nullptr);
  EXPECT_NE(clicked, processed);
  ExpectHoldsItsPage(*clicked);

  Select(app, app.Frame()->GetModelTree(), {"Fans"});
  app.Prompter().clear();
  CreateReports(app, false);
  CVis2ViewMultiReport* created = newest();
  ASSERT_NE(created, clicked) << app.Prompter().last();
  ASSERT_NE(created, nullptr);
  ExpectHoldsItsPage(*created);
}

// Create Reports reports what was selected when the command was given,
// though another pane becomes the active one while the options are asked;
// the list then shows the unit's decision it wrote.
TEST(DecisionFrameProcess, CreateReportsTakesTheSelectionMadeBeforeTheOptions) {
  FrameApp app(FleetDatabase());
  StoreBothModels(app);
  CDecisionTreeView* tree = app.Frame()->GetModelTree();
  Select(app, tree, {"Pumps", "W1"});
  tree->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  uitest::OnModal options(talvo::IDD_REPORT_OPTIONS, [&app](QDialog& d) {
    app.Frame()->SetActiveView(app.Frame()->GetListView());
    uitest::ClickButton(&d, ui::IDOK);
  });
  app.Command(talvo::ID_CREATE_REPORTS);
  EXPECT_TRUE(options.Ran());
  // W1 was inspected last at age 36.
  EXPECT_EQ(app.Rows("SELECT UnitName, ModelName, IntegratedModelName, HistoryWorkingAge FROM Decisions"),
            std::vector<std::string>{"W1|Pumps||36"});
  EXPECT_EQ(app.Frame()->GetListView()->GetViewType(), kUnitType);
  const std::vector<std::string> shown = ListColumn(app, 1);
  ASSERT_EQ(shown.size(), 13u);
  EXPECT_EQ(shown[0], "W1");
  EXPECT_EQ(shown[3], app.Rows("SELECT Decision FROM Decisions").front());
  EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
}

// A report list of a unit within the integrated model Plant and a unit of
// its member Pumps alone: with both rows of the list selected, each is
// decided and written as what it is, whichever row comes first.
TEST(DecisionFrameProcess, EachSelectedRowIsReportedAsWhatItIs) {
  const struct {
    const char* withinPlant;
    const char* alone;
  } cases[] = {{"W1", "W2"}, {"W2", "W1"}};
  // Create Reports with both rows selected, or a double click on each row.
  for (const bool doubleClick : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.withinPlant) + (doubleClick ? ", double click" : ", Create Reports"));
      const std::string plant = c.withinPlant, alone = c.alone;
      FrameApp app(FleetDatabase(
          "INSERT INTO DecIntegratedModels (IntegratedModelName, ModelName) VALUES ('Plant', 'Pumps');"
          "INSERT INTO ReportLists (ListName, UnitName, ModelName) VALUES ('Mixed', '" + plant + "', '((Plant))'), "
          "('Mixed', '" + alone + "', 'Pumps');"
          "INSERT INTO Decisions (UnitName, ModelName, IntegratedModelName, Decision, UnitWorkingAge, HistoryWorkingAge) "
          "VALUES ('" + plant + "', 'Pumps', 'Plant', 'old', 1, 1), ('" + alone + "', 'Pumps', NULL, 'old', 1, 1);"));
      StoreBothModels(app);
      Select(app, app.Frame()->GetReportTree(), {"Mixed"});
      CDecisionListView* list = app.Frame()->GetListView();
      ASSERT_EQ(ListColumn(app, 0), (std::vector<std::string>{"W1", "W2"}));
      app.Frame()->SetActiveView(list);
      if (doubleClick) {
        for (const std::string unit : {"W1", "W2"}) {
          ui::ListCtrl& ctrl = list->GetListCtrl();
          int row = -1;
          for (int i = 0; i < ctrl.GetItemCount(); ++i)
            if (ctrl.GetItemText(i, 0) == unit) row = i;
          ASSERT_GE(row, 0);
          QAbstractItemView* view = nullptr;
          for (QAbstractItemView* v : ctrl.findChildren<QAbstractItemView*>())
            if (v->isVisible() && qobject_cast<QHeaderView*>(v) == nullptr) view = v;
          ASSERT_NE(view, nullptr);
          QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                             view->visualRect(view->model()->index(row, 0)).center());
          QApplication::processEvents();
        }
      } else {
        list->GetListCtrl().SetItemState(-1, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
        CreateReports(app, false);
      }
      // W1 was inspected last at age 36, W2 at 10.
      const auto age = [](const std::string& unit) { return unit == "W1" ? "36" : "10"; };
      EXPECT_EQ(app.Rows("SELECT UnitName, ModelName, IntegratedModelName, HistoryWorkingAge FROM Decisions "
                         "ORDER BY UnitName"),
                (std::vector<std::string>{"W1|Pumps|" + std::string(plant == "W1" ? "Plant" : "") + "|" + age("W1"),
                                          "W2|Pumps|" + std::string(plant == "W2" ? "Plant" : "") + "|" + age("W2")}));
      EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
    }
  }
}

// Process All Units shows the decisions it wrote for the model selected in
// the model tree, whichever pane has the focus when it starts: also when
// the report lists' root was selected there, which empties the list.
TEST(DecisionFrameProcess, TheListFollowsProcessAllWhicheverPaneHasTheFocus) {
  for (const std::string focus : {"model tree", "report lists", "decision list"}) {
    SCOPED_TRACE(focus);
    FrameApp app(FleetDatabase());
    fans_model::Store(app.Doc()->GetDataBase());
    CDecisionView* frame = app.Frame();
    frame->GetModelTree()->Rebuild();
    Select(app, frame->GetModelTree(), {"Fans"});
    ui::View* pane = frame->GetModelTree();
    if (focus == "report lists") {
      pane = frame->GetReportTree();
      Select(app, frame->GetReportTree(), {});
      ASSERT_EQ(frame->GetListView()->GetListCtrl().GetItemCount(), 0);
    } else if (focus == "decision list") {
      pane = frame->GetListView();
      frame->SetActiveView(pane);
    }
    // The pane has the keyboard focus, as after the user's click.
    pane->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    app.Prompter().clear();
    app.Command(talvo::ID_PROCESS_ALL_UNITS);
    EXPECT_EQ(frame->GetModelTree()->GetSelectedText(), "Fans");
    EXPECT_EQ(ListColumn(app, 0), (std::vector<std::string>{"W1", "W2", "W3", "W4"}));
    // W3 is older than the optimal age.
    EXPECT_EQ(ListColumn(app, 3), (std::vector<std::string>{"Don't intervene.", "Don't intervene.",
                                                            "Intervene immediately.", "Don't intervene."}));
    EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
  }
}

// What is selected before a command: nothing, the model tree's database
// item, or the report list L.
enum class Selection { kNothing, kDatabaseItem, kReportList };

// What the commands say when they do nothing, or leave units undecided,
// on databases that lack what they need.
TEST(DecisionFrameProcess, ProcessAndCreateReportsSayWhatWasNotDoneAndWhy) {
  const std::string noUnit = "No unit is allocated to a model in UnitToModel, so no decision was made.\nAllocate "
                             "units with Edit Unit List for Selected Model first.";
  const struct {
    const char* name;
    std::string sql;
    unsigned command;
    Selection selection;
    std::string said;
  } cases[] = {
      {"empty database, Process All", "", talvo::ID_PROCESS_ALL_UNITS, Selection::kNothing, noUnit},
      {"empty database, Process New", "", talvo::ID_PROCESS_NEW_UNITS, Selection::kNothing, noUnit},
      {"empty database, Create Reports", "", talvo::ID_CREATE_REPORTS, Selection::kDatabaseItem,
       "The selection holds no unit, so no report was made.\nSelect a model, a unit or a report list with units "
       "first."},
      {"no table DecModels",
       "INSERT INTO UnitToModel (UnitName, ModelName) VALUES ('P1', 'Pumps'), ('P2', 'Pumps'); DROP TABLE DecModels;",
       talvo::ID_PROCESS_ALL_UNITS, Selection::kNothing,
       "No decision was made for these units, which keep their rows of Decisions:"
       "\nTable DecModels is missing: P1, P2"},
      {"no default row",
       "INSERT INTO DecModels (Model, \"Default\", TimeUnit) VALUES ('Pumps', 0, 'Days');"
       "INSERT INTO UnitToModel (UnitName, ModelName) VALUES ('P1', 'Pumps');",
       talvo::ID_PROCESS_ALL_UNITS, Selection::kNothing,
       "No decision was made for these units, which keep their rows of Decisions:"
       "\nModel Pumps has no default row in DecModels: P1"},
      {"a model not in DecModels", "INSERT INTO UnitToModel (UnitName, ModelName) VALUES ('P1', 'Ghost');",
       talvo::ID_PROCESS_ALL_UNITS, Selection::kNothing,
       "No decision was made for these units, which keep their rows of Decisions:"
       "\nModel Ghost is not stored in DecModels: P1"},
      {"a report list of units and models that do not exist",
       "INSERT INTO ReportLists (ListName, UnitName, ModelName) VALUES ('L', 'Ghost', 'Pumps'), ('L', 'P1', 'Nowhere');",
       talvo::ID_CREATE_REPORTS, Selection::kReportList,
       "No decision was made for these units, which keep their rows of Decisions:"
       "\nNot allocated to model Pumps in UnitToModel: Ghost"
       "\nNot allocated to model Nowhere in UnitToModel: P1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameApp app(dectest::DecisionDatabase(c.sql));
    if (c.selection == Selection::kDatabaseItem) {
      CDecisionTreeView* tree = app.Frame()->GetModelTree();
      app.Frame()->SetActiveView(tree);
      tree->GetTreeCtrl().SelectItem(tree->GetTreeCtrl().GetRootItem());
    } else if (c.selection == Selection::kReportList) {
      Select(app, app.Frame()->GetReportTree(), {"L"});
    }
    app.Prompter().clear();
    if (c.command == talvo::ID_CREATE_REPORTS) CreateReports(app, false);
    else app.Command(c.command);
    EXPECT_EQ(app.Prompter().texts(), std::vector<std::string>{c.said});
  }
}

}  // namespace

