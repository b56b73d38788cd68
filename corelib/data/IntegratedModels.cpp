/*
 * Keeps the integrated-model list in step with its tables: Load reads the IntegratedModels rows
 * and gives each pair its intervals from one snapshot of Models and CostAnalysis (PairTables). The
 * dialog then edits the list in memory, and WriteBack replaces each touched record's rows through
 * ReplaceRows before writing the edited inspection intervals back into Models, including those of
 * pairs that Remove and ReplaceModels kept in m_editedGone. Store copies an item's models into the
 * decision database, and BaseNames, ModelsOfBase and SubmodelsOf feed the dialog's pickers from
 * Models.
 */
#include "corelib/data/IntegratedModels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "common/ExceptionReport.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/OleDate.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr const char* kIntegratedModels = "IntegratedModels";
constexpr const char* kDecIntegratedModels = "DecIntegratedModels";
constexpr const char* kCostAnalysis = "CostAnalysis";
// +infinity stands for a missing SW_MinInspIntervl, so StartingInterval's isfinite test falls back
// to the inspection interval.
constexpr double kNone = IncorporatedModel::kNone;

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps std::tolower defined for bytes above 127; comparing through
  // Lower is the case-blind rule used throughout.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The characters that may follow a base name: '#', ',', a digit, '_' or a letter.
bool FollowsBase(char c) {
  return c == '#' || c == ',' || c == '_' || std::isalnum(static_cast<unsigned char>(c));
}

// A null or empty field yields `null`; for example, an empty InspectionInterval reads as 0.
double Number(const dao::Variant& value, double null) {
  return value.IsNull() || value.IsEmpty() ? null : value.AsDouble();
}

std::string Text(dao::Recordset& rs, const char* field) {
  const dao::Variant value = rs.GetFieldValue(field);
  return value.IsNull() || value.IsEmpty() ? std::string() : value.AsString();
}

// The key of a model/submodel pair as the database matches it.
std::string PairKey(std::string_view model, std::string_view submodel) {
  // Lowercasing makes lookups case-blind, and the separator keeps ("ab","c") and ("a","bc") apart
  // as "ab\nc" and "a\nbc".
  return Lower(model) + '\n' + Lower(submodel);
}

// The inspection intervals of Models and the minimal intervals of
// CostAnalysis, by pair.
struct PairTables {
  std::map<std::string, double> inspection;  // Models: InspectionInterval
  std::map<std::string, double> minimal;     // CostAnalysis: SW_MinInspIntervl

  explicit PairTables(TLDataBase0& facade) {
    dao::Database& db = *facade.GetDaoDatabase();
    {
      const auto rs =
          db.OpenRecordset("SELECT Model, SubModel,InspectionInterval,FailureCost,ReplacementCost FROM Models");
      // emplace never overwrites, so when two rows differ only by case, the first row's value is
      // kept.
      for (; !rs->IsEOF(); rs->MoveNext())
        inspection.emplace(PairKey(Text(*rs, "Model"), Text(*rs, "SubModel")),
                           Number(rs->GetFieldValue("InspectionInterval"), 0));
    }
    // minimal stays empty here, so Fill returns kInModelsOnly for every pair that Models knows.
    if (!facade.ExistsTable(kCostAnalysis)) return;  // no decision model built yet
    const auto rs = db.OpenRecordset("SELECT Model, SubModel,SW_MinInspIntervl FROM " + dao::BracketName(kCostAnalysis));
    for (; !rs->IsEOF(); rs->MoveNext())
      minimal.emplace(PairKey(Text(*rs, "Model"), Text(*rs, "SubModel")),
                      Number(rs->GetFieldValue("SW_MinInspIntervl"), kNone));
  }

  enum Found { kInBoth, kInModelsOnly, kMissing };
  // Fills the pair's intervals when both tables know it.
  Found Fill(IncorporatedModel& pair) const {
    const std::string key = PairKey(pair.model, pair.submodel);
    const auto model = inspection.find(key);
    if (model == inspection.end()) return kMissing;
    const auto cost = minimal.find(key);
    if (cost == minimal.end()) return kInModelsOnly;
    pair.minimalInterval = cost->second;
    // With an inspection interval of 30, a minimal interval of 20 gives 30 and one of 40 gives 80.
    pair.inspectionInterval = integrated::StartingInterval(model->second, cost->second);
    return kInBoth;
  }
};

// Today's date, without its time.
dao::Variant Today() {
  // Rebuilding the date from year, month and day drops the time of day, so every row of one write
  // carries the same date.
  const dao::OleDate now = dao::OleDate::Now();
  return dao::Variant(dao::OleDate(now.GetYear(), now.GetMonth(), now.GetDay()));
}

// Replaces the rows of `name` in `table` by one per pair, in one
// transaction.  Throws what the database throws (nothing kept then).
void ReplaceRows(dao::Database& db, const char* table, const std::string& name,
                 const std::vector<IncorporatedModel>& models, bool insert) {
  TableBuildTransaction transaction(db);
  // For a deleted record only this delete runs, because `insert` is false.
  db.Execute("DELETE FROM " + dao::BracketName(table) + " WHERE IntegratedModelName=" + dao::QuoteValue(name));
  if (insert) {
    const dao::Variant date = Today();
    // The always-false condition opens an empty recordset that serves only for AddNew with the
    // table's columns.
    const auto rs = db.OpenRecordset("SELECT * FROM " + dao::BracketName(table) + " WHERE 1=0");
    for (const IncorporatedModel& pair : models) {
      rs->AddNew();
      rs->SetFieldValue("IntegratedModelName", dao::Variant(name));
      rs->SetFieldValue("ModelName", dao::Variant(pair.model));
      rs->SetFieldValue("SubmodelName", dao::Variant(pair.submodel));
      rs->SetFieldValue("EditDate", date);
      rs->Update();
    }
    rs->Close();
  }
  // Commit is reached only after every statement succeeded; any exception skips it.
  transaction.Commit();
}

void ShowFailure(const std::string& what, const std::exception& e) {
  sys::MessageBox("Can't execute SQL command\r\n" + what + "\r\n" + ErrorText(e, 512));
}

}  // namespace

namespace integrated {

std::string BaseName(std::string_view modelName) {
  if (modelName.size() < 2) return {};
  // The search starts at index 1, so "Pump_CMOD_A" gives "Pump_CMOD_", while "_CMOD_X" gives an
  // empty base.
  const size_t at = modelName.find(kMarker, 1);
  if (at == std::string_view::npos) return {};
  return std::string(modelName.substr(0, at + std::string_view(kMarker).size()));
}

bool BelongsToBase(std::string_view modelName, std::string_view baseName) {
  // The name must be strictly longer than the base, so the base alone never belongs to itself;
  // "Pump_CMOD_1" belongs to "Pump_CMOD_" because '1' follows.
  if (baseName.empty() || modelName.size() <= baseName.size()) return false;
  return SameText(modelName.substr(0, baseName.size()), baseName) && FollowsBase(modelName[baseName.size()]);
}

double StartingInterval(double inspectionInterval, double minimalInterval) {
  // A NaN minimal fails isfinite, and an equal minimal keeps the inspection interval: 30 and 40
  // give 80, while 30 and 30 give 30.
  if (std::isfinite(minimalInterval) && minimalInterval > inspectionInterval) return 2 * minimalInterval;
  return inspectionInterval;
}

bool SameText(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

bool LessText(std::string_view a, std::string_view b) { return Lower(a) < Lower(b); }

}  // namespace integrated

void IntegratedModelList::Load(TLDataBase0& facade) {
  dao::Database& db = *facade.GetDaoDatabase();
  // The list is rebuilt from scratch, and every record read starts as Stored.
  items.clear();
  {
    const auto rs = db.OpenRecordset("SELECT DISTINCT IntegratedModelName FROM " + dao::BracketName(kIntegratedModels));
    for (; !rs->IsEOF(); rs->MoveNext()) {
      IntegratedModelItem item;
      item.name = Text(*rs, "IntegratedModelName");
      item.state = kIntegratedStored;
      items.push_back(std::move(item));
    }
  }
  // One snapshot of Models and CostAnalysis serves every pair, so each table is read only once per
  // Load.
  const PairTables tables(facade);
  // Sorting before the rows are read gives items the case-blind name order that the class keeps.
  Sort();
  for (IntegratedModelItem& item : items) {
    const auto rs = db.OpenRecordset("SELECT * FROM " + dao::BracketName(kIntegratedModels) +
                                     " WHERE IntegratedModelName=" + dao::QuoteValue(item.name));
    for (; !rs->IsEOF(); rs->MoveNext()) {
      IncorporatedModel pair;
      pair.model = Text(*rs, "ModelName");
      pair.submodel = Text(*rs, "SubmodelName");
      // The base name comes from the record's first row only.
      if (item.models.empty()) item.baseName = integrated::BaseName(pair.model);
      switch (tables.Fill(pair)) {
        case PairTables::kInBoth:
          pair.mark = kRowUsable;
          break;
        case PairTables::kInModelsOnly:
          // When CostAnalysis is absent, this message appears for every pair that Models knows.
          sys::MessageBox(sys::strprintf("The record (Model=%s and SubModel=%s) cannot be found in %s table",
                                         pair.model.c_str(), pair.submodel.c_str(), kCostAnalysis));
          pair.mark = kRowUnavailable;
          break;
        case PairTables::kMissing:
          pair.mark = kRowUnavailable;
          break;
      }
      item.models.push_back(std::move(pair));
    }
  }
}

void IntegratedModelList::FillIntervals(TLDataBase0& facade, IntegratedModelItem& item) {
  const PairTables tables(facade);
  // The return value is ignored, so a pair that is not in both tables keeps its earlier intervals
  // and mark.
  for (IncorporatedModel& pair : item.models) tables.Fill(pair);
}

IntegratedModelItem* IntegratedModelList::Find(std::string_view name, const IntegratedModelItem* except) {
  for (IntegratedModelItem& item : items)
    if (&item != except && item.state != kIntegratedDeleted && integrated::SameText(item.name, name)) return &item;
  return nullptr;
}

void IntegratedModelList::Sort() {
  std::stable_sort(items.begin(), items.end(), [](const IntegratedModelItem& a, const IntegratedModelItem& b) {
    return integrated::LessText(a.name, b.name);
  });
}

void IntegratedModelList::RemoveUnnamed() {
  std::erase_if(items, [](const IntegratedModelItem& item) { return item.name.empty(); });
}

// Only pairs flagged intervalChanged are kept; the others go with their record.
void IntegratedModelList::KeepEditedIntervals(const std::vector<IncorporatedModel>& models) {
  for (const IncorporatedModel& pair : models)
    if (pair.intervalChanged) m_editedGone.push_back(pair);
}

void IntegratedModelList::Remove(size_t index) {
  // at() throws for a bad index before anything is kept or erased.
  KeepEditedIntervals(items.at(index).models);
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}

void IntegratedModelList::ReplaceModels(IntegratedModelItem& item, std::vector<IncorporatedModel> models) {
  KeepEditedIntervals(item.models);
  item.models = std::move(models);
}

int IntegratedModelList::WriteBack(TLDataBase0& facade) {
  // Unnamed records go first, so they are never written.
  RemoveUnnamed();
  dao::Database& db = *facade.GetDaoDatabase();
  int failed = 0;
  for (const IntegratedModelItem& item : items) {
    // Stored records are unchanged and are skipped without touching the database.
    if (item.state == kIntegratedStored) continue;
    try {
      ReplaceRows(db, kIntegratedModels, item.name, item.models, item.state != kIntegratedDeleted);
    } catch (const std::exception& e) {
      ShowFailure("Integrated model " + item.name, e);
      ++failed;
    }
  }
  try {
    // A dynaset is opened because FindFirst and Edit need one; FindFirst edits only the first row
    // that matches.
    const auto rs = db.OpenRecordset("SELECT Model, SubModel, InspectionInterval From Models", dao::dbOpenDynaset);
    const auto write = [&rs](const IncorporatedModel& pair) {
      // Unedited pairs and pairs that are not in Models are skipped without a message.
      if (!pair.intervalChanged ||
          !rs->FindFirst("Model=" + dao::QuoteValue(pair.model) + " AND SubModel=" + dao::QuoteValue(pair.submodel)))
        return;
      rs->Edit();
      rs->SetFieldValue("InspectionInterval", dao::Variant(pair.inspectionInterval));
      rs->Update();
    };
    // The intervals of the models that left the list first: a pair edited
    // in a record still listed too keeps that record's interval.
    for (const IncorporatedModel& pair : m_editedGone) write(pair);
    // These writes come after m_editedGone's, so a pair still listed overwrites a departed copy's
    // interval, and among listed records the last one written wins.
    for (const IntegratedModelItem& item : items)
      for (const IncorporatedModel& pair : item.models) write(pair);
  } catch (const std::exception& e) {
    ShowFailure("Models: InspectionInterval", e);
    ++failed;
  }
  return failed;
}

bool IntegratedModelList::Store(TLDataBase0& facade, const IntegratedModelItem& item) {
  for (const IncorporatedModel& pair : item.models) {
    std::unique_ptr<ModelDocument> model =
        facade.LoadTALVOModel(pair.model.c_str(), pair.submodel.c_str(), "Models", 0, false);
    // Copies already saved for earlier models are not undone by this code.
    if (!model) return false;  // the loader has said why
    if (facade.SaveDecisionData(1, model.get()) != TLDataBase0::DDB_DONE) return false;
  }
  try {
    ReplaceRows(*facade.GetDaoDatabase(), kDecIntegratedModels, item.name, item.models, true);
  } catch (const std::exception& e) {
    ShowFailure(std::string(kDecIntegratedModels) + ": " + item.name, e);
    return false;
  }
  return true;
}

std::vector<std::string> IntegratedModelList::BaseNames(TLDataBase0& facade) {
  std::vector<std::string> bases;
  const auto rs = facade.GetDaoDatabase()->OpenRecordset("SELECT DISTINCT Model FROM Models");
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const std::string model = Text(*rs, "Model");
    const std::string base = integrated::BaseName(model);
    // The first character must itself be one that FollowsBase accepts, and something must follow
    // the marker; otherwise the model is left out.
    if (base.empty() || !FollowsBase(model.front()) || !integrated::BelongsToBase(model, base)) continue;
    // Duplicates are dropped case-blind, so the first spelling read is kept.
    if (std::none_of(bases.begin(), bases.end(), [&](const std::string& b) { return integrated::SameText(b, base); }))
      bases.push_back(base);
  }
  std::sort(bases.begin(), bases.end(), integrated::LessText);
  return bases;
}

std::vector<std::string> IntegratedModelList::ModelsOfBase(TLDataBase0& facade, const std::string& baseName) {
  std::vector<std::string> models;
  // ORDER BY leaves the order to the database's own collation.
  const auto rs = facade.GetDaoDatabase()->OpenRecordset("SELECT DISTINCT Model FROM Models ORDER BY Model");
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::string model = Text(*rs, "Model");
    if (integrated::BelongsToBase(model, baseName)) models.push_back(std::move(model));
  }
  return models;
}

std::vector<IntegratedModelList::Submodel> IntegratedModelList::SubmodelsOf(TLDataBase0& facade,
                                                                            const std::string& model) {
  std::vector<Submodel> submodels;
  const auto rs = facade.GetDaoDatabase()->OpenRecordset(
      "SELECT SubModel, InspectionInterval,FailureCost,ReplacementCost FROM Models WHERE Model=" +
      dao::QuoteValue(model));
  for (; !rs->IsEOF(); rs->MoveNext()) {
    Submodel s;
    s.name = Text(*rs, "SubModel");
    // Null values count as 0 here, so a submodel is marked unavailable only when all three fields
    // are 0 or empty.
    const bool none = Number(rs->GetFieldValue("InspectionInterval"), 0) == 0 &&
                      Number(rs->GetFieldValue("FailureCost"), 0) == 0 &&
                      Number(rs->GetFieldValue("ReplacementCost"), 0) == 0;
    s.mark = none ? kRowUnavailable : kRowUsable;
    submodels.push_back(std::move(s));
  }
  return submodels;
}
