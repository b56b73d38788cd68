/*
 * Registers CDaoFieldsTree for serialization; each constructed item is titled "Fields".
 */
#include "treelib/CDaoFieldsTree.h"

IMPLEMENT_SERIAL(CDaoFieldsTree, CTvItem, 0)

CDaoFieldsTree::CDaoFieldsTree(CTvItem* parent, unsigned position) : CTvItem(parent, position) { SetText("Fields"); }
