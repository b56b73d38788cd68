/*
 * Converts between the program's calendar days and date text through the database layer's OleDate,
 * measuring both directions from the same 1990-01-01 epoch.
 */
#include "app/shell/CalendarTime.h"

#include "platform/db/OleDate.h"
#include "platform/sys/Prompter.h"

namespace {

// 1990-01-01 as a continuous day count from 1899-12-30.
double Epoch() {
  // Computed on the first call and kept for every later one.
  static const double epoch = dao::OleDate(1990, 1, 1).Continuous();
  return epoch;
}

}  // namespace

std::string CalendarDaysToText(bool dateOnly, double days) {
  const dao::OleDate date(dao::OleDate::FromContinuous(Epoch() + days));
  return date.Format(dateOnly ? "%m/%d/%Y" : "%m/%d/%Y %I:%M:%S %p");
}

std::optional<double> TextToCalendarDays(const std::string& text) {
  const dao::OleDate date = dao::OleDate::Parse(text);
  if (!date.IsValid()) {
    sys::MessageBox("'" + text + "' is not a valid date.", sys::MB_OK | sys::MB_ICONEXCLAMATION);
    return std::nullopt;
  }
  // For example, 1990-01-02 12:00 gives its continuous count minus the epoch's count, that is 1.5.
  return date.Continuous() - Epoch();
}
