#pragma once
// One open database: an SQLite file (see Dao.h for the layer as a whole).
// Closed at construction; Open or Create makes it usable.  Closing it
// closes every recordset opened on it.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FieldInfo.h"
#include "platform/db/IndexInfo.h"

struct sqlite3;

namespace dao {

class Recordset;

enum RecordsetType : int { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4 };
// Options of Execute and OpenRecordset.
enum ExecuteOption : int {
  dbReadOnly = 4,        // OpenRecordset: no changes through this recordset
  dbFailOnError = 128,   // Execute: an error rolls the statement back and throws (always done)
};

// Table attributes beyond the field ones of Types.h.
enum TableAttribute : long {
  dbHiddenObject = 0x1,
  dbAttachedODBC = 0x20000000,
};

struct TableDefInfo {
  std::string name;
  long attributes = 0;      // dbSystemObject for the engine's and the layer's own tables, dbAttachedTable for links
  std::string connect;      // links: the connection text, without any password
  std::string sourceTable;  // links: the table in the linked file
};

struct QueryDefInfo {
  std::string name;
  std::string sql;  // the Jet text as it was written
};

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens the database file at `path`.  Exclusive: no other connection may
  // use the file while it is open.  Read-only: nothing can be written.
  // `connect` must be empty or name this kind of file (";" or
  // ";PWD=..."); other connection types throw 3170.  A missing file throws
  // 3024, a file that is not such a database 3343 (it is not written), a
  // file in use by another exclusive connection 3045, a file that cannot
  // be written when writing was asked for 3051.  Linked tables are
  // re-attached and stored queries made ready.
  void Open(const std::string& path, bool exclusive = false, bool readOnly = false,
            const std::string& connect = {});
  // Creates a new empty database file at `path` and opens it; 3204 when a
  // file exists there.
  void Create(const std::string& path);
  // Commits pending recordset writes, rolls back an unfinished
  // transaction, closes every recordset.  Closing a closed database does
  // nothing.
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  // The path of the file.
  const std::string& GetName() const { return m_path; }
  // The connection text without any password.
  std::string GetConnect() const;
  bool CanUpdate() const { return IsOpen() && !m_readOnly; }
  // Throws what a write would now (3027 when the file cannot be written,
  // 3218 while another connection writes it) and changes nothing.
  void CheckWritable();
  bool IsExclusive() const { return m_exclusive; }

  // Runs a Jet statement (an action query: make-table, insert, update,
  // delete, DDL).  Every translated SQLite statement runs in one
  // savepoint: on any error everything is rolled back and dao::Exception
  // is thrown; the database is as it was.  A SELECT throws 3065.
  void Execute(std::string_view jetSql, int options = dbFailOnError);
  // Rows changed by the last Execute.
  long GetRecordsAffected() const { return m_recordsAffected; }

  // Transactions nest; Rollback undoes everything since the matching
  // BeginTrans.  CommitTrans/Rollback without BeginTrans throw 3034.
  void BeginTrans();
  void CommitTrans();
  void Rollback();
  int GetTransactionLevel() const { return m_transactionLevel; }

  // Table definitions, in the database's order (by name, without regard
  // to case): local tables, linked tables and, flagged dbSystemObject, the
  // engine's and the layer's own tables.
  std::vector<TableDefInfo> GetTableDefs();
  int GetTableDefCount();
  TableDefInfo GetTableDefInfo(int index);
  // Throws 3265 when there is no table of that name (compared without
  // regard to case).
  TableDefInfo GetTableDefInfo(std::string_view name);
  // Deletes a table or removes a link; 3265 when missing, 3211 while a
  // recordset of this database is open on it.
  void DeleteTableDef(std::string_view name);

  // Stored queries, by name.
  std::vector<QueryDefInfo> GetQueryDefs();
  int GetQueryDefCount();
  QueryDefInfo GetQueryDefInfo(int index);
  QueryDefInfo GetQueryDefInfo(std::string_view name);  // 3265 when missing
  void DeleteQueryDef(std::string_view name);           // 3265 when missing

  // Opens a recordset on a table, a stored query or a Jet SELECT.
  std::unique_ptr<Recordset> OpenRecordset(const std::string& source, int type = dbOpenDynaset, int options = 0);

  // The SQLite connection (for the Jet translator and tests); null when closed.
  sqlite3* GetHandle() const { return m_db; }
  // How long a statement waits for another connection's lock (ms).
  void SetBusyTimeout(int milliseconds);
  // Commits the pending recordset writes now rather than when the program
  // returns to its event loop, so that the file takes other connections'
  // writes at once.  A commit that fails (3218 while another connection
  // reads the file) throws and leaves them pending.
  void Idle();
  // Rolls the pending recordset writes back, so that no lock of theirs
  // outlives a failed Idle.  Recordsets that wrote them keep the keys of
  // rows they added: requery them.
  void RollbackIdle();
  // A number that changes whenever another connection has committed a
  // change to the file since it was last read.
  std::int64_t GetDataVersion();

  // --- Used by the layer's own classes. ---

  // Throws 3420 when the database is closed.
  void CheckOpen() const;
  // A local or linked table by name: its SQLite schema and table name.
  struct TableRef {
    std::string name;    // the name the database knows it by
    std::string schema;  // "main" or the schema of the linked file
    std::string table;   // the table's name in that schema
    bool linked = false;
    std::string linkError;  // why a link cannot be used, or ""
    int linkErrorNumber = 0;
  };
  bool FindTable(std::string_view name, TableRef& out);
  // The fields and indexes of a table in its schema.
  std::vector<FieldInfo> ReadFields(const TableRef& table);
  std::vector<IndexInfo> ReadIndexes(const TableRef& table);
  // The translated SELECT of a stored query; false when there is no
  // query of that name.  `jet` receives its Jet text.
  bool FindQuery(std::string_view name, std::string* jet, std::string* body);
  // Adds or replaces a stored query.
  void StoreQuery(const std::string& name, const std::string& jetSql);
  // Creates a table from field and index definitions (the layer's DDL).
  void CreateTable(const std::string& name, const std::vector<FieldInfo>& fields,
                   const std::vector<IndexInfo>& indexes);
  void AddField(const TableRef& table, const FieldInfo& field);
  void DropField(const TableRef& table, std::string_view field);
  void AddIndex(const TableRef& table, const IndexInfo& index);
  void DropIndex(const TableRef& table, std::string_view index);
  // Records and attaches a link; see TableDef.
  void CreateLink(const std::string& name, const std::string& sourceTable, const std::string& connect);
  // Throws what CreateLink would for a link to `sourceTable` through
  // `connect` that cannot be made (the connection type, the file, the
  // table in it); changes nothing.
  void CheckLinkSource(const std::string& sourceTable, const std::string& connect);
  // The file a link's connection text names, as the link would resolve it.
  std::string LinkedFile(const std::string& connect) const;

  // Recordset writes run in one implicit transaction, committed when the
  // program returns to its event loop, when a statement or catalogue
  // change runs, a transaction begins, a recordset that wrote closes or
  // the database closes.
  void BeginImplicitWrite();
  void CommitImplicit();
  // Counts the transactions of the connection that have ended (committed
  // or rolled back): while a transaction stays open and this count stays
  // the same, what it read cannot have been changed by another connection.
  std::uint64_t GetTransactionEnds() const { return m_transactionEnds; }
  void Register(Recordset* rs) { m_recordsets.insert(rs); }
  // A recordset closes; one that wrote commits the implicit transaction,
  // so that other connections see its rows.
  void Unregister(Recordset* rs, bool wrote);
  // Throws 3211 when a recordset of this database is open on `table`.
  void CheckNotInUse(std::string_view table) const;

 private:
  void OpenFile(const std::string& path, bool exclusive, bool readOnly, bool create);
  void AttachLinks();
  void SetUpLink(const std::string& name, const std::string& source, const std::string& connect);
  void RefreshLink(const std::string& name);
  bool ResolvesTo(const std::string& name, const std::string& schema);
  std::string ResolvePath(const std::string& path) const;
  void DropLinkObjects(const std::string& name);
  void PrepareQueries();
  // Makes the view of a stored query: in the file when it can be read
  // there, else with the connection.  3103 for a query that reads itself.
  void MakeQueryView(const std::string& name, const std::string& body);
  std::string ViewError(const std::string& view);
  void EnsureSystemTable(const char* name);
  bool SystemTableExists(const char* name);
  std::string AttachFile(const std::string& path);
  void DetachUnused();

  sqlite3* m_db = nullptr;
  std::string m_path;
  std::string m_connect;
  bool m_readOnly = false;
  bool m_exclusive = false;
  int m_busyTimeout = 2000;
  long m_recordsAffected = 0;
  int m_transactionLevel = 0;
  std::uint64_t m_transactionEnds = 0;
  bool m_implicit = false;
  std::shared_ptr<bool> m_alive;  // tells a pending deferred commit whether the database still exists
  std::set<Recordset*> m_recordsets;
  struct Link {
    std::string name, schema, source, error;
    int errorNumber = 0;
  };
  std::map<std::string, Link, std::less<>> m_links;  // by name in capitals
  std::map<std::string, std::string> m_attached;     // file path -> schema
};

}  // namespace dao
