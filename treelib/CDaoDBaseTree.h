#pragma once
// The root of a database tree: an item named after the database with its
// three branches, Tables, Queries and Programs.  Built when the database
// is open; otherwise the item stays with an empty text and no children.
// The database is not owned and must outlive the tree.

#include "treelib/CTvItem.h"

namespace dao {
class Database;
}  // namespace dao

class CDaoTablesTree;
class CDaoQueriesTree;
class CDaoComputationsTree;

class CDaoDBaseTree : public CTvItem {
  DECLARE_SERIAL(CDaoDBaseTree)

 public:
  CDaoDBaseTree() = default;
  // A root item of `control` / the last child of `parent`.  An error while
  // reading the database's name or its query definitions reaches the
  // caller as dao::Exception; the item and its children are then gone.
  CDaoDBaseTree(dao::Database* db, CTreeCtrlX* control);
  CDaoDBaseTree(dao::Database* db, CTvItem* parent);
  ~CDaoDBaseTree() override;

  CDaoTablesTree* GetTables() const { return m_tables; }
  CDaoQueriesTree* GetQueries() const { return m_queries; }
  CDaoComputationsTree* GetComputations() const { return m_computations; }

  // Sets the text to the database's name and builds the three branches,
  // expanded.
  void Populate() override;

 private:
  void Build();

  CDaoTablesTree* m_tables = nullptr;
  CDaoQueriesTree* m_queries = nullptr;
  CDaoComputationsTree* m_computations = nullptr;
  dao::Database* m_db = nullptr;
};
