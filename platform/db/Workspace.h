#pragma once
// The session in which databases are opened, created, compacted and
// copied.

#include <memory>
#include <string>

#include "platform/db/Database.h"

namespace dao {

class Workspace {
 public:
  std::unique_ptr<Database> OpenDatabase(const std::string& path, bool exclusive = false, bool readOnly = false,
                                         const std::string& connect = {});
  std::unique_ptr<Database> CreateDatabase(const std::string& path);

  // Writes a compacted copy of the database at `source` to `target`
  // (3204 when a file is there).  The copy is written to a new file in
  // the target's folder and renamed to `target` only when it is complete;
  // on failure nothing is left at `target`.  The source must not be open
  // for writing in this process (3045 when another connection holds it
  // exclusively).  `locale` is accepted for DAO's signature: text is
  // always stored as UTF-8.
  static void CompactDatabase(const std::string& source, const std::string& target,
                              const std::string& locale = {});
  // Compacts the database at `path` in place: the compacted copy replaces
  // the file in one atomic rename; until then the original is untouched.
  static void CompactDatabase(const std::string& path);
};

}  // namespace dao
