#include "treelib/NameItems.h"

#include <memory>

#include "common/DBField.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "treelib/CTvItem.h"
#include "treelib/ShowBuildErrors.h"

namespace treelib {

bool AddNameItems(CTvItem* parent, dao::Database& db, const std::string& select, std::vector<CTvItem*>* made) {
  bool rows = true;
  const bool built = ShowBuildErrors([&] {
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(select, dao::dbOpenDynaset);
    if (rs->IsEOF()) {
      rows = false;
      return;
    }
    // The count is known once the last row is reached; the items made
    // never exceed it, even if rows come while the list is being read.
    rs->MoveLast();
    const long count = rs->GetRecordCount();
    if (made) made->reserve(made->size() + static_cast<std::size_t>(count));
    rs->MoveFirst();
    DBField name;
    name.Define(rs.get(), "Name");
    for (long n = 0; !rs->IsEOF() && n < count; ++n) {
      auto* item = new CTvItem(parent, CTvItem::kLast);
      item->SetText(static_cast<std::string>(name));
      if (made) made->push_back(item);
      rs->MoveNext();
    }
  });
  return built && rows;
}

}  // namespace treelib
