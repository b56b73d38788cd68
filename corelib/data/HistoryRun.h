#pragma once
// The history run: reads a table one unit history at a time (the rows of
// one Ident and one HN, in date and working-age order), feeds each
// history's rows to history operator trees, and writes every history with
// the computed columns into a new output table.
//
// Identifiers are compared without regard to case: rows of A1 and a1 with
// one HN form one history, written under the identifier of its first row.
// The database orders them as one unit and the history numbering counts
// them as one (TLDataBase0's table builders); an exact comparison would
// cut such a unit's rows, which the ordering interleaves, into histories
// of a few rows each.  A history whose last
// event is no end event gets "*ES" on its last row; a history of a lone
// B gets a synthetic "*ES" row.
//
// The output table: Selected (with the selection flag), Ident, Date,
// WorkingAge, OrgWorkingAge (when the database uses suspended animation),
// HN, Precedence, Event, then one column per operator with an output name;
// the index "PrimIndex" over Ident, Date, WorkingAge, HN, Precedence.

#include <span>
#include <string>

class DBHistoryOperator;

namespace dao {
class Database;
}  // namespace dao

class HistoryRun {
 public:
  // Runs `operators` (roots, at least one; not owned) over
  // "SELECT * FROM input [WHERE where] ORDER BY Ident,HN,Date,WorkingAge,
  // Precedence" into `outputTable`.  Null mode 2 reads Null as 0;
  // any other value reads Null as +infinity and writes it back as Null.
  // With the selection flag only the selected rows take computed values.
  // The output may replace any table, the input's own included; an input
  // that cannot be read leaves it as it was.  Returns 1 on completion; a
  // failure is shown and gives 0.
  static int Iterate(dao::Database& db, const std::string& inputTable, const char* where,
                     std::span<DBHistoryOperator* const> operators, const std::string& outputTable, bool progress,
                     unsigned char nullMode, bool selection);

  // Whether the database marks suspended periods: "BSA" is an event of
  // CovariatesOnEvent and of EventsDescription.
  static bool UsingSuspendedAnimation(dao::Database& db);
};
