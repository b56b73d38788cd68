/*
 * Reduces its operand's column to one value per history in Compute and repeats that value for
 * every row. A constant skips the reduction and keeps the value it was built with.
 */
#include "DBHistoryOperatorScalar.h"

#include "corelib/data/OperationCode.h"

DBHistoryOperatorScalar::DBHistoryOperatorScalar(double value)
    : DBHistoryOperator(opConstant, {}), m_result(value) {}

DBHistoryOperatorScalar::DBHistoryOperatorScalar(int operation, DBHistoryOperator* operand)
    : DBHistoryOperator(operation, {operand}), m_result(kMissing) {}

void DBHistoryOperatorScalar::Compute() {
  ComputeOperands();
  ClearColumn();
  if (Operation() != opConstant) {
    const DBHistoryOperator& operand = *Operands()[0];
    // Both start over with each history, so nothing carries from one history into the next.
    m_statistics.Reset();
    m_result = kMissing;
    if (Operation() == opFirst) {
      // The loop stops at the first value that is not missing; with none, the result stays
      // missing.
      for (int i = 0; i < operand.Count() && IsMissing(m_result); ++i) m_result = operand.Get(i);
    } else if (Operation() == opLast) {
      for (int i = operand.Count() - 1; i >= 0 && IsMissing(m_result); --i) m_result = operand.Get(i);
    } else {
      for (int i = 0; i < operand.Count(); ++i) {
        const double d = operand.Get(i);
        if (!IsMissing(d)) m_statistics.Add(d);
      }
      m_result = Statistic();
    }
  }
  // One copy per row keeps ValueCount equal to Count, though Get ignores the index.
  for (int i = 0; i < Count(); ++i) Append(m_result);
}

double DBHistoryOperatorScalar::Statistic() const {
  const RunningMoments& s = m_statistics;
  // NonNull counts the defined values, Count only the positive ones.
  if (Operation() == opNonNull) return s.Count();
  if (Operation() == opCount) return s.PositiveCount();
  // The other statistics of no value are missing, never a division by zero.
  if (s.Count() == 0) return kMissing;
  switch (Operation()) {
    case opAvg: return s.Mean();
    case opStdDev: return s.StdDev();
    case opMinimum: return s.Minimum();
    case opMaximum: return s.Maximum();
    case opSkewness: return s.Skewness();
    case opKurtosis: return s.Kurtosis();
    default: return kMissing;
  }
}

double DBHistoryOperatorScalar::Get(int) const { return m_result; }
