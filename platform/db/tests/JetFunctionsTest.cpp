/*
 * Checks Jet expression functions and operators as a test database evaluates them, comparing each
 * result with the text SQLite writes for it. The tests cover numbers and logic, conversions and
 * text, Format, date functions, Null propagation, error texts and aggregates over a small table.
 * Most groups go through ExpectValues, which keeps running the cases after one of them throws.
 * Results keep their type: a Double prints with a trailing .0, a whole number prints without it,
 * and True is -1.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/db/JetSql.h"
#include "platform/db/tests/JetTestDatabase.h"

namespace dao::jet::test {
namespace {

struct Case {
  const char* expression;
  const char* value;  // as SQLite writes it; NULL for Null
};

// An Exception from one expression becomes a failure that names the expression and its message,
// and the loop goes on with the next case.
void ExpectValues(JetTestDatabase& t, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(t.Value(c.expression), c.value) << c.expression;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.expression << ": " << e.text();
    }
  }
}

TEST(JetFunctions, MathematicsAndLogic) {
  JetTestDatabase t;
  ExpectValues(t, {
                      {"Sqr(16)", "4.0"},
                      {"Log(Exp(2))", "2.0"},
                      {"Atn(1) * 4", "3.14159265358979"},
                      {"Sin(0) + Cos(0) + Tan(0)", "1.0"},
                      {"Int(-2.5)", "-3.0"},
                      {"Fix(-2.5)", "-2.0"},
                      {"Int(7)", "7"},
                      {"Sgn(-3.5)", "-1"},
                      {"Abs(-2)", "2"},
                      {"Round(2.5)", "2.0"},
                      {"Round(3.5)", "4.0"},
                      {"Round(1.2345, 2)", "1.23"},
                      {"IIf(1 > 2, 'a', 'b')", "b"},
                      {"IIf(Null, 1, 2)", "2"},
                      {"Nz(Null, 5)", "5"},
                      {"Nz(Null)", ""},
                      {"Nz(3)", "3"},
                      {"IsNull(Null)", "-1"},
                      {"IsNull(0)", "0"},
                      {"7 \\ 2", "3"},
                      {"-7 \\ 2", "-3"},
                      {"7.5 \\ 2", "4"},
                      {"-7 Mod 3", "-1"},
                      {"7 Mod -3", "1"},
                      {"5.5 Mod 2", "0"},
                      {"1 / 4", "0.25"},
                      {"2 ^ -1", "0.5"},
                      {"-2 ^ 2", "-4.0"},
                      {"2 ^ 3 ^ 2", "64.0"},
                      {"'5' + 3", "8.0"},
                      {"'x' & 0.5", "x0.5"},
                      {"'x' & (1.5 * 2)", "x3"},
                      {"Null & 'a'", "a"},
                      {"5 BETWEEN 1 AND 10", "-1"},
                      {"'b' BETWEEN 'A' AND 'C'", "-1"},
                      {"'B' IN ('a', 'b')", "-1"},
                      {"Null IS NULL", "-1"},
                      {"3 > 2 AND 2 > 3", "0"},
                      {"3 > 2 OR Null", "-1"},
                      {"NOT 3 > 2", "0"},
                      {"3 > 2 XOR 2 > 1", "0"},
                      {"3 > 2 EQV 2 > 1", "-1"},
                      {"2 > 3 IMP 1 > 2", "-1"},
                  });
}

// Val skips spaces between digits and stops at the first other character, and &HFFFF reads as a
// 16-bit signed -1. Str keeps a leading space for non-negative numbers and drops the zero before
// the point. CStr writes up to 15 significant digits and writes small values in E notation. CLng
// sends halves to even, and CSng shows the single-precision value widened back. Len, Left and
// UCase work on whole UTF-8 characters, not bytes. InStr with compare 0 matches case, and an empty
// search text is found at 1.
TEST(JetFunctions, ConversionsAndText) {
  JetTestDatabase t;
  ExpectValues(t, {
                      {"Val(' 1 2 3abc')", "123.0"},
                      {"Val('1e3')", "1000.0"},
                      {"Val('-.5x')", "-0.5"},
                      {"Val('&H10')", "16.0"},
                      {"Val('&HFFFF')", "-1.0"},
                      {"Val('abc')", "0.0"},
                      {"Str(5)", " 5"},
                      {"Str(-5)", "-5"},
                      {"Str(0.5)", " .5"},
                      {"Str(-0.25)", "-.25"},
                      {"Str(1.5E+20)", " 1.5E+20"},
                      {"CStr(0.5)", "0.5"},
                      {"CStr(3.0)", "3"},
                      {"CStr(1 / 3)", "0.333333333333333"},
                      {"CStr(0.00001)", "1E-05"},
                      {"CStr(#3/15/2001#)", "3/15/2001"},
                      {"CDbl('1.5')", "1.5"},
                      {"CLng(2.5)", "2"},
                      {"CLng(3.5)", "4"},
                      {"CLng(-2.5)", "-2"},
                      {"CInt('7.6')", "8"},
                      {"CSng(0.1)", "0.100000001490116"},
                      {"CDate('2001-03-15')", "36965.0"},
                      {"Left('abcdef', 2)", "ab"},
                      {"Right('abcdef', 2)", "ef"},
                      {"Mid('abcdef', 2, 3)", "bcd"},
                      {"Mid('abcdef', 4)", "def"},
                      {"Mid('abc', 5)", ""},
                      {"Len('D\xC3\xA9j\xC3\xA0 vu')", "7"},
                      {"Left('D\xC3\xA9j\xC3\xA0', 3)", "D\xC3\xA9j"},
                      {"UCase('d\xC3\xA9j\xC3\xA0')", "D\xC3\x89J\xC3\x80"},
                      {"LCase('ABC')", "abc"},
                      {"Trim('  a b  ')", "a b"},
                      {"LTrim('  a ')", "a "},
                      {"RTrim('  a ')", "  a"},
                      {"InStr('Hello', 'L')", "3"},
                      {"InStr(4, 'Hello', 'l')", "4"},
                      {"InStr(1, 'Hello', 'L', 0)", "0"},
                      {"InStr('abc', '')", "1"},
                      {"InStr('abc', 'x')", "0"},
                      {"'\xC3\x89T\xC3\x89' LIKE '\xC3\xa9t*'", "-1"},
                  });
}

// In h:m:s an m after h means minutes. Short Time is 24-hour, while Medium and Long Time add
// AM/PM. For Sunday 7 January 2001, ww w y gives week 2, weekday 1 and day of year 7. Format
// rounds halves away from zero, unlike Round, so 2.5 with '0' gives 3. A trailing comma in
// '#,##0,' divides by 1000, so 1500 becomes 1.5 and then 2. Sections split by ';' cover positive,
// negative, zero and Null values, and a negative section adds no sign of its own.
TEST(JetFunctions, FormatWritesDatesAndNumbers) {
  JetTestDatabase t;
  ExpectValues(t, {
                      {"Format(#3/15/2001 13:05:09#, 'yyyy-mm-dd hh:nn:ss')", "2001-03-15 13:05:09"},
                      {"Format(#3/15/2001 13:05:09#, 'h:m:s AM/PM')", "1:5:9 PM"},
                      {"Format(#3/15/2001#, 'Long Date')", "Thursday, March 15, 2001"},
                      {"Format(#3/15/2001#, 'Medium Date')", "15-Mar-01"},
                      {"Format(#3/15/2001#, 'Short Date')", "3/15/2001"},
                      {"Format(#3/15/2001#, 'dddd d mmmm yy, \"q\"q')", "Thursday 15 March 01, q1"},
                      {"Format(#3/15/2001 6:30 PM#, 'Short Time')", "18:30"},
                      {"Format(#3/15/2001 6:30 PM#, 'Medium Time')", "06:30 PM"},
                      {"Format(#3/15/2001 6:30 PM#, 'Long Time')", "6:30:00 PM"},
                      {"Format(#1/7/2001#, 'ww w y')", "2 1 7"},
                      {"Format(36965.5, 'General Date')", "3/15/2001 12:00:00 PM"},
                      {"Format(#3/15/2001#)", "3/15/2001"},
                      {"Format('2001-03-15', 'mm/dd/yyyy')", "03/15/2001"},
                      {"Format(1234.5, '#,##0.00')", "1,234.50"},
                      {"Format(1234567, 'Standard')", "1,234,567.00"},
                      {"Format(-1234.5, 'Currency')", "($1,234.50)"},
                      {"Format(0.25, 'Percent')", "25.00%"},
                      {"Format(12345, 'Scientific')", "1.23E+04"},
                      {"Format(0.000123, '0.0E-00')", "1.2E-04"},
                      {"Format(5, '00.0')", "05.0"},
                      {"Format(-5, '0;(0)')", "(5)"},
                      {"Format(-5, '0.0')", "-5.0"},
                      {"Format(0, '0.0;-0.0;\"zero\"')", "zero"},
                      {"Format(0.5, '#.##')", ".5"},
                      {"Format(2.5, '0')", "3"},
                      {"Format(1500, '#,##0,')", "2"},
                      {"Format(3, 'Yes/No') & Format(0, 'On/Off')", "YesOff"},
                      {"Format(1234.5)", "1234.5"},
                      {"Format('abc', '>')", "ABC"},
                      {"Format(Null)", "NULL"},
                      {"Format(Null, '0;0;0;\"none\"')", "none"},
                  });
}

TEST(JetFunctions, DatesAsJetComputesThem) {
  // DateDiff counts the boundaries crossed: 31 December to 1 January is one year, and 11 PM to 1
  // AM is one day. 'ww' counts the Sundays crossed, so Saturday 3/3 to Sunday 3/4 gives 1. 'w'
  // counts whole 7-day spans, so 13 days give 1. DateSerial carries month 14 into February 2002,
  // and day 0 steps back to 31 January, 37287. Years 1 and 99 read as 2001 and 1999. DateValue
  // keeps the day of -1.25 and gives -1.0.
  JetTestDatabase t;
  // 3/15/2001 is day 36965, a Thursday; 2/28/2001 is 36950; 1/31/2002 is 37287.
  ExpectValues(t, {
                      {"Year(#3/15/2001#) & '-' & Month(#3/15/2001#) & '-' & Day(#3/15/2001#)", "2001-3-15"},
                      {"Hour(#3/15/2001 13:05:09#) & ':' & Minute(#3/15/2001 13:05:09#) & ':' & Second(#3/15/2001 13:05:09#)",
                       "13:5:9"},
                      {"Year('2001-03-15')", "2001"},
                      {"Day(36965.75)", "15"},
                      {"Day(-1.25) & ' ' & Hour(-1.25)", "29 6"},
                      {"Weekday(#3/15/2001#)", "5"},
                      {"Weekday(#3/15/2001#, 2)", "4"},
                      {"DatePart('q', #5/1/2001#)", "2"},
                      {"DatePart('y', #2/1/2001#)", "32"},
                      {"DatePart('ww', #1/7/2001#)", "2"},
                      {"DatePart('w', #1/7/2001#)", "1"},
                      {"DateAdd('m', 1, #1/31/2001#)", "36950.0"},
                      {"DateAdd('yyyy', 1, #2/29/2000#)", "36950.0"},
                      {"DateAdd('q', -1, #5/31/2001#)", "36950.0"},
                      {"DateAdd('y', -15, #3/15/2001#)", "36950.0"},
                      {"DateAdd('d', 10, #3/15/2001 6:00 AM#)", "36975.25"},
                      {"DateAdd('w', 1, #3/15/2001#)", "36966.0"},
                      {"DateAdd('ww', 2, #3/15/2001#)", "36979.0"},
                      {"DateAdd('h', 36, #3/15/2001#)", "36966.5"},
                      {"DateAdd('n', 90, #3/15/2001#)", "36965.0625"},
                      {"DateAdd('s', 1.5, #3/15/2001#) = #3/15/2001 12:00:02 AM#", "-1"},
                      {"DateAdd('s', -1, '2001-03-15') = #3/14/2001 11:59:59 PM#", "-1"},
                      {"DateAdd('h', 6, -1.0)", "-1.25"},
                      {"DateAdd('d', 1, -1.25)", "0.25"},
                      {"DateDiff('yyyy', #12/31/2000#, #1/1/2001#)", "1"},
                      {"DateDiff('q', #3/31/2001#, #4/1/2001#)", "1"},
                      {"DateDiff('m', #1/31/2001#, #2/1/2001#)", "1"},
                      {"DateDiff('d', #3/15/2001 11:00 PM#, #3/16/2001 1:00 AM#)", "1"},
                      {"DateDiff('d', #3/16/2001#, #3/15/2001#)", "-1"},
                      {"DateDiff('w', #3/1/2001#, #3/14/2001#)", "1"},
                      {"DateDiff('ww', #3/3/2001#, #3/4/2001#)", "1"},
                      {"DateDiff('ww', #3/4/2001#, #3/10/2001#)", "0"},
                      {"DateDiff('h', #3/15/2001 1:59 AM#, #3/15/2001 2:01 AM#)", "1"},
                      {"DateDiff('n', #3/15/2001 1:59:59 AM#, #3/15/2001 2:00:00 AM#)", "1"},
                      {"DateDiff('s', #3/15/2001#, #3/16/2001#)", "86400"},
                      {"DateSerial(2001, 3, 15)", "36965.0"},
                      {"DateSerial(2001, 14, 0)", "37287.0"},
                      {"DateSerial(1, 1, 1)", "36892.0"},
                      {"DateSerial(99, 12, 31)", "36525.0"},
                      {"DateValue('3/15/2001 1:00 PM')", "36965.0"},
                      {"DateValue(36965.75)", "36965.0"},
                      {"DateValue(-1.25)", "-1.0"},
                      {"Date() = DateValue(Now())", "-1"},
                      {"Time() >= 0 AND Time() < 1", "-1"},
                  });
}

// Each function, arithmetic operator, LIKE and InStr gives Null for a Null argument, unlike &,
// which treats Null as empty text.
TEST(JetFunctions, NullGivesNull) {
  JetTestDatabase t;
  for (const char* e : {"Left(Null, 2)", "Year(Null)", "DateAdd('d', 1, Null)", "DateDiff('d', Null, 1)", "Val(Null)",
                        "UCase(Null)", "Sqr(Null)", "Null + 1", "1 / Null", "Null \\ 2", "Str(Null)", "CLng(Null)",
                        "Null LIKE 'a'", "InStr(Null, 'a')", "Mid('abc', Null)"})
    EXPECT_EQ(t.Value(e), "NULL") << e;
}

// Error receives a full statement, so each expression is prefixed with SELECT. CInt(40000) exceeds
// the 16-bit range, and adding 9000 years runs past 9999.
TEST(JetFunctions, InvalidArgumentsAreErrors) {
  JetTestDatabase t;
  const struct {
    const char* expression;
    const char* error;
  } cases[] = {
      {"Log(0)", "Invalid procedure call or argument in Log."},
      {"Sqr(-1)", "Invalid procedure call or argument in Sqr."},
      {"Exp(1000)", "Overflow in Exp."},
      {"1 / 0", "Division by zero."},
      {"5 Mod 0", "Division by zero."},
      {"CInt(40000)", "Overflow in a conversion to a whole number."},
      {"CDbl('abc')", "Data type mismatch in CDbl."},
      {"DateAdd('x', 1, #1/1/2001#)", "Invalid procedure call or argument in DateAdd."},
      {"DateAdd('yyyy', 9000, #1/1/2001#)", "Invalid procedure call or argument in DateAdd."},
      {"DateSerial(10000, 1, 1)", "Invalid procedure call or argument in DateSerial."},
      {"Year('someday')", "Data type mismatch in a date function."},
      {"'a' LIKE '[a'", "Invalid pattern string '[a' in LIKE."},
  };
  for (const auto& c : cases) EXPECT_EQ(t.Error("SELECT " + std::string(c.expression)), c.error) << c.expression;
}

// Population and sample moments of 2, 4, 4, 4, 5, 5, 7, 9: mean 5, sum of
// squared deviations 32.
TEST(JetFunctions, AggregatesOfGroups) {
  // The NULL row counts only in Count(*). VarP is 32 / 8 = 4 and StDevP is 2, while the sample
  // forms divide by 7.
  JetTestDatabase t;
  t.Exec("CREATE TABLE V (x DOUBLE); INSERT INTO V VALUES (2), (4), (4), (4), (5), (5), (7), (9), (NULL);");
  EXPECT_EQ(t.Value("StDevP(x) & ' ' & VarP(x) FROM V"), "2 4");
  EXPECT_NEAR(std::stod(t.Value("Var(x) FROM V")), 32.0 / 7, 1e-12);
  EXPECT_NEAR(std::stod(t.Value("StDev(x) FROM V")), std::sqrt(32.0 / 7), 1e-12);
  // With x > 8 only 9 remains. The sample StDev and Var of one value are Null and concatenate as
  // empty, while StDevP is 0.
  EXPECT_EQ(t.Value("StDev(x) & '|' & Var(x) & '|' & StDevP(x) FROM V WHERE x > 8"), "||0");
  // First and Last follow the subquery's descending order, giving 9 and then 2.
  EXPECT_EQ(t.Value("First(x) & ' ' & Last(x) FROM (SELECT x FROM V WHERE x IS NOT NULL ORDER BY x DESC)"), "9 2");
  // Sum is 40 over 8 non-Null values, so Avg is 5.
  EXPECT_EQ(t.Value("Count(x) & ' ' & Count(*) & ' ' & Sum(x) & ' ' & Avg(x) & ' ' & Min(x) & ' ' & Max(x) FROM V"),
            "8 9 40 5 2 9");
}

}  // namespace
}  // namespace dao::jet::test
