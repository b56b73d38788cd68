#include "DBHistoryOperatorBin.h"

#include <algorithm>

#include "corelib/data/OperationCode.h"

namespace {

// a / b, where b = 0 gives +-1e100 by the sign of a, and 0 for 0 / 0.
double Divide(double a, double b) {
  if (b != 0) return a / b;
  return a > 0 ? 1e100 : a < 0 ? -1e100 : 0.0;
}

}  // namespace

DBHistoryOperatorBin::DBHistoryOperatorBin(int operation, DBHistoryOperator* left, DBHistoryOperator* right)
    : DBHistoryOperator(operation, {left, right}) {}

void DBHistoryOperatorBin::Compute() {
  ComputeOperands();
  ClearColumn();
  if (Operation() == opRate || Operation() == opCumRate || Operation() == opRateD) {
    ComputeRates();
    if (Operation() == opCumRate) AccumulateRates();
  } else {
    ComputeRowByRow();
  }
}

void DBHistoryOperatorBin::ComputeRowByRow() {
  for (int i = 0; i < Count(); ++i) {
    const double a = Left().Get(i);
    const double b = Right().Get(i);
    // A missing left operand drops the row; the right one is taken as it is.
    if (IsMissing(a)) continue;
    double x = 0;
    switch (Operation()) {
      case opAdd: x = a + b; break;
      case opSub: x = a - b; break;
      case opMul: x = a * b; break;
      case opDiv: x = Divide(a, b); break;
      case opMin: x = std::min(a, b); break;
      case opMax: x = std::max(a, b); break;
      case opLess: x = a < b; break;
      case opLessEq: x = a <= b; break;
      case opEqual: x = a == b; break;
      case opNotEqual: x = a != b; break;
      case opGreaterEq: x = a >= b; break;
      case opGreater: x = a > b; break;
      case opAnd: x = std::min(a, b) > 0; break;
      case opOr: x = std::max(a, b) > 0; break;
      default: continue;
    }
    Append(x);
  }
}

// For each defined quantity x(i) paired with the next defined x(j):
//   Rate, CumRate: (x(j) - x(i)) / (t(j) - t(i));  RateD: x(j) / (t(j) - t(i)).
// A time that does not grow keeps the previous rate; the last rate is
// repeated for the last row.
void DBHistoryOperatorBin::ComputeRates() {
  const DBHistoryOperator& x = Left();
  const DBHistoryOperator& t = Right();
  double rate = 0;
  for (int i = 0; i + 1 < Count(); ++i) {
    if (IsMissing(x.Get(i))) continue;
    int j = i + 1;
    while (j < Count() && IsMissing(x.Get(j))) ++j;
    if (j == Count()) break;
    const double numerator = Operation() == opRateD ? x.Get(j) : x.Get(j) - x.Get(i);
    const double denominator = t.Get(j) - t.Get(i);
    if (denominator > 0) rate = numerator / denominator;
    Append(rate);
  }
  Append(rate);
}

// Turns the rates into running totals of rate x elapsed time, so that with
// every value defined CumRate(i) = x(i) - x(0).
void DBHistoryOperatorBin::AccumulateRates() {
  const DBHistoryOperator& t = Right();
  std::vector<double>& values = Values();
  const int n = std::min(Count() - 1, ValueCount());
  double total = 0;
  int lastTimed = -1;
  for (int i = 0; i < n; ++i) {
    if (!IsMissing(t.Get(i))) lastTimed = i;
    if (IsMissing(t.Get(i + 1))) {
      values[i] = i > 0 ? values[i - 1] : 0.0;
      continue;
    }
    const double rate = values[i];
    values[i] = total;
    if (lastTimed >= 0) total += (t.Get(i + 1) - t.Get(lastTimed)) * rate;
  }
  if (!values.empty()) values.back() = total;
}
