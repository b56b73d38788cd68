#pragma once
// An aggregate of a table computation over the defined values of its
// argument in a group of rows (codes 21 to 28: mean, number of defined
// values, standard deviation, minimum, maximum, skewness, kurtosis, number
// of positive values).  Defined when the group has a defined value.  The
// argument cannot itself be an aggregate.

#include <string>

#include "corelib/data/CVS.h"
#include "corelib/data/RunningMoments.h"

class CVSAgregate : public CVS {
 public:
  // Requires argument->Kind() != kAggregate.
  CVSAgregate(int code, CVS* argument);

  void DefineFields(dao::Recordset& rs, bool returnNull) override { m_argument->DefineFields(rs, returnNull); }
  std::string Text() const override;
  int Kind() const override { return kAggregate; }
  bool IsDefined() const override { return m_statistics.Count() > 0; }
  bool IsGroupable(std::string&) const override { return true; }
  void ResetAggregate() override;
  void Accumulate(long row) override;
  double Value() const override;

 private:
  int m_code;
  CVS* m_argument;
  RunningMoments m_statistics;
  long m_lastRow = -1;
};
