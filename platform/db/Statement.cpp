/*
 * Owns a prepared SQLite statement with move-only semantics and turns SQLite failures into
 * dao::Exception values with DAO numbers and texts. SqliteError does all the translating: Exec,
 * the Statement constructor and Step all send their failures through it. It matches first on the
 * message text and only then on the result code. A Statement keeps its connection and SQL so that
 * a failed step can be translated with the statement's text. Bind maps variant types onto SQLite
 * values, and the Column readers read the current row after Step has returned true.
 */
#include "platform/db/Statement.h"

#include <cstring>
#include <utility>

#include <sqlite3.h>

#include "platform/db/JetErrors.h"
#include "platform/db/JetSql.h"
#include "platform/db/Quote.h"
#include "platform/db/Variant.h"

namespace dao {
namespace {

bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The name after "prefix" in an SQLite message, without a "main." qualifier.
std::string NameAfter(const std::string& message, std::string_view prefix) {
  // The message must begin with prefix; every caller checks this with StartsWith first.
  std::string name = message.substr(prefix.size());
  // For example, "main.T" gives "T", while a name in any other schema keeps its qualifier.
  if (StartsWith(name, "main.")) name.erase(0, 5);
  return name;
}

}  // namespace

Exception SqliteError(sqlite3* db, int rc, std::string_view sql) {
  // Without a connection, only SQLite's generic text for rc is available.
  const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // The extended code lets the constraint cases below tell unique, not-null and check failures
  // apart.
  const int extended = db ? sqlite3_extended_errcode(db) : rc;
  // The values a statement writes are checked on their way in, with
  // DAO's errors and texts (jet_store).
  for (const int number : {kErrConversion, kErrNumericOverflow, kErrFieldTooSmall})
    if (message == ErrorText(number)) return Error(number);
  // A date column's text that is no date (jet_date) names its column.
  if (StartsWith(message, ErrorText(kErrConversion))) return Exception(kErrConversion, message);
  // SQLite's own limits on the depth of a statement.
  if (message == "parser stack overflow" || StartsWith(message, "Expression tree is too large"))
    return Exception(jet::kErrQueryTooComplex, "Query is too complex.");
  if (StartsWith(message, "no such table: ")) return Error(kErrTableNotFound, NameAfter(message, "no such table: "));
  if (StartsWith(message, "no such column: ")) {
    int expected = 1;
    // The count of names the statement cannot resolve becomes the expected parameter count. It is
    // at least 1, and it is 1 when there is no connection or SQL.
    if (db && !sql.empty()) expected = std::max(1, jet::CountUnresolvedNames(db, sql));
    return Error(kErrTooFewParameters, std::to_string(expected));
  }
  if (StartsWith(message, "no such function: "))
    return Error(kErrUndefinedFunction, NameAfter(message, "no such function: "));
  // For example, "table T already exists" gives "T" from offset 6 up to the suffix.
  if (StartsWith(message, "table ") && message.find(" already exists") != std::string::npos)
    return Error(kErrTableExists, message.substr(6, message.find(" already exists") - 6));
  if ((StartsWith(message, "view ") || StartsWith(message, "trigger ")) &&
      message.find(" already exists") != std::string::npos) {
    // The name starts after the first space, so "view V already exists" gives "V".
    const auto begin = message.find(' ') + 1;
    return Error(kErrObjectExists, message.substr(begin, message.find(" already exists") - begin));
  }
  if (StartsWith(message, "index ") && message.find(" already exists") != std::string::npos) {
    const std::string stored = message.substr(6, message.find(" already exists") - 6);
    const auto dot = stored.find('.');
    // A name with a dot is split at its first dot, so "T.I" gives "T" and "I" for kErrIndexExists.
    // A name without a dot is reported as an existing object.
    if (dot != std::string::npos) return Error(kErrIndexExists, stored.substr(0, dot), stored.substr(dot + 1));
    return Error(kErrObjectExists, stored);
  }
  if (message.find("syntax error") != std::string::npos || StartsWith(message, "incomplete input") ||
      StartsWith(message, "unrecognized token")) {
    // The statement, or the message when there is no SQL, fills DAO's syntax text, and SQLite's
    // own message follows in parentheses.
    return Exception(kErrSyntax, ErrorText(kErrSyntax, sql.empty() ? message : sql) + " (" + message + ")");
  }
  // Masking the low 8 bits reduces an extended code to its primary code, so, for example, every
  // busy variant reaches SQLITE_BUSY.
  switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
      if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY ||
          extended == SQLITE_CONSTRAINT_ROWID)
        return Error(kErrDuplicateKey);
      // "NOT NULL constraint failed: T.c" yields "T.c".
      if (extended == SQLITE_CONSTRAINT_NOTNULL) return Error(kErrRequired, NameAfter(message, "NOT NULL constraint failed: "));
      if (extended == SQLITE_CONSTRAINT_CHECK && message.find("TALVO_AZL_") != std::string::npos)
        return Error(kErrZeroLength, message.substr(message.find("TALVO_AZL_") + 10));
      // Any other constraint failure keeps SQLite's own text.
      return Exception(kErrGeneric, message);
    case SQLITE_BUSY: return Error(kErrLocked);
    case SQLITE_LOCKED: {
      const auto colon = message.find(": ");
      // The table name is whatever follows the first ": ", or empty when there is none.
      return Error(kErrTableInUse, colon == std::string::npos ? std::string() : message.substr(colon + 2));
    }
    case SQLITE_READONLY: return Error(kErrReadOnly);
    case SQLITE_FULL: return Error(kErrDiskFull);
    case SQLITE_IOERR: return Error(kErrDiskError);
    // The main database's file name is reported when a connection exists.
    case SQLITE_CORRUPT: case SQLITE_NOTADB: return Error(kErrCannotOpen, db ? sqlite3_db_filename(db, "main") : "");
    default: return Exception(kErrGeneric, message);
  }
}

void Exec(sqlite3* db, const std::string& sql) {
  // sqlite3_exec runs the statements in order and stops at the first failure; the whole text goes
  // to SqliteError.
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw SqliteError(db, rc, sql);
}

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db), m_sql(sql) {
  // Passing the byte length means the view need not end in NUL. Only the first statement is
  // prepared, and any text after it is ignored.
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
  if (rc != SQLITE_OK) {
    // The message is captured before finalizing, since sqlite3_errmsg reports the connection's
    // most recent result.
    Exception e = SqliteError(db, rc, sql);
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    throw e;
  }
  if (!m_stmt) throw Error(kErrInvalidArgument);  // only white space or comments
}

Statement::~Statement() { Finalize(); }

// The moved-from object holds nulls, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_sql(std::move(other.m_sql)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  // Without this guard, a self-move would finalize the handle it is about to keep.
  if (this != &other) {
    Finalize();
    m_db = std::exchange(other.m_db, nullptr);
    m_stmt = std::exchange(other.m_stmt, nullptr);
    m_sql = std::move(other.m_sql);
  }
  return *this;
}

void Statement::Finalize() {
  if (m_stmt) sqlite3_finalize(m_stmt);
  // Clearing the pointer makes a repeated Finalize and the destructor no-ops, and makes operator
  // bool false.
  m_stmt = nullptr;
}

bool Statement::Step() {
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The failure is translated first; the reset then leaves the statement ready to run again.
  Exception e = SqliteError(m_db, rc, m_sql);
  sqlite3_reset(m_stmt);
  throw e;
}

void Statement::Reset() {
  sqlite3_reset(m_stmt);
  // Every parameter goes back to NULL, so the next run starts from no bound values.
  sqlite3_clear_bindings(m_stmt);
}

void Statement::BindNull(int i) { sqlite3_bind_null(m_stmt, i); }
void Statement::BindInt(int i, std::int64_t v) { sqlite3_bind_int64(m_stmt, i, v); }
void Statement::BindDouble(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
void Statement::BindText(int i, std::string_view t) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer need not outlive the
  // call.
  sqlite3_bind_text(m_stmt, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}
void Statement::BindBlob(int i, const void* data, int size) {
  // A zero-size blob is given a non-null pointer so it binds as an empty blob; SQLite binds NULL
  // for a null pointer.
  sqlite3_bind_blob(m_stmt, i, size ? data : "", size, SQLITE_TRANSIENT);
}

void Statement::Bind(int i, const Variant& v) {
  switch (v.GetType()) {
    case Variant::vtEmpty: case Variant::vtNull: BindNull(i); break;
    case Variant::vtBoolean: case Variant::vtByte: case Variant::vtInteger: case Variant::vtLong:
      // Integer kinds pass through GetNumber and are truncated to 64 bits.
      BindInt(i, static_cast<std::int64_t>(v.GetNumber()));
      break;
    case Variant::vtString: BindText(i, v.GetString()); break;
    case Variant::vtBinary: BindBlob(i, v.GetBytes().data(), static_cast<int>(v.GetBytes().size())); break;
    // Every other type is bound as a double, dates among them.
    default: BindDouble(i, v.GetNumber()); break;
  }
}

std::int64_t Statement::ColumnInt(int i) const { return sqlite3_column_int64(m_stmt, i); }
double Statement::ColumnDouble(int i) const { return sqlite3_column_double(m_stmt, i); }
std::string Statement::ColumnText(int i) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
  // SQL NULL has no text and reads as ""; ColumnIsNull tells it apart from an empty string.
  return text ? std::string(text, sqlite3_column_bytes(m_stmt, i)) : std::string();
}
bool Statement::ColumnIsNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }

}  // namespace dao
