#pragma once
// Where the descriptive statistics take their variables from: the numeric
// fields of a table or stored query, the stored query that selects the
// chosen fields under the user's condition, and the statements that read
// one variable or one pair of variables from that query, sorted.
//
// The three fields Ident, Date and WorkingAge (names compared with their
// letter case) lead every statement when the source has them.  Table,
// query and field names are bracketed (dao::BracketName); the condition is
// the user's own SQL and stands as typed.

#include <string>
#include <vector>

namespace dao {
class Database;
}
class TLDataBase0;

// Which of the three leading fields a source has (0 or 1 each).
struct StatSourceFlags {
  int hasIdent = 0;
  int hasDate = 0;
  int hasWorkingAge = 0;
};

// The fields of table or query `name` that can be studied, in field order,
// with the flags of the leading fields.  A table named "inspections" (any
// letter case) is read through the inspections statement of the database
// (its extended input variables included): Ident and Date are flagged and
// not listed, WorkingAge flagged and listed, any other numeric field listed.
// Another table: the three names flag, and a field is listed when it is a
// Byte, Integer, Long, Single or Double that is not a counter.  A query:
// the same, except that its counters neither flag nor list.  Throws
// dao::Exception when the source cannot be read.
std::vector<std::string> ListStatisticsFields(TLDataBase0& facade, dao::Database& db, const std::string& name,
                                              bool isTable, StatSourceFlags& flags);

// The select item that defines `field` in the comma-separated select list
// (the extended input variables): the text from just after the last comma
// before "AS [field]" (from the start when there is none) to the end of
// that key; "" when the list is empty or has no such key.
std::string SelectItemOfField(const std::string& selectList, const std::string& field);

// "Select " and the flagged leading fields, then every chosen field other
// than WorkingAge (as its select item in `extendedItems` when it has one),
// " From " and the source, " Where " and the condition when it is not
// empty, " ORDER BY " and the flagged leading fields.
std::string SelectionStatement(const StatSourceFlags& flags, const std::vector<std::string>& fields,
                               const std::string& source, const std::string& condition,
                               const std::string& extendedItems);

// Stores `sql` as query `name`; a query of that name is replaced.  False,
// after the database's error text, when it cannot be stored.
bool StoreSelectionQuery(dao::Database& db, const std::string& name, const std::string& sql);

// Stores as query `name` the selection of `fields` from table or query
// `source` under `condition` (SelectionStatement; a table named
// "inspections", any letter case, takes the select items of its extended
// input variables).  False, after the error's report, when it cannot be
// stored.
bool StoreStatisticsQuery(TLDataBase0& facade, dao::Database& db, const std::string& name,
                          const StatSourceFlags& flags, const std::vector<std::string>& fields,
                          const std::string& source, const std::string& condition);

// The statement of one variable: the flagged leading fields and the
// variable (WorkingAge stands among the leading fields), from `query`,
// ordered by the variable, then by the other leading fields.  The
// variable's value is the last field.
std::string VariableStatement(const StatSourceFlags& flags, const std::string& query, const std::string& variable);

// The statement of a pair: the flagged leading fields, X and Y (neither
// repeated when it is WorkingAge), ordered by X, then by the other leading
// fields.  `columns` receives the names of the selected fields in order.
std::string PairStatement(const StatSourceFlags& flags, const std::string& query, const std::string& x,
                          const std::string& y, std::vector<std::string>* columns = nullptr);

// The names of the fields a variable statement selects, in order.
std::vector<std::string> VariableColumns(const StatSourceFlags& flags, const std::string& variable);
