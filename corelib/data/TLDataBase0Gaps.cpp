// Inspection gaps: inspections that lie outside every history of a unit
// (before its first B, or after a history's end event and before the next
// B) are removed from Inspections, together with a stray end event that
// follows such a gap.  The walk reads Histories, rebuilt with the
// inspections, in which every inspection is an "IN" row numbered with the
// history it falls into.

#include "TLDataBase0.h"

#include <optional>
#include <string>

#include "common/DBField.h"
#include "corelib/data/ModelTableSupport.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"

namespace {

// One row of Histories.  Dates keep their time of day, so that a
// deletion by date bounds takes every row inside them.
struct HistoryRow {
  std::string ident;
  dao::Variant date;
  double workingAge = 0;
  std::string event;
  double hn = 0;
};

// Consecutive rows of one unit and history: a gap run when it begins with
// an inspection, an event run otherwise.
struct Run {
  HistoryRow first;
  dao::Variant lastDate;
  double lastAge = 0;
  bool gap = false;

  explicit Run(const HistoryRow& row)
      : first(row), lastDate(row.date), lastAge(row.workingAge), gap(SameText(row.event, "IN")) {}
  bool Holds(const HistoryRow& row) const { return SameText(row.ident, first.ident) && row.hn == first.hn; }
  void Extend(const HistoryRow& row) {
    lastDate = row.date;
    lastAge = row.workingAge;
  }
};

bool IsEnd(const std::string& event) { return SameText(event, "EF") || SameText(event, "ES"); }

// The statements of the clean-up; the whole clean-up is one transaction,
// so a statement that fails undoes everything.
class GapCleaner {
 public:
  explicit GapCleaner(dao::Database& db) : m_db(db) {}

  // Every inspection of the run's unit within the run's date and working
  // age bounds.
  void DeleteGap(const Run& run) {
    m_db.Execute("DELETE * FROM Inspections WHERE Ident=" + dao::QuoteValue(run.first.ident) + " AND Date BETWEEN " +
                 DateTimeLiteral(run.first.date) + " AND " + DateTimeLiteral(run.lastDate) +
                 " AND WorkingAge BETWEEN " + NumberLiteral(run.first.workingAge) + " AND " +
                 NumberLiteral(run.lastAge));
  }
  // The end event of `row` (the stray end after a gap).
  void DeleteEvent(const HistoryRow& row) {
    m_db.Execute("DELETE * FROM Events WHERE Ident=" + dao::QuoteValue(row.ident) +
                 " AND Date=" + DateTimeLiteral(row.date) + " AND WorkingAge>=" + NumberLiteral(row.workingAge) +
                 " AND Event=" + dao::QuoteValue(row.event));
  }
  // The inspections of the unit at the moment of `row` or later that day.
  void DeleteFrom(const HistoryRow& row) {
    m_db.Execute("DELETE * FROM Inspections WHERE Ident=" + dao::QuoteValue(row.ident) +
                 " AND Date=" + DateTimeLiteral(row.date) + " AND WorkingAge>=" + NumberLiteral(row.workingAge));
  }

 private:
  dao::Database& m_db;
};

}  // namespace

bool TLDataBase0::CleanUpInspectonsGaps() {
  dao::Database& db = m_daoDB;
  return BuildTables(db, [&] {
    bool inspections = true;
    if (!CreateHistoryTable(inspections, true)) {
      sys::MessageBox(
          "Histories table can't be created. Please check\nwhether the Events and Inspections tables/queries exist "
          "or linked",
          sys::MB_ICONERROR);
      return false;
    }
    GapCleaner cleaner(db);
    {
      auto rs = db.OpenRecordset("SELECT * FROM Histories  ORDER BY Ident,Date,WorkingAge,HN,Precedence ASC",
                                 dao::dbOpenSnapshot);
      DBField ident(rs.get(), "Ident"), workingAge(rs.get(), "WorkingAge", true), event(rs.get(), "Event"),
          hn(rs.get(), "HN");
      const int date = rs->FindField("Date");
      std::optional<Run> run;
      bool openedAtLast = false;
      while (!rs->IsEOF()) {
        const HistoryRow row{ident, rs->GetFieldValue(date), workingAge, event, hn};
        if (!run) {
          run.emplace(row);
          rs->MoveNext();
          openedAtLast = rs->IsEOF();
          continue;
        }
        const bool same = run->Holds(row);
        if (run->gap) {
          if (same && SameText(row.event, "IN")) {
            run->Extend(row);
            rs->MoveNext();
            continue;
          }
          cleaner.DeleteGap(*run);
          run.reset();
          // Only an end event of the same unit and history follows the gap;
          // it goes with it.  Any other row opens the next run.
          if (same && IsEnd(row.event)) {
            cleaner.DeleteEvent(row);
            rs->MoveNext();
          }
          continue;
        }
        if (!same || SameText(row.event, "B")) {
          run.reset();
          continue;
        }
        if (IsEnd(row.event))
          run.reset();
        else
          run->Extend(row);
        rs->MoveNext();
      }
      if (run && run->gap)
        cleaner.DeleteGap(*run);
      else if (run && openedAtLast)
        cleaner.DeleteFrom(run->first);
    }
    return true;
  });
}
