/*
 * Registers the "Transfer Fields" folder item for creation by name and gives it its title when it
 * is constructed.
 */
#include "treelib/CDaoTransFieldsTree.h"

IMPLEMENT_SERIAL(CDaoTransFieldsTree, CTvItem, 0)

CDaoTransFieldsTree::CDaoTransFieldsTree(CTvItem* parent, unsigned position) : CTvItem(parent, position) { SetText("Transfer Fields"); }
