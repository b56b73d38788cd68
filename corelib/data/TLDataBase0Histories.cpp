// The table Histories: every event and, on request, every inspection of
// every unit in one time-ordered list, each row numbered with the history
// it belongs to.

#include "TLDataBase0.h"

#include <string>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/DataLayerUi.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"

namespace {

const char* const kMakeHistories =
    "SELECT Ident,Date,WorkingAge, 0 As HN, Precedence, Events.Event INTO Histories FROM Events LEFT JOIN "
    "EventsDescription ON Events.Event = EventsDescription.EventName";
const char* const kAddInspections =
    "INSERT INTO Histories SELECT Ident,Date,WorkingAge, 0 As Precedence, 'IN' As Event FROM Inspections";

// HN: 0 on a unit's rows before its first B; from each B on, the number
// of that B within its unit.  Units are told apart as the database orders
// them, without regard to case, so the numbering never restarts inside
// one unit's rows.
void NumberHistories(dao::Database& db) {
  auto rs = db.OpenRecordset("SELECT * FROM Histories ORDER BY Ident,Date,WorkingAge,Precedence ASC",
                             dao::dbOpenDynaset);
  DBField ident(rs.get(), "Ident"), hn(rs.get(), "HN"), event(rs.get(), "Event");
  LearnAllRows(*rs);
  double counter = 0;
  std::string previous;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const std::string unit = ident;
    if (!SameText(unit, previous)) {
      previous = unit;
      counter = 0;
    }
    if (SameText(static_cast<std::string>(event), "b")) counter += 1;
    rs->Edit();
    hn = counter;
    rs->Update();
  }
}

// Whether `e` says that the database cannot be written, rather than that
// the statement cannot be made from the tables.
bool CannotWrite(const dao::Exception& e) {
  switch (e.number()) {
    case dao::kErrReadOnly:
    case dao::kErrLocked:
    case dao::kErrTableInUse:
    case dao::kErrDiskFull:
    case dao::kErrDiskError: return true;
    default: return false;
  }
}

}  // namespace

bool TLDataBase0::CreateHistoryTable(bool& inspections, bool convert, bool* failureShown) {
  if (failureShown) *failureShown = false;
  DataLayerWaitCursor wait;
  if (!m_InspectionsAttached.empty() && !MultiToOne()) return false;
  if (inspections && convert) {
    unsigned char form = 0;
    inspections = InspectionsTableIsReady(form, true);
  }
  if (!ExistsTable("Events") && !ExistsQuery("Events")) return false;

  dao::Database& db = *GetDaoDatabase();
  TableBuildTransaction build(db);
  // A table that cannot go has been shown (as the database said why).
  if (!DeleteTable("Histories")) {
    if (failureShown) *failureShown = true;
    return false;
  }
  if (std::string statement = kMakeHistories; CheckSQLString(statement)) {
    try {
      db.Execute(kMakeHistories);
    } catch (const dao::Exception& e) {
      // Missing tables or fields are the caller's to explain; a database
      // that cannot be written is said so here, as the database says it.
      if (!CannotWrite(e)) return false;
      ReportError(e);
      if (failureShown) *failureShown = true;
      return false;
    }
  }
  if (std::string statement = kAddInspections; inspections && CheckSQLString(statement)) db.Execute(kAddInspections);
  NumberHistories(db);
  build.Commit();

  PostTablesChanged();
  if (ModelDocument* model = Model()) model->SetHistoriesOutdated(0);
  return true;
}
