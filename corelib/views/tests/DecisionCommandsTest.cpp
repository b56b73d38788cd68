// The decision commands of the scheme views: the units and history
// numbers they list, and the page series of a multi-unit decision report.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/data/ModelType.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgIdentForLastHistory.h"
#include "corelib/views/CSchemeGeneral.h"
#include "corelib/views/DecisionPageSeries.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/tests/DialogTestSupport.h"
#include "corelib/views/tests/PdfFiles.h"
#include "corelib/views/tests/SchemeTesting.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/testing/WindowTesting.h"
#include "corelib/views/UnitHistories.h"
#include "platform/sys/Prompter.h"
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
  f.model.SetModelName("Fans");
  f.model.SetModelTypePHM(kSimpleWeibull);
  f.model.SetStatModel(decision_testing::MakeStatModel(100, 3, {}, 60));
  auto sw = std::make_unique<OptModelSW>();
  OptModelSW* policy = sw.get();
  f.model.SetOptModel(std::move(sw));
  decision_testing::SetUpAgePolicy(*policy, *f.model.GetStatModel(), 1, 9);
  ASSERT_TRUE(policy->Create());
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
  std::vector<std::string> units;
  for (const std::string& caption : report->GetCaptions()) units.push_back(caption.substr(0, 2));
  EXPECT_EQ(units, (std::vector<std::string>{"W1", "W1", "W1", "W1", "W3", "W3", "W3", "W3"}));
  const std::string pdf = NewPdf("decision-commands-multi-unit");
  ASSERT_TRUE(report->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), 8);
  f.model.CloseViews();
  facade->SetModel(nullptr);
  f.model.SetTALVODBase(nullptr);
}
