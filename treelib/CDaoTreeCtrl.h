#pragma once
// The tree control of the database trees: a CTreeCtrlX under its own
// name, with the same notifications and operations.

#include "treelib/CTreeCtrlX.h"

class CDaoTreeCtrl : public CTreeCtrlX {
 public:
  explicit CDaoTreeCtrl(QWidget* parent = nullptr) : CTreeCtrlX(parent) {}
};
