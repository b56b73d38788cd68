/*
 * Checks how the facade's CreateHistoryTable rebuilds the Histories table from the Events and
 * Inspections of a database made by NewFacade. Each test builds the table, reads Histories back
 * through Rows as semicolon-joined text, and checks the history numbers (HN), precedences and
 * events. It also checks whether inspections are added, and that a failed or impossible build
 * leaves the earlier table in place.
 */
#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Exception.h"
#include "platform/sys/Prompter.h"

using histtest::Fleet;
using histtest::NewFacade;
using histtest::Rows;

namespace {

// Rows at one moment come out in precedence order; a Null precedence shows as an empty field and
// sorts before any number.
const char* const kHistories =
    "SELECT Ident, Date, WorkingAge, HN, Precedence, Event FROM Histories ORDER BY Ident, Date, WorkingAge, Precedence";

}  // namespace

TEST(CreateHistoryTable, NumbersTheHistoriesOfEveryUnitWithItsInspections) {
  auto facade = NewFacade(Fleet());
  TALVOModelFromDao model;
  facade->SetModel(&model);
  bool inspections = true;
  ASSERT_TRUE(facade->CreateHistoryTable(inspections, true));
  EXPECT_TRUE(inspections);
  // Inspections take precedence 0, B takes 1 and the ends take 3, and HN counts the B events of
  // each unit from 1, so U1's rows after its second B belong to history 2.
  const std::vector<std::string> expected = {
      "U1;1/1/2000;0;1;1;B",     "U1;1/5/2000;10;1;0;IN",
      // Filed under another case, the inspection stays in its history.
      "u1;1/10/2000;20;1;0;IN",  "U1;1/15/2000;30;1;3;EF",  "U1;1/16/2000;0;2;1;B",
      "U1;1/20/2000;5;2;0;IN",
      // Before the unit's first B: 0, although U1 ended in history 2.
      "U2;1/2/2000;3;0;0;IN",    "U2;1/3/2000;5;1;1;B",     "U2;1/30/2000;50;1;3;ES",
      "U3;1/4/2000;0;1;1;b",
  };
  EXPECT_EQ(Rows(*facade, kHistories), expected);
  // A build with a model attached leaves that model's historiesOutdated count at 0.
  EXPECT_EQ(model.historiesOutdated, 0);
}

TEST(CreateHistoryTable, UndescribedEventsComeFirstAndInspectionsCanBeLeftOut) {
  auto facade = NewFacade({"INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'XX')",
                           "INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'B')",
                           "INSERT INTO Inspections VALUES ('U1', #1/1/2000#, 0, 1, 1)"});
  // Passed as false, the flag keeps the IN rows out and stays false; the XX event has no
  // precedence and is numbered 0.
  bool inspections = false;
  ASSERT_TRUE(facade->CreateHistoryTable(inspections, true));
  EXPECT_FALSE(inspections);
  EXPECT_EQ(Rows(*facade, kHistories), (std::vector<std::string>{"U1;1/1/2000;0;0;;XX", "U1;1/1/2000;0;1;1;B"}));

  // Included, the inspection at the moment of a B of precedence 1 falls
  // into the history before it.
  inspections = true;
  ASSERT_TRUE(facade->CreateHistoryTable(inspections, false));
  EXPECT_EQ(Rows(*facade, kHistories),
            (std::vector<std::string>{"U1;1/1/2000;0;0;;XX", "U1;1/1/2000;0;0;0;IN", "U1;1/1/2000;0;1;1;B"}));
}

TEST(CreateHistoryTable, EventsMayBeAStoredQuery) {
  auto facade = NewFacade({"INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'B')",
                           "SELECT * INTO RawEvents FROM Events"});
  facade->DeleteTable("Events");
  // RawEvents keeps the rows, so the build reads the same B through the stored query.
  facade->AddQuery("Events", "SELECT * FROM RawEvents");
  bool inspections = false;
  ASSERT_TRUE(facade->CreateHistoryTable(inspections, true));
  EXPECT_EQ(Rows(*facade, kHistories), (std::vector<std::string>{"U1;1/1/2000;0;1;1;B"}));
}

TEST(CreateHistoryTable, AFailedBuildLeavesTheHistoriesAsTheyWere) {
  auto facade = NewFacade(Fleet());
  bool inspections = false;
  ASSERT_TRUE(facade->CreateHistoryTable(inspections, true));
  const auto before = Rows(*facade, kHistories);

  // Inspections whose working age cannot be computed: the insert fails.
  histtest::Execute(*facade, {"SELECT * INTO RawInspections FROM Inspections"});
  facade->DeleteTable("Inspections");
  // The query still has an Ident, a Date and a WorkingAge, but that WorkingAge is computed from
  // the identifier text; the build is expected to throw and keep the Histories read into before.
  facade->AddQuery("Inspections", "SELECT Ident, Date, CDbl(Ident) AS WorkingAge FROM RawInspections");
  inspections = true;
  EXPECT_THROW(facade->CreateHistoryTable(inspections, false), dao::Exception);
  EXPECT_EQ(Rows(*facade, kHistories), before);

  // Without Events there is nothing to build: false, no message.
  histtest::Execute(*facade, {"DROP TABLE Events"});
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  // The scoped prompter catches every message, so an empty list shows that this failure is silent.
  EXPECT_FALSE(facade->CreateHistoryTable(inspections, false));
  EXPECT_TRUE(prompter.texts().empty());
  EXPECT_EQ(Rows(*facade, kHistories), before);
}

TEST(CreateHistoryTable, AnInsertWithUndefinedFieldsIsSkippedWithAMessage) {
  auto facade = NewFacade(Fleet());
  // Inspections keep Ident and Date but lose WorkingAge, so the inspection insert names that field
  // and is skipped, while the events are still written.
  histtest::Execute(*facade, {"DROP TABLE Inspections", "CREATE TABLE Inspections (Ident TEXT(50), Date DATETIME)"});
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  bool inspections = true;
  ASSERT_TRUE(facade->CreateHistoryTable(inspections, false));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Undefined input fields:\r\n   WorkingAge"});
  EXPECT_EQ(Rows(*facade, "SELECT Event FROM Histories WHERE Event = 'IN'"), std::vector<std::string>{});
}
