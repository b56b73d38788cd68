/*
 * Tests the band-state and filled-data working files that BinaryTable writes from a scripted input
 * table. WriteBandState and FillData build the input and a covariate X banded at 0, 10 and 20,
 * plus a one-digit maintenance index for band-state files. They call CreateMD or CreateFillDataMD
 * and read the written file back, and each test compares the resulting records with an expected
 * list. A record's X of kInf marks a grid or gap point that carries no observed value.
 */
#include <cmath>
#include <ostream>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/Covar.h"
#include "corelib/data/HyperIndex.h"
#include "corelib/data/tests/ScriptedInTable.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/TempFiles.h"

namespace {

// One record of a band-state file: code, age, oil flag, unit text, X.
struct Out {
  double code, age, oil;
  std::string unit;
  double x;
  bool operator==(const Out&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Out& o) {
  return os << "(" << o.code << ", " << o.age << ", " << o.oil << ", " << o.unit << ", " << o.x << ")";
}

// The records of a band-state file, with the unit texts read from the
// bytes (the unit column is declared a number).
std::vector<Out> ReadBandState(const std::string& path) {
  BinaryTable table;
  EXPECT_EQ(table.Open(path), 1);
  std::vector<Out> rows;
  while (table.ReadRecord()) rows.push_back({table[0].Number(), table[1].Number(), table[2].Number(), "", table[4].Number()});
  const std::string bytes = ReadFileBytes(path);
  const size_t size = static_cast<size_t>(table.RecordSize());
  // The records fill the end of the file, so the first one starts at the file size minus the
  // record count times the record size. For example, 6 records of size s start 6s bytes before the
  // end.
  const size_t first = bytes.size() - rows.size() * size;
  // The unit column starts 24 bytes into a record, after three 8-byte numbers. Building a string
  // from that pointer takes the text up to its first zero byte.
  for (size_t i = 0; i < rows.size(); ++i) rows[i].unit = bytes.c_str() + first + i * size + 24;
  return rows;
}

// One covariate X banded at 0, 10, 20: representative values 5, 15, 25.
Covar BandedX() {
  Covar x;
  x.Name() = "X";
  const double limits[] = {0, 10, 20};
  x.SetBands(limits, 3);
  return x;
}

std::vector<Out> WriteBandState(const std::vector<InRecord>& records, double dt, unsigned M, int maintenanceBand = 0) {
  ScriptedInTable input({"X"}, records);
  input.Open(nullptr, 0);
  Covar x = BandedX();
  // The maintenance index has one digit with 3 values, set to maintenanceBand. That is the band
  // whose representative value the maintenance points carry: band 2 gives X = 25.
  const std::vector<char> sizes = {3};
  HyperIndex maintenance(sizes);
  const std::vector<char> digits = {static_cast<char>(maintenanceBand)};
  maintenance.SetIndexArray(digits);
  BinaryTable main;
  // This is an empty main file. The copy constructor derives the companion's name from it, and
  // CreateMD then writes the companion.
  EXPECT_EQ(main.BeginFile(BinaryTable::NewWorkingFileName(), std::vector<BinaryTable::Column>{{"A", 1, 8}}), 1);
  EXPECT_EQ(main.EndFile(), 1);
  BinaryTable companion(main);
  EXPECT_EQ(companion.CreateMD(input, dt, M, &x, 1, &maintenance), 1);
  // CreateMD records in the covariate that its band state sits in column 4, after code, age, oil
  // flag and unit.
  EXPECT_EQ(x.bandStateColumn, 4);
  EXPECT_EQ(companion.IsMDFile(), 1);
  return ReadBandState(companion.FileName());
}

// Grid points carry the unit DUM and gap points carry the history's unit. Neither has an X value.
const Out Grid(double t) { return {0, t, 0, "DUM", kInf}; }
const Out Gap(double t) { return {0, t, 0, "U1", kInf}; }

}  // namespace

TEST(BandStateFile, LaysRecordsOnTheGrid) {
  // dt 10, M 3: observations at 0, grid points at 10 and 20, the record of
  // 25 carried to 30 and the maintenance point there, the end at 40.
  const std::vector<Out> want = {{0, 0, 0, "U1", 1}, Grid(10), Grid(20), {0, 30, 0, "U1", 2},
                                 {0, 30, 0, "U1", 25},  {100, 40, 0, "U1", 3}};
  // With maintenance band 2, the maintenance point at 30 carries 25, while the carried record
  // keeps its own X of 2. The F record gets code 100.
  EXPECT_EQ(WriteBandState({{"I", 0, {1}}, {"I", 25, {2}}, {"F", 40, {3}}}, 10, 3, 2), want);
}

TEST(BandStateFile, CatchesUpWithGapAndMaintenancePoints) {
  const Out maintenance = {0, 0, 0, "U1", 5};  // band 0 restored
  auto at = [](Out o, double t) {
    o.age = t;
    return o;
  };
  // No observation falls between 0 and 75, so with dt 10 and M 3 gap points fill every step. Every
  // third step (30 and 60) is instead a maintenance point with X = 5.
  const std::vector<Out> want = {{0, 0, 0, "U1", 1}, {0, 0, 0, "U1", 2}, Gap(10), Gap(20), at(maintenance, 30),
                                 Gap(40),           Gap(50),           at(maintenance, 60), Gap(70),
                                 {100, 75, 0, "U1", 3}};
  EXPECT_EQ(WriteBandState({{"I", 0, {1}}, {"I", 0, {2}}, {"F", 75, {3}}}, 10, 3), want);
}

TEST(BandStateFile, MarksAnMRecordWithABlankRecordBeforeIt) {
  // The M record is written with code 10, after a DUM record at its own age 0. With M 5, no
  // maintenance point falls before the end at 20.
  const std::vector<Out> want = {{0, 0, 0, "U1", 1}, Grid(0), {10, 0, 0, "U1", 7}, Gap(10), {100, 20, 0, "U1", 3}};
  EXPECT_EQ(WriteBandState({{"I", 0, {1}}, {"M", 0, {7}}, {"F", 20, {3}}}, 10, 5), want);
}

TEST(BandStateFile, StartsEveryHistoryOnItsOwnGrid) {
  const std::vector<Out> want = {{0, 0, 0, "U1", 1}, {1, 5, 0, "U1", 2}, {0, 0, 0, "U1", 3},
                                 Gap(10),           Gap(20),           {100, 25, 0, "U1", 4}};
  EXPECT_EQ(WriteBandState({{"I", 0, {1}}, {"S", 5, {2}}, {"I", 0, {3}}, {"F", 25, {4}}}, 10, 9), want);
}

TEST(BandStateFile, ReportsEmptyAndUnreadableInput) {
  const struct {
    std::vector<InRecord> records;
    std::string message;
  } cases[] = {
      {{}, "No input data (empty table)"},
      {{{.type = "I", .readError = true}}, "Unkown error occures in reading input data"},
      {{{"I", 0, {1}}, {"I", 5, {1}}, {.type = "I", .readError = true}},
       "Reading input data failed:\r\nthe band-state working file was not written."},
  };
  // Each case must make CreateMD return 0, show exactly its message and remove the file named by
  // the table.
  for (const auto& c : cases) {
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    ScriptedInTable input({"X"}, c.records);
    input.Open(nullptr, 0);
    Covar x = BandedX();
    HyperIndex maintenance(std::vector<char>{3});
    BinaryTable table;
    ASSERT_EQ(table.BeginFile(BinaryTable::NewWorkingFileName(), std::vector<BinaryTable::Column>{{"A", 1, 8}}), 1);
    ASSERT_EQ(table.EndFile(), 1);
    const std::string path = table.FileName();
    EXPECT_EQ(table.CreateMD(input, 10, 3, &x, 1, &maintenance), 0) << c.message;
    EXPECT_EQ(prompter.last(), c.message);
    EXPECT_FALSE(std::filesystem::exists(path)) << c.message;
  }
}

TEST(BandStateFile, RefusesACovariateListThatDoesNotMatchTheInput) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ScriptedInTable input({"X"}, {{"I", 0, {1}}});
  input.Open(nullptr, 0);
  Covar both[2] = {BandedX(), BandedX()};
  both[1].Name() = "Y";
  HyperIndex maintenance(std::vector<char>{3, 3});
  BinaryTable table;
  // The input has one covariate column but two covariates are passed, so CreateMD refuses and
  // names them in its message.
  EXPECT_EQ(table.CreateMD(input, 10, 3, both, 2, &maintenance), 0);
  EXPECT_EQ(prompter.last(), "The input table has 1 number columns of covariates, the model 2 covariates (X, Y).");
}

// --- Filled-data files ---

namespace {

// Writes a filled-data file for X with parameters p and q, the covariate mean and one start value.
// It returns column 4 of every record, removes the file and, when asked, copies the input's
// moveBacks count.
std::vector<double> FillData(const std::vector<InRecord>& records, double p, double q, double mean = 0,
                             double start = 0, int* moveBacks = nullptr) {
  ScriptedInTable input({"X"}, records);
  input.Open(nullptr, 0);
  Covar x = BandedX();
  x.mean = mean;
  const std::string path = BinaryTable::NewWorkingFileName();
  BinaryTable table;
  const double starts[] = {start};
  EXPECT_EQ(table.CreateFillDataMD(path, input, &x, 1, p, q, starts), 1);
  if (moveBacks) *moveBacks = input.moveBacks;
  std::vector<double> values;
  BinaryTable read;
  EXPECT_EQ(read.Open(path), 1);
  while (read.ReadRecord()) values.push_back(read[4].Number());
  read.Close();
  std::filesystem::remove(path);
  return values;
}

}  // namespace

TEST(FilledDataFile, InterpolatesBetweenKnownValues) {
  int moveBacks = 0;
  const std::vector<double> got =
      FillData({{"I", 0, {5}}, {"I", 10, {kInf}}, {"I", 15, {kInf}}, {"I", 20, {9}}, {"S", 30, {9}}}, 10, 5, 0, 0,
               &moveBacks);
  // The unknown values between 5 at 0 and 9 at 20 follow a straight line in time: 5 + 4·10/20 = 7
  // at 10, and 5 + 4·15/20 = 8 at 15.
  const std::vector<double> want = {5, 7, 8, 9, 9};
  EXPECT_EQ(got, want);
  EXPECT_EQ(moveBacks, 1);  // the record at 15 reuses what the one at 10 found
}

TEST(FilledDataFile, EndsAHistoryAtTheLastValueOrAtTheMean) {
  const std::vector<InRecord> records = {{"I", 0, {5}}, {"I", 10, {kInf}}, {"I", 20, {kInf}}, {"S", 30, {kInf}}};
  EXPECT_EQ(FillData(records, 30, 10, 11), (std::vector<double>{5, 5, 5, 5}));  // 30 - 0 <= 30 + 2*10
  const std::vector<double> toMean = FillData(records, 10, 5, 11);                 // 30 - 0 > 10 + 2*5
  // Towards the mean 11 from 5 at 0 over 30: 5 + 6·10/30 = 7 at 10, 9 at 20 and 11 at 30.
  const std::vector<double> want = {5, 7, 9, 11};
  ASSERT_EQ(toMean.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(toMean[i], want[i], 1e-12) << i;
}

TEST(FilledDataFile, StartsAHistoryWithTheStartValue) {
  EXPECT_EQ(FillData({{"I", 0, {kInf}}, {"I", 10, {8}}, {"F", 20, {kInf}}, {"I", 30, {kInf}}, {"S", 40, {6}}}, 100,
                     0, 0, 4),
            (std::vector<double>{4, 8, 8, 4, 6}));
}

TEST(FilledDataFile, LooksAheadToTheEndOfTheInput) {
  // No later value and no end record: towards the last known value.
  EXPECT_EQ(FillData({{"I", 0, {3}}, {"I", 10, {kInf}}, {"I", 20, {kInf}}}, 100, 0), (std::vector<double>{3, 3, 3}));
}

TEST(FilledDataFile, IsNamedAfterTheTableFileWithAFreeLetter) {
  const std::string folder = sys::TempFolder();
  // The name appends the first letter, from A on, whose file does not exist yet. It is A while
  // that file is free and B once ABC12A.tmp exists.
  EXPECT_EQ(BinaryTable::FillDataFileName(folder + "/ABC12.tmp"), folder + "/ABC12A.tmp");
  std::ofstream(folder + "/ABC12A.tmp") << "taken";
  EXPECT_EQ(BinaryTable::FillDataFileName(folder + "/ABC12.tmp"), folder + "/ABC12B.tmp");
  std::filesystem::remove(folder + "/ABC12A.tmp");
}
