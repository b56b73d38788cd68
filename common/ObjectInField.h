#pragma once
// Whole objects in Long Binary fields.  The field format, shared by every
// library that reads stored scripts and models (integers little-endian):
//   byte 0       flag: 0 no object (the value is this one byte), 1 an object
//   bytes 1-4    signed 32-bit total length of the value, these 5 bytes included
//   bytes 5-     the object as the archive writes it (WriteObject): its class
//                record (0xFFFF, schema, name length, name), then its members
// A CStrObject holding "abc" is 25 bytes:
//   01, 19 00 00 00, FF FF, 00 00, 0A 00, "CStrObject", 03, "abc".
// The stored class must be registered for creation by name.

#include <memory>
#include <string>

#include "platform/serial/Object.h"

namespace dao {
class Recordset;
}  // namespace dao

// Sets the named field of the current row (in edit or add mode) to
// `object` in the field format; a null object stores the single byte 0.
// Returns 1, or 0 when the object's class cannot be serialised (after a
// message; the field is not touched).  The caller updates the row.
// Archive and database exceptions reach the caller.
int StoreObjectInField(const serial::Object* object, dao::Recordset& rs, const std::string& field);

// The object in the named field of the current row, newly created; null
// when the value is Null, not binary, or holds no object.  A damaged value
// (a length outside 5 .. the bytes present, a class that is not
// registered, another schema, a stream that ends early) raises
// serial::ArchiveException; database exceptions reach the caller too.
// With `requested`, a stored object of another kind raises
// serial::ArchiveException (kBadClass) before any of it is read.
std::unique_ptr<serial::Object> LoadObjectFromField(dao::Recordset& rs, const std::string& field,
                                                    const serial::RuntimeClass* requested = nullptr);
