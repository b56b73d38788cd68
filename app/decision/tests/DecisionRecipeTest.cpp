// The README's road from CSV files to the decision program, run as it
// stands there: the fleet loaded by the CSV recipe, modelled, connected to
// a decision database by the README's connection script, stored with Store
// Decision Model, then opened by the decision program, which takes the
// model's input data through the README's script, allocates the units,
// decides for every unit and prints the short decision report.  Each
// unit's decision is checked against the fitted hazard and the optimal
// threshold, computed here.  The README's texts are read from it, so that
// the documentation and the programs cannot drift apart.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/decision/CDecisionListView.h"
#include "app/decision/CDecisionTreeView.h"
#include "app/decision/CDecisionView.h"
#include "app/decision/DecisionIds.h"
#include "app/decision/tests/DecisionFixture.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/CTableCommandView.h"
#include "app/shell/ShellIds.h"
#include "app/tests/MainRoadFixture.h"
#include "app/tests/ModellingSchemes.h"
#include "common/DBField.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/tests/PdfFiles.h"
#include "platform/db/Dao.h"
#include "platform/sys/ProgramDir.h"
#include "platform/sys/TempFiles.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using dectest::Rows;

std::vector<std::string> ReadmeLines() {
  const char* source = std::getenv("TALVO_SOURCE_DIR");
  std::ifstream readme(std::string(source ? source : "") + "/README.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(readme, line);) lines.push_back(line);
  return lines;
}

// The lines of the README's code block from the line that begins with
// `first` on, without the block's indent, each ending in a line break; ""
// when there is none.
std::string ReadmeBlock(const std::string& first) {
  const std::vector<std::string> lines = ReadmeLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t indent = lines[i].find_first_not_of(' ');
    if (indent == std::string::npos || indent < 4 || lines[i].compare(indent, first.size(), first) != 0) continue;
    const std::string prefix(indent, ' ');
    std::string block;
    for (; i < lines.size() && lines[i].rfind(prefix, 0) == 0; ++i) block += lines[i].substr(indent) + "\n";
    return block;
  }
  return {};
}

// The statements of the README's block "sqlite3 <database> <<'END'" ...
// "END": the lines between the two.
std::string SqliteStatements(const std::string& database) {
  const std::string block = ReadmeBlock("sqlite3 " + database + " <<'END'");
  const std::size_t begin = block.find('\n') + 1, end = block.rfind("END\n");
  return block.empty() || end == std::string::npos || end < begin ? std::string() : block.substr(begin, end - begin);
}

// Runs the statements on the database at `path` with the sqlite3 tool, in
// `folder`, as the README runs them.
void RunSqlite(const std::string& folder, const std::string& path, const std::string& statements) {
  ASSERT_FALSE(statements.empty());
  const std::string script = folder + "/statements.sql";
  std::ofstream(script) << statements;
  const std::string run = "cd '" + folder + "' && sqlite3 '" + path + "' < '" + script + "' 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << run;
}

// Writes `text` into a program window and saves it, as the user does.
void SaveProgram(CTableCommandView* view, const std::string& text) {
  ASSERT_NE(view, nullptr);
  view->TextEdit()->setPlainText(QString::fromStdString(text));
  view->OnSave();
  uitest::Pump();
}

// The decision frame of the open database.
CDecisionView* DecisionFrame(shelltest::ShellApp& app) {
  for (QMdiSubWindow* w : app.App().GetFrame()->MdiClient()->subWindowList())
    if (auto* frame = dynamic_cast<CDecisionView*>(w)) return frame;
  return nullptr;
}

// The model `name` selected in the model tree, the tree active.
void SelectModel(CDecisionView* frame, const std::string& name) {
  CDecisionTreeView* tree = frame->GetModelTree();
  ui::TreeCtrl& ctrl = tree->GetTreeCtrl();
  frame->ActivateFrame();
  frame->SetActiveView(tree);
  for (ui::HTREEITEM item = ctrl.GetChildItem(ctrl.GetRootItem()); item; item = ctrl.GetNextSiblingItem(item))
    if (ctrl.GetItemText(item) == name) ctrl.SelectItem(item);
}

// What the fitted model and its policy say of a unit.
struct Policy {
  double beta = 0, eta = 0, gamma = 0;
  double threshold = 0;  // the optimal hazard threshold d*
  double interval = 0;   // the inspection interval
  // The decision for a unit at age t since its history began, with the
  // covariate term z = gamma x held at its last reading: the hazard
  //   h(t) = (beta/eta) (t/eta)^(beta-1) exp(z)
  // reaches d* at T = eta (d* eta / (beta exp(z)))^(1/(beta-1)); with
  // r = T - t, replace now when r <= 0, after r when that is before the
  // next inspection, else not yet.
  std::string Decision(double t, double x, double& r) const {
    const double z = gamma * x;
    r = eta * std::pow(threshold * eta / (beta * std::exp(z)), 1 / (beta - 1)) - t;
    if (r <= 0) return "Intervene immediately.";
    return r < interval ? "Replace after" : "Don't intervene.";
  }
};

TEST(DecisionRecipe, FromCsvFilesToEveryUnitsDecisionAndItsShortReport) {
  // The fleet's CSV files in the README's layout, loaded by its recipe.
  const mainroad::Fixture fleet = mainroad::MakeFixture(24, 6);
  const std::string folder = sys::TempFolder() + "/decision-recipe";
  std::filesystem::create_directories(folder);
  fleet.WriteCsvFiles(folder, "Iron", "3 [Normal]");
  const std::string modelling = folder + "/fleet.mdb", decisions = folder + "/fleet-decisions.mdb";
  std::filesystem::copy_file(sys::ProgramDirectory() + "/TLTemplW.dbq", modelling);
  RunSqlite(folder, modelling, SqliteStatements("~/TALVO/fleet.mdb"));
  ASSERT_FALSE(::testing::Test::HasFatalFailure());

  Policy policy;
  std::vector<std::string> covariatesOnEvent;
  {
    // The modelling program on it (this test runs in the decision
    // program's build: the database object is told the modelling mode).
    auto app = std::make_unique<shelltest::ShellApp>(std::vector<std::string>{modelling});
    ASSERT_NE(g_pCurrentDoc, nullptr) << app->prompter.last();
    g_pCurrentDoc->GetDataBase().SetDecisionMode(false);
    app->Command(talvo::ID_MODELING);
    TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
    ASSERT_NE(model, nullptr);
    modelling::FitOneCovariate(*model, "Pumps", "Iron", "Iron");
    ASSERT_TRUE(model->GetStatModel() && model->GetStatModel()->ParametersEstimated()) << app->prompter.last();
    const double replacementCost = 1000, failureCost = 6000;
    policy.interval = 20;
    modelling::BuildDecisionModel(*model, replacementCost, failureCost, policy.interval);
    OptModel* decision = model->GetOptModel();
    ASSERT_NE(decision, nullptr) << app->prompter.last();
    double optimum = 0, rate = 0;
    ASSERT_TRUE(decision->GetOptimum(optimum, rate));
    StatModel& stat = *model->GetStatModel();
    policy.beta = stat.Beta();
    policy.eta = stat.Eta();
    policy.gamma = stat.Covariates()[0].gamma;
    // The optimum is a risk level: the threshold times K, the extra cost
    // of a failure.
    policy.threshold = optimum / (failureCost - replacementCost);
    EXPECT_TRUE(app->prompter.shown().empty()) << app->prompter.last();

    // The README's connection script creates the decision database beside
    // the modelling one and links its tables; the model's covariate gets
    // its column there; the model is stored for decisions.
    const std::string script = ReadmeBlock("DATABASE = \"fleet-decisions.mdb\";");
    ASSERT_NE(script.find("ATTACH"), std::string::npos) << "no connection script in README.md";
    CTableCommandView* view = g_pCurrentDoc->OpenCommandView();
    ASSERT_NE(view, nullptr);
    view->LoadProgram("ModelDBAttachScript");
    view->SetProgramType(6);
    SaveProgram(view, script);
    ASSERT_TRUE(std::filesystem::exists(decisions));
    RunSqlite(folder, decisions, SqliteStatements("~/TALVO/fleet-decisions.mdb"));
    ASSERT_TRUE(app->Enabled(talvo::ID_STORE_DECISION_MODEL));
    app->Command(talvo::ID_STORE_DECISION_MODEL);
    EXPECT_EQ(app->prompter.shown().size(), 1u);
    EXPECT_EQ(app->prompter.last(), "Done.");
    covariatesOnEvent = Rows("SELECT * FROM CovariatesOnEvent ORDER BY Event");
  }
  // The decision program on the decision database.
  shelltest::ShellApp app({decisions});
  ASSERT_NE(g_pCurrentDoc, nullptr) << app.prompter.last();
  CDecisionView* frame = DecisionFrame(app);
  ASSERT_NE(frame, nullptr);
  SelectModel(frame, "Pumps");
  ASSERT_TRUE(app.Enabled(talvo::ID_INPUT_DATABASE_FOR_MODEL));
  app.Command(talvo::ID_INPUT_DATABASE_FOR_MODEL);
  const std::string input = ReadmeBlock("DATABASE = \"fleet.mdb\";");
  ASSERT_NE(input.find("ATTACH"), std::string::npos) << "no input script in README.md";
  SaveProgram(dynamic_cast<CTableCommandView*>(g_pCurrentDoc->GetViews().back()), input);

  // Every unit of the fleet is the model's already; the unit list as it is.
  SelectModel(frame, "Pumps");
  const uitest::OnModal units(talvo::IDD_MODEL_UNITS, [](QDialog& d) { uitest::ClickButton(&d, ui::IDOK); });
  app.Command(talvo::ID_EDIT_UNIT_LIST);
  EXPECT_TRUE(units.Ran());
  std::map<std::string, const mainroad::History*> running;
  for (const mainroad::History& h : fleet.histories)
    if (h.running) running[h.unit] = &h;
  std::vector<std::string> allocated;
  for (const auto& [unit, history] : running) allocated.push_back("Pumps|" + unit);
  EXPECT_EQ(Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY UnitName"), allocated);

  frame->ActivateFrame();
  app.Command(talvo::ID_PROCESS_ALL_UNITS);
  ASSERT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  const std::vector<std::string> rows =
      Rows("SELECT UnitName, HistoryWorkingAge, Decision, TimeToReplace FROM Decisions ORDER BY UnitName");
  ASSERT_EQ(rows.size(), running.size());
  std::map<std::string, int> kinds;
  for (const std::string& row : rows) {
    std::vector<std::string> cells;
    for (std::size_t at = 0, bar; at != std::string::npos; at = bar == std::string::npos ? bar : bar + 1) {
      bar = row.find('|', at);
      cells.push_back(row.substr(at, bar == std::string::npos ? bar : bar - at));
    }
    ASSERT_EQ(cells.size(), 4u) << row;
    const mainroad::History& h = *running.at(cells[0]);
    EXPECT_NEAR(std::stod(cells[1]), h.Length(), 1e-6) << row;
    double r = 0;
    const std::string expected = policy.Decision(h.Length(), h.LastFe(), r);
    ++kinds[expected];
    // The time to replace is the one the decision states: 0 when it is now,
    // none when there is no replacement to time.
    if (expected != "Replace after") {
      EXPECT_EQ(cells[3], expected == "Intervene immediately." ? "0" : "") << row;
      EXPECT_EQ(cells[2], expected) << row << " r " << r;
      continue;
    }
    ASSERT_FALSE(cells[3].empty()) << row;
    EXPECT_NEAR(std::stod(cells[3]), r, 1e-5 * r) << row;
    ASSERT_EQ(cells[2].rfind("Replace after ", 0), 0u) << row << " r " << r;
    EXPECT_NEAR(std::stod(cells[2].substr(14)), r, 1e-5 * r) << row;
    EXPECT_EQ(cells[2].substr(cells[2].find(' ', 14)), " days") << row;
  }
  // The fleet's units lie on every side of the threshold.
  EXPECT_EQ(kinds.size(), 3u);

  // The decision report of every unit, one page each, and the short report
  // of the model's units printed to a PDF file.
  auto* report = dynamic_cast<CVis2ViewMultiReport*>(g_pCurrentDoc->GetCurrentModel()->GetViews().back());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetNumberOfPages(), static_cast<int>(running.size()));
  SelectModel(frame, "Pumps");
  CDecisionListView* list = frame->GetListView();
  ASSERT_EQ(list->GetListCtrl().GetItemCount(), static_cast<int>(running.size()));
  const std::string pdf = NewPdf("decision-recipe-short-report");
  ASSERT_TRUE(list->PrintToPdf(pdf));
  EXPECT_GE(PdfPages(pdf), 1);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();

  // The modelling database keeps its own tables: the decision program
  // worked on the decision database.
  dao::Database db;
  db.Open(modelling, false, true);
  for (const char* table : {"C_Events", "C_Inspections", "CovariatesOnEvent", "EventsDescription"})
    EXPECT_NO_THROW(db.GetTableDefInfo(table)) << table;
  std::vector<std::string> kept;
  for (auto rs = db.OpenRecordset("SELECT * FROM CovariatesOnEvent ORDER BY Event"); !rs->IsEOF(); rs->MoveNext()) {
    std::string row;
    for (int i = 0; i < rs->GetFieldCount(); ++i) row += (i ? "|" : "") + static_cast<std::string>(DBField(rs.get(), i));
    kept.push_back(row);
  }
  EXPECT_EQ(kept, covariatesOnEvent);
}

}  // namespace
