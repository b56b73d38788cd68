/*
 * Reads the decision-mode arguments into a DecisionCommandLine by the rules in its header, and
 * hands the units and models it names to the database's multi-unit decision report.
 */
#include "app/shell/DecisionCommandLine.h"

#include <strings.h>

#include "corelib/data/TLDataBase0.h"

namespace {

bool Is(const std::string& word, const char* option) { return strcasecmp(word.c_str(), option) == 0; }

}  // namespace

DecisionCommandLine ParseDecisionCommandLine(const std::vector<std::string>& words) {
  DecisionCommandLine line;
  const size_t n = words.size();
  // This returns before showUsage is set, so the line gets no usage text although it names no unit
  // or model.
  if (n == 1 && Is(words[0], "-s")) {
    line.runScript = true;
    return line;
  }
  // Four words in neither order leave both lists empty, so showUsage is set below.
  if (n == 4) {
    if (Is(words[0], "-i") && Is(words[2], "-m")) {
      line.units = {words[1]};
      line.models = {words[3]};
    } else if (Is(words[0], "-m") && Is(words[2], "-i")) {
      line.models = {words[1]};
      line.units = {words[3]};
    }
  } else if (n == 5 || n == 6) {
    for (size_t i = 0; i < n; ++i) {
      const std::string& word = words[i];
      if (Is(word, "-s")) {
        line.runScript = true;
      } else if (Is(word, "-t")) {
        line.timeToReplace = true;
      } else if (Is(word, "-f")) {
        line.timeToReplace = false;
      } else if ((Is(word, "-i") || Is(word, "-m")) && i + 1 < n) {
        (Is(word, "-i") ? line.units : line.models).push_back(words[++i]);
      } else {
        break;
      }
    }
  }
  line.showUsage = line.units.empty() || line.models.empty();
  return line;
}

int RunDecisionReports(TLDataBase0& db, const DecisionCommandLine& line) {
  std::vector<std::string> units = line.units, models = line.models;
  return db.MakeReportOnDecisionView(units, models, true, line.timeToReplace, nullptr, 1);
}
