/*
 * Builds the Programs item from TableComputations names, sorted by name; each constructor attaches
 * it last and fills it at once.
 */
#include "treelib/CDaoComputationsTree.h"

#include "platform/db/Database.h"
#include "treelib/NameItems.h"

IMPLEMENT_SERIAL(CDaoComputationsTree, CTvItem, 0)

CDaoComputationsTree::CDaoComputationsTree(dao::Database* db, CTreeCtrlX* control)
    : CTvItem(control, kLast), m_db(db) {
  Populate();
}

CDaoComputationsTree::CDaoComputationsTree(dao::Database* db, CTvItem* parent) : CTvItem(parent, kLast), m_db(db) {
  Populate();
}

void CDaoComputationsTree::Populate() {
  SetText("Programs");
  m_programs.clear();
  // m_programs is emptied first so it holds only this build's items, and Expand runs only when
  // AddNameItems returns true.
  if (treelib::AddNameItems(this, *m_db, "SELECT Name FROM TableComputations ORDER BY Name", &m_programs)) Expand();
}
