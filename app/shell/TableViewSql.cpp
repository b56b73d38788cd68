/*
 * Chooses the SQL text that the grid window of a named table or query shows. TableViewSql tries
 * QuerySql first, which opens the name as a stored query and orders it; when that fails it falls
 * back to the fixed forms for inspections, residuals and Integrated_Histories. Any other name
 * becomes a table select ordered by TableKeyOrder over the field names that TableFields reads.
 * Name comparisons go through the case-insensitive SameText and StartsWithText, while key fields
 * are matched exactly.
 */
#include "app/shell/TableViewSql.h"

#include <algorithm>
#include <cctype>

#include "corelib/data/TLDataBase0.h"
#include "platform/db/Exception.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Quote.h"
#include "platform/db/TableDef.h"

namespace {

// An ASCII case-insensitive comparison; strings of different length are never equal.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool StartsWithText(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Looks for "ORDER BY" with one space anywhere in the upper-cased text, not only at the end.
bool HasOrderBy(const std::string& sql) { return Upper(sql).find("ORDER BY") != std::string::npos; }

// Semicolons become spaces so that an appended ORDER BY does not follow a terminating semicolon.
std::string WithoutSemicolons(std::string sql) {
  std::replace(sql.begin(), sql.end(), ';', ' ');
  return sql;
}

// The query's SQL with its order; nullopt-like false when `name` is no query.
bool QuerySql(TLDataBase0& db, const std::string& name, std::string& sql) {
  dao::QueryDef query(*db.GetDaoDatabase());
  try {
    // A name that cannot be opened as a query makes QuerySql return false, and TableViewSql tries
    // the table forms.
    query.Open(name);
  } catch (const dao::Exception&) {
    return false;  // not a stored query
  }
  sql = query.GetSQL();
  if (SameText(name, "inspections")) {
    // With no extended variables the query's SQL is shown as stored, without an added order.
    const std::string extended = db.GetInspectionsSQLString(1);
    if (extended.empty()) return true;
    const std::size_t from = Upper(sql).find("FROM");
    // The list goes in before the first "FROM"; for example "SELECT Ident FROM X;" with "A,B"
    // becomes "SELECT Ident  ,A,B FROM X;", then "... FROM X  ORDER BY Ident,Date,WorkingAge".
    if (from != std::string::npos) sql.insert(from, " ," + extended + " ");
    if (!HasOrderBy(sql)) sql = WithoutSemicolons(sql) + " ORDER BY Ident,Date,WorkingAge";
    return true;
  }
  if (HasOrderBy(sql)) return true;
  std::vector<std::string> fields;
  try {
    for (const dao::FieldInfo& f : query.DescribeFields()) fields.push_back(f.name);
  } catch (const dao::Exception&) {
    return true;  // the grid reports what is wrong with the query
  }
  // The query's own output field names decide the order; no order is added when none of them is a
  // key.
  const std::string order = TableKeyOrder(fields);
  if (!order.empty()) sql = WithoutSemicolons(sql) + " ORDER BY " + order + ";";
  return true;
}

std::vector<std::string> TableFields(TLDataBase0& db, const std::string& name) {
  std::vector<std::string> fields;
  try {
    dao::TableDef table(*db.GetDaoDatabase());
    table.Open(name);
    const int count = table.GetFieldCount();
    for (int i = 0; i < count; ++i) fields.push_back(table.GetFieldInfo(i).name);
  } catch (const dao::Exception&) {
    // Neither table nor query: the grid reports the database's error.
  }
  // Empty when the table cannot be opened, so the statement gets no ORDER BY.
  return fields;
}

}  // namespace

std::string TableKeyOrder(const std::vector<std::string>& fields) {
  static const char* const kKeys[] = {"SampleId", "Ident", "HN", "Date", "InspDate", "WorkingAge", "Precedence"};
  std::string order;
  for (const char* key : kKeys)
    if (std::find(fields.begin(), fields.end(), key) != fields.end()) order += (order.empty() ? "" : ",") + std::string(key);
  return order;
}

std::string TableViewSql(TLDataBase0& db, const std::string& name) {
  std::string sql;
  if (QuerySql(db, name, sql)) return sql;
  // Reached only when no stored query of this name opens, so a query called Inspections takes the
  // QuerySql path instead.
  if (SameText(name, "inspections")) return db.GetInspectionsSQLString(0);
  if (StartsWithText(name, "Residuals: ")) return "SELECT * FROM " + dao::BracketName(name) + " ORDER BY [History]";
  if (SameText(name, "Integrated_Histories"))
    return "SELECT * FROM " + dao::BracketName(name) + " ORDER BY Ident,Date,WorkingAge,Model,HN,Precedence";
  sql = "SELECT * FROM " + dao::BracketName(name);
  const std::string order = TableKeyOrder(TableFields(db, name));
  if (!order.empty()) sql += "\r\nORDER BY " + order;
  return sql;
}

bool TableViewHasUnitSelector(const std::string& name) {
  // A prefix match, so Inspections_A_1 and similar names get the combo box too; the names below
  // must match whole, in any case.
  if (StartsWithText(name, "inspections")) return true;
  for (const char* table : {"events", "c_inspections", "c_events", "CM_Inspections", "CM_Events", "CMI_Inspections",
                            "CMI_Events", "histories", "SelectedHistories", "_SelectedHistories"})
    if (SameText(name, table)) return true;
  return false;
}
