/*
 * Tests the archive's byte format and how it loads damaged data. Scalars are stored little-endian,
 * and strings and counts carry escaped length prefixes. Object records start with a class record
 * or a back-reference, and classes and objects share one index sequence. Most tests store values
 * with Stored, compare the bytes with a literal built from B, Text and +, then load them back
 * through an Archive over those bytes. Damage tests name the cause with CauseOf and use each
 * class's live counter to check that a failed load deletes everything it created.
 */
#include "platform/serial/Archive.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/serial/tests/CauseOf.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Cause = serial::ArchiveException::Cause;

// Narrows each int to one byte, so 0xFF and character literals can mix in one list.
Bytes B(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Takes `a` by value, so neither operand changes.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Gives the characters only, with no terminator or length, as they follow a string's prefix.
Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Runs `write` on a fresh storing archive and returns the bytes it produced.
template <class F>
Bytes Stored(F&& write) {
  serial::Archive ar;
  write(ar);
  return ar.TakeBytes();
}

}  // namespace

// ---- Test classes: a point with one member, a second class, a node that
// owns a child, and classes without serialisation or creation.

class TestPoint : public serial::Object {
  DECLARE_SERIAL(TestPoint)
 public:
  // live counts constructions minus destructions, so a test can see objects leaked or deleted by a
  // failed load.
  TestPoint() { ++live; }
  explicit TestPoint(std::int32_t v) : value(v) { ++live; }
  ~TestPoint() override { --live; }
  void Serialize(serial::Archive& ar) override {
    if (ar.IsStoring())
      ar << value;
    else
      ar >> value;
  }
  std::int32_t value = 0;
  static inline int live = 0;
};
// Schema 1: a record naming TestPoint with another schema raises kBadSchema.
IMPLEMENT_SERIAL(TestPoint, serial::Object, 1)

class TestOther : public serial::Object {
  DECLARE_SERIAL(TestOther)
};
// Has no members, so its record is its class record alone.
IMPLEMENT_SERIAL(TestOther, serial::Object, 0)

// Owns its child; loading reads the child as an owned record.
class TestChain : public serial::Object {
  DECLARE_SERIAL(TestChain)
 public:
  TestChain() { ++live; }
  ~TestChain() override { --live; }
  void Serialize(serial::Archive& ar) override {
    if (ar.IsStoring()) {
      ar << child.get();
    } else {
      // Loading takes ownership of the child, so a back-reference here is refused (see
      // OwnedReadRefusesAnObjectStoredTwice).
      child = ar.ReadOwned<TestChain>();
    }
  }
  std::unique_ptr<TestChain> child;
  static inline int live = 0;
};
IMPLEMENT_SERIAL(TestChain, serial::Object, 0)

class TestNotSerial : public serial::Object {
  DECLARE_DYNAMIC(TestNotSerial)
};
// No schema and no factory, so the archive neither stores it nor creates it from a record.
IMPLEMENT_DYNAMIC(TestNotSerial, serial::Object)

TEST(Archive, ScalarsAreLittleEndianAndReadBack) {
  const Bytes bytes = Stored([](serial::Archive& ar) {
    ar << std::uint8_t{0x12} << 'a' << true << false << std::int16_t{-2} << std::uint16_t{0x1234}
       << std::int32_t{-1} << std::uint32_t{0x12345678} << 0x0102030405060708LL << 1.0f << 1.0;
  });
  // Stored with no type tags: the bool takes one byte, -2 as int16 becomes FE FF, and the float
  // and double keep their IEEE bytes in little-endian order.
  EXPECT_EQ(bytes, B({0x12, 'a', 1, 0, 0xFE, 0xFF, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12,
                      8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

  serial::Archive ar(bytes);
  std::uint8_t u8 = 0;
  char c = 0;
  bool t = false, f = true;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  long long i64 = 0;
  float fl = 0;
  double d = 0;
  // Values must be read in the order and with the widths they were written, because the bytes
  // carry no types.
  ar >> u8 >> c >> t >> f >> i16 >> u16 >> i32 >> u32 >> i64 >> fl >> d;
  EXPECT_EQ(u8, 0x12);
  EXPECT_EQ(c, 'a');
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i32, -1);
  EXPECT_EQ(u32, 0x12345678u);
  EXPECT_EQ(i64, 0x0102030405060708LL);
  EXPECT_EQ(fl, 1.0f);
  EXPECT_EQ(d, 1.0);
  EXPECT_EQ(ar.Remaining(), 0u);
  EXPECT_EQ(CauseOf([&] { ar >> u8; }), Cause::kEndOfFile);
}

TEST(Archive, ReadingPastTheEndRaisesAndKeepsThePosition) {
  const Bytes three = B({1, 2, 3});
  serial::Archive ar(three);
  std::uint16_t w = 0;
  ar >> w;
  // A failed read consumes nothing: both the 4- and the 8-byte reads fail, and the position stays
  // at 2.
  EXPECT_EQ(CauseOf([&] { std::int32_t v; ar >> v; }), Cause::kEndOfFile);
  EXPECT_EQ(CauseOf([&] { double v; ar >> v; }), Cause::kEndOfFile);
  EXPECT_EQ(ar.Position(), 2u);
  // 2^62 items of 8 bytes overflow 64 bits; this must still be an early end, not a wrapped small
  // size.
  EXPECT_EQ(CauseOf([&] { ar.RequireBytes(1ull << 62, 8); }), Cause::kEndOfFile);  // no overflow
  // The largest count must be refused before any array is allocated.
  EXPECT_EQ(CauseOf([&] { ar.ReadArray<double>(~0ull); }), Cause::kEndOfFile);
  // One byte is left, so one 1-byte item passes; nullopt means no exception.
  EXPECT_EQ(CauseOf([&] { ar.RequireBytes(1, 1); }), std::nullopt);
}

TEST(Archive, WrongDirectionRaises) {
  serial::Archive storing;
  std::int32_t v = 0;
  // Direction is checked first, even on an empty archive.
  EXPECT_EQ(CauseOf([&] { storing >> v; }), Cause::kWriteOnly);
  EXPECT_EQ(CauseOf([&] { storing.ReadObject(); }), Cause::kWriteOnly);
  const Bytes none;
  serial::Archive loading(none);
  EXPECT_EQ(CauseOf([&] { loading << v; }), Cause::kReadOnly);
  EXPECT_EQ(CauseOf([&] { loading.WriteObject(nullptr); }), Cause::kReadOnly);
  EXPECT_EQ(CauseOf([&] { loading << std::string("x"); }), Cause::kReadOnly);
}

TEST(Archive, StringLengthPrefixes) {
  // Lengths below 255 take one byte. Otherwise 0xFF precedes a 16-bit length (300 = 0x012C gives
  // FF 2C 01). When that 16-bit slot would hold 0xFFFE or more, FF FF escapes again to a 32-bit
  // length (70000 = 0x11170 gives 70 11 01 00).
  const struct { std::size_t length; Bytes prefix; } cases[] = {
      {0, B({0})},
      {3, B({3})},
      {254, B({0xFE})},
      {255, B({0xFF, 0xFF, 0x00})},
      {300, B({0xFF, 0x2C, 0x01})},
      {0xFFFD, B({0xFF, 0xFD, 0xFF})},
      {0xFFFE, B({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},  // 0xFFFE is the wide marker
      {70000, B({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const auto& c : cases) {
    const std::string text(c.length, 'q');
    const Bytes bytes = Stored([&](serial::Archive& ar) { ar << text; });
    EXPECT_EQ(bytes, c.prefix + Text(text)) << c.length;
    serial::Archive ar(bytes);
    EXPECT_EQ(ar.ReadString(), text) << c.length;
    EXPECT_EQ(ar.Remaining(), 0u);
  }
}

TEST(Archive, ReadsWideAndSixtyFourBitLengthStrings) {
  const std::string x256(256, 'x');
  Bytes wide256 = B({0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01});
  // The marker FF FE FF announces UTF-16 text. Here the length 256 needs the escape FF and then 00
  // 01, and each character takes two bytes.
  for (int i = 0; i < 256; ++i) wide256.insert(wide256.end(), {'x', 0});
  const struct { const char* what; Bytes bytes; std::string text; } cases[] = {
      {"wide, short", B({0xFF, 0xFE, 0xFF, 3, 'a', 0, 0xE9, 0, 0xAC, 0x20}), "a\xC3\xA9\xE2\x82\xAC"},  // a e-acute euro
      {"wide, surrogate pair", B({0xFF, 0xFE, 0xFF, 2, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80"},
      {"wide, empty", B({0xFF, 0xFE, 0xFF, 0}), ""},
      {"wide, 16-bit length", wide256, x256},
      {"64-bit length", B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'}), "abc"},
  };
  for (const auto& c : cases) {
    serial::Archive ar(c.bytes);
    EXPECT_EQ(ar.ReadString(), c.text) << c.what;
    EXPECT_EQ(ar.Remaining(), 0u) << c.what;
  }
}

TEST(Archive, StringLengthsBeyondTheDataRaise) {
  const Bytes cases[] = {
      B({}),
      B({3, 'a', 'b'}),
      B({0xFF, 0x00}),
      B({0xFF, 0x00, 0x01, 'a'}),
      B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),  // 2 GB claimed
      B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
      B({0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b'}),                      // wide: half a character short
      B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),  // wide: 2 G characters claimed
  };
  for (const Bytes& bytes : cases) {
    serial::Archive ar(bytes);
    // Every length that claims more than the remaining bytes, including the 2 GB claims, must
    // raise kEndOfFile rather than allocate.
    EXPECT_EQ(CauseOf([&] { ar.ReadString(); }), Cause::kEndOfFile) << ::testing::PrintToString(bytes);
  }
}

TEST(Archive, CountsAndArrays) {
  const std::vector<double> values = {1.5, -2.25, 1e300};
  const Bytes bytes = Stored([&](serial::Archive& ar) {
    // A count is 16 bits unless escaped, so 5 is written as 05 00.
    ar.WriteCount(5);
    // 0xFFFF itself is the escape, so it takes FF FF and then a 32-bit value.
    ar.WriteCount(0xFFFF);
    // Above 32 bits, a second escape FF FF FF FF precedes a 64-bit value.
    ar.WriteCount(0x123456789ull);
    ar.WriteArray<double>(values);
  });
  const Bytes counts = B({5, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0x89, 0x67, 0x45, 0x23, 0x01, 0, 0, 0});
  // 24 bytes are the three doubles; WriteArray stores no count of its own.
  ASSERT_EQ(bytes.size(), counts.size() + 24);
  EXPECT_TRUE(std::equal(counts.begin(), counts.end(), bytes.begin()));
  serial::Archive ar(bytes);
  EXPECT_EQ(ar.ReadCount(), 5u);
  EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
  EXPECT_EQ(ar.ReadCount(), 0x123456789ull);
  EXPECT_EQ(ar.ReadArray<double>(3), values);
}

TEST(Archive, ObjectRecordsWithClassAndObjectBackReferences) {
  const TestPoint a(7), b(-1);
  const TestOther o;
  const Bytes bytes = Stored([&](serial::Archive& ar) {
    ar << &a << &b << &a;
    ar.WriteObject(nullptr);
    ar << &o << &b;
  });
  // The first record registers class index 1 and object index 2. Later, 0x8000 marks a class
  // reference (01 80), a plain index is an object (02 00), and 0 is null.
  const Bytes expected = B({0xFF, 0xFF, 1, 0, 9, 0}) + Text("TestPoint") + B({7, 0, 0, 0})  // class 1, object 2
                         + B({0x01, 0x80, 0xFF, 0xFF, 0xFF, 0xFF})                          // object 3
                         + B({2, 0}) + B({0, 0})                                            // a again, null
                         + B({0xFF, 0xFF, 0, 0, 9, 0}) + Text("TestOther")                  // class 4, object 5
                         + B({3, 0});                                                       // b again
  EXPECT_EQ(bytes, expected);

  serial::Archive ar(bytes);
  TestPoint* a1 = nullptr;
  TestPoint* b1 = nullptr;
  TestPoint* a2 = nullptr;
  ar >> a1 >> b1 >> a2;
  // Raw reads do not own what they return, so the test adopts the two distinct objects; a2 is a1
  // again.
  const std::unique_ptr<TestPoint> ownA(a1), ownB(b1);
  EXPECT_EQ(a1->value, 7);
  EXPECT_EQ(b1->value, -1);
  EXPECT_EQ(a2, a1);
  EXPECT_EQ(ar.ReadObject(), nullptr);
  // Asking for Object accepts any derived kind, TestOther included.
  const std::unique_ptr<serial::Object> other(ar.ReadObject(RUNTIME_CLASS(serial::Object)));
  EXPECT_TRUE(other->IsKindOf(RUNTIME_CLASS(TestOther)));
  EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(TestPoint)), b1);
  EXPECT_EQ(ar.Remaining(), 0u);
}

TEST(Archive, IndexesFrom0x7FFFUseTheBigEscape) {
  // Class TestPoint takes index 1, the points 2 .. 0x8001.
  std::vector<std::unique_ptr<TestPoint>> points;
  for (int i = 0; i < 0x8000; ++i) points.push_back(std::make_unique<TestPoint>(i));
  const TestOther o1, o2;
  const Bytes bytes = Stored([&](serial::Archive& ar) {
    for (const auto& p : points) ar << p.get();
    ar << points[0].get() << points[0x7FFC].get() << points[0x7FFD].get();
    ar << &o1 << &o2;  // class 0x8002, then a class reference beyond 0x7FFF
  });
  // The first point takes 6 header bytes, 9 name bytes and 4 member bytes; each later point takes
  // a 2-byte class reference and 4 member bytes.
  const std::size_t pointsEnd = 6 + 9 + 4 + (0x8000 - 1) * 6;
  // Index 0x7FFE still fits (FE 7F). From 0x7FFF the tag FF 7F precedes a 32-bit index, and a
  // class flag there is 0x80000000, so class 0x8002 becomes 02 80 00 80.
  const Bytes tail = B({2, 0, 0xFE, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0}) + B({0xFF, 0xFF, 0, 0, 9, 0}) +
                     Text("TestOther") + B({0xFF, 0x7F, 0x02, 0x80, 0x00, 0x80});
  ASSERT_EQ(bytes.size(), pointsEnd + tail.size());
  EXPECT_EQ(Bytes(bytes.begin() + pointsEnd, bytes.end()), tail);

  serial::Archive ar(bytes);
  std::vector<std::unique_ptr<serial::Object>> loaded;
  for (int i = 0; i < 0x8000; ++i) loaded.push_back(ar.ReadOwnedObject(RUNTIME_CLASS(TestPoint)));
  EXPECT_EQ(static_cast<TestPoint&>(*loaded[0x7FFD]).value, 0x7FFD);
  EXPECT_EQ(ar.ReadObject(), loaded[0].get());
  EXPECT_EQ(ar.ReadObject(), loaded[0x7FFC].get());
  EXPECT_EQ(ar.ReadObject(), loaded[0x7FFD].get());
  const auto p1 = ar.ReadOwned<TestOther>();
  const auto p2 = ar.ReadOwned<TestOther>();
  EXPECT_NE(p1, nullptr);
  EXPECT_NE(p2, nullptr);
  EXPECT_EQ(ar.Remaining(), 0u);
}

TEST(Archive, DamagedObjectRecordsRaiseTheirCause) {
  const Bytes point = B({0xFF, 0xFF, 1, 0, 9, 0}) + Text("TestPoint") + B({7, 0, 0, 0});
  const Bytes other = B({0xFF, 0xFF, 0, 0, 9, 0}) + Text("TestOther");
  const struct { const char* what; Bytes bytes; Cause cause; } cases[] = {
      {"unregistered class", B({0xFF, 0xFF, 1, 0, 9, 0}) + Text("TestPoinX") + B({7, 0, 0, 0}), Cause::kBadClass},
      {"other schema", B({0xFF, 0xFF, 2, 0, 9, 0}) + Text("TestPoint") + B({7, 0, 0, 0}), Cause::kBadSchema},
      {"class without creation", B({0xFF, 0xFF, 0xFF, 0xFF, 13, 0}) + Text("TestNotSerial"), Cause::kBadClass},
      {"root class", B({0xFF, 0xFF, 0xFF, 0xFF, 7, 0}) + Text("CObject"), Cause::kBadClass},
      {"not the requested kind", other, Cause::kBadClass},
      {"object reference to nothing", B({5, 0}), Cause::kBadIndex},
      {"big object reference to nothing", B({0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}), Cause::kBadIndex},
      {"class reference to nothing", B({0x01, 0x80}), Cause::kBadIndex},
      {"class reference to the null record", B({0x00, 0x80}), Cause::kBadIndex},
      {"class reference to an object", point + B({0x02, 0x80}), Cause::kBadIndex},
      {"object reference to a class", point + B({0x01, 0x00}), Cause::kBadIndex},
      {"name beyond the data", B({0xFF, 0xFF, 1, 0, 40, 0}) + Text("TestPoint"), Cause::kEndOfFile},
      {"members beyond the data", B({0xFF, 0xFF, 1, 0, 9, 0}) + Text("TestPoint") + B({7, 0}), Cause::kEndOfFile},
      {"empty", B({}), Cause::kEndOfFile},
  };
  for (const auto& c : cases) {
    serial::Archive ar(c.bytes);
    const auto read = [&] {
      // Each result is owned at once, so the first object is freed when the second read raises;
      // the check below confirms no TestPoint leaks.
      std::unique_ptr<serial::Object> first(ar.ReadObject(RUNTIME_CLASS(TestPoint)));
      std::unique_ptr<serial::Object> second(ar.ReadObject(RUNTIME_CLASS(TestPoint)));
    };
    EXPECT_EQ(CauseOf(read), c.cause) << c.what;
  }
  EXPECT_EQ(TestPoint::live, 0);
}

TEST(Archive, OwnedReadRefusesAnObjectStoredTwice) {
  TestChain loop;
  const int before = TestChain::live;
  // The object owns itself, so storing writes its record and then back-reference 2 as its child;
  // release stops it from deleting itself.
  loop.child.reset(&loop);  // a stream in which an object contains itself
  const Bytes bytes = Stored([&](serial::Archive& ar) { ar << &loop; });
  loop.child.release();
  EXPECT_EQ(bytes, B({0xFF, 0xFF, 0, 0, 9, 0}) + Text("TestChain") + B({2, 0}));
  serial::Archive ar(bytes);
  // An owned read of an object already read would give it two owners, so it raises kBadIndex.
  EXPECT_EQ(CauseOf([&] { ar.ReadOwned<TestChain>(); }), Cause::kBadIndex);
  EXPECT_EQ(TestChain::live, before);
}

TEST(Archive, FailedLoadDeletesWhatItCreatedAndForgetsIt) {
  // chain of three, the last one's member cut off
  TestChain top;
  top.child = std::make_unique<TestChain>();
  top.child->child = std::make_unique<TestChain>();
  Bytes bytes = Stored([&](serial::Archive& ar) { ar << &top; });
  // Cuts the innermost child's null reference, so the load fails after creating three chain
  // objects.
  bytes.pop_back();
  serial::Archive ar(bytes);
  const int before = TestChain::live;
  EXPECT_EQ(CauseOf([&] { ar.ReadOwned<TestChain>(); }), Cause::kEndOfFile);
  EXPECT_EQ(TestChain::live, before);
}

TEST(Archive, DeepNestingRaisesInsteadOfExhaustingTheStack) {
  // A chain object whose child is a chain object, and so on: one class
  // record, then two bytes per level.
  Bytes bytes = B({0xFF, 0xFF, 0, 0, 9, 0}) + Text("TestChain");
  // Each class reference 01 80 creates another chain whose child read recurses; the archive stops
  // beyond kMaxNesting with kGeneric and deletes every partial object.
  for (int i = 0; i < 100000; ++i) bytes.insert(bytes.end(), {0x01, 0x80});
  serial::Archive ar(bytes);
  EXPECT_EQ(CauseOf([&] { ar.ReadOwned<TestChain>(); }), Cause::kGeneric);
  EXPECT_EQ(TestChain::live, 0);

  // A chain as deep as the limit loads.
  Bytes deep = B({0xFF, 0xFF, 0, 0, 9, 0}) + Text("TestChain");
  // One full record plus kMaxNesting - 1 references, ended by the null child 00 00, is exactly
  // kMaxNesting levels.
  for (int i = 1; i < serial::Archive::kMaxNesting; ++i) deep.insert(deep.end(), {0x01, 0x80});
  deep.insert(deep.end(), {0, 0});
  serial::Archive ok(deep);
  EXPECT_NE(ok.ReadOwned<TestChain>(), nullptr);
}

TEST(Archive, StoringAClassWithoutSerialisationRaises) {
  const TestNotSerial object;
  serial::Archive ar;
  // Storing checks the schema, and kNoSchema raises kBadClass before anything is written.
  EXPECT_EQ(CauseOf([&] { ar.WriteObject(&object); }), Cause::kBadClass);
}
