#include "DataTestSupport.h"

#include <filesystem>

#include "corelib/data/PostToFirstView.h"
#include "corelib/data/RegisteredMessages.h"
#include "platform/db/Statement.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/ProgramDir.h"
#include "platform/sys/TempFiles.h"

namespace data_testing {

namespace {

std::string g_statusText;

void RecordStatusText(const std::string& text) { g_statusText = text; }

}  // namespace

std::string NewPath(const std::string& extension) {
  static int counter = 0;
  return sys::TempFolder() + "/data" + std::to_string(++counter) + extension;
}

std::string NewTemplateCopy(const std::string& templateName) {
  const std::string path = NewPath();
  std::filesystem::copy_file(sys::ProgramDirectory() + "/" + templateName, path);
  return path;
}

TestDataBase::TestDataBase(const std::string& path) {
  m_DBPath = path;
  m_daoDB.Open(path, false, false, "");
}

void Exec(TLDataBase0& db, const std::string& sql) { dao::Exec(db.GetDaoDatabase()->GetHandle(), sql); }

FirstViewSpy::FirstViewSpy() {
  sys::MessageBus::Instance().DrainPosted();
  SetFirstView(this);
  for (const unsigned id : {UpdateTablesMessage(), UpdateQueriesMessage(), UpdateProgramsMessage()})
    sys::MessageBus::Instance().Subscribe(this, id, [this](const sys::Message& m) {
      ++m_received[m.id];
      return 1;
    });
  g_statusText.clear();
  SetStatusTextHandler(&RecordStatusText);
}

FirstViewSpy::~FirstViewSpy() {
  SetStatusTextHandler(nullptr);
  SetFirstView(nullptr);
  sys::MessageBus::Instance().UnsubscribeAll(this);
}

int FirstViewSpy::Tables() {
  sys::MessageBus::Instance().DrainPosted();
  return m_received[UpdateTablesMessage()];
}

int FirstViewSpy::Queries() {
  sys::MessageBus::Instance().DrainPosted();
  return m_received[UpdateQueriesMessage()];
}

int FirstViewSpy::Programs() {
  sys::MessageBus::Instance().DrainPosted();
  return m_received[UpdateProgramsMessage()];
}

std::string FirstViewSpy::StatusText() { return g_statusText; }

}  // namespace data_testing
