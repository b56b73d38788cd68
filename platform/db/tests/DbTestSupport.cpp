/*
 * Helpers for the database tests. NewPath names files in the temporary folder with a counter, and
 * NewDatabase creates a file and runs SQL on its SQLite handle. NewFile writes raw bytes, and
 * ErrorOf turns a thrown Exception into its number.
 */
#include "DbTestSupport.h"

#include <fstream>

#include <sqlite3.h>

#include "platform/db/Exception.h"
#include "platform/db/Statement.h"
#include "platform/sys/TempFiles.h"

namespace dao::testing {

std::string NewPath(const std::string& extension) {
  // The counter starts at 1 and only rises, so names run db1.dbq, db2.dbq and so on.
  static int counter = 0;
  return sys::TempFolder() + "/db" + std::to_string(++counter) + extension;
}

std::unique_ptr<Database> NewDatabase(const std::string& sql) {
  auto db = std::make_unique<Database>();
  db->Create(NewPath());
  // Exec runs SQLite statements on the raw handle instead of going through Execute; empty sql is
  // skipped.
  if (!sql.empty()) Exec(db->GetHandle(), sql);
  return db;
}

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.number();
  }
  return 0;
}

std::string NewFile(const std::string& bytes) {
  const std::string path = NewPath(".mdb");
  // The temporary stream closes at the end of the statement, which flushes the bytes before the
  // path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace dao::testing
