#pragma once
// A list (the arguments of a call): its children are the elements.

#include "corelib/data/ASNode.h"

class ASListNode : public ASNode {
 public:
  explicit ASListNode(int sourcePosition);
};
