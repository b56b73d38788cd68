#pragma once
// The application object of the program.  Start-up registers the one
// document template (the database tree window in the modelling mode),
// makes the main frame, shows the splash picture when at most one argument
// is given, opens the database named on the command line (a failure ends
// the program) and shows the main frame; in the decision mode two or more
// arguments after the program name run the command-line decisions and end
// the program without showing a window.
//
// One database at a time: New, Open, a recent file, a dropped file and a
// shell request first ask to close the open database.  New and Open are
// disabled while the current model keeps an open modeless tool dialog,
// and "TALVO DIALOG ACTIVE" gives that dialog the focus back.
//
// The splash goes at the first key or mouse button, or at the first idle
// time 2500 ms after it was shown, when its fading copy takes its place.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QPointer>

#include "app/shell/CSplashDialog.h"
#include "platform/ui/Application.h"

class CMainFrame;
class CTLDataDoc;

class CTALVODataApp : public ui::Application {
 public:
  static constexpr std::uint32_t kSplashMs = 2500;
  static constexpr int kRecentFiles = 16;
  // The script the decision mode's "-s" runs.
  static constexpr const char* kConnectScript = "ModelDBAttachScript";

  // The questions of the one-database rule.
  static constexpr const char* kAskBeforeNew =
      "Currently there is an opened database.\nClick OK to close the opened database and create a new "
      "database.\nClick CANCEL otherwise";
  static constexpr const char* kAskBeforeOpen =
      "Currently there is an opened database.\nClick OK to close the opened database and selecting a "
      "database.\nClick CANCEL otherwise";
  static constexpr const char* kAskBeforeRecent =
      "Currently there is an opened database.\nClick OK to close the opened database and open the selected "
      "database.\nClick CANCEL otherwise";
  static constexpr const char* kRecentFileGone = "The file '%s' does not exist,\nitem will be removed from MRU list.";

  CTALVODataApp();
  ~CTALVODataApp() override;

  bool InitInstance() override;
  int ExitInstance() override;
  bool OnIdle(long count) override;
  bool PreTranslateMessage(ui::Msg& msg) override;
  bool AllowOpen(OpenRequest how) override;

  // The milliseconds clock of the splash timing (a test may give its own).
  void SetClock(std::function<std::uint32_t()> clock) { m_clock = std::move(clock); }
  // The splash dialog while it is up, else null.
  CSplashDialog* GetSplash() const { return m_pSplash.data(); }
  CMainFrame* GetFrame() const { return m_frame.get(); }

 protected:
  void OnOpenRecentFile(unsigned id) override;

 private:
  void OnAppAbout();
  void ShowSplash();
  // Closes the splash; with `fade`, its fading copy takes its place.
  void CloseSplash(bool fade);
  // The decision mode's command line after the database; false: the program ends.
  void RunCommandLine(const std::vector<std::string>& words);
  bool NewOpenAllowed() const;

  std::unique_ptr<CMainFrame> m_frame;
  QPointer<CSplashDialog> m_pSplash;
  std::uint32_t m_splashStart = 0;
  std::function<std::uint32_t()> m_clock;
  int m_exitCode = 0;
};
