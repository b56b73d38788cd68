/*
 * Checks HistoryRun::Iterate, which reads the rows of an input table, optionally filtered by a
 * condition, and takes them as histories by identifier and HN. It runs the statements of a
 * computation compiled by TalvoXLanguage over each history and writes the rows with their computed
 * columns to an output table. A return of 1 means the output was written, and 0 means it was not.
 * The tests cover open histories, empty input, identifiers that differ in case, an output that the
 * input also reads, a failure that keeps the old output, and the dates written out.
 */
#include "corelib/data/HistoryRun.h"

#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "corelib/data/DBHistoryOperator.h"
#include "corelib/data/TalvoXLanguage.h"
#include "platform/db/OleDate.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/sys/Prompter.h"

namespace {

// Histories of two units: U1 has one open and one failed history, U2 a
// lone beginning (lower case).
std::unique_ptr<dao::Database> Histories() {
  // Dates are day serials: 32874 to 32879 are six days in a row from 1 January 1990, one day per
  // row.
  auto db = script_testing::NewDatabase({});
  script_testing::MakeTable(*db, "Hist",
                      {{"Ident", dao::dbText, 20}, {"HN", dao::dbLong}, {"Date", dao::dbDate},
                       {"WorkingAge", dao::dbDouble}, {"Precedence", dao::dbInteger}, {"Event", dao::dbText, 10},
                       {"Fe", dao::dbDouble}});
  // U1's history 1 has no end event, and U2's only row is a beginning written in lower case.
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
  // Cum sums Fe within a history: 1, 1+3=4, 4+6=10, then it restarts at 2, 2+4=6 for history 2.
  // The last IN of U1's open history is rewritten as *ES. U2's added row has precedence 100 and Fe
  // read as 0, so X is 0 and C stays 5.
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
  // The condition Fe > 100 selects no row, yet the output is still created with a leading Selected
  // column, the key fields and the computed S.
  ASSERT_EQ(HistoryRun::Iterate(*db, "Hist", "Fe > 100", computation->Statements(), "Out", false, 2, true), 1);
  auto rs = db->OpenRecordset("Out", dao::dbOpenTable);
  EXPECT_TRUE(rs->IsEOF());
  std::string columns;
  // Each name is followed by a space, hence the trailing space in the expected text.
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
  // Cum(Fe) runs 1, 1+3=4, 4+4=8 over all three rows, so a1 is read as part of A1's history rather
  // than as a history of its own.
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
  // The third condition reads the old Out, which holds only U2, so only U2's history is run. In
  // the first case Hist itself is replaced by the output's columns.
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
    // Before every case an unrelated Out with an Old column exists, so the result shows whether it
    // was replaced.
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
  // With no HN column the input cannot be ordered into histories: Iterate returns 0, a message is
  // shown, and Out still holds its single U2 row.
  EXPECT_EQ(HistoryRun::Iterate(*db, "Hist", nullptr, computation->Statements(), "Out", false, 2, false), 0);
  EXPECT_FALSE(prompter.shown().empty());
  EXPECT_EQ(script_testing::Rows(*db, "SELECT Ident, Old FROM Out"), std::vector<std::string>{"U2;1"});
}

TEST(HistoryRun, DatesGoOutAsTheDayTheirTextNames) {
  // The output's dates are the days of the input's, as the month/day/year
  // text of each reads back: the time of day is dropped, a time that
  // rounds to the next second past midnight gives the next day, and days
  // before 30 December 1899 count backwards with the time forwards.
  struct Case {
    double in;
    double out;
  };
  // This is the serial of a day long before 1899, where the day count runs backwards.
  const dao::OleDate year1000(1000, 3, 1);
  const std::vector<Case> cases = {
      {32874, 32874},                       // 1 January 1990
      {32874.75, 32874},                    // 18:00
      {32874 + 86399.4 / 86400, 32874},     // 23:59:59.4
      {32874 + 86399.6 / 86400, 32875},     // 23:59:59.6: midnight
      {-1.25, -1},                          // 29 December 1899 06:00
      {-700.5, -700},
      {year1000.Value() - 0.5, year1000.Value()},  // 1 March 1000 12:00
  };
  // For -1.25 the whole part -1 is the day and .25 is 06:00 counted forwards, so the text names
  // day -1; likewise -700.5 names day -700 at noon.
  for (const Case& c : cases) {
    // The same day as its text gives it.
    ASSERT_EQ(dao::OleDate::Parse(dao::OleDate(c.in).Format("%m/%d/%Y")).Value(), c.out) << c.in;
  }
  auto db = script_testing::NewDatabase({});
  script_testing::MakeTable(*db, "Hist",
                            {{"Ident", dao::dbText, 20}, {"HN", dao::dbLong}, {"Date", dao::dbDate},
                             {"WorkingAge", dao::dbDouble}, {"Precedence", dao::dbInteger}, {"Event", dao::dbText, 10},
                             {"Fe", dao::dbDouble}});
  // One prepared insert is reused. Reset before each row lets it be bound again, with ?1 taking
  // the identifier and ?2 the raw date serial, and each row is a one-row history ended by EF.
  dao::Statement add(db->GetHandle(), "INSERT INTO Hist VALUES (?1, 1, ?2, 0, 1, 'EF', 1)");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    add.Reset();
    // U0 to U6 sort as text in the same order as the cases, and the read-back ordered by Ident
    // depends on that.
    add.BindText(1, "U" + std::to_string(i));
    add.BindDouble(2, cases[i].in);
    add.Step();
  }
  TalvoXLanguage x;
  auto computation = x.GetHistoryComputation("C = Cum(Fe)");
  ASSERT_TRUE(computation);
  ASSERT_EQ(HistoryRun::Iterate(*db, "Hist", nullptr, computation->Statements(), "Out", false, 2, false), 1);
  dao::Statement out(db->GetHandle(), "SELECT Date FROM Out ORDER BY Ident");
  for (const Case& c : cases) {
    ASSERT_TRUE(out.Step());
    // The expected values are whole-day serials, so they are compared exactly, with no tolerance.
    EXPECT_EQ(out.ColumnDouble(0), c.out) << c.in;
  }
}
