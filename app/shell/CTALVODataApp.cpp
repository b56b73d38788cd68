/*
 * Runs the program's start-up, idle and message filtering around one main frame and at most one
 * open document, reached through g_pCurrentDoc. InitInstance registers the template, builds and
 * sizes the frame, may show the splash, and then opens the command line's database or runs its
 * decision words. The splash is timed by the clock in m_clock: OnIdle closes it with a fade once
 * kSplashMs have passed, and PreTranslateMessage closes it at the first key or button. AllowOpen
 * and the New/Open enable rule keep a single database open.
 */
#include "app/shell/CTALVODataApp.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>

#include "app/decision/CDecisionListView.h"
#include "app/decision/CDecisionView.h"
#include "app/shell/CDaoTreeFrame.h"
#include "app/shell/CDaoTreeView.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CSplashDialog.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/DecisionCommandLine.h"
#include "app/shell/DecisionMode.h"
#include "app/shell/ShellIds.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/Resources.h"

namespace {

// Milliseconds of a steady clock, wrapping as the system's tick count does.
std::uint32_t TickCount() {
  // The static is started on the first call, so every tick count is measured from that moment.
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  // Truncating to 32 bits wraps the count after 2^32 ms, about 49.7 days.
  return static_cast<std::uint32_t>(clock.elapsed());
}

// Only key-down and button-down messages (client and non-client) close the splash; mouse moves and
// double-clicks do not.
bool ClosesSplash(unsigned message) {
  switch (message) {
    case ui::WM_KEYDOWN:
    case ui::WM_SYSKEYDOWN:
    case ui::WM_LBUTTONDOWN:
    case ui::WM_RBUTTONDOWN:
    case ui::WM_MBUTTONDOWN:
    case ui::WM_NCLBUTTONDOWN:
    case ui::WM_NCRBUTTONDOWN:
    case ui::WM_NCMBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

// TickCount is the default clock; SetClock can replace it before the splash is timed.
CTALVODataApp::CTALVODataApp() : m_clock(TickCount) {
  OnCommand(ui::ID_APP_ABOUT, [this] { OnAppAbout(); });
  for (unsigned id : {ui::ID_FILE_NEW, ui::ID_FILE_OPEN})
    OnUpdateCommand(id, [this](ui::CmdUI& cmdUI) { cmdUI.Enable(NewOpenAllowed()); });
}

// Closes the splash without a fade, in case it is still up when ExitInstance did not run.
CTALVODataApp::~CTALVODataApp() { CloseSplash(false); }

bool CTALVODataApp::InitInstance() {
  SetRegistryKey(sys::kProfileOrganisation);
  LoadStdProfileSettings(kRecentFiles);
  // A modelling database opens in the database tree window, a decision
  // database in the decision frame.
  if (DECISION_MODE)
    AddDocTemplate(ui::DocTemplate::Make<CTLDataDoc, CDecisionView, CDecisionListView>(talvo::IDR_DECISION_MENU));
  else
    AddDocTemplate(ui::DocTemplate::Make<CTLDataDoc, CDaoTreeFrame, CDaoTreeView>(talvo::IDR_MODELLING_MENU));

  m_frame = std::make_unique<CMainFrame>();
  // When the frame cannot be loaded, it is discarded and the program ends with exit code 1.
  if (!m_frame->LoadFrame(talvo::IDR_NODOC_MENU)) {
    m_frame.reset();
    m_exitCode = 1;
    return false;
  }
  SetMainWnd(m_frame.get());
  // Every window of the program shows the program's icon unless it has its own.
  if (const QImage icon = ui::Resources::LoadIcon(talvo::IDR_MAINFRAME); !icon.isNull())
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  // Sized before the database opens, so that its window takes its place
  // in the client area the program will show.
  const QRect screen = m_frame->screen() != nullptr ? m_frame->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // The frame takes four fifths of the screen and is centred; a 1920 by 1040 area gives 1536 by
  // 832.
  m_frame->resize(screen.width() * 4 / 5, screen.height() * 4 / 5);
  m_frame->move(screen.center() - m_frame->rect().center());
  // The layout is activated now so that the client area's geometry is final before a database
  // window is placed in it.
  if (m_frame->layout() != nullptr) m_frame->layout()->activate();
  m_frame->DragAcceptFiles(true);
  EnableShellOpen();

  ui::CommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  // The count includes the program name: "prog db.mdb" gives 2 and shows the splash, while "prog
  // db.mdb -r" gives 3 and does not.
  const size_t arguments = Arguments().size();
  if (arguments < 3) ShowSplash();
  // With nothing to open (FileNew), no new-database dialog runs at start-up; a failed open closes
  // the splash and ends with exit code 1.
  if (cmdInfo.m_nShellCommand != ui::CommandLineInfo::FileNew && !ProcessShellCommand(cmdInfo)) {
    CloseSplash(false);
    m_exitCode = 1;
    return false;
  }
  // The words after the database name go to RunCommandLine. Returning false ends the program
  // without showing the frame, and m_exitCode carries the result.
  if (DECISION_MODE && arguments >= 3) {
    RunCommandLine(std::vector<std::string>(Arguments().begin() + 2, Arguments().end()));
    return false;
  }
  m_frame->show();
  m_frame->repaint();
  // After the frame is shown, the splash is raised again so that it stays on top.
  if (m_pSplash) m_pSplash->raise();
  return true;
}

// The splash goes first, then the documents are closed and released. The main window is cleared
// before the frame is destroyed, so nothing refers to the dead frame.
int CTALVODataApp::ExitInstance() {
  CloseSplash(false);
  CloseAllDocuments(true);
  ui::ReleaseClosedDocuments();
  SetMainWnd(nullptr);
  m_frame.reset();
  return m_exitCode;
}

void CTALVODataApp::ShowSplash() {
  auto* splash = new CSplashDialog(m_frame.get());
  // When Create fails, m_pSplash stays null, so neither OnIdle nor PreTranslateMessage waits for a
  // splash.
  if (!splash->Create(m_frame.get(), true)) {
    delete splash;
    return;
  }
  splash->repaint();
  m_pSplash = splash;
  m_splashStart = m_clock();
}

void CTALVODataApp::CloseSplash(bool fade) {
  if (m_pSplash.isNull()) return;
  // The fading copy is shown from the dialog before the dialog is deleted; deleting it nulls
  // m_pSplash.
  if (fade) {
    CSplashWnd::EnableFade();
    CSplashWnd::ShowSplashScreen(m_pSplash.data());
  }
  delete m_pSplash.data();
  // The frame is repainted so that the area the splash covered is drawn again.
  if (m_frame) m_frame->repaint();
}

bool CTALVODataApp::OnIdle(long count) {
  const bool more = ui::Application::OnIdle(count);
  if (m_pSplash.isNull()) return more;
  // Returning true while the splash waits keeps idle calls coming, so the timeout is noticed
  // without any input. The unsigned difference survives a wrap: a start of 4294967000 and a clock
  // of 200 give 496.
  if (static_cast<std::uint32_t>(m_clock() - m_splashStart) < kSplashMs) return true;
  CloseSplash(true);
  return more;
}

bool CTALVODataApp::PreTranslateMessage(ui::Msg& msg) {
  // The key or click that closes the splash is swallowed, so it does not also act on the window
  // below.
  if (!m_pSplash.isNull() && ClosesSplash(msg.message)) {
    CloseSplash(false);
    return true;
  }
  if ((msg.message == ui::WM_LBUTTONDOWN || msg.message == ui::WM_RBUTTONDOWN || msg.message == ui::WM_MBUTTONDOWN ||
       msg.message == ui::WM_LBUTTONDBLCLK || msg.message == ui::WM_RBUTTONDBLCLK) &&
      CDaoTreeFrame::DiscardsClick(msg.hwnd))
    return true;
  // The registered message hands the focus to the current model's modeless tool dialog; without
  // one, it goes on to the base class.
  if (msg.message == DialogActiveMessage()) {
    const TALVOModel* model = g_pCurrentDoc != nullptr ? g_pCurrentDoc->GetCurrentModel() : nullptr;
    if (ui::Dialog* tool = model != nullptr ? model->GetModelessDialog() : nullptr) {
      tool->activateWindow();
      tool->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return ui::Application::PreTranslateMessage(msg);
}

bool CTALVODataApp::NewOpenAllowed() const { return g_pCurrentDoc == nullptr || !g_pCurrentDoc->HasModelessDialog(); }

bool CTALVODataApp::AllowOpen(OpenRequest how) {
  if (g_pCurrentDoc == nullptr) return true;
  // Cancel leaves the open database untouched. OK closes it before the request goes on, so only
  // one database is ever open.
  const char* question = how == OpenRequest::New    ? kAskBeforeNew
                         : how == OpenRequest::Open ? kAskBeforeOpen
                                                    : kAskBeforeRecent;
  if (sys::MessageBox(question, sys::MB_OKCANCEL) != sys::IDOK) return false;
  g_pCurrentDoc->OnCloseDocument();
  return true;
}

void CTALVODataApp::OnOpenRecentFile(unsigned id) {
  ui::RecentFileList* list = GetRecentFileList();
  // For example, ID_FILE_MRU_FILE1 + 2 gives index 2; indexes outside the list are ignored.
  const int index = static_cast<int>(id - ui::ID_FILE_MRU_FILE1);
  if (list == nullptr || index < 0 || index >= list->GetSize()) return;
  if (!AllowOpen(OpenRequest::RecentFile)) return;
  const std::string path = (*list)[index];
  // A file that no longer opens is removed from the list, and the user is told.
  if (OpenDocumentFile(path) != nullptr) return;
  list->Remove(index);
  sys::MessageBox(sys::strprintf(kRecentFileGone, path.c_str()));
}

void CTALVODataApp::OnAppAbout() {
  ui::Dialog about(talvo::IDD_ABOUTBOX, GetMainWnd());
  about.DoModal();
}

void CTALVODataApp::RunCommandLine(const std::vector<std::string>& words) {
  const DecisionCommandLine line = ParseDecisionCommandLine(words);
  // The script runs before the usage check. A failed script shows its result text, and the run
  // goes on.
  if (line.runScript && g_pCurrentDoc != nullptr) {
    std::string result;
    if (!g_pCurrentDoc->GetDataBase().LoadExecuteProgram(kConnectScript, result)) sys::MessageBox(result);
  }
  if (line.showUsage) {
    sys::MessageBox(ui::loadString(talvo::IDS_DECISION_COMMAND_LINE));
    return;
  }
  // The decisions are made and recorded; a run that could not make them
  // ends the program with a non-zero exit code.
  if (line.Report() && g_pCurrentDoc != nullptr && RunDecisionReports(g_pCurrentDoc->GetDataBase(), line) != 0)
    m_exitCode = 1;
}
