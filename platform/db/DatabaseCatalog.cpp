// The catalogue of a database: tables, linked tables, stored queries,
// fields and indexes.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sqlite3.h>
#include <strings.h>

#include "platform/db/Connect.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/JetSql.h"
#include "platform/db/Quote.h"
#include "platform/db/SqlScan.h"
#include "platform/db/Statement.h"
#include "platform/sys/Format.h"

namespace dao {
namespace {

// Name of the table in main that records each linked table as Name, SourceTable and Connect; links
// are rebuilt from its rows at each AttachLinks call.
constexpr const char* kLinks = "TALVO_Links";
// Name of the table in main that keeps each stored query's Name and its JetSQL text; the SQLite
// views built from that text can always be rebuilt from it.
constexpr const char* kQueries = "TALVO_Queries";
constexpr int kMaxLinkedFiles = 9;  // SQLite attaches at most 10 files; one stays free

// Case-insensitive order used by every stable sort here, so names that differ only in case keep
// the order in which they were collected.
bool LessName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }

// Names starting with "sqlite_" in any case, plus the two layer tables, are listed with
// dbSystemObject, and DeleteTableDef refuses to drop them.
bool IsSystemTable(const std::string& name) {
  return strncasecmp(name.c_str(), "sqlite_", 7) == 0 || SameName(name, kLinks) || SameName(name, kQueries);
}

bool IsTextType(int type) { return type == dbText || type == dbMemo; }

// Decides whether query text gets a SQLite view: the first word must open a row-returning
// statement. Text with no first word counts only when it contains an opening parenthesis. Any
// other text, such as an action query, is stored with no view.
bool ReturnsRows(std::string_view jet) {
  const std::string first = SqlScan(jet).FirstWord();
  return first == "SELECT" || first == "TRANSFORM" || first == "PARAMETERS" || first == "WITH" ||
         (first.empty() && jet.find('(') != std::string_view::npos);
}

// Accepts 1 to 64 bytes. Control bytes below 0x20 and the characters [ ] ! . ` are rejected, so
// "Order.Lines" or "" throws kErrInvalidName. Bytes of 0x80 and above pass, because each byte is
// read as unsigned.
void CheckName(std::string_view name) {
  if (name.empty() || name.size() > 64) throw Error(kErrInvalidName, name);
  for (const unsigned char c : name)
    if (c < 0x20 || c == '[' || c == ']' || c == '!' || c == '.' || c == '`') throw Error(kErrInvalidName, name);
}

// The SQLite column definition of a field.
std::string ColumnDefinition(sqlite3* db, const FieldInfo& f) {
  // The field types that can become columns; any other type throws before the name is even
  // checked.
  static const int kTypes[] = {dbBoolean, dbByte,     dbInteger, dbLong, dbCurrency, dbSingle,
                               dbDouble,  dbDate,     dbText,    dbLongBinary, dbMemo};
  if (std::find(std::begin(kTypes), std::end(kTypes), f.type) == std::end(kTypes))
    throw Exception(3259, "Invalid field data type.");
  CheckName(f.name);
  const std::string name = QuoteIdentifier(f.name);
  // A counter becomes the rowid alias and returns at once, so its size, required flag, default and
  // zero-length setting are never applied.
  if (f.attributes & dbAutoIncrField) return name + " INTEGER PRIMARY KEY AUTOINCREMENT";
  std::string def = name + " " + DeclaredTypeName(static_cast<FieldType>(f.type), static_cast<int>(f.size));
  // Text and memo columns compare without regard to case, matching the case-insensitive lookups
  // used for names elsewhere.
  if (IsTextType(f.type)) def += " COLLATE NOCASE";
  if (f.required) def += " NOT NULL";
  // The default is translated from Jet syntax and parenthesised, as SQLite requires for an
  // expression default.
  if (!f.defaultValue.empty()) def += " DEFAULT (" + jet::TranslateCondition(db, f.defaultValue) + ")";
  // Zero-length text is refused through a check constraint named TALVO_AZL_<field>; ReadFields
  // finds this quoted name in the table's SQL to report allowZeroLength, so the naming must stay
  // identical in both places. For field Code this adds CHECK (length(<quoted Code>) > 0).
  if (IsTextType(f.type) && !f.allowZeroLength)
    def += " CONSTRAINT " + QuoteIdentifier("TALVO_AZL_" + f.name) + " CHECK (length(" + name + ") > 0)";
  return def;
}

// Builds the column list for PRIMARY KEY clauses and CREATE INDEX: fields A ascending and B
// descending give the quoted A, then the quoted B followed by DESC, joined by ", ".
std::string IndexColumns(const IndexInfo& index) {
  std::string cols;
  for (const IndexField& f : index.fields)
    cols += (cols.empty() ? "" : ", ") + QuoteIdentifier(f.name) + (f.descending ? " DESC" : "");
  return cols;
}

// Runs one statement composed by the layer.
void Run(sqlite3* db, const std::string& sql) {
  // Stepping until Step reports no more rows runs any statement to completion, including one that
  // yields rows, before the Statement goes out of scope.
  Statement stmt(db, sql);
  while (stmt.Step()) {
  }
}

// Wraps one catalogue change in a savepoint named talvo_catalog. If it is destroyed without
// Release, for example while an exception unwinds, it rolls back every change since the
// constructor and ignores errors from that rollback. Release keeps the work, either in the
// enclosing transaction or in the file.
class Savepoint {
 public:
  explicit Savepoint(sqlite3* db) : m_db(db) { Exec(db, "SAVEPOINT talvo_catalog"); }
  ~Savepoint() {
    if (m_db) sqlite3_exec(m_db, "ROLLBACK TO talvo_catalog; RELEASE talvo_catalog", nullptr, nullptr, nullptr);
  }
  void Release() {
    Exec(m_db, "RELEASE talvo_catalog");
    // Clearing the handle makes the destructor do nothing after a successful Release.
    m_db = nullptr;
  }

 private:
  sqlite3* m_db;
};

}  // namespace

// --- System tables ---

bool Database::SystemTableExists(const char* name) {
  // The plain = has no NOCASE, so the name must match exactly as the layer created it; any row
  // found means the table exists.
  Statement stmt(m_db, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1");
  stmt.BindText(1, name);
  return stmt.Step();
}

void Database::EnsureSystemTable(const char* name) {
  if (SystemTableExists(name)) return;
  // Only kLinks and kQueries are passed; any name other than kLinks creates the queries table.
  // Both key on Name with NOCASE, so names that differ only in case collide.
  if (SameName(name, kLinks))
    Run(m_db, "CREATE TABLE main.TALVO_Links (Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
              "SourceTable TEXT NOT NULL, Connect TEXT NOT NULL)");
  else
    Run(m_db, "CREATE TABLE main.TALVO_Queries (Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, JetSQL TEXT NOT NULL)");
}

// --- Tables ---

std::vector<TableDefInfo> Database::GetTableDefs() {
  CheckOpen();
  std::vector<TableDefInfo> out;
  // Lists every table in main, including SQLite's own and the layer's, which are marked as system
  // objects.
  Statement tables(m_db, "SELECT name FROM main.sqlite_master WHERE type = 'table'");
  while (tables.Step()) {
    TableDefInfo info;
    info.name = tables.ColumnText(0);
    info.attributes = IsSystemTable(info.name) ? static_cast<long>(dbSystemObject) : 0L;
    out.push_back(std::move(info));
  }
  // Links come from the stored rows, not from m_links, so a link that failed to attach at open is
  // still listed. Its connect text is shown without a password.
  if (SystemTableExists(kLinks)) {
    Statement links(m_db, "SELECT Name, SourceTable, Connect FROM main.TALVO_Links");
    while (links.Step()) {
      TableDefInfo info;
      info.name = links.ColumnText(0);
      info.attributes = dbAttachedTable;
      info.sourceTable = links.ColumnText(1);
      info.connect = WithoutPassword(links.ColumnText(2));
      out.push_back(std::move(info));
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return LessName(a.name, b.name); });
  return out;
}

// Each call rebuilds and re-sorts the whole list, so an index refers to the sorted order and
// shifts when objects are added or dropped.
int Database::GetTableDefCount() { return static_cast<int>(GetTableDefs().size()); }

TableDefInfo Database::GetTableDefInfo(int index) {
  const auto all = GetTableDefs();
  if (index < 0 || index >= static_cast<int>(all.size())) throw Error(kErrItemNotFound);
  return all[index];
}

TableDefInfo Database::GetTableDefInfo(std::string_view name) {
  for (const auto& info : GetTableDefs())
    if (SameName(info.name, name)) return info;
  throw Error(kErrItemNotFound);
}

bool Database::FindTable(std::string_view name, TableRef& out) {
  CheckOpen();
  // Real tables in main are checked first, with NOCASE, so a table there wins over a link of the
  // same name; the stored spelling is returned.
  Statement stmt(m_db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
  stmt.BindText(1, name);
  if (stmt.Step()) {
    out = TableRef{stmt.ColumnText(0), "main", stmt.ColumnText(0), false, "", 0};
    return true;
  }
  // m_links is keyed by the ASCII upper-cased name. A link whose set-up failed is still returned,
  // carrying its error text and number, and ReadFields and ReadIndexes throw them.
  const auto it = m_links.find(sys::AsciiUpper(name));
  if (it == m_links.end()) return false;
  out = TableRef{it->second.name, it->second.schema, it->second.source, true, it->second.error, it->second.errorNumber};
  return true;
}

std::vector<FieldInfo> Database::ReadFields(const TableRef& t) {
  CheckOpen();
  if (!t.linkError.empty()) throw Exception(t.linkErrorNumber, t.linkError);
  const std::string schema = QuoteIdentifier(t.schema);
  std::string tableSql;
  {
    // The CREATE TABLE text is read only to detect the zero-length constraints; it stays empty if
    // no row is found.
    Statement sql(m_db, "SELECT sql FROM " + schema + ".sqlite_master WHERE name = ?1");
    sql.BindText(1, t.table);
    if (sql.Step()) tableSql = sql.ColumnText(0);
  }
  // table_info gives, per column, the name (1), declared type (2), not-null flag (3), default (4)
  // and primary-key position (5).
  Statement info(m_db, "PRAGMA " + schema + ".table_info(" + QuoteIdentifier(t.table) + ")");
  std::vector<FieldInfo> fields;
  int primaryColumns = 0;
  std::vector<bool> primary;
  while (info.Step()) {
    FieldInfo f;
    f.name = info.ColumnText(1);
    const std::string declared = info.ColumnText(2);
    const DeclaredType type = ParseDeclaredType(declared);
    f.type = type.type;
    // Text keeps its declared size; other types take their fixed size from TypeSize.
    f.size = type.type == dbText ? type.size : TypeSize(type.type);
    f.required = info.ColumnInt(3) != 0;
    // A NULL default becomes an empty string. Other defaults are returned as SQLite's expression
    // text and are not translated back to Jet.
    f.defaultValue = info.ColumnIsNull(4) ? "" : info.ColumnText(4);
    f.ordinalPosition = static_cast<int>(fields.size());
    f.sourceTable = t.name;
    f.sourceField = f.name;
    f.attributes = IsTextType(f.type) || f.type == dbLongBinary ? dbVariableField : dbFixedField;
    f.allowZeroLength =
        !IsTextType(f.type) || tableSql.find(QuoteIdentifier("TALVO_AZL_" + f.name)) == std::string::npos;
    const bool pk = info.ColumnInt(5) != 0;
    primaryColumns += pk;
    // Only a key column declared exactly INTEGER can be the rowid alias; primaryColumns counts
    // every key column, so composite keys are excluded below.
    primary.push_back(pk && SameName(declared, "INTEGER"));
    fields.push_back(std::move(f));
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The rowid column (INTEGER PRIMARY KEY) numbers the rows itself: a counter.
    if (primary[i] && primaryColumns == 1) {
      fields[i].attributes |= dbAutoIncrField;
      fields[i].required = false;
    } else {
      fields[i].attributes |= dbUpdatableField;
    }
  }
  return fields;
}

std::vector<IndexInfo> Database::ReadIndexes(const TableRef& t) {
  CheckOpen();
  if (!t.linkError.empty()) throw Exception(t.linkErrorNumber, t.linkError);
  const std::string schema = QuoteIdentifier(t.schema);
  std::vector<IndexInfo> out;
  // SQLite lists no index for a rowid alias, so a one-field, primary, unique "PrimaryKey" entry is
  // made up for the counter.
  for (const FieldInfo& f : ReadFields(t))
    if (f.attributes & dbAutoIncrField) out.push_back(IndexInfo{"PrimaryKey", {{f.name, false}}, true, true, false});
  Statement list(m_db, "PRAGMA " + schema + ".index_list(" + QuoteIdentifier(t.table) + ")");
  while (list.Step()) {
    const std::string stored = list.ColumnText(1);
    // index_list column 3 is the index origin: "pk" for a primary-key constraint, "u" for a unique
    // constraint, "c" for CREATE INDEX.
    const std::string origin = list.ColumnText(3);
    IndexInfo index;
    index.primary = origin == "pk";
    index.unique = list.ColumnInt(2) != 0;
    // Primary-key indexes are always named PrimaryKey; the names of other indexes are mapped back
    // from their stored form by IndexNameFromStored.
    index.name = index.primary ? "PrimaryKey" : IndexNameFromStored(t.table, stored);
    Statement columns(m_db, "PRAGMA " + schema + ".index_xinfo(" + QuoteIdentifier(stored) + ")");
    while (columns.Step())
      if (columns.ColumnInt(5) != 0) index.fields.push_back({columns.ColumnText(2), columns.ColumnInt(3) != 0});
    out.push_back(std::move(index));
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return LessName(a.name, b.name); });
  return out;
}

void Database::CreateTable(const std::string& name, const std::vector<FieldInfo>& fields,
                           const std::vector<IndexInfo>& indexes) {
  // Every check runs before anything is written: read-only, name, clash with a table, link or
  // query, no fields, case-insensitive duplicate field names, and more than one counter.
  CheckOpen();
  if (m_readOnly) throw Error(kErrReadOnly);
  CheckName(name);
  TableRef existing;
  if (FindTable(name, existing)) throw Error(kErrTableExists, name);
  if (FindQuery(name, nullptr, nullptr)) throw Error(kErrObjectExists, name);
  if (fields.empty()) throw Error(kErrNoFields);
  std::string columns;
  std::string counter;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j)
      if (SameName(fields[i].name, fields[j].name)) throw Error(kErrFieldExists);
    if (fields[i].attributes & dbAutoIncrField) {
      if (!counter.empty()) throw Error(kErrInvalidOperation);
      counter = fields[i].name;
    }
    // ColumnDefinition also rejects bad types and names, so a bad field throws before any SQL
    // runs.
    columns += (columns.empty() ? "" : ", ") + ColumnDefinition(m_db, fields[i]);
  }
  std::vector<IndexInfo> others;
  // Routes indexes. A primary index on just the counter is dropped, because the counter is already
  // the key. Any other primary index becomes a PRIMARY KEY clause, or a unique index when a
  // counter exists, since a table has only one primary key. Example: counter ID with primary
  // (Code) gives a unique index on Code.
  for (const IndexInfo& index : indexes) {
    if (index.fields.empty()) throw Error(kErrNoFields);
    if (!index.primary) {
      others.push_back(index);
    } else if (!(index.fields.size() == 1 && SameName(index.fields[0].name, counter))) {
      if (counter.empty()) {
        columns += ", PRIMARY KEY (" + IndexColumns(index) + ")";
      } else {
        IndexInfo unique = index;
        unique.primary = false;
        unique.unique = true;
        others.push_back(unique);
      }
    }
  }
  // The savepoint makes the table and its indexes appear together: if AddIndex throws, the
  // destructor rolls the CREATE TABLE back as well.
  CommitImplicit();
  Savepoint sp(m_db);
  Run(m_db, "CREATE TABLE main." + QuoteIdentifier(name) + " (" + columns + ")");
  const TableRef created{name, "main", name, false, "", 0};
  for (const IndexInfo& index : others) AddIndex(created, index);
  sp.Release();
}

void Database::AddField(const TableRef& t, const FieldInfo& field) {
  CheckOpen();
  if (m_readOnly) throw Error(kErrReadOnly);
  // The duplicate check is case-insensitive against the current columns. A counter cannot be
  // added, because ALTER TABLE ADD COLUMN cannot add a primary-key column.
  for (const FieldInfo& f : ReadFields(t))
    if (SameName(f.name, field.name)) throw Error(kErrFieldExists);
  if (field.attributes & dbAutoIncrField) throw Error(kErrInvalidOperation);
  CheckNotInUse(t.name);
  CommitImplicit();
  Run(m_db, "ALTER TABLE " + QuoteIdentifier(t.schema) + "." + QuoteIdentifier(t.table) + " ADD COLUMN " +
                ColumnDefinition(m_db, field));
  // The triggers of a linked table name each column explicitly, so the link is rebuilt after the
  // source table changes.
  if (t.linked) RefreshLink(t.name);
}

void Database::DropField(const TableRef& t, std::string_view field) {
  CheckOpen();
  if (m_readOnly) throw Error(kErrReadOnly);
  const auto fields = ReadFields(t);
  const auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return SameName(f.name, field); });
  if (it == fields.end()) throw Error(kErrItemNotFound);
  // A field used by any index cannot be dropped, including the PrimaryKey entry made up for the
  // counter, so a counter column cannot be dropped this way.
  for (const IndexInfo& index : ReadIndexes(t))
    for (const IndexField& f : index.fields)
      if (SameName(f.name, field)) throw Error(kErrFieldInIndex);
  CheckNotInUse(t.name);
  CommitImplicit();
  // it->name gives the stored spelling, whatever case the caller used.
  Run(m_db, "ALTER TABLE " + QuoteIdentifier(t.schema) + "." + QuoteIdentifier(t.table) + " DROP COLUMN " +
                QuoteIdentifier(it->name));
  if (t.linked) RefreshLink(t.name);
}

void Database::AddIndex(const TableRef& t, const IndexInfo& index) {
  CheckOpen();
  if (m_readOnly) throw Error(kErrReadOnly);
  CheckName(index.name);
  if (index.fields.empty()) throw Error(kErrNoFields);
  const auto fields = ReadFields(t);
  // Checks run in order, so an unknown field, a duplicate name or a second primary key is reported
  // before the unsupported-primary error.
  for (const IndexField& f : index.fields)
    if (std::none_of(fields.begin(), fields.end(), [&](const FieldInfo& x) { return SameName(x.name, f.name); }))
      throw Error(kErrItemNotFound);
  for (const IndexInfo& existing : ReadIndexes(t)) {
    if (SameName(existing.name, index.name)) throw Error(kErrIndexExists, t.name, index.name);
    if (index.primary && existing.primary) throw Error(kErrPrimaryKeyExists);
  }
  if (index.primary)
    throw Exception(kErrNotSupported, "A primary key can only be given to a table before it is appended.");
  CheckNotInUse(t.name);
  CommitImplicit();
  // The schema qualifies the index name, while the ON clause names the table alone, as SQLite's
  // CREATE INDEX syntax requires.
  Run(m_db, std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX " + QuoteIdentifier(t.schema) + "." +
                QuoteIdentifier(StoredIndexName(t.table, index.name)) + " ON " + QuoteIdentifier(t.table) + " (" +
                IndexColumns(index) + ")");
}

void Database::DropIndex(const TableRef& t, std::string_view index) {
  CheckOpen();
  if (m_readOnly) throw Error(kErrReadOnly);
  const std::string schema = QuoteIdentifier(t.schema);
  Statement list(m_db, "PRAGMA " + schema + ".index_list(" + QuoteIdentifier(t.table) + ")");
  std::string stored;
  // Only indexes made by CREATE INDEX (origin "c") can be dropped here; indexes behind
  // constraints, or the made-up PrimaryKey, are never matched.
  while (list.Step())
    if (list.ColumnText(3) == "c" && SameName(IndexNameFromStored(t.table, list.ColumnText(1)), index))
      stored = list.ColumnText(1);
  list.Finalize();
  if (stored.empty()) {
    if (SameName(index, "PrimaryKey")) throw Error(kErrNotSupported);
    throw Error(kErrItemNotFound);
  }
  CheckNotInUse(t.name);
  CommitImplicit();
  Run(m_db, "DROP INDEX " + schema + "." + QuoteIdentifier(stored));
}

void Database::DeleteTableDef(std::string_view name) {
  CheckOpen();
  TableRef t;
  // Existence is checked before read-only, so a missing name reports not-found even on a read-only
  // database.
  if (!FindTable(name, t)) throw Error(kErrItemNotFound);
  if (m_readOnly) throw Error(kErrReadOnly);
  if (!t.linked && IsSystemTable(t.name)) throw Error(kErrInvalidOperation);
  CheckNotInUse(t.name);
  CommitImplicit();
  // Dropping the temp view also removes its INSTEAD OF triggers. The view and the stored row go
  // together in one savepoint, then the in-memory link is removed, and files are detached only
  // when no transaction level is open.
  if (t.linked) {
    Savepoint sp(m_db);
    DropLinkObjects(t.name);
    Statement del(m_db, "DELETE FROM main.TALVO_Links WHERE Name = ?1 COLLATE NOCASE");
    del.BindText(1, t.name);
    del.Step();
    sp.Release();
    m_links.erase(sys::AsciiUpper(t.name));
    if (m_transactionLevel == 0) DetachUnused();
    return;
  }
  Run(m_db, "DROP TABLE main." + QuoteIdentifier(t.table));
}

// --- Linked tables ---

std::string Database::ResolvePath(const std::string& path) const {
  // Empty and absolute paths are returned unchanged; a relative path is joined to the directory of
  // this database's file. Example: m_path "/data/main.db" and "other.db" give "/data/other.db".
  if (path.empty() || path.front() == '/') return path;
  const auto slash = m_path.rfind('/');
  return slash == std::string::npos ? path : m_path.substr(0, slash + 1) + path;
}

bool Database::ResolvesTo(const std::string& name, const std::string& schema) {
  sqlite3_stmt* probe = nullptr;
  // The name is left unqualified so that SQLite's normal lookup (temp, then main, then attached
  // files) decides which table answers.
  const std::string sql = "SELECT * FROM " + QuoteIdentifier(name);
  bool result = false;
  // The statement is only prepared, never run. A prepare failure or a statement without columns
  // gives false, and a true result needs the first column's source database to equal schema.
  if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &probe, nullptr) == SQLITE_OK && probe &&
      sqlite3_column_count(probe) > 0) {
    const char* db = sqlite3_column_database_name(probe, 0);
    result = db && schema == db;
  }
  sqlite3_finalize(probe);
  return result;
}

std::string Database::AttachFile(const std::string& path) {
  char resolved[PATH_MAX];
  // The key is the canonical path when realpath succeeds, so one file reached through two
  // spellings is attached once and shares one schema.
  const std::string key = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
  const auto it = m_attached.find(key);
  if (it != m_attached.end()) return it->second;
  if (static_cast<int>(m_attached.size()) >= kMaxLinkedFiles)
    throw Exception(kErrGeneric, "Too many linked database files: at most " + std::to_string(kMaxLinkedFiles) +
                                     " files can be linked at one time.");
  // ATTACH cannot run inside a transaction.
  if (!sqlite3_get_autocommit(m_db)) throw Error(kErrInvalidOperation);
  std::string schema;
  // Picks the lowest free schema name: with TALVO_L1 and TALVO_L3 attached, the next is TALVO_L2.
  for (int n = 1; schema.empty(); ++n) {
    const std::string candidate = "TALVO_L" + std::to_string(n);
    if (std::none_of(m_attached.begin(), m_attached.end(), [&](const auto& a) { return a.second == candidate; }))
      schema = candidate;
  }
  std::string target = key;
  // A read-only database attaches its files as URI filenames with mode=ro; %, ? and # have meaning
  // in a URI, so they are percent-encoded, for example # as %23.
  if (m_readOnly) {
    std::string escaped;
    for (const char c : key) {
      if (c == '%' || c == '?' || c == '#') {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        escaped += hex;
      } else {
        escaped += c;
      }
    }
    target = "file:" + escaped + "?mode=ro";
  }
  Statement attach(m_db, "ATTACH DATABASE ?1 AS " + QuoteIdentifier(schema));
  attach.BindText(1, target);
  // Any failure to attach is reported as no permission, naming the caller's path.
  try {
    attach.Step();
  } catch (const Exception&) {
    throw Error(kErrNoPermission, path);
  }
  // The file is recorded only after a successful attach, so a failure leaves m_attached unchanged.
  m_attached[key] = schema;
  return schema;
}

void Database::DetachUnused() {
  for (auto it = m_attached.begin(); it != m_attached.end();) {
    // A file stays attached while any link uses its schema. Links that failed to set up hold an
    // empty schema, so they keep no file attached.
    const bool used = std::any_of(m_links.begin(), m_links.end(),
                                  [&](const auto& link) { return link.second.schema == it->second; });
    // Detaching happens only in autocommit mode. A failed DETACH keeps the entry, so a later call
    // can try again.
    if (!used && sqlite3_get_autocommit(m_db) &&
        sqlite3_exec(m_db, ("DETACH DATABASE " + QuoteIdentifier(it->second)).c_str(), nullptr, nullptr, nullptr) ==
            SQLITE_OK) {
      it = m_attached.erase(it);
    } else {
      ++it;
    }
  }
}

void Database::SetUpLink(const std::string& name, const std::string& source, const std::string& connect) {
  const ConnectText parsed = ParseConnect(connect);
  CheckLinkableType(parsed.type);
  const std::string path = ResolvePath(parsed.database);
  if (path.empty()) throw Error(kErrInvalidPath, path);
  CheckDatabaseFile(path);
  const std::string schema = AttachFile(path);
  Statement find(m_db, "SELECT name FROM " + QuoteIdentifier(schema) +
                           ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
  find.BindText(1, source);
  // The source is looked up case-insensitively in the attached file; if it is missing, the file is
  // detached again unless another link uses it.
  if (!find.Step()) {
    DetachUnused();
    throw Error(kErrObjectNotFound, source);
  }
  const std::string table = find.ColumnText(0);
  find.Finalize();
  Link link{name, schema, table, "", 0};
  // The link is registered before any view is created, so the catch block below can remove it
  // again.
  m_links[sys::AsciiUpper(name)] = link;
  // Example: link Orders to an attached table Orders, with no Orders in temp or main, needs no
  // view.
  if (SameName(name, table) && ResolvesTo(name, schema)) return;  // the plain name finds it
  // Another name, or one that something else answers to: a view by that
  // name, writable through triggers when the source's own name finds it.
  try {
    const std::string view = QuoteIdentifier(name);
    Run(m_db, "CREATE TEMP VIEW " + view + " AS SELECT * FROM " + QuoteIdentifier(schema) + "." +
                  QuoteIdentifier(table));
    // Statements in a trigger body cannot qualify table names, so the triggers name the base table
    // alone. They are made only when that plain name reaches the attached table; otherwise the
    // view stays read-only.
    if (!ResolvesTo(table, schema)) return;
    std::vector<std::string> cols;
    {
      Statement info(m_db, "PRAGMA " + QuoteIdentifier(schema) + ".table_info(" + QuoteIdentifier(table) + ")");
      while (info.Step()) cols.push_back(QuoteIdentifier(info.ColumnText(1)));
    }
    std::string names, values, sets, match;
    // For columns A and B this gives "A, B", "NEW.A, NEW.B", "A = NEW.A, B = NEW.B" and "A IS
    // OLD.A AND B IS OLD.B", with each name quoted. IS lets NULL values match.
    for (const std::string& c : cols) {
      names += (names.empty() ? "" : ", ") + c;
      values += (values.empty() ? "NEW." : ", NEW.") + c;
      sets += (sets.empty() ? "" : ", ") + c + " = NEW." + c;
      match += (match.empty() ? "" : " AND ") + c + " IS OLD." + c;
    }
    const std::string base = QuoteIdentifier(table);
    // A view row is found in the base table by comparing every column. With duplicate rows, each
    // firing updates or deletes the first match only, through LIMIT 1.
    const std::string row = "_rowid_ = (SELECT _rowid_ FROM " + base + " WHERE " + match + " LIMIT 1)";
    const std::string trigger = "CREATE TEMP TRIGGER " ;
    Run(m_db, trigger + QuoteIdentifier("TALVO_" + name + "_insert") + " INSTEAD OF INSERT ON " + view +
                  " BEGIN INSERT INTO " + base + " (" + names + ") VALUES (" + values + "); END");
    Run(m_db, trigger + QuoteIdentifier("TALVO_" + name + "_update") + " INSTEAD OF UPDATE ON " + view +
                  " BEGIN UPDATE " + base + " SET " + sets + " WHERE " + row + "; END");
    Run(m_db, trigger + QuoteIdentifier("TALVO_" + name + "_delete") + " INSTEAD OF DELETE ON " + view +
                  " BEGIN DELETE FROM " + base + " WHERE " + row + "; END");
  } catch (...) {
    // Undoes the view, the registration and the attachment in turn, then rethrows the original
    // error.
    DropLinkObjects(name);
    m_links.erase(sys::AsciiUpper(name));
    DetachUnused();
    throw;
  }
}

void Database::DropLinkObjects(const std::string& name) {
  // Errors are ignored, so this also serves when no view was ever made; dropping the view drops
  // its triggers too.
  sqlite3_exec(m_db, ("DROP VIEW IF EXISTS temp." + QuoteIdentifier(name)).c_str(), nullptr, nullptr, nullptr);
}

void Database::RefreshLink(const std::string& name) {
  Statement row(m_db, "SELECT Name, SourceTable, Connect FROM main.TALVO_Links WHERE Name = ?1 COLLATE NOCASE");
  row.BindText(1, name);
  // A name with no stored row is not a link, so there is nothing to rebuild.
  if (!row.Step()) return;
  const std::string stored = row.ColumnText(0), source = row.ColumnText(1), connect = row.ColumnText(2);
  // The row is finalized before the rebuild, which attaches, creates and drops objects.
  row.Finalize();
  DropLinkObjects(stored);
  m_links.erase(sys::AsciiUpper(stored));
  // If the set-up throws, the link is left out of m_links until the next open.
  SetUpLink(stored, source, connect);
}

void Database::AttachLinks() {
  if (!SystemTableExists(kLinks)) return;
  std::vector<std::array<std::string, 3>> rows;
  {
    // All rows are read first, in insertion order, so SetUpLink's own statements never run while
    // this read is open, and schema numbers follow the rows in order.
    Statement links(m_db, "SELECT Name, SourceTable, Connect FROM main.TALVO_Links ORDER BY rowid");
    while (links.Step()) rows.push_back({links.ColumnText(0), links.ColumnText(1), links.ColumnText(2)});
  }
  for (const auto& [name, source, connect] : rows) {
    try {
      SetUpLink(name, source, connect);
    } catch (const Exception& e) {
      // The link stays listed; using it tells why it cannot be reached.
      m_links[sys::AsciiUpper(name)] = Link{name, "", source, e.text(), e.number()};
    }
  }
}

std::string Database::LinkedFile(const std::string& connect) const { return ResolvePath(ParseConnect(connect).database); }

void Database::CheckLinkSource(const std::string& sourceTable, const std::string& connect) {
  CheckOpen();
  // Validates a proposed link source without changing the main connection.
  CheckLinkableType(ParseConnect(connect).type);
  const std::string path = LinkedFile(connect);
  if (path.empty()) throw Error(kErrInvalidPath, path);
  CheckDatabaseFile(path);
  // A connection of its own reads the file: attaching it here could not
  // be undone inside a transaction.
  sqlite3* db = nullptr;
  const auto close = [&] { sqlite3_close_v2(db); };
  // sqlite3_close_v2 accepts a null handle, and a failed open can still return a handle that needs
  // closing, so close() runs on every path.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    close();
    throw Error(kErrNoPermission, path);
  }
  // Uses the same busy timeout as the main connection while the file is locked elsewhere.
  sqlite3_busy_timeout(db, m_busyTimeout);
  try {
    Statement find(db, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    find.BindText(1, sourceTable);
    const bool found = find.Step();
    find.Finalize();
    if (!found) throw Error(kErrObjectNotFound, sourceTable);
  } catch (...) {
    close();
    throw;
  }
  close();
}

void Database::CreateLink(const std::string& name, const std::string& sourceTable, const std::string& connect) {
  CheckOpen();
  if (m_readOnly) throw Error(kErrReadOnly);
  CheckName(name);
  TableRef existing;
  // A table, link or query of that name gives kErrObjectExists, whichever kind it is.
  if (FindTable(name, existing) || FindQuery(name, nullptr, nullptr)) throw Error(kErrObjectExists, name);
  // Attaching the link's file needs autocommit, so no explicit transaction may be open.
  if (m_transactionLevel > 0) throw Error(kErrInvalidOperation);
  CheckLinkableType(ParseConnect(connect).type);
  CommitImplicit();
  // The link is set up and usable before its row is written. If writing the row fails, the catch
  // removes the view, the registration and the attachment.
  SetUpLink(name, sourceTable, connect);
  try {
    Savepoint sp(m_db);
    EnsureSystemTable(kLinks);
    Statement insert(m_db, "INSERT INTO main.TALVO_Links (Name, SourceTable, Connect) VALUES (?1, ?2, ?3)");
    insert.BindText(1, name);
    insert.BindText(2, sourceTable);
    // Only the password-free connect text is stored, so later opens rebuild the link from that
    // text.
    insert.BindText(3, WithoutPassword(connect));
    insert.Step();
    sp.Release();
  } catch (...) {
    DropLinkObjects(name);
    m_links.erase(sys::AsciiUpper(name));
    DetachUnused();
    throw;
  }
}

// --- Stored queries ---

bool Database::FindQuery(std::string_view name, std::string* jet, std::string* body) {
  CheckOpen();
  // Stored queries come first. Their body is translated only for row-returning text, so an action
  // query yields an empty body.
  if (SystemTableExists(kQueries)) {
    Statement stmt(m_db, "SELECT JetSQL FROM main.TALVO_Queries WHERE Name = ?1 COLLATE NOCASE");
    stmt.BindText(1, name);
    if (stmt.Step()) {
      const std::string text = stmt.ColumnText(0);
      if (jet) *jet = text;
      if (body) *body = ReturnsRows(text) ? jet::TranslateQueryText(m_db, text) : std::string();
      return true;
    }
  }
  // Otherwise a plain view in main counts as a query. Both its Jet text and its body are the
  // view's SQL that follows the first AS word.
  Statement view(m_db, "SELECT sql FROM main.sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE");
  view.BindText(1, name);
  if (!view.Step()) return false;
  const std::string sql = view.ColumnText(0);
  const SqlScan scan(sql);
  std::string select;
  for (const SqlWord& w : scan.Words())
    if (w.upper == "AS") {
      select = sql.substr(w.end);
      break;
    }
  if (jet) *jet = select;
  if (body) *body = select;
  return true;
}

std::vector<QueryDefInfo> Database::GetQueryDefs() {
  CheckOpen();
  std::vector<QueryDefInfo> out;
  // Stored queries are collected first, so a view built for one of them is skipped below by the
  // case-insensitive name check.
  if (SystemTableExists(kQueries)) {
    Statement stmt(m_db, "SELECT Name, JetSQL FROM main.TALVO_Queries");
    while (stmt.Step()) out.push_back({stmt.ColumnText(0), stmt.ColumnText(1)});
  }
  Statement views(m_db, "SELECT name FROM main.sqlite_master WHERE type = 'view'");
  while (views.Step()) {
    const std::string name = views.ColumnText(0);
    if (std::any_of(out.begin(), out.end(), [&](const QueryDefInfo& q) { return SameName(q.name, name); })) continue;
    QueryDefInfo info{name, ""};
    // A plain view's text comes from FindQuery, the text that follows AS.
    FindQuery(name, &info.sql, nullptr);
    out.push_back(std::move(info));
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return LessName(a.name, b.name); });
  return out;
}

int Database::GetQueryDefCount() { return static_cast<int>(GetQueryDefs().size()); }

QueryDefInfo Database::GetQueryDefInfo(int index) {
  const auto all = GetQueryDefs();
  if (index < 0 || index >= static_cast<int>(all.size())) throw Error(kErrItemNotFound);
  return all[index];
}

QueryDefInfo Database::GetQueryDefInfo(std::string_view name) {
  // The SQL comes from FindQuery; the name takes the stored spelling from the full list.
  QueryDefInfo info;
  if (!FindQuery(name, &info.sql, nullptr)) throw Error(kErrItemNotFound);
  for (const auto& q : GetQueryDefs())
    if (SameName(q.name, name)) info.name = q.name;
  return info;
}

// Why a view cannot be read: SQLite's message, "" when it can.
std::string Database::ViewError(const std::string& view) {
  sqlite3_stmt* probe = nullptr;
  // The statement is only prepared, so nothing is read; on failure, sqlite3_errmsg holds the
  // reason from this prepare.
  const int rc = sqlite3_prepare_v2(m_db, ("SELECT * FROM " + view).c_str(), -1, &probe, nullptr);
  sqlite3_finalize(probe);
  return rc == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(m_db));
}

// Tries a view in main first, then a temp view. A circular definition throws
// kErrCircularReference; missing tables or columns keep the query; any other error throws from
// Statement, and that throw rolls back the caller's savepoint.
void Database::MakeQueryView(const std::string& name, const std::string& body) {
  const auto circular = [](const std::string& error) { return error.find("circularly defined") != std::string::npos; };
  const std::string view = QuoteIdentifier(name);
  Run(m_db, "CREATE VIEW main." + view + " AS " + body);
  std::string error = ViewError("main." + view);
  if (error.empty()) return;
  if (!circular(error)) {
    // A view in the file sees only the file's own tables; one that reads
    // linked tables lives with the connection and is made at every open.
    Run(m_db, "DROP VIEW main." + view);
    Run(m_db, "CREATE TEMP VIEW " + view + " AS " + body);
    error = ViewError("temp." + view);
    if (error.empty()) return;
  }
  if (circular(error)) throw Error(kErrCircularReference, name);
  // Names that resolve to nothing yet are the query's parameters, or
  // tables and queries still to come: Jet keeps such a query, and running
  // it tells what is missing.  Anything else would never run.
  if (error.rfind("no such table: ", 0) == 0 || error.rfind("no such column: ", 0) == 0) return;
  Statement again(m_db, "SELECT * FROM temp." + view);  // throws the error as the layer words it
}

void Database::StoreQuery(const std::string& name, const std::string& jetSql) {
  CheckOpen();
  if (m_readOnly) throw Error(kErrReadOnly);
  CheckName(name);
  TableRef table;
  if (FindTable(name, table)) throw Error(kErrObjectExists, name);
  // Translation happens before anything is written, so bad Jet text leaves the file untouched.
  const std::string body = ReturnsRows(jetSql) ? jet::TranslateQueryText(m_db, jetSql) : std::string();
  CommitImplicit();
  Savepoint sp(m_db);
  EnsureSystemTable(kQueries);
  // Saving under an existing name replaces it: the old main and temp views and the old row are
  // removed first, including a plain view in main of that name.
  Run(m_db, "DROP VIEW IF EXISTS main." + QuoteIdentifier(name));
  Run(m_db, "DROP VIEW IF EXISTS temp." + QuoteIdentifier(name));
  {
    Statement del(m_db, "DELETE FROM main.TALVO_Queries WHERE Name = ?1 COLLATE NOCASE");
    del.BindText(1, name);
    del.Step();
    Statement insert(m_db, "INSERT INTO main.TALVO_Queries (Name, JetSQL) VALUES (?1, ?2)");
    insert.BindText(1, name);
    insert.BindText(2, jetSql);
    insert.Step();
  }
  if (!body.empty()) MakeQueryView(name, body);
  sp.Release();
}

void Database::DeleteQueryDef(std::string_view name) {
  CheckOpen();
  // Existence is checked before read-only, as in DeleteTableDef.
  if (!FindQuery(name, nullptr, nullptr)) throw Error(kErrItemNotFound);
  if (m_readOnly) throw Error(kErrReadOnly);
  CommitImplicit();
  Savepoint sp(m_db);
  Run(m_db, "DROP VIEW IF EXISTS main." + QuoteIdentifier(name));
  // A plain view has no stored row or temp copy, so only the main drop applies to it.
  if (SystemTableExists(kQueries)) {
    Run(m_db, "DROP VIEW IF EXISTS temp." + QuoteIdentifier(name));
    Statement del(m_db, "DELETE FROM main.TALVO_Queries WHERE Name = ?1 COLLATE NOCASE");
    del.BindText(1, name);
    del.Step();
  }
  sp.Release();
}

// Runs once per connection: a stored row-returning query whose main view cannot be prepared,
// because it is missing or reads linked tables, gets a temp view instead.
void Database::PrepareQueries() {
  if (!SystemTableExists(kQueries)) return;
  std::vector<std::pair<std::string, std::string>> queries;
  {
    Statement stmt(m_db, "SELECT Name, JetSQL FROM main.TALVO_Queries");
    while (stmt.Step()) queries.emplace_back(stmt.ColumnText(0), stmt.ColumnText(1));
  }
  for (const auto& [name, jetSql] : queries) {
    // Action queries never have views.
    if (!ReturnsRows(jetSql)) continue;
    sqlite3_stmt* probe = nullptr;
    const int rc =
        sqlite3_prepare_v2(m_db, ("SELECT * FROM main." + QuoteIdentifier(name)).c_str(), -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc == SQLITE_OK) continue;
    try {
      // If the temp view cannot be built, the query stays stored and using it reports what is
      // missing.
      Run(m_db, "CREATE TEMP VIEW " + QuoteIdentifier(name) + " AS " + jet::TranslateQueryText(m_db, jetSql));
    } catch (const Exception&) {
      // The query reads something that is not there now; using it says what.
    }
  }
}

}  // namespace dao
