#pragma once
// A stored query: one CDaoFieldItem per field directly under the query
// item (and, for the query named exactly "Inspections", the transfer
// fields after them).  A database error is shown in the standard error
// box; what was built before it stays.

#include <string>
#include <vector>

#include "treelib/CTvItem.h"

namespace dao {
class Database;
}  // namespace dao

class CDaoTransFieldTree;

class CDaoQueryTree : public CTvItem {
  DECLARE_SERIAL(CDaoQueryTree)

 public:
  CDaoQueryTree() = default;
  CDaoQueryTree(dao::Database* db, const char* query, CTreeCtrlX* control);
  CDaoQueryTree(dao::Database* db, const char* query, CTvItem* parent);

  const std::string& GetQueryName() const { return m_query; }
  const std::vector<CDaoTransFieldTree*>& GetTransFields() const { return m_transFields; }

  void Populate() override;

 private:
  dao::Database* m_db = nullptr;
  std::string m_query;
  std::vector<CDaoTransFieldTree*> m_transFields;
};
