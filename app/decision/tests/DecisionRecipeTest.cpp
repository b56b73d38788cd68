// The README's road from CSV files to the decision program, run as it
// stands there: the fleet loaded by the CSV recipe, modelled, connected to
// a decision database by the README's connection script, stored with Store
// Decision Model, then opened by the decision program, which takes the
// model's input data through the README's script, allocates the units,
// decides for every unit and prints the short decision report.  Each
// unit's decision is checked against the fitted hazard and the optimal
// threshold, computed here.  The README's texts are read from it, so that
// the documentation and the programs cannot drift apart: its scripts, the
// fields and pages it names, and what it says of the time to replace.
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/decision/CDecisionListView.h"
#include "app/decision/CDecisionTreeView.h"
#include "app/decision/CDecisionView.h"
#include "app/decision/DecisionDialogs.h"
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
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgGenProjData.h"
#include "corelib/views/CDlgIdentForLastHistory.h"
#include "corelib/views/CVWDataPrepScheme.h"
#include "corelib/views/CViewDecMdlScheme.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/tests/FansModel.h"
#include "corelib/views/tests/PumpsModel.h"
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

// The README as it reads: every run of blanks and line breaks one blank.
std::string Prose(const std::string& text) {
  std::istringstream words(text);
  std::string prose;
  for (std::string word; words >> word;) prose += (prose.empty() ? "" : " ") + word;
  return prose;
}

std::string ReadmeProse() {
  std::string text;
  for (const std::string& line : ReadmeLines()) text += line + "\n";
  return Prose(text);
}

// Whether the README says `text`, however its lines are broken.
bool ReadmeSays(const std::string& text) { return ReadmeProse().find(Prose(text)) != std::string::npos; }

// The pages per unit the README gives from `lead` on: the number of the
// first "... page(s) per unit" after it, 0 when there is none.
int ReadmePagesPerUnit(const std::string& lead) {
  const std::string prose = ReadmeProse();
  const std::size_t at = prose.find(lead);
  if (at == std::string::npos) return 0;
  static const std::vector<std::string> numbers{"one", "two", "three", "four", "five"};
  const std::regex count(R"(\b(one|two|three|four|five) pages? per unit\b)");
  std::smatch match;
  const std::string rest = prose.substr(at);
  if (!std::regex_search(rest, match, count)) return 0;
  return static_cast<int>(std::find(numbers.begin(), numbers.end(), match[1].str()) - numbers.begin()) + 1;
}

// The items of the README's list in parentheses right after `lead`, in
// lower case: "(a, b and c)" gives a, b and c.
std::vector<std::string> ReadmeListAfter(const std::string& lead) {
  const std::string prose = ReadmeProse();
  const std::size_t at = prose.find(lead);
  if (at == std::string::npos) return {};
  const std::size_t begin = at + lead.size(), end = prose.find(')', begin);
  std::string list = prose.substr(begin, end == std::string::npos ? end : end - begin);
  std::transform(list.begin(), list.end(), list.begin(), [](unsigned char c) { return std::tolower(c); });
  std::vector<std::string> items;
  const std::regex separator(", | and ");
  for (std::sregex_token_iterator item(list.begin(), list.end(), separator, -1), none; item != none; ++item)
    items.push_back(*item);
  return items;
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
    // General Data asks for what the README's step names, and for nothing
    // else.
    std::vector<std::string> fields;
    const uitest::OnModal general(CDlgGenProjData::IDD, [&](QDialog& d) {
      for (const QLabel* label : d.findChildren<QLabel*>())
        fields.push_back(label->text().remove('&').toLower().toStdString());
      uitest::ClickButton(&d, ui::IDCANCEL);
    });
    auto* preparation = modelling::FindView<CVWDataPrepScheme>(*model);
    ASSERT_NE(preparation, nullptr);
    modelling::Paint(preparation);
    uitest::ClickButton(preparation, CVWDataPrepScheme::IDC_GENERAL_DATA);
    ASSERT_TRUE(general.Ran());
    const std::vector<std::string> named = ReadmeListAfter("Enter General Data (");
    const auto names = [](const std::string& item, const std::string& field) {
      return item.find(field) != std::string::npos;
    };
    for (const std::string& item : named)
      EXPECT_TRUE(std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return names(item, f); })) << item;
    for (const std::string& field : fields)
      EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const auto& i) { return names(i, field); })) << field;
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

    // Decisions: every unit chosen in the "Last Histories" dialog as it
    // opens, then Report: the pages per unit that the README gives.
    auto* decisionScheme = modelling::FindView<CViewDecMdlScheme>(*model);
    ASSERT_NE(decisionScheme, nullptr);
    modelling::Paint(decisionScheme);
    uitest::ClickButton(decisionScheme, CSchemeGeneral::IDC_DECISIONS);
    ASSERT_FALSE(model->GetLastHistoriesDialogs().empty());
    ui::Dialog* histories = model->GetLastHistoriesDialogs().back();
    auto* units = ui::GetDlgItemAs<QListWidget>(histories, CDlgIdentForLastHistory::IDC_UNITS);
    ASSERT_NE(units, nullptr);
    ASSERT_GT(units->count(), 0);
    units->selectAll();
    uitest::ClickButton(histories, CDlgIdentForLastHistory::IDC_REPORT);
    auto* reports = dynamic_cast<CVis2ViewMultiReport*>(model->GetViews().back());
    ASSERT_NE(reports, nullptr) << app->prompter.last();
    EXPECT_EQ(reports->GetNumberOfPages(), ReadmePagesPerUnit("6. Decisions:") * units->count());
    uitest::ClickButton(histories, ui::IDCANCEL);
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

  // The decision report of every unit, with the pages per unit that the
  // README gives, from Process All Units and from Create Reports with its
  // options as they open; then the short report of the model's units
  // printed to a PDF file.
  const int unitCount = static_cast<int>(running.size());
  auto* report = dynamic_cast<CVis2ViewMultiReport*>(g_pCurrentDoc->GetCurrentModel()->GetViews().back());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetNumberOfPages(), ReadmePagesPerUnit("7. Reports > Process All Units") * unitCount);
  SelectModel(frame, "Pumps");
  {
    const uitest::OnModal options(talvo::IDD_REPORT_OPTIONS, [](QDialog& d) { uitest::ClickButton(&d, ui::IDOK); });
    app.Command(talvo::ID_CREATE_REPORTS);
    ASSERT_TRUE(options.Ran());
  }
  report = dynamic_cast<CVis2ViewMultiReport*>(g_pCurrentDoc->GetCurrentModel()->GetViews().back());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetNumberOfPages(), ReadmePagesPerUnit("Reports > Create Reports") * unitCount);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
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

// The README's word on the time to replace of a plain Weibull model and
// of a unit younger than the minimal preventive replacement age, against
// what Process All Units and Create Reports write.  Units from age 0: W1
// inspected at 36, W2 at 10 and W3 at 50, each suspended there.  The plain
// Weibull model Fans (eta 100, beta 3, C 1, K 9) replaces at its optimal
// age T*, which lies between 36 and the next inspection 5 later; the
// proportional-hazards model Pumps has the same Weibull, a covariate
// without effect, inspections every 5 and a minimal age of 40.
TEST(DecisionRecipe, TheTimeToReplaceOfAPlainWeibullModelAndBelowTheMinimalAge) {
  dectest::FrameApp app(dectest::DecisionDatabase(
      "DELETE FROM Events; INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
      "('W1', 43466, 0, 'B'), ('W1', 43502, 36, 'ES'), ('W2', 43466, 0, 'B'), ('W2', 43476, 10, 'ES'), "
      "('W3', 43466, 0, 'B'), ('W3', 43516, 50, 'ES');"
      "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('W1', 43502, 36), ('W2', 43476, 10), "
      "('W3', 43516, 50);"));
  fans_model::Store(app.Doc()->GetDataBase());
  const double minimalAge = 40;
  pumps_model::Store(app.Doc()->GetDataBase(), 60, 0, "Iron", minimalAge);
  ASSERT_FALSE(::testing::Test::HasFailure());
  app.Frame()->GetModelTree()->Rebuild();
  app.Prompter().clear();
  const std::map<std::string, double> ages{{"W1", 36}, {"W2", 10}, {"W3", 50}};
  const double tStar = fans_model::OptimalAge();
  ASSERT_GT(tStar, 36);
  ASSERT_LT(tStar, 36 + 5);
  // Decision and time to replace of each unit of `model`.
  const auto decisions = [&](const std::string& model) {
    std::map<std::string, std::pair<std::string, std::string>> made;
    for (const std::string& row : app.Rows("SELECT UnitName, Decision, TimeToReplace FROM Decisions WHERE "
                                           "ModelName = '" + model + "'")) {
      const std::size_t first = row.find('|'), second = row.find('|', first + 1);
      made[row.substr(0, first)] = {row.substr(first + 1, second - first - 1), row.substr(second + 1)};
    }
    return made;
  };
  // Create Reports for the model `model`, "Calculate Time to Replace"
  // ticked.
  const auto createReports = [&](const std::string& model) {
    CDecisionTreeView* tree = app.Frame()->GetModelTree();
    const ui::HTREEITEM item = dectest::Find(tree->GetTreeCtrl(), {model});
    ASSERT_NE(item, nullptr) << model;
    app.Frame()->SetActiveView(tree);
    tree->GetTreeCtrl().SelectItem(item);
    const uitest::OnModal options(talvo::IDD_REPORT_OPTIONS, [](QDialog& d) {
      uitest::ClickButton(&d, CDlgReportOptions::IDC_TIME_TO_REPLACE);
      uitest::ClickButton(&d, ui::IDOK);
    });
    app.Command(talvo::ID_CREATE_REPORTS);
    EXPECT_TRUE(options.Ran());
  };

  // The plain Weibull model: the time left to T*, also where a model with
  // covariates would have said "Replace after"; with the option or
  // without.
  EXPECT_TRUE(ReadmeSays("\"Don't intervene.\" while the unit is younger than T*, \"Intervene immediately.\" from "
                         "T* on, never \"Replace after\", whatever the inspection interval."));
  EXPECT_TRUE(ReadmeSays("Its `TimeToReplace` holds T* minus the unit's age, the time left to the optimal age, "
                         "also for \"Don't intervene.\" (0 for \"Intervene immediately.\").  The option changes "
                         "neither the decision nor the time."));
  app.Command(talvo::ID_PROCESS_ALL_UNITS);
  EXPECT_TRUE(app.Prompter().texts().empty());
  for (const bool option : {false, true}) {
    SCOPED_TRACE(option ? "with the option" : "without it");
    if (option) createReports("Fans");
    const auto made = decisions("Fans");
    ASSERT_EQ(made.size(), ages.size());
    for (const auto& [unit, age] : ages) {
      const auto& [decision, time] = made.at(unit);
      if (age >= tStar) {
        EXPECT_EQ(decision, "Intervene immediately.") << unit;
        EXPECT_EQ(time, "0") << unit;
        continue;
      }
      EXPECT_EQ(decision, "Don't intervene.") << unit;
      ASSERT_FALSE(time.empty()) << unit;
      EXPECT_NEAR(std::stod(time), tStar - age, 1e-3 * tStar) << unit;
    }
  }

  // Pumps: W1 and W2 are younger than the minimal age.  W1 is within an
  // inspection interval of the age at which its hazard reaches the
  // threshold, which is 40 at most (a policy held from replacing before 40,
  // with T* below it, replaces at 40): were it older than 40 it would be
  // told to replace.  W3, older, is past it.
  EXPECT_TRUE(ReadmeSays("A unit younger than the minimal preventive replacement time of Decision Model Parameters "
                         "(the dialog asks for it when the fitted shape is below 1) is told \"Don't intervene.\" "
                         "whatever its hazard and its time r; its `TimeToReplace` is that of any \"Don't "
                         "intervene.\" above."));
  auto made = decisions("Pumps");
  ASSERT_EQ(made.size(), ages.size());
  EXPECT_EQ(made.at("W1"), std::make_pair(std::string("Don't intervene."), std::string()));
  EXPECT_EQ(made.at("W2"), std::make_pair(std::string("Don't intervene."), std::string()));
  EXPECT_EQ(made.at("W3"), std::make_pair(std::string("Intervene immediately."), std::string("0")));
  // With the option: the expected time to replacement, which is the
  // expected time in operation up to the replacement at 40, the integral
  // of R(u) / R(a) over [a, 40].
  createReports("Pumps");
  made = decisions("Pumps");
  const auto R = [](double t) { return std::exp(-std::pow(t / 100, 3)); };
  for (const char* unit : {"W1", "W2"}) {
    const double age = ages.at(unit);
    EXPECT_EQ(made.at(unit).first, "Don't intervene.") << unit;
    ASSERT_FALSE(made.at(unit).second.empty()) << unit;
    const double uptime = decision_testing::Integrate([&](double u) { return R(u) / R(age); }, age, minimalAge);
    EXPECT_NEAR(std::stod(made.at(unit).second), uptime, 0.05) << unit;
  }
  EXPECT_EQ(made.at("W3"), std::make_pair(std::string("Intervene immediately."), std::string("0")));
  EXPECT_TRUE(app.Prompter().texts().empty());
}

}  // namespace
