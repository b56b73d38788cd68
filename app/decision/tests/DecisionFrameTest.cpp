// The decision frame on a decision database: its three panes, the trees
// built from the database, the enable rules of its commands, its clipboard
// and the report lists it keeps.
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QMdiArea>
#include <QSplitter>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/decision/CDecisionListView.h"
#include "app/decision/CDecisionReportTreeView.h"
#include "app/decision/CDecisionTreeView.h"
#include "app/decision/CDecisionView.h"
#include "app/decision/DecisionDialogs.h"
#include "app/decision/DecisionIds.h"
#include "app/decision/tests/DecisionFixture.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/CTableCommandView.h"
#include <QPlainTextEdit>
#include "app/shell/ShellIds.h"
#include "platform/db/Dao.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using dectest::FrameApp;
using dectest::Find;
using ui::HTREEITEM;

// The tree's items below `item` as "text" lines indented by depth.
void Describe(const ui::TreeCtrl& tree, HTREEITEM item, int depth, std::vector<std::string>& lines) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    lines.push_back(std::string(2 * depth, ' ') + tree.GetItemText(item) + " #" +
                    std::to_string(tree.GetItemData(item)));
    Describe(tree, tree.GetChildItem(item), depth + 1, lines);
  }
}

std::vector<std::string> Lines(const ui::TreeCtrl& tree) {
  std::vector<std::string> lines;
  Describe(tree, tree.GetChildItem(tree.GetRootItem()), 0, lines);
  return lines;
}

void Select(CDecisionView* frame, ui::View* pane, const std::vector<std::string>& path) {
  auto* tree = dynamic_cast<ui::TreeView*>(pane);
  ASSERT_NE(tree, nullptr);
  HTREEITEM item = Find(tree->GetTreeCtrl(), path);
  ASSERT_NE(item, nullptr) << path.back();
  frame->SetActiveView(pane);
  tree->GetTreeCtrl().SelectItem(item);
}

std::vector<std::string> ListColumn(CDecisionListView* view, int column) {
  std::vector<std::string> texts;
  const ui::ListCtrl& list = view->GetListCtrl();
  for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
  return texts;
}

// View Model Report as the decision program's document asks the frame.
bool ModelReportEnabled(CDecisionView* frame) {
  ui::StateCmdUI state(talvo::ID_VIEW_MODEL_REPORT);
  frame->OnUpdateViewModelReport(state);
  return state.enabled;
}

TEST(DecisionFrame, ShowsBothTreesAndTheListBesideThem) {
  FrameApp app(dectest::StandardDatabase());
  CDecisionView* frame = app.Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetListView(), nullptr);
  const ui::TreeCtrl& models = frame->GetModelTree()->GetTreeCtrl();
  EXPECT_EQ(models.GetItemText(models.GetRootItem()), app.Doc()->GetDataBase().GetDBPath());
  // Models sorted with their units; the integrated model groups its rows
  // whatever their case, named as its first row.
  EXPECT_EQ(Lines(models), (std::vector<std::string>{"Fans #2", "  F1 #3", "Pumps #2", "  P1 #3", "  P10 #3",
                                                     "  P2 #3", "Plant #6", "  Fans #2", "    F1 #3", "  Pumps #2",
                                                     "    P1 #3", "    P10 #3", "    P2 #3"}));
  const ui::TreeCtrl& lists = frame->GetReportTree()->GetTreeCtrl();
  EXPECT_EQ(lists.GetItemText(lists.GetRootItem()), "Report Lists");
  // A first start: the left column 200 wide.
  int width = 0, minimum = 0;
  frame->GetMainSplitter()->GetColumnInfo(0, width, minimum);
  EXPECT_NEAR(width, 200, 8);
}

// Moves the first bar of `splitter` to `position`, as the user's drag does.
void MoveBar(ui::Splitter* splitter, int position) {
  auto* bars = splitter->findChild<QSplitter*>();
  ASSERT_NE(bars, nullptr);
  QList<int> sizes = bars->sizes();
  ASSERT_EQ(sizes.size(), 2);
  const int total = sizes[0] + sizes[1];
  bars->setSizes({position, total - position});
  QMetaObject::invokeMethod(bars, "splitterMoved", Qt::DirectConnection, Q_ARG(int, position), Q_ARG(int, 1));
}

TEST(DecisionFrame, APaneSizeTheUserGaveOpensTheNextFrame) {
  const std::string path = dectest::StandardDatabase();
  int width = 0, height = 0, minimum = 0;
  // A first start: no sizes in the program's profile.
  std::string program;
  {
    FrameApp app(path);
    program = QCoreApplication::applicationName().toStdString();
  }
  sys::Profile(program).Remove(CDecisionView::kSection);
  {
    FrameApp app(path);
    app.Frame()->GetMainSplitter()->GetColumnInfo(0, width, minimum);
    EXPECT_NEAR(width, 200, 8);
    app.Frame()->GetLeftSplitter()->GetRowInfo(0, height, minimum);
    EXPECT_NEAR(height, 150, 8);
    MoveBar(app.Frame()->GetMainSplitter(), 260);
    MoveBar(app.Frame()->GetLeftSplitter(), 190);
  }
  {
    FrameApp app(path);
    app.Frame()->GetMainSplitter()->GetColumnInfo(0, width, minimum);
    EXPECT_NEAR(width, 260, 8);
    app.Frame()->GetLeftSplitter()->GetRowInfo(0, height, minimum);
    EXPECT_NEAR(height, 190, 8);
    // They stay when the frame grows.
    app.Frame()->resize(app.Frame()->width() + 100, app.Frame()->height() + 100);
    QCoreApplication::processEvents();
    app.Frame()->GetMainSplitter()->GetColumnInfo(0, width, minimum);
    EXPECT_NEAR(width, 260, 8);
    app.Frame()->GetLeftSplitter()->GetRowInfo(0, height, minimum);
    EXPECT_NEAR(height, 190, 8);
  }
  sys::Profile(program).Remove(CDecisionView::kSection);
}

TEST(DecisionFrame, ARebuildKeepsTheExpandedItemsOpen) {
  FrameApp app(dectest::StandardDatabase());
  CDecisionTreeView* tree = app.Frame()->GetModelTree();
  ui::TreeCtrl& ctrl = tree->GetTreeCtrl();
  ctrl.Expand(Find(ctrl, {"Pumps"}), ui::TVE_EXPAND);
  ctrl.Expand(Find(ctrl, {"Fans"}), ui::TVE_COLLAPSE);
  tree->Rebuild();
  EXPECT_NE(ctrl.GetItemState(Find(ctrl, {"Pumps"}), ui::TVIS_EXPANDED), 0u);
  EXPECT_EQ(ctrl.GetItemState(Find(ctrl, {"Fans"}), ui::TVIS_EXPANDED), 0u);
}

TEST(DecisionFrame, TheListShowsWhatTheTreesSelect) {
  FrameApp app(dectest::StandardDatabase());
  CDecisionView* frame = app.Frame();
  CDecisionListView* list = frame->GetListView();
  // A model: its units outside integrated models, with their decisions
  // (an empty time to replace shows empty).
  Select(frame, frame->GetModelTree(), {"Pumps"});
  EXPECT_EQ(list->GetViewType(), kModelType);
  EXPECT_EQ(list->GetListCtrl().GetColumnCount(), 10);
  EXPECT_EQ(ListColumn(list, 0), (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(ListColumn(list, 3), (std::vector<std::string>{"Replace", "Continue"}));
  EXPECT_EQ(ListColumn(list, 4), (std::vector<std::string>{"3", ""}));
  // The same model within the integrated model: that model's decisions there.
  Select(frame, frame->GetModelTree(), {"Plant", "Pumps"});
  EXPECT_EQ(ListColumn(list, 3), std::vector<std::string>{"Replace soon"});
  EXPECT_EQ(ListColumn(list, 2), std::vector<std::string>{"Plant"});
  // The integrated model: every member's decisions.
  Select(frame, frame->GetModelTree(), {"Plant"});
  EXPECT_EQ(ListColumn(list, 0), (std::vector<std::string>{"F1", "P1"}));
  // A unit under the integrated model: its record as a property list.
  Select(frame, frame->GetModelTree(), {"Plant", "Pumps", "P1"});
  EXPECT_EQ(list->GetViewType(), kUnitType);
  EXPECT_EQ(list->GetListCtrl().GetColumnCount(), 2);
  const std::vector<std::string> labels = ListColumn(list, 0);
  const std::vector<std::string> values = ListColumn(list, 1);
  ASSERT_EQ(labels.size(), 13u);
  EXPECT_EQ(labels[4], "Expect to Replace in [Days]");
  EXPECT_EQ(values[2], "Plant");
  EXPECT_EQ(values[3], "Replace soon");
  // A model whose unit has no decision of its own yet says so in the list.
  Select(frame, frame->GetModelTree(), {"Fans"});
  EXPECT_EQ(ListColumn(list, 0), (std::vector<std::string>{"No decision yet for the 1 unit(s)",
                                                           "of model name (Fans) in UnitToModel Table:",
                                                           "Process All Units or Process New Units",
                                                           "writes their decisions."}));
  // The database item empties it.
  Select(frame, frame->GetModelTree(), {});
  EXPECT_EQ(list->GetViewType(), kDatabaseType);
  EXPECT_EQ(list->GetListCtrl().GetItemCount(), 0);
  EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
}

TEST(DecisionFrame, CommandsFollowTheSelectionOfTheActivePane) {
  FrameApp app(dectest::StandardDatabase());
  CDecisionView* frame = app.Frame();
  ASSERT_TRUE(frame->GetReportTree()->CreateList("Weekly"));
  struct Case {
    const char* what;
    ui::View* pane;
    std::vector<std::string> path;
    bool copy, paste, modelReport, unitList;
  };
  const Case cases[] = {
      {"database", frame->GetModelTree(), {}, false, true, false, false},
      {"model", frame->GetModelTree(), {"Pumps"}, true, true, true, true},
      {"unit", frame->GetModelTree(), {"Pumps", "P2"}, true, true, true, false},
      {"integrated", frame->GetModelTree(), {"Plant"}, true, true, false, false},
      {"report lists", frame->GetReportTree(), {}, false, false, false, false},
      {"report list", frame->GetReportTree(), {"Weekly"}, true, true, false, false},
  };
  // Paste and its kin follow the report-list tree, whatever pane is active.
  Select(frame, frame->GetReportTree(), {"Weekly"});
  for (const Case& c : cases) {
    Select(frame, c.pane, c.path);
    EXPECT_EQ(app.Enabled(ui::ID_EDIT_COPY), c.copy) << c.what;
    EXPECT_EQ(app.Enabled(ui::ID_EDIT_PASTE), c.paste) << c.what;
    EXPECT_EQ(app.Enabled(talvo::ID_ADD_TO_REPORT_LIST), c.paste) << c.what;
    EXPECT_EQ(ModelReportEnabled(frame), c.modelReport) << c.what;
    EXPECT_EQ(app.Enabled(talvo::ID_EDIT_UNIT_LIST), c.unitList) << c.what;
    EXPECT_EQ(app.Enabled(talvo::ID_INPUT_DATABASE_FOR_MODEL), c.unitList) << c.what;
  }
  // The list with rows of two models: no model report, no last history.
  Select(frame, frame->GetModelTree(), {"Plant"});
  CDecisionListView* list = frame->GetListView();
  frame->SetActiveView(list);
  list->GetListCtrl().SetItemState(-1, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
  EXPECT_FALSE(ModelReportEnabled(frame));
  EXPECT_FALSE(app.Enabled(talvo::ID_VIEW_LAST_HISTORY));
  // One row: both enabled; the styles never while the list is active.
  list->GetListCtrl().SetItemState(-1, 0, ui::LVIS_SELECTED);
  list->GetListCtrl().SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
  EXPECT_TRUE(ModelReportEnabled(frame));
  EXPECT_TRUE(app.Enabled(talvo::ID_VIEW_LAST_HISTORY));
  EXPECT_FALSE(app.Enabled(ui::ID_VIEW_DETAILS));
  Select(frame, frame->GetModelTree(), {"Pumps"});
  EXPECT_TRUE(app.Enabled(ui::ID_VIEW_DETAILS));
}

TEST(DecisionFrame, CopiedUnitsArePastedAsWhatTheyWereCopiedAs) {
  FrameApp app(dectest::StandardDatabase());
  CDecisionView* frame = app.Frame();
  ASSERT_TRUE(frame->GetReportTree()->CreateList("Tom's list"));
  // An integrated model: every unit of every member, as entries of the
  // integrated model.
  Select(frame, frame->GetModelTree(), {"Plant"});
  app.Command(ui::ID_EDIT_COPY);
  EXPECT_EQ(frame->GetClipboard().units, (std::vector<std::string>{"F1", "P1", "P10", "P2"}));
  EXPECT_EQ(frame->GetClipboard().models, std::vector<std::string>(4, "((Plant))"));
  Select(frame, frame->GetReportTree(), {"Tom's list"});
  app.Command(ui::ID_EDIT_PASTE);
  // The placeholder went; the units are entries of the integrated model.
  EXPECT_EQ(app.Rows("SELECT ListName, UnitName, ModelName FROM ReportLists ORDER BY UnitName"),
            (std::vector<std::string>{"Tom's list|F1|((Plant))", "Tom's list|P1|((Plant))",
                                      "Tom's list|P10|((Plant))", "Tom's list|P2|((Plant))"}));
  // The list shows what it now holds: the units' decisions in Plant.
  EXPECT_EQ(frame->GetListView()->GetViewType(), kReportListType);
  EXPECT_EQ(ListColumn(frame->GetListView(), 0), (std::vector<std::string>{"F1", "P1"}));
  // A plain model copied, then a collection with an integrated name: the
  // paste keeps the plain model's kind.
  Select(frame, frame->GetModelTree(), {"Fans"});
  app.Command(ui::ID_EDIT_COPY);
  EXPECT_EQ(frame->GetClipboard().models, std::vector<std::string>{"Fans"});
  Select(frame, frame->GetModelTree(), {"Plant", "Pumps", "P1"});
  Select(frame, frame->GetReportTree(), {"Tom's list"});
  app.Command(ui::ID_EDIT_PASTE);
  EXPECT_EQ(app.Rows("SELECT UnitName, ModelName FROM ReportLists WHERE UnitName = 'F1' ORDER BY ModelName"),
            (std::vector<std::string>{"F1|((Plant))", "F1|Fans"}));
  const ui::TreeCtrl& lists = frame->GetReportTree()->GetTreeCtrl();
  EXPECT_NE(Find(lists, {"Tom's list", "F1 <<Fans>>"}), nullptr);
  EXPECT_NE(Find(lists, {"Tom's list", "F1 ((Plant))"}), nullptr);
  // Cut on an entry takes it out of the list and keeps it for a paste.
  Select(frame, frame->GetReportTree(), {"Tom's list", "F1 <<Fans>>"});
  app.Command(ui::ID_EDIT_CUT);
  EXPECT_EQ(app.Rows("SELECT ModelName FROM ReportLists WHERE UnitName = 'F1'"), std::vector<std::string>{"((Plant))"});
  EXPECT_EQ(frame->GetClipboard().units, std::vector<std::string>{"F1"});
  EXPECT_EQ(frame->GetClipboard().models, std::vector<std::string>{"Fans"});
  EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
}

TEST(DecisionFrame, ReportListsTakeNamesWithApostrophesAndGoWithTheirLastEntry) {
  FrameApp app(dectest::StandardDatabase());
  CDecisionView* frame = app.Frame();
  CDecisionReportTreeView* lists = frame->GetReportTree();
  ASSERT_TRUE(lists->CreateList("O'Neil's"));
  EXPECT_FALSE(lists->CreateList("O'Neil's"));
  EXPECT_EQ(app.Rows("SELECT ListName, UnitName, ModelName FROM ReportLists"), std::vector<std::string>{"O'Neil's||"});
  // A new list shows its placeholder as a blank entry.
  EXPECT_NE(Find(lists->GetTreeCtrl(), {"O'Neil's", " "}), nullptr);
  Select(frame, lists, {"O'Neil's"});
  lists->AddToList({"P'1", "P2"}, {"Pump's", "Pumps"}, false, std::nullopt);
  EXPECT_EQ(app.Rows("SELECT UnitName, ModelName FROM ReportLists ORDER BY UnitName"),
            (std::vector<std::string>{"P'1|Pump's", "P2|Pumps"}));
  // Adding again keeps one entry; with removal a unit leaves other lists.
  ASSERT_TRUE(lists->CreateList("Other"));
  Select(frame, lists, {"Other"});
  lists->AddToList({"P2"}, {"Pumps"}, true, std::nullopt);
  EXPECT_EQ(app.Rows("SELECT ListName, UnitName FROM ReportLists ORDER BY ListName, UnitName"),
            (std::vector<std::string>{"O'Neil's|P'1", "Other|P2"}));
  // Deleting one entry keeps the list while rows remain; the list with all
  // its entries deleted goes.
  Select(frame, lists, {"O'Neil's", "P'1 <<Pump's>>"});
  app.Command(talvo::ID_DELETE_FROM_LIST);
  EXPECT_EQ(app.Rows("SELECT ListName FROM ReportLists"), std::vector<std::string>{"Other"});
  EXPECT_EQ(Find(lists->GetTreeCtrl(), {"O'Neil's"}), nullptr);
  Select(frame, lists, {"Other"});
  app.Command(talvo::ID_DELETE_FROM_LIST);
  EXPECT_TRUE(app.Rows("SELECT * FROM ReportLists").empty());
  EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
}

// The standard database with the report-list rows `rows` ("(list, unit,
// model), ...").
std::string ListsDatabase(const std::string& rows) {
  const std::string path = dectest::StandardDatabase();
  shelltest::ExecSqlite(path, "INSERT INTO ReportLists (ListName, UnitName, ModelName) VALUES " + rows + ";");
  return path;
}

// Selects the rows of the list whose unit is `unit` and makes the list the
// active pane.
void SelectRows(CDecisionView* frame, const std::string& unit) {
  CDecisionListView* list = frame->GetListView();
  ui::ListCtrl& ctrl = list->GetListCtrl();
  frame->SetActiveView(list);
  ctrl.SetItemState(-1, 0, ui::LVIS_SELECTED);
  for (int i = 0; i < ctrl.GetItemCount(); ++i)
    if (unit.empty() || ctrl.GetItemText(i, 0) == unit) ctrl.SetItemState(i, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
}

// A list that mixes entries of an integrated model and of plain models:
// each row of the decision list is copied and deleted as what it is.
TEST(DecisionFrame, EachRowOfTheListIsCopiedAndDeletedAsWhatItIs) {
  FrameApp mixed(ListsDatabase("('Mixed', 'P1', '((Plant))'), ('Mixed', 'P2', 'Pumps'), ('Other', ' ', '')"));
  CDecisionView* frame = mixed.Frame();
  Select(frame, frame->GetReportTree(), {"Mixed"});
  // The integrated row comes first, the plain one below it.
  ASSERT_EQ(ListColumn(frame->GetListView(), 0), (std::vector<std::string>{"P1", "P2"}));
  SelectRows(frame, "P2");
  mixed.Command(ui::ID_EDIT_COPY);
  Select(frame, frame->GetReportTree(), {"Other"});
  mixed.Command(ui::ID_EDIT_PASTE);
  EXPECT_EQ(mixed.Rows("SELECT UnitName, ModelName FROM ReportLists WHERE ListName = 'Other'"),
            std::vector<std::string>{"P2|Pumps"});
  // Delete From List on the integrated row takes its entry out.
  Select(frame, frame->GetReportTree(), {"Mixed"});
  SelectRows(frame, "P1");
  mixed.Command(talvo::ID_DELETE_FROM_LIST);
  EXPECT_EQ(mixed.Rows("SELECT UnitName, ModelName FROM ReportLists WHERE ListName = 'Mixed'"),
            std::vector<std::string>{"P2|Pumps"});
  EXPECT_TRUE(mixed.Prompter().shown().empty()) << mixed.Prompter().last();
}

// The rows that say a list has no decisions are no units: with only them
// selected, nothing is copied, added or deleted, and a new list stays.
TEST(DecisionFrame, MessageRowsAreNoUnits) {
  FrameApp app(dectest::StandardDatabase());
  CDecisionView* frame = app.Frame();
  ASSERT_TRUE(frame->GetReportTree()->CreateList("Fresh"));
  Select(frame, frame->GetReportTree(), {"Fresh"});
  ASSERT_EQ(ListColumn(frame->GetListView(), 0).front(), "Cannot find any unit(s) with");
  SelectRows(frame, "");
  EXPECT_FALSE(app.Enabled(ui::ID_EDIT_COPY));
  // Should Add to Report List ask, the user says OK.
  int asked = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !uitest::IsDialogOfTemplate(*modal, talvo::IDD_ADD_TO_REPORT_LIST)) return;
    ++asked;
    uitest::ClickButton(modal, ui::IDOK);
  });
  answer.start(50);
  for (unsigned command : {talvo::ID_ADD_TO_REPORT_LIST, ui::ID_EDIT_CUT, talvo::ID_DELETE_FROM_LIST}) {
    SelectRows(frame, "");
    app.Command(command);
    EXPECT_EQ(app.Rows("SELECT ListName, UnitName, ModelName FROM ReportLists"), std::vector<std::string>{"Fresh||"})
        << command;
  }
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
}

// An integrated model selected in the model tree stands for its own
// entries: Cut and Delete From List take those, not its members' entries.
TEST(DecisionFrame, AnIntegratedModelsUnitsLeaveAsItsEntries) {
  const struct {
    const char* what;
    unsigned command;
    std::vector<std::string> selected, left;
  } cases[] = {
      {"delete the integrated model", talvo::ID_DELETE_FROM_LIST, {"Plant"}, {"P1|Pumps"}},
      {"cut the integrated model", ui::ID_EDIT_CUT, {"Plant"}, {"P1|Pumps"}},
      {"delete a member's unit", talvo::ID_DELETE_FROM_LIST, {"Plant", "Pumps", "P1"}, {"F1|((Plant))", "P1|Pumps"}},
      {"delete the plain model", talvo::ID_DELETE_FROM_LIST, {"Pumps"}, {"F1|((Plant))", "P1|((Plant))"}},
  };
  for (const auto& c : cases) {
    FrameApp app(ListsDatabase("('Weekly', 'F1', '((Plant))'), ('Weekly', 'P1', '((Plant))'), ('Weekly', 'P1', 'Pumps')"));
    CDecisionView* frame = app.Frame();
    Select(frame, frame->GetReportTree(), {"Weekly"});
    Select(frame, frame->GetModelTree(), c.selected);
    app.Command(c.command);
    EXPECT_EQ(app.Rows("SELECT UnitName, ModelName FROM ReportLists ORDER BY UnitName, ModelName"), c.left) << c.what;
  }
}

// Units whose names look like the tree's own entry texts are taken as
// the rows say, never parsed back from the text.
TEST(DecisionFrame, AUnitNamedLikeAnEntryIsTakenAsItsRowSays) {
  const struct {
    std::string unit, model;
  } cases[] = {{"W1 <<Nope>>", "Pumps"}, {"W2 ((Odd))", "Pumps"}, {"W3 <<Nope>>", "((Plant))"}};
  std::string rows;
  for (const auto& c : cases) rows += (rows.empty() ? "" : ", ") + ("('Odd', '" + c.unit + "', '" + c.model + "')");
  FrameApp app(ListsDatabase(rows));
  CDecisionView* frame = app.Frame();
  CDecisionReportTreeView* lists = frame->GetReportTree();
  for (const auto& c : cases) {
    const std::string text = CDecisionReportTreeView::EntryText(c.unit, c.model);
    Select(frame, lists, {"Odd", text});
    EXPECT_EQ(frame->GetListView()->GetViewType(), kUnitType) << text;
    EXPECT_EQ(frame->GetListView()->GetUnitName(), c.unit) << text;
    app.Command(ui::ID_EDIT_COPY);
    EXPECT_EQ(frame->GetClipboard().units, std::vector<std::string>{c.unit}) << text;
    EXPECT_EQ(frame->GetClipboard().models, std::vector<std::string>{c.model}) << text;
    // The model report and the last history follow a plain model's entry.
    EXPECT_EQ(lists->CanViewModelReport(), c.model == "Pumps") << text;
    app.Command(talvo::ID_DELETE_FROM_LIST);
    EXPECT_EQ(app.Rows("SELECT UnitName FROM ReportLists WHERE UnitName = '" + c.unit + "'").size(), 0u) << text;
  }
  EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
}

// Input Database for Selected Model: the model's set-up script in a program
// window, stored back for that model; the connection script goes to the
// program store and leaves the models' scripts alone.
TEST(DecisionFrame, AModelsSetUpScriptIsEditedAndStoredForThatModel) {
  FrameApp app(dectest::StandardDatabase());
  CDecisionView* frame = app.Frame();
  Select(frame, frame->GetModelTree(), {"Pumps"});
  app.Command(talvo::ID_INPUT_DATABASE_FOR_MODEL);
  auto* view = dynamic_cast<CTableCommandView*>(app.Doc()->GetViews().back());
  ASSERT_NE(view, nullptr) << app.Prompter().last();
  EXPECT_EQ(view->GetParentFrame()->GetWindowText(), CTableCommandView::kModelSetupTitle);
  view->TextEdit()->setPlainText("// pumps input\n");
  view->OnExecute();
  TLDataBase0& db = app.Doc()->GetDataBase();
  EXPECT_EQ(db.GetModelSetupScript("Pumps", nullptr, "DecModels", 1).value_or(""), "// pumps input\n");
  EXPECT_NE(db.GetModelSetupScript("Fans", nullptr, "DecModels", 1).value_or(""), "// pumps input\n");

  Select(frame, frame->GetModelTree(), {"Fans"});
  app.Command(talvo::ID_CONNECT_MODEL_DB_SCRIPT);
  auto* connect = dynamic_cast<CTableCommandView*>(app.Doc()->GetViews().back());
  ASSERT_NE(connect, nullptr);
  connect->TextEdit()->setPlainText("// nothing to attach\n");
  connect->OnExecute();
  EXPECT_NE(db.GetModelSetupScript("Fans", nullptr, "DecModels", 1).value_or(""), "// nothing to attach\n");
  std::string stored;
  EXPECT_NE(db.LoadProgram("ModelDBAttachScript", stored), 0);
  EXPECT_EQ(stored, "// nothing to attach\n");
}

// The set-up script window stores its text for the model it was opened
// for, whatever the tree shows by then; a save that cannot be made keeps
// the window and its text.
TEST(DecisionFrame, ASetUpScriptWindowKeepsItsModel) {
  FrameApp app(dectest::StandardDatabase());
  CDecisionView* frame = app.Frame();
  TLDataBase0& db = app.Doc()->GetDataBase();
  const auto script = [&](const char* model) { return db.GetModelSetupScript(model, nullptr, "DecModels", 1).value_or(""); };
  const auto open = [&](const std::vector<std::string>& model) -> QPointer<CTableCommandView> {
    Select(frame, frame->GetModelTree(), model);
    app.Command(talvo::ID_INPUT_DATABASE_FOR_MODEL);
    return dynamic_cast<CTableCommandView*>(app.Doc()->GetViews().back());
  };
  const std::string fans = script("Fans");
  // Run, edit, save: the tree was built again in between.
  QPointer<CTableCommandView> view = open({"Pumps"});
  ASSERT_NE(view, nullptr) << app.Prompter().last();
  view->TextEdit()->setPlainText("// first\n");
  view->OnExecute();
  EXPECT_EQ(script("Pumps"), "// first\n");
  view->TextEdit()->setPlainText("// second\n");
  view->OnSave();
  uitest::Pump();
  EXPECT_EQ(script("Pumps"), "// second\n");
  EXPECT_TRUE(view.isNull());
  // Another model selected before the save.
  view = open({"Pumps"});
  ASSERT_NE(view, nullptr);
  Select(frame, frame->GetModelTree(), {"Fans"});
  view->TextEdit()->setPlainText("// third\n");
  view->OnSave();
  uitest::Pump();
  EXPECT_EQ(script("Pumps"), "// third\n");
  EXPECT_EQ(script("Fans"), fans);
  // The model went from the database while its window was open.
  view = open({"Pumps"});
  ASSERT_NE(view, nullptr);
  db.GetDaoDatabase()->Execute("DELETE FROM DecModels WHERE Model = 'Pumps'");
  app.Prompter().clear();
  view->TextEdit()->setPlainText("// fourth\n");
  view->OnSave();
  uitest::Pump();
  ASSERT_FALSE(view.isNull());
  EXPECT_EQ(view->TextEdit()->toPlainText().toStdString(), "// fourth\n");
  EXPECT_NE(app.Prompter().last().find("Pumps"), std::string::npos) << app.Prompter().last();
  EXPECT_EQ(script("Fans"), fans);
}

TEST(DecisionFrame, AFailingReportListStoreKeepsTheOldRows) {
  const std::string path = dectest::StandardDatabase();
  // The database refuses the unit "Bad".
  shelltest::ExecSqlite(path,
                        "CREATE TRIGGER RefuseBad BEFORE INSERT ON ReportLists WHEN NEW.UnitName = 'Bad' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  FrameApp app(path);
  CDecisionView* frame = app.Frame();
  CDecisionReportTreeView* lists = frame->GetReportTree();
  ASSERT_TRUE(lists->CreateList("Weekly"));
  Select(frame, lists, {"Weekly"});
  lists->AddToList({"P1"}, {"Pumps"}, false, std::nullopt);
  // The second unit is refused: nothing of the change stays.
  Select(frame, lists, {"Weekly"});
  lists->AddToList({"P2", "Bad"}, {"Pumps", "Pumps"}, true, std::nullopt);
  EXPECT_EQ(app.Rows("SELECT UnitName FROM ReportLists"), std::vector<std::string>{"P1"});
  ASSERT_EQ(app.Prompter().shown().size(), 1u);
  EXPECT_EQ(app.Prompter().last().rfind("Can't execute SQL command", 0), 0u) << app.Prompter().last();
}

}  // namespace
