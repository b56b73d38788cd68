/*
 * Google Test cases for the catalog: tables and their fields, indexes, stored queries, and linked
 * tables in a second database file. Each test builds a fresh database with the support helpers,
 * changes the catalog through TableDef, QueryDef or Database, and reads the result back through a
 * new object, a recordset, or a raw SQLite connection. Errors are checked by DAO number and, where
 * the text matters, by message. The LinkedTables fixture supplies a second file holding DecModels.
 */
#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "DbTestSupport.h"
#include "platform/db/Dao.h"
#include "platform/db/Statement.h"

namespace dao {
namespace {

using testing::ErrorOf;
using testing::NewDatabase;
using testing::NewFile;
using testing::NewPath;

// Keeps the trailing slash: "/x/y.db" gives "/x/". FileOf gives "y.db".
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }
std::string FileOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(TableDef, FieldsReadBackWithTheirDaoTypeSizeAndAttributes) {
  auto db = NewDatabase();
  TableDef td(*db);
  td.Create("Models");
  td.CreateField("ID", dbLong, 0, dbAutoIncrField);
  td.CreateField("Model", dbText, 50);
  FieldInfo flag = MakeFieldInfo("Default", dbBoolean);
  flag.defaultValue = "0";
  td.CreateField(flag);
  for (const int type : {dbByte, dbInteger, dbCurrency, dbSingle, dbDouble, dbDate, dbLongBinary, dbMemo})
    td.CreateField("F" + std::to_string(type), type);
  td.Append();

  TableDef read(*db);
  // Opens the table with a lowercase name; the name reads back with the case it was created with.
  read.Open("models");
  EXPECT_EQ(read.GetName(), "Models");
  ASSERT_EQ(read.GetFieldCount(), 11);
  // Numeric and date fields are fixed and text-like fields are variable. The auto-increment ID is
  // the only field without dbUpdatableField, and each size matches TypeSize.
  const struct { const char* name; int type; long size; long attributes; } expected[] = {
      {"ID", dbLong, 4, dbFixedField | dbAutoIncrField},
      {"Model", dbText, 50, dbVariableField | dbUpdatableField},
      {"Default", dbBoolean, 1, dbFixedField | dbUpdatableField},
      {"F2", dbByte, 1, dbFixedField | dbUpdatableField},
      {"F3", dbInteger, 2, dbFixedField | dbUpdatableField},
      {"F5", dbCurrency, 8, dbFixedField | dbUpdatableField},
      {"F6", dbSingle, 4, dbFixedField | dbUpdatableField},
      {"F7", dbDouble, 8, dbFixedField | dbUpdatableField},
      {"F8", dbDate, 8, dbFixedField | dbUpdatableField},
      {"F11", dbLongBinary, 0, dbVariableField | dbUpdatableField},
      {"F12", dbMemo, 0, dbVariableField | dbUpdatableField},
  };
  for (int i = 0; i < 11; ++i) {
    const FieldInfo f = read.GetFieldInfo(i);
    EXPECT_EQ(f.name, expected[i].name);
    EXPECT_EQ(f.type, expected[i].type) << f.name;
    EXPECT_EQ(f.size, expected[i].size) << f.name;
    EXPECT_EQ(f.attributes, expected[i].attributes) << f.name;
    EXPECT_EQ(f.ordinalPosition, i);
  }
  // Field lookup ignores case, and the default value reads back as its text.
  EXPECT_EQ(read.GetFieldInfo("DEFAULT").defaultValue, "0");
  EXPECT_EQ(ErrorOf([&] { read.GetFieldInfo("Nothing"); }), kErrItemNotFound);
  // A field name that differs only in case counts as a duplicate.
  EXPECT_EQ(ErrorOf([&] { read.CreateField("model", dbText, 10); }), kErrFieldExists);

  auto rs = db->OpenRecordset("Models");
  rs->AddNew();
  rs->SetFieldValue("Model", "M");
  rs->Update();
  rs->AddNew();
  rs->SetFieldValue("Model", "N");
  rs->Update();
  rs->MoveLast();
  // The two added rows number the auto-increment field 1 and 2. The unset Default field takes its
  // stored default, 0.
  EXPECT_EQ(rs->GetFieldValue("ID").AsLong(), 2);
  EXPECT_EQ(rs->GetFieldValue("Default").AsLong(), 0);
}

TEST(TableDef, RequiredAndZeroLengthRulesHold) {
  auto db = NewDatabase();
  TableDef td(*db);
  td.Create("VarDescription");
  FieldInfo name = MakeFieldInfo("VariableName", dbText, 50);
  name.required = true;
  name.allowZeroLength = false;
  td.CreateField(name);
  td.CreateField("Comment", dbMemo);
  td.Append();
  td.Open("VarDescription");
  EXPECT_FALSE(td.GetFieldInfo("VariableName").allowZeroLength);
  EXPECT_TRUE(td.GetFieldInfo("VariableName").required);
  // A Memo field allows zero length unless told otherwise.
  EXPECT_TRUE(td.GetFieldInfo("Comment").allowZeroLength);
  try {
    db->Execute("INSERT INTO VarDescription (VariableName) VALUES ('')");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.number(), kErrZeroLength);
    EXPECT_EQ(std::string(e.text()), "Field 'VariableName' cannot be a zero-length string.");
  }
  EXPECT_EQ(ErrorOf([&] { db->Execute("INSERT INTO VarDescription (Comment) VALUES ('c')"); }), kErrRequired);
  // A single blank is not zero-length, and a zero-length Comment is allowed, so this insert
  // succeeds.
  db->Execute("INSERT INTO VarDescription (VariableName, Comment) VALUES (' ', '')");
}

TEST(TableDef, IndexNamesAreScopedPerTable) {
  auto db = NewDatabase("CREATE TABLE C_Events (Ident TEXT(50) COLLATE NOCASE, HN LONG, WorkingAge DOUBLE);"
                        "CREATE TABLE C_Inspections (Ident TEXT(50) COLLATE NOCASE, HN LONG);");
  const IndexInfo prim{"PrimIndex", {{"Ident", false}, {"HN", false}, {"WorkingAge", true}}, false, false, false};
  TableDef events(*db);
  events.Open("C_Events");
  events.CreateIndex(prim);
  TableDef inspections(*db);
  inspections.Open("C_Inspections");
  // The same index name on another table is allowed, because names are scoped per table.
  inspections.CreateIndex(IndexInfo{"PrimIndex", {{"Ident", false}}, false, false, false});
  try {
    events.CreateIndex(prim);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.number(), kErrIndexExists);
    EXPECT_EQ(std::string(e.text()), "Table 'C_Events' already has an index named 'PrimIndex'.");
  }
  ASSERT_EQ(events.GetIndexCount(), 1);
  const IndexInfo read = events.GetIndexInfo("primindex");
  EXPECT_EQ(read.name, "PrimIndex");
  ASSERT_EQ(read.fields.size(), 3u);
  EXPECT_EQ(read.fields[2].name, "WorkingAge");
  EXPECT_TRUE(read.fields[2].descending);
  EXPECT_FALSE(read.unique);
  // A field used by an index cannot be dropped until that index is deleted. The other table's
  // index of the same name stays untouched.
  EXPECT_EQ(ErrorOf([&] { events.DeleteField("HN"); }), kErrFieldInIndex);
  events.DeleteIndex("PrimIndex");
  events.DeleteField("HN");
  EXPECT_EQ(events.GetFieldCount(), 2);
  EXPECT_EQ(inspections.GetIndexInfo("PrimIndex").fields.size(), 1u);
}

TEST(Database, ListsTablesByNameWithSystemTablesFlagged) {
  auto db = NewDatabase("CREATE TABLE b (x LONG); CREATE TABLE Events (x LONG); CREATE TABLE a (x LONG);"
                        "CREATE TABLE Counted (id INTEGER PRIMARY KEY AUTOINCREMENT);");
  db->GetTableDefInfo("a");
  std::vector<std::string> user, system;
  for (const TableDefInfo& t : db->GetTableDefs())
    ((t.attributes & dbSystemObject) ? system : user).push_back(t.name);
  // Names are sorted without regard to case. The AUTOINCREMENT column makes SQLite create
  // sqlite_sequence, which is listed as a system table.
  EXPECT_EQ(user, (std::vector<std::string>{"a", "b", "Counted", "Events"}));
  EXPECT_EQ(system, std::vector<std::string>{"sqlite_sequence"});
  EXPECT_EQ(ErrorOf([&] { db->GetTableDefInfo("Nothing"); }), kErrItemNotFound);
  // The five tables occupy positions 0 to 4, so position 5 is not found.
  EXPECT_EQ(ErrorOf([&] { db->GetTableDefInfo(5); }), kErrItemNotFound);
}

TEST(Database, DeleteTableDefRefusesATableInUse) {
  auto db = NewDatabase("CREATE TABLE T (x LONG); INSERT INTO T VALUES (1);");
  auto rs = db->OpenRecordset("SELECT * FROM T");
  try {
    // The open recordset over T blocks the drop.
    db->DeleteTableDef("T");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.number(), kErrTableInUse);
  }
  rs->Close();
  db->DeleteTableDef("t");
  EXPECT_EQ(ErrorOf([&] { db->DeleteTableDef("T"); }), kErrItemNotFound);
  // SQLite's own schema table is not a table the catalog lists.
  EXPECT_EQ(ErrorOf([&] { db->DeleteTableDef("sqlite_master"); }), kErrItemNotFound);
}

TEST(QueryDef, StoredQueryReadsBackAsWrittenAndOpensAsAView) {
  auto db = NewDatabase("CREATE TABLE Events (Ident TEXT(20) COLLATE NOCASE, WorkingAge DOUBLE, Event TEXT(5) "
                        "COLLATE NOCASE); INSERT INTO Events VALUES ('P1', 10, 'B'), ('P1', 20, 'EF'), ('P2', 5, 'B');");
  // The text has extra blanks and a CRLF to show that the stored SQL is kept exactly as written.
  const std::string jet = "SELECT Ident, WorkingAge   FROM Events\r\nWHERE Event = 'B'";
  QueryDef q(*db);
  q.Create("Starts", jet);
  q.Append();
  QueryDef again(*db);
  again.Create("Starts", jet);
  EXPECT_EQ(ErrorOf([&] { again.Append(); }), kErrObjectExists);

  EXPECT_EQ(db->GetQueryDefInfo("starts").sql, jet);
  ASSERT_EQ(db->GetQueryDefCount(), 1);
  QueryDef read(*db);
  read.Open("Starts");
  EXPECT_EQ(read.GetSQL(), jet);
  EXPECT_EQ(read.GetFieldCount(), 2);
  EXPECT_EQ(read.GetFieldInfo("WorkingAge").type, dbDouble);

  // A single-table query writes its table.
  auto rs = db->OpenRecordset("Starts");
  EXPECT_TRUE(rs->CanUpdate());
  rs->Edit();
  rs->SetFieldValue("WorkingAge", 11.0);
  rs->Update();
  rs->Close();
  // 'p1' and 'b' match 'P1' and 'B' through the NOCASE collation. This confirms that the update
  // went through the query into Events.
  auto check = db->OpenRecordset("SELECT WorkingAge FROM Events WHERE Ident = 'p1' AND Event = 'b'");
  EXPECT_EQ(check->GetFieldValue(0).AsDouble(), 11.0);
  check->Close();

  // The view is in the file.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db->GetName().c_str(), &raw), SQLITE_OK);
  Statement count(raw, "SELECT count(*) FROM Starts");
  count.Step();
  // Two rows have Event 'B', so a plain SQLite connection reads the stored query as a view with
  // two rows.
  EXPECT_EQ(count.ColumnInt(0), 2);
  count.Finalize();
  sqlite3_close(raw);

  db->DeleteQueryDef("STARTS");
  EXPECT_EQ(db->GetQueryDefCount(), 0);
  EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("Starts"); }), kErrTableNotFound);
}

TEST(QueryDef, SyntaxErrorsFailAtCreateMissingNamesWhenRun) {
  auto db = NewDatabase("CREATE TABLE T (x LONG)");
  QueryDef bad(*db);
  // "FORM" is a syntax error and fails as soon as the query is created.
  EXPECT_EQ(ErrorOf([&] { bad.Create("", "DELETE FORM T"); }), kErrSyntax);
  QueryDef missing(*db);
  missing.Create("", "DELETE FROM Nowhere");
  // A missing table is found only when the query runs.
  EXPECT_EQ(ErrorOf([&] { missing.Execute(); }), kErrTableNotFound);
  QueryDef params(*db);
  params.Create("", "SELECT x FROM T WHERE x > Lower AND x < Upper");
  // The unknown names Lower and Upper count as parameters. Opening the query without values for
  // them fails.
  EXPECT_GE(params.GetParameterCount(), 1);
  EXPECT_EQ(ErrorOf([&] { params.OpenRecordset(); }), kErrTooFewParameters);
  QueryDef fine(*db);
  fine.Create("", "INSERT INTO T VALUES (4)");
  fine.Execute();
  EXPECT_EQ(fine.GetRecordsAffected(), 1);
}

// A query that reads itself through other queries is refused when it is
// stored; one that reads what does not exist yet is kept, as Jet keeps it.
TEST(QueryDef, CircularDefinitionsAreRefusedWhenStored) {
  auto db = NewDatabase("CREATE TABLE T (x LONG); INSERT INTO T VALUES (1)");
  // Creates and stores a query, so each case below is one call.
  const auto store = [&](const std::string& name, const std::string& sql) {
    QueryDef q(*db);
    q.Create(name, sql);
    q.Append();
  };
  // Returns the error text, or "no error" so that a missing throw shows up in the comparison.
  const auto error = [&](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const Exception& e) {
      EXPECT_EQ(e.number(), kErrCircularReference);
      return e.text();
    }
    return "no error";
  };
  // Q2 does not exist yet, so Q1 is stored without complaint.
  store("Q1", "SELECT * FROM Q2");
  EXPECT_EQ(error([&] { store("Q2", "SELECT * FROM Q1"); }), "Circular reference caused by 'Q2'.");
  EXPECT_EQ(error([&] { store("Self", "SELECT x FROM T WHERE x IN (SELECT x FROM Self)"); }),
            "Circular reference caused by 'Self'.");
  // The refused Q2 was not stored, so Q1 still cannot open.
  EXPECT_EQ(ErrorOf([&] { db->GetQueryDefInfo("Q2"); }), kErrItemNotFound);
  EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("Q1"); }), kErrTableNotFound);

  // Changing a query into a circle keeps its old text.
  store("Q2", "SELECT x FROM T");
  EXPECT_EQ(db->OpenRecordset("Q1")->GetFieldValue("x").AsLong(), 1);
  QueryDef q2(*db);
  q2.Open("Q2");
  // Setting Q2 to read Q1, which reads Q2, is refused, and Q2 keeps its earlier text.
  EXPECT_EQ(error([&] { q2.SetSQL("SELECT * FROM Q1"); }), "Circular reference caused by 'Q2'.");
  EXPECT_EQ(db->GetQueryDefInfo("Q2").sql, "SELECT x FROM T");
  EXPECT_EQ(db->OpenRecordset("Q1")->GetFieldValue("x").AsLong(), 1);
}

class LinkedTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second file is built and then closed, so that linking opens it by path alone.
    m_other = NewDatabase("CREATE TABLE DecModels (Model TEXT(50) COLLATE NOCASE, Cost DOUBLE);"
                          "INSERT INTO DecModels VALUES ('Pump', 100), ('Fan', 50);");
    m_otherPath = m_other->GetName();
    m_other->Close();
    m_db = NewDatabase("CREATE TABLE Local (x LONG)");
  }
  void Link(const std::string& name, const std::string& source, const std::string& connect) {
    TableDef td(*m_db);
    // Defines a link under `name` to table `source` in the file named in `connect`, and stores it
    // with Append.
    td.Create(name, 0, source, connect);
    td.Append();
  }
  long Count(const std::string& table) {
    // Counts through a snapshot, which works for tables, links and stored queries alike.
    auto rs = m_db->OpenRecordset("SELECT count(*) FROM " + table, dbOpenSnapshot);
    return rs->GetFieldValue(0).AsLong();
  }

  std::unique_ptr<Database> m_other, m_db;
  std::string m_otherPath;
};

TEST_F(LinkedTables, LinkedTableIsReadWrittenAndReattachedAtOpen) {
  // A relative file name is found beside the database.
  Link("DecModels", "DecModels", ";DATABASE=" + FileOf(m_otherPath));
  const TableDefInfo info = m_db->GetTableDefInfo("DecModels");
  // The attributes are exactly dbAttachedTable, and the connect text reads back as given, relative
  // name included.
  EXPECT_EQ(info.attributes, dbAttachedTable);
  EXPECT_EQ(info.sourceTable, "DecModels");
  EXPECT_EQ(info.connect, ";DATABASE=" + FileOf(m_otherPath));
  EXPECT_EQ(Count("DecModels"), 2);
  // 'fan' matches 'Fan' through NOCASE, which leaves only Pump.
  m_db->Execute("DELETE FROM DecModels WHERE Model = 'fan'");
  // WHERE 1 = 0 adds no row. The statement only shows that an INSERT … SELECT into a link is
  // accepted.
  m_db->Execute("INSERT INTO DecModels SELECT 'Valve' AS Model, 5 AS Cost FROM Local WHERE 1 = 0");
  {
    auto rs = m_db->OpenRecordset("SELECT * FROM DecModels WHERE Model = 'Pump'");
    ASSERT_TRUE(rs->CanUpdate());
    rs->Edit();
    rs->SetFieldValue("Cost", 120.0);
    rs->Update();
  }
  const std::string path = m_db->GetName();
  m_db->Close();
  m_db->Open(path);
  EXPECT_EQ(m_db->GetTableDefInfo("DecModels").attributes, dbAttachedTable);
  auto rs = m_db->OpenRecordset("DecModels");
  EXPECT_EQ(rs->GetFieldValue("Cost").AsDouble(), 120.0);
  rs->MoveLast();
  // One row is left after the delete. Its cost of 120 survived closing and reopening the database,
  // which reattached the link.
  EXPECT_EQ(rs->GetRecordCount(), 1);
  rs->Close();
  Database other;
  other.Open(m_otherPath);
  // The edit reached the linked file itself.
  EXPECT_EQ(other.OpenRecordset("DecModels")->GetFieldValue("Cost").AsDouble(), 120.0);
}

TEST_F(LinkedTables, LinkUnderAnotherNameAndStoredQueriesOverLinks) {
  Link("Costs", "DecModels", ";DATABASE=" + m_otherPath);
  EXPECT_EQ(Count("Costs"), 2);
  // Doubles Fan from 50 to 100.
  m_db->Execute("UPDATE Costs SET Cost = Cost * 2 WHERE Model = 'Fan'");
  auto rs = m_db->OpenRecordset("Costs");
  ASSERT_TRUE(rs->FindFirst("Model = 'FAN'"));
  // FindFirst with 'FAN' finds 'Fan' through NOCASE.
  EXPECT_EQ(rs->GetFieldValue("Cost").AsDouble(), 100.0);
  rs->Close();
  QueryDef q(*m_db);
  q.Create("Cheap", "SELECT Model FROM Costs WHERE Cost < 150");
  q.Append();
  const std::string path = m_db->GetName();
  m_db->Close();
  m_db->Open(path);
  // Pump at 100 and Fan at 100 are both under 150, so the stored query over the reattached link
  // counts 2.
  EXPECT_EQ(Count("Cheap"), 2);
  m_db->DeleteTableDef("Costs");
  EXPECT_EQ(ErrorOf([&] { m_db->GetTableDefInfo("Costs"); }), kErrItemNotFound);
}

TEST_F(LinkedTables, PasswordsAreNeverKept) {
  Link("DecModels", "DecModels", ";PWD=s3cret;DATABASE=" + m_otherPath);
  // The PWD part is dropped from the connect text that is kept, and the rest stays in order.
  EXPECT_EQ(m_db->GetTableDefInfo("DecModels").connect, ";DATABASE=" + m_otherPath);
  TableDef td(*m_db);
  td.Open("DecModels");
  EXPECT_EQ(td.GetConnect().find("s3cret"), std::string::npos);
  // Reads the layer's own table of links directly to show that the password was not stored there
  // either.
  auto rs = m_db->OpenRecordset("SELECT Connect FROM TALVO_Links", dbOpenSnapshot);
  EXPECT_EQ(rs->GetFieldValue(0).AsString().find("s3cret"), std::string::npos);
}

TEST_F(LinkedTables, ForeignConnectionsAndBadFilesAreRefused) {
  const struct { std::string source, connect; int number; std::string text; } cases[] = {
      {"Parts", "ODBC;DSN=Plant;UID=a;PWD=secret", kErrNoInstallableIsam,
       "ODBC connections cannot be used: only database files of this program can be linked."},
      {"Parts", "dBASE IV;DATABASE=" + FolderOf(m_otherPath), kErrNoInstallableIsam,
       "Tables of type 'dBASE IV' cannot be linked: only database files of this program can be linked."},
      {"DecModels", ";DATABASE=" + NewPath(), kErrFileNotFound, ""},
      {"DecModels", ";DATABASE=" + NewFile("plain text"), kErrUnrecognizedFormat, ""},
      {"Nothing", ";DATABASE=" + m_otherPath, kErrObjectNotFound, ""},
  };
  // Each bad link is refused with its number, and the message never repeats a password. No link
  // named L is left behind.
  for (const auto& c : cases) {
    try {
      Link("L", c.source, c.connect);
      ADD_FAILURE() << c.connect;
    } catch (const Exception& e) {
      EXPECT_EQ(e.number(), c.number) << c.connect;
      if (!c.text.empty()) {
        EXPECT_EQ(std::string(e.text()), c.text);
      }
      EXPECT_EQ(std::string(e.text()).find("secret"), std::string::npos);
    }
    EXPECT_EQ(ErrorOf([&] { m_db->GetTableDefInfo("L"); }), kErrItemNotFound);
  }
  Link("DecModels", "DecModels", ";DATABASE=" + m_otherPath);
  // A second link under a name already in use is refused.
  EXPECT_EQ(ErrorOf([&] { Link("DecModels", "DecModels", ";DATABASE=" + m_otherPath); }), kErrObjectExists);
}

TEST_F(LinkedTables, MissingFileAtOpenKeepsTheLinkListed) {
  Link("DecModels", "DecModels", ";DATABASE=" + m_otherPath);
  const std::string path = m_db->GetName();
  m_db->Close();
  ASSERT_EQ(std::rename(m_otherPath.c_str(), (m_otherPath + ".moved").c_str()), 0);
  // Opening succeeds even though the linked file has moved. The link stays listed and fails only
  // when it is read.
  m_db->Open(path);
  EXPECT_EQ(m_db->GetTableDefInfo("DecModels").attributes, dbAttachedTable);
  EXPECT_EQ(ErrorOf([&] { m_db->OpenRecordset("DecModels"); }), kErrFileNotFound);
  m_db->DeleteTableDef("DecModels");
  EXPECT_EQ(m_db->GetTableDefCount(), 2);  // Local and the list of links
}

TEST(TableDef, FieldsAddedToAnExistingTable) {
  auto db = NewDatabase("CREATE TABLE TableComputations (Name TEXT(50) COLLATE NOCASE); "
                        "INSERT INTO TableComputations VALUES ('a');");
  TableDef td(*db);
  td.Open("TableComputations");
  td.CreateField("Type", dbText, 6);
  // Fields are added to a table that already has rows.
  td.CreateField("Value", dbLongBinary);
  EXPECT_EQ(td.GetFieldInfo("Type").size, 6);
  EXPECT_EQ(td.GetFieldInfo("Value").type, dbLongBinary);
  auto rs = db->OpenRecordset("TableComputations");
  // The existing row reads Null in the new Long Binary field.
  EXPECT_TRUE(rs->GetFieldValue("Value").IsNull());
}

}  // namespace
}  // namespace dao
