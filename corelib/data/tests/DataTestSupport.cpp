/*
 * Helpers for the data tests: numbered paths in the temporary folder, copies of a template
 * database, a facade opened on a file, an SQL runner, and FirstViewSpy, which builds a minimal
 * application whose one view counts the table, query and program update messages it receives.
 * Counts are read only after events posted to the view have been delivered, so posted messages are
 * counted too.
 */
#include "DataTestSupport.h"

#include <filesystem>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "corelib/data/RegisteredMessages.h"
#include "platform/db/Statement.h"
#include "platform/sys/ProgramDir.h"
#include "platform/sys/TempFiles.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"

namespace data_testing {

std::string NewPath(const std::string& extension) {
  // The static counter gives each call in one test run a new name, e.g. data1 and then data2 in
  // the temporary folder.
  static int counter = 0;
  return sys::TempFolder() + "/data" + std::to_string(++counter) + extension;
}

std::string NewTemplateCopy(const std::string& templateName) {
  const std::string path = NewPath();
  // std::filesystem::copy_file reports an existing destination by throwing.
  std::filesystem::copy_file(sys::ProgramDirectory() + "/" + templateName, path);
  return path;
}

TestDataBase::TestDataBase(const std::string& path) {
  m_DBPath = path;
  m_daoDB.Open(path, false, false, "");
}

void Exec(TLDataBase0& db, const std::string& sql) { dao::Exec(db.GetDaoDatabase()->GetHandle(), sql); }

class FirstViewSpy::CountingView : public ui::View {
 public:
  CountingView() {
    for (const unsigned id : {UpdateTablesMessage(), UpdateQueriesMessage(), UpdateProgramsMessage()})
      OnMessage(id, [this](const sys::Message& m) {
        EXPECT_EQ(m.wParam, 0);
        EXPECT_EQ(m.lParam, 0);
        ++received[m.id];
        return 1;
      });
  }
  std::map<unsigned, int> received;
};

namespace {

class SpyDocument : public ui::Document {};

}  // namespace

// The main frame with its status bar becomes the main window before the document template is
// added; the spy's own view is then attached to a new document of that template.
FirstViewSpy::FirstViewSpy() : m_app(std::make_unique<ui::Application>("TALVO")) {
  m_frame = std::make_unique<ui::MainFrame>();
  m_app->SetMainWnd(m_frame.get());
  m_frame->CreateStatusBar({ui::ID_SEPARATOR});
  m_frame->resize(1000, 800);
  m_frame->show();
  ui::DocTemplate* docTemplate =
      m_app->AddDocTemplate(ui::DocTemplate::Make<SpyDocument, ui::ChildFrame, CountingView>(129));
  m_view = std::make_unique<CountingView>();
  docTemplate->CreateNewDocument()->AddView(m_view.get());
}

// Teardown order: the view first, then the main window is unset before the frame is destroyed,
// then the application, and finally pending deferred deletions are run.
FirstViewSpy::~FirstViewSpy() {
  m_view.reset();
  m_app->SetMainWnd(nullptr);
  m_frame.reset();
  m_app.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int FirstViewSpy::Received(unsigned message) {
  // Delivers events posted to the view before the count is read.
  QCoreApplication::sendPostedEvents(m_view.get());
  return m_view->received[message];
}

int FirstViewSpy::Tables() { return Received(UpdateTablesMessage()); }

int FirstViewSpy::Queries() { return Received(UpdateQueriesMessage()); }

int FirstViewSpy::Programs() { return Received(UpdateProgramsMessage()); }

// Text of pane 0 of the main frame's status bar.
std::string FirstViewSpy::StatusText() const { return m_frame->GetStatusBar()->GetPaneText(0); }

}  // namespace data_testing
