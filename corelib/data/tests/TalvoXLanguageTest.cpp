/*
 * Tests the two back ends that TalvoXLanguage offers for one script language. GetSQLSubstring
 * turns the script's assignments into a comma-separated SQL select list. GetHistoryComputation
 * builds a graph of DBHistoryOperator nodes with one statement per assignment. After either call,
 * ErrorText and Position report the first problem, and a failed SQL call returns "*" or an empty
 * string. Further cases cover the nesting limit and random or truncated input, which must end in
 * an error message rather than a crash.
 */
#include "corelib/data/TalvoXLanguage.h"

#include <random>
#include <string>
#include <vector>

#include "corelib/data/DBHistoryOperator.h"
#include "corelib/data/DBHistoryOperatorBlend.h"
#include "corelib/data/OperationCode.h"

// Each pair fixes one rendering rule. A comparison inside AND or OR is wrapped as "(-(...))", and
// "!=" becomes "<>". "~" renders as NOT, and a two-digit year such as 01 becomes 1901. Adjacent
// string literals are joined and single quotes inside them are doubled. Function names are mapped
// (sqrt to SQR, Atan to ATN). Scripts holding only a comment, DATABASE or ATTACH give an empty
// list without an error.
TEST(TalvoXLanguage, RendersScriptsAsSelectLists) {
  const struct {
    const char* script;
    const char* sql;
  } cases[] = {
      {"X = Fe*2; Y = -Fe + 1", "(Fe*2) AS [X],(-(Fe)+1) AS [Y]"},
      {"Z = Fe > 5 AND Cu < 3", "((-(Fe>5)) AND (-(Cu<3))) AS [Z]"},
      {"Z = Fe >= 5 | Cu <> 3 OR Cu != 4", "(((-(Fe>=5)) OR (-(Cu<>3))) OR (-(Cu<>4))) AS [Z]"},
      {"Z = a == b & a <= b", "((-(a=b)) AND (-(a<=b))) AS [Z]"},
      {"N = NOT a < 2", " NOT (-(a<2)) AS [N]"},
      {"N = ~a", " NOT a AS [N]"},
      {"D = #3/5/01#", "#03/05/1901# AS [D]"},
      {"D = # 3 / 5 / 2001 8 : 30 #", "#03/05/2001 08:30# AS [D]"},
      {"R = sqrt(Fe); S = Atan(Cu); T = log(Fe)", "SQR(Fe) AS [R],ATN(Cu) AS [S],LOG(Fe) AS [T]"},
      {"Q = (a + b) * c / 2.5", "(((a+b)*c)/2.5) AS [Q]"},
      {"A = \"a\" \"b\"", "'ab' AS [A]"},
      {"A = \"O'Neil\"", "'O''Neil' AS [A]"},
      {"X = -2 * 3", "-((2*3)) AS [X]"},
      // Keywords are whole words.
      {"N = NOTE + ORE - ANDY", "((NOTE+ORE)-ANDY) AS [N]"},
      {"// only a comment\n", ""},
      {"DATABASE = \"models\" \".dbq\", TYPE = \"x\"", ""},
      {"ATTACH a = \"b\", c", ""},
  };
  for (const auto& c : cases) {
    // A new object for every case keeps one case's error text and position from reaching the next.
    TalvoXLanguage x;
    EXPECT_EQ(x.GetSQLSubstring(c.script), c.sql) << c.script;
    EXPECT_EQ(x.ErrorText(), "") << c.script;
  }
}

// Position is a zero-based character offset into the script. In "X = foo(Fe)" it is 4, where foo
// starts. For the trailing ";" in the first case it is 22, the script's full length, so the error
// lies at the end of the input. Unknown functions and wrong argument counts give an empty string,
// and the other errors give "*". "X = 2 * -3" fails at the minus sign even though "X = -2 * 3"
// renders.
TEST(TalvoXLanguage, ReportsErrorsWithMessageAndPosition) {
  const struct {
    const char* script;
    const char* sql;  // what GetSQLSubstring gives
    const char* error;
    int position;
  } cases[] = {
      {"X = Fe*2; Y = -Fe + 1;", "*", "Syntax error.", 22},
      {"X = foo(Fe)", "", "Unknown function foo", 4},
      {"X = 1 + LOG(Fe, 2)", "", "Wrong number of arguments.", 8},
      {"D = #2/30/2001#", "*", "Invalid date day=30 month=2 year=2001 00:00:00", 5},
      {"D = #2/3/01 25:00#", "*", "Invalid date day=3 month=2 year=1901 25:00:00", 5},
      {"X = 'a'", "*", "Syntax error.", 4},
      {"X = 2 * -3", "*", "Syntax error.", 8},
      {"X = a < b < c", "*", "Syntax error.", 10},
      {"X = f()", "*", "Syntax error.", 6},
      {"X = a\nY = b", "*", "Syntax error.", 6},
      {"X = \"abc", "*", "Syntax error.", 8},
      {"DATABASE = \"a\"; X = 1", "*", "Syntax error.", 14},
      {"X = 1.5e3", "*", "Syntax error.", 7},
  };
  for (const auto& c : cases) {
    TalvoXLanguage x;
    EXPECT_EQ(x.GetSQLSubstring(c.script), c.sql) << c.script;
    EXPECT_EQ(x.ErrorText(), c.error) << c.script;
    EXPECT_EQ(x.Position(), c.position) << c.script;
  }
}

TEST(TalvoXLanguage, BuildsHistoryComputations) {
  TalvoXLanguage x;
  // Nodes are kept in creation order. "B = A + Fe" reuses the product made for A and the existing
  // Fe node, which is why four nodes serve two statements.
  auto hc = x.GetHistoryComputation("A = Fe*2; B = A + Fe");
  ASSERT_TRUE(hc) << x.ErrorText();
  ASSERT_EQ(hc->StatementCount(), 2);
  ASSERT_EQ(hc->NodeCount(), 4);  // Fe, 2, the product, the sum
  const auto& nodes = hc->Nodes();
  EXPECT_EQ(nodes[0]->InputName(), "Fe");
  EXPECT_EQ(nodes[1]->Operation(), opConstant);
  EXPECT_EQ(nodes[2]->Operation(), opMul);
  EXPECT_EQ(nodes[3]->Operation(), opAdd);
  // Statements point into the same node list, so a statement's pointer equals the get() of its
  // node.
  EXPECT_EQ(hc->Statements()[0], nodes[2].get());
  EXPECT_EQ(hc->Statements()[0]->OutputName(), "A");
  EXPECT_EQ(hc->Statements()[1], nodes[3].get());
  EXPECT_EQ(hc->Statements()[1]->OutputName(), "B");

  // Smooth with a constant third argument becomes a DBHistoryOperatorBlend whose half width is
  // that constant.
  auto smooth = x.GetHistoryComputation("S = Smooth(Fe, WorkingAge, 10)");
  ASSERT_TRUE(smooth);
  const auto* blend = dynamic_cast<const DBHistoryOperatorBlend*>(smooth->Statements()[0]);
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->Operation(), opSmoothLWLin);
  EXPECT_EQ(blend->HalfWidth(), 10);

  // A script of only whitespace and a comment still succeeds, with zero statements rather than a
  // null result.
  auto empty = x.GetHistoryComputation("  // nothing\n");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->StatementCount(), 0);
}

// In each of these scripts, Y's expression is the same node that X's is (Fe itself, or X). Each
// output must still get its own distinct statement so that both names appear.
TEST(TalvoXLanguage, TwoOutputsOfOneInputBothAppear) {
  TalvoXLanguage x;
  for (const char* script : {"X = Fe; Y = Fe", "X = Fe; Y = X", "X = Fe * 2; Y = X"}) {
    auto hc = x.GetHistoryComputation(script);
    ASSERT_TRUE(hc) << script;
    ASSERT_EQ(hc->StatementCount(), 2);
    EXPECT_NE(hc->Statements()[0], hc->Statements()[1]) << script;
    EXPECT_EQ(hc->Statements()[0]->OutputName(), "X") << script;
    EXPECT_EQ(hc->Statements()[1]->OutputName(), "Y") << script;
  }
}

// These errors come only from the history back end: a third argument that is not a positive
// constant, a wrong argument count, and string literals. Position 27 in the first case points at
// Cu, the offending argument.
TEST(TalvoXLanguage, HistoryBackEndErrors) {
  const struct {
    const char* script;
    const char* error;
    int position;
  } cases[] = {
      {"S = Smooth(Fe, WorkingAge, Cu)", "Third argument must be constant > 0", 27},
      {"S = SmoothAve(Fe, WorkingAge, 0)", "Third argument must be constant > 0", 30},
      {"S = Rate(Fe)", "This function should have 2 arguments.", 4},
      {"S = Foo(Fe)", "Unknown function Foo", 4},
      {"S = Fe + \"a\"", "Literals are not allowed.", 9},
      {"S = Fe +", "Syntax error.", 8},
  };
  for (const auto& c : cases) {
    TalvoXLanguage x;
    EXPECT_FALSE(x.GetHistoryComputation(c.script)) << c.script;
    EXPECT_EQ(x.ErrorText(), c.error) << c.script;
    EXPECT_EQ(x.Position(), c.position) << c.script;
  }
}

TEST(TalvoXLanguage, LimitsOfTheParseStackAndNesting) {
  // Each "1+(" leaves one node pending; with the assignment's name, 200
  // levels make 201 pending nodes.
  const auto nested = [](int levels) {
    std::string s = "X = ";
    for (int i = 0; i < levels; ++i) s += "1+(";
    s += "1";
    return s + std::string(levels, ')');
  };
  TalvoXLanguage x;
  // 198 levels (199 pending nodes) still render, and 200 levels (201 pending) do not, so the parse
  // stack's limit lies between these counts.
  EXPECT_NE(x.GetSQLSubstring(nested(198)), "*") << x.ErrorText();
  EXPECT_EQ(x.GetSQLSubstring(nested(200)), "*");
  EXPECT_EQ(x.ErrorText(), "Too complicated expression!");
  // Parentheses alone leave nothing pending but still nest.
  EXPECT_EQ(x.GetSQLSubstring("X = " + std::string(5000, '(') + "1" + std::string(5000, ')')), "*");
  EXPECT_EQ(x.ErrorText(), "Too complicated expression!");
  // The history back end shares the same limit and message.
  EXPECT_FALSE(x.GetHistoryComputation(nested(200)));
  EXPECT_EQ(x.ErrorText(), "Too complicated expression!");
}

TEST(TalvoXLanguage, RandomAndTruncatedScriptsGiveErrorsNotCrashes) {
  // Random scripts are built from these tokens. They include a lone quote, a lone "#", a single
  // quote, a byte 0xFF and keywords, so that the lexer meets broken input.
  const std::vector<std::string> pieces = {
      "X", "Fe", "=", "==", ";", "(", ")", ",", "+", "-", "*", "/", "<", "<=", "<>", "!=", ">", "&", "|",
      "~", "AND", "OR", "NOT", "\"s\"", "\"", "#", "3/5/01", ":", "12", "1.5", ".", "Log", "Smooth",
      "Rate", "Avg", "DATABASE", "ATTACH", " ", "\n", "//c\n", "'", "\xff", "_a"};
  const std::string valid =
      "A = Fe*2; B = Smooth(A, WorkingAge, 10) + Rate(Fe, Date); C = NOT (Fe > #1/2/95 10:20:30# OR Cu <= 3)";
  // The fixed seed makes the 2000 random scripts the same on every run, so a failing script can be
  // reproduced from its printed text.
  std::mt19937 random(12345);
  std::vector<std::string> scripts;
  // Every prefix of the valid script, from empty to whole, cuts it off at each possible character.
  for (size_t n = 0; n <= valid.size(); ++n) scripts.push_back(valid.substr(0, n));
  for (int i = 0; i < 2000; ++i) {
    std::string s;
    // Length is 0 to 29 tokens.
    const int length = static_cast<int>(random() % 30);
    for (int k = 0; k < length; ++k) s += pieces[random() % pieces.size()];
    scripts.push_back(s);
  }
  for (const std::string& s : scripts) {
    TalvoXLanguage x;
    const std::string sql = x.GetSQLSubstring(s);
    // A failure shows either as "*" or as an empty list with a message. An empty list without a
    // message is a legitimate script with nothing to select.
    if (sql == "*" || (sql.empty() && !x.ErrorText().empty())) {
      EXPECT_FALSE(x.ErrorText().empty()) << s;
      EXPECT_GE(x.Position(), 0) << s;
      EXPECT_LE(x.Position(), static_cast<int>(s.size())) << s;
    }
    const auto hc = x.GetHistoryComputation(s);
    if (!hc) {
      EXPECT_FALSE(x.ErrorText().empty()) << s;
    }
  }
  // The untruncated script must build, so the loop above is not passing only because everything
  // fails.
  TalvoXLanguage x;
  EXPECT_TRUE(x.GetHistoryComputation(valid)) << x.ErrorText();
}
