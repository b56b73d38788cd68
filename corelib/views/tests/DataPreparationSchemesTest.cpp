// The data set-up, preprocessing and data-preparation schemes, offscreen:
// which buttons the state of the model and the tables of the database
// enable, and what choosing a kind of model does to the model, its row of
// Models and the model input tables, also when the build fails.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CSCHDBSetup.h"
#include "corelib/views/CSCHPreproccesing.h"
#include "corelib/views/CVWDataPrepScheme.h"
#include "corelib/views/tests/SchemeTesting.h"
#include "platform/db/QueryDef.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using scheme_testing::Enabled;
using scheme_testing::Paint;
using scheme_testing::SchemeFixture;
using V = CVWDataPrepScheme;

struct PrepFixture {
  explicit PrepFixture(const std::vector<std::string>& statements = histtest::Fleet())
      : db(histtest::NewFacade(statements)) {
    db->SetModel(&schemes.model);
    schemes.model.SetDataBase(db.get());
    schemes.model.projectTitle = "Fleet";
    schemes.model.timeUnit = "hours";
  }
  V* Open() {
    schemes.model.GetDataPreparationView();
    return schemes.Last<V>();
  }
  std::unique_ptr<histtest::HistDataBase> db;
  SchemeFixture schemes;
};

// The enabled state of the four kinds.
std::string Buttons(V* view) {
  Paint(*view);
  std::string state;
  for (const unsigned id : {+V::IDC_WITHOUT_COVARIATES, +V::IDC_COMPLETE, +V::IDC_INCOMPLETE, +V::IDC_INTERPOLATED})
    state += Enabled(view, id) ? '1' : '0';
  return state;
}

TEST(DataPreparationScheme, TheKindsNeedCompleteGeneralDataAndNoMarginalModel) {
  const std::vector<std::string> attachedSet = {"CREATE TABLE Inspections_A_1 (Ident TEXT(50))",
                                                "CREATE TABLE VarDescription_A_1 (VariableName TEXT(50))",
                                                "CREATE TABLE CovariatesOnEvent_A_1 (Event TEXT(10))"};
  std::vector<std::string> masterSet;
  for (const char* name : {"CovariatesOnEvent_MA", "EventsDescription_MA", "Events_MA", "Inspections_MA"})
    masterSet.push_back(std::string("CREATE TABLE ") + name + " (Ident TEXT(50))");
  const struct {
    const char* what;
    const char* title;
    const char* unit;
    unsigned char type;
    bool attached, masters, lastMaster;
    const char* buttons;  // the four kinds
  } cases[] = {
      {"complete data", "Fleet", "hours", 2, false, false, false, "1111"},
      {"no project title", "", "hours", 2, false, false, false, "0000"},
      {"no time unit, even of type 0", "Fleet", "", 0, true, false, false, "0000"},
      {"a marginal model", "Fleet", "hours", 6, false, false, false, "0000"},
      {"the first attached set", "Fleet", "hours", 0, true, false, false, "1111"},
      {"four of the master tables", "Fleet", "hours", 2, true, true, false, "1111"},
      {"all five master tables", "Fleet", "hours", 2, true, true, true, "1111"},
  };
  for (const auto& c : cases) {
    PrepFixture f;
    if (c.attached) histtest::Execute(*f.db, attachedSet);
    if (c.masters) histtest::Execute(*f.db, masterSet);
    // A stored query stands for a table.
    if (c.lastMaster) {
      dao::QueryDef query(*f.db->GetDaoDatabase());
      query.Create("VarDescription_MA", "SELECT VariableName FROM VarDescription");
      query.Append();
    }
    f.schemes.model.projectTitle = c.title;
    f.schemes.model.timeUnit = c.unit;
    f.schemes.model.SetModelType(c.type);
    V* view = f.Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Buttons(view), c.buttons) << c.what;
    EXPECT_EQ(V::MasterTablesExist(*f.db), c.lastMaster) << c.what;
  }
}

TEST(DataPreparationScheme, AnOpenToolDialogDisablesEveryProcedureButton) {
  PrepFixture f;
  V* view = f.Open();
  ui::Dialog tool;
  f.schemes.model.SetModelessDialog(&tool);
  EXPECT_EQ(Buttons(view), "0000");
  f.schemes.model.SetModelessDialog(nullptr);
  EXPECT_EQ(Buttons(view), "1111");
}

TEST(DataPreparationScheme, AKindBuildsItsTablesAndTheModelReadsThem) {
  PrepFixture f;
  f.schemes.Stat(kPHMComplete, 2, true);
  f.schemes.OptimizedPlainDecisionModel();
  const StatModel* before = f.schemes.model.GetStatModel();
  V* view = f.Open();

  uitest::ClickButton(view->GetForm(), V::IDC_WITHOUT_COVARIATES);
  EXPECT_EQ(f.schemes.model.GetModelType(), kSimpleWeibull);
  EXPECT_EQ(f.schemes.model.GetOptModel(), nullptr);
  ASSERT_NE(f.schemes.model.GetStatModel(), nullptr);
  EXPECT_NE(f.schemes.model.GetStatModel(), before);  // read anew from C_Events
  EXPECT_TRUE(f.schemes.model.GetStatModel()->TableSelected());
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT COUNT(*) FROM C_Events"), (std::vector<std::string>{"6"}));
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT Model FROM Models"), (std::vector<std::string>{"Pumps"}));

  uitest::ClickButton(view->GetForm(), V::IDC_COMPLETE);
  EXPECT_EQ(f.schemes.model.GetModelType(), kPHMComplete);
  EXPECT_TRUE(f.db->ExistsTable("C_Inspections"));
  EXPECT_TRUE(f.schemes.model.GetCovariatesFlag());
}

TEST(DataPreparationScheme, AFailedBuildLeavesTheModelAndItsRowAsTheyWere) {
  PrepFixture f;
  StatModel& stat = f.schemes.Stat(kPHMComplete, 2, true);
  OptModel& decision = f.schemes.OptimizedPlainDecisionModel();
  histtest::Execute(*f.db, {"DROP TABLE Events"});
  V* view = f.Open();

  for (const unsigned id : {+V::IDC_INTERPOLATED, +V::IDC_INCOMPLETE}) {
    f.schemes.prompter.clear();
    uitest::ClickButton(view->GetForm(), id);
    EXPECT_FALSE(f.schemes.prompter.texts().empty()) << id;  // the builder says why
    EXPECT_EQ(f.schemes.model.GetModelType(), kPHMComplete) << id;
    EXPECT_EQ(f.schemes.model.GetStatModel(), &stat) << id;
    EXPECT_EQ(f.schemes.model.GetOptModel(), &decision) << id;
    EXPECT_EQ(decision.GetStatModel(), &stat) << id;
  }
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT COUNT(*) FROM Models"), (std::vector<std::string>{"0"}));
}

TEST(SetupSchemes, TheirButtonsOpenThePreprocessingAndDataPreparationSchemes) {
  PrepFixture f;
  f.schemes.model.GetDataSetupView();
  auto* setup = f.schemes.Last<CSCHDBSetup>();
  ASSERT_NE(setup, nullptr);
  Paint(*setup);
  for (const unsigned id : {+CSCHDBSetup::IDC_ATTACH_INPUT_DB, +CSCHDBSetup::IDC_USE_LOCAL_TABLES,
                            +CSCHDBSetup::IDC_PREPROCESSING, +CSCHDBSetup::IDC_SETUP_MODELING})
    EXPECT_TRUE(Enabled(setup, id)) << id;
  uitest::ClickButton(setup->GetForm(), CSCHDBSetup::IDC_PREPROCESSING);
  auto* preprocessing = f.schemes.Last<CSCHPreproccesing>();
  ASSERT_NE(preprocessing, nullptr);
  uitest::ClickButton(preprocessing->GetForm(), CSCHPreproccesing::IDC_DATA_PREPARATION_STEP);
  EXPECT_NE(f.schemes.Last<V>(), nullptr);
}

}  // namespace
