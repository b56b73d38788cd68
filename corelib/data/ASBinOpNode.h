#pragma once
// A binary operator (also an assignment or a call); its kind is the
// operator code of the language that builds it.  Children: left, right.

#include <memory>

#include "corelib/data/ASNode.h"

class ASBinOpNode : public ASNode {
 public:
  ASBinOpNode(int kind, std::unique_ptr<ASNode> left, std::unique_ptr<ASNode> right, int sourcePosition);
  ASNode& Left() const { return Child(0); }
  ASNode& Right() const { return Child(1); }
};
