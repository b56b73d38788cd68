/*
 * Tests BinaryTable's working-file format end to end. The header holds the magic, a column count
 * and each column's description, followed by fixed-size records. The tests cover reading with
 * rewind and line counts, decoding of each column type, refusing damaged files with a prompted
 * message, and companion naming. They also cover archiving, which files a table removes when it
 * goes away, and whether the block reader ReadNumbers agrees with reading record by record. Byte
 * images are built with Bytes and written to temporary files, and a ScriptedPrompter captures
 * every message shown.
 */
#include "corelib/data/BinaryTable.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "corelib/data/tests/ScriptedInTable.h"
#include "platform/serial/Archive.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/TempFiles.h"

namespace {

// Writes raw bytes to a fresh temporary file and returns its path; the tests remove it afterwards.
std::string WriteFile(const std::string& bytes) {
  const std::string path = sys::CreateTempFileName();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Type 1 with size 8 holds a double. Unit Id has size 0, so it takes no bytes in a record and
// reads back as 0.
const std::vector<BinaryTable::Column> kModelColumns = {
    {"Record Type", 1, 8}, {"Working Age", 1, 8}, {"Oil Change", 1, 8}, {"Unit Id", 1, 0}, {"Fe", 1, 8}};

}  // namespace

TEST(BinaryTable, WritesTheHeaderAndRecordsByteForByte) {
  BinaryTable table;
  const std::string path = BinaryTable::NewWorkingFileName();
  ASSERT_NE(path.find("/TALVO"), std::string::npos);
  ASSERT_TRUE(path.ends_with(".tmp"));
  ASSERT_EQ(table.BeginFile(path, kModelColumns), 1);
  ASSERT_EQ(table.WriteNumbers(std::vector<double>{0, 10.5, 0, 0, 3.25}), 1);
  ASSERT_EQ(table.WriteNumbers(std::vector<double>{100, 20, 1, 0, 4}), 1);
  ASSERT_EQ(table.EndFile(), 1);

  Bytes expected;
  // The magic is written as 16 bits, then the column count, then one description per column. The
  // Unit Id column is skipped in the records, so five numbers written give four doubles per
  // record.
  expected.u16(0xF407).i32(5);
  for (const auto& c : kModelColumns) expected.column(c.name, c.type, c.size);
  expected.f64(0).f64(10.5).f64(0).f64(3.25);
  expected.f64(100).f64(20).f64(1).f64(4);
  EXPECT_EQ(ReadFileBytes(path), expected.data);
  EXPECT_EQ(static_cast<unsigned char>(ReadFileBytes(path)[0]), 0x07);  // little-endian magic
}

TEST(BinaryTable, ReadsRewindsAndCountsRecords) {
  BinaryTable table;
  ASSERT_EQ(table.BeginFile(BinaryTable::NewWorkingFileName(), kModelColumns), 1);
  const double inf = std::numeric_limits<double>::infinity();
  table.WriteNumbers(std::vector<double>{0, 1, 0, 0, inf});
  table.WriteNumbers(std::vector<double>{1, 2, 1, 0, 7});
  ASSERT_EQ(table.EndFile(), 1);
  ASSERT_EQ(table.Open(), 1);
  EXPECT_EQ(table.NFields(), 5);
  EXPECT_STREQ(table.FieldName(4), "Fe");
  // Field numbers out of range give an empty name and type -1 instead of failing.
  EXPECT_STREQ(table.FieldName(-1), "");
  EXPECT_STREQ(table.FieldName(5), "");
  EXPECT_EQ(table.FieldType(5), -1);
  EXPECT_EQ(table.Name(1), "Working Age");

  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(table.ReadRecord(), 1);
    EXPECT_EQ(table[1].Number(), 1);
    EXPECT_TRUE(std::isinf(table[4].Number()));
    EXPECT_EQ(table[3].Number(), 0.0);  // absent column
    ASSERT_EQ(table.ReadRecord(), 1);
    EXPECT_EQ(table[0].Number(), 1);
    EXPECT_EQ(table[4].Number(), 7);
    EXPECT_EQ(table.ReadRecord(), 0);
    EXPECT_EQ(table.NLines(), 2);  // records, not the final failed read
    table.Close();
    // After Close, reading fails and no fields remain. Open rereads the header and resets the line
    // count, so the second pass sees the same two records.
    EXPECT_EQ(table.ReadRecord(), 0);
    EXPECT_EQ(table.NFields(), 0);
    ASSERT_EQ(table.Open(), 1);
    EXPECT_EQ(table.NLines(), 0);
  }
}

TEST(BinaryTable, DecodesEveryColumnType) {
  Bytes b;
  // Type 4 is text, 16 an integer, 2 a double followed by a 4-byte extra value, and 1 a number of
  // the column's size. The unknown type 99 still takes its bytes, so a record is 5 + 0 + 4 + 12 +
  // 3 + 2 = 26 bytes.
  b.u16(0xF407).i32(6);
  b.column("Text", 4, 5).column("Empty", 8, 0).column("Int", 16, 4).column("Date", 2, 12).column("Short", 1, 3).column("Other", 99, 2);
  b.text(std::string("AB\0\0\0", 5)).i32(-7).f64(12.5).i32(3).raw("\x01\x00\x00", 3).text("zz");
  BinaryTable table;
  const std::string path = WriteFile(b.data);
  ASSERT_EQ(table.Open(path), 1);
  ASSERT_EQ(table.ReadRecord(), 1);
  EXPECT_STREQ(table[0].value.text, "AB");
  EXPECT_STREQ(table[1].value.text, "");
  EXPECT_EQ(table[2].value.integer, -7);
  EXPECT_EQ(table[3].Number(), 12.5);
  EXPECT_EQ(table[3].extra, 3);
  double shortValue = 0;
  std::memcpy(&shortValue, "\x01\x00\x00", 3);
  EXPECT_EQ(table[4].Number(), shortValue);  // only the column's own bytes
  EXPECT_EQ(table.RecordSize(), 26);
  table.Close();
  std::filesystem::remove(path);
}

TEST(BinaryTable, RefusesFilesThatAreNotWorkingFiles) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  BinaryTable table;
  // A missing file and a file whose magic bytes are swapped both fail to open silently, unlike a
  // damaged header, which is reported.
  EXPECT_EQ(table.Open(sys::TempFolder() + "/missing.tmp"), 0);
  const std::string swapped = WriteFile(Bytes().u16(0x07F4).i32(0).data);  // bytes F4 07
  EXPECT_EQ(table.Open(swapped), 0);
  EXPECT_TRUE(prompter.shown().empty());
  std::filesystem::remove(swapped);
}

TEST(BinaryTable, RefusesDamagedHeadersWithAMessage) {
  const struct {
    std::string bytes, message;
  } cases[] = {
      {Bytes().u16(0xF407).i32(1).column(std::string(200, 'n'), 1, 8).data, "a column name of 200 bytes (at most 199)."},
      {Bytes().u16(0xF407).i32(2).column("A", 1, 8000).column("B", 1, 192).data,
       "its records exceed the record buffer of 8191 bytes."},
      {Bytes().u16(0xF407).i32(1000000).column("A", 1, 8).data, "its header is incomplete."},
      {Bytes().u16(0xF407).i32(-1).data, "its header is incomplete."},
      {Bytes().u16(0xF407).i32(1).i32(50).text("short").data, "its header is incomplete."},
      {Bytes().u16(0xF407).i32(1).column("A", 1, -8).data, "the column \"A\" has a negative size."},
  };
  for (const auto& c : cases) {
    const std::string& bytes = c.bytes;
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    const std::string path = WriteFile(bytes);
    BinaryTable table;
    EXPECT_EQ(table.Open(path), 0) << c.message;
    EXPECT_EQ(prompter.last(), "The working file " + path + " is damaged:\n" + c.message);
    // A refused file leaves the table with no fields.
    EXPECT_EQ(table.NFields(), 0);
    std::filesystem::remove(path);
  }
}

TEST(BinaryTable, ReportsAnIncompleteLastRecord) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  const std::string path = WriteFile(Bytes().u16(0xF407).i32(1).column("A", 1, 8).f64(1).text("abc").data);
  BinaryTable table;
  ASSERT_EQ(table.Open(path), 1);
  // The first record is complete. The 3 trailing bytes make the second read fail and show the
  // damage message.
  EXPECT_EQ(table.ReadRecord(), 1);
  EXPECT_EQ(table.ReadRecord(), 0);
  EXPECT_EQ(prompter.last(), "The working file " + path + " is damaged:\nits last record is incomplete.");
  std::filesystem::remove(path);
}

TEST(BinaryTable, WriterRefusesLongNamesAndOversizedRecords) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  const std::string path = sys::TempFolder() + "/refused.tmp";
  BinaryTable table;
  const std::vector<BinaryTable::Column> longName = {{std::string(200, 'x'), 1, 8}};
  EXPECT_EQ(table.BeginFile(path, longName), 0);
  EXPECT_NE(prompter.last().find("is longer than 199 bytes"), std::string::npos);
  // 8191 + 1 bytes is one past the record limit, so the file is never created.
  const std::vector<BinaryTable::Column> wide = {{"A", 1, 8191}, {"B", 1, 1}};
  EXPECT_EQ(table.BeginFile(path, wide), 0);
  EXPECT_NE(prompter.last().find("its records would exceed 8191 bytes"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));
  // Exactly 199 name bytes and records of exactly 8183 + 8 = 8191 bytes are accepted.
  const std::vector<BinaryTable::Column> fits = {{std::string(199, 'x'), 1, 8183}, {"B", 1, 8}};
  EXPECT_EQ(table.BeginFile(path, fits), 1);
  EXPECT_EQ(table.EndFile(), 1);
  EXPECT_EQ(table.Open(), 1);
}

TEST(BinaryTable, TheCompanionIsNamedAfterTheFileAndCopiesTheCounts) {
  ScriptedInTable input({"Fe"}, {{"I", 0, {1}}, {"S", 5, {1}}, {"s", 6, {1}}, {"S", 9, {1}}});
  const int map[] = {0, 1, 2, 3, 4, -1};
  BinaryTable table;
  ASSERT_EQ(table.Create(sys::TempFolder() + "/ABC12.tmp", &input, map, 5), 1);
  table.SetMDFile(1);
  // Copying a table gives its companion: MD is inserted before the extension and the counts and MD
  // flag are copied, but no file is created or opened. The S records at 5 and 9 make the count 2,
  // and the s at 6 makes 1.
  const BinaryTable companion(table);
  EXPECT_EQ(companion.FileName(), sys::TempFolder() + "/ABC12MD.tmp");
  EXPECT_EQ(companion.GetnES(), 2);
  EXPECT_EQ(companion.GetnTmpES(), 1);
  EXPECT_EQ(companion.IsMDFile(), 1);
  EXPECT_EQ(companion.GetVersion(), 2);
  EXPECT_EQ(companion.IsOpen(), 0);
  EXPECT_FALSE(std::filesystem::exists(companion.FileName()));
}

TEST(BinaryTable, ArchivesItsFileNameOnly) {
  BinaryTable table;
  ASSERT_EQ(table.BeginFile(sys::TempFolder() + "/X.tmp", kModelColumns), 1);
  serial::Archive out;
  table >> out;
  const std::string path = sys::TempFolder() + "/X.tmp";
  // The archive stores the length in one byte, so the path must stay shorter than 255.
  ASSERT_LT(path.size(), 0xFFu);
  const std::string expected = std::string(1, static_cast<char>(path.size())) + path;  // one length byte
  EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().end()), expected);
  serial::Archive in(out.Bytes());
  BinaryTable loaded;
  loaded << in;
  EXPECT_EQ(loaded.FileName(), path);
}

TEST(BinaryTable, RemovesOnlyTheFileItWrote) {
  const std::string written = BinaryTable::NewWorkingFileName();
  {
    BinaryTable writer;
    ASSERT_EQ(writer.BeginFile(written, kModelColumns), 1);
    ASSERT_EQ(writer.EndFile(), 1);
    {
      BinaryTable reader;
      ASSERT_EQ(reader.Open(written), 1);
    }
    EXPECT_TRUE(std::filesystem::exists(written));
  }  // the writer removes its file although it is closed
  EXPECT_FALSE(std::filesystem::exists(written));

  // A table that writes a new file lets go of the one it wrote before; a
  // file that it only read stays.
  const std::string other = WriteFile(Bytes().u16(0xF407).i32(0).data);
  const std::string first = BinaryTable::NewWorkingFileName();
  const std::string second = BinaryTable::NewWorkingFileName();
  {
    BinaryTable table;
    ASSERT_EQ(table.BeginFile(first, kModelColumns), 1);
    ASSERT_EQ(table.EndFile(), 1);
    ASSERT_EQ(table.BeginFile(second, kModelColumns), 1);
    ASSERT_EQ(table.EndFile(), 1);
    // Beginning the second file removed the first one this table wrote.
    EXPECT_FALSE(std::filesystem::exists(first));
    ASSERT_EQ(table.Open(other), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(second));
  // A file the table only opened for reading survives it.
  EXPECT_TRUE(std::filesystem::exists(other));
  std::filesystem::remove(other);
}

TEST(BinaryTable, ReadsNumberColumnsInBlocksAsRecordByRecord) {
  // 5000 records of 26 bytes span several blocks of the reader.
  Bytes b;
  b.u16(0xF407).i32(4);
  b.column("Text", 4, 5).column("Int", 16, 4).column("Date", 2, 12).column("Short", 1, 5);
  for (int r = 0; r < 5000; ++r)
    b.text(std::string("AB\0\0\0", 5)).i32(-r).f64(r * 0.5).i32(7).raw("\x01\x02\x00\x00\x00", 5);
  const std::string path = WriteFile(b.data);
  BinaryTable bulk, single;
  ASSERT_EQ(bulk.Open(path), 1);
  ASSERT_EQ(single.Open(path), 1);
  // The columns may come in any order, and values[k] receives column columns[k].
  const std::vector<int> columns = {2, 1, 3, 0};
  std::vector<std::vector<double>> values(4);
  EXPECT_EQ(bulk.ReadNumbers(columns, values), 5000);
  EXPECT_EQ(bulk.NLines(), 5000);
  double shortValue = 0;
  std::memcpy(&shortValue, "\x01\x02\x00\x00\x00", 5);
  for (int r = 0; r < 5000; ++r) {
    ASSERT_EQ(single.ReadRecord(), 1);
    ASSERT_EQ(values[0][r], single[2].Number()) << r;
    ASSERT_EQ(values[1][r], -r) << r;
    ASSERT_EQ(values[2][r], shortValue) << r;
    ASSERT_EQ(values[3][r], 0.0) << r;  // a text holds no number
  }
  // The descriptors hold the last record, and the file is at its end.
  EXPECT_EQ(bulk[1].value.integer, -4999);
  EXPECT_EQ(bulk.ReadRecord(), 0);
  // At the end of the file, ReadNumbers returns 0 records.
  EXPECT_EQ(bulk.ReadNumbers(columns, values), 0);
  bulk.Close();
  single.Close();
  std::filesystem::remove(path);
}

TEST(BinaryTable, ReadingNumbersReportsAnIncompleteLastRecord) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  const std::string path = WriteFile(Bytes().u16(0xF407).i32(1).column("A", 1, 8).f64(1).f64(2).text("abc").data);
  BinaryTable table;
  ASSERT_EQ(table.Open(path), 1);
  std::vector<std::vector<double>> values(1);
  const std::vector<int> columns = {0};
  // Both complete records are returned before the incomplete tail is reported.
  EXPECT_EQ(table.ReadNumbers(columns, values), 2);
  EXPECT_EQ(values[0], (std::vector<double>{1, 2}));
  EXPECT_EQ(prompter.last(), "The working file " + path + " is damaged:\nits last record is incomplete.");
  std::filesystem::remove(path);
}
