/*
 * Checks how periods of suspended animation are removed from an event history. Events from BSA
 * through ESA leave the history, and every later event has its WorkingAge lowered by the period
 * lengths so far, while OrgWorkingAge keeps the recorded age. Removal applies only when both event
 * names are described and carry covariate values, which SuspendingFacade sets up.
 * EliminateSuspendedAnimation is also checked for its failure messages: when a precedence is
 * missing or repeated, when the second table is empty, or when a partner row cannot be found, it
 * returns false before it changes any row.
 */
#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "platform/sys/Prompter.h"

using histtest::Execute;
using histtest::NewFacade;
using histtest::Rows;

namespace {

// A database that marks suspended periods: BSA and ESA are described and
// carry covariate values.
std::unique_ptr<TLDataBase0> SuspendingFacade(std::vector<std::string> rows) {
  // Each name gets a description row and a covariate row, the two things UsingSuspendedAnimation
  // needs.
  rows.insert(rows.end(), {histtest::Describe("BSA", 2),
                           histtest::Describe("ESA", 2),
                           "INSERT INTO CovariatesOnEvent VALUES ('BSA', #1/1/1990#, #1/1/2050#, 0, 0)",
                           "INSERT INTO CovariatesOnEvent VALUES ('ESA', #1/1/1990#, #1/1/2050#, 0, 0)"});
  return NewFacade(rows);
}

// The day goes into January 2000, and std::to_string writes the age with six decimals, for example
// 100.000000.
std::string Event(const char* ident, int day, double age, const char* event) {
  return "INSERT INTO Events VALUES ('" + std::string(ident) + "', #1/" + std::to_string(day) + "/2000#, " +
         std::to_string(age) + ", '" + event + "')";
}

// Precedence breaks ties between events of one unit on the same date and age.
const char* const kEvents =
    "SELECT Ident, WorkingAge, OrgWorkingAge, Event FROM C_Events ORDER BY Ident, Date, WorkingAge, Precedence";

}  // namespace

TEST(SuspendedAnimation, IsUsedWhenBsaIsDescribedAndCarriesValues) {
  auto facade = NewFacade({});
  EXPECT_FALSE(facade->UsingSuspendedAnimation());
  Execute(*facade, {histtest::Describe("BSA", 2)});
  // A description alone is not enough; a covariate row for BSA is also needed.
  EXPECT_FALSE(facade->UsingSuspendedAnimation());
  Execute(*facade, {"INSERT INTO CovariatesOnEvent VALUES ('BSA', #1/1/1990#, #1/1/2050#, 0, 0)"});
  EXPECT_TRUE(facade->UsingSuspendedAnimation());
}

TEST(SuspendedAnimation, PeriodsLeaveTheEventsAndShiftTheWorkingAges) {
  auto facade = SuspendingFacade({
      // One period of 50.
      Event("U1", 1, 0, "B"), Event("U1", 10, 100, "BSA"), Event("U1", 20, 150, "ESA"), Event("U1", 30, 300, "EF"),
      // Two periods, of 50 and 60.
      Event("U2", 1, 0, "B"), Event("U2", 5, 100, "BSA"), Event("U2", 10, 150, "ESA"), Event("U2", 12, 180, "OH"),
      Event("U2", 15, 200, "BSA"), Event("U2", 18, 260, "ESA"), Event("U2", 25, 400, "EF"),
      // A history that ends with the begin of a period.
      Event("U3", 1, 0, "B"), Event("U3", 2, 20, "OH"), Event("U3", 3, 40, "BSA"),
      // An end without a begin, a second begin: both go.
      Event("U4", 1, 0, "B"), Event("U4", 2, 10, "ESA"), Event("U4", 3, 20, "BSA"), Event("U4", 4, 25, "BSA"),
      Event("U4", 5, 30, "ESA"), Event("U4", 6, 50, "EF"),
      // A history that ends inside a period, at its failure.
      Event("U5", 1, 0, "B"), Event("U5", 2, 10, "BSA"), Event("U5", 3, 15, "EF"),
  });
  facade->DeleteTable("Inspections");
  ASSERT_TRUE(facade->CreateTableCEvents(2, true));
  // U1's period lasts 150 - 100 = 50, so EF at 300 reads 250. U2's periods of 50 and 60 move OH
  // from 180 to 130 and EF from 400 to 290. U3's trailing BSA goes and nothing shifts. U4 keeps
  // only the period from 20 to 30, so EF moves from 50 to 40. U5's failure inside a period keeps
  // its age of 15.
  const std::vector<std::string> expected = {
      "U1;0;0;B",    "U1;250;300;EF",                                    //
      "U2;0;0;B",    "U2;130;180;OH", "U2;290;400;EF",                   //
      "U3;0;0;B",    "U3;20;20;OH",                                      //
      "U4;0;0;B",    "U4;40;50;EF",                                      //
      "U5;0;0;B",    "U5;15;15;EF",
  };
  EXPECT_EQ(Rows(*facade, kEvents), expected);
}

TEST(SuspendedAnimation, PeriodsLeaveTheInspectionTableWithItsEvents) {
  auto facade = SuspendingFacade({
      Event("U1", 1, 0, "B"), Event("U1", 10, 100, "BSA"), Event("U1", 20, 150, "ESA"), Event("U1", 30, 300, "EF"),
      "INSERT INTO Inspections VALUES ('U1', #1/5/2000#, 50, 1, 1)",
      "INSERT INTO Inspections VALUES ('U1', #1/12/2000#, 120, 2, 2)",
      "INSERT INTO Inspections VALUES ('U1', #1/25/2000#, 200, 3, 3)",
  });
  // The inspection at 50 comes before the period and keeps its age. The one at 120 falls inside
  // the period and goes. The one at 200 moves down by 50 to 150.
  ASSERT_TRUE(facade->CreateModelTables(2));
  EXPECT_EQ(Rows(*facade, kEvents), (std::vector<std::string>{"U1;0;0;B", "U1;250;300;EF"}));
  // The EF row carries Fe 3 from the last inspection before it.
  EXPECT_EQ(Rows(*facade, "SELECT WorkingAge, OrgWorkingAge, Event, Fe FROM C_Inspections "
                          "ORDER BY Ident, Date, WorkingAge, HN, Precedence"),
            (std::vector<std::string>{"0;0;B;0", "50;50;*;1", "150;200;*;3", "250;300;EF;3"}));
}

TEST(SuspendedAnimation, UndefinedPrecedencesEndTheRemovalBeforeAnyChange) {
  struct Case {
    std::vector<std::string> descriptions;
    std::string message;
  };
  const Case cases[] = {
      {{}, "The precedence of BSA and ESA has not been defined."},
      {{histtest::Describe("ESA", 2)}, "The precedence of BSA or ESA has not been defined."},
      {{histtest::Describe("BSA", 2), histtest::Describe("ESA", 2),
        histtest::Describe("BSA", 4)},
       "Some redundance records of BSA or ESA have been found in EventsDescription table."},
  };
  for (const Case& c : cases) {
    auto facade = NewFacade(c.descriptions);
    // T is made while Events is still empty, so it has the shape but no rows. The event is
    // inserted next and then copied into T.
    Execute(*facade, {"SELECT Ident, Date, WorkingAge, 1 AS HN, 0 AS Precedence, Event INTO T FROM Events",
                      Event("U1", 1, 0, "B"), "INSERT INTO T SELECT Ident, Date, WorkingAge, 1 AS HN, 0 AS "
                                              "Precedence, Event FROM Events"});
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    // Every message ends with a line saying the procedure failed, and no other message appears.
    EXPECT_FALSE(facade->EliminateSuspendedAnimation("T", nullptr, {}, nullptr));
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{c.message + "\r\nEliminateSuspendedAnimation precedure is failed"});
  }

  // The second table exists but has no rows, and the message names it.
  auto facade = SuspendingFacade({Event("U1", 1, 0, "B")});
  Execute(*facade, {"SELECT Ident, Date, WorkingAge, 1 AS HN, 0 AS Precedence, Event INTO Empty FROM Events "
                    "WHERE Ident = 'none'"});
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  EXPECT_FALSE(facade->EliminateSuspendedAnimation("Events", "Empty", {}, nullptr));
  EXPECT_EQ(prompter.texts(),
            std::vector<std::string>{"The Empty is empty, EliminateSuspendedAnimation precedure is failed"});
}

// P holds every event of U1 except BSA, so the lookup for the BSA partner finds nothing in P.
TEST(SuspendedAnimation, APartnerRowThatCannotBeFoundEndsTheRemovalAndChangesNothing) {
  auto facade = SuspendingFacade({Event("U1", 1, 0, "B"), Event("U1", 2, 10, "BSA"), Event("U1", 3, 20, "ESA"),
                                  Event("U1", 4, 30, "EF")});
  Execute(*facade, {"SELECT Ident, Date, WorkingAge, 1 AS HN, 0 AS Precedence, Event INTO W FROM Events",
                    "SELECT Ident, Date, WorkingAge, 1 AS HN, 0 AS Precedence, Event INTO P FROM Events "
                    "WHERE Event <> 'BSA'"});
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  EXPECT_FALSE(facade->EliminateSuspendedAnimation("P", "W", {}, nullptr));
  EXPECT_EQ(prompter.texts(),
            std::vector<std::string>{"the sql statement (Ident='U1' AND Date=#1/2/2000# AND HN=1 AND Event='BSA')\r\n"
                                     "cannot find any record in P.\r\nEliminateSuspendedAnimation precedure is "
                                     "failed.(2)"});
  // W keeps all four ages, so nothing was shifted before the failure.
  EXPECT_EQ(Rows(*facade, "SELECT WorkingAge FROM W ORDER BY WorkingAge"),
            (std::vector<std::string>{"0", "10", "20", "30"}));
}
