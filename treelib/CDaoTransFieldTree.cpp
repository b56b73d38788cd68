/*
 * Registers CDaoTransFieldTree for serialization as a CTvItem kind, schema 0.
 */
#include "treelib/CDaoTransFieldTree.h"

IMPLEMENT_SERIAL(CDaoTransFieldTree, CTvItem, 0)
