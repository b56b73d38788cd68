// The decision database on SQLite copies of the decision-mode template:
// decision models stored with their event descriptions, covariates on
// events and units, and loaded back for a model or for one unit.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/FansModel.h"

namespace {

using histtest::Rows;

class DecisionDataBase : public data_testing::TestDataBase {
 public:
  using TestDataBase::TestDataBase;
  int DecisionDataLoaded() const { return m_DecisionDataLoaded; }
};

// A model of `type` bound to `db` with a decision model: proportional
// hazards over the covariates given, plain Weibull without any.
std::unique_ptr<TALVOModelFromDao> DecisionModel(TLDataBase0& db, const std::string& name, unsigned char type,
                                                 const std::vector<std::string>& covariates) {
  auto model = std::make_unique<TALVOModelFromDao>();
  model->SetModelName(name.c_str());
  model->SetModelTypePHM(type);
  std::vector<decision_testing::CovariateSpec> specs;
  for (const std::string& c : covariates) specs.push_back({c, {0, 10}, 0.1});
  model->SetStatModel(decision_testing::MakeStatModel(120, 2.2, specs, 60));
  if (covariates.empty()) model->SetOptModel(std::make_unique<OptModelSW>());
  else model->SetOptModel(std::make_unique<OptModelPH>());
  model->SetReplCost(100);
  model->SetFailureCost(900);
  model->SetTALVODBase(&db);
  return model;
}

// A decision database with units U1 and U2 in Events (the template
// describes the events B, EF and ES), and the covariates Iron and Lead on events (DecCovariatesOnEvent
// has a column for Iron only).
struct Fixture {
  data_testing::Prompts prompts;
  DecisionDataBase db{data_testing::NewTemplateCopy("TLTemplD.dbq")};
  Fixture() {
    histtest::Execute(db, {"INSERT INTO Events (Ident, Event, WorkingAge) VALUES ('U1', 'B', 0)",
                           "INSERT INTO Events (Ident, Event, WorkingAge) VALUES ('U2', 'B', 0)",
                           "INSERT INTO Events (Ident, Event, WorkingAge) VALUES ('u2', 'EF', 10)",
                           "ALTER TABLE CovariatesOnEvent ADD COLUMN Iron DOUBLE",
                           "ALTER TABLE CovariatesOnEvent ADD COLUMN Lead DOUBLE",
                           "INSERT INTO CovariatesOnEvent (Event, Iron, Lead) VALUES ('B', 1.5, 2.5)",
                           "ALTER TABLE DecCovariatesOnEvent ADD COLUMN Iron DOUBLE"});
  }
};

TEST(DecisionDatabase, StoresAModelForAllUnitsAndLoadsItBack) {
  Fixture f;
  auto model = DecisionModel(f.db, "Tom's pump", kPHMComplete, {"Iron"});
  // Another database's unit keeps its assignment.
  histtest::Execute(f.db, {"INSERT INTO UnitToModel VALUES ('Elsewhere', 'Tom''s pump')"});
  ASSERT_EQ(f.db.SaveDecisionData(1, model.get()), TLDataBase0::DDB_DONE);
  EXPECT_EQ(Rows(f.db, "SELECT Model, [Default], ModelType FROM DecModels"),
            std::vector<std::string>{"Tom's pump;-1;PHM"});
  EXPECT_EQ(Rows(f.db, "SELECT EventName, Precedence, ModelName FROM DecEventsDescription ORDER BY EventName"),
            (std::vector<std::string>{"B;1;Tom's pump", "EF;3;Tom's pump", "ES;3;Tom's pump"}));
  EXPECT_EQ(Rows(f.db, "SELECT ModelName, Event, Iron FROM DecCovariatesOnEvent"),
            std::vector<std::string>{"Tom's pump;B;1.5"});
  EXPECT_EQ(Rows(f.db, "SELECT UnitName FROM UnitToModel ORDER BY UnitName"),
            (std::vector<std::string>{"Elsewhere", "U1", "U2"}));

  // The working tables of the modelling database are replaced by the
  // stored ones, once the user has agreed.
  histtest::Execute(f.db, {"DELETE FROM EventsDescription"});
  f.prompts.prompter.answer(sys::IDYES);
  ASSERT_EQ(f.db.LoadDecisionData("Tom's pump"), TLDataBase0::DDB_DONE);
  ASSERT_EQ(f.prompts.texts().size(), 1u);
  f.prompts.prompter.clear();
  auto* loaded = dynamic_cast<TALVOModel*>(f.db.GetTALVOModel());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetModelName(), "Tom's pump");
  EXPECT_EQ(loaded->GetModelType(), kPHMComplete);
  ASSERT_NE(dynamic_cast<OptModelPH*>(loaded->GetOptModel()), nullptr);
  EXPECT_EQ(loaded->GetReplCost(), 100);
  EXPECT_EQ(loaded->GetCovariateNames(), std::vector<std::string>{"Iron"});
  EXPECT_EQ(f.db.DecisionDataLoaded(), 1);
  EXPECT_EQ(Rows(f.db, "SELECT EventName, Precedence FROM EventsDescription ORDER BY EventName"),
            (std::vector<std::string>{"B;1", "EF;3", "ES;3"}));
  EXPECT_TRUE(f.db.ExistsQuery("CovariatesOnEvent"));
  EXPECT_EQ(Rows(f.db, "SELECT Event, Iron FROM CovariatesOnEvent"), std::vector<std::string>{"B;1.5"});
  // Loaded already: nothing is read again.
  histtest::Execute(f.db, {"DELETE FROM DecModels"});
  EXPECT_EQ(f.db.LoadDecisionData("Tom's pump"), TLDataBase0::DDB_DONE);
  EXPECT_EQ(f.db.GetTALVOModel(), loaded);
  EXPECT_TRUE(f.prompts.texts().empty());
}

// Once loaded, the covariates on events are the stored query over the
// model's rows of DecCovariatesOnEvent: completing them writes there.
TEST(DecisionDatabase, CompletesTheLoadedModelsCovariatesOnEvents) {
  Fixture f;
  histtest::Execute(f.db, {"ALTER TABLE Inspections ADD COLUMN Iron DOUBLE"});
  ASSERT_EQ(f.db.SaveDecisionData(1, DecisionModel(f.db, "Pumps", kPHMComplete, {"Iron"}).get()),
            TLDataBase0::DDB_DONE);
  f.prompts.prompter.answer(sys::IDYES);  // CovariatesOnEvent holds rows
  ASSERT_EQ(f.db.LoadDecisionData("Pumps"), TLDataBase0::DDB_DONE);
  f.prompts.prompter.clear();
  histtest::Execute(f.db, {"INSERT INTO DecCovariatesOnEvent (ModelName, Event, StartingDate, EndingDate, Iron) "
                           "VALUES ('Pumps', 'EF', 0, 99999, NULL)",
                           "INSERT INTO DecCovariatesOnEvent (ModelName, Event, StartingDate, EndingDate, Iron) "
                           "VALUES ('Other', 'B', 0, 99999, NULL)"});
  TLDataBase0::BeginningValues values;
  ASSERT_TRUE(f.db.PrepareCovariatesOnEventTable("CovariatesOnEvent", &values, "B"));
  EXPECT_EQ(values, (TLDataBase0::BeginningValues{{"Iron", 1.5}}));
  // The missing codes are added for the model with covariates 0 (*ES too,
  // not copied from ES), and its Null value becomes 0; other models' rows
  // are left alone.
  EXPECT_EQ(Rows(f.db, "SELECT ModelName, Event, Iron FROM DecCovariatesOnEvent ORDER BY ModelName, Event"),
            (std::vector<std::string>{"Other;B;", "Pumps;*ES;0", "Pumps;B;1.5", "Pumps;EF;0", "Pumps;ES;0"}));
  EXPECT_EQ(Rows(f.db, "SELECT Event FROM DecCovariatesOnEvent WHERE ModelName = 'Pumps' AND Event = 'ES' AND "
                       "StartingDate = #1/1/1900# AND EndingDate = #1/1/2100#"),
            std::vector<std::string>{"ES"});
  EXPECT_TRUE(f.prompts.texts().empty());
}

TEST(DecisionDatabase, LoadsTheModelOfOneUnit) {
  Fixture f;
  ASSERT_EQ(f.db.SaveDecisionData(1, DecisionModel(f.db, "Pumps", kPHMComplete, {"Iron"}).get()),
            TLDataBase0::DDB_DONE);
  ASSERT_EQ(f.db.SaveDecisionData(0, DecisionModel(f.db, "Fans", kSimpleWeibull, {}).get()), TLDataBase0::DDB_DONE);
  histtest::Execute(f.db, {"INSERT INTO UnitToModel VALUES ('U9', 'Fans')"});

  f.prompts.prompter.answer(sys::IDYES);  // CovariatesOnEvent holds rows
  ASSERT_EQ(f.db.LoadDecisionDataForUnit("U2", "", false), TLDataBase0::DDB_DONE);
  EXPECT_EQ(f.db.GetTALVOModel()->GetModelName(), "Pumps");
  ASSERT_EQ(f.db.LoadDecisionDataForUnit("U9", "Fans", false), TLDataBase0::DDB_DONE);
  EXPECT_EQ(f.db.GetTALVOModel()->GetModelName(), "Fans");
  EXPECT_EQ(f.db.GetTALVOModel()->GetModelType(), kSimpleWeibull);

  // A unit without that model, or without any, finds nothing; the current model stays.
  ModelDocument* current = f.db.GetTALVOModel();
  EXPECT_EQ(f.db.LoadDecisionDataForUnit("U9", "Pumps", false), TLDataBase0::DDB_MODEL_NOT_FOUND);
  EXPECT_EQ(f.db.LoadDecisionDataForUnit("U7", "", false), TLDataBase0::DDB_MODEL_NOT_FOUND);
  EXPECT_EQ(f.db.LoadDecisionData("Valves"), TLDataBase0::DDB_MODEL_NOT_FOUND);
  EXPECT_EQ(f.db.GetTALVOModel(), current);
}

TEST(DecisionDatabase, AMissingCovariateColumnStopsAfterTheModelAndKeepsTheOldRows) {
  Fixture f;
  ASSERT_EQ(f.db.SaveDecisionData(1, DecisionModel(f.db, "Pumps", kPHMComplete, {"Iron"}).get()),
            TLDataBase0::DDB_DONE);
  histtest::Execute(f.db, {"DELETE FROM UnitToModel"});
  auto model = DecisionModel(f.db, "Pumps", kPHMComplete, {"Iron", "Lead", "Zinc"});
  EXPECT_EQ(f.db.SaveDecisionData(1, model.get()), TLDataBase0::DDB_DATABASE_ERROR);
  EXPECT_EQ(f.prompts.texts(),
            std::vector<std::string>{"The following field(s) not found in the DecCovariatesOnEvent table:\nLead\nZinc\n"
                                     "Please create field(s) listed above in DecCovariatesOnEvent table."});
  EXPECT_EQ(Rows(f.db, "SELECT COUNT(*) FROM DecModels"), std::vector<std::string>{"1"});
  EXPECT_EQ(Rows(f.db, "SELECT COUNT(*) FROM DecEventsDescription"), std::vector<std::string>{"3"});
  EXPECT_EQ(Rows(f.db, "SELECT ModelName, Iron FROM DecCovariatesOnEvent"), std::vector<std::string>{"Pumps;1.5"});
  EXPECT_TRUE(Rows(f.db, "SELECT * FROM UnitToModel").empty());
}

TEST(DecisionDatabase, APlainWeibullModelLeavesTheCovariatesAndNeedsADecisionModel) {
  Fixture f;
  auto model = DecisionModel(f.db, "Fans", kSimpleWeibull, {});
  ASSERT_EQ(f.db.SaveDecisionData(0, model.get()), TLDataBase0::DDB_DONE);
  EXPECT_TRUE(Rows(f.db, "SELECT * FROM DecCovariatesOnEvent").empty());
  EXPECT_TRUE(Rows(f.db, "SELECT * FROM UnitToModel").empty());
  model->SetStatModel(decision_testing::MakeStatModel(120, 2.2, {}, 60));  // drops the decision model
  EXPECT_EQ(f.db.SaveDecisionData(1, model.get()), TLDataBase0::DDB_NO_DECISION_MODEL);
  EXPECT_EQ(f.db.SaveDecisionData(1, nullptr), TLDataBase0::DDB_NO_DECISION_MODEL);  // no current model
}

// A load that would make the rows of a table CovariatesOnEvent a query, or
// delete model input tables, asks first; No (the default) keeps the
// database and the current model as they were.
TEST(DecisionDatabase, AsksBeforeALoadReplacesModellingTables) {
  const struct {
    const char* what;
    bool covariates;  // the model Pumps of Iron, else the plain Weibull Fans
    std::vector<std::string> sql;
    const char* asked;  // a part of the question, or null when none is asked
  } cases[] = {
      {"covariates on events", true, {},
       "- the table CovariatesOnEvent would become a query of the model's rows of DecCovariatesOnEvent: its 1 row "
       "would be lost;\n"},
      {"no covariates on events", true, {"DELETE FROM CovariatesOnEvent"}, nullptr},
      {"a plain model keeps them", false, {}, nullptr},
      {"model input tables",
       false,
       {"CREATE TABLE C_Events (Ident TEXT)", "CREATE TABLE CMI_Inspections (Ident TEXT)"},
       "- the tables C_Events, CMI_Inspections would be deleted;\n"},
  };
  for (const auto& c : cases) {
    Fixture f;
    auto model = c.covariates ? DecisionModel(f.db, "Pumps", kPHMComplete, {"Iron"})
                              : DecisionModel(f.db, "Fans", kSimpleWeibull, {});
    ASSERT_EQ(f.db.SaveDecisionData(1, model.get()), TLDataBase0::DDB_DONE) << c.what;
    histtest::Execute(f.db, c.sql);
    const auto state = [&f] {
      std::vector<std::string> rows = Rows(f.db, "SELECT * FROM CovariatesOnEvent");
      for (const char* table : {"CovariatesOnEvent", "C_Events", "CMI_Inspections"})
        rows.push_back(table + std::string(f.db.ExistsTable(table) ? " table" : ""));
      for (const std::string& row : Rows(f.db, "SELECT * FROM EventsDescription")) rows.push_back(row);
      return rows;
    };
    const std::vector<std::string> before = state();
    ModelDocument* current = f.db.GetTALVOModel();
    const TLDataBase0::DecisionDBErrorCode loaded = f.db.LoadDecisionData(model->GetModelName());
    if (c.asked == nullptr) {
      EXPECT_EQ(loaded, TLDataBase0::DDB_DONE) << c.what;
      EXPECT_TRUE(f.prompts.texts().empty()) << c.what;
      continue;
    }
    EXPECT_EQ(loaded, TLDataBase0::DDB_LOAD_DECLINED) << c.what;
    ASSERT_EQ(f.prompts.prompter.shown().size(), 1u) << c.what;
    const sys::ScriptedPrompter::Shown& question = f.prompts.prompter.shown().front();
    EXPECT_NE(question.text.find(c.asked), std::string::npos) << question.text;
    EXPECT_EQ(question.flags & sys::MB_TYPEMASK, sys::MB_YESNO) << c.what;
    EXPECT_EQ(sys::DefaultButton(question.flags), sys::IDNO) << c.what;
    EXPECT_EQ(state(), before) << c.what;
    EXPECT_EQ(f.db.GetTALVOModel(), current) << c.what;
  }
}

TEST(DecisionDatabase, TheResultCodesSayWhatHappened) {
  const struct {
    TLDataBase0::DecisionDBErrorCode code;
    const char* text;
  } cases[] = {
      {TLDataBase0::DDB_DONE, "Done."},
      {TLDataBase0::DDB_NO_DECISION_MODEL, "The model has no decision model."},
      {TLDataBase0::DDB_NO_DECMODELS,
       "The decision model could not be stored in table DecModels, or the table is missing."},
      {TLDataBase0::DDB_NO_DECEVENTSDESCRIPTION, "Table DecEventsDescription is missing."},
      {TLDataBase0::DDB_MODEL_NOT_FOUND, "The model was not found in the decision database."},
      {TLDataBase0::DDB_DATABASE_ERROR, "The decision database could not be updated or read."},
      {TLDataBase0::DDB_LOAD_DECLINED, "The model was not loaded: the database was kept as it was."},
  };
  for (const auto& c : cases) EXPECT_EQ(TLDataBase0::DecisionDBErrorMessage(c.code), c.text);
}

// Unit W1 of a plain Weibull model (eta 100, beta 3, replacement 1, extra
// failure cost 9) was renewed at working age 100 and suspended at 120: its
// last history is 20 long.  Its Decisions row is stale.
TEST(MakeModelReportReady, RewritesTheUnitsDecisionFromItsLastHistory) {
  Fixture f;
  // 1 January 2019, and the days after (OLE dates).
  data_testing::Exec(f.db, "DELETE FROM Events; INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
                           "('W1', 43466, 0, 'B'), ('W1', 43800, 100, 'EF'), ('W1', 43831, 100, 'B'), "
                           "('W1', 43851, 120, 'ES');");
  fans_model::Store(f.db);
  ASSERT_FALSE(::testing::Test::HasFailure());
  histtest::Execute(f.db, {"INSERT INTO Decisions (UnitName, ModelName, TimeToReplace, UnitWorkingAge, "
                           "HistoryWorkingAge, Decision) VALUES ('W1', 'Fans', 999, 5, 5, 'old')",
                           "INSERT INTO Decisions (UnitName, ModelName, UnitWorkingAge, HistoryWorkingAge) "
                           "VALUES ('W2', 'Fans', 0, 0)"});

  // No row for the pair: nothing to bring up to date, and nothing said.
  EXPECT_FALSE(f.db.MakeModelReportReady("W1", "Pumps"));
  EXPECT_TRUE(f.prompts.texts().empty());
  // A row without working ages has no history.
  EXPECT_FALSE(f.db.MakeModelReportReady("W2", "Fans"));
  EXPECT_EQ(f.prompts.texts(), std::vector<std::string>{"There is no history for W2 of model (Fans)"});

  ASSERT_TRUE(f.db.MakeModelReportReady("W1", "Fans"));
  EXPECT_EQ(f.prompts.texts().size(), 1u);
  ASSERT_NE(f.db.GetTALVOModel(), nullptr);
  EXPECT_EQ(f.db.GetTALVOModel()->GetModelName(), "Fans");
  // The optimal age minimises (1 + 9 F(T)) / integral of R over [0, T];
  // the row holds the time left to it from the history's age 20.
  const double tStar = fans_model::OptimalAge();
  const std::vector<std::string> row =
      Rows(f.db, "SELECT UnitWorkingAge, HistoryWorkingAge, Decision, DecisionType, CurrentStatus FROM Decisions "
                 "WHERE UnitName = 'W1'");
  EXPECT_EQ(row, std::vector<std::string>{"120;20;Don't intervene.;3;Suspended"});
  const std::vector<std::string> time = Rows(f.db, "SELECT TimeToReplace FROM Decisions WHERE UnitName = 'W1'");
  ASSERT_EQ(time.size(), 1u);
  EXPECT_NEAR(std::stod(time[0]), tStar - 20, 1e-3 * tStar);
}

TEST(Clone, MakesATableOfAQuerysColumnsWithOrWithoutItsRows) {
  Fixture f;
  ASSERT_EQ(f.db.Clone("SELECT Ident, WorkingAge FROM Events WHERE Event = 'B'", "Starts", true), 1);
  EXPECT_TRUE(Rows(f.db, "SELECT * FROM Starts").empty());
  ASSERT_EQ(f.db.Clone("SELECT Ident, WorkingAge FROM Events WHERE Event = 'B'", "Starts2", false), 1);
  EXPECT_EQ(Rows(f.db, "SELECT Ident, WorkingAge FROM Starts2 ORDER BY Ident"),
            (std::vector<std::string>{"U1;0", "U2;0"}));
  EXPECT_EQ(f.db.Clone("SELECT Ident FROM Events", "Starts", false), 0);
  ASSERT_EQ(f.prompts.texts().size(), 1u);
  EXPECT_EQ(f.prompts.texts()[0].rfind("Can't create table Starts\n\n", 0), 0u);
  EXPECT_TRUE(Rows(f.db, "SELECT * FROM Starts").empty());
}

}  // namespace
