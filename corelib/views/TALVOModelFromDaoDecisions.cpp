// The unit's row of table Decisions: the decision the model made for it,
// replaced in one transaction so that a failure leaves the old row.
#include "corelib/views/TALVOModelFromDao.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "corelib/data/TLDataBase0.h"
#include "corelib/data/TableBuildTransaction.h"
#include "corelib/decision/Decision.h"
#include "corelib/views/CorelibResources.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Resources.h"

namespace {

constexpr const char* kDecisionsTable = "Decisions";

// A date of the row: #month/day/four-digit year#, NULL when unknown.
std::string DateValue(const std::string& date) { return date.empty() ? "NULL" : "#" + date + "#"; }

// The local date as month/day/four-digit year, the form DateValue wraps in #...#. Ten characters
// plus the terminator fit the 16-byte buffer.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%Y", &local);
  return text;
}

}  // namespace

// Returns false at once without a database facade or when table Decisions cannot be opened; the
// table definition is read first only to learn whether the field IntegratedModelName exists. That
// answer shapes both the DELETE and the INSERT built below.
bool TALVOModelFromDao::UpdateDecisionsTable(const std::string& unit, const Decision& decision, bool remainingTime,
                                             const char* integratedModel) {
  TLDataBase0* facade = GetTALVODBase();
  if (!facade) return false;
  dao::Database& db = *facade->GetDaoDatabase();
  bool hasIntegratedField = false;
  try {
    dao::TableDef table(db);
    table.Open(kDecisionsTable);
    hasIntegratedField = TLDataBase0::CheckFieldExist(table, "IntegratedModelName", dao::dbText, true);
  } catch (const dao::Exception&) {
    return false;
  }
  // An integrated row was asked for but the table cannot hold one: the user is told and nothing is
  // deleted or inserted.
  if (integratedModel && !hasIntegratedField) {
    sys::MessageBox(ui::loadString(kIdsCreateIntegratedModelField), sys::MB_OK);
    return false;
  }

  const std::string table = dao::BracketName(kDecisionsTable);
  const std::string model = dao::QuoteValue(GetModelName());
  const std::string unitValue = dao::QuoteValue(unit);
  // Only this model's rows for the unit are removed. When the table has the integrated field but
  // no integrated model is given, only the plain row (IntegratedModelName IS NULL) goes, so the
  // unit's integrated rows survive.
  std::string remove = "DELETE FROM " + table + " WHERE ModelName=" + model + " AND UnitName IN (" + unitValue + ")";
  if (integratedModel) remove += " AND IntegratedModelName=" + dao::QuoteValue(integratedModel);
  else if (hasIntegratedField) remove += " AND IntegratedModelName IS NULL";

  // Never replaced is written as no time at all.
  std::string time = "NULL";
  // An infinite expected time leaves the time NULL. Otherwise `remainingTime` picks the value: for
  // example, with a remaining time of 120.5 it is written as 120.5 by %lg.
  if (decision.GetExpectedTime2Repl() != std::numeric_limits<double>::infinity())
    time = sys::strprintf("%lg", remainingTime ? decision.GetTimeRest() : decision.GetExpectedTime2Repl());
  std::string insert = "INSERT INTO " + table + " (UnitName,ModelName,";
  // The column and its value are added under the same condition, so the column list and the VALUES
  // list stay in step.
  if (integratedModel) insert += "IntegratedModelName,";
  insert +=
      "TimeToReplace,HistoryStartDate,SampleDate,DecisionDate,UnitWorkingAge,HistoryWorkingAge,CompositeCovar,"
      "Decision,DecisionType,CurrentStatus) VALUES(" +
      unitValue + "," + model + ",";
  if (integratedModel) insert += dao::QuoteValue(integratedModel) + ",";
  insert += time + "," + DateValue(decision.GetHistoryStarts()) + "," + DateValue(decision.GetSampleDate()) + "," +
            DateValue(Today()) + "," +
            sys::strprintf("%lg,%lg,%lg,", decision.GetUnitAge(), decision.GetHistoryAge(), decision.GetCompositCov()) +
            dao::QuoteValue(decision.GetDecisionString()) + "," + std::to_string(decision.GetDecisionType()) + "," +
            dao::QuoteValue(decision.GetLastEvent()) + ")";
  // Both statements run inside one transaction, and Commit is reached only when neither threw. On
  // an exception the database error text is shown and false is returned.
  try {
    TableBuildTransaction transaction(db);
    facade->ExecuteSQLSimple(remove, true);
    facade->ExecuteSQLSimple(insert, true);
    transaction.Commit();
  } catch (const dao::Exception& e) {
    sys::MessageBox(std::string("Can't update decisions table:\r\n") + e.text(), sys::MB_OK);
    return false;
  }
  return true;
}
