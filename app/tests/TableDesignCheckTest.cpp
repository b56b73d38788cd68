// The table design check on databases of the three layouts: the report's
// first line, its problem lines in order, and a database left as it was.
#include <string>

#include "ShellTestSupport.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "app/shell/TableDesignCheck.h"
#include "common/DBField.h"
#include "platform/db/Recordset.h"

namespace {

using shelltest::ShellApp;

// The first report line for a database that has an Events table. Reports that find no problem end
// with the no-error sentence and no newline; every problem line ends with its own newline.
const std::string kStandardTable =
    "Due to the existence of Events table, TALVO assums that this database is for Standard Analysis.\n";

// A template database with the covariates Fe (Double) and Pb (Long)
// described, on events, and measured; `more` runs on the file first.
std::string StandardDatabase(const std::string& more = {}) {
  // The template from NewDatabase is extended in one batch. Fe and Pb are added to Inspections and
  // to CovariatesOnEvent, and VarDescription gets Fe, Pb and WorkingAge. `more` is appended after
  // this SQL, so a case can drop or rebuild any of these tables. Pb is LONG on inspections and
  // DOUBLE on events, and the sound case still reports no error.
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE;"
                        "ALTER TABLE Inspections ADD COLUMN Pb LONG;"
                        "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
                        "ALTER TABLE CovariatesOnEvent ADD COLUMN Pb DOUBLE;"
                        "INSERT INTO VarDescription (VariableName) VALUES ('Fe'), ('Pb'), ('WorkingAge');" +
                            more);
  return path;
}

// The prompter is cleared first, so the returned text can only come from this run of the command.
// The document check makes a failure mean that no database was opened, rather than that the
// command ran on nothing.
std::string Check(ShellApp& app) {
  EXPECT_NE(g_pCurrentDoc, nullptr);
  app.prompter.clear();
  app.Command(talvo::ID_CHECK_TABLE_DESIGN);
  // The report is the last message (a failed conversion shows its own first).
  EXPECT_FALSE(app.prompter.shown().empty());
  return app.prompter.last();
}

// Each case builds its own database and its own ShellApp, so no case sees tables that an earlier
// one changed.
TEST(TableDesignCheck, ReportsTheStandardLayoutAndItsProblemsInOrder) {
  // `what` names the case in failure output, `sql` runs on the template after StandardDatabase's
  // own SQL, and `report` is the whole expected text. A one-column covariate problem yields two
  // lines, VarDescription before CovariatesOnEvent. Missing tables are listed in the fixed order
  // Events, Inspections, EventsDescription, VarDescription, CovariatesOnEvent.
  const struct {
    const char* what;
    std::string sql;
    std::string report;
  } cases[] = {
      {"sound", "", kStandardTable + "No Talvo DataBase design error found."},
      // Currency, counters and any spelling of WorkingAge are no covariates.
      {"non-covariate columns",
       "DROP TABLE Inspections; CREATE TABLE Inspections (N INTEGER PRIMARY KEY AUTOINCREMENT, Ident TEXT(50),"
       " Date DATETIME, WorkingAge DOUBLE, Fe DOUBLE, Pb LONG, Price CURRENCY, Note TEXT(20));",
       kStandardTable + "No Talvo DataBase design error found."},
      {"covariate described nowhere", "ALTER TABLE Inspections ADD COLUMN [Zn's] DOUBLE;",
       kStandardTable +
           "The covariate \"Zn's\" that appears in Inspections table does not appear in VarDescription table.\n"
           "The field [Zn's] that appears in Inspections table does not appear in CovariatesOnEvent table.\n"},
      // The key fields of the events and of column-wise inspections, which
      // the data check and the table builds read.
      {"events without keys",
       "CREATE TABLE E2 AS SELECT Ident FROM Events; DROP TABLE Events; ALTER TABLE E2 RENAME TO Events;",
       kStandardTable +
           "There is no Date field in Events table.\nThere is no WorkingAge field in Events table.\n"
           "There is no Event field in Events table.\n"},
      {"inspections without keys",
       "DROP TABLE Inspections; CREATE TABLE Inspections (Date DATETIME, Fe DOUBLE, Pb LONG);",
       kStandardTable +
           "There is no Ident field in Inspections table.\nThere is no WorkingAge field in Inspections table.\n"},
      {"no precedence",
       "CREATE TABLE ED2 AS SELECT EventName FROM EventsDescription; DROP TABLE EventsDescription;"
       "ALTER TABLE ED2 RENAME TO EventsDescription;",
       kStandardTable + "There is no Precedence field in EventsDescription table.\n"},
      {"empty database",
       "DROP TABLE Events; DROP TABLE Inspections; DROP TABLE EventsDescription; DROP TABLE VarDescription;"
       "DROP TABLE CovariatesOnEvent;",
       "Due to the absence of any type of Events table, TALVO assums that this database is for Standard Analysis.\n"
       "The Events table does not exist.\nThe Inspections table does not exist.\n"
       "The EventsDescription table does not exist.\nThe VarDescription table does not exist.\n"
       "The CovariatesOnEvent table does not exist.\n"},
  };
  for (const auto& c : cases) {
    ShellApp app({StandardDatabase(c.sql)});
    // The comparison is on the full report, so it checks the wording, the order of the lines and
    // the trailing newlines together.
    EXPECT_EQ(Check(app), c.report) << c.what;
  }
}

// Renaming Events and adding a query named Events leaves no Events table. The first line then says
// "query", and no further line appears, so a query is accepted as the events source.
TEST(TableDesignCheck, NamesEventsStoredAsAQuery) {
  ShellApp app({StandardDatabase("ALTER TABLE Events RENAME TO Events2;")});
  ASSERT_EQ(g_pCurrentDoc->GetDataBase().AddQuery("Events", "SELECT * FROM Events2"), 1);
  EXPECT_EQ(Check(app),
            "Due to the existence of Events query, TALVO assums that this database is for Standard Analysis.\n"
            "No Talvo DataBase design error found.");
}

// Because Inspections_RW exists, the check works on the row-wise inspections. It converts only the
// covariates described in VarDescription, so Cu is dropped. Pb is reported because
// CovariatesOnEvent lost its Pb column.
TEST(TableDesignCheck, RowWiseInspectionsAreComparedWithoutChangingInspections) {
  // Inspections holds a row of its own that a conversion would replace.
  ShellApp app({StandardDatabase(
      "ALTER TABLE CovariatesOnEvent DROP COLUMN Pb;"
      "INSERT INTO Inspections (Ident, Date, WorkingAge, Fe) VALUES ('OWN', 36526, 1, 7);"
      "CREATE TABLE Inspections_RW (Ident TEXT(50), InspDate DATETIME, WorkingAge DOUBLE, CovarName TEXT(50),"
      " CovarValue DOUBLE);"
      "INSERT INTO Inspections_RW VALUES ('U1', 36526, 10, 'Fe', 1.5), ('U1', 36526, 10, 'Pb', 2),"
      " ('U1', 36526, 10, 'Cu', 3);")});
  // Fe and Pb are converted (Cu is not described); Pb has no column on events.
  EXPECT_EQ(Check(app), kStandardTable +
                            "The field [Pb] that appears in Inspections table does not appear in CovariatesOnEvent "
                            "table.\n");
  // Inspections still holds exactly the one row inserted above, so the conversion used for the
  // comparison did not write into Inspections.
  auto rs = g_pCurrentDoc->GetDataBase().GetDaoDatabase()->OpenRecordset("SELECT Ident, Fe FROM Inspections");
  ASSERT_FALSE(rs->IsEOF());
  EXPECT_EQ(static_cast<std::string>(DBField(rs.get(), "Ident")), "OWN");
  rs->MoveNext();
  EXPECT_TRUE(rs->IsEOF());
}

TEST(TableDesignCheck, RowWiseTablesNeedTheirKeyFields) {
  // Inspections_RW lacks CovarValue (its value column is named Value), and InspectionsSummary_RW
  // lacks InspDate (it has Date instead).
  ShellApp app({StandardDatabase(
      "CREATE TABLE Inspections_RW (Ident TEXT(50), InspDate DATETIME, CovarName TEXT(50), Value DOUBLE);"
      "CREATE TABLE InspectionsSummary_RW (Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE);")});
  // The summary table's line comes before the Inspections_RW line, whatever order the tables were
  // created in.
  EXPECT_EQ(Check(app), kStandardTable +
                            "There is no InspDate field in InspectionsSummary_RW table.\n"
                            "There is no CovarValue field in Inspections_RW table.\n");
}

// A fresh template gets the _MA tables, so the first line names Events_MA and the Marginal layout.
// IdentToModel and VarToModel are real tables and are not reported. ExecuteSQLSimple returns 1 on
// success here.
TEST(TableDesignCheck, MarginalLayoutReportsMissingTablesAndGoesOn) {
  ShellApp app({shelltest::NewDatabase()});
  CTLDataDoc& doc = *g_pCurrentDoc;
  for (const char* sql : {"CREATE TABLE Events_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Event TEXT(10))",
                          "CREATE TABLE EventsDescription_MA (EventName TEXT(20), Precedence LONG)",
                          "CREATE TABLE VarDescription_MA (VariableName TEXT(50))",
                          "CREATE TABLE CovariatesOnEvent_MA (Event TEXT(10))", "CREATE TABLE IdentToModel (A LONG)",
                          "CREATE TABLE VarToModel (A LONG)"})
    ASSERT_EQ(doc.GetDataBase().ExecuteSQLSimple(sql, true), 1) << sql;
  // A query does not stand for a mapping table.
  ASSERT_EQ(doc.GetDataBase().AddQuery("EventToModel", "SELECT * FROM IdentToModel"), 1);
  // A missing Inspections_MA does not stop the check: the mapping tables are still checked
  // afterwards. EventToModel exists only as a query and is reported as not existing.
  EXPECT_EQ(Check(app),
            "Due to the existence of Events_MA table, TALVO assums that this database is for Marginal Analysis.\n"
            "The Inspections_MA table does not exist.\nThe EventToModel table does not exist.\n");

  // With its inspections: key fields and covariates are checked.
  ASSERT_EQ(doc.GetDataBase().ExecuteSQLSimple(
                "CREATE TABLE Inspections_MA (Ident TEXT(50), WorkingAge DOUBLE, Fe DOUBLE, SampleId LONG)", true),
            1);
  // Describing Fe leaves the missing events column as Fe's only problem. SampleId, a LONG column,
  // is not reported as a covariate.
  ASSERT_EQ(doc.GetDataBase().ExecuteSQLSimple("INSERT INTO VarDescription_MA VALUES ('Fe')", true), 1);
  // The order is key fields of Inspections_MA, then covariates, then mapping tables.
  EXPECT_EQ(Check(app),
            "Due to the existence of Events_MA table, TALVO assums that this database is for Marginal Analysis.\n"
            "There is no Date field in Inspections_MA table.\n"
            "The field [Fe] that appears in Inspections_MA table does not appear in CovariatesOnEvent_MA table.\n"
            "The EventToModel table does not exist.\n");
}

// Sets 1, 2, 3 and 5 are created and set 4 is left out. The count therefore stops at 3, and set 5
// is neither counted nor checked. Set 2's inspections is a query over T2, and set 3 has no
// VarDescription table. Both sets are still counted, and each gets its own problem line.
TEST(TableDesignCheck, CombinedLayoutCountsTheSetsUpToTheFirstGap) {
  ShellApp app({shelltest::NewDatabase()});
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  // ASSERT_EQ inside this void lambda returns only from the lambda. A failure still marks the test
  // failed, and the loop goes on.
  const auto exec = [&](const std::string& sql) { ASSERT_EQ(db.ExecuteSQLSimple(sql, true), 1) << sql; };
  for (int n : {1, 2, 3, 5}) {
    const std::string s = std::to_string(n);
    const std::string inspections = "Inspections_A_" + s;
    // For set 2 the real table is T2, so the name Inspections_A_2 is taken only by the query added
    // below.
    exec("CREATE TABLE " + std::string(n == 2 ? "T2" : inspections) +
         " (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Fe" + s + " DOUBLE)");
    if (n == 2) {
      ASSERT_EQ(db.AddQuery(inspections, "SELECT * FROM T2"), 1);
    }
    // Set 3 gets neither the VarDescription table nor its row; this gap is the one reported for
    // set 3.
    if (n != 3) exec("CREATE TABLE VarDescription_A_" + s + " (VariableName TEXT(50))");
    exec("CREATE TABLE CovariatesOnEvent_A_" + s + " (Event TEXT(10), Fe" + s + " DOUBLE)");
    if (n != 3) exec("INSERT INTO VarDescription_A_" + s + " VALUES ('Fe" + s + "')");
  }
  EXPECT_EQ(Check(app),
            "Due to the existence of Events and Inspectins_A_1 table, TALVO assums that this database is for "
            "Combined Analysis.\nNumber of Analyses considered is 3\n"
            "The Inspections_A_2 table is stored as a query.\n"
            "The VarDescription_A_3 table does not exist.\n");
}

}  // namespace
