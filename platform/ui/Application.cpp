/*
 * Runs the Qt event loop through a Windows-style application life cycle: InitInstance, the loop,
 * then ExitInstance, with idle processing and message pre-translation. An event filter installed
 * on the whole Qt application turns key and mouse presses and posted window-message events into
 * Msg records for PreTranslateMessage, and rearms idle processing after input. Idle work runs in
 * timer-driven rounds that call OnIdle with a growing count. The object also owns the document
 * templates, opens documents while reusing one already open for the same absolute path, and keeps
 * the recent-file list, profile settings and print setup.
 */
#include "platform/ui/Application.h"

#include <optional>

#include <QApplication>
#include <QFont>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>

#include "platform/draw/Font.h"
#include "platform/sys/MessageBoxPrompter.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PrintChooser.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that object;
// Instance, AfxGetApp and AfxGetMainWnd read it.
Application* g_app = nullptr;
// The event-loop level of Run's loop while it runs, else 0.
int g_mainLoopLevel = 0;
// IdleTick makes at most kIdleRoundsPerTick OnIdle calls per timer shot; while OnIdle still wants
// more, the next shot waits kIdleRepeatMs, so other events get handled between batches.
constexpr int kIdleRepeatMs = 20;
constexpr int kIdleRoundsPerTick = 8;

}  // namespace

// Sees every event of the program first: input and posted window messages
// pass PreTranslateMessage, and input wakes the idle processing.
class Application::EventHook : public QObject {
 public:
  explicit EventHook(Application* app) : m_app(app) {}

  // Returning true swallows the event, so no widget receives it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // Posted window messages skip the duplicate checks below and are always pre-translated; their
    // target may be a non-widget object, and then hwnd is null.
    if (type == WindowMessageEvent::EventType()) {
      m_last = {};
      m_app->ArmIdle();
      const sys::Message& m = static_cast<WindowMessageEvent*>(event)->message();
      Msg msg{qobject_cast<QWidget*>(watched), m.id, m.wParam, m.lParam, {}, event};
      return m_app->PreTranslateMessage(msg);
    }
    // All remaining cases concern widgets only; events sent to other objects pass untouched.
    if (!watched->isWidgetType()) return false;
    Msg msg;
    switch (type) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress: {
        // A key reaches the shortcuts (accelerators) before the widget: it
        // is pre-translated once, at whichever comes first, and the answer
        // holds for both.
        auto* key = static_cast<QKeyEvent*>(event);
        // A key press travels to the parents as the same event.
        if (type == QEvent::KeyPress && event == m_lastKeyPress) return false;
        // Remembered by address, so the same event object, re-sent to each parent after a widget
        // ignores it, is pre-translated only once.
        if (type == QEvent::KeyPress) m_lastKeyPress = event;
        const KeySeen seen{key->key(), key->modifiers()};
        // Qt sends ShortcutOverride and then KeyPress for one key. When the override was already
        // pre-translated, its stored answer is reused and cleared at the KeyPress, so a later
        // press of the same key is pre-translated again.
        if (m_key && m_key->first == seen) {
          const bool swallow = m_key->second;
          if (type == QEvent::KeyPress) m_key.reset();
          // Accepting ShortcutOverride tells Qt the key is wanted by the widget, so a swallowed
          // key triggers no shortcut either.
          if (swallow && type == QEvent::ShortcutOverride) event->accept();
          return swallow;
        }
        // Keys held with Alt become WM_SYSKEYDOWN and all others WM_KEYDOWN; wParam carries the Qt
        // key code.
        msg.message = (key->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
        msg.wParam = key->key();
        msg.hwnd = static_cast<QWidget*>(watched);
        msg.event = event;
        m_app->ArmIdle();
        const bool swallow = m_app->PreTranslateMessage(msg);
        // Stored so a KeyPress following this ShortcutOverride reuses the answer; when this
        // already is the KeyPress nothing follows, so it is dropped at once.
        m_key.emplace(seen, swallow);
        if (type == QEvent::KeyPress) m_key.reset();
        if (swallow && type == QEvent::ShortcutOverride) event->accept();
        return swallow;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Presses outside the client area map to the WM_NC messages; a middle-button double click
        // counts as a plain middle press.
        const bool client = type != QEvent::NonClientAreaMouseButtonPress;
        const bool twice = type == QEvent::MouseButtonDblClick;
        switch (mouse->button()) {
          case Qt::LeftButton: msg.message = client ? (twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_NCLBUTTONDOWN; break;
          case Qt::RightButton: msg.message = client ? (twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_NCRBUTTONDOWN; break;
          case Qt::MiddleButton: msg.message = client ? WM_MBUTTONDOWN : WM_NCMBUTTONDOWN; break;
          // Buttons other than left, right and middle are not pre-translated.
          default: return false;
        }
        msg.pt = mouse->globalPosition().toPoint();
        break;
      }
      // A key release ends both the stored shortcut answer and the propagation of its press, then
      // is handled like a mouse release.
      case QEvent::KeyRelease:
        m_key.reset();
        m_lastKeyPress = nullptr;
        [[fallthrough]];
      case QEvent::MouseButtonRelease:
      case QEvent::Wheel:
        m_last = {};
        m_app->ArmIdle();
        return false;
      default:
        m_lastKeyPress = nullptr;
        // A mouse press that propagates to the parents reaches this hook
        // once per parent with nothing in between: any other event ends a
        // propagation.
        if (type != QEvent::MouseMove && type != QEvent::Paint) m_last = {};
        return false;
    }
    m_app->ArmIdle();
    // The signature holds no widget, so a left press at global point (100, 40) re-sent from a
    // button to its parent matches m_last and is pre-translated only once, at the deepest widget.
    const Signature now{type, msg.wParam, msg.message, msg.pt};
    if (now == m_last) return false;
    m_last = now;
    msg.hwnd = static_cast<QWidget*>(watched);
    msg.event = event;
    return m_app->PreTranslateMessage(msg);
  }

 private:
  struct Signature {
    QEvent::Type type = QEvent::None;
    std::intptr_t key = 0;
    unsigned message = 0;
    QPoint pt;
    bool operator==(const Signature&) const = default;
  };
  struct KeySeen {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool operator==(const KeySeen&) const = default;
  };
  Application* m_app;
  Signature m_last;
  std::optional<std::pair<KeySeen, bool>> m_key;  // the key pre-translated and the answer
  // Only compared by address and never dereferenced.
  const QEvent* m_lastKeyPress = nullptr;
};

// The face goes through draw::MapFace first, so the font uses whatever face that mapping returns
// for kApplicationFace.
QFont ApplicationFont() {
  QFont font(QString::fromStdString(draw::MapFace(kApplicationFace)));
  font.setPointSize(kApplicationPointSize);
  return font;
}

namespace {

// The widget classes a platform theme may give fonts of their own.
const char* const kThemedClasses[] = {"QMenu",       "QMenuBar",     "QMenuItem",   "QToolTip",   "QStatusBar",
                                      "QHeaderView", "QTabBar",      "QPushButton", "QToolButton", "QCheckBox",
                                      "QRadioButton", "QComboBox",   "QLineEdit",   "QListView",  "QTreeView",
                                      "QTableView",  "QLabel",       "QGroupBox",   "QDockWidget", "QMdiSubWindow",
                                      "QMessageBox", "QAbstractItemView", "QAbstractButton", "QComboMenuItem",
                                      "QComboLineEdit", "QPlainTextEdit", "QTextEdit", "QSpinBox"};

// Does nothing without a QApplication, since a plain QCoreApplication has no styles or fonts; a
// style name unknown to QStyleFactory keeps the current style and palette but still sets the font.
void PinLookAndFeel() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (QStyle* style = QStyleFactory::create(QString::fromLatin1(kApplicationStyle))) {
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
  }
  const QFont font = ApplicationFont();
  QApplication::setFont(font);
  // The per-class setting also overrides fonts a platform theme assigns to these widget classes.
  for (const char* name : kThemedClasses) QApplication::setFont(font, name);
}

}  // namespace

Application* Application::Instance() { return g_app; }
Application* AfxGetApp() { return g_app; }
QWidget* AfxGetMainWnd() { return g_app ? g_app->GetMainWnd() : nullptr; }

// The name falls back first to the AFX_IDS_APP_TITLE string and then to a fixed default, and
// becomes the caption of message boxes shown without one.
Application::Application(std::string appName) : m_appName(std::move(appName)) {
  g_app = this;
  if (m_appName.empty()) m_appName = loadString(AFX_IDS_APP_TITLE);
  if (m_appName.empty()) m_appName = "TALVO";
  sys::SetAppCaption(m_appName);
  PinLookAndFeel();
  // Without a Qt application object there is no profile name, no argument list and no event hook,
  // and so ArmIdle never schedules idle work.
  if (QCoreApplication* qt = QCoreApplication::instance()) {
    m_profileName = QCoreApplication::applicationName().toStdString();
    for (const QString& a : QCoreApplication::arguments()) m_arguments.push_back(a.toStdString());
    m_hook = std::make_unique<EventHook>(this);
    // A filter on the application object sees every event of every object in the process before
    // its receiver does.
    qt->installEventFilter(m_hook.get());
  }
  OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
  OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](unsigned id) { OnOpenRecentFile(id); });
  OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
  OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
}

Application::~Application() {
  // The hook is removed first so no event reaches PreTranslateMessage while this object is being
  // destroyed.
  if (QCoreApplication* qt = QCoreApplication::instance(); qt && m_hook) qt->removeEventFilter(m_hook.get());
  m_templates.clear();
  ReleaseClosedDocuments();
  // Clears the global only if it still names this object, so a newer Application stays registered.
  if (g_app == this) g_app = nullptr;
}

int Application::Run() {
  sys::MessageBoxPrompter gui;
  // Tests and the command-line mode install their own prompter first.
  sys::Prompter* previous = sys::SetPrompter(&gui);
  // SetPrompter returns the prompter set before; when there was one it is put back at once, so a
  // prompter set by a test or the command-line mode wins, and gui stays installed only when
  // nothing was set.
  if (previous) sys::SetPrompter(previous);
  int code;
  if (InitInstance()) {
    ArmIdle();
    // Saves the outer value so a nested Run restores it. Called outside any loop, loopLevel is 0,
    // so Run's loop is level 1 and a dialog's loop inside it is level 2, which InModalLoop counts
    // as modal.
    const int outer = g_mainLoopLevel;
    g_mainLoopLevel = QThread::currentThread()->loopLevel() + 1;
    QApplication::exec();
    g_mainLoopLevel = outer;
  }
  // ExitInstance runs even when InitInstance fails, and its result is the exit code.
  code = ExitInstance();
  // Takes gui out again before it goes out of scope, unless a previous prompter was put back.
  if (!previous) sys::SetPrompter(nullptr);
  return code;
}

// Updates the main frame's command UI only in round 0 and asks for one more round: count 0 returns
// true and 1 returns false, so each IdleTick ends after two calls.
bool Application::OnIdle(long count) {
  if (count == 0)
    if (MainFrame* frame = GetMainFrame()) frame->OnIdleUpdateCmdUI();
  return count < 1;
}

bool Application::PreTranslateMessage(Msg&) { return false; }

// Calls OnIdle with counts 0, 1, 2 and so on until it returns false or maxRounds calls are made;
// unlike IdleTick it runs at once and leaves m_idleCount alone.
void Application::RunIdle(int maxRounds) {
  for (long i = 0; i < maxRounds; ++i)
    if (!OnIdle(i)) break;
}

void Application::ArmIdle() {
  // Input restarts the count at 0, even when a tick is already pending; only one timer is pending
  // at a time.
  m_idleCount = 0;
  if (m_idleScheduled || !m_hook) return;
  m_idleScheduled = true;
  // The hook is the timer's context, so the call is dropped if the hook is destroyed first.
  QTimer::singleShot(0, m_hook.get(), [this] { IdleTick(); });
}

void Application::IdleTick() {
  // Cleared first so an ArmIdle made during OnIdle can schedule a new tick; the check below then
  // avoids scheduling a second one.
  m_idleScheduled = false;
  bool more = true;
  // m_idleCount carries over between ticks: an OnIdle that always answers true sees 0 to 7 in the
  // first tick and 8 to 15 in the next, 20 ms later, until input resets it.
  for (int round = 0; more && round < kIdleRoundsPerTick; ++round) more = OnIdle(m_idleCount++);
  // Still asking for idle time: ask again shortly, as long as it keeps asking.
  if (more && !m_idleScheduled) {
    m_idleScheduled = true;
    QTimer::singleShot(kIdleRepeatMs, m_hook.get(), [this] { IdleTick(); });
  }
}

void Application::SetMainWnd(QWidget* window) { m_mainWnd = window; }

// Null when no main window is set or the window is not a MainFrame.
MainFrame* Application::GetMainFrame() const { return dynamic_cast<MainFrame*>(m_mainWnd); }

void Application::ParseCommandLine(CommandLineInfo& info) const {
  const size_t count = m_arguments.size();
  // Argument 0, the program path, is skipped. Each word is kept raw in m_words; a word of two or
  // more characters starting with '-' is passed without the dash as a flag, so a lone "-" counts
  // as a parameter. For "-p fleet.mdb" ParseParam gets ("p", true, false) and then ("fleet.mdb",
  // false, true).
  for (size_t i = 1; i < count; ++i) {
    const std::string& word = m_arguments[i];
    info.m_words.push_back(word);
    const bool flag = word.size() > 1 && word.front() == '-';
    info.ParseParam(flag ? word.substr(1) : word, flag, i + 1 == count);
  }
}

bool Application::ProcessShellCommand(const CommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CommandLineInfo::FileNew:
      OnCmdMsg(ID_FILE_NEW, nullptr);
      return true;
    case CommandLineInfo::FileOpen:
    case CommandLineInfo::FilePrint:
      // Opening and printing both only open the file here; the result is false only when that open
      // fails, and every other case returns true.
      return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CommandLineInfo::FileNothing:
      return true;
  }
  return true;
}

Document* Application::OpenFromOutside(const std::string& path, OpenRequest how) {
  // Opens for an outside request only when AllowOpen accepts that kind of request.
  if (!AllowOpen(how)) return nullptr;
  return OpenDocumentFile(path);
}

void Application::SetRegistryKey(const std::string&) {
  // The profile's organisation is fixed ("TALVO Software"); the key is the program's name.
  if (m_profileName.empty()) m_profileName = m_appName;
}

void Application::LoadStdProfileSettings(int maxRecentFiles) {
  // The requested count is capped at kMaxRecentFiles, and the list is read from the profile named
  // after the program.
  m_recent = std::make_unique<RecentFileList>(m_profileName, std::min(maxRecentFiles, kMaxRecentFiles));
  m_recent->ReadList();
}

std::string Application::GetProfileString(const std::string& section, const std::string& entry,
                                          const std::string& fallback) const {
  // Each call opens a new sys::Profile for the program's name, so this class keeps no settings
  // between calls.
  return sys::Profile(m_profileName).GetString(section, entry, fallback);
}

int Application::GetProfileInt(const std::string& section, const std::string& entry, int fallback) const {
  return sys::Profile(m_profileName).GetInt(section, entry, fallback);
}

bool Application::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) {
  return sys::Profile(m_profileName).WriteString(section, entry, value);
}

bool Application::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
  return sys::Profile(m_profileName).WriteInt(section, entry, value);
}

void Application::AddToRecentFileList(const std::string& path) {
  if (m_recent) m_recent->Add(path);
}

DocTemplate* Application::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate) {
  m_templates.push_back(std::move(docTemplate));
  // The application owns the template; the returned pointer stays valid until the destructor
  // clears the list.
  return m_templates.back().get();
}

std::vector<Document*> Application::GetOpenDocuments() const {
  std::vector<Document*> docs;
  for (const auto& t : m_templates)
    for (Document* d : t->GetDocuments()) docs.push_back(d);
  return docs;
}

Document* Application::OpenDocumentFile(const std::string& path) {
  if (m_templates.empty()) return nullptr;
  // The path is made absolute before comparing, so "data/x.mdb" opened from /home/u matches a
  // document stored as "/home/u/data/x.mdb"; an already open document is returned and its first
  // framed view activated instead of opening the file twice.
  const std::string absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
  for (Document* doc : GetOpenDocuments())
    if (doc->GetPathName() == absolute) {
      for (View* v : doc->GetViews())
        if (ChildFrame* f = v->GetParentFrame()) {
          f->ActivateFrame();
          break;
        }
      return doc;
    }
  // Otherwise the first template opens the path as given.
  return m_templates.front()->OpenDocumentFile(path);
}

bool Application::CloseAllDocuments(bool) {
  // Every open document is asked to save before any is closed, and the first refusal stops
  // everything, so a cancel leaves all documents open.
  for (Document* doc : GetOpenDocuments())
    if (!doc->SaveModified()) return false;
  for (const auto& t : m_templates)
    for (Document* doc : t->GetDocuments()) doc->OnCloseDocument();
  return true;
}

void Application::DocumentGone(Document* doc) {
  // Forgets the current document when it is the one going away, so it is not left pointing at it.
  if (m_currentDocument == doc) m_currentDocument = nullptr;
}

bool Application::HasDefaultPrinter() { return GetPrintChooser().HasDefaultPrinter(); }

void Application::PreparePrinter(QPrinter& printer) const {
  GetPrintChooser().PreparePrinter(printer);
  // A page layout chosen in Print Setup overrides the chooser's layout for each printer prepared
  // afterwards.
  if (m_pageLayout) printer.setPageLayout(*m_pageLayout);
}

// True in any event loop deeper than Run's; while Run is not running the level is 0, so any
// running loop counts as modal.
bool Application::InModalLoop() { return QThread::currentThread()->loopLevel() > g_mainLoopLevel; }

void Application::OnFileNew() {
  if (m_templates.empty() || !AllowOpen(OpenRequest::New)) return;
  // A new document always comes from the first template, opened with an empty path.
  m_templates.front()->OpenDocumentFile({});
}

void Application::OnFileOpen() {
  if (!AllowOpen(OpenRequest::Open)) return;
  std::string filter, name, ext;
  // Each template with both a filter name and an extension adds "name|*ext|"; a template named
  // Tables with .mdb gives "Tables|*.mdb|All Files (*.*)|*||".
  for (const auto& t : m_templates)
    if (t->GetDocString(name, DocTemplate::filterName) && t->GetDocString(ext, DocTemplate::filterExt))
      filter += name + "|*" + ext + "|";
  filter += "All Files (*.*)|*||";
  FileDialog dialog(true, {}, {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, m_mainWnd);
  if (dialog.DoModal() != static_cast<int>(IDOK)) return;
  OpenDocumentFile(dialog.GetPathName());
}

void Application::OnOpenRecentFile(unsigned id) {
  // Command ids from ID_FILE_MRU_FILE1 map to list indexes 0 upward; an index past the list's
  // current size does nothing.
  const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
  if (!m_recent || index >= m_recent->GetSize()) return;
  if (!AllowOpen(OpenRequest::RecentFile)) return;
  const std::string path = (*m_recent)[index];
  // An entry that can no longer be opened is dropped from the list.
  if (!OpenDocumentFile(path)) m_recent->Remove(index);
}

void Application::OnAppExit() {
  // Exit closes the main window rather than stopping the loop directly, so the window's close
  // handling runs first.
  if (m_mainWnd) m_mainWnd->close();
}

void Application::OnFilePrintSetup() {
  // Without a system printer the page is set up for PDF files.
  QPrinter printer;
  PreparePrinter(printer);
  // The printer's page layout is kept only when the page setup is accepted.
  if (GetPrintChooser().ChoosePageSetup(printer, m_mainWnd)) m_pageLayout = printer.pageLayout();
}

}  // namespace ui
