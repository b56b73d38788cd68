#pragma once
// The "Indexes" item that holds the indexes of a table.

#include "treelib/CTvItem.h"

class CDaoIndexesTree : public CTvItem {
  DECLARE_SERIAL(CDaoIndexesTree)

 public:
  CDaoIndexesTree() = default;
  // Titled "Indexes"; position as for CTvItem.
  CDaoIndexesTree(CTvItem* parent, unsigned position);
};
