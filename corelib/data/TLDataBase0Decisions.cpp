// The decision database: decision models stored in DecModels with the
// event descriptions and covariates-on-event definitions they were built
// with, the units' models (UnitToModel), and the loading of a stored
// decision model with its working tables.
#include "TLDataBase0.h"

#include <algorithm>
#include <initializer_list>

#include "common/ExceptionReport.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// Decision-side tables, keyed by ModelName: they keep each model's copies of EventsDescription,
// CovariatesOnEvent, EventToModel and VarToModel, and UnitToModel links UnitName to ModelName.
constexpr const char* kDecModels = "DecModels";
constexpr const char* kDecEventsDescription = "DecEventsDescription";
constexpr const char* kDecCovariatesOnEvent = "DecCovariatesOnEvent";
constexpr const char* kUnitToModel = "UnitToModel";
constexpr const char* kDecEventToModel = "DecEventToModel";
constexpr const char* kDecVarToModel = "DecVarToModel";

std::string Table(const char* name) { return dao::BracketName(name); }

// AutoNumber fields are left out of every copied column list below.
bool IsAutoNumber(const dao::FieldInfo& field) { return (field.attributes & dao::dbAutoIncrField) != 0; }

// True when name matches any listed name under dao::SameName's comparison.
bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return dao::SameName(name, n); });
}

}  // namespace

// A code value outside the enum falls through to the text after the switch.
std::string TLDataBase0::DecisionDBErrorMessage(DecisionDBErrorCode code) {
  switch (code) {
    case DDB_DONE: return "Done.";
    case DDB_NO_DECISION_MODEL: return "The model has no decision model.";
    case DDB_NO_DECMODELS:
      return "The decision model could not be stored in table DecModels, or the table is missing.";
    case DDB_NO_DECEVENTSDESCRIPTION: return "Table DecEventsDescription is missing.";
    case DDB_MODEL_NOT_FOUND: return "The model was not found in the decision database.";
    case DDB_DATABASE_ERROR: return "The decision database could not be updated or read.";
    case DDB_LOAD_DECLINED: return "The model was not loaded: the database was kept as it was.";
  }
  return "Unknown result of the decision database.";
}

// Runs all statements inside one TableBuildTransaction, and Commit is reached only when none of
// them threw. running keeps a pointer to the statement that failed so the message can show it; it
// is null if the failure came before any statement ran.
bool TLDataBase0::ExecuteTogether(const std::vector<std::string>& statements) {
  const std::string* running = nullptr;
  try {
    TableBuildTransaction transaction(m_daoDB);
    for (const std::string& sql : statements) {
      running = &sql;
      ExecuteSQLSimple(sql, true);
    }
    transaction.Commit();
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Can't execute SQL command:\r\n%s\r\nBecause:\r\n%s",
                                   running ? running->c_str() : "", ErrorText(e, 512).c_str()));
    return false;
  }
  return true;
}

// Each stage below (model, event descriptions, covariates, unit links) runs in its own
// ExecuteTogether call. A later failure therefore leaves the earlier stages stored, and the stage
// that failed decides the returned code.
TLDataBase0::DecisionDBErrorCode TLDataBase0::SaveDecisionData(int assignUnits, ModelDocument* model) {
  if (!model) model = m_pTALVOModel;
  if (!model || !model->HasDecisionModel()) return DDB_NO_DECISION_MODEL;
  if (!SaveTALVOModel(*model, kDecModels, 1)) return DDB_NO_DECMODELS;

  // The quoted model name is spliced into every statement below as a constant, both as a filter
  // and as the ModelName column value.
  const std::string name = dao::QuoteValue(model->GetModelName());
  // Replaces this model's event descriptions: its old rows are deleted and the current
  // EventsDescription rows are copied with the name as ModelName.
  if (!ExecuteTogether({"DELETE FROM " + Table(kDecEventsDescription) + " WHERE ModelName = " + name,
                        "INSERT INTO " + Table(kDecEventsDescription) + " SELECT EventName,Precedence, " + name +
                            " as ModelName FROM EventsDescription"}))
    return DDB_DATABASE_ERROR;

  if (model->GetModelType() > kSimpleWeibull) {
    // The model's columns are checked before its old rows go, so a missing
    // column loses none of them.
    const std::vector<std::string> covariates = model->GetCovariateNames();
    // The SELECT list takes source fields that match one of the model's covariate names or are
    // Event, StartingDate or EndingDate. Each entry ends with a comma, so the ModelName constant
    // appended later completes the list.
    std::string insert = "INSERT INTO " + Table(kDecCovariatesOnEvent) + " SELECT ";
    std::vector<std::string> columns;
    try {
      auto source = m_daoDB.OpenRecordset("Select * FROM CovariatesOnEvent", dao::dbOpenSnapshot);
      for (int i = 0; i < source->GetFieldCount(); ++i) {
        const dao::FieldInfo field = source->GetFieldInfo(i);
        if (IsAutoNumber(field)) continue;
        const bool covariate = std::any_of(covariates.begin(), covariates.end(),
                                           [&](const std::string& c) { return dao::SameName(c, field.name); });
        if (covariate || IsOneOf(field.name, {"Event", "StartingDate", "EndingDate"}))
          insert += dao::BracketName(field.name) + ",";
      }
      // Collects the target's data columns, leaving out the key and date columns, so covariates
      // the target lacks can be found before anything is deleted.
      auto target = m_daoDB.OpenRecordset("Select * FROM " + Table(kDecCovariatesOnEvent), dao::dbOpenSnapshot);
      for (int i = 0; i < target->GetFieldCount(); ++i) {
        const dao::FieldInfo field = target->GetFieldInfo(i);
        if (!IsAutoNumber(field) && !IsOneOf(field.name, {"ModelName", "Event", "StartingDate", "EndingDate"}))
          columns.push_back(field.name);
      }
    } catch (const std::exception& e) {
      ReportError(e);
      return DDB_DATABASE_ERROR;
    }
    std::string missing;
    // Example: with covariates {Age, Load} and target columns {Age}, missing becomes "Load\n", the
    // user is told to add Load, and the old rows stay.
    for (const std::string& c : covariates)
      if (std::none_of(columns.begin(), columns.end(), [&](const std::string& n) { return dao::SameName(n, c); }))
        missing += c + "\n";
    if (!missing.empty()) {
      sys::MessageBox(sys::strprintf("The following field(s) not found in the %s table:\n", kDecCovariatesOnEvent) +
                          missing +
                          sys::strprintf("Please create field(s) listed above in %s table.", kDecCovariatesOnEvent),
                      sys::MB_OK);
      return DDB_DATABASE_ERROR;
    }
    insert += name + " as ModelName FROM CovariatesOnEvent";
    if (!ExecuteTogether({"DELETE FROM " + Table(kDecCovariatesOnEvent) + " WHERE ModelName = " + name, insert}))
      return DDB_DATABASE_ERROR;
  }

  if (!assignUnits) return DDB_DONE;
  // Assignments of this model to units of other databases stay.
  std::vector<std::string> statements = {"DELETE FROM " + Table(kUnitToModel) + " WHERE ModelName=" + name +
                                         " AND UnitName IN (SELECT DISTINCT Ident FROM Events)"};
  // For kPHMMarginal, units come from IdentToModel, and the model's event and variable mappings
  // are copied too. For other types, every distinct Ident in Events is linked to the model.
  if (model->GetModelType() == kPHMMarginal) {
    statements.push_back("INSERT INTO " + Table(kUnitToModel) + " SELECT DISTINCT IdentName as UnitName, " + name +
                         " as ModelName FROM IdentToModel WHERE ModelName=" + name);
    statements.push_back("DELETE FROM " + Table(kDecEventToModel) + " WHERE ModelName=" + name);
    statements.push_back("INSERT INTO " + Table(kDecEventToModel) + " SELECT * FROM EventToModel WHERE ModelName=" +
                         name);
    statements.push_back("DELETE FROM " + Table(kDecVarToModel) + " WHERE ModelName=" + name);
    statements.push_back("INSERT INTO " + Table(kDecVarToModel) + " SELECT * FROM VarToModel WHERE ModelName=" + name);
  } else {
    statements.push_back("INSERT INTO " + Table(kUnitToModel) + " SELECT DISTINCT Ident as UnitName, " + name +
                         " as ModelName FROM Events");
  }
  // All unit-link statements commit together or not at all.
  return ExecuteTogether(statements) ? DDB_DONE : DDB_DATABASE_ERROR;
}

TLDataBase0::DecisionDBErrorCode TLDataBase0::LoadDecisionData(const std::string& modelName) {
  // Returns at once when the requested model is already current and its decision tables are
  // loaded; m_DecisionDataLoaded is set only after a full successful load.
  if (m_pTALVOModel && m_pTALVOModel->GetModelName() == modelName && m_DecisionDataLoaded) return DDB_DONE;
  if (!ExistsTable(kDecModels)) return DDB_NO_DECMODELS;
  if (!ExistsTable(kDecEventsDescription)) return DDB_NO_DECEVENTSDESCRIPTION;
  bool declined = false;
  std::unique_ptr<ModelDocument> loaded =
      LoadTALVOModel(modelName.c_str(), nullptr, kDecModels, 1, false, [&](const ModelDocument& model) {
        declined = !ConfirmDecisionLoad(model);
        return !declined;
      });
  if (declined) return DDB_LOAD_DECLINED;
  if (!loaded) return DDB_MODEL_NOT_FOUND;
  // The model becomes current before the decision-model check, so a model without one is still
  // current when DDB_NO_DECISION_MODEL is returned.
  SetCurrentModel(std::move(loaded));
  ModelDocument& model = *m_pTALVOModel;
  if (!model.HasDecisionModel()) return DDB_NO_DECISION_MODEL;

  // The working tables change together: a failure leaves the ones before.
  const std::string name = dao::QuoteValue(model.GetModelName());
  try {
    TableBuildTransaction transaction(m_daoDB);
    // The working name may exist as a table or as a query (CovariatesOnEvent becomes a query
    // below), so whichever is there is removed.
    const auto drop = [this](const char* table) {
      if (ExistsTable(table)) m_daoDB.DeleteTableDef(table);
      if (ExistsQuery(table)) m_daoDB.DeleteQueryDef(table);
    };
    drop("EventsDescription");
    ExecuteSQLSimple("CREATE TABLE EventsDescription (EventName   CHAR(20), Precedence\t\t\t INT\t\t)", true);
    ExecuteSQLSimple("INSERT INTO EventsDescription SELECT EventName, Precedence FROM " + Table(kDecEventsDescription) +
                         " WHERE ModelName = " + name,
                     true);
    if (model.GetModelType() > kSimpleWeibull) {
      drop("CovariatesOnEvent");
      dao::QueryDef query(m_daoDB);
      // CovariatesOnEvent becomes a saved query over this model's rows of DecCovariatesOnEvent
      // instead of a copied table.
      query.Create("CovariatesOnEvent", "Select * FROM " + Table(kDecCovariatesOnEvent) + " WHERE ModelName = " + name);
      query.Append();
    }
    transaction.Commit();
  } catch (const std::exception& e) {
    ReportError(e);
    return DDB_DATABASE_ERROR;
  }
  // Every later recordset sees the new working tables.
  try {
    // Closing and reopening happens after the commit. If it fails, the error code is returned and
    // m_DecisionDataLoaded stays unchanged.
    m_daoDB.Close();
    Reopen();
  } catch (const std::exception& e) {
    ReportError(e);
    return DDB_DATABASE_ERROR;
  }
  m_DecisionDataLoaded = 1;
  return DDB_DONE;
}

// Returns true to let the load go on. During a report, a model declined earlier is refused again
// without asking. Outside a report the optional is empty, so nothing is recorded.
bool TLDataBase0::ConfirmDecisionLoad(const ModelDocument& model) {
  const std::string name = model.GetModelName();
  if (m_declinedLoads && m_declinedLoads->contains(name)) return false;
  // Only the database's own tables hold rows: a link goes with any load.
  const auto own = [this](const char* table) {
    try {
      return (m_daoDB.GetTableDefInfo(table).attributes & dao::dbAttachedTable) == 0;
    } catch (const std::exception&) {
      return false;
    }
  };
  long covariateRows = 0;
  // Rows are counted only for model types whose load replaces CovariatesOnEvent. A count that
  // fails gives -1, which still warns, but as "its rows" with no number.
  if (model.GetModelType() > kSimpleWeibull && own("CovariatesOnEvent")) {
    try {
      covariateRows = m_daoDB.OpenRecordset("SELECT COUNT(*) FROM CovariatesOnEvent", dao::dbOpenSnapshot)
                          ->GetFieldValue(0)
                          .AsLong();
    } catch (const std::exception&) {
      covariateRows = -1;  // rows that cannot be counted may be there
    }
  }
  std::string deleted;
  // The names of the own input tables are joined with ", ", so two own tables read "X, Y" in the
  // warning.
  for (const char* table : kAllModelInputTables)
    if (own(table)) deleted += (deleted.empty() ? "" : ", ") + std::string(table);
  // The user is asked only when covariate rows or own input tables would be lost; an own
  // EventsDescription alone does not prompt, it only adds a line to the warning.
  if (covariateRows == 0 && deleted.empty()) return true;

  std::string text = "This database holds modelling tables, which loading the decision model " + name +
                     " would change:\n";
  if (covariateRows != 0)
    text += std::string("- the table CovariatesOnEvent would become a query of the model's rows of ") +
            kDecCovariatesOnEvent + ": " +
            (covariateRows > 0 ? sys::strprintf("its %ld row%s", covariateRows, covariateRows == 1 ? "" : "s")
                               : std::string("its rows")) +
            " would be lost;\n";
  if (!deleted.empty()) text += "- the tables " + deleted + " would be deleted;\n";
  if (own("EventsDescription"))
    text += std::string("- the table EventsDescription would be made again from the model's rows of ") +
            kDecEventsDescription + ";\n";
  text +=
      "and the model's set-up script would run.\n\nThe decision program works on a decision database of its own. "
      "Load the model and change this database?\nNo leaves the database as it is, and the model is not loaded.";
  // No is the default button; a No is remembered for the rest of the current report.
  if (sys::MessageBox(text, sys::MB_YESNO | sys::MB_ICONWARNING | sys::MB_DEFBUTTON2) == sys::IDYES) return true;
  if (m_declinedLoads) m_declinedLoads->insert(name);
  return false;
}

// Looks up the unit's model in UnitToModel, limited to modelName when one is given, otherwise
// taking the first row returned. It then does a full decision load, or loads only the stored model
// when scriptOnly is set.
TLDataBase0::DecisionDBErrorCode TLDataBase0::LoadDecisionDataForUnit(const std::string& unit,
                                                                      const std::string& modelName, bool scriptOnly) {
  std::string model = modelName;
  try {
    std::string sql = "SELECT ModelName FROM " + Table(kUnitToModel) + " WHERE UnitName = " + dao::QuoteValue(unit);
    if (!modelName.empty()) sql += " AND ModelName=" + dao::QuoteValue(modelName);
    auto rs = m_daoDB.OpenRecordset(sql, dao::dbOpenSnapshot);
    // No row means the unit has no link, or no link to the named model.
    if (rs->IsEOF()) return DDB_MODEL_NOT_FOUND;
    if (model.empty()) model = rs->GetFieldValue(0).AsString();
  } catch (const std::exception& e) {
    ReportError(e);
    return DDB_DATABASE_ERROR;
  }
  if (!scriptOnly) return LoadDecisionData(model);
  // This path leaves the working tables and m_DecisionDataLoaded untouched and reports DDB_DONE
  // without checking the load's result.
  LoadTALVOModel(model.c_str(), nullptr, kDecModels, 1, true);
  return DDB_DONE;
}

// Creates table name with the fields of sourceQuery's result and copies its rows unless
// structureOnly is set. It returns 1, or 0 after showing the error.
int TLDataBase0::Clone(const std::string& sourceQuery, const std::string& name, bool structureOnly) {
  try {
    TableBuildTransaction transaction(m_daoDB);
    dao::QueryDef query(m_daoDB);
    query.Create("", sourceQuery);
    dao::TableDef table(m_daoDB);
    table.Create(name);
    for (const dao::FieldInfo& field : query.DescribeFields())
      table.CreateField(field.name, field.type, field.type == dao::dbText ? field.size : 0);
    table.Append();
    if (!structureOnly) ExecuteSQLSimple("INSERT INTO " + dao::BracketName(name) + " " + sourceQuery, true);
    transaction.Commit();
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Can't create table %s\n\n", name.c_str()) + ErrorText(e, 255),
                    sys::MB_OK | sys::MB_ICONSTOP);
    return 0;
  }
  return 1;
}
