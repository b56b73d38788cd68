// Odd data given to the model-table build: values that a fit cannot take
// are refused with a message naming the cause and where it lies, and
// leave the tables as they were; a history without inspections ends with
// the values it began with.
#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "platform/db/Database.h"
#include "platform/sys/Prompter.h"

using histtest::EventsOf;
using histtest::Fleet;
using histtest::InspectionsOf;
using histtest::NewFacade;
using histtest::Rows;

namespace {

// The fleet's tables built once, and what they hold.
struct Built {
  std::unique_ptr<histtest::HistDataBase> facade = NewFacade(Fleet());
  std::vector<std::string> events, inspections;
  Built() {
    EXPECT_TRUE(facade->CreateModelTables(2));
    events = Rows(*facade, EventsOf("C_Events"));
    inspections = Rows(*facade, InspectionsOf("C_Inspections"));
  }
  void ExpectUnchanged() const {
    EXPECT_EQ(Rows(*facade, EventsOf("C_Events")), events);
    EXPECT_EQ(Rows(*facade, InspectionsOf("C_Inspections")), inspections);
  }
};

}  // namespace

// With Fe = 5 throughout, a history that fails before its first inspection
// ends with Fe = 5, the value it began with, and not with 0.
TEST(OddData, AHistoryThatFailsBeforeItsFirstInspectionEndsWithTheValuesItBeganWith) {
  auto facade = NewFacade({"INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'B')",
                           "INSERT INTO Events VALUES ('U1', #1/15/2000#, 30, 'EF')",
                           "INSERT INTO Events VALUES ('U1', #1/16/2000#, 0, 'B')",
                           "INSERT INTO Events VALUES ('U1', #2/16/2000#, 40, 'EF')",
                           "INSERT INTO Inspections VALUES ('U1', #1/20/2000#, 5, 5)",
                           "INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, 5)"},
                          {"Fe"});
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ASSERT_TRUE(facade->CreateModelTables(2));
  EXPECT_EQ(Rows(*facade, "SELECT Date, WorkingAge, HN, Event, Fe FROM C_Inspections ORDER BY Date"),
            (std::vector<std::string>{"1/1/2000;0;1;B;5", "1/15/2000;30;1;EF;5", "1/16/2000;0;2;B;5",
                                      "1/20/2000;5;2;*;5", "2/16/2000;40;2;EF;5"}));
  EXPECT_TRUE(prompter.texts().empty());
}

// Text in Events.Date is refused as a missing date is, naming the unit and
// the row; nothing is built.
TEST(OddData, TextInEventsDateIsRefusedNamingTheUnitAndTheRow) {
  Built built;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  data_testing::Exec(*built.facade, "INSERT INTO Events VALUES ('U4', 'never', 10, 'EF');");
  data_testing::Exec(*built.facade, "INSERT INTO Events VALUES ('U4', 'soon', 0, 'B');");
  EXPECT_FALSE(built.facade->CreateModelTables(2));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"In Events table, Date can't be anything but a date. These "
                                                       "rows have something else:\nUnit U4, WorkingAge 10, Event "
                                                       "EF\nUnit U4, WorkingAge 0, Event B\n"});
  built.ExpectUnchanged();
}

// Values no fit can take are named with the unit, the history and the
// date; the build is refused and the tables stay as they were.
TEST(OddData, UnusableAgesAndReadingsAreRefusedNamingUnitAndHistory) {
  const struct {
    const char* change;
    const char* message;
  } cases[] = {
      {"UPDATE Inspections SET Fe = 9e999 WHERE WorkingAge = 10",
       "The table C_Inspections can't be built from these rows:\nUnit U1, history 1, 1/5/2000: the reading inf of Fe "
       "is not a usable number.\n"},
      {"UPDATE Inspections SET Cu = -9e999 WHERE WorkingAge = 10",
       "The table C_Inspections can't be built from these rows:\nUnit U1, history 1, 1/5/2000: the reading -inf of Cu "
       "is not a usable number.\n"},
      {"UPDATE Inspections SET Fe = 1e300 WHERE WorkingAge = 5",
       "The table C_Inspections can't be built from these rows:\nUnit U1, history 2, 1/20/2000: the reading 1e+300 of "
       "Fe is not a usable number.\n"},
      // Texts kept in number columns (as the sqlite3 tool keeps a CSV
      // file's "n/a" or empty cell) are quoted as stored.
      {"UPDATE Inspections SET Fe = 'n/a' WHERE WorkingAge = 10",
       "The table C_Inspections can't be built from these rows:\nUnit U1, history 1, 1/5/2000: the reading \"n/a\" "
       "of Fe is not a number.\n"},
      {"UPDATE Inspections SET WorkingAge = '' WHERE WorkingAge = 10",
       "The table C_Inspections can't be built from these rows:\nUnit U1, history 1, 1/5/2000: the working age \"\" "
       "is not a number.\n"},
      {"UPDATE Events SET WorkingAge = ' n/a ' WHERE Ident = 'U3' AND Event = 'B'",
       "The table C_Events can't be built from these rows:\nUnit U3, history 1, 1/4/2000: the working age \" n/a \" "
       "is not a number.\n"},
      {"UPDATE Inspections SET WorkingAge = -10 WHERE WorkingAge = 10",
       "The table C_Inspections can't be built from these rows:\nUnit U1, history 1, 1/5/2000: the working age -10 is "
       "negative.\n"},
      {"INSERT INTO Inspections VALUES ('U1', 36550, 3, 1, 1)",
       "The table C_Inspections can't be built from these rows:\nUnit U1, history 2, 1/25/2000: the working age falls "
       "from 5 to 3.\n"},
      // u1 is U1, as the database orders and numbers them.
      {"INSERT INTO Inspections VALUES ('U1', 36537, 15, 1, 1)",
       "The table C_Inspections can't be built from these rows:\nUnit U1, history 1, 1/12/2000: the working age falls "
       "from 20 to 15.\n"},
      // The events refuse an empty working age; so do the inspections.
      {"UPDATE Inspections SET WorkingAge = Null WHERE WorkingAge = 10",
       "The table C_Inspections can't be built from these rows:\nUnit U1, history 1, 1/5/2000: the working age is "
       "missing.\n"},
      {"UPDATE Events SET WorkingAge = 100 WHERE Ident = 'U2' AND Event = 'B'",
       "The table C_Events can't be built from these rows:\nUnit U2, history 1, 1/30/2000: the working age falls from "
       "100 to 50.\n"},
      {"UPDATE Events SET WorkingAge = -1 WHERE Ident = 'U3'",
       "The table C_Events can't be built from these rows:\nUnit U3, history 1, 1/4/2000: the working age -1 is "
       "negative.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Built built;
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    data_testing::Exec(*built.facade, std::string(c.change) + ";");
    EXPECT_FALSE(built.facade->CreateModelTables(2));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{c.message});
    built.ExpectUnchanged();
  }
}

// Two inspections of one unit on the same date and at the same working age
// with different readings are reported with their readings; the same
// inspection written twice is taken, marked as a repeat.
TEST(OddData, InspectionsAtTheSameDateAndAgeWithDifferentReadingsAreReported) {
  Built built;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  histtest::Execute(*built.facade, {"INSERT INTO Inspections VALUES ('U1', #1/5/2000#, 10, 1, 2)"});
  ASSERT_TRUE(built.facade->CreateModelTables(2));
  EXPECT_TRUE(prompter.texts().empty());
  EXPECT_EQ(Rows(*built.facade, "SELECT Fe, Cu FROM C_Inspections WHERE Date = #1/5/2000#"),
            (std::vector<std::string>{"1;2", "1;2"}));

  const std::string conflict =
      "The table C_Inspections can't be built: inspections of one unit on the same date and working age have "
      "different readings:\n";
  const struct {
    std::vector<std::string> inserts;
    std::string message;
  } cases[] = {
      {{"INSERT INTO Inspections VALUES ('U1', #1/5/2000#, 10, 7, 2)",
        "INSERT INTO Inspections VALUES ('U1', #1/20/2000#, 5, 3, 6)"},
       conflict + "Unit U1, 1/5/2000, WorkingAge 10: Fe 1 and 7\nUnit U1, 1/20/2000, WorkingAge 5: Cu 4 and 6\n"},
      // Units are one whatever the case of their letters, as the database
      // orders them and the build numbers them.
      {{"INSERT INTO Inspections VALUES ('U2', #1/10/2000#, 10, 9, 1)",
        "INSERT INTO Inspections VALUES ('u2', #1/10/2000#, 10, 1, 1)"},
       conflict + "Unit U2, 1/10/2000, WorkingAge 10: Fe 1 and 9\n"},
  };
  for (const auto& c : cases) {
    built = Built();
    prompter.clear();
    histtest::Execute(*built.facade, c.inserts);
    EXPECT_FALSE(built.facade->CreateModelTables(2));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{c.message});
    built.ExpectUnchanged();
  }
}

// On a database that can't be written, the build says so once: the first
// cause, not a table that "already exists" after it.
TEST(OddData, AReadOnlyDatabaseGivesTheFirstCauseOnly) {
  Built built;
  dao::Database& db = *built.facade->GetDaoDatabase();
  const std::string path = built.facade->GetDBPath();
  db.Close();
  db.Open(path, false, true);
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  EXPECT_FALSE(built.facade->CreateModelTables(2));
  ASSERT_EQ(prompter.texts().size(), 1u);
  EXPECT_EQ(prompter.texts()[0].find("already exists"), std::string::npos) << prompter.texts()[0];
  built.ExpectUnchanged();
}
