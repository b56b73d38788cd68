/*
 * Registers CDaoFieldItem for serialization as a CTvItem kind, schema 0.
 */
#include "treelib/CDaoFieldItem.h"

IMPLEMENT_SERIAL(CDaoFieldItem, CTvItem, 0)
