/*
 * Tests that Create_PHM_MarginalTables turns a fleet's master tables (suffixed _MA) and one
 * model's mapping tables into the working tables Events, Inspections, CovariatesOnEvent,
 * EventsDescription and VarDescription. Every test starts from Fleet() on a fresh facade. It names
 * the model, may move the mapping into the decision-data tables or break it, then calls the
 * builder and reads the results back through Rows with the fixed queries below. A failed build
 * must give exactly one prompt and leave the working tables and helper queries as they were. The
 * last test reaches the build by saving and then loading a model.
 */
#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Prompter.h"

using histtest::Execute;
using histtest::NewFacade;
using histtest::Rows;

namespace {

// The master data of a fleet of pumps and fans and the mapping of model M:
// units P1 and P2 (P3 belongs to another model); events START as B,
// BREAK and FAIL both as EF (BREAK, first by name, keeps its covariates on
// events), and EF as ES; variables temp as Temperature and VIB as vib
// (the same name but for case); Oil is not mapped.
std::unique_ptr<histtest::HistDataBase> Fleet() {
  // NewFacade also adds its default covariate columns Fe and Cu to the template's Inspections and
  // CovariatesOnEvent. The final statement puts an OLD row into the working Events, so the tests
  // can see it replaced after a successful build and kept after a failed one.
  return NewFacade({
      "CREATE TABLE Events_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Event TEXT(10))",
      "CREATE TABLE Inspections_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, temp DOUBLE, VIB DOUBLE, "
      "Oil DOUBLE)",
      "CREATE TABLE CovariatesOnEvent_MA (Event TEXT(10), StartingDate DATETIME, EndingDate DATETIME, temp DOUBLE, "
      "VIB DOUBLE, Oil DOUBLE)",
      "CREATE TABLE EventsDescription_MA (EventName TEXT(20), Precedence LONG, Description TEXT(50))",
      "CREATE TABLE VarDescription_MA (VariableName TEXT(50), Comment TEXT(50), MeasureUnit TEXT(50), "
      "WarnLimit1 TEXT(50))",
      "CREATE TABLE IdentToModel (IdentName TEXT(50), ModelName TEXT(50))",
      "CREATE TABLE EventToModel (ModelName TEXT(50), InputEventName TEXT(10), OutputEventName TEXT(10), "
      "OutputP LONG)",
      "CREATE TABLE VarToModel (ModelName TEXT(50), InputVariableName TEXT(50), OutputVariableName TEXT(50), "
      "MeasureUnit TEXT(50), WarnLimit1 TEXT(50))",
      "INSERT INTO IdentToModel VALUES ('P1', 'M')",
      "INSERT INTO IdentToModel VALUES ('P2', 'M')",
      "INSERT INTO IdentToModel VALUES ('P3', 'Other')",
      "INSERT INTO EventToModel VALUES ('M', 'START', 'B', 1)",
      "INSERT INTO EventToModel VALUES ('M', 'FAIL', 'EF', 3)",
      "INSERT INTO EventToModel VALUES ('M', 'BREAK', 'EF', 3)",
      "INSERT INTO EventToModel VALUES ('M', 'EF', 'ES', 3)",
      "INSERT INTO EventToModel VALUES ('Other', 'START', 'B', 1)",
      "INSERT INTO VarToModel VALUES ('M', 'temp', 'Temperature', 'C', '80')",
      "INSERT INTO VarToModel VALUES ('M', 'VIB', 'vib', 'mm/s', '7')",
      "INSERT INTO VarToModel VALUES ('Other', 'Oil', 'Oil', 'ppm', '5')",
      "INSERT INTO VarDescription_MA VALUES ('temp', 'bearing', 'F', '100')",
      "INSERT INTO VarDescription_MA VALUES ('VIB', 'housing', 'in/s', '0.3')",
      "INSERT INTO VarDescription_MA VALUES ('Oil', 'sump', 'ppm', '5')",
      "INSERT INTO EventsDescription_MA VALUES ('START', 1, 'start')",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('START', #1/1/1990#, #1/1/2050#, 4, 40, 0)",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('BREAK', #1/1/1990#, #1/1/2050#, 1, 10, 0)",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('EF', #1/1/1990#, #1/1/2050#, 2, 20, 0)",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('FAIL', #1/1/1990#, #1/1/2050#, 3, 30, 0)",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('NOTE', #1/1/1990#, #1/1/2050#, 5, 50, 0)",
      "INSERT INTO Events_MA VALUES ('P1', #1/1/2000#, 0, 'START')",
      "INSERT INTO Events_MA VALUES ('P1', #1/2/2000#, 3, 'NOTE')",
      "INSERT INTO Events_MA VALUES ('P1', #1/10/2000#, 30, 'FAIL')",
      "INSERT INTO Events_MA VALUES ('P2', #1/1/2000#, 0, 'START')",
      "INSERT INTO Events_MA VALUES ('P2', #1/20/2000#, 50, 'BREAK')",
      "INSERT INTO Events_MA VALUES ('P3', #1/1/2000#, 0, 'START')",
      "INSERT INTO Inspections_MA VALUES ('P1', #1/5/2000#, 10, 60, 2, 1)",
      "INSERT INTO Inspections_MA VALUES ('P1', #1/12/2000#, 35, 61, 3, 1)",  // after the failure: a gap
      "INSERT INTO Inspections_MA VALUES ('P2', #1/10/2000#, 25, 70, 4, 1)",
      "INSERT INTO Inspections_MA VALUES ('P3', #1/3/2000#, 5, 80, 5, 1)",
      "INSERT INTO Events VALUES ('OLD', #1/1/2000#, 0, 'B')",
  });
}

// Each query selects only output names, so a row such as P1;30;EF shows the unit, the working age
// and the mapped event. A column under an input name could not be read this way.
const char* const kEvents = "SELECT Ident, WorkingAge, Event FROM Events ORDER BY Ident, Date";
const char* const kInspections = "SELECT Ident, WorkingAge, Temperature, vib FROM Inspections ORDER BY Ident, Date";
// Ordered by event name, so the rows of B, EF and ES compare as a fixed list.
const char* const kCovariatesOnEvent = "SELECT Event, Temperature, vib FROM CovariatesOnEvent ORDER BY Event";


}  // namespace

TEST(Create_PHM_MarginalTables, BuildsTheWorkingTablesOfTheModel) {
  auto facade = Fleet();
  TALVOModelFromDao model;
  model.SetModelName("M");
  // ASSERT stops the test on failure, since every read below needs the built tables.
  ASSERT_TRUE(facade->Create_PHM_MarginalTables(model));
  // Only P1 and P2 map to M, so P3's row and the OLD row are gone. NOTE has no mapping and
  // disappears, while FAIL at age 30 and BREAK at age 50 both arrive as EF.
  EXPECT_EQ(Rows(*facade, kEvents), (std::vector<std::string>{"P1;0;B", "P1;30;EF", "P2;0;B", "P2;50;EF"}));
  // P1's inspection after its failure lies between histories: gone.
  EXPECT_EQ(Rows(*facade, kInspections), (std::vector<std::string>{"P1;10;60;2", "P2;25;70;4"}));
  // BREAK supplies EF; the EF of the master data becomes ES (and not EF
  // first and then ES); FAIL's and the unmapped NOTE's rows are not taken.
  EXPECT_EQ(Rows(*facade, kCovariatesOnEvent), (std::vector<std::string>{"B;4;40", "EF;1;10", "ES;2;20"}));
  // Precedence comes from EventToModel's OutputP, so EF and ES both get 3, although
  // EventsDescription_MA describes only START.
  EXPECT_EQ(Rows(*facade, "SELECT EventName, Precedence FROM EventsDescription ORDER BY EventName"),
            (std::vector<std::string>{"B;1", "EF;3", "ES;3"}));
  // Comment comes from VarDescription_MA, but MeasureUnit and WarnLimit1 come from VarToModel:
  // temp's F and 100 give way to C and 80.
  EXPECT_EQ(Rows(*facade, "SELECT VariableName, Comment, MeasureUnit, WarnLimit1 FROM VarDescription ORDER BY "
                          "VariableName"),
            (std::vector<std::string>{"Temperature;bearing;C;80", "vib;housing;mm/s;7"}));
  // VIB, mapped to vib, keeps its column under the output name.
  for (const char* table : {"Inspections", "CovariatesOnEvent"}) {
    dao::TableDef def(*facade->GetDaoDatabase());
    def.Open(table);
    std::vector<std::string> names;
    // Names are read from the table definition in stored order, so the last field must be vib in
    // both tables.
    for (int i = 0; i < def.GetFieldCount(); ++i) names.push_back(def.GetFieldInfo(i).name);
    EXPECT_EQ(names.back(), "vib") << table;
  }
}

// The decision data's mapping tables stand in for the model's own, and
// CovariatesOnEvent is left for the decision data to supply.
TEST(Create_PHM_MarginalTables, FromTheDecisionData) {
  auto facade = Fleet();
  // SELECT INTO copies each mapping table under its decision-data name, renaming IdentName to
  // UnitName for UnitToModel. Emptying the model's own tables means every mapped row below can
  // only come from these copies.
  Execute(*facade, {"SELECT * INTO DecEventToModel FROM EventToModel", "SELECT * INTO DecVarToModel FROM VarToModel",
                    "SELECT IdentName AS UnitName, ModelName INTO UnitToModel FROM IdentToModel",
                    "DELETE * FROM EventToModel", "DELETE * FROM VarToModel", "DELETE * FROM IdentToModel"});
  // With this flag set, the build must find the mapping in the copies to give the same events and
  // inspections as before.
  facade->SetDecisionDataLoaded(1);
  TALVOModelFromDao model;
  model.SetModelName("M");
  ASSERT_TRUE(facade->Create_PHM_MarginalTables(model));
  EXPECT_EQ(Rows(*facade, kEvents), (std::vector<std::string>{"P1;0;B", "P1;30;EF", "P2;0;B", "P2;50;EF"}));
  EXPECT_EQ(Rows(*facade, kInspections), (std::vector<std::string>{"P1;10;60;2", "P2;25;70;4"}));
  // The template's CovariatesOnEvent is removed, and it is checked both as a table and as a query.
  EXPECT_FALSE(facade->ExistsTable("CovariatesOnEvent"));
  EXPECT_FALSE(facade->ExistsQuery("CovariatesOnEvent"));
}

TEST(Create_PHM_MarginalTables, AFailureChangesNothing) {
  data_testing::Prompts prompts;
  struct Case {
    const char* statement;
    std::string message;
  };
  // A value of only spaces is refused just like Null. The last case's message is empty and so is
  // not compared; only the count of one prompt is checked for it.
  const Case cases[] = {
      {"UPDATE VarToModel SET InputVariableName = '  ' WHERE OutputVariableName = 'vib'",
       "There is a record with blank InputVariableName which ModelName is M.\nPlease specify one"},
      {"UPDATE VarToModel SET OutputVariableName = Null WHERE InputVariableName = 'temp'",
       "There is a record with blank OutputVariableName which ModelName is M.\nPlease specify one"},
      {"DELETE * FROM VarToModel WHERE ModelName = 'M'", "Non variable is selected, please check the VarToModel table"},
      {"DROP TABLE Events_MA", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // A fresh facade for each case, so one case's breaking statement cannot carry over into the
    // next.
    auto facade = Fleet();
    Execute(*facade, {c.statement});
    // Snapshots are taken after the breaking statement and before the build; Events still holds
    // the OLD row at this point.
    const std::vector<std::string> events = Rows(*facade, kEvents), description =
        Rows(*facade, "SELECT * FROM VarDescription");
    // Drops the prompts from earlier cases, so the count below covers this build alone.
    prompts.prompter.clear();
    TALVOModelFromDao model;
    model.SetModelName("M");
    EXPECT_FALSE(facade->Create_PHM_MarginalTables(model));
    ASSERT_EQ(prompts.texts().size(), 1u);
    if (!c.message.empty()) EXPECT_EQ(prompts.texts()[0], c.message);
    EXPECT_EQ(Rows(*facade, kEvents), events);
    EXPECT_EQ(Rows(*facade, "SELECT * FROM VarDescription"), description);
    // A failed build must keep the template's CovariatesOnEvent table.
    EXPECT_TRUE(facade->ExistsTable("CovariatesOnEvent"));
    // The build's helper queries must not be left behind after a failure.
    for (const char* query : {"_CovariatesOnEvent_Query_LOAD_", "_Events_Query_Load_", "_Inspections_Query_Load_"})
      EXPECT_FALSE(facade->ExistsQuery(query));
  }
}

// Loading a marginal model builds its working tables.
TEST(Create_PHM_MarginalTables, LoadingAMarginalModel) {
  auto facade = Fleet();
  TALVOModelFromDao model;
  model.SetModelName("M");
  // Type 6 is the number CreateModelTables also takes for the marginal tables.
  model.SetModelType(6);
  // Saved under Models first, so LoadTALVOModel finds the model by its name.
  ASSERT_TRUE(facade->SaveTALVOModel(model, "Models", 1));
  const std::unique_ptr<ModelDocument> loaded = facade->LoadTALVOModel("M", nullptr, "Models", 1, false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetModelType(), 6);
  // The load itself ran the build: Events holds M's mapped rows and no longer holds the OLD row.
  EXPECT_EQ(Rows(*facade, kEvents), (std::vector<std::string>{"P1;0;B", "P1;30;EF", "P2;0;B", "P2;50;EF"}));

  // The mapping names no variable: the load fails.
  data_testing::Prompts prompts;
  // The Prompts object is created only now, so it records only the failed load's message. Emptying
  // VarToModel leaves M with no variables.
  Execute(*facade, {"DELETE * FROM VarToModel"});
  // A failed build makes the whole load return nullptr.
  EXPECT_EQ(facade->LoadTALVOModel("M", nullptr, "Models", 1, false), nullptr);
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Non variable is selected, please check the VarToModel table"});
}
