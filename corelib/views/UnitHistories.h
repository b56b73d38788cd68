#pragma once
// The units of a modelling database and the history numbers of each, as
// the decision commands of the scheme views list them for selection.
//
// A unit's history value n stands for its histories 1 ... n when n > 0 and
// 0 ... |n| when n <= 0 (its histories start at 0).

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TLDataBase0;

namespace unit_histories {

// The value of `unit` in table Histories: its last history number,
// negated when its first is 0; none when the unit has no row there.  A
// database error while reading it is shown ("There is a record with a
// null Ident value in Events/Inspections table.") and gives none.
std::optional<int> HistoryValue(TLDataBase0& db, const std::string& unit);

// Rebuilds table Histories (with the inspections while `inspections`
// holds, which may come back cleared); false after the message
// "Histories table can't be created. ..." when it cannot be built (or
// there is no database).
bool RebuildHistories(TLDataBase0* db, bool& inspections);

// The units in order: of Events without `values`; else of Histories
// (rebuilt first when `inspections` holds), with one history value per
// unit appended to `values`.  Null when Histories cannot be rebuilt.
std::unique_ptr<std::vector<std::string>> IdentsList(TLDataBase0& db, std::vector<double>* values, bool inspections);

}  // namespace unit_histories
