#pragma once
// Translation of Jet SQL (what the system composes and what users type:
// stored programs, stored queries, conditions, find criteria) into SQLite
// SQL, and the Jet functions that translated statements call.
//
// The database layer calls these for every statement, criterion and stored
// query text.  Errors throw dao::Exception with the DAO number and text.

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace dao::jet {

// The SQLite statements that carry out one Jet statement, to be run in
// order inside one savepoint (a make-table gives a CREATE TABLE with DAO
// declared types and an INSERT ... SELECT).  `db` is read for the schema
// (declared types of source columns, column names of an INSERT target).
std::vector<std::string> TranslateStatement(sqlite3* db, std::string_view jetSql);

// A Jet condition (a WHERE text or a find criterion, without WHERE) as an
// SQLite expression.
std::string TranslateCondition(sqlite3* db, std::string_view jetCondition);

// The SELECT that a stored query's Jet text stands for, as the body of an
// SQLite view.
std::string TranslateQueryText(sqlite3* db, std::string_view jetSelect);

// Registers the Jet functions (SQR, IIf, Nz, DateAdd, Format, ...) and the
// collations the translation uses on a new connection.
void RegisterFunctions(sqlite3* db);

// The number of names in an SQLite statement that resolve to no column,
// table or function: Jet reads them as parameters ("Too few parameters.
// Expected n.").  0 when the statement prepares.
int CountUnresolvedNames(sqlite3* db, std::string_view sqliteSql);

}  // namespace dao::jet
