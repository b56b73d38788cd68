/*
 * Converts between OLE Automation day numbers and calendar fields. A calendar date becomes a
 * proleptic Gregorian day count since 1 January 1970 (DaysFromCivil, CivilFromDays), which
 * kEpochShift moves to the OLE epoch; the time of day is added as a fraction of 86400 seconds.
 * Before the epoch, OLE numbers run the day part backwards, so every conversion passes through
 * ToContinuous or FromContinuous. Split is the one decoder behind the field getters, GetAsTm and
 * Format.
 */
#include "platform/db/OleDate.h"

#include <cmath>
#include <cstdio>

#include "platform/db/JetDate.h"

namespace dao {
namespace {

// Days between 1 January 1970 and 30 December 1899.
constexpr long kEpochShift = 25569;
constexpr double kMinValue = -657434.0;    // 1 January 100
constexpr double kMaxValue = 2958465.999;  // 31 December 9999, rounded into the last second

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // Counts years from 1 March so a leap day ends its year: January and February belong to the year
  // before. Example: 2000-02-29 becomes day 365 (0-based) of the March-based year 1999.
  y -= m <= 2;
  // Whole 400-year eras of 146097 days each; negative years round towards minus infinity, so yoe
  // stays within 0-399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// Inverse of DaysFromCivil: shifts to a March-based count, splits it into an era and a day of era,
// then derives the year of era, the day of year and the month.
void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // A March-based month of January or February lies in the next calendar year, so one is added
  // back.
  y = static_cast<int>(static_cast<long>(yoe) + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

double OleDate::ToContinuous(double v) {
  // Non-negative values are continuous already. So are values above minus half a second, which
  // Split rounds to 30 December 1899 00:00.
  if (v >= -0.5 / 86400.0) return v;
  const double c = std::ceil(v);
  // Mirrors the fraction about the day. Example: -1.25 has ceiling -1, giving -2 + 1.25 = -0.75.
  return 2 * c - v;
}

double OleDate::FromContinuous(double days) {
  if (days >= 0) return days;
  const double day = std::floor(days);
  // Example: -0.75 has day -1 and fraction 0.25, giving -1.25; a whole day such as -2 comes back
  // unchanged.
  const double fraction = days - day;
  return fraction == 0 ? day : day - fraction;  // day part counts back, time forward
}

OleDate::OleDate(double value) : m_value(value) {
  // NaN, infinities and numbers outside the years 100-9999 make the date invalid, although m_value
  // still holds them.
  m_status = (std::isfinite(value) && value >= kMinValue && value <= kMaxValue) ? valid : invalid;
}

OleDate::OleDate(int year, int month, int day, int hour, int minute, int second) {
  // The || stops at the first failing test, so DaysInMonth runs only once month is known to be
  // 1-12 and days[m - 1] stays in range.
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    m_status = invalid;
    // An invalid date keeps m_value at its default 0.0, so Value() gives 0 either way.
    return;
  }
  // Example: 1 January 1970 is day 0 + 25569, so 1970-01-01 12:00 gives 25569.5.
  const double days = static_cast<double>(DaysFromCivil(year, month, day) + kEpochShift);
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  m_value = FromContinuous(days + time);
}

OleDate OleDate::Null() {
  OleDate d;
  d.m_status = null;
  return d;
}

OleDate OleDate::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // localtime_r is the POSIX reentrant form; it fills the caller's tm in the local time zone.
  localtime_r(&now, &tm);
  return OleDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

OleDate OleDate::Parse(const std::string& text) {
  // Jet's reading of date texts, shared with the translation of date literals.
  if (const auto value = jet::ParseDateText(text)) return OleDate(*value);
  // A default OleDate is valid, so the status is set explicitly.
  OleDate bad;
  bad.m_status = invalid;
  return bad;
}

bool OleDate::Split(Fields& f) const {
  if (m_status != valid) return false;
  const double c = ToContinuous(m_value);
  // Rounding to whole seconds before taking the day lets 23:59:59.6 carry into the next day
  // instead of producing a sixtieth second.
  const double rounded = std::round(c * 86400.0);  // whole seconds
  const double dayCount = std::floor(rounded / 86400.0);
  const long secs = static_cast<long>(rounded - dayCount * 86400.0);
  const long days = static_cast<long>(dayCount) - kEpochShift;
  CivilFromDays(days, f.year, f.month, f.day);
  f.hour = static_cast<int>(secs / 3600);
  f.minute = static_cast<int>(secs / 60 % 60);
  f.second = static_cast<int>(secs % 60);
  // Example: day 0 gives (0 + 4) % 7 + 1 = 5, Thursday, with Sunday as 1. Adding 7 before the
  // second % 7 keeps days before 1970 non-negative.
  f.dayOfWeek = static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;  // 1 January 1970 was a Thursday
  f.dayOfYear = static_cast<int>(days - DaysFromCivil(f.year, 1, 1)) + 1;
  return true;
}

// Each getter decodes the whole date again; -1 marks a null or invalid date.
int OleDate::GetYear() const { Fields f{}; return Split(f) ? f.year : -1; }
int OleDate::GetMonth() const { Fields f{}; return Split(f) ? f.month : -1; }
int OleDate::GetDay() const { Fields f{}; return Split(f) ? f.day : -1; }
int OleDate::GetHour() const { Fields f{}; return Split(f) ? f.hour : -1; }
int OleDate::GetMinute() const { Fields f{}; return Split(f) ? f.minute : -1; }
int OleDate::GetSecond() const { Fields f{}; return Split(f) ? f.second : -1; }
int OleDate::GetDayOfWeek() const { Fields f{}; return Split(f) ? f.dayOfWeek : -1; }
int OleDate::GetDayOfYear() const { Fields f{}; return Split(f) ? f.dayOfYear : -1; }

bool OleDate::GetAsTm(std::tm& tm) const {
  Fields f{};
  if (!Split(f)) return false;
  tm = std::tm{};
  tm.tm_year = f.year - 1900;
  tm.tm_mon = f.month - 1;
  tm.tm_mday = f.day;
  tm.tm_hour = f.hour;
  tm.tm_min = f.minute;
  tm.tm_sec = f.second;
  tm.tm_wday = f.dayOfWeek - 1;
  tm.tm_yday = f.dayOfYear - 1;
  // -1 tells the C library that daylight saving time is unknown.
  tm.tm_isdst = -1;
  return true;
}

std::string OleDate::Format(const char* format) const {
  // Null is tested first because GetAsTm fails for null and invalid dates alike.
  if (m_status == null) return "";
  std::tm tm{};
  if (!GetAsTm(tm)) return "Invalid DateTime";
  char buffer[256];
  // strftime returns 0 when the text does not fit in 256 bytes, and that gives an empty string.
  const size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return std::string(buffer, n);
}

}  // namespace dao
