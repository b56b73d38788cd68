// Working files made from the model input tables that the facade builds
// out of a small fleet's events and inspections.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ModelTablesFixture.h"
#include "corelib/data/BinaryTable.h"
#include "corelib/data/Covar.h"
#include "corelib/data/DaoInTable.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Dao.h"
#include "platform/sys/Prompter.h"

namespace {

// One record of a working file.  The unit column is declared a number, so
// the reader copies its first 8 bytes into the value: enough for the short
// units of these tests, read up to their NUL.
struct Row {
  double code, age, oil;
  std::string unit;
  std::vector<double> covariates;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  os << "(" << r.code << ", " << r.age << ", " << r.oil << ", " << r.unit;
  for (const double v : r.covariates) os << ", " << v;
  return os << ")";
}

std::vector<Row> ReadRows(BinaryTable& table) {
  std::vector<Row> rows;
  while (table.ReadRecord()) {
    Row r{table[0].Number(), table[1].Number(), table[2].Number(),
          reinterpret_cast<const char*>(&table[3].value.number), {}};
    for (int i = 4; i < table.NFields(); ++i) r.covariates.push_back(table[i].Number());
    rows.push_back(r);
  }
  return rows;
}

// The fleet's facade with a current model of `modelType`.
struct Fleet {
  explicit Fleet(unsigned char modelType, bool withModel = true) : facade(histtest::NewFacade(histtest::Fleet())) {
    model.SetModelType(modelType);
    model.SetTALVODBase(facade.get());
    if (withModel) facade->SetModel(&model);
  }
  ~Fleet() { facade->SetModel(nullptr); }
  std::unique_ptr<histtest::HistDataBase> facade;
  TALVOModelFromDao model;
};

}  // namespace

// The model input tables are missing: the input table has them built
// first, and the working file holds the rows of C_Inspections (ordered by
// unit without regard to case, history, date) with their event codes.
TEST(ModelWorkingFiles, TheCovariateFormOfCompleteData) {
  Fleet fleet(2);
  ASSERT_FALSE(fleet.facade->ExistsTable("C_Inspections"));
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  BinaryTable table(fleet.facade.get(), "C_Inspections", "C_Events");
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{});
  EXPECT_TRUE(fleet.facade->ExistsTable("C_Inspections"));
  ASSERT_EQ(table.Open(), 1);
  ASSERT_EQ(table.NFields(), 6);
  EXPECT_STREQ(table.FieldName(4), "Fe");
  EXPECT_STREQ(table.FieldName(5), "Cu");
  // B and * rows are ordinary (0), EF a failure (100), ES and *ES
  // suspensions (1), and so is the lone b that ends the table.  A Null
  // reading of the complete-data model reads 0; a history without
  // inspections ends with the values it began with.
  const std::vector<Row> want = {
      {0, 0, 0, "U1", {0.5, 0.7}},  {0, 10, 0, "U1", {1, 2}},    {0, 20, 0, "u1", {2, 0}},
      {100, 30, 0, "U1", {2, 0}},   {0, 0, 0, "U1", {0.5, 0.7}}, {1, 5, 0, "U1", {3, 4}},
      {1, 3, 0, "U2", {9, 9}},      {0, 5, 0, "U2", {0.5, 0.7}}, {1, 50, 0, "U2", {0.5, 0.7}},
      {1, 0, 0, "U3", {0.5, 0.7}},
  };
  EXPECT_EQ(ReadRows(table), want);
  EXPECT_EQ(table.GetnES(), 2);    // ES and the last row
  EXPECT_EQ(table.GetnTmpES(), 2);  // the two *ES rows
  // Rewinding reads the same records again.
  table.Close();
  ASSERT_EQ(table.Open(), 1);
  EXPECT_EQ(ReadRows(table), want);
}

// Without inspections each history becomes a start and an end record, its
// length taken from the events table; a history without an end is shown
// and left out.
TEST(ModelWorkingFiles, TheEventFormBuildsTheMissingEventsTable) {
  Fleet fleet(1);
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  BinaryTable table(fleet.facade.get(), "", "C_Events");
  EXPECT_EQ(prompter.texts(),
            (std::vector<std::string>{
                "Ident = U1, Working Age = 0 doesn't have end record.\n\nThe history will be ignored.(2)",
                "Ident = U3,  Working Age = 0 doesn't have end record.\n\nThe history will be ignored.(1)"}));
  ASSERT_EQ(table.Open(), 1);
  ASSERT_EQ(table.NFields(), 4);
  EXPECT_STREQ(table.FieldName(3), "Unit ID");
  // U1: 0 to 30 (failure); U2: 5 to 50 (45, suspension), following on at 30.
  const std::vector<Row> want = {{0, 0, 0, "", {}}, {100, 30, 0, "", {}}, {0, 30, 0, "", {}}, {1, 75, 0, "", {}}};
  EXPECT_EQ(ReadRows(table), want);
  EXPECT_EQ(table.GetnES(), 1);
}

TEST(ModelWorkingFiles, TablesThatCannotBeBuiltLeaveNoFile) {
  Fleet fleet(2, false);  // no current model: no model type to build for
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  BinaryTable table(fleet.facade.get(), "C_Inspections", "C_Events");
  const std::vector<std::string> texts = prompter.texts();
  ASSERT_GE(texts.size(), 2u);
  const std::vector<std::string> last(texts.end() - 2, texts.end());
  EXPECT_EQ(last, (std::vector<std::string>{"TALVO can't create working data.", "Input data for modeling\r\nnot ready."}));
  EXPECT_EQ(table.FileName(), "");
  EXPECT_EQ(table.Open(), 0);
}

namespace {

// Incomplete-data tables written by hand: one history of unit U1 with Fe
// known only at its end and Zn only in the middle.  CovariatesOnEvent has
// a column Fe (start value 0.5 in its B row), none for Zn.
struct IncompleteData : Fleet {
  IncompleteData() : Fleet(3) {
    histtest::Execute(*facade, {"DELETE FROM Inspections", "DELETE FROM Events",
                                "ALTER TABLE Inspections ADD COLUMN Zn DOUBLE"});
    histtest::MakeTable(*facade, "CM_Events",
                        {{"Ident", dao::dbText, 10}, {"Date", dao::dbDate}, {"WorkingAge", dao::dbDouble},
                         {"HN", dao::dbDouble}, {"Precedence", dao::dbLong}, {"Event", dao::dbText, 4}});
    histtest::MakeTable(*facade, "CM_Inspections",
                        {{"Ident", dao::dbText, 10}, {"Date", dao::dbDate}, {"WorkingAge", dao::dbDouble},
                         {"HN", dao::dbDouble}, {"Precedence", dao::dbLong}, {"Error", dao::dbLong},
                         {"Event", dao::dbText, 4}, {"Fe", dao::dbDouble}, {"Zn", dao::dbDouble}});
    histtest::Execute(*facade, {
        "INSERT INTO CM_Events VALUES ('U1', #1/1/2000#, 0, 1, 1, 'B')",
        "INSERT INTO CM_Events VALUES ('U1', #1/21/2000#, 20, 1, 3, 'EF')",
        "INSERT INTO CM_Inspections VALUES ('U1', #1/1/2000#, 0, 1, 1, 0, 'B', Null, Null)",
        "INSERT INTO CM_Inspections VALUES ('U1', #1/11/2000#, 10, 1, 0, 0, '*', Null, 4)",
        "INSERT INTO CM_Inspections VALUES ('U1', #1/21/2000#, 20, 1, 3, 0, 'EF', 8, Null)",
    });
    covariates[0].Name() = "Fe";
    covariates[0].mean = 2.5;
    covariates[1].Name() = "Zn";
    covariates[1].mean = 6;
  }
  Covar covariates[2];
};

// Writes a main working file of one column in the temporary folder, which the
// table removes when it ends.
void WriteMainFile(BinaryTable& table) {
  const BinaryTable::Column columns[] = {{"Record Type", kFieldNumber, 8}};
  EXPECT_EQ(table.BeginFile(BinaryTable::NewWorkingFileName(), columns), 1);
  EXPECT_EQ(table.EndFile(), 1);
}

}  // namespace

// p + 2q = 5 is shorter than every gap, so the ends of the gaps lean on
// the covariates' means: Fe at 10 lies half-way from its start value 0.5
// (at 0) to its mean 2.5 (at the end, 20): 1.5; Zn at 20 is its mean 6
// (w = 1 from 10 to 20).  Known values are written as they are.
TEST(ModelWorkingFiles, FilledDataTakeStartValuesFromCovariatesOnEvent) {
  IncompleteData data;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  BinaryTable main;
  WriteMainFile(main);
  const double p = 5, q = 0;
  const std::string name =
      main.FillDataMDFile(data.facade.get(), "CM_Inspections", "CM_Events", data.covariates, 2, &p, &q);
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{});
  // Named after the main file with a letter before its extension.
  EXPECT_EQ(name, main.FileName().substr(0, main.FileName().size() - 4) + "A.tmp");
  EXPECT_EQ(data.covariates[0].bandStateColumn, 4);
  EXPECT_EQ(data.covariates[1].bandStateColumn, 5);
  BinaryTable read;
  ASSERT_EQ(read.Open(name), 1);
  const std::vector<Row> want = {{0, 0, 0, "U1", {0.5, 0}}, {0, 10, 0, "U1", {1.5, 4}}, {100, 20, 0, "U1", {8, 6}}};
  EXPECT_EQ(ReadRows(read), want);
  read.Close();
  std::filesystem::remove(name);
}

TEST(ModelWorkingFiles, FilledDataNeedCovariatesOnEvent) {
  IncompleteData data;
  histtest::Execute(*data.facade, {"DROP TABLE CovariatesOnEvent"});
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  BinaryTable main;
  WriteMainFile(main);
  const double p = 5, q = 0;
  EXPECT_EQ(main.FillDataMDFile(data.facade.get(), "CM_Inspections", "CM_Events", data.covariates, 2, &p, &q), "");
  EXPECT_EQ(prompter.texts(),
            (std::vector<std::string>{
                "There are no CovariatesOnEvent table/query,\nso the construction of CM_Inspections table is failed",
                "Input data for modeling\r\n not ready.(4)"}));
  EXPECT_FALSE(std::filesystem::exists(main.FileName().substr(0, main.FileName().size() - 4) + "A.tmp"));
}
