#pragma once
// Helpers of the framework's tests: the sample application started
// without its event loop, modal dialogs driven from a timer, and the
// deletion of windows that went.

#include <functional>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "SampleApp.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MainFrame.h"

namespace sample {

// Deletes the objects whose deletion was deferred (destroyed frames, ...).
inline void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Runs `act` on the modal dialog that the next call shows.
inline void WhenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) act(modal);
  });
}

// The sample application after InitInstance, with one new document open.
// Each test keeps its own profile: ctest runs the tests side by side.
struct Started {
  Started() : savedName(QCoreApplication::applicationName()) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QCoreApplication::setApplicationName(savedName + "-" + test->test_suite_name() + "." + test->name());
    app = std::make_unique<SampleApp>();
    started = app->InitInstance();
    if (started) app->Frame()->SendCommand(ui::ID_FILE_NEW);
  }
  ~Started() {
    app.reset();
    FlushDeletes();
    QCoreApplication::setApplicationName(savedName);
  }
  ui::MainFrame& frame() const { return *app->Frame(); }
  QString savedName;
  std::unique_ptr<SampleApp> app;
  bool started = false;
};

}  // namespace sample
