#pragma once
// The command line of the decision mode after the database path: which
// options it asks for, read as the program reads them.
//
//   "-s" alone                  run the connection script, no report
//   "-i" u "-m" m (either order) one unit, one model, with time to replace
//   five or six words           read left to right: "-s" runs the script,
//                               "-i" and "-m" take the next word as a unit
//                               or a model, "-t"/"-f" set/clear the time to
//                               replace; reading stops at any other word
//   anything else               the usage text (string 12)
//
// Option words compare without regard to case.  A report needs at least
// one unit and one model; without them the usage text is shown (also
// after a "-s" among five or six words).

#include <string>
#include <vector>

struct DecisionCommandLine {
  bool runScript = false;
  bool showUsage = false;
  std::vector<std::string> units;
  std::vector<std::string> models;
  bool timeToReplace = true;

  // Whether decisions are reported.
  bool Report() const { return !showUsage && !units.empty() && !models.empty(); }
};

// `words`: the arguments after the database path.
DecisionCommandLine ParseDecisionCommandLine(const std::vector<std::string>& words);

class TLDataBase0;
// Makes and records the decisions the line asks for in the database: a
// batch run of the multi-unit decision report (report part 1, no view);
// its result (0 done, negative: why not, TLDataBase0::DecisionReportResult).
int RunDecisionReports(TLDataBase0& db, const DecisionCommandLine& line);
