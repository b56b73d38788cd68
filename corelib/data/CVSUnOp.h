#pragma once
// A unary operation of a table computation: NOT (1), minus (2), or one of
// the functions Log, Exp, Sqrt, Sin, Cos, Tan, Atn, Abs (3 to 10).  Log of
// a value <= 0 and Sqrt of a negative value are undefined.

#include "corelib/data/CVS.h"

class CVSUnOp : public CVS {
 public:
  CVSUnOp(int type, CVS* operand) : m_type(type), m_operand(operand) {}

  void DefineFields(dao::Recordset& rs, bool returnNull) override { m_operand->DefineFields(rs, returnNull); }
  std::string Text() const override;
  int Kind() const override { return m_operand->Kind(); }
  bool IsDefined() const override;
  bool IsGroupable(std::string& offending) const override { return m_operand->IsGroupable(offending); }
  void ResetAggregate() override { m_operand->ResetAggregate(); }
  void Accumulate(long row) override { m_operand->Accumulate(row); }
  double Value() const override;

 private:
  int m_type;
  CVS* m_operand;
};
