// The statements the system composes, with sample values, run in order on
// one database: each must translate and run, and the tables they build must
// hold what Jet would put there.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/JetSql.h"
#include "platform/db/tests/JetTestDatabase.h"

namespace dao::jet::test {
namespace {

using Rows = std::vector<std::string>;

// Tables added to those the test database starts with. Events_MA is filled from Events, so Events
// must already exist when this runs. Dates are stored as day numbers, and text columns compare
// without case.
constexpr const char* kSystemSchema = R"(
CREATE TABLE CovariatesOnEvent (Event TEXT(10) COLLATE NOCASE, StartingDate DATETIME, EndingDate DATETIME, Fe SINGLE, Cu SINGLE);
INSERT INTO CovariatesOnEvent VALUES ('B', 2, 73051, 0, 0), ('EF', 2, 73051, 9, 9);
CREATE TABLE VarDescription (VariableName TEXT(50) COLLATE NOCASE, Comment MEMO COLLATE NOCASE,
                             MeasureUnit TEXT(50) COLLATE NOCASE, WarnLimit1 TEXT(50) COLLATE NOCASE);
INSERT INTO VarDescription VALUES ('Fe', NULL, 'ppm', '5'), ('Cu', NULL, 'ppm', NULL), ('WorkingAge', NULL, 'h', NULL);
CREATE TABLE VarDescription_MA (VariableName TEXT(50) COLLATE NOCASE, Comment MEMO COLLATE NOCASE,
                                MeasureUnit TEXT(50) COLLATE NOCASE, WarnLimit1 TEXT(50) COLLATE NOCASE);
INSERT INTO VarDescription_MA SELECT * FROM VarDescription;
CREATE TABLE Models (Model TEXT(50) COLLATE NOCASE, SubModel TEXT(50) COLLATE NOCASE, SubDescription MEMO COLLATE NOCASE,
                     ModelType BYTE, InspectionInterval DOUBLE);
INSERT INTO Models VALUES ('M1', 'S1', 'first', 2, 30);
CREATE TABLE EventToModel (ModelName TEXT(50) COLLATE NOCASE, InputEventName TEXT(10) COLLATE NOCASE,
                           OutputEventName TEXT(10) COLLATE NOCASE, InputP LONG, OutputP LONG);
INSERT INTO EventToModel VALUES ('M1', 'B', 'B', 1, 1), ('M1', 'EF', 'EF', 3, 3);
CREATE TABLE VarToModel (ModelName TEXT(50) COLLATE NOCASE, InputVariableName TEXT(50) COLLATE NOCASE,
                         OutputVariableName TEXT(50) COLLATE NOCASE, VariableDataType TEXT(20) COLLATE NOCASE,
                         MeasureUnit TEXT(50) COLLATE NOCASE, WarnLimit1 TEXT(50) COLLATE NOCASE);
CREATE TABLE IdentToModel (ModelName TEXT(50) COLLATE NOCASE, IdentName TEXT(50) COLLATE NOCASE, Date DATETIME);
INSERT INTO IdentToModel VALUES ('M1', 'U1', 36951), ('M1_CMOD_2', 'U2', 36951);
CREATE TABLE Events_MA (Ident TEXT(50) COLLATE NOCASE, Date DATETIME, WorkingAge DOUBLE, Event TEXT(10) COLLATE NOCASE);
INSERT INTO Events_MA SELECT * FROM Events;
CREATE TABLE CovariatesOnEvent_MA (Event TEXT(10) COLLATE NOCASE, StartingDate DATETIME, EndingDate DATETIME, Fe SINGLE, Cu SINGLE);
INSERT INTO CovariatesOnEvent_MA SELECT * FROM CovariatesOnEvent;
CREATE TABLE Inspections_RW (SampleId LONG, Ident TEXT(50) COLLATE NOCASE, InspDate DATETIME, WorkingAge DOUBLE,
                             CovarName TEXT(50) COLLATE NOCASE, CovarValue DOUBLE);
INSERT INTO Inspections_RW VALUES (1, 'U1', 36960, 50, 'Fe', 4.5), (1, 'U1', 36960, 50, 'Cu', 2), (2, 'U1', 36960, 50, 'Fe', 4.6);
CREATE TABLE InspectionsSummary_RW (Ident TEXT(50) COLLATE NOCASE, InspDate DATETIME, WorkingAge DOUBLE);
INSERT INTO InspectionsSummary_RW VALUES ('U1', 36960, 50), ('U1', 36960, 51);
CREATE TABLE Decisions (UnitName TEXT(50) COLLATE NOCASE, ModelName TEXT(50) COLLATE NOCASE,
                        IntegratedModelName TEXT(50) COLLATE NOCASE, TimeToReplace TEXT(50) COLLATE NOCASE,
                        HistoryStartDate DATETIME, SampleDate DATETIME, DecisionDate DATETIME, UnitWorkingAge DOUBLE,
                        HistoryWorkingAge DOUBLE, CompositeCovar DOUBLE, Decision TEXT(255) COLLATE NOCASE,
                        DecisionType LONG, CurrentStatus TEXT(50) COLLATE NOCASE, RUL DOUBLE, StdDev DOUBLE);
CREATE TABLE IntegratedModels (IntegratedModelName TEXT(50) COLLATE NOCASE, ModelName TEXT(50) COLLATE NOCASE,
                               SubmodelName TEXT(50) COLLATE NOCASE, EditDate DATETIME);
CREATE TABLE SelectedHistories (Selected BIT, Ident TEXT(50) COLLATE NOCASE, Date DATETIME, WorkingAge DOUBLE, HN DOUBLE,
                                Precedence LONG, Event TEXT(10) COLLATE NOCASE);
)";

class JetSystemStatements : public ::testing::Test {
 protected:
  // Each test gets a fresh database holding this schema.
  JetSystemStatements() { t.Exec(kSystemSchema); }

  // A refused statement becomes a test failure that shows the statement and its message. Returning
  // no rows lets the following statements still run.
  Rows Run(const std::string& jet) {
    try {
      return t.Run(jet);
    } catch (const Exception& e) {
      ADD_FAILURE() << jet << "\n  " << e.text();
      return {};
    }
  }
  void RunAll(std::initializer_list<const char*> statements) {
    for (const char* s : statements) Run(s);
  }
  // Saves a Jet query under a bracketed view name, with the translated SQLite text as its body, so
  // later Jet statements can read it by name like a stored query.
  void StoreQuery(const std::string& name, const std::string& jet) {
    t.Exec("CREATE VIEW [" + name + "] AS " + TranslateQueryText(t.db(), jet));
  }

  JetTestDatabase t;
};

// Histories is made from Events, then Inspections rows are appended by column position under their
// own aliases, and missing precedences are set to 0.
TEST_F(JetSystemStatements, DataLayer) {
  // Histories: make-table, inspections matched by name, numbering read back.
  RunAll({"SELECT Ident,Date,WorkingAge, 0 As HN, Precedence, Events.Event INTO Histories FROM Events LEFT JOIN "
          "EventsDescription ON Events.Event = EventsDescription.EventName",
          "INSERT INTO Histories SELECT Ident,Date,WorkingAge, 0 As Precedence, 'IN' As Event FROM Inspections",
          "UPDATE EventsDescription SET Precedence=0 WHERE Precedence IS NULL"});
  EXPECT_EQ(Run("SELECT Event, HN FROM Histories ORDER BY Ident,Date,WorkingAge,Precedence ASC").size(), 8u);

  // The last history of unit U1, from one second before its last B's day.
  const std::string filter = "Ident = 'U1' AND Date >= DateAdd(\"s\", -1, \"2001-03-20\")";
  // No event inside the filter window may have a missing field.
  const std::string nullCheck =
      "SELECT * FROM Events WHERE ((((Events.Ident) Is Null)) OR (((Events.Date) Is Null)) OR "
      "(((Events.WorkingAge) Is Null)) OR (((Events.Event) Is Null))) AND ";
  EXPECT_EQ(Run(nullCheck + filter), Rows{});
  const std::string makeTable =
      "SELECT Ident,Date,WorkingAge,WorkingAge AS OrgWorkingAge,0.0 AS HN,Precedence, Events.Event INTO LH_Events "
      "FROM Events LEFT JOIN EventsDescription ON Events.Event = EventsDescription.EventName WHERE ";
  // The window starts one second before 20 March 2001, so events on that day and later are kept.
  Run(makeTable + filter);
  Run("DELETE * FROM LH_Events WHERE Event IN ('BSA','ESA')");
  // Only the B event of 20 March remains, day 36965 + 5 = 36970. OrgWorkingAge copies WorkingAge,
  // and HN keeps the 0.0 literal as a double.
  EXPECT_EQ(Run("Select Ident, Date, OrgWorkingAge, HN, Event from LH_Events ORDER BY Date,WorkingAge,Precedence ASC"),
            Rows{"U1|36970|110.0|0.0|B"});
  // The make-table gives each column a Jet type from its source: OrgWorkingAge takes WorkingAge's
  // DOUBLE, and the 0.0 literal gives DOUBLE.
  EXPECT_EQ(t.Columns("LH_Events"),
            "Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE, OrgWorkingAge DOUBLE, HN DOUBLE, Precedence LONG, Event TEXT(10)");

  // Model input inspections from the stored inspections select with the
  // extended input variables, and the events that carry covariates.
  StoreQuery("__Q_Inspections__",
             "SELECT *,(Fe*2) AS [X],(-(Fe)+1) AS [Y],((-(Fe>5)) AND (-(Cu<3))) AS [Z],#03/05/1901# AS [D],SQR(Fe) AS [R] "
             "FROM Inspections WHERE Ident = 'U1' ORDER BY Ident,Date,WorkingAge");
  // The stored query adds the computed columns X, Y, Z, D and R. Only X and R are carried into
  // C_Inspections, and the literals decide the types of HN, Precedence, Error and Event.
  Run("SELECT Ident,Date,WorkingAge,0.0 AS HN, 0 AS Precedence, 0 AS Error, '*' As Event,Fe,Cu,X,R INTO C_Inspections "
      "FROM __Q_Inspections__");
  // The append gives nine values for an eleven-column table, so X and R stay Null on the event
  // rows.
  Run("INSERT INTO C_Inspections SELECT LH_Events.Ident,LH_Events.Date,LH_Events.WorkingAge,LH_Events.HN,"
      "LH_Events.Precedence,0 AS Error,LH_Events.Event AS Event ,CovariatesOnEvent.Fe,CovariatesOnEvent.Cu FROM "
      "LH_Events,CovariatesOnEvent WHERE LH_Events.Event = CovariatesOnEvent.Event AND LH_Events.Date >= "
      "CovariatesOnEvent.StartingDate AND LH_Events.Date < CovariatesOnEvent.EndingDate");
  // Error is LONG because of the whole-number literal 0, and Event is TEXT(255) because of the
  // text literal '*'.
  EXPECT_EQ(t.Columns("C_Inspections"), "Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE, HN DOUBLE, Precedence LONG, "
                                        "Error LONG, Event TEXT(255), Fe DOUBLE, Cu SHORT, X DOUBLE, R DOUBLE");
  // Fe 4.5 gives X 9.0 and Fe 6.5 gives 13.0. The B event takes Fe 0 from CovariatesOnEvent and
  // has no X.
  EXPECT_EQ(Run("SELECT Event, Fe, X FROM C_Inspections ORDER BY Ident,Date,WorkingAge,Precedence"),
            (Rows{"*|4.5|9.0", "*|6.5|13.0", "B|0.0|NULL"}));
  EXPECT_EQ(Run("SELECT Precedence FROM EventsDescription WHERE EventName = 'ES'"), Rows{"2"});
  // TOP 2 keeps the first two B events of U1 by date.
  EXPECT_EQ(Run("SELECT TOP 2 * FROM Events WHERE Ident = 'U1' AND Event = 'B' ORDER BY Date ASC,WorkingAge ASC").size(), 2u);

  // These statements only have to translate and run. They use double-quoted strings, a newline
  // before WHERE, long decimal literals, DELETE *, BETWEEN on dates and numbers, and IN
  // subqueries.
  RunAll({
      "SELECT VariableName FROM VarDescription WHERE VariableName <> 'WorkingAge'",
      "SELECT DISTINCT Model From Models",
      "SELECT * FROM Models WHERE Model='M1' AND SubModel='S1'",
      "SELECT * FROM Inspections\nWHERE ((Ident)=(\"U1\"))AND((WorkingAge)>(10))",
      "SELECT * FROM Histories  ORDER BY Ident,Date,WorkingAge,HN,Precedence ASC",
      "DELETE * FROM Events WHERE Ident='U9' AND Date=#03/15/2001# AND WorkingAge>=100.00000000000000000 AND Event='EF'",
      "DELETE * FROM Inspections WHERE Ident='U9' AND Date BETWEEN #03/01/2001# AND #03/15/2001# AND WorkingAge BETWEEN "
      "1.5 AND 2.0000000000000000000",
      "DELETE * FROM LH_Events WHERE Ident='U9' AND HN=1 AND ((Date=#03/20/2001# AND Precedence>=5) OR "
      "(Date=#03/21/2001# AND Precedence<=6) OR (Date > #03/20/2001# AND Date < #03/21/2001# ))",
      "SELECT DISTINCT Inspections_RW.Ident, Inspections_RW.InspDate, Inspections_RW.WorkingAge, Inspections_RW.CovarName, "
      "Inspections_RW.CovarValue FROM Inspections_RW WHERE Inspections_RW.CovarName IN ( SELECT VarDescription.VariableName "
      "FROM VarDescription WHERE VarDescription.VariableName<>'WorkingAge')  ORDER BY Inspections_RW.Ident, "
      "Inspections_RW.InspDate, Inspections_RW.WorkingAge, Inspections_RW.CovarName",
      "SELECT VariableName FROM VarDescription WHERE VariableName IN (SELECT CovarName FROM Inspections_RW) AND "
      "VariableName<>'WorkingAge' ORDER BY VariableName",
      "SELECT * FROM CovariatesOnEvent WHERE Event='B'",
  });
}

// The marginal tables are rebuilt for model M1: EventsDescription from M1's output events, then
// CovariatesOnEvent and Events from stored queries.
TEST_F(JetSystemStatements, MarginalAndDecisionTables) {
  RunAll({
      "DELETE * FROM EventsDescription",
      "INSERT INTO EventsDescription SELECT DISTINCT EventToModel.OutputEventName AS EventName, EventToModel.OutputP AS "
      "Precedence FROM EventToModel WHERE ModelName='M1'",
      "SELECT InputVariableName, OutputVariableName FROM VarToModel WHERE ModelName='M1'",
      "SELECT InputEventName, OutputEventName FROM EventToModel WHERE ModelName='M1' ORDER BY InputEventName",
  });
  // The view renames Fe to Iron and keeps the other columns.
  StoreQuery("_CovariatesOnEvent_Query_LOAD_",
             "SELECT CovariatesOnEvent_MA.Event AS Event,StartingDate,EndingDate,[Fe] AS [Iron],CovariatesOnEvent_MA.Cu "
             "FROM CovariatesOnEvent_MA, EventToModel WHERE EventToModel.ModelName='M1' AND "
             "CovariatesOnEvent_MA.Event=EventToModel.InputEventName");
  // The view reads CovariatesOnEvent_MA, so dropping CovariatesOnEvent leaves it usable for the
  // make-table that follows.
  Run("DROP TABLE CovariatesOnEvent");
  Run("SELECT * INTO CovariatesOnEvent FROM _CovariatesOnEvent_Query_LOAD_ ");
  // The made table keeps the source types, so Iron stays SINGLE like Fe.
  EXPECT_EQ(t.Columns("CovariatesOnEvent"),
            "Event TEXT(10), StartingDate DATETIME, EndingDate DATETIME, Iron SINGLE, Cu SINGLE");
  RunAll({"UPDATE CovariatesOnEvent SET Event='B2' WHERE Event='B'", "DELETE * FROM CovariatesOnEvent WHERE Event='EF'"});
  // After B is renamed to B2 and EF is deleted, one row remains, with Iron 0.
  EXPECT_EQ(Run("SELECT Event, Iron FROM CovariatesOnEvent"), Rows{"B2|0"});

  // Events are rebuilt from Events_MA, only for idents that IdentToModel assigns to M1, with event
  // names mapped through EventToModel.
  StoreQuery("_Events_Query_Load_",
             "SELECT Ident,Date,WorkingAge,EventToModel.OutputEventName AS Event FROM EventToModel, Events_MA WHERE "
             "EventToModel.ModelName='M1'  AND Events_MA.Event=EventToModel.InputEventName AND Ident IN (SELECT "
             "IdentName FROM IdentToModel WHERE ModelName='M1')");
  // The view reads Events_MA, so Events can be dropped before it is made again.
  Run("DROP TABLE Events");
  Run("SELECT DISTINCT * INTO Events FROM _Events_Query_Load_");
  // Only U1 is assigned to M1, and its B, EF and B events come back in date order.
  EXPECT_EQ(Run("SELECT Ident, Event FROM Events ORDER BY Date"), (Rows{"U1|B", "U1|EF", "U1|B"}));
  EXPECT_EQ(t.Columns("Events"), "Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE, Event TEXT(10)");

  // TimeToReplace receives the number 100 into a text column, Decision receives a double-quoted
  // string, and DecisionDate uses a two-digit year.
  RunAll({
      "INSERT INTO Decisions (UnitName,ModelName,TimeToReplace,HistoryStartDate,SampleDate,DecisionDate,UnitWorkingAge,"
      "HistoryWorkingAge,CompositeCovar,Decision,DecisionType,CurrentStatus) VALUES('U1','M1',100,#03/20/2001#,"
      "#03/25/2001#,#05/01/24#,120,10,0.5,\"Replace after 100\",1,'In operation')",
      "UPDATE Decisions SET RUL=12.5,StdDev=3 WHERE UnitName='U1'",
      "DELETE FROM Decisions WHERE ModelName='M1' AND UnitName IN ('U2') AND IntegratedModelName IS NULL",
      "INSERT INTO IdentToModel (ModelName,IdentName,[Date]) VALUES('M1_CMOD_1','U1',#03/15/01#)",
      "DELETE * FROM IdentToModel WHERE (ModelName LIKE 'M1_CMOD_*') AND (IdentName IN ('U2'))",
      "INSERT INTO IntegratedModels (IntegratedModelName,ModelName,SubmodelName,EditDate) VALUES('I1','M1','S1',"
      "#03/15/2001#)",
      "SELECT ModelName,SubModelName FROM IntegratedModels WHERE IntegratedModelName='I1'",
      "SELECT * FROM VarDescription_MA WHERE VariableName IN (\"Fe\",\"Cu\")",
      "SELECT DISTINCT * FROM VarToModel WHERE ModelName = \"M1\" ORDER BY InputVariableName",
  });
  // 5/1/24 is a two-digit year of the 2000s: 1 May 2024 is day 45413.
  EXPECT_EQ(Run("SELECT Decision, DecisionDate, RUL FROM Decisions"), Rows{"Replace after 100|45413|12.5"});
  // The earlier delete removed M1_CMOD_2, whose IdentName is U2, and the insert added M1_CMOD_1,
  // so only one name matches.
  EXPECT_EQ(Run("SELECT DISTINCT ModelName FROM IdentToModel WHERE ModelName LIKE \"M1_CMOD_*\" AND ModelName "
                "<>\"M1_CMOD_2\""),
            Rows{"M1_CMOD_1"});
}

// Covers make-table, an append into a table with an extra column, ALTER TABLE, updates with
// subqueries, grouped duplicate checks, bracketed names with punctuation, and statements ending in
// a semicolon.
TEST_F(JetSystemStatements, ViewsAndChecks) {
  // Selected is left out of the append, so it starts Null until the update sets it to -1, which is
  // True.
  RunAll({
      "SELECT Ident,Date,WorkingAge,0.0 AS HN,Precedence, Events.Event INTO C_Events FROM Events LEFT JOIN "
      "EventsDescription ON Events.Event = EventsDescription.EventName",
      "INSERT INTO SelectedHistories Select Ident,Date,WorkingAge,HN,Precedence,Event FROM C_Events WHERE Ident = 'U1' "
      "ORDER BY Ident,Date,WorkingAge,HN,Precedence",
      "UPDATE SelectedHistories SET Selected=-1 WHERE Selected=0 OR Selected IS NULL",
      "SELECT Ident INTO IdentList FROM Inspections ORDER BY Inspections.Ident",
      "ALTER TABLE IdentList ADD COLUMN IdentInEvents SHORT",
      "UPDATE IdentList SET IdentInEvents=1 WHERE IdentList.Ident IN (SELECT Ident FROM Events)",
      "SELECT InspectionsSummary_RW.Ident, InspectionsSummary_RW.InspDate, InspectionsSummary_RW.WorkingAge FROM "
      "InspectionsSummary_RW WHERE Ident IN (SELECT [Ident] FROM [InspectionsSummary_RW] AS TMP GROUP BY [Ident], "
      "[InspDate] HAVING Count(*)>1 AND [InspDate] = InspectionsSummary_RW.InspDate) ORDER BY Ident, InspDate, WorkingAge;",
      "SELECT SampleId, Ident, InspDate, CovarName FROM Inspections_RW GROUP BY SampleID, Ident, InspDate, CovarName "
      "HAVING Count(*)>1 ORDER BY SampleId, Ident, InspDate, CovarName;",
      "SELECT Ident,WorkingAge,[Date],Event FROM Events WHERE (Ident = 'U1') ORDER BY Date",
      "SELECT Date,WorkingAge FROM Events WHERE Ident='U1' AND WorkingAge<=100.000000000000000 ORDER BY Date,WorkingAge",
      "SELECT WorkingAge FROM Inspections WHERE Ident='U1' AND Date=#03/09/2001 12:00:00 AM#",
      "CREATE TABLE [Residuals: M1(S1) #1] (History LONG, Resid DOUBLE)",
      "SELECT * FROM [Residuals: M1(S1) #1] ORDER BY [History]",
      "SELECT Ident FROM Events UNION SELECT Ident FROM Inspections",
  });
  // IdentList keeps one row per Inspections row, so U1 appears twice. The update marks each ident
  // that is also found in Events.
  EXPECT_EQ(Run("SELECT Ident, IdentInEvents FROM IdentList"), (Rows{"U1|1", "U1|1", "U2|1"}));
  // Selected used alone as a condition counts the three rows set to -1.
  EXPECT_EQ(Run("SELECT count(*) FROM SelectedHistories WHERE Selected"), Rows{"3"});
}

}  // namespace
}  // namespace dao::jet::test
