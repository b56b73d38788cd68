/*
 * Checks the date arithmetic behind Jet date values: day numbers counted from 30 December 1899 as
 * OLE dates, their split back into calendar parts, moves along a linear seconds time line, and the
 * reading and writing of date texts. Each table-driven test runs its cases in a loop and tags each
 * failure with its input, so one bad case does not hide the others.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/db/JetDate.h"

namespace dao::jet {
namespace {

// Reference values: OLE date numbers as Jet and every OLE library give them.
TEST(JetDate, DayNumbersAreOleDates) {
  // Each row pairs a calendar date with its day number. 1900 counts as a common year, so 1 January
  // is 2, 1 February is 33 and 1 March is 33 + 28 = 61.
  const struct {
    int y, m, d;
    long long day;
  } cases[] = {{1899, 12, 30, 0},  {1899, 12, 31, 1},  {1900, 1, 1, 2},           {1900, 3, 1, 61},
               {2000, 1, 1, 36526}, {2001, 3, 15, 36965}, {100, 1, 1, -657434}, {9999, 12, 31, 2958465}};
  for (const auto& c : cases) {
    EXPECT_EQ(DayNumber(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
    const auto parts = SplitOleDate(static_cast<double>(c.day));
    ASSERT_TRUE(parts);
    // Packing year, month and day into one yyyymmdd number lets a single comparison report the
    // whole date on failure.
    EXPECT_EQ(parts->year * 10000 + parts->month * 100 + parts->day, c.y * 10000 + c.m * 100 + c.d);
  }
  EXPECT_EQ(WeekdayOfDayNumber(36965), 5);  // 15 March 2001 was a Thursday
  EXPECT_EQ(WeekdayOfDayNumber(1), 1);      // 31 December 1899 was a Sunday
  // These are one day past either end of the table's range, 31 December 9999 and 1 January 100,
  // and they have no split.
  EXPECT_FALSE(SplitOleDate(2958466));
  EXPECT_FALSE(SplitOleDate(-657435));
}

// Before 30 December 1899 the fraction still counts forward from midnight.
TEST(JetDate, NegativeDatesKeepTheirTimeOfDay) {
  // -1.25 takes its day from the whole part, 29 December. It takes its hour from the fraction 0.25
  // read forward from midnight, which gives 6:00.
  const auto p = SplitOleDate(-1.25);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->day, 29);
  EXPECT_EQ(p->hour, 6);
  // -0.5 lies on day 0, 30 December, at 12:00, the same moment as 0.5.
  const auto q = SplitOleDate(-0.5);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->day, 30);
  EXPECT_EQ(q->hour, 12);
  // Six hours later on the time line is 29 December, 12:00: -1.5.
  EXPECT_DOUBLE_EQ(*SecondsToOle(*OleToSeconds(-1.25) + 6 * 3600), -1.5);
  // -1.75 is 29 December 18:00; twelve hours on is 30 December 6:00, which is 0.25.
  EXPECT_DOUBLE_EQ(*SecondsToOle(*OleToSeconds(-1.75) + 12 * 3600), 0.25);
}

// Two-digit years 00 to 29 read as the 2000s and 30 to 99 as the 1900s, and a time alone lands on
// day 0. Texts with no year, an impossible day or hour, or trailing words give no value.
TEST(JetDate, ReadsDateTextsAsJet) {
  // 1/1/2029 is 36526 + 29 * 365 + 8 leap days; 1/1/1930 is 2 + 30 * 365 + 7.
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"3/15/2001", 36965},
      {"03/15/01", 36965},
      {"2001-03-15", 36965},
      {"2001/3/15", 36965},
      {"15-Mar-2001", 36965},
      {"15 March 2001", 36965},
      {"March 15, 2001", 36965},
      {"Thursday, March 15, 2001", 36965},
      {"15/3/2001", 36965},  // no 15th month: day first
      {"3/15/2001 12:00:00 PM", 36965.5},
      {"3/15/2001 6:00 AM", 36965.25},
      {"03/15/2001 18:00", 36965.75},
      {"2001-03-15 12:00:00 AM", 36965},
      {"6 PM", 0.75},
      {"12:00", 0.5},
      {"1/1/29", 47119},
      {"1/1/30", 10959},
      {"1/1/00", 36526},
      {"2/29/2000", 36585},
      {"2/30/2001", std::nullopt},
      {"2/29/2001", std::nullopt},
      {"13/13/2001", std::nullopt},
      {"3/15", std::nullopt},
      {"25:00", std::nullopt},
      {"13:00 PM", std::nullopt},
      {"1/1/10000", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"3/15/2001 x", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto value = ParseDateText(c.text);
    // ASSERT ends the case before the value is dereferenced when presence differs.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
    if (value) {
      EXPECT_NEAR(*value, *c.value, 1e-9) << c.text;
    }
  }
}

TEST(JetDate, WritesGeneralDateTexts) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{36965, "3/15/2001"},
               {36965.5, "3/15/2001 12:00:00 PM"},
               {36965 + 1.0 / 86400, "3/15/2001 12:00:01 AM"},
               {36965.999999, "3/16/2001"},  // rounds to the second
               {0.75, "6:00:00 PM"},
               {0, "12/30/1899"},
               {-1.25, "12/29/1899 6:00:00 AM"}};
  for (const auto& c : cases) EXPECT_EQ(GeneralDateText(c.value), c.text) << c.value;
  EXPECT_EQ(GeneralDateText(1e7), "");
}

TEST(JetDate, ReadsIsoDateTextsOnly) {
  // 15 March 2001 is day 36965; 13:30 is 0.5625 of a day.
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"2001-03-15", 36965},
               {"2001-03-15 13:30", 36965.5625},
               {"2001-03-15T13:30:00", 36965.5625},
               {"2001-03-15 13:29:59.5", 36965.5625},
               {"2001-03-15 13:30:00.499", 36965.5625},
               {"1899-12-30", 0},
               {"2001-02-29", std::nullopt},
               {"2001-3-15", std::nullopt},
               {"3/15/2001", std::nullopt},
               {"2001-03-15 ", std::nullopt},
               {"2001-03-15 25:00", std::nullopt},
               {"2001-03-15T13", std::nullopt},
               {"", std::nullopt}};
  for (const auto& c : cases) {
    const auto value = ParseIsoDateText(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
    if (value) {
      EXPECT_NEAR(*value, *c.value, 1e-9) << c.text;
    }
  }
}

}  // namespace
}  // namespace dao::jet
