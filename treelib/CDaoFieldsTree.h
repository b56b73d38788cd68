#pragma once
// The "Fields" item that holds the fields of a table.

#include "treelib/CTvItem.h"

class CDaoFieldsTree : public CTvItem {
  DECLARE_SERIAL(CDaoFieldsTree)

 public:
  CDaoFieldsTree() = default;
  // Titled "Fields"; position as for CTvItem.
  CDaoFieldsTree(CTvItem* parent, unsigned position);
};
