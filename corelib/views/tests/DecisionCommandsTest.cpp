// The decision commands of the scheme views: the units and history
// numbers they list, and the page series of a multi-unit decision report.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QListWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/data/CorelibConstants.h"
#include "corelib/data/TalvoProgtype.h"
#include "corelib/data/ModelType.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgIdentForLastHistory.h"
#include "corelib/stat/tests/StatReportSupport.h"
#include "corelib/views/CDlgComparison.h"
#include "corelib/views/CSchemeGeneral.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/DecisionPageSeries.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/ReportViewDrawing.h"
#include "corelib/views/tests/DialogTestSupport.h"
#include "corelib/views/tests/PdfFiles.h"
#include "corelib/views/tests/ReportWindowSize.h"
#include "corelib/views/tests/SchemeTesting.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/testing/WindowTesting.h"
#include "corelib/views/UnitHistories.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/ProgressProtocol.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

using Pages = DecisionPageSeries::Pages;

// Pages labelled by their unit and page index, so that the series' order
// can be read back.
struct NamedPages {
  std::vector<std::string> failing;
  std::vector<std::string> calls;
  std::map<const Vis2Tools*, std::string> labels;
  bool operator()(const std::string& unit, int history, Pages& graphs, Pages& reports, int perUnit) {
    calls.push_back(unit + "/" + std::to_string(history));
    for (const std::string& f : failing)
      if (f == unit) return false;
    for (int p = 0; p < perUnit; ++p) {
      graphs.push_back(std::make_unique<Vis2Tools>());
      labels[graphs.back().get()] = unit + ":g" + std::to_string(p);
      reports.push_back(std::make_unique<Vis2Tools>());
      labels[reports.back().get()] = unit + ":r" + std::to_string(p);
    }
    return true;
  }
  std::vector<std::string> Names(const Pages& pages) {
    std::vector<std::string> names;
    for (const auto& p : pages) names.push_back(labels.count(p.get()) ? labels[p.get()] : "<unknown>");
    return names;
  }
};

std::vector<std::string> Repeat(const std::vector<std::string>& units, int times) {
  std::vector<std::string> titles;
  for (const std::string& u : units)
    for (int k = 0; k < times; ++k) titles.push_back(u);
  return titles;
}

}  // namespace

TEST(DecisionPageSeries, PagesPerUnitFollowTheFlags) {
  const struct {
    int flags, pages;
  } cases[] = {{1, 1}, {1 | 2, 2}, {1 | 4, 2}, {1 | 2 | 4, 3}, {1 | 2 | 4 | 8, 4}, {1 | 8, 1}, {1 | 2 | 8, 2}};
  for (const auto& c : cases) EXPECT_EQ(DecisionPageSeries::PagesPerUnit(c.flags), c.pages) << c.flags;
}

TEST(DecisionPageSeries, AFailedUnitDropsAllItsPagesAndTheOthersKeepTheirOrder) {
  const int flags = 1 | 2 | 4 | 8;
  DecisionPageSeries series(Repeat({"U1", "U2", "U3"}, 4), {}, flags);
  NamedPages maker{{"U2"}, {}};
  ASSERT_TRUE(series.Make([&](const std::string& u, int h, Pages& g, Pages& r) { return maker(u, h, g, r, 4); }));
  // Each unit is asked once, with its last history.
  EXPECT_EQ(maker.calls, (std::vector<std::string>{"U1/-1", "U2/-1", "U3/-1"}));
  EXPECT_EQ(series.Titles(), Repeat({"U1", "U3"}, 4));
  EXPECT_EQ(maker.Names(series.Graphs()),
            (std::vector<std::string>{"U1:g0", "U1:g1", "U1:g2", "U1:g3", "U3:g0", "U3:g1", "U3:g2", "U3:g3"}));
  EXPECT_EQ(maker.Names(series.Reports()).front(), "U1:r0");
  EXPECT_EQ(maker.Names(series.Reports()).back(), "U3:r3");
}

TEST(DecisionPageSeries, HistoryNumbersNameThePagesAndNoUnitLeftMakesNoSeries) {
  DecisionPageSeries series({"U12", "U12", "U7", "U7"}, {3, 3, 0, 0}, 1 | 2);
  NamedPages maker{{"U7"}, {}};
  ASSERT_TRUE(series.Make([&](const std::string& u, int h, Pages& g, Pages& r) { return maker(u, h, g, r, 2); }));
  EXPECT_EQ(maker.calls, (std::vector<std::string>{"U12/3", "U7/0"}));
  EXPECT_EQ(series.Titles(), (std::vector<std::string>{"U12[3]", "U12[3]"}));

  DecisionPageSeries none({"U7", "U8"}, {}, 1);
  NamedPages failing{{"U7", "U8"}, {}};
  EXPECT_FALSE(none.Make([&](const std::string& u, int h, Pages& g, Pages& r) { return failing(u, h, g, r, 1); }));
  EXPECT_TRUE(none.Titles().empty());
  EXPECT_TRUE(none.Graphs().empty());
}

TEST(UnitHistories, ValuesTellWhereTheHistoriesOfEachUnitStart) {
  // A1: histories 0, 1, 2 (an inspection before its first B); A2: 1, 2, 3;
  // A3: only history 0; A4, with an apostrophe, 1.
  auto facade = histtest::NewFacade({
      "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('A1', #1/1/2000#, 0)",
      "INSERT INTO Events VALUES ('A1', #1/2/2000#, 0, 'B')",
      "INSERT INTO Events VALUES ('A1', #1/3/2000#, 0, 'B')",
      "INSERT INTO Events VALUES ('A2', #1/1/2000#, 0, 'B')",
      "INSERT INTO Events VALUES ('A2', #1/2/2000#, 0, 'B')",
      "INSERT INTO Events VALUES ('A2', #1/3/2000#, 0, 'B')",
      "INSERT INTO Events VALUES ('A3', #1/1/2000#, 0, 'EF')",
      "INSERT INTO Events VALUES ('A''4', #1/1/2000#, 0, 'B')",
  });
  std::vector<double> values;
  const auto units = unit_histories::IdentsList(*facade, &values, true);
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(*units, (std::vector<std::string>{"A'4", "A1", "A2", "A3"}));
  EXPECT_EQ(values, (std::vector<double>{1, -2, 3, 0}));
  EXPECT_EQ(unit_histories::HistoryValue(*facade, "nobody"), std::nullopt);

  // Without values the units are those of Events.
  const auto events = unit_histories::IdentsList(*facade, nullptr, false);
  EXPECT_EQ(*events, (std::vector<std::string>{"A'4", "A1", "A2", "A3"}));

  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scoped(prompter);
  histtest::Execute(*facade, {"DROP TABLE Events"});
  EXPECT_EQ(unit_histories::IdentsList(*facade, &values, true), nullptr);
  EXPECT_EQ(prompter.texts().size(), 1u);
}

TEST(DecisionCommands, DecisionsOpenTheLastHistoriesOfAPlainWeibullModelWithItsStoredInterval) {
  scheme_testing::SchemeFixture f;
  auto facade = histtest::NewFacade(histtest::Fleet());
  f.model.SetDataBase(facade.get());
  f.model.SetSubmodelName("O'Brien", " ");
  // A row whose model type is not a proportional-hazards one.
  histtest::Execute(*facade, {"INSERT INTO Models (Model, SubModel, InspectionInterval, ModelType) VALUES "
                              "('Pumps', 'O''Brien', 12.5, 'Weibull')"});
  StatModel& stat = f.Stat(1, 0, true);
  stat.eta = 100;
  stat.beta = 2;
  f.OptimizedPlainDecisionModel();
  auto* view = f.Open<CSVWModellingCovar>();
  ASSERT_NE(view, nullptr);
  uitest::ClickButton(view, CSchemeGeneral::IDC_DECISIONS);
  const std::vector<ui::Dialog*> open = f.model.GetLastHistoriesDialogs();
  ASSERT_EQ(open.size(), 1u);
  auto* dialog = dynamic_cast<CDlgIdentForLastHistory*>(open.front());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog_testing::Items(dialog, CDlgIdentForLastHistory::IDC_UNITS),
            (std::vector<std::string>{"U1", "U2", "U3"}));
  EXPECT_TRUE(dialog->IntervalAsked());
  EXPECT_EQ(dialog->GetInterval(), 12.5);
  // The tool dialog's slot is left alone.
  EXPECT_EQ(f.model.GetModelessDialog(), nullptr);
  dialog->DestroyWindow();
  uitest::FlushDeletes();
  f.model.SetDataBase(nullptr);
}

namespace {

// The plain Weibull model "Fans" of the fixture (eta 100, beta 3, age
// policy with replacement cost 1 and extra failure cost 9, times in h),
// built; false when its decision model failed to build.
bool MakeFans(scheme_testing::SchemeFixture& f) {
  f.model.SetModelName("Fans");
  f.model.SetModelTypePHM(kSimpleWeibull);
  f.model.SetStatModel(decision_testing::MakeStatModel(100, 3, {}, 60));
  auto sw = std::make_unique<OptModelSW>();
  OptModelSW* policy = sw.get();
  f.model.SetOptModel(std::move(sw));
  decision_testing::SetUpAgePolicy(*policy, *f.model.GetStatModel(), 1, 9);
  policy->SetTexts("P", "Fans", "D", "h", "EUR");
  return policy->Create();
}

}  // namespace

TEST(DecisionCommands, MultiUnitReportDropsTheUnitsWithoutADecision) {
  scheme_testing::SchemeFixture f;
  // A plain Weibull model "Fans" (eta 100, beta 3, replacement 1, extra
  // failure cost 9) over units W1 and W3; W9 has no history, so its
  // decision cannot be made.
  std::vector<std::string> rows;
  for (const char* event : {"'W1', 43466, 0, 'B'", "'W1', 43800, 100, 'EF'", "'W1', 43831, 100, 'B'",
                            "'W1', 43851, 120, 'ES'", "'W3', 43466, 0, 'B'", "'W3', 43496, 30, 'ES'"})
    rows.push_back(std::string("INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES (") + event + ")");
  for (const char* inspection : {"'W1', 43851, 120", "'W3', 43496, 30"})
    rows.push_back(std::string("INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES (") + inspection + ")");
  auto facade = histtest::NewFacade(rows);
  ASSERT_TRUE(MakeFans(f));
  f.model.SetTALVODBase(facade.get());
  facade->SetModel(&f.model);
  auto* view = f.Open<CSVWModellingCovar>();
  ASSERT_NE(view, nullptr);

  CDlgIdentForLastHistory::Request request;
  for (const char* unit : {"W1", "W9", "W3"})
    for (int page = 0; page < 4; ++page) request.units.push_back(unit);
  request.flags = DecisionPageSeries::kPolicy | DecisionPageSeries::kFailureRisk | DecisionPageSeries::kReliability |
                  DecisionPageSeries::kDensity;
  request.phm = false;
  request.interval = 100 * std::tgamma(4.0 / 3) / 100;
  const std::size_t before = f.model.GetViews().size();
  view->ReportOnDecisions(request);
  ASSERT_EQ(f.model.GetViews().size(), before + 1);
  auto* report = dynamic_cast<CVis2ViewMultiReport*>(f.model.GetViews().back());
  ASSERT_NE(report, nullptr);
  // Policy, failure risk, conditional reliability and density of W1, then W3.
  EXPECT_EQ(report->GetNumberOfPages(), 8);
  EXPECT_EQ(report->GetParentFrame()->GetWindowText(), "W1 <<Fans>>");
  // The window opens at the size of its first page, chart and whole report.
  ExpectHoldsItsPage(*report);
  std::vector<std::string> units;
  for (const std::string& caption : report->GetCaptions()) units.push_back(caption.substr(0, 2));
  EXPECT_EQ(units, (std::vector<std::string>{"W1", "W1", "W1", "W1", "W3", "W3", "W3", "W3"}));
  // W1's conditional reliability graph runs from its age a = 20 until its
  // conditional probability of failure reaches 1/4: to a + x with
  // R(a + x) / R(a) = 3/4, R(s) = exp(-(s / 100)^3), solved here by
  // bisection.
  report->GoToPage(2);
  ASSERT_FALSE(report->IsFullReportShown());
  const double a = 20;
  double lo = 0, hi = 1000;
  for (int i = 0; i < 200; ++i) {
    const double x = (lo + hi) / 2;
    (std::exp(std::pow(a / 100, 3) - std::pow((a + x) / 100, 3)) > 0.75 ? lo : hi) = x;
  }
  const std::vector<Vis2Graph*> graphs = decision_testing::FindAll<Vis2Graph>(report->ShownPage());
  ASSERT_EQ(graphs.size(), 1u);
  const Vis2PolGraph* curve = nullptr;  // the line with the most points
  for (Vis2PolGraph* line : decision_testing::FindAll<Vis2PolGraph>(&graphs.front()->PlotArea()))
    if (!curve || line->XValues().size() > curve->XValues().size()) curve = line;
  ASSERT_NE(curve, nullptr);
  ASSERT_GE(curve->XValues().size(), 2u);
  EXPECT_NEAR(curve->XValues().front(), a, 1e-4);
  EXPECT_NEAR(curve->XValues().back() - a, lo, 1e-4 * lo);
  EXPECT_NEAR(curve->YValues().back(), 0.25, 1e-5);
  const std::string pdf = NewPdf("decision-commands-multi-unit");
  ASSERT_TRUE(report->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), 8);
  f.model.CloseViews();
  facade->SetModel(nullptr);
  f.model.SetTALVODBase(nullptr);
}

namespace {

// The progress messages sent while it lives: "begin <label>", the
// percentages and "end".
class ProgressRecorder {
 public:
  ProgressRecorder()
      : m_token(sys::MessageBus::Instance().Subscribe(this, sys::ProgressMessageId(), [this](const sys::Message& m) {
          if (m.wParam == sys::kProgressBegin) messages.push_back("begin " + m.text);
          else if (m.wParam == sys::kProgressEnd) messages.push_back("end");
          else messages.push_back(std::to_string(m.wParam));
          return 0;
        })) {}
  ~ProgressRecorder() { sys::MessageBus::Instance().Unsubscribe(m_token); }
  std::vector<std::string> messages;

 private:
  int m_token;
};

// The plain Weibull model Fans over W1 (a failed history, then an open
// one), W2 and W3 (open ones) on a modelling database, fitted as the
// Decisions button asks; Choose opens the scheme view's last-histories
// dialog and chooses every unit.
struct FansDecisions {
  FansDecisions() {
    std::vector<std::string> rows;
    for (const char* event : {"'W1', 43466, 0, 'B'", "'W1', 43800, 100, 'EF'", "'W1', 43831, 100, 'B'",
                              "'W2', 43466, 0, 'B'", "'W3', 43466, 0, 'B'"})
      rows.push_back(std::string("INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES (") + event + ")");
    for (const char* inspection : {"'W1', 43851, 120", "'W2', 43476, 10", "'W3', 43496, 30"})
      rows.push_back(std::string("INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES (") + inspection + ")");
    rows.push_back("INSERT INTO Models (Model, SubModel, InspectionInterval, ModelType) VALUES "
                   "('Fans', 'Base', 10, 'Weibull')");
    facade = histtest::NewFacade(rows);
  }
  ~FansDecisions() {
    f.model.CloseViews();
    if (dialog) dialog->DestroyWindow();
    uitest::FlushDeletes();
    facade->SetModel(nullptr);
    f.model.SetTALVODBase(nullptr);
  }
  void Choose() {
    ASSERT_TRUE(MakeFans(f));
    StatModel& stat = *f.model.GetStatModel();
    stat.tableSelected = stat.variablesDefined = stat.parametersEstimated = 1;
    f.model.SetSubmodelName("Base", " ");
    f.model.SetTALVODBase(facade.get());
    facade->SetModel(&f.model);
    auto* view = f.Open<CSVWModellingCovar>();
    ASSERT_NE(view, nullptr);
    uitest::ClickButton(view, CSchemeGeneral::IDC_DECISIONS);
    ASSERT_EQ(f.model.GetLastHistoriesDialogs().size(), 1u) << f.prompter.last();
    dialog = f.model.GetLastHistoriesDialogs().front();
    auto* units = ui::GetDlgItemAs<QListWidget>(dialog, CDlgIdentForLastHistory::IDC_UNITS);
    ASSERT_EQ(units->count(), 3);
    for (int i = 0; i < units->count(); ++i) units->item(i)->setSelected(true);
  }
  // Report, as the user presses it; the number of pages of the report
  // opened (-1: none).
  int Report() {
    const std::size_t views = f.model.GetViews().size();
    uitest::ClickButton(dialog, CDlgIdentForLastHistory::IDC_REPORT);
    if (f.model.GetViews().size() != views + 1) return -1;
    auto* report = dynamic_cast<CVis2ViewMultiReport*>(f.model.GetViews().back());
    return report ? report->GetNumberOfPages() : -1;
  }

  scheme_testing::SchemeFixture f;
  std::unique_ptr<histtest::HistDataBase> facade;
  ui::Dialog* dialog = nullptr;
};

}  // namespace

// The Decisions of a scheme view over several units, as the user asks for
// them in the last-histories dialog, show one progress over the units and
// none of the steps within a unit (its last history built, its tables).
TEST(DecisionCommands, DecisionsShowOneProgressOverTheUnits) {
  FansDecisions fans;
  ASSERT_NO_FATAL_FAILURE(fans.Choose());
  ProgressRecorder progress;
  // The decision, failure risk and conditional reliability of each unit.
  EXPECT_EQ(fans.Report(), 9) << fans.f.prompter.last();
  EXPECT_EQ(progress.messages, (std::vector<std::string>{"begin Decisions: unit 1 of 3", "begin Decisions: unit 2 of 3",
                                                         "33", "begin Decisions: unit 3 of 3", "66", "end"}));
}

// They write every unit's last-history tables and Decisions row in one
// transaction, one commit to the disk for the run where each unit made
// several; here into the decision database that the connection script
// links Decisions from, as the README connects them.
TEST(DecisionCommands, DecisionsWriteEveryUnitInOneCommit) {
  FansDecisions fans;
  const std::string decisions = data_testing::NewTemplateCopy("TLTemplDMDR.dbq");
  fans.facade->SaveProgram(kModelDBAttachScriptName, "DATABASE = \"" + decisions + "\";\nATTACH Decisions", ATTD, 1);
  std::string result;
  ASSERT_EQ(fans.facade->LoadExecuteProgram(kModelDBAttachScriptName, result), 1) << result;
  ASSERT_NO_FATAL_FAILURE(fans.Choose());
  sqlite3* handle = fans.facade->GetDaoDatabase()->GetHandle();
  int commits = 0;
  sqlite3_commit_hook(handle, [](void* count) { return ++*static_cast<int*>(count), 0; }, &commits);
  EXPECT_EQ(fans.Report(), 9) << fans.f.prompter.last();
  sqlite3_commit_hook(handle, nullptr, nullptr);
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(histtest::Rows(*fans.facade, "SELECT UnitName, ModelName FROM Decisions ORDER BY UnitName"),
            (std::vector<std::string>{"W1;Fans", "W2;Fans", "W3;Fans"}));
  EXPECT_TRUE(fans.f.prompter.shown().empty()) << fans.f.prompter.last();
}

namespace {

// The sample the user types: unit "S-1" at age 20, with its failure risk
// over an inspection interval of 10.
bool AskAgeTwenty(OptModel&, OptModel::CurrentValues& values) {
  values.ident = "S-1";
  values.age = 20;
  values.reportRisk = true;
  values.inspectionInterval = 10;
  return true;
}

// The label/value rows of the two-column tables of a page.
std::map<std::string, std::string> LabelledRows(Vis2Tools* page) {
  std::map<std::string, std::string> rows;
  for (Vis2TextTable* t : decision_testing::FindAll<Vis2TextTable>(page))
    if (t->Columns() == 2)
      for (int r = 0; r < t->Rows(); ++r)
        rows[decision_testing::CellText(*t, 0, r)] = decision_testing::CellText(*t, 1, r);
  return rows;
}

// The report view that the sample decision of the model's scheme view
// opens with the sample `ask` gives (null when it opened none).
CVis2ViewMultiReport* SampleDecisionReport(scheme_testing::SchemeFixture& f, OptModel::CurrentValuesAsker ask) {
  auto* view = f.Open<CSVWModellingCovar>();
  if (view == nullptr) return nullptr;
  const OptModel::CurrentValuesAsker before = OptModel::SetCurrentValuesAsker(ask);
  const std::size_t views = f.model.GetViews().size();
  view->OnSampleDecisions();
  OptModel::SetCurrentValuesAsker(before);
  if (f.model.GetViews().size() != views + 1) return nullptr;
  return dynamic_cast<CVis2ViewMultiReport*>(f.model.GetViews().back());
}

// The number that ends a report row ("" and text: NaN).
double Value(const std::string& text) {
  const std::vector<double> numbers = decision_testing::Numbers(text);
  return numbers.empty() ? std::nan("") : numbers.back();
}

}  // namespace

// A sample decision of the plain Weibull model "Fans" (eta 100, beta 3,
// replacement 1, extra failure cost 9) from its scheme view: at age 20 the
// unit is replaced at the optimal age T* found here by minimising the cost
// rate (1 + 9 F(T)) / W(T), T* - 20 later, and fails before with
// probability 1 - R(T*) / R(20); its failure risk over 10 and 20 is
// 1 - R(30) / R(20) and 1 - R(40) / R(20).
TEST(DecisionCommands, SampleDecisionOfAPlainWeibullModel) {
  scheme_testing::SchemeFixture f;
  ASSERT_TRUE(MakeFans(f));
  CVis2ViewMultiReport* report = SampleDecisionReport(f, AskAgeTwenty);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->GetNumberOfPages(), 2);

  const auto R = [](double s) { return decision_testing::Survival(100, 3, s); };
  const auto rate = [&](double T) { return (1 + 9 * (1 - R(T))) / decision_testing::Integrate(R, 0, T); };
  const double tStar = decision_testing::Minimise(rate, 1, 300);
  ASSERT_GT(tStar, 20);
  report->OnCmdMsg(reportview::kViewFullReport, nullptr);
  report->GoToPage(0);
  std::map<std::string, std::string> rows = LabelledRows(report->ShownPage());
  EXPECT_EQ(rows["Recommendation:"], "Don't intervene.");
  EXPECT_NEAR(Value(rows["Remaining Age to Replacement [h]:"]), tStar - 20, 1e-3 * tStar);
  EXPECT_NEAR(Value(rows["Probability of Failure before Replacement:"]), 1 - R(tStar) / R(20), 1e-4);
  report->GoToPage(1);
  rows = LabelledRows(report->ShownPage());
  EXPECT_NEAR(Value(rows["Probability of Failure in (10) [h]:"]), 1 - R(30) / R(20), 1e-5);
  EXPECT_NEAR(Value(rows["Probability of Failure in (20) [h]:"]), 1 - R(40) / R(20), 1e-5);
  f.model.CloseViews();
}

namespace {

// Stores submodel `name` of "Pumps" over `covariates` covariates, fitted
// with the objective (minus the log-likelihood) F.
void StoreFitted(TLDataBase0& db, const std::string& name, int covariates, double F) {
  TALVOModelFromDao model;
  model.SetModelName("Pumps");
  model.SetSubmodelName(name.c_str(), "");
  model.SetModelTypePHM(kPHMComplete);
  std::vector<decision_testing::CovariateSpec> specs;
  for (int i = 0; i < covariates; ++i) specs.push_back({"z" + std::to_string(i + 4), {0, 1}, 0.1});
  model.SetStatModel(decision_testing::MakeStatModel(100, 2, specs, 60));
  StatModel& stat = *model.GetStatModel();
  for (int i = 0; i < covariates; ++i) stat.covariates[i].column = 4 + i;
  stat.tableSelected = stat.variablesDefined = stat.parametersEstimated = 1;
  stat.objective = F;
  model.SetTALVODBase(&db);
  ASSERT_TRUE(db.SaveTALVOModel(model, "Models", 0));
}

}  // namespace

// The comparative report from a scheme view: the base "Full" (3
// covariates, F = 100) against "Fe" (1 covariate, F = 101.5) and "FeCu"
// (2, F = 103): deviance changes 2 (F - F(base)) = 3 and 6 on 2 and 1
// degrees of freedom, with the chi-square tail probabilities exp(-3/2)
// and erfc(sqrt(3)).
TEST(DecisionCommands, ComparativeReportOfTheChosenSubmodels) {
  scheme_testing::SchemeFixture f;
  auto facade = histtest::NewFacade(histtest::Fleet());
  StoreFitted(*facade, "Full", 3, 100);
  StoreFitted(*facade, "Fe", 1, 101.5);
  StoreFitted(*facade, "FeCu", 2, 103);
  f.model.SetModelName("Pumps");
  f.model.SetSubmodelName("Full", " ");
  f.model.SetDataBase(facade.get());
  f.Stat(kPHMComplete, 3, true);
  auto* view = f.Open<CSVWModellingCovar>();
  ASSERT_NE(view, nullptr);
  const std::size_t views = f.model.GetViews().size();
  dialog_testing::WithDialog<CDlgComparison>(
      CDlgComparison::IDD,
      [](CDlgComparison& d) {
        dialog_testing::Pick(&d, CDlgComparison::IDC_COMPARE, 2);  // Full
        uitest::ClickButton(&d, CDlgComparison::IDC_SELECT_ALL);
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] {
        view->OnCompReport();
        return 0;
      });
  ASSERT_EQ(f.model.GetViews().size(), views + 1) << f.prompter.last();
  auto* shown = dynamic_cast<CVis2View*>(f.model.GetViews().back());
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->GraphRoot(), nullptr);
  auto& page = report_testing::As<Vis2Tools>(*shown->GraphRoot(), 0);
  auto& table = report_testing::As<Vis2Row>(report_testing::PageColumn(page), 6);
  const auto column = [&](int c) {
    std::vector<std::string> texts = report_testing::ColumnTexts(table, c);
    texts.erase(texts.begin());
    return texts;
  };
  EXPECT_EQ(column(0), (std::vector<std::string>{"Base\nFull", "Fe", "FeCu"}));
  EXPECT_EQ(column(2), (std::vector<std::string>{"0", "3", "6"}));
  EXPECT_EQ(column(3), (std::vector<std::string>{"0", "2", "1"}));
  const std::vector<std::string> p = column(4);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(std::stod(p[1]), std::exp(-1.5), 5e-4);
  EXPECT_NEAR(std::stod(p[2]), std::erfc(std::sqrt(3.0)), 5e-5);
  EXPECT_EQ(column(1), (std::vector<std::string>{" ", "Y", "N"}));
  EXPECT_GE(shown->GetPageCount(), 1);
  f.model.CloseViews();
  f.model.SetDataBase(nullptr);
}

namespace {

// The sample of a proportional-hazards model: unit "P-7" at age 2 before
// the optimal age `tStar` with Iron at 5, and its failure risk.
double g_sampleAge = 0;
bool AskNearTheOptimalAge(OptModel&, OptModel::CurrentValues& values) {
  values.ident = "P-7";
  values.age = g_sampleAge;
  values.values = {5};
  values.reportRisk = true;
  return true;
}

}  // namespace

// A sample decision of a proportional-hazards model from its scheme view.
// Iron has no effect (gamma 0), so the policy is the age replacement of the
// Weibull model (eta 100, beta 2.5, replacement 1, extra failure cost 9)
// at the T* found here: a unit 2 days before T* is replaced 2 days later,
// and its risks over the inspection interval 5 and over 10 are the Weibull
// ones, 1 - S(a + 5) / S(a) and 1 - S(a + 10) / S(a).
TEST(DecisionCommands, SampleDecisionOfAProportionalHazardsModel) {
  scheme_testing::SchemeFixture f;
  const double eta = 100, beta = 2.5;
  f.model.SetModelName("Pumps");
  f.model.SetModelTypePHM(kPHMComplete);
  f.model.SetCovariatesFlag(true);
  f.model.SetStatModel(
      decision_testing::MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.0}}, 80, {{-0.01, 0.01}, {0.005, -0.005}}));
  f.model.SetOptModel(decision_testing::MakeDecisionModel(*f.model.GetStatModel(), 1, 9, 5));
  OptModel& policy = *f.model.GetOptModel();
  policy.SetTexts("P", "Pumps", "D", "days");
  ASSERT_TRUE(policy.Create());
  const decision_testing::AgePolicy weibull{eta, beta};
  const double tStar = decision_testing::Minimise([&](double t) { return weibull.Rate(t, 1, 9); }, 1, 500);
  g_sampleAge = tStar - 2;
  CVis2ViewMultiReport* report = SampleDecisionReport(f, AskNearTheOptimalAge);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->GetNumberOfPages(), 2);
  report->OnCmdMsg(reportview::kViewFullReport, nullptr);
  const auto S = [&](double s) { return decision_testing::Survival(eta, beta, s); };
  const double a = g_sampleAge;
  for (int page = 0; page < 2; ++page) {
    report->GoToPage(page);
    std::map<std::string, std::string> rows = LabelledRows(report->ShownPage());
    const std::string recommendation = rows["Recommendation:"];
    ASSERT_EQ(recommendation.rfind("Replace after ", 0), 0u) << recommendation;
    EXPECT_NEAR(Value(recommendation.substr(0, recommendation.find('['))), 2, 0.15) << recommendation;
    EXPECT_EQ(rows["Expect to Replace in [days]:"], "Not Calculated");
    EXPECT_NEAR(Value(rows["Probability of Failure in (5) [days]:"]), 1 - S(a + 5) / S(a), 1e-5);
    EXPECT_NEAR(Value(rows["Probability of Failure in (10) [days]:"]), 1 - S(a + 10) / S(a), 1e-5);
  }
  f.model.CloseViews();
}
