#pragma once
// Date/Time values as Jet's functions see them: OLE date numbers
// (dao::OleDate does the calendar), read from Jet's date literals and
// texts, split into parts and moved on a linear time line.  Times are kept
// to the second, as Jet rounds them.

#include <optional>
#include <string>
#include <string_view>

namespace dao::jet {

struct DateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

inline constexpr int kMinYear = 100;
inline constexpr int kMaxYear = 9999;

// True when the parts name a calendar date of years 100 to 9999 and a time
// of day (hours 0 to 23, minutes and seconds 0 to 59).
bool IsValidDate(const DateParts& parts);
// Two-digit years as Jet reads them: 0 to 29 are 2000 to 2029, 30 to 99
// are 1930 to 1999; other years are kept.
int ExpandTwoDigitYear(int year);

// Days since 30 December 1899 of a valid date (negative before it).
long long DayNumber(int year, int month, int day);
// 1 Sunday ... 7 Saturday.
int WeekdayOfDayNumber(long long dayNumber);

// The date number of valid parts.
double DateNumber(const DateParts& parts);
// The parts of a date number, rounded to the second; nullopt for a number
// outside years 100 to 9999 or not finite.
std::optional<DateParts> SplitOleDate(double value);

// Seconds on a linear time line (0 at 30 December 1899, 00:00) of a date
// number, rounded to the second, and back; nullopt outside the valid years.
std::optional<long long> OleToSeconds(double value);
std::optional<double> SecondsToOle(long long seconds);

// Reads a date, a time, or both, as Jet reads date literals and date texts:
// "3/15/2001", "03/15/01", "2001-03-15", "15-Mar-2001", "March 15, 2001",
// each optionally followed by "13:30", "1:30:15 PM", ...; a time alone is
// a time of 30 December 1899.  In m/d/y form a first number above 12 with
// a second of at most 12 reads as d/m/y.  nullopt when it is no date.
std::optional<double> ParseDateText(std::string_view text);

// Reads an ISO 8601 date text as other programs write dates into a date
// column (the sqlite3 tool's import among them): "2001-03-15", optionally
// followed by "T" or a blank and "13:30", "13:30:15" or "13:30:15.250"
// (rounded to the second).  nullopt for any other text.
std::optional<double> ParseIsoDateText(std::string_view text);

// The general date text of a date number in the program's (US) form:
// "3/15/2001", "3/15/2001 1:30:00 PM", or "1:30:00 PM" when the date is
// 30 December 1899; empty outside the valid years.
std::string GeneralDateText(double value);

}  // namespace dao::jet
