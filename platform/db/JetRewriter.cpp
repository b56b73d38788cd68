/*
 * Translates a parsed Jet statement into SQLite SQL text. Each entry point (Condition, Describe,
 * QueryText) reaches SelectText or EmitCondition. SelectText builds one Scope per SELECT core from
 * its FROM items and hands each core to CoreText, which writes the clauses by recursing through
 * EmitCondition and EmitValue. Those look up column types (TypeOf, FindColumn) to decide date
 * conversion, case-insensitive collation and text addition. Jet behaviour that SQLite lacks is
 * written as calls to SQL functions named jet_..., which the connection must provide. The member
 * m_storingRows decides whether selected names are written plainly or through EmitValue.
 */
#include "platform/db/JetRewriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <sqlite3.h>

#include "platform/db/JetDate.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetLike.h"
#include "platform/db/Quote.h"

namespace dao::jet {
namespace {

// Kinds that yield a truth value; EmitValue turns them into -1 or 0, and KnownNotText counts them
// as never text.
bool IsConditionKind(ExprKind k) {
  switch (k) {
    case ExprKind::Compare:
    case ExprKind::Logical:
    case ExprKind::Not:
    case ExprKind::Like:
    case ExprKind::Between:
    case ExprKind::InList:
    case ExprKind::InSelect:
    case ExprKind::IsNull:
    case ExprKind::Exists: return true;
    default: return false;
  }
}

// Whether the text is one parenthesised whole: "(a) + (b)" is not.
bool IsEnclosed(const std::string& s) {
  // Needs at least "()" with the parentheses at both ends.
  if (s.size() < 2 || s.front() != '(' || s.back() != ')') return false;
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Quoted text, bracketed names and backquoted names are skipped whole, so a parenthesis inside
    // "('(')" does not count.
    if (c == '\'' || c == '[' || c == '`') {
      const char close = c == '[' ? ']' : c;
      i = s.find(close, i + 1);
      if (i == std::string::npos) return false;
      // A doubled quote inside a string is an escaped quote, so the scan goes on to the next
      // closing quote.
      if (c == '\'')
        while (i + 1 < s.size() && s[i + 1] == '\'') i = s.find('\'', i + 2);
      // The search inside the loop can also fail and leave i at npos.
      if (i == std::string::npos) return false;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0 && i + 1 < s.size()) {
      // Depth falls back to zero before the last character: the first parenthesis closed early, as
      // in "(a) + (b)".
      return false;
    }
  }
  return true;
}

// Adds parentheses only when the text is not already one enclosed whole, so "(x)" never becomes
// "((x))".
std::string Paren(const std::string& s) { return IsEnclosed(s) ? s : "(" + s + ")"; }

// The left operand of a chain of one operator, "(a + b)" of "(a + b) - c",
// without its parentheses, so that the chain is written flat: SQLite's
// parser nests one level per parenthesis and overflows its stack at about
// a hundred.  `chained` says whether the operand was written as an
// operator of the same precedence.
std::string ChainHead(std::string text, bool chained) {
  // Example: with chained true, "(a + b)" becomes "a + b", so "(a + b) - c" is written "(a + b -
  // c)".
  if (chained && IsEnclosed(text)) return text.substr(1, text.size() - 2);
  return text;
}
// Matches only a Binary node whose operator text is one of ops.
bool IsArithmetic(const Expr& e, std::initializer_list<const char*> ops) {
  return e.kind == ExprKind::Binary && std::any_of(ops.begin(), ops.end(), [&](const char* op) { return e.text == op; });
}

// A name or a number: a minus sign before it needs no parentheses.
bool IsSimpleTerm(const std::string& s) {
  // A leading minus is excluded: "-(-1)" must not become "--1", which SQL reads as the start of a
  // comment.
  if (s.empty() || s[0] == '-') return false;
  // Letters, digits, "_" and "." only, so "t.x" and "1.5" count as simple.
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
  return true;
}

// A value that cannot be text, judged from the expression alone.
bool KnownNotText(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Number:
    case ExprKind::Date:
    case ExprKind::Boolean:
    case ExprKind::Null:
    case ExprKind::Negate: return true;
    // "&" concatenates, and "+" may add texts (jet_add); every other binary operator gives a
    // number.
    case ExprKind::Binary: return e.text != "&" && e.text != "+";
    case ExprKind::Call: {
      const FunctionInfo* f = FindFunction(e.text);
      if (!f) return false;
      switch (f->result) {
        // These result rules can give text, so the call may be text.
        case ResultRule::Text:
        case ResultRule::FirstArgument:
        case ResultRule::Branches:
        case ResultRule::Nz: return false;
        default: return true;
      }
    }
    default: return IsConditionKind(e.kind);
  }
}

std::string Join(const std::vector<std::string>& parts, const char* separator = ", ") {
  std::string out;
  // The separator goes before every part but the first; an empty list gives "".
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
  return out;
}

}  // namespace

// ---- texts ----

std::string QuoteName(std::string_view name) {
  // Plain means a letter or "_" first, then only letters, digits and "_".
  bool plain = !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
  for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  // A word SQLite reserves, such as ORDER, is still quoted even when it is plain.
  if (plain && !sqlite3_keyword_check(name.data(), static_cast<int>(name.size()))) return std::string(name);
  // Brackets cannot hold "]", so such a name is backquoted with each "`" doubled: "a]b" becomes
  // `a]b`.
  if (name.find(']') == std::string_view::npos) return "[" + std::string(name) + "]";
  std::string out = "`";
  for (char c : name) out += c == '`' ? std::string("``") : std::string(1, c);
  return out + "`";
}

std::string RealLiteral(double value) {
  char b[40];
  // Seventeen significant digits give back the same double when SQLite reads the text.
  std::snprintf(b, sizeof b, "%.17g", value);
  std::string s = b;
  // Text without ".", an exponent or the "n" of nan/inf would read as an integer, so 36965 becomes
  // "36965.0".
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

std::string ColumnSql(const std::string& name, const DeclaredType& type) {
  std::string def = QuoteName(name) + " " + DeclaredTypeName(type.type, type.size);
  // Text and Memo columns compare without case, as Jet does.
  if (type.type == dbText || type.type == dbMemo) def += " COLLATE NOCASE";
  return def;
}

// ---- SELECT ----

void Rewriter::CollectSources(const FromItem& item, std::vector<Source>& out) {
  switch (item.kind) {
    // A table is known by its alias, else its own name; a subquery has only its alias, possibly
    // empty.
    case FromItem::Table: out.push_back({item.alias.value_or(item.table), item.table, nullptr}); break;
    case FromItem::Subquery: out.push_back({item.alias.value_or(""), "", item.query.get()}); break;
    // A join contributes its left sources before its right ones, in FROM order.
    case FromItem::Join:
      CollectSources(*item.left, out);
      CollectSources(*item.right, out);
      break;
  }
}

// Collects every source of every comma-separated FROM item; outer lets correlated names reach
// enclosing queries.
Rewriter::Scope Rewriter::MakeScope(const std::vector<FromItemPtr>& from, const Scope* outer) const {
  Scope scope;
  scope.outer = outer;
  for (const FromItemPtr& item : from) CollectSources(*item, scope.sources);
  return scope;
}

std::string Rewriter::FromText(const FromItem& item, const Scope& scope) {
  switch (item.kind) {
    case FromItem::Table: return QuoteName(item.table) + (item.alias ? " AS " + QuoteName(*item.alias) : "");
    case FromItem::Subquery:
      // A subquery in FROM sees no outer names.
      return "(" + SelectText(*item.query, nullptr) + ")" + (item.alias ? " AS " + QuoteName(*item.alias) : "");
    case FromItem::Join: break;
  }
  // Indexed by the join kind's integer value, so the enum must list inner, left and right as 0, 1
  // and 2.
  static constexpr const char* kJoin[] = {" INNER JOIN ", " LEFT JOIN ", " RIGHT JOIN "};
  // Access nests joins to the left, "((a JOIN b ON ..) JOIN c ON ..)":
  // SQLite reads the flat list the same way; a join nested on the right
  // keeps its parentheses.
  std::string right = FromText(*item.right, scope);
  if (item.right->kind == FromItem::Join) right = "(" + right + ")";
  // The ON condition sees the whole FROM scope, not only the two joined sides.
  return FromText(*item.left, scope) + kJoin[static_cast<int>(item.join)] + right + " ON " +
         EmitCondition(*item.on, scope);
}

namespace {

// A column name as SQLite reads it, qualified when it is.
std::string PlainName(const Expr& e) {
  // Each part is quoted on its own: [a b].x, not [a b.x].
  std::string name = QuoteName(e.parts[0]);
  for (size_t i = 1; i < e.parts.size(); ++i) name += "." + QuoteName(e.parts[i]);
  return name;
}

}  // namespace

std::string Rewriter::CoreText(const SelectCore& core, const Scope& scope, bool limit) {
  std::string text = "SELECT ";
  // DISTINCTROW keeps one row per combination of records of the tables the
  // columns come from: over one table, or with columns of every table, each
  // row already is one.  Grouping by the rowids keeps those records once.
  std::string recordGroups;
  // DISTINCT passes through unchanged.
  if (core.quantifier == Quantifier::Distinct) {
    text += "DISTINCT ";
  } else if (core.quantifier == Quantifier::DistinctRow && scope.sources.size() > 1 && core.groupBy.empty()) {
    const auto tables = OutputTables(core, scope);
    // Unknown tables or non-table sources fall back to plain DISTINCT.
    if (!tables) {
      text += "DISTINCT ";
    } else if (tables->size() < scope.sources.size()) {
      for (size_t i : *tables)
        recordGroups += (recordGroups.empty() ? " GROUP BY " : ", ") + QuoteName(scope.sources[i].name) + ".rowid";
    }
  }

  // Unnamed computed columns are Expr1000, Expr1001, ... as in Jet; two
  // columns of the same name from different tables are "t.name".
  std::vector<std::string> items;
  // Counts unnamed computed columns across the core to number Expr1000 upward.
  int unnamed = 0;
  for (const SelectItem& item : core.items) {
    if (item.isStar) {
      items.push_back(item.star.empty() ? "*" : QuoteName(item.star) + ".*");
      continue;
    }
    const bool name = item.expr->kind == ExprKind::Name;
    // While storing rows, a name goes through EmitValue, so date columns pass through jet_date;
    // otherwise it stays a bare column and remains updatable.
    std::string value = name && !m_storingRows ? PlainName(*item.expr) : EmitValue(*item.expr, scope);
    if (item.alias) {
      items.push_back(value + " AS " + QuoteName(*item.alias));
    } else if (name) {
      const std::string& column = item.expr->parts.back();
      // Counts the unaliased name items that end in the same column name, this one included.
      int same = 0;
      for (const SelectItem& other : core.items)
        same += !other.isStar && !other.alias && other.expr->kind == ExprKind::Name &&
                SameName(other.expr->parts.back(), column);
      // Example: "SELECT a.id, b.id" gives "a.id AS [a.id], b.id AS [b.id]"; an unqualified name
      // is never renamed this way.
      const bool qualify = same > 1 && item.expr->parts.size() == 2;
      // When the value was wrapped (jet_date), the alias gives the result column back its own
      // name.
      if (qualify) value += " AS " + QuoteName(item.expr->parts[0] + "." + column);
      else if (value != PlainName(*item.expr)) value += " AS " + QuoteName(column);
      items.push_back(value);
    } else {
      // Each unaliased expression gets the next number: Expr1000, Expr1001, ...
      items.push_back(value + " AS Expr" + std::to_string(1000 + unnamed++));
    }
  }
  text += Join(items);
  if (!core.from.empty()) {
    std::vector<std::string> from;
    for (const FromItemPtr& item : core.from) from.push_back(FromText(*item, scope));
    text += " FROM " + Join(from);
  }
  if (core.where) text += " WHERE " + EmitCondition(*core.where, scope);
  // Never clashes with the GROUP BY below, because recordGroups is only built when groupBy is
  // empty.
  text += recordGroups;
  if (!core.groupBy.empty()) {
    std::vector<std::string> group;
    for (const ExprPtr& e : core.groupBy) group.push_back(EmitValue(*e, scope));
    text += " GROUP BY " + Join(group);
  }
  if (core.having) text += " HAVING " + EmitCondition(*core.having, scope);
  if (limit && core.top) {
    // Jet's TOP n PERCENT rounds up.
    const std::string n = std::to_string(*core.top);
    // The count subquery wraps the text built so far. Example: TOP 10 PERCENT of 25 rows gives (25
    // * 10 + 99) / 100 = 3 in integer division, which is 2.5 rounded up.
    text += core.topPercent ? " LIMIT (SELECT (COUNT(*) * " + n + " + 99) / 100 FROM (" + text + "))" : " LIMIT " + n;
  }
  return text;
}

// The names an expression reads, outside its subqueries; false when it
// calls an aggregate function.
static bool CollectNames(const Expr& e, std::vector<const Expr*>& names) {
  // Names are gathered before the arguments are walked; subqueries sit in e.query, not in args, so
  // they are not visited.
  if (e.kind == ExprKind::Name) names.push_back(&e);
  if (e.kind == ExprKind::Call) {
    const FunctionInfo* f = FindFunction(e.text);
    if (f && f->aggregate) return false;
  }
  for (const ExprPtr& a : e.args)
    if (!CollectNames(*a, names)) return false;
  return true;
}

// The result's size is compared with the source count by CoreText: equal size means no rowid
// grouping.
std::optional<std::vector<size_t>> Rewriter::OutputTables(const SelectCore& core, const Scope& scope) {
  std::vector<bool> used(scope.sources.size(), false);
  auto sourceNamed = [&](const std::string& name) -> std::optional<size_t> {
    for (size_t i = 0; i < scope.sources.size(); ++i)
      if (SameName(scope.sources[i].name, name)) return i;
    return std::nullopt;
  };
  for (const SelectItem& item : core.items) {
    if (item.isStar) {
      // Shows every table; only the size of this vector matters, so its zero entries are never
      // read as indexes.
      if (item.star.empty()) return std::vector<size_t>(scope.sources.size());  // every table: nothing to group
      const auto i = sourceNamed(item.star);
      if (!i) return std::nullopt;
      used[*i] = true;
      continue;
    }
    std::vector<const Expr*> names;
    // An aggregate collapses rows anyway, so the full-size result adds no grouping.
    if (!CollectNames(*item.expr, names)) return std::vector<size_t>(scope.sources.size());
    for (const Expr* name : names) {
      std::optional<size_t> i;
      // A qualified name picks the source by its alias or table name.
      if (name->parts.size() == 2) {
        i = sourceNamed(name->parts[0]);
      } else {
        // An unqualified name belongs to the first source whose columns include it.
        for (size_t k = 0; k < scope.sources.size() && !i; ++k) {
          const auto columns = SourceColumns(scope.sources[k]);
          if (columns && std::any_of(columns->begin(), columns->end(),
                                     [&](const ResultColumn& c) { return SameName(c.name, name->parts[0]); }))
            i = k;
        }
      }
      if (!i) return std::nullopt;
      used[*i] = true;
    }
  }
  std::vector<size_t> tables;
  for (size_t i = 0; i < used.size(); ++i) {
    if (!used[i]) continue;
    // Only a table has records with a rowid.
    if (scope.sources[i].query || !IsTable(scope.sources[i].table)) return std::nullopt;
    tables.push_back(i);
  }
  return tables;
}

std::string Rewriter::SelectText(const Select& select, const Scope* outer) {
  std::vector<Scope> scopes;
  // All scopes are built before any text, so ORDER BY below can use the first core's scope.
  for (const SelectCore& core : select.cores) scopes.push_back(MakeScope(core.from, outer));
  const bool compound = select.cores.size() > 1;
  std::string text;
  for (size_t i = 0; i < select.cores.size(); ++i) {
    const SelectCore& core = select.cores[i];
    if (i > 0) {
      // Only the first core may carry INTO; a later core with INTO is refused.
      if (core.into) Fail(kErrSyntaxInSelect, "An action query cannot be used as a row source.");
      text += select.unionAll[i - 1] ? " UNION ALL " : " UNION ";
    }
    // A part of a UNION with TOP is limited on its own.
    if (compound && core.top) text += "SELECT * FROM (" + CoreText(core, scopes[i], true) + ")";
    else text += CoreText(core, scopes[i], false);
  }
  if (!select.orderBy.empty()) {
    std::vector<std::string> order;
    for (const OrderItem& item : select.orderBy) {
      std::string term;
      // The ORDER BY of a UNION names result columns, never tables; a name
      // that is an alias of the result sorts by that column as it is.
      const bool name = item.expr->kind == ExprKind::Name;
      // An alias is checked against the first core's columns only, since those name the result
      // columns.
      const bool alias = name && item.expr->parts.size() == 1 &&
                         std::any_of(select.cores.front().items.begin(), select.cores.front().items.end(),
                                     [&](const SelectItem& i) { return i.alias && SameName(*i.alias, item.expr->parts[0]); });
      // In a UNION only the last part of a name is written, because tables are not visible there.
      if (compound && name) term = QuoteName(item.expr->parts.back());
      else if (alias) term = PlainName(*item.expr);
      else term = EmitValue(*item.expr, scopes.front());
      order.push_back(term + (item.descending ? " DESC" : ""));
    }
    text += " ORDER BY " + Join(order);
  }
  const SelectCore& only = select.cores.front();
  // A single core's TOP is added after ORDER BY, so the limit takes the first rows in sorted
  // order; PERCENT counts rows with an unlimited CoreText.
  if (!compound && only.top) {
    const std::string n = std::to_string(*only.top);
    text += only.topPercent
                ? " LIMIT (SELECT (COUNT(*) * " + n + " + 99) / 100 FROM (" + CoreText(only, scopes.front(), false) + "))"
                : " LIMIT " + n;
  }
  return text;
}

// ---- expressions ----

std::string Rewriter::Emit(const Expr& e, Context context, const Scope& scope) {
  return context == Context::Condition ? EmitCondition(e, scope) : EmitValue(e, scope);
}

bool Rewriter::NeedsNoCase(const Expr& a, const Expr& b) const {
  // A column brings its own collation (text columns are NOCASE).
  if (a.kind == ExprKind::Name || b.kind == ExprKind::Name) return false;
  // NOCASE is added only when both sides could be text.
  return !KnownNotText(a) && !KnownNotText(b);
}

std::string Rewriter::EmitOperand(const Expr& operand, const Expr& other, const Scope& scope) {
  // A text compared with a date-typed value becomes a date number if it parses as a date;
  // otherwise it stays a string.
  if (operand.kind == ExprKind::String && other.kind != ExprKind::String) {
    const auto type = TypeOf(other, scope);
    if (type && type->type == dbDate)
      if (const auto date = ParseDateText(operand.text)) return RealLiteral(*date);
  }
  return EmitValue(operand, scope);
}

std::string Rewriter::EmitCondition(const Expr& e, const Scope& scope) {
  // Prefix used by negated LIKE, BETWEEN and IN.
  const std::string notText = e.negated ? "NOT " : "";
  switch (e.kind) {
    case ExprKind::Compare: {
      const Expr& a = *e.args[0];
      const Expr& b = *e.args[1];
      std::string right = EmitOperand(b, a, scope);
      if (NeedsNoCase(a, b)) right += " COLLATE NOCASE";
      return "(" + EmitOperand(a, b, scope) + " " + e.text + " " + right + ")";
    }
    case ExprKind::Logical: {
      std::string a = EmitCondition(*e.args[0], scope);
      const std::string b = EmitCondition(*e.args[1], scope);
      if (e.text == "AND" || e.text == "OR") {
        const Expr& left = *e.args[0];
        // An AND under an AND on the left is flattened: "(a AND b AND c)", not nested parentheses.
        return "(" + ChainHead(std::move(a), left.kind == ExprKind::Logical && left.text == e.text) + " " + e.text +
               " " + b + ")";
      }
      // Implication is "not a, or b".
      if (e.text == "IMP") return "((NOT " + a + ") OR " + b + ")";
      // XOR and EQV compare truth values: NOT NOT turns any true value into 1.
      return "((NOT NOT " + a + ") " + (e.text == "XOR" ? "<>" : "=") + " (NOT NOT " + b + "))";
    }
    case ExprKind::Not: return "(NOT " + EmitCondition(*e.args[0], scope) + ")";
    case ExprKind::Like:
      // Jet wildcards are left for jet_like to interpret.
      return "(" + notText + "jet_like(" + EmitValue(*e.args[0], scope) + ", " + EmitValue(*e.args[1], scope) + "))";
    case ExprKind::Between: {
      const Expr& v = *e.args[0];
      std::string value = EmitValue(v, scope);
      // The value gets NOCASE only when it and both bounds could be text.
      if (NeedsNoCase(v, *e.args[1]) && NeedsNoCase(v, *e.args[2])) value += " COLLATE NOCASE";
      return "(" + value + " " + notText + "BETWEEN " + EmitOperand(*e.args[1], v, scope) + " AND " +
             EmitOperand(*e.args[2], v, scope) + ")";
    }
    case ExprKind::InList: {
      const Expr& v = *e.args[0];
      std::string value = EmitValue(v, scope);
      // NOCASE holds only while the value and every list item could be text.
      bool noCase = v.kind != ExprKind::Name && !KnownNotText(v);
      std::vector<std::string> list;
      for (size_t i = 1; i < e.args.size(); ++i) {
        list.push_back(EmitOperand(*e.args[i], v, scope));
        noCase = noCase && !KnownNotText(*e.args[i]);
      }
      if (noCase) value += " COLLATE NOCASE";
      return "(" + value + " " + notText + "IN (" + Join(list) + "))";
    }
    case ExprKind::InSelect:
      // The subquery receives this scope as its outer one, so correlated names resolve.
      return "(" + EmitValue(*e.args[0], scope) + " " + notText + "IN (" + SelectText(*e.query, &scope) + "))";
    case ExprKind::IsNull:
      return "(" + EmitValue(*e.args[0], scope) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
    case ExprKind::Exists: return "(EXISTS (" + SelectText(*e.query, &scope) + "))";
    // Any other expression is used as a value, so its truth follows SQLite's nonzero rule.
    default: return EmitValue(e, scope);
  }
}

std::string Rewriter::EmitName(const Expr& e, const Scope& scope) {
  const std::string name = PlainName(e);
  const auto found = FindColumn(e.parts, scope);
  // Only a resolved Date column is wrapped; jet_date receives the table and column names as quoted
  // text values.
  if (!found || found->column.type.type != dbDate) return name;
  return "jet_date(" + name + ", " + QuoteValue(found->table) + ", " + QuoteValue(found->column.name) + ")";
}

std::string Rewriter::EmitValue(const Expr& e, const Scope& scope) {
  // True is -1 where a condition gives a value: -(Fe>5) is 1.
  if (IsConditionKind(e.kind)) return "(-" + Paren(EmitCondition(e, scope)) + ")";
  switch (e.kind) {
    case ExprKind::Number: return e.text;
    case ExprKind::String: return QuoteValue(e.text);
    // A date literal is written as its date number, kept real by RealLiteral.
    case ExprKind::Date: return RealLiteral(e.number);
    // Jet's True is -1.
    case ExprKind::Boolean: return e.number != 0 ? "-1" : "0";
    case ExprKind::Null: return "NULL";
    case ExprKind::Name: return EmitName(e, scope);
    case ExprKind::Star: return "*";
    case ExprKind::Call: return EmitCall(e, scope);
    case ExprKind::Negate: {
      const std::string operand = EmitValue(*e.args[0], scope);
      // Example: operand "x" gives "(-x)"; "(a + b)" gives "(-(a + b))".
      return "(-" + (IsSimpleTerm(operand) ? operand : Paren(operand)) + ")";
    }
    // Unary plus is dropped.
    case ExprKind::Plus: return EmitValue(*e.args[0], scope);
    case ExprKind::Subquery: return "(" + SelectText(*e.query, &scope) + ")";
    case ExprKind::Binary: break;
    // Any other kind is written as NULL.
    default: return "NULL";
  }
  const std::string& op = e.text;
  if (op == "&") return EmitConcat(e, scope);
  const std::string a = EmitValue(*e.args[0], scope);
  const std::string b = EmitValue(*e.args[1], scope);
  const Expr& left = *e.args[0];
  if (op == "+") {
    const auto ta = TypeOf(*e.args[0], scope);
    const auto tb = TypeOf(*e.args[1], scope);
    const auto isText = [](const std::optional<DeclaredType>& t) { return t && (t->type == dbText || t->type == dbMemo); };
    // When either side is declared Text or Memo, "+" goes to jet_add instead of the SQL operator.
    if (isText(ta) || isText(tb)) return "jet_add(" + a + ", " + b + ")";
  }
  // A "+" written as jet_add is no operator: ChainHead keeps it whole.
  if (op == "+" || op == "-") return "(" + ChainHead(a, IsArithmetic(left, {"+", "-"})) + " " + op + " " + b + ")";
  if (op == "*") return "(" + ChainHead(a, IsArithmetic(left, {"*"})) + " * " + b + ")";
  // Division, integer division and MOD go through functions; the last line sends every other
  // operator text to jet_pow.
  if (op == "/") return "jet_div(" + a + ", " + b + ")";
  if (op == "\\") return "jet_idiv(" + a + ", " + b + ")";
  if (op == "MOD") return "jet_mod(" + a + ", " + b + ")";
  return "jet_pow(" + a + ", " + b + ")";
}

std::string Rewriter::EmitConcat(const Expr& e, const Scope& scope) {
  std::vector<const Expr*> operands;
  // a & b & c is ((a & b) & c): collect the chain from the left.
  const Expr* node = &e;
  std::vector<const Expr*> rights;
  // Walks down the left spine: for a & b & c, rights collects c then b, and node ends at a, giving
  // operands a, b, c.
  while (node->kind == ExprKind::Binary && node->text == "&") {
    rights.push_back(node->args[1].get());
    node = node->args[0].get();
  }
  operands.push_back(node);
  operands.insert(operands.end(), rights.rbegin(), rights.rend());
  std::vector<std::string> texts;
  for (const Expr* operand : operands) {
    std::string text = EmitValue(*operand, scope);
    const auto type = TypeOf(*operand, scope);
    // A date-typed operand is turned into text by jet_datetext before joining.
    if (type && type->type == dbDate) text = "jet_datetext(" + text + ")";
    texts.push_back(text);
  }
  // A call takes a limited number of arguments: a longer chain continues
  // in calls that take the text so far as their first argument (Null
  // operands are skipped either way, so the result is the same).
  const size_t most = static_cast<size_t>(std::max(2, sqlite3_limit(m_db, SQLITE_LIMIT_FUNCTION_ARG, -1)));
  std::string text;
  for (size_t i = 0; i < texts.size();) {
    // The first call takes up to most operands, each later one most - 1 beside the text so far.
    // Example: most 3, five operands give jet_concat(jet_concat(t0, t1, t2), t3, t4).
    const size_t end = std::min(texts.size(), i + (i == 0 ? most : most - 1));
    const std::vector<std::string> part(texts.begin() + static_cast<long>(i), texts.begin() + static_cast<long>(end));
    text = "jet_concat(" + (i == 0 ? "" : text + ", ") + Join(part) + ")";
    i = end;
  }
  return text;
}

std::string Rewriter::EmitCall(const Expr& e, const Scope& scope) {
  const FunctionInfo* f = FindFunction(e.text);
  // An unknown function name is refused with Jet's error.
  if (!f) Fail(kErrUndefinedFunction, "Undefined function '" + e.text + "' in expression.");
  const int n = static_cast<int>(e.args.size());
  // "*" as the only argument is allowed for COUNT alone.
  const bool star = n == 1 && e.args[0]->kind == ExprKind::Star;
  if (n < f->minArgs || n > f->maxArgs || (star && f->name != "COUNT"))
    Fail(kErrSyntax, "Wrong number of arguments used with function in query expression '" + e.text + "'.");
  std::vector<std::string> args;
  for (const ExprPtr& a : e.args) args.push_back(EmitValue(*a, scope));
  std::string name = QuoteName(f->name);
  // A date value carries no type in SQLite: Format and CStr of a value
  // known to be a date write it as a date.
  if ((f->name == "FORMAT" || f->name == "CSTR") && !star) {
    const auto type = TypeOf(*e.args[0], scope);
    if (type && type->type == dbDate) name = f->name == "FORMAT" ? "jet_formatdate" : "jet_datetext";
  }
  return name + "(" + Join(args) + ")";
}

std::string Rewriter::EmitStored(const Expr& value, std::optional<DeclaredType> column, const Scope& scope) {
  // A date text going into a Date column is stored as its date number when it parses.
  if (value.kind == ExprKind::String && column && column->type == dbDate)
    if (const auto date = ParseDateText(value.text)) return RealLiteral(*date);
  std::string text = EmitValue(value, scope);
  // With no column type, or a NULL value, the value goes in unconverted.
  if (!column || value.kind == ExprKind::Null) return text;
  // A text written in the statement is as long as it is.
  const auto source = value.kind == ExprKind::String
                          ? DeclaredType{dbText, std::max(1, static_cast<int>(Utf32(value.text).size()))}
                          : TypeOf(value, scope);
  // A literal's type is Text of its code-point length, at least 1: 'abc' is Text(3), which fits
  // Text(50) without jet_store.
  return StoresAsIs(source, *column) ? text : StoredValue(text, *column);
}

bool StoresAsIs(const std::optional<DeclaredType>& source, const DeclaredType& column) {
  // An unknown source type is always converted.
  if (!source) return false;
  const FieldType s = source->type;
  const auto among = [&](std::initializer_list<FieldType> types) {
    return std::find(types.begin(), types.end(), s) != types.end();
  };
  switch (column.type) {
    // Text fits only when its declared size is no larger than the column's.
    case dbText: return s == dbText && source->size <= column.size;
    case dbMemo: return among({dbText, dbMemo});
    case dbSingle:
    // Each numeric column takes the narrower types as they are; Boolean counts as a number.
    case dbDouble: return among({dbBoolean, dbByte, dbInteger, dbLong, dbCurrency, dbSingle, dbDouble});
    case dbCurrency: return among({dbBoolean, dbByte, dbInteger, dbLong, dbCurrency});
    case dbLong: return among({dbBoolean, dbByte, dbInteger, dbLong});
    case dbInteger: return among({dbBoolean, dbByte, dbInteger});
    // Any other column takes only its own type unchanged.
    default: return s == column.type;
  }
}

std::string StoredValue(const std::string& value, const DeclaredType& column) {
  return "jet_store(" + value + ", " + std::to_string(column.type) + ", " +
         std::to_string(column.type == dbText ? column.size : 0) + ")";
}

// ---- entry points ----

std::string Rewriter::Condition(const Expr& condition, std::string_view table) {
  Scope scope;
  // The table serves as both the source name and the table, so its columns resolve for types and
  // dates.
  if (!table.empty()) scope.sources.push_back({std::string(table), std::string(table), nullptr});
  return EmitCondition(condition, scope);
}

std::vector<ResultColumn> Rewriter::Describe(const Select& select) {
  // Describes the same text that SelectText produces for the query.
  return DescribeWith(select, SelectText(select, nullptr));
}

std::string Rewriter::QueryText(const Select& select) {
  // Every core is checked, so any INTO makes storing fail.
  for (const SelectCore& core : select.cores)
    if (core.into) Fail(kErrNotSupported, "A make-table query (SELECT ... INTO) cannot be stored as a query here.");
  const std::string body = SelectText(select, nullptr);
  std::string hints;
  // Each column's declared type name is recorded, separated by commas.
  try {
    for (const ResultColumn& c : DescribeWith(select, body))
      hints += (hints.empty() ? "" : ",") + DeclaredTypeName(c.type.type, c.type.size);
  } catch (const Exception&) {
    // A query whose names do not all resolve yet (its parameters) has no
    // column types to record.
    return body;
  }
  // The types go in a comment line ahead of the body.
  return "/*jet-types:" + hints + "*/\n" + body;
}

}  // namespace dao::jet
