#pragma once
// The program's calendar time: days since 1990-01-01 00:00, the time of
// day as the fraction (1.5 is 1990-01-02 12:00).  The graphs, the unit
// lists and the script languages count dates this way.

#include <optional>
#include <string>

// "%m/%d/%Y", followed by " %I:%M:%S %p" unless `dateOnly`.
std::string CalendarDaysToText(bool dateOnly, double days);
// The calendar time of a date text ("m/d/yyyy" with an optional time, and
// the other forms the database layer reads).  A text that is not a date
// shows "'<text>' is not a valid date." and gives nothing: it never counts
// as some other day.
std::optional<double> TextToCalendarDays(const std::string& text);
