#pragma once
// Dates of the event fixtures.

#include <string>

namespace eventtest {

// The stored date (an OLE date number) of day d after 1990-01-01, the day
// the graphs count calendar time from.
inline std::string Day(int d) { return std::to_string(32874 + d); }

}  // namespace eventtest
