/*
 * Tests storing serialised objects in a database binary field and loading them back. FieldTable
 * opens a recordset on a one-row table in a fresh template copy. Store writes an object through
 * StoreObjectInField and returns the bytes the database now holds, while Put plants raw bytes
 * directly. The tests compare exact stored bytes, the empty and Null cases, damaged values that
 * must throw and stay unchanged, and the refusal of a class that has no serialisation.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "common/CStrObject.h"
#include "common/ObjectInField.h"
#include "platform/db/Dao.h"
#include "platform/serial/Archive.h"

namespace {

using namespace std::string_view_literals;
using Bytes = std::vector<std::uint8_t>;
using data_testing::Prompts;

// The parts are given as string_view literals with sv so that embedded NUL bytes are kept rather
// than ending the text.
Bytes Concat(std::initializer_list<std::string_view> parts) {
  Bytes out;
  for (std::string_view p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A table with one row: a binary field, a text field, a Null binary field.
struct FieldTable {
  data_testing::TestDataBase db{data_testing::NewTemplateCopy()};
  std::unique_ptr<dao::Recordset> rs;
  FieldTable() {
    data_testing::Exec(db, "CREATE TABLE O (V LONGBINARY BLOB, T TEXT(20), N LONGBINARY BLOB);"
                           "INSERT INTO O VALUES (NULL, 'text', NULL);");
    // The table holds exactly one row, so the recordset is already on it and no move is needed
    // before Edit.
    rs = db.GetDaoDatabase()->OpenRecordset("O");
  }
  // Stores `object` into V and returns the bytes the database holds.
  Bytes Store(const serial::Object* object) {
    // StoreObjectInField writes into the edit buffer opened by Edit, and Update commits it, so the
    // field is read back only after both.
    rs->Edit();
    EXPECT_EQ(StoreObjectInField(object, *rs, "V"), 1);
    rs->Update();
    return rs->GetFieldValue("V").GetByteArray();
  }
  // Bypasses serialisation so a test can put any bytes, damaged ones included, into V.
  void Put(const Bytes& bytes) {
    rs->Edit();
    rs->SetFieldValue("V", dao::Variant(bytes));
    rs->Update();
  }
};

TEST(ObjectInField, StringObjectsAreStoredByteExactAndReadBack) {
  FieldTable t;
  const CStrObject abc("abc"), empty("");
  EXPECT_EQ(t.Store(&abc), Concat({"\x01\x19\0\0\0"sv, "\xFF\xFF\0\0\x0A\0"sv, "CStrObject"sv, "\x03"sv, "abc"sv}));
  std::unique_ptr<serial::Object> loaded = LoadObjectFromField(*t.rs, "V");
  ASSERT_TRUE(loaded && loaded->IsKindOf(RUNTIME_CLASS(CStrObject)));
  EXPECT_EQ(static_cast<CStrObject&>(*loaded).GetString(), "abc");

  // An empty string keeps the same header and class name and ends with a single zero byte for its
  // length.
  EXPECT_EQ(t.Store(&empty), Concat({"\x01\x16\0\0\0"sv, "\xFF\xFF\0\0\x0A\0"sv, "CStrObject"sv, "\0"sv}));

  // 300 characters: the length is FF and 16 bits; total 22 + 2 + 300.
  const std::string text(300, 'q');
  const CStrObject longText(text);
  const Bytes stored = t.Store(&longText);
  ASSERT_EQ(stored.size(), 324u);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 5), (Bytes{0x01, 0x44, 0x01, 0x00, 0x00}));
  EXPECT_EQ(Bytes(stored.begin() + 21, stored.begin() + 24), (Bytes{0xFF, 0x2C, 0x01}));
  loaded = LoadObjectFromField(*t.rs, "V");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(static_cast<CStrObject&>(*loaded).GetString(), text);
}

TEST(ObjectInField, NoObjectIsOneZeroByteAndReadsAsNull) {
  FieldTable t;
  EXPECT_EQ(t.Store(nullptr), Bytes{0});
  // The single zero byte written for a null object loads back as null, just as a Null field or a
  // text field does.
  EXPECT_EQ(LoadObjectFromField(*t.rs, "V"), nullptr);
  EXPECT_EQ(LoadObjectFromField(*t.rs, "N"), nullptr);  // Null
  EXPECT_EQ(LoadObjectFromField(*t.rs, "T"), nullptr);  // not binary
}

TEST(ObjectInField, DamagedValuesRaiseTheArchiveErrorAndStayAsTheyAre) {
  FieldTable t;
  const Bytes unregistered = Concat({"\x01\x19\0\0\0"sv, "\xFF\xFF\0\0\x0A\0"sv, "CNoObject_"sv, "\x03"sv, "abc"sv});
  const Bytes longerThanStored = Concat({"\x01\x30\0\0\0"sv, "\xFF\xFF\0\0\x0A\0"sv, "CStrObject"sv, "\0"sv});
  const Bytes shorterThanHeader = Concat({"\x01\x04\0\0\0"sv});
  const Bytes cutHeader = Concat({"\x01\x19"sv});
  const Bytes cutText = Concat({"\x01\x17\0\0\0"sv, "\xFF\xFF\0\0\x0A\0"sv, "CStrObject"sv, "\x03"sv, "a"sv});
  // Each case must throw, and loading must not alter the field; the streamed size tells which case
  // failed.
  for (const Bytes& damaged : {unregistered, longerThanStored, shorterThanHeader, cutHeader, cutText}) {
    t.Put(damaged);
    EXPECT_THROW(LoadObjectFromField(*t.rs, "V"), serial::ArchiveException) << damaged.size();
    EXPECT_EQ(t.rs->GetFieldValue("V").GetByteArray(), damaged);
  }
}

// A class with a run-time class but without serialisation.
class NotSerializable : public serial::Object {
  // This class has run-time class information but no serialisation, so IsSerializable is false for
  // it.
  DECLARE_DYNAMIC(NotSerializable)
};
IMPLEMENT_DYNAMIC(NotSerializable, serial::Object)

TEST(ObjectInField, RefusesAClassWithoutSerialisation) {
  Prompts p;
  FieldTable t;
  const NotSerializable object;
  EXPECT_FALSE(RUNTIME_CLASS(NotSerializable)->IsSerializable());
  t.rs->Edit();
  // The store is refused with 0, V stays Null after Update, and the prompt captured by p explains
  // why.
  EXPECT_EQ(StoreObjectInField(&object, *t.rs, "V"), 0);
  t.rs->Update();
  EXPECT_TRUE(t.rs->GetFieldValue("V").IsNull());
  EXPECT_EQ(p.texts(), std::vector<std::string>{
                           "Object class NotSerializable\ncan't be serialized.\n\nUse DEFINE_SERIAL/IMPLEMENT_SERIAL "
                           "macroes\nin declaration/implementation files and provide\nSerialize() member function "
                           "for this class."});
}

}  // namespace
