/*
 * The public constructor delegates with kind kFloat; date nodes pass kDate instead.
 */
#include "ASFloatNode.h"

ASFloatNode::ASFloatNode(double value, int sourcePosition) : ASFloatNode(kFloat, value, sourcePosition) {}

ASFloatNode::ASFloatNode(int kind, double value, int sourcePosition)
    : ASNode(kind, sourcePosition), m_value(value) {}
