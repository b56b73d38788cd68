/*
 * Tests CStrObject through serial::Archive. The class can be created by name with schema 0 and an
 * empty string. Storing writes the archive's length prefix and then the text bytes. Loading
 * accepts both that narrow form and a wide UTF-16 form, and consumes every byte.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/CStrObject.h"
#include "platform/serial/Archive.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns just the bytes Serialize stores for text.
Bytes Members(const std::string& text) {
  CStrObject object(text);
  serial::Archive ar;
  object.Serialize(ar);
  return ar.TakeBytes();
}

TEST(CStrObject, IsRegisteredForCreationByName) {
  const serial::RuntimeClass* cls = serial::RuntimeClass::FromName("CStrObject");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->Schema(), 0);
  const std::unique_ptr<serial::Object> made = cls->CreateObject();
  ASSERT_TRUE(made && made->IsKindOf(RUNTIME_CLASS(CStrObject)));
  EXPECT_EQ(static_cast<CStrObject&>(*made).GetString(), "");
}

// Lengths below 255 take one byte. From 255 on, 0xFF is followed by the length in two bytes, low
// byte first, so 0x1234 gives 0xFF 0x34 0x12.
TEST(CStrObject, StoresTheTextWithTheArchiveLengthPrefix) {
  const struct {
    std::size_t length;
    Bytes prefix;
  } cases[] = {
      {0, {0x00}},
      {3, {0x03}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0x1234, {0xFF, 0x34, 0x12}},
  };
  for (const auto& c : cases) {
    const std::string text(c.length, 'x');
    Bytes expected = c.prefix;
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_EQ(Members(text), expected) << c.length;
  }
}

TEST(CStrObject, LoadsNarrowAndWideText) {
  const Bytes narrow = Members("abc");
  // Wide text: the marker 0xFF 0xFFFE, a length in characters, UTF-16.
  const Bytes wide = {0xFF, 0xFE, 0xFF, 0x02, 'h', 0x00, 'i', 0x00};
  for (const auto& [bytes, text] : {std::pair{narrow, "abc"}, std::pair{wide, "hi"}}) {
    CStrObject object;
    serial::Archive ar(bytes);
    object.Serialize(ar);
    EXPECT_EQ(object.GetString(), text);
    EXPECT_EQ(ar.Remaining(), 0u);
  }
}

}  // namespace
