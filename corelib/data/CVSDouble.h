/*
 * Holds one fixed number that is always defined, of constant kind and groupable, so a binary node
 * can pair it with per-row or aggregate operands.
 */
#pragma once
// A number constant of a table computation.

#include "corelib/data/CVS.h"

class CVSDouble : public CVS {
 public:
  explicit CVSDouble(double value) : m_value(value) {}

  std::string Text() const override;
  int Kind() const override { return kConstant; }
  bool IsDefined() const override { return true; }
  bool IsGroupable(std::string&) const override { return true; }
  double Value() const override { return m_value; }
  std::string ValueText() const override { return Text(); }

 private:
  double m_value;
};
