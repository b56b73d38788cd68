/*
 * Makes an empty node of kind kList; callers append the elements with AddChild.
 */
#include "ASListNode.h"

ASListNode::ASListNode(int sourcePosition) : ASNode(kList, sourcePosition) {}
