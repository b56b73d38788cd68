#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "ScriptedBandStates.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"

using histtest::Execute;
using histtest::NewFacade;
using histtest::Rows;

namespace {

const char* const kEvents = "SELECT WorkingAge, HN, Event FROM LH_Events ORDER BY Date, WorkingAge, Precedence";
const char* const kInspections =
    "SELECT WorkingAge, HN, Event, Fe, Cu FROM LH_Inspections ORDER BY Date, WorkingAge, Precedence";

std::string Event(const char* ident, const char* date, double age, const char* event) {
  return std::string("INSERT INTO Events VALUES ('") + ident + "', #" + date + "#, " + std::to_string(age) + ", '" +
         event + "')";
}
std::string Inspection(const char* ident, const char* date, double age, const char* fe, const char* cu) {
  return std::string("INSERT INTO Inspections VALUES ('") + ident + "', #" + date + "#, " + std::to_string(age) +
         ", " + fe + ", " + cu + ")";
}

// Unit A: a history from 3 March, ended by a failure in the morning of
// 9 July, and the next history from noon that day, ended by a suspension
// after its last inspection.  CovariatesOnEvent gives B 0.5 and 0.7.
std::vector<std::string> UnitA() {
  return {
      Event("A", "3/3/2000", 0, "B"),           Inspection("A", "4/1/2000", 20, "1", "2"),
      Inspection("A", "6/1/2000", 60, "3", "Null"), Event("A", "7/9/2000 08:00", 90, "EF"),
      Event("A", "7/9/2000 12:00", 0, "B"),     Inspection("A", "8/1/2000", 10, "5", "6"),
      Inspection("A", "9/1/2000", 20, "7", "8"), Event("A", "10/1/2000", 30, "ES"),
      "INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, 0.5, 0.7)",
  };
}

// Every value of the rows of `unit` in `table`, numbers in full.
std::vector<std::string> UnitRows(TLDataBase0& facade, const char* table, const std::string& unit) {
  std::vector<std::string> rows;
  auto rs = facade.GetDaoDatabase()->OpenRecordset(std::string("SELECT * FROM ") + table + " WHERE Ident = '" + unit +
                                                       "' ORDER BY Date, WorkingAge, Precedence",
                                                   dao::dbOpenSnapshot);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::string row;
    for (int i = 0; i < rs->GetFieldCount(); ++i) {
      const dao::Variant v = rs->GetFieldValue(i);
      char number[32];
      std::snprintf(number, sizeof number, "%.17g", v.IsNumeric() ? v.AsDouble() : 0.0);
      row += rs->GetFieldInfo(i).name + "=" + (v.IsNull() ? "Null" : v.IsNumeric() ? number : v.AsString()) + ";";
    }
    rows.push_back(row);
  }
  return rows;
}

struct LastHistory {
  data_testing::Prompts prompts;
  std::unique_ptr<histtest::HistDataBase> facade;
  filltest::FillModel model;

  explicit LastHistory(const std::vector<std::string>& statements, unsigned char type = 2, bool outputs = false)
      : facade(NewFacade(statements)) {
    model.SetModelName("M");
    model.SetModelType(type);
    facade->SetModel(&model);
    // A script of output variables, or a stored program that is none.
    if (outputs)
      facade->SaveProgram("OutputVarScript", "// OutputVarScript:\r\n", XOUTP, 0);
    else
      facade->SaveProgram("OutputVarScript", "", UNKN, 0);
  }
  unsigned char Build(const char* unit, int history, bool inspections = true) {
    prompts.prompter.clear();
    return facade->CreateLastHistoryTables("M", "S", unit, false, history, inspections);
  }
};

}  // namespace

// The worked selections: the last history, the first (which ends before
// the day of the next B), the second of two (no upper bound), a third
// that does not exist.
TEST(CreateLastHistoryTables, SelectsOneHistoryOfTheUnit) {
  LastHistory h(UnitA());
  ASSERT_EQ(h.Build("A", -1), 2);
  // The failure of the morning falls inside the filter, before the B: gone.
  EXPECT_EQ(Rows(*h.facade, kEvents), (std::vector<std::string>{"0;1;B", "30;1;ES"}));
  // Without output variables the suspension after the last inspection stays.
  EXPECT_EQ(Rows(*h.facade, kInspections),
            (std::vector<std::string>{"0;1;B;0.5;0.7", "10;1;*;5;6", "20;1;*;7;8", "30;1;ES;0;0"}));

  ASSERT_EQ(h.Build("A", 1), 2);
  EXPECT_EQ(Rows(*h.facade, kEvents), std::vector<std::string>{"0;1;B"});
  EXPECT_EQ(Rows(*h.facade, kInspections),
            (std::vector<std::string>{"0;1;B;0.5;0.7", "20;1;*;1;2", "60;1;*ES;3;"}));

  ASSERT_EQ(h.Build("A", 2), 2);
  EXPECT_EQ(Rows(*h.facade, kEvents), (std::vector<std::string>{"0;2;B", "30;2;ES"}));

  const std::vector<std::string> before = Rows(*h.facade, kInspections);
  for (int history : {3, 0}) {
    EXPECT_EQ(h.Build("A", history), 0);
    EXPECT_EQ(h.prompts.texts(), std::vector<std::string>{"There is no beginning (B event) for ident 'A' in table "
                                                            "'Events' in model 'M'."});
  }
  EXPECT_EQ(h.Build("Nobody", -1), 0);
  EXPECT_EQ(Rows(*h.facade, kEvents), (std::vector<std::string>{"0;2;B", "30;2;ES"}));
  EXPECT_EQ(Rows(*h.facade, kInspections), before);

  // Events only: the inspection table stays as it was.
  ASSERT_EQ(h.Build("A", -1, false), 1);
  EXPECT_EQ(Rows(*h.facade, kEvents), (std::vector<std::string>{"0;1;B", "30;1;ES"}));
  EXPECT_EQ(Rows(*h.facade, kInspections), before);
}

// With output variables the table is the history run's, and ends at the
// history's last inspection.
TEST(CreateLastHistoryTables, WithOutputVariablesEndsAtTheLastInspection) {
  LastHistory h(UnitA(), 2, true);
  ASSERT_EQ(h.Build("A", -1), 2);
  EXPECT_EQ(Rows(*h.facade, kInspections), (std::vector<std::string>{"0;1;B;0.5;0.7", "10;1;*;5;6", "20;1;*;7;8"}));
  EXPECT_FALSE(h.facade->ExistsTable("_LH_Inspections_"));
}

// A lower-case b opens a history as B does, in every step.
TEST(CreateLastHistoryTables, ALowerCaseBeginning) {
  LastHistory h({Event("L", "1/1/2000", 0, "b"), Inspection("L", "1/2/2000", 5, "1", "1"),
                 "INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, 0.5, 0.7)"});
  ASSERT_EQ(h.Build("L", -1), 2);
  EXPECT_EQ(Rows(*h.facade, kEvents), std::vector<std::string>{"0;1;b"});
  EXPECT_EQ(Rows(*h.facade, kInspections), (std::vector<std::string>{"0;1;b;0.5;0.7", "5;1;*ES;1;1"}));
}

// A history whose inspections have no B row (no covariates on events cover
// the B's date), and a B without a date: the operation's messages, every
// table as it was.
TEST(CreateLastHistoryTables, FailuresLeaveTheTablesAsTheyWere) {
  std::vector<std::string> rows = UnitA();
  rows.push_back(Event("O", "1/1/2060", 0, "B"));
  rows.push_back(Inspection("O", "1/2/2060", 5, "1", "1"));
  rows.push_back("INSERT INTO Events (Ident, WorkingAge, Event) VALUES ('N', 0, 'B')");
  LastHistory h(rows);
  ASSERT_EQ(h.Build("A", -1), 2);
  const std::vector<std::string> events = Rows(*h.facade, kEvents), inspections = Rows(*h.facade, kInspections);

  EXPECT_EQ(h.Build("O", -1), 0);
  EXPECT_EQ(h.prompts.texts(), std::vector<std::string>{"Can't compute last inspection tables for O. There is no "
                                                          "beginning (B event) row in table 'LH_Inspections'."});
  EXPECT_EQ(h.Build("N", -1), 0);
  EXPECT_EQ(h.prompts.texts(), std::vector<std::string>{"The value must be a date."});
  EXPECT_EQ(Rows(*h.facade, kEvents), events);
  EXPECT_EQ(Rows(*h.facade, kInspections), inspections);
}

// Incomplete data: the missing readings are filled in from the history's
// B on, also when an inspection earlier on the B's day has a higher
// working age.  From the B's state (both covariates in band 0) half a
// step: Fe moves up with 0.25, Cu with 0.1, so the states have 0.675,
// 0.225, 0.075, 0.025; Fe = 5 (0.675 + 0.075) + 15 (0.225 + 0.025) = 7.5
// and Cu = 1 (0.675 + 0.225) + 3 (0.075 + 0.025) = 1.2.
TEST(CreateLastHistoryTables, IncompleteDataIsFilledFromTheBeginning) {
  LastHistory h({Event("F", "6/1/2000", 0, "B"), Inspection("F", "1/1/2001 06:00", 500, "1", "1"),
                 Event("F", "1/1/2001 12:00", 100, "B"), Inspection("F", "1/1/2001 18:00", 100.5, "Null", "Null"),
                 "INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, 0.5, 0.7)"},
                3);
  ASSERT_EQ(h.Build("F", -1), 2);
  EXPECT_TRUE(h.prompts.texts().empty());
  EXPECT_EQ(Rows(*h.facade, kInspections), (std::vector<std::string>{"100;1;B;0.5;0.7", "100.5;1;*ES;7.5;1.2"}));
}

// Working ages that fall within the history are refused by the build,
// which names the unit and the history; the fill-up itself refuses them
// too (in a table changed after the build), and leaves the table unfilled.
TEST(CreateLastHistoryTables, FallingAgesAreRefusedByTheBuildAndByTheFillup) {
  LastHistory h({Event("F", "1/1/2000", 100, "B"), Inspection("F", "1/2/2000", 101, "Null", "Null"),
                 Inspection("F", "1/3/2000", 100.5, "1", "1"),
                 "INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, 0.5, 0.7)"},
                3);
  EXPECT_EQ(h.Build("F", -1), 0);
  EXPECT_EQ(h.prompts.texts(), std::vector<std::string>{"The table LH_Inspections can't be built from these "
                                                          "rows:\nUnit F, history 1, 1/3/2000: the working age "
                                                          "falls from 101 to 100.5.\n"});

  Execute(*h.facade, {"UPDATE Inspections SET WorkingAge = 102 WHERE WorkingAge = 100.5"});
  ASSERT_EQ(h.Build("F", -1), 2);
  Execute(*h.facade, {"UPDATE LH_Inspections SET WorkingAge = 100.5 WHERE WorkingAge = 102",
                      "UPDATE LH_Inspections SET Fe = Null, Cu = Null WHERE WorkingAge = 101"});
  const std::vector<std::string> unfilled = Rows(*h.facade, kInspections);
  h.prompts.prompter.clear();
  EXPECT_FALSE(h.facade->FillupLHtable("LH_Inspections"));
  EXPECT_EQ(h.prompts.texts(),
            (std::vector<std::string>{"Decreasing Working age at 100.5 found in data tables.\nCalculation will be "
                                      "canceled for this history. You have to find\nit and fix the problem, and then "
                                      "start again.(4)"}));
  EXPECT_EQ(Rows(*h.facade, kInspections), unfilled);
}

// The last histories of several units built together hold, unit by unit,
// every row each unit's own build gives, with and without output
// variables (a running sum, and the end after the last inspection that
// goes): unit C has a failed history before its last, a suspension
// between its last two inspections (it stays) and one after its last
// inspection.  A unit named twice (in another case) is built once; units
// without a B (Nobody), without a date for it (N) or without a beginning
// row (O) are left to their own build.
TEST(CreateLastHistoryTables, OfSeveralUnitsHoldWhatEachUnitsOwnBuildHolds) {
  for (const bool outputs : {false, true}) {
    std::vector<std::string> rows = UnitA();
    for (const std::string& row :
         {Event("C", "1/1/2000", 0, "B"), Inspection("C", "2/1/2000", 10, "1", "1"),
          Event("C", "3/1/2000", 20, "EF"), Event("C", "4/1/2000", 0, "B"), Inspection("C", "5/1/2000", 10, "2", "3"),
          Event("C", "5/15/2000", 15, "ES"), Inspection("C", "6/1/2000", 20, "4", "Null"),
          Event("C", "7/1/2000", 30, "ES"),
          Event("O", "1/1/2060", 0, "B"), Inspection("O", "1/2/2060", 5, "1", "1"),
          std::string("INSERT INTO Events (Ident, WorkingAge, Event) VALUES ('N', 0, 'B')")})
      rows.push_back(row);
    LastHistory h(rows, 2, outputs);
    if (outputs) h.facade->SaveProgram("OutputVarScript", "Z = Cum(Fe)", XOUTP, 0);
    std::vector<std::vector<std::string>> alone;
    for (const char* unit : {"A", "C"}) {
      ASSERT_EQ(h.Build(unit, -1), 2) << unit;
      alone.push_back(UnitRows(*h.facade, "LH_Events", unit));
      alone.push_back(UnitRows(*h.facade, "LH_Inspections", unit));
    }
    EXPECT_NE(alone[1], alone[3]);
    // B, two inspections and the ES between them (and the last ES without
    // outputs).
    EXPECT_EQ(alone[3].size(), outputs ? 4u : 5u);
    for (const char* unit : {"O", "N", "Nobody"}) EXPECT_EQ(h.Build(unit, -1), 0) << unit;

    h.prompts.prompter.clear();
    auto built = h.facade->CreateLastHistoryTablesOfUnits({"C", "O", "A", "N", "Nobody", "c"}, false, true);
    ASSERT_TRUE(built.has_value()) << outputs;
    std::sort(built->begin(), built->end());
    EXPECT_EQ(*built, (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(h.prompts.texts().empty());
    std::vector<std::vector<std::string>> together;
    for (const char* unit : {"A", "C"}) {
      together.push_back(UnitRows(*h.facade, "LH_Events", unit));
      together.push_back(UnitRows(*h.facade, "LH_Inspections", unit));
    }
    EXPECT_EQ(together, alone) << outputs;
    EXPECT_EQ(Rows(*h.facade, "SELECT DISTINCT Ident FROM LH_Inspections ORDER BY Ident"),
              (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(h.facade->ExistsTable("_LH_Units_"));
  }
}

// Rows that one unit's build refuses (working ages that fall) make the
// build of several units give way without a word, every table as it was:
// each unit is then built alone, which tells.
TEST(CreateLastHistoryTables, OfSeveralUnitsGiveWaySilentlyToTheUnitsOwnBuilds) {
  std::vector<std::string> rows = UnitA();
  for (const std::string& row : {Event("F", "1/1/2000", 100, "B"), Inspection("F", "1/2/2000", 101, "1", "1"),
                                 Inspection("F", "1/3/2000", 100.5, "1", "1")})
    rows.push_back(row);
  LastHistory h(rows);
  ASSERT_EQ(h.Build("A", -1), 2);
  const std::vector<std::string> events = Rows(*h.facade, kEvents), inspections = Rows(*h.facade, kInspections);
  EXPECT_EQ(h.facade->CreateLastHistoryTablesOfUnits({"A", "F"}, false, true), std::nullopt);
  EXPECT_TRUE(h.prompts.texts().empty());
  EXPECT_EQ(Rows(*h.facade, kEvents), events);
  EXPECT_EQ(Rows(*h.facade, kInspections), inspections);
  EXPECT_FALSE(h.facade->ExistsTable("_LH_Units_"));

  // Nor are they built together for incomplete data (filled one history
  // at a time).
  h.model.SetModelType(3);
  EXPECT_EQ(h.facade->CreateLastHistoryTablesOfUnits({"A"}, false, true), std::nullopt);
}
