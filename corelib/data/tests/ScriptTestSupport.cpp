/*
 * Makes throwaway databases for the script-language tests. NewPath numbers file names in the
 * temporary folder, NewDatabase creates a file there and runs setup statements in order, Rows
 * flattens a SELECT into one text line per record, and MakeTable defines a table field by field.
 */
#include "ScriptTestSupport.h"

#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/TempFiles.h"

namespace script_testing {

std::string NewPath(const std::string& stem) {
  // The counter is shared by all calls in the process and is incremented before use, so the first
  // default path ends in "script1.dbq".
  static int counter = 0;
  return sys::TempFolder() + "/" + stem + std::to_string(++counter) + ".dbq";
}

std::unique_ptr<dao::Database> NewDatabase(const std::vector<std::string>& statements, std::string path) {
  auto db = std::make_unique<dao::Database>();
  db->Create(path.empty() ? NewPath() : path);
  for (const std::string& s : statements) db->Execute(s);
  return db;
}

std::vector<std::string> Rows(dao::Database& db, const std::string& select) {
  std::vector<std::string> rows;
  for (auto rs = db.OpenRecordset(select, dao::dbOpenSnapshot); !rs->IsEOF(); rs->MoveNext()) {
    std::string row;
    // The separator goes before every value but the first, so values 1, Null, 2 give "1;;2".
    for (int i = 0; i < rs->GetFieldCount(); ++i) row += (i ? ";" : "") + rs->GetFieldValue(i).AsString();
    rows.push_back(row);
  }
  return rows;
}

void MakeTable(dao::Database& db, const std::string& name, const std::vector<Column>& columns) {
  dao::TableDef table(db);
  table.Create(name);
  // All fields are added before Append, which creates the table with them.
  for (const Column& c : columns) table.CreateField(c.name, c.type, c.size);
  table.Append();
}

}  // namespace script_testing
