/*
 * Builds the SQL around one statistics source in three stages. ListStatisticsFields reads which
 * fields a table or query offers and fills StatSourceFlags. StoreStatisticsQuery stores the
 * selection of the chosen fields as a named query. VariableStatement and PairStatement then read
 * from that stored query. The flags from the first stage decide the leading Ident, Date and
 * WorkingAge columns of every later statement, so they must come from the same source. Join
 * separates items with ", " and gives an empty text for an empty list.
 */
#include "corelib/data/StatisticsSource.h"

#include <algorithm>

#include "common/ExceptionReport.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Exception.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Quote.h"
#include "platform/db/TableDef.h"
#include "platform/db/Types.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr const char* kIdent = "Ident";
constexpr const char* kDate = "Date";
constexpr const char* kWorkingAge = "WorkingAge";

// These are the numeric field types a statistic can be taken of; fields of any other type are not
// listed.
bool IsStudiedType(int type) {
  return type == dao::dbByte || type == dao::dbInteger || type == dao::dbLong || type == dao::dbSingle ||
         type == dao::dbDouble;
}

// A field is a counter when its attributes carry the auto-increment bit.
bool IsCounter(const dao::FieldInfo& f) { return (f.attributes & dao::dbAutoIncrField) != 0; }

void Flag(const std::string& name, StatSourceFlags& flags) {
  // Only exact, case-sensitive matches count, so "ident" sets no flag.
  if (name == kIdent) flags.hasIdent = 1;
  if (name == kDate) flags.hasDate = 1;
  if (name == kWorkingAge) flags.hasWorkingAge = 1;
}

// The names always come in the order Ident, Date, WorkingAge, leaving out the ones not flagged.
std::vector<std::string> LeadingFields(const StatSourceFlags& flags) {
  std::vector<std::string> names;
  if (flags.hasIdent) names.emplace_back(kIdent);
  if (flags.hasDate) names.emplace_back(kDate);
  if (flags.hasWorkingAge) names.emplace_back(kWorkingAge);
  return names;
}

std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

std::vector<std::string> Bracketed(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& name : names) out.push_back(dao::BracketName(name));
  return out;
}

// The statement over `query` selecting `columns`, ordered by `order`.
std::string Statement(const std::vector<std::string>& columns, const std::string& query,
                      const std::vector<std::string>& order) {
  // Example: columns Ident and X, query Q, and order X then Ident give "SELECT [Ident], [X] From
  // [Q] ORDER BY [X], [Ident]".
  return "SELECT " + Join(Bracketed(columns)) + " From " + dao::BracketName(query) + " ORDER BY " +
         Join(Bracketed(order));
}

}  // namespace

std::vector<std::string> ListStatisticsFields(TLDataBase0& facade, dao::Database& db, const std::string& name,
                                              bool isTable, StatSourceFlags& flags) {
  // The flags are reset first, so none survives from an earlier source.
  flags = {};
  std::vector<std::string> listed;
  if (isTable && SameText(name, "inspections")) {
    std::string select = facade.GetInspectionsSQLString(0);
    // When the statement for argument 0 is empty, the one for argument 2 is used.
    if (select.empty()) select = facade.GetInspectionsSQLString(2);
    std::vector<std::string> counters;
    // Counters are known only from the stored table's field attributes. They are collected by name
    // and matched against the statement's fields below. When the table's fields cannot be had, no
    // field counts as a counter.
    if (const auto fields = TableOrQueryFields(db, name))
      for (const dao::FieldInfo& f : *fields)
        if (IsCounter(f)) counters.push_back(f.name);
    dao::QueryDef query(db);
    // The statement is described through an unnamed query definition, so its computed fields are
    // described too.
    query.Create({}, select);
    for (const dao::FieldInfo& f : query.DescribeFields()) {
      if (f.name == kIdent || f.name == kDate) {
        Flag(f.name, flags);
        continue;
      }
      // WorkingAge is listed whatever its type.
      if (f.name == kWorkingAge) {
        flags.hasWorkingAge = 1;
        listed.push_back(f.name);
        continue;
      }
      const bool counter = std::find(counters.begin(), counters.end(), f.name) != counters.end();
      // Any other field needs a studied type and must not be one of the table's counters.
      if (IsStudiedType(f.type) && !counter) listed.push_back(f.name);
    }
    return listed;
  }
  if (isTable) {
    dao::TableDef table(db);
    table.Open(name);
    for (int i = 0; i < table.GetFieldCount(); ++i) {
      const dao::FieldInfo f = table.GetFieldInfo(i);
      Flag(f.name, flags);
      // In a table, a counter still sets its flag; it is only kept out of the list.
      if (!IsCounter(f) && IsStudiedType(f.type)) listed.push_back(f.name);
    }
    return listed;
  }
  dao::QueryDef query(db);
  query.Open(name);
  for (int i = 0; i < query.GetFieldCount(); ++i) {
    const dao::FieldInfo f = query.GetFieldInfo(i);
    // In a query, a counter is skipped before Flag, so it neither flags nor lists.
    if (IsCounter(f)) continue;
    Flag(f.name, flags);
    if (IsStudiedType(f.type)) listed.push_back(f.name);
  }
  return listed;
}

std::string SelectItemOfField(const std::string& selectList, const std::string& field) {
  if (selectList.empty()) return {};
  // Example: with the list "a AS [A], b*2 AS [B]" and field "B", the key is found after the comma,
  // and the result is " b*2 AS [B]" with its leading space.
  const std::string key = "AS [" + field + "]";
  const std::size_t at = selectList.find(key);
  if (at == std::string::npos) return {};
  // at == 0 needs its own case, because at - 1 would wrap around to the largest size_t.
  const std::size_t comma = at == 0 ? std::string::npos : selectList.rfind(',', at - 1);
  const std::size_t begin = comma == std::string::npos ? 0 : comma + 1;
  return selectList.substr(begin, at + key.size() - begin);
}

std::string SelectionStatement(const StatSourceFlags& flags, const std::vector<std::string>& fields,
                               const std::string& source, const std::string& condition,
                               const std::string& extendedItems) {
  // The leading fields come first and are plainly bracketed, never replaced by extended select
  // items.
  std::vector<std::string> items = Bracketed(LeadingFields(flags));
  for (const std::string& field : fields) {
    // WorkingAge is skipped here because, when flagged, it already leads.
    if (field == kWorkingAge) continue;
    const std::string item = SelectItemOfField(extendedItems, field);
    // A field with no item in extendedItems is selected by its bracketed name.
    items.push_back(item.empty() ? dao::BracketName(field) : item);
  }
  std::string sql = "Select " + Join(items) + " From " + dao::BracketName(source);
  // The condition is appended verbatim, so it must be valid SQL for the source.
  if (!condition.empty()) sql += " Where " + condition;
  const std::vector<std::string> order = LeadingFields(flags);
  // When no field is flagged, there is no ORDER BY clause.
  if (!order.empty()) sql += " ORDER BY " + Join(Bracketed(order));
  return sql;
}

bool StoreSelectionQuery(dao::Database& db, const std::string& name, const std::string& sql) {
  // The same creation may be tried twice, so it is held in a lambda.
  const auto store = [&] {
    dao::QueryDef query(db);
    query.Create(name, sql);
    query.Append();
  };
  try {
    try {
      store();
    } catch (const dao::Exception&) {
      // A query of that name from an earlier run: replace it.
      try {
        // A failure of the delete itself is ignored; the second store then decides the result.
        db.DeleteQueryDef(name);
      } catch (const dao::Exception&) {
      }
      // A second failure reaches the outer catch, and the user sees its message.
      store();
    }
  } catch (const std::exception& e) {
    sys::MessageBox(ErrorText(e, 512), sys::MB_OK | sys::MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

bool StoreStatisticsQuery(TLDataBase0& facade, dao::Database& db, const std::string& name,
                          const StatSourceFlags& flags, const std::vector<std::string>& fields,
                          const std::string& source, const std::string& condition) {
  std::string sql;
  try {
    // Only the inspections source has extended select items; for any other source every field is
    // selected by its name.
    const std::string extended = SameText(source, "inspections") ? facade.GetInspectionsSQLString(1) : std::string();
    sql = SelectionStatement(flags, fields, source, condition, extended);
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
  return StoreSelectionQuery(db, name, sql);
}

std::vector<std::string> VariableColumns(const StatSourceFlags& flags, const std::string& variable) {
  std::vector<std::string> columns = LeadingFields(flags);
  // A variable named WorkingAge is not added again; it is taken to stand among the leading fields.
  if (variable != kWorkingAge) columns.push_back(variable);
  return columns;
}

std::string VariableStatement(const StatSourceFlags& flags, const std::string& query, const std::string& variable) {
  // Example: with Ident and Date flagged and variable H, the order is H, Ident, Date. With a
  // flagged WorkingAge as the variable, the order is WorkingAge, Ident, Date, and WorkingAge is
  // not repeated.
  std::vector<std::string> order{variable};
  for (const std::string& lead : LeadingFields(flags))
    if (lead != variable) order.push_back(lead);
  return Statement(VariableColumns(flags, variable), query, order);
}

std::string PairStatement(const StatSourceFlags& flags, const std::string& query, const std::string& x,
                          const std::string& y, std::vector<std::string>* columnsOut) {
  std::vector<std::string> columns = LeadingFields(flags);
  if (x != kWorkingAge) columns.push_back(x);
  if (y != kWorkingAge) columns.push_back(y);
  // Only X and the leading fields sort the rows; Y takes no part in the order.
  std::vector<std::string> order{x};
  for (const std::string& lead : LeadingFields(flags))
    if (lead != x) order.push_back(lead);
  // columnsOut may be null, and then the names are not returned.
  if (columnsOut) *columnsOut = columns;
  return Statement(columns, query, order);
}
