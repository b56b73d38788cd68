#include "platform/db/JetSql.h"

#include <cstring>

#include <sqlite3.h>

// Statements that are already SQLite's dialect pass through unchanged
// until the full Jet translation is in place.
namespace dao::jet {

std::vector<std::string> TranslateStatement(sqlite3*, std::string_view jetSql) {
  return {std::string(jetSql)};
}

std::string TranslateCondition(sqlite3*, std::string_view jetCondition) { return std::string(jetCondition); }

std::string TranslateQueryText(sqlite3*, std::string_view jetSelect) { return std::string(jetSelect); }

void RegisterFunctions(sqlite3*) {}

int CountUnresolvedNames(sqlite3* db, std::string_view sqliteSql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db, sqliteSql.data(), static_cast<int>(sqliteSql.size()), &stmt, nullptr);
  sqlite3_finalize(stmt);
  if (rc == SQLITE_OK) return 0;
  return std::strncmp(sqlite3_errmsg(db), "no such column", 14) == 0 ? 1 : 0;
}

}  // namespace dao::jet
