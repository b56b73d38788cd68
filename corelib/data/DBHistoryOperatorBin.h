#pragma once
// A history operator of two operands: arithmetic, minimum and maximum,
// comparisons and logic row by row (codes 1 to 14), and the rates between
// consecutive defined rows of a quantity (left) over a time (right):
// RateD (15), Rate (50) and CumRate (51).

#include "corelib/data/DBHistoryOperator.h"

class DBHistoryOperatorBin : public DBHistoryOperator {
 public:
  DBHistoryOperatorBin(int operation, DBHistoryOperator* left, DBHistoryOperator* right);

  void Compute() override;

 private:
  void ComputeRowByRow();
  void ComputeRates();
  void AccumulateRates();
  DBHistoryOperator& Left() const { return *Operands()[0]; }
  DBHistoryOperator& Right() const { return *Operands()[1]; }
};
