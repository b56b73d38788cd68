#pragma once
// Helpers of the framework's tests: the sample application started
// without its event loop, over the shared window-test support.

#include <memory>

#include "SampleApp.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/TestDocument.h"
#include "platform/ui/testing/WindowTesting.h"

namespace sample {

using uitest::FlushDeletes;

// The sample application after InitInstance, with one new document open.
struct Started {
  Started() : fixture(uitest::AppFixture::Of<SampleApp>()), app(&fixture.AppAs<SampleApp>()), started(fixture.Started()) {
    if (started) frame().SendCommand(ui::ID_FILE_NEW);
  }
  ui::MainFrame& frame() const { return fixture.Frame(); }
  uitest::AppFixture fixture;
  SampleApp* app;
  bool started;
};

}  // namespace sample
