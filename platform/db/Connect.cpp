/*
 * Parses and checks the connection texts of linked tables. ParseConnect takes the type before the
 * first ';' and the value of a DATABASE= part, and WithoutPassword rebuilds the text without its
 * PWD= parts. CheckLinkableType and CheckDatabaseFile throw dao errors for a type or a file that
 * cannot be linked. Parts are trimmed of spaces and tabs and matched without regard to case, and
 * the functions share no state.
 */
#include "platform/db/Connect.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include <strings.h>

#include "platform/db/Exception.h"

namespace dao {
namespace {

std::string Trim(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  // "  ODBC \t" gives "ODBC"; an empty or all-blank text gives an empty string.
  return std::string(s.substr(begin, s.find_last_not_of(" \t") - begin + 1));
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  // The size check keeps strncasecmp within `s`.
  return s.size() >= prefix.size() && strncasecmp(s.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

ConnectText ParseConnect(std::string_view connect) {
  ConnectText out;
  const auto semicolon = connect.find(';');
  out.type = Trim(connect.substr(0, semicolon));
  // Without a ';' the whole text is the type and no database is set.
  if (semicolon == std::string_view::npos) return out;
  std::string_view rest = connect.substr(semicolon + 1);
  while (!rest.empty()) {
    const auto end = rest.find(';');
    const std::string_view part = rest.substr(0, end);
    if (StartsWithNoCase(Trim(part), "DATABASE=")) {
      const std::string trimmed = Trim(part);
      // 9 is the length of "DATABASE="; blanks after '=' stay in the value, and a later DATABASE=
      // part replaces an earlier one.
      out.database = trimmed.substr(9);
    }
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  return out;
}

std::string WithoutPassword(std::string_view connect) {
  std::string out;
  std::string_view rest = connect;
  bool first = true;
  while (true) {
    const auto end = rest.find(';');
    const std::string_view part = rest.substr(0, end);
    if (!StartsWithNoCase(Trim(part), "PWD=")) {
      // "A;PWD=s;DATABASE=f" gives "A;DATABASE=f"; kept parts keep their spacing, and ";PWD=x"
      // gives an empty text.
      if (!first) out += ';';
      out += part;
      first = false;
    }
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  return out;
}

void CheckLinkableType(std::string_view type) {
  const std::string t = Trim(type);
  // An empty type, or one starting with "MS Access" or "Access", passes; an ODBC type gets its own
  // message.
  if (t.empty() || StartsWithNoCase(t, "MS Access") || StartsWithNoCase(t, "Access")) return;
  if (strcasecmp(t.c_str(), "ODBC") == 0)
    throw Exception(kErrNoInstallableIsam,
                    "ODBC connections cannot be used: only database files of this program can be linked.");
  throw Exception(kErrNoInstallableIsam, "Tables of type '" + t +
                                             "' cannot be linked: only database files of this program can be "
                                             "linked.");
}

void CheckDatabaseFile(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) throw Error(kErrFileNotFound, path);
  if (S_ISDIR(st.st_mode)) throw Error(kErrInvalidPath, path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(kErrNoPermission, path);
  char header[20] = {};
  // Reads at most 20 bytes; an empty or shorter file fails both header checks and ends as an
  // unrecognized format.
  in.read(header, sizeof header);
  const std::streamsize read = in.gcount();
  // Comparing 16 bytes takes in the literal's terminating NUL too.
  if (read >= 16 && std::memcmp(header, "SQLite format 3", 16) == 0) return;
  // Access files (.mdb, .accdb) name their engine after 4 bytes of version.
  if (read == sizeof header &&
      (std::memcmp(header + 4, "Standard Jet DB", 15) == 0 || std::memcmp(header + 4, "Standard ACE DB", 15) == 0))
    throw Exception(kErrUnrecognizedFormat, "'" + path + "' is a Microsoft Access database. " + kAccessAdvice);
  throw Error(kErrUnrecognizedFormat, path);
}

}  // namespace dao
