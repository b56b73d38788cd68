#pragma once
// The Programs branch: one plain CTvItem per stored program (row of
// TableComputations), by name.  A database error is shown in the standard
// error box and ends the branch where it stands.

#include <vector>

#include "treelib/CTvItem.h"

namespace dao {
class Database;
}  // namespace dao

class CDaoComputationsTree : public CTvItem {
  DECLARE_SERIAL(CDaoComputationsTree)

 public:
  CDaoComputationsTree() = default;
  CDaoComputationsTree(dao::Database* db, CTreeCtrlX* control);
  CDaoComputationsTree(dao::Database* db, CTvItem* parent);

  void Populate() override;
  // The program items of the last build (children of this item).
  const std::vector<CTvItem*>& GetPrograms() const { return m_programs; }
  int GetProgramCount() const { return static_cast<int>(m_programs.size()); }

 private:
  std::vector<CTvItem*> m_programs;
  dao::Database* m_db = nullptr;
};
