#pragma once
// The description of one field of a table, query or recordset, as DAO
// reports it.

#include <string>

#include "platform/db/Types.h"

namespace dao {

struct FieldInfo {
  std::string name;
  int type = dbText;           // FieldType
  long size = 0;               // bytes; the length of a Text field
  long attributes = 0;         // FieldAttribute bits: fixed/variable, counter 0x10, updatable 0x20
  int ordinalPosition = 0;     // 0-based position in its table, query or recordset
  bool required = false;       // Null is refused
  bool allowZeroLength = true; // "" is accepted (Text and Memo)
  std::string defaultValue;    // the default expression, "" when none
  std::string sourceTable;     // the table the value comes from, "" for an expression
  std::string sourceField;     // the column it comes from
};

// A new field: name, DAO type, size (Text: its length; 0 for the type's
// own size) and attributes (dbAutoIncrField makes a counter).
inline FieldInfo MakeFieldInfo(const std::string& name, int type, long size = 0, long attributes = 0) {
  FieldInfo f;
  f.name = name;
  f.type = type;
  f.size = type == dbText ? (size > 0 ? size : 255) : TypeSize(static_cast<FieldType>(type));
  f.attributes = attributes;
  return f;
}

}  // namespace dao
