// Commands, update handlers, documents, templates and frames, on the
// sample application.
#include <algorithm>

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include "TestSupport.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/WindowTesting.h"

namespace sample {
namespace {

TEST(CommandRouting, ViewHandlerWinsOverDocument) {
  Started s;
  ASSERT_TRUE(s.started);
  // Both the view and the document answer ID_WHICH; the log holding only "view" shows the view is
  // asked first.
  s.frame().SendCommand(ID_WHICH);
  EXPECT_EQ(s.app->ActiveDoc()->log, std::vector<std::string>{"view"});
}

TEST(CommandRouting, ReachesDocumentFrameMainFrameAndApplication) {
  Started s;
  ui::MainFrame& frame = s.frame();
  SampleDoc* doc = s.app->ActiveDoc();
  // The document's Grow handler raises the count from 3 to 4.
  frame.SendCommand(ID_EDIT_GROW);  // document
  EXPECT_EQ(doc->settings.count, 4);
  frame.SendCommand(ID_FRAME_ONLY);  // child frame
  EXPECT_EQ(static_cast<SampleFrame*>(frame.MDIGetActive())->frameCommands, 1);
  // A command counts as enabled when some target on the route answers it. ID_NOBODY has no
  // handler, so it is disabled. The framework's own commands (cascade, close) are answered too.
  const struct { unsigned id; bool enabled; } cases[] = {
      {ID_EDIT_GROW, true},  {ID_WHICH, true},        {ID_FRAME_ONLY, true},   {ID_APP_ONLY, true},
      {ID_NOBODY, false},    {ui::ID_WINDOW_CASCADE, true}, {ui::ID_FILE_CLOSE, true}};
  for (const auto& c : cases) EXPECT_EQ(ui::QueryCommandState(&frame, c.id).enabled, c.enabled) << c.id;
}

TEST(CommandRouting, DisabledCommandDoesNotRun) {
  Started s;
  SampleDoc* doc = s.app->ActiveDoc();
  // The count goes from 3 to 5 after two sends. The remaining three sends find Grow disabled and
  // do nothing.
  for (int i = 0; i < 5; ++i) s.frame().SendCommand(ID_EDIT_GROW);
  // The document's update handler disables Grow from 5 shapes on.
  EXPECT_EQ(doc->settings.count, 5);
  EXPECT_FALSE(ui::QueryCommandState(&s.frame(), ID_EDIT_GROW).enabled);
}

TEST(UpdateHandlers, MenuItemsEnableCheckAndRetitle) {
  Started s;
  ui::MainFrame& frame = s.frame();
  // UpdateMenuItems runs the update handlers for every menu item. They set enabled and checked
  // state and may replace the text.
  frame.UpdateMenuItems();
  QAction* nobody = frame.FindMenuItem(ID_NOBODY);
  QAction* grid = frame.FindMenuItem(ID_TOGGLE_GRID);
  ASSERT_TRUE(nobody && grid);
  EXPECT_FALSE(nobody->isEnabled());
  EXPECT_FALSE(grid->isChecked());
  EXPECT_EQ(grid->text().toStdString(), "Show &Grid");
  frame.SendCommand(ID_TOGGLE_GRID);
  frame.UpdateMenuItems();
  EXPECT_TRUE(grid->isChecked());
  EXPECT_EQ(grid->text().toStdString(), "Hide &Grid");
  // Reading the item at menu position 2, entry 1, shows the text was changed in the menu itself,
  // not only on the action.
  EXPECT_EQ(frame.GetMenuItemText(2, 1), "Hide &Grid");
  // A checked item whose command nobody answers any more (its window went)
  // is disabled and no longer checked.
  nobody->setCheckable(true);
  // Checked by hand; the next update finds no handler for ID_NOBODY and clears both the check and
  // the enable.
  nobody->setChecked(true);
  frame.UpdateMenuItems();
  EXPECT_FALSE(nobody->isEnabled());
  EXPECT_FALSE(nobody->isChecked());
}

TEST(UpdateHandlers, ToolbarButtonsFollowAtIdleTime) {
  Started s;
  QToolBar* bar = s.frame().GetToolBar();
  ASSERT_NE(bar, nullptr);
  // Toolbar actions carry their command id in data(). The lambda returns null when no button has
  // that id.
  auto button = [bar](unsigned id) {
    for (QAction* a : bar->actions())
      if (a->data().toUInt() == id) return a;
    return static_cast<QAction*>(nullptr);
  };
  // Toolbar state changes only when the idle pass runs. Setting the count to 5 directly takes
  // effect at the next RunIdle.
  s.app->RunIdle();
  EXPECT_TRUE(button(ID_EDIT_GROW)->isEnabled());
  EXPECT_FALSE(button(ID_NOBODY)->isEnabled());
  s.app->ActiveDoc()->settings.count = 5;
  s.app->RunIdle();
  EXPECT_FALSE(button(ID_EDIT_GROW)->isEnabled());
  EXPECT_GT(s.app->idleCalls, 0);
}

TEST(Menus, ChildFrameShowsItsTemplatesMenuAndAcceleratorsWork) {
  Started s;
  ui::MainFrame& frame = s.frame();
  // While a sample child frame is open, the main frame shows that template's menu with four
  // top-level entries.
  EXPECT_EQ(frame.GetMenuResource(), IDR_SAMPLETYPE);
  EXPECT_EQ(frame.menuBar()->actions().size(), 4);
  SampleDoc* doc = s.app->ActiveDoc();
  frame.activateWindow();
  // The accelerator reaches the frame only when it is the active window, so the test waits for
  // activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(doc->settings.count, 4);
  doc->OnCloseDocument();
  // Frames and documents are deleted later, so the deletes are flushed before the menu is checked.
  // With no child left, the main frame's two-entry menu is back.
  FlushDeletes();
  EXPECT_EQ(frame.GetMenuResource(), IDR_MAINFRAME);
  EXPECT_EQ(frame.menuBar()->actions().size(), 2);
}

TEST(Menus, HighlightedItemShowsItsPromptInTheStatusBar) {
  Started s;
  ui::MainFrame& frame = s.frame();
  // A select event carrying a command id puts that command's prompt in pane 0. The kMenuClosed
  // event puts back "Ready".
  ui::MenuSelectEvent select(ID_ZOOM_IN, ui::MF_MOUSESELECT, -1, nullptr);
  QCoreApplication::sendEvent(&frame, &select);
  EXPECT_EQ(frame.GetStatusBar()->GetPaneText(0), "Enlarge the drawing");
  ui::MenuSelectEvent closed(0, ui::kMenuClosed, -1, nullptr);
  QCoreApplication::sendEvent(&frame, &closed);
  EXPECT_EQ(frame.GetStatusBar()->GetPaneText(0), "Ready");
}

// A toolbar button shows its prompt while the mouse is on it; when the
// mouse leaves, the status bar is ready again.
TEST(Menus, AToolbarButtonsPromptGoesWhenTheMouseLeavesIt) {
  Started s;
  ui::MainFrame& frame = s.frame();
  QToolBar* bar = frame.GetToolBar();
  ASSERT_NE(bar, nullptr);
  QAction* grow = nullptr;
  for (QAction* a : bar->actions())
    if (a->data().toUInt() == ID_EDIT_GROW) grow = a;
  ASSERT_NE(grow, nullptr);
  // hover() shows Grow's prompt. The Leave event then goes to the button widget itself, which is
  // what restores "Ready".
  grow->hover();
  EXPECT_NE(frame.GetStatusBar()->GetPaneText(0), "Ready");
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(bar->widgetForAction(grow), &leave);
  EXPECT_EQ(frame.GetStatusBar()->GetPaneText(0), "Ready");
}

TEST(DocTemplates, NewDocumentOpensAnMdiChildWithItsView) {
  Started s;
  ui::MainFrame& frame = s.frame();
  ASSERT_EQ(frame.GetChildFrames().size(), 1u);
  SampleView* view = s.app->ActiveView();
  ASSERT_NE(view, nullptr);
  // The first new document is titled Sample1. Its single frame shows the bare title, and the main
  // title joins the frame's name with it.
  EXPECT_EQ(view->GetDocument()->GetTitle(), "Sample1");
  EXPECT_EQ(frame.MDIGetActive()->GetWindowText(), "Sample1");
  EXPECT_EQ(frame.windowTitle().toStdString(), "Sample Frame - Sample1");
  EXPECT_EQ(view->updates, 1);  // the initial update
}

// A new frame opens at the size its view asks for (here the whole 8.5 x 11
// inch document), never larger than the main window's client area, and
// never shrunk to its title bar.
TEST(DocTemplates, ANewFrameOpensAtTheSizeItsViewAsksForWithinTheClientArea) {
  Started s;
  ui::MainFrame& frame = s.frame();
  // Resizing and processing events gives the MDI area its new size before File New places the
  // frame.
  frame.resize(1400, 1000);
  QCoreApplication::processEvents();
  frame.SendCommand(ui::ID_FILE_NEW);
  ui::ChildFrame* child = frame.MDIGetActive();
  ASSERT_NE(child, nullptr);
  const QSize room = child->mdiArea()->viewport()->size();
  ASSERT_GT(room.height(), 300);
  EXPECT_LE(child->width(), room.width());
  EXPECT_LE(child->height(), room.height());
  // The document is 816 x 1056 pixels at 96 per inch: as wide as it asks,
  // as high as the area lets it be.
  const QSize document = s.app->ActiveView()->GetDeviceTotalSize();
  // The frame's inner widget must reach the document's size, or the room less 60 pixels when the
  // room is smaller. For a room of 1380 x 900 that means at least 816 wide and 840 high.
  EXPECT_GE(child->widget()->width(), std::min(document.width(), room.width() - 60));
  EXPECT_GE(child->widget()->height(), std::min(document.height(), room.height() - 60))
      << "frame " << child->width() << "x" << child->height() << " room " << room.width() << "x" << room.height();
  // The windows that follow stand where they overlap the others least, yet
  // never reach past the area's edges.
  for (int k = 0; k < 4; ++k) {
    frame.SendCommand(ui::ID_FILE_NEW);
    const QRect placed = frame.MDIGetActive()->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(placed))
        << k << ": " << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
  }
}

// However the area places the frames it opens, each lies wholly in it.
TEST(DocTemplates, NewFramesOpenWhollyInTheClientArea) {
  Started s;
  ui::MainFrame& frame = s.frame();
  frame.resize(1400, 1000);
  QCoreApplication::processEvents();
  // Each Window New adds a frame on the same document, so with the first frame there are five.
  for (int i = 0; i < 4; ++i) frame.SendCommand(ui::ID_WINDOW_NEW);
  ASSERT_EQ(frame.GetChildFrames().size(), 5u);
  for (ui::ChildFrame* child : frame.GetChildFrames()) {
    const QRect room = child->mdiArea()->viewport()->rect();
    EXPECT_TRUE(room.contains(child->geometry()))
        << child->GetWindowText() << " at " << child->x() << "," << child->y() << " " << child->width() << "x"
        << child->height() << " in " << room.width() << "x" << room.height();
  }
}

// A frame that opened maximized and is restored lies wholly in the area.
TEST(DocTemplates, ARestoredFrameLiesInTheClientArea) {
  Started s;
  ui::MainFrame& frame = s.frame();
  frame.resize(1400, 1000);
  QCoreApplication::processEvents();
  // Maximizing the active frame makes the frames that follow open maximized too. The assert below
  // checks this.
  frame.MDIGetActive()->showMaximized();
  for (int i = 0; i < 3; ++i) frame.SendCommand(ui::ID_FILE_NEW);
  ui::ChildFrame* child = frame.MDIGetActive();
  ASSERT_TRUE(child->isMaximized());
  child->showNormal();
  // Pump lets the restore finish its geometry change before the frame is measured.
  uitest::Pump();
  const QRect room = child->mdiArea()->viewport()->rect();
  EXPECT_TRUE(room.contains(child->geometry()))
      << child->x() << "," << child->y() << " " << child->width() << "x" << child->height() << " in "
      << room.width() << "x" << room.height();
}

// A frame of a document that has no title yet is never titled ":2".
TEST(DocTemplates, AFrameOfADocumentWithoutATitleIsNamedAllTheSame) {
  Started s;
  // With an empty title the frame caption must still be non-empty and must not start with the ':'
  // of a frame number.
  s.app->ActiveDoc()->SetTitle("");
  const std::string title = s.frame().MDIGetActive()->GetWindowText();
  EXPECT_FALSE(title.empty());
  EXPECT_NE(title.front(), ':');
}

// A frame with a caption of its own takes no number: the document's only
// other frame keeps the bare title.
TEST(DocTemplates, AFrameWithItsOwnCaptionLeavesTheOthersUnnumbered) {
  Started s;
  ui::MainFrame& frame = s.frame();
  frame.SendCommand(ui::ID_WINDOW_NEW);
  ASSERT_EQ(frame.GetChildFrames().size(), 2u);
  ui::ChildFrame* own = frame.GetChildFrames()[1];
  // A frame that does not add to its title is left out of the numbering. After UpdateFrameCounts,
  // the first frame is the only counted one and keeps the bare title.
  own->SetAddToTitle(false);
  own->GetActiveDocument()->UpdateFrameCounts();
  own->SetWindowText("Report - Sample1");
  EXPECT_EQ(frame.GetChildFrames()[0]->GetWindowText(), "Sample1");
  EXPECT_EQ(own->GetWindowText(), "Report - Sample1");
  frame.SendCommand(ui::ID_WINDOW_NEW);
  ASSERT_EQ(frame.GetChildFrames().size(), 3u);
  // A third frame makes two counted frames, numbered 1 and 2 in order. The frame with its own
  // caption keeps it.
  EXPECT_EQ(frame.GetChildFrames()[0]->GetWindowText(), "Sample1:1");
  EXPECT_EQ(frame.GetChildFrames()[2]->GetWindowText(), "Sample1:2");
  EXPECT_EQ(own->GetWindowText(), "Report - Sample1");
}

TEST(DocTemplates, UpdateAllViewsSkipsTheSenderAndCarriesTypedHints) {
  Started s;
  ui::MainFrame& frame = s.frame();
  SampleDoc* doc = s.app->ActiveDoc();
  SampleView* first = s.app->ActiveView();
  frame.SendCommand(ui::ID_WINDOW_NEW);
  ASSERT_EQ(frame.GetChildFrames().size(), 2u);
  auto* second = static_cast<SampleView*>(frame.GetChildFrames()[1]->GetActiveView());
  EXPECT_EQ(frame.GetChildFrames()[0]->GetWindowText(), "Sample1:1");
  EXPECT_EQ(frame.GetChildFrames()[1]->GetWindowText(), "Sample1:2");
  CountHint hint;
  hint.count = 9;
  // The first argument is the sender, which is skipped, so first keeps its -1. The hint object
  // reaches second as a CountHint carrying 9.
  doc->UpdateAllViews(first, 1, &hint);
  EXPECT_EQ(first->lastCountHint, -1);
  EXPECT_EQ(second->lastCountHint, 9);
}

TEST(DocTemplates, FailedNewDiscardsDocumentAndFrame) {
  Started s;
  ui::DocTemplate* t = s.app->GetDocTemplates().front().get();
  // The static flag makes the next new document fail. Afterwards neither an extra document nor an
  // extra frame is left.
  SampleDoc::s_failNextNew = true;
  s.frame().SendCommand(ui::ID_FILE_NEW);
  FlushDeletes();
  EXPECT_EQ(t->GetDocuments().size(), 1u);
  EXPECT_EQ(s.frame().GetChildFrames().size(), 1u);
}

TEST(DocTemplates, ClosingTheLastFrameClosesTheDocument) {
  Started s;
  ui::DocTemplate* t = s.app->GetDocTemplates().front().get();
  s.frame().SendCommand(ui::ID_WINDOW_NEW);
  // Closing one of two frames leaves the document open. Closing its last frame closes the document
  // too.
  s.frame().GetChildFrames()[1]->RequestClose();
  FlushDeletes();
  EXPECT_EQ(t->GetDocuments().size(), 1u);
  s.frame().GetChildFrames()[0]->RequestClose();
  FlushDeletes();
  EXPECT_TRUE(t->GetDocuments().empty());
  EXPECT_TRUE(s.frame().GetChildFrames().empty());
}

TEST(DocTemplates, ModifiedDocumentAsksBeforeClosing) {
  Started s;
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  ui::DocTemplate* t = s.app->GetDocTemplates().front().get();
  // Grow marks the document modified, so File Close asks to save. Cancel keeps the document; No
  // closes it without saving.
  s.frame().SendCommand(ID_EDIT_GROW);
  prompter.answer(sys::IDCANCEL);
  s.frame().SendCommand(ui::ID_FILE_CLOSE);
  EXPECT_EQ(prompter.last(), "Save changes to Sample1?");
  EXPECT_EQ(t->GetDocuments().size(), 1u);
  prompter.answer(sys::IDNO);
  s.frame().SendCommand(ui::ID_FILE_CLOSE);
  FlushDeletes();
  EXPECT_TRUE(t->GetDocuments().empty());
}

// A model-like document: owned by its owner, with a template of its own
// that is not registered with the application.
TEST(DocTemplates, OwnedTemplateOpensFramesAndAutoDeleteOffKeepsTheDocument) {
  Started s;
  SampleDoc owned;
  // The document lives on the stack, so auto-delete is off. OnCloseDocument then closes its views
  // without deleting it, and the title survives.
  owned.SetAutoDelete(false);
  owned.SetTitle("Model");
  auto own = ui::DocTemplate::Make<SampleDoc, SampleFrame, SampleView>(IDR_SAMPLETYPE);
  // The template is not registered with the application. OpenFrame still gives the document a
  // frame, hidden here, with its view's initial update done.
  ui::ChildFrame* hidden = own->OpenFrame(&owned, false);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->isVisible());
  EXPECT_EQ(static_cast<SampleView*>(hidden->GetActiveView())->updates, 1);
  ui::ChildFrame* shown = own->OpenFrame(&owned, true);
  shown->SetCreateMaximized(false);
  // The arguments are fractions of the client area: left edge at a third of its width, width the
  // remaining two thirds truncated to an int, full height.
  shown->PlaceInClient(1.0 / 3, 0, 1, 1);
  const QRect client = s.frame().MdiClient()->viewport()->rect();
  EXPECT_EQ(shown->geometry(), QRect(static_cast<int>(client.width() * (1.0 / 3)), 0,
                                     static_cast<int>(client.width() * (1 - 1.0 / 3)), client.height()));
  EXPECT_EQ(s.frame().MDIGetActive(), shown);
  owned.OnCloseDocument();
  FlushDeletes();
  EXPECT_TRUE(owned.GetViews().empty());
  EXPECT_EQ(owned.GetTitle(), "Model");
  EXPECT_EQ(s.frame().GetChildFrames().size(), 1u);
}

TEST(Application, PreTranslateSeesInputAndPostedMessagesAndCanSwallowKeys) {
  Started s;
  SampleView* view = s.app->ActiveView();
  // Cleared so only the messages from this test are looked for. Both the mouse input and the
  // directly posted message must pass through PreTranslate.
  s.app->preTranslated.clear();
  QTest::mouseClick(view->Viewport(), Qt::LeftButton);
  ui::PostWindowMessage(view, 0x0501);
  QCoreApplication::sendPostedEvents(view);
  EXPECT_NE(std::find(s.app->preTranslated.begin(), s.app->preTranslated.end(), ui::WM_LBUTTONDOWN),
            s.app->preTranslated.end());
  EXPECT_NE(std::find(s.app->preTranslated.begin(), s.app->preTranslated.end(), 0x0501u), s.app->preTranslated.end());
  // With swallowKeys set, PreTranslate eats the key, so Ctrl+G never reaches the accelerator and
  // the count stays 3.
  s.app->swallowKeys = true;
  SampleDoc* doc = s.app->ActiveDoc();
  s.frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s.frame()));
  QTest::keyClick(s.app->ActiveView(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(doc->settings.count, 3);
}

TEST(Application, RecentFilesKeepSixteenLatestFirstAndFailuresLeaveTheList) {
  Started s;
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  ui::RecentFileList* list = s.app->GetRecentFileList();
  ASSERT_NE(list, nullptr);
  // Twenty adds keep only the newest 16, newest first. Adding file5 again moves it to the front
  // instead of adding a duplicate.
  for (int i = 0; i < 20; ++i) list->Add("/tmp/file" + std::to_string(i) + ".smp");
  list->Add("/tmp/file5.smp");
  EXPECT_EQ(list->GetSize(), 16);
  EXPECT_EQ((*list)[0], "/tmp/file5.smp");
  EXPECT_EQ((*list)[1], "/tmp/file19.smp");
  ui::RecentFileList reread({}, 16);
  // A second list reading the stored profile sees the same 16 entries, so each Add is saved where
  // ReadList finds it.
  reread.ReadList();
  EXPECT_EQ(reread.GetSize(), 16);
  EXPECT_EQ(reread[0], "/tmp/file5.smp");
  EXPECT_EQ(list->GetMenuText(0), "&1 /tmp/file5.smp");
}

TEST(Application, EveryWayOfOpeningAsksTheProgramsRuleFirst) {
  Started s;
  using How = ui::Application::OpenRequest;
  ui::DocTemplate* t = s.app->GetDocTemplates().front().get();
  // With allowOpen false, File New and a dropped file are both refused, yet each refused request
  // is still recorded in openRequests.
  s.app->allowOpen = false;
  s.frame().SendCommand(ui::ID_FILE_NEW);
  EXPECT_EQ(s.app->OpenFromOutside("/tmp/dropped.smp", How::Drop), nullptr);
  EXPECT_EQ(t->GetDocuments().size(), 1u);
  s.app->allowOpen = true;
  ui::Document* dropped = s.app->OpenFromOutside("/tmp/dropped.smp", How::Drop);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->GetTitle(), "dropped.smp");
  EXPECT_EQ((*s.app->GetRecentFileList())[0], "/tmp/dropped.smp");
  // The same file again brings its window forward.
  EXPECT_EQ(s.app->OpenFromOutside("/tmp/dropped.smp", How::Shell), dropped);
  EXPECT_EQ(t->GetDocuments().size(), 2u);
  EXPECT_EQ(s.app->openRequests, (std::vector<How>{How::New, How::New, How::Drop, How::Drop, How::Shell}));
}

TEST(Application, ARecentFileThatFailsToOpenLeavesTheList) {
  Started s;
  ui::RecentFileList* list = s.app->GetRecentFileList();
  while (list->GetSize() > 0) list->Remove(0);  // the profile keeps what earlier runs left
  list->Add("/tmp/gone.smp");
  list->Add("/tmp/kept.smp");
  s.frame().UpdateMenuItems();
  QAction* second = s.frame().FindMenuItem(ui::ID_FILE_MRU_FILE1 + 1);
  ASSERT_NE(second, nullptr);
  // Entries show newest first, so gone.smp, added first, is second, under the menu id one past the
  // first.
  EXPECT_EQ(second->text().toStdString(), "&2 /tmp/gone.smp");
  SampleDoc::s_failNextOpen = true;
  // The forced open failure removes the failing path from the list and keeps the other entry.
  s.frame().SendCommand(ui::ID_FILE_MRU_FILE1 + 1);
  EXPECT_EQ(list->GetSize(), 1);
  EXPECT_EQ((*list)[0], "/tmp/kept.smp");
  EXPECT_EQ(s.app->openRequests.back(), ui::Application::OpenRequest::RecentFile);
}

TEST(PopupMenu, ShowsUpdatedItemsAndRoutesTheChoice) {
  Started s;
  SampleView* view = s.app->ActiveView();
  const std::vector<ui::MenuItem> items{ui::MenuItem::Command("&Nobody", ID_NOBODY),
                                        ui::MenuItem::Command("&Grow", ID_EDIT_GROW)};
  bool nobodyEnabled = true;
  // The zero-delay timer runs once the popup's own event loop has started. It records the first
  // item's state and then picks with Down and Return. The disabled first item leaves Grow as the
  // one chosen.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    nobodyEnabled = menu->actions()[0]->isEnabled();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  // TrackPopupMenu returns the chosen id and also routes it, which is why the count becomes 4.
  EXPECT_EQ(ui::TrackPopupMenu(items, QPoint(100, 100), view), ID_EDIT_GROW);
  EXPECT_FALSE(nobodyEnabled);
  EXPECT_EQ(s.app->ActiveDoc()->settings.count, 4);
}

TEST(Messages, RegisteredMessagesReachWindowsThroughTheBus) {
  Started s;
  struct Listener : ui::CmdTarget {
    Listener() {
      OnRegisteredMessage("TALVO Update DataView:Tables", [this](const sys::Message& m) {
        seen.push_back(m.wParam);
        return 1;
      });
    }
    std::vector<std::intptr_t> seen;
  } listener;
  // Registering the same name yields the id the listener's handler answers. SendMessage returns
  // that handler's 1.
  const unsigned id = sys::RegisterMessage("TALVO Update DataView:Tables");
  EXPECT_EQ(sys::SendMessage({id, 7}), 1);
  // A posted message aimed at listener is held until DrainPosted delivers it, after the sent 7.
  sys::PostMessage({id, 8, 0, {}, &listener});
  sys::MessageBus::Instance().DrainPosted();
  EXPECT_EQ(listener.seen, (std::vector<std::intptr_t>{7, 8}));
}

TEST(SampleApplication, OpensEditsZoomsRoutesAndPrints) {
  Started s;
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  SampleDoc* doc = s.app->ActiveDoc();
  SampleView* view = s.app->ActiveView();
  // The modal callback sets the count to 4 and presses Return, which accepts the dialog. The view
  // then gets a second update.
  uitest::OnModal settings(IDD_SETTINGS, [](QDialog& dialog) {
    ui::SetDlgItemText(&dialog, IDC_COUNT, "4");
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  s.frame().SendCommand(ID_SETTINGS);
  EXPECT_EQ(doc->settings.count, 4);
  EXPECT_EQ(view->updates, 2);
  s.frame().SendCommand(ID_ZOOM_IN);
  EXPECT_EQ(view->GetZoom(), 2000);
  const std::string pdf = std::string(getenv("TMPDIR")) + "/sample.pdf";
  // Printing must produce pages 1 and 2 and show no message box on the way.
  EXPECT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(view->printedPages, (std::vector<unsigned>{1, 2}));
  EXPECT_TRUE(prompter.shown().empty());
}

}  // namespace
}  // namespace sample
