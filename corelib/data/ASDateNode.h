#pragma once
// A date literal.  Its value is the whole number of days from 1 January
// 1990 00:00 (the time of day does not reach it); its display text is the
// date as month/day/year, with the time when there is one.  An invalid
// date and time gives the valid flag false and the value 0.

#include <string>

#include "corelib/data/ASFloatNode.h"

class ASDateNode : public ASFloatNode {
 public:
  ASDateNode(int year, int month, int day, int hours, int minutes, int seconds, int sourcePosition = 0);

  bool IsValid() const { return m_valid; }
  const std::string& Text() const { return m_text; }
  int Year() const { return m_year; }
  int Month() const { return m_month; }
  int Day() const { return m_day; }
  int Hours() const { return m_hours; }
  int Minutes() const { return m_minutes; }
  int Seconds() const { return m_seconds; }

 private:
  std::string m_text;
  int m_year, m_month, m_day, m_hours, m_minutes, m_seconds;
  bool m_valid = false;
};
