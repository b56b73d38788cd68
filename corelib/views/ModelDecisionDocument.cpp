/*
 * Adapts a TALVOModel to the DecisionDocument interface that its decision model calls back into,
 * and specialises it for a batch of decisions. ModelDecisionDocument forwards names, database,
 * decision model and saving to the model, and asks the database to build a unit's last-history
 * tables. BatchDecisionDocument starts from the units whose tables were built together. It skips
 * rebuilding those and serves their rows from per-table caches, each read once. After a successful
 * build for any unit it goes stale, and every call then goes to the base. BoundDecisionDocument
 * installs a ModelDecisionDocument on the decision model for its own lifetime and then restores
 * the previous one.
 */
#include "corelib/views/ModelDecisionDocument.h"

#include <strings.h>

#include <algorithm>

#include "corelib/data/TLDataBase0.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Dao.h"

// These five only forward to the model; the base document keeps no state of its own.
TLDataBase0* ModelDecisionDocument::GetDataBase() const { return m_model.GetDataBase(); }
std::string ModelDecisionDocument::GetModelName() const { return m_model.GetModelName(); }
std::string ModelDecisionDocument::GetSubmodelName() const { return m_model.GetSubmodelName(); }
OptModel* ModelDecisionDocument::GetOptModel() const { return m_model.GetOptModel(); }
void ModelDecisionDocument::Save() { m_model.Save(); }

bool ModelDecisionDocument::CreateLastHistoryTables(const std::string& ident, bool announce, int historyNumber,
                                                    bool inspections) {
  // False when the model has no database; otherwise true only for a nonzero result of the
  // database's build.
  TLDataBase0* db = GetDataBase();
  return db != nullptr &&
         db->CreateLastHistoryTables(GetModelName(), GetSubmodelName(), ident, announce, historyNumber, inspections) != 0;
}

std::string BatchDecisionDocument::UnitKey(std::string unit) {
  // Only ASCII A to Z are lowered, byte by byte, and other bytes pass unchanged, so "PUMP-7" keys
  // as "pump-7".
  for (char& c : unit)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return unit;
}

BatchDecisionDocument::BatchDecisionDocument(TALVOModel& model, bool inspections,
                                             const std::vector<std::string>& built)
    : ModelDecisionDocument(model), m_inspections(inspections) {
  // Names that differ only in case collapse to one key.
  for (const std::string& unit : built) m_built.insert(UnitKey(unit));
}

bool BatchDecisionDocument::Holds(const std::string& ident, bool inspections) const {
  // All three must hold: not stale, the same inspections flag as the batch build, and the unit
  // among those built.
  return !m_stale && inspections == m_inspections && m_built.contains(UnitKey(ident));
}

bool BatchDecisionDocument::CreateLastHistoryTables(const std::string& ident, bool announce, int historyNumber,
                                                    bool inspections) {
  // Only a request for the latest history (-1) of a held unit is skipped; any other history number
  // rebuilds, even for a held unit.
  if (historyNumber == -1 && Holds(ident, inspections)) return true;
  const bool built = ModelDecisionDocument::CreateLastHistoryTables(ident, announce, historyNumber, inspections);
  // A successful build replaces the batch tables with this unit's alone, so from then on Holds and
  // OpenLastHistory defer to the base for every unit; a failed build leaves the flag unchanged.
  if (built) m_stale = true;
  return built;
}

std::unique_ptr<dao::Recordset> BatchDecisionDocument::OpenLastHistory(const std::string& ident, const char* table,
                                                                       const char* filter, const char* order) {
  const std::string unit = UnitKey(ident);
  // A batch built without inspections serves only LH_Events (matched ignoring case) from memory;
  // other tables, unknown units and a stale batch go to the base.
  const bool held = !m_stale && m_built.contains(unit) && (m_inspections || strcasecmp(table, "LH_Events") == 0);
  if (!held) return ModelDecisionDocument::OpenLastHistory(ident, table, filter, order);
  // A caller's filter can't be applied to cached rows, so the database is queried with the filter
  // parenthesised and ANDed with a match of the bracketed Ident field to the quoted ident.
  if (filter && *filter) {
    const std::string ofUnit =
        "(" + std::string(filter) + ") AND " + dao::BracketName("Ident") + " = " + dao::QuoteValue(ident);
    return ModelDecisionDocument::OpenLastHistory(ident, table, ofUnit.c_str(), order);
  }
  // Keyed by table and order exactly as given, so one table asked for in two orders is read twice;
  // the first request for a pair reads the whole table.
  auto found = m_rows.find({table, order});
  if (found == m_rows.end()) found = m_rows.emplace(std::pair{table, order}, ReadHeldRows(table, order)).first;
  const HeldRows& rows = found->second;
  std::vector<dao::Variant> values;
  // A held unit with no rows gets an empty recordset that still has the table's fields.
  if (const auto own = rows.units.find(unit); own != rows.units.end()) {
    const size_t width = rows.fields.size();
    values.reserve(own->second.size() * width);
    // Row index r selects values [r*width, (r+1)*width): with width 4 and rows {2, 5}, values 8 to
    // 11 and then 20 to 23 are copied.
    for (const size_t row : own->second)
      values.insert(values.end(), rows.values.begin() + static_cast<std::ptrdiff_t>(row * width),
                    rows.values.begin() + static_cast<std::ptrdiff_t>((row + 1) * width));
  }
  // The recordset is filled from the copied values.
  auto rs = std::make_unique<dao::Recordset>(*GetDataBase()->GetDaoDatabase());
  rs->Open(table, rows.fields, std::move(values));
  return rs;
}

// One pass over the table in the order of the units and, within each,
// `order`: a unit's rows come as its own statement (Ident = the unit,
// ORDER BY `order`) gives them.
BatchDecisionDocument::HeldRows BatchDecisionDocument::ReadHeldRows(const char* table, const char* order) const {
  HeldRows rows;
  dao::Database& db = *GetDataBase()->GetDaoDatabase();
  const auto rs = db.OpenRecordset(std::string("Select * from ") + table + " ORDER BY Ident," + order,
                                   dao::dbOpenSnapshot, dao::dbReadOnly);
  const int count = rs->GetFieldCount();
  for (int i = 0; i < count; ++i) rows.fields.push_back(rs->GetFieldInfo(i));
  // The count only sizes the reservation; a negative count reserves nothing.
  const long all = db.OpenRecordset(std::string("Select Count(*) from ") + table, dao::dbOpenSnapshot, dao::dbReadOnly)
                       ->GetFieldValue(0)
                       .AsLong();
  rows.values.reserve(static_cast<size_t>(std::max(all, 0L)) * static_cast<size_t>(count));
  const int ident = rs->FindField("Ident");
  // A table without an Ident field throws before any row is read.
  if (ident < 0) throw dao::Error(dao::kErrItemNotFound);
  size_t row = 0;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const dao::Variant unit = rs->GetFieldValue(ident);
    // Rows with a null Ident are dropped without advancing the row index, so indices stay dense in
    // values.
    if (unit.IsNull()) continue;
    for (int i = 0; i < count; ++i) rows.values.push_back(rs->GetFieldValue(i));
    rows.units[UnitKey(unit.AsString())].push_back(row++);
  }
  return rows;
}

BoundDecisionDocument::BoundDecisionDocument(TALVOModel& model)
    : m_document(model), m_decision(model.GetOptModel()), m_before(m_decision ? m_decision->GetDocument() : nullptr) {
  if (m_decision) m_decision->SetDocument(&m_document);
}

BoundDecisionDocument::~BoundDecisionDocument() {
  // The former document is put back even when it was null.
  if (m_decision) m_decision->SetDocument(m_before);
}
