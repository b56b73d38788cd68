#pragma once
// What the decision frame's classes share to read and write the decision
// database: the text column of a query, and several statements run as one
// transaction.

#include <string>
#include <vector>

namespace dao {
class Database;
}  // namespace dao

namespace decision_sql {

// 'text' with every apostrophe doubled (a value in a composed statement).
std::string Quote(const std::string& text);

// The rows of `sql`, each with the texts (trimmed, as the field accessor
// reads them) of `fields`.  Database errors reach the caller.
std::vector<std::vector<std::string>> ReadRows(dao::Database& db, const std::string& sql,
                                               const std::vector<std::string>& fields);
// The texts of one field of the rows of `sql`.
std::vector<std::string> ReadColumn(dao::Database& db, const std::string& sql, const std::string& field);

// Whether table `table` has a Text field `field` (names in any case);
// false when the table cannot be read.
bool HasTextField(dao::Database& db, const char* table, const char* field);

// Runs `statements` in one transaction.  The first that fails is shown
// ("Can't execute SQL command" with the statement and the database's
// error), as is a transaction that cannot begin or commit (another
// connection reading the file refuses the commit); either undoes all of
// them, and gives false.
bool ExecuteAll(dao::Database& db, const std::vector<std::string>& statements);

}  // namespace decision_sql
