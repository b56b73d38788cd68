/*
 * Maps an operand's defined values in row order to a new column; missing rows are dropped, so the
 * column can be shorter than Count.
 */
#include "DBHistoryOperatorUn.h"

#include <cmath>

#include "corelib/data/OperationCode.h"

DBHistoryOperatorUn::DBHistoryOperatorUn(int operation, DBHistoryOperator* operand)
    : DBHistoryOperator(operation, {operand}) {}

void DBHistoryOperatorUn::Compute() {
  ComputeOperands();
  ClearColumn();
  const DBHistoryOperator& operand = Operand();
  for (int i = 0; i < Count(); ++i) {
    const double x = operand.Get(i);
    if (IsMissing(x)) continue;
    const bool first = ValueCount() == 0;
    // last is this node's previous output, not the operand's value, so NonDecr keeps a running
    // maximum and Cum a running sum.
    const double last = first ? 0.0 : Get(ValueCount() - 1);
    double y = 0;
    switch (Operation()) {
      case opNot: y = x <= 0 ? 1 : 0; break;
      case opNeg: y = -x; break;
      case opLog: y = std::log(x); break;
      case opExp: y = std::exp(x); break;
      case opSqrt: y = std::sqrt(x); break;
      case opSin: y = std::sin(x); break;
      case opCos: y = std::cos(x); break;
      case opTan: y = std::tan(x); break;
      case opAtn: y = std::atan(x); break;
      case opAbs: y = std::fabs(x); break;
      case opNonDecr: y = first || x > last ? x : last; break;
      case opCum: y = first ? x : last + x; break;
      case opDiff: {
        // The first defined value gives 0; later ones look back past missing rows, stopping at row
        // 0.
        if (first) break;
        int j = i - 1;
        while (j > 0 && IsMissing(operand.Get(j))) --j;
        y = x - operand.Get(j);
        break;
      }
      default: continue;
    }
    Append(y);
  }
}
