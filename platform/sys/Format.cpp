/*
 * Formats printf-style text by trying a 256-byte stack buffer first and, when vsnprintf reports a
 * longer result, formatting again into a heap buffer of exactly that length plus the terminator; a
 * formatting error yields an empty string.
 */
#include "platform/sys/Format.h"

#include <cstdio>
#include <vector>

namespace sys {

std::string vstrprintf(const char* format, std::va_list args) {
  char small[256];
  std::va_list copy;
  // The first pass consumes a copy, so `args` stays unread for the second pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, n);
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), format, args);
  return std::string(big.data(), n);
}

std::string strprintf(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string s = vstrprintf(format, args);
  va_end(args);
  return s;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace sys
