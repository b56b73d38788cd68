#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Exception.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Prompter.h"

using histtest::EventsOf;
using histtest::Fleet;
using histtest::InspectionsOf;
using histtest::NewFacade;
using histtest::Rows;

namespace {

const std::vector<std::string> kFleetEvents = {
    "U1;1/1/2000;0;1;1;B",  "U1;1/15/2000;30;1;3;EF", "U1;1/16/2000;0;2;1;B",
    "U2;1/3/2000;5;1;1;B",  "U2;1/30/2000;50;1;3;ES", "U3;1/4/2000;0;1;1;b",
};

}  // namespace

TEST(CreateModelTables, CompleteData) {
  auto facade = NewFacade(Fleet());
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ASSERT_TRUE(facade->CreateModelTables(2));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{});
  EXPECT_EQ(Rows(*facade, EventsOf("C_Events")), kFleetEvents);
  const std::vector<std::string> expected = {
      "U1;1/1/2000;0;1;1;0;B;0.5;0.7",
      "U1;1/5/2000;10;1;0;0;*;1;2",
      "u1;1/10/2000;20;1;0;0;*;2;",
      // The end takes the last inspection's values (a missing one as 0),
      // or the beginning's in a history without inspections.
      "U1;1/15/2000;30;1;3;0;EF;2;0",
      "U1;1/16/2000;0;2;1;0;B;0.5;0.7",
      "U1;1/20/2000;5;2;0;0;*ES;3;4",
      "U2;1/2/2000;3;0;0;0;*ES;9;9",
      "U2;1/3/2000;5;1;1;0;B;0.5;0.7",
      "U2;1/30/2000;50;1;3;0;ES;0.5;0.7",
      "U3;1/4/2000;0;1;1;0;b;0.5;0.7",
  };
  EXPECT_EQ(Rows(*facade, InspectionsOf("C_Inspections")), expected);
  // CovariatesOnEvent gained the rows of the ends.
  EXPECT_EQ(Rows(*facade, "SELECT Event, StartingDate, EndingDate, Fe, Cu FROM CovariatesOnEvent ORDER BY Event"),
            (std::vector<std::string>{"*ES;1/1/1900;1/1/2100;0;0", "B;1/1/1990;1/1/2050;0.5;0.7",
                                      "EF;1/1/1900;1/1/2100;0;0", "ES;1/1/1900;1/1/2100;0;0"}));
}

// Dates written as ISO 8601 texts (as the sqlite3 tool imports them from
// CSV files) build the same tables as the same dates held as date numbers.
TEST(CreateModelTables, IsoDateTextsBuildAsDateNumbers) {
  auto numbers = NewFacade(Fleet());
  auto texts = NewFacade(Fleet());
  // 2415018.5 is the Julian day of 30 December 1899, day 0 of the dates.
  data_testing::Exec(*texts, "UPDATE Events SET Date = date(Date + 2415018.5)");
  data_testing::Exec(*texts, "UPDATE Inspections SET Date = strftime('%Y-%m-%dT%H:%M:%S', Date + 2415018.5)");
  data_testing::Exec(*texts, "UPDATE CovariatesOnEvent SET StartingDate = date(StartingDate + 2415018.5), "
                             "EndingDate = date(EndingDate + 2415018.5)");
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ASSERT_TRUE(numbers->CreateModelTables(2));
  ASSERT_TRUE(texts->CreateModelTables(2));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{});
  EXPECT_EQ(Rows(*texts, EventsOf("C_Events")), kFleetEvents);
  EXPECT_EQ(Rows(*texts, InspectionsOf("C_Inspections")), Rows(*numbers, InspectionsOf("C_Inspections")));
}

TEST(CreateModelTables, CompleteDataWithOutputVariables) {
  auto facade = NewFacade(Fleet());
  facade->SaveProgram("OutputVarScript", "X = Fe*2", XOUTP, 0);
  ASSERT_TRUE(facade->CreateModelTables(2));
  // The history run writes every row under its history's identifier,
  // reads a missing reading as 0 (model type 2) and closes the lone b
  // with a row of its own, whose values come from the beginning values.
  const std::vector<std::string> expected = {
      "U1;1/1/2000;0;1;1;B;0.5;0.7;1",     "U1;1/5/2000;10;1;0;*;1;2;2",
      "U1;1/10/2000;20;1;0;*;2;0;4",      "U1;1/15/2000;30;1;3;EF;2;0;4",
      "U1;1/16/2000;0;2;1;B;0.5;0.7;1",    "U1;1/20/2000;5;2;0;*ES;3;4;6",
      "U2;1/2/2000;3;0;0;*ES;9;9;18",      "U2;1/3/2000;5;1;1;B;0.5;0.7;1",
      "U2;1/30/2000;50;1;3;ES;0.5;0.7;1",      "U3;1/4/2000;0;1;1;b;0.5;0.7;1",
      "U3;1/4/2000;0;1;100;*ES;0.5;0.7;1",
  };
  EXPECT_EQ(Rows(*facade, "SELECT Ident, Date, WorkingAge, HN, Precedence, Event, Fe, Cu, X FROM C_Inspections "
                          "ORDER BY Ident, Date, WorkingAge, HN, Precedence"),
            expected);
  EXPECT_FALSE(facade->ExistsTable("_C_Inspections_"));
}

TEST(CreateModelTables, AnOutputScriptWithoutAssignmentsStillRunsTheHistories) {
  // Every model carries such a script.  The history run makes the table:
  // its columns (no Error, Event as the run writes it), missing readings
  // as 0 (model type 2), every row under its history's identifier and the
  // lone b closed by a row of its own.
  auto facade = NewFacade(Fleet());
  facade->SaveProgram("OutputVarScript", "// OutputVarScript:\r\n", XOUTP, 0);
  ASSERT_TRUE(facade->CreateModelTables(2));
  const std::vector<std::string> expected = {
      "U1;1/1/2000;0;1;1;B;0.5;0.7",     "U1;1/5/2000;10;1;0;*;1;2",    "U1;1/10/2000;20;1;0;*;2;0",
      "U1;1/15/2000;30;1;3;EF;2;0",      "U1;1/16/2000;0;2;1;B;0.5;0.7", "U1;1/20/2000;5;2;0;*ES;3;4",
      "U2;1/2/2000;3;0;0;*ES;9;9",       "U2;1/3/2000;5;1;1;B;0.5;0.7",  "U2;1/30/2000;50;1;3;ES;0.5;0.7",
      "U3;1/4/2000;0;1;1;b;0.5;0.7",     "U3;1/4/2000;0;1;100;*ES;0.5;0.7",
  };
  EXPECT_EQ(Rows(*facade, "SELECT Ident, Date, WorkingAge, HN, Precedence, Event, Fe, Cu FROM C_Inspections "
                          "ORDER BY Ident, Date, WorkingAge, HN, Precedence"),
            expected);
  dao::TableDef table(*facade->GetDaoDatabase());
  table.Open("C_Inspections");
  std::vector<std::string> columns;
  for (int i = 0; i < table.GetFieldCount(); ++i) columns.push_back(table.GetFieldInfo(i).name);
  EXPECT_EQ(columns, (std::vector<std::string>{"Ident", "Date", "WorkingAge", "HN", "Precedence", "Event", "Fe", "Cu"}));
  EXPECT_EQ(table.GetFieldInfo("Event").size, 10);
  EXPECT_FALSE(facade->ExistsTable("_C_Inspections_"));
}

TEST(CreateModelTables, IncompleteData) {
  auto facade = NewFacade(Fleet());
  ASSERT_TRUE(facade->CreateModelTables(3));
  EXPECT_EQ(Rows(*facade, EventsOf("CM_Events")), kFleetEvents);
  const std::vector<std::string> expected = {
      "U1;1/1/2000;0;1;1;0;B;0.5;0.7",    "U1;1/5/2000;10;1;0;0;*;1;2",
      "u1;1/10/2000;20;1;0;0;*;2;",
      // Later than the last inspection, an end's values are unknown.
      "U1;1/15/2000;30;1;3;0;EF;;",       "U1;1/16/2000;0;2;1;0;B;0.5;0.7",
      "U1;1/20/2000;5;2;0;0;*ES;3;4",     "U2;1/2/2000;3;0;0;0;*ES;9;9",
      "U2;1/3/2000;5;1;1;0;B;0.5;0.7",    "U2;1/30/2000;50;1;3;0;ES;;",
      "U3;1/4/2000;0;1;1;0;b;0.5;0.7",
  };
  EXPECT_EQ(Rows(*facade, InspectionsOf("CM_Inspections")), expected);
}

// Interpolated, combined and marginal models share their tables; the
// expected values are worked out by hand: positive gaps 10, 10, 10, 5, 2,
// 45 (mean 13.667, deviation 14.337, so readings carry over gaps up to
// 42.34), Fe's mean 17/8, Cu's 17.8/7.
const std::vector<std::string> kInterpolated = {
    "U1;1/1/2000;0;1;1;0;B;0.5;0.7",    "U1;1/5/2000;10;1;0;0;*;1;2",
    "u1;1/10/2000;20;1;0;0;*;2;2",      "U1;1/15/2000;30;1;3;0;EF;2;2",
    "U1;1/16/2000;0;2;1;0;B;0.5;0.7",   "U1;1/20/2000;5;2;0;0;*ES;3;4",
    "U2;1/2/2000;3;0;0;0;*ES;9;9",      "U2;1/3/2000;5;1;1;0;B;0.5;0.7",
    "U2;1/30/2000;50;1;3;0;ES;2.125;2.54285714285714",
    "U3;1/4/2000;0;1;1;0;b;0.5;0.7",
};

TEST(CreateModelTables, Interpolated) {
  auto facade = NewFacade(Fleet());
  ASSERT_TRUE(facade->CreateModelTables(4));
  EXPECT_EQ(Rows(*facade, EventsOf("CMI_Events")), kFleetEvents);
  EXPECT_EQ(Rows(*facade, InspectionsOf("CMI_Inspections")), kInterpolated);
}

TEST(CreateModelTables, Marginal) {
  auto facade = NewFacade(Fleet());
  ASSERT_TRUE(facade->CreateModelTables(6));
  EXPECT_EQ(Rows(*facade, EventsOf("CMI_Events")), kFleetEvents);
  EXPECT_EQ(Rows(*facade, InspectionsOf("CMI_Inspections")), kInterpolated);
}

TEST(CreateModelTables, SimpleWeibullHasTheEventTableOnly) {
  auto facade = NewFacade(Fleet());
  ASSERT_TRUE(facade->CreateModelTables(1));
  EXPECT_EQ(Rows(*facade, EventsOf("C_Events")), kFleetEvents);
  EXPECT_FALSE(facade->ExistsTable("C_Inspections"));
}

TEST(CreateModelTables, WithoutInspectionsOnlyTheEventTableIsBuilt) {
  auto facade = NewFacade(Fleet());
  facade->DeleteTable("Inspections");
  ASSERT_TRUE(facade->CreateModelTables(2));
  EXPECT_EQ(Rows(*facade, EventsOf("C_Events")), kFleetEvents);
  EXPECT_FALSE(facade->ExistsTable("C_Inspections"));
}

TEST(CreateModelTables, FailuresLeaveTheTablesAsTheyWere) {
  auto facade = NewFacade(Fleet());
  ASSERT_TRUE(facade->CreateModelTables(2));
  const auto events = Rows(*facade, EventsOf("C_Events"));
  const auto inspections = Rows(*facade, InspectionsOf("C_Inspections"));
  const auto unchanged = [&] {
    EXPECT_EQ(Rows(*facade, EventsOf("C_Events")), events);
    EXPECT_EQ(Rows(*facade, InspectionsOf("C_Inspections")), inspections);
  };
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);

  EXPECT_FALSE(facade->CreateModelTables(7));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Unknown model type found.(7)"});
  unchanged();

  // An output-variable script that the language cannot read (here a
  // number with an exponent) stops the build with the language's message:
  // built without it the tables would lack every output variable.
  prompter.clear();
  std::string script;
  facade->LoadProgram("OutputVarScript", script);
  facade->SaveProgram("OutputVarScript", "A = Fe;\r\nZ__00 = 5.2e-05*Fe", XOUTP, 0);
  EXPECT_FALSE(facade->CreateModelTables(2));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Can't compute the output variables: the script "
                                                       "OutputVarScript does not parse (line 2):\nSyntax error."});
  unchanged();
  facade->SaveProgram("OutputVarScript", script, XOUTP, 0);

  prompter.clear();
  histtest::Execute(*facade, {"INSERT INTO Events VALUES ('U4', Null, 0, 'B')"});
  EXPECT_FALSE(facade->CreateModelTables(2));
  EXPECT_EQ(prompter.texts(),
            std::vector<std::string>{"In Events table, Ident, Date, WorkingAge, or Event can't be NULL."});
  unchanged();

  // The event table is built, the inspection table cannot be: neither
  // changes.
  prompter.clear();
  histtest::Execute(*facade, {"DELETE FROM Events WHERE Ident = 'U4'", "INSERT INTO Events VALUES ('U4', #1/1/2000#, 0, 'B')",
                          "DROP TABLE CovariatesOnEvent"});
  EXPECT_FALSE(facade->CreateModelTables(2));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"There are no CovariatesOnEvent table/query,\nso the "
                                                       "construction of CovariatesOnEvent table is failed"});
  unchanged();
}

TEST(CreateTableCEvents, KeepsOnlyTheFirstHistoryUnderAFixedNumber) {
  auto facade = NewFacade(Fleet());
  ASSERT_TRUE(facade->CreateTableCEvents("Events", "LH_Events", "Ident = 'U1'", false, 7));
  EXPECT_EQ(Rows(*facade, EventsOf("LH_Events")),
            (std::vector<std::string>{"U1;1/1/2000;0;7;1;B", "U1;1/15/2000;30;7;3;EF"}));
}

TEST(CreateTableCEvents, WithoutSuspendedPeriodsTheirMarkersAreDropped) {
  auto facade = NewFacade({"INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'B')",
                           "INSERT INTO Events VALUES ('U1', #1/2/2000#, 10, 'BSA')",
                           "INSERT INTO Events VALUES ('U1', #1/3/2000#, 20, 'ESA')",
                           "INSERT INTO Events VALUES ('U1', #1/4/2000#, 30, 'ZZ')",
                           "INSERT INTO EventsDescription (EventName, Precedence) VALUES ('ZZ', Null)"});
  ASSERT_TRUE(facade->CreateTableCEvents(2, false));
  // A Null precedence of a described event becomes 0 in EventsDescription.
  EXPECT_EQ(Rows(*facade, EventsOf("C_Events")),
            (std::vector<std::string>{"U1;1/1/2000;0;1;1;B", "U1;1/4/2000;30;1;0;ZZ"}));
  EXPECT_EQ(Rows(*facade, "SELECT Precedence FROM EventsDescription WHERE EventName = 'ZZ'"),
            std::vector<std::string>{"0"});
}

TEST(CreateTableCEvents, ARowWithoutAnyOfItsKeysIsRefused) {
  for (const char* row : {"(Null, #1/2/2000#, 10, 'ZZ')", "('U1', Null, 10, 'ZZ')", "('U1', #1/2/2000#, Null, 'ZZ')",
                          "('U1', #1/2/2000#, 10, Null)"}) {
    SCOPED_TRACE(row);
    auto facade = NewFacade({"INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'B')",
                             "INSERT INTO Events VALUES ('U2', #1/1/2000#, 0, 'B')",
                             std::string("INSERT INTO Events VALUES ") + row});
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    // Only the rows that the filter keeps count.
    EXPECT_TRUE(facade->CreateTableCEvents("Events", "LH_Events", "Ident = 'U2'", false, -1));
    EXPECT_TRUE(prompter.texts().empty());
    EXPECT_FALSE(facade->CreateTableCEvents(2, false));
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"In Events table, Ident, Date, WorkingAge, or Event can't be NULL."});
  }
}
