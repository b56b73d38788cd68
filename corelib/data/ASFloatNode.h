/*
 * Holds the double of a number node. Subclasses choose another kind through the protected
 * constructor and can replace the value with SetValue.
 */
#pragma once
// A number constant.

#include "corelib/data/ASNode.h"

class ASFloatNode : public ASNode {
 public:
  ASFloatNode(double value, int sourcePosition);
  double Value() const { return m_value; }

 protected:
  ASFloatNode(int kind, double value, int sourcePosition);
  void SetValue(double value) { m_value = value; }

 private:
  double m_value;
};
