#pragma once
// The initial event data: a prior Weibull life distribution written into
// table Events as two pseudo-units, "00001_D" and "00002_D", that begin
// (B) yesterday at working age 0 and fail (EF) today at the two ages whose
// maximum-likelihood Weibull fit gives back the prior exactly.

#include <optional>

#include "app/shell/WeibullInitialFunctions.h"

class QWidget;

namespace dao {
class Database;
class OleDate;
}  // namespace dao

// Asks the values of `way` in its dialog; none when it was cancelled or
// the way is outside 1-8.
std::optional<PriorStatement> AskPriorStatement(int way, QWidget* parent);

// Replaces the pseudo-units' rows of Events by those of `prior`, dated
// `today` (taken at 00:00) and the day before.  All or nothing: failure
// ages that are not positive finite numbers are refused with a message
// before anything is written, and a database error is shown with its own
// text; either leaves Events as it was (false).
bool WriteInitialEvents(dao::Database& db, const WeibullPrior& prior, const dao::OleDate& today);
