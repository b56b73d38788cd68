// The data check on small databases: the rows of DataCheck and
// DataCheck_RW for the column-wise and the three row-wise forms, the
// question that lets the user stop, a failure that leaves the tables as
// they were, and the statistics of the report against hand counts.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/DataCheck.h"
#include "app/shell/ShellIds.h"
#include "common/DBField.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/draw/RecordingDC.h"
#include "platform/sys/Format.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/View.h"
#include "plotlib/Vis2Tools.h"

namespace {

using shelltest::ShellApp;

constexpr const char* kNotDescribed = "This event appears in Events table but does not appear in EventsDescription table.";
constexpr const char* kQuestion =
    "Some data problems are recorded in the DataCheck_RW table.\nClick No to stop the procedure and check the "
    "DataCheck_RW table,\nOr Click Yes to continue the procedure and also create the\nInspections and DataCheck "
    "tables.";

// The rows of a statement, each as its fields' texts joined by "|".
std::vector<std::string> Rows(const std::string& sql) {
  std::vector<std::string> rows;
  auto rs = g_pCurrentDoc->GetDataBase().GetDaoDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::string row;
    for (int i = 0; i < rs->GetFieldCount(); ++i)
      row += (i ? "|" : "") + static_cast<std::string>(DBField(rs.get(), i));
    rows.push_back(row);
  }
  return rows;
}

bool Exists(const std::string& table) { return g_pCurrentDoc->GetDataBase().ExistsTable(table); }

// Dates: 36526 is 1/1/2000.
const std::string kStandard =
    "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE;"
    "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
    "INSERT INTO VarDescription (VariableName) VALUES ('Fe');"
    "INSERT INTO EventsDescription VALUES ('SM', 2, 'Start'), ('OLD', 0, 'Old code');"
    "INSERT INTO Events VALUES ('U1', 36526, 0, 'B'), ('U1', 36560, 34, 'EF'), ('U1', 36561, 35, 'B'),"
    " ('U1', 36606, 80, 'ES'),"
    " ('U2', 36531, 5, 'EF'), ('U2', 36532, 6, 'B'), ('U2', 36546, 20, 'B'), ('U2', 36551, 25, 'OC'),"
    " ('U3', 36526, 0, 'B'), ('U3', 36556, 30, 'SM'),"
    " ('U4', 36526, 0, 'B'), ('U4', 36529, 3, NULL);"
    "INSERT INTO Inspections VALUES ('U1', 36536, 10, 1), ('U1', 36546, 20, 2), ('U1', 36576, 50, NULL),"
    " ('U3', 36536, 10, 3), ('U3', 36536, 10, 3), ('U3', 36546, 5, 4);";

TEST(DataCheck, ColumnWiseDatabaseGivesItsDataCheckRowsAndStatistics) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, kStandard + "CREATE TABLE DataCheck_RW (Ident TEXT(10)); INSERT INTO DataCheck_RW VALUES ('old');");
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  DataCheck check(g_pCurrentDoc->GetDataBase());
  ASSERT_TRUE(check.Run()) << app.prompter.last();
  // No question for column-wise inspections; an old DataCheck_RW stays.
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  EXPECT_EQ(Rows("SELECT * FROM DataCheck_RW"), std::vector<std::string>{"old"});

  const std::vector<std::string> expected{
      "|||OLD|The precedence 0 (zero) is reserved for the inspection event and should not be assigned to any other "
      "event.",
      std::string("U2|01/26/2000|25|OC|") + kNotDescribed,
      "U2|01/06/2000|5|EF|The history of this record does not begin with a B event.",
      "U2|01/21/2000|20|B|An EF or ES event is missing before this B event.",
      "U3|01/11/2000|10|IN|This record repeats the event, date and working age of the record before it.",
      "U3|01/21/2000|5|IN|The working age of this record is less than the working age of the record before it.",
      "U3|01/31/2000|30|SM|The record before this SM event is not a B event.",
      "U4|01/04/2000|3||Invalid Record: Event can't be empty in Events table",
  };
  EXPECT_EQ(Rows("SELECT Ident, [Date], WorkingAge, Event, Description FROM DataCheck"), expected);

  const DataCheckSummary& s = check.Summary();
  EXPECT_FALSE(s.rowWise);
  EXPECT_EQ(s.units, 4);
  EXPECT_EQ(s.records, 18);  // 12 events and 6 inspections
  EXPECT_EQ(s.invalidRecords, 1);
  EXPECT_EQ(s.problems, 8);
  EXPECT_EQ(s.incompleteRecords, 1);
  // Closed histories: 34 (EF) and 45 (ES) working-age units long.
  const RunningMoments& length = s.statistics[DataCheckSummary::kHistoryLength];
  ASSERT_EQ(length.Count(), 2);
  EXPECT_DOUBLE_EQ(length.Mean(), 39.5);
  EXPECT_DOUBLE_EQ(length.StdDev(), 5.5);
  EXPECT_DOUBLE_EQ(s.statistics[DataCheckSummary::kFailureLength].Mean(), 34);
  EXPECT_DOUBLE_EQ(s.statistics[DataCheckSummary::kSuspensionLength].Mean(), 45);
  // Intervals between the inspections of one history: 10 (U1), 0 and -5 (U3).
  const RunningMoments& interval = s.statistics[DataCheckSummary::kInspectionInterval];
  ASSERT_EQ(interval.Count(), 3);
  EXPECT_DOUBLE_EQ(interval.Minimum(), -5);
  EXPECT_DOUBLE_EQ(interval.Maximum(), 10);
  // Inspections per history: 2, 1 (U1), 0, 0 (U2), 3 (U3), 0 (U4).
  EXPECT_EQ(s.statistics[DataCheckSummary::kInspectionsPerHistory].Count(), 6);
  EXPECT_DOUBLE_EQ(s.statistics[DataCheckSummary::kInspectionsPerHistory].Sum(), 6);
  EXPECT_DOUBLE_EQ(s.statistics[DataCheckSummary::kHistoriesPerUnit].Sum(), 6);
  long in = -1, oc = -1;
  for (const auto& [code, count] : s.eventCounts) {
    if (code == "IN") in = count;
    if (code == "OC") oc = count;
  }
  EXPECT_EQ(in, 6);
  EXPECT_EQ(oc, 1);
  // The inspections with a missing reading.
  EXPECT_EQ(Rows("SELECT Ident, WorkingAge FROM Incomplete_Records"), std::vector<std::string>{"U1|50"});
}

// Each history counts its working age from its own B: a unit's next
// history starting again at 0 is in order, a fall inside one history is not.
TEST(DataCheck, WorkingAgeFallsOnlyWithinOneHistory) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE;"
                        "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
                        "INSERT INTO VarDescription (VariableName) VALUES ('Fe');"
                        "INSERT INTO Events VALUES ('U1', 36526, 0, 'B'), ('U1', 36560, 340, 'EF'),"
                        " ('U1', 36561, 0, 'B'), ('U1', 36606, 450, 'ES'), ('U1', 36607, 0, 'B'),"
                        " ('U2', 36526, 0, 'B');"
                        "INSERT INTO Inspections VALUES ('U1', 36536, 100, 1), ('U1', 36571, 100, 2),"
                        " ('U1', 36581, 90, 3), ('U2', 36536, 20, 4);");
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  DataCheck check(g_pCurrentDoc->GetDataBase());
  ASSERT_TRUE(check.Run()) << app.prompter.last();
  EXPECT_EQ(Rows("SELECT Ident, [Date], WorkingAge, Event, Description FROM DataCheck"),
            std::vector<std::string>{
                "U1|02/25/2000|90|IN|The working age of this record is less than the working age of the record "
                "before it."});
  EXPECT_EQ(check.Summary().problems, 1);
}

TEST(DataCheck, TheMenuCommandShowsTheSummaryReport) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, kStandard);
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  const size_t views = model->GetViews().size();
  app.Command(talvo::ID_CHECK_DATA);
  ASSERT_EQ(model->GetViews().size(), views + 1);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  // The model stays current, and its commands work from the report.
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel(), model);
  EXPECT_TRUE(app.Enabled(talvo::ID_MODELING));
  EXPECT_TRUE(app.Enabled(talvo::ID_SET_DEFAULT_SUBMODEL));
  // The report's window is named after the report.
  ui::ChildFrame* frame = model->GetViews().back()->GetParentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetWindowText(), "Summary of Data Check");
  EXPECT_TRUE(Exists("DataCheck"));
  EXPECT_TRUE(Exists("Histories"));
  // The report pages build for any summary, an empty one too.
  DataCheckSummary empty;
  empty.rowWise = true;
  empty.differences = {{"Pb", DataCheckSummary::Difference::kDescribedOnly}};
  EXPECT_EQ(DataCheckReport(empty).size(), 2u);
}

TEST(DataCheck, SuspendedPeriodRulesFollowTheirTexts) {
  const std::string noB = "There is no B event description";
  const std::string bsa = "The BSA's precedence should be great than B's precedence";
  const std::string esa = "The ESA's precedence should be less than BSA's precedence";
  const struct {
    bool hasB;
    long b, bsaPrecedence;
    bool hasEsa;
    long esaPrecedence;
    std::vector<std::string> rules;
  } cases[] = {
      {false, 0, 9, true, 1, {noB}},     // no B: no other rule
      {true, 5, 5, false, 0, {bsa}},     // equal is not greater
      {true, 1, 5, true, 3, {}},         // ESA below BSA, as the text asks
      {true, 1, 5, true, 5, {esa}},
      {true, 6, 5, true, 7, {bsa, esa}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DataCheck::SuspendedPeriodRules(c.hasB, c.b, c.bsaPrecedence, c.hasEsa, c.esaPrecedence), c.rules)
        << c.b << " " << c.bsaPrecedence << " " << c.esaPrecedence;

  // In a database: BSA in use without a description of B.
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "DELETE FROM EventsDescription WHERE EventName = 'B';"
                        "INSERT INTO EventsDescription VALUES ('BSA', 2, ''), ('ESA', 4, '');"
                        "INSERT INTO CovariatesOnEvent (Event) VALUES ('BSA');");
  ShellApp app({path});
  DataCheck check(g_pCurrentDoc->GetDataBase());
  ASSERT_TRUE(check.Run()) << app.prompter.last();
  EXPECT_EQ(Rows("SELECT Description FROM DataCheck"), std::vector<std::string>{noB});
}

// The lines of text that a report view draws, top to bottom, each with its
// characters from left to right: a table row is one line.
std::vector<std::string> DrawnLines(CVis2View& view) {
  draw::RecordingDC dc;
  view.OnDraw(&dc);
  std::map<int, std::map<int, std::string>> lines;  // y, then x
  for (const auto& call : dc.GetRecording().Calls())
    if (call.op == draw::Recording::Op::TextOut) lines[call.args[1]][call.args[0]] += call.text;
  std::vector<std::string> texts;
  for (const auto& [y, line] : lines) {
    std::string text;
    for (const auto& [x, part] : line) text += part;
    texts.push_back(text);
  }
  return texts;
}

// What the sqlite3 tool keeps of a CSV file's cells that are no numbers:
// the text as given, in a DOUBLE column too ("n/a", an empty cell, blanks;
// " 5 " it stores as the number 5).  Each such reading, and each working
// age kept as text, is a row of DataCheck naming the unit and the date,
// and the reading's column; the report counts them.
TEST(DataCheck, ReadingsAndWorkingAgesKeptAsTextAreRecordedAndCounted) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE;"
                        "ALTER TABLE Inspections ADD COLUMN Cu DOUBLE;"
                        "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
                        "ALTER TABLE CovariatesOnEvent ADD COLUMN Cu DOUBLE;"
                        "INSERT INTO VarDescription (VariableName) VALUES ('Fe'), ('Cu');"
                        "INSERT INTO Events VALUES ('U1', 36526, 0, 'B'), ('U1', 36560, 34, 'EF'),"
                        " ('U2', 36526, 0, 'B'), ('U2', 36560, '', 'EF');"
                        "INSERT INTO Inspections VALUES ('U1', 36536, 10, 'n/a', 1), ('U1', 36546, 20, 2, ''),"
                        " ('U1', 36550, 24, '  ', ' 5 '), ('U1', 36552, 26, NULL, 3), ('U2', 36536, 'n/a', 1, 1);");
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  app.Command(talvo::ID_CHECK_DATA);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  EXPECT_EQ(Rows("SELECT Ident, [Date], WorkingAge, Event, Description FROM DataCheck"),
            (std::vector<std::string>{
                "U2|01/11/2000||IN|Invalid Record: WorkingAge \"n/a\" is not a number in Inspections table",
                "U2|02/04/2000||EF|Invalid Record: WorkingAge \"\" is not a number in Events table",
                "U1|01/11/2000|10|IN|The reading \"n/a\" of Fe is not a number.",
                "U1|01/21/2000|20|IN|The reading \"\" of Cu is not a number.",
                "U1|01/25/2000|24|IN|The reading \"  \" of Fe is not a number.",
            }));
  // The Null reading is missing, not text.
  EXPECT_EQ(Rows("SELECT Ident, WorkingAge FROM Incomplete_Records"), std::vector<std::string>{"U1|26"});

  auto* report = dynamic_cast<CVis2View*>(model->GetViews().back());
  ASSERT_NE(report, nullptr);
  const std::vector<std::string> lines = DrawnLines(*report);
  for (const char* count : {"Readings that are not numbers (in the DataCheck table)3", "Invalid records2",
                            "Problems recorded in the DataCheck table5",
                            "Inspections with a missing reading (query Incomplete_Records)1"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), count), lines.end()) << count;
}

// A summary row without readings and a reading without a summary row are
// each named with the table they are in, then the table that lacks them,
// also when the summary row has no working age.
TEST(DataCheck, ARowWiseRecordWithoutItsPairNamesItsOwnTableFirst) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "INSERT INTO VarDescription (VariableName) VALUES ('Fe');"
                        "CREATE TABLE Inspections_RW (Ident TEXT(50), InspDate DATETIME, CovarName TEXT(50),"
                        " CovarValue DOUBLE);"
                        "CREATE TABLE InspectionsSummary_RW (Ident TEXT(50), InspDate DATETIME, WorkingAge DOUBLE);"
                        "INSERT INTO Inspections_RW VALUES ('U1', 36526, 'Fe', 1), ('U4', 36532, 'Fe', 2);"
                        "INSERT INTO InspectionsSummary_RW VALUES ('U1', 36526, 10), ('U2', 36531, 12),"
                        " ('U3', 36530, NULL);");
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  app.prompter.answer(sys::IDNO);
  app.Command(talvo::ID_CHECK_DATA);
  EXPECT_EQ(app.prompter.texts(), std::vector<std::string>{kQuestion});
  EXPECT_EQ(Rows("SELECT Ident, [Date], WorkingAge, Description FROM DataCheck_RW"),
            (std::vector<std::string>{
                "U2|01/06/2000|12|This record in InspectionsSummary_RW table has no inspection data in Inspections_RW "
                "table",
                "U3|01/05/2000||This record in InspectionsSummary_RW table has no inspection data in Inspections_RW "
                "table",
                "U4|01/07/2000||This record in Inspections_RW table has no inspection data in InspectionsSummary_RW "
                "table",
                "U3|01/05/2000||This record contains null value in InspectionsSummary_RW table",
            }));
}

// A reading kept as text in Inspections_RW is a row of DataCheck_RW; the
// conversion that the user may go on to refuses it, quoted as stored, and
// leaves Inspections as it was.
TEST(DataCheck, ARowWiseReadingKeptAsTextIsRecordedAndRefusedByTheConversion) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
                        "INSERT INTO VarDescription (VariableName) VALUES ('Fe');"
                        "INSERT INTO Events VALUES ('U1', 36526, 0, 'B'), ('U1', 36560, 34, 'EF');"
                        "CREATE TABLE Inspections_RW (Ident TEXT(50), InspDate DATETIME, WorkingAge DOUBLE,"
                        " CovarName TEXT(50), CovarValue DOUBLE);"
                        "INSERT INTO Inspections_RW VALUES ('U1', 36536, 10, 'Fe', 'n/a'), ('U1', 36546, 20, 'Fe', 4);"
                        "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('OWN', 36526, 1);");
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  app.prompter.answer(sys::IDYES);
  app.Command(talvo::ID_CHECK_DATA);
  EXPECT_EQ(Rows("SELECT Ident, [Date], WorkingAge, CovarName, Description FROM DataCheck_RW"),
            std::vector<std::string>{
                "U1|01/11/2000|10|Fe|The reading \"n/a\" of this record in Inspections_RW table is not a number"});
  EXPECT_EQ(app.prompter.texts(),
            (std::vector<std::string>{kQuestion,
                                      "The table Inspections can't be built from these rows of Inspections_RW:\nUnit "
                                      "U1, 1/11/2000, Fe: the reading \"n/a\" is not a number.\n"}));
  EXPECT_EQ(Rows("SELECT Ident FROM Inspections"), std::vector<std::string>{"OWN"});
  EXPECT_FALSE(Exists("Histories"));
}

// A database with row-wise inspections of the form with WorkingAge.
const std::string kRowWise =
    "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
    "INSERT INTO VarDescription (VariableName) VALUES ('Fe'), ('Pb');"
    "INSERT INTO Events VALUES ('U1', 36526, 0, 'B'), ('U1', 36560, 34, 'EF');"
    "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('OWN', 36526, 1);"
    "CREATE TABLE DataCheck (Ident TEXT(10)); INSERT INTO DataCheck VALUES ('old');"
    "CREATE TABLE Inspections_RW (Ident TEXT(50), InspDate DATETIME, WorkingAge DOUBLE, CovarName TEXT(50)"
    " COLLATE NOCASE, CovarValue DOUBLE);"
    "INSERT INTO Inspections_RW VALUES ('U1', 36536, 10, 'Fe', 1), ('U1', 36546, 20, 'FE', 4),"
    " ('U1', 36536, 10, 'Cu', 2);";

TEST(DataCheck, RowWiseProblemsAskFirstAndNoKeepsEverythingElse) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, kRowWise +
                                  "INSERT INTO Inspections_RW VALUES ('U1', 36536, 10, 'Fe', 1), "
                                  "('U1', 36536, 10, 'Fe', 1);");
  ShellApp app({path});
  {
    app.prompter.answer(sys::IDNO);
    DataCheck check(g_pCurrentDoc->GetDataBase());
    EXPECT_FALSE(check.Run());
    EXPECT_EQ(app.prompter.last(), kQuestion);
    // Three readings of one covariate at one inspection: one row.
    EXPECT_EQ(Rows("SELECT Ident, [Date], WorkingAge, CovarName, Description FROM DataCheck_RW"),
              std::vector<std::string>{"U1|01/11/2000|10|Fe|Repeated record in Inspections_RW table"});
    // Pb is described only, Cu recorded only; Fe and FE are one name.
    const std::vector<std::pair<std::string, DataCheckSummary::Difference>> differences{
        {"Pb", DataCheckSummary::Difference::kDescribedOnly}, {"Cu", DataCheckSummary::Difference::kRecordedOnly}};
    EXPECT_EQ(check.Summary().differences, differences);
    EXPECT_EQ(Rows("SELECT Ident FROM Inspections"), std::vector<std::string>{"OWN"});
    EXPECT_EQ(Rows("SELECT * FROM DataCheck"), std::vector<std::string>{"old"});
    EXPECT_FALSE(Exists("Histories"));
  }
  {
    app.prompter.clear();
    app.prompter.answer(sys::IDYES);
    DataCheck check(g_pCurrentDoc->GetDataBase());
    EXPECT_TRUE(check.Run()) << app.prompter.last();
    EXPECT_EQ(Rows("SELECT Ident, WorkingAge, Fe FROM Inspections ORDER BY WorkingAge"),
              (std::vector<std::string>{"U1|10|1", "U1|20|4"}));
    EXPECT_TRUE(Rows("SELECT * FROM DataCheck").empty());
    EXPECT_TRUE(Exists("Histories"));
  }
}

TEST(DataCheck, AFailureLeavesInspectionsAndDataCheckAsTheyWere) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, kRowWise);
  ShellApp app({path});
  // A query in the place of Histories: the histories cannot be built.
  ASSERT_EQ(g_pCurrentDoc->GetDataBase().AddQuery("Histories", "SELECT * FROM Events"), 1);
  DataCheck check(g_pCurrentDoc->GetDataBase());
  EXPECT_FALSE(check.Run());
  // The failure is shown (here the database's own text for the query
  // that stands where Histories should be).
  EXPECT_FALSE(app.prompter.shown().empty());
  EXPECT_EQ(Rows("SELECT Ident FROM Inspections"), std::vector<std::string>{"OWN"});
  EXPECT_EQ(Rows("SELECT * FROM DataCheck"), std::vector<std::string>{"old"});
}

TEST(DataCheck, RowWiseFormsRecordTheirRows) {
  const struct {
    const char* what;
    std::string sql;
    std::vector<std::string> rows;  // SELECT * FROM DataCheck_RW
  } cases[] = {
      {"summary table",
       "CREATE TABLE Inspections_RW (Ident TEXT(50), InspDate DATETIME, CovarName TEXT(50), CovarValue DOUBLE);"
       "CREATE TABLE InspectionsSummary_RW (Ident TEXT(50), InspDate DATETIME, WorkingAge DOUBLE);"
       "INSERT INTO Inspections_RW VALUES ('U1', 36526, 'Fe', 1), ('U1', 36527, 'Fe', 2), ('U1', 36527, 'Fe', 3),"
       " ('U2', 36526, 'Fe', 5);"
       "INSERT INTO InspectionsSummary_RW VALUES ('U1', 36526, 10), ('U1', 36526, NULL), ('U1', 36527, 20),"
       " ('U1', 36527, 20), ('U1', 36528, 30);",
       {"U1|01/03/2000|30||This record in InspectionsSummary_RW table has no inspection data in Inspections_RW table",
        "U2|01/01/2000|||This record in Inspections_RW table has no inspection data in InspectionsSummary_RW table",
        "U1|01/01/2000|||Repeated record in InspectionsSummary_RW table",
        "U1|01/01/2000|10||Repeated record in InspectionsSummary_RW table",
        "U1|01/02/2000|20||Repeated record in InspectionsSummary_RW table",
        "U1|01/02/2000|20||Repeated record in InspectionsSummary_RW table",
        "U1|01/01/2000|||This record contains null value in InspectionsSummary_RW table",
        "U1|01/02/2000||Fe|Repeated record in Inspections_RW table"}},
      {"sample id",
       "CREATE TABLE Inspections_RW (SampleId LONG, Ident TEXT(50), InspDate DATETIME, WorkingAge DOUBLE,"
       " CovarName TEXT(50), CovarValue DOUBLE);"
       "INSERT INTO Inspections_RW VALUES (1, 'U1', 36526, 10, 'Fe', 1), (1, 'U1', 36526, 10, 'Fe', 1),"
       " (2, 'U1', 36526, 10, 'Fe', 1);",
       {"1|U1|01/01/2000|10|Fe|Repeated record in Inspections_RW table"}},
  };
  for (const auto& c : cases) {
    const std::string path = shelltest::NewDatabase();
    shelltest::ExecSqlite(path, "INSERT INTO VarDescription (VariableName) VALUES ('Fe');" + c.sql);
    ShellApp app({path});
    app.prompter.answer(sys::IDNO);
    DataCheck check(g_pCurrentDoc->GetDataBase());
    EXPECT_FALSE(check.Run()) << c.what;
    EXPECT_EQ(Rows("SELECT * FROM DataCheck_RW"), c.rows) << c.what;
    EXPECT_FALSE(Exists("_I_RW_IS_RW_")) << c.what;
  }
}

TEST(DataCheck, EndsWithAMessageWithoutInspectionsOrCovariates) {
  const struct {
    const char* sql;
    const char* message;
  } cases[] = {
      {"DROP TABLE Inspections;", "There is no inpections table"},
      {"CREATE TABLE Inspections_RW (Ident TEXT(50), InspDate DATETIME, WorkingAge DOUBLE, CovarName TEXT(50),"
       " CovarValue DOUBLE);",
       "there is no Covariate name at all. so the procedure will stop"},
  };
  for (const auto& c : cases) {
    const std::string path = shelltest::NewDatabase();
    shelltest::ExecSqlite(path, c.sql);
    ShellApp app({path});
    DataCheck check(g_pCurrentDoc->GetDataBase());
    EXPECT_FALSE(check.Run());
    EXPECT_EQ(app.prompter.last(), c.message);
    EXPECT_FALSE(Exists("DataCheck"));
  }
}

// An event code longer than DataCheck keeps stops the check with a message
// naming the code and its table; DataCheck and Histories stay as they were.
TEST(DataCheck, AnEventCodeTooLongForDataCheckIsNamedWithItsTable) {
  const std::string code = "OVERHAUL_OF_THE_GEARBOX_X";  // 25 characters
  const struct {
    const char* what;
    std::string sql;
    const char* table;
  } cases[] = {
      {"not described", "INSERT INTO Events VALUES ('U1', 36526, 0, 'B'), ('U1', 36530, 4, '" + code + "');", "Events"},
      {"a history that does not begin with B",
       "INSERT INTO EventsDescription VALUES ('" + code + "', 2, '');"
       "INSERT INTO Events VALUES ('U1', 36530, 4, '" + code + "');",
       "Events"},
      {"reserved precedence", "INSERT INTO EventsDescription VALUES ('" + code + "', 0, '');", "EventsDescription"},
  };
  for (const auto& c : cases) {
    const std::string path = shelltest::NewDatabase();
    shelltest::ExecSqlite(path, "CREATE TABLE DataCheck (Ident TEXT(10)); INSERT INTO DataCheck VALUES ('old');" + c.sql);
    ShellApp app({path});
    DataCheck check(g_pCurrentDoc->GetDataBase());
    EXPECT_FALSE(check.Run()) << c.what;
    EXPECT_EQ(app.prompter.shown().size(), 1u) << c.what;
    EXPECT_EQ(app.prompter.last(), "The event code \"" + code + "\" of the " + c.table +
                                       " table is longer than the 20 characters that the Event field of the "
                                       "DataCheck table holds.")
        << c.what;
    EXPECT_EQ(Rows("SELECT * FROM DataCheck"), std::vector<std::string>{"old"}) << c.what;
    EXPECT_FALSE(Exists("Histories")) << c.what;
  }
}

// On a file that is locked by another program or open read-only, View
// Histories says so as Check Data does, once, whether or not the tables of
// an earlier check are there to replace.
TEST(DataCheck, ViewHistoriesOnALockedOrReadOnlyFileSaysSoAsCheckDataDoes) {
  for (const bool locked : {true, false})
    for (const bool checkedBefore : {false, true}) {
      SCOPED_TRACE(std::string(locked ? "locked" : "read-only") + (checkedBefore ? ", checked before" : ""));
      const std::string path = shelltest::NewDatabase();
      shelltest::ExecSqlite(path, kStandard);
      ShellApp app({path});
      TLDataBase& facade = g_pCurrentDoc->GetDataBase();
      if (checkedBefore) {
        ASSERT_TRUE(DataCheck(facade).Run()) << app.prompter.last();
        ASSERT_TRUE(Exists("DataCheck") && Exists("Histories"));
      }
      dao::Database other;
      if (locked) {
        other.Open(path);
        other.BeginTrans();
        other.Execute("UPDATE Events SET WorkingAge = 35 WHERE Ident = 'U1' AND Event = 'EF'");
      } else {
        facade.GetDaoDatabase()->Close();
        facade.GetDaoDatabase()->Open(path, false, true);
      }
      app.prompter.clear();
      app.Command(talvo::ID_CHECK_DATA);
      ASSERT_EQ(app.prompter.shown().size(), 1u);
      const std::string said = app.prompter.last();
      EXPECT_EQ(said, locked ? "Could not update; currently locked." : "Cannot update.  Database or object is read-only.");
      app.prompter.clear();
      app.Command(talvo::ID_VIEW_HISTORIES);
      EXPECT_EQ(app.prompter.texts(), std::vector<std::string>{said});
      EXPECT_EQ(g_pCurrentDoc->GetHistoriesWindow(), nullptr);
      if (locked) other.Rollback();
    }
}

}  // namespace
