/*
 * Builds a node of kind kLit, moving the text in.
 */
#include "ASLitNode.h"

#include <utility>

ASLitNode::ASLitNode(std::string text, int sourcePosition)
    : ASNode(kLit, sourcePosition), m_text(std::move(text)) {}
