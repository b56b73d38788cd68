/*
 * Tests BinaryTable::Create, which turns the rows of a scripted input table into a working file.
 * Guided by a column map, it writes records with a record-type code, working age, oil-change flag,
 * unit id and covariate values. The tests compare exact file bytes and check the counts of S and s
 * records, the messages shown for invalid fields and early stops, and that a failed Create leaves
 * no file behind.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/tests/ScriptedInTable.h"
#include "platform/sys/Prompter.h"

namespace {

// Working column i comes from input column i, for as many entries as the count passed to Create.
const int kIdentity[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};

// Bytes of one record of the covariate form with unit column size 5.
Bytes& Record(Bytes& b, double code, double age, double flag, const std::string& unit, double fe) {
  // The unit text is padded to the 5-byte unit column, between the three leading doubles and Fe.
  return b.f64(code).f64(age).f64(flag).padded(unit, 5).f64(fe);
}

}  // namespace

TEST(BinaryTableCreate, WritesTheCovariateFormByteForByte) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ScriptedInTable input({"Fe"}, {
                                    {"I", 0, {1.5}, "Y"},     // starts a history: flag 0, one record
                                    {"I", 10, {2.0}, "Y"},    // oil change: a second record, flag 0
                                    {"C", 12, {kInf}},        // takes the previous working age
                                    {"S", 20, {3}},
                                    {"C", 120, {kInf}},       // starts a history: keeps its own age
                                    {"F?", 130, {}},
                                    {"s", 140, {}},
                                    {"S?", 150, {}},          // a suspension, not counted
                                });
  BinaryTable table;
  const std::string path = BinaryTable::NewWorkingFileName();
  ASSERT_EQ(table.Create(path, &input, kIdentity, 5), 1);
  EXPECT_TRUE(prompter.shown().empty());
  // Only the S at 20 counts in GetnES and only the s at 140 in GetnTmpES. S? is written with code
  // 1 but counted in neither.
  EXPECT_EQ(table.GetnES(), 1);
  EXPECT_EQ(table.GetnTmpES(), 1);
  // Nine records come from eight input rows, because the oil change writes one row twice.
  EXPECT_EQ(table.NLines(), 9);
  EXPECT_TRUE(input.IsOpen());  // the owner closes its input table

  Bytes expected;
  expected.u16(0xF407).i32(5);
  expected.column("Record Type", 1, 8).column("Working Age", 1, 8).column("Oil Change", 1, 8);
  expected.column("Unit Id", 1, 5).column("Fe", 1, 8);
  Record(expected, 0, 0, 0, "U1", 1.5);
  // The oil change at 10 is written first with flag 1 and then again with flag 0.
  Record(expected, 0, 10, 1, "U1", 2.0);
  Record(expected, 0, 10, 0, "U1", 2.0);
  // The C at 12 is written at the previous working age 10, and the C at 120 keeps its own age.
  Record(expected, 0, 10, 0, "U1", kInf);
  Record(expected, 1, 20, 0, "U1", 3);
  Record(expected, 0, 120, 0, "U1", kInf);
  Record(expected, 100, 130, 0, "U1", kInf);
  Record(expected, 1, 140, 0, "U1", kInf);
  Record(expected, 1, 150, 0, "U1", kInf);
  EXPECT_EQ(ReadFileBytes(path), expected.data);
}

TEST(BinaryTableCreate, FollowsTheColumnMap) {
  ScriptedInTable input({"Fe"}, {{"I", 5, {2}}, {"F", 9, {4}}});
  // A -1 entry gives a column of size 0 that the records leave out. The input column 4 with
  // different high bytes gives the columns Cum(Fe) and Rate(Fe) in the header below.
  const int map[] = {0, 1, -1, -1, 4 | 6 << 8, 4 | 7 << 8, 4, -1};
  BinaryTable table;
  ASSERT_EQ(table.Create(BinaryTable::NewWorkingFileName(), &input, map, 8), 1);

  Bytes expected;
  expected.u16(0xF407).i32(7);
  expected.column("Record Type", 1, 8).column("Working Age", 1, 8).column("Oil Change", 1, 0);
  expected.column("Unit Id", 1, 0).column("Cum(Fe)", 1, 8).column("Rate(Fe)", 1, 8).column("Fe", 1, 8);
  // Each record holds the five doubles code, age, Cum, Rate and Fe; all three values are 2 in the
  // first record.
  expected.f64(0).f64(5).f64(2).f64(2).f64(2);
  expected.f64(100).f64(9).f64(4).f64(4).f64(4);
  EXPECT_EQ(ReadFileBytes(table.FileName()), expected.data);

  ASSERT_EQ(table.Open(), 1);
  ASSERT_EQ(table.ReadRecord(), 1);
  EXPECT_EQ(table[2].Number(), 0.0);  // "Oil Change" is absent from the records
  EXPECT_EQ(table[5].Number(), 2.0);
}

TEST(BinaryTableCreate, WritesOnePairOfRecordsPerHistoryWithoutCovariates) {
  // An event-mode input: working ages add up the history lengths.
  ScriptedInTable input({}, {{"I", 0}, {"S", 100}, {"C", 130}, {"M", 150}, {"F", 250}, {"I", 260}});
  BinaryTable table;
  const std::string path = BinaryTable::NewWorkingFileName();
  ASSERT_EQ(table.Create(path, &input, kIdentity, 4), 1);
  EXPECT_EQ(table.GetnES(), 1);

  Bytes expected;
  expected.u16(0xF407).i32(4);
  expected.column("Record Type", 1, 8).column("Working Age", 1, 8).column("Oil Change", 1, 8).column("Unit ID", 1, 1);
  for (const auto& [code, age] : std::vector<std::pair<double, double>>{{0, 0}, {1, 100}, {0, 130}, {100, 250}})
    expected.f64(code).f64(age).f64(0).text(std::string(1, '\0'));
  EXPECT_EQ(ReadFileBytes(path), expected.data);
}

TEST(BinaryTableCreate, EachHistoryOfAnInspectionsTableWithoutCovariatesSpansFromItsOwnStart) {
  // Rows of an inspections table: every history begins at its B row (age
  // 0) and its working ages do not add up across histories.
  ScriptedInTable input({}, {{"I", 0}, {"I", 30}, {"F", 55}, {"I", 0}, {"F", 80}, {"I", 0}, {"I", 40}, {"S", 95}});
  BinaryTable table;
  const std::string path = BinaryTable::NewWorkingFileName();
  ASSERT_EQ(table.Create(path, &input, kIdentity, 4), 1);
  ASSERT_EQ(table.Open(), 1);
  std::vector<std::pair<double, double>> rows;
  while (table.ReadRecord()) rows.emplace_back(table[0].Number(), table[1].Number());
  EXPECT_EQ(rows, (std::vector<std::pair<double, double>>{{0, 0}, {100, 55}, {0, 0}, {100, 80}, {0, 0}, {1, 95}}));
}

TEST(BinaryTableCreate, SkipsInvalidRecordTypesAndKeepsTheFlagOfInvalidIndicators) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  // X is not a valid record type and Q is not a valid oil-change indicator, and each gives exactly
  // one message.
  ScriptedInTable input({"Fe"}, {{"I", 0, {1}}, {"I", 4, {1}, "Y"}, {"X", 5, {2}}, {"C", 7, {3}, "Q"}, {"S", 10, {4}}});
  BinaryTable table;
  ASSERT_EQ(table.Create(BinaryTable::NewWorkingFileName(), &input, kIdentity, 5), 1);
  EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Invalid record type, field \"Record Type\"",
                                                        "Invalid oil change indicator, field \"Oil Change\""}));

  ASSERT_EQ(table.Open(), 1);
  std::vector<std::vector<double>> rows;
  while (table.ReadRecord()) rows.push_back({table[0].Number(), table[1].Number(), table[2].Number(), table[4].Number()});
  // The C record follows the record at 4, as if the X record had not been;
  // its invalid indicator keeps the flag of the record before it.
  const std::vector<std::vector<double>> expected = {
      {0, 0, 0, 1}, {0, 4, 1, 1}, {0, 4, 0, 1}, {0, 4, 1, 3}, {0, 4, 0, 3}, {1, 10, 0, 4}};
  EXPECT_EQ(rows, expected);
}

TEST(BinaryTableCreate, FailsAndRemovesTheFileWhenReadingStopsEarly) {
  const struct {
    const char* what;
    std::vector<InRecord> records;
    std::vector<std::string> messages;
  } cases[] = {
      {"too many input errors",
       {{"I", 0}, {"I", 1}, {"I", 2, {}, "N", "U1", 11}, {"I", 3}, {"S", 4}},
       {"Reading input data stopped after 11 errors:\r\n3 records were not written to the working file."}},
      {"a read error that closed the input", {{"I", 0}, {"I", 1}, {.type = "I", .readError = true}}, {}},
  };
  for (const auto& c : cases) {
    // Each case runs with one covariate column and with none, so both kinds of input are checked.
    for (const int covariates : {1, 0}) {
      sys::ScriptedPrompter prompter;
      sys::ScopedPrompter scope(prompter);
      ScriptedInTable input(covariates ? std::vector<std::string>{"Fe"} : std::vector<std::string>{}, c.records);
      BinaryTable table;
      const std::string path = BinaryTable::NewWorkingFileName();
      EXPECT_EQ(table.Create(path, &input, kIdentity, 4 + covariates), 0) << c.what;
      // The first case must show exactly its message. The closed input shows none, yet still fails
      // Create.
      EXPECT_EQ(prompter.texts(), c.messages) << c.what;
      EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
      // Open with no name fails because no file was kept.
      EXPECT_EQ(table.Open(), 0) << c.what;
    }
  }
}

TEST(BinaryTableCreate, AnInputThatEndsWithAWarningStillGivesItsFile) {
  ScriptedInTable input({}, {{"I", 0}, {"S", 10}, {.type = "I", .warningEnd = true}});
  BinaryTable table;
  ASSERT_EQ(table.Create(BinaryTable::NewWorkingFileName(), &input, kIdentity, 4), 1);
  ASSERT_EQ(table.Open(), 1);
  int records = 0;
  while (table.ReadRecord()) ++records;
  EXPECT_EQ(records, 2);
}

TEST(BinaryTableCreate, RefusesAMapThatNamesNoInputColumn) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ScriptedInTable input({"Fe"}, {{"I", 0, {1}}});
  const int map[] = {0, 1, 2, 3, 9, -1};
  BinaryTable table;
  EXPECT_EQ(table.Create(BinaryTable::NewWorkingFileName(), &input, map, 6), 0);
  // Create checks the map entries against the input's columns and refuses with a message naming
  // both column numbers.
  EXPECT_EQ(prompter.last(), "The input table has no column 9 for column 4 of the working file.");
}
