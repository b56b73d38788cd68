// The integrated model store on SQLite: the naming rule, the intervals a
// loaded pair starts from, writing the edited list back (a failing insert
// keeping the integrated model's earlier rows), and the integrated
// histories with the choices made of them.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/IntegratedHistories.h"
#include "corelib/data/IntegratedModels.h"
#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/data/tests/ModelTablesFixture.h"
#include "platform/db/OleDate.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

using data_testing::Exec;
using histtest::Rows;

// Models A, B and C of base "Pump_CMOD_" (C without a cost analysis) and
// two integrated models over them.
struct Store {
  data_testing::Prompts prompts;
  data_testing::TestDataBase db{data_testing::NewTemplateCopy()};
  Store() {
    Exec(db,
         "CREATE TABLE CostAnalysis (Model TEXT(50) COLLATE NOCASE, Submodel TEXT(50) COLLATE NOCASE, "
         "EditDate DATETIME, SW_MinInspIntervl DOUBLE);"
         "INSERT INTO Models (Model, SubModel, InspectionInterval, FailureCost, ReplacementCost) VALUES "
         "('Pump_CMOD_A', 's1', 3, 1, 1), ('Pump_CMOD_B', 's1', 7, 1, 1), ('Pump_CMOD_C', 's1', 3, 1, 1),"
         "('Pump_CMOD_A', 's2', 0, 0, 0), ('Other', '*', 1, 1, 1), ('X_CMOD_-1', '*', 1, 1, 1);"
         "INSERT INTO CostAnalysis (Model, Submodel, SW_MinInspIntervl) VALUES "
         "('Pump_CMOD_A', 's1', 5), ('Pump_CMOD_B', 's1', 5), ('Pump_CMOD_D', 's1', NULL);"
         "INSERT INTO IntegratedModels VALUES ('Mill', 'Pump_CMOD_A', 's1', 40000), ('Mill', 'Pump_CMOD_C', 's1', 40000),"
         "('mill', 'Pump_CMOD_D', 's1', 40000), ('Drive', 'Pump_CMOD_B', 's1', 40000);");
  }
  std::vector<std::string> Stored() {
    return Rows(db, "SELECT IntegratedModelName, ModelName, SubmodelName, EditDate FROM IntegratedModels "
                    "ORDER BY IntegratedModelName, ModelName");
  }
};

}  // namespace

TEST(IntegratedModels, BaseNameIsCutAtTheFirstMarkerFromTheSecondCharacter) {
  const struct {
    const char* name;
    const char* base;
  } cases[] = {{"Pump_CMOD_A", "Pump_CMOD_"},
               {"_CMOD_x_CMOD_y", "_CMOD_x_CMOD_"},
               {"P_CMOD__CMOD_y", "P_CMOD_"},
               {"Pump", ""},
               {"_CMOD_", ""}};
  for (const auto& c : cases) EXPECT_EQ(integrated::BaseName(c.name), c.base) << c.name;

  const struct {
    const char* name;
    bool belongs;
  } members[] = {{"Pump_CMOD_A", true}, {"pump_cmod_7", true}, {"Pump_CMOD_#1", true}, {"Pump_CMOD_,x", true},
                 {"Pump_CMOD_", false}, {"Pump_CMOD_-A", false}, {"Pump_CMOD*A", false}, {"Pumps_CMOD_A", false}};
  for (const auto& m : members) EXPECT_EQ(integrated::BelongsToBase(m.name, "Pump_CMOD_"), m.belongs) << m.name;
}

TEST(IntegratedModels, StartingIntervalIsTwiceTheMinimumWhenTheIntervalIsBelowIt) {
  EXPECT_EQ(integrated::StartingInterval(3, 5), 10);
  EXPECT_EQ(integrated::StartingInterval(7, 5), 7);
  EXPECT_EQ(integrated::StartingInterval(3, kInf), 3);
}

TEST(IntegratedModels, LoadingMarksThePairsMissingInModelsOrCostAnalysis) {
  Store s;
  IntegratedModelList list;
  list.Load(s.db);
  // One record per name without regard to case, sorted.
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].name, "Drive");
  const IntegratedModelItem& mill = list.items[1];
  EXPECT_TRUE(integrated::SameText(mill.name, "Mill"));
  EXPECT_EQ(mill.state, kIntegratedStored);
  EXPECT_EQ(mill.baseName, "Pump_CMOD_");
  ASSERT_EQ(mill.models.size(), 3u);
  EXPECT_EQ(mill.models[0].mark, kRowUsable);
  EXPECT_EQ(mill.models[0].inspectionInterval, 10);
  EXPECT_EQ(mill.models[0].minimalInterval, 5);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(mill.models[i].mark, kRowUnavailable);
    EXPECT_EQ(mill.models[i].inspectionInterval, kInf);
  }
  EXPECT_EQ(list.items[0].models[0].inspectionInterval, 7);
  // Only the pair in Models but not in CostAnalysis is reported.
  EXPECT_EQ(s.prompts.texts(), std::vector<std::string>{
                                   "The record (Model=Pump_CMOD_C and SubModel=s1) cannot be found in CostAnalysis table"});
}

TEST(IntegratedModels, BaseNamesModelsAndSubmodelsFollowTheNamingRule) {
  Store s;
  EXPECT_EQ(IntegratedModelList::BaseNames(s.db), std::vector<std::string>{"Pump_CMOD_"});
  EXPECT_EQ(IntegratedModelList::ModelsOfBase(s.db, "pump_cmod_"),
            (std::vector<std::string>{"Pump_CMOD_A", "Pump_CMOD_B", "Pump_CMOD_C"}));
  // A name holding wildcards matches nothing more than itself.
  EXPECT_TRUE(IntegratedModelList::ModelsOfBase(s.db, "P*").empty());
  const auto submodels = IntegratedModelList::SubmodelsOf(s.db, "Pump_CMOD_A");
  ASSERT_EQ(submodels.size(), 2u);
  EXPECT_EQ(submodels[0].mark, kRowUsable);
  EXPECT_EQ(submodels[1].mark, kRowUnavailable);  // no decision model: all three 0
}

TEST(IntegratedModels, WriteBackRewritesOnlyNewChangedAndDeletedModels) {
  Store s;
  IntegratedModelList list;
  list.Load(s.db);
  // Overwrite "Mill" by a new model of that name; delete "Drive"; an
  // unnamed New record goes.
  list.items.erase(list.items.begin() + 1);
  IntegratedModelItem mill;
  mill.name = "Mill";
  mill.state = kIntegratedNew;
  mill.models = {{"Pump_CMOD_B", "s1"}};
  mill.models[0].inspectionInterval = 9;
  mill.models[0].intervalChanged = true;
  list.items.push_back(mill);
  list.items.push_back(IntegratedModelItem{"", kIntegratedNew, {}, "", {}});
  list.items[0].state = kIntegratedDeleted;
  EXPECT_EQ(list.WriteBack(s.db), 0);
  const std::vector<std::string> rows = s.Stored();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].starts_with("Mill;Pump_CMOD_B;s1;")) << rows[0];
  // The date of today, with its four-digit year.
  const std::string year = std::to_string(dao::OleDate::Now().GetYear());
  EXPECT_NE(rows[0].find(year), std::string::npos) << rows[0];
  EXPECT_EQ(Rows(s.db, "SELECT InspectionInterval FROM Models WHERE Model='Pump_CMOD_B'"),
            std::vector<std::string>{"9"});

  // A record only looked at keeps its rows and their date.
  IntegratedModelList again;
  again.Load(s.db);
  Exec(s.db, "UPDATE IntegratedModels SET EditDate = 40000");
  EXPECT_EQ(again.WriteBack(s.db), 0);
  EXPECT_EQ(s.Stored(), std::vector<std::string>{"Mill;Pump_CMOD_B;s1;7/6/2009"});
}

TEST(IntegratedModels, FailingInsertLeavesTheEarlierSetWhole) {
  Store s;
  Exec(s.db,
       "CREATE TRIGGER refuse BEFORE INSERT ON IntegratedModels WHEN NEW.ModelName = 'Bad' "
       "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  const std::vector<std::string> before = s.Stored();
  IntegratedModelList list;
  list.Load(s.db);
  s.prompts.prompter.clear();
  list.items[0].state = kIntegratedChanged;  // Drive
  list.items[0].models = {{"Pump_CMOD_A", "s1"}, {"Bad", "s1"}};
  list.items[1].state = kIntegratedDeleted;  // Mill
  EXPECT_EQ(list.WriteBack(s.db), 1);
  ASSERT_EQ(s.prompts.texts().size(), 1u);
  EXPECT_NE(s.prompts.texts()[0].find("refused"), std::string::npos);
  // Drive as it was; the loop went on and deleted Mill.
  EXPECT_EQ(s.Stored(), std::vector<std::string>{"Drive;Pump_CMOD_B;s1;7/6/2009"});
  EXPECT_EQ(before.front(), "Drive;Pump_CMOD_B;s1;7/6/2009");
}

namespace {

IntegratedHistoryList::Row R(const char* model, const char* ident, int hn, double date) {
  return {model, ident, hn, date, std::to_string(static_cast<int>(date)), "B"};
}

}  // namespace

TEST(IntegratedHistories, ChoicesSplitAUnitAtEveryStartOfItsModelHistories) {
  IntegratedHistoryList list;
  // P1 under A: histories from 100 (to 300) and from 400 (to 500, last);
  // under B: from 250 (to 450, last).  P2: one identical span under both.
  list.ReadHistories({R("A", "P1", 1, 100), R("A", "P1", 1, 300), R("A", "P1", 2, 400), R("A", "P1", 2, 500),
                      R("B", "P1", 1, 250), R("B", "P1", 1, 450), R("A", "P2", 1, 10), R("A", "P2", 1, 20),
                      R("B", "P2", 1, 10), R("B", "P2", 1, 20)});
  // The rows come sorted by Ident, Model, HN: P1/A, P1/B, P2/A, P2/B.
  ASSERT_EQ(list.histories.size(), 5u);
  EXPECT_FALSE(list.histories[0].last);
  EXPECT_TRUE(list.histories[1].last);
  EXPECT_TRUE(list.histories[2].last);
  EXPECT_EQ(list.histories[1].endText, "500");
  list.MakeChoices();
  std::vector<std::string> texts;
  for (const HistoryChoice& c : list.choices) texts.push_back(list.RowText(c));
  EXPECT_EQ(texts, (std::vector<std::string>{"P1[1] (100 to 250)", "P1[2] (250 to 400)", "P1[3] (400 to 500)",
                                             "P2[1] (10 to 20)"}));
  EXPECT_TRUE(list.choices[2].latest);
  EXPECT_FALSE(list.choices[0].latest);

  // [2] of P1: A's first history (100 to 300) contains 250, B's starts there.
  list.FindChoice("p1", 2)->chosen = true;
  ASSERT_TRUE(list.Assign({"A", "B"}));
  std::vector<std::string> assigned;
  for (const IntegratedHistory& h : list.histories)
    if (h.Assigned()) assigned.push_back(h.model + h.startText + ":" + std::to_string(h.integratedNumber) + ":" + h.reportEndText);
  EXPECT_EQ(assigned, (std::vector<std::string>{"A100:2:400", "B250:2:400"}));
}

TEST(IntegratedHistories, AHistoryServingTwoChoicesIsCopied) {
  IntegratedHistoryList list;
  list.ReadHistories({R("A", "P1", 1, 100), R("A", "P1", 1, 500), R("B", "P1", 1, 200), R("B", "P1", 1, 300)});
  list.MakeChoices();
  ASSERT_EQ(list.choices.size(), 2u);
  for (HistoryChoice& c : list.choices) c.chosen = true;
  ASSERT_TRUE(list.Assign({"A", "B"}));
  // [1] takes A's history (it holds 100) and, with none of B's holding
  // 100, B's first history; [2] takes both again, as copies.
  ASSERT_EQ(list.histories.size(), 4u);
  const std::vector<std::pair<std::string, int>> expected = {{"A", 1}, {"B", 1}, {"A", 2}, {"B", 2}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.histories[i].model, expected[i].first) << i;
    EXPECT_EQ(list.histories[i].integratedNumber, expected[i].second) << i;
  }
  EXPECT_EQ(list.histories[3].reportEndText, "500");
}

TEST(IntegratedHistories, RowTextsSplitAtTheLastBracket) {
  const struct {
    const char* text;
    bool ok;
    const char* ident;
    int number;
  } cases[] = {{"Pump_3[12] (1/1/2000 to 2/1/2000)", true, "Pump_3", 12},
               {"P[a][2] (x to y)", true, "P[a]", 2},
               {"NoBracket", false, "", 0},
               {"P[x]", false, "", 0}};
  for (const auto& c : cases) {
    std::string ident;
    int number = 0;
    EXPECT_EQ(IntegratedHistoryList::SplitRowText(c.text, ident, number), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ident, c.ident);
      EXPECT_EQ(number, c.number);
    }
  }
}
