/*
 * Implements the archive: storing appends values to m_out, and loading copies them from the
 * caller's span at m_pos once RequireBytes has checked the bytes left. Strings and counts use a
 * short length prefix that escalates to wider integers behind escape values. Classes and objects
 * draw indices from one counter, NextIndex, in the same order when storing and loading, so the
 * writer's m_storeMap (pointer to index) and the reader's m_loadArray (index to class or object)
 * agree. ReadObjectRecord decodes the tag through ReadClass, then creates, registers and loads the
 * object, clearing what it registered if loading throws.
 */
#include "platform/serial/Archive.h"

#include <cstring>
#include <limits>

#include <QString>

namespace serial {
namespace {

using Cause = ArchiveException::Cause;

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
// NextIndex refuses to hand out this index or any above it, which bounds both the counter and the
// load array.
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFE;

constexpr std::uint8_t kByteEscape = 0xFF;
// After a byte escape this word announces UTF-16 text rather than giving a length, which is why
// WriteString writes word lengths only below it.
constexpr std::uint16_t kWideMarker = 0xFFFE;
constexpr std::uint16_t kWordEscape = 0xFFFF;
constexpr std::uint32_t kDwordEscape = 0xFFFFFFFF;

// UTF-16 code units, little-endian in the stream, as UTF-8.
std::string Utf8FromUtf16(const std::uint8_t* bytes, std::size_t units) {
  std::u16string text(units, u'\0');
  for (std::size_t i = 0; i < units; ++i)
    text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return QString::fromStdU16String(text).toStdString();
}

// A class name from the stream, for a message: damaged data may hold any
// bytes, so it is cut short.
std::string Shown(std::string_view name) {
  constexpr std::size_t kMax = 64;
  return name.size() <= kMax ? std::string(name) : std::string(name.substr(0, kMax)) + "...";
}

}  // namespace

// One entry of the load array: a class or an object.  Both are null for
// the null record and for an object whose loading failed, so referring to
// either is a bad index.
struct Archive::LoadSlot {
  const RuntimeClass* cls = nullptr;
  Object* object = nullptr;
};

Archive::Archive() : m_storing(true) { m_out.reserve(4096); }

Archive::Archive(std::span<const std::uint8_t> bytes) : m_storing(false), m_in(bytes) {
  // The null record takes slot 0, so an index from the stream is its position in m_loadArray.
  // While loading, each NextIndex is paired with one push_back, keeping m_loadArray.size() equal
  // to m_mapCount.
  m_loadArray.emplace_back();  // index 0: the null record
}

Archive::~Archive() = default;

std::vector<std::uint8_t> Archive::TakeBytes() {
  CheckStoring();
  std::vector<std::uint8_t> bytes;
  // Only the buffer is emptied; m_storeMap is kept, so objects written earlier are still known to
  // this archive.
  bytes.swap(m_out);
  return bytes;
}

void Archive::CheckStoring() const {
  if (!m_storing) throw ArchiveException(Cause::kReadOnly);
}

void Archive::CheckLoading() const {
  if (m_storing) throw ArchiveException(Cause::kWriteOnly);
}

void Archive::RequireBytes(std::uint64_t count, std::size_t itemSize) const {
  CheckLoading();
  const std::size_t remaining = Remaining();
  // Dividing rather than multiplying keeps count·itemSize from overflowing. With 10 bytes left and
  // 4-byte items, 10 / 4 = 2, so a count of 2 fits and a count of 3 raises kEndOfFile.
  const bool fits = itemSize == 0 || count <= remaining / itemSize;
  if (!fits) throw ArchiveException(Cause::kEndOfFile);
}

void Archive::Write(const void* data, std::size_t size) {
  CheckStoring();
  if (size == 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  m_out.insert(m_out.end(), bytes, bytes + size);
}

void Archive::Read(void* data, std::size_t size) {
  RequireBytes(size);
  if (size == 0) return;
  std::memcpy(data, m_in.data() + m_pos, size);
  m_pos += size;
}

Archive& Archive::operator>>(bool& v) {
  std::uint8_t byte = 0;
  ReadValue(byte);
  v = byte != 0;
  return *this;
}

// ---- Strings and counts

void Archive::WriteString(std::string_view s) {
  CheckStoring();
  const std::uint64_t n = s.size();
  // A 200-byte string takes a one-byte prefix, and a 300-byte string takes 0xFF then the word 300.
  // The word tier stops below 0xFFFE because the reader takes 0xFFFE as the wide marker and 0xFFFF
  // as the next escape.
  if (n < kByteEscape) {
    *this << static_cast<std::uint8_t>(n);
  } else {
    *this << kByteEscape;
    if (n < kWideMarker) {
      *this << static_cast<std::uint16_t>(n);
    } else {
      *this << kWordEscape;
      if (n < kDwordEscape) {
        *this << static_cast<std::uint32_t>(n);
      } else {
        *this << kDwordEscape << static_cast<unsigned long long>(n);
      }
    }
  }
  Write(s.data(), s.size());
}

std::uint64_t Archive::ReadStringLength(bool& wide) {
  // A byte; after 0xFF a word, which is either the wide marker (then the
  // length follows again in the same form) or the length or the escape to
  // 32 bits; after 0xFFFFFFFF 64 bits.
  wide = false;
  std::uint8_t b = 0;
  *this >> b;
  if (b < kByteEscape) return b;
  std::uint16_t w = 0;
  *this >> w;
  if (w == kWideMarker) {
    wide = true;
    *this >> b;
    if (b < kByteEscape) return b;
    *this >> w;
  }
  if (w < kWordEscape) return w;
  std::uint32_t dw = 0;
  *this >> dw;
  if (dw < kDwordEscape) return dw;
  unsigned long long qw = 0;
  *this >> qw;
  return qw;
}

std::string Archive::ReadString() {
  bool wide = false;
  const std::uint64_t length = ReadStringLength(wide);
  const std::size_t unitSize = wide ? 2 : 1;
  // A wide length counts two-byte units, so a length of 5 needs 10 bytes. After this check the
  // length fits in the bytes left, so the cast below loses nothing.
  RequireBytes(length, unitSize);
  const std::uint8_t* first = m_in.data() + m_pos;
  const auto units = static_cast<std::size_t>(length);
  m_pos += units * unitSize;
  return wide ? Utf8FromUtf16(first, units) : std::string(first, first + units);
}

void Archive::WriteCount(std::uint64_t count) {
  // 0xFFFF is the escape, so a count of 65535 is written as 0xFFFF followed by the 32-bit 65535.
  if (count < kWordEscape) {
    *this << static_cast<std::uint16_t>(count);
    return;
  }
  *this << kWordEscape;
  if (count < kDwordEscape) {
    *this << static_cast<std::uint32_t>(count);
    return;
  }
  *this << kDwordEscape << static_cast<unsigned long long>(count);
}

std::uint64_t Archive::ReadCount() {
  std::uint16_t w = 0;
  *this >> w;
  if (w != kWordEscape) return w;
  std::uint32_t dw = 0;
  *this >> dw;
  if (dw != kDwordEscape) return dw;
  unsigned long long qw = 0;
  *this >> qw;
  return qw;
}

// ---- Object records

std::uint32_t Archive::NextIndex() {
  if (m_mapCount >= kMaxMapCount) throw ArchiveException(Cause::kBadIndex, "too many objects");
  return m_mapCount++;
}

void Archive::WriteTag(std::uint32_t index, bool isClass) {
  // 0x7FFF is itself the escape, so only indices up to 0x7FFE fit in 16 bits. Class 5 becomes
  // 0x8005, and object 40000 becomes 0x7FFF followed by the 32-bit 40000.
  if (index < kBigObjectTag) {
    *this << static_cast<std::uint16_t>(isClass ? (kClassTag | index) : index);
  } else {
    *this << kBigObjectTag << (isClass ? (kBigClassTag | index) : index);
  }
}

void Archive::WriteClass(const RuntimeClass* cls) {
  if (!cls->IsSerializable())
    throw ArchiveException(Cause::kBadClass, std::string("class ") + cls->Name() + " can't be serialized");
  if (const auto it = m_storeMap.find(cls); it != m_storeMap.end()) {
    WriteTag(it->second, true);
    return;
  }
  const std::string_view name = cls->Name();
  if (name.size() >= kWordEscape) throw ArchiveException(Cause::kBadClass, "class name too long");
  *this << kNewClassTag << cls->Schema() << static_cast<std::uint16_t>(name.size());
  Write(name.data(), name.size());
  // The class takes its index only after its record is written, the same point at which ReadClass
  // calls NextIndex.
  m_storeMap.emplace(cls, NextIndex());
}

void Archive::WriteObject(const Object* object) {
  CheckStoring();
  if (object == nullptr) {
    *this << kNullTag;
    return;
  }
  if (const auto it = m_storeMap.find(object); it != m_storeMap.end()) {
    WriteTag(it->second, false);
    return;
  }
  WriteClass(object->GetRuntimeClass());
  // The object is registered before its members are written. A member that refers back to it,
  // directly or through a cycle, then becomes a back-reference instead of recursing. In a fresh
  // archive the first object of a new class gets index 2 and its class gets 1.
  m_storeMap.emplace(object, NextIndex());
  // Serialize is not const in the class library's model; storing only reads.
  const_cast<Object*>(object)->Serialize(*this);
}

const RuntimeClass* Archive::ReadClass(const RuntimeClass* requested, std::uint32_t& objectIndex) {
  std::uint16_t tag = 0;
  *this >> tag;
  std::uint32_t fullTag = 0;
  if (tag == kBigObjectTag) {
    *this >> fullTag;
  } else {
    // A 16-bit tag is widened to the 32-bit form. 0x8003 becomes 0x80000003 and 0x0004 stays 4,
    // while 0xFFFF becomes 0x80007FFF, a class tag that the check below recognises as new.
    fullTag = (static_cast<std::uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);
  }
  if (!(fullTag & kBigClassTag)) {
    objectIndex = fullTag;
    return nullptr;
  }

  const RuntimeClass* cls = nullptr;
  if (tag == kNewClassTag) {
    std::uint16_t schema = 0, nameLength = 0;
    *this >> schema >> nameLength;
    RequireBytes(nameLength);
    const std::string_view name(reinterpret_cast<const char*>(m_in.data() + m_pos), nameLength);
    m_pos += nameLength;
    cls = RuntimeClass::FromName(name);
    if (cls == nullptr) throw ArchiveException(Cause::kBadClass, "class " + Shown(name) + " is not registered");
    if (!cls->IsSerializable() || !cls->CanCreate())
      throw ArchiveException(Cause::kBadClass, "class " + Shown(name) + " can't be loaded");
    if (cls->Schema() != schema)
      throw ArchiveException(Cause::kBadSchema, "class " + Shown(name) + " stored with schema " + std::to_string(schema));
    NextIndex();
    m_loadArray.push_back({.cls = cls});
  } else {
    const std::uint32_t classIndex = fullTag & ~kBigClassTag;
    // Index 0 is the null record, and a slot without a class holds an object or a failed one.
    // Referring to either as a class is refused.
    if (classIndex == 0 || classIndex >= m_loadArray.size() || m_loadArray[classIndex].cls == nullptr)
      throw ArchiveException(Cause::kBadIndex, "class reference " + std::to_string(classIndex));
    cls = m_loadArray[classIndex].cls;
  }
  // The kind is checked on the class before any object is created from it.
  if (requested != nullptr && !cls->IsDerivedFrom(requested))
    throw ArchiveException(Cause::kBadClass, std::string(cls->Name()) + " is not a " + requested->Name());
  return cls;
}

Object* Archive::ReadObjectRecord(const RuntimeClass* requested, bool owned) {
  CheckLoading();
  std::uint32_t objectIndex = 0;
  const RuntimeClass* cls = ReadClass(requested, objectIndex);
  if (cls == nullptr) {
    if (objectIndex == 0) return nullptr;
    if (objectIndex >= m_loadArray.size() || m_loadArray[objectIndex].object == nullptr)
      throw ArchiveException(Cause::kBadIndex, "object reference " + std::to_string(objectIndex));
    // An owner must receive a fresh object; handing out one read earlier would give it two owners.
    if (owned) throw ArchiveException(Cause::kBadIndex, "an object stored twice where one owner is expected");
    Object* earlier = m_loadArray[objectIndex].object;
    if (requested != nullptr && !earlier->IsKindOf(requested))
      throw ArchiveException(Cause::kBadClass, std::string(earlier->GetRuntimeClass()->Name()) + " is not a " +
                                                   requested->Name());
    return earlier;
  }

  // The depth check comes before creation. Nesting below raises m_nesting while the members load
  // and lowers it again on return or throw.
  if (m_nesting >= kMaxNesting) throw ArchiveException(Cause::kGeneric, "objects nested too deeply");
  std::unique_ptr<Object> object = cls->CreateObject();
  if (object == nullptr) throw ArchiveException(Cause::kBadClass, std::string("class ") + cls->Name() + " can't be created");
  // By the size invariant kept since the constructor, slot equals the index NextIndex is about to
  // give this object.
  const std::size_t slot = m_loadArray.size();
  NextIndex();
  // Registered before Serialize, so members can refer back to the object being loaded.
  m_loadArray.push_back({.object = object.get()});
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
  } nesting(m_nesting);
  try {
    object->Serialize(*this);
  } catch (...) {
    // The object goes on the way out, and with it whatever it took while
    // loading: nothing read since it began may be referred to again.
    for (std::size_t i = slot; i < m_loadArray.size(); ++i) m_loadArray[i].object = nullptr;
    throw;
  }
  // From here the caller owns the object. On a throw, the unique_ptr has already deleted it.
  return object.release();
}

Object* Archive::ReadObject(const RuntimeClass* requested) { return ReadObjectRecord(requested, false); }

std::unique_ptr<Object> Archive::ReadOwnedObject(const RuntimeClass* requested) {
  return std::unique_ptr<Object>(ReadObjectRecord(requested, true));
}

}  // namespace serial
