#pragma once
// The Tables branch: one CDaoTableTree per table of the database, in the
// database's order, leaving out system and hidden tables and the tables
// that ToIncludeTable refuses.  Linked tables are listed.  Errors of this
// branch are not reported: a table that cannot be described is left out.

#include <string>

#include "treelib/CTvItem.h"

namespace dao {
class Database;
}  // namespace dao

class CDaoTablesTree : public CTvItem {
  DECLARE_SERIAL(CDaoTablesTree)

 public:
  CDaoTablesTree() = default;
  CDaoTablesTree(dao::Database* db, CTreeCtrlX* control);
  CDaoTablesTree(dao::Database* db, CTvItem* parent);

  void Populate() override;
  // Non-zero when the table is to be listed: every table but
  // "TableComputations" (case-sensitive).  A subclass that overrides it
  // decides at Update: the constructor builds with this class's filter.
  virtual int ToIncludeTable(const char* name);

 private:
  dao::Database* m_db = nullptr;
};
