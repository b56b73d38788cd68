// The unit's row of table Decisions, on SQLite copies of the decision
// template.
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/decision/Decision.h"
#include "corelib/views/TALVOModelFromDao.h"

namespace {

using histtest::Rows;

// An infinite expected time stands for a decision that never calls for replacement; TimeToReplace
// is then left NULL and reads back as an empty cell.
constexpr double kNever = std::numeric_limits<double>::infinity();

// A decision with the values a unit's last history gave.
class MadeDecision : public Decision {
 public:
  // The fields are set directly, as a unit's last history would leave them; the history start date
  // is given with leading zeros, and the row check expects it back as 3/4/1925 and the quoted text
  // unchanged.
  MadeDecision(double expected, double rest) {
    m_expected = expected;
    m_timeRest = rest;
    m_historyStarts = "03/04/1925";
    m_sampleDate = "12/31/2024";
    m_unitAge = 1250;
    m_historyX = {0, 340.5};
    m_text = "Replace \"soon\"";
    m_code = 2;
    m_lastEvent = "In operation";
  }
  // Create is stubbed to report success without touching anything, so no history data is needed.
  bool Create(const std::string&, DecisionDocument&, bool, int, bool, const char*, AgeAndState*) override {
    return true;
  }
  // The composite covariate is fixed at 0.75 and comes back in CompositeCovar.
  double GetCompositCov() const override { return 0.75; }
};

// Each Fixture opens its own copy of the decision template, which is why the table-driven test
// makes one per case and finds a single row each time.
struct Fixture {
  data_testing::Prompts prompts;
  data_testing::TestDataBase db{data_testing::NewTemplateCopy("TLTemplD.dbq")};
  TALVOModelFromDao model;
  Fixture() {
    model.SetModelName("Pumps");
    model.SetTALVODBase(&db);
  }
  void Exec(const std::string& sql) { db.GetDaoDatabase()->Execute(sql); }
  // The SQL is built by plain concatenation, so callers pass names with their quotes already
  // doubled, as in O''Neil; a null integrated name writes NULL, anything else a quoted string.
  void Row(const std::string& unit, const std::string& model, const char* integrated, const std::string& text) {
    Exec("INSERT INTO Decisions (UnitName, ModelName, IntegratedModelName, Decision) VALUES ('" + unit + "', '" +
         model + "', " + (integrated ? "'" + std::string(integrated) + "'" : std::string("NULL")) + ", '" + text + "')");
  }
};

// Sorting on the three key columns fixes the row order; a NULL IntegratedModelName sorts before
// Plant, so O'Neil's plain Pumps row comes before the integrated one.
const char* const kRow =
    "SELECT UnitName, ModelName, IntegratedModelName, TimeToReplace, HistoryStartDate, SampleDate, UnitWorkingAge, "
    "HistoryWorkingAge, CompositeCovar, Decision, DecisionType, CurrentStatus FROM Decisions "
    "ORDER BY UnitName, ModelName, IntegratedModelName";

// Month and day carry no leading zeros, the form in which DecisionDate is read back.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
         std::to_string(local.tm_year + 1900);
}

TEST(UpdateDecisionsTable, ReplacesTheUnitsOwnRowAndKeepsTheOthers) {
  Fixture f;
  f.Row("O''Neil", "Pumps", nullptr, "old");
  f.Row("O''Neil", "Pumps", "Plant", "integrated");
  f.Row("O''Neil", "Fans", nullptr, "other model");
  f.Row("U2", "Pumps", nullptr, "other unit");
  // The unit name is passed with a single quote, while the rows were stored with it doubled, so
  // the match expects the quote to be handled on the way in; with remaining false, TimeToReplace
  // is the expected time, 80.
  ASSERT_TRUE(f.model.UpdateDecisionsTable("O'Neil", MadeDecision(80, 12), false, nullptr));
  EXPECT_EQ(Rows(f.db, kRow),
            (std::vector<std::string>{
                "O'Neil;Fans;;;;;;;;other model;;", "O'Neil;Pumps;;80;3/4/1925;12/31/2024;1250;340.5;0.75;Replace \"soon\";2;In operation",
                "O'Neil;Pumps;Plant;;;;;;;integrated;;", "U2;Pumps;;;;;;;;other unit;;"}));
  // The written row's DecisionDate is the current local date.
  EXPECT_EQ(Rows(f.db, "SELECT DecisionDate FROM Decisions WHERE Decision LIKE 'Replace*'"),
            std::vector<std::string>{Today()});
  EXPECT_TRUE(f.prompts.texts().empty());
}

TEST(UpdateDecisionsTable, WritesTheRemainingTimeOrNullForNever) {
  const struct {
    double expected, rest;
    bool remaining;
    const char* time;
  } cases[] = {{80, 12, true, "12"}, {80, 12, false, "80"}, {kNever, 12, true, ""}, {kNever, 12, false, ""}};
  for (const auto& c : cases) {
    Fixture f;
    ASSERT_TRUE(f.model.UpdateDecisionsTable("U1", MadeDecision(c.expected, c.rest), c.remaining, nullptr));
    EXPECT_EQ(Rows(f.db, "SELECT TimeToReplace FROM Decisions"), std::vector<std::string>{c.time});
  }
}

TEST(UpdateDecisionsTable, AnIntegratedDecisionReplacesOnlyItsOwnRow) {
  Fixture f;
  f.Row("U1", "Pumps", nullptr, "plain");
  f.Row("U1", "Pumps", "Plant", "old");
  // Only the row whose IntegratedModelName is Plant is replaced; the plain row of the same unit
  // and model stays.
  ASSERT_TRUE(f.model.UpdateDecisionsTable("U1", MadeDecision(80, 12), false, "Plant"));
  EXPECT_EQ(Rows(f.db, "SELECT IntegratedModelName, Decision FROM Decisions ORDER BY Decision"),
            (std::vector<std::string>{";plain", "Plant;Replace \"soon\""}));
}

TEST(UpdateDecisionsTable, AFailedInsertKeepsTheOldRowAndSaysSo) {
  Fixture f;
  // A Decisions table without the unit's status column: the insert fails.
  f.Exec("DROP TABLE Decisions");
  f.Exec("CREATE TABLE Decisions (UnitName TEXT(50), ModelName TEXT(50), IntegratedModelName TEXT(50), "
         "TimeToReplace DOUBLE, HistoryStartDate DATETIME, SampleDate DATETIME, DecisionDate DATETIME, "
         "UnitWorkingAge DOUBLE, HistoryWorkingAge DOUBLE, CompositeCovar DOUBLE, Decision TEXT(255), "
         "DecisionType LONG)");
  f.Exec("INSERT INTO Decisions (UnitName, ModelName, Decision) VALUES ('U1', 'Pumps', 'old')");
  // The old row survives the failed write, and exactly one prompt is shown.
  EXPECT_FALSE(f.model.UpdateDecisionsTable("U1", MadeDecision(80, 12), false, nullptr));
  EXPECT_EQ(Rows(f.db, "SELECT Decision FROM Decisions"), std::vector<std::string>{"old"});
  ASSERT_EQ(f.prompts.texts().size(), 1u);
  // rfind from position 0 is a starts-with test, so only the prefix of the message is checked.
  EXPECT_EQ(f.prompts.texts()[0].rfind("Can't update decisions table:\r\n", 0), 0u) << f.prompts.texts()[0];
}

TEST(UpdateDecisionsTable, AnIntegratedDecisionNeedsItsFieldAndNothingChangesWithoutIt) {
  Fixture f;
  f.Exec("DROP TABLE Decisions");
  f.Exec("CREATE TABLE Decisions (UnitName TEXT(50), ModelName TEXT(50), TimeToReplace DOUBLE, "
         "HistoryStartDate DATETIME, SampleDate DATETIME, DecisionDate DATETIME, UnitWorkingAge DOUBLE, "
         "HistoryWorkingAge DOUBLE, CompositeCovar DOUBLE, Decision TEXT(255), DecisionType LONG, "
         "CurrentStatus TEXT(50))");
  f.Exec("INSERT INTO Decisions (UnitName, ModelName, Decision) VALUES ('U1', 'Pumps', 'old')");
  // Without the IntegratedModelName column, an integrated decision is refused, the row stays as it
  // was, and the prompt tells how to add the field.
  EXPECT_FALSE(f.model.UpdateDecisionsTable("U1", MadeDecision(80, 12), false, "Plant"));
  EXPECT_EQ(f.prompts.texts(),
            std::vector<std::string>{"Please create a field in Decisions table, IntegratedModelName as Field Name,\nset "
                                     "Data Type text,size 50, And\nset yes for the attribute \"Allow Zero Length\"."});
  EXPECT_EQ(Rows(f.db, "SELECT Decision FROM Decisions"), std::vector<std::string>{"old"});
  // A plain decision replaces the row of a table without the field.
  ASSERT_TRUE(f.model.UpdateDecisionsTable("U1", MadeDecision(80, 12), false, nullptr));
  EXPECT_EQ(Rows(f.db, "SELECT Decision FROM Decisions"), std::vector<std::string>{"Replace \"soon\""});
}

}  // namespace
