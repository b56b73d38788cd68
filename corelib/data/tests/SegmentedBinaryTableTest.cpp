/*
 * Tests SegmentedBinaryTable, which reads a working file and, between two records of one history,
 * hands out extra records where a banded covariate crosses a band limit. The Fixture writes a
 * BinaryTable in a fixed layout with one banded covariate. ReadAll opens the file, sets the
 * covariate and collects code, age and value of everything handed out. Each inserted record lies a
 * fraction 5e-6 past its crossing and carries the earlier record's code. Age and covariate are
 * interpolated linearly between the two file records.
 */
#include "corelib/data/SegmentedBinaryTable.h"
#include "corelib/data/WorkingRecords.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

struct Row {
  double code, age, x;
};

// A working file with one covariate "X" in column 4 and a copy of it in
// column 5 (the band-state column), and the covariate banded 0, 10, 20.
struct Fixture {
  BinaryTable file;
  Covar covariate;
  // Offsets follow the column sizes 8, 8, 8, 4, 8, 8: three doubles fill bytes 0 to 23, the unit
  // text starts at 24, X at 28 and its copy at 36.
  explicit Fixture(const std::vector<Row>& rows) {
    const std::vector<BinaryTable::Column> columns = {
        {"Record Type", 1, 8}, {"Working Age", 1, 8}, {"Oil Change", 1, 8}, {"Unit Id", 4, 4}, {"X", 1, 8}, {"XB", 1, 8}};
    EXPECT_EQ(file.BeginFile(BinaryTable::NewWorkingFileName(), columns), 1);
    for (const Row& r : rows) {
      std::vector<char> bytes(file.RecordSize(), '\0');
      const double values[] = {r.code, r.age, 0};
      std::memcpy(bytes.data(), values, sizeof values);
      std::memcpy(bytes.data() + 24, "U1", 2);
      std::memcpy(bytes.data() + 28, &r.x, 8);
      // The same value goes into the band-state column, so reading either column must give the
      // same records.
      std::memcpy(bytes.data() + 36, &r.x, 8);
      file.WriteRecord(bytes);
    }
    EXPECT_EQ(file.EndFile(), 1);
    const double limits[] = {0, 10, 20};
    covariate.SetBands(limits, 3);
    covariate.column = 4;
    // Column indices count from 0, so 4 is X and 5 is XB.
    covariate.bandStateColumn = 5;
  }
  // Every record handed out, as (code, age, x).
  std::vector<Row> ReadAll(bool bandStateFile = false) {
    SegmentedBinaryTable t;
    // The flag is passed through as given; the tests expect the same output with either value
    // because both columns hold equal numbers.
    t.SetMDFile(bandStateFile);
    EXPECT_EQ(t.Open(file.FileName()), 1);
    t.SetCovariates(&covariate, 1, 0, 1);
    std::vector<Row> out;
    while (t.ReadRecord()) {
      out.push_back({t[0].Number(), t[1].Number(), t[4].Number()});
      EXPECT_STREQ(t[3].value.text, "U1");
    }
    return out;
  }
};

void ExpectRows(const std::vector<Row>& got, const std::vector<Row>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].code, want[i].code) << i;
    EXPECT_NEAR(got[i].age, want[i].age, 1e-9) << i;
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
  }
}

}  // namespace

// X goes from 5 to 25 over ages 100 to 200, crossing 10 at fraction (10-5)/20 = 0.25 and 20 at
// 0.75. Past each crossing a record is inserted, e.g. age 125.0005 with X 10.0001.
TEST(SegmentedBinaryTable, InsertsARecordJustPastEveryCrossing) {
  Fixture f({{0, 100, 5}, {100, 200, 25}});
  const double f1 = 0.25 + 5e-6, f2 = 0.75 + 5e-6;
  const std::vector<Row> want = {
      {0, 100, 5}, {0, 100 + 100 * f1, 5 + 20 * f1}, {0, 100 + 100 * f2, 5 + 20 * f2}, {100, 200, 25}};
  ExpectRows(f.ReadAll(), want);
  ExpectRows(f.ReadAll(true), want);  // the band-state column holds the same values
}

// WorkingRecords loaded from the table hold exactly the records ReadAll gets, inserted ones
// included, while Lines counts only the four file records.
TEST(SegmentedBinaryTable, ItsRecordsInMemoryAreTheOnesItHandsOut) {
  Fixture f({{0, 100, 5}, {100, 200, 25}, {0.6, 300, 1}, {1.4, 301, 2}});
  SegmentedBinaryTable t;
  ASSERT_EQ(t.Open(f.file.FileName()), 1);
  t.SetCovariates(&f.covariate, 1, 0, 1);
  WorkingRecords records;
  const int columns[] = {4};
  ASSERT_TRUE(records.Load(t, 1, 0, columns));
  const std::vector<Row> want = f.ReadAll();
  ASSERT_EQ(records.Size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    // Codes are stored as ints, so the 0.6 and 1.4 codes round to 1.
    EXPECT_EQ(records.Codes()[i], static_cast<int>(want[i].code + 0.5)) << i;
    EXPECT_EQ(records.Times()[i], want[i].age) << i;
    EXPECT_EQ(records.Values(0)[i], want[i].x) << i;
  }
  EXPECT_EQ(records.Lines(), 4);  // the file's own records
  // The table stands at its first record again.
  ASSERT_EQ(t.ReadRecord(), 1);
  EXPECT_EQ(t[1].Number(), 100);
}

// No record is inserted between two records of the same age, nor before a record with code 10,
// even though X crosses limits there.
TEST(SegmentedBinaryTable, InsertsNothingBeforeSameAgeOrCode10Records) {
  Fixture f({{0, 100, 5}, {0, 100, 25}, {10, 150, 5}, {1, 150, 5}});
  ExpectRows(f.ReadAll(), {{0, 100, 5}, {0, 100, 25}, {10, 150, 5}, {1, 150, 5}});
}

// Code 100 closes a history, so the jump from 5 to 25 into the next history's first record gets no
// crossings.
TEST(SegmentedBinaryTable, NeverSegmentsAcrossTheEndOfAHistory) {
  Fixture f({{100, 50, 5}, {0, 60, 25}, {1, 70, 25}});
  ExpectRows(f.ReadAll(), {{100, 50, 5}, {0, 60, 25}, {1, 70, 25}});
}

// The crossing of 10 sits at fraction 0.9999975. Adding 5e-6 would pass the next record, so the
// record goes half way between them, at 0.99999875.
TEST(SegmentedBinaryTable, PlacesALateCrossingHalfWayToTheNextRecord) {
  // From 0 to 10 + 2.5e-5: the crossing of 10 lies at 0.9999975.
  const double to = 10 / 0.9999975;
  Fixture f({{0, 0, 0}, {1, 1, to}});
  const double g = 10 / to;
  const double fraction = g + (1 - g) / 2;
  ExpectRows(f.ReadAll(), {{0, 0, 0}, {0, fraction, fraction * to}, {1, 1, to}});
}

// A code-10 record at the start of the file or right after a code-100 record is not handed out.
TEST(SegmentedBinaryTable, PassesOverCode10RecordsThatWouldStartAHistory) {
  Fixture f({{10, 0, 5}, {0, 10, 5}, {100, 20, 5}, {10, 25, 5}, {0, 30, 5}, {1, 40, 5}});
  ExpectRows(f.ReadAll(), {{0, 10, 5}, {100, 20, 5}, {0, 30, 5}, {1, 40, 5}});
}

// Crossings of both covariates between one pair of records are merged in fraction order. Every
// inserted record interpolates all covariates, not just the one that crossed.
TEST(SegmentedBinaryTable, OrdersTheCrossingsOfSeveralCovariates) {
  // X banded 0, 10, 20 falls from 25 to 5; Y banded 0, 50 falls from 60 to
  // 10: Y crosses 50 at 0.2, X crosses 20 at 0.25 and 10 at 0.75.
  BinaryTable file;
  const std::vector<BinaryTable::Column> columns = {
      {"Record Type", 1, 8}, {"Working Age", 1, 8}, {"Oil Change", 1, 8}, {"Unit Id", 1, 0}, {"X", 1, 8}, {"Y", 1, 8}};
  ASSERT_EQ(file.BeginFile(BinaryTable::NewWorkingFileName(), columns), 1);
  file.WriteNumbers(std::vector<double>{0, 0, 0, 0, 25, 60});
  file.WriteNumbers(std::vector<double>{100, 100, 0, 0, 5, 10});
  file.WriteNumbers(std::vector<double>{0, 0, 0, 0, 25, 60});  // a new history
  file.WriteNumbers(std::vector<double>{1, 10, 0, 0, 25, 60});
  ASSERT_EQ(file.EndFile(), 1);
  std::vector<Covar> covariates(2);
  const double x[] = {0, 10, 20}, y[] = {0, 50};
  covariates[0].SetBands(x, 3);
  covariates[0].column = 4;
  covariates[1].SetBands(y, 2);
  covariates[1].column = 5;

  SegmentedBinaryTable t;
  ASSERT_EQ(t.Open(file.FileName()), 1);
  t.SetCovariates(covariates.data(), 2, 0, 1);
  std::vector<std::vector<double>> got;
  while (t.ReadRecord()) got.push_back({t[0].Number(), t[1].Number(), t[4].Number(), t[5].Number()});
  std::vector<std::vector<double>> want = {{0, 0, 25, 60}};
  for (const double g : {0.2, 0.25, 0.75}) {
    const double f = g + 5e-6;
    want.push_back({0, 100 * f, 25 - 20 * f, 60 - 50 * f});
  }
  want.push_back({100, 100, 5, 10});
  want.push_back({0, 0, 25, 60});
  want.push_back({1, 10, 25, 60});
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    for (size_t j = 0; j < 4; ++j) EXPECT_NEAR(got[i][j], want[i][j], 1e-9) << i << "," << j;
}
