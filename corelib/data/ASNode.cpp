/*
 * Moving the pointer in transfers ownership, and children keep their insertion order.
 */
#include "ASNode.h"

#include <utility>

void ASNode::AddChild(std::unique_ptr<ASNode> child) { m_children.push_back(std::move(child)); }
