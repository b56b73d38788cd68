/*
 * Tests the value types below the data layer: OleDate day numbers and date parsing, Variant
 * conversions and their errors, and the quoting helpers used to build SQL. Dates count days from
 * 30 December 1899, with the time of day as the fraction, and the cases check both directions.
 * Conversion failures are checked by catching Exception and comparing its number.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/db/Exception.h"
#include "platform/db/OleDate.h"
#include "platform/db/Quote.h"
#include "platform/db/Variant.h"

namespace dao {
namespace {

TEST(OleDate, CalendarDatesGiveTheirDayNumbers) {
  // Day numbers counted by hand from 30 December 1899.
  const struct { int y, m, d, h, mi; double value; } cases[] = {
      {1899, 12, 30, 0, 0, 0.0},    {1899, 12, 31, 0, 0, 1.0},  {1900, 3, 1, 0, 0, 61.0},
      {1990, 1, 1, 0, 0, 32874.0},  {2000, 1, 1, 12, 0, 36526.5}, {1899, 12, 29, 6, 0, -1.25},
      {1899, 12, 28, 18, 0, -2.75},
  };
  // 1 March 1900 is 2 + 31 + 28 = 61; before the epoch the whole part gives the day and the
  // fraction still adds the time, so 29 December 06:00 is -1.25.
  for (const auto& c : cases) {
    const OleDate date(c.y, c.m, c.d, c.h, c.mi);
    EXPECT_DOUBLE_EQ(date.Value(), c.value) << c.y << "-" << c.m << "-" << c.d;
    // Building a date back from the number must give the same calendar fields.
    const OleDate back(c.value);
    EXPECT_EQ(back.GetYear(), c.y);
    EXPECT_EQ(back.GetMonth(), c.m);
    EXPECT_EQ(back.GetDay(), c.d);
    EXPECT_EQ(back.GetHour(), c.h);
  }
}

TEST(OleDate, ContinuousAcrossTheEpoch) {
  // 29 December 1899 06:00 is three quarters of a day before the epoch.
  EXPECT_DOUBLE_EQ(OleDate(-1.25).Continuous(), -0.75);
  // Differences use continuous time: noon on 2 January minus midnight on 1 January is 1.5 days.
  EXPECT_DOUBLE_EQ(OleDate(1990, 1, 2, 12) - OleDate(1990, 1, 1), 1.5);
  // 31 December is 1 and 29 December 06:00 is -0.75 in continuous time, so the gap is 1.75.
  EXPECT_DOUBLE_EQ(OleDate(1899, 12, 31) - OleDate(1899, 12, 29, 6), 1.75);
  // FromContinuous turns -0.75 back into the stored day number -1.25.
  EXPECT_DOUBLE_EQ(OleDate::FromContinuous(-0.75), -1.25);
}

TEST(OleDate, InvalidAndNullDates) {
  // 2001 is not a leap year; 2000 is.
  EXPECT_FALSE(OleDate(2001, 2, 29).IsValid());
  EXPECT_FALSE(OleDate(2000, 13, 1).IsValid());
  EXPECT_TRUE(OleDate(2000, 2, 29).IsValid());
  // A number too large for a date formats as 'Invalid DateTime', and a null date formats as empty
  // text.
  EXPECT_EQ(OleDate(1e9).Format("%Y"), "Invalid DateTime");
  EXPECT_EQ(OleDate::Null().Format("%Y"), "");
  EXPECT_EQ(OleDate(1990, 1, 2, 12).Format("%m/%d/%Y"), "01/02/1990");
  EXPECT_EQ(OleDate(2024, 3, 5).GetDayOfWeek(), 3);  // a Tuesday
}

TEST(OleDate, ParsesTheDateTexts) {
  const struct { const char* text; int y, m, d, h; } cases[] = {
      {"3/15/2001", 2001, 3, 15, 0},        {"03/15/01", 2001, 3, 15, 0},
      {"1/1/29", 2029, 1, 1, 0},            {"1/1/30", 1930, 1, 1, 0},
      {"2001-03-15", 2001, 3, 15, 0},       {"3/15/2001 12:00:00 PM", 2001, 3, 15, 12},
      {"3/15/2001 12:30 AM", 2001, 3, 15, 0}, {"3/15/2001 17:05", 2001, 3, 15, 17},
  };
  // Two-digit years up to 29 fall in the 2000s and 30 and above in the 1900s; 12 PM is hour 12 and
  // 12:30 AM is hour 0.
  for (const auto& c : cases) {
    const OleDate d = OleDate::Parse(c.text);
    ASSERT_TRUE(d.IsValid()) << c.text;
    EXPECT_EQ(d.GetYear(), c.y) << c.text;
    EXPECT_EQ(d.GetMonth(), c.m) << c.text;
    EXPECT_EQ(d.GetDay(), c.d) << c.text;
    EXPECT_EQ(d.GetHour(), c.h) << c.text;
  }
  EXPECT_FALSE(OleDate::Parse("yesterday").IsValid());
  // 30 February is invalid and does not roll over into March.
  EXPECT_FALSE(OleDate::Parse("2/30/2001").IsValid());
}

TEST(Variant, ConvertsAsVariantsDo) {
  // True is -1 as a number.
  EXPECT_EQ(Variant(true).AsDouble(), -1.0);
  EXPECT_EQ(Variant(std::string(" 12.5")).AsDouble(), 12.5);
  EXPECT_EQ(Variant(2.5).AsLong(), 2);   // half to even
  EXPECT_EQ(Variant(3.5).AsLong(), 4);
  EXPECT_EQ(Variant(-2.5).AsLong(), -2);
  EXPECT_EQ(Variant().AsDouble(), 0.0);  // Empty
  // Currency is held in ten-thousandths: 123456 is 12.3456.
  EXPECT_EQ(Variant::MakeCurrency(123456).AsDouble(), 12.3456);
  EXPECT_EQ(Variant(1234567.0).AsString(), "1234567");
  EXPECT_EQ(Variant(0.1).AsString(), "0.1");
  EXPECT_EQ(Variant(true).AsString(), "-1");
  EXPECT_EQ(Variant::MakeDate(OleDate(2001, 3, 15, 14, 30).Value()).AsString(), "3/15/2001 14:30:00");
  // 2147483648 does not fit a 32-bit LONG, so the Variant holds a double.
  EXPECT_EQ(Variant(2147483648L).GetType(), Variant::vtDouble);
  // Each value must make AsLong throw the given error; 3e9 is above the LONG range.
  const struct { Variant v; int number; } failures[] = {
      {Variant::MakeNull(), kErrInvalidUseOfNull},
      {Variant("abc"), kErrConversion},
      {Variant("nan"), kErrConversion},  // numbers are decimal: no NaN, infinity or hexadecimal text
      {Variant("-infinity"), kErrConversion},
      {Variant("0x10"), kErrConversion},
      {Variant(3e9), kErrNumericOverflow},
      {Variant(std::vector<std::uint8_t>{1, 2}), kErrConversion},
  };
  for (const auto& f : failures) {
    try {
      (void)f.v.AsLong();
      ADD_FAILURE() << "no exception for type " << f.v.GetType();
    } catch (const Exception& e) {
      EXPECT_EQ(e.number(), f.number);
    }
  }
}

TEST(Variant, KeepsBytesAsTheyAre) {
  const std::vector<std::uint8_t> bytes = {0, 1, 0xFF, 0, 'a'};
  const Variant v(bytes);
  EXPECT_EQ(v.GetType(), Variant::vtBinary);
  EXPECT_EQ(v.GetByteArray(), bytes);
  EXPECT_TRUE(v == Variant::MakeBinary(bytes));
  // Binary never equals a string, even one holding the same bytes.
  EXPECT_FALSE(v == Variant(std::string("\0\1", 2)));
}

TEST(SqlQuote, DoublesApostrophes) {
  // Each apostrophe is doubled and the whole is wrapped in apostrophes, so empty text becomes ''.
  const struct { std::string_view in, out; } cases[] = {{"", "''"}, {"O'Neil", "'O''Neil'"}, {"'", "''''"}};
  for (const auto& c : cases) EXPECT_EQ(QuoteValue(c.in), c.out) << c.in;
}

TEST(SqlQuote, BracketsNamesAndRefusesThoseThatCannotBeBracketed) {
  EXPECT_EQ(BracketName("Working Age"), "[Working Age]");
  EXPECT_EQ(BracketName("DEFAULT"), "[DEFAULT]");
  // An empty name, a closing bracket or a line break cannot be bracketed and raises
  // kErrInvalidName.
  for (const std::string_view bad : {std::string_view(""), std::string_view("a]b"), std::string_view("a\nb")}) {
    try {
      BracketName(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.number(), kErrInvalidName);
    }
  }
  // Double quotes inside an identifier are doubled.
  EXPECT_EQ(QuoteIdentifier("a\"b"), "\"a\"\"b\"");
  // IndexNameFromStored undoes StoredIndexName for the same table.
  EXPECT_EQ(IndexNameFromStored("Events", StoredIndexName("Events", "PrimIndex")), "PrimIndex");
}

}  // namespace
}  // namespace dao
