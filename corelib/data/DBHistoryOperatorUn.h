#pragma once
// A history operator of one operand, over its defined values in row
// order: NOT (1), minus (2), the functions Log to Abs (3 to 10), and the
// running NonDecr (30, maximum), Cum (31, sum) and Diff (32, difference
// to the previous defined value).

#include "corelib/data/DBHistoryOperator.h"

class DBHistoryOperatorUn : public DBHistoryOperator {
 public:
  DBHistoryOperatorUn(int operation, DBHistoryOperator* operand);

  void Compute() override;

 private:
  DBHistoryOperator& Operand() const { return *Operands()[0]; }
};
