#pragma once
// Connection texts of linked tables and databases: "<type>;DATABASE=<path>"
// with optional further "KEY=value" parts.  Only files of this layer can
// be linked: the type must be empty (or name the native format).  A
// password ("PWD=...") is never kept, shown or logged.

#include <string>
#include <string_view>

namespace dao {

struct ConnectText {
  std::string type;      // the text before the first ';'
  std::string database;  // the DATABASE= part
};

ConnectText ParseConnect(std::string_view connect);
// The text without its PWD= part.
std::string WithoutPassword(std::string_view connect);
// Throws 3170 with a clear text for a connection type that cannot be
// linked here (ODBC, foreign file formats).
void CheckLinkableType(std::string_view type);
// Throws 3024 when no file is at `path`, 3044 for a folder, 3343 when it
// is not a database file of this layer (it is only read); the text of an
// Access database file says that it must be converted first.
inline constexpr const char* kAccessAdvice =
    "This program reads SQLite databases only: convert the file to an SQLite database first.";
void CheckDatabaseFile(const std::string& path);

}  // namespace dao
