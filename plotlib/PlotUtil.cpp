/*
 * Shared helpers: archiving int fields, clamped truncation of doubles, splitting text into lines
 * and UTF-8 characters, and a message-insert formatter. The formatter makes two passes over the
 * format. The first collects each numbered insert's conversion, and the va_list is then drained
 * once, in argument order, into typed values. The second pass writes the text and looks each
 * insert up by number, so inserts may come in any order or repeat.
 */
#include "plotlib/PlotUtil.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/serial/Archive.h"
#include "platform/sys/Format.h"

// Fields are written or read in the order of the list, so a load must pass the same fields in the
// same order as the store that wrote them. Each is narrowed to int32 on the way out.
void SerializeInts(serial::Archive& ar, std::initializer_list<int*> fields) {
  for (int* field : fields) {
    if (ar.IsStoring()) {
      ar << static_cast<std::int32_t>(*field);
    } else {
      std::int32_t v = 0;
      ar >> v;
      *field = v;
    }
  }
}

// For example, 3.9 gives 3, -3.9 gives -3 and 1e12 gives INT_MAX.
int TruncToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (true) {
    // Each pass takes the text up to the next line feed. The last piece runs to the end, so
    // "a\r\nb\n" gives "a", "b" and a final empty line, and an empty text gives one empty line.
    const std::size_t lf = text.find('\n', from);
    std::string_view line = text.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    from = lf + 1;
  }
  return lines;
}

// A byte starts a character unless its top two bits are 10, which marks a UTF-8 continuation byte.
// So "aé" (three bytes) gives offsets 0 and 1.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

namespace {

// One insert of a message format: the argument it names and its printf
// conversion without the leading %.
struct Insert {
  int number = 0;
  std::string spec = "s";
};

enum class ArgKind { Int, Long, LongLong, Double, Pointer, String };

// The kind of argument a printf conversion reads.
ArgKind KindOf(const std::string& spec) {
  // The last character of the spec is the conversion. Floating and string conversions win before
  // any length prefix is looked at, so "lf" reads a double. Otherwise "ll" or "I64" means long
  // long, a remaining 'l' or 'z' means long, and anything else (d, x, c, ...) means int.
  const char conversion = spec.empty() ? 's' : spec.back();
  switch (conversion) {
    case 's': return ArgKind::String;
    case 'p': return ArgKind::Pointer;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': return ArgKind::Double;
    default: break;
  }
  if (spec.find("ll") != std::string::npos || spec.find("I64") != std::string::npos) return ArgKind::LongLong;
  if (spec.find('l') != std::string::npos || spec.find('z') != std::string::npos) return ArgKind::Long;
  return ArgKind::Int;
}

struct Arg {
  ArgKind kind = ArgKind::Long;
  long long integer = 0;
  double real = 0;
  const void* pointer = nullptr;
};

// Parses "%12!spec!" at text[i] == '%'; returns the insert and moves i
// past it, or returns number 0 when there is no insert there.
Insert ParseInsert(const char* text, std::size_t& i) {
  Insert insert;
  std::size_t j = i + 1;
  int digits = 0;
  // At most two digits are taken, so "%123" is insert 12 followed by a literal '3'.
  while (digits < 2 && text[j] >= '0' && text[j] <= '9') {
    insert.number = insert.number * 10 + (text[j] - '0');
    ++j, ++digits;
  }
  // A leading '0' leaves number 0, and i is left unmoved so that the caller decides how far to
  // skip.
  if (insert.number == 0) return {};
  if (text[j] == '!') {
    const char* close = std::strchr(text + j + 1, '!');
    // Without a closing '!' the spec stays "s" and j stays on the '!', so the '!' is copied as
    // text.
    if (close) {
      insert.spec.assign(text + j + 1, close);
      j = static_cast<std::size_t>(close - text) + 1;
    }
  }
  i = j;
  return insert;
}

std::string FormatArg(const std::string& spec, const Arg& arg) {
  // The argument has already been consumed by the reading pass, but with a '*' it is not written.
  // The insert's text is put out unchanged instead.
  if (spec.find('*') != std::string::npos) return "%" + spec;
  const std::string format = "%" + spec;
  switch (arg.kind) {
    case ArgKind::Int: return sys::strprintf(format.c_str(), static_cast<int>(arg.integer));
    case ArgKind::Long: return sys::strprintf(format.c_str(), static_cast<long>(arg.integer));
    case ArgKind::LongLong: return sys::strprintf(format.c_str(), arg.integer);
    case ArgKind::Double: return sys::strprintf(format.c_str(), arg.real);
    case ArgKind::Pointer: return sys::strprintf(format.c_str(), arg.pointer);
    case ArgKind::String:
      return sys::strprintf(format.c_str(), arg.pointer ? static_cast<const char*>(arg.pointer) : "");
  }
  return {};
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

std::string FormatMessageV(const char* format, std::va_list args) {
  if (!format) return {};
  // First pass: the conversion of each argument that an insert names.
  std::map<int, std::string> specs;
  int last = 0;
  for (std::size_t i = 0; format[i];) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    const Insert insert = ParseInsert(format, i);
    if (insert.number == 0) {
      // Skipping the pair keeps "%%1" from being read as insert 1. A lone '%' at the very end
      // skips only itself.
      i += format[i + 1] ? 2 : 1;
      continue;
    }
    // emplace keeps the first spec seen for a number, so when one argument is inserted twice, only
    // its first insert's conversion decides how it is read.
    specs.emplace(insert.number, insert.spec);
    last = std::max(last, insert.number);
  }
  // The arguments in order, each read as its conversion asks.
  std::vector<Arg> values(static_cast<std::size_t>(last) + 1);
  // A va_list can only be read forward, so each argument from 1 to the highest number is read
  // exactly once, in order. With "%2!d! of %1" and the arguments ("abc", 5), argument 1 is read as
  // a string pointer and 2 as an int, and the output is "5 of abc".
  for (int n = 1; n <= last; ++n) {
    Arg& arg = values[static_cast<std::size_t>(n)];
    const auto found = specs.find(n);
    arg.kind = found == specs.end() ? ArgKind::Long : KindOf(found->second);
    switch (arg.kind) {
      case ArgKind::Int: arg.integer = va_arg(args, int); break;
      case ArgKind::Long: arg.integer = va_arg(args, long); break;
      case ArgKind::LongLong: arg.integer = va_arg(args, long long); break;
      case ArgKind::Double: arg.real = va_arg(args, double); break;
      case ArgKind::Pointer: case ArgKind::String: arg.pointer = va_arg(args, const void*); break;
    }
  }
  // Second pass: the text.
  std::string out;
  for (std::size_t i = 0; format[i];) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    const char next = format[i + 1];
    if (next >= '1' && next <= '9') {
      const Insert insert = ParseInsert(format, i);
      out += FormatArg(insert.spec, values[static_cast<std::size_t>(insert.number)]);
      continue;
    }
    // "%0" stops the output here, and nothing after it is written.
    if (next == '0') break;
    if (next == '\0') {
      ++i;
      continue;
    }
    switch (next) {
      case 'n': out += "\r\n"; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      // Any other character after '%' is written as itself: "%%" gives '%', and "% " gives a
      // space.
      default: out += next; break;
    }
    i += 2;
  }
  return out;
}

#pragma GCC diagnostic pop

std::string FormatMessage(const char* format, ...) {
  std::va_list args;
  // va_end must run on every path after va_start; the result is kept in a local so that it runs
  // before returning.
  va_start(args, format);
  std::string text = FormatMessageV(format, args);
  va_end(args);
  return text;
}
