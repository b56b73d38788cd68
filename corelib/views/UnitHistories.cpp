/*
 * Reads a modelling database's units and their history numbers. IdentsList takes the units from
 * Events or, when history values are wanted, from Histories, rebuilding that table first through
 * RebuildHistories if inspections are asked for. It then asks HistoryValue for each unit. Database
 * errors are caught and shown in a message box rather than passed to the caller.
 */
#include "corelib/views/UnitHistories.h"

#include "corelib/data/TLDataBase0.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/WaitCursor.h"

namespace unit_histories {

std::optional<int> HistoryValue(TLDataBase0& db, const std::string& unit) {
  try {
    // The distinct numbers come in ascending order, so the first row holds the smallest and the
    // row after MoveLast the largest. For example, 0, 1, 2 give -2, and 1, 2, 3 give 3.
    const std::unique_ptr<dao::Recordset> rs = db.GetDaoDatabase()->OpenRecordset(
        "select DISTINCT HN from Histories where Ident=" + dao::QuoteValue(unit) + " order by HN");
    if (rs->IsEOF()) return std::nullopt;
    const int first = rs->GetFieldValue(0).AsLong();
    rs->MoveLast();
    const int last = rs->GetFieldValue(0).AsLong();
    return first == 0 ? -last : last;
  } catch (const dao::Exception&) {
    sys::MessageBox("There is a record with a null Ident value in Events/Inspections table.", sys::MB_OK);
    return std::nullopt;
  }
}

bool RebuildHistories(TLDataBase0* db, bool& inspections) {
  const ui::WaitCursor wait;
  bool built = false;
  try {
    // A null db gives false without a call, and an exception thrown while building also counts as
    // false. Both lead to the same message.
    built = db && db->CreateHistoryTable(inspections, true);
  } catch (const dao::Exception&) {
    built = false;
  }
  if (!built)
    sys::MessageBox(
        "Histories table can't be created. Please check\nwhether the Events and Inspections tables/queries exist or "
        "linked",
        sys::MB_OK | sys::MB_ICONERROR);
  return built;
}

std::unique_ptr<std::vector<std::string>> IdentsList(TLDataBase0& db, std::vector<double>* values, bool inspections) {
  // Histories is rebuilt only when both values and inspections are set. If that fails, null comes
  // back before any query runs.
  if (values && inspections && !RebuildHistories(&db, inspections)) return nullptr;
  const char* statement = values ? "SELECT DISTINCT Histories.Ident From Histories Order by Histories.Ident"
                                 : "SELECT DISTINCT Events.Ident From Events Order by Events.Ident";
  auto units = std::make_unique<std::vector<std::string>>();
  for (auto rs = db.GetDaoDatabase()->OpenRecordset(statement); !rs->IsEOF(); rs->MoveNext())
    units->push_back(rs->GetFieldValue(0).AsString());
  if (values)
    for (const std::string& unit : *units) values->push_back(HistoryValue(db, unit).value_or(0));
  return units;
}

}  // namespace unit_histories
