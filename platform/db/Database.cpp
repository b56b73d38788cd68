#include "platform/db/Database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

#include <QCoreApplication>
#include <QTimer>
#include <sqlite3.h>
#include <strings.h>

#include "platform/db/Connect.h"
#include "platform/db/Exception.h"
#include "platform/db/JetSql.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlScan.h"
#include "platform/db/Statement.h"
#include "platform/sys/Prompter.h"

namespace dao {
namespace {

constexpr int kApplicationId = 0x54414C56;  // "TALV": written into every database the layer creates

bool FileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

// Reports a failure that has no caller to go to (a deferred commit).
void Report(const Exception& e) { sys::MessageBox(e.text(), sys::MB_ICONSTOP); }

}  // namespace

Database::Database() : m_alive(std::make_shared<bool>(true)) {}

Database::~Database() {
  try {
    Close();
  } catch (const Exception& e) {
    Report(e);
  }
  m_alive.reset();
}

void Database::CheckOpen() const {
  if (!m_db) throw Error(kErrObjectInvalid);
}

std::string Database::GetConnect() const { return WithoutPassword(m_connect); }

void Database::SetBusyTimeout(int milliseconds) {
  m_busyTimeout = milliseconds;
  if (m_db) sqlite3_busy_timeout(m_db, milliseconds);
}

void Database::Idle() {
  CheckOpen();
  CommitImplicit();
}

void Database::RollbackIdle() {
  CheckOpen();
  if (!m_implicit) return;
  m_implicit = false;
  if (!sqlite3_get_autocommit(m_db)) Exec(m_db, "ROLLBACK");
}

void Database::CheckWritable() {
  CheckOpen();
  if (m_readOnly) throw Error(kErrReadOnly);
  CommitImplicit();
  const bool outermost = m_transactionLevel == 0;
  Exec(m_db, "SAVEPOINT talvo_write_probe");
  // Writing the header's user version back takes the write lock as any
  // write does; the outermost probe ends with ROLLBACK, which needs none.
  const char* undo = outermost ? "ROLLBACK" : "ROLLBACK TO talvo_write_probe; RELEASE talvo_write_probe";
  try {
    Statement version(m_db, "PRAGMA main.user_version");
    const std::int64_t value = version.Step() ? sqlite3_column_int64(version.get(), 0) : 0;
    version.Finalize();
    Exec(m_db, "PRAGMA main.user_version = " + std::to_string(value));
  } catch (...) {
    Exec(m_db, undo);
    throw;
  }
  Exec(m_db, undo);
}

std::int64_t Database::GetDataVersion() {
  CheckOpen();
  Statement version(m_db, "PRAGMA main.data_version");
  return version.Step() ? sqlite3_column_int64(version.get(), 0) : 0;
}

void Database::Open(const std::string& path, bool exclusive, bool readOnly, const std::string& connect) {
  Close();
  const ConnectText parsed = ParseConnect(connect);
  CheckLinkableType(parsed.type);
  if (path.empty()) throw Error(kErrInvalidPath, path);
  if (!FileExists(path)) throw Error(kErrFileNotFound, path);
  CheckDatabaseFile(path);
  OpenFile(path, exclusive, readOnly, false);
  m_connect = connect;
}

void Database::Create(const std::string& path) {
  Close();
  if (path.empty()) throw Error(kErrInvalidPath, path);
  if (FileExists(path)) throw Error(kErrDatabaseExists);
  OpenFile(path, false, false, true);
}

void Database::OpenFile(const std::string& path, bool exclusive, bool readOnly, bool create) {
  // A connection is used by one thread: no mutex per call.
  const int flags = SQLITE_OPEN_NOMUTEX |
                    (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    if (create) throw Error(kErrInvalidPath, path);
    throw Error(kErrNoPermission, path);
  }
  auto fail = [&](const Exception& e) {
    sqlite3_close_v2(db);
    throw e;
  };
  if (!readOnly && sqlite3_db_readonly(db, "main") == 1) fail(Error(kErrNoPermission, path));
  sqlite3_busy_timeout(db, m_busyTimeout);
  sqlite3_extended_result_codes(db, 1);
  // Reading the schema proves the file is a database and not locked.
  const int check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (check == SQLITE_NOTADB) fail(Error(kErrUnrecognizedFormat, path));
  if ((check & 0xff) == SQLITE_BUSY || (check & 0xff) == SQLITE_LOCKED) fail(Error(kErrFileInUse, path));
  if (check != SQLITE_OK) fail(SqliteError(db, check));
  if (create) {
    const int written = sqlite3_exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str(),
                                     nullptr, nullptr, nullptr);
    if (written != SQLITE_OK) fail(SqliteError(db, written));
  }
  if (exclusive) {
    // Holding the lock from now on keeps every other connection out.
    const int locked = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr,
                                    nullptr, nullptr);
    if (locked != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      fail((locked & 0xff) == SQLITE_BUSY ? Error(kErrFileInUse, path) : SqliteError(db, locked));
    }
  }
  try {
    jet::RegisterFunctions(db);
  } catch (const Exception& e) {
    fail(e);
  }
  // Every end of a transaction, however it was ended, is counted.
  const auto ended = [](void* self) {
    ++static_cast<Database*>(self)->m_transactionEnds;
    return 0;
  };
  sqlite3_commit_hook(db, ended, this);
  sqlite3_rollback_hook(db, [](void* self) { ++static_cast<Database*>(self)->m_transactionEnds; }, this);
  m_db = db;
  m_path = path;
  m_readOnly = readOnly;
  m_exclusive = exclusive;
  m_connect.clear();
  AttachLinks();
  PrepareQueries();
}

void Database::Close() {
  if (!m_db) return;
  std::optional<Exception> failure;
  try {
    CommitImplicit();
  } catch (const Exception& e) {
    failure = e;
  }
  const std::set<Recordset*> open = m_recordsets;
  m_recordsets.clear();
  for (Recordset* rs : open) rs->Invalidate();
  if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(m_db);
  m_db = nullptr;
  m_implicit = false;
  m_transactionLevel = 0;
  m_links.clear();
  m_attached.clear();
  if (failure) throw *failure;
}

void Database::Unregister(Recordset* rs, bool wrote) {
  m_recordsets.erase(rs);
  if ((wrote || m_recordsets.empty()) && m_implicit) {
    try {
      CommitImplicit();
    } catch (const Exception& e) {
      Report(e);
    }
  }
}

void Database::CheckNotInUse(std::string_view table) const {
  for (const Recordset* rs : m_recordsets)
    if (rs->UsesTable(table)) throw Error(kErrTableInUse, table);
}

void Database::BeginImplicitWrite() {
  CheckOpen();
  if (m_readOnly) throw Error(kErrReadOnly);
  if (m_implicit || m_transactionLevel > 0) return;
  Exec(m_db, "BEGIN");
  m_implicit = true;
  if (QCoreApplication::instance()) {
    // Commit when the program goes back to its event loop: a long pass of
    // writes is one transaction, and nothing waits long uncommitted.
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
      if (alive.expired()) return;
      try {
        CommitImplicit();
      } catch (const Exception& e) {
        Report(e);
      }
    });
  }
}

void Database::CommitImplicit() {
  if (!m_implicit || !m_db) return;
  if (sqlite3_get_autocommit(m_db)) {
    m_implicit = false;
    return;
  }
  Exec(m_db, "COMMIT");
  m_implicit = false;
}

void Database::Execute(std::string_view jetSql, int /*options: errors always roll back and throw*/) {
  CheckOpen();
  CommitImplicit();
  const std::vector<std::string> statements = jet::TranslateStatement(m_db, jetSql);
  if (statements.empty()) throw Error(kErrInvalidStatement);
  Exec(m_db, "SAVEPOINT talvo_execute");
  long changes = 0;
  try {
    for (const std::string& sql : statements) {
      Statement stmt(m_db, sql);
      if (sqlite3_column_count(stmt.get()) > 0 && sqlite3_stmt_readonly(stmt.get()))
        throw Error(kErrCannotExecuteSelect);
      while (stmt.Step()) {
      }
      // SQLite keeps the count of the last statement that changed rows:
      // a definition (or the table of a make-table) changed none.
      const std::string first = SqlScan(sql).FirstWord();
      if (first != "CREATE" && first != "DROP" && first != "ALTER") changes += sqlite3_changes(m_db);
    }
  } catch (...) {
    sqlite3_exec(m_db, "ROLLBACK TO talvo_execute; RELEASE talvo_execute", nullptr, nullptr, nullptr);
    throw;
  }
  Exec(m_db, "RELEASE talvo_execute");
  m_recordsAffected = changes;
}

void Database::BeginTrans() {
  CheckOpen();
  CommitImplicit();
  Exec(m_db, "SAVEPOINT talvo_transaction_" + std::to_string(m_transactionLevel + 1));
  ++m_transactionLevel;
}

void Database::CommitTrans() {
  CheckOpen();
  if (m_transactionLevel == 0) throw Error(kErrNoTransaction);
  Exec(m_db, "RELEASE talvo_transaction_" + std::to_string(m_transactionLevel));
  --m_transactionLevel;
}

void Database::Rollback() {
  CheckOpen();
  if (m_transactionLevel == 0) throw Error(kErrNoTransaction);
  const std::string name = "talvo_transaction_" + std::to_string(m_transactionLevel);
  // The outermost transaction ends with ROLLBACK, which needs no lock: a
  // RELEASE after ROLLBACK TO is a commit, which a reading connection
  // refuses just as it refused the commit that failed.
  Exec(m_db, m_transactionLevel == 1 ? std::string("ROLLBACK") : "ROLLBACK TO " + name + "; RELEASE " + name);
  --m_transactionLevel;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const std::string& source, int type, int options) {
  CheckOpen();
  auto rs = std::make_unique<Recordset>(*this);
  rs->Open(type, source, options);
  return rs;
}

}  // namespace dao
