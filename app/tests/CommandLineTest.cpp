// The decision mode's command line after the database path.
#include "app/shell/DecisionCommandLine.h"

#include "ShellTestSupport.h"
#include "app/shell/TLDataBase.h"

namespace {

using Words = std::vector<std::string>;

TEST(DecisionCommandLine, ReadsTheFormsOfTheOptions) {
  const struct {
    Words words;
    bool script, usage;
    Words units, models;
    bool timeToReplace;
  } cases[] = {
      {{"-s"}, true, false, {}, {}, true},
      {{"-S"}, true, false, {}, {}, true},
      {{"-i", "P1", "-m", "Fleet"}, false, false, {"P1"}, {"Fleet"}, true},
      {{"-M", "Fleet", "-I", "P1"}, false, false, {"P1"}, {"Fleet"}, true},
      {{"-i", "P1", "-i", "P2"}, false, true, {}, {}, true},  // four words of another form
      {{"-x"}, false, true, {}, {}, true},
      {{"-i", "P1"}, false, true, {}, {}, true},
      {{"-i", "P1", "-m"}, false, true, {}, {}, true},
      {{"-s", "-i", "P1", "-m", "Fleet", "-f"}, true, false, {"P1"}, {"Fleet"}, false},
      {{"-f", "-i", "P1", "-m", "Fleet"}, false, false, {"P1"}, {"Fleet"}, false},
      {{"-f", "-t", "-i", "P1", "-m", "Fleet"}, false, false, {"P1"}, {"Fleet"}, true},
      {{"-s", "-i", "P1", "-x", "-m", "Fleet"}, true, true, {"P1"}, {}, true},  // reading stops at -x
      {{"-s", "-t", "-t", "-f", "-s"}, true, true, {}, {}, false},             // the script, then the usage
      {{"-i", "P1", "-m", "Fleet", "-i"}, false, false, {"P1"}, {"Fleet"}, true},
      {{"-i", "a", "-m", "b", "-t", "-f", "-s"}, false, true, {}, {}, true},  // more than six words
  };
  for (const auto& c : cases) {
    const DecisionCommandLine line = ParseDecisionCommandLine(c.words);
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    EXPECT_EQ(line.runScript, c.script) << shown;
    EXPECT_EQ(line.showUsage, c.usage) << shown;
    EXPECT_EQ(line.units, c.units) << shown;
    EXPECT_EQ(line.models, c.models) << shown;
    EXPECT_EQ(line.timeToReplace, c.timeToReplace) << shown;
    EXPECT_EQ(line.Report(), !c.usage && !c.units.empty()) << shown;
  }
}

}  // namespace

// The decisions of the line run as a batch of the decision report: a unit
// without a decision model is said so and the run fails.
TEST(DecisionCommandLine, RunsTheDecisionsAsABatch) {
  const shelltest::ShellApp app;
  TLDataBase db;
  ASSERT_TRUE(db.OpenDatabase(shelltest::NewDatabase()));
  const DecisionCommandLine line = ParseDecisionCommandLine({"-i", "P1", "-m", "Fleet"});
  EXPECT_EQ(RunDecisionReports(db, line), TLDataBase0::kNoDecisionModel);
  EXPECT_EQ(app.prompter.last(), "Thers is no decision model (Fleet) for the P1");
  EXPECT_EQ(db.GetMultiReportView(), nullptr);
}
