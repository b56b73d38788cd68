/*
 * Checks how InspectionsTableIsReady judges a database and how it turns row-wise readings into the
 * Inspections table. The method returns whether Inspections can be used and writes the row-wise
 * form it found into its out parameter; when its second argument is true it also rebuilds
 * Inspections from Inspections_RW. Each test builds a fresh facade, creates the row-wise tables
 * with Jet statements, calls the method, then reads back the field names and rows of Inspections.
 * The helpers write readings with dates as day counts and list a table's fields in their stored
 * order.
 */
#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

using histtest::NewFacade;
using histtest::Rows;
using histtest::Execute;

namespace {

using C = histtest::Column;

// A reading: unit, seconds after midnight of 1 January 2000, working age,
// covariate, value.
std::string Reading(const char* ident, double seconds, double age, const char* name, double value) {
  // The date goes in as a day count plus a fraction of a day. Twelve decimals keep sub-second
  // offsets: 0.4 s is about 4.63e-6 of a day, far above the 1e-12 resolution.
  return sys::strprintf("INSERT INTO Inspections_RW (Ident, InspDate, WorkingAge, CovarName, CovarValue) VALUES "
                        "('%s', %.12f, %g, '%s', %g)",
                        ident, 36526 + seconds / 86400, age, name, value);
}

// The row 'OLD' gives Inspections content to compare after a failed conversion. VarDescription
// names are inserted out of name order, yet the converted table lists A, B, C, D in order, and Z,
// which no reading uses, gets no column.
std::unique_ptr<histtest::HistDataBase> RowWiseFacade(std::vector<C> readingColumns) {
  auto facade = NewFacade({"INSERT INTO Inspections VALUES ('OLD', #1/1/2000#, 1, 1, 1)"});
  histtest::MakeTable(*facade, "Inspections_RW", readingColumns);
  Execute(*facade, {"INSERT INTO VarDescription (VariableName) VALUES ('D')", "INSERT INTO VarDescription (VariableName) VALUES ('B')",
                "INSERT INTO VarDescription (VariableName) VALUES ('A')", "INSERT INTO VarDescription (VariableName) VALUES ('C')",
                "INSERT INTO VarDescription (VariableName) VALUES ('WorkingAge')", "INSERT INTO VarDescription (VariableName) VALUES ('Z')"});
  return facade;
}

// The fields come in the order the table definition holds them, so comparing the whole vector also
// checks the column order the conversion produced.
std::vector<std::string> FieldNames(TLDataBase0& facade, const std::string& table) {
  dao::TableDef def(*facade.GetDaoDatabase());
  def.Open(table);
  std::vector<std::string> names;
  for (int i = 0; i < def.GetFieldCount(); ++i) names.push_back(def.GetFieldInfo(i).name);
  return names;
}

// The full row-wise layout, with WorkingAge in the readings themselves, which the method reports
// as form 1.
const std::vector<C> kReadingColumns = {C{"Ident", dao::dbText, 50}, C{"InspDate", dao::dbDate},
                                        C{"WorkingAge", dao::dbDouble}, C{"CovarName", dao::dbText, 50},
                                        C{"CovarValue", dao::dbDouble}};

}  // namespace

// Form 255 appears whenever no row-wise form applies. The two "no description" and "nothing
// row-wise, no Inspections" cases show that readiness needs either a usable Inspections table or
// VarDescription with row-wise readings.
TEST(InspectionsTableIsReady, TellsTheRowWiseForm) {
  struct Case {
    const char* what;
    std::vector<C> readings;  // empty: no Inspections_RW
    bool summary, description, inspections;
    unsigned char form;
    bool ready;
  };
  const std::vector<C> withoutAge = {C{"Ident", dao::dbText, 50}, C{"InspDate", dao::dbDate},
                                     C{"CovarName", dao::dbText, 50}, C{"CovarValue", dao::dbDouble}};
  std::vector<C> withSample = kReadingColumns;
  withSample.push_back(C{"sampleid", dao::dbLong});
  // The lower-case "workingage" is still found, so column names are matched without regard to
  // case.
  std::vector<C> lowerAge = withoutAge;
  lowerAge.push_back(C{"workingage", dao::dbDouble});
  const Case cases[] = {
      {"nothing row-wise, no Inspections", {}, false, false, false, 255, false},
      {"nothing row-wise, Inspections", {}, false, true, true, 255, true},
      {"working ages in the readings", lowerAge, false, true, false, 1, true},
      {"samples", withSample, false, true, false, 2, true},
      {"working ages in the summary", withoutAge, true, true, false, 0, true},
      {"no summary", withoutAge, false, true, true, 255, true},
      {"no description", kReadingColumns, false, false, false, 255, false},
  };
  for (const Case& c : cases) {
    auto facade = NewFacade({});
    if (!c.readings.empty()) histtest::MakeTable(*facade, "Inspections_RW", c.readings);
    if (c.summary)
      histtest::MakeTable(*facade, "InspectionsSummary_RW",
                          {C{"Ident", dao::dbText, 50}, C{"InspDate", dao::dbDate}, C{"WorkingAge", dao::dbDouble}});
    // Tables are dropped after the fixture creates them, so each case starts from the full fixture
    // and removes what it must lack.
    if (!c.description) facade->DeleteTable("VarDescription");
    if (!c.inspections) facade->DeleteTable("Inspections");
    // 99 is none of the expected forms, so each case shows the method wrote the value itself.
    unsigned char form = 99;
    EXPECT_EQ(facade->InspectionsTableIsReady(form, false), c.ready) << c.what;
    EXPECT_EQ(form, c.form) << c.what;
  }
}

// Readings of one unit less than half a second apart form one inspection: 0.4 s merges, 0.6 s
// splits. "u1" joins U1 because text compares without case. For a covariate read twice in one
// inspection the later value wins, and an undescribed name such as Q is dropped with its unit.
TEST(InspectionsTableIsReady, GathersTheReadingsOfEachInspectionIntoOneRow) {
  auto facade = RowWiseFacade(kReadingColumns);
  Execute(*facade, {
                   // B and D 0.4 seconds apart, C filed under another case.
                   Reading("U1", 0, 10, "B", 2), Reading("u1", 0.4, 10, "C", 3), Reading("U1", 0.4, 10, "D", 4),
                   // 0.6 seconds apart: two inspections.
                   Reading("U1", 86400, 20, "A", 1), Reading("U1", 86400.6, 20, "A", 5),
                   // B read twice: the later reading stays, A and C too.
                   Reading("U2", 0, 5, "A", 1), Reading("U2", 0, 5, "B", 2), Reading("U2", 0.2, 5, "B", 7),
                   Reading("U2", 0.2, 5, "C", 3),
                   // Not described: not read.
                   Reading("U3", 0, 5, "Q", 1),
               });
  unsigned char form = 0;
  ASSERT_TRUE(facade->InspectionsTableIsReady(form, true));
  EXPECT_EQ(form, 1);
  EXPECT_EQ(FieldNames(*facade, "Inspections"),
            (std::vector<std::string>{"Ident", "Date", "WorkingAge", "A", "B", "C", "D"}));
  EXPECT_EQ(Rows(*facade, "SELECT Ident, WorkingAge, A, B, C, D FROM Inspections ORDER BY Ident, Date, WorkingAge"),
            (std::vector<std::string>{"U1;10;;2;3;4", "U1;20;1;;;", "U1;20;5;;;", "U2;5;1;7;3;"}));
  // The merged row keeps the reading's own time of day, so 86400.6 s shows as the next day at
  // 0:00:01.
  EXPECT_EQ(Rows(*facade, "SELECT Date FROM Inspections WHERE A = 5"), std::vector<std::string>{"1/2/2000 0:00:01"});
}

// With a sample column the form is 2 and SampleId stays first. Two readings of one unit and date
// but different samples stay separate rows.
TEST(InspectionsTableIsReady, ReadsSamplesAndSummaries) {
  std::vector<C> withSample = kReadingColumns;
  withSample.insert(withSample.begin(), C{"SampleId", dao::dbLong});
  auto facade = RowWiseFacade(withSample);
  Execute(*facade, {"INSERT INTO Inspections_RW VALUES (2, 'U1', #1/1/2000#, 10, 'A', 1)",
                "INSERT INTO Inspections_RW VALUES (1, 'U1', #1/1/2000#, 10, 'B', 2)"});
  unsigned char form = 0;
  ASSERT_TRUE(facade->InspectionsTableIsReady(form, true));
  EXPECT_EQ(form, 2);
  EXPECT_EQ(FieldNames(*facade, "Inspections"),
            (std::vector<std::string>{"SampleId", "Ident", "Date", "WorkingAge", "A", "B"}));
  EXPECT_EQ(Rows(*facade, "SELECT SampleId, Ident, A, B FROM Inspections ORDER BY SampleId"),
            (std::vector<std::string>{"1;U1;;2", "2;U1;1;"}));

  // In form 0 the working age comes from InspectionsSummary_RW. The 1/2/2000 reading has no
  // summary row and yields no Inspections row.
  auto summary = RowWiseFacade({C{"Ident", dao::dbText, 50}, C{"InspDate", dao::dbDate},
                                C{"CovarName", dao::dbText, 50}, C{"CovarValue", dao::dbDouble}});
  histtest::MakeTable(*summary, "InspectionsSummary_RW",
                      {C{"Ident", dao::dbText, 50}, C{"InspDate", dao::dbDate}, C{"WorkingAge", dao::dbDouble}});
  Execute(*summary, {"INSERT INTO Inspections_RW VALUES ('U1', #1/1/2000#, 'A', 1)",
                 "INSERT INTO Inspections_RW VALUES ('U1', #1/2/2000#, 'A', 2)",
                 "INSERT INTO InspectionsSummary_RW VALUES ('U1', #1/1/2000#, 10)"});
  ASSERT_TRUE(summary->InspectionsTableIsReady(form, true));
  EXPECT_EQ(form, 0);
  EXPECT_EQ(Rows(*summary, "SELECT Ident, Date, WorkingAge, A FROM Inspections"),
            std::vector<std::string>{"U1;1/1/2000;10;1"});
}

// 'a' and 'A' name the same column because texts compare without case, so building Inspections
// fails. The prompt is shown, the method returns false, and the old Inspections table with its Fe
// and Cu fields survives.
TEST(InspectionsTableIsReady, AFailedConversionLeavesInspectionsAsTheyWere) {
  auto facade = RowWiseFacade(kReadingColumns);
  // Two descriptions of one column.
  Execute(*facade, {"INSERT INTO VarDescription (VariableName) VALUES ('a')", Reading("U1", 0, 10, "A", 2)});
  // The scripted prompter collects the prompt texts while the scope object lives, so the failure
  // message can be checked instead of shown.
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  unsigned char form = 0;
  EXPECT_FALSE(facade->InspectionsTableIsReady(form, true));
  ASSERT_EQ(prompter.texts().size(), 2u);
  EXPECT_EQ(prompter.texts()[1], "Inspections table can't be constructed");
  EXPECT_EQ(Rows(*facade, "SELECT Ident, Fe, Cu FROM Inspections"), std::vector<std::string>{"OLD;1;1"});
}
