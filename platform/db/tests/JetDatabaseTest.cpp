// The translation seen through dao::Database: the statements of the system
// run with Execute, queries, recordsets and find criteria.

#include <memory>
#include <string>

#include <gtest/gtest.h>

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
