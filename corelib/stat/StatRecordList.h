#pragma once
// The records of one variable, or of one pair of variables, of the
// descriptive statistics, with the user's marks, and what the one- and
// two-variable statistics share on them: the trimming walks, the checks
// of the trimming the user types, and the order of the record list's
// columns.
//
// A record keeps the texts of the selected fields for display and its
// studied values (x, and y for a pair) in full precision; a Single's value
// is the decimal its shortest text stands for (0.1, not the float's
// 0.100000001490116), so that the texts the dialogs write of it read back
// as the value.  A null value is missing, and so is a value that is not a
// finite number (a text, or an infinity): its record is marked missing,
// never included, never excludable, and takes part in no statistic (it
// still counts in the total).
// Invariant: the records stand in ascending order of x, missing x first;
// record numbers count the rows from 1 in the order they were read.

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace dao {
class Database;
}

struct StatRecord {
  static constexpr char kIncluded = 'I';
  static constexpr char kExcluded = 'X';
  static constexpr char kMissing = 'm';

  char mark = kIncluded;
  int number = 0;
  std::vector<std::string> texts;
  double x = std::numeric_limits<double>::quiet_NaN();
  double y = std::numeric_limits<double>::quiet_NaN();

  bool Included() const { return mark == kIncluded; }
};

class StatRecordList {
 public:
  // Reads the rows of `sql`: the texts of every field, x from field
  // `xColumn` and, when `yColumn` >= 0, y from field `yColumn`.  A record
  // with a null studied value is missing.  False, after the database's
  // error report, when the statement cannot be read; the list is then
  // empty.
  bool Load(dao::Database& db, const std::string& sql, int xColumn, int yColumn = -1);
  // Takes the records as they are given (numbered, marked, valued) and
  // sorts them by x; the counts follow the marks (no record counts as not
  // a number).
  void Assign(std::vector<StatRecord> records);
  bool IsLoaded() const { return m_loaded; }

  const std::vector<StatRecord>& Records() const { return m_records; }
  const StatRecord& operator[](std::size_t i) const { return m_records[i]; }
  int Total() const { return static_cast<int>(m_records.size()); }
  int Missing() const { return m_missing; }
  // The missing records whose studied values are not all null: a text or
  // an infinity stood in a number column.
  int NotNumbers() const { return m_notNumbers; }
  int Excluded() const { return m_excluded; }
  int IncludedCount() const { return Total() - m_missing - m_excluded; }

  // A click on the icon of list row `row`, where list row r shows record
  // rowRecords[r]; `anchor` is the list row of the last single exclusion
  // (-1 none).  With `shift`, an anchor and another row: every row after
  // the anchor up to the clicked one (either direction) whose record is
  // included becomes excluded, and the clicked row becomes the anchor.
  // Otherwise an excluded record is included again (the anchor is cleared
  // when it was that row), an included one is excluded and becomes the
  // anchor, a missing one is left alone.  True when a mark changed.
  bool ClickMark(std::span<const int> rowRecords, int row, bool shift, int& anchor);
  // Includes every excluded record again.
  void IncludeAll();

 private:
  void Count();

  std::vector<StatRecord> m_records;
  int m_missing = 0;
  int m_excluded = 0;
  int m_notNumbers = 0;
  bool m_loaded = false;
};

// The order of the record list's rows by column `column`: column 0 by
// mark ("I" before "X" before "m"), then record number; column c > 0 by
// the c-th selected field's text: as numbers when both are numbers (a
// sign and an exponent allowed), equal numbers by record number; in the
// first two columns texts with two or more slashes as dates m/d/yyyy;
// otherwise as texts.  Negative, zero or positive, as strcmp.
int CompareRecords(const StatRecord& a, const StatRecord& b, int column);

// --- Trimming ---

// One entry of a trimming walk, in walk order: whether it takes part and
// its value.
struct WalkEntry {
  bool included;
  double value;
};
// Positions in the walk of the first and the last entry of a trimmed
// range; -1 where it is not defined.
struct TrimRange {
  int lower = -1;
  int upper = -1;
  bool Defined() const { return lower >= 0 && upper >= 0; }
};

// The number read at the start of a text (blanks first allowed), 0 when
// there is none: the reading of every number the user types.
double ReadNumber(const std::string& text);
// x written with "%#0.4lg".
std::string FourDigits(double x);
// The text of a value at a range end: the shortest "%lg" form that reads
// back as the value.
std::string ValueText(double x);
// floor(x) and ceil(x) that take a value within rounding error of a whole
// number as that number (100 * 0.07 is 7).
double WholeFloor(double x);
double WholeCeil(double x);

// The range that leaves out the lowest lower% and the highest upper% of
// the n included entries: from the (k_low + 1)-th to the (n - k_up)-th
// included entry, k_low = lower% * n / 100 and k_up = upper% * n / 100
// rounded down (a share within rounding error of a whole number taken as
// that number, unless the two cuts would then meet).  Requires n > 0 and
// lower% + upper% < 100.
TrimRange TrimByPercentage(std::span<const WalkEntry> entries, int n, double lowerPercent, double upperPercent);

// The range of the included entries with lower <= value <= upper, and
// the shares of the n included entries below and above it in percent.
// Requires lower < upper.
struct ValueTrim {
  TrimRange range;
  double lowerPercent = 0;
  double upperPercent = 0;
};
ValueTrim TrimByValue(std::span<const WalkEntry> entries, int n, double lower, double upper);

// A trimming the user typed that cannot be applied: the number of its
// message (8 to 17) and the edit that gets the focus; message 0 when it
// can be applied.
struct TrimmingProblem {
  enum Field { kLowerPercent, kUpperPercent, kLowerValue, kUpperValue };
  int message = 0;
  Field focus = kLowerPercent;
  explicit operator bool() const { return message != 0; }
};
// Percentages: each specified (14, 16) and below 100 (9), together below
// 100 (8).
TrimmingProblem CheckTrimmingPercentages(const std::string& lower, const std::string& upper);
// Values between the least and the greatest included value `min`, `max`:
// each specified (15, 17), lower not below min (10), lower below upper
// (11), upper not above max (13).  `orderFirst` checks lower < upper
// before the bounds (the order of the second variable of a pair).
TrimmingProblem CheckTrimmingValues(const std::string& lower, const std::string& upper, double min, double max,
                                    bool orderFirst = false);
