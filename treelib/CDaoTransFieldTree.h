#pragma once
// A transfer field of the inspections table or query, titled with its name.

#include "treelib/OwnedLeaf.h"

class CDaoTransFieldTree : public treelib::OwnedLeaf {
  DECLARE_SERIAL(CDaoTransFieldTree)

 public:
  CDaoTransFieldTree() = default;
  CDaoTransFieldTree(CTvItem* parent, const char* name, CTvItem* owner, unsigned position)
      : OwnedLeaf(parent, name, owner, position) {}
};
