#include "platform/db/JetSql.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include <sqlite3.h>

#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetParser.h"
#include "platform/db/JetRewriter.h"
#include "platform/db/Quote.h"

namespace dao::jet {
namespace {

constexpr std::string_view kNoSuchColumn = "no such column: ";

// The end of the (qualified) name that starts at `at` in SQLite text.
size_t NameEnd(const std::string& sql, size_t at) {
  size_t i = at;
  for (;;) {
    if (i >= sql.size()) return i;
    const char c = sql[i];
    if (c == '[' || c == '`' || c == '"') {
      const char close = c == '[' ? ']' : c;
      const size_t j = sql.find(close, i + 1);
      if (j == std::string::npos) return sql.size();
      i = j + 1;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
      while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' ||
                                static_cast<unsigned char>(sql[i]) >= 0x80))
        ++i;
    } else {
      return i;
    }
    if (i < sql.size() && sql[i] == '.') ++i;
    else return i;
  }
}

// "[t].[Foo]" as SQLite names it in its messages: "t.Foo".
std::string Unquoted(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != '[' && c != ']' && c != '`' && c != '"') out += c;
  return out;
}

}  // namespace

std::vector<std::string> TranslateStatement(sqlite3* db, std::string_view jetSql) {
  return Rewriter(db).Statement(ParseStatement(jetSql));
}

std::string TranslateCondition(sqlite3* db, std::string_view jetCondition, std::string_view table) {
  return Rewriter(db).Condition(*ParseCondition(jetCondition), table);
}

std::string TranslateQueryText(sqlite3* db, std::string_view jetSelect) {
  Statement statement = ParseStatement(jetSelect);
  auto* select = std::get_if<std::unique_ptr<Select>>(&statement);
  if (!select) Fail(kErrNotSupported, "Only a SELECT query can be stored as a query here.");
  return Rewriter(db).QueryText(**select);
}

std::vector<ResultColumn> DescribeSelect(sqlite3* db, std::string_view jetSelect) {
  Statement statement = ParseStatement(jetSelect);
  auto* select = std::get_if<std::unique_ptr<Select>>(&statement);
  if (!select || (*select)->cores.front().into) Fail(kErrInvalidStatement, "The statement is no SELECT query.");
  return Rewriter(db).Describe(**select);
}

void RegisterFunctions(sqlite3* db) {
  // Unknown names in double quotes must stay unknown names: Jet counts
  // them as parameters.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  RegisterJetFunctions(db);
}

std::vector<std::string> UnresolvedNames(sqlite3* db, std::string_view sqliteSql) {
  std::string sql(sqliteSql);
  std::vector<std::pair<size_t, std::string>> found;  // original offset, name
  std::vector<std::pair<size_t, long>> shifts;          // where the text changed, by how much
  for (size_t guard = 0; guard <= sqliteSql.size(); ++guard) {
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    sqlite3_finalize(st);
    if (rc == SQLITE_OK) break;
    const std::string message = sqlite3_errmsg(db);
    const int offset = sqlite3_error_offset(db);
    if (message.rfind(kNoSuchColumn, 0) != 0) break;
    const std::string name = message.substr(kNoSuchColumn.size());
    // Each use of the name is replaced by Null until the statement prepares.
    const size_t at = offset < 0 ? sql.size() : std::min(static_cast<size_t>(offset), sql.size());
    const size_t end = NameEnd(sql, at);
    long original = static_cast<long>(at);
    for (const auto& [where, by] : shifts)
      if (where < at) original -= by;
    const bool known = std::any_of(found.begin(), found.end(), [&](const auto& f) { return SameName(f.second, name); });
    if (!known) found.emplace_back(static_cast<size_t>(std::max(0L, original)), name);
    // A name inside a stored query that the statement reads is not in this
    // text: it is counted, and the search ends there.
    if (end == at || !SameName(Unquoted(sql.substr(at, end - at)), name)) break;
    sql.replace(at, end - at, "NULL");
    shifts.emplace_back(at, static_cast<long>(4) - static_cast<long>(end - at));
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (auto& f : found) names.push_back(std::move(f.second));
  return names;
}

int CountUnresolvedNames(sqlite3* db, std::string_view sqliteSql) {
  return static_cast<int>(UnresolvedNames(db, sqliteSql).size());
}

}  // namespace dao::jet
