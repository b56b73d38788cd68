#include "ASDateNode.h"

#include <cmath>

#include "platform/db/OleDate.h"
#include "platform/sys/Format.h"


ASDateNode::ASDateNode(int year, int month, int day, int hours, int minutes, int seconds, int sourcePosition)
    : ASFloatNode(kDate, 0, sourcePosition),
      m_year(year),
      m_month(month),
      m_day(day),
      m_hours(hours),
      m_minutes(minutes),
      m_seconds(seconds) {
  const dao::OleDate date(year, month, day, hours, minutes, seconds);
  if (date.IsValid()) {
    m_valid = true;
    // Whole days, rounded to the second away from 1990 and then cut toward
    // zero: the time of day never reaches the value.
    const double halfSecond = 0.5 / 86400.0;
    const double days = date - dao::OleDate(1990, 1, 1);
    SetValue(std::trunc(days >= 0 ? days + halfSecond : days - halfSecond) + 0.0);
  }
  if (hours == 0 && minutes == 0 && seconds == 0)
    m_text = sys::strprintf("%02d/%02d/%04d", month, day, year);
  else if (seconds == 0)
    m_text = sys::strprintf("%02d/%02d/%04d %02d:%02d", month, day, year, hours, minutes);
  else
    m_text = sys::strprintf("%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hours, minutes, seconds);
}
