#include "TalvoXLanguage.h"

TalvoXLanguage::TalvoXLanguage() = default;

std::optional<HistoryComputation> TalvoXLanguage::GetHistoryComputation(const std::string& script) {
  return BuildHistoryComputation(script);
}
