// The checks of the modelling document: the decision tables a decision
// model needs, one history record's missing values, and the two functions
// of the initial-data command against closed forms.
#include <cmath>
#include <numbers>

#include "ShellTestSupport.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/DocumentChecks.h"
#include "app/shell/WeibullInitialFunctions.h"
#include "common/DBField.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Recordset.h"

namespace {

using shelltest::ShellApp;

// Runs one statement through the document's database and stops the test unless the call returns 1;
// the SQL is printed with the failure so a broken setup statement can be found.
void Exec(CTLDataDoc& doc, const std::string& sql) { ASSERT_EQ(doc.GetDataBase().ExecuteSQLSimple(sql, true), 1) << sql; }

// The check is run again after each table or field is added, so each expected message is the first
// gap still left in the order the check walks: DecModels, UnitToModel, DecEventsDescription,
// DecCovariatesOnEvent, Decisions, then the ModelName field.
TEST(CheckDecisionTables, ReportsTheFirstMissingTableOrFieldInOrder) {
  ShellApp app({shelltest::NewDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  CTLDataDoc& doc = *g_pCurrentDoc;
  // Clears the prompter first so that last() can only hold the message shown by this call, then
  // expects the check to fail with exactly that text.
  const auto refuses = [&](bool integrated, const std::string& message) {
    app.prompter.clear();
    EXPECT_FALSE(doc.CheckDecisionTables(integrated)) << message;
    EXPECT_EQ(app.prompter.last(), message);
  };
  const std::string cannot = " The decision model cann't be saved.";
  // With integrated set and nothing created yet, the integrated table is what is reported, ahead
  // of DecModels.
  refuses(true, "Missing DecIntegratedModels table. The integrated mdols cann't be saved.");
  refuses(false, "Missing DecModels table." + cannot);
  Exec(doc, "CREATE TABLE DecModels (Model TEXT(50))");
  refuses(false, "Missing UnitToModel table." + cannot);
  Exec(doc, "CREATE TABLE UnitToModel (Ident TEXT(50))");
  refuses(false, "Missing DecEventsDescription table." + cannot);
  Exec(doc, "CREATE TABLE DecEventsDescription (EventName TEXT(20))");
  refuses(false, "Missing DecCovariatesOnEvent table." + cannot);
  Exec(doc, "CREATE TABLE DecCovariatesOnEvent (Event TEXT(10))");
  refuses(false, "Missing Decisions table." + cannot);
  Exec(doc, "CREATE TABLE Decisions (Ident TEXT(50))");
  refuses(false,
          "Please create a field in Decisions table, ModelName as Field Name,\nset Data Type text,size 50, And\n"
          "set yes for the attribute \"Allow Zero Length\".");
  // The field is found whatever its case; it is never created by the check.
  Exec(doc, "ALTER TABLE Decisions ADD COLUMN modelname TEXT(50)");
  // A passing check must show nothing at all, so the prompter is cleared and its whole list is
  // tested rather than just its last entry.
  app.prompter.clear();
  EXPECT_TRUE(doc.CheckDecisionTables(false));
  EXPECT_TRUE(app.prompter.shown().empty());
  // Integrated models need their table and field too.
  Exec(doc, "CREATE TABLE DecIntegratedModels (IntegratedModelName TEXT(50))");
  // DecIntegratedModels now exists, so the next gap for the integrated case is its field in
  // Decisions.
  refuses(true,
          "Please create a field in Decisions table, IntegratedModelName as Field Name,\nset Data Type text,size 50, "
          "And\nset yes for the attribute \"Allow Zero Length\".");
  Exec(doc, "ALTER TABLE Decisions ADD COLUMN IntegratedModelName TEXT(50)");
  EXPECT_TRUE(doc.CheckDecisionTables(true));
  // A marginal model needs the two mapping tables.
  ASSERT_NE(doc.GetCurrentModel(), nullptr);
  // Model type 6 makes the check also ask for DecEventToModel and DecVarToModel, reported in that
  // order and after everything tested above.
  doc.GetCurrentModel()->SetModelType(6);
  refuses(false, "Missing DecEventToModel. The decision model cann't be saved.");
  Exec(doc, "CREATE TABLE DecEventToModel (ModelName TEXT(50))");
  refuses(false, "Missing DecVarToModel. The decision model cann't be saved.");
  Exec(doc, "CREATE TABLE DecVarToModel (ModelName TEXT(50))");
  EXPECT_TRUE(doc.CheckDecisionTables(true));
}

// Eight history rows are checked one by one against DataCheck; seven are invalid, and each invalid
// one should add one row to DataCheck, in history order.
TEST(CheckHistoryRecord, DescribesWhatIsMissingAndCopiesWhatIsThere) {
  ShellApp app({shelltest::NewDatabase()});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  CTLDataDoc& doc = *g_pCurrentDoc;
  Exec(doc, "CREATE TABLE H (N LONG, Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Event TEXT(10))");
  Exec(doc, "CREATE TABLE DataCheck (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Event TEXT(10), "
           "Description TEXT(255))");
  // Each case is the INSERT values for H (N, Ident, Date, WorkingAge, Event) and the description
  // the check should write. The named words follow the order Ident, Date, WorkingAge, Event. The
  // table is "Inspections" when Event is 'IN' and "Events" otherwise, Null Event included (case
  // 6). Ident counts as empty when Null or '' (cases 2 and 3). An empty Event counts as missing,
  // but WorkingAge 0 does not (case 7).
  const struct {
    const char* values;
    const char* description;  // "" for a valid record
  } cases[] = {
      {"1, 'U1', #1/5/2000#, 10, 'IN'", ""},
      {"2, Null, #1/5/2000#, 10, 'EF'", "Invalid Record: Ident can't be empty in Events table"},
      {"3, '', #1/5/2000#, 10, 'B'", "Invalid Record: Ident can't be empty in Events table"},
      {"4, 'U1', Null, 10, 'IN'", "Invalid Record: Date can't be empty in Inspections table"},
      {"5, 'U1', Null, Null, 'IN'", "Invalid Record: Date WorkingAge can't be empty in Inspections table"},
      {"6, 'U1', #1/5/2000#, Null, Null", "Invalid Record: WorkingAge Event can't be empty in Events table"},
      {"7, 'U1', #1/5/2000#, 0, ''", "Invalid Record: Event can't be empty in Events table"},
      {"8, Null, Null, Null, Null", "Invalid Record: Ident Date WorkingAge Event can't be empty in Events table"},
  };
  for (const auto& c : cases) Exec(doc, std::string("INSERT INTO H VALUES (") + c.values + ")");
  dao::Database& db = *doc.GetDataBase().GetDaoDatabase();
  // Ordering by N keeps the recordset in the same order as cases, so each loop pass can pair a row
  // with its case.
  auto history = db.OpenRecordset("SELECT * FROM H ORDER BY N");
  auto check = db.OpenRecordset("SELECT * FROM DataCheck");
  const DBField ident(history.get(), "Ident"), date(history.get(), "Date"), age(history.get(), "WorkingAge", true),
      event(history.get(), "Event");
  DBField cIdent(check.get(), "Ident"), cDate(check.get(), "Date"), cAge(check.get(), "WorkingAge"),
      cEvent(check.get(), "Event"), cDescription(check.get(), "Description");
  // The check adds to this counter for each bad record; it is shared across every call and should
  // end at 7, once for each non-empty description.
  int invalid = 0;
  for (const auto& c : cases) {
    ASSERT_FALSE(history->IsEOF());
    // The out values start as "x" and -1 so the test can see that the check overwrites them. Ident
    // and Event text must equal the field's own string even for Null or invalid rows.
    std::string identText = "x", dateText = "x", eventText = "x";
    double workingAge = -1;
    const bool bad = CheckHistoryRecord(*check, ident, date, age, event, cIdent, cDate, cAge, cEvent, cDescription,
                                        identText, dateText, eventText, workingAge, invalid);
    // An empty description marks the one valid record, so the return value must be false exactly
    // there.
    EXPECT_EQ(bad, *c.description != '\0') << c.values;
    EXPECT_EQ(identText, static_cast<std::string>(ident)) << c.values;
    EXPECT_EQ(eventText, static_cast<std::string>(event)) << c.values;
    history->MoveNext();
  }
  EXPECT_EQ(invalid, 7);
  // DataCheck is closed before it is read back, so the rows the check added are read through a
  // fresh recordset.
  check->Close();
  auto rows = db.OpenRecordset("SELECT Ident, Date, WorkingAge, Event, Description FROM DataCheck");
  std::vector<std::string> descriptions;
  for (; !rows->IsEOF(); rows->MoveNext()) {
    const DBField d(rows.get(), "Description"), i(rows.get(), "Ident"), a(rows.get(), "WorkingAge", true);
    descriptions.push_back(d);
    // Case 5 is used to show that a record with missing fields still has its present values
    // copied, here Ident "U1", while the Null age is kept as Null.
    if (descriptions.back() == "Invalid Record: Date WorkingAge can't be empty in Inspections table") {
      EXPECT_EQ(static_cast<std::string>(i), "U1");  // what is there is copied
      EXPECT_TRUE(std::isinf(static_cast<double>(a)));  // a missing age stays Null
    }
  }
  std::vector<std::string> expected;
  for (const auto& c : cases)
    if (*c.description != '\0') expected.push_back(c.description);
  EXPECT_EQ(descriptions, expected);
}

TEST(WeibullInitialFunctions, MatchTheClosedFormsOfTheWeibullMoments) {
  // Shape 1 is the exponential: its coefficient of variation is 1.
  EXPECT_NEAR(WeibullCVFunction(1, 1), 0, 1e-9);
  // Shape 2: Gamma(2) / Gamma(1.5)^2 - 1 = 4/pi - 1.
  const double cv2 = 4 / std::numbers::pi - 1;
  EXPECT_NEAR(WeibullCVFunction(2, 1 / std::sqrt(cv2)), 0, 1e-9);
  EXPECT_NEAR(WeibullCVFunction(2, 3), cv2 * 9 - 1, 1e-9);
  // Shape 0.5: Gamma(5) / Gamma(3)^2 - 1 = 24/4 - 1 = 5.
  EXPECT_NEAR(WeibullCVFunction(0.5, 2), 5 * 4 - 1, 1e-8);
  // The exponential with median m has standard deviation m / ln 2.
  for (double m : {std::log(2.0), 1.0, 250.0})
    EXPECT_NEAR(WeibullLogSDFunction(1, m), std::log(m / std::log(2.0)), 1e-8) << m;
  // x = 1/2: the variance is scale^2 (Gamma(2) - Gamma(1.5)^2) with scale m / (ln 2)^(1/2).
  const double m = 40;
  // For m = 40: 40/sqrt(ln 2) ≈ 48.05 and sqrt(1 - pi/4) ≈ 0.4633, so sd ≈ 22.26. The function is
  // expected to return its natural log, ≈ 3.10.
  const double sd = m / std::sqrt(std::log(2.0)) * std::sqrt(1 - std::numbers::pi / 4);
  EXPECT_NEAR(WeibullLogSDFunction(0.5, m), std::log(sd), 1e-8);
}

}  // namespace
