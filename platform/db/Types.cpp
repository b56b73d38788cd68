/*
 * Maps DAO field types to the SQLite declared-type text that stores them, and back again.
 * DeclaredTypeName writes a name whose first word ParseTypeName reads back as the same type, so a
 * column's declaration carries its DAO type. ParseDeclaredType falls back on SQLite's affinity
 * rules for declarations that no name matches. TypeSize gives the byte size reported for each
 * type.
 */
#include "platform/db/Types.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/sys/Format.h"

namespace dao {
namespace {

// The number between the first parentheses, or `fallback`.
int ParenthesisedSize(const std::string& s, int fallback) {
  // Reads the digits right after the first '(' with atoi. "TEXT(50)" gives 50, while "TEXT()" and
  // "TEXT(-3)" read 0 or less and give `fallback`.
  const auto open = s.find('(');
  if (open == std::string::npos) return fallback;
  const int n = std::atoi(s.c_str() + open + 1);
  return n > 0 ? n : fallback;
}

}  // namespace

std::string DeclaredTypeName(FieldType type, int size) {
  switch (type) {
    case dbBoolean: return "BIT";
    case dbByte: return "BYTE";
    case dbInteger: return "SHORT";
    case dbLong: return "LONG";
    case dbCurrency: return "CURRENCY";
    case dbSingle: return "SINGLE";
    case dbDouble: return "DOUBLE";
    case dbDate: return "DATETIME";
    // A size of 0 or less becomes 255, so a dbText field with the default size 0 is written as
    // "TEXT(255)".
    case dbText: return "TEXT(" + std::to_string(size > 0 ? size : 255) + ")";
    case dbLongBinary: return "LONGBINARY BLOB";  // BLOB: SQLite keeps the bytes as they are
    case dbMemo: return "MEMO TEXT";  // TEXT: SQLite keeps the text as it is (MEMO alone would read "007" as 7)
  }
  // Reached only for a value outside the enumerators. It writes the same text as a default-sized
  // Text field.
  return "TEXT(255)";
}

int TypeSize(FieldType type, int textLength) {
  switch (type) {
    case dbBoolean: return 1;
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: return 4;
    case dbCurrency: return 8;
    case dbSingle: return 4;
    case dbDouble: return 8;
    case dbDate: return 8;
    // Text reports the length the caller passes. Long Binary and Memo have no fixed size and
    // report 0.
    case dbText: return textLength;
    case dbLongBinary: return 0;
    case dbMemo: return 0;
  }
  return 0;
}

std::optional<DeclaredType> ParseTypeName(std::string_view name) {
  const std::string d = sys::AsciiUpper(name);
  // The head is the text before the first '(' or blank. "VARCHAR(20)" gives "VARCHAR", and "MEMO
  // TEXT" gives "MEMO", so the trailing SQLite word that DeclaredTypeName appends never decides
  // the DAO type.
  const std::string head = d.substr(0, d.find_first_of("( "));
  auto is = [&](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return head == n; });
  };
  if (is({"BIT", "BOOLEAN", "LOGICAL", "LOGICAL1", "YESNO"})) return DeclaredType{dbBoolean, 1};
  if (is({"BYTE", "TINYINT", "INTEGER1"})) return DeclaredType{dbByte, 1};
  if (is({"SHORT", "SMALLINT", "INTEGER2"})) return DeclaredType{dbInteger, 2};
  if (is({"LONG", "INT", "INTEGER", "INTEGER4", "COUNTER", "AUTOINCREMENT"})) return DeclaredType{dbLong, 4};
  if (is({"CURRENCY", "MONEY"})) return DeclaredType{dbCurrency, 8};
  if (is({"SINGLE", "REAL", "FLOAT4", "IEEESINGLE"})) return DeclaredType{dbSingle, 4};
  if (is({"DOUBLE", "FLOAT", "FLOAT8", "IEEEDOUBLE", "NUMBER", "NUMERIC", "DECIMAL", "DEC"})) return DeclaredType{dbDouble, 8};
  if (is({"DATETIME", "DATE", "TIME", "TIMESTAMP"})) return DeclaredType{dbDate, 8};
  if (is({"TEXT", "CHAR", "VARCHAR", "CHARACTER", "STRING", "ALPHANUMERIC", "NCHAR", "NVARCHAR"})) {
    if (d.find('(') == std::string::npos && head == "TEXT") return DeclaredType{dbText, 255};
    // A missing or non-positive size gives 255, and a larger size is clamped. "CHAR(300)" and
    // "CHAR(0)" both give 255, while "VARCHAR(20)" gives 20.
    return DeclaredType{dbText, std::clamp(ParenthesisedSize(d, 255), 1, 255)};
  }
  if (is({"LONGBINARY", "BINARY", "VARBINARY", "OLEOBJECT", "GENERAL", "IMAGE", "BLOB"})) return DeclaredType{dbLongBinary, 0};
  if (is({"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT", "CLOB"})) return DeclaredType{dbMemo, 0};
  return std::nullopt;
}

DeclaredType ParseDeclaredType(std::string_view declared) {
  if (const auto known = ParseTypeName(declared)) return *known;
  const std::string d = sys::AsciiUpper(declared);
  // SQLite's affinity rules for anything else.
  if (d.find("INT") != std::string::npos) return {dbLong, 4};
  if (d.find("CHAR") != std::string::npos || d.find("CLOB") != std::string::npos ||
      d.find("TEXT") != std::string::npos)
    return {dbText, 255};
  if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos ||
      d.find("DOUB") != std::string::npos)
    return {dbDouble, 8};
  // An empty declaration gives Text. Any other unmatched name, such as "NUMBER2", gives Double.
  if (d.empty()) return {dbText, 255};
  return {dbDouble, 8};
}

}  // namespace dao
