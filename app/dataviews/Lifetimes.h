#pragma once
// The lifetimes of the histories in table Histories, read for the
// lifetime graphs of the history view: one record per history (unit and
// history number) that begins with B and ends with a failure EF, a
// suspension ES, or not at all (still in service).  Suspended periods run
// from a BSA to the next ESA and do not count as working time.
//
// Database errors reach the caller as dao::Exception.

#include <string>
#include <utility>
#include <vector>

#include "app/dataviews/Vis2EventGraph.h"

namespace dao {
class Database;
}

// By working age: x holds one value, the active working time, and events
// one end code ("EF", "ES", "BSA" while suspended at the end, or
// "IN SERVICE"); sorted by that time.  Empty without histories.
std::vector<EventGraphRow> ReadLifetimesByWorkingAge(dao::Database& db);

struct CalendarLifetimes {
  // x holds the dates of the history's points, events their codes (the
  // first record's event, then "BSA", "ESA", "EF" or "ES" as read, or
  // "Temp Suspension" at the last date of a history still in service);
  // sorted by the first date.
  std::vector<EventGraphRow> records;
  // The units of Histories in order.
  std::vector<std::string> units;
  double dateMin = 0, dateMax = 0;
};
// Empty records and units without histories.
CalendarLifetimes ReadLifetimesByCalendarTime(dao::Database& db);

// The pages of v lifetimes, 80 a page: (first index, count) each; at
// least one page.
std::vector<std::pair<int, int>> LifetimePages(int v);
