#pragma once
// One column of an input table or of a binary working file, with the value
// of the current record.  Held in arrays, one entry per column.

#include <cstdint>
#include <string>

// Type codes of a column.
enum : unsigned char {
  kFieldNumber = 1,   // double
  kFieldDate = 2,     // double date value and a status word
  kFieldText = 4,     // NUL-terminated text
  kFieldText8 = 8,    // NUL-terminated text
  kFieldInteger = 16  // signed 32-bit
};

struct ATabField_tag {
  std::string name;
  unsigned char type = kFieldNumber;
  // Bytes of the value: 8 for a number; for a text the buffer size with its NUL.
  std::int32_t size = 0;
  // The current value: `number` for numbers and dates, `text` for texts
  // (pointing into a buffer of the table), `integer` for integers.
  union Value {
    double number;
    const char* text;
    std::int32_t integer;
  } value{0.0};
  // A date's status word in a binary working file; unused elsewhere.
  std::int32_t extra = 0;

  double Number() const { return value.number; }
};
