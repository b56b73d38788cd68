// The later stages of the data check: the walk over the histories of
// every unit, and the query of the inspections with a missing reading.
#include <cmath>
#include <optional>
#include <string>

#include "app/shell/DataCheck.h"
#include "app/shell/DocumentChecks.h"
#include "common/DBField.h"
#include "corelib/data/HistoryRowChecks.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"

namespace {

// Records of one moment lie within half a second of each other.
constexpr double kHalfSecond = 5.787037037037037e-6;

// These are the Description texts of the DataCheck rows that the walk adds. Each row names the
// record it concerns; for a BSA without its partner, that is the held-back BSA, not the current
// record.
constexpr const char* kAgeOutOfOrder = "The working age of this record is less than the working age of the record before it.";
constexpr const char* kRepeated = "This record repeats the event, date and working age of the record before it.";
constexpr const char* kNoBeginning = "The history of this record does not begin with a B event.";
constexpr const char* kNoEnd = "An EF or ES event is missing before this B event.";
constexpr const char* kSmNotAfterB = "The record before this SM event is not a B event.";
constexpr const char* kBsaAlone = "This BSA event has no ESA event after it.";
constexpr const char* kEsaAlone = "This ESA event has no BSA event before it.";

// One history record as the checks need it.
struct Record {
  std::string ident, event;
  dao::Variant date;
  double workingAge = 0;
};

// The walk: one unit at a time, each unit's histories from B to EF or ES.
class HistoryWalk {
 public:
  // The counts start at zero in the order of `codes`, which is the order of the report's event
  // table. A code that is not in `codes` is still read, but Count finds no entry for it and it is
  // counted nowhere.
  HistoryWalk(dao::Recordset& out, DataCheckSummary& summary, std::vector<std::string>& codes)
      : m_out(out), m_summary(summary), m_codes(codes) {
    m_summary.eventCounts.clear();
    for (const std::string& code : codes) m_summary.eventCounts.emplace_back(code, 0);
  }

  // Each record goes through the same order: count, unit change, age order, repeat, its own event
  // branch, SM, suspended periods, and last it becomes m_previous. NewUnit clears m_previous, so
  // the first record of a unit skips the age and repeat checks, and an SM that is first in its
  // unit is always reported.
  void Take(const Record& r) {
    Count(r.event);
    if (!m_previous || !SameText(m_previous->ident, r.ident)) NewUnit();
    // Working age runs on within one history; a B starts it again.
    if (m_previous && !Is(r, "B") && r.workingAge < m_previous->workingAge) Add(r, kAgeOutOfOrder);
    // A repeat needs the same code, an exactly equal working age and dates less than kHalfSecond
    // apart. kHalfSecond is half a second as a fraction of a day (0.5 / 86400), so two records 10
    // seconds apart are not repeats.
    if (m_previous && SameText(m_previous->event, r.event) && m_previous->workingAge == r.workingAge &&
        std::fabs(m_previous->date.AsDouble() - r.date.AsDouble()) < kHalfSecond)
      Add(r, kRepeated);
    // IN is tested first, so an inspection outside an open history is never reported as lacking a
    // B. Only the other codes reach the kNoBeginning test, and EF or ES can end only an open
    // history.
    if (Is(r, "IN")) Inspection(r);
    else if (Is(r, "B")) Begin(r);
    else if (!m_open) Add(r, kNoBeginning);
    else if (Is(r, "EF") || Is(r, "ES")) End(r);
    if (Is(r, "SM") && !(m_previous && Is(*m_previous, "B"))) Add(r, kSmNotAfterB);
    // BSA and ESA are paired only inside an open history. A second BSA before any ESA reports the
    // first one, and an ESA clears the pending BSA whether or not one was waiting.
    if (m_summary.suspendedAnimation && m_open) {
      if (Is(r, "BSA")) {
        if (m_bsa) Add(*m_bsa, kBsaAlone);
        m_bsa = r;
      } else if (Is(r, "ESA")) {
        if (!m_bsa) Add(r, kEsaAlone);
        m_bsa.reset();
      }
    }
    m_previous = r;
  }

  void Finish() { NewUnit(); }

 private:
  static bool Is(const Record& r, const char* code) { return SameText(r.event, code); }

  void Count(const std::string& code) {
    for (auto& [name, count] : m_summary.eventCounts)
      if (SameText(name, code)) {
        ++count;
        return;
      }
  }

  // Every row added here raises summary.problems by one, so walk problems are counted as they are
  // written.
  void Add(const Record& r, const char* description) {
    m_out.AddNew();
    m_out.SetFieldValue("Ident", r.ident);
    m_out.SetFieldValue("Date", r.date);
    m_out.SetFieldValue("WorkingAge", r.workingAge);
    // The histories' codes are those of Events (and IN).
    SetDataCheckEvent(m_out, dao::Variant(r.event), "Events");
    m_out.SetFieldValue("Description", description);
    m_out.Update();
    ++m_summary.problems;
  }

  // At the first record m_previous is still empty, so no per-unit statistic is added. After that,
  // each call closes the previous unit. Finish relies on this to count the last unit, and adds
  // nothing when no record came.
  void NewUnit() {
    CloseHistory();
    if (m_previous) {
      m_summary.statistics[DataCheckSummary::kHistoriesPerUnit].Add(m_unitHistories);
      m_summary.statistics[DataCheckSummary::kInspectionsPerUnit].Add(m_unitInspections);
      ++m_summary.units;
    }
    m_unitHistories = m_unitInspections = 0;
    m_previous.reset();
  }

  // An inspection always counts for its unit, but it counts for its history and the interval only
  // while a history is open. For example, IN at working ages 10 and then 25 adds an interval of
  // 15.
  void Inspection(const Record& r) {
    ++m_unitInspections;
    if (!m_open) return;
    ++m_historyInspections;
    if (m_lastInspection)
      m_summary.statistics[DataCheckSummary::kInspectionInterval].Add(r.workingAge - *m_lastInspection);
    m_lastInspection = r.workingAge;
  }

  // A B inside an open history reports the missing end on the new B. The old history is then
  // closed with its inspections counted but no length statistic.
  void Begin(const Record& r) {
    if (m_open) Add(r, kNoEnd);
    CloseHistory();
    m_open = true;
    m_begin = r.workingAge;
    ++m_unitHistories;
  }

  // For example, B at working age 100 and EF at 350 add 250 to both the history length and the
  // failure length.
  void End(const Record& r) {
    const double length = r.workingAge - m_begin;
    m_summary.statistics[DataCheckSummary::kHistoryLength].Add(length);
    m_summary.statistics[Is(r, "EF") ? DataCheckSummary::kFailureLength : DataCheckSummary::kSuspensionLength].Add(length);
    CloseHistory();
  }

  // Ends the open history (a unit's last one may stay open: the unit is
  // still in service).
  void CloseHistory() {
    if (m_open) m_summary.statistics[DataCheckSummary::kInspectionsPerHistory].Add(m_historyInspections);
    // A pending BSA gets its row here, whether the history ends by EF, ES, a new B or a new unit.
    if (m_bsa) Add(*m_bsa, kBsaAlone);
    m_bsa.reset();
    m_open = false;
    m_historyInspections = 0;
    m_lastInspection.reset();
  }

  dao::Recordset& m_out;
  DataCheckSummary& m_summary;
  std::vector<std::string>& m_codes;
  std::optional<Record> m_previous, m_bsa;
  bool m_open = false;
  double m_begin = 0;
  int m_historyInspections = 0, m_unitHistories = 0, m_unitInspections = 0;
  std::optional<double> m_lastInspection;
};

}  // namespace

void DataCheck::CheckHistories(dao::Recordset& histories) {
  dao::Database& db = *m_db.GetDaoDatabase();
  auto out = db.OpenRecordset("SELECT * FROM DataCheck", dao::dbOpenDynaset);
  const DBField ident(&histories, "Ident"), date(&histories, "Date"), age(&histories, "WorkingAge", true),
      event(&histories, "Event");
  DBField checkIdent(out.get(), "Ident"), checkDate(out.get(), "Date"), checkAge(out.get(), "WorkingAge"),
      checkEvent(out.get(), "Event"), checkDescription(out.get(), "Description");
  HistoryWalk walk(*out, m_summary, m_eventCodes);
  int invalid = 0;
  for (; !histories.IsEOF(); histories.MoveNext()) {
    ++m_summary.records;
    // A working age kept as text has no place in its history.
    if (const dao::Variant stored = histories.GetFieldValue("WorkingAge"); IsTextInNumberColumn(stored)) {
      const std::string code = event;
      out->AddNew();
      out->SetFieldValue("Ident", histories.GetFieldValue("Ident"));
      // A date kept as text stays out of the row's Date field; the row still names the unit.
      if (const dao::Variant date = histories.GetFieldValue("Date"); !IsTextInNumberColumn(date))
        out->SetFieldValue("Date", date);
      if (!code.empty()) SetDataCheckEvent(*out, dao::Variant(code), "Events");
      out->SetFieldValue("Description", "Invalid Record: WorkingAge " + QuotedText(stored.GetString()) +
                                            " is not a number in " +
                                            (code == "IN" ? "Inspections table" : "Events table"));
      out->Update();
      // These rows bypass HistoryWalk::Add. They are counted through `invalid`, which is added to
      // problems once the loop ends.
      ++invalid;
      continue;
    }
    Record r;
    std::string dateText;
    // When CheckHistoryRecord returns true, the record never reaches the walk. Otherwise the walk
    // gets the fields passed to that call, together with the stored date.
    if (CheckHistoryRecord(*out, ident, date, age, event, checkIdent, checkDate, checkAge, checkEvent,
                           checkDescription, r.ident, dateText, r.event, r.workingAge, invalid))
      continue;
    r.date = histories.GetFieldValue("Date");
    walk.Take(r);
  }
  // Finish closes the last unit, so its histories and inspections reach the statistics.
  walk.Finish();
  m_summary.invalidRecords = invalid;
  m_summary.problems += invalid;
}

void DataCheck::CheckReadings() {
  std::vector<std::string> covariates;
  m_db.GetCovariates(covariates, 4);
  // With no covariates there is nothing to read, and no row is written.
  if (covariates.empty()) return;
  std::string select = "SELECT Ident, [Date], WorkingAge";
  for (const std::string& name : covariates) select += ", " + dao::BracketName(name);
  select += " FROM Inspections ORDER BY Ident, [Date], WorkingAge";
  dao::Database& db = *m_db.GetDaoDatabase();
  auto rs = db.OpenRecordset(select, dao::dbOpenSnapshot);
  auto out = db.OpenRecordset("SELECT * FROM DataCheck", dao::dbOpenDynaset);
  // Columns 0 to 2 are Ident, Date and WorkingAge from the SELECT, so covariate j is column 3 + j.
  const int first = 3;  // the first covariate's column
  for (; !rs->IsEOF(); rs->MoveNext())
    for (std::size_t j = 0; j < covariates.size(); ++j) {
      const dao::Variant reading = rs->GetFieldValue(first + static_cast<int>(j));
      // There is one row per text reading: an inspection with two text readings gives two rows.
      if (!IsTextInNumberColumn(reading)) continue;
      out->AddNew();
      out->SetFieldValue("Ident", rs->GetFieldValue(0));
      if (!IsTextInNumberColumn(rs->GetFieldValue(1))) out->SetFieldValue("Date", rs->GetFieldValue(1));
      // A working age that is not numeric is left out of the row.
      if (rs->GetFieldValue(2).IsNumeric()) out->SetFieldValue("WorkingAge", rs->GetFieldValue(2));
      out->SetFieldValue("Event", "IN");
      out->SetFieldValue("Description", "The reading " + QuotedText(reading.GetString()) + " of " + covariates[j] +
                                            " is not a number.");
      out->Update();
      ++m_summary.textReadings;
      ++m_summary.problems;
    }
}

void DataCheck::CreateIncompleteRecordsQuery() {
  std::vector<std::string> covariates;
  m_db.GetCovariates(covariates, 4);
  if (covariates.empty()) {
    // With no covariates, any Incomplete_Records query left by an earlier check is removed.
    m_db.DeleteQuery("Incomplete_Records");
    return;
  }
  std::string condition;
  for (const std::string& name : covariates)
    condition += (condition.empty() ? "" : " OR ") + dao::BracketName(name) + " IS NULL";
  const std::string sql = "SELECT * FROM Inspections WHERE " + condition + " ORDER BY Ident, [Date], WorkingAge";
  m_db.AddQuery("Incomplete_Records", sql);
  auto rs = m_db.GetDaoDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
  if (!rs->IsEOF()) {
    // A DAO snapshot counts only the records visited so far, hence MoveLast before GetRecordCount.
    // On an empty result the count keeps its earlier value.
    rs->MoveLast();
    m_summary.incompleteRecords = rs->GetRecordCount();
  }
}
