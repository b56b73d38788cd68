/*
 * Builds the Queries item by reading the query count once and adding one CDaoQueryTree per index,
 * each appended last.
 */
#include "treelib/CDaoQueriesTree.h"

#include "platform/db/Database.h"
#include "treelib/CDaoQueryTree.h"

IMPLEMENT_SERIAL(CDaoQueriesTree, CTvItem, 0)

CDaoQueriesTree::CDaoQueriesTree(dao::Database* db, CTreeCtrlX* control) : CTvItem(control, kLast), m_db(db) {
  Populate();
}

CDaoQueriesTree::CDaoQueriesTree(dao::Database* db, CTvItem* parent) : CTvItem(parent, kLast), m_db(db) {
  Populate();
}

void CDaoQueriesTree::Populate() {
  SetText("Queries");
  const int count = m_db->GetQueryDefCount();
  // Nothing here catches, so an exception from GetQueryDefInfo leaves Populate and the
  // constructor.
  for (int i = 0; i < count; ++i) new CDaoQueryTree(m_db, m_db->GetQueryDefInfo(i).name.c_str(), this);
}
