#include "ASDateNode.h"

#include <cmath>

#include "platform/sys/Format.h"

namespace {

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The range of the system's date and time values.
bool IsValidDateTime(int y, int mo, int d, int h, int mi, int s) {
  return y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 &&
         h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

// Days from 1 January 1970 of a date of the proleptic Gregorian calendar.
long DaysFromCivil(long y, long m, long d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

ASDateNode::ASDateNode(int year, int month, int day, int hours, int minutes, int seconds, int sourcePosition)
    : ASFloatNode(kDate, 0, sourcePosition),
      m_year(year),
      m_month(month),
      m_day(day),
      m_hours(hours),
      m_minutes(minutes),
      m_seconds(seconds) {
  if (IsValidDateTime(year, month, day, hours, minutes, seconds)) {
    m_valid = true;
    // Whole days, rounded to the second away from 1990 and then cut toward
    // zero: the time of day never reaches the value.
    const double halfSecond = 0.5 / 86400.0;
    const double days = static_cast<double>(DaysFromCivil(year, month, day) - DaysFromCivil(1990, 1, 1)) +
                        (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
    SetValue(std::trunc(days >= 0 ? days + halfSecond : days - halfSecond) + 0.0);
  }
  if (hours == 0 && minutes == 0 && seconds == 0)
    m_text = sys::strprintf("%02d/%02d/%04d", month, day, year);
  else if (seconds == 0)
    m_text = sys::strprintf("%02d/%02d/%04d %02d:%02d", month, day, year, hours, minutes);
  else
    m_text = sys::strprintf("%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hours, minutes, seconds);
}
