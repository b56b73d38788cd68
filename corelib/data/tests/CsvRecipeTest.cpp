// The README's recipe that loads a fleet's CSV files into a new database
// with the sqlite3 tool, run as it stands there, and the model input
// tables built from the result: the documentation and the program cannot
// drift apart.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "platform/sys/Prompter.h"

namespace {

std::string SourceDir() {
  const char* source = std::getenv("TALVO_SOURCE_DIR");
  return source ? source : "";
}

// The sqlite3 commands of the README's recipe: the indented lines between
// "sqlite3 ... <<'END'" and "END".
std::string RecipeCommands() {
  std::ifstream readme(SourceDir() + "/README.md");
  std::string line, commands;
  bool inside = false;
  while (std::getline(readme, line)) {
    if (!inside) {
      inside = line.rfind("    sqlite3 ", 0) == 0 && line.size() > 6 && line.ends_with("<<'END'");
      continue;
    }
    if (line == "    END") return commands;
    commands += (line.rfind("    ", 0) == 0 ? line.substr(4) : line) + "\n";
  }
  return {};
}

}  // namespace

TEST(CsvRecipe, LoadsTheFleetFromWhichTheModelTablesAreBuilt) {
  const std::string commands = RecipeCommands();
  ASSERT_NE(commands.find(".import"), std::string::npos) << "no recipe found in README.md";
  const std::string path = data_testing::NewTemplateCopy(), script = data_testing::NewPath(".sql");
  std::ofstream(script) << commands;
  const std::string run =
      "cd '" + SourceDir() + "/corelib/data/tests/csv' && sqlite3 '" + path + "' < '" + script + "' 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << run;

  histtest::HistDataBase facade(path);
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ASSERT_TRUE(facade.CreateModelTables(2));
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{});
  EXPECT_EQ(histtest::Rows(facade, "SELECT Ident, Date, WorkingAge, HN, Precedence, Event FROM C_Events "
                                   "ORDER BY Ident, Date, WorkingAge, Precedence"),
            (std::vector<std::string>{"P1;1/6/2020;0;1;1;B", "P1;4/20/2020;2400;1;3;EF", "P1;4/21/2020;0;2;1;B",
                                      "P2;1/10/2020;0;1;1;B", "P2;5/1/2020 8:30:00;2600;1;3;ES"}));
  // Each history from its B (Iron 0 there) through its inspections to its
  // end, which takes the last reading; the open second history of P1 ends
  // at its last inspection.
  EXPECT_EQ(histtest::Rows(facade, "SELECT Ident, Date, WorkingAge, HN, Event, Iron FROM C_Inspections "
                                   "ORDER BY Ident, Date, WorkingAge, HN, Precedence"),
            (std::vector<std::string>{"P1;1/6/2020;0;1;B;0", "P1;2/3/2020;600;1;*;12", "P1;3/9/2020;1400;1;*;25.5",
                                      "P1;4/1/2020;1900;1;*;41", "P1;4/20/2020;2400;1;EF;41",
                                      "P1;4/21/2020;0;2;B;0", "P1;5/4/2020;300;2;*ES;8", "P2;1/10/2020;0;1;B;0",
                                      "P2;2/14/2020;800;1;*;10", "P2;3/30/2020;1700;1;*;18",
                                      "P2;5/1/2020 8:30:00;2600;1;ES;18"}));
  EXPECT_EQ(histtest::Rows(facade, "SELECT VariableName, MeasureUnit, WarnLimit1 FROM VarDescription"),
            std::vector<std::string>{"Iron;ppm;40 [High]"});
}
