#pragma once
// A leaf of a database tree that belongs to a table, query or index item:
// the common part of the field and transfer-field items.  It declares no
// run-time class of its own, so each leaf class derives from CTvItem in
// the class hierarchy that images and handlers are given by.

#include "treelib/CTvItem.h"

namespace treelib {

class OwnedLeaf : public CTvItem {
 public:
  // The owner: the table, query or index item (not owned).
  CTvItem* GetTQXItem() const { return m_owner; }
  // Non-zero when the owner is a CDaoTableTree, a CDaoQueryTree or a
  // CDaoIndexTree (or derived from it).
  int IsTabField() const;
  int IsQueryField() const;
  int IsIndexField() const;

 protected:
  OwnedLeaf() = default;
  // Titled `name`, under `parent`.
  OwnedLeaf(CTvItem* parent, const char* name, CTvItem* owner, unsigned position);

 private:
  CTvItem* m_owner = nullptr;
};

}  // namespace treelib
