/*
 * Lists a table's Name values under a caption item. Both constructors hand their arguments to
 * Init, which stores them and then populates.
 */
#include "treelib/CDaoNVAssocTree.h"

#include "common/ExceptionReport.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "treelib/NameItems.h"

IMPLEMENT_SERIAL(CDaoNVAssocTree, CTvItem, 0)

CDaoNVAssocTree::CDaoNVAssocTree(dao::Database* db, CTreeCtrlX* control, const char* table, const char* caption)
    : CTvItem(control, kLast) {
  Init(db, table, caption);
}

CDaoNVAssocTree::CDaoNVAssocTree(dao::Database* db, CTvItem* parent, const char* table, const char* caption)
    : CTvItem(parent, kLast) {
  Init(db, table, caption);
}

void CDaoNVAssocTree::Init(dao::Database* db, const char* table, const char* caption) {
  m_db = db;
  m_table = table ? table : "";
  // A null caption falls back to the table, so table "Colors" with no caption is titled "Colors".
  m_caption = caption ? caption : m_table;
  Populate();
}

void CDaoNVAssocTree::Populate() {
  SetText(m_caption);
  std::string select;
  try {
    select = "SELECT Name FROM " + dao::BracketName(m_table) + " ORDER BY Name";
  } catch (const dao::Exception& e) {
    // If BracketName throws on the table name, the error is reported and the item stays titled but
    // without children.
    ReportError(e);
    return;
  }
  // No list is passed, so the items created are not tracked by this class.
  treelib::AddNameItems(this, *m_db, select, nullptr);
}
