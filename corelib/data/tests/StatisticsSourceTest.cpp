// The variables of the descriptive statistics: the fields listed for a
// source, the statements and stored query written for them, and the
// texts of field values.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "corelib/data/StatisticsSource.h"
#include "corelib/data/VariantToText.h"
#include "platform/db/Dao.h"

namespace {

using data_testing::NewTemplateCopy;
using data_testing::TestDataBase;

TEST(VariantToText, ValuesAndTypeWords) {
  EXPECT_EQ(VariantToText(dao::Variant(42)), "42");
  EXPECT_EQ(VariantToText(dao::Variant(0.1)), "0.1");
  EXPECT_EQ(VariantToText(dao::Variant(1234567.0)), "1.23457e+06");
  EXPECT_EQ(VariantToText(dao::Variant(2.5f)), "2.5");
  EXPECT_EQ(VariantToText(dao::Variant()), "");
  EXPECT_EQ(VariantToText(dao::Variant::MakeNull()), "");
  EXPECT_EQ(VariantToText(dao::Variant::MakeInteger(-7)), "-7");
  EXPECT_EQ(VariantToText(dao::Variant(true)), "TRUE");
  EXPECT_EQ(VariantToText(dao::Variant(false)), "FALSE");
  EXPECT_EQ(VariantToText(dao::Variant::MakeByte(65)), "65") << "a byte is a number";
  EXPECT_EQ(VariantToText(dao::Variant(dao::OleDate(2020, 3, 7))), "03/07/2020");
  EXPECT_EQ(VariantToText(dao::Variant("text")), "text");
  const struct {
    unsigned type;
    const char* text;
  } words[] = {
      {0x2003, "Array of VT_I4"},          {0x4005, "Pointer to VT_R8"},
      {0x6008, "Array of Pointer to VT_BSTR"}, {0x2011, "Array of VT_UI1"},
      {9, "VT_DISPATCH"},                  {25, "VT_HRESULT"},
      {72, "VT_CLSID"},                    {14, "Fish"},
      {0x200E, "Array of "},               {40, "Fish"},
  };
  for (const auto& w : words) EXPECT_EQ(VariantTypeText(w.type), w.text) << w.type;
}

TEST(StatisticsSource, SelectItemOfAFieldIsTheItemThatDefinesIt) {
  const std::string list = "A+B AS [X], C*2 AS [Y], D AS [Z]";
  EXPECT_EQ(SelectItemOfField(list, "Y"), " C*2 AS [Y]");
  EXPECT_EQ(SelectItemOfField(list, "X"), "A+B AS [X]");
  EXPECT_EQ(SelectItemOfField(list, "W"), "");
  EXPECT_EQ(SelectItemOfField("", "X"), "");
}

TEST(StatisticsSource, StatementsNameTheLeadingFieldsAndBracketNames) {
  const StatSourceFlags all{1, 1, 1};
  EXPECT_EQ(SelectionStatement(all, {"A", "WorkingAge", "B"}, "T", "A > 0", ""),
            "Select [Ident], [Date], [WorkingAge], [A], [B] From [T] Where A > 0 ORDER BY [Ident], [Date], "
            "[WorkingAge]");
  const StatSourceFlags noDate{1, 0, 1};
  EXPECT_EQ(SelectionStatement(noDate, {"WorkingAge"}, "My Table", "", ""),
            "Select [Ident], [WorkingAge] From [My Table] ORDER BY [Ident], [WorkingAge]");
  EXPECT_EQ(SelectionStatement({}, {"Oil"}, "inspections", "", "Fe*2 AS [Oil]"),
            "Select Fe*2 AS [Oil] From [inspections]");
  EXPECT_EQ(VariableStatement(all, "Q", "A"),
            "SELECT [Ident], [Date], [WorkingAge], [A] From [Q] ORDER BY [A], [Ident], [Date], [WorkingAge]");
  EXPECT_EQ(VariableStatement(all, "Q", "WorkingAge"),
            "SELECT [Ident], [Date], [WorkingAge] From [Q] ORDER BY [WorkingAge], [Ident], [Date]");
  std::vector<std::string> columns;
  EXPECT_EQ(PairStatement(noDate, "Q", "A", "WorkingAge", &columns),
            "SELECT [Ident], [WorkingAge], [A] From [Q] ORDER BY [A], [Ident], [WorkingAge]");
  EXPECT_EQ(columns, (std::vector<std::string>{"Ident", "WorkingAge", "A"}));
}

TEST(StatisticsSource, NumericFieldsAreListedAndTheLeadingOnesFlagged) {
  TestDataBase db(NewTemplateCopy());
  dao::Database& dao = *db.GetDaoDatabase();
  dao.Execute("CREATE TABLE T (Ident COUNTER, [Date] DATETIME, WorkingAge DOUBLE, A DOUBLE, B BYTE, C CURRENCY, "
              "N TEXT(10), S SINGLE, L LONG)");
  dao.Execute("CREATE TABLE U (Ident LONG, WorkingAge SHORT, X DOUBLE)");
  StatSourceFlags flags;
  EXPECT_EQ(ListStatisticsFields(db, dao, "T", true, flags),
            (std::vector<std::string>{"WorkingAge", "A", "B", "S", "L"}));
  EXPECT_EQ(flags.hasIdent, 1) << "a counter named Ident flags without being listed";
  EXPECT_EQ(flags.hasDate, 1);
  EXPECT_EQ(flags.hasWorkingAge, 1);
  EXPECT_EQ(ListStatisticsFields(db, dao, "U", true, flags), (std::vector<std::string>{"Ident", "WorkingAge", "X"}));
  EXPECT_EQ(flags.hasDate, 0);

  // The query selects the chosen fields; writing it again replaces it.
  const std::string first = SelectionStatement(flags, {"X"}, "U", "", "");
  ASSERT_TRUE(StoreSelectionQuery(dao, "Descriptive_Statistics_One_Variable", first));
  ASSERT_TRUE(StoreSelectionQuery(dao, "Descriptive_Statistics_One_Variable",
                                  SelectionStatement(flags, {"X", "WorkingAge"}, "U", "X > 1", "")));
  EXPECT_EQ(ListStatisticsFields(db, dao, "Descriptive_Statistics_One_Variable", false, flags),
            (std::vector<std::string>{"Ident", "WorkingAge", "X"}));
  EXPECT_EQ(flags.hasIdent + flags.hasWorkingAge, 2);
  EXPECT_THROW(ListStatisticsFields(db, dao, "Missing", true, flags), dao::Exception);
}

}  // namespace
