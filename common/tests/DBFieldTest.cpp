/*
 * Tests DBField, a column binding over a dao recordset, against a temporary database holding one
 * row of each column type. The tests cover reading any type as a number or as text, NULL handling
 * under the infinity flag, column classification, and writing inside Edit/Update. They also check
 * how failures go to the scripted prompter rather than being thrown; the exception is a failed
 * numeric read of text, which throws. The free helpers FieldValueToText, FormatDateUS,
 * FormatDateISO and DateValueToISO are checked too.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/DBField.h"
#include "platform/db/Dao.h"
#include "platform/db/Statement.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/TempFiles.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::unique_ptr<dao::Database> NewDatabase(const std::string& sql) {
  // The counter gives each database of the process its own file name, so no two of them share a
  // file.
  static int counter = 0;
  auto db = std::make_unique<dao::Database>();
  db->Create(sys::TempFolder() + "/dbfield" + std::to_string(++counter) + ".dbq");
  dao::Exec(db->GetHandle(), sql);
  return db;
}

// One row of every type the system distinguishes; dates as OLE numbers
// (32875.5 is 2 January 1990 12:00, 32873 is 31 December 1989).
std::unique_ptr<dao::Database> TypedRow() {
  return NewDatabase(
      "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, B BIT, Y BYTE, S SHORT, L LONG, C CURRENCY,"
      " F SINGLE, D DOUBLE, T1 DATETIME, T2 DATETIME, T3 DATETIME, X TEXT(50) COLLATE NOCASE,"
      " M MEMO TEXT COLLATE NOCASE, N DOUBLE, BIG LONG, NEG LONG, NUM TEXT(50));"
      "INSERT INTO T (B, Y, S, L, C, F, D, T1, T2, T3, X, M, N, BIG, NEG, NUM) VALUES"
      " (-1, 65, 7, 42, 12.5, 1.5, 0.1, 32875.5, 32873, -1.25, '  two words  ', 'memo', NULL,"
      " 1234567, -89, '12.5');");
}

// Installs a scripted prompter for its lifetime, so the tests can read back the messages shown.
// The prompter is declared first so that it outlives the scope that installs it.
struct Prompts {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope{prompter};
};

TEST(DBField, UnboundFieldReadsNothingAndWritesNothing) {
  Prompts p;
  DBField f;
  EXPECT_EQ(static_cast<double>(f), 0.0);
  EXPECT_EQ(static_cast<std::string>(f), "");
  EXPECT_FALSE(f.IsDefined());
  f = 3.0;
  f = "text";
  EXPECT_EQ(f.Type(), -1);
  EXPECT_EQ(f.Index(), -1);
  EXPECT_TRUE(p.prompter.shown().empty());
}

TEST(DBField, ReadsEveryTypeAsNumberAndText) {
  auto db = TypedRow();
  auto rs = db->OpenRecordset("T");
  // Dates read as days from 1 January 1990 (32875.5 gives 1.5, 32873 gives -1) and print without
  // the time. The byte 65 prints as "A", currency prints empty and text comes back trimmed; NAN
  // means the number is not checked.
  const struct {
    const char* column;
    double number;
    const char* text;
  } cases[] = {
      {"B", -1, "-1"},          {"Y", 65, "A"},
      {"S", 7, "7"},            {"L", 42, "42"},
      {"C", 12.5, ""},          {"F", 1.5, "1.5"},
      {"D", 0.1, "0.1"},        {"T1", 1.5, "01/02/1990"},
      {"T2", -1, "12/31/1989"}, {"T3", -32874.75, "12/29/1899"},
      {"X", NAN, "two words"},  {"BIG", 1234567, "1234567"},
      {"NEG", -89, "-89"},      {"NUM", 12.5, "12.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const DBField f(rs.get(), c.column);
    if (!std::isnan(c.number)) {
      EXPECT_DOUBLE_EQ(static_cast<double>(f), c.number);
    }
    EXPECT_EQ(static_cast<std::string>(f), c.text);
    EXPECT_TRUE(f.IsDefined());
  }
}

// On a NULL column the plain field reads 0 and the flagged one reads +infinity. With the flag set,
// assigning +infinity stores NULL.
TEST(DBField, NullReadsZeroOrInfinityAndInfinityWritesNull) {
  auto db = TypedRow();
  auto rs = db->OpenRecordset("T");
  DBField plain(rs.get(), "N");
  DBField marked(rs.get(), "N", true);
  EXPECT_EQ(static_cast<double>(plain), 0.0);
  EXPECT_EQ(static_cast<double>(marked), kInf);
  EXPECT_EQ(static_cast<std::string>(marked), "");
  EXPECT_FALSE(marked.IsDefined());

  DBField d(rs.get(), "D", true);
  rs->Edit();
  d = kInf;
  rs->Update();
  EXPECT_TRUE(rs->GetFieldValue("D").IsNull());
  EXPECT_EQ(static_cast<double>(d), kInf);

  // Without the flag +infinity is a number like any other.
  d.SetdbRetNull(false);
  rs->Edit();
  d = kInf;
  rs->Update();
  EXPECT_FALSE(rs->GetFieldValue("D").IsNull());
  EXPECT_EQ(static_cast<double>(d), kInf);
}

TEST(DBField, ClassifiesColumns) {
  auto db = TypedRow();
  auto rs = db->OpenRecordset("T");
  EXPECT_FALSE(DBField(rs.get(), "M").IsText());
  EXPECT_FALSE(DBField(rs.get(), "M").IsNumeric());
  EXPECT_TRUE(DBField(rs.get(), "X").IsText());
  EXPECT_TRUE(DBField(rs.get(), "B").IsBool());
  // The autoincrement ID is a long, yet it counts as a counter and not as numeric.
  EXPECT_FALSE(DBField(rs.get(), "ID").IsNumeric());
  EXPECT_TRUE(DBField(rs.get(), "ID").IsCounter());
  EXPECT_EQ(DBField(rs.get(), "ID").Type(), dao::dbLong);
  for (const char* numeric : {"Y", "S", "L", "F", "D"}) EXPECT_TRUE(DBField(rs.get(), numeric).IsNumeric()) << numeric;
  for (const char* other : {"B", "C", "T1", "X"}) EXPECT_FALSE(DBField(rs.get(), other).IsNumeric()) << other;
  // ID is position 0, so L, the fifth column, is at position 4.
  EXPECT_EQ(DBField(rs.get(), 4).Name(), "L");
  EXPECT_EQ(DBField(rs.get(), "L").Index(), 4);
  // The position is the recordset's, not the table's.
  auto selected = db->OpenRecordset("SELECT NEG, L FROM T");
  EXPECT_EQ(DBField(selected.get(), "L").Index(), 1);
  EXPECT_EQ(static_cast<double>(DBField(selected.get(), "L")), 42.0);
}

TEST(DBField, TextThatIsNoNumberShowsItsNameAndThrows) {
  Prompts p;
  auto db = TypedRow();
  auto rs = db->OpenRecordset("T");
  const DBField f(rs.get(), "X");
  EXPECT_THROW(static_cast<void>(static_cast<double>(f)), dao::Exception);
  // X is position 11 of the table, counting ID as 0.
  EXPECT_EQ(p.prompter.texts(), std::vector<std::string>{"Unable to read value of the field X,index is 11"});
}

TEST(DBField, DefineReportsMissingColumns) {
  Prompts p;
  auto db = TypedRow();
  auto rs = db->OpenRecordset("T");
  // The table has 17 columns, ID and 16 more, so position 17 is one past the end: the type is -1
  // but the index is kept.
  const DBField byIndex(rs.get(), rs->GetFieldCount());
  EXPECT_EQ(byIndex.Type(), -1);
  EXPECT_EQ(byIndex.Index(), rs->GetFieldCount());
  EXPECT_EQ(p.prompter.last(), "DBField object construction: field # 17 does not exist.");

  // A name that is not found leaves both index and type at -1, and reading the field gives 0.
  const DBField byName(rs.get(), "Nowhere");
  EXPECT_EQ(byName.Index(), -1);
  EXPECT_EQ(byName.Type(), -1);
  EXPECT_EQ(p.prompter.last(), dao::ErrorText(dao::kErrItemNotFound));
  EXPECT_EQ(static_cast<double>(byName), 0.0);
}

TEST(DBField, WritesNumbersTextsAndDates) {
  auto db = TypedRow();
  auto rs = db->OpenRecordset("T");
  DBField l(rs.get(), "L"), x(rs.get(), "X"), t(rs.get(), "T1");
  rs->Edit();
  l = 17.0;
  x = "O'Neil";
  t = 32874.25;  // an OLE date: 1 January 1990 06:00
  rs->Update();
  EXPECT_EQ(static_cast<double>(l), 17.0);
  EXPECT_EQ(static_cast<std::string>(x), "O'Neil");
  // Read back as days from 1 January 1990, the time 06:00 leaves 0.25.
  EXPECT_DOUBLE_EQ(static_cast<double>(t), 0.25);
}

TEST(DBField, WriteErrorsAreShownAndConsumed) {
  Prompts p;
  auto db = TypedRow();
  auto rs = db->OpenRecordset("T");
  DBField l(rs.get(), "L");
  // Assigning outside Edit shows the field, its type code and the value together with the
  // recordset error, and does not throw.
  l = 5.0;  // not in edit mode
  EXPECT_EQ(p.prompter.last(),
            "DBField::operator = (double\tx)\nthe field name is L, index = 4, data type is 4, m_bRetdbNull is false"
            " And the value is 5.\nThe error message as follow:\n" +
                dao::ErrorText(dao::kErrUpdateWithoutEdit));
  rs->Edit();
  l = "abc";
  EXPECT_EQ(p.prompter.last(), dao::ErrorText(dao::kErrConversion));
  // After the failed conversion, cancelling keeps the stored 42.
  rs->CancelUpdate();
  EXPECT_EQ(static_cast<double>(l), 42.0);
}

TEST(DBField, AssignmentCopiesTheValueAndCopyConstructionTheBinding) {
  auto db = NewDatabase(
      "CREATE TABLE A (V DOUBLE, W TEXT(10));"
      "CREATE TABLE B (V DOUBLE, W TEXT(10));"
      "INSERT INTO A VALUES (2.5, 'from');"
      "INSERT INTO B VALUES (NULL, NULL);");
  auto a = db->OpenRecordset("A");
  auto b = db->OpenRecordset("B");
  const DBField av(a.get(), "V"), aw(a.get(), "W");
  DBField bv(b.get(), "V"), bw(b.get(), "W");
  b->Edit();
  // Assigning one field to another writes the source's current value into the target's column;
  // copy construction binds the same column.
  bv = av;
  bw = aw;
  b->Update();
  EXPECT_EQ(b->GetFieldValue("V").AsDouble(), 2.5);
  EXPECT_EQ(b->GetFieldValue("W").AsString(), "from");

  const DBField copy(av);
  EXPECT_EQ(copy.Name(), "V");
  EXPECT_EQ(static_cast<double>(copy), 2.5);
}

TEST(FieldValueToText, FollowsTheVariantType) {
  using V = dao::Variant;
  // Booleans print as -1 and a byte as its character; currency and binary print empty, and dates
  // print without the time.
  const struct {
    V value;
    const char* text;
  } cases[] = {
      {V(), ""},
      {V::MakeNull(), ""},
      {V::MakeInteger(-300), "-300"},
      {V(true), "-1"},
      {V(2147483647L), "2147483647"},
      {V(0.25f), "0.25"},
      {V(1e20), "1e+20"},
      {V::MakeCurrency(125000), ""},
      {V::MakeDate(32875.75), "01/02/1990"},
      {V("as is "), "as is "},
      {V::MakeByte(66), "B"},
      {V(std::vector<std::uint8_t>{1, 2}), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldValueToText(c.value), c.text) << c.text;
}

TEST(FormatDate, UsesTheStrftimeFormatsAndMarksNullAndInvalidDates) {
  const dao::OleDate date(2024, 2, 29, 13, 5, 0);
  EXPECT_EQ(FormatDateUS(date), "02/29/2024");
  EXPECT_EQ(FormatDateISO(date), "2024-02-29");
  EXPECT_EQ(FormatDateUS(dao::OleDate::Null()), "");
  // 30 February does not exist, so that date is invalid, while 29 February 2024 is a leap day.
  EXPECT_EQ(FormatDateISO(dao::OleDate(2024, 2, 30)), "Invalid DateTime");
  EXPECT_EQ(DateValueToISO(dao::Variant(date)), "2024-02-29");
  // DateValueToISO throws a std::string for a variant that is not a date.
  try {
    DateValueToISO(dao::Variant(12.0));
    FAIL() << "no exception";
  } catch (const std::string& text) {
    EXPECT_EQ(text, "The value must be a date.");
  }
}

}  // namespace
