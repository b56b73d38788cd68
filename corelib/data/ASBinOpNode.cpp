/*
 * Adding left before right makes Left() child 0 and Right() child 1.
 */
#include "ASBinOpNode.h"

#include <utility>

ASBinOpNode::ASBinOpNode(int kind, std::unique_ptr<ASNode> left, std::unique_ptr<ASNode> right,
                         int sourcePosition)
    : ASNode(kind, sourcePosition) {
  AddChild(std::move(left));
  AddChild(std::move(right));
}
