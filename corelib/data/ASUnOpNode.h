#pragma once
// A unary operator; its kind is the operator code of the language that
// builds it.  Child: the operand.

#include <memory>

#include "corelib/data/ASNode.h"

class ASUnOpNode : public ASNode {
 public:
  ASUnOpNode(int kind, std::unique_ptr<ASNode> operand, int sourcePosition);
  ASNode& Operand() const { return Child(0); }
};
