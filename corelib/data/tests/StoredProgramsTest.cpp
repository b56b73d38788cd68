/*
 * Checks the stored programs of TLDataBase0. Each program is a row of TableComputations with a
 * Name, a Type text and a Value that holds a serialized string object. RowsOf reads those rows
 * directly, so saving, loading and deleting are checked against the table itself. Prompts collects
 * every message text shown, and FirstViewSpy records what the first view is told. Running a
 * program by name goes through LoadExecuteProgram, which runs kind UNKN as plain SQL and every
 * other kind as the command language. Model scripts are copied between a model table and
 * TableComputations.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "common/CStrObject.h"
#include "common/ObjectInField.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Dao.h"

namespace {

using data_testing::Exec;
using data_testing::FirstViewSpy;
using data_testing::NewTemplateCopy;
using data_testing::Prompts;
using data_testing::TestDataBase;

// One TableComputations row as RowsOf reads it: the raw Type text and the program text.
struct StoredRow {
  std::string type;
  std::optional<std::string> text;  // nullopt: no string object
};

// The rows of TableComputations named `name`.
std::vector<StoredRow> RowsOf(TLDataBase0& db, const std::string& name) {
  std::vector<StoredRow> rows;
  // The name is quoted with dao::QuoteValue, so names that hold quotes or brackets still match
  // exactly.
  auto rs = db.GetDaoDatabase()->OpenRecordset("SELECT * FROM TableComputations WHERE Name = " +
                                               dao::QuoteValue(name));
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const std::unique_ptr<serial::Object> object = LoadObjectFromField(*rs, "Value");
    StoredRow row{rs->GetFieldValue("Type").AsString(), std::nullopt};
    // A Value that loads no object, or loads an object that is not a CStrObject, leaves text as
    // nullopt.
    if (object && object->IsKindOf(RUNTIME_CLASS(CStrObject))) row.text = static_cast<CStrObject&>(*object).GetString();
    rows.push_back(row);
  }
  return rows;
}

TEST(StoredPrograms, SaveLoadAndDeleteByExactName) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  FirstViewSpy view;
  // The apostrophe, double quotes and brackets check that every call quotes the name and matches
  // it exactly.
  const std::string name = "Tom's \"best\" [query]";
  db.SaveProgram(name, "SELECT 1", SQL, 0);
  // Saving under an existing name replaces that row instead of adding one. Saving "Tom" adds a row
  // of its own and leaves this one alone.
  db.SaveProgram(name, "SELECT 2", TALVO, 0);
  db.SaveProgram("Tom", "other", SQL, 0);
  ASSERT_EQ(RowsOf(db, name).size(), 1u);
  EXPECT_EQ(RowsOf(db, name)[0].type, "TALVO");

  std::string text;
  TalvoProgtype kind = UNKN;
  EXPECT_EQ(db.LoadProgram(name, text, &kind), 1);
  EXPECT_EQ(text, "SELECT 2");
  EXPECT_EQ(kind, TALVO);

  // A kind outside the table keeps the stored type text.
  db.SaveProgram(name, "SELECT 3", static_cast<TalvoProgtype>(9), 0);
  EXPECT_EQ(RowsOf(db, name)[0].type, "TALVO");
  EXPECT_EQ(RowsOf(db, name)[0].text, "SELECT 3");

  // With a last argument of 0 the view is not told to reread its programs; the call with 1 on
  // "Tom" is told once.
  EXPECT_EQ(db.DeleteProgram(name, 0), 1);
  EXPECT_EQ(view.Programs(), 0);
  EXPECT_TRUE(RowsOf(db, name).empty());
  // Deleting a name that no longer exists returns 0 without a message.
  EXPECT_EQ(db.DeleteProgram(name, 1), 0);
  EXPECT_EQ(db.DeleteProgram("Tom", 1), 1);
  EXPECT_EQ(view.Programs(), 1);
  EXPECT_TRUE(p.texts().empty());
}

TEST(StoredPrograms, LoadingAMissingProgramCreatesIt) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  // A standard script gets its own kind, whatever the caller's variable holds.
  std::string text = "kept";
  // A miss returns 0, clears the caller's text and stores what the text held. The name is matched
  // without regard to case and stored as OutputVarScript with kind XOUTP.
  EXPECT_EQ(db.LoadProgram("outputvarscript", text), 0);
  EXPECT_EQ(text, "");
  ASSERT_EQ(RowsOf(db, "OutputVarScript").size(), 1u);
  EXPECT_EQ(RowsOf(db, "OutputVarScript")[0].type, "XOUTP");
  EXPECT_EQ(RowsOf(db, "OutputVarScript")[0].text, "kept");

  // Any other name gets the kind the caller's variable holds on entry.
  TalvoProgtype kind = SQL;
  text = "SELECT * FROM Events";
  // The first load creates the row with kind SQL; the second finds it, returns 1 and gives back
  // the stored text.
  EXPECT_EQ(db.LoadProgram("X", text, &kind), 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(kind, SQL);
  ASSERT_EQ(RowsOf(db, "X").size(), 1u);
  EXPECT_EQ(RowsOf(db, "X")[0].type, "SQL");
  EXPECT_EQ(RowsOf(db, "X")[0].text, "SELECT * FROM Events");
  EXPECT_EQ(db.LoadProgram("X", text, &kind), 1);
  EXPECT_EQ(text, "SELECT * FROM Events");

  // SetupScript is created as ATT even though the caller passed TALVO, and ATT is written back to
  // the variable.
  TalvoProgtype setup = TALVO;
  EXPECT_EQ(db.LoadProgram("SetupScript", text, &setup), 0);
  EXPECT_EQ(setup, ATT);
  EXPECT_TRUE(p.texts().empty());
}

// A current model that counts its saves.
class SaveCountingModel : public TALVOModelFromDao {
 public:
  using TALVOModelFromDao::Save;
  // Records the default flag of each save instead of writing the model.
  void Save(int makeDefault) override { flags.push_back(makeDefault); }
  std::vector<int> flags;
};

TEST(StoredPrograms, SavingAModelScriptSavesTheCurrentModelAgain) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  // With no current model set, a resave request only stores the row.
  db.SaveProgram("Orphan", "x", XINP, 1);  // no current model: nothing more
  SaveCountingModel model;
  // The default of 1 is what each counted save must carry, since the model is saved with its own
  // flag.
  model.SetDefault(1);
  db.SetModel(&model);
  // Only XINP, XOUTP and ATT with a resave request of 1 save the model, once each. A request of 0,
  // or any other kind, saves it never.
  const struct {
    TalvoProgtype kind;
    int resave;
    std::size_t saves;
  } cases[] = {{XINP, 1, 1}, {XOUTP, 1, 1}, {ATT, 1, 1}, {XOUTP, 0, 0}, {TALVO, 1, 0},
               {SQL, 1, 0},  {UNKN, 1, 0},  {ATTD, 1, 0}};
  for (const auto& c : cases) {
    model.flags.clear();
    db.SaveProgram("Script", "text", c.kind, c.resave);
    // The model is saved with its own default flag, after the program row.
    EXPECT_EQ(model.flags, std::vector<int>(c.saves, 1)) << c.kind << " " << c.resave;
    EXPECT_EQ(RowsOf(db, "Script").size(), 1u);
  }
  EXPECT_TRUE(p.texts().empty());
  // Clears the model pointer before the local model ends, since db outlives it.
  db.SetModel(nullptr);
}

// Case matters, so "sql" and "Other" read as UNKN. The spaced " ATT " still reads as ATT.
TEST(StoredPrograms, TypeTextsAreComparedExactlyAndOtherObjectsHoldNoText) {
  TestDataBase db(NewTemplateCopy());
  const struct {
    const char* type;
    TalvoProgtype kind;
  } cases[] = {{"SQL", SQL},    {"TALVO", TALVO}, {"XINP", XINP}, {"XOUTP", XOUTP}, {"ATT", ATT},
               {"ATTD", ATTD},  {"sql", UNKN},    {"UNKN", UNKN}, {" ATT ", ATT},   {"Other", UNKN}};
  for (const auto& c : cases) {
    // Each pass first stores P as SQL so the row exists, then overwrites its Type text directly.
    db.SaveProgram("P", "text", SQL, 0);
    Exec(db, "UPDATE TableComputations SET Type = " + dao::QuoteValue(c.type) + " WHERE Name = 'P'");
    std::string text;
    TalvoProgtype kind = TALVO;
    EXPECT_EQ(db.LoadProgram("P", text, &kind), 1);
    EXPECT_EQ(kind, c.kind) << c.type;
  }
  // A value without a string object reads as empty text.
  Exec(db, "UPDATE TableComputations SET Value = x'00' WHERE Name = 'P'");
  // A Value that holds no string object loads as found, with empty text.
  std::string text = "before";
  EXPECT_EQ(db.LoadProgram("P", text), 1);
  EXPECT_EQ(text, "");
}

TEST(StoredPrograms, DatabaseFailuresAreShownWithTheProgramName) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  // Without TableComputations every operation fails. Each message is the program name after
  // Saving, Loading or Deleting, followed by the database error.
  Exec(db, "DROP TABLE TableComputations;");
  const std::string error = dao::ErrorText(dao::kErrTableNotFound, "TableComputations");
  db.SaveProgram("P", "text", SQL, 0);
  std::string text = "entry";
  EXPECT_EQ(db.LoadProgram("P", text), 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(db.DeleteProgram("P", 1), 0);
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Saving P:\n" + error, "Loading P:\n" + error,
                                                 "Deleting P:\n" + error}));
}

TEST(StoredPrograms, KindUnknownRunsAsSQL) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  FirstViewSpy view;
  db.SaveProgram("Make", "CREATE TABLE Made (A LONG)", UNKN, 0);
  // Lowercase "sql" reads back as UNKN, which runs the text as plain SQL.
  Exec(db, "UPDATE TableComputations SET Type = 'sql' WHERE Name = 'Make'");
  std::string result;
  int position = 7;
  EXPECT_EQ(db.LoadExecuteProgram("Make", result, &position), 1);
  EXPECT_EQ(result, "Done.");
  EXPECT_EQ(view.StatusText(), "Done.");
  EXPECT_TRUE(db.ExistsTable("Made"));
  EXPECT_EQ(position, 7);
  EXPECT_EQ(db.GetLastProgType(), UNKN);
  // The CREATE TABLE tells the view once, and the finished run tells it again.
  EXPECT_EQ(view.Tables(), 2);  // by the statement and by the run
  EXPECT_TRUE(p.texts().empty());

  // The same statement again fails: the SQL message, then "Error".
  EXPECT_EQ(db.LoadExecuteProgram("Make", result), 0);
  EXPECT_EQ(result, "Error");
  EXPECT_EQ(view.StatusText(), "Error");
  ASSERT_EQ(p.texts().size(), 1u);
  EXPECT_EQ(p.texts()[0].rfind("Can't execute SQL command\r\nCREATE TABLE Made (A LONG)\r\n", 0), 0u);
}

TEST(StoredPrograms, EveryOtherKindGoesToTheCommandLanguage) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  FirstViewSpy view;
  db.SaveProgram("Make", "CREATE TABLE Made (A LONG)", SQL, 0);
  std::string result;
  int position = 0;
  // SQL is no command-language program: "CREATE" reads as an output table
  // that "=" should follow.
  EXPECT_EQ(db.LoadExecuteProgram("Make", result, &position), 0);
  EXPECT_FALSE(db.ExistsTable("Made"));
  EXPECT_EQ(result, "Syntax error.");
  // "CREATE " is 7 characters long, so the error points at position 7, where TABLE stands instead
  // of "=".
  EXPECT_EQ(position, 7);
  EXPECT_EQ(view.StatusText(), "Syntax error.");
  EXPECT_TRUE(p.texts().empty());
  EXPECT_EQ(db.GetLastProgType(), UNKN);
}

TEST(StoredPrograms, ACommandLanguageRunThatFailsInTheDatabaseIsShownAndChangesNoText) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  FirstViewSpy view;
  SetStatusText("before");
  std::string result = "kept";
  int position = 3;
  // The program parses; its input table does not exist.
  EXPECT_EQ(db.ExecuteProgram("Out = NoSuchTable (X = 1)", 1, result, &position), 0);
  // A database failure is shown as a message that names the table. It leaves the result, the
  // position and the status text as they were, and creates no Out table.
  EXPECT_EQ(result, "kept");
  EXPECT_EQ(position, 3);
  EXPECT_EQ(view.StatusText(), "before");
  ASSERT_EQ(p.texts().size(), 1u);
  EXPECT_NE(p.texts()[0].find("NoSuchTable"), std::string::npos) << p.texts()[0];
  EXPECT_FALSE(db.ExistsTable("Out"));

  // An interpreter error text becomes the result and the status text.
  EXPECT_EQ(db.ExecuteProgram("Out = TableComputations (X = Nope(1))", 1, result, &position), 0);
  // An interpreter error becomes both the result and the status text, and the position moves past
  // the start.
  EXPECT_EQ(result, "Operation 'Nope' not defined");
  EXPECT_EQ(view.StatusText(), result);
  EXPECT_GT(position, 0);
}

TEST(StoredPrograms, AMissingProgramIsReportedInTheResultAndCreated) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  std::string result;
  int position = 0;
  EXPECT_EQ(db.LoadExecuteProgram("ModelDBAttachScript", result, &position), 0);
  EXPECT_EQ(result, "Can't find script ModelDBAttachScript");
  // A missing script gives position -1 and a result that names the script. The new row gets kind
  // ATTD.
  EXPECT_EQ(position, -1);
  ASSERT_EQ(RowsOf(db, "ModelDBAttachScript").size(), 1u);
  EXPECT_EQ(RowsOf(db, "ModelDBAttachScript")[0].type, "ATTD");
  // No program runs, so no attach may act for the model-database script.
  EXPECT_EQ(db.GetLastProgType(), UNKN);
  EXPECT_TRUE(p.texts().empty());
}

// A model table with two models, the second with two submodels, one default.
void FillModels(TLDataBase0& db, const std::string& table) {
  // The Default value of -1 marks Fan B as the default submodel, and Pump has only the submodel
  // "*".
  Exec(db, "CREATE TABLE " + table + " (Model TEXT(50), SubModel TEXT(50), \"Default\" BIT,"
           " SetupScript LONGBINARY BLOB, InputVarScript LONGBINARY BLOB);"
           "INSERT INTO " + table + " (Model, SubModel, \"Default\") VALUES"
           " ('Pump', '*', 0), ('Fan', 'A', 0), ('Fan', 'B', -1);");
  auto rs = db.GetDaoDatabase()->OpenRecordset(table);
  // Scripts are stored in row order: Pump, Fan A, Fan B. Fan A gets "?".
  for (const char* script : {"pump setup", "?", "fan B setup"}) {
    const CStrObject object(script);
    rs->Edit();
    StoreObjectInField(&object, *rs, "SetupScript");
    rs->Update();
    rs->MoveNext();
  }
}

TEST(ModelScripts, GetModelSetupScriptFindsTheRowAndAddsMissingScriptFields) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  FillModels(db, "MyModels");
  // An empty or null submodel finds Pump's only row.
  EXPECT_EQ(db.GetModelSetupScript("Pump", "", "MyModels", 0), "pump setup");
  EXPECT_EQ(db.GetModelSetupScript("Pump", nullptr, "MyModels", 0), "pump setup");
  // Fan A's "?" reads as the comment line of the field name.
  EXPECT_EQ(db.GetModelSetupScript("Fan", "A", "MyModels", 0), "// SetupScript:\r\n");
  // A last argument of 1 with no submodel picks the default row, Fan B. With 0 the first Fan row
  // is used, and its script is the comment line.
  EXPECT_EQ(db.GetModelSetupScript("Fan", nullptr, "MyModels", 1), "fan B setup");
  EXPECT_EQ(db.GetModelSetupScript("Fan", nullptr, "MyModels", 0), "// SetupScript:\r\n");
  // An unknown submodel or model gives nullopt. The apostrophe in "Fan's" is quoted and simply
  // finds nothing.
  EXPECT_EQ(db.GetModelSetupScript("Fan", "C", "MyModels", 0), std::nullopt);
  EXPECT_EQ(db.GetModelSetupScript("Fan's", nullptr, "MyModels", 0), std::nullopt);
  EXPECT_TRUE(p.texts().empty());

  // The missing OutputVarScript field was added and filled.
  auto rs = db.GetDaoDatabase()->OpenRecordset("MyModels");
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const std::unique_ptr<serial::Object> script = LoadObjectFromField(*rs, "OutputVarScript");
    ASSERT_TRUE(script);
    EXPECT_EQ(static_cast<CStrObject&>(*script).GetString(), "// OutputVarScript:\r\n");
  }
  // A missing model table throws instead of showing a message.
  EXPECT_THROW(db.GetModelSetupScript("Pump", nullptr, "NoSuchTable", 0), dao::Exception);
}

TEST(ModelScripts, SetModelSetupScriptWritesEveryRowOfTheModel) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  FillModels(db, "MyModels");
  // Every Fan row gets the new script, whatever its submodel, while Pump keeps its own.
  db.SetModelSetupScript("ATTACH Events", "Fan", "MyModels");
  EXPECT_EQ(db.GetModelSetupScript("Fan", "A", "MyModels", 0), "ATTACH Events");
  EXPECT_EQ(db.GetModelSetupScript("Fan", "B", "MyModels", 0), "ATTACH Events");
  EXPECT_EQ(db.GetModelSetupScript("Pump", "*", "MyModels", 0), "pump setup");
  // The failure message starts with the model name before the database error.
  db.SetModelSetupScript("x", "Fan", "NoSuchTable");
  ASSERT_EQ(p.texts().size(), 1u);
  EXPECT_EQ(p.texts()[0], "Model Fan\r\n" + dao::ErrorText(dao::kErrTableNotFound, "NoSuchTable"));
}

TEST(ModelScripts, GetModelScriptCopiesTheScriptIntoTableComputations) {
  TestDataBase db(NewTemplateCopy());
  FillModels(db, "MyModels");
  auto rs = db.GetDaoDatabase()->OpenRecordset("MyModels");
  // The script of the current row is stored in TableComputations under the field name, with the
  // given kind.
  db.GetModelScript(*rs, "SetupScript", ATT);
  // Copying the same field again from the next row replaces the earlier copy, so only one
  // SetupScript row remains.
  db.GetModelScript(*rs, "InputVarScript", XINP);  // no object: the comment line
  rs->MoveNext();
  db.GetModelScript(*rs, "SetupScript", ATT);  // "?": the comment line
  std::string text;
  TalvoProgtype kind = UNKN;
  EXPECT_EQ(db.LoadProgram("InputVarScript", text, &kind), 1);
  EXPECT_EQ(text, "// InputVarScript:\r\n");
  EXPECT_EQ(kind, XINP);
  EXPECT_EQ(db.LoadProgram("SetupScript", text, &kind), 1);
  EXPECT_EQ(text, "// SetupScript:\r\n");
  EXPECT_EQ(kind, ATT);
  EXPECT_EQ(RowsOf(db, "SetupScript").size(), 1u);
}

}  // namespace
