/*
 * Opens a table's rows in a chosen order with the SQLite rowid as their first column, and writes
 * chosen columns back to rows found by that rowid. KeyedUpdate reads the types of its columns
 * once, when it is built. It prepares one UPDATE on its first Write and rebinds that statement for
 * each later row. HistoryOrder is fed the rows of such a pass one at a time, and its answer stays
 * false from the first row that could break the second order.
 */
#include "corelib/data/KeyedRows.h"

#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"

namespace {

// False when two values of a column of numbers or dates surely differ as
// the database orders them: both numbers (a date is its number), not the
// same.
bool MayTie(const dao::Variant& a, const dao::Variant& b) {
  const auto number = [](const dao::Variant& v) { return v.IsNumeric() || v.GetType() == dao::Variant::vtDate; };
  return !number(a) || !number(b) || a.GetNumber() == b.GetNumber();
}

}  // namespace

std::unique_ptr<dao::Recordset> KeyedRows(dao::Database& db, const std::string& table, const char* order) {
  // The alias puts the key at field 0, which KeyOf reads and ColumnOf skips. `order` is pasted
  // into the statement as given.
  return db.OpenRecordset("SELECT _rowid_ AS RowKey, * FROM " + dao::BracketName(table) + " ORDER BY " + order,
                          dao::dbOpenSnapshot);
}

// The key arrives as a double and is truncated to an integer.
std::int64_t KeyOf(dao::Recordset& rs) { return static_cast<std::int64_t>(rs.GetFieldValue(0).AsDouble()); }

int ColumnOf(dao::Recordset& rs, std::string_view name) {
  for (int i = 1, n = rs.GetFieldCount(); i < n; ++i)
    if (dao::SameName(rs.GetFieldInfo(i).name, name)) return i;
  return -1;
}

long RowCount(dao::Database& db, const std::string& table) {
  auto rs = db.OpenRecordset("SELECT Count(*) FROM " + dao::BracketName(table), dao::dbOpenSnapshot);
  return static_cast<long>(rs->GetFieldValue(0).AsDouble());
}

KeyedUpdate::KeyedUpdate(dao::Database& db, const std::string& table, std::initializer_list<const char*> columns)
    : m_db(db) {
  dao::TableDef def(db);
  def.Open(table);
  std::string sets;
  for (const char* name : columns) {
    const dao::FieldInfo field = def.GetFieldInfo(name);
    // The types are kept in the columns' order, so Write pairs the k-th value with the k-th
    // column's type and size.
    m_types.emplace_back(static_cast<dao::FieldType>(field.type), field.size);
    sets += (sets.empty() ? "" : ", ") + dao::QuoteIdentifier(name) + " = ?";
  }
  // Parameters 1 to n are the columns in list order and n+1 is the key; columns {"HN", "Closed"}
  // give SET HN = ?, Closed = ? WHERE _rowid_ = ?.
  m_sql = "UPDATE " + dao::QuoteIdentifier(table) + " SET " + sets + " WHERE _rowid_ = ?";
}

void KeyedUpdate::Write(std::int64_t key, std::initializer_list<dao::Variant> values) {
  // The statement is prepared on the first Write, after BeginImplicitWrite, so an update that
  // writes nothing starts no write. Later calls reuse it, and Reset clears the last step before
  // the new binds.
  if (!m_write) {
    m_db.BeginImplicitWrite();
    m_write = dao::Statement(m_db.GetHandle(), m_sql);
  }
  m_write.Reset();
  int k = 1;
  for (const dao::Variant& value : values) {
    const auto& [type, size] = m_types[static_cast<std::size_t>(k - 1)];
    m_write.Bind(k++, dao::ToFieldType(value, type, size));
  }
  m_write.BindInt(k, key);
  m_write.Step();
}

bool HoldsNumber(const dao::Variant& value, double x) {
  return value.IsNumeric() && value.GetType() != dao::Variant::vtBoolean && value.GetNumber() == x;
}

bool HistoryOrder::Next(bool sameUnit, double hn, const dao::Variant& date, const dao::Variant& workingAge,
                        const dao::Variant& precedence) {
  if (!m_holds) return false;
  // For rows of one unit after HN 3: HN 4 holds, HN 2 fails, and HN 3 fails unless date, working
  // age or precedence differ as numbers. A new unit holds for any finite HN, and a NaN HN always
  // fails.
  m_holds = std::isfinite(hn) &&
            (!sameUnit || hn > m_hn ||
             (hn == m_hn && !(MayTie(date, m_date) && MayTie(workingAge, m_workingAge) &&
                              MayTie(precedence, m_precedence))));
  m_hn = hn;
  m_date = date;
  m_workingAge = workingAge;
  m_precedence = precedence;
  return m_holds;
}
