// The main frame: the progress protocol and its display, frame placement,
// the commands it answers for every window, the menu prompts and the
// modeless tool dialog's messages, and the menu tips.
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

#include "ShellTestSupport.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CStatusWithProgressBar.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/PlaceFrame.h"
#include "app/shell/ShellIds.h"
#include "corelib/views/FrameMessages.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Resources.h"
#include "platform/ui/testing/TestDocument.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using Action = CMainFrame::ProgressAction;
using shelltest::ShellApp;

// DecodeProgress reads only the low byte of wParam: 456 is 256 + 200, so with a label it begins
// like 200, and 296 is 256 + 40, a percentage. In this table 0 to 100 are percentages, 200 begins
// only with a label, 201 ends, and the rest (101, 150, 199 even with a label, 202, 255) are
// ignored.
TEST(ProgressProtocol, OnlyTheLowByteOfWParamCounts) {
  const struct {
    std::intptr_t wParam;
    bool label;
    Action action;
  } cases[] = {
      {200, true, Action::kBegin},    {200, false, Action::kIgnore}, {456, true, Action::kBegin},
      {0, false, Action::kPercent},   {100, false, Action::kPercent}, {256 + 40, false, Action::kPercent},
      {101, false, Action::kIgnore},  {150, false, Action::kIgnore}, {199, true, Action::kIgnore},
      {201, false, Action::kEnd},     {202, false, Action::kIgnore}, {255, false, Action::kIgnore},
  };
  // Each case streams its wParam and label, so a failing expectation names the row that broke.
  for (const auto& c : cases)
    EXPECT_EQ(CMainFrame::DecodeProgress(c.wParam, c.label), c.action) << c.wParam << " " << c.label;
}

// Sends a raw progress message with any wParam and an optional label, so the test can send codes
// that the sys::SendProgress helpers would not make, such as 150 or 256 + 100.
void SendProgress(std::intptr_t wParam, const std::string& label = {}) {
  sys::SendMessage({.id = sys::ProgressMessageId(), .wParam = wParam, .text = label});
}

TEST(ProgressDisplay, ShowsTheLabelAndTheBarOverTheMessagePane) {
  ShellApp app({shelltest::NewDatabase()});
  CMainFrame& frame = *app.App().GetFrame();
  frame.resize(1600, 600);
  CStatusWithProgressBar& bar = *frame.GetStatusBarWithProgress();
  QProgressBar* progress = bar.GetProgressCtrl();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->objectName(), "id999");
  SendProgress(sys::kProgressBegin);  // a begin without a label
  EXPECT_FALSE(bar.ProgressVisible());
  sys::SendProgressBegin("Creating C_Events");
  EXPECT_TRUE(bar.ProgressVisible());
  EXPECT_EQ(bar.ProgressLabel(), "Creating C_Events");
  EXPECT_EQ(progress->value(), 0);
  // The bar starts 6 pixels past the label's text advance, so a longer label pushes it right and
  // leaves it less room.
  EXPECT_EQ(progress->geometry().left(), bar.fontMetrics().horizontalAdvance("Creating C_Events") + 6);
  EXPECT_EQ(progress->width(), 200);
  sys::SendProgressPercent(40);
  EXPECT_EQ(progress->value(), 40);
  // 150 and 255 are ignored bytes, so the value stays at the 40 set just before.
  SendProgress(150);
  SendProgress(255);
  EXPECT_EQ(progress->value(), 40);
  // The low byte of 256 + 100 is 100, which reads as a full bar.
  SendProgress(256 + 100);
  EXPECT_EQ(progress->value(), 100);
  SendProgress(456, "Building decision model");  // a second begin starts again
  EXPECT_EQ(bar.ProgressLabel(), "Building decision model");
  // A second begin resets the value from 100 to 0 as well as replacing the label.
  EXPECT_EQ(progress->value(), 0);
  sys::SendProgressEnd();
  EXPECT_FALSE(bar.ProgressVisible());
  // Once the progress ends, the message pane is back to its idle text.
  EXPECT_EQ(bar.GetPaneText(0), "Ready");
  // A label that fills the pane leaves the bar no width.
  sys::SendProgressBegin(std::string(400, 'W'));
  EXPECT_EQ(progress->width(), 0);
  sys::SendProgressEnd();
  // A percentage without a begin moves the hidden bar only.
  sys::SendProgressPercent(30);
  EXPECT_FALSE(bar.ProgressVisible());
  EXPECT_EQ(progress->value(), 30);
}

// Makes the main frame's client area `width` x `height`.
void SizeClient(CMainFrame& frame, int width, int height) {
  // Each pass resizes the frame by the client's remaining shortfall and pumps events so the layout
  // settles before the next measurement; three passes give decorations and scroll areas time to
  // converge, and the assert fails the test if they don't.
  for (int i = 0; i < 3; ++i) {
    const QSize client = frame.MdiClient()->viewport()->size();
    frame.resize(frame.width() + width - client.width(), frame.height() + height - client.height());
    uitest::Pump();
  }
  ASSERT_EQ(frame.MdiClient()->viewport()->size(), QSize(width, height));
}

// An empty view, just enough to open a child frame around.
class PlainView : public ui::View {};

TEST(FramePlacement, MoveWindowCommandsPlaceTheActiveChildInThirds) {
  ShellApp app;
  CMainFrame& frame = *app.App().GetFrame();
  SizeClient(frame, 900, 600);
  app.Command(talvo::ID_MOVE_WINDOW_LEFT);  // no child: nothing happens
  EXPECT_TRUE(app.prompter.shown().empty());
  uitest::TestDocument doc;
  ui::ChildFrame* child = doc.Open<PlainView, CChildFrame>();
  ASSERT_NE(child, nullptr);
  app.Command(talvo::ID_MOVE_WINDOW_LEFT);
  EXPECT_EQ(child->geometry(), QRect(0, 0, 300, 600));
  app.Command(talvo::ID_MOVE_WINDOW_RIGHT);
  // With a 900-pixel client, left takes the first third (0 to 300) and right takes the other two
  // thirds, x 300 with width 600.
  EXPECT_EQ(child->geometry(), QRect(300, 0, 600, 600));
  // A view moves its frame; fractions with no width or height fill the client area.
  PlaceFrame(child->GetActiveView(), 0.5, 0.25, 0.5, 1);
  EXPECT_EQ(child->geometry(), QRect(0, 0, 900, 600));
  // The fractions are left, top, right and bottom: 0.125 * 900 = 112.5 and 0.625 * 900 = 562.5
  // give width 450, and 0.25 * 600 = 150 and 0.5 * 600 = 300 give height 150.
  PlaceFrame(child->GetActiveView(), 0.125, 0.25, 0.625, 0.5);
  EXPECT_EQ(child->geometry(), QRect(112, 150, 450, 150));  // 112.5 is cut to 112
  // A widget with no frame around it is not moved; the user gets the "No Frame" prompt.
  QWidget loose;
  PlaceFrame(&loose, 0, 0, 1, 1);
  EXPECT_EQ(app.prompter.last(), "No Frame");
}

// Started with no database, so there is no document to enable either command.
TEST(MainFrameCommands, ModelCommandsNeedADocumentThatTakesThem) {
  ShellApp app;
  for (unsigned id : {talvo::ID_SELECT_CURRENT_MODEL, talvo::ID_VIEW_MODEL_REPORT})
    EXPECT_FALSE(app.Enabled(id)) << id;
  CMainFrame& frame = *app.App().GetFrame();
  // Without a document the refresh and dialog messages do nothing.
  EXPECT_EQ(ui::SendWindowMessage(&frame, WM_MODELESS_DIALOG_CLOSED), 0);
  EXPECT_EQ(ui::SendWindowMessage(&frame, WM_ADD_DERIVED_COVARIATES, kAddCompositeCovariate), 0);
  // Lets any follow-up posted by the messages run before checking that nothing was prompted.
  QApplication::processEvents();
  EXPECT_TRUE(app.prompter.shown().empty());
}

// A stand-in for the integrating-models dialog's template.
const ui::ResourceModule& TestDialogs() {
  // Built once by the lambda on first call, so the registration below and any later caller share
  // one module.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "shell tests";
    m.dialogs[CMainFrame::kIntegratingModelsDialog] = ui::DialogTemplate{"Integrating Models", 100, 50, 0, {}, 8, {}};
    return m;
  }();
  return module;
}
// Registers the module at static initialisation, before any test here runs, so dialogs made with
// kIntegratingModelsDialog have a template.
const ui::ResourceRegistration g_testDialogs(TestDialogs());

// A modeless tool dialog of template `templateId`, made over the main frame.
ui::Dialog* ToolDialog(CMainFrame& frame, unsigned templateId = 0) {
  // Made on the heap with auto-delete set, so tests end it with DestroyWindow and never delete it;
  // its close notice is WM_MODELESS_DIALOG_CLOSED.
  auto* tool = new ui::Dialog(templateId, &frame);
  tool->SetAutoDelete(true);
  tool->SetCloseNotify(WM_MODELESS_DIALOG_CLOSED);
  EXPECT_TRUE(tool->Create(&frame));
  return tool;
}

TEST(ModelessToolDialog, TheCloseNoticeClearsOnlyTheDialogTheModelKeeps) {
  ShellApp app({shelltest::NewDatabase()});
  CMainFrame& frame = *app.App().GetFrame();
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ui::Dialog* kept = ToolDialog(frame);
  ui::Dialog* other = ToolDialog(frame);  // a dialog the model does not keep
  model->SetModelessDialog(kept);
  // The other dialog's notice is handled first; the model must go on keeping its own dialog.
  other->DestroyWindow();
  uitest::Pump();
  EXPECT_EQ(model->GetModelessDialog(), kept);
  kept->DestroyWindow();
  uitest::Pump();
  EXPECT_EQ(model->GetModelessDialog(), nullptr);
}

TEST(ModelessToolDialog, OpeningAMenuGivesItTheFocusButTheViewMenuServesIntegrating) {
  ShellApp app({shelltest::NewDatabase()});
  CMainFrame& frame = *app.App().GetFrame();
  const auto open = [&](int popup) {
    frame.activateWindow();
    uitest::Pump();
    // "before" marks the pane, so the checks can tell whether opening the menu wrote a prompt.
    frame.SetMessageText("before");
    ui::MenuSelectEvent e(0, ui::MF_POPUP, popup, nullptr);
    QCoreApplication::sendEvent(&frame, &e);
    uitest::Pump();
  };
  for (unsigned templateId : {0u, CMainFrame::kIntegratingModelsDialog}) {
    ui::Dialog* tool = ToolDialog(frame, templateId);
    g_pCurrentDoc->GetCurrentModel()->SetModelessDialog(tool);
    open(1);  // Edit
    EXPECT_EQ(QApplication::activeWindow(), tool) << templateId;
    EXPECT_EQ(frame.GetStatusBarWithProgress()->GetPaneText(0), "before") << templateId;  // no prompt
    open(CMainFrame::kViewMenu);
    const bool integrating = templateId == CMainFrame::kIntegratingModelsDialog;
    EXPECT_EQ(QApplication::activeWindow() == tool, !integrating) << templateId;
    // Only with the integrating template does the View menu leave the focus away from the tool and
    // empty the message pane.
    EXPECT_EQ(frame.GetStatusBarWithProgress()->GetPaneText(0), integrating ? "" : "before") << templateId;
    tool->DestroyWindow();
    uitest::Pump();
  }
}

// The prompt of the toggle follows the item's current text: "&View Full Report" gives the
// full-report prompt, "&View Graph" the graph-only one.
TEST(MenuPrompts, TheGraphReportToggleSaysWhatItWillShow) {
  ShellApp app({shelltest::NewDatabase()});
  CMainFrame& frame = *app.App().GetFrame();
  ASSERT_EQ(frame.GetMenuResource(), talvo::IDR_MODELLING_MENU);
  ASSERT_EQ(frame.GetMenuItemText(CMainFrame::kViewMenu, CMainFrame::kGraphReportItem), "&View Full Report");
  ui::MenuSelectEvent toggle(talvo::ID_VIEW_GRAPH_REPORT, ui::MF_MOUSESELECT, -1, nullptr);
  QCoreApplication::sendEvent(&frame, &toggle);
  EXPECT_EQ(frame.GetStatusBarWithProgress()->GetPaneText(0), "Display full report related to this graph");
  // Changing only the item's text changes the prompt, so the prompt is chosen from the text each
  // time the item is selected.
  frame.FindMenuItem(talvo::ID_VIEW_GRAPH_REPORT)->setText("&View Graph");
  QCoreApplication::sendEvent(&frame, &toggle);
  EXPECT_EQ(frame.GetStatusBarWithProgress()->GetPaneText(0), "Display graph only");
  // A command without a toggle shows its fixed prompt.
  ui::MenuSelectEvent data(talvo::ID_DATA_SETUP, ui::MF_MOUSESELECT, -1, nullptr);
  QCoreApplication::sendEvent(&frame, &data);
  EXPECT_EQ(frame.GetStatusBarWithProgress()->GetPaneText(0),
            "Setup the database: attach to the input DB or use local tables");
}

TEST(MenuTips, ShowThePromptBesideTheMenuAfterADelayThenAtOnce) {
  ShellApp app;
  CMainFrame& frame = *app.App().GetFrame();
  QMenu* file = frame.menuBar()->actions()[0]->menu();
  // The menu is shown, so it has a geometry for the tip to be placed beside.
  file->popup(frame.mapToGlobal(QPoint(0, 20)));
  uitest::Pump();
  const auto select = [&](unsigned id, unsigned flags) {
    ui::MenuSelectEvent e(id, flags, -1, file);
    QCoreApplication::sendEvent(&frame, &e);
  };
  // The first selection sets the tip's text and starts its delay, but does not show it yet.
  select(ui::ID_FILE_OPEN, ui::MF_MOUSESELECT);
  CPopupText* tip = frame.GetMenuTips().GetTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->isVisible());
  EXPECT_TRUE(tip->IsTimerRunning());
  EXPECT_EQ(tip->GetWindowText(), "Open an existing database");
  // Pumping for 1100 ms outlasts the delay, so the timer fires and shows the tip.
  uitest::Pump(1100);
  EXPECT_TRUE(tip->isVisible());
  // QRect::right is the last pixel inside the menu, so + 1 puts the tip flush against its right
  // edge.
  EXPECT_EQ(tip->geometry().left(), file->geometry().right() + 1);
  // Once one tip was visible the next shows at once.
  select(ui::ID_FILE_NEW, ui::MF_MOUSESELECT);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->GetWindowText(), "Create a new database");
  EXPECT_TRUE(frame.GetMenuTips().IsSticky());
  // A command without a prompt shows none; a submenu brings the delay back.
  select(40000, ui::MF_MOUSESELECT);
  EXPECT_FALSE(tip->isVisible());
  // Opening a submenu ends the sticky state, so the next tip waits for the delay again.
  select(0, ui::MF_POPUP);
  EXPECT_FALSE(frame.GetMenuTips().IsSticky());
  select(ui::ID_APP_EXIT, ui::MF_MOUSESELECT);
  EXPECT_FALSE(tip->isVisible());
  EXPECT_TRUE(tip->IsTimerRunning());
  // Closing the menu stops the pending timer and forgets that the selection came from the mouse.
  select(0, ui::kMenuClosed);
  EXPECT_FALSE(tip->IsTimerRunning());
  EXPECT_FALSE(frame.GetMenuTips().IsMouseSelection());
  // Hides the popup so it does not stay open after the test.
  file->hide();
}

// The index counts the separator, so "Create &Reports" is item 2; plain "Create Reports" without
// its ampersand is not matched and gives -1.
TEST(Menus, CreateReportsIsFoundByItsText) {
  QMenu reports;
  reports.addAction("&Add to Report List");
  reports.addSeparator();
  reports.addAction("Create &Reports");
  EXPECT_EQ(FindCreateReportsItem(&reports), 2);
  QMenu none;
  none.addAction("Create Reports");
  EXPECT_EQ(FindCreateReportsItem(&none), -1);
}

}  // namespace
