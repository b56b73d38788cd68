#pragma once
// printf-style formatting into std::string: the one formatter for the
// system's format strings ("%0.20g", "%lg", "%-10s", ...).  g++ 12 has no
// std::format, and the system's texts are printf formats as designed.

#include <cstdarg>
#include <string>
#include <string_view>

namespace sys {

// Returns the formatted text; arguments follow the C printf rules.
std::string strprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vstrprintf(const char* format, std::va_list args);

// The text with its ASCII letters in upper or lower case; other bytes
// (UTF-8 sequences among them) stay as they are.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

}  // namespace sys
