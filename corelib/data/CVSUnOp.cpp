/*
 * Implements unary nodes. Text wraps the operand for codes opNot to opSqrt, IsDefined limits Log
 * and Sqrt to their domains, and Value applies the function only when defined.
 */
#include "CVSUnOp.h"

#include <cmath>

#include "corelib/data/OperationCode.h"

std::string CVSUnOp::Text() const {
  static const char* const kPrefix[] = {"Not(", "-(", "Log(", "Exp(", "Sqrt("};
  // The trigonometric functions and Abs show only the operand's text.
  if (m_type >= opNot && m_type <= opSqrt) return kPrefix[m_type - 1] + m_operand->Text() + ")";
  return m_operand->Text();
}

bool CVSUnOp::IsDefined() const {
  // Codes past opAbs are never defined.
  if (m_type > opAbs || !m_operand->IsDefined()) return false;
  if (m_type == opLog) return m_operand->Value() > 0;
  if (m_type == opSqrt) return m_operand->Value() >= 0;
  return true;
}

double CVSUnOp::Value() const {
  if (!IsDefined()) return 0;
  const double x = m_operand->Value();
  switch (m_type) {
    // NOT gives 1 for any value <= 0, otherwise 0.
    case opNot: return x <= 0 ? 1 : 0;
    case opNeg: return -x;
    case opLog: return std::log(x);
    case opExp: return std::exp(x);
    case opSqrt: return std::sqrt(x);
    case opSin: return std::sin(x);
    case opCos: return std::cos(x);
    case opTan: return std::tan(x);
    case opAtn: return std::atan(x);
    case opAbs: return std::fabs(x);
    default: return 0;
  }
}
