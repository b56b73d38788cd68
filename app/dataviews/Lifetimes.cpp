/*
 * Builds the lifetime records for the history view's graphs from table Histories, one per unit and
 * history number, either as active working time or as a sequence of dated points. Both readers
 * count the histories first, then walk one recordset sorted by Ident, HN, Date, WorkingAge and
 * Precedence, using a HistoryCursor that reads the current record's fields. When table Events
 * holds any BSA, each history is walked record by record so that suspended periods can be taken
 * out. Otherwise the reader jumps straight to the history's last record. LifetimePages splits the
 * sorted records into pages for display.
 */
#include "app/dataviews/Lifetimes.h"

#include <algorithm>

#include "common/DBField.h"
#include "platform/db/Database.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"

namespace {

// Lifetimes per page in LifetimePages.
constexpr int kPerPage = 80;

// The number of histories: N of the distinct unit and history numbers.
long CountHistories(dao::Database& db) {
  // Each distinct (Ident, HN) pair is counted by stepping through the rows, so the cost grows with
  // the number of histories. Both readers use this count to bound their loops.
  auto rs = db.OpenRecordset("SELECT DISTINCT Ident, HN FROM Histories ORDER BY Ident,HN ASC");
  long n = 0;
  for (; !rs->IsEOF(); rs->MoveNext()) ++n;
  return n;
}

// Any BSA row in table Events switches both readers to the record-by-record walk.
bool HasSuspendedPeriods(dao::Database& db) {
  auto rs = db.OpenRecordset("SELECT * FROM Events WHERE Event='BSA'");
  return !rs->IsEOF();
}

// The condition FindLast uses to reach a history's last record, with the unit quoted as a text
// value.
std::string HistoryCondition(int hn, const std::string& unit) {
  return "HN = " + std::to_string(hn) + " AND Ident = " + dao::QuoteValue(unit);
}

// Codes are compared through dao::SameName, not with ==.
bool Is(const std::string& code, const char* name) { return dao::SameName(code, name); }

// The records of one history in order, read from the cursor on: its
// first record on entry, the next history's first record (or the end) on
// return.
struct HistoryCursor {
  // The fields are bound to the recordset, so each one reads the record the cursor is on at the
  // time.
  dao::Recordset& rs;
  DBField ident, hn, event, value;
  HistoryCursor(dao::Recordset& r, const char* valueField)
      : rs(r), ident(&r, "Ident"), hn(&r, "HN"), event(&r, "Event"), value(&r, valueField) {}
  std::string Unit() const { return ident; }
  // HN reads as a double and is truncated to an int.
  int Hn() const { return static_cast<int>(static_cast<double>(hn)); }
  // Is false at the end of the recordset, so loops that use it stop there as well.
  bool Same(const std::string& unit, int number) const { return !rs.IsEOF() && Unit() == unit && Hn() == number; }
  void SkipRest(const std::string& unit, int number) {
    while (Same(unit, number)) rs.MoveNext();
  }
};

}  // namespace

// Returns an empty vector when Histories has no rows. Each record begins at the history's first
// record, and `start` is that record's working age.
std::vector<EventGraphRow> ReadLifetimesByWorkingAge(dao::Database& db) {
  const long n = CountHistories(db);
  std::vector<EventGraphRow> records;
  if (n == 0) return records;
  const bool suspensions = HasSuspendedPeriods(db);
  auto rs = db.OpenRecordset("SELECT * FROM histories ORDER BY Ident, HN, Date, WorkingAge, Precedence ASC");
  HistoryCursor c(*rs, "WorkingAge");
  // The loop stops after n histories or at the end of the recordset, whichever comes first.
  for (long i = 0; i < n && !rs->IsEOF(); ++i) {
    EventGraphRow r;
    r.unit = c.Unit();
    r.number = c.Hn();
    const double start = c.value;
    if (!suspensions) {
      // FindLast moves to the last record of this history. The lifetime is then that record's
      // working age minus the first one's, and its event decides the end code.
      rs->FindLast(HistoryCondition(r.number, r.unit));
      const std::string end = c.event;
      r.x = {static_cast<double>(c.value) - start};
      r.events = {end == "ES" ? "ES" : end == "EF" ? "EF" : "IN SERVICE"};
      // Because of the sort order, stepping one record on from a history's last record lands on
      // the next history's first record.
      rs->MoveNext();
    } else {
      bool suspended = Is(c.event, "BSA");
      double resume = 0, active = 0, lastAge = start;
      std::string lastEvent = c.event;
      for (rs->MoveNext(); c.Same(r.unit, r.number); rs->MoveNext()) {
        const std::string code = c.event;
        lastAge = c.value;
        lastEvent = code;
        // The walk stops at the first EF or ES. Records after it are skipped by SkipRest.
        if (Is(code, "EF") || Is(code, "ES")) break;
        // Example: B at 0, BSA at 10, ESA at 15, EF at 30. The BSA adds 10 − 0 − 0 = 10 to
        // `active`, the ESA sets `resume` to 15, and the result is 30 − 15 + 10 = 25, that is,
        // 0–10 plus 15–30.
        if (Is(code, "ESA") && suspended) {
          resume = lastAge - start;
          suspended = false;
        } else if (Is(code, "BSA") && !suspended) {
          // The stretch from the last resume (or from the start) up to this BSA is added to the
          // working time.
          active += (lastAge - start) - resume;
          suspended = true;
        }
      }
      if (suspended) {
        // A history still suspended at its end counts only the time worked before that suspension.
        r.x = {active};
        r.events = {"BSA"};
      } else {
        r.x = {(lastAge - start) - resume + active};
        r.events = {Is(lastEvent, "EF") ? "EF" : Is(lastEvent, "ES") ? "ES" : "IN SERVICE"};
      }
      // Leaves the cursor on the next history's first record, as the next pass of the loop
      // expects.
      c.SkipRest(r.unit, r.number);
    }
    records.push_back(std::move(r));
  }
  // A stable sort, so histories with equal times keep their Ident, HN order.
  std::stable_sort(records.begin(), records.end(),
                   [](const EventGraphRow& a, const EventGraphRow& b) { return a.x[0] < b.x[0]; });
  return records;
}

CalendarLifetimes ReadLifetimesByCalendarTime(dao::Database& db) {
  CalendarLifetimes result;
  {
    // Returns with everything empty when Histories has no units.
    auto rs = db.OpenRecordset("SELECT DISTINCT Ident FROM Histories ORDER BY Ident ASC");
    const DBField ident(rs.get(), "Ident");
    for (; !rs->IsEOF(); rs->MoveNext()) result.units.push_back(ident);
    if (result.units.empty()) return result;
  }
  {
    // The earliest and latest dates of the whole table. Both stay 0 when it has no rows.
    auto rs = db.OpenRecordset("SELECT * FROM Histories ORDER BY Date ASC");
    if (!rs->IsEOF()) {
      const DBField date(rs.get(), "Date");
      result.dateMin = date;
      rs->MoveLast();
      result.dateMax = date;
    }
  }
  const long n = CountHistories(db);
  if (n == 0) return result;
  const bool suspensions = HasSuspendedPeriods(db);
  auto rs = db.OpenRecordset("SELECT * FROM histories ORDER BY Ident, HN, Date, WorkingAge, Precedence ASC");
  // x holds dates here, and the first point is always the history's first record.
  HistoryCursor c(*rs, "Date");
  for (long i = 0; i < n && !rs->IsEOF(); ++i) {
    EventGraphRow r;
    r.unit = c.Unit();
    r.number = c.Hn();
    const std::string first = c.event;
    const double firstDate = c.value;
    r.x = {firstDate};
    r.events = {first};
    const auto add = [&r](double date, const std::string& code) {
      r.x.push_back(date);
      r.events.push_back(code);
    };
    if (!suspensions) {
      // Only a last point is added, and only if its date and event differ from the first one's and
      // its event is not B. Its event becomes EF, ES or "Temp Suspension".
      rs->FindLast(HistoryCondition(r.number, r.unit));
      const std::string last = c.event;
      const double lastDate = c.value;
      if (lastDate != firstDate && !Is(last, first.c_str()) && last != "B")
        add(lastDate, last == "EF" ? "EF" : last == "ES" ? "ES" : "Temp Suspension");
      rs->MoveNext();
    } else {
      bool suspended = Is(first, "BSA");
      bool ended = false;
      double lastDate = firstDate;
      // Adds a point at each BSA that starts a suspension and at each ESA that ends one. Repeated
      // BSA or ESA codes add nothing.
      for (rs->MoveNext(); c.Same(r.unit, r.number); rs->MoveNext()) {
        const std::string code = c.event;
        lastDate = c.value;
        if (Is(code, "ESA") && suspended) {
          add(lastDate, code);
          suspended = false;
        } else if (Is(code, "BSA") && !suspended) {
          add(lastDate, code);
          suspended = true;
        } else if (Is(code, "EF") || Is(code, "ES")) {
          // An end that comes during a suspension adds no point. The history still counts as
          // ended, so no "Temp Suspension" point follows.
          if (!suspended) add(lastDate, code);
          rs->MoveNext();
          ended = true;
          break;
        }
      }
      // A history still in service gets a "Temp Suspension" point at the last date read. That date
      // is the first date when the history has only one record.
      if (!ended && !suspended) add(lastDate, "Temp Suspension");
      c.SkipRest(r.unit, r.number);
    }
    result.records.push_back(std::move(r));
  }
  std::stable_sort(result.records.begin(), result.records.end(),
                   [](const EventGraphRow& a, const EventGraphRow& b) { return a.x[0] < b.x[0]; });
  return result;
}

std::vector<std::pair<int, int>> LifetimePages(int v) {
  // Example: v = 100 gives 1 + 1 = 2 pages, (0, 80) and (80, 20). v = 80 gives one page (0, 80). v
  // = 0 gives one page (0, 0).
  int pages = v / kPerPage + (v > kPerPage && v % kPerPage != 0 ? 1 : 0);
  pages = std::max(pages, 1);
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < pages; ++i) {
    const int first = i * kPerPage;
    // Only the last page can hold fewer than kPerPage lifetimes. A negative count is raised to 0.
    const int count = i + 1 == pages ? v - first : kPerPage;
    out.emplace_back(first, std::max(count, 0));
  }
  return out;
}
