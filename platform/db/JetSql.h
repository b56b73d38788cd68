#pragma once
// Translation of Jet SQL (what the system composes and what users type:
// stored programs, stored queries, conditions, find criteria) into SQLite
// SQL, and the Jet functions that translated statements call.
//
// The database layer calls these for every statement, criterion and stored
// query text.  Errors throw dao::Exception with the DAO number and text
// (platform/db/JetErrors.h lists the numbers of the translation).
//
// Where the SQL read here differs from Jet's (each refusal is a
// dao::Exception; 3251 unless another number is given):
// - Crosstab queries (TRANSFORM ... PIVOT) are refused.
// - Tables of other database files (IN 'file', [;DATABASE=...].t, db.t) are refused; link them instead.
// - PARAMETERS declarations and PROCEDURE clauses are refused; unknown names still count as parameters.
// - Parameter values cannot be given: a statement with parameters fails with 3061 ("Too few parameters").
// - A make-table query (SELECT ... INTO) runs with Execute but cannot be stored as a query.
// - UPDATE of an outer join, and UPDATE setting columns of two tables, are refused.
// - ALTER TABLE ... ALTER COLUMN, ADD CONSTRAINT and DROP CONSTRAINT are refused.
// - A counter field cannot be added to an existing table; DROP VIEW and DROP PROCEDURE are refused.
// - In a table with a counter, the counter is the primary key; another PRIMARY KEY becomes a unique index.
// - WITH OWNERACCESS OPTION is read and ignored: there are no user rights.
// - LIKE reads Jet's own wildcards (* ? # [ ]) only; "%" and "_" are plain characters.
// - "=", "<" and sorting ignore the case of A-Z only; other letters (é, É) compare and sort by case.
//   LIKE and InStr ignore the case of every letter.
// - Text sorts by character code, not by the rules of a language.
// - Currency values are kept as floating-point numbers: totals computed in SQL may differ from
//   Jet's exact ones in the last decimal.
// - Only the functions of JetFunctions.cpp exist (SQR ... VARP); any other gives 3085.
// - DISTINCTROW over several tables keeps one row per record of the tables whose columns are
//   shown; when one of them is a query, it works as DISTINCT.
// - Limits: nesting of 200 levels and expressions of 500 levels (a chain of one operator counts
//   a level per operand) give 3360 "Query is too complex."; SQLite's own limits hold besides
//   (a join reads at most 64 tables, a UNION at most 500 SELECTs).
// - Syntax errors that only SQLite finds carry SQLite's message after Jet's text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Exception.h"
#include "platform/db/Types.h"

struct sqlite3;

namespace dao::jet {

// The SQLite statements that carry out one Jet statement, to be run in
// order inside one savepoint (a make-table gives a CREATE TABLE with DAO
// declared types and an INSERT ... SELECT).  `db` is read for the schema
// (declared types of source columns, column names of an INSERT target).
std::vector<std::string> TranslateStatement(sqlite3* db, std::string_view jetSql);

// A Jet condition (a WHERE text or a find criterion, without WHERE) as an
// SQLite expression.  `table`, when given, is the table or view the
// condition is about: a date text compared with one of its date columns
// then reads as a date, as in Jet.
std::string TranslateCondition(sqlite3* db, std::string_view jetCondition, std::string_view table = {});

// The SELECT that a stored query's Jet text stands for, as the body of an
// SQLite view ("CREATE VIEW [name] AS " + body).  The body begins with a
// comment that records the DAO types of the view's columns; keep it.
std::string TranslateQueryText(sqlite3* db, std::string_view jetSelect);

// One column of a query's result: its name and DAO type.  Computed
// columns get the type Jet gives them (0 Long, 0.0 Double, 'x' Text,
// arithmetic Double, ...).
struct ResultColumn {
  std::string name;
  DeclaredType type;
  bool typed = true;  // false: nothing tells the type (a Null, a parameter); `type` is then Double
};
// The columns of a Jet SELECT, or of a table or stored query by name
// ("SELECT * FROM [q]").  Throws as TranslateStatement.
std::vector<ResultColumn> DescribeSelect(sqlite3* db, std::string_view jetSelect);

// Registers the Jet functions (SQR, IIf, Nz, DateAdd, Format, ...) and the
// helpers of the translation on a new connection, and turns off SQLite's
// reading of unknown "names" as strings, so that every unknown name is
// reported.
void RegisterFunctions(sqlite3* db);

// The names in an SQLite statement that resolve to no column, in the order
// of the statement, each once: Jet reads them as parameters ("Too few
// parameters. Expected n.").  Empty when the statement prepares.
std::vector<std::string> UnresolvedNames(sqlite3* db, std::string_view sqliteSql);
// The number of UnresolvedNames.
int CountUnresolvedNames(sqlite3* db, std::string_view sqliteSql);

}  // namespace dao::jet
