#pragma once
// A query definition: a Jet statement, either temporary (no name: only
// executed or opened) or stored in the database under a name (a SELECT
// is kept as a view; its Jet text reads back as it was written).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/FieldInfo.h"

namespace dao {

class Recordset;

class QueryDef {
 public:
  explicit QueryDef(Database& db);

  // A new query.  Without a name it is temporary.  A statement that
  // cannot be read (a syntax error, a construct that cannot be
  // translated) throws here; names that resolve to nothing throw when it
  // runs.
  void Create(const std::string& name = {}, const std::string& sql = {});
  // A stored query; 3265 when there is none.
  void Open(const std::string& name);
  // Stores a new named query: 3012 when a table or query has its name.
  void Append();
  void Close();
  bool IsOpen() const { return m_open; }

  const std::string& GetName() const { return m_name; }
  const std::string& GetSQL() const { return m_sql; }
  // Changes the statement (a stored query is stored again at once).
  void SetSQL(const std::string& sql);
  bool ReturnsRecords() const;

  // Runs the query as an action query (see Database::Execute).
  void Execute(int options = dbFailOnError);
  long GetRecordsAffected() const { return m_recordsAffected; }
  std::unique_ptr<Recordset> OpenRecordset(int type = dbOpenDynaset, int options = 0);

  // The fields that the query returns.
  int GetFieldCount();
  // The fields of a SELECT as the statement types them (name, type, size),
  // without running it; throws as Create for any other statement.
  std::vector<FieldInfo> DescribeFields();
  FieldInfo GetFieldInfo(int index);
  FieldInfo GetFieldInfo(std::string_view name);
  // Names in the statement that resolve to no table, field or function
  // (Jet reads them as parameters), in the order of the statement.
  std::vector<std::string> GetParameterNames();
  int GetParameterCount();

 private:
  void CheckOpen() const;
  void Check(const std::string& sql);

  Database* m_db;
  bool m_open = false;
  bool m_stored = false;
  std::string m_name;
  std::string m_sql;
  long m_recordsAffected = 0;
};

}  // namespace dao
