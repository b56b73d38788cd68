// The model store: the rows of Models (modelling database) and DecModels
// (decision database) that hold a model record in ModelData, with the
// model's names, costs, type text, units, date and its three scripts.
// Loading a model also wires the database for it: the previous model's
// linked tables and model input tables go, the model's scripts are copied
// into TableComputations and its set-up script runs.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TLDataBase0.h"
#include "common/CStrObject.h"
#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "common/ObjectInField.h"
#include "corelib/data/CorelibConstants.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/OleDate.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr const char* kModels = "Models";
constexpr const char* kDecModels = "DecModels";
// A model without a submodel is stored under this submodel name.
constexpr const char* kNoSubmodel = "*";
// The attributes of a linked table: attached, through ODBC, exclusive,
// with its password saved.
constexpr long kLinkedTableBits = 0x60030000;

// Tables of the decision database, which a model load never drops.
constexpr std::array<const char*, 9> kDecisionTables = {
    "DecModels",      "DecEventsDescription", "DecCovariatesOnEvent", "Decisions",          "UnitToModel",
    "DecEventToModel", "DecVarToModel",       "CostAnalysis",         "DecIntegratedModels"};

struct TypeText {
  unsigned char type;
  const char* text;
};
constexpr std::array<TypeText, 6> kTypeTexts = {{{kSimpleWeibull, "Simple Weibull"},
                                                 {kPHMComplete, "PHM"},
                                                 {kPHMIncomplete, "PHM Incomplete Data"},
                                                 {kPHMInterpolated, "PHM Interpolated"},
                                                 {kPHMCombined, "PHM Combined"},
                                                 {kPHMMarginal, "PHM Marginal"}}};

// The model type of a ModelType text (compared exactly); none when unknown.
std::optional<unsigned char> TypeOfText(const std::string& text) {
  for (const TypeText& t : kTypeTexts)
    if (text == t.text) return t.type;
  return std::nullopt;
}


// Names are stored without the white space around them (blanks, tabs,
// line breaks), as the lists show them.
std::string TrimName(const std::string& name) {
  constexpr const char* kWhiteSpace = " \t\r\n\v\f";
  const std::size_t first = name.find_first_not_of(kWhiteSpace);
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string SubmodelKey(const std::string& submodel) {
  const std::string name = TrimName(submodel);
  return name.empty() ? kNoSubmodel : name;
}

// The condition that finds the rows of `table` whose `field` holds the
// name `value`, compared without the white space around either.  A row
// written before names were trimmed holds its name as typed, and the
// database's Trim cuts blanks only: the spellings of the name that the
// table holds are looked up here.
std::string NameIs(dao::Database& db, const std::string& table, const char* field, const std::string& value) {
  const std::string name = TrimName(value);
  std::string spellings = dao::QuoteValue(name);
  try {
    const std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(
        "SELECT DISTINCT " + dao::BracketName(field) + " FROM " + dao::BracketName(table), dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext()) {
      const dao::Variant stored = rs->GetFieldValue(0);
      if (stored.IsNull()) continue;
      const std::string text = stored.AsString();
      if (text != name && SameText(TrimName(text), name)) spellings += ", " + dao::QuoteValue(text);
    }
  } catch (const dao::Exception&) {
    // A table that cannot be read has no row to find; the statement that
    // uses the condition says why.
  }
  return dao::BracketName(field) + " IN (" + spellings + ")";
}

// The rows of `table` that are the stored `model` and `submodel`.
std::string ModelRowsOf(dao::Database& db, const std::string& table, const std::string& model,
                        const std::string& submodel) {
  return dao::BracketName(table) + " WHERE " + NameIs(db, table, "Model", model) + " AND " +
         NameIs(db, table, "SubModel", SubmodelKey(submodel));
}

// The rows of `table` whose `field` is `value`, blanks around the field
// cut (the decision rows, whose names this store does not write).
std::string FieldIs(const char* field, const std::string& value) {
  return "Trim(" + dao::BracketName(field) + ") = " + dao::QuoteValue(TrimName(value));
}

std::string Text(dao::Recordset& rs, const char* field) { return static_cast<std::string>(DBField(&rs, field)); }

std::string TrimLeft(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// The attached inspection tables as InspectionsAttached lists them: each
// name followed by a comma and a blank.  A name after the last comma is
// kept too.
std::vector<std::string> SplitAttached(const std::string& stored) {
  std::vector<std::string> names;
  std::string rest = TrimLeft(stored);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string::npos) {
      const std::size_t end = rest.find_last_not_of(' ');
      if (end != std::string::npos) names.push_back(rest.substr(0, end + 1));
      break;
    }
    names.push_back(rest.substr(0, comma));
    rest = TrimLeft(rest.substr(comma + 1));
  }
  return names;
}

std::string JoinAttached(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + ", ";
  return text;
}

// The model document in ModelData of the current row.  The stored class
// must be the database-bound model document's before anything of it is
// read.  A row without a record (Null, empty, not stored data) yields null
// unless `required`; such a row when required, a record of another class
// and a damaged record raise serial::ArchiveException saying why.
std::unique_ptr<ModelDocument> ReadModelRecord(dao::Recordset& rs, bool required = true) {
  using Cause = serial::ArchiveException::Cause;
  const serial::RuntimeClass* modelClass = serial::RuntimeClass::FromName("TALVOModelFromDao");
  if (modelClass == nullptr) throw serial::ArchiveException(Cause::kBadClass, "no model class is registered");
  std::unique_ptr<serial::Object> object = LoadObjectFromField(rs, "ModelData", modelClass);
  if (!object) {
    if (!required) return nullptr;
    throw serial::ArchiveException(Cause::kGeneric, "ModelData holds no model record");
  }
  auto* document = dynamic_cast<ModelDocument*>(object.get());
  if (document == nullptr)
    throw serial::ArchiveException(Cause::kBadClass, std::string(object->GetRuntimeClass()->Name()) + " is not a model");
  object.release();
  return std::unique_ptr<ModelDocument>(document);
}

void ShowSetupScriptFailure(const std::string& result) {
  sys::MessageBox("Error in setup script:\n" + result + "Edit this script and run it.");
}

// Opens the definition of the model table `table`; false after the message
// that names it when the database neither has nor attaches it.
bool OpenModelTable(dao::TableDef& definition, const std::string& path, const std::string& table) {
  try {
    definition.Open(table);
    return true;
  } catch (const std::exception&) {
    sys::MessageBox(sys::strprintf(
        "The \"%s\" does not include/attach %s table.\nTo work with this database you have to include %s table.\nYou "
        "may edit and run SetupScript to attach the %s table.",
        path.c_str(), table.c_str(), table.c_str(), table.c_str()));
    return false;
  }
}

// What a full load reads from the row before it changes anything.
struct LoadedRow {
  std::unique_ptr<ModelDocument> model;
  std::string modelType;
  std::string attached;
  std::array<std::string, 3> scripts;
};

constexpr std::array<const char*, 3> kScriptNames = {kSetupScriptName, kInputVarScriptName, kOutputVarScriptName};
constexpr std::array<TalvoProgtype, 3> kScriptKinds = {ATT, XINP, XOUTP};

}  // namespace

const char* TLDataBase0::ModelTypeText(unsigned char type) {
  for (const TypeText& t : kTypeTexts)
    if (t.type == type) return t.text;
  return "Modeltype Unknown";
}

int TLDataBase0::GetModelList(std::vector<std::string>& names) {
  names.clear();
  try {
    const std::unique_ptr<dao::Recordset> rs =
        m_daoDB.OpenRecordset("SELECT DISTINCT [Model] FROM [Models]", dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext()) names.push_back(Text(*rs, "Model"));
  } catch (const std::exception&) {
    // A list shows what it could read.
  }
  return static_cast<int>(names.size());
}

int TLDataBase0::GetSubmodelList(const std::string& model, std::vector<std::string>& names, int estimatedOnly,
                                 std::vector<std::string>* descriptions) {
  names.clear();
  try {
    const std::unique_ptr<dao::Recordset> rs = m_daoDB.OpenRecordset(
        "SELECT DISTINCT [SubModel], [SubDescription] FROM [Models] WHERE " +
            NameIs(m_daoDB, kModels, "Model", model),
        dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext()) {
      const std::string submodel = Text(*rs, "SubModel");
      const std::string description = Text(*rs, "SubDescription");
      if (estimatedOnly && !IsEstimatedSubmodel(model, submodel)) continue;
      names.push_back(submodel);
      if (descriptions != nullptr) descriptions->push_back(description);
    }
  } catch (const std::exception&) {
    // A list shows what it could read.
  }
  return static_cast<int>(names.size());
}

bool TLDataBase0::IsEstimatedSubmodel(const std::string& model, const std::string& submodel) {
  // The record is read as a load reads it, type text included, but nothing
  // of the database changes and nothing is shown for a damaged record.
  try {
    const std::unique_ptr<dao::Recordset> rs =
        m_daoDB.OpenRecordset(
            "SELECT [ModelData], [ModelType] FROM " + ModelRowsOf(m_daoDB, kModels, model, submodel),
            dao::dbOpenSnapshot);
    if (rs->IsEOF()) return false;
    const std::unique_ptr<ModelDocument> document = ReadModelRecord(*rs);
    if (!document) return false;
    document->SetModelTypePHM(TypeOfText(Text(*rs, "ModelType")).value_or(kSimpleWeibull));
    return document->StatVariablesDefined();
  } catch (const std::exception&) {
    return false;
  }
}

std::unique_ptr<ModelDocument> TLDataBase0::ReadStoredModel(const std::string& model, const std::string& submodel) {
  try {
    const std::unique_ptr<dao::Recordset> rs =
        m_daoDB.OpenRecordset(
            "SELECT [ModelData], [ModelType] FROM " + ModelRowsOf(m_daoDB, kModels, model, submodel),
            dao::dbOpenSnapshot);
    if (rs->IsEOF()) return nullptr;
    std::unique_ptr<ModelDocument> document = ReadModelRecord(*rs);
    if (!document) return nullptr;
    if (const std::optional<unsigned char> type = TypeOfText(Text(*rs, "ModelType")))
      document->SetModelTypePHM(*type);
    return document;
  } catch (const std::exception&) {
    return nullptr;
  }
}

int TLDataBase0::GetSubmodelsComments(const std::string& model, std::vector<std::string>& names,
                                      std::vector<std::string>& descriptions) {
  names.clear();
  int count = 0;
  try {
    const std::unique_ptr<dao::Recordset> rs = m_daoDB.OpenRecordset(
        "SELECT [SubModel], [SubDescription] FROM [Models] WHERE " + NameIs(m_daoDB, kModels, "Model", model),
        dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext(), ++count) {
      names.push_back(Text(*rs, "SubModel"));
      descriptions.push_back(Text(*rs, "SubDescription"));
    }
  } catch (const std::exception&) {
    // A list shows what it could read.
  }
  return count;
}

ModelDocument* TLDataBase0::GetTALVOModel(const char* model, const char* submodel, int defaultFlag) {
  if (m_pTALVOModel != nullptr) m_pTALVOModel->Save();
  std::unique_ptr<ModelDocument> loaded = LoadTALVOModel(model, submodel, kModels, defaultFlag, false);
  if (loaded) SetCurrentModel(std::move(loaded));
  return m_pTALVOModel;
}

void TLDataBase0::DropLinkedTables() {
  for (const dao::TableDefInfo& table : m_daoDB.GetTableDefs()) {
    if ((table.attributes & kLinkedTableBits) == 0) continue;
    const bool decisionTable = std::any_of(kDecisionTables.begin(), kDecisionTables.end(),
                                           [&](const char* name) { return dao::SameName(name, table.name); });
    if (!decisionTable) m_daoDB.DeleteTableDef(table.name);
  }
}

std::unique_ptr<ModelDocument> TLDataBase0::LoadTALVOModel(const char* model, const char* submodel,
                                                           const std::string& table, int defaultFlag,
                                                           bool setupOnly, const LoadGate& proceed) {
  {
    dao::TableDef definition(m_daoDB);
    if (!OpenModelTable(definition, m_DBPath, table)) return nullptr;
    for (const char* script : kScriptNames) CheckFieldExist(definition, script, dao::dbLongBinary, false);
    if (table == kModels) {
      const dao::FieldInfo subDescription = dao::MakeFieldInfo("SubDescription", dao::dbText, 50, dao::dbUpdatableField);
      CheckFieldExist(definition, "SubDescription", dao::dbText, false, &subDescription);
    }
  }

  std::string criteria;
  const auto add = [&criteria](const std::string& condition) {
    criteria += (criteria.empty() ? "" : " AND ") + condition;
  };
  if (model != nullptr) add(NameIs(m_daoDB, table, "Model", model));
  if (submodel != nullptr)
    add(NameIs(m_daoDB, table, "SubModel", SubmodelKey(submodel)));
  else if (defaultFlag)
    add(dao::BracketName("Default") + " <> 0");

  LoadedRow row;
  // The names of the row found, for the messages about its record.
  std::string rowModel = model != nullptr ? model : "", rowSubmodel = submodel != nullptr ? submodel : "";
  try {
    {
      const std::unique_ptr<dao::Recordset> rs = m_daoDB.OpenRecordset(table, dao::dbOpenDynaset);
      const bool found = criteria.empty() ? !rs->IsEOF() : rs->FindFirst(criteria);
      if (!found) return nullptr;
      rowModel = Text(*rs, "Model");
      rowSubmodel = Text(*rs, "SubModel");
      const bool hasAttached = rs->FindField("InspectionsAttached") >= 0;
      if (hasAttached) row.attached = Text(*rs, "InspectionsAttached");
      if (setupOnly) {
        row.scripts[0] = ReadModelScript(*rs, kSetupScriptName);
        row.model = ReadModelRecord(*rs, false);
      } else {
        row.model = ReadModelRecord(*rs);
        ModelDocument& document = *row.model;
        document.SetModelName(Text(*rs, "Model").c_str());
        const std::string subDescription = table == kModels ? Text(*rs, "SubDescription") : std::string();
        document.SetSubmodelName(Text(*rs, "SubModel").c_str(), subDescription.c_str());
        document.SetDescription(Text(*rs, "Description"));
        if (document.HasDecisionModel()) {
          document.SetInspInterval(static_cast<double>(DBField(rs.get(), "InspectionInterval")));
          document.SetFailureCost(static_cast<double>(DBField(rs.get(), "FailureCost")));
          document.SetReplCost(static_cast<double>(DBField(rs.get(), "ReplacementCost")));
        }
        document.SetDefault(static_cast<int>(static_cast<double>(DBField(rs.get(), "Default"))));
        row.modelType = Text(*rs, "ModelType");
        const std::optional<unsigned char> type = TypeOfText(row.modelType);
        if (!type)
          sys::MessageBox(
              "There is an unknown model type in Models table\nThe software assumes that it is Simple Weibull");
        document.SetModelTypePHM(type.value_or(kSimpleWeibull));
        if (document.GetModelType() == kPHMCombined && !hasAttached) {
          sys::MessageBox(sys::strprintf("There is no InspectionsAttached field in %s table\nPlease create one with "
                                         "Data Type is Text and size at least 150.\n Then load the model again.",
                                         table.c_str()));
          return nullptr;
        }
        document.SetTimeUnit(Text(*rs, "TimeUnit"));
        document.SetCostUnit(Text(*rs, "CostUnit"));
        for (std::size_t i = 0; i < kScriptNames.size(); ++i) row.scripts[i] = ReadModelScript(*rs, kScriptNames[i]);
      }
    }

    // The row is read and the model accepted: from here on the database
    // is wired for it.
    if (!setupOnly && proceed && !proceed(*row.model)) return nullptr;
    DropLinkedTables();
    if (setupOnly) {
      SaveProgram(kSetupScriptName, row.scripts[0], ATT, 0);
      std::string result;
      if (!LoadExecuteProgram(kSetupScriptName, result)) ShowSetupScriptFailure(result);
      if (row.model && row.model->GetModelType() == kPHMMarginal) Create_PHM_MarginalTables(*row.model);
      if (row.model && row.model->GetModelType() == kPHMCombined) m_InspectionsAttached = SplitAttached(row.attached);
      return nullptr;
    }
    for (const char* input : kAllModelInputTables) DeleteTable(input);
    ModelDocument& document = *row.model;
    m_InspectionsAttached.clear();
    if (document.GetModelType() == kPHMCombined) m_InspectionsAttached = SplitAttached(row.attached);
    document.SetDBName(m_DBPath.c_str());
    document.SetDataBase(this);
    document.SetModifiedFlag(false);
    for (std::size_t i = 0; i < kScriptNames.size(); ++i) SaveProgram(kScriptNames[i], row.scripts[i], kScriptKinds[i], 0);
    std::string result;
    if (!LoadExecuteProgram(kSetupScriptName, result)) ShowSetupScriptFailure(result);
    if (document.GetModelType() == kPHMMarginal && !Create_PHM_MarginalTables(document)) return nullptr;
    return std::move(row.model);
  } catch (const ModelRecordRefused&) {
    // The record's reader has told the user.
  } catch (const std::string& thrown) {
    sys::MessageBox(thrown);
  } catch (const std::exception& e) {
    const std::string error = ErrorText(e, 256);
    if (rowModel.empty())
      sys::MessageBox(error);
    else if (!rowSubmodel.empty() && rowSubmodel != kNoSubmodel)
      sys::MessageBox(sys::strprintf("Model %s, Submodel %s\r\n%s", rowModel.c_str(), rowSubmodel.c_str(), error.c_str()));
    else
      sys::MessageBox(sys::strprintf("Model %s\r\n%s", rowModel.c_str(), error.c_str()));
  }
  return nullptr;
}

bool TLDataBase0::SaveTALVOModel(ModelDocument& model, const std::string& table, int makeDefault) {
  const std::string name = TrimName(model.GetModelName());
  if (name.empty()) {
    sys::MessageBox("The model has no name, so it was not saved.");
    return false;
  }
  const bool decisionTable = dao::SameName(table, kDecModels);
  const unsigned char type = model.GetModelType();
  if (decisionTable) {
    dao::TableDef definition(m_daoDB);
    if (!OpenModelTable(definition, m_DBPath, table)) return false;
    if (type == kPHMCombined && !CheckFieldExist(definition, "InspectionsAttached", dao::dbText, true)) {
      sys::MessageBox(
          "There is no InspectionsAttached field in DecModels table\nPlease create one with Data Type is Text and "
          "size at least 150.\nThen save the model again.");
      return false;
    }
  }
  if (type < kSimpleWeibull || type > kPHMMarginal) {
    sys::MessageBox("Unknown model type found.(4)");
    return false;
  }

  // The scripts as TableComputations holds them now.
  std::array<std::string, 3> scripts;
  for (std::size_t i = 0; i < kScriptNames.size(); ++i)
    if (!LoadProgram(kScriptNames[i], scripts[i])) scripts[i] = std::string("// ") + kScriptNames[i] + "\r\n";

  // The document takes the names as they are stored, so that it is found
  // again under them.
  const std::string submodel = TrimName(model.GetSubmodelName());
  if (name != model.GetModelName()) model.SetModelName(name.c_str());
  if (submodel != model.GetSubmodelName())
    model.SetSubmodelName(submodel.c_str(), model.GetSubmodelDescription().c_str());
  const std::string replaced = decisionTable
                                   ? dao::BracketName(table) + " WHERE " + NameIs(m_daoDB, table, "Model", name)
                                   : ModelRowsOf(m_daoDB, table, name, submodel);
  const int previousDefault = model.GetDefault();
  try {
    // The old rows go and the new one comes together, or nothing changes.
    TableBuildTransaction transaction(m_daoDB);
    {
      // A plain Weibull decision model keeps no inspection interval of its
      // own: the one its row holds (set by the decision dialogs) stays.
      double inspectionInterval = model.GetInspInterval();
      if (type == kSimpleWeibull && model.HasDecisionModel()) {
        const std::unique_ptr<dao::Recordset> old =
            m_daoDB.OpenRecordset("SELECT InspectionInterval FROM " + replaced, dao::dbOpenSnapshot);
        if (!old->IsEOF()) inspectionInterval = static_cast<double>(DBField(old.get(), "InspectionInterval"));
      }
      m_daoDB.Execute("DELETE FROM " + replaced);
      if (makeDefault)
        m_daoDB.Execute("UPDATE " + dao::BracketName(table) + " SET [Default] = 0 WHERE " +
                        NameIs(m_daoDB, table, "Model", name));
      const std::unique_ptr<dao::Recordset> rs = m_daoDB.OpenRecordset(table, dao::dbOpenDynaset);
      rs->AddNew();
      // Every value is set through the recordset, so that any failure ends
      // the transaction.
      const auto set = [&rs](const char* field, const dao::Variant& value) { rs->SetFieldValue(field, value); };
      set("Model", name);
      set("SubModel", SubmodelKey(submodel));
      set("Default", makeDefault ? 1 : 0);
      const std::string description = model.GetDescription();
      set("Description", description.empty() ? " " : description);
      if (dao::SameName(table, kModels)) {
        const std::string subDescription = model.GetSubmodelDescription();
        set("SubDescription", subDescription.empty() ? " " : subDescription);
      }
      model.SetDefault(makeDefault ? 1 : 0);
      set("InspectionInterval", inspectionInterval);
      set("FailureCost", model.GetFailureCost());
      set("ReplacementCost", model.GetReplCost());
      set("ModelType", ModelTypeText(type));
      if (type == kPHMCombined) set("InspectionsAttached", JoinAttached(m_InspectionsAttached));
      set("Date", dao::OleDate::Now());
      const std::string timeUnit = model.GetTimeUnit(), costUnit = model.GetCostUnit();
      set("TimeUnit", timeUnit.empty() ? "h" : timeUnit);
      set("CostUnit", costUnit.empty() ? "$" : costUnit);
      if (!StoreObjectInField(&model.StoredObject(), *rs, "ModelData")) throw std::string();
      for (std::size_t i = 0; i < kScriptNames.size(); ++i) {
        const CStrObject script(scripts[i]);
        StoreObjectInField(&script, *rs, kScriptNames[i]);
      }
      rs->Update();
    }
    transaction.Commit();
  } catch (const std::string& thrown) {
    if (!thrown.empty()) sys::MessageBox(thrown);
    model.SetDefault(previousDefault);
    return false;
  } catch (const std::exception& e) {
    ReportError(e);
    model.SetDefault(previousDefault);
    return false;
  }
  model.SetModifiedFlag(false);
  return true;
}

void TLDataBase0::CancelSubmodel(ModelDocument& model, const std::string& table) {
  try {
    m_daoDB.Execute("DELETE FROM " + ModelRowsOf(m_daoDB, table, model.GetModelName(), model.GetSubmodelName()),
                    dao::dbFailOnError);
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void TLDataBase0::DeleteModel(const std::string& model) {
  for (const char* mapping : {"IdentToModel", "EventToModel", "VarToModel"})
    ExecuteSQLSimple("DELETE FROM " + dao::BracketName(mapping) + " WHERE " +
                     NameIs(m_daoDB, mapping, "ModelName", model));
  ExecuteSQLSimple("DELETE FROM [Models] WHERE " + NameIs(m_daoDB, kModels, "Model", model));
}

bool TLDataBase0::MakeModelReportReady(const std::string& unit, const std::string& model) {
  try {
    const std::unique_ptr<dao::Recordset> rs =
        m_daoDB.OpenRecordset("SELECT [UnitWorkingAge], [HistoryWorkingAge] FROM [Decisions] WHERE " +
                                  FieldIs("ModelName", model) + " AND " + FieldIs("UnitName", unit),
                              dao::dbOpenSnapshot);
    if (rs->IsEOF()) return false;
    double age = DBField(rs.get(), "UnitWorkingAge");
    if (age == 0) age = DBField(rs.get(), "HistoryWorkingAge");
    if (age == 0) {
      sys::MessageBox(sys::strprintf("There is no history for %s of model (%s)", unit.c_str(), model.c_str()));
      return false;
    }
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
  if (LoadDecisionDataForUnit(unit, model, false) != DDB_DONE || m_pTALVOModel == nullptr) return false;
  return m_pTALVOModel->RecordUnitDecision(unit);
}
