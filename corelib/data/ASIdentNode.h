#pragma once
// An identifier: a variable or a function name, as written.

#include <string>

#include "corelib/data/ASNode.h"

class ASIdentNode : public ASNode {
 public:
  ASIdentNode(std::string name, int sourcePosition);
  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
};
