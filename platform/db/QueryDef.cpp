/*
 * Holds one Jet statement for a Database, either temporary or stored by name, and checks, stores,
 * runs or opens it. Check tests each statement by translating it into SQLite statements and
 * preparing each one. Names that resolve to nothing pass the check, so they fail only when the
 * statement runs. Field information comes from a snapshot Recordset that runs the query, or from
 * jet::DescribeSelect, which does not. Every method except Create and Open first needs an open
 * definition (CheckOpen).
 */
#include "platform/db/QueryDef.h"

#include <sqlite3.h>

#include "platform/db/Exception.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlScan.h"
#include "platform/db/Statement.h"

namespace dao {
namespace {

// Errors that say a name resolves to nothing now: the statement is read
// well and fails only when it runs.
bool IsResolutionError(int number) {
  // Each of these numbers means the text itself was read, but a table, parameter, function or
  // other name in it was not found.
  return number == kErrTableNotFound || number == kErrTooFewParameters || number == kErrUndefinedFunction ||
         number == kErrUnknownName || number == kErrItemNotFound || number == kErrObjectNotFound;
}

}  // namespace

QueryDef::QueryDef(Database& db) : m_db(&db) {}

void QueryDef::CheckOpen() const {
  if (!m_open) throw Error(kErrObjectInvalid);
  m_db->CheckOpen();
}

void QueryDef::Check(const std::string& sql) {
  // An empty statement is not checked, so Create with no SQL succeeds.
  if (sql.empty()) return;
  sqlite3* db = m_db->GetHandle();
  try {
    for (const std::string& statement : jet::TranslateStatement(db, sql)) {
      sqlite3_stmt* stmt = nullptr;
      const int rc = sqlite3_prepare_v2(db, statement.c_str(), -1, &stmt, nullptr);
      // Each prepared statement serves only as a test and is finalized at once, also when prepare
      // failed.
      sqlite3_finalize(stmt);
      if (rc != SQLITE_OK) throw SqliteError(db, rc, statement);
    }
  } catch (const Exception& e) {
    // Any other error, such as a syntax error, reaches the caller.
    if (!IsResolutionError(e.number())) throw;
  }
}

void QueryDef::Create(const std::string& name, const std::string& sql) {
  m_db->CheckOpen();
  // Check runs before any member changes, so a rejected statement leaves the definition as it was.
  Check(sql);
  m_open = true;
  m_stored = false;
  m_name = name;
  m_sql = sql;
}

void QueryDef::Open(const std::string& name) {
  const QueryDefInfo info = m_db->GetQueryDefInfo(name);
  m_open = true;
  m_stored = true;
  m_name = info.name;
  m_sql = info.sql;
}

void QueryDef::Append() {
  CheckOpen();
  // A stored definition is in the database already, and a temporary one has no name to store it
  // under.
  if (m_stored || m_name.empty()) throw Error(kErrInvalidOperation);
  if (m_db->FindQuery(m_name, nullptr, nullptr)) throw Error(kErrObjectExists, m_name);
  m_db->StoreQuery(m_name, m_sql);
  m_stored = true;
}

void QueryDef::Close() {
  m_open = false;
  m_stored = false;
}

void QueryDef::SetSQL(const std::string& sql) {
  CheckOpen();
  Check(sql);
  // The stored copy is written before m_sql changes, so a failure to store leaves m_sql as it was.
  if (m_stored) m_db->StoreQuery(m_name, sql);
  m_sql = sql;
}

bool QueryDef::ReturnsRecords() const {
  const std::string first = SqlScan(m_sql).FirstWord();
  // Decided by the first word alone: a statement starting with any other word counts as an action
  // query and opens no recordset here.
  return first == "SELECT" || first == "TRANSFORM" || first == "PARAMETERS" || first == "WITH";
}

void QueryDef::Execute(int options) {
  CheckOpen();
  m_db->Execute(m_sql, options);
  // The count is read from the Database right after the run, so it belongs to this statement.
  m_recordsAffected = m_db->GetRecordsAffected();
}

std::unique_ptr<Recordset> QueryDef::OpenRecordset(int type, int options) {
  CheckOpen();
  auto rs = std::make_unique<Recordset>(*m_db);
  rs->Open(*this, type, options);
  return rs;
}

int QueryDef::GetFieldCount() {
  CheckOpen();
  // Learning the fields opens a snapshot, and that runs the statement.
  return ReturnsRecords() ? OpenRecordset(dbOpenSnapshot)->GetFieldCount() : 0;
}

FieldInfo QueryDef::GetFieldInfo(int index) {
  CheckOpen();
  if (!ReturnsRecords()) throw Error(kErrItemNotFound);
  return OpenRecordset(dbOpenSnapshot)->GetFieldInfo(index);
}

FieldInfo QueryDef::GetFieldInfo(std::string_view name) {
  CheckOpen();
  if (!ReturnsRecords()) throw Error(kErrItemNotFound);
  return OpenRecordset(dbOpenSnapshot)->GetFieldInfo(name);
}

std::vector<FieldInfo> QueryDef::DescribeFields() {
  CheckOpen();
  std::vector<FieldInfo> fields;
  for (const jet::ResultColumn& column : jet::DescribeSelect(m_db->GetHandle(), m_sql)) {
    fields.push_back(MakeFieldInfo(column.name, column.type.type, column.type.size));
    fields.back().ordinalPosition = static_cast<int>(fields.size()) - 1;
  }
  return fields;
}

std::vector<std::string> QueryDef::GetParameterNames() {
  CheckOpen();
  sqlite3* db = m_db->GetHandle();
  std::vector<std::string> names;
  try {
    for (const std::string& statement : jet::TranslateStatement(db, m_sql))
      for (std::string& name : jet::UnresolvedNames(db, statement)) names.push_back(std::move(name));
  } catch (const Exception& e) {
    // A make-table statement names its missing fields when it is read.
    if (e.number() != kErrTooFewParameters) throw;
    // The untranslated text is scanned for unresolved names instead.
    names = jet::UnresolvedNames(db, m_sql);
  }
  return names;
}

int QueryDef::GetParameterCount() { return static_cast<int>(GetParameterNames().size()); }

}  // namespace dao
