#pragma once
// A field of a table, a query or an index, titled with its name.

#include "treelib/OwnedLeaf.h"

class CDaoFieldItem : public treelib::OwnedLeaf {
  DECLARE_SERIAL(CDaoFieldItem)

 public:
  CDaoFieldItem() = default;
  CDaoFieldItem(CTvItem* parent, const char* name, CTvItem* owner, unsigned position)
      : OwnedLeaf(parent, name, owner, position) {}
};
