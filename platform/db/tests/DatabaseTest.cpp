/*
 * Tests dao::Database and Workspace against real files in the temporary folder: opening and
 * creating, failing statements, nested transactions, locks between connections, the write probe,
 * the data version, exclusive and read-only opens, and compaction. Each test gets fresh files from
 * the DbTestSupport helpers and checks error numbers with ErrorOf, where 0 means nothing was
 * thrown. Several tests hold a lock from a second Database or a raw sqlite3 connection on the same
 * path. Short or zero busy timeouts make those conflicts fail at once instead of waiting.
 * Contents, Exists and Count check that files and tables are left as they were.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "platform/db/Connect.h"
#include "platform/db/Dao.h"

namespace dao {
namespace {

using testing::ErrorOf;
using testing::NewDatabase;
using testing::NewFile;
using testing::NewPath;

// Reads the whole file as raw bytes so that a test can compare it with what it wrote.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// True when stat finds anything at the path.
bool Exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

// The table name is pasted into the SQL, so it must be a plain name; field 0 is the count column
// N.
long Count(Database& db, const std::string& table) {
  auto rs = db.OpenRecordset("SELECT count(*) AS N FROM " + table, dbOpenSnapshot);
  return rs->GetFieldValue(0).AsLong();
}

TEST(Database, RefusesFilesThatAreNotDatabasesAndLeavesThemAlone) {
  // Two headers that Open reports as a foreign database format, each followed by 2000 padding
  // bytes.
  const std::string access = std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(2000, 'x');
  const std::string accdb = std::string("\0\1\0\0Standard ACE DB\0", 20) + std::string(2000, 'x');
  // Four inputs that must all be refused: the two headers, a semicolon-separated text and an empty
  // file.
  for (const std::string& bytes : {access, accdb, std::string("Ident;Date\nP1;1/1/2000\n"), std::string()}) {
    const std::string path = NewFile(bytes);
    Database db;
    try {
      db.Open(path);
      ADD_FAILURE() << "opened " << bytes.size() << " bytes";
    } catch (const Exception& e) {
      EXPECT_EQ(e.number(), kErrUnrecognizedFormat);
      // Only the two header files get the advice text; the others get the generic message.
      if (bytes == access || bytes == accdb)
        EXPECT_EQ(std::string(e.text()), "'" + path + "' is a Microsoft Access database. " + kAccessAdvice);
      else
        EXPECT_EQ(std::string(e.text()), "Unrecognized database format '" + path + "'.");
    }
    // A refused open must leave the Database closed and the file byte for byte unchanged.
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(Contents(path), bytes);
  }
  Database db;
  // A path with no file gives file-not-found rather than a new database.
  EXPECT_EQ(ErrorOf([&] { db.Open(NewPath()); }), kErrFileNotFound);
}

TEST(Database, CreateMakesAFileThatOpensAgain) {
  const std::string path = NewPath();
  {
    Database db;
    db.Create(path);
    db.Execute("CREATE TABLE T (A LONG)");
  }
  Database db;
  EXPECT_EQ(ErrorOf([&] { db.Create(path); }), kErrDatabaseExists);
  db.Open(path);
  EXPECT_EQ(db.GetName(), path);
  // The lookup ignores the case of the name and gives back the stored name "T".
  EXPECT_EQ(db.GetTableDefInfo("t").name, "T");
}

TEST(Database, FailingStatementLeavesTheDatabaseAsItWas) {
  auto db = NewDatabase(
      "CREATE TABLE T (A LONG NOT NULL, B TEXT(10) COLLATE NOCASE);"
      "INSERT INTO T VALUES (1, 'x'), (2, NULL), (3, 'z');"
      "CREATE TABLE U (A LONG NOT NULL, B TEXT(10) COLLATE NOCASE NOT NULL)");
  // The second row of the select breaks the NOT NULL of U after the first went in.
  EXPECT_EQ(ErrorOf([&] { db->Execute("INSERT INTO U SELECT A, B FROM T ORDER BY A"); }), kErrRequired);
  // U is empty: the row that went in before the failing one was undone with the statement.
  EXPECT_EQ(Count(*db, "U"), 0);
  const struct { const char* sql; int number; } cases[] = {
      {"DELETE FROM Missing", kErrTableNotFound},
      {"UPDATE T SET A = Nowhere + Elsewhere", kErrTooFewParameters},
      {"SELECT * FROM T", kErrCannotExecuteSelect},
      {"DELETE FORM T", kErrSyntax},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { db->Execute(c.sql); }), c.number) << c.sql;
  // None of the four refused statements touched the three rows of T.
  EXPECT_EQ(Count(*db, "T"), 3);
  db->Execute("DELETE FROM T WHERE A > 1");
  // Rows 2 and 3 match A > 1, so the count is 2.
  EXPECT_EQ(db->GetRecordsAffected(), 2);
}

// The messages speak of the database, not of an engine this program does
// not use, and keep their error numbers.
TEST(Database, ErrorTextsSpeakOfTheDatabase) {
  // Scans numbers 0 to 3999 with placeholder arguments and checks that no message names the engine
  // or its maker.
  for (int number = 0; number < 4000; ++number) {
    const std::string text = ErrorText(number, "x", "y");
    EXPECT_EQ(text.find("Jet"), std::string::npos) << number << ": " << text;
    EXPECT_EQ(text.find("Microsoft"), std::string::npos) << number << ": " << text;
  }
  auto db = NewDatabase("CREATE TABLE T (A LONG)");
  try {
    db->Execute("DELETE FROM Units");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    // The number stays 3078, while the text speaks of the database and keeps its double space.
    EXPECT_EQ(e.number(), 3078);
    EXPECT_EQ(std::string(e.text()),
              "The database cannot find the input table or query 'Units'.  Make sure it exists and that its name "
              "is spelled correctly.");
  }
}

TEST(Database, TransactionsNestAndRollBack) {
  auto db = NewDatabase("CREATE TABLE T (A LONG)");
  db->BeginTrans();
  db->Execute("INSERT INTO T VALUES (1)");
  db->BeginTrans();
  {
    auto rs = db->OpenRecordset("T");
    rs->AddNew();
    rs->SetFieldValue("A", 2);
    rs->Update();
  }
  // Undoes only the inner level, which drops the recordset's row 2 and keeps the INSERT of 1 from
  // the outer level.
  db->Rollback();
  EXPECT_EQ(Count(*db, "T"), 1);
  db->CommitTrans();
  EXPECT_EQ(Count(*db, "T"), 1);
  // Both levels are ended, so one more commit has no transaction to end.
  EXPECT_EQ(ErrorOf([&] { db->CommitTrans(); }), kErrNoTransaction);
  db->BeginTrans();
  db->Execute("DELETE FROM T");
  db->Rollback();
  EXPECT_EQ(Count(*db, "T"), 1);
}

// A reading connection refuses the commit; the rollback still ends the
// transaction, and the next one commits once the reader is gone.
TEST(Database, ARefusedCommitRollsBack) {
  const std::string path = NewPath();
  Database db;
  db.Create(path);
  db.Execute("CREATE TABLE T (A LONG)");
  // A short timeout makes the commit fail against the reader instead of waiting.
  db.SetBusyTimeout(20);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
  // The reader's open transaction, which has read from T, keeps db's commit from completing.
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM T;", nullptr, nullptr, nullptr), SQLITE_OK);
  db.BeginTrans();
  db.Execute("INSERT INTO T VALUES (1)");
  EXPECT_EQ(ErrorOf([&] { db.CommitTrans(); }), kErrLocked);
  db.Rollback();
  // Rollback ends the transaction even though the commit before it failed.
  EXPECT_EQ(db.GetTransactionLevel(), 0);
  EXPECT_EQ(Count(db, "T"), 0);
  // Ending the reader's transaction and closing it frees the file, so the next commit succeeds.
  sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  db.BeginTrans();
  db.Execute("INSERT INTO T VALUES (2)");
  db.CommitTrans();
  Database other;
  other.Open(path);
  // A new connection sees only the committed row 2.
  EXPECT_EQ(Count(other, "T"), 1);
}

// The write probe says what a write would and leaves the file, and an
// open transaction, as they were.
TEST(Database, CheckWritableSaysWhatAWriteWouldAndChangesNothing) {
  const std::string path = NewPath();
  Database db;
  db.Create(path);
  db.Execute("CREATE TABLE T (A LONG)");
  db.SetBusyTimeout(20);
  Database other;
  other.Open(path);
  // Taken from the other connection, so a commit by db would change it.
  const std::int64_t version = other.GetDataVersion();
  EXPECT_EQ(ErrorOf([&] { db.CheckWritable(); }), 0);
  db.BeginTrans();
  db.Execute("INSERT INTO T VALUES (1)");
  // Inside db's own write transaction the probe still succeeds and keeps the level at 1.
  EXPECT_EQ(ErrorOf([&] { db.CheckWritable(); }), 0);
  EXPECT_EQ(db.GetTransactionLevel(), 1);
  db.Rollback();
  EXPECT_EQ(Count(db, "T"), 0);
  // Nothing was committed: the other connection sees no change.
  EXPECT_EQ(other.GetDataVersion(), version);
  other.BeginTrans();
  other.Execute("INSERT INTO T VALUES (2)");
  // The other connection's uncommitted insert holds the write lock, so the probe reports locked
  // and opens no transaction.
  EXPECT_EQ(ErrorOf([&] { db.CheckWritable(); }), kErrLocked);
  EXPECT_EQ(db.GetTransactionLevel(), 0);
  other.Rollback();
  EXPECT_EQ(ErrorOf([&] { db.CheckWritable(); }), 0);
  Database reader;
  // The third argument opens read-only, so the probe reports read-only instead of a lock.
  reader.Open(path, false, true);
  EXPECT_EQ(ErrorOf([&] { reader.CheckWritable(); }), kErrReadOnly);
}

TEST(Database, RecordsetWritesReachTheFile) {
  const std::string path = NewPath();
  Database writer;
  writer.Create(path);
  writer.Execute("CREATE TABLE T (A LONG)");
  // Stays open for the whole test, so writes must reach the file while another recordset of the
  // same Database is open.
  auto stillOpen = writer.OpenRecordset("T");
  {
    auto rs = writer.OpenRecordset("T");
    for (int i = 0; i < 3; ++i) {
      rs->AddNew();
      rs->SetFieldValue(0, i);
      rs->Update();
    }
  }
  Database reader;
  // A separate read-only connection must see all three rows.
  reader.Open(path, false, true);
  EXPECT_EQ(Count(reader, "T"), 3);
}

// A recordset's write holds the file until the program returns to its
// event loop; Idle lets it go at once.  The data version tells a
// connection that another one has changed the file.
TEST(Database, IdleFreesTheFileForOtherConnectionsAndTheDataVersionSeesTheirWrites) {
  auto db = NewDatabase("CREATE TABLE T (A LONG); INSERT INTO T VALUES (1);");
  Database other;
  // Zero timeout, so the blocked insert fails at once.
  other.SetBusyTimeout(0);
  other.Open(db->GetName());
  const std::int64_t seen = db->GetDataVersion();
  auto rs = db->OpenRecordset("T");
  rs->Edit();
  rs->SetFieldValue(0, 2);
  rs->Update();
  // db's recordset write still holds the file until Idle.
  EXPECT_EQ(ErrorOf([&] { other.Execute("INSERT INTO T VALUES (3)"); }), kErrLocked);
  db->Idle();
  // Its own writes leave the number alone; the other connection's change it, once.
  EXPECT_EQ(db->GetDataVersion(), seen);
  other.Execute("INSERT INTO T VALUES (3)");
  EXPECT_EQ(Count(other, "T"), 2);
  // The other connection's insert changes the number once; reading it again gives the same value.
  const std::int64_t changed = db->GetDataVersion();
  EXPECT_NE(changed, seen);
  EXPECT_EQ(db->GetDataVersion(), changed);
  // The recordset is released before Close, and a closed Database refuses the version query.
  rs.reset();
  db->Close();
  EXPECT_EQ(ErrorOf([&] { db->GetDataVersion(); }), kErrObjectInvalid);
}

TEST(Database, ExclusiveAndReadOnlyOpensGiveClearErrors) {
  const std::string path = NewPath();
  {
    Database created;
    created.Create(path);
  }
  {
    Database first;
    // The second argument opens exclusively, so the next open of the same file fails with
    // file-in-use.
    first.Open(path, true);
    Database second;
    second.SetBusyTimeout(0);
    try {
      second.Open(path);
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_EQ(e.number(), kErrFileInUse);
      EXPECT_EQ(std::string(e.text()), "Could not use '" + path + "'; file already in use.");
    }
  }
  Database db;
  db.Open(path, false, true);
  EXPECT_FALSE(db.CanUpdate());
  EXPECT_EQ(ErrorOf([&] { db.Execute("CREATE TABLE T (A LONG)"); }), kErrReadOnly);
  // Root ignores permission bits, so the read-only-mode check would not fail there.
  if (::geteuid() != 0) {  // permissions do not stop root
    db.Close();
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(ErrorOf([&] { db.Open(path); }), kErrNoPermission);
    ::chmod(path.c_str(), 0644);
  }
}

TEST(Database, CloseClosesItsRecordsets) {
  auto db = NewDatabase("CREATE TABLE T (A LONG); INSERT INTO T VALUES (1), (2);");
  auto rs = db->OpenRecordset("T");
  db->Close();
  // Close also closes recordsets that are still held, so they refuse moves.
  EXPECT_FALSE(rs->IsOpen());
  EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), kErrObjectInvalid);
}

TEST(Workspace, CompactsInPlaceKeepingTheData) {
  auto db = NewDatabase("CREATE TABLE T (A LONG, B MEMO TEXT)");
  const std::string path = db->GetName();
  db->Execute("INSERT INTO T VALUES (1, 'kept')");
  // 200 rows of 1000 bytes, all deleted below, leave free space for the compaction to remove.
  for (int i = 0; i < 200; ++i) db->Execute("INSERT INTO T VALUES (2, '" + std::string(1000, 'x') + "')");
  db->Execute("DELETE FROM T WHERE A = 2");
  db->Close();
  struct stat before{}, after{};
  ::stat(path.c_str(), &before);
  Workspace::CompactInPlace(path);
  ::stat(path.c_str(), &after);
  EXPECT_LT(after.st_size, before.st_size);
  db->Open(path);
  auto rs = db->OpenRecordset("T");
  // The row that was not deleted survives the rewrite.
  EXPECT_EQ(rs->GetFieldValue("B").AsString(), "kept");
}

TEST(Workspace, CopyNeverLeavesAPartialFile) {
  auto db = NewDatabase("CREATE TABLE T (A LONG); INSERT INTO T VALUES (7);");
  const std::string source = db->GetName();
  db->Close();
  const std::string target = NewPath();
  // The third argument is a locale string, and the copy goes to a target that does not exist yet.
  Workspace::CompactDatabase(source, target, ";LANGID=0x0409;CP=1252;COUNTRY=0");
  Database copy;
  copy.Open(target);
  EXPECT_EQ(Count(copy, "T"), 1);
  // A target that already exists is refused.
  EXPECT_EQ(ErrorOf([&] { Workspace::CompactDatabase(source, target); }), kErrDatabaseExists);
  const std::string text = NewFile("not a database");
  const std::string nowhere = NewPath();
  EXPECT_EQ(ErrorOf([&] { Workspace::CompactDatabase(text, nowhere); }), kErrUnrecognizedFormat);
  // A refused source leaves no file at the target.
  EXPECT_FALSE(Exists(nowhere));
  // A target folder that does not exist gives some error; its number is not checked.
  EXPECT_NE(ErrorOf([&] { Workspace::CompactDatabase(source, "/nonexistent-folder/x.dbq"); }), 0);
}

}  // namespace
}  // namespace dao
