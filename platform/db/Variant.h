#pragma once
// A field value as DAO hands it over: Empty, Null, Boolean, Byte, 16- and
// 32-bit integers, Single, Double, Currency, Date, String or a byte array
// (the value of a Long Binary field).  The type numbers are the OLE
// variant types.  Conversions follow the standard variant rules: True is
// -1, numbers round half to even when they become integers, a text that
// holds a decimal number (sign, digits with a decimal point, exponent;
// blanks around it) converts to it, anything else that cannot convert
// throws dao::Exception 3421 (94 for Null).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/OleDate.h"
#include "platform/db/Types.h"

namespace dao {

class Variant {
 public:
  enum Type : int {
    vtEmpty = 0,
    vtNull = 1,
    vtInteger = 2,  // 16-bit
    vtLong = 3,     // 32-bit
    vtSingle = 4,
    vtDouble = 5,
    vtCurrency = 6,
    vtDate = 7,
    vtString = 8,
    vtBoolean = 11,
    vtByte = 17,
    vtBinary = 0x2011,  // array of bytes
  };

  Variant() = default;  // Empty
  Variant(bool b);
  Variant(int n);
  Variant(long n);  // Long when it fits in 32 bits, else Double
  Variant(float x);
  Variant(double x);
  Variant(const char* text);
  Variant(std::string text);
  Variant(std::string_view text);
  Variant(const OleDate& date);  // Null for a null date
  Variant(const std::vector<std::uint8_t>& bytes);

  static Variant MakeNull();
  static Variant MakeByte(std::uint8_t n);
  static Variant MakeInteger(std::int16_t n);
  static Variant MakeCurrency(std::int64_t tenThousandths);
  static Variant MakeDate(double oleDate);
  static Variant MakeBinary(std::span<const std::uint8_t> bytes);

  Type GetType() const { return m_type; }
  bool IsEmpty() const { return m_type == vtEmpty; }
  bool IsNull() const { return m_type == vtNull; }
  bool IsNumeric() const;

  // Conversions (see the class comment).
  double AsDouble() const;
  std::int32_t AsLong() const;
  bool AsBool() const;
  // Text of the value: numbers with up to 15 significant digits, True
  // "-1", dates "m/d/yyyy" with " h:mm:ss" when they have a time, Empty
  // and Null "" (no throw).
  std::string AsString() const;
  OleDate AsDate() const;

  // Direct access; each requires the matching type.
  const std::string& GetString() const { return m_text; }
  std::span<const std::uint8_t> GetBytes() const;
  std::vector<std::uint8_t> GetByteArray() const;
  std::int64_t GetCurrency() const { return m_int; }
  // The stored number of a numeric, Boolean or Date variant.
  double GetNumber() const;

  friend bool operator==(const Variant& a, const Variant& b);

 private:
  Type m_type = vtEmpty;
  std::int64_t m_int = 0;  // Boolean (-1/0), Byte, Integer, Long, Currency (x 10000)
  double m_real = 0.0;     // Single, Double, Date
  std::string m_text;      // String, and the bytes of Binary
};

// Rounds half to even, as variant conversions do.
double RoundHalfEven(double x);

// `value` as a field of DAO type `type` keeps it: converted to the type
// (3421 when it cannot be, 3349 when the number does not fit), a text of
// more than `textSize` characters refused with 3163 (Text fields only).
// Null and Empty give Null.  A recordset's writes and the values that
// statements write both pass through here.
Variant ToFieldType(const Variant& value, FieldType type, long textSize);

}  // namespace dao
