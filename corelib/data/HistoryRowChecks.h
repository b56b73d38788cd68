#pragma once
// The checks that keep rows a fit cannot take out of the model input
// tables: each names what is wrong and where (unit, history, date), so that
// the table build can refuse the data with that message instead of passing
// it on to give a meaningless fit.

#include <optional>
#include <string>
#include <vector>

#include "platform/db/Variant.h"

namespace dao {
class Database;
}  // namespace dao

// Readings whose size is above this are taken for damage, not for data.
inline constexpr double kLargestReading = 1e100;

// Whether `value`, read from a number column, is a text.  SQLite keeps a
// text that is no number as it was given, in a number column too: an
// "n/a", an empty cell or blanks of a CSV file loaded with the sqlite3 tool.
bool IsTextInNumberColumn(const dao::Variant& value);
// A text value as a message quotes it: in double quotes, and cut after
// its first 40 characters.
std::string QuotedText(const std::string& text);

// The message about the rows of the events table or query `source` (those
// that `filter` keeps, when not null or empty) whose Date holds something
// that is not a date, such as text; "" when there is none.  `missing`, when
// not null, tells whether one of those rows has no Ident, Date,
// WorkingAge or Event.
std::string NonDateEventsMessage(dao::Database& db, const std::string& source, const char* filter,
                                 bool* missing = nullptr);

// The message about the rows of `table` (Ident, Date, WorkingAge, HN and
// Event, histories numbered) that a fit cannot take: a working age that
// is missing, negative or not a finite number, a working age below the one
// before it in its history (in the order of date), and a reading of one of
// `covariates` that is not a finite number or whose size is above
// kLargestReading.  With `inspections`, also the inspections (Event "*")
// of one unit on one date at one working age whose readings differ.
// Units are compared as the database compares them, without regard to
// case.  "" when there is none.
std::string UnusableRowsMessage(dao::Database& db, const std::string& table, const std::vector<std::string>& covariates,
                                bool inspections);

// The lines of a message about rows: the first ones listed, the rest
// counted.
class ListedLines {
 public:
  void Add(const std::string& line);
  // "" without lines.
  std::string Text(const std::string& heading) const;

 private:
  std::string m_text;
  int m_count = 0;
};

// The checks of UnusableRowsMessage on rows given one at a time, in the
// order of its statement (unit, history, date, working age, precedence,
// then the readings), for a build that reads the rows in that order
// anyway.
class UnusableRows {
 public:
  UnusableRows(const std::vector<std::string>& covariates, bool inspections);
  // One row: its Ident, HN, Date, WorkingAge and Event as the table holds
  // them, and its values of the covariates (as many as there are).
  void Add(const std::string& unit, double hn, const dao::Variant& date, const dao::Variant& workingAge,
           const std::string& event, const dao::Variant* readings);
  // The message about the rows given, for table `table`; "" when there is
  // none.
  std::string Message(const std::string& table) const;

 private:
  std::vector<std::string> m_covariates;
  bool m_inspections;
  ListedLines m_unusable, m_conflicting;
  std::string m_previousUnit;
  double m_previousHn = -1, m_previousAge = 0;
  dao::Variant m_previousDate;
  std::vector<std::optional<double>> m_readings, m_previousReadings;
  bool m_previousInspection = false, m_started = false, m_begun = false;
};
