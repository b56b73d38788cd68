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
  // Compacts the database at `path` in place.  A compacted copy is written
  // to `temp` (a file there is replaced; a new file beside `path` when
  // empty), then written back into the file in one transaction and
  // removed: the file keeps its identity, so the connections that have it
  // open go on with the compacted rows.  The file is held exclusively from
  // the start: 3045, with nothing changed, while another connection reads
  // or writes it.  A failure leaves the file as it was.
  static void CompactInPlace(const std::string& path, const std::string& temp = {});
};

}  // namespace dao
