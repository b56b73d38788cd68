/*
 * Tests of the dao Recordset on small SQLite databases built by NewDatabase: moving, counting,
 * positions, bookmarks, Jet-style Find criteria, editing and the types values come back as. Most
 * tests start from FiveRows and loop over recordset kinds or sources, with SCOPED_TRACE naming the
 * case so a failure shows which kind or source broke. Errors are checked through ErrorOf, which
 * runs a lambda and yields the error number it raised. Several tests depend on the order of their
 * steps: rows written after an open, changes made through a second connection, or a Close before a
 * move.
 */
#include <functional>

#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "platform/db/Dao.h"

namespace dao {
namespace {

using testing::ErrorOf;
using testing::NewDatabase;

// Five rows A = 1..5 with names.
std::unique_ptr<Database> FiveRows() {
  // ID is AUTOINCREMENT, so the rows get IDs 1..5 in insert order and the next added row gets 6.
  // Name is NOCASE, so criteria such as 'TWO' or LIKE 't*' match without regard to case.
  return NewDatabase(
      "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, A LONG, Name TEXT(10) COLLATE NOCASE);"
      "INSERT INTO T (A, Name) VALUES (1, 'one'), (2, 'Two'), (3, 'three'), (4, 'FOUR'), (5, 'five');");
}

// Reads column A of the current row; it throws when there is none, which the tests use to check
// for a current record.
long A(Recordset& rs) { return rs.GetFieldValue("A").AsLong(); }

TEST(Recordset, MovesThroughTheRowsAndStopsAtTheEnds) {
  auto db = FiveRows();
  for (const int type : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot}) {
    SCOPED_TRACE(type);
    auto rs = db->OpenRecordset("T", type);
    // A fresh recordset with rows stands on the first one, so it is not at BOF.
    EXPECT_FALSE(rs->IsBOF());
    std::vector<long> seen;
    for (; !rs->IsEOF(); rs->MoveNext()) seen.push_back(A(*rs));
    EXPECT_EQ(seen, (std::vector<long>{1, 2, 3, 4, 5}));
    // At EOF, both moving further and reading a field raise kErrNoCurrentRecord.
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), kErrNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { A(*rs); }), kErrNoCurrentRecord);
    rs->MovePrev();
    EXPECT_EQ(A(*rs), 5);
    // From A = 5, Move(-3) lands on A = 2; Move(-2) from there passes the first row into BOF, and
    // Move(2) counts BOF as one place before the first row, landing back on A = 2.
    rs->Move(-3);
    EXPECT_EQ(A(*rs), 2);
    rs->Move(-2);
    EXPECT_TRUE(rs->IsBOF());
    rs->Move(2);
    EXPECT_EQ(A(*rs), 2);
    rs->MoveLast();
    EXPECT_EQ(A(*rs), 5);
    EXPECT_EQ(rs->GetRecordCount(), 5);
    rs->MoveFirst();
    EXPECT_EQ(A(*rs), 1);
    // Moving past the end stops at EOF instead of raising.
    rs->Move(10);
    EXPECT_TRUE(rs->IsEOF());
  }
}

TEST(Recordset, CountsRowsAsDaoDoes) {
  auto db = FiveRows();
  auto dynaset = db->OpenRecordset("SELECT * FROM T WHERE A > 1");
  EXPECT_EQ(dynaset->GetRecordCount(), 1);  // the rows reached so far
  dynaset->MoveLast();
  // After MoveLast the dynaset has reached every row with A > 1, so the count is 4.
  EXPECT_EQ(dynaset->GetRecordCount(), 4);
  // A table-type recordset knows its count at once.
  EXPECT_EQ(db->OpenRecordset("T", dbOpenTable)->GetRecordCount(), 5);
  auto empty = db->OpenRecordset("SELECT * FROM T WHERE A > 9");
  EXPECT_TRUE(empty->IsBOF());
  EXPECT_TRUE(empty->IsEOF());
  EXPECT_EQ(empty->GetRecordCount(), 0);
  // On an empty recordset MoveLast leaves it at EOF, and its percent position reads 0.
  empty->MoveLast();
  EXPECT_TRUE(empty->IsEOF());
  EXPECT_EQ(empty->GetPercentPosition(), 0.0f);
}

// MoveLast from the first row goes on with the statement that gave it
// while nothing has been written; the rows are those of a pass forwards,
// in every kind and for a sorted or computed source.
TEST(Recordset, MoveLastFromTheFirstRowGivesEveryRow) {
  auto db = FiveRows();
  const auto names = [](Recordset& rs) { return rs.GetFieldValue("Name").AsString(); };
  for (const std::string source : {"T", "SELECT * FROM T ORDER BY Name DESC", "SELECT A * 2 AS Twice, Name FROM T"})
    for (const int type : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot}) {
      // The table kind takes only a table name, so it is skipped for the SQL sources.
      if (type == dbOpenTable && source != "T") continue;
      SCOPED_TRACE(source + " " + std::to_string(type));
      std::vector<std::string> forwards, backwards;
      for (auto rs = db->OpenRecordset(source, type); !rs->IsEOF(); rs->MoveNext()) forwards.push_back(names(*rs));
      ASSERT_EQ(forwards.size(), 5u);
      auto rs = db->OpenRecordset(source, type);
      rs->MoveLast();
      EXPECT_EQ(rs->GetRecordCount(), 5);
      // Walking back from the last row and inserting at the front rebuilds the forward order only
      // if MoveLast learned each row once and in order.
      for (; !rs->IsBOF(); rs->MovePrev()) backwards.insert(backwards.begin(), names(*rs));
      EXPECT_EQ(backwards, forwards);
      rs->MoveFirst();
      EXPECT_EQ(names(*rs), forwards.front());
    }
}

// A snapshot of many rows keeps every value of each, and so does a
// recordset opened on them.
TEST(Recordset, ASnapshotOfManyRowsKeepsEveryValue) {
  // 3000 rows where A = i, B = i / 4 and Name = 'r' + i, so every value of a row can be checked
  // from A alone.
  auto db = NewDatabase(
      "CREATE TABLE M (A LONG, B DOUBLE, Name TEXT(10) COLLATE NOCASE);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
      "INSERT INTO M SELECT i, i / 4.0, 'r' || i FROM n;");
  const auto expectRow = [](Recordset& rs, long i) {
    EXPECT_EQ(rs.GetFieldValue(0).AsLong(), i);
    EXPECT_EQ(rs.GetFieldValue(1).AsDouble(), static_cast<double>(i) / 4);
    EXPECT_EQ(rs.GetFieldValue(2).AsString(), "r" + std::to_string(i));
  };
  // Sorted descending, MoveLast ends on A = 1, and the walk back climbs from 1 to 3000, which is
  // also the order values collects them in.
  auto rs = db->OpenRecordset("SELECT * FROM M ORDER BY A DESC", dbOpenSnapshot);
  rs->MoveLast();
  ASSERT_EQ(rs->GetRecordCount(), 3000);
  std::vector<FieldInfo> fields;
  for (int i = 0; i < 3; ++i) fields.push_back(rs->GetFieldInfo(i));
  std::vector<Variant> values;
  for (long i = 1; !rs->IsBOF(); rs->MovePrev(), ++i) {
    expectRow(*rs, i);
    for (int c = 0; c < 3; ++c) values.push_back(rs->GetFieldValue(c));
  }
  // Positions count from zero in the descending order, so position 1500 holds A = 3000 - 1500 =
  // 1500.
  rs->SetAbsolutePosition(1500);
  expectRow(*rs, 1500);
  // Opened on the fields plus one flat list of values, three per row, in ascending A.
  Recordset copy(*db);
  copy.Open("Copy", fields, std::move(values));
  ASSERT_EQ(copy.GetRecordCount(), 3000);
  copy.MoveLast();
  expectRow(copy, 3000);
  copy.SetAbsolutePosition(1365);
  // Position 1365 is the 1366th row of the ascending copy, so A = 1366.
  expectRow(copy, 1366);
  // Criteria compare text without regard to case here too: 'R2999' matches 'r2999'.
  EXPECT_TRUE(copy.FindFirst("Name = 'R2999'"));
  expectRow(copy, 2999);
}

// Rows written after a recordset was opened, by a statement or through
// another recordset, are among its rows once it learns them all.
TEST(Recordset, MoveLastSeesTheRowsWrittenSinceTheOpen) {
  auto db = FiveRows();
  for (const std::string source : {"SELECT * FROM T ORDER BY A", "T"})
    for (const int type : {dbOpenDynaset, dbOpenSnapshot}) {
      SCOPED_TRACE(source + " " + std::to_string(type));
      auto rs = db->OpenRecordset(source, type);
      // Written through the database after the open, before the recordset reached its end.
      db->Execute("INSERT INTO T (A, Name) VALUES (6, 'six')");
      rs->MoveLast();
      EXPECT_EQ(A(*rs), 6);
      EXPECT_EQ(rs->GetRecordCount(), 6);

      rs = db->OpenRecordset(source, type);
      // FindFirst places this second recordset on the new row so that Delete removes it.
      auto other = db->OpenRecordset("T");
      other->FindFirst("A = 6");
      other->Delete();
      other.reset();
      rs->MoveLast();
      EXPECT_EQ(A(*rs), 5);
      EXPECT_EQ(rs->GetRecordCount(), 5);
    }
}

// A dynaset keeps the keys of the rows it passes: after a pass it goes
// back to any of them without reading the rows again, until rows are
// written; then it learns them anew, wherever it stands.
TEST(Recordset, APassForwardsKeepsTheKeysOfItsRowsUntilRowsAreWritten) {
  auto db = FiveRows();
  const std::string source = "SELECT * FROM T ORDER BY A DESC";
  auto rs = db->OpenRecordset(source);
  std::vector<Variant> marks;
  // Under the descending order marks[0] names A = 5 and marks[1] names A = 4.
  for (; !rs->IsEOF(); rs->MoveNext()) marks.push_back(rs->GetBookmark());
  rs->SetBookmark(marks[1]);
  EXPECT_EQ(A(*rs), 4);
  rs->Edit();
  rs->SetFieldValue("Name", "four");
  // After this write MovePrev must still reach A = 5 and the count stay 5, so the edited row is
  // neither lost nor counted twice.
  rs->Update();
  rs->MovePrev();
  EXPECT_EQ(A(*rs), 5);
  EXPECT_EQ(rs->GetRecordCount(), 5);
  auto check = db->OpenRecordset("SELECT Name FROM T WHERE A = 4", dbOpenSnapshot);
  EXPECT_EQ(check->GetFieldValue(0).AsString(), "four");

  // Stop 2 leaves the dynaset mid-pass and stop 5 at EOF; in both, MoveLast must reach the new A =
  // 0 row, last in the descending order.
  for (const int stop : {2, 5}) {
    SCOPED_TRACE(stop);
    rs = db->OpenRecordset(source);
    for (int i = 0; i < stop; ++i) rs->MoveNext();
    db->Execute("INSERT INTO T (A, Name) VALUES (0, 'zero')");
    rs->MoveLast();
    EXPECT_EQ(A(*rs), 0);
    EXPECT_EQ(rs->GetRecordCount(), 6);
    // Removes the extra row so the next stop starts again from five rows.
    db->Execute("DELETE FROM T WHERE A = 0");
  }
}

// A recordset on rows read before: it moves, counts, finds and keeps
// bookmarks as a snapshot does, and changes nothing.
TEST(Recordset, OpensOnRowsReadBefore) {
  auto db = FiveRows();
  auto source = db->OpenRecordset("SELECT A, Name FROM T", dbOpenSnapshot);
  const std::vector<FieldInfo> fields{source->GetFieldInfo(0), source->GetFieldInfo(1)};
  source.reset();
  Recordset rs(*db);
  // Six values for two fields make three rows: (5, five), (2, Two), (4, FOUR).
  rs.Open("Chosen", fields, {Variant(5L), Variant("five"), Variant(2L), Variant("Two"), Variant(4L), Variant("FOUR")});
  EXPECT_EQ(rs.GetName(), "Chosen");
  EXPECT_EQ(rs.GetType(), dbOpenSnapshot);
  EXPECT_EQ(rs.GetFieldCount(), 2);
  EXPECT_EQ(rs.GetFieldInfo("Name").type, dbText);
  // Fields of such a recordset lack dbUpdatableField, matching the read-only refusals below.
  EXPECT_EQ(rs.GetFieldInfo("A").attributes & dbUpdatableField, 0);
  EXPECT_EQ(rs.GetRecordCount(), 3);
  std::vector<long> seen;
  for (; !rs.IsEOF(); rs.MoveNext()) seen.push_back(A(rs));
  EXPECT_EQ(seen, (std::vector<long>{5, 2, 4}));
  rs.MoveLast();
  EXPECT_EQ(A(rs), 4);
  // Back from A = 4 to A = 2, whose bookmark is kept.
  rs.MovePrev();
  const Variant mark = rs.GetBookmark();
  // FindFirst searches from the first row, so A = 5 is found before the FOUR row.
  EXPECT_TRUE(rs.FindFirst("Name = 'FOUR' OR A = 5"));
  EXPECT_EQ(A(rs), 5);
  // No row has A > 9, so FindNext returns false.
  EXPECT_FALSE(rs.FindNext("A > 9"));
  rs.SetBookmark(mark);
  EXPECT_EQ(rs.GetFieldValue(1).AsString(), "Two");
  EXPECT_FALSE(rs.CanUpdate());
  EXPECT_EQ(ErrorOf([&] { rs.Edit(); }), kErrReadOnly);
  EXPECT_EQ(ErrorOf([&] { rs.AddNew(); }), kErrReadOnly);
  EXPECT_EQ(ErrorOf([&] { rs.Delete(); }), kErrReadOnly);
  // Requery returns to the first of the given rows.
  rs.Requery();
  EXPECT_EQ(A(rs), 5);
  // Three values do not fill whole rows of two fields, so Open refuses them.
  EXPECT_EQ(ErrorOf([&] { rs.Open("Short", fields, {Variant(1L), Variant("one"), Variant(2L)}); }),
            kErrInvalidArgument);
  // An empty value list gives a recordset at BOF and EOF together.
  rs.Open("None", fields, {});
  EXPECT_TRUE(rs.IsBOF() && rs.IsEOF());
  EXPECT_EQ(ErrorOf([&] { rs.GetFieldValue(0); }), kErrNoCurrentRecord);
  rs.Open("Again", fields, {Variant(1L), Variant("one")});
  // With the database closed, the next move raises kErrObjectInvalid.
  db->Close();
  EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }), kErrObjectInvalid);
}

TEST(Recordset, PositionsAndPercentages) {
  auto db = FiveRows();
  auto rs = db->OpenRecordset("SELECT * FROM T ORDER BY A");
  // On the first row the absolute position is 0.
  EXPECT_EQ(rs->GetAbsolutePosition(), 0);
  rs->MoveNext();
  EXPECT_FLOAT_EQ(rs->GetPercentPosition(), 20.0f);  // before reaching the end the rows are counted
  // Positions count from zero, so 3 is the fourth row, A = 4, and 3 / 5 gives 60 percent.
  rs->SetAbsolutePosition(3);
  EXPECT_EQ(A(*rs), 4);
  EXPECT_FLOAT_EQ(rs->GetPercentPosition(), 60.0f);
  // 40 percent of five rows is position 2, the row with A = 3.
  rs->SetPercentPosition(40.0f);
  EXPECT_EQ(A(*rs), 3);
  // Valid positions for five rows are 0 through 4.
  EXPECT_EQ(ErrorOf([&] { rs->SetAbsolutePosition(5); }), kErrInvalidArgument);
  rs->MoveLast();
  rs->MoveNext();
  // Past the end there is no position, reported as -1.
  EXPECT_EQ(rs->GetAbsolutePosition(), -1);
  // The rows are counted without their order, but a TOP keeps its own.
  auto top = db->OpenRecordset("SELECT TOP 2 * FROM T ORDER BY A DESC", dbOpenSnapshot);
  // TOP 2 limits the count to 2, so position 1 is 50 percent.
  top->MoveNext();
  EXPECT_FLOAT_EQ(top->GetPercentPosition(), 50.0f);
}

TEST(Recordset, BookmarksReturnToTheirRow) {
  auto db = FiveRows();
  auto rs = db->OpenRecordset("T");
  rs->MoveNext();
  rs->MoveNext();
  const Variant third = rs->GetBookmark();
  rs->MoveFirst();
  rs->Delete();  // earlier rows go away; the bookmark still names its row
  rs->MoveLast();
  rs->SetBookmark(third);
  EXPECT_EQ(A(*rs), 3);
  // A plain number is not a bookmark this recordset gave out.
  EXPECT_EQ(ErrorOf([&] { rs->SetBookmark(Variant(3)); }), kErrNotValidBookmark);
  // The Delete above removed A = 1, so the groups are 2, 3, 4, 5 and the second one holds A = 3.
  auto snapshot = db->OpenRecordset("SELECT A FROM T GROUP BY A", dbOpenSnapshot);
  snapshot->MoveNext();
  const Variant mark = snapshot->GetBookmark();
  snapshot->MoveLast();
  snapshot->SetBookmark(mark);
  EXPECT_EQ(A(*snapshot), 3);
}

TEST(Recordset, LearningAllRowsOnTheFirstRowKeepsEveryRowOnceInItsOrder) {
  // Sorted by a column without an index, so that the first row already
  // needs the whole sort; every kind of recordset learns its rows from there.
  auto db = NewDatabase("CREATE TABLE S (K LONG, V LONG);");
  // K = i * 7 % 13 repeats each value four or five times; V separates rows with the same K, so the
  // sort order is total.
  for (int i = 0; i < 60; ++i)
    db->Execute("INSERT INTO S (K, V) VALUES (" + std::to_string(i * 7 % 13) + ", " + std::to_string(i) + ")");
  std::vector<long> expected;
  {
    // The expected order comes from one forward pass of a snapshot.
    auto forward = db->OpenRecordset("SELECT V FROM S ORDER BY K DESC, V", dbOpenSnapshot);
    for (; !forward->IsEOF(); forward->MoveNext()) expected.push_back(forward->GetFieldValue(0).AsLong());
  }
  ASSERT_EQ(expected.size(), 60u);
  for (const int type : {dbOpenDynaset, dbOpenSnapshot}) {
    // The self-join on V yields the same 60 rows through a computed source.
    for (const std::string source : {"SELECT V FROM S ORDER BY K DESC, V",
                                     "SELECT a.V FROM S AS a, S AS b WHERE a.V = b.V ORDER BY a.K DESC, a.V"}) {
      SCOPED_TRACE(source + " " + std::to_string(type));
      auto rs = db->OpenRecordset(source, type);
      rs->MoveLast();
      EXPECT_EQ(rs->GetRecordCount(), 60);
      std::vector<long> seen;
      for (; !rs->IsBOF(); rs->MovePrev()) seen.insert(seen.begin(), rs->GetFieldValue(0).AsLong());
      EXPECT_EQ(seen, expected);
    }
  }
}

TEST(Recordset, ASearchRepeatedAlongTheRowsFindsEachMatchUntilOtherCriteriaComeInstead) {
  auto db = FiveRows();
  auto rs = db->OpenRecordset("T", dbOpenDynaset);
  std::vector<long> found;
  // With NOCASE names, LIKE 't*' matches 'Two' and 'three', so A = 2 and 3.
  for (bool more = rs->FindFirst("Name LIKE 't*'"); more; more = rs->FindNext("Name LIKE 't*'")) found.push_back(A(*rs));
  EXPECT_EQ(found, (std::vector<long>{2, 3}));
  // A new criterion starts again from the first row and finds A = 4.
  EXPECT_TRUE(rs->FindFirst("A > 3"));
  EXPECT_EQ(A(*rs), 4);
  // Searching back from A = 4 for a name starting with t finds 'three', A = 3.
  EXPECT_TRUE(rs->FindPrev("Name LIKE 't*'"));
  EXPECT_EQ(A(*rs), 3);
  EXPECT_TRUE(rs->FindNext("A > 3"));
  EXPECT_EQ(A(*rs), 4);
}

TEST(Recordset, FindComparesDateFieldsWithDateTexts) {
  auto db = NewDatabase(
      "CREATE TABLE E (Ident TEXT(10) COLLATE NOCASE, EventDate DATETIME);"
      "INSERT INTO E VALUES ('P1', 37000), ('P2', 36965);");  // 36965 is 15 March 2001
  for (const std::string source : {"E", "SELECT Ident, EventDate FROM E"}) {
    SCOPED_TRACE(source);
    auto rs = db->OpenRecordset(source, dbOpenDynaset);
    // A quoted text date and a #...# date literal both match the DATETIME value of row P2.
    EXPECT_TRUE(rs->FindFirst("EventDate = '3/15/2001'"));
    EXPECT_EQ(rs->GetFieldValue("Ident").AsString(), "P2");
    EXPECT_TRUE(rs->FindFirst("EventDate = #03/15/2001#"));
    EXPECT_EQ(rs->GetFieldValue("Ident").AsString(), "P2");
  }
}

TEST(Recordset, FindsRowsByJetCriteria) {
  auto db = FiveRows();
  auto rs = db->OpenRecordset("SELECT A, Name, A * 2 AS Twice FROM T");
  EXPECT_TRUE(rs->FindFirst("Name = 'TWO'"));  // text compares without regard to case
  EXPECT_EQ(A(*rs), 2);
  // From A = 2, the next row with A > 2 is A = 3.
  EXPECT_TRUE(rs->FindNext("A > 2"));
  EXPECT_EQ(A(*rs), 3);
  // Twice < 9 means A * 2 < 9, so the last match is A = 4.
  EXPECT_TRUE(rs->FindLast("Twice < 9"));
  EXPECT_EQ(A(*rs), 4);
  EXPECT_TRUE(rs->FindPrev("Name LIKE 't*'"));  // Jet's wildcards
  EXPECT_EQ(A(*rs), 3);
  EXPECT_FALSE(rs->FindNext("A = 1"));
  EXPECT_EQ(A(*rs), 3);  // stays where it was
  // An unknown field raises kErrUnknownName, with the name quoted in the message.
  try {
    rs->FindFirst("Missing = 1");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.number(), kErrUnknownName);
    EXPECT_NE(std::string(e.text()).find("'Missing'"), std::string::npos);
  }
}

TEST(Recordset, EditAddNewDeleteAndCancel) {
  auto db = FiveRows();
  auto rs = db->OpenRecordset("SELECT * FROM T ORDER BY A");
  rs->Edit();
  rs->SetFieldValue("A", 10);
  EXPECT_EQ(A(*rs), 10);  // the edit buffer
  // CancelUpdate drops the buffer and the stored value shows again.
  rs->CancelUpdate();
  EXPECT_EQ(A(*rs), 1);
  rs->MoveNext();
  rs->Edit();
  rs->SetFieldValue("Name", "deux");
  rs->Update();
  EXPECT_EQ(rs->GetFieldValue("Name").AsString(), "deux");
  // After AddNew and Update the recordset stays on the row it was on before.
  rs->AddNew();
  rs->SetFieldValue("A", 6);
  rs->Update();
  EXPECT_EQ(A(*rs), 2);  // still where it was
  rs->SetBookmark(rs->GetLastModifiedBookmark());
  EXPECT_EQ(A(*rs), 6);
  // The new row's ID continues AUTOINCREMENT after 5; Name, never set, is Null.
  EXPECT_EQ(rs->GetFieldValue("ID").AsLong(), 6);
  EXPECT_TRUE(rs->GetFieldValue("Name").IsNull());
  rs->MoveFirst();
  rs->Delete();
  // After Delete the row is still current, but reading it raises kErrRecordDeleted until MoveNext
  // leaves it.
  EXPECT_EQ(ErrorOf([&] { A(*rs); }), kErrRecordDeleted);
  rs->MoveNext();
  EXPECT_EQ(A(*rs), 2);
  rs->MoveLast();
  // One row deleted and one added leave five rows.
  EXPECT_EQ(rs->GetRecordCount(), 5);
  // Update and SetFieldValue both need an Edit or AddNew first.
  EXPECT_EQ(ErrorOf([&] { rs->Update(); }), kErrUpdateWithoutEdit);
  EXPECT_EQ(ErrorOf([&] { rs->SetFieldValue("A", 1); }), kErrUpdateWithoutEdit);
  rs->Close();
  auto check = db->OpenRecordset("SELECT count(*), sum(A) FROM T", dbOpenSnapshot);
  EXPECT_EQ(check->GetFieldValue(0).AsLong(), 5);
  // The sum lacks the deleted A = 1 and includes the added 6.
  EXPECT_EQ(check->GetFieldValue(1).AsLong(), 2 + 3 + 4 + 5 + 6);
}

// Columns named like SQLite's names of the row key (_rowid_, rowid, oid)
// do not stand in for it: an edit changes its own row, through the key
// under a free name or the INTEGER PRIMARY KEY; a table whose key cannot
// be named is read only.
TEST(Recordset, ColumnsNamedLikeTheRowKeyDoNotStandInForIt) {
  // Each case gives the columns of K and whether a recordset on it can be updated.
  const struct {
    const char* columns;
    bool updatable;
  } cases[] = {
      {"_rowid_ LONG, N TEXT", true},
      {"_rowid_ LONG, rowid LONG, N TEXT", true},
      {"_rowid_ LONG, ROWID LONG, Oid LONG, Id INTEGER PRIMARY KEY, N TEXT", true},
      {"_rowid_ LONG, rowid LONG, oid LONG, N TEXT", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    // Two rows share _rowid_ = 7, so an edit keyed on that column would change both 'a' and 'b'.
    auto db = NewDatabase(std::string("CREATE TABLE K (") + c.columns + ");" +
                          "INSERT INTO K (_rowid_, N) VALUES (7, 'a'), (7, 'b'), (8, 'c');");
    for (const char* source : {"K", "SELECT N, _rowid_ FROM K"}) {
      auto rs = db->OpenRecordset(source);
      EXPECT_EQ(rs->CanUpdate(), c.updatable) << source;
      if (!c.updatable) continue;
      // The second row is 'b', and only it may change.
      rs->MoveNext();
      rs->Edit();
      // source[0] is 'K' or 'S', so each source leaves its own mark; the second source rewrites
      // the same row.
      rs->SetFieldValue("N", std::string("z") + source[0]);
      rs->Update();
      rs->Close();
      auto check = db->OpenRecordset("SELECT N FROM K", dbOpenSnapshot);
      std::vector<std::string> names;
      for (; !check->IsEOF(); check->MoveNext()) names.push_back(check->GetFieldValue(0).AsString());
      EXPECT_EQ(names, (std::vector<std::string>{"a", std::string("z") + source[0], "c"})) << source;
    }
  }
}

// Update writes an edited row only while it holds what was read: another
// connection's change (or a row put in its place) refuses it, with
// nothing written; the values a caller read earlier count the same way.
TEST(Recordset, UpdateRefusesARowChangedSinceItWasRead) {
  auto db = FiveRows();
  db->Execute("CREATE TABLE P (A LONG, Name TEXT(10))");
  db->Execute("INSERT INTO P VALUES (1, 'one')");
  db->Execute("INSERT INTO P VALUES (2, 'two')");
  // A second connection on the same file, whose changes reach the database behind rs.
  Database other;
  other.Open(db->GetName());
  const auto stored = [&](const char* sql) {
    return db->OpenRecordset(sql, dbOpenSnapshot)->GetFieldValue(0).AsString();
  };

  auto rs = db->OpenRecordset("P");
  rs->MoveLast();
  rs->Edit();
  rs->SetFieldValue("Name", "mine");
  other.Execute("DELETE FROM P WHERE A = 2");
  other.Execute("INSERT INTO P VALUES (3, 'three')");  // under the key of the row deleted
  // The row now under that key holds other values than those read, so Update is refused.
  EXPECT_EQ(ErrorOf([&] { rs->Update(); }), kErrDataChanged);
  rs->CancelUpdate();
  db->Idle();
  // Nothing of 'mine' was written over the new row.
  EXPECT_EQ(stored("SELECT Name FROM P WHERE A = 3"), "three");

  // A row read, then changed elsewhere, then edited with the values read.
  rs->MoveFirst();
  const std::vector<Variant> asRead = {rs->GetFieldValue(0), rs->GetFieldValue(1)};
  other.Execute("UPDATE P SET Name = 'uno' WHERE A = 1");
  // Edit with values read earlier checks the row against those values, not against a fresh read.
  rs->Edit(asRead);
  rs->SetFieldValue("A", 10);
  EXPECT_EQ(ErrorOf([&] { rs->Update(); }), kErrDataChanged);
  rs->CancelUpdate();
  // Delete with the stale values is refused the same way.
  EXPECT_EQ(ErrorOf([&] { rs->Delete(asRead); }), kErrDataChanged);
  db->Idle();
  // A is still 1.
  EXPECT_EQ(stored("SELECT A FROM P WHERE Name = 'uno'"), "1");
  // Read again, it is written.
  rs->Edit();
  rs->SetFieldValue("A", 10);
  rs->Update();
  db->Idle();
  EXPECT_EQ(stored("SELECT A FROM P WHERE Name = 'uno'"), "10");
  other.Execute("DELETE FROM P WHERE A = 10");
  // With the row gone, Edit with old values reports kErrRecordDeleted, not a changed row.
  EXPECT_EQ(ErrorOf([&] { rs->Edit(asRead); }), kErrRecordDeleted);
}

TEST(Recordset, WhatCannotBeWrittenIsRefused) {
  auto db = FiveRows();
  db->Execute("CREATE TABLE U (A LONG)");
  // A snapshot is read only.
  EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("T", dbOpenSnapshot)->Edit(); }), kErrReadOnly);
  // A dynaset over two joined tables is read only.
  EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("SELECT T.A FROM T, U")->Edit(); }), kErrReadOnly);
  EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("SELECT DISTINCT A FROM T")->AddNew(); }), kErrReadOnly);
  // B is computed, so it is not updatable; ID carries dbAutoIncrField.
  auto rs = db->OpenRecordset("SELECT ID, A, A + 1 AS B, Name FROM T");
  EXPECT_EQ(rs->GetFieldInfo("B").attributes & dbUpdatableField, 0);
  EXPECT_NE(rs->GetFieldInfo("A").attributes & dbUpdatableField, 0);
  EXPECT_EQ(rs->GetFieldInfo("ID").attributes & dbAutoIncrField, dbAutoIncrField);
  rs->Edit();
  EXPECT_EQ(ErrorOf([&] { rs->SetFieldValue("B", 1); }), kErrFieldNotUpdatable);
  // 'eleven chars' is 12 characters, more than TEXT(10) holds.
  EXPECT_EQ(ErrorOf([&] { rs->SetFieldValue("Name", "eleven chars"); }), kErrFieldTooSmall);
  EXPECT_EQ(ErrorOf([&] { rs->SetFieldValue("A", "many"); }), kErrConversion);
  // 1e10 is beyond the range of a LONG field.
  EXPECT_EQ(ErrorOf([&] { rs->SetFieldValue("A", 1e10); }), kErrNumericOverflow);
  EXPECT_EQ(ErrorOf([&] { rs->SetFieldValue("Nothing", 1); }), kErrItemNotFound);
  EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("Nowhere"); }), kErrTableNotFound);
  // The table kind needs a table name, not a SELECT.
  EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("SELECT * FROM T", dbOpenTable); }), kErrInvalidOperation);
}

TEST(Recordset, ValuesKeepTheirDaoTypes) {
  auto db = NewDatabase(
      "CREATE TABLE V (B BIT, Y BYTE, S SHORT, L LONG, C CURRENCY, F SINGLE, D DOUBLE, T DATETIME, "
      "X TEXT(20) COLLATE NOCASE, M MEMO TEXT COLLATE NOCASE, O LONGBINARY BLOB)");
  const std::vector<std::uint8_t> bytes = {1, 0, 0x19, 0, 0, 0, 0xFF};
  auto rs = db->OpenRecordset("V");
  rs->AddNew();
  rs->SetFieldValue("B", 5.0);          // any non-zero number is True
  rs->SetFieldValue("Y", 65);
  rs->SetFieldValue("S", 2.5);          // to the even neighbour
  rs->SetFieldValue("L", -123456789.0);
  // Currency keeps four decimals: 12.34567 becomes 123457 ten-thousandths, as checked below.
  rs->SetFieldValue("C", 12.34567);
  rs->SetFieldValue("F", 0.1);
  rs->SetFieldValue("D", 0.1);
  // 1 January 1990 is day 32874, so noon on 2 January is 32875.5, as read back below.
  rs->SetFieldValue("T", OleDate(1990, 1, 2, 12));
  rs->SetFieldValue("X", 12.5);
  rs->SetFieldValue("M", "007");
  rs->SetFieldValue("O", bytes);
  rs->Update();
  // Requery rereads the stored row, so the checks see what was written rather than the edit
  // buffer.
  rs->Requery();
  const struct { const char* name; int type; } types[] = {
      {"B", Variant::vtBoolean}, {"Y", Variant::vtByte},   {"S", Variant::vtInteger}, {"L", Variant::vtLong},
      {"C", Variant::vtCurrency}, {"F", Variant::vtSingle}, {"D", Variant::vtDouble}, {"T", Variant::vtDate},
      {"X", Variant::vtString},  {"M", Variant::vtString},  {"O", Variant::vtBinary},
  };
  for (const auto& t : types) EXPECT_EQ(rs->GetFieldValue(t.name).GetType(), t.type) << t.name;
  // True reads back as -1.
  EXPECT_EQ(rs->GetFieldValue("B").AsLong(), -1);
  EXPECT_EQ(rs->GetFieldValue("S").AsLong(), 2);
  EXPECT_EQ(rs->GetFieldValue("C").GetCurrency(), 123457);
  // SINGLE keeps only float precision, so it is compared as a float; DOUBLE returns 0.1 as the
  // same double.
  EXPECT_FLOAT_EQ(static_cast<float>(rs->GetFieldValue("F").AsDouble()), 0.1f);
  EXPECT_EQ(rs->GetFieldValue("D").AsDouble(), 0.1);
  EXPECT_DOUBLE_EQ(rs->GetFieldValue("T").AsDate().Value(), 32875.5);
  // A number written into a text field reads back as its text.
  EXPECT_EQ(rs->GetFieldValue("X").AsString(), "12.5");
  EXPECT_EQ(rs->GetFieldValue("M").AsString(), "007");
  EXPECT_EQ(rs->GetFieldValue("O").GetByteArray(), bytes);
  rs->Edit();
  // Every field, whatever its type, can be set to Null.
  for (const auto& t : types) rs->SetFieldValueNull(t.name);
  rs->Update();
  rs->Requery();
  for (const auto& t : types) EXPECT_TRUE(rs->IsFieldNull(rs->FindField(t.name))) << t.name;
  // Field names match without regard to case; O is the eleventh column, ordinal 10 counting from
  // zero.
  EXPECT_EQ(rs->GetFieldInfo("o").ordinalPosition, 10);
  EXPECT_EQ(rs->GetFieldInfo(1).name, "Y");
}

TEST(Recordset, UpdatingTheSortKeyDuringAPassVisitsEveryRowOnce) {
  // The numbering passes rewrite a column of the index that orders them.
  auto db = NewDatabase("CREATE TABLE H (Ident TEXT(10) COLLATE NOCASE, HN LONG, Event TEXT(5) COLLATE NOCASE);"
                        "CREATE INDEX \"H.PrimIndex\" ON H (HN, Ident);");
  for (int i = 0; i < 200; ++i)
    db->Execute("INSERT INTO H VALUES ('P" + std::to_string(i % 7) + "', 0, '" + (i % 3 ? "IN" : "B") + "')");
  auto rs = db->OpenRecordset("SELECT * FROM H ORDER BY HN, Ident");
  int visited = 0;
  for (; !rs->IsEOF(); rs->MoveNext(), ++visited) {
    rs->Edit();
    // Each new HN is 1000 or more, above the 0 of every unvisited row, so the edited row moves
    // behind the rest of the sort order and the pass must not meet it again.
    rs->SetFieldValue("HN", 1000 + visited);
    rs->Update();
  }
  // Exactly 200 visits means no row was skipped or visited twice.
  EXPECT_EQ(visited, 200);
  auto check = db->OpenRecordset("SELECT min(HN), count(*) FROM H", dbOpenSnapshot);
  EXPECT_EQ(check->GetFieldValue(0).AsLong(), 1000);
  EXPECT_EQ(check->GetFieldValue(1).AsLong(), 200);
}

TEST(Recordset, TextSortsAndComparesWithoutRegardToCase) {
  auto db = NewDatabase("CREATE TABLE E (Ident TEXT(10) COLLATE NOCASE);"
                        "INSERT INTO E VALUES ('b'), ('A'), ('a'), ('B');");
  // Under NOCASE, 'a' and 'B' match all four rows.
  auto rs = db->OpenRecordset("SELECT Ident FROM E WHERE Ident = 'a' OR Ident = 'B' ORDER BY Ident");
  rs->MoveLast();
  EXPECT_EQ(rs->GetRecordCount(), 4);
  rs->MoveFirst();
  EXPECT_EQ(rs->GetFieldValue(0).AsString().size(), 1u);
  std::string order;
  for (; !rs->IsEOF(); rs->MoveNext()) order += rs->GetFieldValue(0).AsString();
  // The A's come before the B's; the order within one letter is left open.
  EXPECT_TRUE(order == "AabB" || order == "aAbB" || order == "AaBb" || order == "aABb") << order;
}

}  // namespace
}  // namespace dao
