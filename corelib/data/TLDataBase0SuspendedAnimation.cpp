// Suspended periods: the events BSA and ESA take a unit out of service
// without ending its history.  The time between them is no working age:
// every period is removed from the model input tables and the working ages
// of the later rows of the history are reduced by the working age that
// passed in it.

#include "TLDataBase0.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/HistoryRun.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/Progress.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

const char* const kFailed = "EliminateSuspendedAnimation precedure is failed";

// A table in walk order, with the suspended periods of its current history.
struct PeriodTable {
  std::string name;
  std::string select;
  std::unique_ptr<dao::Recordset> rs;
  DBField ident, date, workingAge, hn, precedence, event;
  std::vector<dao::Variant> bsa, esa;  // bookmarks; equal in number once a history is complete

  void Open(dao::Database& db, const std::string& table) {
    name = table;
    select = "SELECT * FROM " + dao::BracketName(table) + " ORDER BY Ident,Date,WorkingAge,HN,Precedence";
    rs = db.OpenRecordset(select, dao::dbOpenDynaset);
    // Learn every key now: the periods are deleted by statements while
    // the walk goes on.
    if (!rs->IsEOF()) {
      rs->MoveLast();
      rs->MoveFirst();
    }
    ident.Define(rs.get(), "Ident");
    date.Define(rs.get(), "Date");
    workingAge.Define(rs.get(), "WorkingAge");
    hn.Define(rs.get(), "HN");
    precedence.Define(rs.get(), "Precedence");
    event.Define(rs.get(), "Event");
  }
  double WorkingAgeAt(const dao::Variant& bookmark) {
    rs->SetBookmark(bookmark);
    return workingAge;
  }
};

// The row of one table that stands for a row of the other: the same unit,
// day, history and event.
std::string RowFilter(const std::string& ident, const dao::Variant& date, int hn, const std::string& event) {
  return "Ident=" + dao::QuoteValue(ident) + " AND Date=" + DayLiteral(date) + " AND HN=" + std::to_string(hn) +
         " AND Event=" + dao::QuoteValue(event);
}

// Whether two bookmarks name one row (a bookmark also carries a position
// hint, which moves when rows before it are deleted).
bool SameRow(const dao::Variant& a, const dao::Variant& b) {
  const auto x = a.GetBytes(), y = b.GetBytes();
  return x.size() >= 8 && y.size() >= 8 && std::equal(x.begin(), x.begin() + 8, y.begin());
}

// The row last kept in the walked table's current history.
struct RowKey {
  dao::Variant bookmark;
  std::string ident, event;
  dao::Variant date;
  int hn = 0;
  std::string Filter() const { return RowFilter(ident, date, hn, event); }
};

// Adds to the working age of every row after each period the working age
// that the periods before it took: after n periods a row is reduced by
// the sum of the n suspended durations.  Rows inside the periods are left
// (they are deleted next).
bool AdjustWorkingAge(PeriodTable& t, const std::string& ident, int hn) {
  if (t.bsa.empty()) return true;
  try {
    const std::size_t last = t.bsa.size() - 1;
    for (std::size_t d = 0; d < last; ++d) {
      const double shift = t.WorkingAgeAt(t.bsa[d]) - t.WorkingAgeAt(t.esa[d]);
      t.rs->SetBookmark(t.bsa[d + 1]);
      const std::string nextDay = t.date;
      const std::string nextEvent = t.event;
      t.rs->SetBookmark(t.esa[d]);
      for (t.rs->MoveNext(); !t.rs->IsEOF(); t.rs->MoveNext()) {
        t.rs->Edit();
        t.workingAge = static_cast<double>(t.workingAge) + shift;
        t.rs->Update();
        if (static_cast<std::string>(t.date) == nextDay && static_cast<std::string>(t.event) == nextEvent) break;
      }
    }
    const double shift = t.WorkingAgeAt(t.bsa[last]) - t.WorkingAgeAt(t.esa[last]);
    for (t.rs->MoveNext(); !t.rs->IsEOF(); t.rs->MoveNext()) {
      if (!SameText(static_cast<std::string>(t.ident), ident) || static_cast<int>(t.hn) != hn) break;
      t.rs->Edit();
      t.workingAge = static_cast<double>(t.workingAge) + shift;
      t.rs->Update();
    }
  } catch (const dao::Exception& e) {
    ReportError(e);
    return false;
  }
  return true;
}

// Deletes each period: its BSA, its ESA and every row between them.
bool DeleteSuspenedAnimationPeriod(dao::Database& db, PeriodTable& t, const std::string& ident, int hn,
                                   int bsaPrecedence, int esaPrecedence) {
  try {
    for (std::size_t i = 0; i < t.bsa.size(); ++i) {
      t.rs->SetBookmark(t.bsa[i]);
      const std::string begin = DayLiteral(t.rs->GetFieldValue("Date"));
      t.rs->SetBookmark(t.esa[i]);
      const std::string end = DayLiteral(t.rs->GetFieldValue("Date"));
      db.Execute("DELETE * FROM " + dao::BracketName(t.name) + " WHERE Ident=" + dao::QuoteValue(ident) +
                 " AND HN=" + std::to_string(hn) + " AND ((Date=" + begin + " AND Precedence>=" +
                 std::to_string(bsaPrecedence) + ") OR (Date=" + end + " AND Precedence<=" +
                 std::to_string(esaPrecedence) + ") OR (Date > " + begin + " AND Date < " + end + " ))");
    }
  } catch (const dao::Exception&) {
    sys::MessageBox("DeleteSuspenedAnimationPeriod precedure is failed.");
    return false;
  }
  return true;
}

// The walk over one table (and its partner) that finds the periods of
// every history, drops the begins and ends that open or close nothing,
// closes a period left open at the end of its history, and removes them.
class PeriodWalk {
 public:
  PeriodWalk(dao::Database& db, Progress* progress, int bsaPrecedence, int esaPrecedence)
      : m_db(db), m_progress(progress), m_bsaPrecedence(bsaPrecedence), m_esaPrecedence(esaPrecedence) {}

  PeriodTable walked;
  std::optional<PeriodTable> partner;

  bool Run() {
    for (; !walked.rs->IsEOF(); walked.rs->MoveNext()) {
      ReportPosition(m_progress, *walked.rs);
      const std::string ident = walked.ident;
      const int hn = static_cast<int>(static_cast<double>(walked.hn));
      if (m_inHistory && (!SameText(ident, m_ident) || hn != m_hn)) {
        const dao::Variant here = walked.rs->GetBookmark();
        if (!CompleteHistory(false)) return false;
        walked.rs->SetBookmark(here);
      }
      if (!m_inHistory) {
        m_inHistory = true;
        m_ident = ident;
        m_hn = hn;
      }
      const RowKey row{walked.rs->GetBookmark(), ident, walked.event, walked.rs->GetFieldValue("Date"), hn};
      bool kept = true;
      if (SameText(row.event, "BSA")) {
        if (!m_inside) {
          m_inside = true;
          m_openBsa = row;
          walked.bsa.push_back(row.bookmark);
          if (partner && !RecordPartnerRow(row, partner->bsa, 2)) return false;
        } else {
          kept = false;
          DeleteStray(row, 2);
        }
      } else if (SameText(row.event, "ESA")) {
        if (m_inside) {
          m_inside = false;
          walked.esa.push_back(row.bookmark);
          if (partner && !RecordPartnerRow(row, partner->esa, 2)) return false;
        } else {
          kept = false;
          DeleteStray(row, 1);
        }
      }
      if (kept) m_last = row;
    }
    return !m_inHistory || CompleteHistory(true);
  }

 private:
  // Finds the partner's row that stands for `row`; false when it has none.
  bool FindPartnerRow(const RowKey& row) { return partner->rs->FindLast(row.Filter()); }

  bool RecordPartnerRow(const RowKey& row, std::vector<dao::Variant>& list, int failureCase) {
    if (!FindPartnerRow(row)) return NotFound(row, failureCase);
    list.push_back(partner->rs->GetBookmark());
    return true;
  }

  // A begin inside a period or an end outside one: it goes, in both tables.
  void DeleteStray(const RowKey& row, int messageNumber) {
    walked.rs->Delete();
    if (!partner) return;
    if (FindPartnerRow(row)) {
      partner->rs->Delete();
      return;
    }
    sys::MessageBox(sys::strprintf("something wrong(%d).\nCan not find the record (%s)\nin query (%s)", messageNumber,
                                   row.Filter().c_str(), partner->select.c_str()));
  }

  bool NotFound(const RowKey& row, int failureCase) {
    const char* format = failureCase == 2
                             ? "the sql statement (%s)\r\ncannot find any record in %s.\r\n%s.(%d)"
                             : "the sql statement (%s)\r\ncannot find any record in %s.\r\n%s. (%d)";
    sys::MessageBox(sys::strprintf(format, row.Filter().c_str(), partner->name.c_str(), kFailed, failureCase));
    return false;
  }

  // Closes a period still open at the history's last row, then shifts the
  // working ages and deletes the periods in both tables.
  bool CompleteHistory(bool atEnd) {
    if (m_inside && !CloseOpenPeriod(atEnd)) return false;
    if (!AdjustWorkingAge(walked, m_ident, m_hn) ||
        !DeleteSuspenedAnimationPeriod(m_db, walked, m_ident, m_hn, m_bsaPrecedence, m_esaPrecedence))
      return false;
    if (partner && (!AdjustWorkingAge(*partner, m_ident, m_hn) ||
                    !DeleteSuspenedAnimationPeriod(m_db, *partner, m_ident, m_hn, m_bsaPrecedence, m_esaPrecedence)))
      return false;
    walked.bsa.clear();
    walked.esa.clear();
    if (partner) {
      partner->bsa.clear();
      partner->esa.clear();
    }
    m_inHistory = false;
    m_inside = false;
    return true;
  }

  bool CloseOpenPeriod(bool atEnd) {
    if (SameRow(m_last.bookmark, walked.bsa.back())) {
      // The history ends with the begin of its period: the begin goes.
      walked.rs->SetBookmark(walked.bsa.back());
      walked.rs->Delete();
      walked.bsa.pop_back();
      if (!partner) return true;
      if (!FindPartnerRow(m_openBsa)) return NotFound(m_openBsa, atEnd ? 19 : 119);
      partner->rs->Delete();
      partner->bsa.pop_back();
      return true;
    }
    walked.esa.push_back(m_last.bookmark);
    if (!partner) return true;
    if (m_last.event == "*") {
      // The period ends at an inspection, which the partner does not have:
      // there the begin goes.
      if (!FindPartnerRow(m_openBsa)) return NotFound(m_openBsa, atEnd ? 419 : 219);
      partner->rs->Delete();
      partner->bsa.pop_back();
      return true;
    }
    if (partner->esa.size() < partner->bsa.size()) return RecordPartnerRow(m_last, partner->esa, atEnd ? 9 : 13);
    return true;
  }

  dao::Database& m_db;
  Progress* m_progress;
  int m_bsaPrecedence, m_esaPrecedence;
  bool m_inHistory = false;
  bool m_inside = false;
  std::string m_ident;
  int m_hn = 0;
  RowKey m_openBsa;
  RowKey m_last;
};

// The precedences of BSA and ESA from EventsDescription; nothing (after
// the message) unless each has exactly one.
std::optional<std::pair<int, int>> ReadPeriodPrecedences(dao::Database& db) {
  std::vector<int> precedences;
  auto rs = db.OpenRecordset(
      "SELECT Precedence FROM EventsDescription WHERE EventName IN ('BSA','ESA') ORDER BY EventName",
      dao::dbOpenSnapshot);
  for (DBField precedence(rs.get(), "Precedence"); !rs->IsEOF(); rs->MoveNext())
    precedences.push_back(static_cast<int>(static_cast<double>(precedence)));
  const char* problem = precedences.empty()       ? "The precedence of BSA and ESA has not been defined."
                        : precedences.size() == 1 ? "The precedence of BSA or ESA has not been defined."
                        : precedences.size() > 2
                            ? "Some redundance records of BSA or ESA have been found in EventsDescription table."
                            : nullptr;
  if (problem) {
    sys::MessageBox(std::string(problem) + "\r\n" + kFailed);
    return std::nullopt;
  }
  return std::pair{precedences[0], precedences[1]};
}

}  // namespace

bool TLDataBase0::UsingSuspendedAnimation() { return HistoryRun::UsingSuspendedAnimation(*GetDaoDatabase()); }

bool TLDataBase0::EliminateSuspendedAnimation(const std::string& partner, const char* walked,
                                              const std::vector<std::string>& /*covariates*/, Progress* progress) {
  dao::Database& db = *GetDaoDatabase();
  return BuildTables(db, [&] {
    const auto precedences = ReadPeriodPrecedences(db);
    if (!precedences) return false;
    PeriodWalk walk(db, progress, precedences->first, precedences->second);
    walk.walked.Open(db, walked ? std::string(walked) : partner);
    if (walked && walk.walked.rs->IsEOF()) {
      sys::MessageBox(sys::strprintf("The %s is empty, %s", walked, kFailed));
      return false;
    }
    if (walked) walk.partner.emplace().Open(db, partner);
    return walk.Run();
  });
}
