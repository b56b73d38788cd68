// The translation seen through dao::Database: the statements of the system
// run with Execute, queries, recordsets and find criteria.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "DbTestSupport.h"
#include "platform/db/Dao.h"
#include "platform/db/JetErrors.h"
#include "platform/db/tests/JetTestDatabase.h"

namespace dao::jet::test {
namespace {

using dao::testing::ErrorOf;
using dao::testing::NewDatabase;

std::unique_ptr<Database> Fixture() { return NewDatabase(kFixture); }

int FieldType(Database& db, const std::string& table, const std::string& field) {
  TableDef td(db);
  td.Open(table);
  return td.GetFieldInfo(field).type;
}

TEST(JetDatabase, MakeTableAndMatchedInsertRunThroughExecute) {
  auto db = Fixture();
  db->Execute("SELECT Ident,Date,WorkingAge, 0 As HN, Precedence, Events.Event INTO Histories FROM Events LEFT JOIN "
              "EventsDescription ON Events.Event = EventsDescription.EventName");
  db->Execute("INSERT INTO Histories SELECT Ident,Date,WorkingAge, 0 As Precedence, 'IN' As Event FROM Inspections");
  EXPECT_EQ(db->GetRecordsAffected(), 3);
  EXPECT_EQ(FieldType(*db, "Histories", "HN"), dbLong);
  EXPECT_EQ(FieldType(*db, "Histories", "Date"), dbDate);
  EXPECT_EQ(FieldType(*db, "Histories", "Event"), dbText);
  auto rs = db->OpenRecordset("SELECT * FROM Histories WHERE Event = \"in\" AND HN Is Null", dbOpenSnapshot);
  rs->MoveLast();
  EXPECT_EQ(rs->GetRecordCount(), 3);
}

TEST(JetDatabase, StoredQueryColumnsKeepTheirTypes) {
  auto db = Fixture();
  QueryDef q(*db);
  q.Create("Q", "SELECT *, Fe*2 AS X, -(Fe>5) AS Flag FROM Inspections ORDER BY Fe");
  q.Append();
  db->Execute("SELECT * INTO T FROM Q");
  EXPECT_EQ(FieldType(*db, "T", "X"), dbDouble);
  EXPECT_EQ(FieldType(*db, "T", "Flag"), dbLong);
  EXPECT_EQ(FieldType(*db, "T", "Cu"), dbInteger);
}

// The covariate lists keep the numeric columns of a query: a computed
// column is numeric even when its first value is Null.
TEST(JetDatabase, ComputedColumnsOfQueriesHaveJetTypes) {
  auto db = Fixture();
  QueryDef q(*db);
  q.Create("Q", "SELECT *, Fe*2 AS X FROM Inspections ORDER BY Fe");
  q.Append();
  QueryDef stored(*db);
  stored.Open("Q");
  EXPECT_EQ(stored.GetFieldInfo("X").type, dbDouble);
  auto rs = db->OpenRecordset("SELECT Year(Date) AS Y, Fe & '' AS T, Cu FROM Inspections ORDER BY Fe", dbOpenSnapshot);
  EXPECT_EQ(rs->GetFieldInfo("Y").type, dbInteger);
  EXPECT_EQ(rs->GetFieldInfo("T").type, dbText);
  EXPECT_EQ(rs->GetFieldInfo("Cu").type, dbInteger);
  // The same types without running the statement.
  QueryDef unrun(*db);
  unrun.Create("", "SELECT Year(Date) AS Y, Fe & '' AS T, Cu FROM Nowhere");
  EXPECT_EQ(ErrorOf([&] { unrun.DescribeFields(); }), kErrTableNotFound);
  unrun.SetSQL("SELECT Year(Date) AS Y, Fe & '' AS T, Cu FROM Inspections ORDER BY Fe");
  const std::vector<FieldInfo> fields = unrun.DescribeFields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, "Y");
  EXPECT_EQ(fields[0].type, dbInteger);
  EXPECT_EQ(fields[1].type, dbText);
  EXPECT_EQ(fields[2].type, dbInteger);
  EXPECT_EQ(fields[2].ordinalPosition, 2);
}

// A computed column's value has the type its field reports, read from
// the stream, from the rows of a snapshot and by key from a query's table.
TEST(JetDatabase, ComputedValuesHaveTheTypesOfTheirFields) {
  auto db = Fixture();
  QueryDef q(*db);
  q.Create("Next", "SELECT Ident, Date + 1 AS NextDay FROM Inspections");
  q.Append();
  const struct {
    const char* source;
    const char* field;
    int fieldType;
    Variant::Type valueType;
    const char* text;
  } cases[] = {
      {"SELECT DateAdd('d', 1, #1/31/2001#) AS D", "D", dbDate, Variant::vtDate, "2/1/2001"},
      {"SELECT #1/2/2001# AS D", "D", dbDate, Variant::vtDate, "1/2/2001"},
      {"SELECT Year(#1/2/2001#) AS Y", "Y", dbInteger, Variant::vtInteger, "2001"},
      {"SELECT Fe * 2 AS X FROM Inspections WHERE Ident = 'U1' ORDER BY Fe", "X", dbDouble, Variant::vtDouble, "9"},
      {"SELECT Cu \\ 2 AS H FROM Inspections WHERE Ident = 'U1' ORDER BY Fe", "H", dbLong, Variant::vtLong, "1"},
      {"Next", "NextDay", dbDate, Variant::vtDate, "3/11/2001"},
  };
  for (const auto& c : cases) {
    for (const int type : {dbOpenSnapshot, dbOpenDynaset}) {
      auto rs = db->OpenRecordset(c.source, type);
      EXPECT_EQ(rs->GetFieldInfo(c.field).type, c.fieldType) << c.source;
      for (const bool again : {false, true}) {
        // Going back reads the row again: from the copy or by its key.
        if (again) {
          rs->MoveLast();
          rs->MoveFirst();
        }
        const Variant v = rs->GetFieldValue(c.field);
        EXPECT_EQ(v.GetType(), c.valueType) << c.source << " " << type << " " << again;
        EXPECT_EQ(v.AsString(), c.text) << c.source << " " << type << " " << again;
      }
    }
  }
}

// Execute writes a value into a column only when a recordset would: both
// refuse what the column cannot hold with the same error, and a refused
// statement leaves the table as it was.
TEST(JetDatabase, StatementsAndRecordsetsRefuseTheSameValues) {
  auto db = NewDatabase("CREATE TABLE T (Name TEXT(20) COLLATE NOCASE, Date DATETIME, WorkingAge DOUBLE, N LONG, "
                        "B BYTE); INSERT INTO T VALUES ('P1', 36951, 1.5, 1, 1)");
  const auto contents = [&] {
    auto rs = db->OpenRecordset("T", dbOpenSnapshot);
    std::string row;
    for (int i = 0; i < rs->GetFieldCount(); ++i) row += rs->GetFieldValue(i).AsString() + "|";
    return row;
  };
  const std::string before = contents();
  const std::string thirty(30, 'x');
  const struct {
    const char* field;
    std::string literal;  // as the statement writes it
    Variant value;        // as a recordset is given it
    int error;
  } cases[] = {
      {"Date", "'not a date'", Variant("not a date"), kErrConversion},
      {"WorkingAge", "'x12'", Variant("x12"), kErrConversion},
      {"N", "'12 monkeys'", Variant("12 monkeys"), kErrConversion},
      {"Name", "'" + thirty + "'", Variant(thirty), kErrFieldTooSmall},
      {"N", "3000000000", Variant(3000000000.0), kErrNumericOverflow},
      {"B", "-1", Variant(-1), kErrNumericOverflow},
  };
  for (const auto& c : cases) {
    const std::string field = std::string("[") + c.field + "]";
    EXPECT_EQ(ErrorOf([&] { db->Execute("UPDATE T SET " + field + " = " + c.literal); }), c.error) << c.field;
    EXPECT_EQ(ErrorOf([&] { db->Execute("INSERT INTO T (" + field + ") VALUES (" + c.literal + ")"); }), c.error)
        << c.field;
    // Matched by name, and by a column list.
    EXPECT_EQ(ErrorOf([&] { db->Execute("INSERT INTO T SELECT " + c.literal + " AS " + field + " FROM T"); }), c.error)
        << c.field;
    EXPECT_EQ(ErrorOf([&] { db->Execute("INSERT INTO T (" + field + ") SELECT " + c.literal + " FROM T"); }), c.error)
        << c.field;
    auto rs = db->OpenRecordset("T");
    rs->Edit();
    EXPECT_EQ(ErrorOf([&] { rs->SetFieldValue(c.field, c.value); }), c.error) << c.field;
    rs->CancelUpdate();
    rs->Close();
    EXPECT_EQ(contents(), before) << c.field;
  }

  // What converts is stored converted: numbers from text, dates from
  // date text, whole numbers rounded half to even.
  db->Execute("UPDATE T SET WorkingAge = '12', [Date] = '3/15/2001', N = 2.5, Name = 7");
  auto rs = db->OpenRecordset("SELECT WorkingAge * 2 AS W, [Date] - 36965 AS D, N, Name FROM T", dbOpenSnapshot);
  EXPECT_EQ(rs->GetFieldValue("W").AsDouble(), 24.0);
  EXPECT_EQ(rs->GetFieldValue("D").AsDouble(), 0.0);
  EXPECT_EQ(rs->GetFieldValue("N").GetType(), Variant::vtLong);
  EXPECT_EQ(rs->GetFieldValue("N").AsLong(), 2);
  EXPECT_EQ(rs->GetFieldValue("Name").AsString(), "7");
}

// The rows affected are the statement's own: a make-table counts the rows
// it wrote, a definition none.
TEST(JetDatabase, RecordsAffectedAreTheStatementsOwn) {
  auto db = Fixture();
  const struct {
    const char* jet;
    long rows;
  } cases[] = {
      {"UPDATE Events SET WorkingAge = WorkingAge + 1", 5},
      {"SELECT * INTO Copy FROM Events WHERE Ident = 'U1' OR Event = 'b'", 4},
      {"CREATE INDEX ByIdent ON Copy (Ident)", 0},
      {"DELETE * FROM Copy WHERE Event = 'B'", 3},
      {"ALTER TABLE Copy ADD COLUMN Note TEXT(10)", 0},
      {"CREATE TABLE Empty (x LONG)", 0},
      {"INSERT INTO Empty SELECT 1 AS x FROM Events", 5},
      {"DROP TABLE Copy", 0},
  };
  for (const auto& c : cases) {
    db->Execute(c.jet);
    EXPECT_EQ(db->GetRecordsAffected(), c.rows) << c.jet;
  }
}

TEST(JetDatabase, UnknownNamesAreParameters) {
  auto db = Fixture();
  QueryDef q(*db);
  q.Create("", "SELECT Fe, Foo FROM Inspections WHERE Bar > 1 AND Foo < 2");
  EXPECT_EQ(q.GetParameterCount(), 2);
  EXPECT_EQ(q.GetParameterNames(), (std::vector<std::string>{"Foo", "Bar"}));
  try {
    db->Execute("DELETE * FROM Inspections WHERE Foo = 1 OR [Bar baz] = 2");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.number(), kErrTooFewParameters);
    EXPECT_STREQ(e.text(), "Too few parameters. Expected 2.");
  }
}

TEST(JetDatabase, FindsRowsWithJetCriteria) {
  auto db = Fixture();
  auto rs = db->OpenRecordset("SELECT * FROM Events ORDER BY Date");
  ASSERT_TRUE(rs->FindFirst("Ident = \"U2\" AND Date >= #4/1/2001#"));
  EXPECT_EQ(rs->GetFieldValue("Event").AsString(), "b");
  ASSERT_TRUE(rs->FindNext("Event LIKE 'E?' AND WorkingAge = 50"));
  EXPECT_EQ(rs->GetFieldValue("Ident").AsString(), "U2");
  EXPECT_FALSE(rs->FindNext("Event LIKE 'E%'"));
}

void Raw(Database& db, const std::string& sql) {
  ASSERT_EQ(sqlite3_exec(db.GetHandle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// A date column that another program filled with ISO 8601 texts (as the
// sqlite3 tool's import writes them) reads, compares, sorts and counts as
// those dates; a text that is no date is refused, naming table and column.
TEST(JetDatabase, IsoDateTextsInDateColumnsAreThoseDates) {
  auto db = Fixture();
  // The fixture's dates: 36951 is 3/1/2001, so 36965 is 3/15/2001, 36970
  // 3/20/2001 and 36991.5 4/10/2001 at noon.
  Raw(*db, "UPDATE Events SET Date = '2001-03-15' WHERE Date = 36965");
  Raw(*db, "UPDATE Events SET Date = '2001-03-20 00:00' WHERE Date = 36970");
  Raw(*db, "UPDATE Events SET Date = '2001-04-10T11:59:59.5' WHERE Date = 36991.5");
  auto rs = db->OpenRecordset("SELECT Ident, Date, Date + 1 AS Next FROM Events ORDER BY Date DESC", dbOpenDynaset);
  EXPECT_NE(rs->GetFieldInfo("Date").attributes & dbUpdatableField, 0);
  std::vector<double> dates, next;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const Variant date = rs->GetFieldValue("Date");
    EXPECT_EQ(date.GetType(), Variant::vtDate);
    dates.push_back(date.GetNumber());
    next.push_back(rs->GetFieldValue("Next").AsDouble());
  }
  EXPECT_EQ(dates, (std::vector<double>{36991.5, 36982, 36970, 36965, 36951}));
  EXPECT_EQ(next, (std::vector<double>{36992.5, 36983, 36971, 36966, 36952}));
  auto later = db->OpenRecordset("SELECT Count(*) AS n FROM Events WHERE Date > #3/15/2001#", dbOpenSnapshot);
  EXPECT_EQ(later->GetFieldValue("n").AsLong(), 3);
  // A make-table stores them as dates.
  db->Execute("SELECT Ident, Date INTO Copy FROM Events WHERE Event = 'EF'");
  auto copy = db->OpenRecordset("SELECT Date FROM Copy", dbOpenSnapshot);
  EXPECT_EQ(copy->GetFieldValue("Date").GetNumber(), 36965);

  Raw(*db, "UPDATE Events SET Date = '15.3.2001' WHERE Date = 36982");
  try {
    db->Execute("SELECT Ident, Date INTO Late FROM Events WHERE Date > #3/1/2001#");
    ADD_FAILURE() << "a text that is no date was read as one";
  } catch (const Exception& e) {
    EXPECT_EQ(e.number(), kErrConversion);
    const std::string text = e.text();
    EXPECT_EQ(text.rfind("Data type conversion error.", 0), 0u) << text;
    EXPECT_NE(text.find("'Date' of 'Events' holds '15.3.2001'"), std::string::npos) << text;
  }
  EXPECT_EQ(ErrorOf([&] { db->GetTableDefInfo("Late"); }), kErrItemNotFound);
}

TEST(JetDatabase, RefusedStatementsChangeNothing) {
  auto db = Fixture();
  EXPECT_EQ(ErrorOf([&] { db->Execute("SELECT * INTO Copy FROM Events IN 'c:\\other.mdb'"); }), kErrNotSupported);
  EXPECT_EQ(ErrorOf([&] {
              db->Execute("TRANSFORM Count(Ident) SELECT Event FROM Events GROUP BY Event PIVOT Ident");
            }),
            kErrNotSupported);
  EXPECT_EQ(ErrorOf([&] { db->Execute("SELECT * INTO Copy FROM Events WHERE Date = #2/30/2001#"); }), kErrSyntax);
  EXPECT_EQ(ErrorOf([&] { db->GetTableDefInfo("Copy"); }), kErrItemNotFound);
}

}  // namespace
}  // namespace dao::jet::test
