/*
 * Stores a serialisable object in a binary field of the current row, or rebuilds one from it.
 * StoreObjectInField writes a flag and a placeholder length, has the archive write the object,
 * then patches the real length in. LoadObjectFromField checks the flag and the length before it
 * hands only the object's bytes to a new archive.
 */
#include "common/ObjectInField.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"
#include "platform/serial/Archive.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr std::size_t kHeaderSize = 5;
constexpr std::uint8_t kNoObject = 0;
constexpr std::uint8_t kObject = 1;

}  // namespace

int StoreObjectInField(const serial::Object* object, dao::Recordset& rs, const std::string& field) {
  if (object != nullptr && !object->IsSerializable()) {
    sys::MessageBox(std::string("Object class ") + object->GetRuntimeClass()->Name() +
                    "\ncan't be serialized.\n\nUse DEFINE_SERIAL/IMPLEMENT_SERIAL macroes\nin "
                    "declaration/implementation files and provide\nSerialize() member function for this class.");
    return 0;
  }
  serial::Archive ar;
  if (object == nullptr) {
    // A null object is the flag byte alone, with no length field.
    ar << kNoObject;
  } else {
    // The zero is a placeholder; the total is known only once the whole object has been written,
    // and it is patched in below.
    ar << kObject << std::int32_t{0};
    ar.WriteObject(object);
  }
  std::vector<std::uint8_t> bytes = ar.TakeBytes();
  if (object != nullptr) {
    // The total must fit the signed 32-bit length field, or it could not be read back.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      throw serial::ArchiveException(serial::ArchiveException::Cause::kGeneric, "the object is too large for a field");
    const auto total = static_cast<std::int32_t>(bytes.size());
    // This overwrites bytes 1-4 with the total length, header included.
    std::memcpy(&bytes[1], &total, sizeof total);
  }
  rs.SetFieldValue(field, dao::Variant(bytes));
  return 1;
}

std::unique_ptr<serial::Object> LoadObjectFromField(dao::Recordset& rs, const std::string& field,
                                                    const serial::RuntimeClass* requested) {
  const dao::Variant value = rs.GetFieldValue(field);
  // Null and every non-binary value read as "no object" and do not raise an error.
  if (value.GetType() != dao::Variant::vtBinary) return nullptr;
  const std::span<const std::uint8_t> bytes = value.GetBytes();
  if (bytes.empty() || bytes[0] == kNoObject) return nullptr;
  std::int32_t total = 0;
  // With fewer than 5 bytes the total stays 0, so the check below reports the value as damaged.
  if (bytes.size() >= kHeaderSize) std::memcpy(&total, &bytes[1], sizeof total);
  if (total < static_cast<std::int32_t>(kHeaderSize) || static_cast<std::size_t>(total) > bytes.size())
    throw serial::ArchiveException(serial::ArchiveException::Cause::kEndOfFile, "the stored object is damaged");
  // The archive sees only bytes 5 up to the stored total, so bytes past the total are ignored.
  serial::Archive ar(bytes.subspan(kHeaderSize, static_cast<std::size_t>(total) - kHeaderSize));
  return ar.ReadOwnedObject(requested);
}
