/*
 * These tests check two operations on a facade that NewFacade builds from seeded SQL rows:
 * PrepareCovariatesOnEventTable, and CreateTableCInspections. Each test compares the result as
 * semicolon-joined rows read back with Rows. CreateTableCEvents runs first in the numbering tests
 * because it builds the C_Events table that CreateTableCInspections reads. Failure cases install a
 * ScriptedPrompter through a ScopedPrompter and check the exact messages it recorded.
 */
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "ModelTablesFixture.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/sys/Prompter.h"

using histtest::Execute;
using histtest::NewFacade;
using histtest::Rows;

namespace {

// Note is included because the first test adds it as a column that is not a covariate. Its empty
// value shows up as the trailing empty field of each expected row.
const char* const kCovariatesOnEvent =
    "SELECT Event, StartingDate, EndingDate, Fe, Cu, Note FROM CovariatesOnEvent ORDER BY Event";

// The selected columns give the six fields of each expected string. For example, "U1;0;1;1;0;B" is
// Ident U1, WorkingAge 0, HN 1, Precedence 1, Error 0, Event B. Date is not selected, but it still
// orders the rows before the working age does.
std::string InspectionsOf(const std::string& table) {
  return "SELECT Ident, WorkingAge, HN, Precedence, Error, Event FROM " + table +
         " ORDER BY Ident, Date, WorkingAge, HN, Precedence";
}

// Two units' rows: an inspection at the moment of the first B, whose
// precedence is 1, comes before it; a lone B at the end; an event of ES's
// precedence.  With `repeats`, two inspections are repeated.
std::vector<std::string> TwoUnits(bool repeats) {
  std::vector<std::string> rows = {
      "INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'B')",
      "INSERT INTO Events VALUES ('U1', #1/20/2000#, 0, 'B')",
      "INSERT INTO Events VALUES ('U2', #1/3/2000#, 0, 'B')",
      "INSERT INTO Events VALUES ('U2', #1/9/2000#, 9, 'XX')",
      histtest::Describe("XX", 3),
      "INSERT INTO Inspections VALUES ('U1', #1/1/2000#, 0, 1, 1)",
      "INSERT INTO Inspections VALUES ('U1', #1/5/2000#, 10, 1, 1)",
      "INSERT INTO Inspections VALUES ('U1', #1/6/2000#, 12, 2, 2)",
      "INSERT INTO Inspections VALUES ('U2', #1/4/2000#, 4, 1, 1)",
      "INSERT INTO CovariatesOnEvent VALUES ('XX', #1/1/1990#, #1/1/2050#, 5, 5)",
  };
  // Each duplicate repeats an inspection already in the list. The numbering test expects them as
  // rows with a nonzero Error.
  if (repeats)
    rows.insert(rows.end(), {"INSERT INTO Inspections VALUES ('U1', #1/5/2000#, 10, 1, 1)",
                             "INSERT INTO Inspections VALUES ('U2', #1/4/2000#, 4, 1, 1)"});
  return rows;
}

}  // namespace

TEST(PrepareCovariatesOnEventTable, CompletesTheTableAndGivesTheBeginningValues) {
  auto facade = NewFacade({"INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, Null, 0.7)",
                           "INSERT INTO CovariatesOnEvent VALUES ('ES', #1/1/1995#, #1/1/2040#, 3, 4)"});
  // A column that is no covariate stays as it is.
  facade->GetDaoDatabase()->Execute("ALTER TABLE CovariatesOnEvent ADD COLUMN Note TEXT(10)");
  // The map starts with a stale Fe of 9. Afterwards it holds only B's values, so it is replaced
  // rather than merged. B's Null Fe comes back as 0.
  TLDataBase0::BeginningValues values{{"Fe", 9}};
  ASSERT_TRUE(facade->PrepareCovariatesOnEventTable("CovariatesOnEvent", &values, "B"));
  EXPECT_EQ(values, (TLDataBase0::BeginningValues{{"Fe", 0}, {"Cu", 0.7}}));
  // Besides B and ES, the table gains an EF row spanning 1/1/1900 to 1/1/2100 with zeros, and a
  // *ES row carrying ES's dates and values.
  EXPECT_EQ(Rows(*facade, kCovariatesOnEvent),
            (std::vector<std::string>{"*ES;1/1/1995;1/1/2040;3;4;", "B;1/1/1990;1/1/2050;0;0.7;",
                                      "EF;1/1/1900;1/1/2100;0;0;", "ES;1/1/1995;1/1/2040;3;4;"}));
}

TEST(PrepareCovariatesOnEventTable, WithDecisionDataTheEndsCarryTheModelName) {
  auto facade = NewFacade({});
  facade->GetDaoDatabase()->Execute("ALTER TABLE CovariatesOnEvent ADD COLUMN ModelName TEXT(50)");
  TALVOModelFromDao model;
  model.SetModelName("Pumps");
  facade->SetModel(&model);
  facade->SetDecisionDataLoaded(1);
  TLDataBase0::BeginningValues values;
  ASSERT_TRUE(facade->PrepareCovariatesOnEventTable("CovariatesOnEvent", &values, "B"));
  // With decision data loaded, every row gets the model's name in ModelName, including the rows
  // the preparation adds.
  EXPECT_EQ(Rows(*facade, "SELECT Event, Fe, Cu, ModelName FROM CovariatesOnEvent ORDER BY Event"),
            (std::vector<std::string>{"*ES;0;0;Pumps", "B;0;0;Pumps", "EF;0;0;Pumps", "ES;0;0;Pumps"}));
}

TEST(PrepareCovariatesOnEventTable, WithoutTheTableNothingIsBuilt) {
  auto facade = NewFacade({});
  facade->DeleteTable("CovariatesOnEvent");
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  // The source here is Events, not C_Events. The call fails on the missing CovariatesOnEvent
  // before any C_Inspections table is created, as the last assertion checks.
  EXPECT_FALSE(facade->CreateTableCInspections("Events", "C_Inspections", nullptr, nullptr, 2, false));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"There are no CovariatesOnEvent table/query,\nso the "
                                                       "construction of CovariatesOnEvent table is failed"});
  EXPECT_FALSE(facade->ExistsTable("C_Inspections"));
}

TEST(CreateTableCInspections, NumbersRowsMarksRepeatsAndClosesEveryHistory) {
  auto facade = NewFacade(TwoUnits(true));
  ASSERT_TRUE(facade->CreateTableCEvents(2, false));
  ASSERT_TRUE(facade->CreateTableCInspections("C_Events", "C_Inspections", nullptr, nullptr, 2, false));
  // Trace for U1: the inspection at age 0 on the first B's date is numbered history 0 and closed
  // as *ES. Its duplicate at age 10 gets Error 1. The inspection at 12 closes history 1 as *ES
  // before the second B opens history 2. For U2, the duplicate at 4 gets Error 2, and XX at 9
  // appears as ES.
  const std::vector<std::string> expected = {
      "U1;0;0;0;0;*ES",  "U1;0;1;1;0;B",   "U1;10;1;0;0;*", "U1;10;1;0;1;*", "U1;12;1;0;0;*ES",
      "U1;0;2;1;0;B",
      // An event of ES's precedence ends its history as ES; the repeats
      // of the whole table are counted on.
      "U2;0;1;1;0;B",    "U2;4;1;0;0;*",   "U2;4;1;0;2;*",  "U2;9;1;3;0;ES",
  };
  EXPECT_EQ(Rows(*facade, InspectionsOf("C_Inspections")), expected);
}

TEST(CreateTableCInspections, WithoutRepeatsTheHistoriesCloseAlike) {
  // No two rows of a unit at one moment and precedence: the histories are
  // followed in the numbering's own pass.
  auto facade = NewFacade(TwoUnits(false));
  ASSERT_TRUE(facade->CreateTableCEvents(2, false));
  ASSERT_TRUE(facade->CreateTableCInspections("C_Events", "C_Inspections", nullptr, nullptr, 2, false));
  // These are the same rows as the test with repeats, minus the two duplicates. Every Error is 0.
  const std::vector<std::string> expected = {
      "U1;0;0;0;0;*ES", "U1;0;1;1;0;B", "U1;10;1;0;0;*", "U1;12;1;0;0;*ES", "U1;0;2;1;0;B",
      "U2;0;1;1;0;B",   "U2;4;1;0;0;*", "U2;9;1;3;0;ES",
  };
  EXPECT_EQ(Rows(*facade, InspectionsOf("C_Inspections")), expected);
}

TEST(CreateTableCInspections, TakesTheFilterAndWithoutCovariatesNoEvents) {
  // The empty second argument to NewFacade is what leaves the result without a B row. The filter
  // "Ident = 'U2'" then keeps only U2's inspection, as history 0 closed by *ES.
  auto facade = NewFacade({"INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'B')",
                           "INSERT INTO Events VALUES ('U2', #1/1/2000#, 0, 'B')",
                           "INSERT INTO Inspections VALUES ('U1', #1/5/2000#, 10)",
                           "INSERT INTO Inspections VALUES ('U2', #1/5/2000#, 10)"},
                          {});
  ASSERT_TRUE(facade->CreateTableCEvents(2, false));
  ASSERT_TRUE(facade->CreateTableCInspections("C_Events", "C_Inspections", "Ident = 'U2'", nullptr, 2, false));
  EXPECT_EQ(Rows(*facade, InspectionsOf("C_Inspections")), std::vector<std::string>{"U2;10;0;0;0;*ES"});
  // No __Q_Inspections__ query may be left in the database after the build.
  EXPECT_FALSE(facade->ExistsQuery("__Q_Inspections__"));
}

TEST(CreateTableCInspections, ACovariateOfAnyNameIsChecked) {
  // RowKey is passed as the covariate name. Its reading of 1e200 makes the build fail, and the
  // message names the unit, the history and the date.
  auto facade = NewFacade({"INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'B')",
                           "INSERT INTO Inspections VALUES ('U1', #1/5/2000#, 10, 1e200)"},
                          {"RowKey"});
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ASSERT_TRUE(facade->CreateTableCEvents(2, false));
  EXPECT_FALSE(facade->CreateTableCInspections("C_Events", "C_Inspections", nullptr, nullptr, 2, false));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"The table C_Inspections can't be built from these rows:\n"
                                                       "Unit U1, history 1, 1/5/2000: the reading 1e+200 of RowKey "
                                                       "is not a usable number.\n"});
}
