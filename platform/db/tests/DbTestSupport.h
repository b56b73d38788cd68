#pragma once
// Fresh database files for the tests of the database layer, in the
// private temporary folder of the test process.

#include <functional>
#include <memory>
#include <string>

#include "platform/db/Database.h"

namespace dao::testing {

// A path in the temporary folder that no file uses yet.
std::string NewPath(const std::string& extension = ".dbq");
// A new database at a new path, with `sql` (SQLite statements) run in it.
std::unique_ptr<Database> NewDatabase(const std::string& sql = {});
// The number of the dao::Exception that `f` throws, 0 when it throws none.
int ErrorOf(const std::function<void()>& f);
// Writes `bytes` into a new file and returns its path.
std::string NewFile(const std::string& bytes);

}  // namespace dao::testing
