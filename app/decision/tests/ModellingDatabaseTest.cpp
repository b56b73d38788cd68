// The decision program opened on a modelling database, the user having
// picked the wrong file: the modelling database of the README's road,
// whose model was stored for decisions through the links of its
// connection script, the model's set-up script linking the units' data
// from that same file.  Loading the model would make the user's
// CovariatesOnEvent a query and delete the model input tables: the
// program asks first, and No leaves the file as it was.
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/decision/CDecisionTreeView.h"
#include "app/decision/CDecisionView.h"
#include "app/decision/DecisionIds.h"
#include "app/decision/tests/DecisionFixture.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "app/tests/MainRoadFixture.h"
#include "app/tests/ModellingSchemes.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/sys/ProgramDir.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/testing/OnModal.h"

namespace {

using dectest::Rows;

constexpr int kUnits = 8;

// fleet.mdb in a folder of its own: a fleet of kUnits units modelled in
// the modelling program (model Pumps, covariate Fe, its model input
// tables built), connected to fleet-decisions.mdb beside it and stored for
// decisions there, the model's set-up script linking Events, Inspections
// and VarDescription from fleet.mdb.
std::string ModellingDatabase() {
  const std::string folder = shelltest::NewPath("");
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/fleet.mdb";
  std::filesystem::copy_file(sys::ProgramDirectory() + "/TLTemplW.dbq", path);
  shelltest::ExecSqlite(path, mainroad::MakeFixture(kUnits, 4).Sql());
  shelltest::ShellApp app({path});
  EXPECT_NE(g_pCurrentDoc, nullptr) << app.prompter.last();
  if (g_pCurrentDoc == nullptr) return path;
  TLDataBase0& db = g_pCurrentDoc->GetDataBase();
  db.SetDecisionMode(false);
  app.Command(talvo::ID_MODELING);
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  EXPECT_NE(model, nullptr);
  if (model == nullptr) return path;
  modelling::FitOneCovariate(*model, "Pumps", "Fe", "Fe");
  modelling::BuildDecisionModel(*model, 1000, 6000, 20);
  db.SaveProgram("ModelDBAttachScript",
                 "DATABASE = \"fleet-decisions.mdb\";\n"
                 "ATTACH DecModels, DecEventsDescription, DecCovariatesOnEvent, UnitToModel, Decisions, "
                 "DecIntegratedModels\n",
                 ATTD, 0);
  std::string result;
  EXPECT_TRUE(db.LoadExecuteProgram("ModelDBAttachScript", result)) << result;
  shelltest::ExecSqlite(folder + "/fleet-decisions.mdb", "ALTER TABLE DecCovariatesOnEvent ADD COLUMN Fe DOUBLE;");
  app.Command(talvo::ID_STORE_DECISION_MODEL);
  EXPECT_EQ(app.prompter.last(), "Done.");
  EXPECT_TRUE(db.SetModelSetupScript("DATABASE = \"fleet.mdb\";\nATTACH Events, Inspections, VarDescription\n",
                                     "Pumps", "DecModels"));
  return path;
}

// Everything the file at `path` holds, read past the program: each
// object's definition, then each table's rows in the order stored.
std::vector<std::string> FileContents(const std::string& path) {
  std::vector<std::string> lines;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const auto each = [&](const std::string& sql, auto&& row) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
  };
  const auto text = [](sqlite3_stmt* s, int i) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, i));
    return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
  };
  each("SELECT type, name, sql FROM sqlite_master ORDER BY type, name",
       [&](sqlite3_stmt* s) { lines.push_back(text(s, 0) + " " + text(s, 1) + ": " + text(s, 2)); });
  std::vector<std::string> tables;
  each("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
       [&](sqlite3_stmt* s) { tables.push_back(text(s, 0)); });
  for (const std::string& table : tables)
    each("SELECT * FROM \"" + table + "\" ORDER BY rowid", [&](sqlite3_stmt* s) {
      std::string line = table + ":";
      for (int i = 0; i < sqlite3_column_count(s); ++i) line += " [" + text(s, i) + "]";
      lines.push_back(line);
    });
  sqlite3_close(db);
  return lines;
}

// The program on a new modelling database, the model Pumps selected in
// the model tree; no frame when a step failed.
struct Opened {
  Opened() : path(ModellingDatabase()), app({path}) {
    if (::testing::Test::HasFailure()) return;
    if (g_pCurrentDoc == nullptr) {
      ADD_FAILURE() << app.prompter.last();
      return;
    }
    for (QMdiSubWindow* w : app.App().GetFrame()->MdiClient()->subWindowList())
      if (auto* f = dynamic_cast<CDecisionView*>(w)) frame = f;
    if (frame == nullptr) {
      ADD_FAILURE() << "no decision frame";
      return;
    }
    CDecisionTreeView* tree = frame->GetModelTree();
    frame->ActivateFrame();
    frame->SetActiveView(tree);
    tree->GetTreeCtrl().SelectItem(dectest::Find(tree->GetTreeCtrl(), {"Pumps"}));
  }
  // The question of the load, or "" when none was asked.
  std::string Question() const {
    for (const auto& shown : app.prompter.shown())
      if ((shown.flags & sys::MB_TYPEMASK) == sys::MB_YESNO) return shown.text;
    return {};
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& text : app.prompter.texts()) n += text.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  const std::string path;
  shelltest::ShellApp app;
  CDecisionView* frame = nullptr;
};

TEST(ModellingDatabaseInDecisionProgram, AsksBeforeTheLoadChangesItsTablesAndNoKeepsTheFile) {
  Opened opened;
  ASSERT_NE(opened.frame, nullptr);
  const std::string& path = opened.path;
  const std::vector<std::string> before = FileContents(path);
  const auto covariateRows = std::count_if(before.begin(), before.end(), [](const std::string& line) {
    return line.starts_with("CovariatesOnEvent:");
  });
  ASSERT_GT(covariateRows, 1);

  // Process All Units: one question for the fleet, answered with its
  // default button.
  opened.app.Command(talvo::ID_PROCESS_ALL_UNITS);
  const std::string question = opened.Question();
  EXPECT_NE(question.find("decision model Pumps"), std::string::npos) << question;
  EXPECT_NE(question.find("- the table CovariatesOnEvent would become a query of the model's rows of "
                          "DecCovariatesOnEvent: its " +
                          std::to_string(covariateRows) + " rows would be lost;\n"),
            std::string::npos)
      << question;
  EXPECT_NE(question.find("- the tables C_Inspections, C_Events would be deleted;\n"), std::string::npos) << question;
  EXPECT_EQ(opened.Count("This database holds modelling tables"), 1);
  for (const auto& shown : opened.app.prompter.shown())
    if (shown.text == question) EXPECT_EQ(sys::DefaultButton(shown.flags), sys::IDNO);
  // Nothing loaded, so no set-up script ran, and no unit was decided: the
  // units are named with the reason.
  EXPECT_EQ(opened.Count("Can't attach"), 0);
  EXPECT_EQ(opened.Count("Model Pumps was not loaded, so that the modelling tables of this database stay as they "
                         "are: P1, P2"),
            1)
      << opened.app.prompter.last();
  EXPECT_TRUE(Rows("SELECT * FROM Decisions").empty());
  EXPECT_TRUE(FileContents(path) == before) << "the file changed";

  // Edit Unit List asks again: No opens no unit list, Yes opens it.
  opened.app.prompter.clear();
  const uitest::OnModal units(
      talvo::IDD_MODEL_UNITS, [](QDialog& d) { uitest::ClickButton(&d, ui::IDCANCEL); }, 60000);
  opened.app.Command(talvo::ID_EDIT_UNIT_LIST);
  EXPECT_FALSE(opened.Question().empty());
  EXPECT_FALSE(units.Ran());
  EXPECT_EQ(opened.app.prompter.shown().size(), 1u) << opened.app.prompter.last();
  EXPECT_TRUE(FileContents(path) == before) << "the file changed";
  opened.app.prompter.answer(sys::IDYES);
  opened.app.Command(talvo::ID_EDIT_UNIT_LIST);
  EXPECT_TRUE(units.Ran());
}

TEST(ModellingDatabaseInDecisionProgram, YesLoadsTheModelAndItsSetUpScriptSaysWhatItCannotLink) {
  Opened opened;
  ASSERT_NE(opened.frame, nullptr);
  const std::string& path = opened.path;
  const std::vector<std::string> before = FileContents(path);
  opened.app.prompter.answer(sys::IDYES);
  opened.app.Command(talvo::ID_PROCESS_ALL_UNITS);
  EXPECT_EQ(opened.Count("This database holds modelling tables"), 1);
  // The tables changed as the question said.
  TLDataBase0& db = g_pCurrentDoc->GetDataBase();
  EXPECT_TRUE(db.ExistsQuery("CovariatesOnEvent"));
  EXPECT_FALSE(db.ExistsTable("C_Events"));
  EXPECT_FALSE(db.ExistsTable("C_Inspections"));
  // The set-up script links nothing from its own file: each table it
  // cannot link is named once, and kept.
  for (const char* table : {"Events", "Inspections", "VarDescription"}) {
    EXPECT_EQ(opened.Count(std::string("Can't attach external table ") + table + " to " + table + "\r\n"), 1) << table;
    EXPECT_TRUE(db.ExistsTable(table)) << table;
  }
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM Decisions"), std::vector<std::string>{std::to_string(kUnits)});
  EXPECT_EQ(opened.app.prompter.shown().size(), 4u) << opened.app.prompter.last();
  EXPECT_FALSE(FileContents(path) == before) << "the file is as it was";
}

}  // namespace
