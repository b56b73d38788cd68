/*
 * Binds the model document to its database: saving, cancelling and reading input go through the
 * model's TLDataBase0, and unit decisions computed from the decision model are written to the
 * Decisions table. GetOptimumPolicyWithHistory fills a new or caller-given Decision through a
 * ModelDecisionDocument over this model, draws and reports it, and records it through
 * UpdateDecisionsTable; the table-only path writes it without drawing. DecisionsWriter prepares,
 * once per writer, a recordset for new rows and, when the table is in the SQLite main database,
 * statements that delete the unit's older rows. Without those statements, Write deletes the old
 * rows and inserts the new one inside one transaction.
 */
#include "corelib/views/TALVOModelFromDao.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "common/ExceptionReport.h"
#include "corelib/data/DaoInTable.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/data/TableBuildTransaction.h"
#include "corelib/decision/Decision.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CorelibResources.h"
#include "corelib/views/ModelDecisionDocument.h"
#include "platform/db/OleDate.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Resources.h"
#include "plotlib/Vis2Report.h"

IMPLEMENT_SERIAL(TALVOModelFromDao, TALVOModel, 0)

namespace {

constexpr const char* kModelTable = "Models";
constexpr const char* kDecisionsTable = "Decisions";
constexpr const char* kIntegratedField = "IntegratedModelName";
// The size of a unit's policy graph.
const draw::Size kDecisionDrawing(5000, 4000);

std::string FieldIs(const char* field, const std::string& value) {
  return dao::BracketName(field) + " = " + dao::QuoteValue(value);
}

// A date of the decision as a date value; Null when it cannot be read.
dao::Variant DateValue(const std::string& text) {
  const dao::OleDate date = dao::OleDate::Parse(text);
  return date.IsValid() ? dao::Variant(date) : dao::Variant::MakeNull();
}

}  // namespace

TALVOModelFromDao::TALVOModelFromDao() {
  SetDBName("");
  // A new database-bound model starts with the complete-data proportional-hazards type.
  SetModelTypePHM(kPHMComplete);
}

void TALVOModelFromDao::Save(int makeDefault) {
  TLDataBase0* db = GetTALVODBase();
  // Without a database the model counts as saved; a failed save returns early and leaves the
  // document modified.
  if (db != nullptr && !db->SaveTALVOModel(*this, kModelTable, makeDefault)) return;
  SetModifiedFlag(false);
}

void TALVOModelFromDao::CancelSubmodel() {
  if (TLDataBase0* db = GetTALVODBase()) db->CancelSubmodel(*this, kModelTable);
  // The modified flag is cleared even when there is no database.
  SetModifiedFlag(false);
}

int TALVOModelFromDao::ReadInputData() {
  const unsigned char type = GetModelType();
  // Out-of-range types such as 0 (not selected) are refused with a message, and no statistical
  // model is made.
  if (type < kSimpleWeibull || type > kPHMMarginal) {
    sys::MessageBox("Model type not selected yet", sys::MB_OK);
    return 0;
  }
  std::unique_ptr<DaoInTable> input;
  // Simple Weibull reads no input tables, so `input` stays null and the covariates flag ends up
  // false.
  if (type != kSimpleWeibull) {
    const char* failure = type == kPHMComplete     ? "Can't open input data"
                          : type == kPHMIncomplete ? "Can't open input data (2)"
                                                   : "Can't open input data (3)";
    const ModelInputTables tables = *ModelInputTablesOf(type);
    input = std::make_unique<DaoInTable>(GetTALVODBase(), tables.inspections, tables.events);
    if (!input->Open(nullptr, 0)) {
      sys::MessageBox(failure, sys::MB_OK);
      return 0;
    }
  }
  // The flag is set only when the input table has more than four fields: five set it, four clear
  // it.
  SetCovariatesFlag(input && input->NFields() > 4);
  auto stat = std::make_unique<StatModel>();
  // The raw pointer stays valid after the move because the document now owns the model.
  StatModel* made = stat.get();
  SetStatModel(std::move(stat));
  made->SetBinTable(std::move(input));
  UpdateAllViews(nullptr);
  return 1;
}

bool TALVOModelFromDao::WriteUnitDecision(const std::string& unit, int historyNumber, bool covariatesSwitch,
                                          bool weibullSwitch, const char* integratedModel) {
  ModelDecisionDocument document(*this);
  DecisionsWriter writer(*this, integratedModel);
  return WriteUnitDecision(unit, document, historyNumber, covariatesSwitch, weibullSwitch, writer);
}

bool TALVOModelFromDao::WriteUnitDecision(const std::string& unit, DecisionDocument& document, int historyNumber,
                                          bool covariatesSwitch, bool weibullSwitch, DecisionsWriter& writer) {
  const OptModel* model = GetOptModel();
  if (model == nullptr) return false;
  // The policy kind chooses both the Decision class and which of the two switches applies.
  const bool covariates = model->AgeBasedPolicy() == PHM_POLICY;
  std::unique_ptr<Decision> decision;
  if (covariates)
    decision = std::make_unique<DecisionPHM>();
  else
    decision = std::make_unique<DecisionSW>();
  if (!decision->Create(unit, document, covariates, historyNumber, covariates ? covariatesSwitch : weibullSwitch,
                        nullptr, nullptr))
    return false;
  // The remaining-time argument is true only for the plain Weibull decision.
  return writer.Write(unit, *decision, !covariates);
}

bool TALVOModelFromDao::MakeUnitDecision(Decision& decision, const std::string& unit, bool announce,
                                         int historyNumber, bool kindSwitch, Decision::AgeAndState* ageAndState) {
  ModelDecisionDocument document(*this);
  return decision.Create(unit, document, announce, historyNumber, kindSwitch, nullptr, ageAndState);
}

bool TALVOModelFromDao::GetOptimumPolicyWithHistory(const std::string& unit, std::unique_ptr<Vis2Report>& graph,
                                                    std::unique_ptr<Vis2Report>& report, int historyNumber,
                                                    bool tableOnly, bool covariatesSwitch, bool weibullSwitch,
                                                    const char* integratedModel, const OptModel::PagePair* part,
                                                    const OptModel::PagePair* page,
                                                    Decision::AgeAndState* ageAndState, Decision* decision,
                                                    const double* interval) {
  // The table-only path returns before the outputs are reset, so `graph` and `report` keep
  // whatever they held.
  if (tableOnly) return WriteUnitDecision(unit, historyNumber, covariatesSwitch, weibullSwitch, integratedModel);
  // On every later failure both outputs are left empty.
  graph.reset();
  report.reset();
  OptModel* model = GetOptModel();
  if (model == nullptr) return false;
  const bool covariates = model->AgeBasedPolicy() == PHM_POLICY;
  const bool kindSwitch = covariates ? covariatesSwitch : weibullSwitch;
  std::unique_ptr<Decision> own;
  // A caller-given decision is filled in place; otherwise the one made here is destroyed on
  // return.
  if (decision == nullptr) {
    if (covariates)
      own = std::make_unique<DecisionPHM>();
    else
      own = std::make_unique<DecisionSW>();
    decision = own.get();
  }
  if (!MakeUnitDecision(*decision, unit, true, historyNumber, kindSwitch, ageAndState)) return false;

  auto graphs = std::make_unique<Vis2Report>();
  // A missing drawing does not fail the call: the graph report may then hold no page.
  if (std::unique_ptr<Vis2Tools> drawing = model->GraphOptimumPolicyWithHistory(kDecisionDrawing, *decision, false))
    graphs->Append(drawing.release());
  std::unique_ptr<Vis2Tools> page1 =
      model->ReportDecision(*decision, historyNumber, kindSwitch, part, page, false, interval);
  // Without a report page nothing is written to the table.
  if (!page1) return false;
  // The result is not checked, so the report is returned even when the table write fails.
  UpdateDecisionsTable(unit, *decision, !covariates, integratedModel);
  auto reports = std::make_unique<Vis2Report>();
  reports->Append(page1.release());
  // The outputs are set only once every step has succeeded.
  graph = std::move(graphs);
  report = std::move(reports);
  return true;
}

bool TALVOModelFromDao::UpdateDecisionsTable(const std::string& unit, const Decision& decision, bool remainingTime,
                                             const char* integratedModel) {
  DecisionsWriter writer(*this, integratedModel);
  return writer.Write(unit, decision, remainingTime);
}

DecisionsWriter::DecisionsWriter(TALVOModelFromDao& model, const char* integratedModel) : m_model(model) {
  // A null name leaves m_integratedModel empty, so rows are written without an integrated-model
  // name.
  if (integratedModel != nullptr) m_integratedModel = integratedModel;
  TLDataBase0* db = model.GetTALVODBase();
  // Without a database m_database stays null, and each Write returns false.
  if (db == nullptr) return;
  dao::Database& database = *db->GetDaoDatabase();
  {
    dao::TableDef definition(database);
    try {
      // If the Decisions table cannot be opened, the writer keeps no database and writes nothing.
      definition.Open(kDecisionsTable);
    } catch (const std::exception&) {
      return;
    }
    // The result decides later whether rows without an integrated model are matched on a NULL
    // IntegratedModelName.
    m_integratedField = TLDataBase0::CheckFieldExist(definition, kIntegratedField, dao::dbText, true);
  }
  m_database = &database;
  // The database's own table: the old rows go through one statement (its
  // columns compare as a condition on them compares).
  try {
    dao::Statement local(database.GetHandle(),
                         "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    local.BindText(1, kDecisionsTable);
    // When no such table is in the main database, the statements stay empty and Write takes the
    // delete-then-insert path.
    if (!local.Step()) return;
    // The lookup ignores case, so the name stored in sqlite_master is used, quoted as an
    // identifier.
    const std::string table = "main." + dao::QuoteIdentifier(local.ColumnText(0));
    // `rowid <> ?1` spares the row just added: with the new row at rowid 42, every other row of
    // the same model and unit is deleted.
    std::string sql = "DELETE FROM " + table + " WHERE rowid <> ?1 AND \"ModelName\" = ?2 AND \"UnitName\" = ?3";
    if (m_integratedModel)
      sql += " AND \"IntegratedModelName\" = ?4";
    else if (m_integratedField)
      sql += " AND \"IntegratedModelName\" IS NULL";
    m_delete = dao::Statement(database.GetHandle(), sql);
    m_added = dao::Statement(database.GetHandle(), "SELECT last_insert_rowid()");
  } catch (const std::exception&) {
    // Any failure while preparing falls back to the delete-then-insert path.
    m_delete = dao::Statement();
    m_added = dao::Statement();
  }
}

DecisionsWriter::~DecisionsWriter() = default;

bool DecisionsWriter::Write(const std::string& unit, const Decision& decision, bool remainingTime) {
  if (m_database == nullptr) return false;
  // An integrated model was asked for but the column is missing, so nothing is written.
  if (m_integratedModel && !m_integratedField) {
    sys::MessageBox(ui::loadString(kIdsCreateIntegratedModelField));
    return false;
  }
  const std::string model = m_model.GetModelName();
  const std::optional<double> time = decision.TimeToReplace(remainingTime);
  // An empty replacement time is stored as Null.
  const dao::Variant timeToReplace = time ? dao::Variant(*time) : dao::Variant::MakeNull();
  try {
    // No row: adding reads no other row.
    if (!m_adding)
      m_adding = m_database->OpenRecordset("SELECT * FROM " + dao::BracketName(kDecisionsTable) + " WHERE False",
                                           dao::dbOpenDynaset);
    if (!m_delete) {
      // A table of another database: its old rows go first, in one
      // transaction with the new row.
      TableBuildTransaction transaction(*m_database);
      std::string rows = " WHERE " + FieldIs("ModelName", model) + " AND " + FieldIs("UnitName", unit);
      if (m_integratedModel)
        rows += " AND " + FieldIs(kIntegratedField, *m_integratedModel);
      else if (m_integratedField)
        rows += " AND " + dao::BracketName(kIntegratedField) + " IS NULL";
      m_database->Execute("DELETE FROM " + dao::BracketName(kDecisionsTable) + rows);
      AddRow(unit, model, decision, timeToReplace);
      // An exception before Commit skips it and reaches the outer handler.
      transaction.Commit();
      return true;
    }
    // The new row goes in before the unit's old rows go: a failed insert
    // changes nothing, and after a failed delete the new row is taken out
    // again, so that the unit keeps its former decision either way.  Alone
    // the write is one transaction.  Within a longer one (a batch of
    // decisions) it opens no savepoint, which would copy the pages it
    // touches aside once for every unit.
    std::optional<TableBuildTransaction> transaction;
    // The writer opens its own transaction only when none is active.
    if (m_database->GetTransactionLevel() == 0) transaction.emplace(*m_database);
    AddRow(unit, model, decision, timeToReplace);
    m_added.Reset();
    // The statement is reset before each step so it runs again, and reset after it so it holds
    // nothing between writes.
    m_added.Step();
    const std::int64_t added = m_added.ColumnInt(0);
    m_added.Reset();
    try {
      m_delete.Reset();
      m_delete.BindInt(1, added);
      m_delete.BindText(2, model);
      m_delete.BindText(3, unit);
      if (m_integratedModel) m_delete.BindText(4, *m_integratedModel);
      m_delete.Step();
      m_delete.Reset();
    } catch (const std::exception&) {
      m_delete.Reset();
      // With its own transaction, the rethrow skips Commit; inside a caller's transaction, the
      // added row is deleted explicitly.
      if (!transaction) TakeOutRow();
      throw;
    }
    if (transaction) transaction->Commit();
  } catch (const std::exception& e) {
    // Dropping the recordset after a failure makes the next Write reopen it.
    m_adding.reset();
    sys::MessageBox("Can't update decisions table:\r\n" + ErrorText(e, 512), sys::MB_OK);
    return false;
  }
  return true;
}

void DecisionsWriter::AddRow(const std::string& unit, const std::string& model, const Decision& decision,
                             const dao::Variant& timeToReplace) {
  dao::Recordset& rs = *m_adding;
  rs.AddNew();
  const auto set = [&rs](const char* field, const dao::Variant& value) { rs.SetFieldValue(field, value); };
  set("UnitName", unit);
  set("ModelName", model);
  if (m_integratedModel) set(kIntegratedField, *m_integratedModel);
  set("TimeToReplace", timeToReplace);
  set("HistoryStartDate", DateValue(decision.GetHistoryStarts()));
  set("SampleDate", DateValue(decision.GetSampleDate()));
  set("DecisionDate", dao::OleDate(std::floor(dao::OleDate::Now().Value())));
  set("UnitWorkingAge", decision.GetUnitAge());
  set("HistoryWorkingAge", decision.GetHistoryAge());
  set("CompositeCovar", decision.GetCompositCov());
  set("Decision", decision.GetDecisionString());
  set("DecisionType", static_cast<int>(decision.GetDecisionType()));
  set("CurrentStatus", decision.GetLastEvent());
  rs.Update();
}

void DecisionsWriter::TakeOutRow() {
  try {
    // AddRow's row is found again through the bookmark of the last modified record.
    m_adding->SetBookmark(m_adding->GetLastModifiedBookmark());
    m_adding->Delete();
  } catch (const std::exception&) {
    // The failure that led here is reported; the unit has both rows.
  }
}

void TALVOModelFromDao::saveRULnStdDev(const std::string& unit, double rul, double stdDev) {
  TLDataBase0* db = GetTALVODBase();
  if (db == nullptr) return;
  try {
    // %.17g prints a double with enough digits to read back the same value. Every row of the unit
    // and model is updated, whatever its integrated model.
    db->ExecuteSQLSimple(sys::strprintf("UPDATE %s SET RUL=%.17g,StdDev=%.17g WHERE ",
                                        dao::BracketName(kDecisionsTable).c_str(), rul, stdDev) +
                             FieldIs("UnitName", unit) + " AND " + FieldIs("ModelName", GetModelName()),
                         true);
  } catch (const std::exception& e) {
    // A failure is only reported; nothing is retried.
    sys::MessageBox(
        "Can't update RUL and StdDev in table. Are you sure these fields are present in the database scheme?\r\n" +
            ErrorText(e, 512),
        sys::MB_OK);
  }
}
