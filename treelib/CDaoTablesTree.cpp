/*
 * Builds the Tables item by walking the table definitions by index and adding a CDaoTableTree for
 * each one listed. If counting fails, the branch is empty; if one definition fails, only that
 * table is skipped.
 */
#include "treelib/CDaoTablesTree.h"

#include <cstring>

#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Types.h"
#include "treelib/CDaoTableTree.h"

IMPLEMENT_SERIAL(CDaoTablesTree, CTvItem, 0)

namespace {

// System and hidden tables are not listed; linked ones are.
constexpr unsigned long kUnlisted = static_cast<unsigned long>(dao::dbSystemObject) | dao::dbHiddenObject;

}  // namespace

CDaoTablesTree::CDaoTablesTree(dao::Database* db, CTreeCtrlX* control) : CTvItem(control, kLast), m_db(db) {
  Populate();
}

CDaoTablesTree::CDaoTablesTree(dao::Database* db, CTvItem* parent) : CTvItem(parent, kLast), m_db(db) {
  Populate();
}

// strcmp keeps case, so "tablecomputations" is listed; the result is 1 to list and 0 to skip.
int CDaoTablesTree::ToIncludeTable(const char* name) { return std::strcmp(name, "TableComputations") != 0; }

void CDaoTablesTree::Populate() {
  SetText("Tables");
  int count = 0;
  try {
    count = m_db->GetTableDefCount();
  } catch (const dao::Exception&) {
    return;
  }
  for (int i = 0; i < count; ++i) {
    dao::TableDefInfo info;
    try {
      info = m_db->GetTableDefInfo(i);
    } catch (const dao::Exception&) {
      continue;
    }
    // Either bit is enough to skip a table: attributes holding only the hidden bit give a non-zero
    // AND with kUnlisted.
    if (static_cast<unsigned long>(info.attributes) & kUnlisted) continue;
    if (!ToIncludeTable(info.name.c_str())) continue;
    new CDaoTableTree(m_db, info.name.c_str(), this);
  }
}
