#pragma once
// Plain items named by the Name column of a query's rows: the stored
// programs and the name lists.

#include <string>
#include <vector>

class CTvItem;

namespace dao {
class Database;
}  // namespace dao

namespace treelib {

// Adds under `parent`, last, one plain CTvItem per row of `select` (a
// statement with a column Name), titled with the name; each made item is
// appended to `made` when it is given.  Returns true when the list was
// read to its end; false when the statement has no rows, and when a
// database error or exhausted memory ended the list where it stood (after
// the standard error box).
bool AddNameItems(CTvItem* parent, dao::Database& db, const std::string& select, std::vector<CTvItem*>* made);

}  // namespace treelib
