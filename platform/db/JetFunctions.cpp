/*
 * Carries out Jet's built-in functions and operators as SQLite functions. Each function receives
 * sqlite3_value arguments, turns them into text, numbers or date numbers with the helpers at the
 * top, and sets either a result or an error in Jet's wording on the sqlite3_context; ReadNumber
 * and ReadDate set the error themselves, so a caller returns at once on false. Most functions
 * return Null when any argument is Null. The kFunctions table gives each Jet name its argument
 * counts and result rule for FindFunction, and RegisterJetFunctions registers those rows and the
 * jet_ helpers on a connection, one SQLite function per argument count. First, Last and the
 * variance aggregates keep their state in SQLite's aggregate context.
 */
#include "platform/db/JetFunctions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <QString>
#include <sqlite3.h>

#include "platform/db/JetDate.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFormat.h"
#include "platform/db/JetLike.h"
#include "platform/db/Variant.h"

namespace dao::jet {
namespace {

using Args = sqlite3_value**;

// ---- values ----

bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// Jet's Null propagation: the functions that call this return Null when any argument is Null.
bool AnyNull(int argc, Args argv) {
  for (int i = 0; i < argc; ++i)
    if (IsNull(argv[i])) return true;
  return false;
}

// Integers as decimal digits, floats as CStr writes them, Null as empty text; texts and blobs as
// their bytes, with the length read after sqlite3_value_text so it counts the UTF-8 form.
std::string Text(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return NumberText(sqlite3_value_double(v));
    case SQLITE_NULL: return {};
    default: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return p ? std::string(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
    }
  }
}

// A text that is a number, blanks around it allowed.
std::optional<double> NumericText(const std::string& s) {
  // Leading and trailing blanks and tabs are allowed, nothing else: ' 12 ' gives 12, while '12abc'
  // and '' give nullopt. A value strtod reports as out of range, or an infinite or NaN one, gives
  // nullopt.
  const char* begin = s.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  if (!*begin) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return std::nullopt;
  return v;
}

// The number of a value; a text must read as a number.  nullopt for a
// text that is no number.
std::optional<double> Number(sqlite3_value* v) {
  // Blobs are no numbers and give nullopt, which the Read helpers turn into a type mismatch.
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT: return NumericText(Text(v));
    default: return std::nullopt;
  }
}

// The date number of a value: a number, or a date text.
std::optional<double> DateValueOf(sqlite3_value* v) {
  // A text is tried as a date text before it is tried as a number, so '3/15/2001' is a date and
  // '36965' the date number 36965.
  if (sqlite3_value_type(v) == SQLITE_TEXT) {
    const std::string s = Text(v);
    if (const auto d = ParseDateText(s)) return d;
    return NumericText(s);
  }
  return Number(v);
}

// Jet rounds to whole numbers half to even (CLng(2.5) is 2).
double RoundHalfEven(double x) {
  // FE_TONEAREST rounds ties to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The caller's
  // rounding mode is restored afterwards.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(x);
  std::fesetround(saved);
  return r;
}

// Length -1 lets SQLite read up to the terminating zero; SQLite keeps its own copy of the message.
void Error(sqlite3_context* ctx, const std::string& text) { sqlite3_result_error(ctx, text.c_str(), -1); }

void TypeMismatch(sqlite3_context* ctx, const char* function) {
  Error(ctx, std::string("Data type mismatch in ") + function + ".");
}
void InvalidCall(sqlite3_context* ctx, const char* function) {
  Error(ctx, std::string("Invalid procedure call or argument in ") + function + ".");
}

// SQLITE_TRANSIENT makes SQLite copy the text, since s may be destroyed as soon as this returns.
void ResultText(sqlite3_context* ctx, const std::string& s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A date number outside years 100 to 9999 is refused as an invalid call instead of being returned.
void ResultDate(sqlite3_context* ctx, double date, const char* function) {
  if (!SplitOleDate(date)) return InvalidCall(ctx, function);
  sqlite3_result_double(ctx, date);
}

// Every function has SQLite's scalar signature; the attributes allow bodies that ignore argc or
// argv.
#define JET_FUNCTION(name) void name(sqlite3_context* ctx, [[maybe_unused]] int argc, [[maybe_unused]] Args argv)

// Reads a numeric argument; false, with the call's error set, when it is
// no number.
bool ReadNumber(sqlite3_context* ctx, sqlite3_value* v, const char* function, double& out) {
  // out is 0 after a failure; the error is already set, so the caller must return without setting
  // another result.
  const auto n = Number(v);
  if (!n) TypeMismatch(ctx, function);
  out = n.value_or(0.0);
  return n.has_value();
}

// Reads a date argument (a date number or a date text) the same way.
bool ReadDate(sqlite3_context* ctx, sqlite3_value* v, const char* function, double& out) {
  // Date texts such as '3/15/2001' and numbers are both accepted; failure is handled as in
  // ReadNumber.
  const auto d = DateValueOf(v);
  if (!d) TypeMismatch(ctx, function);
  out = d.value_or(0.0);
  return d.has_value();
}

// ---- mathematics ----

double Atan(double x) { return std::atan(x); }
// Plain wrappers give MathFunction a single function to take as a template argument; the
// overloaded standard math functions cannot be named there without choosing an overload.
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }

// An infinite or NaN result is refused as an invalid call.
template <double (*F)(double)>
JET_FUNCTION(MathFunction) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double x;
  if (!ReadNumber(ctx, argv[0], "a mathematical function", x)) return;
  const double r = F(x);
  if (!std::isfinite(r)) return InvalidCall(ctx, "a mathematical function");
  sqlite3_result_double(ctx, r);
}

// Negative arguments are invalid calls; Sqr(0) gives 0.
JET_FUNCTION(Sqr) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double x;
  if (!ReadNumber(ctx, argv[0], "Sqr", x)) return;
  if (x < 0) return InvalidCall(ctx, "Sqr");
  sqlite3_result_double(ctx, std::sqrt(x));
}

// The natural logarithm; zero and negative arguments are invalid calls.
JET_FUNCTION(Log) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double x;
  if (!ReadNumber(ctx, argv[0], "Log", x)) return;
  if (x <= 0) return InvalidCall(ctx, "Log");
  sqlite3_result_double(ctx, std::log(x));
}

// Arguments above about 709.78 overflow a double and give the overflow error.
JET_FUNCTION(Exp) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double x;
  if (!ReadNumber(ctx, argv[0], "Exp", x)) return;
  const double r = std::exp(x);
  if (!std::isfinite(r)) return Error(ctx, "Overflow in Exp.");
  sqlite3_result_double(ctx, r);
}

// Abs, Int, Fix and Sgn keep whole numbers whole.
template <int Kind>
JET_FUNCTION(WholeFunction) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  // Kind 0 is Abs, 1 Int, 2 Fix and 3 Sgn, as the table pairs them. An integer argument stays an
  // integer: Int and Fix return it unchanged.
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
    const sqlite3_int64 i = sqlite3_value_int64(argv[0]);
    if (Kind == 0) return sqlite3_result_int64(ctx, i < 0 ? -i : i);
    if (Kind == 3) return sqlite3_result_int(ctx, (i > 0) - (i < 0));
    return sqlite3_result_int64(ctx, i);
  }
  double x;
  if (!ReadNumber(ctx, argv[0], "a numeric function", x)) return;
  // Int rounds down and Fix toward zero: Int(-2.5) is -3, Fix(-2.5) is -2. A numeric text reaches
  // this switch and gives a double.
  switch (Kind) {
    case 0: return sqlite3_result_double(ctx, std::fabs(x));
    case 1: return sqlite3_result_double(ctx, std::floor(x));
    case 2: return sqlite3_result_double(ctx, std::trunc(x));
    default: return sqlite3_result_int(ctx, (x > 0) - (x < 0));
  }
}

// places is itself rounded half to even and must come out 0 to 15. The scaled value is rounded
// half to even: Round(2.5) is 2, and Round(1.25, 1) scales to 12.5, rounds to 12 and gives 1.2.
JET_FUNCTION(Round) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double x;
  if (!ReadNumber(ctx, argv[0], "Round", x)) return;
  double places = 0;
  if (argc > 1) {
    double p;
    if (!ReadNumber(ctx, argv[1], "Round", p)) return;
    places = RoundHalfEven(p);
  }
  if (places < 0 || places > 15) return InvalidCall(ctx, "Round");
  const double scale = std::pow(10.0, places);
  sqlite3_result_double(ctx, RoundHalfEven(x * scale) / scale);
}

// ---- logic ----

JET_FUNCTION(IIf) {
  // A Null condition counts as false and selects the third argument; a text condition must read as
  // a number. The chosen argument is returned with its own type and value.
  bool condition = false;
  if (!IsNull(argv[0])) {
    const auto c = Number(argv[0]);
    if (!c) return TypeMismatch(ctx, "IIf");
    condition = *c != 0;
  }
  sqlite3_result_value(ctx, argv[condition ? 1 : 2]);
}

// The first argument when it is not Null, else the second, else an empty text when there is no
// second.
JET_FUNCTION(Nz) {
  if (!IsNull(argv[0])) return sqlite3_result_value(ctx, argv[0]);
  if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
  sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// Jet's True is -1.
JET_FUNCTION(IsNullFunction) { sqlite3_result_int(ctx, IsNull(argv[0]) ? -1 : 0); }

// ---- conversions ----

// Val reads the number at the start of a text; blanks, tabs and line
// feeds anywhere are skipped; "&H" and "&O" read hexadecimal and octal.
double ValOf(const std::string& s) {
  // Blanks, tabs and line breaks are removed everywhere first, so '1 2 3' reads 123.
  std::string t;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
  // '&H' and '&O' read at most 16 digits, octal stopping at the first digit above 7; each digit is
  // converted in base 16, which gives 0 to 7 their octal value too. Up to four hex digits wrap
  // like an Integer and up to eight like a Long: '&HFFFF' gives -1, '&H8000' -32768, '&HFFFFFFFF'
  // -1.
  if (t.size() > 1 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o')) {
    const int base = (t[1] == 'H' || t[1] == 'h') ? 16 : 8;
    size_t n = 2;
    long long v = 0;
    while (n < t.size() && std::isxdigit(static_cast<unsigned char>(t[n])) && (base == 16 || (t[n] >= '0' && t[n] <= '7')) && n < 18) {
      v = v * base + std::stoi(std::string(1, t[n]), nullptr, 16);
      ++n;
    }
    // Four hex digits are an Integer, eight a Long.
    if (n - 2 <= 4 && v > 0x7FFF) v -= 0x10000;
    else if (n - 2 <= 8 && v > 0x7FFFFFFF) v -= 0x100000000LL;
    return static_cast<double>(v);
  }
  // Otherwise the longest prefix of sign, digits, point and digits is read; 'abc' leaves an empty
  // prefix, which strtod reads as 0.
  size_t n = 0;
  if (n < t.size() && (t[n] == '+' || t[n] == '-')) ++n;
  while (n < t.size() && std::isdigit(static_cast<unsigned char>(t[n]))) ++n;
  if (n < t.size() && t[n] == '.') {
    ++n;
    while (n < t.size() && std::isdigit(static_cast<unsigned char>(t[n]))) ++n;
  }
  // An exponent with 'e', 'E', 'd' or 'D' counts only when digits follow, and 'D' is rewritten to
  // 'e' for strtod: '1.5D3' gives 1500, '12e' gives 12.
  if (n < t.size() && (t[n] == 'e' || t[n] == 'E' || t[n] == 'd' || t[n] == 'D')) {
    size_t k = n + 1;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    if (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) {
      t[n] = 'e';
      while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k;
      n = k;
    }
  }
  const double v = std::strtod(t.substr(0, n).c_str(), nullptr);
  // A prefix too large for a double, such as '1e999', gives 0.
  return std::isfinite(v) ? v : 0.0;
}

// Always returns a double, for numbers as well as texts.
JET_FUNCTION(Val) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  sqlite3_result_double(ctx, ValOf(Text(argv[0])));
}

JET_FUNCTION(Str) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  // Integers are written directly, with the leading blank for values that are not negative: 5
  // gives ' 5'.
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
    const sqlite3_int64 i = sqlite3_value_int64(argv[0]);
    return ResultText(ctx, (i >= 0 ? " " : "") + std::to_string(i));
  }
  double x;
  if (!ReadNumber(ctx, argv[0], "Str", x)) return;
  ResultText(ctx, StrText(x));
}

// By Text's rules: floats as NumberText writes them, integers in digits, texts unchanged.
JET_FUNCTION(CStr) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  ResultText(ctx, Text(argv[0]));
}

JET_FUNCTION(CDbl) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double x;
  if (!ReadNumber(ctx, argv[0], "CDbl", x)) return;
  sqlite3_result_double(ctx, x);
}

JET_FUNCTION(CSng) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double x;
  if (!ReadNumber(ctx, argv[0], "CSng", x)) return;
  // Values beyond the largest float overflow; others are rounded to single precision and returned
  // as a double, so CSng(0.1) gives 0.100000001490116...
  if (std::fabs(x) > 3.402823466e38) return Error(ctx, "Overflow in CSng.");
  sqlite3_result_double(ctx, static_cast<double>(static_cast<float>(x)));
}

// Min and Max are the target type's range, as the table gives them for CLng and CInt.
template <long long Min, long long Max>
JET_FUNCTION(WholeConversion) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double x;
  if (!ReadNumber(ctx, argv[0], "a conversion to a whole number", x)) return;
  // Rounds half to even before the range test: CInt(2.5) is 2, and CInt(32767.5) rounds to 32768
  // and overflows.
  const double r = RoundHalfEven(x);
  if (r < static_cast<double>(Min) || r > static_cast<double>(Max)) return Error(ctx, "Overflow in a conversion to a whole number.");
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
}

// Accepts a date number or a date text; the result must fall in years 100 to 9999.
JET_FUNCTION(CDate) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double d;
  if (!ReadDate(ctx, argv[0], "CDate", d)) return;
  ResultDate(ctx, d, "CDate");
}

// ---- text ----

JET_FUNCTION(Format) {
  // A missing or Null format is the empty format.
  const std::string format = argc > 1 && !IsNull(argv[1]) ? Text(argv[1]) : "";
  std::string nullText;
  if (IsNull(argv[0])) {
    // A Null value uses the fourth section when the format has one, and stays Null otherwise.
    if (NullSectionText(format, nullText)) return ResultText(ctx, nullText);
    return sqlite3_result_null(ctx);
  }
  const int type = sqlite3_value_type(argv[0]);
  // Numbers go to the date writer or the number writer by the kind of format.
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
    const double x = sqlite3_value_double(argv[0]);
    return ResultText(ctx, IsDateFormat(format) ? FormatDate(x, format) : FormatNumber(x, format));
  }
  const std::string s = Text(argv[0]);
  // For texts, an empty format gives the text back, and '>' and '<' change its case by Qt's
  // Unicode rules.
  if (format.empty()) return ResultText(ctx, s);
  if (format == ">" || format == "<") {
    const QString q = QString::fromUtf8(s.c_str());
    const QByteArray b = (format == ">" ? q.toUpper() : q.toLower()).toUtf8();
    return ResultText(ctx, std::string(b.constData(), static_cast<size_t>(b.size())));
  }
  // With a date format a text is read as a date text first; otherwise a text holding a number is
  // formatted as that number; any other text is returned unchanged.
  if (IsDateFormat(format)) {
    if (const auto d = ParseDateText(s)) return ResultText(ctx, FormatDate(*d, format));
  }
  if (const auto x = NumericText(s)) return ResultText(ctx, IsDateFormat(format) ? FormatDate(*x, format) : FormatNumber(*x, format));
  ResultText(ctx, s);
}

JET_FUNCTION(FormatAsDate) {
  // jet_formatdate reads its value as a date, from a date number or a date text, and writes it as
  // a date when the format is empty or a date format, as a number with any other format.
  const std::string format = argc > 1 && !IsNull(argv[1]) ? Text(argv[1]) : "";
  std::string nullText;
  if (IsNull(argv[0])) {
    if (NullSectionText(format, nullText)) return ResultText(ctx, nullText);
    return sqlite3_result_null(ctx);
  }
  double d;
  if (!ReadDate(ctx, argv[0], "Format", d)) return;
  ResultText(ctx, format.empty() || IsDateFormat(format) ? FormatDate(d, format) : FormatNumber(d, format));
}

// jet_store(value, type, size): the value as a column of DAO type `type`
// (Text: of `size` characters) keeps it.  A value that the column cannot
// hold fails with the error a recordset gives for it (ToFieldType).
JET_FUNCTION(Store) {
  Variant value;
  // A Null value gives Null at once without reaching ToFieldType; each other SQLite type becomes
  // the matching Variant, texts through Text.
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: value = Variant(static_cast<long>(sqlite3_value_int64(argv[0]))); break;
    case SQLITE_FLOAT: value = Variant(sqlite3_value_double(argv[0])); break;
    case SQLITE_BLOB: {
      const auto* data = static_cast<const std::uint8_t*>(sqlite3_value_blob(argv[0]));
      value = Variant::MakeBinary({data, static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))});
      break;
    }
    default: value = Variant(Text(argv[0])); break;
  }
  Variant stored;
  try {
    // The type and size arguments are read as integers; ToFieldType's exception becomes an SQL
    // error with its text, so the statement fails with the recordset's message.
    stored = ToFieldType(value, static_cast<FieldType>(sqlite3_value_int(argv[1])), sqlite3_value_int(argv[2]));
  } catch (const Exception& e) {
    return Error(ctx, e.text());
  }
  // Boolean, Byte, Integer and Long come back as integers, strings as text, binary as a blob, and
  // every other type as a double from GetNumber.
  switch (stored.GetType()) {
    case Variant::vtNull: return sqlite3_result_null(ctx);
    case Variant::vtBoolean: case Variant::vtByte: case Variant::vtInteger: case Variant::vtLong:
      return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(stored.GetNumber()));
    case Variant::vtString: return ResultText(ctx, stored.GetString());
    case Variant::vtBinary: {
      const auto bytes = stored.GetBytes();
      const void* data = bytes.empty() ? static_cast<const void*>("") : bytes.data();  // null would store Null
      return sqlite3_result_blob(ctx, data, static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    default: return sqlite3_result_double(ctx, stored.GetNumber());
  }
}

// jet_date(value, table, column): a value of a date column as a date:
// a number as it is, an ISO 8601 date text (as other programs write
// dates) or a text that holds a number as that date number; any other
// text fails with the conversion error, naming the table and the column.
JET_FUNCTION(DateColumn) {
  // Numbers, Null and blobs pass through unchanged; only text is converted.
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
  const std::string text = Text(argv[0]);
  // ISO dates are tried before numbers: '2001-03-15' becomes a date number, '36965' the number
  // 36965.
  if (const auto date = ParseIsoDateText(text)) return sqlite3_result_double(ctx, *date);
  if (const auto number = NumericText(text)) return sqlite3_result_double(ctx, *number);
  // argv[1] is the table and argv[2] the column, both named in the message after the conversion
  // error's text.
  Error(ctx, ErrorText(kErrConversion) + "\nThe column '" + Text(argv[2]) + "' of '" + Text(argv[1]) + "' holds '" +
                 text + "', which is no date: write dates as yyyy-mm-dd, with or without a time (yyyy-mm-dd hh:mm:ss).");
}

JET_FUNCTION(DateText) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  // A text passes through unchanged; a number becomes the general date text, which is empty
  // outside the valid years.
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
  double d;
  if (!ReadNumber(ctx, argv[0], "a date", d)) return;
  ResultText(ctx, GeneralDateText(d));
}

// Left(s, n), Right(s, n): n characters from one end.
template <bool FromLeft>
JET_FUNCTION(Side) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double n;
  if (!ReadNumber(ctx, argv[1], FromLeft ? "Left" : "Right", n)) return;
  // Negative counts are invalid. Counts are in code points, not bytes; n is capped at 1e9, rounded
  // half to even and cut to the length: Left('abc', 5) gives 'abc', Right('abcdef', 2) gives 'ef'.
  if (n < 0) return InvalidCall(ctx, FromLeft ? "Left" : "Right");
  const std::u32string s = Utf32(Text(argv[0]));
  const size_t count = std::min(s.size(), static_cast<size_t>(RoundHalfEven(std::min(n, 1e9))));
  ResultText(ctx, Utf8(FromLeft ? s.substr(0, count) : s.substr(s.size() - count)));
}

JET_FUNCTION(Mid) {
  // Null in any argument that is given makes the result Null.
  if (IsNull(argv[0]) || IsNull(argv[1]) || (argc > 2 && IsNull(argv[2]))) return sqlite3_result_null(ctx);
  double start;
  if (!ReadNumber(ctx, argv[1], "Mid", start)) return;
  double length = 1e9;
  if (argc > 2 && !ReadNumber(ctx, argv[2], "Mid", length)) return;
  const double first = RoundHalfEven(start);
  // start is rounded half to even and must be at least 1; length is tested before rounding, so any
  // negative length is invalid.
  if (first < 1 || length < 0) return InvalidCall(ctx, "Mid");
  const std::u32string s = Utf32(Text(argv[0]));
  // A start past the end gives an empty text. Mid('abcdef', 2, 3) gives 'bcd'; without a length
  // the rest is taken, up to 1e9 code points.
  if (first > static_cast<double>(s.size())) return ResultText(ctx, "");
  const size_t from = static_cast<size_t>(first) - 1;
  ResultText(ctx, Utf8(s.substr(from, static_cast<size_t>(RoundHalfEven(std::min(length, 1e9))))));
}

JET_FUNCTION(Len) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  // Counts code points: a text of one accented letter stored in two bytes has length 1.
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(Utf32(Text(argv[0])).size()));
}

// InStr([start,] text, sought[, compare]): 0 binary, otherwise text
// comparison, which ignores case and is the default.
JET_FUNCTION(InStr) {
  // With three or four arguments the first is the start position, and the two texts move one place
  // right.
  const bool withStart = argc >= 3;
  const int textArg = withStart ? 1 : 0;
  if (IsNull(argv[textArg]) || IsNull(argv[textArg + 1]) || (withStart && IsNull(argv[0]))) return sqlite3_result_null(ctx);
  double start = 1;
  if (withStart && !ReadNumber(ctx, argv[0], "InStr", start)) return;
  start = RoundHalfEven(start);
  double compare = 1;
  // A Null compare argument keeps text comparison; only a compare of exactly 0 is binary.
  if (argc == 4 && !IsNull(argv[3]) && !ReadNumber(ctx, argv[3], "InStr", compare)) return;
  const bool binary = compare == 0;
  if (start < 1) return InvalidCall(ctx, "InStr");
  std::u32string text = Utf32(Text(argv[textArg]));
  std::u32string sought = Utf32(Text(argv[textArg + 1]));
  // Text comparison folds the case of both texts before searching: InStr('Hello', 'L') gives 3.
  if (!binary) {
    text = CaseFolded(text);
    sought = CaseFolded(sought);
  }
  // A start more than one past the end gives 0. An empty sought text is found at the start
  // position itself, so InStr('abc', '') gives 1.
  if (start > static_cast<double>(text.size()) + 1) return sqlite3_result_int(ctx, 0);
  const size_t at = text.find(sought, static_cast<size_t>(start) - 1);
  sqlite3_result_int64(ctx, at == std::u32string::npos ? 0 : static_cast<sqlite3_int64>(at) + 1);
}

template <bool Upper>
JET_FUNCTION(ChangeCase) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::string s = Text(argv[0]);
  // The explicit length keeps every byte, zero bytes included; Qt applies Unicode case rules
  // beyond ASCII.
  const QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  const QByteArray b = (Upper ? q.toUpper() : q.toLower()).toUtf8();
  ResultText(ctx, std::string(b.constData(), static_cast<size_t>(b.size())));
}

// Trim, LTrim, RTrim remove blanks (spaces only).
template <bool Left, bool Right>
JET_FUNCTION(TrimBlanks) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::string s = Text(argv[0]);
  size_t begin = 0, end = s.size();
  // Only spaces are removed; tabs and line breaks stay.
  if (Left)
    while (begin < end && s[begin] == ' ') ++begin;
  if (Right)
    while (end > begin && s[end - 1] == ' ') --end;
  ResultText(ctx, s.substr(begin, end - begin));
}

// ---- dates ----

// Year, Month, Day, Hour, Minute, Second of a date.
template <int Part>
JET_FUNCTION(DatePartOf) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double d;
  if (!ReadDate(ctx, argv[0], "a date function", d)) return;
  const auto p = SplitOleDate(d);
  // A date outside years 100 to 9999 is an invalid call.
  if (!p) return InvalidCall(ctx, "a date function");
  // Part indexes these in the order year, month, day, hour, minute, second, as the table pairs
  // them.
  const int parts[] = {p->year, p->month, p->day, p->hour, p->minute, p->second};
  sqlite3_result_int(ctx, parts[Part]);
}

// Division rounded toward negative infinity, for negative day and second counts: FloorDiv(-1, 7)
// is -1 where -1 / 7 is 0. b must not be 0.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The first day of the week: 1 Sunday ... 7 Saturday; 0 is Sunday.
std::optional<int> FirstDay(int argc, Args argv, int index) {
  // Absent or Null means Sunday and 0 is mapped to 1; a number outside 0 to 7, or no number, gives
  // nullopt, and fractions are cut toward zero, so 2.7 is Monday.
  if (argc <= index || IsNull(argv[index])) return 1;
  const auto v = Number(argv[index]);
  if (!v || *v < 0 || *v > 7) return std::nullopt;
  return *v == 0 ? 1 : static_cast<int>(*v);
}

// Renumbers the weekday so firstDay is 1: Wednesday (4) with weeks from Monday (2) gives (4 - 2 +
// 7) % 7 + 1 = 3.
int WeekdayFrom(long long dayNumber, int firstDay) {
  return (WeekdayOfDayNumber(dayNumber) - firstDay + 7) % 7 + 1;
}

// The week of day `dayNumber` counted from the week that holds 1 January.
long long WeekIndex(long long dayNumber, int firstDay) {
  // Day 1 (31 December 1899) is a Sunday: weeks begin on days firstDay + 7k.
  return FloorDiv(dayNumber - firstDay, 7);
}

JET_FUNCTION(Weekday) {
  // Only a Null date makes the result Null; a Null first day means Sunday.
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!ReadDate(ctx, argv[0], "Weekday", d)) return;
  const auto p = SplitOleDate(d);
  const auto first = FirstDay(argc, argv, 1);
  if (!p || !first) return InvalidCall(ctx, "Weekday");
  sqlite3_result_int(ctx, WeekdayFrom(DayNumber(p->year, p->month, p->day), *first));
}

// Interval names are lowercased, so 'YYYY' and 'yyyy' are the same interval.
std::string Interval(sqlite3_value* v) {
  std::string s = Text(v);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

JET_FUNCTION(DatePart) {
  if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
  double d;
  if (!ReadDate(ctx, argv[1], "DatePart", d)) return;
  const auto p = SplitOleDate(d);
  const auto first = FirstDay(argc, argv, 2);
  // Only the first-week settings 0 and 1, or none, are accepted, so weeks always count from the
  // week holding 1 January; higher settings are invalid calls.
  const bool firstWeekJan1 = argc < 4 || IsNull(argv[3]) || Number(argv[3]).value_or(-1) <= 1;
  if (!p || !first || !firstWeekJan1) return InvalidCall(ctx, "DatePart");
  const std::string iv = Interval(argv[0]);
  const long long day = DayNumber(p->year, p->month, p->day);
  long long r;
  // 'y' is the day of the year, 'w' the weekday from the first day, and 'ww' counts week starts
  // from the week of 1 January: with Sunday first, Saturday 6 January 2001 is week 1 and Sunday 7
  // January week 2.
  if (iv == "yyyy") r = p->year;
  else if (iv == "q") r = (p->month - 1) / 3 + 1;
  else if (iv == "m") r = p->month;
  else if (iv == "y") r = day - DayNumber(p->year, 1, 1) + 1;
  else if (iv == "d") r = p->day;
  else if (iv == "w") r = WeekdayFrom(day, *first);
  else if (iv == "ww") r = WeekIndex(day, *first) - WeekIndex(DayNumber(p->year, 1, 1), *first) + 1;
  else if (iv == "h") r = p->hour;
  else if (iv == "n") r = p->minute;
  else if (iv == "s") r = p->second;
  else return InvalidCall(ctx, "DatePart");
  sqlite3_result_int64(ctx, r);
}

// DateAdd(interval, number, date): months keep the day, or the last day
// of a shorter month; other intervals move the date by their length.
JET_FUNCTION(DateAdd) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double count;
  if (!ReadNumber(ctx, argv[1], "DateAdd", count)) return;
  double date;
  if (!ReadDate(ctx, argv[2], "DateAdd", date)) return;
  // Counts are limited to 1e7 so n times a step of at most 604800 seconds stays far inside long
  // long.
  if (std::fabs(count) > 1e7) return InvalidCall(ctx, "DateAdd");
  // The count is rounded half to even: DateAdd('d', 1.5, ...) and DateAdd('d', 2.5, ...) both move
  // two days.
  const long long n = static_cast<long long>(RoundHalfEven(count));
  const std::string iv = Interval(argv[0]);
  const int months = iv == "yyyy" ? 12 : iv == "q" ? 3 : iv == "m" ? 1 : 0;
  // Years, quarters and months count in whole months and keep the time of day. Example: 31 January
  // 2001 plus one month is total 2001 * 12 + 1, which is February 2001, and the day then steps
  // back from 31 to 28.
  if (months) {
    auto p = SplitOleDate(date);
    if (!p) return InvalidCall(ctx, "DateAdd");
    const long long total = p->year * 12LL + (p->month - 1) + n * months;
    // FloorDiv keeps year and month right when a negative count goes back past a January.
    const long long year = FloorDiv(total, 12);
    if (year < kMinYear || year > kMaxYear) return InvalidCall(ctx, "DateAdd");
    p->year = static_cast<int>(year);
    p->month = static_cast<int>(total - year * 12) + 1;
    // The 31st in a shorter month is its last day.
    while (p->day > 28 && !IsValidDate(*p)) --p->day;
    return sqlite3_result_double(ctx, DateNumber(*p));
  }
  long long step;
  // 'y', 'd' and 'w' all move by days; the others move by their length in seconds on the linear
  // time line, and a result outside the valid years is invalid.
  if (iv == "y" || iv == "d" || iv == "w") step = 86400;
  else if (iv == "ww") step = 7 * 86400;
  else if (iv == "h") step = 3600;
  else if (iv == "n") step = 60;
  else if (iv == "s") step = 1;
  else return InvalidCall(ctx, "DateAdd");
  const auto seconds = OleToSeconds(date);
  if (!seconds) return InvalidCall(ctx, "DateAdd");
  const auto moved = SecondsToOle(*seconds + n * step);
  if (!moved) return InvalidCall(ctx, "DateAdd");
  sqlite3_result_double(ctx, *moved);
}

// DateDiff(interval, date1, date2[, first day of week]): the number of
// interval boundaries between the two dates.
JET_FUNCTION(DateDiff) {
  // Null among the interval and the two dates gives Null; the first-day argument may be Null and
  // then means Sunday.
  if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
  double d1;
  if (!ReadDate(ctx, argv[1], "DateDiff", d1)) return;
  double d2;
  if (!ReadDate(ctx, argv[2], "DateDiff", d2)) return;
  const auto s1 = OleToSeconds(d1);
  const auto s2 = OleToSeconds(d2);
  const auto p1 = SplitOleDate(d1);
  const auto p2 = SplitOleDate(d2);
  const auto first = FirstDay(argc, argv, 3);
  if (!s1 || !s2 || !p1 || !p2 || !first) return InvalidCall(ctx, "DateDiff");
  // Whole days by floor division of seconds, so the time of day does not count and dates before 30
  // December 1899 fall on the right day.
  const long long day1 = FloorDiv(*s1, 86400);
  const long long day2 = FloorDiv(*s2, 86400);
  const std::string iv = Interval(argv[0]);
  // 'w' counts whole weeks of days, cut toward zero; 'ww' counts week starts crossed, by the first
  // day; 'h' and 'n' count hour and minute boundaries crossed, so 0:59:59 to 1:00:00 is one hour.
  long long r;
  // Year, quarter and month counts compare calendar positions only: 31 December 2000 to 1 January
  // 2001 is one year, one quarter and one month.
  if (iv == "yyyy") r = p2->year - p1->year;
  else if (iv == "q") r = (p2->year * 4LL + (p2->month - 1) / 3) - (p1->year * 4LL + (p1->month - 1) / 3);
  else if (iv == "m") r = (p2->year * 12LL + p2->month) - (p1->year * 12LL + p1->month);
  else if (iv == "y" || iv == "d") r = day2 - day1;
  else if (iv == "w") r = (day2 - day1) / 7;
  else if (iv == "ww") r = WeekIndex(day2, *first) - WeekIndex(day1, *first);
  else if (iv == "h") r = FloorDiv(*s2, 3600) - FloorDiv(*s1, 3600);
  else if (iv == "n") r = FloorDiv(*s2, 60) - FloorDiv(*s1, 60);
  else if (iv == "s") r = *s2 - *s1;
  else return InvalidCall(ctx, "DateDiff");
  sqlite3_result_int64(ctx, r);
}

// DateSerial(year, month, day): months and days beyond their range carry
// over; years 0 to 99 read as two-digit years.
JET_FUNCTION(DateSerial) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double y;
  if (!ReadNumber(ctx, argv[0], "DateSerial", y)) return;
  double m;
  if (!ReadNumber(ctx, argv[1], "DateSerial", m)) return;
  double d;
  if (!ReadNumber(ctx, argv[2], "DateSerial", d)) return;
  // The bounds keep the arithmetic below within long long and int.
  if (std::fabs(y) > 1e5 || std::fabs(m) > 1e6 || std::fabs(d) > 1e7) return InvalidCall(ctx, "DateSerial");
  long long year = static_cast<long long>(RoundHalfEven(y));
  // Years 0 to 99 are two-digit years: 1 is 2001, 50 is 1950.
  if (year >= 0 && year <= 99) year = ExpandTwoDigitYear(static_cast<int>(year));
  // Months carry into years: DateSerial(2001, 13, 1) gives total 2002 * 12 + 0, which is January
  // 2002; month 0 is December of the year before.
  const long long total = year * 12 + static_cast<long long>(RoundHalfEven(m)) - 1;
  const long long whole = FloorDiv(total, 12);
  // The year is clamped into int range before the comparison; a clamped year no longer equals
  // whole, and IsValidDate refuses years outside 100 to 9999.
  const DateParts first{static_cast<int>(std::clamp<long long>(whole, 0, kMaxYear + 1)), static_cast<int>(total - whole * 12) + 1, 1};
  if (whole != first.year || !IsValidDate(first)) return InvalidCall(ctx, "DateSerial");
  // The day is added as a count of days from the first of the month, so day 0 is the last day of
  // the month before: DateSerial(2001, 3, 0) is 28 February 2001.
  const auto day = SecondsToOle((DayNumber(first.year, first.month, 1) + static_cast<long long>(RoundHalfEven(d)) - 1) * 86400);
  if (!day) return InvalidCall(ctx, "DateSerial");
  sqlite3_result_double(ctx, *day);
}

JET_FUNCTION(DateValue) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double d;
  if (!ReadDate(ctx, argv[0], "DateValue", d)) return;
  // Truncates the date number toward zero, keeping the date and dropping the time of day.
  ResultDate(ctx, std::trunc(d), "DateValue");
}

// Now, Date and Time read the local clock.
template <int Kind>
JET_FUNCTION(Clock) {
  // Kind 0 is Now, 1 Date with time 0:00, 2 Time on 30 December 1899; the parts not set keep
  // DateParts' defaults.
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  DateParts p;
  if (Kind != 2) {
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
  }
  if (Kind != 1) {
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    // tm_sec may be 60 in a leap second, while a valid time has seconds only up to 59.
    p.second = std::min(local.tm_sec, 59);
  }
  sqlite3_result_double(ctx, DateNumber(p));
}

// ---- operators ----

JET_FUNCTION(Like) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  // A constant pattern is compiled once per statement.
  if (const auto* cached = static_cast<const LikePattern*>(sqlite3_get_auxdata(ctx, 1)))
    return sqlite3_result_int(ctx, cached->Matches(Text(argv[0])) ? 1 : 0);
  // SQLite keeps the aux data of argument 1, the pattern, only while that argument is constant, so
  // a pattern taken from a column is compiled again on each row. The match is computed before the
  // pattern is handed over, since SQLite may run the destructor at once.
  auto compiled = LikePattern::Compile(Text(argv[1]));
  // A pattern that Compile refuses fails the statement, with the pattern in the message.
  if (!compiled) return Error(ctx, "Invalid pattern string '" + Text(argv[1]) + "' in LIKE.");
  const bool match = compiled->Matches(Text(argv[0]));
  sqlite3_set_auxdata(ctx, 1, new LikePattern(std::move(*compiled)), [](void* p) { delete static_cast<LikePattern*>(p); });
  sqlite3_result_int(ctx, match ? 1 : 0);
}

// Jet's '&': Null arguments are skipped, and the result is Null only when all are; numbers join as
// Text writes them.
JET_FUNCTION(Concat) {
  std::string out;
  bool any = false;
  for (int i = 0; i < argc; ++i) {
    if (IsNull(argv[i])) continue;
    any = true;
    out += Text(argv[i]);
  }
  if (!any) return sqlite3_result_null(ctx);
  ResultText(ctx, out);
}

JET_FUNCTION(Add) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  // Two texts are joined, as Jet's '+' does; a text with a number must read as a number: '1' + 2
  // gives 3.
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT)
    return ResultText(ctx, Text(argv[0]) + Text(argv[1]));
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
    sqlite3_int64 r;
    // Two integers add exactly unless the sum overflows 64 bits, in which case they are added as
    // doubles below.
    if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
      return sqlite3_result_int64(ctx, r);
  }
  double a;
  if (!ReadNumber(ctx, argv[0], "+", a)) return;
  double b;
  if (!ReadNumber(ctx, argv[1], "+", b)) return;
  sqlite3_result_double(ctx, a + b);
}

JET_FUNCTION(Divide) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double a;
  if (!ReadNumber(ctx, argv[0], "/", a)) return;
  double b;
  if (!ReadNumber(ctx, argv[1], "/", b)) return;
  // Any zero divisor fails, 0 / 0 included; the result is always a double.
  if (b == 0) return Error(ctx, "Division by zero.");
  sqlite3_result_double(ctx, a / b);
}

// "\" and Mod round their operands to whole numbers first.
template <bool Remainder>
JET_FUNCTION(WholeDivide) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double a;
  if (!ReadNumber(ctx, argv[0], Remainder ? "Mod" : "\\", a)) return;
  double b;
  if (!ReadNumber(ctx, argv[1], Remainder ? "Mod" : "\\", b)) return;
  const double x = RoundHalfEven(a);
  const double y = RoundHalfEven(b);
  if (y == 0) return Error(ctx, "Division by zero.");
  // The 9e18 bound lies below 2^63, so both casts fit.
  if (std::fabs(x) > 9e18 || std::fabs(y) > 9e18) return Error(ctx, "Overflow.");
  const auto i = static_cast<long long>(x);
  const auto j = static_cast<long long>(y);
  if (j == -1) return sqlite3_result_int64(ctx, Remainder ? 0 : -i);
  sqlite3_result_int64(ctx, Remainder ? i % j : i / j);
}

JET_FUNCTION(Power) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double a;
  if (!ReadNumber(ctx, argv[0], "^", a)) return;
  double b;
  if (!ReadNumber(ctx, argv[1], "^", b)) return;
  // A NaN result, as from a negative base with a fractional power, is an invalid call; an infinite
  // one, as from 0 ^ -1 or a huge power, overflows.
  const double r = std::pow(a, b);
  if (std::isnan(r)) return InvalidCall(ctx, "^");
  if (!std::isfinite(r)) return Error(ctx, "Overflow.");
  sqlite3_result_double(ctx, r);
}

// ---- aggregates ----

// First and Last: the value of the first and of the last row of a group.
template <bool Last>
void FirstLastStep(sqlite3_context* ctx, int, Args argv) {
  // The context holds one copied value pointer, zeroed by SQLite on first allocation; First keeps
  // the first row's value and Last replaces it on each row. Null rows count like any other value.
  auto** slot = static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, sizeof(sqlite3_value*)));
  if (!slot) return sqlite3_result_error_nomem(ctx);
  if (*slot && !Last) return;
  // Freeing a null pointer does nothing, so the first row needs no special case.
  sqlite3_value_free(*slot);
  *slot = sqlite3_value_dup(argv[0]);
  // sqlite3_value_dup gives null only when memory runs out.
  if (!*slot) sqlite3_result_error_nomem(ctx);
}

void FirstLastFinal(sqlite3_context* ctx) {
  auto** slot = static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, 0));
  // Size 0 gives null when no row was stepped, and the result is then Null.
  if (!slot || !*slot) return sqlite3_result_null(ctx);
  // sqlite3_result_value copies the value, so the copy can be freed and the slot cleared right
  // after.
  sqlite3_result_value(ctx, *slot);
  sqlite3_value_free(*slot);
  *slot = nullptr;
}

// StDev, StDevP, Var, VarP over the values that are not Null (Welford).
struct Moments {
  // SQLite zeroes the context on first allocation, so every field starts at 0; n counts the values
  // read, mean is their running mean and m2 the sum of squared distances from it.
  long long n;
  double mean;
  double m2;
};

void MomentsStep(sqlite3_context* ctx, int, Args argv) {
  auto* m = static_cast<Moments*>(sqlite3_aggregate_context(ctx, sizeof(Moments)));
  if (!m) return sqlite3_result_error_nomem(ctx);
  if (IsNull(argv[0])) return;
  const auto x = Number(argv[0]);
  // A text that is no number fails the whole aggregate.
  if (!x) return TypeMismatch(ctx, "an aggregate");
  ++m->n;
  // Welford's update: with 2 and then 4, n = 2 gives delta 2 and mean 3, and m2 grows by 2 * (4 -
  // 3) = 2, so Var is 2 / 1 = 2 and VarP 2 / 2 = 1.
  const double delta = *x - m->mean;
  m->mean += delta / static_cast<double>(m->n);
  m->m2 += delta * (*x - m->mean);
}

template <bool Sample, bool Root>
void MomentsFinal(sqlite3_context* ctx) {
  const auto* m = static_cast<Moments*>(sqlite3_aggregate_context(ctx, 0));
  const long long n = m ? m->n : 0;
  // Sample forms need two values and population forms one; fewer, or no row at all, gives Null.
  if (n < (Sample ? 2 : 1)) return sqlite3_result_null(ctx);
  // m2 is held at 0 or more against rounding before dividing by n - 1 or n.
  const double variance = std::max(0.0, m->m2) / static_cast<double>(Sample ? n - 1 : n);
  sqlite3_result_double(ctx, Root ? std::sqrt(variance) : variance);
}

// ---- the table ----

using ScalarFn = void (*)(sqlite3_context*, int, Args);
using FinalFn = void (*)(sqlite3_context*);

// One Jet function: its FunctionInfo and its SQLite callbacks. A row without a scalar function
// leaves the name to SQLite's own function and is not registered.
struct Entry {
  FunctionInfo info;
  ScalarFn scalar = nullptr;  // scalar function, or the step of an aggregate
  FinalFn final = nullptr;    // aggregates
  // False only for the clock functions, whose result changes between calls.
  bool deterministic = true;
};

// Shorthand for the rule of the functions that return a double.
constexpr auto D = ResultRule::Double;

// Each row gives the name, least and most argument counts, result rule and a flag that is set in
// the aggregate rows, then the scalar or step function and, for aggregates, the final function.
// Names are upper case, as FindFunction's comparison requires.
const Entry kFunctions[] = {
    {{"SQR", 1, 1, D, false}, Sqr},
    {{"ATN", 1, 1, D, false}, MathFunction<Atan>},
    {{"LOG", 1, 1, D, false}, Log},
    {{"EXP", 1, 1, D, false}, Exp},
    {{"SIN", 1, 1, D, false}, MathFunction<Sin>},
    {{"COS", 1, 1, D, false}, MathFunction<Cos>},
    {{"TAN", 1, 1, D, false}, MathFunction<Tan>},
    {{"ABS", 1, 1, ResultRule::FirstArgument, false}, WholeFunction<0>},
    {{"INT", 1, 1, ResultRule::FirstArgument, false}, WholeFunction<1>},
    {{"FIX", 1, 1, ResultRule::FirstArgument, false}, WholeFunction<2>},
    {{"SGN", 1, 1, ResultRule::Integer, false}, WholeFunction<3>},
    {{"ROUND", 1, 2, ResultRule::FirstArgument, false}, Round},
    {{"IIF", 3, 3, ResultRule::Branches, false}, IIf},
    {{"NZ", 1, 2, ResultRule::Nz, false}, Nz},
    {{"ISNULL", 1, 1, ResultRule::Boolean, false}, IsNullFunction},
    {{"VAL", 1, 1, D, false}, Val},
    {{"STR", 1, 1, ResultRule::Text, false}, Str},
    {{"CSTR", 1, 1, ResultRule::Text, false}, CStr},
    {{"CDBL", 1, 1, D, false}, CDbl},
    {{"CSNG", 1, 1, ResultRule::Single, false}, CSng},
    {{"CLNG", 1, 1, ResultRule::Long, false}, WholeConversion<-2147483648LL, 2147483647LL>},
    {{"CINT", 1, 1, ResultRule::Integer, false}, WholeConversion<-32768, 32767>},
    {{"CDATE", 1, 1, ResultRule::Date, false}, CDate},
    {{"FORMAT", 1, 2, ResultRule::Text, false}, Format},
    {{"LEFT", 2, 2, ResultRule::Text, false}, Side<true>},
    {{"RIGHT", 2, 2, ResultRule::Text, false}, Side<false>},
    {{"MID", 2, 3, ResultRule::Text, false}, Mid},
    {{"LEN", 1, 1, ResultRule::Long, false}, Len},
    {{"INSTR", 2, 4, ResultRule::Long, false}, InStr},
    {{"UCASE", 1, 1, ResultRule::Text, false}, ChangeCase<true>},
    {{"LCASE", 1, 1, ResultRule::Text, false}, ChangeCase<false>},
    {{"TRIM", 1, 1, ResultRule::Text, false}, TrimBlanks<true, true>},
    {{"LTRIM", 1, 1, ResultRule::Text, false}, TrimBlanks<true, false>},
    {{"RTRIM", 1, 1, ResultRule::Text, false}, TrimBlanks<false, true>},
    {{"YEAR", 1, 1, ResultRule::Integer, false}, DatePartOf<0>},
    {{"MONTH", 1, 1, ResultRule::Integer, false}, DatePartOf<1>},
    {{"DAY", 1, 1, ResultRule::Integer, false}, DatePartOf<2>},
    {{"HOUR", 1, 1, ResultRule::Integer, false}, DatePartOf<3>},
    {{"MINUTE", 1, 1, ResultRule::Integer, false}, DatePartOf<4>},
    {{"SECOND", 1, 1, ResultRule::Integer, false}, DatePartOf<5>},
    {{"WEEKDAY", 1, 2, ResultRule::Integer, false}, Weekday},
    {{"DATEPART", 2, 4, ResultRule::Integer, false}, DatePart},
    {{"DATEADD", 3, 3, ResultRule::Date, false}, DateAdd},
    {{"DATEDIFF", 3, 5, ResultRule::Long, false}, DateDiff},
    {{"DATESERIAL", 3, 3, ResultRule::Date, false}, DateSerial},
    {{"DATEVALUE", 1, 1, ResultRule::Date, false}, DateValue},
    {{"NOW", 0, 0, ResultRule::Date, false}, Clock<0>, nullptr, false},
    {{"DATE", 0, 0, ResultRule::Date, false}, Clock<1>, nullptr, false},
    {{"TIME", 0, 0, ResultRule::Date, false}, Clock<2>, nullptr, false},
    // SQLite's own COUNT, SUM, AVG, MIN and MAX serve as Jet's.
    {{"COUNT", 1, 1, ResultRule::Long, true}},
    {{"SUM", 1, 1, ResultRule::Sum, true}},
    {{"AVG", 1, 1, D, true}},
    {{"MIN", 1, 1, ResultRule::FirstArgument, true}},
    {{"MAX", 1, 1, ResultRule::FirstArgument, true}},
    {{"FIRST", 1, 1, ResultRule::FirstArgument, true}, FirstLastStep<false>, FirstLastFinal},
    {{"LAST", 1, 1, ResultRule::FirstArgument, true}, FirstLastStep<true>, FirstLastFinal},
    {{"STDEV", 1, 1, D, true}, MomentsStep, MomentsFinal<true, true>},
    {{"STDEVP", 1, 1, D, true}, MomentsStep, MomentsFinal<false, true>},
    {{"VAR", 1, 1, D, true}, MomentsStep, MomentsFinal<true, false>},
    {{"VARP", 1, 1, D, true}, MomentsStep, MomentsFinal<false, false>},
};

// A helper registered under its own name for one argument count.
struct Helper {
  const char* name;
  int args;  // -1: any number
  ScalarFn fn;
};

// jet_formatdate has one row for each of its two argument counts, since a row registers exactly
// one count.
const Helper kHelpers[] = {
    {"jet_like", 2, Like},
    {"jet_concat", -1, Concat},
    {"jet_add", 2, Add},
    {"jet_div", 2, Divide},
    {"jet_idiv", 2, WholeDivide<false>},
    {"jet_mod", 2, WholeDivide<true>},
    {"jet_pow", 2, Power},
    {"jet_datetext", 1, DateText},
    {"jet_date", 3, DateColumn},
    {"jet_formatdate", 1, FormatAsDate},
    {"jet_formatdate", 2, FormatAsDate},
    {"jet_store", 3, Store},
};

// A failed registration throws the not-supported error with SQLite's message for the connection.
void Check(sqlite3* db, int rc, const char* name) {
  if (rc != SQLITE_OK)
    Fail(kErrNotSupported, std::string("The function ") + name + " cannot be registered: " + sqlite3_errmsg(db));
}

}  // namespace

// Compares lengths first, then each character upper-cased against the table's upper-case names:
// 'Len' and 'len' both find LEN. Returns a pointer into the static table, or nullptr.
const FunctionInfo* FindFunction(std::string_view name) {
  for (const Entry& e : kFunctions) {
    if (e.info.name.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(name[i])) == e.info.name[i];
    if (same) return &e.info;
  }
  return nullptr;
}

// Functions belong to a connection, so this must run on each connection before Jet SQL runs on it;
// a failure throws from Check part-way, leaving the earlier registrations in place.
void RegisterJetFunctions(sqlite3* db) {
  // SQLITE_DETERMINISTIC lets SQLite reuse a result for the same arguments within a statement and
  // allows the function in index expressions and CHECK constraints.
  constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  for (const Entry& e : kFunctions) {
    // Rows without a callback are skipped.
    if (!e.scalar) continue;
    const std::string name(e.info.name);
    const int flags = e.deterministic ? kPure : SQLITE_UTF8 | SQLITE_INNOCUOUS;
    // One registration per number of arguments: it takes precedence over
    // SQLite's own function of the same name (LOG, INSTR, DATE, TRIM, ...).
    for (int n = e.info.minArgs; n <= e.info.maxArgs; ++n) {
      // A row with a final function registers as an aggregate, passing its scalar function as the
      // step.
      const int rc = e.final ? sqlite3_create_function_v2(db, name.c_str(), n, flags, nullptr, nullptr, e.scalar, e.final, nullptr)
                             : sqlite3_create_function_v2(db, name.c_str(), n, flags, nullptr, e.scalar, nullptr, nullptr, nullptr);
      Check(db, rc, name.c_str());
    }
  }
  // Every helper is registered as deterministic, Like included.
  for (const Helper& h : kHelpers)
    Check(db, sqlite3_create_function_v2(db, h.name, h.args, kPure, nullptr, h.fn, nullptr, nullptr, nullptr), h.name);
}

}  // namespace dao::jet
