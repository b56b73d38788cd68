/*
 * Binds a field to a recordset column and converts its current value to and from numbers and text.
 * Define looks up the column's position, type and attributes. The conversions then read or write
 * through that position and show errors in message boxes. Dates are shifted to days since the 1990
 * epoch, which is computed once. The free functions turn variants and dates into text for the text
 * conversion and for callers.
 */
#include "DBField.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/ExceptionReport.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// Calendar time in the system counts days from here.
double EpochDays() {
  // The static is computed on first use; for example, noon on 2 January 1990 then reads 1.5.
  static const double epoch = dao::OleDate(1990, 1, 1).Continuous();
  return epoch;
}

// Trims the blanks at both ends, for example "  ab \n" to "ab"; an all-blank or empty text gives
// "".
std::string Trim(const std::string& text) {
  constexpr const char* kBlanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// This is the longest exception text added to a composed error message.
constexpr std::size_t kMaxErrorText = 255;

}  // namespace

DBField::DBField(dao::Recordset* rs, const std::string& name, bool returnNull) { Define(rs, name, returnNull); }

DBField::DBField(dao::Recordset* rs, int index, bool returnNull) { Define(rs, index, returnNull); }

void DBField::Define(dao::Recordset* rs, const std::string& name, bool returnNull) {
  m_recordset = rs;
  m_name = name;
  m_bRetdbNull = returnNull;
  // The field is reset to unbound before the lookup, so a failed lookup leaves it unusable rather
  // than holding the old binding.
  m_index = -1;
  m_type = -1;
  try {
    const dao::FieldInfo info = rs->GetFieldInfo(name);
    m_type = info.type;
    m_attributes = info.attributes;
    m_index = info.ordinalPosition;
  } catch (const dao::Exception& e) {
    ReportError(e);
    m_index = -1;
    m_type = -1;
  }
}

void DBField::Define(dao::Recordset* rs, int index, bool returnNull) {
  m_recordset = rs;
  m_index = index;
  m_type = -1;
  // The index is checked before GetFieldInfo, so an out-of-range index gives this message instead
  // of a database error.
  if (index < 0 || index >= rs->GetFieldCount()) {
    sys::MessageBox(sys::strprintf("DBField object construction: field # %d does not exist.", index));
    return;
  }
  const dao::FieldInfo info = rs->GetFieldInfo(index);
  m_name = info.name;
  m_type = info.type;
  m_attributes = info.attributes;
  m_bRetdbNull = returnNull;
}

bool DBField::IsNumeric() const {
  // A counter column is not numeric here, even when its type is Long.
  if (IsCounter()) return false;
  switch (m_type) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbSingle:
    case dao::dbDouble:
      return true;
    default:
      return false;
  }
}

dao::Variant DBField::Read() const { return m_recordset->GetFieldValue(m_index); }

bool DBField::IsDefined() const {
  if (!IsBound()) return false;
  const dao::Variant v = Read();
  return !v.IsEmpty() && !v.IsNull();
}

DBField::operator double() const {
  if (!IsBound()) return 0.0;
  try {
    const dao::Variant v = Read();
    if (v.IsEmpty() || v.IsNull()) return m_bRetdbNull ? std::numeric_limits<double>::infinity() : 0.0;
    // A date becomes its continuous day count minus the epoch's, so the time of day remains as the
    // fraction.
    if (v.GetType() == dao::Variant::vtDate) return dao::OleDate::ToContinuous(v.GetNumber()) - EpochDays();
    return v.AsDouble();
  } catch (...) {
    sys::MessageBox(sys::strprintf("Unable to read value of the field %s,index is %d", m_name.c_str(), m_index));
    throw;
  }
}

DBField::operator std::string() const {
  if (!IsBound()) return {};
  const dao::Variant v = Read();
  // Empty and Null return before the try, so they never reach the conversion.
  if (v.IsEmpty() || v.IsNull()) return {};
  try {
    return Trim(FieldValueToText(v));
  } catch (...) {
    sys::MessageBox(sys::strprintf("Unable to read value of the field '%s'", m_name.c_str()));
    throw;
  }
}

DBField& DBField::operator=(double x) {
  if (!IsBound()) return *this;
  try {
    // Only +infinity with the flag set writes Null; without the flag, infinity is written as a
    // number.
    if (m_bRetdbNull && x == std::numeric_limits<double>::infinity())
      m_recordset->SetFieldValueNull(m_index);
    else
      m_recordset->SetFieldValue(m_index, dao::Variant(x));
  } catch (const std::exception& e) {
    const std::string text = sys::strprintf(
        "DBField::operator = (double\tx)\nthe field name is %s, index = %d, data type is %d, m_bRetdbNull is %s "
        "And the value is %lg.\nThe error message as follow:\n",
        m_name.c_str(), m_index, m_type, m_bRetdbNull ? "true" : "false", x);
    // The message lists the binding and the value, followed by the exception's text cut to 255
    // characters.
    sys::MessageBox(text + ErrorText(e, kMaxErrorText));
  }
  return *this;
}

DBField& DBField::operator=(const char* text) {
  if (!IsBound()) return *this;
  try {
    // A null pointer is written as an empty text.
    m_recordset->SetFieldValue(m_index, dao::Variant(text != nullptr ? text : ""));
  } catch (const std::exception& e) {
    ReportError(e);
  }
  return *this;
}

DBField& DBField::operator=(const DBField& other) {
  if (!IsBound() || !other.IsBound()) return *this;
  try {
    // Only the value is copied; this field's own binding stays as it was.
    m_recordset->SetFieldValue(m_index, other.Read());
  } catch (const std::exception& e) {
    sys::MessageBox("DBField::operator = (const DBField &fld)");
    ReportError(e);
  }
  return *this;
}

std::string FieldValueToText(const dao::Variant& value) {
  using V = dao::Variant;
  switch (value.GetType()) {
    case V::vtInteger:
    case V::vtBoolean:
      // The value passes through a 16-bit signed cast, so it prints within the range of an Integer
      // column.
      return sys::strprintf("%d", static_cast<int>(static_cast<std::int16_t>(value.GetNumber())));
    case V::vtLong:
      return sys::strprintf("%ld", static_cast<long>(value.GetNumber()));
    case V::vtSingle:
      // The value is narrowed to float before printing, so the digits shown are those of the
      // single-precision value: 0.1f prints "0.1".
      return sys::strprintf("%g", static_cast<double>(static_cast<float>(value.GetNumber())));
    case V::vtDouble:
      return sys::strprintf("%lg", value.GetNumber());
    case V::vtDate:
      return FormatDateUS(value.AsDate());
    case V::vtString:
      return value.GetString();
    case V::vtByte:
      return std::string(1, static_cast<char>(static_cast<unsigned char>(value.GetNumber())));
    default:  // Empty, Null, Currency, arrays
      return {};
  }
}

std::string FormatDateUS(const dao::OleDate& date) { return date.Format("%m/%d/%Y"); }

std::string FormatDateISO(const dao::OleDate& date) { return date.Format("%Y-%m-%d"); }

std::string DateValueToISO(const dao::Variant& value) {
  // A std::string is thrown, so handlers that catch only std::exception do not catch it.
  if (value.GetType() != dao::Variant::vtDate) throw std::string("The value must be a date.");
  return FormatDateISO(value.AsDate());
}
