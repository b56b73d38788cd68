#pragma once
// The rows of a model input table read in one ordered pass with their keys
// and written back by key: the builders number, check and close the rows
// of a table in the pass that reads them, and write only what changes.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/FieldInfo.h"
#include "platform/db/Statement.h"
#include "platform/db/Variant.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The rows of `table` in the order `order` (a Jet ORDER BY list), each with
// its key (RowKey) before its columns.  The statement is the one that a
// recordset that writes the rows runs, so rows that tie in that order come
// as they come there.
std::unique_ptr<dao::Recordset> KeyedRows(dao::Database& db, const std::string& table, const char* order);
// The key of the current row of KeyedRows.
std::int64_t KeyOf(dao::Recordset& rs);
// The index of the table's column `name` in KeyedRows (a column of that
// name is never taken for the key); -1 when there is none.
int ColumnOf(dao::Recordset& rs, std::string_view name);

// The number of rows of `table`.
long RowCount(dao::Database& db, const std::string& table);

// Writes columns of rows of a table found by their key, each value
// converted to its column's type as a recordset's Edit and Update convert
// it.
class KeyedUpdate {
 public:
  KeyedUpdate(dao::Database& db, const std::string& table, std::initializer_list<const char*> columns);
  // The values of the columns, in their order, for the row of `key`.
  void Write(std::int64_t key, std::initializer_list<dao::Variant> values);

 private:
  dao::Database& m_db;
  std::vector<std::pair<dao::FieldType, long>> m_types;
  std::string m_sql;
  dao::Statement m_write;
};

// True when `value` is the number `x` as a column of numbers holds it.
bool HoldsNumber(const dao::Variant& value, double x);

// Follows rows read in the order Ident, Date, WorkingAge, Precedence and
// tells whether they surely come in the order Ident, HN, Date, WorkingAge,
// Precedence too: HN does not fall within a unit, and no two rows of a
// unit and history tie in date, working age and precedence (whose order
// the database would choose).
class HistoryOrder {
 public:
  // The next row: whether it is of the unit of the row before (units told
  // apart as SameText tells them), its HN, Date, WorkingAge and
  // Precedence.  False from the first row on which the orders may differ.
  bool Next(bool sameUnit, double hn, const dao::Variant& date, const dao::Variant& workingAge,
            const dao::Variant& precedence);

 private:
  bool m_holds = true;
  double m_hn = 0;
  dao::Variant m_date, m_workingAge, m_precedence;
};
