/*
 * Builds a node whose only child, at index 0, is the operand.
 */
#include "ASUnOpNode.h"

#include <utility>

ASUnOpNode::ASUnOpNode(int kind, std::unique_ptr<ASNode> operand, int sourcePosition)
    : ASNode(kind, sourcePosition) {
  AddChild(std::move(operand));
}
