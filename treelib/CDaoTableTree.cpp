/*
 * Builds one table's item from a TableDef opened on the table name. Fields, with any transfer
 * fields, go under a Fields item, and indexes under an Indexes item created after it. The pointers
 * and vectors record what the last build created, and the destructor deletes the two group items
 * first.
 */
#include "treelib/CDaoTableTree.h"

#include "platform/db/Quote.h"
#include "platform/db/TableDef.h"
#include "treelib/CDaoFieldItem.h"
#include "treelib/CDaoFieldsTree.h"
#include "treelib/CDaoIndexTree.h"
#include "treelib/CDaoIndexesTree.h"
#include "treelib/CDaoTransFieldTree.h"
#include "treelib/ShowBuildErrors.h"
#include "treelib/TransferFields.h"

IMPLEMENT_SERIAL(CDaoTableTree, CTvItem, 0)

CDaoTableTree::CDaoTableTree(dao::Database* db, const char* table, CTreeCtrlX* control)
    : CTvItem(control, kLast), m_table(table ? table : ""), m_db(db) {
  Populate();
}

CDaoTableTree::CDaoTableTree(dao::Database* db, const char* table, CTvItem* parent)
    : CTvItem(parent, kLast), m_table(table ? table : ""), m_db(db) {
  Populate();
}

CDaoTableTree::~CDaoTableTree() {
  // Fields and Indexes go before the other children.
  if (m_fieldsItem && HasChild(m_fieldsItem)) delete m_fieldsItem;
  // Each group is deleted only while HasChild still finds it among this item's children.
  if (m_indexesItem && HasChild(m_indexesItem)) delete m_indexesItem;
}

// Forgets the last build's items without deleting them; every Populate starts with it.
void CDaoTableTree::Clear() {
  m_fieldsItem = nullptr;
  m_indexesItem = nullptr;
  m_fields.clear();
  m_indexes.clear();
  m_transFields.clear();
}

void CDaoTableTree::Populate() {
  Clear();
  SetText(m_table);
  treelib::ShowBuildErrors([&] {
    dao::TableDef table(*m_db);
    table.Open(m_table);
    // The Fields item is created only after Open succeeds, so a table that cannot be opened gets
    // neither group.
    m_fieldsItem = new CDaoFieldsTree(this, kLast);
    const int fields = table.GetFieldCount();
    for (int i = 0; i < fields; ++i)
      m_fields.push_back(new CDaoFieldItem(m_fieldsItem, table.GetFieldInfo(i).name.c_str(), this, kLast));
    // SameName here compares without regard to case, so a table named "inspections" also gets
    // transfer fields.
    if (dao::SameName(m_table, "Inspections"))
      for (const std::string& name : treelib::ReadTransferFields(*m_db))
        m_transFields.push_back(new CDaoTransFieldTree(m_fieldsItem, name.c_str(), this, kLast));
    // If reading fields or transfer fields throws, this line is not reached and m_indexesItem
    // stays null.
    m_indexesItem = new CDaoIndexesTree(this, kLast);
    const int indexes = table.GetIndexCount();
    // Each index item finds its table as its grandparent, which is this item, through
    // m_indexesItem.
    for (int i = 0; i < indexes; ++i)
      m_indexes.push_back(new CDaoIndexTree(m_db, table.GetIndexInfo(i).name.c_str(), m_indexesItem));
  });
}
