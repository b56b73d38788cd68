// The comparison with the current maintenance policy on a few histories of
// an SQLite fixture whose outcomes are counted by hand.
#include <cmath>

#include "common/DBField.h"
#include "corelib/data/DataLayerUi.h"
#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/db/Dao.h"
#include "platform/sys/Format.h"
#include "platform/sys/ProgressProtocol.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using namespace decision_testing;
using data_testing::Exec;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Record {
  const char* ident;
  int hn;
  double age;
  const char* event;
  bool selected;
};

// The windows' history review is set aside: the comparison runs on the
// selected table as it stands.
struct NoHistoryReview {
  OptModel::HistoryEditor installed = OptModel::SetHistoryEditor(nullptr);
  ~NoHistoryReview() { OptModel::SetHistoryEditor(installed); }
};

struct Fixture {
  NoHistoryReview noReview;
  data_testing::Prompts prompts;
  data_testing::TestDataBase db{data_testing::NewTemplateCopy()};
  std::unique_ptr<StatModel> stat = MakeStatModel(100, 2.5, {}, 60);
  OptModelSW model;
  TestDocument document{db, &model};

  Fixture() {
    SetUpAgePolicy(model, *stat, 1, 9);
    model.SetDocument(&document);
    EXPECT_TRUE(model.Create());
    Exec(db, "CREATE TABLE SelectedHistories (Ident TEXT(50), HN LONG, Date DATETIME, WorkingAge DOUBLE, "
             "Event TEXT(10), Precedence LONG, Selected BIT);");
  }
  void Add(const std::vector<Record>& records) {
    int day = 0;
    for (const Record& r : records) {
      std::string ident = r.ident;
      for (size_t i = ident.find('\''); i != std::string::npos; i = ident.find('\'', i + 2)) ident.insert(i, "'");
      Exec(db, sys::strprintf("INSERT INTO SelectedHistories VALUES ('%s', %d, %d, %.17g, '%s', 0, %d);",
                              ident.c_str(), r.hn, 43831 + day++, r.age, r.event, r.selected ? -1 : 0));
    }
  }
};

// A history as the test sees it: its length, how it ended (0 EF, 1 ES,
// 2 still running) and its start age.
struct History {
  double length;
  int ending;
  double start;
};

// The categories of the histories at one replacement age, replayed here.
void Replay(const std::vector<History>& histories, double level, double* times, int* counts) {
  for (const History& h : histories) {
    const double r = std::max(level, h.start);
    const int category = h.length >= r ? h.ending : 6 + h.ending;
    ++counts[category];
    times[category] += h.length >= r ? r : h.length;
  }
}


// Counts the wait cursor's beginnings and ends.
struct CursorCount : DataLayerUi {
  int begun = 0, ended = 0;
  void BeginWaitCursor() override { ++begun; }
  void EndWaitCursor() override { ++ended; }
};

}  // namespace

TEST(CostComparisonTest, PlainWeibullHistoriesReplayed) {
  Fixture f;
  const double tStar = f.model.GetoptimumArg();
  ASSERT_GT(tStar, 20);
  ASSERT_LT(tStar, 80);
  f.Add({
      {"U1", 1, 0, "B", false},   {"U1", 1, 80, "EF", false},                            // failed at 80
      {"U1", 2, 100, "B", false}, {"U1", 2, 110, "IN", true},  {"U1", 2, 120, "ES", false},  // suspended at 20
      {"U1", 2, 115, "IN", false},                                                        // not selected
      {"U2", 1, 0, "B", false},   {"U2", 1, 30, "IN", true},   {"U2", 1, 200, "IN", true},   // running, 200
      {"U2", 2, 0, "B", false},   {"U2", 2, 10, "EF", false},                             // failed at 10
      {"U3", 1, 5, "B", false},   {"U3", 1, 5, "*ES", false},                             // zero length
      {"U3", 2, 0, "B", false},   {"U3", 2, 90, "ES", false},                             // from age 85 on
  });
  Vis2Tools given;
  std::unique_ptr<Vis2Tools> page = f.model.ReportCostComparison(
      &given, "SelectedHistories", {"U1", "U1", "U2", "U2", "U3", "U3"}, {"1", "2", "1", "2", "1", "2"},
      {0, 0, 0, 0, 0, 85});
  ASSERT_TRUE(page);
  EXPECT_TRUE(f.prompts.texts().empty());
  // The heading's software line, then the page's four tables.
  std::vector<Vis2TextTable*> tables = FindAll<Vis2TextTable>(page.get());
  ASSERT_EQ(tables.size(), 5u);
  EXPECT_EQ(FindAll<Vis2TextTable>(&given).size(), 5u);
  EXPECT_EQ(CellText(*tables.front(), 0, 0), "TALVO, Condition - Based Maintenance Software");
  tables.erase(tables.begin());
  const Vis2TextTable& events = *tables[1];
  EXPECT_EQ(CellText(events, 5, 0), "% Undecided");
  // Every policy's name stands within its cell, as the font measures it.
  for (int r = 1; r <= 3; ++r) {
    Vis2Text* label = events.Cell(0, r);
    ASSERT_NE(label, nullptr) << r;
    EXPECT_LE(MeasureTextWidth(events.Font(label->FontIndex()), label->GetText()), label->Size().cx)
        << label->GetText();
  }
  // Current practice: failed 2, replaced 2 (ES), running 1.
  const std::vector<std::string> current{"5", "2", "2", "1", "20.0"};
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(CellText(events, c, 1), current[c - 1]) << c;
  // At T*: U1/1 replaced at T*, U1/2 undecided at 20, U2/1 replaced at T*,
  // U2/2 failed at 10, U3/2 replaced at its start age 85.
  const std::vector<std::string> applied{"5", "1", "3", "1", "20.0"};
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(CellText(events, c, 2), applied[c - 1]) << c;
  std::vector<std::string> texts;
  for (Vis2Text* t : FindAll<Vis2Text>(page.get())) texts.push_back(t->GetText());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1 history with zero length is ignored."), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Age-Based Replacement Policy - Cost Effectiveness Comparison"),
            texts.end());

  // The best levels by methods A and B, found here over the same levels.
  const std::vector<History> histories{{80, 0, 0}, {20, 1, 0}, {200, 2, 0}, {10, 0, 0}, {90, 1, 85}};
  const double b = std::pow(9.0, 1 / 1.5);
  double bestA = kInf, bestB = kInf;
  int levelA = 50, levelB = 50;
  const auto rates = [&](int k, double& a, double& bRate) {
    double t[9] = {};
    int c[9] = {};
    Replay(histories, tStar * std::pow(b, 0.02 * k - 1), t, c);
    const double T = t[0] + t[1] + t[2] + t[6] + t[7] + t[8];
    a = ((5 - c[6]) * 1.0 + c[6] * 10.0) / T;
    bRate = ((5 - c[6] - c[7] - c[8]) * 1.0 + c[6] * 10.0) / (T - t[7] - t[8]);
  };
  rates(50, bestA, bestB);
  for (int k = 0; k <= 100; ++k) {
    double a, r;
    rates(k, a, r);
    if (a < bestA) bestA = a, levelA = k;
    if (r < bestB) bestB = r, levelB = k;
  }
  // The cost tables: current, TALVO applied, fitted, the model, run to failure.
  const Vis2TextTable& A = *tables[2];
  const Vis2TextTable& B = *tables[3];
  const auto numbers = [](const Vis2TextTable& t, int c, int r) { return Numbers(CellText(t, c, r)); };
  EXPECT_NEAR(numbers(A, 1, 1)[0], (3 * 1 + 2 * 10) / 400.0, 6e-4);
  EXPECT_EQ(CellText(A, 3, 1), "60.00%");
  EXPECT_EQ(CellText(A, 5, 1), "80.00");
  EXPECT_NEAR(numbers(B, 1, 1)[0], (2 * 1 + 2 * 10) / 200.0, 6e-4);
  EXPECT_EQ(CellText(B, 3, 1), "50.00%");
  EXPECT_EQ(CellText(B, 5, 1), "50.00");
  const double T50 = 2 * tStar + 85 + 10 + 20;
  const std::vector<double> own = numbers(A, 1, 2);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NEAR(own[0], (4 * 1 + 10) / T50, 6e-4);
  EXPECT_NEAR(own[1], tStar, 6e-4);
  EXPECT_NEAR(numbers(A, 2, 2)[0], 100 * ((4 * 1 + 10) / T50) / (23 / 400.0), 0.006);
  EXPECT_EQ(CellText(A, 3, 2), "80.00%");
  EXPECT_NEAR(numbers(A, 1, 3)[0], bestA, 6e-4);
  EXPECT_NEAR(numbers(A, 1, 3)[1], tStar * std::pow(b, 0.02 * levelA - 1), 6e-4);
  EXPECT_NEAR(numbers(B, 1, 3)[0], bestB, 6e-4);
  EXPECT_NEAR(numbers(B, 1, 3)[1], tStar * std::pow(b, 0.02 * levelB - 1), 6e-4);
  // The model's own figures against the exact cost rate at T*.
  const auto W = [&](double T) { return Integrate([&](double u) { return Survival(100, 2.5, u); }, 0, T); };
  const double F = 1 - Survival(100, 2.5, tStar);
  EXPECT_NEAR(numbers(A, 1, 4)[0], (1 + 9 * F) / W(tStar), 6e-4);
  EXPECT_NEAR(numbers(A, 3, 4)[0], 100 * (1 - F), 0.006);
  EXPECT_NEAR(numbers(A, 5, 4)[0], W(tStar), 0.006);
  const double mttf = 100 * std::tgamma(1.4);
  EXPECT_NEAR(numbers(A, 1, 5)[0], 10 / mttf, 6e-4);
  EXPECT_EQ(CellText(A, 3, 5), "0.0%");
  EXPECT_NEAR(numbers(A, 5, 5)[0], mttf, 0.006);
}

// The replay of many histories takes a while: once the review has closed,
// it reports its progress history by history, as the other long
// operations do.
std::vector<std::string> g_steps;

TEST(CostComparisonTest, TheReplayReportsItsProgressAfterTheReview) {
  Fixture f;
  f.Add({{"U1", 1, 0, "B", false},  {"U1", 1, 80, "EF", false}, {"U1", 2, 0, "B", false}, {"U1", 2, 30, "ES", false},
         {"U2", 1, 0, "B", false},  {"U2", 1, 50, "EF", false}, {"U2", 2, 0, "B", false}, {"U2", 2, 20, "ES", false}});
  g_steps.clear();
  OptModel::SetHistoryEditor([](OptModel&, std::string&) {
    g_steps.push_back("review");
    return true;
  });
  const int token = sys::MessageBus::Instance().Subscribe(&g_steps, sys::ProgressMessageId(), [](const sys::Message& m) {
    g_steps.push_back(m.wParam == sys::kProgressBegin ? "begin " + m.text : std::to_string(m.wParam));
    return std::intptr_t{0};
  });
  EXPECT_TRUE(f.model.ReportCostComparison(nullptr, "SelectedHistories", {"U1", "U1", "U2", "U2"},
                                           {"1", "2", "1", "2"}, {0, 0, 0, 0}));
  sys::MessageBus::Instance().Unsubscribe(token);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"review", "begin Comparing Costs", "25", "50", "75",
                                               std::to_string(sys::kProgressEnd)}));
}

TEST(CostComparisonTest, HistoriesThatCannotBeCompared) {
  struct Case {
    std::vector<Record> records;
    std::string message;
  };
  const std::vector<Case> cases{
      {{{"U1", 1, 0, "IN", true}, {"U1", 1, 10, "EF", false}},
       "Wrong Event \" IN \" at the begin of the history\nIdent=U1, HN=1 in table SelectedHistories"},
      {{{"U1", 1, 50, "B", false}, {"U1", 1, 40, "EF", false}},
       "Negative Working Age, Ident=U1, HN=1 at\nthe last event \" EF \" of the history in table SelectedHistories"},
      {{{"U1", 1, 0, "B", false}, {"U1", 1, 10, "ES", false}, {"U1", 1, 20, "IN", true}},
       "Wrong Event \" IN \" at the end of the history\nIdent=U1, HN=1 in table SelectedHistories"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Add(c.records);
    CursorCount cursor;
    DataLayerUi* before = SetDataLayerUi(&cursor);
    EXPECT_FALSE(f.model.ReportCostComparison(nullptr, "SelectedHistories", {"U1"}, {"1"}, {0}));
    SetDataLayerUi(before);
    EXPECT_EQ(f.prompts.texts(), std::vector<std::string>{c.message});
    // The wait cursor it showed is gone again.
    EXPECT_EQ(cursor.begun, 1);
    EXPECT_EQ(cursor.ended, 1);
  }
  // A history number that is not a number selects nothing; the ident is a
  // value of the statement, never a part of it.
  Fixture f;
  f.Add({{"U'1", 1, 0, "B", false}, {"U'1", 1, 10, "EF", false}});
  std::unique_ptr<Vis2Tools> page =
      f.model.ReportCostComparison(nullptr, "SelectedHistories", {"U'1", "U1"}, {"1", "1 OR 1=1"}, {0, 0});
  ASSERT_TRUE(page);
  EXPECT_EQ(CellText(*FindAll<Vis2TextTable>(page.get())[2], 1, 1), "1");
  // A model that is not built takes no part.
  Fixture unbuilt;
  SetBuilt(unbuilt.model, false, false);
  EXPECT_FALSE(unbuilt.model.ReportCostComparison(nullptr, "SelectedHistories", {}, {}, {}));
}

TEST(CostComparisonTest, ProportionalHazardsReplayOfOneHistory) {
  data_testing::Prompts prompts;
  data_testing::TestDataBase db{data_testing::NewTemplateCopy()};
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.05}}, 80, {{-0.02, 0.02}, {0.01, -0.01}});
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  Exec(db, "CREATE TABLE H (Ident TEXT(50), HN LONG, WorkingAge DOUBLE, Event TEXT(10), Iron DOUBLE, Id LONG);");
  Exec(db, "INSERT INTO H VALUES ('U', 1, 0, 'B', 0, 1), ('U', 1, 10, 'IN', 20, 2), ('U', 1, 20, 'IN', 0, 3), "
           "('U', 1, 30, 'EF', 0, 4), ('U', 2, 0, 'EF', 50, 5), ('U', 3, 0, 'B', 0, 6), ('U', 3, 10, '*ES', 40, 7);");
  // With beta 2.5 and the inspection interval 5, at age a the hazard reaches
  // the level x once gamma Iron >= x - 1.5 ln a, and crosses it before the
  // next inspection once gamma Iron > x - 1.5 ln(a + 5).
  struct Case {
    int hn;
    double x, start;
    int category;  // -1: none
    double time;
  };
  for (const Case c : {Case{1, 4.3, 0, 3, 10},   // reached at 10, an inspection follows, the history fails
                       Case{1, 4.6, 0, 0, 20},   // crossing before the inspections at 10 and 20, then EF
                       Case{1, 6.0, 0, 6, 20},   // never reached: failed
                       Case{1, 4.3, 15, 0, 20},  // no decision before 15; reached at 20, then EF
                       Case{2, 4.3, 0, -1, 0},   // a history that begins with EF adds nothing
                       Case{3, 4.3, 0, 2, 10}}) {  // reached at a *ES record
    auto rs = db.GetDaoDatabase()->OpenRecordset(sys::strprintf("SELECT * FROM H WHERE HN=%d ORDER BY Id", c.hn));
    DBField age(rs.get(), "WorkingAge"), event(rs.get(), "Event");
    std::vector<DBField> covariates{DBField(rs.get(), "Iron")};
    double times[9] = {};
    std::uint16_t counts[9] = {};
    model->Info_TalvoApplied(*rs, age, event, covariates, c.x, times, counts, c.start);
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(counts[k], k == c.category ? 1 : 0) << c.hn << " " << c.x << " " << k;
      EXPECT_EQ(times[k], k == c.category ? c.time : 0) << c.hn << " " << c.x << " " << k;
    }
  }
  EXPECT_TRUE(prompts.texts().empty());
}
