#include "corelib/data/HistoryRun.h"

#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "corelib/data/DBHistoryOperator.h"
#include "corelib/data/TalvoXLanguage.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"

namespace {

// Histories of two units: U1 has one open and one failed history, U2 a
// lone beginning (lower case).
std::unique_ptr<dao::Database> Histories() {
  auto db = script_testing::NewDatabase({});
  script_testing::MakeTable(*db, "Hist",
                      {{"Ident", dao::dbText, 20}, {"HN", dao::dbLong}, {"Date", dao::dbDate},
                       {"WorkingAge", dao::dbDouble}, {"Precedence", dao::dbInteger}, {"Event", dao::dbText, 10},
                       {"Fe", dao::dbDouble}});
  for (const char* row : {"INSERT INTO Hist VALUES ('U1', 1, 32874, 0, 1, 'B', 1)",
                          "INSERT INTO Hist VALUES ('U1', 1, 32875, 10, 5, 'IN', 3)",
                          "INSERT INTO Hist VALUES ('U1', 1, 32876, 20, 5, 'IN', 6)",
                          "INSERT INTO Hist VALUES ('U1', 2, 32877, 0, 1, 'B', 2)",
                          "INSERT INTO Hist VALUES ('U1', 2, 32878, 5, 9, 'EF', 4)",
                          "INSERT INTO Hist VALUES ('U2', 1, 32879, 7, 1, 'b', 5)"})
    db->Execute(row);
  return db;
}

}  // namespace

TEST(HistoryRun, WritesEveryHistoryClosedWithItsComputedColumns) {
  auto db = Histories();
  TalvoXLanguage x;
  auto computation = x.GetHistoryComputation("X = Fe; C = Cum(Fe)");
  ASSERT_TRUE(computation);
  ASSERT_EQ(HistoryRun::Iterate(*db, "Hist", nullptr, computation->Statements(), "Out", true, 2, false), 1);
  const std::vector<std::string> expected = {
      "U1;1;1/1/1990;0;1;B;1;1",   "U1;1;1/2/1990;10;5;IN;3;4", "U1;1;1/3/1990;20;5;*ES;6;10",
      "U1;2;1/4/1990;0;1;B;2;2",   "U1;2;1/5/1990;5;9;EF;4;6",
      // A lone beginning gets a synthetic end row.
      "U2;1;1/6/1990;7;1;b;5;5",   "U2;1;1/6/1990;7;100;*ES;0;5",
  };
  EXPECT_EQ(script_testing::Rows(*db, "SELECT Ident, HN, Date, WorkingAge, Precedence, Event, X, C FROM Out "
                                "ORDER BY Ident, HN, Precedence, WorkingAge"),
            expected);
}

TEST(HistoryRun, EmptyInputGivesAnEmptyTableWithAllColumns) {
  auto db = Histories();
  TalvoXLanguage x;
  auto computation = x.GetHistoryComputation("S = SmoothAve(Fe, WorkingAge, 3)");
  ASSERT_TRUE(computation);
  ASSERT_EQ(HistoryRun::Iterate(*db, "Hist", "Fe > 100", computation->Statements(), "Out", false, 2, true), 1);
  auto rs = db->OpenRecordset("Out", dao::dbOpenTable);
  EXPECT_TRUE(rs->IsEOF());
  std::string columns;
  for (int i = 0; i < rs->GetFieldCount(); ++i) columns += rs->GetFieldInfo(i).name + " ";
  EXPECT_EQ(columns, "Selected Ident Date WorkingAge HN Precedence Event S ");
}

TEST(HistoryRun, IdentifiersThatDifferOnlyInCaseFormOneHistory) {
  // The database orders A1 and a1 as one unit, and the history numbers
  // count them as one: their rows are one history, written under the
  // identifier of its first row.
  auto db = script_testing::NewDatabase({});
  script_testing::MakeTable(*db, "Hist",
                            {{"Ident", dao::dbText, 20}, {"HN", dao::dbLong}, {"Date", dao::dbDate},
                             {"WorkingAge", dao::dbDouble}, {"Precedence", dao::dbInteger}, {"Event", dao::dbText, 10},
                             {"Fe", dao::dbDouble}});
  for (const char* row : {"INSERT INTO Hist VALUES ('A1', 1, 32874, 0, 1, 'B', 1)",
                          "INSERT INTO Hist VALUES ('a1', 1, 32875, 10, 5, 'IN', 3)",
                          "INSERT INTO Hist VALUES ('A1', 1, 32876, 20, 9, 'EF', 4)"})
    db->Execute(row);
  TalvoXLanguage x;
  auto computation = x.GetHistoryComputation("C = Cum(Fe)");
  ASSERT_TRUE(computation);
  ASSERT_EQ(HistoryRun::Iterate(*db, "Hist", nullptr, computation->Statements(), "Out", false, 2, false), 1);
  const std::vector<std::string> expected = {"A1;1;0;B;1", "A1;1;10;IN;4", "A1;1;20;EF;8"};
  EXPECT_EQ(script_testing::Rows(*db, "SELECT Ident, HN, WorkingAge, Event, C FROM Out ORDER BY WorkingAge"), expected);
}

TEST(HistoryRun, OutputReplacesAnyTableTheInputReads) {
  // The output may be the input itself, or a table the input's condition
  // reads: the input is read as it was before the run.
  struct Case {
    const char* output;
    const char* where;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"Hist", nullptr, {"U1;1;0;B;1", "U1;1;10;IN;4", "U1;1;20;*ES;10", "U1;2;0;B;2", "U1;2;5;EF;6", "U2;1;7;b;5",
                         "U2;1;7;*ES;5"}},
      {"Out", nullptr, {"U1;1;0;B;1", "U1;1;10;IN;4", "U1;1;20;*ES;10", "U1;2;0;B;2", "U1;2;5;EF;6", "U2;1;7;b;5",
                        "U2;1;7;*ES;5"}},
      {"Out", "Ident IN (SELECT Ident FROM Out)", {"U2;1;7;b;5", "U2;1;7;*ES;5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.output) + (c.where ? c.where : ""));
    auto db = Histories();
    db->Execute("CREATE TABLE Out (Ident TEXT(20), Old DOUBLE)");
    db->Execute("INSERT INTO Out VALUES ('U2', 1)");
    TalvoXLanguage x;
    auto computation = x.GetHistoryComputation("C = Cum(Fe)");
    ASSERT_TRUE(computation);
    ASSERT_EQ(HistoryRun::Iterate(*db, "Hist", c.where, computation->Statements(), c.output, false, 2, false), 1);
    EXPECT_EQ(script_testing::Rows(*db, std::string("SELECT Ident, HN, WorkingAge, Event, C FROM ") + c.output +
                                            " ORDER BY Ident, HN, Precedence, WorkingAge"),
              c.expected);
  }
}

TEST(HistoryRun, AnInputThatCannotBeReadLeavesTheOldOutput) {
  // No HN to order the histories by.
  auto db = script_testing::NewDatabase({});
  script_testing::MakeTable(*db, "Hist",
                            {{"Ident", dao::dbText, 20}, {"Date", dao::dbDate}, {"WorkingAge", dao::dbDouble},
                             {"Precedence", dao::dbInteger}, {"Event", dao::dbText, 10}, {"Fe", dao::dbDouble}});
  db->Execute("INSERT INTO Hist VALUES ('U1', 32874, 0, 1, 'B', 1)");
  db->Execute("CREATE TABLE Out (Ident TEXT(20), Old DOUBLE)");
  db->Execute("INSERT INTO Out VALUES ('U2', 1)");
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  TalvoXLanguage x;
  auto computation = x.GetHistoryComputation("C = Cum(Fe)");
  ASSERT_TRUE(computation);
  EXPECT_EQ(HistoryRun::Iterate(*db, "Hist", nullptr, computation->Statements(), "Out", false, 2, false), 0);
  EXPECT_FALSE(prompter.shown().empty());
  EXPECT_EQ(script_testing::Rows(*db, "SELECT Ident, Old FROM Out"), std::vector<std::string>{"U2;1"});
}

