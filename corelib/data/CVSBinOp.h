#pragma once
// A binary operation of a table computation (codes 1 to 14: arithmetic,
// Min and Max, comparisons, AND, OR).  A per-row operand cannot be
// combined with an aggregate.  Defined when both operands are, except:
// "/" not by a zero divisor; Min and Max when either is; AND when one
// defined operand is <= 0; OR when one defined operand is > 0.  In AND an
// undefined operand counts as 1, in OR as 0.

#include "corelib/data/CVS.h"

class CVSBinOp : public CVS {
 public:
  // Requires Compatible(left, right).
  CVSBinOp(int code, CVS* left, CVS* right);

  // False for a per-row value combined with an aggregate.
  static bool Compatible(const CVS& left, const CVS& right);

  void DefineFields(dao::Recordset& rs, bool returnNull) override;
  std::string Text() const override;
  int Kind() const override;
  bool IsDefined() const override;
  bool IsGroupable(std::string& offending) const override;
  void ResetAggregate() override;
  void Accumulate(long row) override;
  double Value() const override;

 private:
  int m_code;
  CVS* m_left;
  CVS* m_right;
};
