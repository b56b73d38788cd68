#pragma once
// A text constant: the joined text of adjacent quoted strings.

#include <string>

#include "corelib/data/ASNode.h"

class ASLitNode : public ASNode {
 public:
  ASLitNode(std::string text, int sourcePosition);
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};
