#pragma once
// The application object: one per program.  Run() calls InitInstance,
// enters the event loop when it returned true and calls ExitInstance at
// the end.  The object keeps the main window, the registered document
// templates, the profile and the recent-file list, and a pointer to the
// current document that documents clear when they go.
//
// Idle processing.  When the event loop has handled input or a posted
// message and runs dry, OnIdle(0), OnIdle(1), ... run while they ask for
// more; while OnIdle keeps asking, it is called again every 20 ms until it
// stops or new input arrives.  The base updates the toolbars (count 0).
//
// Pre-translation.  Key presses, mouse button presses and posted window
// messages pass PreTranslateMessage before their window sees them; a true
// answer swallows them.
//
// Opening documents.  New, Open, a recent file, a dropped file and a shell
// request all ask AllowOpen first; the program enforces its rule there
// (for instance that only one document is open at a time).
//
// The main window belongs to the program: it is deleted before the
// application object (or deletes itself when it closes); the application
// only looks at it.
//
// Look.  Making the application object pins the look of the program: one
// widget style (kApplicationStyle with its own palette) and one
// application font (ApplicationFont) for every widget class, so every
// desktop and the offscreen tests show the same windows, and widget text
// uses the face that drawn text uses.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPageLayout>
#include <QPoint>

#include "platform/ui/CmdTarget.h"

class QEvent;
class QPrinter;
class QFont;
class QWidget;

namespace ui {

class CommandLineInfo;
class DocTemplate;
class Document;
class MainFrame;
class RecentFileList;

// Messages as PreTranslateMessage sees them.
inline constexpr unsigned WM_KEYDOWN = 0x100;
inline constexpr unsigned WM_SYSKEYDOWN = 0x104;
inline constexpr unsigned WM_LBUTTONDOWN = 0x201;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x204;
inline constexpr unsigned WM_RBUTTONDBLCLK = 0x206;
inline constexpr unsigned WM_MBUTTONDOWN = 0x207;
inline constexpr unsigned WM_NCLBUTTONDOWN = 0xA1;
inline constexpr unsigned WM_NCRBUTTONDOWN = 0xA4;
inline constexpr unsigned WM_NCMBUTTONDOWN = 0xA7;

struct Msg {
  QWidget* hwnd = nullptr;   // the receiving window
  unsigned message = 0;
  std::intptr_t wParam = 0;  // keys: the Qt key code
  std::intptr_t lParam = 0;
  QPoint pt;                 // mouse messages: the point in global coordinates
  QEvent* event = nullptr;
};

inline constexpr const char* kApplicationStyle = "Fusion";
// The font of the system's dialogs, drawn by the drawing layer's face table.
inline constexpr const char* kApplicationFace = "MS Sans Serif";
inline constexpr int kApplicationPointSize = 8;
// kApplicationFace mapped to an installed face (draw::MapFace), at kApplicationPointSize.
QFont ApplicationFont();

class Application : public CmdTarget {
 public:
  enum class OpenRequest { New, Open, RecentFile, Drop, Shell };

  // `appName` empty: the title is string AFX_IDS_APP_TITLE (or "TALVO").
  explicit Application(std::string appName = {});
  ~Application() override;
  static Application* Instance();

  int Run();
  virtual bool InitInstance() { return true; }
  virtual int ExitInstance() { return 0; }
  virtual bool OnIdle(long count);
  virtual bool PreTranslateMessage(Msg& msg);
  // Runs the idle rounds now (at most `maxRounds`), as the loop does when it runs dry.
  void RunIdle(int maxRounds = 8);

  const std::string& AppName() const { return m_appName; }
  QWidget* GetMainWnd() const { return m_mainWnd; }
  void SetMainWnd(QWidget* window);
  MainFrame* GetMainFrame() const;
  // The program's command-line words, the program name first.
  const std::vector<std::string>& Arguments() const { return m_arguments; }
  // Replaces the command-line words (the program name first), for a
  // program started from another one, and for tests.
  void SetArguments(std::vector<std::string> words) { m_arguments = std::move(words); }
  void ParseCommandLine(CommandLineInfo& info) const;
  // Opens the file of a FileOpen command, or runs File New; false when that failed.
  bool ProcessShellCommand(const CommandLineInfo& info);
  void EnableShellOpen() { m_shellOpen = true; }
  // A request from outside while the program runs (a dropped file, a shell
  // open): asks AllowOpen(how), then opens the file.
  Document* OpenFromOutside(const std::string& path, OpenRequest how);

  // Profile.
  void SetRegistryKey(const std::string& key);
  void LoadStdProfileSettings(int maxRecentFiles);
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& fallback = {}) const;
  int GetProfileInt(const std::string& section, const std::string& entry, int fallback) const;
  bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);
  bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
  RecentFileList* GetRecentFileList() const { return m_recent.get(); }
  void AddToRecentFileList(const std::string& path);

  // Templates and documents.
  DocTemplate* AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
  const std::vector<std::unique_ptr<DocTemplate>>& GetDocTemplates() const { return m_templates; }
  std::vector<Document*> GetOpenDocuments() const;
  // Brings an open document of `path` forward, or opens it with the first template.
  virtual Document* OpenDocumentFile(const std::string& path);
  virtual bool AllowOpen(OpenRequest) { return true; }
  // Closes every open document (asking to save modified ones); false when
  // the user cancelled.
  bool CloseAllDocuments(bool endSession);

  Document* GetCurrentDocument() const { return m_currentDocument; }
  void SetCurrentDocument(Document* doc) { m_currentDocument = doc; }
  // A document that goes clears itself as the current document.
  void DocumentGone(Document* doc);

  // Whether the system has a default printer (as the installed print
  // chooser answers, see PrintChooser.h).
  static bool HasDefaultPrinter();
  // Points `printer` at the default printer with the page set up by File
  // Print Setup (when it ran).
  void PreparePrinter(QPrinter& printer) const;
  // Whether an event loop runs inside the program's main loop now (a modal
  // dialog, a message box, a menu); while Run's loop is not running (tests,
  // start-up) any running event loop counts.  Objects whose deletion is
  // deferred wait until this is false: the code that opened the inner loop
  // may still hold them.
  static bool InModalLoop();

 protected:
  void OnFileNew();
  void OnFileOpen();
  virtual void OnOpenRecentFile(unsigned id);
  void OnAppExit();
  void OnFilePrintSetup();

 private:
  class EventHook;
  void ArmIdle();
  void IdleTick();

  std::string m_appName;
  std::string m_profileName;
  std::vector<std::string> m_arguments;
  QWidget* m_mainWnd = nullptr;
  std::vector<std::unique_ptr<DocTemplate>> m_templates;
  std::unique_ptr<RecentFileList> m_recent;
  Document* m_currentDocument = nullptr;
  bool m_shellOpen = false;
  std::unique_ptr<EventHook> m_hook;
  std::optional<QPageLayout> m_pageLayout;  // from File Print Setup
  long m_idleCount = 0;
  bool m_idleScheduled = false;
};

Application* AfxGetApp();
QWidget* AfxGetMainWnd();

// The text "Failed to create empty document.".
inline constexpr const char* kFailedToCreateDoc = "Failed to create empty document.";
// "Save changes to %s?".
inline constexpr const char* kAskToSave = "Save changes to %s?";
inline constexpr const char* kNoDefaultPrinter = "You have no default printer!";

}  // namespace ui
