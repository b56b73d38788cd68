#pragma once
// DAO field types and their declared-type names in SQLite.  Every column
// keeps its DAO type through its declared type, so field information reads
// back as DAO would give it.

#include <optional>
#include <string>
#include <string_view>

namespace dao {

enum FieldType : int {
  dbBoolean = 1,     // BIT
  dbByte = 2,        // BYTE
  dbInteger = 3,     // SHORT
  dbLong = 4,        // LONG
  dbCurrency = 5,    // CURRENCY
  dbSingle = 6,      // SINGLE
  dbDouble = 7,      // DOUBLE
  dbDate = 8,        // DATETIME
  dbText = 10,       // TEXT(n)
  dbLongBinary = 11, // LONGBINARY
  dbMemo = 12,       // MEMO
};

// Field attributes.
enum FieldAttribute : long {
  dbFixedField = 0x1,
  dbVariableField = 0x2,
  dbAutoIncrField = 0x10,
  dbUpdatableField = 0x20,
  dbSystemField = 0x2000,
  dbSystemObject = static_cast<long>(0x80000002u),
  dbAttachedTable = 0x40000000,
};

struct DeclaredType {
  FieldType type = dbText;
  int size = 255;  // bytes; the text length for dbText
};

// "TEXT(50)", "LONG", ...: the declared type that stands for a DAO type.
std::string DeclaredTypeName(FieldType type, int size = 0);
// The DAO type of a declared type.  Reads the layer's own names and the
// Jet and SQL spellings (CHAR(n), VARCHAR(n), INT, INTEGER, SMALLINT,
// FLOAT, REAL, DATE, ...); an unknown or empty declaration gives dbText
// for text affinity, dbDouble for REAL affinity, dbLong for INTEGER.
DeclaredType ParseDeclaredType(std::string_view declared);
// The DAO type of a type name that ParseDeclaredType reads by name, with
// its size ("TEXT(50)", "SHORT", "VARCHAR(20)"); nullopt for any other
// name.  Jet DDL accepts exactly these.
std::optional<DeclaredType> ParseTypeName(std::string_view name);
// The byte size DAO reports for a type (text: its length).
int TypeSize(FieldType type, int textLength = 255);

}  // namespace dao
