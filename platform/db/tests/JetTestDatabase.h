#pragma once
// A small database for the translation tests: an in-memory SQLite
// connection with the Jet functions, and the tables of a unit's events and
// inspections with a few rows (dates as OLE date numbers).

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/JetSql.h"
#include "platform/db/Statement.h"

namespace dao::jet::test {

// 3/1/2001 is day 36951: 1/1/2001 is 36892 (1/1/2000 is 36526, plus 366).
inline constexpr const char* kFixture = R"(
CREATE TABLE Events (Ident TEXT(50) COLLATE NOCASE, Date DATETIME, WorkingAge DOUBLE, Event TEXT(10) COLLATE NOCASE);
CREATE TABLE EventsDescription (EventName TEXT(10) COLLATE NOCASE, Precedence LONG, Comment MEMO COLLATE NOCASE);
CREATE TABLE Inspections (Ident TEXT(50) COLLATE NOCASE, Date DATETIME, WorkingAge DOUBLE, Fe DOUBLE, Cu SHORT);
INSERT INTO Events VALUES ('U1', 36951, 0, 'B'), ('U1', 36965, 100, 'EF'), ('U1', 36970, 110, 'B'),
                          ('u2', 36982, 0, 'b'), ('U2', 36991.5, 50, 'ES');
INSERT INTO EventsDescription VALUES ('B', 1, 'begin'), ('EF', 3, NULL), ('ES', 2, NULL);
INSERT INTO Inspections VALUES ('U1', 36960, 50, 4.5, 2), ('U1', 36968, 105, 6.5, 3), ('U2', 36985, 20, NULL, 1);
)";

class JetTestDatabase {
 public:
  explicit JetTestDatabase(const char* schema = kFixture) {
    sqlite3_open(":memory:", &m_db);
    RegisterFunctions(m_db);
    Exec(schema);
  }
  ~JetTestDatabase() { sqlite3_close(m_db); }
  JetTestDatabase(const JetTestDatabase&) = delete;
  JetTestDatabase& operator=(const JetTestDatabase&) = delete;

  sqlite3* db() const { return m_db; }

  void Exec(const std::string& sqliteSql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sqliteSql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sqliteSql << ": " << (error ? error : "");
      sqlite3_free(error);
    }
  }

  // The SQLite text of a Jet statement, statements joined with "; ".
  std::string Sql(std::string_view jet) {
    std::string out;
    for (const std::string& s : TranslateStatement(m_db, jet)) out += (out.empty() ? "" : "; ") + s;
    return out;
  }

  // Runs a Jet statement; the rows of its last SQLite statement, columns
  // joined with "|", Null as "NULL".  Throws dao::Exception for an error
  // of the translation or of SQLite.
  std::vector<std::string> Run(std::string_view jet) {
    std::vector<std::string> rows;
    for (const std::string& s : TranslateStatement(m_db, jet)) rows = RunSqlite(s);
    return rows;
  }

  std::vector<std::string> RunSqlite(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(st);
      throw SqliteError(m_db, rc, sql);
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        row += (i ? "|" : "") + std::string(text ? text : "NULL");
      }
      rows.push_back(row);
    }
    if (rc != SQLITE_DONE) {
      const Exception error = SqliteError(m_db, rc, sql);
      sqlite3_finalize(st);
      throw error;
    }
    sqlite3_finalize(st);
    return rows;
  }

  // The value of one Jet expression: "SELECT expression".
  std::string Value(std::string_view expression) {
    const std::vector<std::string> rows = Run("SELECT " + std::string(expression));
    return rows.size() == 1 ? rows.front() : "(" + std::to_string(rows.size()) + " rows)";
  }

  // The text of the error that a Jet statement gives, or "" without one.
  std::string Error(std::string_view jet) {
    try {
      Run(jet);
    } catch (const Exception& e) {
      return e.text();
    }
    return "";
  }

  // The declared types of a table's columns: "Ident TEXT(50), ...".
  std::string Columns(const std::string& table) {
    std::string out;
    for (const std::string& row : RunSqlite("SELECT name, type FROM pragma_table_info('" + table + "')"))
      out += (out.empty() ? "" : ", ") + row.substr(0, row.find('|')) + " " + row.substr(row.find('|') + 1);
    return out;
  }

 private:
  sqlite3* m_db = nullptr;
};

}  // namespace dao::jet::test
