// The data set-up, preprocessing and data-preparation schemes, offscreen:
// which buttons the state of the model and the tables of the database
// enable, and what choosing a kind of model does to the model, its row of
// Models and the model input tables, also when the build fails.
#include <memory>
#include <string>
#include <vector>

#include <QListWidget>
#include <gtest/gtest.h>

#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgGenProjData.h"
#include "corelib/views/CMarginalAnalysisDataSelect.h"
#include "corelib/views/CSCHDBSetup.h"
#include "corelib/views/CSCHPreproccesing.h"
#include "corelib/views/CVWDataPrepScheme.h"
#include "corelib/views/SelectInspectionTables.h"
#include "corelib/views/tests/SchemeTesting.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using scheme_testing::Enabled;
using scheme_testing::Paint;
using scheme_testing::SchemeFixture;
using V = CVWDataPrepScheme;

// Builds a fresh database from the given statements, which default to histtest::Fleet(), and links
// it to the scheme fixture's model in both directions. It sets a title and a time unit, so the
// general data are complete unless a test clears them.
struct PrepFixture {
  explicit PrepFixture(const std::vector<std::string>& statements = histtest::Fleet())
      : db(histtest::NewFacade(statements)) {
    db->SetModel(&schemes.model);
    schemes.model.SetDataBase(db.get());
    schemes.model.projectTitle = "Fleet";
    schemes.model.timeUnit = "hours";
  }
  // Asks the model for its data-preparation view, then returns the newest CVWDataPrepScheme the
  // scheme fixture holds; callers that depend on it assert that the result is not null.
  V* Open() {
    schemes.model.GetDataPreparationView();
    return schemes.Last<V>();
  }
  // This member is declared before `schemes`, so it is built first and destroyed last, which keeps
  // the database alive while the model that points to it is torn down.
  std::unique_ptr<histtest::HistDataBase> db;
  SchemeFixture schemes;
};

// The enabled state of the four kinds.
std::string Buttons(V* view) {
  // Paints first so the enabled states are read after the view has drawn, the same way every test
  // here reads buttons.
  Paint(*view);
  std::string state;
  // The unary plus turns each enumerator into a plain integer so the braced list has one element
  // type. The result is one character per kind, in this order: without covariates, complete,
  // incomplete, interpolated; "1111" means all four are enabled.
  for (const unsigned id : {+V::IDC_WITHOUT_COVARIATES, +V::IDC_COMPLETE, +V::IDC_INCOMPLETE, +V::IDC_INTERPOLATED})
    state += Enabled(view, id) ? '1' : '0';
  return state;
}

// Each case states the model's general data, its type and which optional tables exist, then
// expects the enabled states of the six buttons.
TEST(DataPreparationScheme, TheKindsNeedCompleteGeneralDataAndTheAnalysesTheirTables) {
  // One attached input set: the `_A_1` copies of Inspections, VarDescription and
  // CovariatesOnEvent.
  const std::vector<std::string> attachedSet = {"CREATE TABLE Inspections_A_1 (Ident TEXT(50))",
                                                "CREATE TABLE VarDescription_A_1 (VariableName TEXT(50))",
                                                "CREATE TABLE CovariatesOnEvent_A_1 (Event TEXT(10))"};
  // Four of the five master tables, each with a single Ident column. The fifth, VarDescription_MA,
  // is added only as a stored query, when `lastMaster` is set.
  std::vector<std::string> masterSet;
  for (const char* name : {"CovariatesOnEvent_MA", "EventsDescription_MA", "Events_MA", "Inspections_MA"})
    masterSet.push_back(std::string("CREATE TABLE ") + name + " (Ident TEXT(50))");
  // Reading the table: any missing title or unit, or type 6, disables all six buttons. An attached
  // set enables only Combined (" 01"). Four masters enable nothing more than the attached set
  // does, and all five enable Marginal but not Combined (" 10").
  const struct {
    const char* what;
    const char* title;
    const char* unit;
    unsigned char type;
    bool attached, masters, lastMaster;
    const char* buttons;  // the four kinds, then Marginal and Combined Analysis
  } cases[] = {
      {"complete data", "Fleet", "hours", 2, false, false, false, "1111 00"},
      {"no project title", "", "hours", 2, true, true, true, "0000 00"},
      {"no time unit, even of type 0", "Fleet", "", 0, true, false, false, "0000 00"},
      {"a marginal model", "Fleet", "hours", 6, false, false, false, "0000 00"},
      {"the first attached set", "Fleet", "hours", 0, true, false, false, "1111 01"},
      {"four of the master tables", "Fleet", "hours", 2, true, true, false, "1111 01"},
      {"all five master tables", "Fleet", "hours", 2, true, true, true, "1111 10"},
  };
  // A new fixture for each case, so tables created by one case never reach the next.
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
    // The type is set after the title and unit; case "no time unit, even of type 0" shows that
    // type 0 does not excuse a missing unit.
    f.schemes.model.SetModelType(c.type);
    V* view = f.Open();
    ASSERT_NE(view, nullptr);
    // Combined and Marginal are read after their own paint, then joined to the four kinds with a
    // space to match the case string.
    Paint(*view);
    const std::string analyses = std::string(Enabled(view, V::IDC_MARGINAL) ? "1" : "0") +
                                 (Enabled(view, V::IDC_COMBINED) ? "1" : "0");
    EXPECT_EQ(Buttons(view) + " " + analyses, c.buttons) << c.what;
    // Only the last case has the fifth master, and only as a query, so this checks that a stored
    // query counts as an existing master table.
    EXPECT_EQ(V::MasterTablesExist(*f.db), c.lastMaster) << c.what;
  }
}

// While a modeless tool dialog is registered on the model, all four kinds are disabled; clearing
// it and repainting restores "1111".
TEST(DataPreparationScheme, AnOpenToolDialogDisablesEveryProcedureButton) {
  PrepFixture f;
  V* view = f.Open();
  ui::Dialog tool;
  f.schemes.model.SetModelessDialog(&tool);
  EXPECT_EQ(Buttons(view), "0000");
  f.schemes.model.SetModelessDialog(nullptr);
  EXPECT_EQ(Buttons(view), "1111");
}

// The texts of the general-data dialog's fields: title, model, description, unit.
std::vector<std::string> Fields(QDialog& dialog) {
  std::vector<std::string> texts;
  for (const unsigned id : {+CDlgGenProjData::IDC_PROJECT_TITLE, +CDlgGenProjData::IDC_MODEL_NAME,
                            +CDlgGenProjData::IDC_DESCRIPTION, +CDlgGenProjData::IDC_TIME_UNIT})
    texts.push_back(ui::GetDlgItemText(&dialog, id));
  return texts;
}

// The model starts with a submodel, a description, an empty time unit, a complete-data statistical
// model and a measure unit of 'days' for WorkingAge.
TEST(DataPreparationScheme, GeneralDataAreCheckedInOrderAndStartTheModelAnew) {
  PrepFixture f;
  TALVOModel& model = f.schemes.model;
  model.SetSubmodelName("Base", "first try");
  model.SetDescription("pumps of line 2");
  model.timeUnit.clear();
  f.schemes.Stat(kPHMComplete, 2, true);
  histtest::Execute(*f.db, {"INSERT INTO VarDescription (VariableName, MeasureUnit) VALUES ('WorkingAge', 'days')"});
  V* view = f.Open();

  // Cancel changes nothing and saves nothing.
  {
    // The block ends this handler's scope before the next handler is registered for the same
    // dialog.
    const uitest::OnModal cancel(CDlgGenProjData::IDD, [](QDialog& dialog) {
      // An empty time unit is proposed from the working age's measure unit.
      EXPECT_EQ(Fields(dialog), (std::vector<std::string>{"Fleet", "Pumps", "pumps of line 2", "days"}));
      uitest::ClickButton(&dialog, ui::IDCANCEL);
    });
    uitest::ClickButton(view->GetForm(), V::IDC_GENERAL_DATA);
  }
  // After Cancel, the type is still complete data and the Models table has no row.
  EXPECT_EQ(model.GetModelType(), kPHMComplete);
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT COUNT(*) FROM Models"), (std::vector<std::string>{"0"}));

  // Whitespace-only values are refused like empty ones. The checks run in the listed order, so
  // each row fixes the earlier fields and breaks only the next one, for example the title "  "
  // with a valid name and unit.
  const struct {
    const char *title, *name, *unit, *message;
  } refusals[] = {
      {"  ", "Pumps", "days", "Please enter the Project Title"},
      {"Fleet", " ", "days", "Please enter the CBM Model name"},
      {"Fleet", "_CMOD_Pumps", "days",
       "The substring (\"_CMOD_\") is reserved for TALVO,\nUser should not specify it in model name."},
      {"Fleet", "Pumps 2", " ", "Please enter the Time Unit"},
  };
  // All refusals and the final acceptance happen inside one showing of the dialog.
  const uitest::OnModal enter(CDlgGenProjData::IDD, [&](QDialog& dialog) {
    for (const auto& r : refusals) {
      ui::SetDlgItemText(&dialog, CDlgGenProjData::IDC_PROJECT_TITLE, r.title);
      ui::SetDlgItemText(&dialog, CDlgGenProjData::IDC_MODEL_NAME, r.name);
      ui::SetDlgItemText(&dialog, CDlgGenProjData::IDC_TIME_UNIT, r.unit);
      // Clearing the prompter makes each refusal's check see only its own message, exactly one.
      f.schemes.prompter.clear();
      uitest::ClickButton(&dialog, ui::IDOK);
      EXPECT_EQ(f.schemes.prompter.texts(), (std::vector<std::string>{r.message})) << r.name;
      // A refused OK keeps the dialog open, so the next row can be entered into the same dialog.
      EXPECT_TRUE(dialog.isVisible()) << r.name;
    }
    // Valid values on every field; this OK closes the dialog.
    ui::SetDlgItemText(&dialog, CDlgGenProjData::IDC_PROJECT_TITLE, "Fleet B");
    ui::SetDlgItemText(&dialog, CDlgGenProjData::IDC_MODEL_NAME, "Pumps 2");
    ui::SetDlgItemText(&dialog, CDlgGenProjData::IDC_TIME_UNIT, "hours");
    uitest::ClickButton(&dialog, ui::IDOK);
  });
  uitest::ClickButton(view->GetForm(), V::IDC_GENERAL_DATA);
  // Confirms that the handler ran, so the expectations inside it were actually checked.
  ASSERT_TRUE(enter.Ran());
  // The model was saved as it was, then starts anew under the new names.
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT Model, SubModel FROM Models"), (std::vector<std::string>{"Pumps;Base"}));
  // After saving, the model keeps the new name but resets its submodel to "*", clears the
  // description, drops its type and statistical model, and all four kinds become enabled again.
  EXPECT_EQ(model.GetModelName(), "Pumps 2");
  EXPECT_EQ(model.GetSubmodelName(), "*");
  EXPECT_EQ(model.GetSubmodelDescription(), "");
  EXPECT_EQ(model.projectTitle, "Fleet B");
  EXPECT_EQ(model.timeUnit, "hours");
  EXPECT_EQ(model.GetModelType(), kModelTypeNone);
  EXPECT_EQ(model.GetStatModel(), nullptr);
  EXPECT_EQ(Buttons(view), "1111");
}

// The VarDescription table here has no MeasureUnit column and no unit to propose, so the dialog's
// time unit stays empty.
TEST(DataPreparationScheme, AVarDescriptionWithoutMeasureUnitsGainsTheField) {
  PrepFixture f;
  f.schemes.model.timeUnit.clear();
  histtest::Execute(*f.db, {"DROP TABLE VarDescription", "CREATE TABLE VarDescription (VariableName TEXT(50))",
                            "INSERT INTO VarDescription VALUES ('WorkingAge')"});
  V* view = f.Open();
  const uitest::OnModal look(CDlgGenProjData::IDD, [](QDialog& dialog) {
    EXPECT_EQ(ui::GetDlgItemText(&dialog, CDlgGenProjData::IDC_TIME_UNIT), "");
    uitest::ClickButton(&dialog, ui::IDCANCEL);
  });
  uitest::ClickButton(view->GetForm(), V::IDC_GENERAL_DATA);
  // Opening the dialog added MeasureUnit as a text field; the existing row gets an empty value,
  // shown as "WorkingAge;".
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT VariableName, MeasureUnit FROM VarDescription"),
            (std::vector<std::string>{"WorkingAge;"}));
  EXPECT_EQ(f.db->GetDaoDatabase()->OpenRecordset("VarDescription")->GetFieldInfo("MeasureUnit").type, dao::dbText);
}

// Starts from a complete-data statistical model and an optimised decision model, then builds two
// kinds in turn on the same view.
TEST(DataPreparationScheme, AKindBuildsItsTablesAndTheModelReadsThem) {
  PrepFixture f;
  f.schemes.Stat(kPHMComplete, 2, true);
  f.schemes.OptimizedPlainDecisionModel();
  const StatModel* before = f.schemes.model.GetStatModel();
  V* view = f.Open();

  // Without covariates: the type becomes kSimpleWeibull and the decision model is dropped. A new
  // statistical model is read from C_Events, which has 6 rows, and the model is saved as a Models
  // row "Pumps".
  uitest::ClickButton(view->GetForm(), V::IDC_WITHOUT_COVARIATES);
  EXPECT_EQ(f.schemes.model.GetModelType(), kSimpleWeibull);
  EXPECT_EQ(f.schemes.model.GetOptModel(), nullptr);
  ASSERT_NE(f.schemes.model.GetStatModel(), nullptr);
  EXPECT_NE(f.schemes.model.GetStatModel(), before);  // read anew from C_Events
  EXPECT_TRUE(f.schemes.model.GetStatModel()->TableSelected());
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT COUNT(*) FROM C_Events"), (std::vector<std::string>{"6"}));
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT Model FROM Models"), (std::vector<std::string>{"Pumps"}));

  // Choosing complete data afterwards builds C_Inspections and turns the covariates flag on.
  uitest::ClickButton(view->GetForm(), V::IDC_COMPLETE);
  EXPECT_EQ(f.schemes.model.GetModelType(), kPHMComplete);
  EXPECT_TRUE(f.db->ExistsTable("C_Inspections"));
  EXPECT_TRUE(f.schemes.model.GetCovariatesFlag());
}

// Dropping Events makes every build below fail.
TEST(DataPreparationScheme, AFailedBuildLeavesTheModelAndItsRowAsTheyWere) {
  PrepFixture f;
  StatModel& stat = f.schemes.Stat(kPHMComplete, 2, true);
  OptModel& decision = f.schemes.OptimizedPlainDecisionModel();
  histtest::Execute(*f.db, {"DROP TABLE Events"});
  V* view = f.Open();

  // Interpolated and incomplete data are both tried. Each failure shows a message and leaves the
  // type, both models and the decision model's link to the same statistical model unchanged.
  for (const unsigned id : {+V::IDC_INTERPOLATED, +V::IDC_INCOMPLETE}) {
    f.schemes.prompter.clear();
    uitest::ClickButton(view->GetForm(), id);
    EXPECT_FALSE(f.schemes.prompter.texts().empty()) << id;  // the builder says why
    EXPECT_EQ(f.schemes.model.GetModelType(), kPHMComplete) << id;
    EXPECT_EQ(f.schemes.model.GetStatModel(), &stat) << id;
    EXPECT_EQ(f.schemes.model.GetOptModel(), &decision) << id;
    EXPECT_EQ(decision.GetStatModel(), &stat) << id;
  }
  // No failed build writes a Models row.
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT COUNT(*) FROM Models"), (std::vector<std::string>{"0"}));
}

TEST(DataPreparationScheme, CombinedAnalysisBuildsFromTheChosenInspectionTablesOnlyOnOk) {
  PrepFixture f;
  // Copying the three tables into an `_A_1` set is what enables Combined Analysis, as in the first
  // test.
  histtest::Execute(*f.db, {"SELECT * INTO Inspections_A_1 FROM Inspections",
                            "SELECT * INTO VarDescription_A_1 FROM VarDescription",
                            "SELECT * INTO CovariatesOnEvent_A_1 FROM CovariatesOnEvent"});
  f.schemes.Stat(kPHMComplete, 2, true);
  V* view = f.Open();
  ASSERT_TRUE(Enabled(view, V::IDC_COMBINED));
  {
    // Cancelling the table choice leaves the complete-data type.
    const uitest::OnModal cancel(SelectInspectionTables::IDD, [](QDialog& dialog) {
      uitest::ClickButton(&dialog, ui::IDCANCEL);
    });
    uitest::ClickButton(view->GetForm(), V::IDC_COMBINED);
  }
  EXPECT_EQ(f.schemes.model.GetModelType(), kPHMComplete);
  {
    // Moves the first unselected inspection table to the selection, then confirms.
    const uitest::OnModal choose(SelectInspectionTables::IDD, [](QDialog& dialog) {
      auto* unselected = ui::GetDlgItemAs<QListWidget>(&dialog, SelectInspectionTables::IDC_UNSELECTED);
      unselected->setCurrentRow(0);
      uitest::ClickButton(&dialog, SelectInspectionTables::IDC_SELECT);
      uitest::ClickButton(&dialog, ui::IDOK);
    });
    uitest::ClickButton(view->GetForm(), V::IDC_COMBINED);
  }
  // The last prompt is printed only if the type did not become combined, to show why the build
  // failed.
  EXPECT_EQ(f.schemes.model.GetModelType(), kPHMCombined) << f.schemes.prompter.last();
  ASSERT_NE(f.schemes.model.GetStatModel(), nullptr);
  EXPECT_TRUE(f.schemes.model.GetStatModel()->TableSelected());
  // Exactly one Models row for "Pumps" after the combined build.
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT ModelType FROM Models WHERE Model = 'Pumps'").size(), 1u);
}

// Master data of two pumps with the events START, fail and STOP and one
// measured column, and the mapping tables of a marginal family.
std::vector<std::string> MasterData() {
  // `'P''2'` is SQL quoting for the identifier P'2. Events_MA has no STOP events, so only START
  // and fail appear in the built Events table.
  return {
      "CREATE TABLE Events_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Event TEXT(10))",
      "CREATE TABLE Inspections_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, temp DOUBLE)",
      "CREATE TABLE CovariatesOnEvent_MA (Event TEXT(10), StartingDate DATETIME, EndingDate DATETIME, temp DOUBLE)",
      "CREATE TABLE EventsDescription_MA (EventName TEXT(20), Precedence LONG, Comment TEXT(50))",
      "CREATE TABLE VarDescription_MA (VariableName TEXT(50), Comment TEXT(50), MeasureUnit TEXT(50), "
      "WarnLimit1 TEXT(50))",
      "CREATE TABLE IdentToModel (ModelName TEXT(50), IdentName TEXT(50), [Date] DATETIME)",
      "CREATE TABLE EventToModel (ModelName TEXT(50), InputEventName TEXT(10), OutputEventName TEXT(10), "
      "InputP LONG, OutputP LONG)",
      "CREATE TABLE VarToModel (ModelName TEXT(50), InputVariableName TEXT(50), OutputVariableName TEXT(50), "
      "VariableDataType TEXT(50), WarnLimit1 TEXT(50))",
      "INSERT INTO VarDescription_MA VALUES ('temp', 'bearing', 'C', '5')",
      "INSERT INTO EventsDescription_MA VALUES ('START', 1, 'start')",
      "INSERT INTO EventsDescription_MA VALUES ('fail', 3, 'failure')",
      "INSERT INTO EventsDescription_MA VALUES ('STOP', 2, 'stop')",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('START', #1/1/1990#, #1/1/2050#, 4)",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('fail', #1/1/1990#, #1/1/2050#, 3)",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('STOP', #1/1/1990#, #1/1/2050#, 2)",
      "INSERT INTO Events_MA VALUES ('P1', #1/1/2000#, 0, 'START')",
      "INSERT INTO Events_MA VALUES ('P1', #1/10/2000#, 30, 'fail')",
      "INSERT INTO Events_MA VALUES ('P''2', #1/1/2000#, 0, 'START')",
      "INSERT INTO Events_MA VALUES ('P''2', #1/20/2000#, 50, 'fail')",
      "INSERT INTO Inspections_MA VALUES ('P1', #1/5/2000#, 10, 60)",
      "INSERT INTO Inspections_MA VALUES ('P''2', #1/10/2000#, 25, 70)",
  };
}

// Maps the master data's events and variable, takes every unit and
// presses OK in the marginal analysis dialog.
void ChooseTheWholeFamily(QDialog& dialog) {
  // Works on the dialog's family directly instead of through its controls.
  MarginalFamily& family = dynamic_cast<CMarginalAnalysisDataSelect&>(dialog).Family();
  // Returns the index of the current member's event whose input equals the given name, or -1 if
  // there is none.
  const auto row = [&](const char* input) {
    const auto& events = family.Current().events;
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i].input == input) return static_cast<int>(i);
    return -1;
  };
  // Maps START to "B", fail to "EF" and STOP to "ES"; each call is expected to return 0.
  EXPECT_EQ(family.ApplyEvent({row("START")}, "B", "10"), 0u);
  EXPECT_EQ(family.ApplyEvent({row("fail")}, "EF", "3"), 0u);
  EXPECT_EQ(family.ApplyEvent({row("STOP")}, "ES", "5"), 0u);
  // Maps the first variable, temp, with the flag true, to "Temperature".
  EXPECT_EQ(family.ApplyVariable({0}, true, "Temperature"), 0u);
  // Checks every unit so both pumps take part.
  for (IdentChoice& unit : family.idents) unit.checked = true;
  uitest::ClickButton(&dialog, ui::IDOK);
}

// With all five master tables and no `_A_1` set, Marginal is enabled and Combined is not.
TEST(DataPreparationScheme, MarginalAnalysisMakesTheModelTheFamilysFirstMember) {
  PrepFixture f(MasterData());
  f.schemes.Stat(kPHMComplete, 2, true);
  f.schemes.OptimizedPlainDecisionModel();
  V* view = f.Open();
  ASSERT_TRUE(Enabled(view, V::IDC_MARGINAL));
  EXPECT_FALSE(Enabled(view, V::IDC_COMBINED));
  const uitest::OnModal choose(CMarginalAnalysisDataSelect::IDD, ChooseTheWholeFamily);
  uitest::ClickButton(view->GetForm(), V::IDC_MARGINAL);
  ASSERT_TRUE(choose.Ran());
  // A successful marginal build shows no message at all.
  EXPECT_EQ(f.schemes.prompter.texts(), std::vector<std::string>{});
  TALVOModel& model = f.schemes.model;
  // The model is renamed to the family's first member, "Pumps_CMOD_0", becomes marginal and loses
  // its decision model, and only that name is in Models.
  EXPECT_EQ(model.GetModelName(), "Pumps_CMOD_0") << f.schemes.prompter.last();
  EXPECT_EQ(model.GetModelType(), kPHMMarginal);
  EXPECT_EQ(model.GetOptModel(), nullptr);
  ASSERT_NE(model.GetStatModel(), nullptr);
  EXPECT_TRUE(model.GetStatModel()->TableSelected());
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT Model FROM Models"), (std::vector<std::string>{"Pumps_CMOD_0"}));
  // Events holds the mapped codes. In sorted order "P'2" comes before "P1" because ' sorts before
  // 1, giving P'2 at 0 and 50 and then P1 at 0 and 30.
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT Ident, WorkingAge, Event FROM Events ORDER BY Ident, WorkingAge"),
            (std::vector<std::string>{"P'2;0;B", "P'2;50;EF", "P1;0;B", "P1;30;EF"}));
  // A marginal model keeps the kinds disabled.
  EXPECT_EQ(Buttons(view), "0000");
}

// Saves first so the Models table has rows to compare against after the failure.
TEST(DataPreparationScheme, AMarginalAnalysisWhoseTablesCannotBeBuiltLeavesTheModelAsItWas) {
  PrepFixture f(MasterData());
  f.schemes.Stat(kPHMComplete, 2, true);
  f.schemes.OptimizedPlainDecisionModel();
  TALVOModel& model = f.schemes.model;
  model.Save();
  // Keeps the name, both model pointers and the Models rows, so the test can check that nothing
  // changed.
  const std::string name = model.GetModelName();
  const StatModel* stat = model.GetStatModel();
  const OptModel* decision = model.GetOptModel();
  ASSERT_NE(decision, nullptr);
  const auto rows = histtest::Rows(*f.db, "SELECT Model FROM Models");
  V* view = f.Open();
  // The dialog's choice stands, but a master table is gone when the model's
  // own input tables are built.
  const uitest::OnModal choose(CMarginalAnalysisDataSelect::IDD, [&](QDialog& dialog) {
    ChooseTheWholeFamily(dialog);
    histtest::Execute(*f.db, {"DROP TABLE CovariatesOnEvent"});
  });
  uitest::ClickButton(view->GetForm(), V::IDC_MARGINAL);
  ASSERT_TRUE(choose.Ran());
  // The table builder's message names the missing CovariatesOnEvent.
  EXPECT_EQ(f.schemes.prompter.last(),
            "There are no CovariatesOnEvent table/query,\nso the construction of CovariatesOnEvent table is failed");
  // The name, type, both models and the Models rows all equal the values taken before the click.
  EXPECT_EQ(model.GetModelName(), name);
  EXPECT_EQ(model.GetModelType(), kPHMComplete);
  EXPECT_EQ(model.GetStatModel(), stat);
  EXPECT_EQ(model.GetOptModel(), decision);
  EXPECT_EQ(histtest::Rows(*f.db, "SELECT Model FROM Models"), rows);
}

// From the data set-up scheme, all four buttons are enabled. Preprocessing opens its scheme, and
// that scheme's data-preparation step opens the data-preparation view.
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
