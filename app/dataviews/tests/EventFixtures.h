#pragma once
// Dates of the event fixtures, and the points of an event graph's rows.

#include <string>

#include "app/dataviews/Vis2EventGraph.h"
#include "plotlib/Vis2PointArray.h"

namespace eventtest {

// The stored date (an OLE date number) of day d after 1990-01-01, the day
// the graphs count calendar time from.
inline std::string Day(int d) { return std::to_string(32874 + d); }

// The number of points in the row of `code`; -1 without such a row.
inline int Points(const Vis2EventGraph& graph, const std::string& code) {
  for (const auto& row : graph.Rows())
    if (row.events[0] == code) return static_cast<int>(row.series->NPoints());
  return -1;
}

// What a range of that width gains at each end so that half a marker of 70
// units fits beyond it on a plot of that length: r / 35 = (range + 2 r) / plot.
inline double MarkerRoom(double range, int plot) { return range * 35 / (plot - 70); }

}  // namespace eventtest
