// The rewriter's knowledge of types: the DAO types of expressions, and the
// columns of tables, views and subqueries as the database describes them.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <sqlite3.h>

#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetRewriter.h"
#include "platform/db/Quote.h"
#include "platform/db/Statement.h"

namespace dao::jet {
namespace {

constexpr const char* kTypesMarker = "/*jet-types:";

// Boolean counts as numeric here, so Merge and the Sum rule rank it with the other numbers instead
// of falling through to Double.
bool IsNumericType(FieldType t) {
  return t == dbBoolean || t == dbByte || t == dbInteger || t == dbLong || t == dbCurrency || t == dbSingle ||
         t == dbDouble;
}
bool IsTextType(FieldType t) { return t == dbText || t == dbMemo; }

// Ranks numeric types from narrowest to widest. Double and every non-numeric type share rank 6.
// Merge keeps the higher rank: Integer (2) with Single (5) gives Single.
int NumericRank(FieldType t) {
  switch (t) {
    case dbBoolean: return 0;
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: return 3;
    case dbCurrency: return 4;
    case dbSingle: return 5;
    default: return 6;
  }
}

// A size of zero takes TypeSize's default for the type. A nonzero size is kept as given.
DeclaredType Of(FieldType t, int size = 0) { return {t, size ? size : TypeSize(t)}; }
// The type of string literals, "&" results and Text function results: Text of width 255.
const DeclaredType kText = {dbText, 255};

// The type of a value that may be one of two: IIf's branches, Nz's value
// and replacement.
std::optional<DeclaredType> Merge(const std::optional<DeclaredType>& a, const std::optional<DeclaredType>& b) {
  // A missing side (a Null, or an unknown name) yields the other side's type unchanged. Two Texts
  // keep the wider width: Text(10) with Text(50) gives Text(50).
  if (!a) return b;
  if (!b) return a;
  if (a->type == b->type) return a->type == dbText ? DeclaredType{dbText, std::max(a->size, b->size)} : *a;
  if (IsNumericType(a->type) && IsNumericType(b->type)) return NumericRank(a->type) >= NumericRank(b->type) ? *a : *b;
  // Order of the rules matters. Memo beats every other type, then any Text against a non-text
  // gives Text(255), and the remaining mixes (a date with a number, say) give Double.
  if (a->type == dbMemo || b->type == dbMemo) return Of(dbMemo);
  if (IsTextType(a->type) || IsTextType(b->type)) return kText;
  return Of(dbDouble);
}

// A point or exponent makes a Double. Otherwise the value decides: "42" is Long, "3000000000"
// exceeds 2147483647 and becomes Double.
std::optional<DeclaredType> NumberType(const std::string& text) {
  if (text.find_first_of(".eE") != std::string::npos) return Of(dbDouble);
  const double v = std::strtod(text.c_str(), nullptr);
  return v <= 2147483647.0 ? Of(dbLong) : Of(dbDouble);
}

// The types a view's body records: "/*jet-types:DOUBLE,TEXT(255)*/".
std::vector<DeclaredType> RecordedTypes(sqlite3* db, const std::string& view) {
  std::vector<DeclaredType> types;
  // The main schema is read first, then the temp one. The first view whose text holds a complete
  // marker supplies the list. With neither, or on a prepare failure, the result is empty.
  for (const char* master : {"sqlite_master", "sqlite_temp_master"}) {
    const std::string sql = std::string("SELECT sql FROM ") + master + " WHERE type = 'view' AND name = ?1 COLLATE NOCASE";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
    sqlite3_bind_text(st, 1, view.c_str(), -1, SQLITE_TRANSIENT);
    std::string text;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
      text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    const size_t at = text.find(kTypesMarker);
    if (at == std::string::npos) continue;
    const size_t begin = at + std::string_view(kTypesMarker).size();
    const size_t end = text.find("*/", begin);
    if (end == std::string::npos) continue;
    std::string list = text.substr(begin, end - begin);
    size_t pos = 0;
    // Splits the list at commas and parses each item in order. Empty items are skipped, so they
    // take no position in the result.
    while (pos <= list.size()) {
      const size_t comma = list.find(',', pos);
      const std::string item = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
      if (!item.empty()) types.push_back(ParseDeclaredType(item));
      if (comma == std::string::npos) break;
      pos = comma + 1;
    }
    return types;
  }
  return types;
}

}  // namespace

// Results are cached per lowercased name, including a failed lookup (nullopt), so each name is
// queried once. The returned reference is the cached entry itself.
const std::optional<std::vector<ResultColumn>>& Rewriter::TableColumns(const std::string& table) {
  std::string key = table;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto found = m_tables.find(key);
  if (found != m_tables.end()) return found->second;
  // The entry is created before querying, so every early return below leaves it cached as nullopt.
  std::optional<std::vector<ResultColumn>>& entry = m_tables[key];
  const std::string sql = "PRAGMA table_info(" + QuoteValue(table) + ")";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return entry;
  }
  std::vector<ResultColumn> columns;
  std::vector<bool> untyped;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    const std::string declared = type ? type : "";
    columns.push_back({name ? name : "", ParseDeclaredType(declared), true});
    untyped.push_back(declared.empty());
  }
  sqlite3_finalize(st);
  // No rows means no such table or view. The nullopt stays cached.
  if (columns.empty()) return entry;
  // A view's computed columns have no declared type: its body records them.
  if (std::find(untyped.begin(), untyped.end(), true) != untyped.end() && IsView(table)) {
    const std::vector<DeclaredType> recorded = RecordedTypes(m_db, table);
    for (size_t i = 0; i < columns.size(); ++i)
      if (untyped[i]) {
        // Recorded types match untyped columns by position. An untyped column past the end of the
        // list gets Double with typed false.
        columns[i].typed = i < recorded.size();
        columns[i].type = columns[i].typed ? recorded[i] : Of(dbDouble);
      }
  }
  entry = std::move(columns);
  return entry;
}

// A subquery source is described through Describe. Any Exception yields nullopt, so lookups skip
// that source instead of failing. A table source goes through the cached TableColumns.
std::optional<std::vector<ResultColumn>> Rewriter::SourceColumns(const Source& source) {
  if (source.query) {
    try {
      return Describe(*source.query);
    } catch (const Exception&) {
      return std::nullopt;
    }
  }
  return TableColumns(source.table);
}

std::optional<Rewriter::NamedColumn> Rewriter::FindColumn(const std::vector<std::string>& parts, const Scope& scope) {
  // Scopes are searched from innermost outward, and sources in their order within a scope. The
  // first matching column wins. A two-part name only looks in the source whose name equals its
  // first part. The reported table is the underlying table, or the source name when it has none.
  for (const Scope* s = &scope; s; s = s->outer) {
    for (const Source& source : s->sources) {
      if (parts.size() == 2 && !SameName(source.name, parts[0])) continue;
      const auto columns = SourceColumns(source);
      if (!columns) continue;
      for (const ResultColumn& c : *columns)
        if (SameName(c.name, parts.back())) return NamedColumn{source.table.empty() ? source.name : source.table, c};
    }
  }
  return std::nullopt;
}

std::optional<DeclaredType> Rewriter::NameType(const std::vector<std::string>& parts, const Scope& scope) {
  const auto found = FindColumn(parts, scope);
  return found ? std::optional<DeclaredType>(found->column.type) : std::nullopt;
}

std::optional<DeclaredType> Rewriter::TypeOf(const Expr& e, const Scope& scope) {
  // A missing argument has no type.
  auto arg = [&](size_t i) { return i < e.args.size() ? TypeOf(*e.args[i], scope) : std::nullopt; };
  switch (e.kind) {
    case ExprKind::Number: return NumberType(e.text);
    case ExprKind::String: return kText;
    case ExprKind::Date: return Of(dbDate);
    // True and False are typed Long, being -1 and 0 as values.
    case ExprKind::Boolean: return Of(dbLong);
    case ExprKind::Null:
    case ExprKind::Star: return std::nullopt;
    case ExprKind::Name: return NameType(e.parts, scope);
    case ExprKind::Negate:
    case ExprKind::Plus: {
      const auto t = arg(0);
      // A numeric non-Boolean operand keeps its type: -[Price] as Currency stays Currency. A
      // Boolean becomes Long. A non-numeric or unknown operand gives Double.
      return t && IsNumericType(t->type) && t->type != dbBoolean ? t : Of(t && t->type == dbBoolean ? dbLong : dbDouble);
    }
    case ExprKind::Subquery: {
      // A scalar subquery takes the type of the first item of its first SELECT, typed in a scope
      // of its own FROM nested inside the current one. A leading "*" gives no type.
      const SelectCore& core = e.query->cores.front();
      if (core.items.empty() || core.items.front().isStar) return std::nullopt;
      Scope inner = MakeScope(core.from, &scope);
      return TypeOf(*core.items.front().expr, inner);
    }
    case ExprKind::Binary: {
      const std::string& op = e.text;
      if (op == "&") return kText;
      // Integer division and MOD give Long whatever the operands.
      if (op == "\\" || op == "MOD") return Of(dbLong);
      if (op == "+" || op == "-") {
        const auto a = arg(0);
        const auto b = arg(1);
        const bool aDate = a && a->type == dbDate;
        const bool bDate = b && b->type == dbDate;
        // A date moved by a number of days stays a date.
        if (aDate != bDate && (op == "+" || aDate)) return Of(dbDate);
        if (op == "+" && a && b && IsTextType(a->type) && IsTextType(b->type)) return kText;
      }
      return Of(dbDouble);
    }
    case ExprKind::Call: break;
    default: return Of(dbLong);  // a condition as a value: -1 or 0
  }
  // A call takes its type from the function table's result rule. An unknown function gives no
  // type.
  const FunctionInfo* f = FindFunction(e.text);
  if (!f) return std::nullopt;
  switch (f->result) {
    case ResultRule::Double: return Of(dbDouble);
    case ResultRule::Single: return Of(dbSingle);
    case ResultRule::Long: return Of(dbLong);
    case ResultRule::Integer: return Of(dbInteger);
    case ResultRule::Text: return kText;
    case ResultRule::Date: return Of(dbDate);
    case ResultRule::Boolean: return Of(dbLong);
    case ResultRule::FirstArgument: return arg(0);
    case ResultRule::Branches: return Merge(arg(1), arg(2));
    // With a replacement, Nz merges both types. With one argument it has the value's type.
    case ResultRule::Nz: return e.args.size() == 2 ? Merge(arg(0), arg(1)) : arg(0);
    case ResultRule::Sum: {
      const auto t = arg(0);
      if (!t || !IsNumericType(t->type)) return Of(dbDouble);
      // Sums of Boolean, Byte, Integer and Long give Long. Currency, Single and Double keep their
      // type. A non-numeric or unknown argument gives Double.
      return NumericRank(t->type) <= NumericRank(dbLong) ? Of(dbLong) : *t;
    }
  }
  return std::nullopt;
}

std::vector<ResultColumn> Rewriter::DescribeWith(const Select& select, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  // Preparing the given text yields the result's names, its column count and any declared types. A
  // prepare failure throws SqliteError carrying the text.
  const int rc = sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    throw SqliteError(m_db, rc, sql);
  }
  const int n = sqlite3_column_count(st);

  // The columns each item of the first SELECT stands for: one for an
  // expression, the columns of its tables for a "*".
  const SelectCore& core = select.cores.front();
  const Scope scope = MakeScope(core.from, nullptr);
  // One per result column: either an expression to type later, or a type already known from a "*"
  // expansion (nullopt when untyped).
  struct Slot {
    const Expr* expr = nullptr;
    std::optional<DeclaredType> type;
  };
  std::vector<Slot> slots;
  bool aligned = true;
  for (const SelectItem& item : core.items) {
    if (!item.isStar) {
      slots.push_back({item.expr.get(), std::nullopt});
      continue;
    }
    for (const Source& source : scope.sources) {
      // "t.*" expands only the source named t. A bare "*" expands every source of the FROM.
      if (!item.star.empty() && !SameName(item.star, source.name)) continue;
      const auto columns = SourceColumns(source);
      // A source whose columns cannot be read leaves the count of a "*" unknown, so no slot can be
      // trusted.
      if (!columns) aligned = false;
      else
        for (const ResultColumn& c : *columns)
          slots.push_back({nullptr, c.typed ? std::optional<DeclaredType>(c.type) : std::nullopt});
    }
  }
  // Slots are trusted only when they line up one-to-one with SQLite's columns. Otherwise every
  // column without a declared type becomes untyped.
  aligned = aligned && static_cast<int>(slots.size()) == n;

  std::vector<ResultColumn> out;
  for (int i = 0; i < n; ++i) {
    ResultColumn c;
    c.name = sqlite3_column_name(st, i);
    std::optional<DeclaredType> type;
    // A declared type from SQLite (a column read straight from a table) takes precedence over the
    // rewriter's own typing.
    if (const char* declared = sqlite3_column_decltype(st, i)) type = ParseDeclaredType(declared);
    else if (aligned) type = slots[static_cast<size_t>(i)].expr ? TypeOf(*slots[static_cast<size_t>(i)].expr, scope)
                                                                : slots[static_cast<size_t>(i)].type;
    // An untyped column is reported as Double with typed false.
    c.type = type.value_or(Of(dbDouble));
    c.typed = type.has_value();
    out.push_back(std::move(c));
  }
  sqlite3_finalize(st);
  return out;
}

}  // namespace dao::jet
