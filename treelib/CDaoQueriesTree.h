#pragma once
// The Queries branch: one CDaoQueryTree per stored query, in the
// database's order.  An error while listing the queries reaches the
// caller of the constructor (or of Update) as dao::Exception.

#include "treelib/CTvItem.h"

namespace dao {
class Database;
}  // namespace dao

class CDaoQueriesTree : public CTvItem {
  DECLARE_SERIAL(CDaoQueriesTree)

 public:
  CDaoQueriesTree() = default;
  CDaoQueriesTree(dao::Database* db, CTreeCtrlX* control);
  CDaoQueriesTree(dao::Database* db, CTvItem* parent);

  void Populate() override;

 private:
  dao::Database* m_db = nullptr;
};
