#pragma once
// The definition of one table of a database: its fields and indexes, or,
// for a linked table, its connection text and source table.  Open reads
// an existing table; Create starts a new one that Append adds to the
// database.  Fields and indexes created on an open table change the table
// at once.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/FieldInfo.h"
#include "platform/db/IndexInfo.h"

namespace dao {

class TableDef {
 public:
  explicit TableDef(Database& db);
  // The database the definition belongs to.
  Database& GetDatabase() const { return *m_db; }

  // A new table.  With a source table and a connection text
  // (";DATABASE=<file>") it is a link to that table of another database
  // file; a relative file name is taken from the folder of this database.
  void Create(const std::string& name, long attributes = 0, const std::string& sourceTable = {},
              const std::string& connect = {});
  // An existing table (local or linked); 3265 when there is none.
  void Open(const std::string& name);
  // Adds the new table to the database: 3010 when a table of that name
  // exists, 3012 for a query or a link of that name, 3264 without fields;
  // a link whose file or source table cannot be found throws and is not added.
  void Append();
  void Close();
  bool IsOpen() const { return m_open; }

  const std::string& GetName() const { return m_name; }
  long GetAttributes() const;
  // The connection text without any password ("" for a local table).
  std::string GetConnect() const;
  const std::string& GetSourceTableName() const { return m_source; }
  void SetConnect(const std::string& connect);
  void SetSourceTableName(const std::string& source);
  // Re-attaches a linked table (after its file changed).
  void RefreshLink();
  bool CanUpdate() const;
  long GetRecordCount();

  int GetFieldCount();
  FieldInfo GetFieldInfo(int index);  // 3265 when out of range or unknown
  FieldInfo GetFieldInfo(std::string_view name);
  // Adds a field: type and size as in MakeFieldInfo.  3191 when the table
  // has a field of that name.
  void CreateField(const std::string& name, int type, long size = 0, long attributes = 0);
  void CreateField(const FieldInfo& field);
  void DeleteField(std::string_view name);  // 3280 when an index uses it

  int GetIndexCount();
  IndexInfo GetIndexInfo(int index);
  IndexInfo GetIndexInfo(std::string_view name);
  // 3375 when the table has an index of that name.
  void CreateIndex(const IndexInfo& index);
  void DeleteIndex(std::string_view name);

 private:
  void CheckOpen() const;
  Database::TableRef Ref() const;
  std::vector<FieldInfo> Fields();
  std::vector<IndexInfo> Indexes();

  Database* m_db;
  bool m_open = false;
  bool m_new = false;
  std::string m_name;
  long m_attributes = 0;
  std::string m_source;
  std::string m_connect;
  std::vector<FieldInfo> m_fields;    // a new table's
  std::vector<IndexInfo> m_indexes;
};

}  // namespace dao
