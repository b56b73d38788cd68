#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "platform/sys/Prompter.h"

using histtest::Execute;
using histtest::NewFacade;
using histtest::Rows;

namespace {

// An inspection table of one history (HN 1): rows of date, working age,
// precedence, event, Fe, Cu.
std::unique_ptr<TLDataBase0> HistoryTable(const std::string& table, const std::vector<std::string>& rows) {
  auto facade = NewFacade({});
  Execute(*facade, {"SELECT Ident, Date, WorkingAge, 1.0 AS HN, 0 AS Precedence, 0 AS Error, '*' AS Event, Fe, Cu "
                    "INTO " + table + " FROM Inspections"});
  for (const std::string& row : rows)
    Execute(*facade, {"INSERT INTO " + table + " (Ident, Date, WorkingAge, Precedence, Event, Fe, Cu) VALUES ('U1', " +
                          row + ")"});
  Execute(*facade, {"UPDATE " + table + " SET HN = 1, Error = 0"});
  return facade;
}

std::string ValuesOf(const std::string& table) {
  return "SELECT WorkingAge, Precedence, Event, Fe, Cu FROM " + table +
         " ORDER BY Ident, Date, WorkingAge, HN, Precedence";
}

}  // namespace

// Worked by hand: positive gaps 10, 5, 5, 5, 5 (mean 6, deviation 2, so a
// reading carries over up to 10); Fe read 1, 2, 6 (mean 3); Cu never read
// (mean 0, constant), starting at its beginning value 0.25.
TEST(InterplateCInspectionsTable, FillsEveryMissingValue) {
  auto facade = HistoryTable("CMI_Inspections", {
                                                    "#1/1/2000#, 0, 1, 'B', 1, Null",
                                                    "#1/2/2000#, 10, 0, '*', 2, Null",
                                                    "#1/3/2000#, 15, 0, '*', Null, Null",
                                                    "#1/4/2000#, 20, 0, '*', 6, Null",
                                                    "#1/5/2000#, 25, 2, 'OH', Null, Null",
                                                    "#1/6/2000#, 30, 3, 'EF', Null, Null",
                                                });
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  facade->InterplateCInspectionsTable("CMI_Inspections", {{"Cu", 0.25}}, {"Fe", "Cu"}, 4);
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"The following covariate(s) have constant value:  \nCu\nCheck "
                                                       "inspections table.These covariate(s)\ncannot be selected to "
                                                       "build PH model."});
  const std::vector<std::string> expected = {
      "0;1;B;1;0.25",
      // Fe between 2 at 10 and 6 at 20; Cu from 0.25 at 0 towards its
      // mean at the next event, 25 (beyond the reach of the last reading).
      "10;0;*;2;0.15",
      "15;0;*;4;0.1",
      "20;0;*;6;0.05",
      // The event that advances the working age gets an inspection.
      "25;-100;*;6;0",
      "25;2;OH;6;0",
      "30;3;EF;6;0",
  };
  EXPECT_EQ(Rows(*facade, ValuesOf("CMI_Inspections")), expected);
}

TEST(InterplateCInspectionsTable, WithoutGapsNothingIsFilled) {
  for (const char* table : {"CMI_Inspections", "LH_Inspections"}) {
    auto facade = HistoryTable(table, {"#1/1/2000#, 5, 1, 'B', 1, 1", "#1/2/2000#, 5, 0, '*', Null, Null"});
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    facade->InterplateCInspectionsTable(table, {}, {"Fe", "Cu"}, 5);
    const std::vector<std::string> shown =
        std::string(table) == "LH_Inspections" ? std::vector<std::string>{}
                                               : std::vector<std::string>{"All inspection intervals have duration = 0 (2)"};
    EXPECT_EQ(prompter.texts(), shown) << table;
    EXPECT_EQ(Rows(*facade, ValuesOf(table)), (std::vector<std::string>{"5;1;B;1;1", "5;0;*;;"})) << table;
  }
}

TEST(AssignValuesToEndOfHistory, RefusesAnUnknownModelType) {
  auto facade = HistoryTable("T", {"#1/1/2000#, 0, 1, 'B', 1, 1", "#1/2/2000#, 5, 0, '*', 2, 2",
                                   "#1/3/2000#, 9, 3, 'EF', Null, Null"});
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  EXPECT_FALSE(facade->AssignValuesToEndOfHistory("T", 7));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Unknown model type found.(5)"});
  ASSERT_TRUE(facade->AssignValuesToEndOfHistory("T", 2));
  EXPECT_EQ(Rows(*facade, "SELECT Fe, Cu FROM T WHERE Event = 'EF'"), std::vector<std::string>{"2;2"});
}

TEST(AssignValuesToEndOfHistory, TheEndAfterTheLastInspectionTakesItsValuesWhateverTheCaseOfItsCode) {
  // The history ends at ES; the end row first found after its last
  // inspection is the lower-case ef, which takes that inspection's values.
  auto facade = HistoryTable("T", {"#1/1/2000#, 0, 1, 'B', 1, 1", "#1/2/2000#, 5, 0, '*', 2, 2",
                                   "#1/3/2000#, 7, 3, 'ef', Null, Null", "#1/4/2000#, 9, 3, 'ES', Null, Null"});
  ASSERT_TRUE(facade->AssignValuesToEndOfHistory("T", 2));
  EXPECT_EQ(Rows(*facade, ValuesOf("T")),
            (std::vector<std::string>{"0;1;B;1;1", "5;0;*;2;2", "7;3;ef;2;2", "9;3;ES;;"}));
}
