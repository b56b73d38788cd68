#pragma once
// An index: one CDaoFieldItem per field of the index, in the index's
// order.  The table is the item two levels up (the table above the
// Indexes item); an index item without one shows no fields.  A database
// error is shown in the standard error box.

#include <string>

#include "treelib/CTvItem.h"

namespace dao {
class Database;
}  // namespace dao

class CDaoIndexTree : public CTvItem {
  DECLARE_SERIAL(CDaoIndexTree)

 public:
  CDaoIndexTree() = default;
  CDaoIndexTree(dao::Database* db, const char* index, CTreeCtrlX* control);
  CDaoIndexTree(dao::Database* db, const char* index, CTvItem* parent);

  const std::string& GetIndexName() const { return m_index; }

  void Populate() override;

 private:
  dao::Database* m_db = nullptr;
  std::string m_index;
};
