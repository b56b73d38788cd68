/*
 * Builds a database's root item and its three branches, Tables, Queries and Programs. Each branch
 * is constructed as the last child of this item and then expanded. Construction goes through
 * Build, which populates only when a database is set and open.
 */
#include "treelib/CDaoDBaseTree.h"

#include "platform/db/Database.h"
#include "treelib/CDaoComputationsTree.h"
#include "treelib/CDaoQueriesTree.h"
#include "treelib/CDaoTablesTree.h"

IMPLEMENT_SERIAL(CDaoDBaseTree, CTvItem, 0)

CDaoDBaseTree::CDaoDBaseTree(dao::Database* db, CTreeCtrlX* control) : CTvItem(control, kLast), m_db(db) { Build(); }

CDaoDBaseTree::CDaoDBaseTree(dao::Database* db, CTvItem* parent) : CTvItem(parent, kLast), m_db(db) { Build(); }

void CDaoDBaseTree::Build() {
  if (m_db && m_db->IsOpen()) Populate();
}

// Each branch is deleted only while HasChild still finds it among this item's children, so a stale
// pointer is skipped.
CDaoDBaseTree::~CDaoDBaseTree() {
  // The branches go first; an Update may already have replaced them.
  for (CTvItem* branch : {static_cast<CTvItem*>(m_tables), static_cast<CTvItem*>(m_queries),
                          static_cast<CTvItem*>(m_computations)})
    if (branch && HasChild(branch)) delete branch;
}

void CDaoDBaseTree::Populate() {
  // The pointers are reset before GetName can throw. If a branch constructor fails, the branches
  // not yet built stay null, and the destructor skips them.
  m_tables = nullptr;
  m_queries = nullptr;
  m_computations = nullptr;
  SetText(m_db->GetName());
  m_tables = new CDaoTablesTree(m_db, this);
  m_queries = new CDaoQueriesTree(m_db, this);
  m_computations = new CDaoComputationsTree(m_db, this);
  m_tables->Expand();
  m_queries->Expand();
  m_computations->Expand();
  Expand();
}
