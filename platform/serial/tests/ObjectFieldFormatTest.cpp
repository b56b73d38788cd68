// The object-in-field format: a flag byte (0 no object, 1 an object), the
// 32-bit total length including these 5 bytes, then the object record.
// The framing here is the test's own; the string holder stands for the
// system's one-string object.
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/serial/Archive.h"
#include "platform/serial/tests/CauseOf.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Cause = serial::ArchiveException::Cause;

// Writes the flag and a zero length placeholder first, because the total is known only after the
// object record is written; the placeholder is then overwritten at bytes 1 to 4. A null object is
// the single byte 0, with no length field.
Bytes FrameObject(const serial::Object* object) {
  serial::Archive ar;
  if (object == nullptr) {
    ar << std::uint8_t{0};
    return ar.TakeBytes();
  }
  ar << std::uint8_t{1} << std::int32_t{0};
  ar.WriteObject(object);
  Bytes bytes = ar.TakeBytes();
  // The total counts the whole buffer, flag and length included: for the text "abc" it is 25.
  const auto total = static_cast<std::int32_t>(bytes.size());
  std::memcpy(&bytes[1], &total, sizeof total);
  return bytes;
}

// Returns null for an empty buffer or flag 0 without reading further. Otherwise the length must
// lie between 5 and the buffer size, else kEndOfFile is raised; only the bytes from 5 up to that
// length go to the archive, so bytes past the frame are ignored.
std::unique_ptr<serial::Object> UnframeObject(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes[0] == 0) return nullptr;
  std::int32_t total = 0;
  if (bytes.size() < 5) throw serial::ArchiveException(Cause::kEndOfFile);
  std::memcpy(&total, &bytes[1], sizeof total);
  if (total < 5 || static_cast<std::size_t>(total) > bytes.size()) throw serial::ArchiveException(Cause::kEndOfFile);
  serial::Archive ar(bytes.subspan(5, static_cast<std::size_t>(total) - 5));
  return ar.ReadOwnedObject();
}

// Joins string_view parts byte for byte; the sv literals keep embedded zero bytes that a plain C
// string would cut off.
Bytes Concat(std::initializer_list<std::string_view> parts) {
  Bytes out;
  for (std::string_view p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

class CStrObject : public serial::Object {
  DECLARE_SERIAL(CStrObject)
 public:
  CStrObject() = default;
  explicit CStrObject(std::string text) : m_text(std::move(text)) {}
  const std::string& Text() const { return m_text; }
  void Serialize(serial::Archive& ar) override {
    if (ar.IsStoring())
      ar << m_text;
    else
      ar >> m_text;
  }

 private:
  std::string m_text;
};
// Registered with schema 0, which the "schema 1" case below expects to be rejected.
IMPLEMENT_SERIAL(CStrObject, serial::Object, 0)

TEST(ObjectFieldFormat, StringObjectBytesAreExact) {
  using namespace std::string_view_literals;
  const CStrObject abc("abc"), empty("");
  EXPECT_EQ(FrameObject(&abc),
            Concat({"\x01\x19\0\0\0"sv, "\xFF\xFF\0\0\x0A\0"sv, "CStrObject"sv, "\x03"sv, "abc"sv}));
  // 25 = 5 frame bytes + 16 bytes of class header and name + 1 length byte + 3 text bytes; the
  // empty text gives 22.
  EXPECT_EQ(FrameObject(&abc).size(), 25u);
  EXPECT_EQ(FrameObject(&empty), Concat({"\x01\x16\0\0\0"sv, "\xFF\xFF\0\0\x0A\0"sv, "CStrObject"sv, "\0"sv}));
  EXPECT_EQ(FrameObject(&empty).size(), 22u);
  EXPECT_EQ(FrameObject(nullptr), Bytes{0});
  EXPECT_EQ(UnframeObject(FrameObject(nullptr)), nullptr);
}

TEST(ObjectFieldFormat, LongTextHasThreeByteLengthAndRoundTrips) {
  for (const std::size_t n : {0u, 1u, 254u, 255u, 300u, 70000u}) {
    const CStrObject original(std::string(n, 'x'));
    const Bytes bytes = FrameObject(&original);
    // Texts of 255 bytes and more carry the marker 0xFF and a two-byte length, low byte first, at
    // offset 21 right after the class name; for n = 300 that is FF 2C 01 and 24 + 300 = 324 bytes.
    if (n >= 255 && n < 0xFFFE) {
      const Bytes prefix = {0xFF, static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8)};
      EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), bytes.begin() + 21)) << n;
      EXPECT_EQ(bytes.size(), 24 + n) << n;
    }
    const auto loaded = UnframeObject(bytes);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->IsKindOf(RUNTIME_CLASS(CStrObject)));
    EXPECT_EQ(static_cast<CStrObject&>(*loaded).Text(), original.Text()) << n;
  }
}

TEST(ObjectFieldFormat, UnknownClassOtherSchemaOrShortDataRaises) {
  const CStrObject abc("abc");
  const Bytes good = FrameObject(&abc);
  const auto changed = [&](std::size_t offset, std::uint8_t value) {
    Bytes b = good;
    b[offset] = value;
    return b;
  };
  Bytes truncated(good.begin(), good.end() - 1);
  // Only byte 1 is patched, which is enough because the size, 24, is below 256; the frame is then
  // valid but the text has only 2 of its 3 bytes.
  truncated[1] = static_cast<std::uint8_t>(truncated.size());  // a consistent frame, a short text
  const struct { const char* what; Bytes bytes; Cause cause; } cases[] = {
      {"class not registered", changed(20, 'X'), Cause::kBadClass},  // "CStrObjecX"
      {"schema 1", changed(7, 1), Cause::kBadSchema},
      {"length beyond the field", changed(1, 26), Cause::kEndOfFile},
      {"length below the header", changed(1, 4), Cause::kEndOfFile},
      {"text shorter than its length", truncated, Cause::kEndOfFile},
  };
  for (const auto& c : cases) EXPECT_EQ(CauseOf([&] { UnframeObject(c.bytes); }), c.cause) << c.what;
}
