/*
 * These tests try LL1Parser through small subclasses whose ParseProgram override is what Parse
 * runs. OnePrimitive calls one primitive through a member pointer and copies Token(). MatchGrammar
 * requires a literal followed by the end of input. After Parse returns 1 or 0, the tests read
 * Position, Line, ErrorText, LastInteger and LastReal. ASDateNode is checked for its kind,
 * validity, day value and text.
 */
#include "corelib/data/LL1Parser.h"

#include <string>

#include "corelib/data/ASDateNode.h"

namespace {

// A grammar that runs one primitive over the whole text and records what
// it read, so each primitive can be tried on its own.
class OnePrimitive : public LL1Parser {
 public:
  explicit OnePrimitive(int (LL1Parser::*primitive)()) : m_primitive(primitive) {}
  std::string token;

 protected:
  // token is copied only after the primitive succeeds, so a failed parse leaves it empty.
  int ParseProgram() override {
    if (!(this->*m_primitive)()) return 0;
    token = Token();
    return 1;
  }

 private:
  int (LL1Parser::*m_primitive)();
};

// Reads "a", a literal, then requires the end.
class MatchGrammar : public LL1Parser {
 public:
  explicit MatchGrammar(std::string literal) : m_literal(std::move(literal)) {}

 protected:
  // Because && short-circuits, AtEnd is tested only after the literal has matched.
  int ParseProgram() override { return Match(m_literal) && AtEnd(); }

 private:
  std::string m_literal;
};

}  // namespace

TEST(LL1Parser, PrimitivesAcceptAndRefuse) {
  const struct {
    int (LL1Parser::*primitive)();
    const char* source;
    bool ok;
    const char* token;
  } cases[] = {
      {&LL1Parser::Identifier, "  _a1 ", true, "_a1"},
      {&LL1Parser::Identifier, "Fe2O3", true, "Fe2O3"},
      {&LL1Parser::Identifier, "1abc", false, ""},
      {&LL1Parser::Identifier, "\xC3\xA9t\xC3\xA9", false, ""},
      {&LL1Parser::QuotedString, "\"abc def\"", true, "abc def"},
      {&LL1Parser::QuotedString, "\"\"", true, ""},
      {&LL1Parser::QuotedString, "\"abc", false, ""},
      {&LL1Parser::QuotedString, "\"ab\ncd\"", false, ""},
      {&LL1Parser::QuotedString, "\"a\\\"", true, "a\\"},
      {&LL1Parser::UnsignedInteger, "007", true, "007"},
      {&LL1Parser::UnsignedInteger, "x", false, ""},
      {&LL1Parser::Real, "12.", true, "12."},
      {&LL1Parser::Real, ".5", true, ".5"},
      {&LL1Parser::Real, "12.5  ", true, "12.5"},
      {&LL1Parser::Real, "12", false, ""},
      {&LL1Parser::Real, ".", false, ""},
  };
  for (const auto& c : cases) {
    OnePrimitive p(c.primitive);
    EXPECT_EQ(p.Parse(c.source), c.ok ? 1 : 0) << c.source;
    if (c.ok) {
      EXPECT_EQ(p.token, c.token) << c.source;
    }
  }
}

TEST(LL1Parser, NumbersKeepTheirValues) {
  OnePrimitive integer(&LL1Parser::UnsignedInteger);
  ASSERT_EQ(integer.Parse("007"), 1);
  EXPECT_EQ(integer.LastInteger(), 7);
  // Eleven nines overflow an int, and the kept value is clamped to 2147483647.
  ASSERT_EQ(integer.Parse("99999999999"), 1);
  EXPECT_EQ(integer.LastInteger(), 2147483647);
  OnePrimitive real(&LL1Parser::Real);
  ASSERT_EQ(real.Parse("12.25 x"), 1);
  EXPECT_EQ(real.LastReal(), 12.25);
  // The blank after 12.25 is consumed, so the position is 6, not 5.
  EXPECT_EQ(real.Position(), 6);  // after the blank, before x
}

TEST(LL1Parser, FailedParseSaysSyntaxErrorUnlessTheGrammarSpoke) {
  MatchGrammar p("<=");
  // A partial match of "<=" consumes "<". Because the grammar set no message of its own, the error
  // text is "Syntax error.".
  EXPECT_EQ(p.Parse("<5"), 0);
  EXPECT_EQ(p.ErrorText(), "Syntax error.");
  EXPECT_EQ(p.Position(), 1);  // a partial match is not undone
  // The trailing "//" comment is skipped like blanks, and a successful parse clears the earlier
  // error text.
  EXPECT_EQ(p.Parse(" <= // to the end"), 1);
  EXPECT_EQ(p.ErrorText(), "");
}

TEST(LL1Parser, LinesCountEachLineEndOnce) {
  struct Backtracking : LL1Parser {
    int ParseProgram() override {
      // Reads over two line ends, goes back, and reads them again.
      if (!LookAhead("x")) return 0;
      // Rewinding to 0 makes the parser cross the same two line ends again.
      SetPosition(0);
      if (!LookAheadIdentifier()) return 0;
      return Match("x") && Match("y") && AtEnd();
    }
  } p;
  ASSERT_EQ(p.Parse("\n// note\nx\r\ny"), 1);
  // There are three line ends before y, with \r\n counting as one. Crossing the first two twice
  // must not raise the count above 3.
  EXPECT_EQ(p.Line(), 3);
}

TEST(LL1Parser, KeywordsNeedAWordBoundary) {
  struct Keywords : LL1Parser {
    std::string seen;
    int ParseProgram() override {
      while (!AtEnd()) {
        if (Keyword("NOT")) seen += "[NOT]";
        else if (Identifier()) seen += Token() + " ";
        else return 0;
      }
      return 1;
    }
  } p;
  // NOTE and NOT_A are read as identifiers rather than as NOT plus a rest, so "_" counts as part
  // of a word.
  ASSERT_EQ(p.Parse("NOT NOTE NOT_A NOT"), 1);
  EXPECT_EQ(p.seen, "[NOT]NOTE NOT_A [NOT]");
}

TEST(ASDateNode, ValueIsWholeDaysFrom1990AndTextShowsTheTime) {
  const struct {
    int y, mo, d, h, mi, s;
    bool valid;
    double value;
    const char* text;
  } cases[] = {
      {1990, 1, 1, 0, 0, 0, true, 0, "01/01/1990"},
      {1990, 1, 2, 18, 0, 0, true, 1, "01/02/1990 18:00"},
      {1989, 12, 31, 12, 0, 0, true, 0, "12/31/1989 12:00"},
      {1989, 12, 31, 0, 0, 0, true, -1, "12/31/1989"},
      {2001, 3, 5, 8, 30, 0, true, 4081, "03/05/2001 08:30"},
      {2000, 2, 29, 23, 59, 59, true, 3711, "02/29/2000 23:59:59"},
      {1991, 2, 29, 0, 0, 0, false, 0, "02/29/1991"},
      {2001, 13, 1, 0, 0, 0, false, 0, "13/01/2001"},
      {2001, 1, 1, 24, 0, 0, false, 0, "01/01/2001 24:00"},
  };
  // Values are whole days from 1/1/1990 with the fraction dropped toward zero. So noon on
  // 12/31/1989 gives 0 while its midnight gives -1. For 3/5/2001: 11×365 + 3 leap days + 63 =
  // 4081. Invalid dates give 0 but still format their fields. The text shows hours and minutes
  // only for a nonzero time, and seconds only when they are nonzero.
  for (const auto& c : cases) {
    const ASDateNode n(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(n.Kind(), 5);
    EXPECT_EQ(n.IsValid(), c.valid) << c.text;
    EXPECT_EQ(n.Value(), c.value) << c.text;
    EXPECT_EQ(n.Text(), c.text);
  }
}
