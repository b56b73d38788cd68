/*
 * Quotes values and names for composed SQL, compares names without regard to case, and maps
 * per-table index names to the single SQLite name that carries its table.
 */
#include "platform/db/Quote.h"

#include <strings.h>

#include "platform/db/Exception.h"

namespace dao {
namespace {

std::string Doubled(std::string_view text, char quote) {
  std::string out;
  // Example: with '"', a"b gives "a""b". The reserve counts only the two outer quotes.
  out.reserve(text.size() + 2);
  out += quote;
  for (const char c : text) {
    if (c == quote) out += quote;
    out += c;
  }
  out += quote;
  return out;
}

}  // namespace

std::string QuoteValue(std::string_view text) { return Doubled(text, '\''); }

std::string BracketName(std::string_view name) {
  bool valid = !name.empty();
  for (const unsigned char c : name)
    if (c == ']' || c < 0x20) valid = false;
  if (!valid) throw Error(kErrInvalidName, name);
  std::string out;
  out.reserve(name.size() + 2);
  out += '[';
  out += name;
  out += ']';
  return out;
}

std::string QuoteIdentifier(std::string_view name) { return Doubled(name, '"'); }

bool SameName(std::string_view a, std::string_view b) {
  // Sizes are compared first, so strncasecmp compares strings of equal length.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string StoredIndexName(std::string_view table, std::string_view index) {
  return std::string(table) + "." + std::string(index);
}

std::string IndexNameFromStored(std::string_view table, std::string_view stored) {
  // Example: table T and stored t.PrimIndex give PrimIndex; a name without the table's prefix
  // comes back unchanged.
  if (stored.size() > table.size() && stored[table.size()] == '.' &&
      strncasecmp(stored.data(), table.data(), table.size()) == 0)
    return std::string(stored.substr(table.size() + 1));
  return std::string(stored);
}

}  // namespace dao
