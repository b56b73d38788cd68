#pragma once
// The description of one index of a table.  Index names are scoped per
// table.

#include <string>
#include <vector>

namespace dao {

struct IndexField {
  std::string name;
  bool descending = false;
};

struct IndexInfo {
  std::string name;
  std::vector<IndexField> fields;
  bool primary = false;
  bool unique = false;
  bool ignoreNulls = false;
};

}  // namespace dao
