#pragma once
// The syntax tree of a Jet SQL statement, as the parser builds it and the
// rewriter turns it into SQLite SQL.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dao::jet {

struct Select;

enum class ExprKind {
  Number,      // text: as written
  String,      // text: the value
  Date,        // number: the date number
  Boolean,     // number: -1 or 0
  Null,
  Name,        // parts: [table.]column
  Star,        // the argument of Count(*)
  Call,        // text: function name as written; args
  Negate,      // args[0]
  Plus,        // unary plus: args[0]
  Binary,      // text: "+", "-", "*", "/", "\\", "MOD", "^", "&"; args[0], args[1]
  Compare,     // text: "=", "<>", "<", "<=", ">", ">="; args[0], args[1]
  Logical,     // text: "AND", "OR", "XOR", "EQV", "IMP"; args[0], args[1]
  Not,         // args[0]
  Like,        // args[0] LIKE args[1]; negated
  Between,     // args[0] BETWEEN args[1] AND args[2]; negated
  InList,      // args[0] IN (args[1..]); negated
  InSelect,    // args[0] IN (query); negated
  IsNull,      // args[0] IS NULL; negated
  Exists,      // EXISTS (query)
  Subquery,    // (query) as a value
};

struct Expr {
  ExprKind kind = ExprKind::Null;
  std::string text;
  double number = 0;
  std::vector<std::string> parts;
  std::vector<std::unique_ptr<Expr>> args;
  std::unique_ptr<Select> query;
  bool negated = false;
  int height = 1;  // levels of the tree from here down, subqueries included
};
using ExprPtr = std::unique_ptr<Expr>;

struct SelectItem {
  ExprPtr expr;            // null for * and t.*
  std::string star;        // for t.*: the table; for *: empty
  bool isStar = false;
  std::optional<std::string> alias;
};

enum class JoinKind { Inner, Left, Right };

struct FromItem {
  enum Kind { Table, Subquery, Join } kind = Table;
  std::string table;                // Table
  std::unique_ptr<Select> query;    // Subquery
  std::optional<std::string> alias; // Table, Subquery
  JoinKind join = JoinKind::Inner;  // Join
  std::unique_ptr<FromItem> left, right;
  ExprPtr on;
  int height = 1;  // as Expr::height
};
using FromItemPtr = std::unique_ptr<FromItem>;

struct OrderItem {
  ExprPtr expr;
  bool descending = false;
};

enum class Quantifier { All, Distinct, DistinctRow };

struct SelectCore {
  Quantifier quantifier = Quantifier::All;
  std::optional<long long> top;
  bool topPercent = false;
  std::vector<SelectItem> items;
  std::optional<std::string> into;
  std::vector<FromItemPtr> from;
  ExprPtr where;
  std::vector<ExprPtr> groupBy;
  ExprPtr having;
};

// One SELECT, or several joined by UNION [ALL]; ORDER BY sorts the whole.
struct Select {
  std::vector<SelectCore> cores;
  std::vector<bool> unionAll;  // between cores[i] and cores[i + 1]
  std::vector<OrderItem> orderBy;
  int height = 1;  // as Expr::height
};

struct InsertStatement {
  std::string table;
  std::vector<std::string> columns;          // empty: none given
  std::unique_ptr<Select> select;            // INSERT ... SELECT
  std::vector<ExprPtr> values;               // INSERT ... VALUES
};

struct Assignment {
  std::vector<std::string> target;  // [table.]column
  ExprPtr value;
};

struct UpdateStatement {
  FromItemPtr target;  // a table or joined tables
  std::vector<Assignment> assignments;
  ExprPtr where;
};

struct DeleteStatement {
  std::optional<std::string> table;  // DELETE t.* FROM ...
  std::vector<FromItemPtr> from;
  ExprPtr where;
};

struct ColumnDefinition {
  std::string name;
  std::string type;  // type name with its size, as written ("TEXT(50)")
  bool notNull = false;
  bool primaryKey = false;
  bool unique = false;
};

struct TableConstraint {
  enum Kind { PrimaryKey, Unique, ForeignKey } kind = PrimaryKey;
  std::vector<std::string> columns;
  std::string refTable;
  std::vector<std::string> refColumns;
};

struct CreateTableStatement {
  std::string table;
  std::vector<ColumnDefinition> columns;
  std::vector<TableConstraint> constraints;
};

struct AlterTableStatement {
  std::string table;
  bool add = true;  // ADD COLUMN, else DROP COLUMN
  ColumnDefinition column;
};

struct DropTableStatement {
  std::string table;
};

struct IndexColumn {
  std::string name;
  bool descending = false;
};

struct CreateIndexStatement {
  std::string index;
  std::string table;
  std::vector<IndexColumn> columns;
  bool unique = false;  // UNIQUE, or WITH PRIMARY
};

struct DropIndexStatement {
  std::string index;
  std::string table;
};

using Statement = std::variant<std::unique_ptr<Select>, InsertStatement, UpdateStatement, DeleteStatement,
                               CreateTableStatement, AlterTableStatement, DropTableStatement, CreateIndexStatement,
                               DropIndexStatement>;

}  // namespace dao::jet
