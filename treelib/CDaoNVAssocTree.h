#pragma once
// A list of names: one plain CTvItem per row of a table's Name column, in
// order of the names, under an item titled with a caption (the table's
// name when none is given).  Not expanded.  A database error is shown in
// the standard error box and ends the list where it stands.

#include <string>

#include "treelib/CTvItem.h"

namespace dao {
class Database;
}  // namespace dao

class CDaoNVAssocTree : public CTvItem {
  DECLARE_SERIAL(CDaoNVAssocTree)

 public:
  CDaoNVAssocTree() = default;
  CDaoNVAssocTree(dao::Database* db, CTreeCtrlX* control, const char* table, const char* caption);
  CDaoNVAssocTree(dao::Database* db, CTvItem* parent, const char* table, const char* caption);

  void Populate() override;

 private:
  void Init(dao::Database* db, const char* table, const char* caption);

  dao::Database* m_db = nullptr;
  std::string m_table;
  std::string m_caption;
};
