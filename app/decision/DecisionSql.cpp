/*
 * Reads and writes the decision database through the dao layer for the decision classes. It quotes
 * values for composed SQL, reads query results as rows of field texts, checks a table's field
 * type, and runs a batch of statements inside one transaction. Reads bind one field accessor per
 * requested name before walking the results, so each row holds its texts in the order the names
 * were asked.
 */
#include "app/decision/DecisionSql.h"

#include <strings.h>

#include <exception>
#include <memory>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "platform/db/Dao.h"
#include "platform/sys/Prompter.h"

namespace decision_sql {

std::string Quote(const std::string& text) { return dao::QuoteValue(text); }

std::vector<std::vector<std::string>> ReadRows(dao::Database& db, const std::string& sql,
                                               const std::vector<std::string>& fields) {
  std::vector<std::vector<std::string>> rows;
  // The snapshot is read front to back. The accessors are bound once, before the loop, and give
  // the current record's text after each MoveNext.
  std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
  std::vector<DBField> bound;
  for (const std::string& f : fields) bound.emplace_back(rs.get(), f);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::vector<std::string> row;
    for (const DBField& f : bound) row.push_back(static_cast<std::string>(f));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> ReadColumn(dao::Database& db, const std::string& sql, const std::string& field) {
  std::vector<std::string> column;
  // Each row holds only the one field asked for, so front() is that field's text.
  for (std::vector<std::string>& row : ReadRows(db, sql, {field})) column.push_back(std::move(row.front()));
  return column;
}

bool HasTextField(dao::Database& db, const char* table, const char* field) {
  try {
    dao::TableDef def(db);
    def.Open(table);
    for (int i = 0; i < def.GetFieldCount(); ++i) {
      const dao::FieldInfo info = def.GetFieldInfo(i);
      // The first name match decides, whatever its type. A table without the field, or one that
      // throws while being read, gives false.
      if (strcasecmp(info.name.c_str(), field) == 0) return info.type == dao::dbText;
    }
  } catch (const std::exception&) {
  }
  return false;
}

bool ExecuteAll(dao::Database& db, const std::vector<std::string>& statements) {
  // The statement being run, or "" while the transaction begins or commits
  // (another connection reading the file refuses the commit).
  std::string current;
  // This is the transaction depth before this call. Rollback then undoes only a level this call
  // opened and leaves a caller's open transaction alone. A closed database counts as depth 0.
  const int outer = db.IsOpen() ? db.GetTransactionLevel() : 0;
  try {
    db.BeginTrans();
    for (const std::string& sql : statements) {
      current = sql;
      db.Execute(sql, dao::dbFailOnError);
    }
    current.clear();
    db.CommitTrans();
    return true;
  } catch (const std::exception& e) {
    try {
      if (db.IsOpen() && db.GetTransactionLevel() > outer) db.Rollback();
    } catch (const std::exception&) {
      // The failure that led here is the one to report.
    }
    // An empty current means BeginTrans or CommitTrans failed, so no statement is named; the
    // database's error text follows either way.
    sys::MessageBox(current.empty() ? "Can't store the changes in the database\r\n" + ErrorText(e, 512)
                                    : "Can't execute SQL command\r\n" + current + "\r\n" + ErrorText(e, 512));
    return false;
  }
}

}  // namespace decision_sql
