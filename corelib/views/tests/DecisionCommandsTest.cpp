// The decision commands of the scheme views: the units and history
// numbers they list, and the page series of a multi-unit decision report.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/views/DecisionPageSeries.h"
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
