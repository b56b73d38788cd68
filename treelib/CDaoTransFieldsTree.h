#pragma once
// The "Transfer Fields" item that holds transfer fields.

#include "treelib/CTvItem.h"

class CDaoTransFieldsTree : public CTvItem {
  DECLARE_SERIAL(CDaoTransFieldsTree)

 public:
  CDaoTransFieldsTree() = default;
  // Titled "Transfer Fields"; position as for CTvItem.
  CDaoTransFieldsTree(CTvItem* parent, unsigned position);
};
