#pragma once
// Counting calculation steps: shared by the W/Q recursion and the survival
// computations, which must agree on when a step starts and which time
// interval of the transition model it belongs to.

#include <algorithm>
#include <cmath>
#include <vector>

namespace step_counting {

// ceil(x), x a ratio that should be whole forgiven its rounding error.
inline long CeilRatio(double x) { return static_cast<long>(std::ceil(x - 1e-9 * std::max(1.0, std::fabs(x)))); }

// The time interval of an age: the last whose lower bound is not above it
// (the first when none is).
inline int IntervalOf(const std::vector<double>& bounds, double age) {
  int interval = 0;
  for (size_t j = 1; j < bounds.size(); ++j)
    if (bounds[j] <= age) interval = static_cast<int>(j);
  return interval;
}

// The number of steps from `start` to the first regular maintenance after
// it: the maintenance acts at the start of that step.  A start that is a
// multiple of the interval waits a whole interval.
inline long FirstMaintenanceStep(double start, double interval, double step) {
  const double next = (std::trunc(start / interval) + 1) * interval;
  return CeilRatio((next - start) / step);
}

}  // namespace step_counting
