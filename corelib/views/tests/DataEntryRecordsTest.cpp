// The rows of one unit behind the data-entry views: which row shows after
// each move, what a save and a delete leave in the tables, and names with
// quotes in them.
#include "corelib/views/DataEntryRecords.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/data/tests/ModelTablesFixture.h"
#include "platform/db/Dao.h"
#include "platform/sys/Format.h"

namespace {

using data_testing::Exec;
using data_testing::NewTemplateCopy;
using data_testing::TestDataBase;
using Row = DataEntryRecords::Row;

const dao::OleDate kToday(2026, 12, 15);

double Day(int month, int day) { return dao::OleDate(2021, month, day).Value(); }

// Three events of P1 entered out of order (two on 5 March), one of
// "O'Neil's", and inspections of Fe and Cu.
struct Fleet {
  Fleet() {
    Exec(db, sys::strprintf("INSERT INTO Events VALUES ('P1', %.17g, 300, 'EF'), ('P1', %.17g, 0, 'B'),"
                            " ('P1', %.17g, 120, 'B'), ('O''Neil''s', %.17g, 0, 'B')",
                            Day(3, 5), Day(1, 10), Day(3, 5), Day(2, 1)));
    Exec(db, "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE");
    Exec(db, "ALTER TABLE Inspections ADD COLUMN Cu DOUBLE");
    Exec(db, sys::strprintf("INSERT INTO Inspections VALUES ('P1', %.17g, 50, 1.5, 2.5), ('P1', %.17g, 90, 3.5, NULL)",
                            Day(2, 1), Day(2, 20)));
  }
  TestDataBase db{NewTemplateCopy()};
};

std::string Shown(DataEntryRecords& records) {
  Row row;
  row.event = "(kept)";
  records.Show(row);
  std::string text = row.date.Format("%m/%d/%Y") + " " + sys::strprintf("%g", row.workingAge) + " " + row.event;
  for (const double v : row.values) text += sys::strprintf(" %g", v);
  return text;
}

TEST(DataEntryRecords, MovesThroughTheUnitsRowsInDateAndAgeOrder) {
  Fleet fleet;
  DataEntryRecords records(*fleet.db.GetDaoDatabase(), DataEntryRecords::kEvents, {}, kToday);
  records.OpenUnit("P1");
  EXPECT_FALSE(records.IsNewRow());
  EXPECT_EQ(Shown(records), "03/05/2021 300 EF");  // the latest event shows first

  const struct {
    void (DataEntryRecords::*move)();
    const char* shown;
  } steps[] = {
      {&DataEntryRecords::Next, "03/05/2021 300 EF"},  // stays on the last row
      {&DataEntryRecords::Previous, "03/05/2021 120 B"},
      {&DataEntryRecords::Previous, "01/10/2021 0 B"},
      {&DataEntryRecords::Previous, "01/10/2021 0 B"},  // stays on the first row
      {&DataEntryRecords::Last, "03/05/2021 300 EF"},
      {&DataEntryRecords::First, "01/10/2021 0 B"},
      {&DataEntryRecords::Next, "03/05/2021 120 B"},
  };
  for (const auto& step : steps) {
    (records.*step.move)();
    EXPECT_EQ(Shown(records), step.shown);
  }

  // A new row is shown until a move; Next shows the row it stood on.
  records.SetNewRow(true);
  EXPECT_EQ(Shown(records), "12/15/2026 0 (kept)");
  records.Next();
  EXPECT_EQ(Shown(records), "03/05/2021 120 B");
}

TEST(DataEntryRecords, AUnitWithoutRowsShowsANewRowThatMovesCannotLeave) {
  Fleet fleet;
  DataEntryRecords records(*fleet.db.GetDaoDatabase(), DataEntryRecords::kInspections, {"Fe", "Cu"}, kToday);
  records.OpenUnit("O'Neil's");
  EXPECT_TRUE(records.IsEmpty());
  EXPECT_TRUE(records.IsNewRow());
  for (auto move : {&DataEntryRecords::First, &DataEntryRecords::Last, &DataEntryRecords::Next,
                    &DataEntryRecords::Previous}) {
    (records.*move)();
    EXPECT_EQ(Shown(records), "12/15/2026 0 (kept) 0 0");
  }
  EXPECT_FALSE(records.DeleteCurrent());
}

TEST(DataEntryRecords, StoringAddsOrChangesOneRowAndReturnsToTheFirstRowNotBelowIt) {
  Fleet fleet;
  DataEntryRecords records(*fleet.db.GetDaoDatabase(), DataEntryRecords::kEvents, {}, kToday);
  records.OpenUnit("P1");

  // A new event on 5 March at age 100 comes back as the first row not below
  // it, which is itself; the event at 120 the same day stays after it.
  records.SetNewRow(true);
  records.Store({dao::OleDate(2021, 3, 5), 100, "ES", {}});
  EXPECT_FALSE(records.IsNewRow());
  EXPECT_EQ(Shown(records), "03/05/2021 100 ES");

  // The first row changed to a later date and age moves in the order and
  // still shows.
  records.First();
  records.Store({dao::OleDate(2021, 3, 5), 200, "B", {}});
  EXPECT_EQ(Shown(records), "03/05/2021 200 B");
  records.Next();
  EXPECT_EQ(Shown(records), "03/05/2021 300 EF");
  EXPECT_EQ(histtest::Rows(fleet.db, "SELECT WorkingAge, Event FROM Events WHERE Ident = 'P1' ORDER BY Date, WorkingAge"),
            (std::vector<std::string>{"100;ES", "120;B", "200;B", "300;EF"}));
  EXPECT_EQ(histtest::Rows(fleet.db, "SELECT COUNT(*) FROM Events WHERE Ident <> 'P1'"), (std::vector<std::string>{"1"}));
}

TEST(DataEntryRecords, ReadingsOfEveryCovariateAreShownAndStored) {
  Fleet fleet;
  DataEntryRecords records(*fleet.db.GetDaoDatabase(), DataEntryRecords::kInspections, {"Fe", "Cu"}, kToday);
  records.OpenUnit("P1");
  EXPECT_EQ(Shown(records), "02/20/2021 90 (kept) 3.5 0");  // a missing reading shows 0
  records.Store({dao::OleDate(2021, 2, 20), 95, "", {4.25, 0.5}});
  records.SetNewRow(true);
  records.Store({dao::OleDate(2021, 3, 1), 130, "", {6, 7}});
  EXPECT_EQ(Shown(records), "03/01/2021 130 (kept) 6 7");
  EXPECT_EQ(histtest::Rows(fleet.db, "SELECT WorkingAge, Fe, Cu FROM Inspections WHERE Ident = 'P1' ORDER BY Date"),
            (std::vector<std::string>{"50;1.5;2.5", "95;4.25;0.5", "130;6;7"}));
}

TEST(DataEntryRecords, DeletingShowsTheNextRowOrTheLastAndTellsWhenNoneIsLeft) {
  Fleet fleet;
  DataEntryRecords records(*fleet.db.GetDaoDatabase(), DataEntryRecords::kEvents, {}, kToday);
  records.OpenUnit("P1");
  records.Previous();
  EXPECT_TRUE(records.DeleteCurrent());
  EXPECT_EQ(Shown(records), "03/05/2021 300 EF");  // the next row
  EXPECT_TRUE(records.DeleteCurrent());
  EXPECT_EQ(Shown(records), "01/10/2021 0 B");  // past the end: the last row
  EXPECT_FALSE(records.DeleteCurrent());
  EXPECT_TRUE(records.IsNewRow());
  EXPECT_EQ(histtest::Rows(fleet.db, "SELECT Ident FROM Events"), (std::vector<std::string>{"O'Neil's"}));
}

TEST(DataEntryRecords, ANewUnitGetsItsBeginningEventOnceAndQuotesStayValues) {
  Fleet fleet;
  DataEntryRecords records(*fleet.db.GetDaoDatabase(), DataEntryRecords::kEvents, {}, kToday);
  const std::string tricky = "X') OR ('1'='1";
  EXPECT_TRUE(records.EnterUnit(tricky));
  EXPECT_EQ(Shown(records), "12/15/2026 0 B");
  EXPECT_FALSE(records.EnterUnit(tricky));  // it has events now
  EXPECT_FALSE(records.EnterUnit("O'Neil's"));
  EXPECT_EQ(Shown(records), "02/01/2021 0 B");
  EXPECT_EQ(histtest::Rows(fleet.db, "SELECT Ident, WorkingAge, Event FROM Events WHERE Ident LIKE 'X*' OR Ident LIKE 'O*'"),
            (std::vector<std::string>{"O'Neil's;0;B", tricky + ";0;B"}));

  // A unit named in another case is the stored one: new rows keep its spelling.
  EXPECT_FALSE(records.EnterUnit("o'neil'S"));
  EXPECT_EQ(records.Unit(), "O'Neil's");
  records.SetNewRow(true);
  Row row;
  row.date = kToday;
  row.workingAge = 7;
  row.event = "EF";
  records.Store(row);
  EXPECT_EQ(histtest::Rows(fleet.db, "SELECT Ident FROM Events WHERE WorkingAge = 7"),
            std::vector<std::string>{"O'Neil's"});
  Exec(fleet.db, "DELETE FROM Events WHERE WorkingAge = 7");

  // A name longer than the Ident field is refused and nothing is added.
  EXPECT_THROW(records.EnterUnit(std::string(51, 'Z')), dao::Exception);
  EXPECT_EQ(histtest::Rows(fleet.db, "SELECT COUNT(*) FROM Events"), (std::vector<std::string>{"5"}));
}

}  // namespace
