#pragma once
// A cursor over the rows of a table, a stored query or a Jet SELECT.
//
// Kinds: a table recordset (dbOpenTable) shows one local or linked table
// in the order the rows were added; a dynaset (dbOpenDynaset) is the set
// of keys of its rows, each row read afresh when it becomes current, and
// is updatable when it reads one table (a table, a single-table query or
// a single-table SELECT: the layer writes to that table); a snapshot
// (dbOpenSnapshot) is a read-only copy.
//
// Invariant: IsBOF(), IsEOF(), or on exactly one row (which may be a row
// deleted through this recordset until the next move).  A new recordset
// stands on its first row when it has one.  Rows are read as the cursor
// reaches them, so a forward pass touches each row once (a dynaset on a
// SELECT keeps the key of each); going back, jumping, finding, or
// editing first learns the keys of all rows: while nothing has been
// written since the statement started, it goes on from where it stands
// when the rows before are known (their keys, or just the first row), and
// otherwise runs again.
//
// Rows are found again and written by the row key of their table, under
// a name no column of the user's takes over (a table without such a key
// is read only).  Update writes an edited row only while it still holds
// the values Edit read (or was given): another connection may have
// changed it, or deleted it and added another under the same key.
//
// Errors throw dao::Exception: 3021 without a current row, 3027 when the
// recordset cannot be changed, 3020 Update without Edit/AddNew, 3265 an
// unknown field, 3167 a deleted row, 3197 a row another connection
// changed since it was read, 3420 after Close or after the database was
// closed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/FieldInfo.h"
#include "platform/db/Statement.h"
#include "platform/db/Variant.h"

namespace dao {

class QueryDef;
class TableDef;

class Recordset {
 public:
  enum EditMode { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

  explicit Recordset(Database& db);
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // Opens on a table name, a stored query name or a Jet SELECT.  A table
  // recordset needs a table (3219 otherwise).  Options: dbReadOnly.
  // 3078 when the source names no table or query.
  void Open(int type, const std::string& source, int options = 0);
  void Open(const QueryDef& query, int type = dbOpenDynaset, int options = 0);
  void Open(const TableDef& table, int type = dbOpenTable, int options = 0);
  // Opens a read-only recordset on rows read before: `fields` describe its
  // columns and `values` holds the rows one after the other, one value per
  // field (3001 for a part of a row).  It moves, reads and finds as a
  // snapshot does; `name` is what GetName gives, and Requery goes back to
  // the first row.
  void Open(const std::string& name, const std::vector<FieldInfo>& fields, std::vector<Variant> values);
  void Close();
  bool IsOpen() const { return m_open; }
  int GetType() const { return m_type; }
  // The source as it was given.
  const std::string& GetName() const { return m_source; }
  // The SQLite statement that reads the rows.
  const std::string& GetSQL() const { return m_sql; }

  bool CanUpdate() const;
  bool CanAppend() const { return CanUpdate(); }
  bool CanBookmark() const { return m_open; }
  bool IsBOF() const;
  bool IsEOF() const;

  // Moves n rows from the current one (negative: back); past either end
  // the cursor stands at BOF or EOF.  A pending Edit or AddNew is
  // cancelled by any move.
  void Move(long rows);
  void MoveNext();   // 3021 at EOF
  void MovePrev();   // 3021 at BOF
  void MoveFirst();  // on an empty recordset both BOF and EOF hold
  void MoveLast();

  // Table recordsets: the number of rows.  Dynasets and snapshots: the
  // rows reached so far (all of them after MoveLast).
  long GetRecordCount();
  // 0-based position of the current row; -1 without one.
  long GetAbsolutePosition();
  void SetAbsolutePosition(long position);  // 3001 out of range
  // Position of the current row as a percentage of all rows (0 at the
  // first row); 0 without rows.
  float GetPercentPosition();
  void SetPercentPosition(float percent);

  // Bookmarks: a byte-array variant naming the current row.
  Variant GetBookmark();
  void SetBookmark(const Variant& bookmark);  // 3159 for a bookmark of no row
  // The row last added or changed through this recordset.
  Variant GetLastModifiedBookmark() const;

  // Finds the first, next, previous or last row that meets a Jet
  // condition (a WHERE text without WHERE); true and on that row when
  // found, false and on the row where it started otherwise.
  bool FindFirst(std::string_view criteria);
  bool FindNext(std::string_view criteria);
  bool FindPrev(std::string_view criteria);
  bool FindLast(std::string_view criteria);

  int GetFieldCount() const;
  FieldInfo GetFieldInfo(int index) const;  // 3265 out of range
  FieldInfo GetFieldInfo(std::string_view name) const;
  // The field's index, or -1 (names compare without regard to case).
  int FindField(std::string_view name) const;

  // The current row's value (during Edit/AddNew the value set so far).
  Variant GetFieldValue(int index);
  Variant GetFieldValue(std::string_view name);
  // Sets a value of the row being edited or added: converted to the
  // field's type (3421, 3349 on failure; 3163 for a text longer than its
  // field); 3164 for a field that cannot be written.
  void SetFieldValue(int index, const Variant& value);
  void SetFieldValue(std::string_view name, const Variant& value);
  void SetFieldValueNull(int index) { SetFieldValue(index, Variant::MakeNull()); }
  void SetFieldValueNull(std::string_view name) { SetFieldValue(name, Variant::MakeNull()); }
  bool IsFieldNull(int index) { return GetFieldValue(index).IsNull(); }

  // Edits the current row / prepares a new row; Update writes it,
  // CancelUpdate forgets it.  After AddNew and Update the cursor stays
  // where it was; the new row is added at the end of a dynaset.  Edit
  // reads the row afresh (unless it was read in the transaction still
  // open); Update of an edited row throws 3197, and writes nothing, when
  // the row no longer holds the values Edit read (3167 when it is gone).
  void Edit();
  // Edit for a row read before, `asRead` its values as GetFieldValue gave
  // them then (one per field, 3001 otherwise): Update writes only while
  // the row still holds them.
  void Edit(const std::vector<Variant>& asRead);
  void AddNew();
  void Update();
  void CancelUpdate();
  int GetEditMode() const { return m_editMode; }
  // Deletes the current row; the cursor stays on the deleted row until
  // the next move.
  void Delete();
  // Deletes the current row only while it holds `asRead`, the values it
  // was read with (3197 otherwise, 3167 when it is gone).
  void Delete(const std::vector<Variant>& asRead);

  // Reads the rows again (the cursor goes to the first row).
  void Requery();

  // --- Used by the layer. ---
  // Closes the recordset because its database closes.
  void Invalidate();
  // True when the recordset reads or writes table `name`.
  bool UsesTable(std::string_view name) const;

 private:
  struct Column {
    FieldInfo info;
    std::string baseColumn;  // the column of the base table it writes, "" when it cannot be written
    bool declared = true;    // false: no type is known for the column; values read as stored
  };

  void OpenStatement(const std::string& sql, bool keyedAllowed, const std::string& baseSchema,
                     const std::string& baseTable, const std::string& keyName);
  // Deletes the current row, only while it holds `asRead` when given.
  void DeleteRow(const std::vector<Variant>* asRead);
  // Whether a row read within transaction `readIn` (kNoTransaction: outside
  // one) cannot have been changed since: that transaction is still open.
  bool StillAsRead(std::uint64_t readIn) const;
  // Throws 3197 unless the current row holds `asRead` (3167 when it is gone).
  void CheckRowAsRead(const std::vector<Variant>& asRead);
  void DescribeColumns(sqlite3_stmt* stmt, bool hasRow);
  void CheckOpen() const;
  void CheckCurrent();
  void CancelEdit() { m_editMode = dbEditNone; }
  long Count() const;
  bool StreamNext();
  void Freeze();
  void Materialize();
  void KeepRow(sqlite3_stmt* stmt);
  void ForgetRows();
  void KeepValue(Variant value);
  // A frozen recordset's value of field `index` in row `row` (not keyed).
  const Variant& KeptValue(long row, int index) const {
    const std::size_t at = static_cast<std::size_t>(row) * m_columns.size() + static_cast<std::size_t>(index);
    return m_values[at / kBlock][at % kBlock];
  }
  void GoTo(long position);
  const std::vector<Variant>& CurrentRow();
  Variant ReadColumn(sqlite3_stmt* stmt, int column, int index) const;
  Variant Convert(const Variant& value, const Column& column) const;
  int FieldIndex(std::string_view name) const;
  long TotalRows();
  bool Find(std::string_view criteria, long from, long step);

  Database* m_db;
  bool m_open = false;
  int m_type = dbOpenDynaset;
  bool m_readOnly = false;
  std::string m_source;
  std::string m_sql;           // the rows, with the key first when keyed
  std::string m_fetchSql;      // one row by key
  std::string m_baseSchema, m_baseTable, m_baseName;
  std::string m_keyName;       // the base table's row key, as the statements name it
  bool m_keyed = false;
  bool m_keepKeys = false;     // a keyed SELECT: the keys of the rows streamed are kept
  int m_firstValue = 0;        // statement column of field 0 (1 when the key leads)
  std::vector<Column> m_columns;

  Statement m_stream;          // live while rows are read forwards
  bool m_streaming = false;
  std::int64_t m_changesAtStart = 0;  // the connection's count of changed rows when the stream started
  bool m_inMemory = false;     // rows given to Open, no statement
  long m_streamed = 0;         // rows read from the stream so far
  std::vector<std::int64_t> m_keys;            // keyed: the key of each row
  // Not keyed, once frozen: the values of the rows, row after row, in
  // blocks of kBlock values (rows read into memory are never moved again).
  static constexpr std::size_t kBlock = 4096;
  std::vector<std::vector<Variant>> m_values;
  long m_rowCount = 0;
  bool m_frozen = false;       // all keys (or rows) are known
  long m_pos = -1;             // current row; -1 BOF, Count() EOF
  bool m_onDeleted = false;
  long m_total = -1;           // counted rows for the percent position

  // A transaction of the connection, by its count of ended transactions
  // when it was open; kNoTransaction for a read outside one.
  static constexpr std::uint64_t kNoTransaction = ~std::uint64_t{0};
  std::vector<Variant> m_current;  // values of the current row
  bool m_currentLoaded = false;
  std::uint64_t m_currentReadIn = kNoTransaction;  // where m_current was read
  Statement m_fetch;
  Statement m_update;
  std::vector<bool> m_updateMask;
  Statement m_insert;
  std::vector<bool> m_insertMask;
  Statement m_findEval;
  std::string m_findCriteria;

  int m_editMode = dbEditNone;
  std::vector<Variant> m_asRead;  // the edited row's values as read
  std::uint64_t m_asReadIn = kNoTransaction;
  std::vector<Variant> m_buffer;
  std::vector<bool> m_dirty;
  std::int64_t m_lastModified = 0;
  bool m_hasLastModified = false;
  bool m_wrote = false;
};

}  // namespace dao
