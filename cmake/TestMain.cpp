// Entry point of every test executable.  It first moves every per-user
// location into the build tree (so no test writes to the real home), then
// keeps a QApplication (offscreen) for the whole run, so widget, painter
// and settings code can be tested next to plain logic.  Built with
// TALVO_TEST_PROGRAM_APPLICATION it keeps the programs' own Qt application
// object instead, whose event dispatch is the programs' last guard.
#include <cstdlib>
#include <string>

#include <QApplication>
#include <gtest/gtest.h>

#include "TalvoTestPaths.h"

#ifdef TALVO_TEST_PROGRAM_APPLICATION
#include "platform/ui/GuardedApplication.h"
using TestApplication = ui::GuardedApplication;
#else
using TestApplication = QApplication;
#endif

namespace {

void IsolateFromTheUsersHome() {
  const std::string home = TALVO_TEST_HOME;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  setenv("TMPDIR", (home + "/tmp").c_str(), 1);
  setenv("TALVO_SOURCE_DIR", TALVO_SOURCE_DIR, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

}  // namespace

int main(int argc, char** argv) {
  IsolateFromTheUsersHome();
  ::testing::InitGoogleTest(&argc, argv);
  QApplication::setOrganizationName("TALVO Software");
  QApplication::setApplicationName("TALVO-tests");
  TestApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
