// Start-up of the program: the splash, the database on the command line,
// the one-database rule of New, Open and the recent files, and creating
// and opening databases through the commands.
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QToolBar>

#include "ShellTestSupport.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CSplashDialog.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/CStatusWithProgressBar.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/CDaoTreeView.h"
#include "app/shell/ShellIds.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/views/TALVOModel.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/testing/WindowTesting.h"
#include "treelib/CDaoDBaseTree.h"
#include "treelib/CDaoTablesTree.h"
#include "treelib/CTreeCtrlX.h"

namespace {

using shelltest::Contents;
using shelltest::ShellApp;

// The item's direct children in order; empty for a null item or one without children.
std::vector<std::string> ChildTexts(CTvItem* item) {
  std::vector<std::string> texts;
  for (CTvItem* c = item != nullptr ? item->GetFirstChild() : nullptr; c != nullptr; c = c->GetNextSibling())
    texts.push_back(c->GetText());
  return texts;
}

// The first view of the current document that is a tree view, or null when no document is open.
CDaoTreeView* TreeView() {
  if (g_pCurrentDoc == nullptr) return nullptr;
  for (ui::View* v : g_pCurrentDoc->GetViews())
    if (auto* tree = dynamic_cast<CDaoTreeView*>(v)) return tree;
  return nullptr;
}

TEST(StartUp, WithoutArgumentsTheSplashShowsAndNoDatabaseOpens) {
  const ShellApp app;
  ASSERT_TRUE(app.Started());
  CMainFrame& frame = *app.App().GetFrame();
  EXPECT_TRUE(frame.isVisible());
  ASSERT_NE(app.App().GetSplash(), nullptr);
  const QWidget* picture = app.App().GetSplash()->GetDlgItem(talvo::IDC_SPLASH_PICTURE);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->geometry(), app.App().GetSplash()->rect());  // the picture covers the whole splash
  EXPECT_EQ(g_pCurrentDoc, nullptr);
  EXPECT_EQ(frame.windowTitle().toStdString(), "TALVO- Modeling");
  std::vector<std::string> menus;
  for (QAction* a : frame.menuBar()->actions()) menus.push_back(a->text().toStdString());
  EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&View", "&Help"}));
  // The exact number of toolbar actions is checked against the frame's toolbar.
  EXPECT_EQ(frame.GetToolBar()->actions().size(), 18);
  EXPECT_EQ(frame.GetStatusBarWithProgress()->GetCount(), 1);
  EXPECT_EQ(frame.GetStatusBarWithProgress()->GetPaneText(0), "Ready");
  EXPECT_TRUE(app.prompter.shown().empty());
}

TEST(StartUp, TheDatabaseOnTheCommandLineOpensInTheTreeWindow) {
  const std::string path = shelltest::NewDatabase();
  ShellApp app({path});
  // On failure, the last prompt text explains why start-up stopped.
  ASSERT_TRUE(app.Started()) << app.prompter.last();
  EXPECT_NE(app.App().GetSplash(), nullptr);
  ASSERT_NE(g_pCurrentDoc, nullptr);
  EXPECT_EQ(g_pCurrentDoc->GetDataBase().GetDBPath(), path);
  ASSERT_NE(g_pCurrentDoc->GetCurrentModel(), nullptr);
  CDaoTreeView* tree = TreeView();
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(tree->GetRoot(), nullptr);
  const std::vector<std::string> tables = ChildTexts(tree->GetRoot()->GetTables());
  EXPECT_NE(std::find(tables.begin(), tables.end(), "Events"), tables.end());
  // The tree window takes the left third of the client area, at full height.
  const QSize client = app.App().GetFrame()->MdiClient()->viewport()->size();
  // For a 900 x 600 client area, the tree frame must be 300 x 600 at the origin.
  EXPECT_EQ(tree->GetParentFrame()->geometry(), QRect(0, 0, client.width() / 3, client.height()));
  EXPECT_EQ((*app.App().GetRecentFileList())[0], path);
  EXPECT_EQ(app.App().GetFrame()->GetMenuResource(), talvo::IDR_MODELLING_MENU);
  // A table made meanwhile shows once the tree hears of it.
  g_pCurrentDoc->GetDataBase().ExecuteSQLSimple("CREATE TABLE Units (Ident TEXT(50))");
  // The message is only posted, so the pump is needed before the tree can show the new table.
  ui::PostWindowMessage(tree, UpdateTablesMessage());
  uitest::Pump();
  const std::vector<std::string> after = ChildTexts(tree->GetRoot()->GetTables());
  EXPECT_NE(std::find(after.begin(), after.end(), "Units"), after.end());
}

TEST(StartUp, CommandsWhoseWorkIsNotBuiltAreDisabled) {
  ShellApp app({shelltest::NewDatabase()});
  ASSERT_TRUE(app.Started());
  // These commands have handlers and must be enabled with a database open.
  for (unsigned id : {ui::ID_FILE_NEW, ui::ID_FILE_OPEN, ui::ID_FILE_CLOSE, ui::ID_APP_ABOUT, ui::ID_APP_EXIT,
                      talvo::ID_MOVE_WINDOW_LEFT, talvo::ID_MOVE_WINDOW_RIGHT, talvo::ID_SELECT_CURRENT_MODEL,
                      talvo::ID_CREATE_TABLES_COMPLETE, talvo::ID_VIEW_INSPECTIONS, talvo::ID_CROSS_GRAPH,
                      talvo::ID_VIEW_MODEL_REPORT})
    EXPECT_TRUE(app.Enabled(id)) << id;
  // These have no work behind them and must stay grey.
  for (unsigned id : {ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE, ui::ID_FILE_PRINT,
                      ui::ID_FILE_PRINT_PREVIEW, ui::ID_CONTEXT_HELP, ui::ID_HELP_FINDER, talvo::ID_VIEW_GRAPH_REPORT,
                      talvo::ID_DECISION_NEXT_PAGE})
    EXPECT_FALSE(app.Enabled(id)) << id;
}

TEST(StartUp, AFileThatCannotBeOpenedEndsTheProgramWithItsMessageAndIsLeftAlone) {
  // Each kind of unopenable file is tried in a fresh application.
  for (const shelltest::BadFile& file : shelltest::BadFiles()) {
    const std::string before = Contents(file.path);
    ShellApp app({file.path});
    EXPECT_FALSE(app.Started()) << file.what;
    ASSERT_FALSE(app.prompter.shown().empty()) << file.what;
    // rfind at position 0 tests that the first message starts with "Can't open" and the quoted
    // path.
    EXPECT_EQ(app.prompter.shown().front().text.rfind("Can't open \"" + file.path + "\"", 0), 0u) << file.what;
    // The bytes must be unchanged, so a failed open never writes to the file.
    EXPECT_EQ(Contents(file.path), before) << file.what;
    EXPECT_EQ(app.App().GetSplash(), nullptr) << file.what;
    EXPECT_EQ(g_pCurrentDoc, nullptr) << file.what;
  }
}

TEST(Splash, GoesAfter2500MsOfIdleTimeAndFadesOutIn50Steps) {
  std::uint32_t now = 0xFFFFF000u;  // the tick count wraps while the splash is up
  ShellApp app({}, [&now] { return now; });
  // With fading reported as available, closing the splash makes a fading copy; the query is reset
  // at the end so later tests get the default.
  CSplashWnd::SetFadeQuery([] { return true; });
  ASSERT_NE(app.App().GetSplash(), nullptr);
  // 2499 ms after start the splash must still be up.
  now += 2499;
  EXPECT_TRUE(app.App().OnIdle(5));  // more idle time wanted while the splash waits
  EXPECT_NE(app.App().GetSplash(), nullptr);
  // One more millisecond reaches 2500 and the splash goes.
  now += 1;
  app.App().OnIdle(5);
  EXPECT_EQ(app.App().GetSplash(), nullptr);
  CSplashWnd* fade = CSplashWnd::Current();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(fade->focusPolicy(), Qt::NoFocus);
  CSplashWnd::ShowSplashScreen(app.App().GetFrame());  // a second fade is not started
  EXPECT_EQ(CSplashWnd::Current(), fade);
  for (int tick = 1; tick <= 50; ++tick) {
    fade->OnTimer(CSplashWnd::kFadeTimer);
    // Alpha drops by 5 each tick, from 250 after the first tick to 5 after the fiftieth.
    ASSERT_EQ(fade->GetAlpha(), 255 - 5 * tick);
  }
  EXPECT_EQ(CSplashWnd::Current(), fade);
  // The fifty-first tick ends the fade and clears Current.
  fade->OnTimer(CSplashWnd::kFadeTimer);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  CSplashWnd::SetFadeQuery(nullptr);
  // Runs pending deferred deletions so the fade window is gone before the next test.
  uitest::FlushDeletes();
}

TEST(Splash, WithoutFadingWindowsItSimplyGoes) {
  std::uint32_t now = 0;
  ShellApp app({}, [&now] { return now; });
  // Without fading the splash closes with no copy and no message.
  CSplashWnd::SetFadeQuery([] { return false; });
  now = 2500;
  app.App().OnIdle(0);
  EXPECT_EQ(app.App().GetSplash(), nullptr);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  EXPECT_TRUE(app.prompter.shown().empty());
  CSplashWnd::SetFadeQuery(nullptr);
}

TEST(Splash, AKeyOrAButtonClosesItAtOnceAndDoesNothingElse) {
  // A key, a left click and a right click on the non-client area each close the splash.
  for (unsigned message : {ui::WM_KEYDOWN, ui::WM_LBUTTONDOWN, ui::WM_NCRBUTTONDOWN}) {
    ShellApp app;
    CSplashWnd::SetFadeQuery([] { return true; });
    ASSERT_NE(app.App().GetSplash(), nullptr);
    ui::Msg msg;
    msg.hwnd = app.App().GetFrame();
    msg.message = message;
    // True means the message was consumed and goes no further.
    EXPECT_TRUE(app.App().PreTranslateMessage(msg)) << message;
    EXPECT_EQ(app.App().GetSplash(), nullptr) << message;
    EXPECT_EQ(CSplashWnd::Current(), nullptr) << message;  // no fading copy
    EXPECT_FALSE(app.App().PreTranslateMessage(msg)) << message;  // later input goes its way
    CSplashWnd::SetFadeQuery(nullptr);
  }
}

TEST(Commands, NewCreatesADatabaseFromTheTemplateThroughTheCreateDialog) {
  ShellApp app;
  // The path has no extension; the dialog adds it.
  const std::string path = shelltest::NewPath("");  // the dialog adds the extension
  app.chooser.Choose(path);
  app.Command(ui::ID_FILE_NEW);
  ASSERT_EQ(app.chooser.Requests().size(), 1u);
  const ui::FileRequest& request = app.chooser.Requests()[0];
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.title, "Create new database");
  EXPECT_EQ(request.okText, "Create");
  EXPECT_EQ(request.typeLabel, "Create as type");
  EXPECT_EQ(request.filter, "Database files (*.MDB)|*.MDB||");
  EXPECT_EQ(request.defaultExt, "mdb");
  // Read-only is hidden and overwriting an existing file is confirmed.
  EXPECT_EQ(request.flags, ui::OFN_HIDEREADONLY | ui::OFN_OVERWRITEPROMPT);
  ASSERT_NE(g_pCurrentDoc, nullptr) << app.prompter.last();
  EXPECT_EQ(g_pCurrentDoc->GetPathName(), path + ".mdb");
  // The new file must begin with the SQLite header string, so it was copied from the template.
  EXPECT_EQ(Contents(path + ".mdb").substr(0, 15), "SQLite format 3");
  EXPECT_EQ((*app.App().GetRecentFileList())[0], path + ".mdb");
  EXPECT_NE(TreeView(), nullptr);
}

TEST(Commands, OpenOpensTheChosenDatabaseAndACancelledDialogOpensNothing) {
  ShellApp app;
  app.chooser.Cancel();
  app.Command(ui::ID_FILE_OPEN);
  EXPECT_EQ(g_pCurrentDoc, nullptr);
  const std::string path = shelltest::NewDatabase();
  app.chooser.Choose(path);
  app.Command(ui::ID_FILE_OPEN);
  ASSERT_NE(g_pCurrentDoc, nullptr) << app.prompter.last();
  EXPECT_EQ(g_pCurrentDoc->GetDataBase().GetDBPath(), path);
  EXPECT_TRUE(app.prompter.shown().empty());
}

TEST(OneDatabase, NewOpenAndRecentFilesAskBeforeClosingTheOpenDatabase) {
  const std::string first = shelltest::NewDatabase();
  ShellApp app({first});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  // The pointer is kept so that the test can check that the same document is still open after
  // Cancel.
  CTLDataDoc* doc = g_pCurrentDoc;
  // Cancel keeps the database open and asks for no file.
  app.prompter.answer(sys::IDCANCEL);
  app.Command(ui::ID_FILE_NEW);
  EXPECT_EQ(app.prompter.last(), CTALVODataApp::kAskBeforeNew);
  // Masking with MB_TYPEMASK compares only the buttons, not the icon or other flags.
  EXPECT_EQ(app.prompter.shown().back().flags & sys::MB_TYPEMASK, sys::MB_OKCANCEL);
  EXPECT_EQ(g_pCurrentDoc, doc);
  EXPECT_TRUE(app.chooser.Requests().empty());
  // OK closes it even when the file dialog is then cancelled.
  app.prompter.answer(sys::IDOK);
  app.chooser.Cancel();
  app.Command(ui::ID_FILE_OPEN);
  EXPECT_EQ(app.prompter.last(), CTALVODataApp::kAskBeforeOpen);
  EXPECT_EQ(g_pCurrentDoc, nullptr);
  EXPECT_EQ(app.chooser.Requests().size(), 1u);
  // The closed document's deferred deletion must run before the next database opens.
  uitest::FlushDeletes();
  // With none open, a recent file opens without a question.
  app.prompter.clear();
  // The first recent entry is the database opened at start-up.
  app.Command(ui::ID_FILE_MRU_FILE1);
  ASSERT_NE(g_pCurrentDoc, nullptr);
  EXPECT_TRUE(app.prompter.shown().empty());
  // A file dropped on the frame asks the recent-file question.
  const std::string second = shelltest::NewDatabase();
  app.prompter.answer(sys::IDOK);
  // A drop is handled like a recent-file pick, so it asks with the recent-file text.
  ASSERT_NE(app.App().OpenFromOutside(second, ui::Application::OpenRequest::Drop), nullptr);
  EXPECT_EQ(app.prompter.last(), CTALVODataApp::kAskBeforeRecent);
  EXPECT_EQ(g_pCurrentDoc->GetDataBase().GetDBPath(), second);
}

TEST(OneDatabase, ARecentFileThatIsGoneLeavesTheListWithAMessage) {
  ShellApp app;
  const std::string gone = shelltest::NewPath();
  // The path is added to the list but no file is ever made there.
  app.App().AddToRecentFileList(gone);
  app.Command(ui::ID_FILE_MRU_FILE1);
  EXPECT_EQ(g_pCurrentDoc, nullptr);
  // Two messages: the open failure, then the notice that the entry is removed.
  ASSERT_EQ(app.prompter.shown().size(), 2u);
  EXPECT_EQ(app.prompter.shown()[0].text.rfind("Can't open \"" + gone + "\"", 0), 0u);
  EXPECT_EQ(app.prompter.shown()[1].text,
            "The file '" + gone + "' does not exist,\nitem will be removed from MRU list.");
  const ui::RecentFileList& list = *app.App().GetRecentFileList();
  // The gone path must not be left anywhere in the list.
  for (int i = 0; i < list.GetSize(); ++i) EXPECT_NE(list[i], gone);
}

TEST(OneDatabase, AModelessToolDialogDisablesNewAndOpenAndTakesTheFocusBack) {
  ShellApp app({shelltest::NewDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  EXPECT_TRUE(app.Enabled(ui::ID_FILE_NEW));
  // The dialog deletes itself when destroyed, so the test never deletes it.
  auto* tool = new ui::Dialog(0, app.App().GetFrame());
  tool->SetAutoDelete(true);
  ASSERT_TRUE(tool->Create(app.App().GetFrame()));
  // While the model holds a modeless dialog, New and Open are disabled.
  g_pCurrentDoc->GetCurrentModel()->SetModelessDialog(tool);
  EXPECT_FALSE(app.Enabled(ui::ID_FILE_NEW));
  EXPECT_FALSE(app.Enabled(ui::ID_FILE_OPEN));
  // The frame is activated first so that the test shows the message moving the focus to the tool.
  app.App().GetFrame()->activateWindow();
  ui::Msg msg;
  msg.hwnd = TreeView();
  msg.message = DialogActiveMessage();
  EXPECT_TRUE(app.App().PreTranslateMessage(msg));
  uitest::Pump();
  EXPECT_EQ(QApplication::activeWindow(), tool);
  // Clicks on the tree window do nothing meanwhile.
  msg.message = ui::WM_LBUTTONDOWN;
  // The click is aimed at the tree control inside the view, not at the view itself.
  msg.hwnd = TreeView()->GetTree();
  EXPECT_TRUE(app.App().PreTranslateMessage(msg));
  tool->DestroyWindow();
  uitest::FlushDeletes();
  EXPECT_TRUE(app.Enabled(ui::ID_FILE_NEW));
  // With the dialog gone, the same click is no longer consumed.
  EXPECT_FALSE(app.App().PreTranslateMessage(msg));
}

}  // namespace
