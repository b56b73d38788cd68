/*
 * Builds a node of kind kIdent, moving the name in.
 */
#include "ASIdentNode.h"

#include <utility>

ASIdentNode::ASIdentNode(std::string name, int sourcePosition)
    : ASNode(kIdent, sourcePosition), m_name(std::move(name)) {}
