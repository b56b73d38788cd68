#pragma once
// An application object with its main frame, as a test needs it: made
// without entering the event loop, the frame shown (offscreen) with an MDI
// area, a menu and a status bar with the standard indicators.  A test may
// hand in its own application: when its InitInstance makes the main frame
// (and registers its templates), that frame is used; otherwise the fixture
// makes a plain one.  Each test keeps its own profile, because ctest runs
// the tests of one executable side by side.
//
// Going, the fixture ends every modal window left open (a test that failed
// inside a dialog), closes the documents, deletes the frame and the
// application and flushes the deferred deletions, so the next test starts
// clean.

#include <functional>
#include <memory>

#include <QString>

#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

namespace uitest {

// The menu and title resource of the plain main frame.
inline constexpr unsigned kFrameResource = 0xEF00;

class AppFixture {
 public:
  using AppFactory = std::function<std::unique_ptr<ui::Application>()>;
  // The application of class A.
  template <class A>
  static AppFactory Of() {
    return [] { return std::unique_ptr<ui::Application>(std::make_unique<A>()); };
  }

  // Makes the application (`make` empty: a plain ui::Application) once the
  // test's profile is set, and runs its InitInstance.
  explicit AppFixture(const AppFactory& make = {});
  ~AppFixture();
  AppFixture(const AppFixture&) = delete;
  AppFixture& operator=(const AppFixture&) = delete;

  // Whether InitInstance succeeded and a main frame exists.
  bool Started() const { return m_started; }
  ui::Application& App() const { return *m_app; }
  template <class A>
  A& AppAs() const {
    return dynamic_cast<A&>(*m_app);
  }
  ui::MainFrame& Frame() const { return *m_app->GetMainFrame(); }

 private:
  QString m_savedName;
  std::unique_ptr<ui::Application> m_app;
  std::unique_ptr<ui::MainFrame> m_ownFrame;  // the plain frame, when the fixture made it
  bool m_started = false;
};

}  // namespace uitest
