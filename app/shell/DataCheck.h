#pragma once
// The data check of a modelling database.  It examines the event
// descriptions (reserved precedences, the suspended-period rules, event
// codes without a description), the row-wise inspection tables when the
// inspections are kept row-wise (readings without a summary row and the
// reverse, repeated rows, Null keys, covariates described but never
// recorded or recorded but never described), and the histories of every
// unit (invalid records, working ages out of order, repeated records,
// histories that do not begin with B, a missing end before a B, an SM
// event not right after its B, BSA and ESA without their partner).  Each
// problem becomes a row of a problem table: DataCheck_RW for the row-wise
// inspections, DataCheck for the rest; a reading kept as text in a number
// column is such a problem too.  On the way the column-wise table
// Inspections is converted from the row-wise tables and Histories is
// rebuilt with the inspections; the query Incomplete_Records lists the
// inspections with a missing reading.
//
// Nothing but the problem tables changes until the user may stop: when
// the row-wise check records problems, a question lets the user stop
// there.  Inspections, Histories, DataCheck and Incomplete_Records are
// then built in one transaction: a failure leaves them all as they were.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corelib/data/RunningMoments.h"

class TLDataBase0;
class Vis2Tools;

namespace dao {
class Recordset;
class Variant;
}  // namespace dao

// What the data check found, for its report.
struct DataCheckSummary {
  // A covariate name of the row-wise data, marked described only (in
  // VarDescription, never recorded in Inspections_RW) or recorded only.
  enum class Difference { kDescribedOnly, kRecordedOnly };

  // The rows of the statistics section, in this order.
  enum Statistic {
    kInspectionInterval,    // working age between consecutive inspections of a history
    kInspectionsPerHistory,
    kHistoryLength,         // working age from B to the end of a closed history
    kFailureLength,         // the same for histories ended by EF
    kSuspensionLength,      // the same for histories ended by ES
    kHistoriesPerUnit,
    kInspectionsPerUnit,
    kStatisticCount
  };

  std::string database;
  // The inspections form: 0 row-wise with a summary table, 1 with
  // WorkingAge, 2 with WorkingAge and SampleId, 255 column-wise.
  unsigned char form = 255;
  bool rowWise = false;
  long rowWiseProblems = 0;  // rows of DataCheck_RW
  std::vector<std::pair<std::string, Difference>> differences;
  bool suspendedAnimation = false;
  // Every event code with the number of its history records.
  std::vector<std::pair<std::string, long>> eventCounts;
  long records = 0;         // history records read
  long invalidRecords = 0;  // records with a missing key value
  long problems = 0;        // rows of DataCheck
  long units = 0;
  long incompleteRecords = 0;  // inspections with a missing reading
  long textReadings = 0;       // readings of Inspections kept as text (rows of DataCheck)
  std::array<RunningMoments, kStatisticCount> statistics;
};

class DataCheck {
 public:
  explicit DataCheck(TLDataBase0& db);
  ~DataCheck();

  // Runs the whole check.  True when it went to the end (the summary is
  // complete); false when it ended early after its message, or the user
  // stopped it.
  bool Run();
  const DataCheckSummary& Summary() const { return m_summary; }

  // The precedence rules of the suspended periods: B must be described,
  // BSA must come after B, and ESA before BSA.  The rule texts found (at
  // most two; none when B is missing but the first).
  static std::vector<std::string> SuspendedPeriodRules(bool hasB, long b, long bsa, bool hasEsa, long esa);

 private:
  struct EventsCheck;
  bool ReadEventDescriptions(EventsCheck& events);
  // The row-wise check of the covariates described in VarDescription: the
  // covariate differences and DataCheck_RW.  False when VarDescription
  // describes no covariate or the old DataCheck_RW cannot go (after the
  // message).
  bool CheckRowWise(const std::vector<std::string>& varDescription);
  void WriteRowWiseRows(const std::string& sql, bool sampleId, const char* description, bool workingAge,
                        bool covarName);
  // DataCheck anew with the rows of the event descriptions.  False when the
  // old table cannot go (after the database's message).
  bool CreateDataCheck(const EventsCheck& events);
  // The history checks over Histories, appended to DataCheck.
  void CheckHistories(dao::Recordset& histories);
  // The readings of Inspections that are text, not numbers, appended to
  // DataCheck: one row each, naming the unit, date and column.
  void CheckReadings();
  // The same for the readings of Inspections_RW, in DataCheck_RW.
  void CheckRowWiseReadings(bool sampleId, bool workingAge);
  void CreateIncompleteRecordsQuery();

  TLDataBase0& m_db;
  DataCheckSummary m_summary;
  std::vector<std::string> m_eventCodes;
};

// Sets the Event field of the DataCheck row being added to `code`, an
// event code of table `table`.  A code longer than the field throws an
// exception whose text names the code and the table.
void SetDataCheckEvent(dao::Recordset& row, const dao::Variant& code, const char* table);

// The report of a finished check, one page or more, and its name, which
// heads the first page and names the report's window.
inline constexpr const char* kDataCheckReportName = "Summary of Data Check";
std::vector<std::unique_ptr<Vis2Tools>> DataCheckReport(const DataCheckSummary& summary);
