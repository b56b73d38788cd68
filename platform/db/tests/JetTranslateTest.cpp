/*
 * Tests for the Jet-to-SQLite translation. Each test opens its own JetTestDatabase on the fixture
 * of events, event descriptions and inspections, so no state passes between tests. Some cases
 * compare the SQLite text that Sql returns. Others run the statement and compare rows written as
 * "|"-joined text, or read declared column types through Columns. Others check the names counted
 * as parameters, or the number and text of the Exception raised for refused statements. Many
 * expected values are worked out from the fixture's rows and OLE date numbers, so changing
 * kFixture means working them out again.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/JetErrors.h"
#include "platform/db/JetSql.h"
#include "platform/db/tests/JetTestDatabase.h"

namespace dao::jet::test {
namespace {

using Rows = std::vector<std::string>;

// Each case pairs a Jet statement with its exact SQLite text, so spacing, added parentheses and
// Expr1000-style aliases all count. A date column is read through jet_date(column, table, column),
// and a date literal becomes a day number: #3/15/2001# is 36951 + 14 = 36965.0.
TEST(JetTranslate, WritesSqliteText) {
  JetTestDatabase t;
  const struct {
    const char* jet;
    const char* sqlite;
  } cases[] = {
      {"DELETE * FROM Events WHERE Event IN ('BSA','ESA')", "DELETE FROM Events WHERE (Event IN ('BSA', 'ESA'))"},
      {"DELETE FROM Events", "DELETE FROM Events"},
      {"SELECT TOP 3 * FROM Events ORDER BY Date DESC", "SELECT * FROM Events ORDER BY jet_date(Date, 'Events', 'Date') DESC LIMIT 3"},
      {"SELECT DISTINCTROW Ident FROM Events", "SELECT Ident FROM Events"},
      {"SELECT DISTINCT Ident FROM Events", "SELECT DISTINCT Ident FROM Events"},
      {"SELECT [Ident], [Default], [Working Age] FROM [Events]", "SELECT Ident, [Default], [Working Age] FROM Events"},
      {"SELECT * FROM Events WHERE Ident != \"U1\"", "SELECT * FROM Events WHERE (Ident <> 'U1')"},
      {"SELECT Ident & '-' & Event AS K FROM Events", "SELECT jet_concat(Ident, '-', Event) AS K FROM Events"},
      {"SELECT * FROM Events WHERE Date=#3/15/2001#", "SELECT * FROM Events WHERE (jet_date(Date, 'Events', 'Date') = 36965.0)"},
      {"SELECT Fe*2, -(Fe>5) FROM Inspections", "SELECT (Fe * 2) AS Expr1000, (-(-(Fe > 5))) AS Expr1001 FROM Inspections"},
      {"SELECT * FROM Events WHERE Ident LIKE 'U*'", "SELECT * FROM Events WHERE (jet_like(Ident, 'U*'))"},
      {"SELECT * FROM Events WHERE 'a' = 'A'", "SELECT * FROM Events WHERE ('a' = 'A' COLLATE NOCASE)"},
      {"SELECT * FROM Events WHERE WorkingAge / 2 > 1", "SELECT * FROM Events WHERE (jet_div(WorkingAge, 2) > 1)"},
      // Tricky literals inside strings stay as they are.
      {"SELECT '#1/1/2000#', 'a*b', 'it''s', \"say \"\"hi\"\"\", '[x]' FROM Events",
       "SELECT '#1/1/2000#' AS Expr1000, 'a*b' AS Expr1001, 'it''s' AS Expr1002, 'say \"hi\"' AS Expr1003, '[x]' AS Expr1004 "
       "FROM Events"},
      // Access nests joins to the left; SQLite reads them flat.
      {"SELECT Events.Ident FROM ((Events INNER JOIN EventsDescription ON Events.Event = EventsDescription.EventName) "
       "LEFT JOIN Inspections ON (Events.Ident = Inspections.Ident))",
       "SELECT Events.Ident FROM Events INNER JOIN EventsDescription ON (Events.Event = EventsDescription.EventName) "
       "LEFT JOIN Inspections ON (Events.Ident = Inspections.Ident)"},
      {"SELECT * FROM Events WHERE (((Events.Ident) Is Null)) OR (((Events.Date) Is Null))",
       "SELECT * FROM Events WHERE ((Events.Ident IS NULL) OR (jet_date(Events.Date, 'Events', 'Date') IS NULL))"},
      {"SELECT Ident FROM Events UNION SELECT Ident FROM Inspections ORDER BY Events.Ident",
       "SELECT Ident FROM Events UNION SELECT Ident FROM Inspections ORDER BY Ident"},
      {"INSERT INTO Events (Ident, [Date]) VALUES ('U3', '3/15/2001')",
       "INSERT INTO Events (Ident, Date) VALUES ('U3', 36965.0)"},
      {"UPDATE Events SET Date = #3/16/2001#, Events.WorkingAge = WorkingAge + 1 WHERE Ident = 'U1'",
       "UPDATE Events SET Date = 36966.0, WorkingAge = (WorkingAge + 1) WHERE (Ident = 'U1')"},
      {"CREATE INDEX PrimIndex ON Events (Ident, Date DESC)", "CREATE INDEX [Events.PrimIndex] ON Events (Ident, Date DESC)"},
      {"DROP INDEX PrimIndex ON Events", "DROP INDEX [Events.PrimIndex]"},
  };
  // Sql throws on a translation error, which would end this test instead of failing one case.
  for (const auto& c : cases) EXPECT_EQ(t.Sql(c.jet), c.sqlite) << c.jet;
}

// Rows are compared as an ordered list, so cases without ORDER BY expect the fixture's insertion
// order. For example, 'U#' matches all five Idents because case is ignored, and '?' keeps the
// one-letter events B, B and b, giving 3. '[a-c]' gives those same 3 and 'E[!F]' adds ES, giving
// 4. The correlated Max returns one U2 row because E.Ident matches both u2 and U2: their largest
// age is 50, for ES. In the EXISTS case only EF (36965, inspection at 36968) and b (36982,
// inspection at 36985) have an inspection within 5 days.
TEST(JetTranslate, StatementsGiveJetRows) {
  JetTestDatabase t;
  const struct {
    const char* jet;
    Rows rows;
  } cases[] = {
      // Text comparison ignores case, also between literals and expressions.
      {"SELECT Ident, Event FROM Events WHERE Ident = 'U2'", {"u2|b", "U2|ES"}},
      {"SELECT COUNT(*) FROM Events WHERE 'abc' = 'ABC' AND UCase(Event) = 'b' AND Event <> 'ef'", {"3"}},
      // True is -1, so a negated comparison is 1.
      {"SELECT -(Fe>5), Fe>5, True, False, NOT (Fe > 5) FROM Inspections WHERE Ident = 'U1'", {"0|0|-1|0|-1", "1|-1|-1|0|0"}},
      {"SELECT Ident FROM Inspections WHERE (Fe > 5) = True", {"U1"}},
      // LIKE: *, ?, #, lists and ranges; "_" and "%" are plain characters.
      {"SELECT COUNT(*) FROM Events WHERE Ident LIKE 'u*'", {"5"}},
      {"SELECT COUNT(*) FROM Events WHERE Ident LIKE 'U#' AND Event LIKE '?'", {"3"}},
      {"SELECT COUNT(*) FROM Events WHERE Event LIKE '[a-c]' OR Event LIKE 'E[!F]'", {"4"}},
      {"SELECT COUNT(*) FROM Events WHERE Ident LIKE 'U_' OR Ident LIKE 'U%'", {"0"}},
      {"SELECT COUNT(*) FROM Events WHERE Ident NOT LIKE '*1'", {"2"}},
      // Dates in every literal form; two-digit years 00-29 are 2000s.
      {"SELECT COUNT(*) FROM Events WHERE Date = #3/15/2001# OR Date = #03/20/01# OR Date = #2001-04-01#", {"3"}},
      {"SELECT COUNT(*) FROM Events WHERE Date = #04/10/2001 12:00:00 PM# OR Date = #1-Mar-2001#", {"2"}},
      {"SELECT Year(#1/1/29#), Year(#1/1/30#), Year(#12/31/99#), Year(#1/1/00#)", {"2029|1930|1999|2000"}},
      {"SELECT Ident FROM Events WHERE Date BETWEEN #3/14/2001# AND #3/16/2001#", {"U1"}},
      // A date text compared with a date column reads as a date.
      {"SELECT Event FROM Events WHERE Date = '3/15/2001'", {"EF"}},
      {"SELECT Event FROM Events WHERE Ident = 'U1' AND Date >= DateAdd(\"s\", -1, \"2001-03-20\")", {"B"}},
      // "&" treats Null as empty text and writes dates as dates.
      {"SELECT Ident & ': ' & Date & ' ' & Null FROM Events WHERE Event = 'ES'", {"U2: 4/10/2001 12:00:00 PM "}},
      {"SELECT Null & Null, 'a' + 'b', 7 / 2, 7 \\ 2, 7 Mod 3, 2 ^ 3", {"NULL|ab|3.5|3|1|8.0"}},
      {"SELECT TOP 2 Ident, WorkingAge FROM Events ORDER BY WorkingAge DESC", {"U1|110.0", "U1|100.0"}},
      {"SELECT DISTINCT Ident FROM Events ORDER BY Ident", {"U1", "u2"}},
      {"SELECT DISTINCTROW Events.Ident FROM Events INNER JOIN Inspections ON Events.Ident = Inspections.Ident "
       "WHERE Events.Event = 'B'",
       {"U1", "U1", "u2"}},
      {"SELECT Ident FROM Events WHERE Event = 'EF' UNION SELECT Ident FROM Inspections ORDER BY Ident", {"U1", "U2"}},
      {"SELECT Ident FROM Inspections UNION ALL SELECT Ident FROM Inspections WHERE Cu > 2", {"U1", "U1", "U2", "U1"}},
      // Correlated subqueries.
      {"SELECT Ident, Event FROM Events AS E WHERE WorkingAge = (SELECT Max(WorkingAge) FROM Events WHERE Ident = E.Ident)",
       {"U1|B", "U2|ES"}},
      {"SELECT Event FROM Events WHERE EXISTS (SELECT * FROM Inspections WHERE Inspections.Ident = Events.Ident "
       "AND Inspections.Date BETWEEN Events.Date AND Events.Date + 5)",
       {"EF", "b"}},
      // Access-style parentheses around joins and conditions.
      {"SELECT Events.Event, EventsDescription.Precedence, Inspections.Fe FROM ((Events INNER JOIN EventsDescription "
       "ON (Events.Event = EventsDescription.EventName)) INNER JOIN Inspections ON ((Events.Ident = Inspections.Ident))) "
       "WHERE ((((Inspections.Cu) = 3)) AND (((Events.Event) = 'EF')))",
       {"EF|3|6.5"}},
      {"SELECT Ident, Count(*), Sum(WorkingAge), Min(Event), Max(Date) FROM Events GROUP BY Ident HAVING Count(*) > 2",
       {"U1|3|210.0|B|36970"}},
  };
  // Run throws for a translation or SQLite error; catching it records the case and goes on with
  // the next one.
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(t.Run(c.jet), c.rows) << c.jet;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.jet << ": " << e.text();
    }
  }
}

// The make-table statements of the histories and model input tables: each
// column keeps its source's type, 0 gives Long, 0.0 Double, a text Text.
TEST(JetTranslate, MakeTableInfersDaoTypes) {
  JetTestDatabase t;
  // In the LEFT JOIN, Event 'b' still finds 'B' because Event is declared COLLATE NOCASE.
  // Precedence is 1, 3, 1, 1 and 2, which sums to the 8 checked below over 5 rows.
  t.Run("SELECT Ident,Date,WorkingAge, 0 As HN, Precedence, Events.Event INTO Histories FROM Events LEFT JOIN "
        "EventsDescription ON Events.Event = EventsDescription.EventName");
  // The literal 0 gives LONG. The qualified Events.Event is stored under its bare name, and the
  // other columns keep their source declarations.
  EXPECT_EQ(t.Columns("Histories"),
            "Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE, HN LONG, Precedence LONG, Event TEXT(10)");
  EXPECT_EQ(t.RunSqlite("SELECT count(*), sum(Precedence) FROM Histories"), Rows{"5|8"});

  // The unnamed Year(Date) column gets the alias Expr1000. The IIf takes Cu's SHORT, and text
  // results such as '*' and Fe & '' get TEXT(255).
  t.Run("SELECT Ident,Date,WorkingAge,0.0 AS HN, 0 AS Precedence, 0 AS Error, '*' As Event, Fe, Fe*2 AS X, "
        "Fe & '' AS T, #1/1/2001# AS D, Date + 1 AS Next, -(Fe>5) AS Flag, IIf(Cu > 2, Cu, Null) AS C, Year(Date) "
        "INTO C_Inspections FROM Inspections");
  EXPECT_EQ(t.Columns("C_Inspections"),
            "Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE, HN DOUBLE, Precedence LONG, Error LONG, "
            "Event TEXT(255), Fe DOUBLE, X DOUBLE, T TEXT(255), D DATETIME, Next DATETIME, Flag LONG, C SHORT, "
            "Expr1000 SHORT");
  // By Date: Fe 4.5 gives X 9.0 and Flag -(4.5>5) = 0. Fe 6.5 gives 13.0 and Flag 1. The U2 row
  // has a Null Fe, so X and Flag are Null.
  EXPECT_EQ(t.RunSqlite("SELECT Event, X, Flag FROM C_Inspections ORDER BY Date"), (Rows{"*|9.0|0", "*|13.0|1", "*|NULL|NULL"}));
  // Text columns of a new table ignore case like every other.
  EXPECT_EQ(t.RunSqlite("SELECT count(*) FROM C_Inspections WHERE Ident = 'u1'"), Rows{"2"});

  // Error returns the Exception text. A make-table into an existing name is refused.
  EXPECT_EQ(t.Error("SELECT * INTO Histories FROM Events"), "Table 'Histories' already exists.");
  // Columns of the same name from two tables are named after their tables.
  t.Run("SELECT Events.Ident, Inspections.Ident INTO Pairs FROM Events INNER JOIN Inspections ON Events.Date = Inspections.Date");
  EXPECT_EQ(t.Columns("Pairs"), "Events.Ident TEXT(50), Inspections.Ident TEXT(50)");
}

TEST(JetTranslate, InsertMatchesColumnsByName) {
  JetTestDatabase t;
  // The table is made directly in SQLite with the same declarations a make-table would give, so
  // the insert has named targets to match.
  t.Exec("CREATE TABLE Histories (Ident TEXT(50) COLLATE NOCASE, Date DATETIME, WorkingAge DOUBLE, HN LONG, "
         "Precedence LONG, Event TEXT(10) COLLATE NOCASE)");
  // Without a column list the query's columns go to the columns of the
  // same names; HN, which the query does not give, stays Null.
  t.Run("INSERT INTO Histories SELECT Ident,Date,WorkingAge, 0 As Precedence, 'IN' As Event FROM Inspections");
  // The rows are ordered by the inspection dates 36960, 36968 and 36985. Event and Precedence come
  // from the query's aliases.
  EXPECT_EQ(t.RunSqlite("SELECT Ident, WorkingAge, HN, Precedence, Event FROM Histories ORDER BY Date"),
            (Rows{"U1|50.0|NULL|0|IN", "U1|105.0|NULL|0|IN", "U2|20.0|NULL|0|IN"}));
  t.Exec("DELETE FROM Histories");
  // Matching is by name, so the query's first column, Event, still lands in Event: the result is
  // U1|EF, not swapped.
  t.Run("INSERT INTO Histories SELECT Event, Ident FROM Events WHERE Event = 'EF'");
  EXPECT_EQ(t.RunSqlite("SELECT Ident, Event FROM Histories"), Rows{"U1|EF"});
  // With a column list, by position as written.
  t.Exec("DELETE FROM Histories");
  // With a column list the values go by position, so Ident's value lands in Event and the pair
  // comes out swapped.
  t.Run("INSERT INTO Histories (Event, Ident) SELECT Ident, Event FROM Events WHERE Event = 'EF'");
  EXPECT_EQ(t.RunSqlite("SELECT Ident, Event FROM Histories"), Rows{"EF|U1"});
  // Fe names no column of Histories, so a name-matched insert cannot place it.
  EXPECT_EQ(t.Error("INSERT INTO Histories SELECT Ident, Fe FROM Inspections"),
            "The INSERT INTO statement contains the following unknown field name: 'Fe'. Make sure you have typed the "
            "name correctly, and try the operation again.");
  // VALUES: a date text for a date column is a date.
  t.Run("INSERT INTO Histories VALUES ('U9', '3/15/2001 6:00 AM', 1, 1, 1, \"B\")");
  // 6:00 AM is a quarter day, so 36965 + 0.25 = 36965.25.
  EXPECT_EQ(t.RunSqlite("SELECT Date FROM Histories WHERE Ident = 'U9'"), Rows{"36965.25"});
}

TEST(JetTranslate, UpdateAndDeleteOverJoins) {
  JetTestDatabase t;
  // Ident = 'U2' also matches 'u2'. Its event 'b' joins 'B' with Precedence 1 and ES joins
  // Precedence 2, giving the 1.0 and 2.0 below.
  t.Run("UPDATE Events INNER JOIN EventsDescription ON Events.Event = EventsDescription.EventName "
        "SET Events.WorkingAge = EventsDescription.Precedence WHERE Events.Ident = 'U2'");
  EXPECT_EQ(t.RunSqlite("SELECT Event, WorkingAge FROM Events WHERE Ident = 'U2' ORDER BY Date"), (Rows{"b|1.0", "ES|2.0"}));
  // Only the U2 inspection has Cu = 1. Both U2 and u2 events match it, so 2 of the 5 rows go and 3
  // remain.
  t.Run("DELETE Events.* FROM Events INNER JOIN Inspections ON Events.Ident = Inspections.Ident WHERE Inspections.Cu = 1");
  EXPECT_EQ(t.RunSqlite("SELECT count(*) FROM Events"), Rows{"3"});
  // Only the presence of an error is checked, not its text.
  EXPECT_NE(t.Error("UPDATE Events LEFT JOIN Inspections ON Events.Ident = Inspections.Ident SET Events.WorkingAge = 0"),
            "");
}

// A stored query keeps the types of its computed columns, so that the
// covariate lists (numeric columns only) and make-tables from it see them.
TEST(JetTranslate, StoredQueryKeepsColumnTypes) {
  JetTestDatabase t;
  // TranslateQueryText gives the SQLite body for a stored query. Storing it as a view is what lets
  // DescribeSelect report the computed columns' types afterwards.
  const std::string body = TranslateQueryText(
      t.db(), "SELECT *,(Fe*2) AS [X],(-(Fe)+1) AS [Y],((-(Fe>5)) AND (-(Cu<3))) AS [Z] FROM Inspections "
              "ORDER BY Ident,Date,WorkingAge");
  t.Exec("CREATE VIEW [__Q_Inspections__] AS " + body);
  std::string described;
  for (const ResultColumn& c : DescribeSelect(t.db(), "SELECT * FROM __Q_Inspections__"))
    described += c.name + " " + DeclaredTypeName(c.type.type, c.type.size) + ", ";
  // Z combines two negated comparisons with AND and comes out LONG, like a single -(comparison).
  EXPECT_EQ(described, "Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE, Fe DOUBLE, Cu SHORT, X DOUBLE, Y DOUBLE, Z LONG, ");
  t.Run("SELECT Ident, X, Y, Z INTO C_Inspections FROM __Q_Inspections__");
  EXPECT_EQ(t.Columns("C_Inspections"), "Ident TEXT(50), X DOUBLE, Y DOUBLE, Z LONG");
  // The first row has Fe 4.5 and Cu 2, so Y is -4.5 + 1 = -3.5. Z is 0 AND 1 in one row and 1 AND
  // 0 in the other, so 0 both times. The Null Fe makes every value of the last row Null.
  EXPECT_EQ(t.RunSqlite("SELECT X, Y, Z FROM C_Inspections"), (Rows{"9.0|-3.5|0", "13.0|-5.5|0", "NULL|NULL|NULL"}));
  // SELECT * through the view carries each column with the type the view kept.
  t.Run("SELECT * INTO Copy FROM __Q_Inspections__");
  EXPECT_EQ(t.Columns("Copy"), "Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE, Fe DOUBLE, Cu SHORT, X DOUBLE, "
                               "Y DOUBLE, Z LONG");
}

// Unknown names are parameters: all of them are counted, in the order of
// the statement, each once.
TEST(JetTranslate, UnknownNamesAreParameters) {
  JetTestDatabase t;
  // Translation succeeds even though names are unknown; they are found afterwards in the SQLite
  // text.
  const std::string sql = t.Sql("SELECT Fe, Foo, t.Bar FROM Inspections AS t WHERE [Baz qux] > Foo ORDER BY Fe");
  // Foo appears twice but is listed once, at its first place. The alias-qualified t.Bar and the
  // bracketed name keep their written form.
  EXPECT_EQ(UnresolvedNames(t.db(), sql), (std::vector<std::string>{"Foo", "t.Bar", "Baz qux"}));
  EXPECT_EQ(CountUnresolvedNames(t.db(), sql), 3);
  EXPECT_EQ(CountUnresolvedNames(t.db(), t.Sql("SELECT Fe FROM Inspections")), 0);
  // Running the statement turns the three unknown names into a parameter-count error.
  EXPECT_EQ(t.Error("SELECT Fe, Foo, t.Bar FROM Inspections AS t WHERE [Baz qux] > Foo"), "Too few parameters. Expected 3.");
  // A name missing inside a stored query counts once.
  t.Exec("CREATE TABLE Old (A LONG, B LONG); CREATE VIEW V AS SELECT A, B FROM Old; DROP TABLE Old; "
         "CREATE TABLE Old (A LONG)");
  // Only B, the column the view can no longer find, is listed here.
  EXPECT_EQ(UnresolvedNames(t.db(), "SELECT A, Nope FROM V"), std::vector<std::string>{"B"});
  // A make-table or matched insert meets them while it reads the query.
  EXPECT_EQ(t.Error("SELECT Fe, Foo INTO T2 FROM Inspections"), "Too few parameters. Expected 1.");
}

// Long chains of one operator, as the data layer composes them (a term
// per covariate), are written flat and run; the expected values are sums
// and counts worked out by hand.
TEST(JetTranslate, LongOperatorChainsRun) {
  JetTestDatabase t;
  // Each chain has n terms, and each length is checked three ways: as arithmetic, as a condition
  // and as text.
  for (const int n : {100, 400}) {
    std::string sum = "1", ors = "Cu = 3", concat = "'a'";
    for (int i = 2; i <= n; ++i) {
      sum += (i % 3 ? " + " : " - ") + std::to_string(i);
      // Cu = 3 picks the second U1 inspection and Fe IS NULL picks the U2 one, so the filter gives
      // U1 and U2 whatever the chain length.
      ors += " OR Fe IS NULL";
      // At i == n / 2 a Null is joined in. Since "&" treats Null as empty text, n - 1 letters
      // remain.
      concat += i == n / 2 ? " & Null" : " & 'a'";
    }
    // Every third term is subtracted: sum(i) - 2 * sum(multiples of 3).
    const long k = n / 3;
    // For n = 100: 5050 - 2 * 3 * 33 * 34 / 2 = 5050 - 3366 = 1684. For n = 400: 80200 - 53466 =
    // 26734.
    EXPECT_EQ(t.Value(sum), std::to_string(n * (n + 1L) / 2 - 2 * 3 * k * (k + 1) / 2)) << n;
    EXPECT_EQ(t.Run("SELECT Ident FROM Inspections WHERE " + ors + " ORDER BY Ident"), (Rows{"U1", "U2"})) << n;
    EXPECT_EQ(t.Value(concat), std::string(n - 1, 'a')) << n;
  }
  // AND binds tighter than OR, so the last two comparisons form one group inside the flat OR list.
  EXPECT_EQ(t.Sql("SELECT * FROM Events WHERE Ident = 'a' OR Ident = 'b' OR Ident = 'c' AND Event = 'B'"),
            "SELECT * FROM Events WHERE ((Ident = 'a') OR (Ident = 'b') OR ((Ident = 'c') AND (Event = 'B')))");
  // Plus and minus chain left to right at one level; the product is its own group.
  EXPECT_EQ(t.Sql("SELECT 1 - 2 + 3 - (4 + 5) * 6 * 7"), "SELECT (1 - 2 + 3 - ((4 + 5) * 6 * 7)) AS Expr1000");
  // 1 - 2 + 3 = 2, and (4 + 5) * 6 * 7 = 378, so the result is 2 - 378 = -376.
  EXPECT_EQ(t.Value("1 - 2 + 3 - (4 + 5) * 6 * 7"), "-376");
}

TEST(JetTranslate, RefusesWhatCannotBeTranslated) {
  JetTestDatabase t;
  // Each statement must make Sql throw. Both the error number from JetErrors.h and the exact text
  // are pinned, including any quoted fragment of the statement.
  const struct {
    const char* jet;
    int number;
    const char* text;
  } cases[] = {
      {"TRANSFORM Count(Ident) SELECT Event FROM Events GROUP BY Event PIVOT Ident", kErrNotSupported,
       "A crosstab query (TRANSFORM ... PIVOT) cannot be translated for this database."},
      {"SELECT * FROM Events IN 'c:\\data\\other.mdb'", kErrNotSupported,
       "A table of another database file (IN 'c:\\data\\other.mdb') cannot be translated for this database."},
      {"SELECT * INTO Copy IN 'other.mdb' FROM Events", kErrNotSupported,
       "A table of another database file (IN 'other.mdb') cannot be translated for this database."},
      {"SELECT * FROM [;DATABASE=c:\\x.mdb].Events", kErrNotSupported,
       "A table of another database file ([;DATABASE=c:\\x.mdb]) cannot be translated for this database."},
      {"PARAMETERS d DateTime; SELECT * FROM Events", kErrNotSupported,
       "A PARAMETERS declaration cannot be translated for this database."},
      {"ALTER TABLE Events ALTER COLUMN Ident TEXT(20)", kErrNotSupported,
       "ALTER TABLE ... ALTER COLUMN cannot be translated for this database."},
      {"SELECT Foo(Ident) FROM Events", kErrUndefinedFunction, "Undefined function 'Foo' in expression."},
      {"SELECT Left(Ident) FROM Events", kErrSyntax,
       "Wrong number of arguments used with function in query expression 'Left'."},
      {"SELECT Ident Event FROM Events", kErrSyntax,
       "Syntax error (missing operator) in query expression 'Ident Event'."},
      {"SELECT * FROM Events WHERE Ident = 'U1", kErrSyntax,
       "Syntax error in string in query expression ''U1'."},
      {"SELECT * FROM Events WHERE Date = #2/30/2001#", kErrSyntax,
       "Syntax error in date in query expression '#2/30/2001#'."},
      {"SELECT * FROM Events WHERE (Ident = 'U1'", kErrSyntax,
       "Syntax error (missing operator) in query expression '(Ident = 'U1''."},
      {"SELECT * FROM Events Ev Ok", kErrCharactersAfterEnd, "Characters found after end of SQL statement."},
      {"SELECT * FROM Events INNER JOIN Inspections", kErrSyntaxInFrom, "Syntax error in FROM clause."},
      {"INSERT Events VALUES (1)", kErrSyntaxInInsert, "Syntax error in INSERT INTO statement."},
      {"UPDATE Events WorkingAge = 1", kErrSyntaxInUpdate, "Syntax error in UPDATE statement."},
      {"CREATE TABLE T (a WIDGET)", kErrSyntaxInFieldDefinition, "Syntax error in field definition."},
      {"DELETE FORM Events", kErrSyntax, "Syntax error (missing operator) in query expression 'DELETE FORM'."},
      {"GRANT ALL ON Events", kErrInvalidStatement,
       "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
      {"SELECT * FROM Events ORDER Ident", kErrSyntaxInOrderBy, "Syntax error in ORDER BY clause."},
  };
  for (const auto& c : cases) {
    try {
      t.Sql(c.jet);
      // Reaching this line means Sql returned text for a statement that must be refused.
      ADD_FAILURE() << c.jet << " translated";
    } catch (const Exception& e) {
      EXPECT_EQ(e.number(), c.number) << c.jet;
      EXPECT_STREQ(e.text(), c.text) << c.jet;
    }
  }
}

TEST(JetTranslate, DdlGivesDaoDeclaredTypes) {
  JetTestDatabase t;
  // DDL type words map to declared names: CHAR(20) gives TEXT(20), VARCHAR gives TEXT(255), INT
  // gives LONG and COUNTER gives INTEGER. The bracketed table name keeps its space.
  t.Run("CREATE TABLE [Unit List] (Name CHAR(20) NOT NULL, Code VARCHAR, N INT, S SMALLINT, B BYTE, Y YESNO, "
        "R REAL, F FLOAT, M MONEY, D DATE, Note MEMO, Pic OLEOBJECT, Id COUNTER, CONSTRAINT pk PRIMARY KEY (Id))");
  EXPECT_EQ(t.Columns("Unit List"),
            "Name TEXT(20), Code TEXT(255), N LONG, S SHORT, B BYTE, Y BIT, R SINGLE, F DOUBLE, M CURRENCY, D DATETIME, "
            "Note MEMO TEXT, Pic LONGBINARY BLOB, Id INTEGER");
  t.Run("ALTER TABLE [Unit List] ADD COLUMN Extra TEXT(50)");
  t.Run("ALTER TABLE [Unit List] ADD Weight DOUBLE");
  t.Run("INSERT INTO [Unit List] (Name, Extra) VALUES ('Pump', 'x')");
  // These two inserts give Id no value, yet the query below reads Id 2 for the second row.
  t.Run("INSERT INTO [Unit List] (Name, Extra) VALUES ('Fan', 'y')");
  // The counter numbers the rows; text columns ignore case.
  EXPECT_EQ(t.Run("SELECT Id, Weight FROM [Unit List] WHERE Extra = 'Y'"), Rows{"2|NULL"});
  t.Run("ALTER TABLE [Unit List] DROP COLUMN Extra");
  // Once the column is dropped, its name appears nowhere in the column list.
  EXPECT_EQ(t.Columns("Unit List").find("Extra"), std::string::npos);
  t.Run("DROP TABLE [Unit List]");
  EXPECT_EQ(t.Columns("Unit List"), "");
}

TEST(JetTranslate, ConditionsAndFindCriteria) {
  JetTestDatabase t;
  const struct {
    // Each condition is translated alone, as a WHERE or find criterion would be, with no SELECT
    // around it.
    const char* condition;
    const char* sqlite;
  } cases[] = {
      {"Ident = \"U1\" AND Date=#03/15/2001# AND WorkingAge<=100",
       "((Ident = 'U1') AND (jet_date(Date, 'Events', 'Date') = 36965.0) AND (WorkingAge <= 100))"},
      {"Date >= '2001-03-15'", "(jet_date(Date, 'Events', 'Date') >= 36965.0)"},
      // The command language writes each operand and comparison in parentheses.
      {"((Event)=(\"B\"))AND((WorkingAge)>(100))", "((Event = 'B') AND (WorkingAge > 100))"},
      {"(WorkingAge)!=(0) OR NOT ((Ident)=(\"U1\"))", "((WorkingAge <> 0) OR (NOT (Ident = 'U1')))"},
  };
  // Passing "Events" lets the condition see that Date is a date column, so a date text such as
  // '2001-03-15' reads as 36965.0 and Date is wrapped in jet_date.
  for (const auto& c : cases) EXPECT_EQ(TranslateCondition(t.db(), c.condition, "Events"), c.sqlite) << c.condition;
  try {
    // Two comparisons with no operator between them are reported with the criteria-specific error
    // number.
    TranslateCondition(t.db(), "Ident = 'U1' Event = 'B'");
    ADD_FAILURE() << "a broken criterion translated";
  } catch (const Exception& e) {
    EXPECT_EQ(e.number(), kErrSyntaxInCriteria);
  }
}

}  // namespace
}  // namespace dao::jet::test
