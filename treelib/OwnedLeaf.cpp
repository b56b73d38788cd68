/*
 * Keeps the table, query or index item that a leaf belongs to, and answers the owner-kind
 * questions from that owner's run-time class. With a null owner, all three answers are 0.
 */
#include "treelib/OwnedLeaf.h"

#include "treelib/CDaoIndexTree.h"
#include "treelib/CDaoQueryTree.h"
#include "treelib/CDaoTableTree.h"

namespace treelib {

OwnedLeaf::OwnedLeaf(CTvItem* parent, const char* name, CTvItem* owner, unsigned position)
    : CTvItem(parent, position), m_owner(owner) {
  SetText(name ? name : "");
}

int OwnedLeaf::IsTabField() const { return m_owner && m_owner->IsKindOf(RUNTIME_CLASS(CDaoTableTree)); }
int OwnedLeaf::IsQueryField() const { return m_owner && m_owner->IsKindOf(RUNTIME_CLASS(CDaoQueryTree)); }
int OwnedLeaf::IsIndexField() const { return m_owner && m_owner->IsKindOf(RUNTIME_CLASS(CDaoIndexTree)); }

}  // namespace treelib
