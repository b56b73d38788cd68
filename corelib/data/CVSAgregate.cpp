/*
 * Implements the aggregate node. ResetAggregate clears it at a group's start, Accumulate adds each
 * row's defined argument value to a RunningMoments, and Value reads the statistic that the code
 * selects.
 */
#include "CVSAgregate.h"

#include <stdexcept>

#include "corelib/data/OperationCode.h"

CVSAgregate::CVSAgregate(int code, CVS* argument) : m_code(code), m_argument(argument) {
  // An aggregate of an aggregate is rejected by an exception at construction.
  if (argument->Kind() == kAggregate) throw std::invalid_argument("Argument of this operation illegal.");
}

std::string CVSAgregate::Text() const {
  static const char* const kNames[] = {"Avg(", "NonNull(", "StDev(", "Min(", "Max(", "Skewness(", "Kurtosis(", "Count("};
  // Codes opAvg to opCount index the name table in order; any other code shows a bare parenthesis.
  const char* name = m_code >= opAvg && m_code <= opCount ? kNames[m_code - opAvg] : "(";
  return name + m_argument->Text() + ")";
}

void CVSAgregate::ResetAggregate() {
  m_statistics.Reset();
  m_lastRow = -1;
}

void CVSAgregate::Accumulate(long row) {
  // An aggregate that two outputs share is reached twice for one row.
  if (row == m_lastRow) return;
  m_lastRow = row;
  // Undefined argument values are skipped, so NonNull counts only defined rows.
  if (m_argument->IsDefined()) m_statistics.Add(m_argument->Value());
}

double CVSAgregate::Value() const {
  if (!IsDefined()) return 0;
  const RunningMoments& s = m_statistics;
  switch (m_code) {
    case opAvg: return s.Mean();
    case opNonNull: return s.Count();
    case opStdDev: return s.StdDev();
    case opMinimum: return s.Minimum();
    case opMaximum: return s.Maximum();
    case opSkewness: return s.Skewness();
    case opKurtosis: return s.Kurtosis();
    // Count reads PositiveCount, not the number of defined values.
    case opCount: return s.PositiveCount();
    default: return 0;
  }
}
