/*
 * Checks the template databases that lie in the program directory: which user tables each holds,
 * and the types, sizes and indexes of chosen fields. UserTables skips entries flagged
 * dbSystemObject, so each file's tables can be compared with an expected set. Each file is opened
 * through Database::Open with the same flags, and TableDef reads field and index details by name.
 */
#include <set>

#include <gtest/gtest.h>

#include "platform/db/Dao.h"
#include "platform/sys/ProgramDir.h"

namespace dao {
namespace {

std::set<std::string> UserTables(Database& db) {
  std::set<std::string> names;
  for (const TableDefInfo& t : db.GetTableDefs())
    if (!(t.attributes & dbSystemObject)) names.insert(t.name);
  return names;
}

// The modelling tables; kDecision below holds the decision tables.
const std::set<std::string> kModelling = {"CovariatesOnEvent", "Events",  "EventsDescription", "Inspections",
                                          "IntegratedModels",  "Models",  "TableComputations", "VarDescription"};
const std::set<std::string> kDecision = {"DecCovariatesOnEvent", "DecEventsDescription", "DecEventToModel",
                                         "DecIntegratedModels",  "DecModels",            "Decisions",
                                         "DecVarToModel",        "ReportLists",          "UnitToModel"};

TEST(Templates, LieBesideTheProgramWithTheirTables) {
  std::set<std::string> both = kModelling;
  // TLTemplD holds both sets.
  both.insert(kDecision.begin(), kDecision.end());
  // The decision database that a connection script creates is opened by
  // the decision program, which keeps its programs there.
  std::set<std::string> decisionDatabase = kDecision;
  // The decision program's database adds TableComputations to the decision tables.
  decisionDatabase.insert("TableComputations");
  const struct { const char* file; std::set<std::string> tables; } cases[] = {
      {"TLTemplW.dbq", kModelling}, {"TLTemplD.dbq", both}, {"TLTemplDMDR.dbq", decisionDatabase}};
  for (const auto& c : cases) {
    Database db;
    db.Open(sys::ProgramDirectory() + "/" + c.file, false, true);
    EXPECT_EQ(UserTables(db), c.tables) << c.file;
  }
}

TEST(Templates, FieldsHaveTheTypesTheDataLayerWrites) {
  Database db;
  db.Open(sys::ProgramDirectory() + "/TLTemplW.dbq", false, true);
  TableDef programs(db);
  programs.Open("TableComputations");
  EXPECT_EQ(programs.GetFieldInfo("Type").type, dbText);
  // Type is a text field of length 6.
  EXPECT_EQ(programs.GetFieldInfo("Type").size, 6);
  EXPECT_EQ(programs.GetFieldInfo("Value").type, dbLongBinary);
  TableDef models(db);
  models.Open("Models");
  EXPECT_EQ(models.GetFieldInfo("Default").type, dbBoolean);
  EXPECT_EQ(models.GetFieldInfo("Date").type, dbDate);
  EXPECT_EQ(models.GetFieldInfo("ModelData").type, dbLongBinary);
  TableDef events(db);
  events.Open("Events");
  // The PrimIndex on Events spans three fields.
  EXPECT_EQ(events.GetIndexInfo("PrimIndex").fields.size(), 3u);
  Database decisions;
  decisions.Open(sys::ProgramDirectory() + "/TLTemplDMDR.dbq", false, true);
  TableDef d(decisions);
  d.Open("Decisions");
  // IntegratedModelName accepts an empty string.
  EXPECT_TRUE(d.GetFieldInfo("IntegratedModelName").allowZeroLength);
  EXPECT_EQ(d.GetFieldInfo("DecisionType").type, dbLong);
  // A unit's decisions and its model are found through an index.
  EXPECT_EQ(d.GetIndexInfo("UnitIndex").fields.size(), 2u);
  TableDef units(decisions);
  units.Open("UnitToModel");
  EXPECT_EQ(units.GetIndexInfo("UnitIndex").fields.size(), 2u);
}

}  // namespace
}  // namespace dao
