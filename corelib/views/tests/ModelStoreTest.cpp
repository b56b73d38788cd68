// The model store on a database file: rows of Models and DecModels written,
// listed, loaded, replaced, cancelled and deleted through the facade, with
// the model document as the stored object.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/CStrObject.h"
#include "common/ObjectInField.h"
#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Dao.h"
#include "platform/serial/Archive.h"
#include "platform/sys/Format.h"

namespace {

using data_testing::Exec;
using data_testing::NewTemplateCopy;
using data_testing::Prompts;

// Exposes the base class's m_DecisionDataLoaded flag, so tests can set it and see whether loading
// another model resets it.
class StoreDataBase : public data_testing::TestDataBase {
 public:
  using TestDataBase::TestDataBase;
  int DecisionDataLoaded() const { return m_DecisionDataLoaded; }
  void SetDecisionDataLoaded(int loaded) { m_DecisionDataLoaded = loaded; }
};

// A fitted plain Weibull model with its decision model, bound to `db`.
std::unique_ptr<TALVOModelFromDao> FittedModel(TLDataBase0& db, const std::string& name, const std::string& submodel) {
  // Builds a Weibull model with its decision model and costs of 100 and 900. The database is bound
  // last, so a later Save writes to `db`.
  auto model = std::make_unique<TALVOModelFromDao>();
  model->SetModelName(name.c_str());
  model->SetSubmodelName(submodel.c_str(), "");
  model->SetModelTypePHM(kSimpleWeibull);
  model->SetStatModel(decision_testing::MakeStatModel(120, 2.2, {}, 60));
  model->GetStatModel()->variablesDefined = 1;
  model->GetStatModel()->tableSelected = 1;
  model->SetOptModel(std::make_unique<OptModelSW>());
  model->SetReplCost(100);
  model->SetFailureCost(900);
  model->SetTALVODBase(&db);
  return model;
}

// Serialises the model exactly as the archive writes it. This gives the bytes the stored field
// must contain after its header.
std::vector<std::uint8_t> Record(const TALVOModel& model) {
  serial::Archive ar;
  ar.WriteObject(&model);
  return ar.TakeBytes();
}

// One stored row. The default flag and the three numbers are read as doubles, and the texts as
// strings.
struct Row {
  std::string submodel;
  double isDefault;
  std::string description, subDescription, modelType, timeUnit, costUnit;
  double inspection, failure, replacement;
};

std::vector<Row> RowsOf(TLDataBase0& db, const std::string& table, const std::string& model) {
  std::vector<Row> rows;
  // The model name is passed through QuoteValue, so names with quotes or brackets, such as "Tom's
  // [pump]", still form valid SQL.
  auto rs = db.GetDaoDatabase()->OpenRecordset("SELECT * FROM " + table + " WHERE Model = " + dao::QuoteValue(model));
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const auto text = [&](const char* field) {
      // A missing text field reads as empty, which lets rows be read after a column is dropped.
      // Numeric fields have no such check and must exist.
      return rs->FindField(field) >= 0 ? rs->GetFieldValue(field).AsString() : std::string();
    };
    const auto number = [&](const char* field) { return rs->GetFieldValue(field).AsDouble(); };
    rows.push_back({text("SubModel"), number("Default"), text("Description"), text("SubDescription"),
                    text("ModelType"), text("TimeUnit"), text("CostUnit"), number("InspectionInterval"),
                    number("FailureCost"), number("ReplacementCost")});
  }
  return rows;
}

// Links the Events table of another database into `db` as "Linked".
void AttachLinkedTable(TLDataBase0& db) {
  // Attaching returns 1 on success. The other file is a fresh template copy, so its Events table
  // exists.
  const std::string other = NewTemplateCopy();
  ASSERT_EQ(db.AttachTable("Linked", "", "Events", other), 1);
}

std::vector<std::string> Tables(TLDataBase0& db) {
  std::vector<std::string> names;
  db.GetTableList(names);
  return names;
}

TEST(ModelStore, SaveWritesTheRowAndLoadGivesTheModelBackEqual) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  // The apostrophe and brackets check that the name is quoted correctly in every statement run by
  // the save, list and load steps.
  auto model = FittedModel(db, "Tom's [pump]", "");
  model->SetModifiedFlag();
  model->Save(1);
  EXPECT_FALSE(model->IsModified());
  const std::vector<Row> rows = RowsOf(db, "Models", "Tom's [pump]");
  ASSERT_EQ(rows.size(), 1u);
  // An empty submodel is stored as "*", and the empty descriptions as a single space.
  EXPECT_EQ(rows[0].submodel, "*");
  EXPECT_NE(rows[0].isDefault, 0);
  EXPECT_EQ(rows[0].description, " ");
  EXPECT_EQ(rows[0].subDescription, " ");
  EXPECT_EQ(rows[0].modelType, "Simple Weibull");
  EXPECT_EQ(rows[0].timeUnit, "h");
  EXPECT_EQ(rows[0].costUnit, "$");
  EXPECT_EQ(rows[0].replacement, 100);
  EXPECT_EQ(rows[0].failure, 900);
  EXPECT_EQ(model->GetDefault(), 1);

  // The field holds the header and the record; the scripts are the programs'.
  auto rs = db.GetDaoDatabase()->OpenRecordset("SELECT ModelData, SetupScript FROM Models");
  const dao::Variant value = rs->GetFieldValue("ModelData");
  const std::vector<std::uint8_t> field(value.GetBytes().begin(), value.GetBytes().end());
  const std::vector<std::uint8_t> record = Record(*model);
  // The field is a one-byte marker, a four-byte total and then the record. A record of 100 bytes
  // would give a field of 105 with a total of 105, because the total counts the header too.
  ASSERT_EQ(field.size(), record.size() + 5);
  EXPECT_EQ(field[0], 1);
  std::int32_t total = 0;
  std::memcpy(&total, &field[1], 4);
  EXPECT_EQ(total, static_cast<std::int32_t>(field.size()));
  EXPECT_TRUE(std::equal(record.begin(), record.end(), field.begin() + 5));
  const auto script = LoadObjectFromField(*rs, "SetupScript");
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(static_cast<CStrObject&>(*script).GetString(), "// SetupScript\r\n");
  // Closes the recordset before the next save rewrites the row.
  rs.reset();
  model->Save(1);  // replaces its row
  EXPECT_EQ(RowsOf(db, "Models", "Tom's [pump]").size(), 1u);

  std::vector<std::string> names;
  EXPECT_EQ(db.GetModelList(names), 1);
  EXPECT_EQ(names, std::vector<std::string>{"Tom's [pump]"});
  EXPECT_EQ(db.GetSubmodelList("Tom's [pump]", names, 0), 1);
  EXPECT_EQ(names, std::vector<std::string>{"*"});

  // The empty submodel loads the "*" row; the loaded model comes back bound to this database and
  // unmodified.
  const auto loaded = db.LoadTALVOModel("Tom's [pump]", "", "Models", 0, false);
  ASSERT_NE(loaded, nullptr);
  auto& back = dynamic_cast<TALVOModelFromDao&>(*loaded);
  EXPECT_EQ(back.GetModelName(), "Tom's [pump]");
  EXPECT_EQ(back.GetSubmodelName(), "*");
  EXPECT_NE(back.GetDefault(), 0);
  EXPECT_EQ(back.GetTALVODBase(), &db);
  EXPECT_EQ(back.GetDBName(), db.GetDBPath());
  EXPECT_FALSE(back.IsModified());
  ASSERT_NE(back.GetOptModel(), nullptr);
  EXPECT_EQ(back.GetFailureCost(), 900);
  // Stored units and description come back from the row.
  EXPECT_EQ(back.timeUnit, "h");
  // The load fills these three fields from the row. Clearing them leaves only what the record
  // carried, so the bytes must equal the saved record.
  back.timeUnit.clear();
  back.costUnit.clear();
  back.description.clear();
  EXPECT_EQ(Record(back), record);
  EXPECT_TRUE(p.texts().empty());
}

TEST(ModelStore, OneDefaultRowPerModelAndTheDefaultLoadsWithoutNames) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  FittedModel(db, "M", "A")->Save(1);
  FittedModel(db, "M", "B")->Save(1);
  // C is saved without the default flag. B, the last saved with flag 1, takes the default from A,
  // so only one row of M keeps it.
  FittedModel(db, "M", "C")->Save(0);
  FittedModel(db, "Other", "")->Save(1);
  int defaults = 0;
  for (const Row& row : RowsOf(db, "Models", "M")) defaults += row.isDefault != 0 ? 1 : 0;
  EXPECT_EQ(defaults, 1);
  // A null submodel with flag 1 loads the model's default row, here B.
  const auto loaded = db.LoadTALVOModel("M", nullptr, "Models", 1, false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetSubmodelName(), "B");

  std::vector<std::string> names, descriptions;
  // The count covers all three submodels, including C, which is not the default.
  EXPECT_EQ(db.GetSubmodelsComments("M", names, descriptions), 3);
  EXPECT_EQ(descriptions.size(), 3u);
}

TEST(ModelStore, InDecModelsAModelKeepsOneRowWhateverItsSubmodel) {
  Prompts p;
  // The template copy named here holds a DecModels table.
  StoreDataBase db(NewTemplateCopy("TLTemplD.dbq"));
  ASSERT_TRUE(db.SaveTALVOModel(*FittedModel(db, "M", "A"), "DecModels", 0));
  ASSERT_TRUE(db.SaveTALVOModel(*FittedModel(db, "M", "B"), "DecModels", 0));
  const std::vector<Row> rows = RowsOf(db, "DecModels", "M");
  ASSERT_EQ(rows.size(), 1u);
  // The second save replaced A's row rather than adding one: in DecModels the model name alone
  // picks the row.
  EXPECT_EQ(rows[0].submodel, "B");
  const auto loaded = db.LoadTALVOModel("M", nullptr, "DecModels", 0, false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetSubmodelDescription(), "");
  EXPECT_TRUE(p.texts().empty());
}

// The decision dialogs write a plain Weibull model's inspection interval into
// its row (its decision model keeps none): saving the model again keeps it,
// in Models and in DecModels.
TEST(ModelStore, SavingAPlainWeibullModelKeepsTheIntervalOfItsRow) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy("TLTemplD.dbq"));
  auto model = FittedModel(db, "M", "A");
  for (const char* table : {"Models", "DecModels"}) {
    SCOPED_TRACE(table);
    ASSERT_TRUE(db.SaveTALVOModel(*model, table, 1));
    // A first save of a plain Weibull model writes 0, because its decision model carries no
    // interval.
    EXPECT_EQ(RowsOf(db, table, "M").at(0).inspection, 0);
    // Writes the interval into the row directly, the way the dialogs do.
    Exec(db, std::string("UPDATE ") + table + " SET InspectionInterval = 12.5 WHERE Model = 'M'");
    ASSERT_TRUE(db.SaveTALVOModel(*model, table, 1));
    const std::vector<Row> rows = RowsOf(db, table, "M");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].inspection, 12.5);
    EXPECT_EQ(rows[0].failure, 900);
    // A model saved under another submodel starts without one.
    if (std::string(table) == "Models") {
      // Saved with flag 0, B gets a fresh row with interval 0, while A's row keeps 12.5.
      ASSERT_TRUE(db.SaveTALVOModel(*FittedModel(db, "M", "B"), table, 0));
      for (const Row& row : RowsOf(db, table, "M")) EXPECT_EQ(row.inspection, row.submodel == "B" ? 0 : 12.5);
    }
  }
  EXPECT_TRUE(p.texts().empty());
}

TEST(ModelStore, AFailedSaveKeepsTheRowsAndTheModifiedFlagAndSaysSo) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  FittedModel(db, "M", "A")->Save(1);
  auto model = FittedModel(db, "M", "B");
  model->Save(0);

  // The insert fails (the table lost a field): the delete and the default
  // reset are undone.
  Exec(db, "ALTER TABLE Models DROP COLUMN SubDescription;");
  model->SetModifiedFlag();
  model->Save(1);
  EXPECT_TRUE(model->IsModified());
  // Save(1) asked for the default, but the failed save leaves the flag at 0.
  EXPECT_EQ(model->GetDefault(), 0);
  ASSERT_EQ(p.texts().size(), 1u);
  const std::vector<Row> rows = RowsOf(db, "Models", "M");
  ASSERT_EQ(rows.size(), 2u);
  // The first row read is A's, and it is still the default.
  EXPECT_NE(rows[0].isDefault, 0);  // A is still the default

  // A model without a type or a name is not saved either.
  p.prompter.clear();
  // Type 0 is refused with the message shown, and the model stays modified.
  model->SetModelType(0);
  model->Save(0);
  EXPECT_TRUE(model->IsModified());
  EXPECT_EQ(p.texts(), std::vector<std::string>{"Unknown model type found.(4)"});
  // A model with no name is refused as well. Its message is the second one collected.
  TALVOModelFromDao nameless;
  nameless.SetTALVODBase(&db);
  nameless.SetModifiedFlag();
  nameless.Save(0);
  EXPECT_TRUE(nameless.IsModified());
  EXPECT_EQ(p.texts().size(), 2u);
}

TEST(ModelStore, CancelSubmodelAndDeleteModelRemoveOnlyTheirRows) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  auto a = FittedModel(db, "M", "A");
  a->Save(0);
  FittedModel(db, "M", "B")->Save(0);
  // "M'x" holds a quote, so the delete must match it exactly. In the insert below it is written
  // doubled as 'M''x'.
  FittedModel(db, "M'x", "A")->Save(0);
  a->SetModifiedFlag();
  // Cancelling removes only A's row of M and clears the modified flag.
  a->CancelSubmodel();
  EXPECT_FALSE(a->IsModified());
  std::vector<std::string> names;
  db.GetSubmodelList("M", names, 0);
  EXPECT_EQ(names, std::vector<std::string>{"B"});

  Exec(db, "CREATE TABLE IdentToModel (Ident TEXT, ModelName TEXT);");
  Exec(db, "INSERT INTO IdentToModel VALUES ('U1', 'M''x'), ('U2', 'M');");
  // Deleting M'x also removes its IdentToModel row U1, while U2 for M stays.
  db.DeleteModel("M'x");
  EXPECT_EQ(db.GetModelList(names), 1);
  EXPECT_EQ(names, std::vector<std::string>{"M"});
  auto rs = db.GetDaoDatabase()->OpenRecordset("SELECT Ident FROM IdentToModel");
  ASSERT_FALSE(rs->IsEOF());
  EXPECT_EQ(rs->GetFieldValue("Ident").AsString(), "U2");
  rs->MoveNext();
  EXPECT_TRUE(rs->IsEOF());
  EXPECT_TRUE(p.texts().empty());
}

TEST(ModelStore, ALoadRewiresTheDatabaseForTheModel) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  auto model = FittedModel(db, "M", "");
  model->SetModelTypePHM(kPHMCombined);
  // A combined model saves the attached inspection tables into its row.
  db.SetInspectionsAttached({"Plant A", "Plant B"});
  model->Save(0);
  // These changes happen after the save: a linked table, a C_Events table and an overwritten
  // SetupScript program. The load must undo each one.
  AttachLinkedTable(db);
  Exec(db, "CREATE TABLE C_Events (A LONG);");
  db.SaveProgram("SetupScript", "", ATT, 0);

  // Cleared here so that the load must restore the two names from the row.
  db.SetInspectionsAttached({});
  const auto loaded = db.LoadTALVOModel("M", nullptr, "Models", 0, false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetModelType(), kPHMCombined);
  EXPECT_EQ(db.GetInspectionsAttached(), (std::vector<std::string>{"Plant A", "Plant B"}));
  // Loading drops the linked table and C_Events that were added after the save.
  EXPECT_FALSE(db.ExistsTable("Linked"));
  EXPECT_FALSE(db.ExistsTable("C_Events"));
  std::string script;
  EXPECT_EQ(db.LoadProgram("SetupScript", script), 1);
  EXPECT_EQ(script, "// SetupScript\r\n");  // the row's copy replaced the program
}

TEST(ModelStore, TheSetUpScriptOfTheRowAttachesTheModelsTables) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  FittedModel(db, "M", "")->Save(0);
  const std::string other = NewTemplateCopy();
  // The row's script attaches Events from another file as "Fresh".
  db.SetModelSetupScript("DATABASE = \"" + other + "\"; ATTACH Fresh = Events;", "M", "Models");
  // With setupOnly the load returns null but still runs the script. Linked is attached again on
  // each pass and removed each time.
  for (const bool setupOnly : {true, false}) {
    SCOPED_TRACE(setupOnly);
    AttachLinkedTable(db);
    const auto loaded = db.LoadTALVOModel("M", nullptr, "Models", 0, setupOnly);
    EXPECT_EQ(loaded == nullptr, setupOnly);
    EXPECT_FALSE(db.ExistsTable("Linked"));
    EXPECT_TRUE(db.ExistsTable("Fresh"));
  }
  EXPECT_TRUE(p.texts().empty());

  // A bare "ATTACH" makes the script fail. The model still loads, and one message starting "Error
  // in setup script:" asks for the script to be edited.
  db.SetModelSetupScript("ATTACH", "M", "Models");
  ASSERT_NE(db.LoadTALVOModel("M", nullptr, "Models", 0, false), nullptr);  // a failing script fails no load
  ASSERT_EQ(p.texts().size(), 1u);
  EXPECT_EQ(p.texts()[0].rfind("Error in setup script:\n", 0), 0u);
  EXPECT_NE(p.texts()[0].find("Edit this script and run it."), std::string::npos);
}

TEST(ModelStore, TheAttachedInspectionTablesAreReadUpToTheLastName) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  auto model = FittedModel(db, "M", "");
  model->SetModelTypePHM(kPHMCombined);
  model->Save(0);
  for (const auto& [stored, names] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"A, B, ", {"A", "B"}}, {"A, B", {"A", "B"}}, {"  A,B", {"A", "B"}}, {"", {}}}) {
    Exec(db, "UPDATE Models SET InspectionsAttached = " + dao::QuoteValue(stored) + ";");
    ASSERT_NE(db.LoadTALVOModel("M", nullptr, "Models", 0, false), nullptr);
    EXPECT_EQ(db.GetInspectionsAttached(), names) << '"' << stored << '"';
  }
}

TEST(ModelStore, TheTypeTextOfTheRowDecidesTheModelType) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  auto model = FittedModel(db, "M", "");
  model->SetModelTypePHM(kPHMComplete);
  model->SetStatModel(decision_testing::MakeStatModel(120, 2.2, {}, 60));
  model->Save(0);
  // A marginal model's load builds its working tables from the master data
  // and the mapping: M takes unit P1 and its variable Fe.
  for (const char* sql :
       {"CREATE TABLE Events_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Event TEXT(10))",
        "CREATE TABLE Inspections_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Fe DOUBLE)",
        "CREATE TABLE CovariatesOnEvent_MA (Event TEXT(10), StartingDate DATETIME, EndingDate DATETIME, Fe DOUBLE)",
        "CREATE TABLE EventsDescription_MA (EventName TEXT(20), Precedence LONG)",
        "CREATE TABLE VarDescription_MA (VariableName TEXT(50), MeasureUnit TEXT(50))",
        "CREATE TABLE IdentToModel (IdentName TEXT(50), ModelName TEXT(50))",
        "CREATE TABLE EventToModel (ModelName TEXT(50), InputEventName TEXT(10), OutputEventName TEXT(10), "
        "OutputP LONG)",
        "CREATE TABLE VarToModel (ModelName TEXT(50), InputVariableName TEXT(50), OutputVariableName TEXT(50), "
        "MeasureUnit TEXT(50))",
        "INSERT INTO IdentToModel VALUES ('P1', 'M')", "INSERT INTO EventToModel VALUES ('M', 'B', 'B', 1)",
        "INSERT INTO VarToModel VALUES ('M', 'Fe', 'Fe', 'ppm')", "INSERT INTO VarDescription_MA VALUES ('Fe', 'ppm')",
        "INSERT INTO Events_MA VALUES ('P1', #1/1/2000#, 0, 'B')"})
    db.GetDaoDatabase()->Execute(sql);
  Exec(db, "UPDATE Models SET ModelType = 'PHM Marginal';");
  auto loaded = db.LoadTALVOModel("M", nullptr, "Models", 0, false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetModelType(), kPHMMarginal);
  // Loaded as marginal, the model has no statistical model.
  EXPECT_EQ(dynamic_cast<TALVOModel&>(*loaded).GetStatModel(), nullptr);
  EXPECT_TRUE(p.texts().empty());

  // A type text the load does not know falls back to Simple Weibull and says so once.
  Exec(db, "UPDATE Models SET ModelType = 'phm';");
  loaded = db.LoadTALVOModel("M", nullptr, "Models", 0, false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetModelType(), kSimpleWeibull);
  EXPECT_NE(dynamic_cast<TALVOModel&>(*loaded).GetStatModel(), nullptr);
  EXPECT_EQ(p.texts(), std::vector<std::string>{
                           "There is an unknown model type in Models table\nThe software assumes that it is Simple "
                           "Weibull"});
}

TEST(ModelStore, AFailedLoadLeavesTheDatabaseAndTheCurrentModelAsTheyWere) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  FittedModel(db, "Good", "")->Save(0);
  FittedModel(db, "Bad", "S")->Save(0);
  auto combined = FittedModel(db, "Combined", "");
  combined->SetModelTypePHM(kPHMCombined);
  combined->Save(0);
  // Loading Good makes it the current model. `current` is what each failed load below must leave
  // in place.
  ASSERT_EQ(db.GetTALVOModel("Good", nullptr, 0)->GetModelName(), "Good");
  ModelDocument* current = db.GetTALVOModel();
  db.SetInspectionsAttached({"Plant A"});
  AttachLinkedTable(db);
  Exec(db, "CREATE TABLE C_Events (A LONG);");
  // Gives Bad the same ModelData value that the refusal test below expects to end with "Unexpected
  // end of the stored data."
  Exec(db, "UPDATE Models SET ModelData = X'0105000000' WHERE Model = 'Bad';");
  // Without this column the combined model cannot be loaded, which is the third case.
  Exec(db, "ALTER TABLE Models DROP COLUMN InspectionsAttached;");
  // A snapshot of the table list: no failed load may add or drop a table.
  const std::vector<std::string> tables = Tables(db);
  p.prompter.clear();

  struct Case {
    const char* model;
    const char* submodel;
    const char* message;  // its beginning; null: none
  } cases[] = {{"Missing", nullptr, nullptr},
               {"Bad", "S", "Model Bad, Submodel S\r\n"},
               {"Combined", nullptr, "There is no InspectionsAttached field in Models table\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    p.prompter.clear();
    // Each failing load returns the model that was current before, not null.
    EXPECT_EQ(db.GetTALVOModel(c.model, c.submodel, 0), current);
    EXPECT_EQ(Tables(db), tables);
    EXPECT_EQ(db.GetInspectionsAttached(), std::vector<std::string>{"Plant A"});
    if (c.message == nullptr) {
      EXPECT_TRUE(p.texts().empty());
    } else {
      ASSERT_EQ(p.texts().size(), 1u);
      EXPECT_EQ(p.texts()[0].rfind(c.message, 0), 0u) << p.texts()[0];
    }
  }
}

// A ModelData that holds no model is refused with a message naming the
// model and saying why, when the model is chosen by name and when the
// first one is loaded as the database opens.
TEST(ModelStore, AModelDataWithoutAModelIsRefusedNamingTheModelAndWhy) {
  // Builds a ModelData with a valid header around a CStrObject instead of a model. Bytes 1 to 4
  // are replaced by the total size, low byte first, so a size of 26 writes 26, 0, 0, 0.
  const std::string other = [] {
    serial::Archive ar;
    const CStrObject text("x");
    ar << std::uint8_t{1} << std::int32_t{0};
    ar.WriteObject(&text);
    std::vector<std::uint8_t> bytes = ar.TakeBytes();
    std::string hex;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::uint8_t byte = i >= 1 && i < 5 ? static_cast<std::uint8_t>(bytes.size() >> (8 * (i - 1))) : bytes[i];
      hex += sys::strprintf("%02X", byte);
    }
    // Wrapped as an SQL hex literal so the UPDATE below can store the raw bytes.
    return "X'" + hex + "'";
  }();
  const struct {
    const char* value;
    const char* why;
  } cases[] = {
      {"Null", "The stored data is damaged. (ModelData holds no model record)"},
      {"X''", "The stored data is damaged. (ModelData holds no model record)"},
      {"X'00'", "The stored data is damaged. (ModelData holds no model record)"},
      {"'Pumps'", "The stored data is damaged. (ModelData holds no model record)"},
      {"42", "The stored data is damaged. (ModelData holds no model record)"},
      {"X'0105000000'", "Unexpected end of the stored data."},
      {other.c_str(), "The stored data names an unexpected or unknown class. (CStrObject is not a TALVOModelFromDao)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Prompts p;
    // Each case starts with a fresh database, so one damaged row cannot affect the next case.
    StoreDataBase db(NewTemplateCopy());
    FittedModel(db, "M", "S")->Save(1);
    Exec(db, std::string("UPDATE Models SET ModelData = ") + c.value + ";");
    EXPECT_EQ(db.GetTALVOModel("M", "S", 0), nullptr);
    // Null names load the first model, as happens when the database opens. Both attempts are
    // refused with the same message naming M and S.
    EXPECT_EQ(db.GetTALVOModel(nullptr, nullptr, 0), nullptr);
    const std::string message = std::string("Model M, Submodel S\r\n") + c.why;
    EXPECT_EQ(p.texts(), (std::vector<std::string>{message, message}));
  }
}

// "\tPumps\r\n" as typed (white space of any kind around it) is stored as
// "Pumps", as the lists show it, and loads, is replaced, cancelled and
// deleted under any such spelling; rows stored with the white space before
// are found too.
TEST(ModelStore, ModelNamesAreStoredAndComparedWithoutSurroundingWhiteSpace) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  auto model = FittedModel(db, "\tPumps\r\n", " A\t");
  model->Save(0);
  EXPECT_EQ(model->GetModelName(), "Pumps");
  EXPECT_EQ(model->GetSubmodelName(), "A");
  EXPECT_EQ(RowsOf(db, "Models", "Pumps").size(), 1u);
  std::vector<std::string> names;
  ASSERT_EQ(db.GetModelList(names), 1);
  const std::string listed = names[0];
  EXPECT_EQ(listed, "Pumps");
  ASSERT_EQ(db.GetSubmodelList(listed, names, 0), 1);
  EXPECT_EQ(names, std::vector<std::string>{"A"});
  // Each spelling, including vertical tab and form feed, loads the same row, and the submodel
  // "A\n" is trimmed too.
  for (const char* name : {"Pumps", "Pumps ", " Pumps", "\tPumps", "Pumps\n", "\r\nPumps\v\f"}) {
    const auto loaded = db.LoadTALVOModel(name, "A\n", "Models", 0, false);
    ASSERT_NE(loaded, nullptr) << name;
    EXPECT_EQ(loaded->GetModelName(), "Pumps");
  }
  FittedModel(db, "Pumps", "A")->Save(0);  // replaces the row
  EXPECT_EQ(RowsOf(db, "Models", "Pumps").size(), 1u);

  // Rows written with the white space of the name as typed.
  const auto rows = [&] {
    // Counts every row in Models, whatever its model name.
    return db.GetDaoDatabase()->OpenRecordset("SELECT COUNT(*) FROM Models", dao::dbOpenSnapshot)->GetFieldValue(0).AsLong();
  };
  // Stores the row's names with surrounding white space, as older rows may have them. Listing,
  // loading and saving must still find that row, and the save replaces it.
  for (const char* stored : {"'Pumps  '", "char(9) || 'Pumps' || char(13) || char(10)"}) {
    SCOPED_TRACE(stored);
    Exec(db, std::string("UPDATE Models SET Model = ") + stored + ", SubModel = ' A' || char(9);");
    ASSERT_EQ(db.GetSubmodelList("Pumps", names, 0), 1);
    EXPECT_NE(db.LoadTALVOModel("Pumps", "A", "Models", 0, false), nullptr);
    FittedModel(db, "Pumps", "A")->Save(0);
    EXPECT_EQ(rows(), 1);  // replaced, not doubled
  }
  Exec(db, "UPDATE Models SET Model = char(10) || 'Pumps' || char(9);");
  // Cancel finds the row even though the stored name carries a leading newline and a trailing tab.
  db.CancelSubmodel(*FittedModel(db, "Pumps", "A"), "Models");
  EXPECT_EQ(rows(), 0);
  FittedModel(db, "Pumps", "B")->Save(0);
  Exec(db, "UPDATE Models SET Model = 'Pumps' || char(13) || char(10);");
  // The delete names "\tPumps" and removes the row stored as "Pumps" plus CRLF.
  db.DeleteModel("\tPumps");
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(p.texts().empty());
}

TEST(ModelStore, AChangedCurrentModelNeedsItsDecisionDataAgain) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  FittedModel(db, "A", "")->Save(0);
  FittedModel(db, "B", "")->Save(0);
  db.GetTALVOModel("A", nullptr, 0);
  db.SetDecisionDataLoaded(1);
  // A load of a missing model leaves the current model, so the flag stays set.
  db.GetTALVOModel("Missing", nullptr, 0);
  EXPECT_EQ(db.DecisionDataLoaded(), 1);  // the current model stayed
  db.GetTALVOModel("B", nullptr, 0);
  EXPECT_EQ(db.GetTALVOModel()->GetModelName(), "B");
  // Switching the current model to B resets the flag.
  EXPECT_EQ(db.DecisionDataLoaded(), 0);
}

TEST(ModelStore, ListingEstimatedSubmodelsReadsTheRecordsOnly) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  FittedModel(db, "M", "Fitted")->Save(0);
  auto empty = FittedModel(db, "M", "Empty");
  // Without a statistical model the submodel is not listed as estimated. The marginal one is left
  // out too, and the table list stays the same, so listing neither runs setup nor rewires tables.
  empty->SetStatModel(nullptr);
  empty->Save(0);
  auto marginal = FittedModel(db, "M", "Marginal");
  marginal->Save(0);
  Exec(db, "UPDATE Models SET ModelType = 'PHM Marginal' WHERE SubModel = 'Marginal';");
  AttachLinkedTable(db);
  Exec(db, "CREATE TABLE C_Events (A LONG);");
  const std::vector<std::string> tables = Tables(db);
  std::vector<std::string> names, descriptions;
  EXPECT_EQ(db.GetSubmodelList("M", names, 1, &descriptions), 1);
  EXPECT_EQ(names, std::vector<std::string>{"Fitted"});
  // The stored single space comes back trimmed to an empty string.
  EXPECT_EQ(descriptions, std::vector<std::string>{""});  // texts are read trimmed
  EXPECT_EQ(Tables(db), tables);
}

TEST(ModelStore, AMissingModelTableIsNamed) {
  Prompts p;
  StoreDataBase db(NewTemplateCopy());
  EXPECT_EQ(db.LoadTALVOModel("M", nullptr, "DecModels", 0, false), nullptr);
  EXPECT_FALSE(db.SaveTALVOModel(*FittedModel(db, "M", ""), "DecModels", 0));
  const std::string text = "The \"" + db.GetDBPath() +
                           "\" does not include/attach DecModels table.\nTo work with this database you have to "
                           "include DecModels table.\nYou may edit and run SetupScript to attach the DecModels table.";
  // The load and the save each report the same message naming the database path and the missing
  // table.
  EXPECT_EQ(p.texts(), (std::vector<std::string>{text, text}));
}

}  // namespace
