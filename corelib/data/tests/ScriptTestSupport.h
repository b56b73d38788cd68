#pragma once
// Small SQLite databases for the tests of the script languages, in the
// private temporary folder of the test process.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Database.h"

namespace script_testing {

// A path in the temporary folder that no file uses yet.
std::string NewPath(const std::string& stem = "script");
// A new database at `path` (a new path when empty) with the Jet
// statements run in it.
std::unique_ptr<dao::Database> NewDatabase(const std::vector<std::string>& statements, std::string path = {});
// The rows of a Jet SELECT, each value as text ("" for Null), columns
// separated by ";".
std::vector<std::string> Rows(dao::Database& db, const std::string& select);

struct Column {
  std::string name;
  int type;
  long size = 0;
};
// A table made through a table definition (texts compare and sort
// without regard to case).
void MakeTable(dao::Database& db, const std::string& name, const std::vector<Column>& columns);

}  // namespace script_testing
