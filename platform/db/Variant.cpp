/*
 * Holds a DAO field value as a type tag with three slots: m_int for Boolean, Byte, Integer, Long
 * and Currency, m_real for Single, Double and Date, and m_text for String and Binary bytes.
 * Constructors and the Make factories set the tag and fill one slot. AsDouble parses strings
 * strictly and reads the stored number for other types, and AsLong, AsBool and AsDate are built on
 * it. ToFieldType uses these conversions, with range and length checks, to produce a value of a
 * given DAO field type.
 */
#include "platform/db/Variant.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <limits>

#include <strings.h>

#include "platform/db/Exception.h"

namespace dao {

double RoundHalfEven(double x) { return std::nearbyint(x); }  // the default rounding mode is to nearest-even

namespace {

// The text strtod read as a number is one written in decimals: strtod
// also reads "nan", "inf" and hexadecimal numbers, which no field takes.
bool IsDecimalNumber(std::string_view read) {
  // Takes the locale's decimal point because strtod reads with it. Under a locale whose point is
  // ',', the read text "1,5" must pass this check.
  const std::string_view point = std::localeconv()->decimal_point;
  for (std::size_t i = 0; i < read.size(); ++i) {
    const char c = read[i];
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E' ||
        std::isspace(static_cast<unsigned char>(c)))
      continue;
    // Any other character, such as the 'x' of "0x10" or the letters of "nan" and "inf", rejects
    // the text. A multi-character point is stepped over as one unit.
    if (read.substr(i, point.size()) != point) return false;
    i += point.size() - 1;
  }
  return true;
}

}  // namespace

// True is stored as -1, so AsString gives "-1" and AsDouble gives -1.0.
Variant::Variant(bool b) : m_type(vtBoolean), m_int(b ? -1 : 0) {}
Variant::Variant(int n) : m_type(vtLong), m_int(n) {}
Variant::Variant(long n) {
  // A long value of 3000000000 does not fit 32 bits and becomes a Double of the same value.
  if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
    m_type = vtLong;
    m_int = n;
  } else {
    m_type = vtDouble;
    m_real = static_cast<double>(n);
  }
}
Variant::Variant(float x) : m_type(vtSingle), m_real(x) {}
Variant::Variant(double x) : m_type(vtDouble), m_real(x) {}
Variant::Variant(const char* text) : m_type(vtString), m_text(text ? text : "") {}
Variant::Variant(std::string text) : m_type(vtString), m_text(std::move(text)) {}
Variant::Variant(std::string_view text) : m_type(vtString), m_text(text) {}
Variant::Variant(const OleDate& date)
    : m_type(date.GetStatus() == OleDate::null ? vtNull : vtDate), m_real(date.Value()) {}
Variant::Variant(const std::vector<std::uint8_t>& bytes)
    : m_type(vtBinary), m_text(bytes.begin(), bytes.end()) {}

Variant Variant::MakeNull() {
  Variant v;
  v.m_type = vtNull;
  return v;
}

Variant Variant::MakeByte(std::uint8_t n) {
  Variant v;
  v.m_type = vtByte;
  v.m_int = n;
  return v;
}

Variant Variant::MakeInteger(std::int16_t n) {
  Variant v;
  v.m_type = vtInteger;
  v.m_int = n;
  return v;
}

// The count is in ten-thousandths: 1.5 is stored as 15000.
Variant Variant::MakeCurrency(std::int64_t tenThousandths) {
  Variant v;
  v.m_type = vtCurrency;
  v.m_int = tenThousandths;
  return v;
}

Variant Variant::MakeDate(double oleDate) {
  Variant v;
  v.m_type = vtDate;
  v.m_real = oleDate;
  return v;
}

Variant Variant::MakeBinary(std::span<const std::uint8_t> bytes) {
  Variant v;
  v.m_type = vtBinary;
  v.m_text.assign(bytes.begin(), bytes.end());
  return v;
}

bool Variant::IsNumeric() const {
  switch (m_type) {
    case vtInteger: case vtLong: case vtSingle: case vtDouble: case vtCurrency: case vtBoolean: case vtByte:
      return true;
    default:
      return false;
  }
}

std::span<const std::uint8_t> Variant::GetBytes() const {
  // Binary bytes live in m_text. This span views that string's storage and is valid only while the
  // Variant is alive and unchanged.
  return {reinterpret_cast<const std::uint8_t*>(m_text.data()), m_text.size()};
}

std::vector<std::uint8_t> Variant::GetByteArray() const {
  const auto bytes = GetBytes();
  return {bytes.begin(), bytes.end()};
}

double Variant::GetNumber() const {
  switch (m_type) {
    case vtSingle: case vtDouble: case vtDate: return m_real;
    // Divides by 10000: 12345 gives 1.2345.
    case vtCurrency: return static_cast<double>(m_int) / 10000.0;
    // Boolean, Byte, Integer and Long read m_int. Empty, Null, String and Binary also land here
    // and read it.
    default: return static_cast<double>(m_int);
  }
}

double Variant::AsDouble() const {
  switch (m_type) {
    case vtEmpty: return 0.0;
    case vtNull: throw Error(kErrInvalidUseOfNull);
    case vtString: {
      const char* s = m_text.c_str();
      char* end = nullptr;
      errno = 0;
      // errno is cleared first so that ERANGE can show an overflow, for example "1e999". Leading
      // blanks are skipped by strtod, and trailing blanks and tabs are skipped by the loop below.
      const double x = std::strtod(s, &end);
      const bool decimal = IsDecimalNumber(std::string_view(s, static_cast<std::size_t>(end - s)));
      while (end && (*end == ' ' || *end == '\t')) ++end;
      // Empty text, text with anything after the number, or a non-decimal form is refused. Before
      // throwing, "True" and "False" in any case give -1 and 0.
      if (end == s || *end != '\0' || errno == ERANGE || !decimal) {
        if (strcasecmp(s, "True") == 0) return -1.0;
        if (strcasecmp(s, "False") == 0) return 0.0;
        throw Error(kErrConversion);
      }
      return x;
    }
    case vtBinary: throw Error(kErrConversion);
    default: return GetNumber();
  }
}

std::int32_t Variant::AsLong() const {
  // Rounds first, so 2.5 gives 2 and 3.5 gives 4. The negated test also sends a NaN to the
  // overflow error.
  const double x = RoundHalfEven(AsDouble());
  if (!(x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max()))
    throw Error(kErrNumericOverflow);
  return static_cast<std::int32_t>(x);
}

// Any non-zero number is true. Null throws through AsDouble.
bool Variant::AsBool() const { return AsDouble() != 0.0; }

OleDate Variant::AsDate() const {
  switch (m_type) {
    // Null gives a null date rather than the throw that AsDouble would raise.
    case vtNull: return OleDate::Null();
    case vtString: {
      // A string is tried as date text first, and only then as a number of days.
      const OleDate parsed = OleDate::Parse(m_text);
      if (parsed.IsValid()) return parsed;
      return OleDate(AsDouble());
    }
    default: return OleDate(AsDouble());
  }
}

std::string Variant::AsString() const {
  char buffer[64];
  switch (m_type) {
    case vtEmpty: case vtNull: return "";
    case vtString: case vtBinary: return m_text;
    case vtBoolean: case vtByte: case vtInteger: case vtLong:
      std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(m_int));
      return buffer;
    case vtSingle:
      std::snprintf(buffer, sizeof buffer, "%.7g", m_real);
      return buffer;
    case vtCurrency:
      // Prints four decimals, then trims trailing zeros and a bare point. 15000 gives "1.5000" and
      // then "1.5", and 20000 gives "2".
      std::snprintf(buffer, sizeof buffer, "%.4f", GetNumber());
      {
        std::string s = buffer;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
      }
    case vtDate: {
      const OleDate date(m_real);
      const double fraction = std::fabs(m_real - std::trunc(m_real));
      std::string s = date.Format("%m/%d/%Y");
      // A date that OleDate cannot represent keeps whatever Format returned.
      if (!date.IsValid()) return s;
      std::snprintf(buffer, sizeof buffer, "%d/%d/%d", date.GetMonth(), date.GetDay(), date.GetYear());
      s = buffer;
      // The time is added only when the value has a fractional part, so midnight prints the date
      // alone.
      if (fraction != 0) {
        std::snprintf(buffer, sizeof buffer, " %d:%02d:%02d", date.GetHour(), date.GetMinute(), date.GetSecond());
        s += buffer;
      }
      return s;
    }
    default:
      // Double, and any other tag, prints up to 15 significant digits.
      std::snprintf(buffer, sizeof buffer, "%.15g", m_real);
      return buffer;
  }
}

bool operator==(const Variant& a, const Variant& b) {
  // The tags must match, so Variant(1) (Long) and MakeInteger(1) compare unequal even though both
  // hold 1.
  if (a.m_type != b.m_type) return false;
  switch (a.m_type) {
    case Variant::vtEmpty: case Variant::vtNull: return true;
    case Variant::vtString: case Variant::vtBinary: return a.m_text == b.m_text;
    case Variant::vtSingle: case Variant::vtDouble: case Variant::vtDate: return a.m_real == b.m_real;
    default: return a.m_int == b.m_int;
  }
}

namespace {

// Number of characters of UTF-8 text.
std::size_t CharacterCount(const std::string& s) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). The two bytes of "é"
  // therefore count as one character.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::int64_t CheckedInteger(double x, double low, double high) {
  // Rounds half to even before the range test: 254.5 gives 254 and fits a Byte, while 255.5 gives
  // 256 and throws overflow.
  const double r = RoundHalfEven(x);
  if (!(r >= low && r <= high)) throw Error(kErrNumericOverflow);
  return static_cast<std::int64_t>(r);
}

}  // namespace

Variant ToFieldType(const Variant& value, FieldType type, long textSize) {
  // Null and Empty give Null for every field type.
  if (value.IsNull() || value.IsEmpty()) return Variant::MakeNull();
  switch (type) {
    case dbBoolean: return Variant(value.AsBool());
    case dbByte: return Variant::MakeByte(static_cast<std::uint8_t>(CheckedInteger(value.AsDouble(), 0, 255)));
    case dbInteger:
      return Variant::MakeInteger(static_cast<std::int16_t>(CheckedInteger(value.AsDouble(), -32768, 32767)));
    case dbLong: return Variant(static_cast<int>(CheckedInteger(value.AsDouble(), -2147483648.0, 2147483647.0)));
    // llround rounds halves away from zero: 0.00005 gives 0.5 ten-thousandths and is stored as 1.
    case dbCurrency: return Variant::MakeCurrency(static_cast<std::int64_t>(std::llround(value.AsDouble() * 10000.0)));
    case dbSingle: return Variant(static_cast<float>(value.AsDouble()));
    case dbDouble: return Variant(value.AsDouble());
    case dbDate: {
      const OleDate date = value.AsDate();
      if (!date.IsValid()) throw Error(kErrConversion);
      return Variant::MakeDate(date.Value());
    }
    case dbText: case dbMemo: {
      // A byte array passes into a text field unchanged, without the length check.
      if (value.GetType() == Variant::vtBinary) return Variant(value.GetString());
      std::string text = value.AsString();
      // Only Text fields with a positive size are checked. Memo, and Text with a size of 0 or
      // less, take any length.
      if (type == dbText && textSize > 0 && CharacterCount(text) > static_cast<std::size_t>(textSize))
        throw Error(kErrFieldTooSmall);
      return Variant(std::move(text));
    }
    case dbLongBinary:
      // A string becomes its own bytes. Every other type passes through unconverted.
      if (value.GetType() == Variant::vtString) return Variant::MakeBinary(value.GetBytes());
      return value;
  }
  return value;
}

}  // namespace dao
