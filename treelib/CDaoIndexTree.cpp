/*
 * Lists one index's fields as CDaoFieldItem children, owned by this item. The index is read
 * through a TableDef opened on the text of the grandparent item.
 */
#include "treelib/CDaoIndexTree.h"

#include "platform/db/TableDef.h"
#include "treelib/CDaoFieldItem.h"
#include "treelib/ShowBuildErrors.h"

IMPLEMENT_SERIAL(CDaoIndexTree, CTvItem, 0)

CDaoIndexTree::CDaoIndexTree(dao::Database* db, const char* index, CTreeCtrlX* control)
    : CTvItem(control, kLast), m_db(db), m_index(index ? index : "") {
  Populate();
}

CDaoIndexTree::CDaoIndexTree(dao::Database* db, const char* index, CTvItem* parent)
    : CTvItem(parent, kLast), m_db(db), m_index(index ? index : "") {
  Populate();
}

void CDaoIndexTree::Populate() {
  SetText(m_index);
  const CTvItem* indexes = GetParent();
  const CTvItem* table = indexes ? indexes->GetParent() : nullptr;
  // Without a grandparent there is no table name, so the item keeps only its title.
  if (!table) return;
  treelib::ShowBuildErrors([&] {
    dao::TableDef def(*m_db);
    def.Open(table->GetText());
    // Items are appended last, so children follow the index's field order; an exception goes to
    // ShowBuildErrors.
    for (const dao::IndexField& field : def.GetIndexInfo(m_index).fields)
      new CDaoFieldItem(this, field.name.c_str(), this, kLast);
  });
}
