#include "app/shell/IdentListTable.h"

#include <cctype>
#include <algorithm>
#include <climits>
#include <memory>

#include "common/ExceptionReport.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr const char* kIdentListStem = "IdentList_";
constexpr const char* kUnionQuery = "GetAllIdentQuery";

std::string ColumnName(const std::string& table) { return "IdentIn" + table; }

// The database's text of a failed statement, in its own box.
void ShowStatementError(const std::exception& e) { sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONEXCLAMATION); }

// The union of the tables' identifiers as a stored query while it lives.
class UnionQuery {
 public:
  UnionQuery(dao::Database& db, const std::vector<std::string>& tables) : m_db(db) {
    std::string sql;
    if (tables.size() == 1) {
      sql = "SELECT DISTINCT Ident FROM " + dao::BracketName(tables.front());
    } else {
      for (const std::string& table : tables)
        sql += (sql.empty() ? "SELECT Ident FROM " : " UNION SELECT Ident FROM ") + dao::BracketName(table);
    }
    try {
      Store(sql);
    } catch (const dao::Exception&) {
      // One left from an earlier run that ended early.
      m_db.DeleteQueryDef(kUnionQuery);
      Store(sql);
    }
  }
  ~UnionQuery() {
    try {
      m_db.DeleteQueryDef(kUnionQuery);
    } catch (const dao::Exception&) {
      // Gone already.
    }
  }
  UnionQuery(const UnionQuery&) = delete;
  UnionQuery& operator=(const UnionQuery&) = delete;

 private:
  void Store(const std::string& sql) {
    dao::QueryDef query(m_db);
    query.Create(kUnionQuery, sql);
    query.Append();
  }
  dao::Database& m_db;
};

// Numbers the units of each column: the n-th unit (in identifier order)
// that the column marks gets n.
void NumberColumns(dao::Database& db, const std::string& name, const std::vector<std::string>& tables) {
  const auto rs = db.OpenRecordset("SELECT * FROM " + dao::BracketName(name) + " ORDER BY Ident", dao::dbOpenDynaset);
  std::vector<long> counters(tables.size(), 0);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    for (std::size_t i = 0; i < tables.size(); ++i) {
      const std::string column = ColumnName(tables[i]);
      if (rs->GetFieldValue(column).IsNull()) continue;
      if (++counters[i] == 1) continue;  // the mark is the first number
      rs->Edit();
      rs->SetFieldValue(column, dao::Variant(counters[i]));
      rs->Update();
    }
  }
}

}  // namespace

std::string IdentListName(int highest) { return sys::strprintf(kIdentListPattern, highest + 1); }

int IdentListNumber(const std::string& name) {
  const std::string stem = kIdentListStem;
  if (name.compare(0, stem.size(), stem) != 0) return -1;
  std::size_t i = stem.size();
  if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
  long long number = 0;
  for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
    // Larger numbers all count as the largest one whose successor exists.
    number = std::min<long long>(number * 10 + (name[i] - '0'), INT_MAX - 1);
  }
  return static_cast<int>(number);
}

bool CreateIdentListTable(dao::Database& db, const std::string& name, const std::vector<std::string>& tables) {
  if (tables.empty()) return false;
  try {
    const UnionQuery identifiers(db, tables);
    const std::string list = dao::BracketName(name);
    try {
      db.Execute("SELECT Ident INTO " + list + " FROM " + kUnionQuery + " ORDER BY " + kUnionQuery + ".Ident");
    } catch (const dao::Exception& e) {
      // Without its own table there is nothing to add columns to.
      ShowStatementError(e);
      return false;
    }
    std::vector<std::string> built;
    for (const std::string& table : tables) {
      try {
        db.Execute("ALTER TABLE " + list + " ADD COLUMN " + dao::BracketName(ColumnName(table)) + " LONG");
        built.push_back(table);
      } catch (const dao::Exception& e) {
        ShowStatementError(e);
      }
    }
    for (const std::string& table : built) {
      try {
        db.Execute("UPDATE " + list + " SET " + dao::BracketName(ColumnName(table)) + "=1 WHERE " + list +
                   ".Ident IN (SELECT Ident FROM " + dao::BracketName(table) + ")");
      } catch (const dao::Exception& e) {
        ShowStatementError(e);
      }
    }
    NumberColumns(db, name, built);
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
  return true;
}
