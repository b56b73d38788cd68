/*
 * Gives each test an application with a main frame. The application name gets the current suite
 * and test appended, and the factory's application (or a plain Application) is initialised. When
 * that application made no main frame, the fixture builds its own from the module defined here.
 * The destructor tears everything down and restores the saved name.
 */
#include "platform/ui/testing/AppFixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/ui/CommandIds.h"
#include "platform/ui/Document.h"
#include "platform/ui/Resources.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/WindowTesting.h"

namespace uitest {

namespace {

const ui::ResourceModule& FixtureModule() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "ui_testing";
    m.strings = {{kFrameResource, "Test Frame"}};
    m.menus[kFrameResource] = {ui::MenuItem::Popup(
        "&File", {ui::MenuItem::Command("&New\tCtrl+N", ui::ID_FILE_NEW),
                  ui::MenuItem::Command("&Open...\tCtrl+O", ui::ID_FILE_OPEN), ui::MenuItem::Separator(),
                  ui::MenuItem::Command("E&xit", ui::ID_APP_EXIT)})};
    return m;
  }();
  return module;
}

// A namespace-scope object built during static initialisation, so it exists before any fixture
// loads kFrameResource.
const ui::ResourceRegistration g_registration(FixtureModule());

}  // namespace

AppFixture::AppFixture(const AppFactory& make) : m_savedName(QCoreApplication::applicationName()) {
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
    QCoreApplication::setApplicationName(m_savedName + "-" + test->test_suite_name() + "." + test->name());
  m_app = make ? make() : std::make_unique<ui::Application>("Test");
  m_started = m_app->InitInstance();
  // Only a started application without a main frame gets the fixture's own frame, with a status
  // bar and a fixed 1000 by 800 size.
  if (m_started && !m_app->GetMainFrame()) {
    m_ownFrame = std::make_unique<ui::MainFrame>();
    m_started = m_ownFrame->LoadFrame(kFrameResource);
    m_ownFrame->CreateStatusBar(
        {ui::ID_SEPARATOR, ui::ID_INDICATOR_CAPS, ui::ID_INDICATOR_NUM, ui::ID_INDICATOR_SCRL});
    m_app->SetMainWnd(m_ownFrame.get());
    m_ownFrame->resize(1000, 800);
    m_ownFrame->show();
  }
  // Also false when InitInstance succeeded but no main frame exists at the end.
  m_started = m_started && m_app->GetMainFrame();
}

AppFixture::~AppFixture() {
  CloseAllModals();
  // Documents are closed while their frames still exist, and the fixture's own frame is destroyed
  // before ExitInstance and before the application.
  for (ui::Document* doc : m_app->GetOpenDocuments()) doc->OnCloseDocument();
  FlushDeletes();
  m_ownFrame.reset();
  m_app->ExitInstance();
  m_app.reset();
  FlushDeletes();
  QCoreApplication::setApplicationName(m_savedName);
}

}  // namespace uitest
