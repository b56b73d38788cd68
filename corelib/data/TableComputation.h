#pragma once
// The two table computations: a new table with one row per input row
// (TableIterate) or one row per group of input rows (GroupIterate), whose
// columns are the outputs' expressions.  An undefined value leaves its
// column Null.  The output table is replaced when it exists.  Database
// errors (a missing table or column, a failing statement) propagate to
// the caller as dao::Exception.

#include <span>
#include <string>
#include <vector>

class DBOutField;

namespace dao {
class Database;
}  // namespace dao

class TableComputation {
 public:
  // Reads "SELECT * FROM input [WHERE where]" (a WHERE text of 2
  // characters or fewer is ignored) and writes one row per input row into
  // `outputTable`, one Double column per output.  Returns 1.
  static int TableIterate(dao::Database& db, const std::string& inputTable, const std::string& where,
                          std::span<DBOutField* const> outputs, const std::string& outputTable);
  // As TableIterate, ordered by the group fields; writes one row per run
  // of rows with equal group values: the group fields (with the input
  // columns' types) and one Double column per aggregate output.  Group
  // values are compared as values, texts without regard to case as the
  // database orders them.  With group fields the output gets the index
  // "PrimIndex" over them.  No group fields make one group of the whole
  // input.  Returns 1.
  static int GroupIterate(dao::Database& db, const std::string& inputTable, const std::string& where,
                          const std::vector<std::string>& groupFields, std::span<DBOutField* const> outputs,
                          const std::string& outputTable);
};
