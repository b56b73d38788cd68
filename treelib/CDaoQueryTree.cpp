/*
 * Builds one stored query's item by opening a QueryDef on its name. It adds a field item per field
 * and, for "Inspections", the transfer fields, all inside ShowBuildErrors.
 */
#include "treelib/CDaoQueryTree.h"

#include "platform/db/QueryDef.h"
#include "treelib/CDaoFieldItem.h"
#include "treelib/CDaoTransFieldTree.h"
#include "treelib/ShowBuildErrors.h"
#include "treelib/TransferFields.h"

IMPLEMENT_SERIAL(CDaoQueryTree, CTvItem, 0)

CDaoQueryTree::CDaoQueryTree(dao::Database* db, const char* query, CTreeCtrlX* control)
    : CTvItem(control, kLast), m_db(db), m_query(query ? query : "") {
  Populate();
}

CDaoQueryTree::CDaoQueryTree(dao::Database* db, const char* query, CTvItem* parent)
    : CTvItem(parent, kLast), m_db(db), m_query(query ? query : "") {
  Populate();
}

void CDaoQueryTree::Populate() {
  // Only the list of transfer items is emptied; children already under the item are not removed
  // here.
  m_transFields.clear();
  SetText(m_query);
  treelib::ShowBuildErrors([&] {
    dao::QueryDef query(*m_db);
    query.Open(m_query);
    const int fields = query.GetFieldCount();
    // Field items sit directly under this item and are owned by it, whereas a table's fields sit
    // under its Fields item.
    for (int i = 0; i < fields; ++i) new CDaoFieldItem(this, query.GetFieldInfo(i).name.c_str(), this, kLast);
    // Unlike the table's, this comparison keeps case.
    if (m_query == "Inspections")
      for (const std::string& name : treelib::ReadTransferFields(*m_db))
        m_transFields.push_back(new CDaoTransFieldTree(this, name.c_str(), this, kLast));
  });
}
