#pragma once
// A binary archive over a byte buffer, storing or loading, in the class
// library's stream format: little-endian integers and IEEE floats, strings
// with their length prefixes, and object records with class records and
// back-references.
//
// Storing appends to a buffer of the archive's own (Bytes, TakeBytes).
// Loading reads a caller's buffer and never beyond its end: every read,
// length and count is checked against the bytes that remain, and a
// stream that ends early or is damaged raises ArchiveException before
// anything is allocated from it.
//
// Object records (WriteObject/ReadObject):
//   null object            16-bit 0
//   first object of class  16-bit 0xFFFF, 16-bit schema, 16-bit name length,
//                          the name (no terminator), then the object's members
//   later object of class  16-bit 0x8000|class index, then the members
//   object written before  16-bit object index
// Classes and objects share one index counter that starts at 1.  An index
// of 0x7FFF or more is written as 0x7FFF followed by a 32-bit tag
// (0x80000000|index for a class, the index for an object).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/serial/ArchiveException.h"
#include "platform/serial/Object.h"

namespace serial {

static_assert(std::endian::native == std::endian::little,
              "the archive copies little-endian values as they lie in memory");

class Archive {
 public:
  // An archive that stores into its own buffer.
  Archive();
  // An archive that loads from `bytes`; the bytes must outlive the archive.
  explicit Archive(std::span<const std::uint8_t> bytes);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool IsStoring() const { return m_storing; }
  bool IsLoading() const { return !m_storing; }

  // Storing: the bytes written so far.
  const std::vector<std::uint8_t>& Bytes() const { return m_out; }
  // Storing: hands over the bytes written; the buffer starts again empty.
  std::vector<std::uint8_t> TakeBytes();
  // Loading: the read position and the bytes left after it.
  std::size_t Position() const { return m_pos; }
  std::size_t Remaining() const { return m_in.size() - m_pos; }

  // Loading: raises kEndOfFile unless `count` items of `itemSize` bytes can
  // still be read.  Call it before allocating from a stored count.
  void RequireBytes(std::uint64_t count, std::size_t itemSize = 1) const;

  // Raw bytes.  Read raises kEndOfFile when fewer than `size` remain.
  void Write(const void* data, std::size_t size);
  void Read(void* data, std::size_t size);

  // Fixed-size values: 1 byte for char, bool (0 or 1) and 8-bit integers,
  // 2 for 16-bit, 4 for 32-bit and float, 8 for long long and double.
  // `long` and `wchar_t` have another size here than where the format
  // was defined: spell their width (int32_t, long long, ...).
  Archive& operator<<(std::uint8_t v) { return WriteValue(v); }
  Archive& operator<<(std::int8_t v) { return WriteValue(v); }
  Archive& operator<<(char v) { return WriteValue(v); }
  Archive& operator<<(bool v) { return WriteValue(static_cast<std::uint8_t>(v ? 1 : 0)); }
  Archive& operator<<(std::int16_t v) { return WriteValue(v); }
  Archive& operator<<(std::uint16_t v) { return WriteValue(v); }
  Archive& operator<<(std::int32_t v) { return WriteValue(v); }
  Archive& operator<<(std::uint32_t v) { return WriteValue(v); }
  Archive& operator<<(long long v) { return WriteValue(v); }
  Archive& operator<<(unsigned long long v) { return WriteValue(v); }
  Archive& operator<<(float v) { return WriteValue(v); }
  Archive& operator<<(double v) { return WriteValue(v); }
  Archive& operator<<(long) = delete;
  Archive& operator<<(unsigned long) = delete;
  Archive& operator<<(wchar_t) = delete;
  Archive& operator<<(long double) = delete;

  Archive& operator>>(std::uint8_t& v) { return ReadValue(v); }
  Archive& operator>>(std::int8_t& v) { return ReadValue(v); }
  Archive& operator>>(char& v) { return ReadValue(v); }
  Archive& operator>>(bool& v);
  Archive& operator>>(std::int16_t& v) { return ReadValue(v); }
  Archive& operator>>(std::uint16_t& v) { return ReadValue(v); }
  Archive& operator>>(std::int32_t& v) { return ReadValue(v); }
  Archive& operator>>(std::uint32_t& v) { return ReadValue(v); }
  Archive& operator>>(long long& v) { return ReadValue(v); }
  Archive& operator>>(unsigned long long& v) { return ReadValue(v); }
  Archive& operator>>(float& v) { return ReadValue(v); }
  Archive& operator>>(double& v) { return ReadValue(v); }
  Archive& operator>>(long&) = delete;
  Archive& operator>>(unsigned long&) = delete;
  Archive& operator>>(wchar_t&) = delete;
  Archive& operator>>(long double&) = delete;

  // Strings: a length prefix, then the bytes, no terminator.  The length
  // is one byte below 0xFF; else 0xFF and 16 bits below 0xFFFE; else 0xFF,
  // 0xFFFF and 32 bits below 0xFFFFFFFF; else 0xFF, 0xFFFF, 0xFFFFFFFF and
  // 64 bits.  Loading also reads wide text: 0xFF 0xFFFE, then the length in
  // characters in the same form and UTF-16 characters, turned into UTF-8.
  Archive& operator<<(std::string_view s) { WriteString(s); return *this; }
  Archive& operator<<(const std::string& s) { WriteString(s); return *this; }
  Archive& operator<<(const char* s) { WriteString(s); return *this; }
  Archive& operator>>(std::string& s) { s = ReadString(); return *this; }
  void WriteString(std::string_view s);
  std::string ReadString();

  // A count as collections write theirs: 16 bits below 0xFFFF; else 0xFFFF
  // and 32 bits below 0xFFFFFFFF; else 0xFFFFFFFF and 64 bits.  ReadCount
  // returns the count as stored; check it with RequireBytes before use.
  void WriteCount(std::uint64_t count);
  std::uint64_t ReadCount();

  // Arrays of numbers as one block of little-endian values.
  template <class T>
  void WriteArray(std::span<const T> values) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    Write(values.data(), values.size_bytes());
  }
  // Reads `count` values; raises kEndOfFile, before allocating, when the
  // stream holds fewer.
  template <class T>
  std::vector<T> ReadArray(std::uint64_t count) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    RequireBytes(count, sizeof(T));
    std::vector<T> values(static_cast<std::size_t>(count));
    Read(values.data(), values.size() * sizeof(T));
    return values;
  }

  // Writes `object` (or the null record) as an object record; an object
  // already written to this archive becomes a back-reference.  Raises
  // kBadClass for a class without serialisation.
  void WriteObject(const Object* object);

  // Reads one object record.  Returns null for the null record; for a new
  // object, creates it by its stored class name, loads its members and
  // returns it (the caller owns it); for a back-reference, returns the
  // object read earlier from this archive (owned by whoever took it then).
  // With `requested`, the object must be of that kind (else kBadClass).
  // A class that is not registered or cannot be created raises kBadClass,
  // a schema other than the class's raises kBadSchema, a reference to
  // nothing kBadIndex.  An object whose loading fails is deleted.
  Object* ReadObject(const RuntimeClass* requested = nullptr);

  // Reads one object record for an owner: like ReadObject, but a
  // back-reference to an object read earlier raises kBadIndex, so a
  // damaged stream cannot give one object two owners.
  std::unique_ptr<Object> ReadOwnedObject(const RuntimeClass* requested = nullptr);
  template <class T>
  std::unique_ptr<T> ReadOwned() {
    return std::unique_ptr<T>(static_cast<T*>(ReadOwnedObject(RUNTIME_CLASS(T)).release()));
  }

  // New objects nested deeper than this (an object created while loading
  // the members of another, and so on) raise kGeneric: a damaged stream
  // must not exhaust the stack.
  static constexpr int kMaxNesting = 256;

 private:
  struct LoadSlot;
  // Reads an object record's tag and, for a new or known class, the class.
  // Returns the class (with its stored schema) or, for an object
  // reference, null and the object index in `objectIndex`.
  const RuntimeClass* ReadClass(const RuntimeClass* requested, std::uint32_t& objectIndex);
  void WriteClass(const RuntimeClass* cls);
  void WriteTag(std::uint32_t index, bool isClass);
  std::uint32_t NextIndex();
  std::uint64_t ReadStringLength(bool& wide);
  Object* ReadObjectRecord(const RuntimeClass* requested, bool owned);

  void CheckStoring() const;
  void CheckLoading() const;

  template <class T>
  Archive& WriteValue(T v) {
    Write(&v, sizeof v);
    return *this;
  }
  template <class T>
  Archive& ReadValue(T& v) {
    Read(&v, sizeof v);
    return *this;
  }

  bool m_storing;
  std::vector<std::uint8_t> m_out;
  std::span<const std::uint8_t> m_in;
  std::size_t m_pos = 0;

  // The shared index counter of classes and objects; 0 is the null record.
  std::uint32_t m_mapCount = 1;
  std::unordered_map<const void*, std::uint32_t> m_storeMap;  // class or object -> index
  std::vector<LoadSlot> m_loadArray;                          // index -> class or object
  int m_nesting = 0;
};

// Object pointers as records: `ar << p` writes p with WriteObject;
// `ar >> p` reads a record of p's class (see ReadObject for ownership).
// Other pointers are refused, so that none is written as a bool.
template <class T>
  requires std::is_base_of_v<Object, T>
Archive& operator<<(Archive& ar, const T* object) {
  ar.WriteObject(object);
  return ar;
}
template <class T>
  requires std::is_base_of_v<Object, T>
Archive& operator<<(Archive& ar, T* object) {
  ar.WriteObject(object);
  return ar;
}
template <class T>
  requires std::is_base_of_v<Object, T>
Archive& operator>>(Archive& ar, T*& object) {
  object = static_cast<T*>(ar.ReadObject(RUNTIME_CLASS(T)));
  return ar;
}
template <class T>
  requires(!std::is_base_of_v<Object, T> && !std::is_same_v<std::remove_cv_t<T>, char>)
Archive& operator<<(Archive& ar, T* pointer) = delete;

}  // namespace serial
