// The database-bound model: reading the model input tables into a new
// statistical model, and the unit's rows of table Decisions.
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/decision/Decision.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Dao.h"

namespace {

using data_testing::Exec;
using data_testing::NewTemplateCopy;
using data_testing::Prompts;
using data_testing::TestDataBase;

// An infinite expected time makes the written TimeToReplace Null unless the decision states
// another time.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A decision with the values a unit's last history gave.
class MadeDecision : public Decision {
 public:
  // Sets the fields the decisions table is filled from; the ages, dates and status are the same in
  // every test, and only the times, text and code vary.
  MadeDecision(double expected, double rest, const std::string& text, Code code = kDontIntervene) {
    m_expected = expected;
    m_timeRest = rest;
    m_text = text;
    m_code = code;
    m_unitAge = 1500;
    // HistoryWorkingAge is expected to be 400, the last of these values.
    m_historyX = {0, 400};
    // Dates given as month/day/year text are expected back as 2021-03-15 and 2021-11-02.
    m_historyStarts = "03/15/2021";
    m_sampleDate = "11/02/2021";
    m_lastEvent = "In operation";
  }
  // Create does nothing and reports success, so the decision holds only what the constructor set.
  bool Create(const std::string&, DecisionDocument&, bool, int, bool, const char*, AgeAndState*) override {
    return true;
  }
  // A fixed composite covariate that the written CompositeCovar must equal.
  double GetCompositCov() const override { return 0.75; }
};

// One Decisions row; timeIsNull keeps a Null TimeToReplace apart from a time of 0.
struct DecisionRow {
  std::string unit, integrated, text, status;
  bool timeIsNull;
  double time, unitAge, historyAge, composite;
  int type;
  dao::OleDate start, sample, decided;
};

std::vector<DecisionRow> DecisionRows(TLDataBase0& db, const std::string& model) {
  std::vector<DecisionRow> rows;
  // QuoteValue quotes the model name, so a name with an apostrophe such as Pump's works; rows are
  // sorted by unit, then by decision text.
  auto rs = db.GetDaoDatabase()->OpenRecordset("SELECT * FROM Decisions WHERE ModelName = " + dao::QuoteValue(model) +
                                               " ORDER BY UnitName, Decision");
  for (; !rs->IsEOF(); rs->MoveNext()) {
    // A field that is missing or Null reads as nothing.
    const auto value = [&](const char* field) {
      return rs->FindField(field) >= 0 ? rs->GetFieldValue(field) : dao::Variant::MakeNull();
    };
    const auto text = [&](const char* field) { return value(field).IsNull() ? "" : value(field).AsString(); };
    // Null numbers read as 0 and Null dates as a default OleDate.
    const auto number = [&](const char* field) { return value(field).IsNull() ? 0 : value(field).AsDouble(); };
    const auto date = [&](const char* field) { return value(field).IsNull() ? dao::OleDate() : value(field).AsDate(); };
    rows.push_back({text("UnitName"), text("IntegratedModelName"), text("Decision"), text("CurrentStatus"),
                    value("TimeToReplace").IsNull(), number("TimeToReplace"), number("UnitWorkingAge"),
                    number("HistoryWorkingAge"), number("CompositeCovar"), static_cast<int>(number("DecisionType")),
                    date("HistoryStartDate"), date("SampleDate"), date("DecisionDate")});
  }
  return rows;
}

struct DecisionsFixture {
  // Members are built in declaration order, so the prompter is in place before the database and
  // the model and is destroyed after them.
  Prompts prompts;
  // Each fixture works on its own copy of the template database.
  TestDataBase db{NewTemplateCopy("TLTemplD.dbq")};
  TALVOModelFromDao model;
  DecisionsFixture() {
    // The apostrophe in the model name makes every write and query depend on quoting.
    model.SetModelName("Pump's");
    model.SetTALVODBase(&db);
  }
};

TEST(UpdateDecisionsTable, ReplacesTheUnitsRowOfThisModelOnly) {
  DecisionsFixture f;
  // The first decision replaces after 80 h, and its text holds quotes.
  const MadeDecision first(120, 80, "Replace after \"80\" h", Decision::kReplaceAfter);
  f.model.UpdateDecisionsTable("O'Neil", first, false, nullptr);
  // The same unit under an integrated model name is a separate row.
  f.model.UpdateDecisionsTable("O'Neil", first, false, "Plant's mix");
  f.model.UpdateDecisionsTable("Other", first, false, nullptr);
  // A row of another model for the same unit, which must survive.
  Exec(f.db, "INSERT INTO Decisions (UnitName, ModelName) VALUES ('O''Neil', 'Another');");

  // The plain decision of the unit is replaced; its integrated one stays.
  const MadeDecision second(kInf, 5, "Intervene immediately.", Decision::kInterveneImmediately);
  // Even with remainingTime true, an immediate intervention writes a time of 0.
  f.model.UpdateDecisionsTable("O'Neil", second, true, nullptr);
  const std::vector<DecisionRow> rows = DecisionRows(f.db, "Pump's");
  ASSERT_EQ(rows.size(), 3u);
  // Sorted by decision text, the new plain row comes before the integrated one.
  EXPECT_EQ(rows[0].unit, "O'Neil");
  EXPECT_EQ(rows[0].integrated, "");
  EXPECT_EQ(rows[0].text, "Intervene immediately.");
  EXPECT_FALSE(rows[0].timeIsNull);
  EXPECT_EQ(rows[0].time, 0);  // now, whatever the times
  EXPECT_EQ(rows[1].integrated, "Plant's mix");
  EXPECT_EQ(rows[1].text, "Replace after \"80\" h");
  EXPECT_EQ(rows[1].time, 80);
  EXPECT_EQ(rows[2].unit, "Other");
  EXPECT_EQ(DecisionRows(f.db, "Another").size(), 1u);

  const DecisionRow& row = rows[1];
  EXPECT_EQ(row.unitAge, 1500);
  EXPECT_EQ(row.historyAge, 400);
  EXPECT_EQ(row.composite, 0.75);
  // The decision type stored for kReplaceAfter is expected to be 2.
  EXPECT_EQ(row.type, 2);
  EXPECT_EQ(row.status, "In operation");
  EXPECT_EQ(row.start.Format("%Y-%m-%d"), "2021-03-15");
  EXPECT_EQ(row.sample.Format("%Y-%m-%d"), "2021-11-02");
  // The decision date is today.
  EXPECT_EQ(row.decided.Format("%Y-%m-%d"), dao::OleDate::Now().Format("%Y-%m-%d"));
  EXPECT_TRUE(f.prompts.texts().empty());
}

// The time to replace is the one the decision states: 0 to intervene
// now, the remaining time of "Replace after" (also when no expected time
// was asked for), else the time asked for, none when it is infinite.
TEST(UpdateDecisionsTable, TheTimeToReplaceIsTheOneTheDecisionStates) {
  const struct {
    Decision::Code code;
    double expected, rest;
    bool remainingTime, null;
    double time;
  } cases[] = {{Decision::kReplaceAfter, 120, 2.5, false, false, 2.5},
               {Decision::kReplaceAfter, kInf, 2.5, false, false, 2.5},
               {Decision::kInterveneImmediately, kInf, -3, true, false, 0},
               {Decision::kInterveneImmediately, 0, -3, false, false, 0},
               {Decision::kDontIntervene, 120, 80, false, false, 120},
               {Decision::kDontIntervene, 120, 80, true, false, 80},
               {Decision::kDontIntervene, kInf, 80, false, true, 0},
               {Decision::kDontIntervene, kInf, 80, true, true, 0}};
  // A fresh fixture per case leaves a single row to read. For example, kDontIntervene with
  // expected 120 and rest 80 writes 120, or 80 when the remaining time is asked for; with an
  // infinite expected time it writes Null either way.
  for (const auto& c : cases) {
    DecisionsFixture f;
    f.model.UpdateDecisionsTable("U", MadeDecision(c.expected, c.rest, "x", c.code), c.remainingTime, nullptr);
    const DecisionRow row = DecisionRows(f.db, "Pump's").at(0);
    EXPECT_EQ(row.timeIsNull, c.null) << c.code << " " << c.expected << " " << c.remainingTime;
    EXPECT_EQ(row.time, c.time) << c.code << " " << c.expected << " " << c.remainingTime;
  }
}

TEST(UpdateDecisionsTable, FailuresAreShownAndLeaveTheTableAsItWas) {
  DecisionsFixture f;
  f.model.UpdateDecisionsTable("U", MadeDecision(120, 80, "first"), false, nullptr);
  // Without CurrentStatus, the next write fails.
  Exec(f.db, "ALTER TABLE Decisions DROP COLUMN CurrentStatus;");
  f.model.UpdateDecisionsTable("U", MadeDecision(60, 80, "second"), false, nullptr);
  ASSERT_EQ(f.prompts.texts().size(), 1u);
  // rfind from position 0 tests whether the text starts with this prefix; the database error
  // follows it.
  EXPECT_EQ(f.prompts.texts()[0].rfind("Can't update decisions table:\r\n", 0), 0u);
  const std::vector<DecisionRow> rows = DecisionRows(f.db, "Pump's");
  ASSERT_EQ(rows.size(), 1u);
  // The first row survives, so the failed write removed nothing.
  EXPECT_EQ(rows[0].text, "first");

  // Without the field of integrated decisions an integrated one is refused.
  f.prompts.prompter.clear();
  Exec(f.db, "ALTER TABLE Decisions DROP COLUMN IntegratedModelName;");
  // An integrated write needs IntegratedModelName; it is refused with instructions to create the
  // field, and the table keeps the first row.
  f.model.UpdateDecisionsTable("U", MadeDecision(60, 80, "third"), false, "Mix");
  EXPECT_EQ(f.prompts.texts(),
            std::vector<std::string>{"Please create a field in Decisions table, IntegratedModelName as Field "
                                     "Name,\nset Data Type text,size 50, And\nset yes for the attribute \"Allow Zero "
                                     "Length\"."});
  EXPECT_EQ(DecisionRows(f.db, "Pump's").at(0).text, "first");
}

// The unit's former decision stays when its row cannot be deleted, be the
// write alone or one of a batch's, within the batch's transaction.
TEST(UpdateDecisionsTable, AFailedDeleteKeepsTheFormerDecision) {
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "in a batch" : "alone");
    DecisionsFixture f;
    // The writer writes through this model, and each write replaces the unit's former row.
    DecisionsWriter writer(f.model, nullptr);
    ASSERT_TRUE(writer.Write("U", MadeDecision(120, 80, "first"), false));
    // The trigger aborts any delete of the row whose decision text is "first", so replacing that
    // row fails.
    Exec(f.db,
         "CREATE TRIGGER KeepFirst BEFORE DELETE ON Decisions WHEN OLD.Decision = 'first' "
         "BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    dao::Database& db = *f.db.GetDaoDatabase();
    // In the batch case the caller holds a transaction around the write and still commits it after
    // the failure.
    if (batch) db.BeginTrans();
    EXPECT_FALSE(writer.Write("U", MadeDecision(60, 80, "second"), false));
    if (batch) db.CommitTrans();
    ASSERT_EQ(f.prompts.texts().size(), 1u);
    EXPECT_EQ(f.prompts.texts()[0].rfind("Can't update decisions table:\r\n", 0), 0u);
    std::vector<DecisionRow> rows = DecisionRows(f.db, "Pump's");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "first");

    // With the trigger gone, the same writer replaces the row.
    Exec(f.db, "DROP TRIGGER KeepFirst;");
    if (batch) db.BeginTrans();
    EXPECT_TRUE(writer.Write("U", MadeDecision(60, 80, "third"), false));
    if (batch) db.CommitTrans();
    rows = DecisionRows(f.db, "Pump's");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "third");
  }
}

TEST(SaveRULnStdDev, WritesTheUnitsRowsAndNamesAMissingField) {
  DecisionsFixture f;
  f.model.UpdateDecisionsTable("O'Neil", MadeDecision(120, 80, "x"), false, nullptr);
  // RUL and StdDev go into the unit's row written just above.
  f.model.saveRULnStdDev("O'Neil", 1234.5678, 98.25);
  auto rs = f.db.GetDaoDatabase()->OpenRecordset("SELECT RUL, StdDev FROM Decisions");
  EXPECT_EQ(rs->GetFieldValue("RUL").AsDouble(), 1234.5678);
  EXPECT_EQ(rs->GetFieldValue("StdDev").AsDouble(), 98.25);
  // Closes the recordset so none is open on Decisions while it is altered.
  rs.reset();
  Exec(f.db, "ALTER TABLE Decisions DROP COLUMN StdDev;");
  // Without StdDev the update fails, and one message starting with the fixed text is shown.
  f.model.saveRULnStdDev("O'Neil", 1, 2);
  ASSERT_EQ(f.prompts.texts().size(), 1u);
  EXPECT_EQ(f.prompts.texts()[0].rfind("Can't update RUL and StdDev in table. Are you sure these fields are present "
                                       "in the database scheme?\r\n",
                                       0),
            0u);
}

// The remaining life comes from this model's survival of the unit: the
// unit's rows under another model keep theirs.
TEST(SaveRULnStdDev, LeavesTheUnitsRowsOfOtherModels) {
  DecisionsFixture f;
  f.model.UpdateDecisionsTable("O'Neil", MadeDecision(120, 80, "x"), false, nullptr);
  // This model has two rows for O'Neil, one plain and one integrated, and Fans has one.
  f.model.UpdateDecisionsTable("O'Neil", MadeDecision(120, 80, "x"), false, "Plant's mix");
  Exec(f.db, "INSERT INTO Decisions (UnitName, ModelName, RUL, StdDev) VALUES ('O''Neil', 'Fans', 56.5, 22.75);");
  f.model.saveRULnStdDev("O'Neil", 35.5, 19.5);
  const auto rows = [&f](const std::string& model) {
    std::vector<std::pair<double, double>> values;
    auto rs = f.db.GetDaoDatabase()->OpenRecordset("SELECT RUL, StdDev FROM Decisions WHERE ModelName = " +
                                                   dao::QuoteValue(model));
    for (; !rs->IsEOF(); rs->MoveNext())
      values.emplace_back(rs->GetFieldValue("RUL").AsDouble(), rs->GetFieldValue("StdDev").AsDouble());
    return values;
  };
  using Values = std::vector<std::pair<double, double>>;
  // Both of this model's rows take the new values.
  EXPECT_EQ(rows("Pump's"), (Values{{35.5, 19.5}, {35.5, 19.5}}));
  EXPECT_EQ(rows("Fans"), (Values{{56.5, 22.75}}));
  EXPECT_TRUE(f.prompts.texts().empty());
}

// Model input tables made by hand, with or without a number covariate.
void MakeInputTables(TLDataBase0& db, bool covariate) {
  // C_Events holds U1's B at age 0 and EF at age 90.
  Exec(db,
       "CREATE TABLE C_Events (Ident TEXT, [Date] DATETIME, WorkingAge DOUBLE, HN DOUBLE, Precedence LONG, "
       "Event TEXT);");
  // C_Inspections has the same columns and rows, plus a Fe column holding 1 and 2 when covariate
  // is true.
  Exec(db, std::string("CREATE TABLE C_Inspections (Ident TEXT, [Date] DATETIME, WorkingAge DOUBLE, HN DOUBLE, "
                       "Precedence LONG, Event TEXT") +
               (covariate ? ", Fe DOUBLE" : "") + ");");
  Exec(db, "INSERT INTO C_Events VALUES ('U1', '2020-01-01', 0, 1, 0, 'B'), ('U1', '2020-02-01', 90, 1, 0, 'EF');");
  Exec(db, std::string("INSERT INTO C_Inspections VALUES ('U1', '2020-01-01', 0, 1, 0, 'B'") +
               (covariate ? ", 1" : "") + "), ('U1', '2020-02-01', 90, 1, 0, 'EF'" + (covariate ? ", 2" : "") + ");");
}

TEST(ReadInputData, ANewStatisticalModelOverTheInputTablesOfTheType) {
  for (const bool covariate : {false, true}) {
    SCOPED_TRACE(covariate);
    Prompts p;
    TestDataBase db(NewTemplateCopy());
    MakeInputTables(db, covariate);
    TALVOModelFromDao model;
    model.SetTALVODBase(&db);
    // The flag starts opposite to what the tables hold, so the later check shows that
    // ReadInputData sets it from the tables.
    model.SetCovariatesFlag(!covariate);
    EXPECT_EQ(model.ReadInputData(), 1);
    ASSERT_NE(model.GetStatModel(), nullptr);
    // The new statistical model names this model as its parent and has its table selected.
    EXPECT_EQ(model.GetStatModel()->GetParentTALVO(), &model);
    EXPECT_TRUE(model.GetStatModel()->TableSelected());
    EXPECT_EQ(model.GetCovariatesFlag(), covariate);
  }
}

TEST(ReadInputData, WithoutATypeOrInputTablesTheModelStaysAsItWas) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  TALVOModelFromDao model;
  model.SetTALVODBase(&db);
  // A statistical model set beforehand lets the test see that failed reads keep it.
  model.SetStatModel(std::make_unique<StatModel>());
  const StatModel* kept = model.GetStatModel();
  // Type 0 stands for no model type, and the read is refused with a message.
  model.SetModelType(0);
  EXPECT_EQ(model.ReadInputData(), 0);
  EXPECT_EQ(p.texts(), std::vector<std::string>{"Model type not selected yet"});
  // With type 3 the read fails on the input tables, its message is the last one shown, and the
  // earlier statistical model stays.
  model.SetModelType(3);
  p.prompter.clear();
  EXPECT_EQ(model.ReadInputData(), 0);
  ASSERT_FALSE(p.texts().empty());
  EXPECT_EQ(p.texts().back(), "Can't open input data (2)");
  EXPECT_EQ(model.GetStatModel(), kept);

  // A simple Weibull model opens no table here: its statistical model reads
  // the events itself.
  model.SetModelType(1);
  p.prompter.clear();
  // Type 1 succeeds without an input table, replaces the statistical model and clears the
  // covariates flag.
  EXPECT_EQ(model.ReadInputData(), 1);
  EXPECT_NE(model.GetStatModel(), kept);
  EXPECT_FALSE(model.GetCovariatesFlag());
}

}  // namespace
