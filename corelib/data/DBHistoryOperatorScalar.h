#pragma once
// A history operator with one value for the whole history: a constant
// (120), the first or last defined value of its operand (121, 122), or a
// statistic of its operand's defined values (21 to 28: Avg, NonNull,
// StdDev, Min, Max, Skewness, Kurtosis, Count of positive values).  Get
// answers that value for every row.  Without defined values the value is
// missing, except for NonNull and Count, which are 0.

#include "corelib/data/DBHistoryOperator.h"
#include "corelib/data/RunningMoments.h"

class DBHistoryOperatorScalar : public DBHistoryOperator {
 public:
  // A constant.
  explicit DBHistoryOperatorScalar(double value);
  DBHistoryOperatorScalar(int operation, DBHistoryOperator* operand);

  void Compute() override;
  double Get(int index) const override;
  // The value for the current history (the constant before Compute).
  double Result() const { return m_result; }
  const RunningMoments& Statistics() const { return m_statistics; }

 private:
  double Statistic() const;

  RunningMoments m_statistics;
  double m_result;
};
