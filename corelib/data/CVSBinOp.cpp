/*
 * Implements binary nodes. Kind passes on the non-constant side's kind, IsDefined applies each
 * operator's definedness rule, and Value computes only when defined, with comparisons and logic
 * giving 1 or 0. Reset and Accumulate go down both sides, so aggregates in either operand see each
 * row.
 */
#include "CVSBinOp.h"

#include <algorithm>
#include <stdexcept>

#include "corelib/data/OperationCode.h"

CVSBinOp::CVSBinOp(int code, CVS* left, CVS* right) : m_code(code), m_left(left), m_right(right) {
  // Pairing a per-row operand with an aggregate throws, naming the expression.
  if (!Compatible(*left, *right)) throw std::invalid_argument("Arguments not compatible in " + Text());
}

bool CVSBinOp::Compatible(const CVS& left, const CVS& right) {
  const int a = left.Kind(), b = right.Kind();
  return !((a == kPerRow && b == kAggregate) || (a == kAggregate && b == kPerRow));
}

void CVSBinOp::DefineFields(dao::Recordset& rs, bool returnNull) {
  m_left->DefineFields(rs, returnNull);
  m_right->DefineFields(rs, returnNull);
}

std::string CVSBinOp::Text() const {
  if (m_code == opMin || m_code == opMax)
    return (m_code == opMin ? "Min(" : "Max(") + m_left->Text() + "," + m_right->Text() + ")";
  static const char* const kOperators[] = {"+", "-", "*", "/", "", "", "<", "<=", "=", "<>", ">=", ">", "&", "|"};
  // The table is indexed by code - 1. Its two empty entries sit where Min and Max fall, which
  // return above.
  const char* op = m_code >= opAdd && m_code <= opOr ? kOperators[m_code - 1] : "?";
  return "(" + m_left->Text() + op + m_right->Text() + ")";
}

int CVSBinOp::Kind() const {
  const int a = m_left->Kind(), b = m_right->Kind();
  // Example: constant with per-row gives per-row, aggregate with constant gives aggregate, and
  // mixed with per-row gives mixed.
  if (a == kConstant) return b;
  if (b == kConstant || b == a) return a;
  return kMixed;
}

bool CVSBinOp::IsDefined() const {
  // Codes past opOr are never defined.
  if (m_code > opOr) return false;
  const bool a = m_left->IsDefined(), b = m_right->IsDefined();
  switch (m_code) {
    case opDiv: return a && b && m_right->Value() != 0;
    case opMin:
    case opMax: return a || b;
    // Example: a defined left of 0 with an undefined right is defined, and Value gives min(0, 1) >
    // 0, that is 0.
    case opAnd: return (a && b) || (a && m_left->Value() <= 0) || (b && m_right->Value() <= 0);
    case opOr: return (a && b) || (a && m_left->Value() > 0) || (b && m_right->Value() > 0);
    default: return a && b;
  }
}

bool CVSBinOp::IsGroupable(std::string& offending) const {
  return m_left->IsGroupable(offending) && m_right->IsGroupable(offending);
}

void CVSBinOp::ResetAggregate() {
  m_left->ResetAggregate();
  m_right->ResetAggregate();
}

void CVSBinOp::Accumulate(long row) {
  m_left->Accumulate(row);
  m_right->Accumulate(row);
}

double CVSBinOp::Value() const {
  if (!IsDefined()) return 0;
  const bool aDefined = m_left->IsDefined(), bDefined = m_right->IsDefined();
  const double a = m_left->Value(), b = m_right->Value();
  switch (m_code) {
    case opAdd: return a + b;
    case opSub: return a - b;
    case opMul: return a * b;
    case opDiv: return a / b;
    // With one side undefined, Min and Max return the defined side.
    case opMin: return aDefined && bDefined ? std::min(a, b) : aDefined ? a : b;
    case opMax: return aDefined && bDefined ? std::max(a, b) : aDefined ? a : b;
    case opLess: return a < b;
    case opLessEq: return a <= b;
    case opEqual: return a == b;
    case opNotEqual: return a != b;
    case opGreaterEq: return a >= b;
    case opGreater: return a > b;
    case opAnd: return std::min(aDefined ? a : 1.0, bDefined ? b : 1.0) > 0;
    // Example: a defined left of 2 with an undefined right gives max(2, 0) > 0, that is 1.
    case opOr: return std::max(aDefined ? a : 0.0, bDefined ? b : 0.0) > 0;
    default: return 0;
  }
}
