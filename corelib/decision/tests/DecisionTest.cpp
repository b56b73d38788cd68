// Per-unit decisions read from the last-history tables of an SQLite fixture.
#include <cmath>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/decision/Decision.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Format.h"

using namespace decision_testing;
using data_testing::Exec;

namespace {

// The expected time to replacement reported for a unit already past t*.
constexpr double kInf = std::numeric_limits<double>::infinity();
// 1 January 2020 as an OLE date.
constexpr double kJan2020 = 43831;

// Two model covariates, Iron (bands 0, 10, coefficient 0.05) and Lead (bands 0, 3, coefficient
// 0.2). Silicon is a column of the inspections table but not of the model. Costs are 1 and 9, and
// the inspection interval is 5.
struct Fixture {
  data_testing::Prompts prompts;
  data_testing::TestDataBase db{data_testing::NewTemplateCopy()};
  std::unique_ptr<StatModel> stat =
      MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.05}, {"Lead", {0, 3}, 0.2}}, 80,
                    {{-0.02, 0.01, 0.01, 0}, {0.01, -0.02, 0, 0.01}, {0.01, 0, -0.02, 0.01}, {0, 0.01, 0.01, -0.02}});
  std::unique_ptr<OptModelPH> model = MakeDecisionModel(*stat, 1, 9, 5);

  Fixture() {
    EXPECT_TRUE(model->Create());
    // VarDescription lists Silicon and WorkingAge as well; the inputs count of 3 includes Silicon.
    Exec(db, "INSERT INTO VarDescription (VariableName) VALUES ('Iron'), ('WorkingAge'), ('Lead'), ('Silicon');");
    Exec(db, "CREATE TABLE LH_Events (Ident TEXT(50), HN LONG, WorkingAge DOUBLE, Date DATETIME, Event TEXT(10));");
    Exec(db, "CREATE TABLE LH_Inspections (Ident TEXT(50), HN LONG, WorkingAge DOUBLE, Date DATETIME, "
             "Event TEXT(10), Precedence LONG, Iron DOUBLE, Lead DOUBLE, Silicon DOUBLE);");
  }
  // Every row is for unit U1 with precedence 0, dated `day` days after 1 January 2020. %.17g
  // writes each double exactly.
  void Inspection(int hn, double age, int day, const char* event, double iron, double lead, double silicon) {
    Exec(db, sys::strprintf("INSERT INTO LH_Inspections VALUES ('U1', %d, %.17g, %.17g, '%s', 0, %.17g, %.17g, %.17g);",
                            hn, age, kJan2020 + day, event, iron, lead, silicon));
  }
  void Event(int hn, double age, int day, const char* event) {
    Exec(db, sys::strprintf("INSERT INTO LH_Events VALUES ('U1', %d, %.17g, %.17g, '%s');", hn, age, kJan2020 + day,
                            event));
  }
};

}  // namespace

TEST(DecisionTest, ProportionalHazardsDecisionFromTheLastHistory) {
  Fixture f;
  // History 3 begins at working age 100, so the history ages become 0, 10 and 25.
  f.Event(3, 100, 0, "B");
  f.Inspection(3, 100, 0, "B", 1, 0.5, 7);
  f.Inspection(3, 110, 10, "IN", 12, 2.5, 8);
  f.Inspection(3, 125, 25, "IN", 30, 3, 9);
  TestDocument document(f.db, f.model.get());
  DecisionPHM decision;
  Decision::AgeAndState out;
  ASSERT_TRUE(decision.Create("U1", document, false, -1, true, nullptr, &out));
  // Exactly one table request: unit, history -1, inspections.
  EXPECT_EQ(document.requests, std::vector<std::string>{"U1/-1/I"});
  EXPECT_EQ(decision.GetHistoryX(), (std::vector<double>{0, 10, 25}));
  // The composite covariate of the readings themselves.
  ASSERT_EQ(decision.GetHistoryY().size(), 3u);
  // Silicon has no coefficient, so y[1] = 0.05 × 12 + 0.2 × 2.5 = 1.1.
  EXPECT_NEAR(decision.GetHistoryY()[1], 0.05 * 12 + 0.2 * 2.5, 1e-12);
  EXPECT_NEAR(decision.GetCompositCov(), 0.05 * 30 + 0.2 * 3, 1e-12);
  // A reading on a band limit falls in the band that the limit begins.
  EXPECT_EQ(out.first, 25);
  // Iron 30 lies beyond 10, so it falls in band 1. Lead 3 sits on the limit 3 and falls in band 1
  // as well.
  EXPECT_EQ(out.second, (std::vector<unsigned char>{1, 1}));
  EXPECT_EQ(decision.GetHistoryNumber(), 3);
  // The unit age is the last working age, 125, while the history age is 25.
  EXPECT_EQ(decision.GetUnitAge(), 125);
  EXPECT_EQ(decision.GetHistoryStarts(), "01/01/2020");
  // Day 25 after 1 January gives 01/26/2020.
  EXPECT_EQ(decision.GetSampleDate(), "01/26/2020");
  EXPECT_EQ(decision.GetNumberOfInputCovar(), 3);
  EXPECT_EQ(decision.GetInputCovarName(2), "Silicon");
  EXPECT_EQ(decision.GetInputCovarReadValue(0), 30);
  EXPECT_EQ(decision.GetInputCovarReadValue(2), 9);
  EXPECT_THROW(decision.GetInputCovarName(3), std::invalid_argument);
  EXPECT_EQ(decision.GetLastEvent(), "In operation");

  // The decision against the threshold: the age at which the unit's hazard
  // reaches d* = risk / K, from h(t) = beta/eta (t/eta)^(beta-1) e^z.
  const double z = decision.GetCompositCov();
  const double dStar = f.model->GetoptimumArg() / 9;
  // Solving beta/eta (T/eta)^(beta-1) e^z = d* gives T = eta (d* eta/beta e^-z)^(1/(beta-1)), with
  // eta 100 and beta 2.5.
  const double T = 100 * std::pow(dStar * 100 / 2.5 * std::exp(-z), 1 / 1.5);
  // Type 1 if T is already reached at age 25, type 2 if it falls within one interval (5), and type
  // 3 otherwise.
  EXPECT_EQ(decision.GetDecisionType(), T <= 25 ? 1 : T - 25 < 5 ? 2 : 3);
  EXPECT_EQ(decision.GetDecisionString(), f.model->GetSampleDecisionText());
  // Only an immediate replacement pins the expected time to 0.
  if (decision.GetDecisionType() == 1) EXPECT_EQ(decision.GetExpectedTime2Repl(), 0);
}

TEST(DecisionTest, StatusComesFromTheLastHistoryOnly) {
  struct Case {
    std::vector<std::pair<int, const char*>> events;
    const char* status;
  };
  // Only the events of the highest history number count. In the first case, history 1 ending in
  // failure is ignored because history 2 has only begun.
  const Case cases[] = {
      {{{1, "B"}, {1, "EF"}, {2, "B"}}, "In operation"},
      {{{2, "B"}, {2, "ES"}}, "Suspended"},
      {{{2, "B"}, {2, "ES"}, {2, "EF"}}, "Failed"},
      {{{1, "B"}, {2, "B"}, {2, "EF"}}, "Failed"},
      {{{2, "B"}, {2, "es"}}, "Suspended"},  // codes compare without regard to case
  };
  for (const Case& c : cases) {
    Fixture f;
    int day = 0;
    // Each event's working age and day both equal its position, so ages never fall.
    for (const auto& [hn, event] : c.events) f.Event(hn, day, day, event), ++day;
    // One inspection in history 2 gives each case the rows a decision needs.
    f.Inspection(2, 0, 0, "B", 1, 1, 1);
    TestDocument document(f.db, f.model.get());
    DecisionPHM decision;
    ASSERT_TRUE(decision.Create("U1", document, false, -1, false, nullptr, nullptr));
    EXPECT_EQ(decision.GetLastEvent(), c.status) << c.events.size();
  }
}

TEST(DecisionTest, UnitsThatGiveNoDecision) {
  Fixture f;
  TestDocument document(f.db, f.model.get());
  DecisionPHM decision;
  // No rows in the last history.
  EXPECT_FALSE(decision.Create("U1", document, false, -1, false, nullptr, nullptr));
  EXPECT_EQ(f.prompts.prompter.last(), "Unit U1: its last history has no inspections; no decision can be made.");
  // A model covariate without its column: a message, not a decision from zeros.
  Exec(f.db, "DROP TABLE LH_Inspections;");
  // Rebuilt with Iron but without Lead or Silicon.
  Exec(f.db, "CREATE TABLE LH_Inspections (HN LONG, WorkingAge DOUBLE, Date DATETIME, Event TEXT(10), "
             "Precedence LONG, Iron DOUBLE);");
  Exec(f.db, "INSERT INTO LH_Inspections VALUES (1, 0, 43831, 'B', 0, 50);");
  EXPECT_FALSE(decision.Create("U1", document, false, -1, false, nullptr, nullptr));
  EXPECT_EQ(f.prompts.prompter.last(),
            "Unit U1: covariate 'Lead' is not a field of LH_Inspections. Possibly\nthe inspections table structure "
            "has been modified since the model was built.");
  // The tables could not be built: false, the data layer has spoken.
  document.succeed = false;
  const size_t shown = f.prompts.texts().size();
  EXPECT_FALSE(decision.Create("U1", document, false, -1, false, nullptr, nullptr));
  EXPECT_EQ(f.prompts.texts().size(), shown);
}

// A last history whose working ages run backwards in the order of date
// (B at 100, ES at 80) or are negative gives no decision, only a message
// naming the unit and the history, for either kind of model.
TEST(DecisionTest, AHistoryWhoseAgesRunBackwardsGivesNoDecision) {
  const struct {
    double first, second;
    const char* message;
  } cases[] = {
      {100, 80, "Unit U1, history 2: the working age falls from 100 to 80; no decision can be made."},
      {-5, 10, "Unit U1, history 2: the working age -5 is negative; no decision can be made."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Fixture f;
    f.Event(2, c.first, 0, "B");
    f.Event(2, c.second, 10, "ES");
    f.Inspection(2, c.first, 0, "B", 1, 1, 1);
    f.Inspection(2, c.second, 10, "ES", 2, 1, 1);
    TestDocument document(f.db, f.model.get());
    DecisionPHM proportional;
    // The history is not kept after refusal: GetHistoryX below is empty.
    EXPECT_FALSE(proportional.Create("U1", document, false, -1, true, nullptr, nullptr));
    EXPECT_EQ(f.prompts.prompter.last(), c.message);
    EXPECT_TRUE(proportional.GetHistoryX().empty());

    auto plain = MakeStatModel(100, 2.5, {}, 80);
    OptModelSW model;
    SetUpAgePolicy(model, *plain, 1, 9);
    ASSERT_TRUE(model.Create());
    TestDocument plainDocument(f.db, &model);
    // The plain Weibull decision refuses the same history with readings and without.
    for (const bool readings : {false, true}) {
      f.prompts.prompter.clear();
      DecisionSW decision;
      EXPECT_FALSE(decision.Create("U1", plainDocument, false, -1, readings, nullptr, nullptr));
      EXPECT_EQ(f.prompts.prompter.last(), c.message);
      EXPECT_TRUE(decision.GetHistoryX().empty());
    }
  }
}

TEST(DecisionTest, TheFilterSelectsRows) {
  Fixture f;
  f.Inspection(1, 0, 0, "B", 1, 1, 1);
  f.Inspection(1, 10, 10, "IN", 2, 1, 1);
  f.Inspection(1, 20, 20, "IN", 400, 9, 1);
  f.Event(1, 0, 0, "B");
  TestDocument document(f.db, f.model.get());
  DecisionPHM decision;
  // The filter drops the row at working age 20. The request carries history 2 as given.
  ASSERT_TRUE(decision.Create("U1", document, false, 2, false, "WorkingAge < 15", nullptr));
  EXPECT_EQ(decision.GetHistoryX(), (std::vector<double>{0, 10}));
  EXPECT_EQ(document.requests, std::vector<std::string>{"U1/2/I"});
}

TEST(DecisionTest, PlainWeibullDecision) {
  Fixture f;
  // No covariates, eta 100 and shape 2.5, with costs 1 and 9.
  auto plain = MakeStatModel(100, 2.5, {}, 80);
  OptModelSW model;
  SetUpAgePolicy(model, *plain, 1, 9);
  model.SetTexts("P", "M", "D", "days");
  ASSERT_TRUE(model.Create());
  f.Event(4, 50, 0, "B");
  f.Event(4, 80, 30, "IN");
  f.Inspection(4, 50, 0, "B", 1, 1, 1);
  f.Inspection(4, 80, 30, "IN", 5, 6, 7);
  TestDocument document(f.db, &model);
  DecisionSW decision;
  Decision::AgeAndState out;
  ASSERT_TRUE(decision.Create("U1", document, false, -1, false, nullptr, &out));
  // Ages 50 and 80 become 0 and 30, measured from the history's start.
  EXPECT_EQ(decision.GetHistoryX(), (std::vector<double>{0, 30}));
  EXPECT_EQ(decision.GetHistoryY(), (std::vector<double>{1, 1}));
  EXPECT_EQ(decision.GetCompositCov(), 4);
  // -1 without readings; with readings below, the count becomes 3.
  EXPECT_EQ(decision.GetNumberOfInputCovar(), -1);
  EXPECT_EQ(out.first, 30);
  const double tStar = model.GetoptimumArg();
  ASSERT_GT(tStar, 30);
  EXPECT_EQ(decision.GetDecisionType(), 3);
  EXPECT_EQ(decision.GetDecisionString(), "Don't intervene.");
  // The remaining time is t* less the history age 30.
  EXPECT_NEAR(decision.GetTimeRest(), tStar - 30, 1e-9);
  // The probability of failing before t* having survived to 30.
  const double survive = std::exp(-std::pow(tStar / 100, 2.5)) / std::exp(-std::pow(0.3, 2.5));
  EXPECT_NEAR(decision.GetExpectedTime2Repl(), 1 - survive, 1e-12);
  // 10 with costs 1 and 9.
  EXPECT_NEAR(decision.GetCostRatio(), 10, 1e-12);

  // With readings, from the inspections.
  ASSERT_TRUE(decision.Create("U1", document, false, -1, true, nullptr, nullptr));
  EXPECT_EQ(decision.GetNumberOfInputCovar(), 3);
  EXPECT_EQ(decision.GetInputCovarReadValue(1), 6);
  // A unit past t* is to be replaced at once.
  f.Inspection(4, 50 + tStar + 1, 40, "IN", 5, 6, 7);
  ASSERT_TRUE(decision.Create("U1", document, false, -1, true, nullptr, nullptr));
  EXPECT_EQ(decision.GetDecisionType(), 1);
  EXPECT_EQ(decision.GetExpectedTime2Repl(), kInf);
}
