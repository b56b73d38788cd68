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

// A pump and a fan attached to one combined model, each with its own
// inspections, descriptions and covariates on events.
std::unique_ptr<histtest::HistDataBase> Combined() {
  auto facade = NewFacade({"INSERT INTO Events VALUES ('P1', #1/1/2000#, 0, 'B')",
                           "INSERT INTO Events VALUES ('P1', #1/6/2000#, 30, 'EF')",
                           "INSERT INTO Inspections VALUES ('OLD', #1/1/2000#, 1, 1, 1)"});
  using C = histtest::Column;
  for (const auto& [unit, variable] : {std::pair{"Pump", "Fe"}, {"Fan", "Vib"}}) {
    const std::string u = unit, v = variable;
    histtest::MakeTable(*facade, "Inspections " + u,
                        {C{"Ident", dao::dbText, 50}, C{"Date", dao::dbDate}, C{"WorkingAge", dao::dbDouble},
                         C{v, dao::dbDouble}});
    histtest::MakeTable(*facade, "CovariatesOnEvent " + u,
                        {C{"Event", dao::dbText, 10}, C{"StartingDate", dao::dbDate}, C{"EndingDate", dao::dbDate},
                         C{v, dao::dbDouble}});
  }
  histtest::MakeTable(*facade, "VarDescription Pump",
                      {C{"VariableName", dao::dbText, 50}, C{"Comment", dao::dbText, 50},
                       C{"MeasureUnit", dao::dbText, 50}, C{"WarnLimit1", dao::dbText, 50},
                       C{"WarnLimit2", dao::dbText, 50}});
  histtest::MakeTable(*facade, "VarDescription Fan",
                      {C{"VariableName", dao::dbText, 50}, C{"MeasureUnit", dao::dbText, 50},
                       C{"WarnLimit1", dao::dbText, 50}});
  Execute(*facade, {
                       "INSERT INTO [Inspections Pump] VALUES ('P1', #1/2/2000#, 10, 1)",
                       "INSERT INTO [Inspections Pump] VALUES ('P1', #1/4/2000#, 20, 3)",
                       "INSERT INTO [Inspections Fan] VALUES ('P1', #1/3/2000#, 15, 5)",
                       "INSERT INTO [Inspections Fan] VALUES ('P1', #1/5/2000#, 25, 7)",
                       "INSERT INTO [VarDescription Pump] VALUES ('Fe', 'iron', 'ppm', '5', '7')",
                       "INSERT INTO [VarDescription Pump] VALUES ('WorkingAge', Null, 'h', Null, Null)",
                       "INSERT INTO [VarDescription Fan] VALUES ('WorkingAge', 'hours', Null)",
                       "INSERT INTO [VarDescription Fan] VALUES ('Vib', 'mm/s', '3')",
                       "INSERT INTO [CovariatesOnEvent Pump] VALUES ('B', #1/1/1990#, #1/1/2050#, 0.5)",
                       "INSERT INTO [CovariatesOnEvent Fan] VALUES ('B', #1/1/1995#, #1/1/2050#, 4)",
                       "INSERT INTO [CovariatesOnEvent Fan] VALUES ('EF', #1/1/1995#, #1/1/2050#, 9)",
                   });
  facade->SetInspectionsAttached({"Inspections Pump", "Inspections Fan"});
  return facade;
}

}  // namespace

TEST(MultiToOne, MergesTheAttachedTables) {
  auto facade = Combined();
  ASSERT_TRUE(facade->MultiToOne());
  EXPECT_EQ(Rows(*facade, "SELECT * FROM Inspections ORDER BY Date"),
            (std::vector<std::string>{"P1;1/2/2000;10;1;", "P1;1/3/2000;15;;5", "P1;1/4/2000;20;3;",
                                      "P1;1/5/2000;25;;7"}));
  // Only the first description of WorkingAge with a unit enters.
  EXPECT_EQ(Rows(*facade, "SELECT VariableName, Comment, MeasureUnit, WarnLimit1, WarnLimit2 FROM VarDescription"),
            (std::vector<std::string>{"Fe;iron;ppm;5;7", "WorkingAge;;h;;", "Vib;;mm/s;3;"}));
  // The later table's B row takes over the dates.
  EXPECT_EQ(Rows(*facade, "SELECT * FROM CovariatesOnEvent ORDER BY Event"),
            (std::vector<std::string>{"B;1/1/1995;1/1/2050;0.5;4", "EF;1/1/1995;1/1/2050;;9"}));
}

TEST(MultiToOne, AMissingDescriptionChangesNothing) {
  auto facade = Combined();
  facade->DeleteTable("VarDescription Fan");
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  EXPECT_FALSE(facade->MultiToOne());
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"the VarDescription Fan table was not found"});
  EXPECT_EQ(Rows(*facade, "SELECT Ident, Fe, Cu FROM Inspections"), std::vector<std::string>{"OLD;1;1"});

  // The same variable in two tables: the merged table cannot be made.
  facade = Combined();
  Execute(*facade, {"INSERT INTO [VarDescription Fan] VALUES ('Fe', 'ppm', Null)"});
  prompter.clear();
  EXPECT_FALSE(facade->MultiToOne());
  EXPECT_EQ(prompter.texts().size(), 1u);
  EXPECT_EQ(Rows(*facade, "SELECT Ident, Fe, Cu FROM Inspections"), std::vector<std::string>{"OLD;1;1"});
}

// Every check runs before the merge changes anything: a failure leaves
// VarDescription with its rows and columns, and every table, as it was.
TEST(MultiToOne, ChecksEverythingBeforeItChangesAnything) {
  data_testing::Prompts prompts;
  const std::vector<std::string> before = {"OLD;1;1"};
  const auto unchanged = [&](histtest::HistDataBase& facade) {
    EXPECT_EQ(Rows(facade, "SELECT VariableName FROM VarDescription"), std::vector<std::string>{"Old"});
    dao::TableDef description(*facade.GetDaoDatabase());
    description.Open("VarDescription");
    EXPECT_EQ(description.GetFieldCount(), 4);  // no WarnLimit2 for the pump's limits
    EXPECT_EQ(Rows(facade, "SELECT Ident, Fe, Cu FROM Inspections"), before);
  };

  // The second description lacks VariableName; the first would have been
  // merged already.
  auto facade = Combined();
  Execute(*facade, {"INSERT INTO VarDescription (VariableName) VALUES ('Old')"});
  facade->DeleteTable("VarDescription Fan");
  histtest::MakeTable(*facade, "VarDescription Fan", {{"Name", dao::dbText, 50}});
  EXPECT_FALSE(facade->MultiToOne());
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"VariableName field was not found in VarDescription Fan table"});
  unchanged(*facade);

  // A covariates-on-event table is missing: its database error.
  facade = Combined();
  Execute(*facade, {"INSERT INTO VarDescription (VariableName) VALUES ('Old')"});
  facade->DeleteTable("CovariatesOnEvent Fan");
  prompts.prompter.clear();
  EXPECT_FALSE(facade->MultiToOne());
  EXPECT_EQ(prompts.texts().size(), 1u);
  unchanged(*facade);

  // A linked VarDescription cannot be given the pump's second limit.
  facade = Combined();
  const std::string other = data_testing::NewTemplateCopy();
  facade->DeleteTable("VarDescription");
  ASSERT_EQ(facade->AttachTable("VarDescription", "", "VarDescription", other), 1);
  Execute(*facade, {"INSERT INTO VarDescription (VariableName) VALUES ('Old')"});
  prompts.prompter.clear();
  EXPECT_FALSE(facade->MultiToOne());
  EXPECT_EQ(prompts.texts(),
            std::vector<std::string>{"Add \"Warn Limit\" field in table VarDescription\naccording to the number in "
                                     "table VarDescription Pump,\nsince the operation not supported on linked tables "
                                     "by software."});
  unchanged(*facade);
}

namespace {

// A VarDescription whose MeasureUnit and WarnLimit1 refuse empty text.
void RefuseEmptyText(histtest::HistDataBase& facade) {
  facade.DeleteTable("VarDescription");
  dao::TableDef table(*facade.GetDaoDatabase());
  table.Create("VarDescription");
  table.CreateField("VariableName", dao::dbText, 50);
  for (const char* name : {"MeasureUnit", "WarnLimit1"}) {
    dao::FieldInfo field = dao::MakeFieldInfo(name, dao::dbText, 50);
    field.allowZeroLength = false;
    table.CreateField(field);
  }
  table.Append();
}

}  // namespace

// Columns that refuse empty text get a single blank, and a limit of 0
// counts as none; added limit columns take the values as they are.
TEST(MultiToOne, DescriptionsInColumnsThatRefuseEmptyText) {
  auto facade = Combined();
  RefuseEmptyText(*facade);
  Execute(*facade, {"UPDATE [VarDescription Pump] SET WarnLimit1 = '0', MeasureUnit = '' WHERE VariableName = 'Fe'"});
  ASSERT_TRUE(facade->MultiToOne());
  EXPECT_EQ(Rows(*facade, "SELECT VariableName, MeasureUnit, WarnLimit1, WarnLimit2 FROM VarDescription"),
            (std::vector<std::string>{"Fe; ; ;7", "WorkingAge;h; ;", "Vib;mm/s;3;"}));
  dao::TableDef merged(*facade->GetDaoDatabase());
  merged.Open("VarDescription");
  const dao::FieldInfo added = merged.GetFieldInfo("WarnLimit2");
  EXPECT_EQ(added.type, dao::dbText);
  EXPECT_EQ(added.size, 50);
}

// An empty limit is no limit, a limit that is no number is named and left
// empty: the merge goes on, now and at every later build.
TEST(MultiToOne, BlankAndNonNumericLimitsDoNotStopTheMerge) {
  data_testing::Prompts prompts;
  auto facade = Combined();
  RefuseEmptyText(*facade);
  Execute(*facade, {"UPDATE [VarDescription Pump] SET WarnLimit1 = '' WHERE VariableName = 'Fe'",
                    "UPDATE [VarDescription Pump] SET WarnLimit1 = '  ' WHERE VariableName = 'WorkingAge'",
                    "UPDATE [VarDescription Fan] SET WarnLimit1 = 'high' WHERE VariableName = 'Vib'"});
  const std::string named =
      "These warning limits are not numbers; VarDescription has no limit in their place:\n\nWarnLimit1 of Vib in "
      "VarDescription Fan: high";
  // Named at the first build; the builds after it merge without saying it again.
  for (int build = 0; build < 2; ++build) {
    prompts.prompter.clear();
    ASSERT_TRUE(facade->MultiToOne()) << build;
    EXPECT_EQ(Rows(*facade, "SELECT VariableName, MeasureUnit, WarnLimit1, WarnLimit2 FROM VarDescription"),
              (std::vector<std::string>{"Fe;ppm; ;7", "WorkingAge;h; ;", "Vib;mm/s; ;"}));
    EXPECT_EQ(prompts.texts(), build == 0 ? std::vector<std::string>{named} : std::vector<std::string>{}) << build;
  }
  EXPECT_EQ(Rows(*facade, "SELECT Ident, Fe, Vib FROM Inspections ORDER BY Date").size(), 4u);
}

// Worked by hand: positive gaps 10, 5, 5, 5, 5 (reach 6 + 2 * 2 = 10).
TEST(CreateModelTables, Combined) {
  auto facade = Combined();
  ASSERT_TRUE(facade->CreateModelTables(5));
  EXPECT_EQ(Rows(*facade, "SELECT WorkingAge, HN, Event FROM CMI_Events ORDER BY WorkingAge"),
            (std::vector<std::string>{"0;1;B", "30;1;EF"}));
  EXPECT_EQ(Rows(*facade, "SELECT WorkingAge, Event, Fe, Vib FROM CMI_Inspections ORDER BY Date, Precedence"),
            (std::vector<std::string>{"0;B;0.5;4", "10;*;1;4.66666666666667", "15;*;2;5", "20;*;3;6", "25;*;3;7",
                                      "30;EF;3;7"}));
}

// A combined model's last history is read from the merged tables; a merge
// that cannot be made builds nothing.
TEST(CreateLastHistoryTables, CombinedModelMergesTheAttachedTablesFirst) {
  data_testing::Prompts prompts;
  auto facade = Combined();
  TALVOModelFromDao model;
  model.SetModelName("M");
  model.SetModelType(5);
  facade->SetModel(&model);
  facade->SaveProgram("OutputVarScript", "", UNKN, 0);
  ASSERT_EQ(facade->CreateLastHistoryTables("M", "", "P1", false, -1, true), 2);
  EXPECT_TRUE(prompts.texts().empty());
  const char* const inspections = "SELECT WorkingAge, Event, Fe, Vib FROM LH_Inspections ORDER BY Date, Precedence";
  // The values worked by hand for the combined model's input tables.
  EXPECT_EQ(Rows(*facade, inspections),
            (std::vector<std::string>{"0;B;0.5;4", "10;*;1;4.66666666666667", "15;*;2;5", "20;*;3;6", "25;*;3;7",
                                      "30;EF;3;7"}));

  facade->DeleteTable("VarDescription Fan");
  EXPECT_EQ(facade->CreateLastHistoryTables("M", "", "P1", false, -1, true), 0);
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"the VarDescription Fan table was not found"});
  EXPECT_EQ(Rows(*facade, inspections).size(), 6u);
}
