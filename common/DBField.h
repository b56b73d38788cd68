#pragma once
// Typed access to one column of the current row of an open recordset:
// bound by column name or position, read as a number or as trimmed text,
// written from a number, a text or the value of another field.  Dates read
// as days since 1 January 1990 (the time of day as the fraction); Null
// reads as 0, or as +infinity with the return-null flag set, which also
// writes +infinity back as Null.  Every failure is shown to the user where
// it happens (see each member).
//
// Invariant: the recordset outlives every field bound to it; a field
// never closes it.  Copy construction copies the binding, but assignment
// from another DBField copies a value between the two columns: to rebind a
// field, call Define.

#include <string>

#include "platform/db/OleDate.h"
#include "platform/db/Types.h"
#include "platform/db/Variant.h"

namespace dao {
class Recordset;
}  // namespace dao

class DBField {
 public:
  // Unbound: reads 0 and "", writes nothing.
  DBField() = default;
  DBField(dao::Recordset* rs, const std::string& name, bool returnNull = false);
  DBField(dao::Recordset* rs, int index, bool returnNull = false);
  DBField(const DBField&) = default;
  ~DBField() = default;

  // Binds to column `name`.  A missing column shows the database error
  // and leaves the field unbound (index and type -1).
  void Define(dao::Recordset* rs, const std::string& name, bool returnNull = false);
  // Binds to column `index`.  An index outside the recordset's columns
  // shows "DBField object construction: field # %d does not exist." and
  // keeps the index with the type unknown (-1), so later reads and writes
  // fail in the database layer; other database errors reach the caller.
  void Define(dao::Recordset* rs, int index, bool returnNull = false);

  int Type() const { return m_type; }
  long Attrib() const { return m_attributes; }
  std::string Name() const { return m_name; }
  int Index() const { return m_index; }
  bool IsBool() const { return m_type == dao::dbBoolean; }
  // Text columns only: a Memo column is not text by this test.
  bool IsText() const { return m_type == dao::dbText; }
  bool IsCounter() const { return (m_attributes & dao::dbAutoIncrField) != 0; }
  bool IsUpdatable() const { return (m_attributes & dao::dbUpdatableField) != 0; }
  // Byte, Integer, Long, Single and Double columns that are not counters.
  bool IsNumeric() const;
  void SetdbRetNull(bool returnNull) { m_bRetdbNull = returnNull; }
  bool GetdbRetNull() const { return m_bRetdbNull; }

  // Whether the current value is neither Empty nor Null; false when
  // unbound.  Database errors reach the caller.
  bool IsDefined() const;
  // The current value as a number: 0 when unbound; Null 0 or +infinity
  // (return-null flag); a date in days since 1 January 1990; anything
  // else by the variant conversion.  A value that cannot be read or
  // converted shows "Unable to read value of the field %s,index is %d"
  // and the exception goes on to the caller.
  operator double() const;
  // The current value as text (FieldValueToText), trimmed; "" when
  // unbound, Empty or Null.  A failed read reaches the caller without a
  // message.
  operator std::string() const;
  // The current value as the recordset gives it; Empty when unbound.  A
  // failed read reaches the caller without a message.
  dao::Variant Value() const { return IsBound() ? Read() : dao::Variant(); }

  // Writes a number (+infinity as Null with the return-null flag set);
  // into a date column the number is an OLE date.  Database errors are
  // shown and consumed.  Requires the row in edit or add mode.
  DBField& operator=(double x);
  // Writes a text (null writes ""); database errors are shown and consumed.
  DBField& operator=(const char* text);
  DBField& operator=(const std::string& text) { return *this = text.c_str(); }
  // Copies the current value of `other` into this column (not the
  // binding); nothing when either is unbound.  Database errors are shown
  // and consumed.
  DBField& operator=(const DBField& other);

 private:
  bool IsBound() const { return m_recordset != nullptr && m_index >= 0; }
  dao::Variant Read() const;

  dao::Recordset* m_recordset = nullptr;
  int m_index = -1;
  int m_type = -1;
  long m_attributes = 0;
  std::string m_name;
  bool m_bRetdbNull = false;
};

// The text of a field value: Empty, Null, Currency and arrays "";
// Integer and Boolean "%d" (True "-1"), Long "%ld", Single "%g", Double
// "%lg", a date FormatDateUS (no time), a text itself, a Byte the one
// character with that code.
std::string FieldValueToText(const dao::Variant& value);
// The date as "%m/%d/%Y" and "%Y-%m-%d" (strftime rules); "" for a null
// date, "Invalid DateTime" for an invalid one.
std::string FormatDateUS(const dao::OleDate& date);
std::string FormatDateISO(const dao::OleDate& date);
// FormatDateISO of a date value; throws the text "The value must be a
// date." (a std::string) for any other value.
std::string DateValueToISO(const dao::Variant& value);
