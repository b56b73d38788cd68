// The data check: its stages up to the rebuilt Histories, and the row-wise
// inspection check.
#include "app/shell/DataCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/HistoryRowChecks.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// Forms given by InspectionsTableIsReady: 0 is row-wise with a separate InspectionsSummary_RW, 2
// is row-wise with a SampleId column, and 255 is column-wise; any other value is checked as
// row-wise with neither.
constexpr unsigned char kRowWiseSummary = 0;
constexpr unsigned char kRowWiseSampleId = 2;
constexpr unsigned char kColumnWise = 255;

constexpr const char* kDataCheck = "DataCheck";
constexpr const char* kDataCheckRW = "DataCheck_RW";
// Scratch table of the summary form: it is deleted before it is made and deleted again once its
// rows are read.
constexpr const char* kWorkTable = "_I_RW_IS_RW_";

constexpr const char* kNoInspections = "There is no inpections table";
constexpr const char* kNoCovariates = "there is no Covariate name at all. so the procedure will stop";
constexpr const char* kRowWiseQuestion =
    "Some data problems are recorded in the DataCheck_RW table.\nClick No to stop the procedure and check the "
    "DataCheck_RW table,\nOr Click Yes to continue the procedure and also create the\nInspections and DataCheck "
    "tables.";
constexpr const char* kNoHistories =
    "Histories table can't be created. Please check\nwhether the Events and Inspections tables/queries exist or "
    "linked";
constexpr const char* kPrecedenceZero =
    "The precedence 0 (zero) is reserved for the inspection event and should not be assigned to any other event.";
constexpr const char* kPrecedenceHundred =
    "The precedence 100 is reserved for handling history which only has B event and should not be assigned to any "
    "other event.";
constexpr const char* kNotDescribed = "This event appears in Events table but does not appear in EventsDescription table.";
// The characters of an event code that DataCheck holds.
constexpr int kEventCodeSize = 20;

// Whole precedences: any fraction dropped.
long Precedence(const DBField& field) { return static_cast<long>(static_cast<double>(field)); }

// Runs an action query of the row-wise check; a failure is shown and the
// check goes on with what the work table holds.
void RunActionQuery(dao::Database& db, const std::string& sql) {
  try {
    db.Execute(sql);
  } catch (const dao::Exception& e) {
    // Only dao::Exception is caught here; any other exception goes on to Run's handler.
    sys::MessageBox("Can't execute SQL command\r\n" + sql + "\r\n" + e.text());
  }
}

// Membership by SameText, so case does not count; an empty list gives false.
bool ContainsText(const std::vector<std::string>& list, const std::string& code) {
  for (const std::string& entry : list)
    if (SameText(entry, code)) return true;
  return false;
}

}  // namespace

// Any other database error is rethrown unchanged; only a too-small field becomes a runtime_error
// naming the code, the source table and the 20-character limit, which Run's std::exception handler
// reports.
void SetDataCheckEvent(dao::Recordset& row, const dao::Variant& code, const char* table) {
  try {
    row.SetFieldValue("Event", code);
  } catch (const dao::Exception& e) {
    if (e.number() != dao::kErrFieldTooSmall) throw;
    throw std::runtime_error(sys::strprintf(
        "The event code \"%s\" of the %s table is longer than the %d characters that the Event field of the "
        "DataCheck table holds.",
        code.AsString().c_str(), table, kEventCodeSize));
  }
}

// Findings of ReadEventDescriptions that CreateDataCheck turns into rows; precedenceZero and
// precedenceHundred name the first described event found with that precedence and stay empty when
// there is none.
struct DataCheck::EventsCheck {
  std::vector<std::string> missing;  // codes without a description
  std::string precedenceZero, precedenceHundred;
  std::vector<std::string> rules;
};

DataCheck::DataCheck(TLDataBase0& db) : m_db(db) { m_summary.database = db.GetDBPath(); }
DataCheck::~DataCheck() = default;

// Without a B description only that one rule is given. A missing BSA counts as precedence 0: with
// b=3 and no BSA, 0 <= 3 gives the BSA rule. A missing ESA gives no ESA rule.
std::vector<std::string> DataCheck::SuspendedPeriodRules(bool hasB, long b, long bsa, bool hasEsa, long esa) {
  if (!hasB) return {"There is no B event description"};
  std::vector<std::string> rules;
  if (bsa <= b) rules.emplace_back("The BSA's precedence should be great than B's precedence");
  // As the rule says: an ESA sorts before the BSA of the same moment.
  if (hasEsa && esa >= bsa) rules.emplace_back("The ESA's precedence should be less than BSA's precedence");
  return rules;
}

// Fills m_eventCodes with the distinct Events codes and `events` from EventsDescription; database
// failures reach Run as exceptions.
bool DataCheck::ReadEventDescriptions(EventsCheck& events) {
  dao::Database& db = *m_db.GetDaoDatabase();
  m_summary.suspendedAnimation = m_db.UsingSuspendedAnimation();
  {
    auto rs = db.OpenRecordset("SELECT DISTINCT Event FROM Events", dao::dbOpenSnapshot);
    // The DBField is bound once and read again at each row as the cursor moves.
    for (DBField event(rs.get(), "Event"); !rs->IsEOF(); rs->MoveNext()) m_eventCodes.push_back(event);
  }
  auto rs = db.OpenRecordset("SELECT * FROM EventsDescription", dao::dbOpenSnapshot);
  const DBField name(rs.get(), "EventName");
  const DBField precedence(rs.get(), "Precedence");
  for (const std::string& code : m_eventCodes)
    if (!rs->FindFirst("EventName = " + dao::QuoteValue(code))) events.missing.push_back(code);
  // FindFirst leaves the cursor on the match, so `name` reads that row.
  if (rs->FindFirst("Precedence=0")) events.precedenceZero = static_cast<std::string>(name);
  if (rs->FindFirst("Precedence=100")) events.precedenceHundred = static_cast<std::string>(name);
  // The suspended-animation rules are checked only when the database uses it; otherwise
  // events.rules stays empty.
  if (m_summary.suspendedAnimation) {
    const bool hasB = rs->FindFirst("EventName='B'");
    // Precedence reads the row the last FindFirst moved to, so each value must be taken right
    // after its own search.
    const long b = hasB ? Precedence(precedence) : 0;
    const long bsa = rs->FindFirst("EventName='BSA'") ? Precedence(precedence) : 0;
    const bool hasEsa = rs->FindFirst("EventName='ESA'");
    const long esa = hasEsa ? Precedence(precedence) : 0;
    events.rules = SuspendedPeriodRules(hasB, b, bsa, hasEsa, esa);
  }
  return true;
}

// Stages in order: event descriptions, described covariates, the inspection form, the row-wise
// check and the user's choice to go on. Then, under one TableBuildTransaction, come DataCheck,
// Histories, the history and reading checks and the incomplete-records query. Commit is reached
// only when every stage succeeds; any std::exception is reported and gives false.
bool DataCheck::Run() {
  dao::Database& db = *m_db.GetDaoDatabase();
  try {
    EventsCheck events;
    ReadEventDescriptions(events);
    // IN is added after the descriptions are read, so it is never reported as undescribed, yet it
    // counts among the known codes from here on.
    m_eventCodes.emplace_back("IN");
    std::vector<std::string> described;
    {
      // WorkingAge is left out of the described covariates.
      auto rs = db.OpenRecordset(
          "SELECT VariableName FROM VarDescription WHERE VariableName<>'WorkingAge' ORDER BY VariableName",
          dao::dbOpenSnapshot);
      for (const DBField name(rs.get(), "VariableName"); !rs->IsEOF(); rs->MoveNext()) described.push_back(name);
    }
    // The form only: the conversion waits until the user may have stopped.
    if (!m_db.InspectionsTableIsReady(m_summary.form, false)) {
      sys::MessageBox(kNoInspections, sys::MB_OK);
      return false;
    }
    m_summary.rowWise = m_summary.form != kColumnWise;
    if (m_summary.rowWise && !CheckRowWise(described)) return false;
    // Asked only when the row-wise check recorded rows; No stops before any table of the later
    // stages is built.
    if (m_summary.rowWiseProblems > 0 &&
        sys::MessageBox(kRowWiseQuestion, sys::MB_YESNO | sys::MB_ICONQUESTION) == sys::IDNO)
      return false;

    TableBuildTransaction build(db);
    // The converting call works on a local copy, so m_summary.form keeps the form as first read.
    unsigned char form = m_summary.form;
    if (m_summary.rowWise && !m_db.InspectionsTableIsReady(form, true)) return false;
    if (!CreateDataCheck(events)) return false;
    // Row-wise inspections have just been converted.
    bool inspections = true;
    bool shown = false;  // a database that cannot be written has been said so
    if (!m_db.CreateHistoryTable(inspections, !m_summary.rowWise, &shown)) {
      if (!shown) sys::MessageBox(kNoHistories, sys::MB_OK | sys::MB_ICONSTOP);
      return false;
    }
    // The standard codes are added when absent, so they are in m_eventCodes before CheckHistories
    // runs.
    for (const char* code : {"B", "EF", "ES", "IN"})
      if (!ContainsText(m_eventCodes, code)) m_eventCodes.emplace_back(code);
    {
      // The ordering gives each Ident's rows in date, working age, HN and precedence sequence for
      // CheckHistories.
      auto histories =
          db.OpenRecordset("SELECT * FROM Histories  ORDER BY Ident,Date,WorkingAge,HN,Precedence ASC", dao::dbOpenSnapshot);
      CheckHistories(*histories);
    }
    CheckReadings();
    CreateIncompleteRecordsQuery();
    build.Commit();
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
  // Reached only after the commit.
  PostTablesChanged();
  return true;
}

// --- The row-wise inspections ---

bool DataCheck::CheckRowWise(const std::vector<std::string>& varDescription) {
  dao::Database& db = *m_db.GetDaoDatabase();
  // With no described covariates the row-wise check stops before any table is touched.
  if (varDescription.empty()) {
    sys::MessageBox(kNoCovariates, sys::MB_OK);
    return false;
  }
  // Described names; a recorded name that matches one (without regard to
  // case) takes it out of the list, any other is recorded only.
  std::vector<std::pair<std::string, DataCheckSummary::Difference>>& list = m_summary.differences;
  // `described` holds each name once, and each starts as described-only. For example, described A
  // and B with recorded a and C leave B described-only and C recorded-only: a matches A without
  // regard to case and removes it.
  std::vector<std::string> described;
  for (const std::string& text : varDescription) {
    if (std::find(described.begin(), described.end(), text) != described.end()) continue;
    described.push_back(text);
    list.emplace_back(text, DataCheckSummary::Difference::kDescribedOnly);
  }
  {
    auto recorded = db.OpenRecordset("SELECT DISTINCT CovarName FROM Inspections_RW ORDER BY CovarName", dao::dbOpenSnapshot);
    for (const DBField name(recorded.get(), "CovarName"); !recorded->IsEOF(); recorded->MoveNext()) {
      const std::string text = name;
      const auto same = [&](const auto& entry) { return SameText(entry.first, text); };
      if (ContainsText(described, text)) {
        list.erase(std::remove_if(list.begin(), list.end(), same), list.end());
      } else if (std::none_of(list.begin(), list.end(), same)) {
        list.emplace_back(text, DataCheckSummary::Difference::kRecordedOnly);
      }
    }
  }

  const bool sampleId = m_summary.form == kRowWiseSampleId;
  // A DataCheck_RW that cannot be deleted stops the check before any row is written.
  if (!m_db.DeleteTable(kDataCheckRW)) return false;
  // The SampleId column exists only in the sample-id form, matching the sampleId flag given to
  // WriteRowWiseRows.
  db.Execute(std::string("CREATE TABLE DataCheck_RW (") + (sampleId ? "SampleId DOUBLE, " : "") +
             "Ident TEXT(255), [Date] DATETIME, WorkingAge DOUBLE, CovarName TEXT(255), Description TEXT(255))");
  if (m_summary.form == kRowWiseSummary) {
    // The result of removing a leftover work table is ignored here.
    m_db.DeleteTable(kWorkTable);
    // Each pair is marked with the table it comes from: a summary row may
    // lack its working age as well as its readings.
    db.Execute("CREATE TABLE _I_RW_IS_RW_ (Ident TEXT(255), InspDate DATETIME, WorkingAge DOUBLE, FromSummary SHORT)");
    // Pairs from Inspections_RW get FromSummary 0 and no working age; pairs from the summary get 1
    // and their working age.
    RunActionQuery(db,
        "INSERT INTO _I_RW_IS_RW_ (Ident, InspDate, FromSummary) SELECT DISTINCT Ident, InspDate, 0 AS FromSummary "
        "FROM Inspections_RW");
    RunActionQuery(db,
        "INSERT INTO _I_RW_IS_RW_ (Ident, InspDate, WorkingAge, FromSummary) SELECT DISTINCT Ident, InspDate, "
        "WorkingAge, 1 AS FromSummary FROM InspectionsSummary_RW");
    // A pair found once stands in only one of the two tables.
    {
      // A pair in both tables counts 2 and is dropped; a pair in one table counts 1, so Max just
      // yields that row's own working age and source.
      auto rs = db.OpenRecordset(
          "SELECT Ident, InspDate, Max(WorkingAge) AS WorkingAge, Max(FromSummary) AS FromSummary FROM _I_RW_IS_RW_ "
          "GROUP BY Ident, InspDate HAVING Count(*)=1 ORDER BY Ident, InspDate",
          dao::dbOpenSnapshot);
      auto out = db.OpenRecordset("SELECT * FROM DataCheck_RW", dao::dbOpenDynaset);
      for (; !rs->IsEOF(); rs->MoveNext()) {
        out->AddNew();
        out->SetFieldValue("Ident", rs->GetFieldValue("Ident"));
        out->SetFieldValue("Date", rs->GetFieldValue("InspDate"));
        // FromSummary 1 means the summary pair has no readings, so its working age is copied; 0
        // means the readings have no summary row and no working age to copy.
        if (rs->GetFieldValue("FromSummary").AsDouble() != 0) {
          out->SetFieldValue("WorkingAge", rs->GetFieldValue("WorkingAge"));
          out->SetFieldValue("Description",
                             "This record in InspectionsSummary_RW table has no inspection data in Inspections_RW table");
        } else {
          out->SetFieldValue("Description",
                             "This record in Inspections_RW table has no inspection data in InspectionsSummary_RW table");
        }
        out->Update();
      }
    }
    m_db.DeleteTable(kWorkTable);
    // The correlated count lists every row of a repeated pair, not one row per group.
    WriteRowWiseRows(
        "SELECT S.Ident, S.InspDate, S.WorkingAge FROM InspectionsSummary_RW AS S WHERE (SELECT Count(*) FROM "
        "InspectionsSummary_RW AS T WHERE T.Ident = S.Ident AND T.InspDate = S.InspDate) > 1 ORDER BY S.Ident, "
        "S.InspDate, S.WorkingAge",
        false, "Repeated record in InspectionsSummary_RW table", true, false);
    WriteRowWiseRows(
        "SELECT Ident, InspDate, WorkingAge FROM InspectionsSummary_RW WHERE Ident IS NULL OR InspDate IS NULL OR "
        "WorkingAge IS NULL",
        false, "This record contains null value in InspectionsSummary_RW table", true, false);
    // In the summary form working ages live in InspectionsSummary_RW, so this grouping and its
    // rows leave WorkingAge out.
    WriteRowWiseRows(
        "SELECT Ident, InspDate, CovarName FROM Inspections_RW GROUP BY Ident, InspDate, CovarName HAVING Count(*)>1 "
        "ORDER BY Ident, InspDate, CovarName",
        false, "Repeated record in Inspections_RW table", false, true);
  } else if (sampleId) {
    WriteRowWiseRows(
        "SELECT SampleId, Ident, InspDate, WorkingAge, CovarName FROM Inspections_RW GROUP BY SampleId, Ident, "
        "InspDate, WorkingAge, CovarName HAVING Count(*)>1 ORDER BY SampleId, Ident, InspDate, WorkingAge, CovarName",
        true, "Repeated record in Inspections_RW table", true, true);
  } else {
    WriteRowWiseRows(
        "SELECT Ident, InspDate, WorkingAge, CovarName FROM Inspections_RW GROUP BY Ident, InspDate, WorkingAge, "
        "CovarName HAVING Count(*)>1 ORDER BY Ident, InspDate, WorkingAge, CovarName",
        false, "Repeated record in Inspections_RW table", true, true);
  }
  // Readings are checked in every row-wise form; only the summary form keys them without
  // WorkingAge.
  CheckRowWiseReadings(sampleId, m_summary.form != kRowWiseSummary);
  auto rows = db.OpenRecordset("SELECT * FROM DataCheck_RW", dao::dbOpenSnapshot);
  if (!rows->IsEOF()) {
    // MoveLast comes before GetRecordCount so the snapshot's count covers every row; an empty
    // table leaves rowWiseProblems as it was.
    rows->MoveLast();
    m_summary.rowWiseProblems = rows->GetRecordCount();
  }
  PostTablesChanged();
  return true;
}

// Copies each row of `sql` into DataCheck_RW with the fixed description; the flags must match the
// columns the query selects, since only those are read.
void DataCheck::WriteRowWiseRows(const std::string& sql, bool sampleId, const char* description, bool workingAge,
                                 bool covarName) {
  dao::Database& db = *m_db.GetDaoDatabase();
  auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
  auto out = db.OpenRecordset("SELECT * FROM DataCheck_RW", dao::dbOpenDynaset);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    out->AddNew();
    if (sampleId) out->SetFieldValue("SampleId", rs->GetFieldValue("SampleId"));
    out->SetFieldValue("Ident", rs->GetFieldValue("Ident"));
    out->SetFieldValue("Date", rs->GetFieldValue("InspDate"));
    if (workingAge) out->SetFieldValue("WorkingAge", rs->GetFieldValue("WorkingAge"));
    if (covarName) out->SetFieldValue("CovarName", rs->GetFieldValue("CovarName"));
    out->SetFieldValue("Description", description);
    out->Update();
  }
}

void DataCheck::CheckRowWiseReadings(bool sampleId, bool workingAge) {
  dao::Database& db = *m_db.GetDaoDatabase();
  // With sampleId false and workingAge true this gives "Ident, InspDate, WorkingAge, CovarName",
  // used for both the select list and the order.
  const std::string keys = std::string(sampleId ? "SampleId, " : "") + "Ident, InspDate, " +
                           (workingAge ? "WorkingAge, " : "") + "CovarName";
  auto rs = db.OpenRecordset("SELECT " + keys + ", CovarValue FROM Inspections_RW ORDER BY " + keys,
                             dao::dbOpenSnapshot);
  auto out = db.OpenRecordset("SELECT * FROM DataCheck_RW", dao::dbOpenDynaset);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const dao::Variant reading = rs->GetFieldValue("CovarValue");
    // Only readings that IsTextInNumberColumn flags are written; every other reading is skipped.
    if (!IsTextInNumberColumn(reading)) continue;
    out->AddNew();
    if (sampleId) out->SetFieldValue("SampleId", rs->GetFieldValue("SampleId"));
    out->SetFieldValue("Ident", rs->GetFieldValue("Ident"));
    // A date that is itself flagged is left empty instead of being written into the DATETIME
    // column.
    if (const dao::Variant date = rs->GetFieldValue("InspDate"); !IsTextInNumberColumn(date))
      out->SetFieldValue("Date", date);
    // The working age is copied only when it is numeric.
    if (workingAge && rs->GetFieldValue("WorkingAge").IsNumeric())
      out->SetFieldValue("WorkingAge", rs->GetFieldValue("WorkingAge"));
    out->SetFieldValue("CovarName", rs->GetFieldValue("CovarName"));
    out->SetFieldValue("Description", "The reading " + QuotedText(reading.GetString()) +
                                          " of this record in Inspections_RW table is not a number");
    out->Update();
  }
}

// --- DataCheck and its first rows ---

bool DataCheck::CreateDataCheck(const EventsCheck& events) {
  dao::Database& db = *m_db.GetDaoDatabase();
  // A table that cannot go (a read-only or locked file) has been said so.
  if (!m_db.DeleteTable(kDataCheck)) return false;
  // The Event column is kEventCodeSize characters wide, the limit SetDataCheckEvent's message
  // quotes.
  db.Execute(sys::strprintf(
      "CREATE TABLE DataCheck (Ident TEXT(255), [Date] DATETIME, WorkingAge DOUBLE, Event TEXT(%d), Description "
      "TEXT(255))",
      kEventCodeSize));
  auto out = db.OpenRecordset("SELECT * FROM DataCheck", dao::dbOpenDynaset);
  // A rule of the descriptions, about the described event `event` when not empty.
  const auto row = [&](const std::string& event, const char* description) {
    out->AddNew();
    if (!event.empty()) SetDataCheckEvent(*out, dao::Variant(event), "EventsDescription");
    out->SetFieldValue("Description", description);
    out->Update();
    ++m_summary.problems;
  };
  // Rule rows carry no event; the precedence rows name the one event found; then comes one row for
  // every Events row whose code has no description.
  for (const std::string& rule : events.rules) row({}, rule.c_str());
  if (!events.precedenceZero.empty()) row(events.precedenceZero, kPrecedenceZero);
  if (!events.precedenceHundred.empty()) row(events.precedenceHundred, kPrecedenceHundred);
  for (const std::string& code : events.missing) {
    // An empty code gives no rows.
    if (code.empty()) continue;
    auto rs = db.OpenRecordset("SELECT * FROM Events WHERE Event = " + dao::QuoteValue(code), dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext()) {
      out->AddNew();
      // Ident, Date and WorkingAge are copied as the Events row holds them.
      for (const char* field : {"Ident", "Date", "WorkingAge"}) out->SetFieldValue(field, rs->GetFieldValue(field));
      SetDataCheckEvent(*out, rs->GetFieldValue("Event"), "Events");
      out->SetFieldValue("Description", kNotDescribed);
      out->Update();
      ++m_summary.problems;
    }
  }
  return true;
}
