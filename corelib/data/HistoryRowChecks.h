#pragma once
// The checks that keep rows a fit cannot take out of the model input
// tables: each names what is wrong and where (unit, history, date), so that
// the table build can refuse the data with that message instead of passing
// it on to give a meaningless fit.

#include <string>
#include <vector>

namespace dao {
class Database;
}  // namespace dao

// Readings whose size is above this are taken for damage, not for data.
inline constexpr double kLargestReading = 1e100;

// The message about the rows of the events table or query `source` (those
// that `filter` keeps, when not null or empty) whose Date holds something
// that is not a date, such as text; "" when there is none.
std::string NonDateEventsMessage(dao::Database& db, const std::string& source, const char* filter);

// The message about the rows of `table` (Ident, Date, WorkingAge, HN and
// Event, histories numbered) that a fit cannot take: a working age that
// is negative or not a finite number, a working age below the one before
// it in its history (in the order of date), and a reading of one of
// `covariates` that is not a finite number or whose size is above
// kLargestReading.  With `inspections`, also the inspections (Event "*")
// of one unit on one date at one working age whose readings differ.  ""
// when there is none.
std::string UnusableRowsMessage(dao::Database& db, const std::string& table, const std::vector<std::string>& covariates,
                                bool inspections);
