#include "corelib/data/SegmentedBinaryTable.h"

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
      std::memcpy(bytes.data() + 36, &r.x, 8);
      file.WriteRecord(bytes);
    }
    EXPECT_EQ(file.EndFile(), 1);
    const double limits[] = {0, 10, 20};
    covariate.SetBands(limits, 3);
    covariate.column = 4;
    covariate.bandStateColumn = 5;
  }
  // Every record handed out, as (code, age, x).
  std::vector<Row> ReadAll(bool bandStateFile = false) {
    SegmentedBinaryTable t;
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

TEST(SegmentedBinaryTable, InsertsARecordJustPastEveryCrossing) {
  Fixture f({{0, 100, 5}, {100, 200, 25}});
  const double f1 = 0.25 + 5e-6, f2 = 0.75 + 5e-6;
  const std::vector<Row> want = {
      {0, 100, 5}, {0, 100 + 100 * f1, 5 + 20 * f1}, {0, 100 + 100 * f2, 5 + 20 * f2}, {100, 200, 25}};
  ExpectRows(f.ReadAll(), want);
  ExpectRows(f.ReadAll(true), want);  // the band-state column holds the same values
}

TEST(SegmentedBinaryTable, InsertsNothingBeforeSameAgeOrCode10Records) {
  Fixture f({{0, 100, 5}, {0, 100, 25}, {10, 150, 5}, {1, 150, 5}});
  ExpectRows(f.ReadAll(), {{0, 100, 5}, {0, 100, 25}, {10, 150, 5}, {1, 150, 5}});
}

TEST(SegmentedBinaryTable, NeverSegmentsAcrossTheEndOfAHistory) {
  Fixture f({{100, 50, 5}, {0, 60, 25}, {1, 70, 25}});
  ExpectRows(f.ReadAll(), {{100, 50, 5}, {0, 60, 25}, {1, 70, 25}});
}

TEST(SegmentedBinaryTable, PlacesALateCrossingHalfWayToTheNextRecord) {
  // From 0 to 10 + 2.5e-5: the crossing of 10 lies at 0.9999975.
  const double to = 10 / 0.9999975;
  Fixture f({{0, 0, 0}, {1, 1, to}});
  const double g = 10 / to;
  const double fraction = g + (1 - g) / 2;
  ExpectRows(f.ReadAll(), {{0, 0, 0}, {0, fraction, fraction * to}, {1, 1, to}});
}

TEST(SegmentedBinaryTable, PassesOverCode10RecordsThatWouldStartAHistory) {
  Fixture f({{10, 0, 5}, {0, 10, 5}, {100, 20, 5}, {10, 25, 5}, {0, 30, 5}, {1, 40, 5}});
  ExpectRows(f.ReadAll(), {{0, 10, 5}, {100, 20, 5}, {0, 30, 5}, {1, 40, 5}});
}
