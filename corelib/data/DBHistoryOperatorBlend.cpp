/*
 * Smooths a value column over a time column for each history: for every row with a defined time it
 * gathers weighted sums over the nearby rows and appends their weighted mean or the intercept of a
 * weighted line.
 */
#include "DBHistoryOperatorBlend.h"

#include <cmath>

#include "corelib/data/OperationCode.h"

namespace {

// Running weighted sums of the weight, y, d, d squared and d times y.
struct WeightedSums {
  double w = 0, wy = 0, wd = 0, wdd = 0, wdy = 0;
  void Add(double weight, double d, double y) {
    w += weight;
    wy += weight * y;
    wd += weight * d;
    wdd += weight * d * d;
    wdy += weight * d * y;
  }
};

}  // namespace

DBHistoryOperatorBlend::DBHistoryOperatorBlend(int operation, DBHistoryOperator* value, DBHistoryOperator* time,
                                               double halfWidth)
    : DBHistoryOperator(operation, {value, time}), m_halfWidth(halfWidth) {}

void DBHistoryOperatorBlend::Compute() {
  ComputeOperands();
  ClearColumn();
  const DBHistoryOperator& y = *Operands()[0];
  const DBHistoryOperator& t = *Operands()[1];
  const double h = m_halfWidth;
  const int op = Operation();
  // Without a window there is nothing to smooth over: the column stays empty.
  if (!(h > 0)) return;
  const auto weight = [&](double d) {
    const double near = h - std::fabs(d);
    if (op == opSmoothAve || op == opSmoothLin) return 1.0;
    if (op == opSmoothLWAve || op == opSmoothLWLin) return near;
    return near * near;
  };
  for (int i = 0; i < Count(); ++i) {
    const double ti = t.Get(i);
    if (IsMissing(ti)) continue;
    WeightedSums s;
    // Row i is taken first with d = 0, where the weight is 1, h or h squared, so Sw > 0. With h =
    // 2, times 0, 1, 3 and weights h - |d|, row t = 1 gets weights 1 and 2, the row at 3 falls
    // outside, giving (y0 + 2 y1) / 3.
    for (int n = i; n >= 0; --n) {
      if (IsMissing(t.Get(n))) continue;
      const double d = t.Get(n) - ti;
      if (d <= -h) break;
      s.Add(weight(d), d, y.Get(n));
    }
    for (int n = i + 1; n < Count(); ++n) {
      if (IsMissing(t.Get(n))) continue;
      const double d = t.Get(n) - ti;
      if (d >= h) break;
      s.Add(weight(d), d, y.Get(n));
    }
    // Codes up to opSmoothQWAve are the three means; a row with a missing time adds no value at
    // all.
    if (op <= opSmoothQWAve) {
      Append(s.wy / s.w);
    } else {
      const double det = s.w * s.wdd - s.wd * s.wd;
      Append(det == 0 ? s.wy / s.w : (s.wy * s.wdd - s.wd * s.wdy) / det);
    }
  }
}
