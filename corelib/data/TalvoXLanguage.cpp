/*
 * Forwards to the history back end, and turns the parser's error text and line into one message,
 * with "Syntax error." when no text was set.
 */
#include "TalvoXLanguage.h"

#include "platform/sys/Format.h"

TalvoXLanguage::TalvoXLanguage() = default;

std::optional<HistoryComputation> TalvoXLanguage::GetHistoryComputation(const std::string& script) {
  return BuildHistoryComputation(script);
}

std::string TalvoXLanguage::ParseFailure(const std::string& name) const {
  const std::string error = ErrorText().empty() ? std::string("Syntax error.") : ErrorText();
  return sys::strprintf("the script %s does not parse (line %d):\n%s", name.c_str(), PositionLine(), error.c_str());
}
