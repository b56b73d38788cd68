#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "platform/sys/Prompter.h"

using histtest::Execute;
using histtest::NewFacade;
using histtest::Rows;

namespace {

std::string Event(const char* ident, const char* date, double age, const char* event) {
  return std::string("INSERT INTO Events VALUES ('") + ident + "', #" + date + "#, " + std::to_string(age) + ", '" +
         event + "')";
}
std::string Inspection(const char* ident, const char* date, double age) {
  return std::string("INSERT INTO Inspections VALUES ('") + ident + "', #" + date + "#, " + std::to_string(age) +
         ", 1, 1)";
}

const char* const kInspections = "SELECT Ident, WorkingAge FROM Inspections ORDER BY Ident, Date";
const char* const kEvents = "SELECT Ident, WorkingAge, Event FROM Events ORDER BY Ident, Date";

}  // namespace

TEST(CleanUpInspectonsGaps, RemovesTheInspectionsOutsideEveryHistory) {
  auto facade = NewFacade({
      // A: B IN EF IN IN B IN EF - the two inspections between EF and B go.
      Event("A", "1/1/2000", 0, "B"), Inspection("A", "1/2/2000", 10), Event("A", "1/3/2000", 20, "EF"),
      Inspection("A", "1/4/2000", 25), Inspection("A", "1/5/2000", 28), Event("A", "1/6/2000", 0, "B"),
      Inspection("A", "1/7/2000", 5), Event("A", "1/8/2000", 10, "EF"),
      // C: an inspection before the first B goes.
      Inspection("C", "1/1/2000", 1), Event("C", "1/2/2000", 0, "B"), Inspection("C", "1/3/2000", 5),
      Event("C", "1/4/2000", 9, "ES"),
      // D: EF IN EF - the inspection and the second end go.
      Event("D", "1/1/2000", 0, "B"), Event("D", "1/2/2000", 10, "EF"), Inspection("D", "1/3/2000", 12),
      Event("D", "1/4/2000", 15, "EF"),
      // N: inspections without any event all go.
      Inspection("N", "1/1/2000", 1), Inspection("N", "1/2/2000", 2),
      // Z: the table ends EF, IN - the last inspection goes.
      Event("Z", "1/1/2000", 0, "B"), Inspection("Z", "1/2/2000", 5), Event("Z", "1/3/2000", 10, "EF"),
      Inspection("Z", "1/4/2000", 12),
  });
  ASSERT_TRUE(facade->CleanUpInspectonsGaps());
  EXPECT_EQ(Rows(*facade, kInspections), (std::vector<std::string>{"A;10", "A;5", "C;5", "Z;5"}));
  EXPECT_EQ(Rows(*facade, kEvents),
            (std::vector<std::string>{"A;0;B", "A;20;EF", "A;0;B", "A;10;EF", "C;0;B", "C;9;ES", "D;0;B", "D;10;EF",
                                      "Z;0;B", "Z;10;EF"}));

  // Clean data change nothing.
  ASSERT_TRUE(facade->CleanUpInspectonsGaps());
  EXPECT_EQ(Rows(*facade, kInspections), (std::vector<std::string>{"A;10", "A;5", "C;5", "Z;5"}));
  EXPECT_EQ(Rows(*facade, kEvents).size(), 10u);
}

// The bounds of a gap and a stray end are moments, not days: a gap that
// ends in the morning of a B's day, and an end event with a time, are met.
TEST(CleanUpInspectonsGaps, ComparesDatesWithTheirTimeOfDay) {
  auto facade = NewFacade({
      Event("T", "1/1/2000 08:00", 0, "B"), Inspection("T", "1/1/2000 12:00", 4),
      Event("T", "1/2/2000 10:00", 26, "EF"), Inspection("T", "1/2/2000 14:30", 30),
      Inspection("T", "1/5/2000 09:15", 40), Event("T", "1/5/2000 16:00", 0, "B"),
      Inspection("T", "1/5/2000 18:00", 2), Event("T", "1/6/2000 07:00", 5, "EF"),
      Inspection("T", "1/6/2000 09:00", 6), Event("T", "1/6/2000 11:45", 8, "ES"),
  });
  ASSERT_TRUE(facade->CleanUpInspectonsGaps());
  EXPECT_EQ(Rows(*facade, kInspections), (std::vector<std::string>{"T;4", "T;2"}));
  EXPECT_EQ(Rows(*facade, kEvents), (std::vector<std::string>{"T;0;B", "T;26;EF", "T;0;B", "T;5;EF"}));
}

// A gap at the end of one unit's rows takes no event of the next unit:
// only an end of the same history follows a gap.
TEST(CleanUpInspectonsGaps, KeepsTheNextUnitsEvents) {
  auto facade = NewFacade({
      Event("U1", "1/1/2000", 0, "B"), Event("U1", "1/2/2000", 10, "EF"), Inspection("U1", "1/3/2000", 12),
      Event("U2", "1/1/2000", 3, "EF"), Event("U2", "1/2/2000", 0, "B"),
  });
  ASSERT_TRUE(facade->CleanUpInspectonsGaps());
  EXPECT_TRUE(Rows(*facade, kInspections).empty());
  EXPECT_EQ(Rows(*facade, kEvents), (std::vector<std::string>{"U1;0;B", "U1;10;EF", "U2;3;EF", "U2;0;B"}));
}

TEST(CleanUpInspectonsGaps, AFailureChangesNothing) {
  data_testing::Prompts prompts;
  auto facade = NewFacade({Inspection("A", "1/1/2000", 1)});
  facade->DeleteTable("Events");
  EXPECT_FALSE(facade->CleanUpInspectonsGaps());
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Histories table can't be created. Please check\nwhether the "
                                                      "Events and Inspections tables/queries exist or linked"});
  EXPECT_EQ(Rows(*facade, kInspections), std::vector<std::string>{"A;1"});

  // Inspections that cannot be deleted (a stored query): the clean-up
  // stops, and the Histories table it rebuilt is the one before.
  facade = NewFacade({Event("A", "1/2/2000", 0, "B"), Inspection("A", "1/1/2000", 1),
                      "SELECT * INTO RawInspections FROM Inspections", "SELECT 'old' AS Ident INTO Histories"});
  facade->DeleteTable("Inspections");
  ASSERT_TRUE(facade->AddQuery("Inspections", "SELECT * FROM RawInspections"));
  prompts.prompter.clear();
  EXPECT_FALSE(facade->CleanUpInspectonsGaps());
  EXPECT_EQ(prompts.texts().size(), 1u);
  EXPECT_EQ(Rows(*facade, "SELECT * FROM Histories"), std::vector<std::string>{"old"});
  EXPECT_EQ(Rows(*facade, "SELECT Ident, WorkingAge FROM RawInspections"), std::vector<std::string>{"A;1"});
}
