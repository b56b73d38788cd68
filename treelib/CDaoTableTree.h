#pragma once
// A table: under its "Fields" item one CDaoFieldItem per field (and, for
// the table "Inspections" in any case, one CDaoTransFieldTree per
// transfer field: the variables that the input-variable script assigns),
// under its "Indexes" item one CDaoIndexTree per index.  A database error
// is shown in the standard error box; what was built before it stays.

#include <string>
#include <vector>

#include "treelib/CTvItem.h"

namespace dao {
class Database;
}  // namespace dao

class CDaoFieldItem;
class CDaoFieldsTree;
class CDaoIndexTree;
class CDaoIndexesTree;
class CDaoTransFieldTree;

class CDaoTableTree : public CTvItem {
  DECLARE_SERIAL(CDaoTableTree)

 public:
  CDaoTableTree() = default;
  CDaoTableTree(dao::Database* db, const char* table, CTreeCtrlX* control);
  CDaoTableTree(dao::Database* db, const char* table, CTvItem* parent);
  ~CDaoTableTree() override;

  const std::string& GetTableName() const { return m_table; }
  CDaoFieldsTree* GetFieldsItem() const { return m_fieldsItem; }
  CDaoIndexesTree* GetIndexesItem() const { return m_indexesItem; }
  const std::vector<CDaoFieldItem*>& GetFields() const { return m_fields; }
  const std::vector<CDaoIndexTree*>& GetIndexes() const { return m_indexes; }
  const std::vector<CDaoTransFieldTree*>& GetTransFields() const { return m_transFields; }

  void Populate() override;

 private:
  void Clear();

  std::string m_table;
  CDaoFieldsTree* m_fieldsItem = nullptr;
  CDaoIndexesTree* m_indexesItem = nullptr;
  std::vector<CDaoFieldItem*> m_fields;
  std::vector<CDaoIndexTree*> m_indexes;
  std::vector<CDaoTransFieldTree*> m_transFields;
  dao::Database* m_db = nullptr;
};
