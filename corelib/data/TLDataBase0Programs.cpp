// The stored programs of TableComputations (Name, Type, Value: the text as
// a CStrObject) and the set-up scripts of the model rows.

#include <memory>
#include <string>

#include "TLDataBase0.h"
#include "common/CStrObject.h"
#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "common/ObjectInField.h"
#include "corelib/data/CorelibConstants.h"
#include "corelib/data/DataLayerUi.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/data/TableBuildTransaction.h"
#include "corelib/data/TalvoLanguage.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// Keeps named program texts in the TableComputations table, one row per Name with a Type and the
// text stored as a CStrObject in Value, and runs them. SaveProgram, LoadProgram and DeleteProgram
// find a row by Name through FieldIs. When LoadProgram finds no row, it creates one from the
// caller's text and kind. LoadExecuteProgram loads into m_LastProgType, which holds the program's
// kind only while ExecuteProgram runs it. The model-table functions read and write the script
// columns of the model rows, where an empty or "?" script reads as a comment line.
constexpr const char* kProgramTable = "TableComputations";

// The condition that finds the rows whose `field` is `value`.
std::string FieldIs(const char* field, const std::string& value) {
  // Callers pass this to FindFirst, so only the first matching row is used and a duplicate Name
  // leaves later rows unread.
  return dao::BracketName(field) + " = " + dao::QuoteValue(value);
}

// The text of a stored object; none for no object or one of another class.
const std::string* TextOf(const serial::Object* object) {
  // The returned pointer points into `object` and is valid only while it lives; every caller
  // copies the text before its unique_ptr is destroyed.
  if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CStrObject))) return nullptr;
  return &static_cast<const CStrObject*>(object)->GetString();
}

// A model script of the row under `rs`: its text, or the comment line when
// it has none or holds "?".
std::string ModelScriptText(dao::Recordset& rs, const std::string& name) {
  const std::unique_ptr<serial::Object> object = LoadObjectFromField(rs, name);
  const std::string* text = TextOf(object.get());
  // Example: a name "Setup" with no stored text yields "// Setup:\r\n", so a missing script reads
  // as a comment, not as an empty text.
  if (text == nullptr || *text == "?") return "// " + name + ":\r\n";
  return *text;
}

// What the command-language interpreter answers after a run.
struct InterpreterRun {
  bool parsed = false;
  bool completed = false;
  std::string errorText;
  int errorPosition = 0;
};

// Parses and runs `text` on `db` with a new interpreter; a text thrown by
// the interpreter reaches the caller.
InterpreterRun RunCommandLanguage(TLDataBase0& db, const std::string& text) {
  TalvoLanguage language;
  language.SetDatabase(&db);
  InterpreterRun run;
  // Result is read even when Parse fails; ExecuteProgram then uses only the error text and
  // position.
  run.parsed = language.Parse(text) != 0;
  run.completed = language.Result() != 0;
  run.errorText = language.ErrorText();
  run.errorPosition = language.Position();
  return run;
}

}  // namespace

void TLDataBase0::SaveProgram(const std::string& name, const std::string& text, TalvoProgtype kind, int resave) {
  try {
    const std::unique_ptr<dao::Recordset> rs = m_daoDB.OpenRecordset(kProgramTable, dao::dbOpenDynaset);
    // An existing row is edited in place and keeps its Name; only a new row gets one, so this
    // method never adds a second row for a Name.
    if (rs->FindFirst(FieldIs("Name", name))) {
      rs->Edit();
    } else {
      rs->AddNew();
      DBField(rs.get(), "Name") = name;
    }
    // A kind with no text leaves Type unwritten.
    if (const char* type = ProgtypeText(kind)) DBField(rs.get(), "Type") = type;
    const CStrObject program(text);
    StoreObjectInField(&program, *rs, "Value");
    rs->Update();
    // The model row keeps its own copies of the model's scripts.
    const bool modelScript = kind == XINP || kind == XOUTP || kind == ATT;
    // With resave 0 the model is not saved, even for these kinds; LoadProgram and GetModelScript
    // pass 0.
    if (resave && modelScript && m_pTALVOModel != nullptr) m_pTALVOModel->Save();
  } catch (const std::string& thrown) {
    sys::MessageBox(thrown);
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Saving %s:\n%s", name.c_str(), ErrorText(e, 512).c_str()));
  }
}

int TLDataBase0::LoadProgram(const std::string& name, std::string& text, TalvoProgtype* kind) {
  try {
    {
      const std::unique_ptr<dao::Recordset> rs = m_daoDB.OpenRecordset(kProgramTable, dao::dbOpenDynaset);
      if (rs->FindFirst(FieldIs("Name", name))) {
        const std::unique_ptr<serial::Object> object = LoadObjectFromField(*rs, "Value");
        const std::string* stored = TextOf(object.get());
        text = stored != nullptr ? *stored : std::string();
        if (kind != nullptr) *kind = ProgtypeFromText(static_cast<std::string>(DBField(rs.get(), "Type")));
        return 1;
      }
    }
    // No row: one is created with the caller's `text`. Its kind is StandardScriptKind(name), or
    // the caller's *kind when that gives UNKN; for example, a non-standard name with *kind UNKN is
    // stored as UNKN.
    TalvoProgtype created = StandardScriptKind(name);
    if (created == UNKN && kind != nullptr) created = *kind;
    if (kind != nullptr) *kind = created;
    SaveProgram(name, text, created, 0);
  } catch (const std::string& thrown) {
    sys::MessageBox(thrown);
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Loading %s:\n%s", name.c_str(), ErrorText(e, 512).c_str()));
  }
  // This is reached after creating a row as well as after an error. The caller gets 0 and an empty
  // text; only a later LoadProgram returns 1.
  text.clear();
  return 0;
}

int TLDataBase0::DeleteProgram(const std::string& name, int notify) {
  try {
    const std::unique_ptr<dao::Recordset> rs = m_daoDB.OpenRecordset(kProgramTable, dao::dbOpenDynaset);
    // A missing name returns 0 with no message and no notification.
    if (!rs->FindFirst(FieldIs("Name", name))) return 0;
    rs->Delete();
  } catch (const std::string& thrown) {
    sys::MessageBox(thrown);
    return 0;
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Deleting %s:\n%s", name.c_str(), ErrorText(e, 512).c_str()));
    return 0;
  }
  // The notification is posted after the recordset has gone out of scope, and only when the delete
  // succeeded.
  if (notify) PostToFirstView(UpdateProgramsMessage());
  return 1;
}

int TLDataBase0::LoadExecuteProgram(const std::string& name, std::string& result, int* errorPos) {
  std::string text;
  // m_LastProgType goes in as the kind to use if the program has to be created, and comes back as
  // the stored kind.
  if (!LoadProgram(name, text, &m_LastProgType)) {
    // No program runs: a kind left here would make CheckDBFile act for it.
    m_LastProgType = UNKN;
    result = sys::strprintf("Can't find script %s", name.c_str());
    if (errorPos != nullptr) *errorPos = -1;
    return 0;
  }
  // The kind chooses the runner: UNKN runs the text as SQL, and any other kind runs as command
  // language.
  const int ran = ExecuteProgram(text, m_LastProgType != UNKN, result, errorPos);
  m_LastProgType = UNKN;
  return ran;
}

int TLDataBase0::ExecuteProgram(const std::string& text, int language, std::string& result, int* errorPos) {
  if (!language) {
    const int ran = ExecuteSQL(text);
    // Tables are announced as changed even when the SQL failed.
    PostToFirstView(UpdateTablesMessage());
    result = ran ? "Done." : "Error";
    SetStatusText(result);
    if (!ran) GetDataLayerUi().Beep();
    return ran;
  }
  try {
    const InterpreterRun run = RunCommandLanguage(*this, text);
    const bool succeeded = run.parsed && run.completed;
    // Only a parse failure sets *errorPos. A run that parses but does not complete reports "Error"
    // and leaves the position untouched.
    if (!run.parsed) {
      result = run.errorText.empty() ? "Syntax error" : run.errorText;
      if (errorPos != nullptr) *errorPos = run.errorPosition;
    } else {
      result = run.completed ? "Done." : "Error";
    }
    SetStatusText(result);
    if (!succeeded) GetDataLayerUi().Beep();
    return succeeded ? 1 : 0;
  } catch (const std::string& thrown) {
    sys::MessageBox(thrown);
    SetStatusText("Error.");
  } catch (const std::exception& e) {
    ReportError(e);
  }
  GetDataLayerUi().Beep();
  return 0;
}

void TLDataBase0::GetModelScript(dao::Recordset& rs, const std::string& name, TalvoProgtype kind) {
  SaveProgram(name, ModelScriptText(rs, name), kind, 0);
}

std::string TLDataBase0::ReadModelScript(dao::Recordset& rs, const std::string& name) {
  return ModelScriptText(rs, name);
}

std::optional<std::string> TLDataBase0::GetModelSetupScript(const char* model, const char* submodel,
                                                            const std::string& table, int defaultRow) {
  {
    // The three script columns are checked on a table definition that closes at the end of this
    // block, before the recordset opens. Errors here are outside the try and reach the caller.
    dao::TableDef definition(m_daoDB);
    definition.Open(table);
    for (const char* script : {kSetupScriptName, kInputVarScriptName, kOutputVarScriptName})
      CheckFieldExist(definition, script, dao::dbLongBinary, false);
  }
  try {
    std::string criteria;
    const auto add = [&criteria](const std::string& condition) {
      criteria += (criteria.empty() ? "" : " AND ") + condition;
    };
    // Example: model "A" with submodel "" gives FieldIs("Model","A") + " AND " +
    // FieldIs("SubModel","*"). A null submodel with defaultRow instead adds a nonzero-Default
    // condition.
    if (model != nullptr) add(FieldIs("Model", model));
    if (submodel != nullptr)
      add(FieldIs("SubModel", *submodel == '\0' ? "*" : submodel));
    else if (defaultRow)
      add(dao::BracketName("Default") + " <> 0");
    const std::unique_ptr<dao::Recordset> rs = m_daoDB.OpenRecordset(table, dao::dbOpenDynaset);
    // With no condition at all, the first row of the table is taken, if there is one.
    const bool found = criteria.empty() ? !rs->IsEOF() : rs->FindFirst(criteria);
    if (!found) return std::nullopt;
    return ModelScriptText(*rs, kSetupScriptName);
  } catch (const std::string& thrown) {
    sys::MessageBox(thrown);
  } catch (const std::exception& e) {
    // Without a model, the error is not shown.
    if (model != nullptr) {
      const std::string error = ErrorText(e, 256);
      sys::MessageBox(submodel != nullptr
                          ? sys::strprintf("Model %s, Submodel %s\r\n%s", model, submodel, error.c_str())
                          : sys::strprintf("Model %s\r\n%s", model, error.c_str()));
    }
  }
  return std::nullopt;
}

bool TLDataBase0::SetModelSetupScript(const std::string& text, const std::string& model, const std::string& table) {
  try {
    // The rows are written together, and a refused commit (another
    // connection reading the file) leaves them as they were.
    TableBuildTransaction transaction(m_daoDB);
    std::unique_ptr<dao::Recordset> rs =
        m_daoDB.OpenRecordset("SELECT * FROM " + dao::BracketName(table) + " WHERE " + FieldIs("Model", model));
    // No row of the model: nothing is written, and the transaction is left without Commit.
    if (rs->IsEOF()) {
      sys::MessageBox(sys::strprintf("Model %s\r\nThe table %s holds no row of this model: its set-up script is not "
                                     "stored.",
                                     model.c_str(), table.c_str()));
      return false;
    }
    const CStrObject script(text);
    // Every row of the model gets the same script text.
    for (; !rs->IsEOF(); rs->MoveNext()) {
      rs->Edit();
      StoreObjectInField(&script, *rs, kSetupScriptName);
      rs->Update();
    }
    rs.reset();
    transaction.Commit();
    return true;
  } catch (const std::string& thrown) {
    sys::MessageBox(thrown);
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Model %s\r\n%s", model.c_str(), ErrorText(e, 256).c_str()));
  }
  return false;
}
