/*
 * Registers CDaoIndexesTree for serialization; each constructed item is titled "Indexes".
 */
#include "treelib/CDaoIndexesTree.h"

IMPLEMENT_SERIAL(CDaoIndexesTree, CTvItem, 0)

CDaoIndexesTree::CDaoIndexesTree(CTvItem* parent, unsigned position) : CTvItem(parent, position) { SetText("Indexes"); }
