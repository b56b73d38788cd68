#pragma once
// The extended-variable language as the rest of the system uses it: the
// input-variable script becomes an SQL select list, the output-variable
// script a history computation.

#include <optional>
#include <string>

#include "corelib/data/TalvoXLanguageImpl.h"

class TalvoXLanguage : public TalvoXLanguageImpl {
 public:
  TalvoXLanguage();

  // The history computation of `script` (BuildHistoryComputation): the
  // caller owns it.  Empty on failure, with the error text and position set.
  std::optional<HistoryComputation> GetHistoryComputation(const std::string& script);

  // After a failed parse of the script stored as `name`, what went wrong:
  // "the script <name> does not parse (line <n>):\n" and the language's
  // message.
  std::string ParseFailure(const std::string& name) const;
};
