/*
 * Turns a chosen way of stating a prior Weibull life into a PriorStatement through that way's
 * dialog, and writes a prior into table Events as rows of two pseudo-units. AskPriorStatement
 * opens the dialog for the way and copies its fields once it ends with OK. WriteInitialEvents
 * derives the two failure ages with PseudoFailureAges, refuses unusable ones before the database
 * is touched, and replaces the pseudo-units' rows inside one transaction.
 */
#include "app/shell/InitialEventData.h"

#include <cmath>

#include "app/shell/InitialEventsDialogs.h"
#include "common/ExceptionReport.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Database.h"
#include "platform/db/OleDate.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"

namespace {

// The DELETE in WriteInitialEvents names these two identifiers literally, so a change here must be
// made there as well.
constexpr const char* kFirstUnit = "00001_D";
constexpr const char* kSecondUnit = "00002_D";

void AddEvent(dao::Recordset& rs, const char* unit, const dao::OleDate& date, double age, const char* event) {
  rs.AddNew();
  rs.SetFieldValue("Ident", dao::Variant(unit));
  rs.SetFieldValue("Date", dao::Variant(date));
  rs.SetFieldValue("WorkingAge", dao::Variant(age));
  rs.SetFieldValue("Event", dao::Variant(event));
  rs.Update();
}

// NaN, infinities, zero and negative ages all fail; 3.5 passes.
bool UsableAge(double age) { return std::isfinite(age) && age > 0; }

}  // namespace

std::optional<PriorStatement> AskPriorStatement(int way, QWidget* parent) {
  PriorStatement s;
  s.way = way;
  // Dialogs 260-262 serve the mean and the median, and this flag tells them which: kMedianShape
  // gives false.
  const bool mean = way == kMeanRiskBehavior || way == kMeanShape || way == kMeanStdDev;
  // Runs `dialog`; on OK `take` copies its values into the statement.
  const auto ask = [&s](auto&& dialog, auto take) -> std::optional<PriorStatement> {
    if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return std::nullopt;
    take(dialog);
    return s;
  };
  switch (way) {
    case kSurvivalTimes:
      return ask(SpecifySurvivalTimes(parent), [&s](const SpecifySurvivalTimes& d) {
        s.p1 = d.m_p1;
        s.t1 = d.m_t1;
        s.p2 = d.m_p2;
        s.t2 = d.m_t2;
      });
    case kMeanRiskBehavior:
    case kMedianRiskBehavior:
      return ask(SpecifyMeanRiskBehavior(mean, parent), [&s](const SpecifyMeanRiskBehavior& d) {
        s.value = d.m_value;
        s.shape = d.m_shape;
      });
    case kMeanShape:
    case kMedianShape:
      return ask(SpecifyMeanShape(mean, parent), [&s](const SpecifyMeanShape& d) {
        s.value = d.m_value;
        s.shape = d.m_shape;
      });
    case kMeanStdDev:
    case kMedianStdDev:
      return ask(SpecifyMeanStdDev(mean, parent), [&s](const SpecifyMeanStdDev& d) {
        s.value = d.m_value;
        s.stdDev = d.m_stdDev;
      });
    case kScaleShape:
      return ask(SpecifyScaleShape(parent), [&s](const SpecifyScaleShape& d) {
        s.scale = d.m_scale;
        s.shape = d.m_shape;
      });
    // Any other way returns no statement without showing a dialog.
    default: return std::nullopt;
  }
}

bool WriteInitialEvents(dao::Database& db, const WeibullPrior& prior, const dao::OleDate& today) {
  const auto [a1, a2] = PseudoFailureAges(prior);
  // A prior at the edge of what the dialogs admit can put a failure beyond
  // the largest number (or at 0), where no fit can take it.
  if (!UsableAge(a1) || !UsableAge(a2)) {
    sys::MessageBox(sys::strprintf("The initial event data can't be written into the Events table: the scale %lg and "
                                   "shape %lg give the failure ages %lg and %lg, and a failure age must be a "
                                   "positive finite number.",
                                   prior.eta, prior.beta, a1, a2),
                    sys::MB_OK | sys::MB_ICONEXCLAMATION);
    return false;
  }
  // The integer part of an OLE date counts days, so flooring drops the time of day: 45000.75 gives
  // 45000, and the day before is 44999.
  const dao::OleDate day(std::floor(today.Value()));
  const dao::OleDate dayBefore(day.Value() - 1);
  try {
    TableBuildTransaction transaction(db);
    {
      // Old rows of both pseudo-units go first, so writing again replaces them rather than adding
      // more rows.
      db.Execute("DELETE * FROM Events WHERE Ident IN ('00001_D', '00002_D')");
      const auto rs = db.OpenRecordset("SELECT * FROM Events", dao::dbOpenDynaset);
      AddEvent(*rs, kFirstUnit, day, a1, "EF");
      AddEvent(*rs, kSecondUnit, day, a2, "EF");
      // Each pseudo-unit begins (B) at working age 0 on the day before its failure (EF).
      AddEvent(*rs, kFirstUnit, dayBefore, 0, "B");
      AddEvent(*rs, kSecondUnit, dayBefore, 0, "B");
    }
    // An exception from any step above jumps past Commit to the handler.
    transaction.Commit();
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
  return true;
}
