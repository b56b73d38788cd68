// The rewriter's statements: make-table queries, INSERT matched by name,
// UPDATE and DELETE over joins, and the Jet DDL.

#include <algorithm>
#include <set>

#include <sqlite3.h>

#include "platform/db/JetErrors.h"
#include "platform/db/JetRewriter.h"
#include "platform/db/Quote.h"
#include "platform/sys/Format.h"

namespace dao::jet {
namespace {

// Only the text before any "(" is compared, as is: "COUNTER(1,1)" is a counter.
bool IsCounterType(const std::string& type) {
  const std::string head = type.substr(0, type.find('('));
  return head == "COUNTER" || head == "AUTOINCREMENT" || head == "IDENTITY";
}

// The quoted names joined by ", ", used for column lists and key lists.
std::string NameList(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + QuoteName(names[i]);
  return out;
}

// Used when two result columns would land in the same table column. Names are compared after ASCII
// lowercasing, so "ID" and "id" collide.
[[noreturn]] void FailDuplicate(const std::string& name) {
  Fail(kErrFieldExists, "Duplicate output destination '" + name + "'.");
}

// The tables of a FROM item and the ON conditions that join them; false
// when a join is not an inner join.
bool FlattenInnerJoins(const FromItem& item, std::vector<const FromItem*>& tables, std::vector<const Expr*>& on) {
  // Collects the leaf items left to right and each join's ON condition in visiting order. It stops
  // with false at the first join that is not inner, leaving the vectors partly filled.
  if (item.kind != FromItem::Join) {
    tables.push_back(&item);
    return true;
  }
  if (item.join != JoinKind::Inner) return false;
  on.push_back(item.on.get());
  return FlattenInnerJoins(*item.left, tables, on) && FlattenInnerJoins(*item.right, tables, on);
}

}  // namespace

// A SELECT with INTO becomes two statements, CREATE TABLE and INSERT. Every other statement kind
// maps to a single-element list or a method's list.
std::vector<std::string> Rewriter::Statement(const jet::Statement& statement) {
  return std::visit(
      [this](const auto& s) -> std::vector<std::string> {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, std::unique_ptr<Select>>) {
          if (s->cores.front().into) return MakeTable(*s);
          return {SelectText(*s, nullptr)};
        } else if constexpr (std::is_same_v<T, InsertStatement>) {
          return Insert(s);
        } else if constexpr (std::is_same_v<T, UpdateStatement>) {
          return Update(s);
        } else if constexpr (std::is_same_v<T, DeleteStatement>) {
          return Delete(s);
        } else if constexpr (std::is_same_v<T, CreateTableStatement>) {
          return CreateTable(s);
        } else if constexpr (std::is_same_v<T, AlterTableStatement>) {
          return AlterTable(s);
        } else if constexpr (std::is_same_v<T, DropTableStatement>) {
          return {"DROP TABLE " + QuoteName(s.table)};
        } else if constexpr (std::is_same_v<T, CreateIndexStatement>) {
          return CreateIndex(s);
        } else {
          // The remaining variant is DROP INDEX. StoredIndexName rebuilds the name given by
          // CreateIndex from the same table and index, so the two must agree.
          return {"DROP INDEX " + QuoteName(StoredIndexName(s.table, s.index))};
        }
      },
      statement);
}

namespace {

// `types` is pasted into the query as a parenthesized SQL list, while the name is bound. Both main
// and temp schemas are searched, ignoring case. A prepare failure reads as absent.
bool SchemaHas(sqlite3* db, const std::string& name, const char* types) {
  const std::string sql = std::string("SELECT 1 FROM sqlite_master WHERE type IN ") + types +
                          " AND name = ?1 COLLATE NOCASE UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type IN " +
                          types + " AND name = ?1 COLLATE NOCASE";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  const bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return found;
}

}  // namespace

bool Rewriter::ObjectExists(const std::string& name) { return SchemaHas(m_db, name, "('table', 'view')"); }
bool Rewriter::IsTable(const std::string& name) { return SchemaHas(m_db, name, "('table')"); }
bool Rewriter::IsView(const std::string& name) { return SchemaHas(m_db, name, "('view')"); }

// SELECT ... INTO t: the new table gets the names and DAO types of the
// query's columns, then the rows.
std::vector<std::string> Rewriter::MakeTable(const Select& select) {
  const std::string& table = *select.cores.front().into;
  // An existing table or a view of that name refuses the make-table query.
  if (ObjectExists(table)) Fail(kErrTableExists, "Table '" + table + "' already exists.");
  // The rows text is built in storing mode and then described against that same text. The new
  // table's types therefore fit exactly what the INSERT will read.
  const std::string query = StoredRows(select);
  const std::vector<ResultColumn> columns = DescribeWith(select, query);
  std::set<std::string> seen;
  std::vector<std::string> definitions, names;
  for (const ResultColumn& c : columns) {
    if (!seen.insert(sys::AsciiLower(c.name)).second) FailDuplicate(c.name);
    definitions.push_back(ColumnSql(c.name, c.type));
    names.push_back(c.name);
  }
  std::string create = "CREATE TABLE " + QuoteName(table) + " (";
  for (size_t i = 0; i < definitions.size(); ++i) create += (i ? ", " : "") + definitions[i];
  create += ")";
  // The CREATE must run before the INSERT, which names the new table's columns.
  return {create, "INSERT INTO " + QuoteName(table) + " (" + NameList(names) + ") " + query};
}

// The storing flag holds only while SelectText runs. It is reset on both return and throw, so
// later rewrites by this Rewriter are unaffected.
std::string Rewriter::StoredRows(const Select& select) {
  m_storingRows = true;
  try {
    std::string text = SelectText(select, nullptr);
    m_storingRows = false;
    return text;
  } catch (...) {
    m_storingRows = false;
    throw;
  }
}

std::vector<std::string> Rewriter::Insert(const InsertStatement& s) {
  // The target's columns can be nullopt for an unknown table. Values are then emitted without a
  // column type.
  const auto& target = TableColumns(s.table);
  auto columnType = [&](const std::string& name) -> std::optional<DeclaredType> {
    if (target)
      for (const ResultColumn& c : *target)
        if (SameName(c.name, name)) return c.type;
    return std::nullopt;
  };
  const std::string head = "INSERT INTO " + QuoteName(s.table);
  if (!s.select) {
    std::vector<std::string> values;
    // An empty scope: the VALUES items belong to no source, so column names in them resolve to
    // nothing.
    const Scope none;
    for (size_t i = 0; i < s.values.size(); ++i) {
      std::optional<DeclaredType> type;
      // With a column list, value i takes the type of the i-th listed column, and a value past the
      // list gets none. Without a list, value i takes the table's i-th column type.
      if (!s.columns.empty()) type = i < s.columns.size() ? columnType(s.columns[i]) : std::nullopt;
      else if (target && i < target->size()) type = (*target)[i].type;
      values.push_back(EmitStored(*s.values[i], type, none));
    }
    std::string text = head;
    if (!s.columns.empty()) text += " (" + NameList(s.columns) + ")";
    text += " VALUES (";
    for (size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + values[i];
    return {text + ")"};
  }
  const std::string query = StoredRows(*s.select);
  const std::vector<ResultColumn> sources = DescribeWith(*s.select, query);
  // With an explicit column list, query columns go to the listed columns by position.
  if (!s.columns.empty()) return {InsertRows(head, s.columns, *s.select, query, sources, target)};
  // Without a column list Jet matches the query's columns to the table's
  // by name; columns the query does not give stay Null.
  if (!target) throw Error(kErrTableNotFound, s.table);
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const ResultColumn& c : sources) {
    const auto match = std::find_if(target->begin(), target->end(), [&](const ResultColumn& t) { return SameName(t.name, c.name); });
    if (match == target->end())
      Fail(kErrUnknownInsertField, "The INSERT INTO statement contains the following unknown field name: '" + c.name +
                                       "'. Make sure you have typed the name correctly, and try the operation again.");
    // Two query columns that match the same table column are refused.
    if (!seen.insert(sys::AsciiLower(match->name)).second) FailDuplicate(match->name);
    names.push_back(match->name);
  }
  return {InsertRows(head, names, *s.select, query, sources, target)};
}

std::string Rewriter::InsertRows(const std::string& head, const std::vector<std::string>& names, const Select& select,
                                 const std::string& query, const std::vector<ResultColumn>& sources,
                                 const std::optional<std::vector<ResultColumn>>& columns) {
  const std::string plain = head + " (" + NameList(names) + ") " + query;
  // Without the table's columns, or when names and query columns differ in count, the rows are
  // inserted unchecked.
  if (!columns || names.size() != sources.size()) return plain;
  // The first part of a UNION tells the types of its columns, not the others.
  const bool compound = select.cores.size() > 1;
  std::string positions, values;
  bool checked = false;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string position = "c" + std::to_string(i + 1);
    std::optional<DeclaredType> column, source;
    for (const ResultColumn& c : *columns)
      if (SameName(c.name, names[i])) column = c.type;
    // In a UNION, later parts can give other types than the first, so the source type is known
    // only for a single SELECT. An unknown source type goes to StoresAsIs as nullopt.
    if (sources[i].typed && !compound) source = sources[i].type;
    const bool check = column && !StoresAsIs(source, *column);
    checked = checked || check;
    positions += (i ? ", " : "") + position;
    // Example: names [A, B] with only B needing a check give positions "c1, c2" and values "c1, "
    // plus StoredValue("c2", B's type).
    values += (i ? ", " : "") + (check ? StoredValue(position, *column) : position);
  }
  if (!checked) return plain;
  // The rows pass through a named subquery whose columns are named by
  // position, so that each value can be checked for its column.
  return "WITH TALVO_Rows (" + positions + ") AS (" + query + ") " + plain.substr(0, plain.size() - query.size()) +
         "SELECT " + values + " FROM TALVO_Rows";
}

std::vector<std::string> Rewriter::Update(const UpdateStatement& s) {
  std::vector<const FromItem*> tables;
  std::vector<const Expr*> on;
  // The target must be one table, or tables joined only by inner joins. A subquery in it is a
  // syntax error.
  if (!FlattenInnerJoins(*s.target, tables, on)) Refuse("An UPDATE of an outer join");
  for (const FromItem* t : tables)
    if (t->kind != FromItem::Table) Fail(kErrSyntaxInUpdate, "Syntax error in UPDATE statement.");
  Scope scope;
  CollectSources(*s.target, scope.sources);

  // The updated table: the one the assigned columns name or have.
  size_t updated = 0;
  // With a join, the first assignment picks the updated table. A qualified name picks its source.
  // An unqualified one picks the first table that has the column. Failing both, the first table is
  // used.
  if (tables.size() > 1) {
    const std::vector<std::string>& first = s.assignments.front().target;
    bool found = false;
    for (size_t i = 0; i < tables.size() && !found; ++i) {
      const Source& source = scope.sources[i];
      if (first.size() == 2) {
        found = SameName(source.name, first[0]);
      } else if (const auto& columns = TableColumns(source.table)) {
        found = std::any_of(columns->begin(), columns->end(), [&](const ResultColumn& c) { return SameName(c.name, first[0]); });
      }
      if (found) updated = i;
    }
    if (!found) updated = 0;
  }
  const Source& target = scope.sources[updated];
  // The updated table's column types let EmitStored fit each assigned value to its column.
  const auto& columns = TableColumns(target.table);

  std::string text = "UPDATE " + QuoteName(target.table);
  // The alias is kept when the source is named apart from its table, so conditions naming the
  // alias still resolve.
  if (!SameName(target.name, target.table)) text += " AS " + QuoteName(target.name);
  text += " SET ";
  for (size_t i = 0; i < s.assignments.size(); ++i) {
    const Assignment& a = s.assignments[i];
    // Every assignment must name the updated table, or none.
    if (a.target.size() == 2 && !SameName(a.target[0], target.name))
      Refuse("An UPDATE that sets columns of two tables");
    std::optional<DeclaredType> type;
    if (columns)
      for (const ResultColumn& c : *columns)
        if (SameName(c.name, a.target.back())) type = c.type;
    text += (i ? ", " : "") + QuoteName(a.target.back()) + " = " + EmitStored(*a.value, type, scope);
  }
  std::vector<std::string> conditions;
  // The other tables form UPDATE ... FROM, and the ON conditions join the WHERE terms with AND. So
  // "UPDATE a INNER JOIN b ON a.k = b.k SET a.x = 1" becomes in effect "UPDATE a SET x = 1 FROM b
  // WHERE a.k = b.k".
  if (tables.size() > 1) {
    std::string from;
    for (size_t i = 0; i < tables.size(); ++i) {
      if (i == updated) continue;
      from += (from.empty() ? "" : ", ") + QuoteName(tables[i]->table) +
              (tables[i]->alias ? " AS " + QuoteName(*tables[i]->alias) : "");
    }
    text += " FROM " + from;
    for (const Expr* condition : on) conditions.push_back(EmitCondition(*condition, scope));
  }
  if (s.where) conditions.push_back(EmitCondition(*s.where, scope));
  for (size_t i = 0; i < conditions.size(); ++i) text += (i ? " AND " : " WHERE ") + conditions[i];
  return {text};
}

std::vector<std::string> Rewriter::Delete(const DeleteStatement& s) {
  Scope scope;
  for (const FromItemPtr& item : s.from) CollectSources(*item, scope.sources);
  // Only a single plain table is deleted from directly. Joins and lists go through rowids.
  const bool single = s.from.size() == 1 && s.from.front()->kind == FromItem::Table;
  if (single) {
    const FromItem& t = *s.from.front();
    std::string text = "DELETE FROM " + QuoteName(t.table) + (t.alias ? " AS " + QuoteName(*t.alias) : "");
    if (s.where) text += " WHERE " + EmitCondition(*s.where, scope);
    return {text};
  }
  // Rows of one table of a join: those whose rowid the join selects.
  const Source* target = &scope.sources.front();
  if (s.table)
    for (const Source& source : scope.sources)
      if (SameName(source.name, *s.table)) target = &source;
  // The target must be a real table: a subquery source has no table to delete from.
  if (target->table.empty()) Fail(kErrInvalidStatement, "Specify the table containing the records you want to delete.");
  std::string from;
  for (const FromItemPtr& item : s.from) from += (from.empty() ? "" : ", ") + FromText(*item, scope);
  // The subquery repeats the whole FROM and WHERE, and selects the target's rowid under its source
  // name.
  std::string text = "DELETE FROM " + QuoteName(target->table) + " WHERE rowid IN (SELECT " + QuoteName(target->name) +
                     ".rowid FROM " + from;
  if (s.where) text += " WHERE " + EmitCondition(*s.where, scope);
  return {text + ")"};
}

std::vector<std::string> Rewriter::CreateTable(const CreateTableStatement& s) {
  std::vector<std::string> parts;
  std::string counter;
  // The first pass finds the counter, so that the second pass and the constraints know whether a
  // primary key must become UNIQUE. A second counter is refused.
  for (const ColumnDefinition& c : s.columns)
    if (IsCounterType(c.type)) {
      if (!counter.empty()) Fail(kErrSyntaxInFieldDefinition, "A table can have only one counter field.");
      counter = c.name;
    }
  for (const ColumnDefinition& c : s.columns) {
    if (IsCounterType(c.type)) {
      // SQLite numbers rows itself only in its INTEGER PRIMARY KEY.
      parts.push_back(QuoteName(c.name) + " INTEGER PRIMARY KEY AUTOINCREMENT");
      continue;
    }
    const auto type = ParseTypeName(c.type);
    if (!type) Fail(kErrSyntaxInFieldDefinition, "Syntax error in field definition.");
    std::string def = ColumnSql(c.name, *type);
    if (c.notNull) def += " NOT NULL";
    // With a counter, another primary key can only be kept unique.
    if (c.primaryKey) def += counter.empty() ? " PRIMARY KEY" : " UNIQUE";
    else if (c.unique) def += " UNIQUE";
    parts.push_back(def);
  }
  for (const TableConstraint& k : s.constraints) {
    switch (k.kind) {
      case TableConstraint::PrimaryKey:
        // A PRIMARY KEY naming only the counter is dropped, since the counter already is the key.
        // Any other becomes UNIQUE when a counter exists.
        if (!counter.empty() && k.columns.size() == 1 && SameName(k.columns.front(), counter)) break;
        parts.push_back((counter.empty() ? "PRIMARY KEY (" : "UNIQUE (") + NameList(k.columns) + ")");
        break;
      case TableConstraint::Unique: parts.push_back("UNIQUE (" + NameList(k.columns) + ")"); break;
      case TableConstraint::ForeignKey:
        parts.push_back("FOREIGN KEY (" + NameList(k.columns) + ") REFERENCES " + QuoteName(k.refTable) +
                        (k.refColumns.empty() ? "" : " (" + NameList(k.refColumns) + ")"));
        break;
    }
  }
  std::string text = "CREATE TABLE " + QuoteName(s.table) + " (";
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
  return {text + ")"};
}

std::vector<std::string> Rewriter::AlterTable(const AlterTableStatement& s) {
  const std::string head = "ALTER TABLE " + QuoteName(s.table);
  // Without ADD the statement drops the named column.
  if (!s.add) return {head + " DROP COLUMN " + QuoteName(s.column.name)};
  const ColumnDefinition& c = s.column;
  if (IsCounterType(c.type)) Refuse("Adding a counter field to an existing table");
  const auto type = ParseTypeName(c.type);
  if (!type) Fail(kErrSyntaxInFieldDefinition, "Syntax error in field definition.");
  std::string def = ColumnSql(c.name, *type);
  if (c.notNull) def += " NOT NULL";
  // Unlike CreateTable, a PRIMARY KEY is passed on as written. There is no counter to defer to,
  // since adding one is refused above.
  if (c.primaryKey) def += " PRIMARY KEY";
  else if (c.unique) def += " UNIQUE";
  return {head + " ADD COLUMN " + def};
}

std::vector<std::string> Rewriter::CreateIndex(const CreateIndexStatement& s) {
  std::string columns;
  // Columns keep their order, and "DESC" is added where descending. The index takes the stored
  // name that DROP INDEX also derives.
  for (const IndexColumn& c : s.columns) columns += (columns.empty() ? "" : ", ") + QuoteName(c.name) + (c.descending ? " DESC" : "");
  return {std::string("CREATE ") + (s.unique ? "UNIQUE " : "") + "INDEX " + QuoteName(StoredIndexName(s.table, s.index)) +
          " ON " + QuoteName(s.table) + " (" + columns + ")"};
}

}  // namespace dao::jet
