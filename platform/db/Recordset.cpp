/*
 * Presents the rows of a table, a stored query, a Jet SELECT or a caller-given value list, reading
 * through SQLite. Rows are streamed on demand (m_stream, m_streamed) until random access is
 * needed. Freeze or Materialize then fixes them either as row keys (keyed: values fetched again by
 * m_fetchSql) or as values kept in blocks (m_values). m_pos is the position, and m_onDeleted marks
 * a row just deleted. Edit or AddNew, then SetFieldValue, then Update writes the base table by
 * key. Open registers with the Database, and Close unregisters, saying whether this recordset
 * wrote.
 */
#include "platform/db/Recordset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <sqlite3.h>
#include <strings.h>

#include "platform/db/JetDate.h"
#include "platform/db/JetSql.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Quote.h"
#include "platform/db/SqlScan.h"
#include "platform/db/TableDef.h"

namespace dao {
namespace {

// The alias of the row-key column that keyed statements put first; m_firstValue makes every other
// method skip it.
constexpr const char* kKeyColumn = "\"TALVO_key\"";

// A text of only whitespace gives an empty string.
std::string Trimmed(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(begin, end - begin + 1));
}

// The name in a source text: "T" or "[T]".
std::string SourceName(const std::string& source) {
  // Brackets are removed only when the first ']' is the last character. Example: "[T]" gives T,
  // while "[a]+[b]" comes back unchanged.
  if (source.size() > 2 && source.front() == '[' && source.back() == ']' &&
      source.find(']') == source.size() - 1)
    return source.substr(1, source.size() - 2);
  return source;
}

bool IsTextType(int type) { return type == dbText || type == dbMemo; }

// Text, memo and long binary fields are variable length; all others are fixed.
long AttributesOf(int type) { return IsTextType(type) || type == dbLongBinary ? dbVariableField : dbFixedField; }

// The columns of a query source (a stored query's name or a Jet SELECT)
// with the types the translation gives computed columns, which SQLite
// leaves undeclared; empty when the source cannot be described.
std::vector<jet::ResultColumn> TranslatedColumns(sqlite3* db, const std::string& source) {
  try {
    // A source holding whitespace is taken as a statement; a single word is taken as a name and
    // read through SELECT *.
    const bool statement = source.find_first_of(" \t\r\n") != std::string::npos;
    return jet::DescribeSelect(db, statement ? source : "SELECT * FROM " + BracketName(SourceName(source)));
  } catch (const Exception&) {
    // An empty result makes DescribeColumns fall back to the storage class of each computed
    // column.
    return {};
  }
}

// The name by which table `table` of `schema` gives its row key, one that
// no column of the user's takes over: the first of SQLite's _rowid_, rowid
// and oid that names no column, else the table's INTEGER PRIMARY KEY (the
// row key under its own name); "" when there is neither.
std::string RowKeyName(sqlite3* db, const std::string& schema, const std::string& table) {
  std::vector<std::string> columns;
  std::string integerKey;
  int keyColumns = 0;
  // Columns of table_xinfo used here: 1 is the name, 2 the declared type, and 5 the column's place
  // in the primary key (0 when outside it).
  Statement info(db, "PRAGMA " + QuoteIdentifier(schema) + ".table_xinfo(" + QuoteIdentifier(table) + ")");
  while (info.Step()) {
    columns.push_back(info.ColumnText(1));
    if (info.ColumnInt(5) == 0) continue;
    ++keyColumns;
    if (strcasecmp(info.ColumnText(2).c_str(), "INTEGER") == 0) integerKey = info.ColumnText(1);
  }
  // Example: a table with a user column named rowid still has _rowid_ free, so _rowid_ is
  // returned.
  for (const char* name : {"_rowid_", "rowid", "oid"})
    if (std::none_of(columns.begin(), columns.end(), [&](const std::string& c) { return SameName(c, name); }))
      return name;
  // Only a single-column INTEGER key can stand for the row key, and it is quoted because it is a
  // user's name. A composite or non-integer key gives "".
  return keyColumns == 1 && !integerKey.empty() ? QuoteIdentifier(integerKey) : std::string();
}

// Sixteen bytes in native byte order: the row key, then a position hint. -1 marks an unknown key
// or hint.
Variant BookmarkOf(std::int64_t key, std::int64_t hint) {
  std::uint8_t bytes[16];
  std::memcpy(bytes, &key, 8);
  std::memcpy(bytes + 8, &hint, 8);
  return Variant::MakeBinary(bytes);
}

}  // namespace

Recordset::Recordset(Database& db) : m_db(&db) {}

// Close can throw only while freeing statements, and a destructor must not throw.
Recordset::~Recordset() {
  try {
    Close();
  } catch (...) {
    // Closing frees statements only; nothing to report.
  }
}

void Recordset::CheckOpen() const {
  if (!m_open) throw Error(kErrObjectInvalid);
}

void Recordset::Open(const QueryDef& query, int type, int options) {
  // A named query opens by its stored name, an unnamed one by its SQL text.
  Open(type, query.GetName().empty() ? query.GetSQL() : query.GetName(), options);
}

void Recordset::Open(const TableDef& table, int type, int options) { Open(type, table.GetName(), options); }

void Recordset::Open(const std::string& name, const std::vector<FieldInfo>& fields, std::vector<Variant> values) {
  m_db->CheckOpen();
  Close();
  // Values are row-major. Example: 3 fields with 6 values make 2 rows; 7 values, or values with no
  // fields, throw.
  if (fields.empty() ? !values.empty() : values.size() % fields.size() != 0) throw Error(kErrInvalidArgument);
  m_type = dbOpenSnapshot;
  m_readOnly = true;
  m_source = name;
  m_sql.clear();
  m_fetchSql.clear();
  m_baseSchema.clear();
  m_baseTable.clear();
  m_baseName.clear();
  m_keyed = false;
  m_keepKeys = false;
  m_firstValue = 0;
  m_columns.clear();
  for (const FieldInfo& field : fields) {
    Column column;
    column.info = field;
    // Rows given by the caller have no base table, so no field is marked updatable.
    column.info.attributes &= ~static_cast<long>(dbUpdatableField);
    m_columns.push_back(std::move(column));
  }
  m_inMemory = true;
  m_streaming = false;
  m_streamed = 0;
  ForgetRows();
  m_rowCount = fields.empty() ? 0 : static_cast<long>(values.size() / fields.size());
  // Up to kBlock values fit in one block as given; more are split into blocks by KeepValue.
  if (values.size() <= kBlock) {
    m_values.push_back(std::move(values));
  } else {
    for (Variant& value : values) KeepValue(std::move(value));
  }
  // Every row is known already, so the recordset is frozen and never streams.
  m_frozen = true;
  m_open = true;
  m_wrote = false;
  m_db->Register(this);
  m_pos = 0;
  m_onDeleted = false;
  m_currentLoaded = false;
  m_total = -1;
}

void Recordset::Open(int type, const std::string& source, int options) {
  m_db->CheckOpen();
  Close();
  if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot) throw Error(kErrInvalidArgument);
  m_type = type;
  m_source = source;
  m_baseName.clear();
  // Snapshots, read-only databases and dbReadOnly all open read-only.
  m_readOnly = (options & dbReadOnly) != 0 || !m_db->CanUpdate() || type == dbOpenSnapshot;
  const std::string text = Trimmed(source);
  const std::string name = SourceName(text);

  Database::TableRef table;
  // The source is looked up first as a table, then as a stored query, and last read as a
  // statement.
  if (m_db->FindTable(name, table)) {
    // A linked table whose link failed reports that failure here, not a missing table.
    if (!table.linkError.empty()) throw Exception(table.linkErrorNumber, table.linkError);
    m_baseName = table.name;
    const std::string from = QuoteIdentifier(table.schema) + "." + QuoteIdentifier(table.table);
    const std::string key = RowKeyName(m_db->GetHandle(), table.schema, table.table);
    if (key.empty()) {
      // No row key to find a row again by: the rows can be read only.
      m_readOnly = true;
      OpenStatement("SELECT * FROM " + from, false, "", "", "");
      return;
    }
    // The key leads every row, and the rows come in key order; only dynasets and table-type
    // recordsets use the key to write.
    OpenStatement("SELECT " + key + " AS " + std::string(kKeyColumn) + ", * FROM " + from + " ORDER BY " + key,
                  type != dbOpenSnapshot, table.schema, table.table, key);
    return;
  }
  std::string body;
  if (m_db->FindQuery(name, nullptr, &body)) {
    if (type == dbOpenTable) throw Error(kErrInvalidOperation);
    if (body.empty()) throw Error(kErrInvalidOperation);  // a stored action query returns no rows
    OpenStatement(body, type != dbOpenSnapshot, "", "", "");
    return;
  }
  const std::string first = SqlScan(text).FirstWord();
  // A single word that names neither a table nor a query is reported as a missing table, not read
  // as SQL.
  const bool isStatement = first == "SELECT" || first == "TRANSFORM" || first == "PARAMETERS" || first == "WITH" ||
                           text.find_first_of(" \t\r\n") != std::string::npos;
  if (!isStatement || text.empty()) throw Error(kErrTableNotFound, name);
  if (type == dbOpenTable) throw Error(kErrInvalidOperation);
  const std::vector<std::string> statements = jet::TranslateStatement(m_db->GetHandle(), text);
  // A recordset is backed by exactly one statement; a translation into several is refused.
  if (statements.size() != 1) throw Error(kErrInvalidOperation);
  OpenStatement(statements.front(), type != dbOpenSnapshot, "", "", "");
}

// Chooses one of three ways to read the rows: a known base table with its key, a plain SELECT
// whose single table's key can be added, or the statement as it is, unkeyed.
void Recordset::OpenStatement(const std::string& sql, bool keyedAllowed, const std::string& baseSchema,
                              const std::string& baseTable, const std::string& keyName) {
  sqlite3* db = m_db->GetHandle();
  const SqlScan scan(sql);
  const std::string first = scan.FirstWord();
  // Only statements that return rows can be opened.
  if (first != "SELECT" && first != "WITH" && first != "VALUES") throw Error(kErrInvalidOperation);
  Statement stmt;
  m_keyed = false;
  m_baseSchema.clear();
  m_baseTable.clear();
  m_keyName.clear();
  if (!baseTable.empty()) {
    stmt = Statement(db, sql);
    m_keyed = keyedAllowed;
    m_sql = sql;
    m_baseSchema = baseSchema;
    m_baseTable = baseTable;
    m_keyName = keyName;
    // Fetches one row again by its key, bound as ?1, in the same column layout as the stream.
    m_fetchSql = "SELECT " + keyName + " AS " + std::string(kKeyColumn) + ", * FROM " + QuoteIdentifier(baseSchema) +
                 "." + QuoteIdentifier(baseTable) + " WHERE " + keyName + " = ?1";
  } else if (keyedAllowed && scan.IsPlainSelect()) {
    // A SELECT over one table: lead with that table's key so rows can be
    // found again and written.  The probe names the table; the key is the
    // name no column of that table takes over.
    const auto keyed = [&](const std::string& key) { return scan.WithLeadingColumn(key + " AS " + kKeyColumn); };
    // A probe with _rowid_ as the leading column: when that column reports a source table, the
    // SELECT reads one table directly.
    std::string keyedSql = keyed("_rowid_");
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(db, keyedSql.c_str(), -1, &probe, nullptr) == SQLITE_OK && probe &&
        sqlite3_column_table_name(probe, 0)) {
      m_baseSchema = sqlite3_column_database_name(probe, 0);
      m_baseTable = sqlite3_column_table_name(probe, 0);
      m_keyName = RowKeyName(db, m_baseSchema, m_baseTable);
      m_keyed = !m_keyName.empty();
      // A table whose user columns hide _rowid_ gets its statement composed again with the name
      // RowKeyName chose.
      if (m_keyName != "_rowid_") keyedSql = keyed(m_keyName);
    }
    sqlite3_finalize(probe);
    if (m_keyed) {
      m_sql = keyedSql;
      // The fetch wraps the keyed SELECT without its ORDER BY and filters on the key alias, so a
      // row fetched again still passes the SELECT's own conditions and expressions.
      m_fetchSql = "SELECT * FROM (" + SqlScan(keyedSql).WithoutOrderBy() + ") WHERE " + kKeyColumn + " = ?1";
      stmt = Statement(db, m_sql);
    } else {
      // No usable key: the probe's findings are dropped and the statement runs unkeyed.
      m_baseSchema.clear();
      m_baseTable.clear();
      m_keyName.clear();
    }
  }
  if (!m_keyed) {
    m_sql = sql;
    stmt = Statement(db, sql);
  }
  if (m_keyed) {
    // The name the base table is known by, for UsesTable.
    if (m_baseName.empty()) m_baseName = m_baseTable;
  }
  // Skips the leading key column. A snapshot of a table still has that column although it is not
  // keyed.
  m_firstValue = m_keyed || !baseTable.empty() ? 1 : 0;
  // The keys of a SELECT's rows are kept as they pass: learning them again
  // would run the statement (and its sort) again, where a table's are read
  // back in key order.
  m_keepKeys = m_keyed && baseTable.empty();
  m_inMemory = false;
  // The connection's total change count now; Freeze compares against it to learn whether anything
  // was written since.
  m_changesAtStart = sqlite3_total_changes64(db);
  m_stream = std::move(stmt);
  m_streaming = true;
  m_streamed = 0;
  m_frozen = false;
  ForgetRows();
  m_open = true;
  m_wrote = false;
  m_db->Register(this);
  try {
    // The first row is stepped, so undeclared columns can be typed from real values.
    const bool hasRow = StreamNext();
    DescribeColumns(hasRow ? m_stream.get() : nullptr, hasRow);
    if (!hasRow) {
      // Describe the columns from the statement's declarations alone.
      Statement describe(db, m_sql);
      DescribeColumns(describe.get(), false);
    }
  } catch (...) {
    // Closing on failure leaves no half-open recordset registered with the Database.
    Close();
    throw;
  }
  m_pos = 0;
  m_onDeleted = false;
  m_currentLoaded = false;
  m_total = -1;
}

// Builds m_columns from a statement. The type comes from the declared column type, else from the
// translation's type, else from the storage class of the first row's value. Metadata adds
// required, counter and updatable flags.
void Recordset::DescribeColumns(sqlite3_stmt* stmt, bool hasRow) {
  if (!stmt) return;
  sqlite3* db = m_db->GetHandle();
  m_columns.clear();
  const int count = sqlite3_column_count(stmt);
  std::vector<jet::ResultColumn> translated;
  bool described = false;
  for (int c = m_firstValue; c < count; ++c) {
    Column column;
    FieldInfo& f = column.info;
    f.name = sqlite3_column_name(stmt, c);
    f.ordinalPosition = c - m_firstValue;
    const char* declared = sqlite3_column_decltype(stmt, c);
    if (declared && *declared) {
      const DeclaredType t = ParseDeclaredType(declared);
      f.type = t.type;
      f.size = t.type == dbText ? t.size : TypeSize(t.type);
    } else {
      // A computed column: the type the translation gives it, and its
      // values converted to that type; else the storage class of its
      // first value, and each value as it is stored.
      if (!described) {
        // The translation is described at most once per call, and only when some column lacks a
        // declared type.
        translated = TranslatedColumns(db, m_source);
        described = true;
      }
      const auto i = static_cast<std::size_t>(c - m_firstValue);
      // The translated column is matched by position and checked by name, since the translation
      // may order or name columns otherwise.
      if (i < translated.size() && SameName(translated[i].name, f.name) && translated[i].typed) {
        f.type = translated[i].type.type;
        f.size = f.type == dbText ? translated[i].type.size : TypeSize(translated[i].type.type);
      } else {
        column.declared = false;
        // With no row the storage class is unknown, and FLOAT makes the column a double.
        const int storage = hasRow ? sqlite3_column_type(stmt, c) : SQLITE_FLOAT;
        f.type = storage == SQLITE_INTEGER ? dbLong
                 : storage == SQLITE_TEXT  ? dbText
                 : storage == SQLITE_BLOB  ? dbLongBinary
                 : storage == SQLITE_NULL  ? dbText
                                           : dbDouble;
        if (storage == SQLITE_INTEGER) {
          const auto n = sqlite3_column_int64(stmt, c);
          // Integers outside 32 bits become doubles. Example: 3000000000 types the column
          // dbDouble.
          if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            f.type = dbDouble;
        }
        f.size = f.type == dbText ? 255 : TypeSize(static_cast<FieldType>(f.type));
      }
    }
    f.attributes = AttributesOf(f.type);
    const char* schema = sqlite3_column_database_name(stmt, c);
    const char* table = sqlite3_column_table_name(stmt, c);
    const char* origin = sqlite3_column_origin_name(stmt, c);
    if (table && origin) {
      f.sourceTable = table;
      f.sourceField = origin;
      const char* dataType = nullptr;
      const char* collation = nullptr;
      int notNull = 0, primaryKey = 0, autoIncrement = 0;
      if (sqlite3_table_column_metadata(db, schema, table, origin, &dataType, &collation, &notNull, &primaryKey,
                                        &autoIncrement) == SQLITE_OK) {
        f.required = notNull != 0;
        // An INTEGER primary key is the row key itself, marked as an auto-increment counter and
        // never written.
        const bool counter = primaryKey && dataType && strcasecmp(dataType, "INTEGER") == 0;
        if (counter) f.attributes |= dbAutoIncrField;
        // Only columns of the base table the key belongs to can be written; columns from joined
        // tables or expressions stay read-only.
        const bool base = m_keyed && strcasecmp(schema, m_baseSchema.c_str()) == 0 &&
                          strcasecmp(table, m_baseTable.c_str()) == 0;
        if (base && !counter) {
          column.baseColumn = origin;
          if (!m_readOnly) f.attributes |= dbUpdatableField;
        }
      }
    }
    m_columns.push_back(std::move(column));
  }
}

void Recordset::Close() {
  if (!m_open) return;
  // m_wrote is captured before Invalidate, so the Database learns whether this recordset wrote.
  const bool wrote = m_wrote;
  Invalidate();
  m_db->Unregister(this, wrote);
}

// Finalizes every statement and forgets all rows and edit state; the Database may also call this
// to end the recordset without unregistering it.
void Recordset::Invalidate() {
  m_open = false;
  m_editMode = dbEditNone;
  m_stream.Finalize();
  m_fetch.Finalize();
  m_update.Finalize();
  m_insert.Finalize();
  m_findEval.Finalize();
  m_findCriteria.clear();
  m_streaming = false;
  ForgetRows();
  m_current.clear();
  m_currentLoaded = false;
}

bool Recordset::UsesTable(std::string_view name) const {
  // Matches either the name the table was opened by or the SQLite table behind a keyed SELECT.
  return m_open && (SameName(m_baseName, name) || SameName(m_baseTable, name));
}

bool Recordset::CanUpdate() const { return m_open && m_keyed && !m_readOnly && m_db->CanUpdate(); }

long Recordset::Count() const {
  // Until frozen, the count is only the number of rows streamed so far, so it grows as the
  // recordset moves.
  if (m_frozen) return m_keyed ? static_cast<long>(m_keys.size()) : m_rowCount;
  return m_streamed;
}

bool Recordset::IsBOF() const {
  CheckOpen();
  // Just after a delete, the recordset is neither at BOF nor at EOF.
  return !m_onDeleted && (m_pos < 0 || Count() == 0);
}

bool Recordset::IsEOF() const {
  CheckOpen();
  return !m_onDeleted && m_pos >= Count();
}

bool Recordset::StreamNext() {
  // At the end, the stream is finalized and Count stops at the rows read.
  if (!m_stream.Step()) {
    m_stream.Finalize();
    m_streaming = false;
    return false;
  }
  ++m_streamed;
  // Column 0 is the key alias whenever m_keepKeys is set.
  if (m_keepKeys) m_keys.push_back(sqlite3_column_int64(m_stream.get(), 0));
  return true;
}

// Learns every key (keyed) or reads every row (not keyed), so that any row
// can be reached.  A forward pass keeps no values, and the keys of its
// rows only for a SELECT (m_keepKeys).
void Recordset::Freeze() {
  if (m_frozen) return;
  // Nothing has been written since the statement started (while it runs,
  // no other connection can write the file): the rows it has yet to give
  // are those a new run would give, so it goes on from where it stands
  // when the rows before are known: their keys, or no more than the first
  // row.  A pass that kept its keys and reached the end has them all.
  const bool unchanged = sqlite3_total_changes64(m_db->GetHandle()) == m_changesAtStart;
  // Any write since the start, or a stream past its first row whose earlier keys were not kept,
  // forces a fresh run of the statement.
  if (!unchanged || !(m_keepKeys || (m_streaming && m_streamed == 1))) {
    Materialize();
    return;
  }
  try {
    if (m_keepKeys) {
      while (m_streaming && StreamNext()) {
      }
    } else {
      ForgetRows();
      // Starts with the row the stream stands on, the first, then keeps each later row.
      for (bool row = true; row; row = m_stream.Step()) KeepRow(m_stream.get());
      m_stream.Finalize();
      m_streaming = false;
    }
  } catch (...) {
    // The statement started again: any later attempt runs it anew.
    m_stream.Finalize();
    m_streaming = false;
    ForgetRows();
    // -1 never equals a change count, so the next Freeze materializes.
    m_changesAtStart = -1;
    throw;
  }
  m_frozen = true;
}

// Keeps the key (keyed) or the values (not keyed) of the statement's row.
void Recordset::KeepRow(sqlite3_stmt* stmt) {
  // Keyed rows keep only their key; values are fetched again when needed.
  if (m_keyed) {
    m_keys.push_back(sqlite3_column_int64(stmt, 0));
    return;
  }
  for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) KeepValue(ReadColumn(stmt, i + m_firstValue, i));
  ++m_rowCount;
}

void Recordset::KeepValue(Variant value) {
  if (m_values.empty() || m_values.back().size() == kBlock) {
    m_values.emplace_back();
    // The first block starts with room for 64 values and doubles when full, up to kBlock; later
    // blocks reserve kBlock at once.
    m_values.back().reserve(m_values.size() == 1 ? 64 : kBlock);
  }
  if (m_values.back().size() == m_values.back().capacity())
    m_values.back().reserve(std::min(kBlock, 2 * m_values.back().size()));
  m_values.back().push_back(std::move(value));
}

void Recordset::ForgetRows() {
  m_keys.clear();
  m_values.clear();
  m_rowCount = 0;
}

// Runs m_sql again from the start and keeps every row, whatever the stream had reached.
void Recordset::Materialize() {
  m_stream.Finalize();
  m_streaming = false;
  Statement all(m_db->GetHandle(), m_sql);
  ForgetRows();
  while (all.Step()) KeepRow(all.get());
  m_frozen = true;
}

// Moves to row p, or to -1 before the first row. Streaming continues as long as p is the row the
// stream stands on; an earlier row makes the recordset freeze.
void Recordset::GoTo(long p) {
  m_onDeleted = false;
  m_currentLoaded = false;
  if (p < 0) {
    m_pos = -1;
    return;
  }
  if (!m_frozen) {
    // Steps forward until row p is the stream's current row or the rows end.
    while (m_streaming && m_streamed <= p)
      if (!StreamNext()) break;
    if (m_streaming && p == m_streamed - 1) {
      m_pos = p;
      return;
    }
    // The rows ended before p, so the position is EOF: one past the last row.
    if (!m_streaming && p >= m_streamed) {
      m_pos = m_streamed;
      return;
    }
    Freeze();
  }
  // Past the end, the position is clamped to Count, which is EOF.
  m_pos = std::min(p, Count());
}

void Recordset::CheckCurrent() {
  CheckOpen();
  if (m_onDeleted) throw Error(kErrRecordDeleted);
  if (m_pos < 0 || m_pos >= Count()) throw Error(kErrNoCurrentRecord);
}

const std::vector<Variant>& Recordset::CurrentRow() {
  if (m_currentLoaded) return m_current;
  const int n = static_cast<int>(m_columns.size());
  m_current.assign(n, Variant());
  m_currentReadIn = kNoTransaction;
  // The row the stream stands on is read from the stream itself.
  if (!m_frozen && m_streaming && m_pos == m_streamed - 1) {
    for (int i = 0; i < n; ++i) m_current[i] = ReadColumn(m_stream.get(), i + m_firstValue, i);
  } else if (m_keyed) {
    if (!m_fetch) m_fetch = Statement(m_db->GetHandle(), m_fetchSql);
    m_fetch.Reset();
    m_fetch.BindInt(1, m_keys[m_pos]);
    const bool found = m_fetch.Step();
    // A key whose row is gone means it was deleted after the keys were learned.
    if (!found) throw Error(kErrRecordDeleted);
    for (int i = 0; i < n; ++i) m_current[i] = ReadColumn(m_fetch.get(), i + m_firstValue, i);
    m_fetch.Reset();
    // Records which transaction the row was read in, so Edit can trust it while that transaction
    // stays open; in autocommit it is never trusted.
    m_currentReadIn = sqlite3_get_autocommit(m_db->GetHandle()) ? kNoTransaction : m_db->GetTransactionEnds();
  } else {
    for (int i = 0; i < n; ++i) m_current[i] = KeptValue(m_pos, i);
  }
  m_currentLoaded = true;
  return m_current;
}

// Turns column c into the Variant for field index. NULL stays null. A blob outside a text field
// stays binary, and an undeclared column keeps its storage class. Otherwise the value converts to
// the field's type, and a number out of that type's range stays a double.
Variant Recordset::ReadColumn(sqlite3_stmt* stmt, int c, int index) const {
  const int storage = sqlite3_column_type(stmt, c);
  if (storage == SQLITE_NULL) return Variant::MakeNull();
  const auto text = [&] {
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
  };
  const auto blob = [&] {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, c));
    return Variant::MakeBinary({data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))});
  };
  const Column& column = m_columns[index];
  if (storage == SQLITE_BLOB && column.info.type != dbText && column.info.type != dbMemo) return blob();
  if (!column.declared) {
    switch (storage) {
      case SQLITE_INTEGER: return Variant(static_cast<long>(sqlite3_column_int64(stmt, c)));
      case SQLITE_FLOAT: return Variant(sqlite3_column_double(stmt, c));
      default: return Variant(text());
    }
  }
  const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
  switch (column.info.type) {
    case dbText: case dbMemo: return Variant(text());
    case dbLongBinary: return number ? Variant(sqlite3_column_double(stmt, c)) : Variant(text());
    default: break;
  }
  if (!number) {
    // A date column that another program filled with ISO 8601 texts reads
    // as dates; any other text kept in a number column reads as it is.
    if (column.info.type == dbDate)
      if (const auto date = jet::ParseIsoDateText(text())) return Variant::MakeDate(*date);
    return Variant(text());
  }
  const double x = sqlite3_column_double(stmt, c);
  switch (column.info.type) {
    case dbBoolean: return Variant(x != 0);
    case dbByte:
      if (x >= 0 && x <= 255) return Variant::MakeByte(static_cast<std::uint8_t>(RoundHalfEven(x)));
      return Variant(x);
    case dbInteger:
      if (x >= -32768 && x <= 32767) return Variant::MakeInteger(static_cast<std::int16_t>(RoundHalfEven(x)));
      return Variant(x);
    case dbLong:
      if (storage == SQLITE_INTEGER) return Variant(static_cast<long>(sqlite3_column_int64(stmt, c)));
      if (std::fabs(x) < 2147483647.5) return Variant(static_cast<long>(RoundHalfEven(x)));
      return Variant(x);
    // Currency is scaled by 10000 into an integer. Example: 1.23456 gives 12346.
    case dbCurrency: return Variant::MakeCurrency(static_cast<std::int64_t>(std::llround(x * 10000.0)));
    case dbSingle: return Variant(static_cast<float>(x));
    case dbDate: return Variant::MakeDate(x);
    default: return Variant(x);
  }
}

Variant Recordset::Convert(const Variant& value, const Column& column) const {
  return ToFieldType(value, static_cast<FieldType>(column.info.type), column.info.size);
}

void Recordset::Move(long rows) {
  CheckOpen();
  CancelEdit();
  // Move(0) requires a current row and only marks it to be read again.
  if (rows == 0) {
    CheckCurrent();
    m_currentLoaded = false;
    return;
  }
  if (rows > 0 && IsEOF()) throw Error(kErrNoCurrentRecord);
  if (rows < 0 && IsBOF()) throw Error(kErrNoCurrentRecord);
  // After a delete, m_pos already holds the next row. Example: deleted at 3, Move(2) goes to 4,
  // the second row after the deleted one.
  const long from = m_onDeleted && rows > 0 ? m_pos - 1 : m_pos;
  GoTo(from + rows);
}

void Recordset::MoveNext() {
  CheckOpen();
  if (IsEOF()) throw Error(kErrNoCurrentRecord);
  CancelEdit();
  // After a delete, the next row has moved into m_pos.
  GoTo(m_onDeleted ? m_pos : m_pos + 1);
}

void Recordset::MovePrev() {
  CheckOpen();
  if (IsBOF()) throw Error(kErrNoCurrentRecord);
  CancelEdit();
  // The min takes EOF back to the last row; after a delete, it gives the row before the deleted
  // one.
  GoTo(std::min(m_pos, Count()) - 1);
}

void Recordset::MoveFirst() {
  CheckOpen();
  CancelEdit();
  GoTo(0);
}

void Recordset::MoveLast() {
  CheckOpen();
  CancelEdit();
  // Every row must be known to find the last.
  Freeze();
  GoTo(Count() - 1);
  // With no rows, GoTo set -1; 0 makes the position both BOF and EOF.
  if (Count() == 0) m_pos = 0;
}

long Recordset::GetRecordCount() {
  CheckOpen();
  // Only table-type recordsets count every row; the others report the rows reached so far.
  if (m_type == dbOpenTable) Freeze();
  return Count();
}

long Recordset::GetAbsolutePosition() {
  CheckOpen();
  if (m_onDeleted || m_pos < 0 || m_pos >= Count()) return -1;
  return m_pos;
}

void Recordset::SetAbsolutePosition(long position) {
  CheckOpen();
  CancelEdit();
  if (position < 0) throw Error(kErrInvalidArgument);
  GoTo(position);
  // A position past the last row throws, although the recordset has already moved to EOF.
  if (m_pos >= Count()) throw Error(kErrInvalidArgument);
}

// The row count without freezing: a count(*) over the statement, run once and kept in m_total. The
// result is never less than the rows already seen.
long Recordset::TotalRows() {
  // A frozen recordset, or a stream that reached its end, knows every row already.
  if (m_frozen || !m_streaming) return Count();
  if (m_total < 0) {
    // The order does not change the count: a plain SELECT is counted
    // without its sort.
    const SqlScan scan(m_sql);
    const std::string rows = scan.IsPlainSelect() ? scan.WithoutOrderBy() : m_sql;
    Statement count(m_db->GetHandle(), "SELECT count(*) FROM (" + rows + ")");
    count.Step();
    m_total = static_cast<long>(count.ColumnInt(0));
  }
  return std::max(m_total, Count());
}

float Recordset::GetPercentPosition() {
  CheckOpen();
  const long total = TotalRows();
  if (total == 0 || m_pos < 0) return 0.0f;
  // Example: 200 rows at position 50 give 25; EOF gives 100.
  return static_cast<float>(100.0 * std::min(m_pos, total) / total);
}

void Recordset::SetPercentPosition(float percent) {
  CheckOpen();
  CancelEdit();
  if (percent < 0 || percent > 100) throw Error(kErrInvalidArgument);
  const long total = TotalRows();
  if (total == 0) return;
  // Example: 50 percent of 7 rows gives row 3; 100 percent gives the last row, 6.
  GoTo(std::min(total - 1, static_cast<long>(percent / 100.0 * total)));
}

Variant Recordset::GetBookmark() {
  CheckCurrent();
  // Unfrozen, a current row is always the stream's current row, whose column 0 is the key.
  if (m_keyed && !m_frozen) return BookmarkOf(sqlite3_column_int64(m_stream.get(), 0), m_pos);
  if (m_keyed) return BookmarkOf(m_keys[m_pos], m_pos);
  return BookmarkOf(-1, m_pos);
}

Variant Recordset::GetLastModifiedBookmark() const {
  CheckOpen();
  if (!m_hasLastModified) throw Error(kErrNoCurrentRecord);
  return BookmarkOf(m_lastModified, -1);
}

void Recordset::SetBookmark(const Variant& bookmark) {
  CheckOpen();
  CancelEdit();
  if (bookmark.GetType() != Variant::vtBinary || bookmark.GetBytes().size() != 16) throw Error(kErrNotValidBookmark);
  std::int64_t key = 0, hint = 0;
  std::memcpy(&key, bookmark.GetBytes().data(), 8);
  std::memcpy(&hint, bookmark.GetBytes().data() + 8, 8);
  // Unkeyed bookmarks hold only the position.
  if (!m_keyed) {
    if (hint < 0) throw Error(kErrNotValidBookmark);
    GoTo(static_cast<long>(hint));
    if (m_pos >= Count()) throw Error(kErrNotValidBookmark);
    return;
  }
  Freeze();
  const long n = Count();
  long at = -1;
  // The hint is trusted only when the key at that position still matches.
  if (hint >= 0 && hint < n && m_keys[hint] == key) {
    at = static_cast<long>(hint);
  } else {
    // Rows deleted since the bookmark was taken move it towards the start.
    for (long i = std::min<long>(n - 1, hint < 0 ? n - 1 : static_cast<long>(hint)); i >= 0 && at < 0; --i)
      if (m_keys[i] == key) at = i;
    // A full search from the end, for rows added since the bookmark was taken.
    for (long i = n - 1; i >= 0 && at < 0; --i)
      if (m_keys[i] == key) at = i;
  }
  if (at < 0) throw Error(kErrNotValidBookmark);
  GoTo(at);
}

bool Recordset::FindFirst(std::string_view criteria) { return Find(criteria, 0, 1); }
bool Recordset::FindLast(std::string_view criteria) {
  CheckOpen();
  // The last row is known only once every row is.
  Freeze();
  return Find(criteria, Count() - 1, -1);
}
bool Recordset::FindNext(std::string_view criteria) {
  CheckOpen();
  // After a delete, the next row is already at m_pos.
  const long from = m_pos < 0 ? 0 : (m_onDeleted ? m_pos : m_pos + 1);
  return Find(criteria, from, 1);
}
bool Recordset::FindPrev(std::string_view criteria) {
  CheckOpen();
  // The min takes EOF back to the last row.
  return Find(criteria, std::min(m_pos, Count()) - 1, -1);
}

// Tests rows from position from, stepping by step (1 or -1), and moves to the first that meets the
// criteria; the position stays put when none does. Each row's values are bound into a one-row
// SELECT that applies the translated condition.
bool Recordset::Find(std::string_view criteria, long from, long step) {
  CheckOpen();
  CancelEdit();
  Freeze();
  sqlite3* db = m_db->GetHandle();
  // The criteria of the last search are translated and prepared once: a
  // search repeated along the rows takes the statement as it stands.
  if (!m_findEval || criteria != m_findCriteria) {
    // The base table tells the translation which fields hold dates, so a
    // date written as text in the criteria compares as a date.
    const std::string condition = jet::TranslateCondition(db, criteria, m_baseName);
    // The condition is evaluated over one row whose columns carry the
    // fields' names (text compared without regard to case).
    std::string row;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
      row += i ? ", ?" : "?";
      row += std::to_string(i + 1);
      if (IsTextType(m_columns[i].info.type)) row += " COLLATE NOCASE";
      row += " AS " + QuoteIdentifier(m_columns[i].info.name);
    }
    // Example: fields Name (text) and Age give SELECT 1 FROM (SELECT ?1 COLLATE NOCASE AS "Name",
    // ?2 AS "Age") WHERE (condition).
    const std::string sql = "SELECT 1 FROM (SELECT " + row + ") WHERE (" + condition + ")";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      const std::string message = sqlite3_errmsg(db);
      sqlite3_finalize(stmt);
      // Strips the 16 characters of "no such column: ", so the error names only the unknown field.
      if (message.rfind("no such column: ", 0) == 0) throw Error(kErrUnknownName, message.substr(16));
      throw Exception(kErrSyntax, ErrorText(kErrSyntax, criteria) + " (" + message + ")");
    }
    sqlite3_finalize(stmt);
    m_findEval = Statement(db, sql);
    m_findCriteria = criteria;
  }
  const int n = static_cast<int>(m_columns.size());
  // Count is read on each step, so the loop ends at the last known row.
  for (long p = from; p >= 0 && p < Count(); p += step) {
    m_findEval.Reset();
    if (m_keyed) {
      if (!m_fetch) m_fetch = Statement(db, m_fetchSql);
      m_fetch.Reset();
      m_fetch.BindInt(1, m_keys[p]);
      // A row deleted after the keys were learned is skipped, not reported.
      if (!m_fetch.Step()) continue;  // deleted elsewhere
      for (int i = 0; i < n; ++i)
        sqlite3_bind_value(m_findEval.get(), i + 1, sqlite3_column_value(m_fetch.get(), i + m_firstValue));
    } else {
      for (int i = 0; i < n; ++i) m_findEval.Bind(i + 1, KeptValue(p, i));
    }
    const bool match = m_findEval.Step();
    m_findEval.Reset();
    if (m_keyed) m_fetch.Reset();
    if (match) {
      GoTo(p);
      return true;
    }
  }
  return false;
}

int Recordset::GetFieldCount() const {
  CheckOpen();
  return static_cast<int>(m_columns.size());
}

FieldInfo Recordset::GetFieldInfo(int index) const {
  CheckOpen();
  if (index < 0 || index >= static_cast<int>(m_columns.size())) throw Error(kErrItemNotFound);
  return m_columns[index].info;
}

FieldInfo Recordset::GetFieldInfo(std::string_view name) const { return GetFieldInfo(FieldIndex(name)); }

int Recordset::FindField(std::string_view name) const {
  CheckOpen();
  // The first column whose name matches without regard to case wins.
  for (std::size_t i = 0; i < m_columns.size(); ++i)
    if (SameName(m_columns[i].info.name, name)) return static_cast<int>(i);
  return -1;
}

int Recordset::FieldIndex(std::string_view name) const {
  const int index = FindField(name);
  if (index < 0) throw Error(kErrItemNotFound);
  return index;
}

Variant Recordset::GetFieldValue(int index) {
  CheckOpen();
  if (index < 0 || index >= static_cast<int>(m_columns.size())) throw Error(kErrItemNotFound);
  // While editing or adding, reads come from the edit buffer, so new rows read null until set.
  if (m_editMode != dbEditNone) return m_buffer[index];
  CheckCurrent();
  // The stream's current row is read directly without filling m_current.
  if (!m_currentLoaded && !m_frozen && m_streaming && m_pos == m_streamed - 1)
    return ReadColumn(m_stream.get(), index + m_firstValue, index);
  if (m_frozen && !m_keyed) return KeptValue(m_pos, index);
  return CurrentRow()[index];
}

Variant Recordset::GetFieldValue(std::string_view name) { return GetFieldValue(FieldIndex(name)); }

void Recordset::SetFieldValue(int index, const Variant& value) {
  CheckOpen();
  if (index < 0 || index >= static_cast<int>(m_columns.size())) throw Error(kErrItemNotFound);
  if (m_editMode == dbEditNone) throw Error(kErrUpdateWithoutEdit);
  const Column& column = m_columns[index];
  // Only columns of the base table can be set; others throw even during an edit.
  if (column.baseColumn.empty()) throw Error(kErrFieldNotUpdatable);
  // The value is converted to the field's type when set, so Update binds it as stored.
  m_buffer[index] = Convert(value, column);
  m_dirty[index] = true;
}

void Recordset::SetFieldValue(std::string_view name, const Variant& value) { SetFieldValue(FieldIndex(name), value); }

void Recordset::Edit() {
  CheckOpen();
  if (!CanUpdate()) throw Error(kErrReadOnly);
  CheckCurrent();
  // Freezing ensures m_keys[m_pos] exists for Update.
  Freeze();
  // A row read in a transaction that is still open cannot have been
  // changed by another connection since; any other is read again, and
  // Update checks that it still holds what was read here.
  if (!StillAsRead(m_currentReadIn)) m_currentLoaded = false;
  // m_asRead keeps the values as read, so Update can detect a change made elsewhere.
  m_buffer = CurrentRow();
  m_dirty.assign(m_columns.size(), false);
  m_asRead = m_buffer;
  m_asReadIn = m_currentReadIn;
  m_editMode = dbEditInProgress;
}

void Recordset::Edit(const std::vector<Variant>& asRead) {
  CheckOpen();
  if (asRead.size() != m_columns.size()) throw Error(kErrInvalidArgument);
  Edit();
  // The caller's values replace those read, and kNoTransaction makes Update always compare against
  // them.
  m_asRead = asRead;
  m_asReadIn = kNoTransaction;
}

bool Recordset::StillAsRead(std::uint64_t readIn) const {
  // True only when the row was read in the transaction that is still open now.
  return readIn != kNoTransaction && readIn == m_db->GetTransactionEnds() && !sqlite3_get_autocommit(m_db->GetHandle());
}

// Within the transaction of the write that follows, so that no other
// connection can change the row in between.
void Recordset::CheckRowAsRead(const std::vector<Variant>& asRead) {
  // Runs after BeginImplicitWrite, so the comparison and the write share one transaction. Every
  // column must equal its value as read, or kErrDataChanged is thrown.
  if (!m_fetch) m_fetch = Statement(m_db->GetHandle(), m_fetchSql);
  m_fetch.Reset();
  m_fetch.BindInt(1, m_keys[m_pos]);
  if (!m_fetch.Step()) throw Error(kErrRecordDeleted);
  bool same = true;
  for (int i = 0; same && i < static_cast<int>(m_columns.size()); ++i)
    same = ReadColumn(m_fetch.get(), i + m_firstValue, i) == asRead[i];
  m_fetch.Reset();
  if (!same) throw Error(kErrDataChanged);
}

void Recordset::AddNew() {
  CheckOpen();
  if (!CanUpdate()) throw Error(kErrReadOnly);
  // Rows added while the rows are still being read would come round again.
  Freeze();
  // Columns never set are left out of the INSERT and take their defaults.
  m_buffer.assign(m_columns.size(), Variant::MakeNull());
  m_dirty.assign(m_columns.size(), false);
  m_editMode = dbEditAdd;
}

void Recordset::CancelUpdate() {
  CheckOpen();
  if (m_editMode == dbEditNone) throw Error(kErrUpdateWithoutEdit);
  m_editMode = dbEditNone;
}

void Recordset::Update() {
  CheckOpen();
  if (m_editMode == dbEditNone) throw Error(kErrUpdateWithoutEdit);
  sqlite3* db = m_db->GetHandle();
  const auto table = [&] { return QuoteIdentifier(m_baseSchema) + "." + QuoteIdentifier(m_baseTable); };
  const int n = static_cast<int>(m_columns.size());
  // The write transaction begins before the check, so the check and the write see the same row.
  m_db->BeginImplicitWrite();
  m_wrote = true;
  if (m_editMode == dbEditInProgress) {
    // With nothing changed, nothing is written, but the row still becomes the last modified.
    if (std::find(m_dirty.begin(), m_dirty.end(), true) != m_dirty.end()) {
      if (!StillAsRead(m_asReadIn)) CheckRowAsRead(m_asRead);
      // The prepared UPDATE is reused while the same columns are dirty; a different set composes a
      // new one.
      if (!m_update || m_updateMask != m_dirty) {
        std::string sets;
        for (int i = 0; i < n; ++i)
          if (m_dirty[i]) sets += (sets.empty() ? "" : ", ") + QuoteIdentifier(m_columns[i].baseColumn) + " = ?";
        m_update = Statement(db, "UPDATE " + table() + " SET " + sets + " WHERE " + m_keyName + " = ?");
        m_updateMask = m_dirty;
      }
      m_update.Reset();
      int k = 1;
      for (int i = 0; i < n; ++i)
        if (m_dirty[i]) m_update.Bind(k++, m_buffer[i]);
      m_update.BindInt(k, m_keys[m_pos]);
      m_update.Step();
      m_update.Reset();
      // No changed row means the key's row is gone.
      if (sqlite3_changes(db) == 0) throw Error(kErrRecordDeleted);
    }
    m_lastModified = m_keys[m_pos];
  } else {
    if (!m_insert || m_insertMask != m_dirty) {
      std::string names, values;
      for (int i = 0; i < n; ++i) {
        if (!m_dirty[i]) continue;
        names += (names.empty() ? "" : ", ") + QuoteIdentifier(m_columns[i].baseColumn);
        values += values.empty() ? "?" : ", ?";
      }
      // With no column set, the row is inserted with defaults only.
      m_insert = Statement(db, names.empty() ? "INSERT INTO " + table() + " DEFAULT VALUES"
                                             : "INSERT INTO " + table() + " (" + names + ") VALUES (" + values + ")");
      m_insertMask = m_dirty;
    }
    m_insert.Reset();
    int k = 1;
    for (int i = 0; i < n; ++i)
      if (m_dirty[i]) m_insert.Bind(k++, m_buffer[i]);
    m_insert.Step();
    m_insert.Reset();
    m_lastModified = sqlite3_last_insert_rowid(db);
    // The new row's key goes to the end, so it is reached after the existing rows; the position
    // does not move.
    m_keys.push_back(m_lastModified);
  }
  m_hasLastModified = true;
  m_editMode = dbEditNone;
  m_currentLoaded = false;
}

void Recordset::Delete() { DeleteRow(nullptr); }

void Recordset::Delete(const std::vector<Variant>& asRead) {
  CheckOpen();
  if (asRead.size() != m_columns.size()) throw Error(kErrInvalidArgument);
  DeleteRow(&asRead);
}

void Recordset::DeleteRow(const std::vector<Variant>* asRead) {
  CheckOpen();
  if (!CanUpdate()) throw Error(kErrReadOnly);
  CancelEdit();
  CheckCurrent();
  // Freezing comes first, so m_keys holds the key to delete and its place to erase.
  Freeze();
  m_db->BeginImplicitWrite();
  m_wrote = true;
  // The row is compared only when the caller gave the values it read.
  if (asRead) CheckRowAsRead(*asRead);
  Statement del(m_db->GetHandle(), "DELETE FROM " + QuoteIdentifier(m_baseSchema) + "." +
                                       QuoteIdentifier(m_baseTable) + " WHERE " + m_keyName + " = ?");
  del.BindInt(1, m_keys[m_pos]);
  del.Step();
  // Later rows shift down one place, so m_pos now holds the row after the deleted one, and
  // m_onDeleted marks that state.
  m_keys.erase(m_keys.begin() + m_pos);
  m_onDeleted = true;
  m_currentLoaded = false;
}

void Recordset::Requery() {
  CheckOpen();
  // Caller-given rows cannot be read again and only return to the first row.
  if (m_inMemory) {
    MoveFirst();
    return;
  }
  const int type = m_type;
  const std::string source = m_source;
  // dbReadOnly is passed again only when it can matter: a snapshot is read-only anyway.
  const int options = m_readOnly && type != dbOpenSnapshot ? dbReadOnly : 0;
  Open(type, source, options);
}

}  // namespace dao
