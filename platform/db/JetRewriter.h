#pragma once
// The rewriter: a parsed Jet statement as SQLite statements.  It reads the
// schema of the database for what Jet decides from it: the types of the
// columns a make-table creates, the columns an INSERT matches by name, the
// date columns a date text is compared with.
//
// Jet semantics kept in the SQLite text: comparisons and logical operators
// yield -1 for True where a value is wanted, text comparisons ignore case,
// LIKE reads Jet's wildcards, "&" treats Null as empty text, "/" divides
// as real numbers, date literals are date numbers.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/JetAst.h"
#include "platform/db/JetSql.h"
#include "platform/db/Types.h"

struct sqlite3;

namespace dao::jet {

class Rewriter {
 public:
  explicit Rewriter(sqlite3* db) : m_db(db) {}

  // The SQLite statements of one Jet statement, to run in order.
  std::vector<std::string> Statement(const jet::Statement& statement);
  // A condition as an SQLite expression over `table` (may be empty: then
  // only the condition's own text decides).
  std::string Condition(const Expr& condition, std::string_view table);
  // A stored query: its SELECT as a view body whose first line records the
  // DAO types of its columns.
  std::string QueryText(const Select& select);
  // The names and DAO types of the columns of a SELECT.
  std::vector<ResultColumn> Describe(const Select& select);

 private:
  // One table, view or subquery of a FROM clause, under its alias.
  struct Source {
    std::string name;                 // alias, else the table's name
    std::string table;                // for a table or view
    const Select* query = nullptr;    // for a subquery
  };
  struct Scope {
    const Scope* outer = nullptr;
    std::vector<Source> sources;
  };
  enum class Context { Value, Condition };

  // ---- SELECT ----
  std::string SelectText(const Select& select, const Scope* outer);
  std::string CoreText(const SelectCore& core, const Scope& scope, bool limit);
  std::string FromText(const FromItem& item, const Scope& scope);
  static void CollectSources(const FromItem& item, std::vector<Source>& out);
  // The sources whose columns a SELECT shows, for DISTINCTROW; nullopt
  // when one of them is no table or a name is unknown.
  std::optional<std::vector<size_t>> OutputTables(const SelectCore& core, const Scope& scope);
  Scope MakeScope(const std::vector<FromItemPtr>& from, const Scope* outer) const;

  // ---- expressions ----
  std::string Emit(const Expr& e, Context context, const Scope& scope);
  std::string EmitCondition(const Expr& e, const Scope& scope);
  std::string EmitValue(const Expr& e, const Scope& scope);
  std::string EmitCall(const Expr& e, const Scope& scope);
  std::string EmitConcat(const Expr& e, const Scope& scope);
  // An operand of a comparison: a date text compared with a date becomes
  // a date number.
  std::string EmitOperand(const Expr& operand, const Expr& other, const Scope& scope);
  // A value stored into a column of the given type.
  std::string EmitStored(const Expr& value, std::optional<DeclaredType> column, const Scope& scope);
  bool NeedsNoCase(const Expr& a, const Expr& b) const;

  // ---- types ----
  std::optional<DeclaredType> TypeOf(const Expr& e, const Scope& scope);
  std::optional<DeclaredType> NameType(const std::vector<std::string>& parts, const Scope& scope);
  // A column a name refers to, with the table (or alias) it is found in.
  struct NamedColumn {
    std::string table;
    ResultColumn column;
  };
  std::optional<NamedColumn> FindColumn(const std::vector<std::string>& parts, const Scope& scope);
  // A name as SQLite reads it; a date column's values as dates (jet_date),
  // so that a date written as text by another program compares, sorts and
  // counts as that date.
  std::string EmitName(const Expr& name, const Scope& scope);
  // The columns of a table or view; nullopt when there is none of that name.
  const std::optional<std::vector<ResultColumn>>& TableColumns(const std::string& table);
  std::optional<std::vector<ResultColumn>> SourceColumns(const Source& source);
  std::vector<ResultColumn> DescribeWith(const Select& select, const std::string& sql);

  // ---- statements ----
  std::vector<std::string> MakeTable(const Select& select);
  std::vector<std::string> Insert(const InsertStatement& s);
  // The SELECT text of rows that go into a table.
  std::string StoredRows(const Select& select);
  // INSERT head (names) with the rows of `query`, whose columns are
  // `sources`; `columns` gives the target's column types.
  std::string InsertRows(const std::string& head, const std::vector<std::string>& names, const Select& select,
                         const std::string& query, const std::vector<ResultColumn>& sources,
                         const std::optional<std::vector<ResultColumn>>& columns);
  std::vector<std::string> Update(const UpdateStatement& s);
  std::vector<std::string> Delete(const DeleteStatement& s);
  std::vector<std::string> CreateTable(const CreateTableStatement& s);
  std::vector<std::string> AlterTable(const AlterTableStatement& s);
  std::vector<std::string> CreateIndex(const CreateIndexStatement& s);
  // Whether a table or view of that name exists, a table, a view.
  bool ObjectExists(const std::string& name);
  bool IsTable(const std::string& name);
  bool IsView(const std::string& name);

  sqlite3* m_db;
  // Set while the rows of a SELECT go into a table (make-table, INSERT):
  // its date columns are stored as dates.  A SELECT read by a recordset
  // shows its columns as they are, so that they stay updatable.
  bool m_storingRows = false;
  std::map<std::string, std::optional<std::vector<ResultColumn>>> m_tables;  // by lower-case name
};

// ---- texts shared by the translation ----

// A name as an SQLite identifier: bare when it is a plain word that SQLite
// does not reserve, else in brackets.
std::string QuoteName(std::string_view name);
// A number that SQLite reads as a real number ("36965.0").
std::string RealLiteral(double value);
// The column definition of a DAO type: "[name] TYPE" with NOCASE for text.
std::string ColumnSql(const std::string& name, const DeclaredType& type);
// Whether every value of type `source` (nullopt: unknown) goes into a
// column of type `column` as it is.
bool StoresAsIs(const std::optional<DeclaredType>& source, const DeclaredType& column);
// An SQLite value on its way into a column of that type: converted as a
// recordset converts it, and refused with the same errors (jet_store).
std::string StoredValue(const std::string& value, const DeclaredType& column);

}  // namespace dao::jet
