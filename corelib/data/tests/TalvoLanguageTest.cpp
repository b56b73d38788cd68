/*
 * Drives TalvoLanguage, the parser of table-computation programs, against a facade over a copy of
 * the template database holding a one-row table I. Small programs check error messages and
 * positions, the SQL made from WHERE conditions, keyword boundaries and size limits. A fuzz loop
 * runs prefixes of a valid program and random token strings through the facade's ExecuteProgram.
 * The remaining tests run whole programs that attach tables from a second database file, define
 * queries and compute History and grouped tables, then read the results back. RunProgram makes a
 * fresh parser for each program, while the facade and its database persist for the whole test.
 */
#include "corelib/data/TalvoLanguage.h"

#include <random>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "ScriptTestSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Database.h"

namespace {

// A new modelling database with a table I of every column the programs
// below read, opened by a facade.
std::unique_ptr<data_testing::TestDataBase> Facade() {
  // Each call works on its own copy of the template file.
  const std::string path = data_testing::NewTemplateCopy();
  {
    // This handle lives only in the enclosing block, so it is destroyed before the facade opens
    // the same path.
    auto db = std::make_unique<dao::Database>();
    db->Open(path);
    script_testing::MakeTable(*db, "I",
                              {{"Ident", dao::dbText, 20}, {"HN", dao::dbLong}, {"Date", dao::dbDate},
                               {"WorkingAge", dao::dbDouble}, {"Precedence", dao::dbInteger},
                               {"Event", dao::dbText, 10}, {"x", dao::dbDouble}, {"y", dao::dbDouble},
                               {"z", dao::dbDouble}, {"t", dao::dbDouble}, {"k", dao::dbDouble},
                               {"a", dao::dbDouble}, {"b", dao::dbDouble}});
    // The single row gives x the value 1, which later outputs such as a = x read back.
    db->Execute("INSERT INTO I VALUES ('U1', 1, 32874, 0, 1, 'B', 1, 2, 3, 0, 1, 1, 1)");
  }
  return std::make_unique<data_testing::TestDataBase>(path);
}

// parsed is Parse's return, 1 on success and 0 on error. result is Result(), error is ErrorText(),
// empty on success, and position is the character offset that Position() reports.
struct Outcome {
  int parsed;
  int result;
  std::string error;
  int position;
};

// Each call builds a new TalvoLanguage bound to the facade. When where is given, it receives
// WhereText() after parsing.
Outcome RunProgram(TLDataBase0& facade, const std::string& program, std::string* where = nullptr) {
  TalvoLanguage language;
  language.SetDatabase(&facade);
  const int parsed = language.Parse(program);
  if (where) *where = language.WhereText();
  return {parsed, language.Result(), language.ErrorText(), language.Position()};
}

// Assignments "a1 = x; a2 = x; ..." of `n` outputs.
std::string Outputs(int n) {
  std::string s;
  // With n = 2 this builds "a1 = x; a2 = x".
  for (int i = 1; i <= n; ++i) s += (i > 1 ? "; a" : "a") + std::to_string(i) + " = x";
  return s;
}

}  // namespace

TEST(TalvoLanguage, EmptyProgramsDoNothing) {
  // Captures the prompt texts raised while it is in scope; later tests read them through texts().
  data_testing::Prompts prompts;
  auto facade = Facade();
  // Blank statements, a comment running to the line end, and a DATABASE assignment of two adjacent
  // string literals all parse with result 1 and no error.
  for (const char* program : {"", ";", " ; ; // note\n", "DATABASE = \"a\" \"b.dbq\"; ;"}) {
    const Outcome o = RunProgram(*facade, program);
    EXPECT_EQ(o.parsed, 1) << program << o.error;
    EXPECT_EQ(o.result, 1) << program;
    EXPECT_EQ(o.error, "") << program;
  }
}

TEST(TalvoLanguage, ReportsErrorsWithMessageAndPosition) {
  // Each case gives a program and the ErrorText and Position it must produce.
  const struct {
    const char* program;
    const char* error;
    int position;
  } cases[] = {
      {"O = I (a = x;)", "Syntax error.", 13},
      {"O = I (a = 2 * -3)", "Syntax error.", 15},
      {"O = I (a = x < y < z)", "Syntax error.", 17},
      {"O = I (a = f())", "Syntax error.", 13},
      {"O = I (a = x) junk", "Syntax error.", 14},
      {"O = I (a = \"t\")", "Text constants not implemented yet.", 14},
      {"O = I (a = Foo(x))", "Operation 'Foo' not defined", 17},
      {"O = I (a = Cum(x))", "Operation 'Cum' not defined", 17},
      {"O = I (a = rate(x))", "Rate should have 2 argument(s)", 18},
      {"O = I (a = Rate(x, t))", "Syntax error.", 21},
      {"O = I (a = Avg(x))", "Group operation not allowed in this computation", 17},
      {"O = I [Ident] (a = Avg(Avg(x)))", "Argument of this operation illegal.", 30},
      {"O = I [Ident] (a = x + Avg(x))", "Non-aggregate expression x not allowed in this table computation", 29},
      {"O = I [Ident] (a = Avg(x); b = x * 2)", "b: Input variable x not used as aggregate function argument", 37},
      {"History H = I (s = SmoothAve(y, t, 0))", "Third argument must be constant > 0", 37},
      {"History H = I (s = SmoothAve(y, t, -2))", "Third argument must be constant > 0", 38},
      {"History H = I (s = SmoothAve(y, t, 2 + 1))", "Third argument must be constant > 0", 41},
      {"History H = I (s = Smooth(y, t, k))", "Third argument must be constant > 0", 34},
      {"O = I (d = #2/30/2001#)", "Invalid date day=30 month=2 year=2001 00:00:00", 22},
      {"ODBC = \"DSN=plant\"",
       "ODBC connections are not available: attach tables of database files with DATABASE and ATTACH.", 18},
      {"O = I WHERE (x = ) (a = x)", "Syntax error.", 17},
  };
  auto facade = Facade();
  // Positions are 0-based offsets into the program. In "O = I (a = x;)", 13 is the ')' after the
  // stray ';'. In "x < y < z", 17 is the second '<', so comparisons do not chain. An unknown call
  // such as Foo(x) reports just past its ')'. The name rate is matched without regard to case.
  // SmoothAve's third argument must be a positive literal, so 2 + 1 and k fail as well.
  for (const auto& c : cases) {
    const Outcome o = RunProgram(*facade, c.program);
    EXPECT_EQ(o.parsed, 0) << c.program;
    EXPECT_EQ(o.error, c.error) << c.program;
    EXPECT_EQ(o.position, c.position) << c.program;
  }
}

TEST(TalvoLanguage, WhereConditionsBecomeSql) {
  const struct {
    const char* condition;
    const char* sql;
  } cases[] = {
      {"Event = \"B\" AND WorkingAge > 100", "((Event)=(\"B\"))AND((WorkingAge)>(100))"},
      {"x = 1 OR y = 2 AND z = 3", "((x)=(1))OR(((y)=(2))AND((z)=(3)))"},
      {"x <> 1 & y != 2.5 | NOT z", "(((x)<>(1))AND((y)<>(2.5)))OR( NOT (z))"},
      {"-a * b >= #1/2/95 10:30#", "(-((a)*(b)))>=(#1/2/1995#)"},
      {"Mid(Ident, 1, 2) = \"A1\"", "(Mid(Ident,1,2))=(\"A1\")"},
      {"NOT x > 0", " NOT ((x)>(0))"},
  };
  auto facade = Facade();
  // Each comparison and operand is wrapped in parentheses, and AND binds tighter than OR. &, | and
  // != become AND, OR and <>. The two-digit year 95 becomes 1995 and the time part is dropped.
  // Unary minus covers the whole product -a * b, and NOT applies to the comparison after it.
  for (const auto& c : cases) {
    std::string where;
    const Outcome o = RunProgram(*facade, std::string("O = I WHERE (") + c.condition + ") (a = x)", &where);
    EXPECT_EQ(o.parsed, 1) << c.condition << ": " << o.error;
    EXPECT_EQ(where, c.sql) << c.condition;
  }
}

TEST(TalvoLanguage, KeywordsNeedAWordBoundary) {
  data_testing::Prompts prompts;  // NOTE, ANDY and "and" are no columns of I
  auto facade = Facade();
  // History2 is a table computation, NOTE a variable, ANDY a name.
  EXPECT_EQ(RunProgram(*facade, "History2 = I (a = NOTE + ANDY)").parsed, 1);
  // ANDY is not read as AND, so x followed by a name is a syntax error.
  EXPECT_EQ(RunProgram(*facade, "O = I (a = x ANDY)").error, "Syntax error.");
  // A lone lowercase and parses, so here it is read as a name and not as the operator.
  EXPECT_EQ(RunProgram(*facade, "O = I (a = and)").parsed, 1);
  // Attachments begins with ATTACH, yet it names an output table.
  EXPECT_EQ(RunProgram(*facade, "Attachments = I (a = x)").parsed, 1);
}

TEST(TalvoLanguage, LimitsOfAStatement) {
  auto facade = Facade();
  // 100 outputs is accepted; 101 is one too many.
  EXPECT_EQ(RunProgram(*facade, "O = I (" + Outputs(100) + ")").parsed, 1);
  const Outcome outputs = RunProgram(*facade, "O = I (" + Outputs(101) + ")");
  EXPECT_EQ(outputs.error, "To many output fields");
  // 150 sums of two leaves make 300 nodes, one more is too many.
  std::string sum = "a = x";
  for (int i = 0; i < 149; ++i) sum += " + x";
  EXPECT_EQ(RunProgram(*facade, "O = I (" + sum + ")").parsed, 1);
  EXPECT_EQ(RunProgram(*facade, "O = I (" + sum + " + 1)").error, "Too many computation steps in this command.");
  // Two more outputs within the step limit trip the expression limit instead.
  EXPECT_EQ(RunProgram(*facade, "O = I (" + sum + "; b = x; c = x)").error, "Too complicated expression");
  // History leaves are shared: 151 constants and 150 sums.
  std::string constants = "a = 1";
  for (int i = 0; i < 150; ++i) constants += " + 1";
  EXPECT_EQ(RunProgram(*facade, "History H = I (" + constants + ")").error, "Too many computation steps in this command.");
  // Nesting, in an expression and in a WHERE condition (50 pending texts).
  EXPECT_EQ(RunProgram(*facade, "O = I (a = " + std::string(5000, '(') + "x" + std::string(5000, ')') + ")").error,
            "Too complicated expression");
  // Each pass wraps the previous condition as x + (...), giving 50 levels.
  std::string deep = "x";
  for (int i = 0; i < 50; ++i) deep = "x + (" + deep + ")";
  EXPECT_EQ(RunProgram(*facade, "O = I WHERE (" + deep + ") (a = x)").error, "Too complicated expression");
  std::string calls = "x";
  // 201 nested Abs calls exceed the nesting allowed in an expression.
  for (int i = 0; i < 201; ++i) calls = "Abs(" + calls + ")";
  EXPECT_EQ(RunProgram(*facade, "O = I (a = " + calls + ")").error, "Too complicated expression");
}

TEST(TalvoLanguage, RandomAndTruncatedProgramsGiveErrorsNotCrashes) {
  const std::vector<std::string> pieces = {
      "O", "I", "x", "=", "==", ";", "(", ")", "[", "]", ",", "+", "-", "*", "/", "<", "<=", "<>", "!=", ">",
      "&", "|", "~", "AND", "OR", "NOT", "\"s\"", "\"", "#", "1/2/95", ":", "12", "1.5", "Log", "Smooth", "Rate",
      "Avg", "History", "WHERE", "ATTACH", "DEFQUERY", "DATABASE", "ODBC", " ", "\n", "//c\n", "\xff"};
  const std::string valid =
      "DATABASE = \"other.dbq\"; History H = I WHERE (x > #1/2/95#) (a = Smooth(x, t, 10) + Rate(x, t); "
      "b = NOT (a > 1 OR x <= 3)); G = I [Ident] (m = Avg(x) * 2)";
  // A fixed seed means the same 1500 programs are generated on every run.
  std::mt19937 random(4321);
  std::vector<std::string> programs;
  // Every prefix of valid is tried, from empty to whole, so truncation at each character is
  // covered.
  for (size_t n = 0; n <= valid.size(); ++n) programs.push_back(valid.substr(0, n));
  for (int i = 0; i < 1500; ++i) {
    std::string s;
    // Each program has 0 to 24 pieces, drawn from tokens that include a bare quote, a lone '#' and
    // a 0xff byte.
    const int length = static_cast<int>(random() % 25);
    for (int k = 0; k < length; ++k) s += pieces[random() % pieces.size()];
    programs.push_back(s);
  }
  data_testing::Prompts prompts;
  auto facade = Facade();
  for (const std::string& p : programs) {
    std::string result;
    int position = 0;
    // Successful runs are skipped. A failure must carry a message and a position inside the
    // program text.
    if (facade->ExecuteProgram(p, 1, result, &position)) continue;
    EXPECT_FALSE(result.empty()) << p;
    EXPECT_GE(position, 0) << p;
    EXPECT_LE(position, static_cast<int>(p.size())) << p;
  }
  // The whole valid program still parses on a fresh parser.
  EXPECT_EQ(RunProgram(*facade, valid).parsed, 1) << RunProgram(*facade, valid).error;
}

TEST(TalvoLanguage, StoredProgramAttachesQueriesAndComputesHistories) {
  data_testing::Prompts prompts;
  auto facade = Facade();
  // A second database beside the first, named by its file name alone.
  const std::string otherPath = script_testing::NewPath("other");
  const std::string otherName = otherPath.substr(otherPath.find_last_of('/') + 1);
  {
    auto other = script_testing::NewDatabase({}, otherPath);
    script_testing::MakeTable(*other, "Readings",
                              {{"Ident", dao::dbText, 20}, {"HN", dao::dbLong}, {"Date", dao::dbDate},
                               {"WorkingAge", dao::dbDouble}, {"Precedence", dao::dbInteger},
                               {"Event", dao::dbText, 10}, {"Fe", dao::dbDouble}});
    // U1 has four readings, the last with Fe -1, and U2 has one. Q drops the negative reading and
    // WHERE keeps U1, leaving WorkingAge 0, 10 and 20 with Fe 1, 3 and 6.
    for (const char* row : {"INSERT INTO Readings VALUES ('U1', 1, 32874, 0, 1, 'B', 1)",
                            "INSERT INTO Readings VALUES ('U1', 1, 32875, 10, 5, 'IN', 3)",
                            "INSERT INTO Readings VALUES ('U1', 1, 32876, 20, 5, 'IN', 6)",
                            "INSERT INTO Readings VALUES ('U1', 1, 32877, 30, 5, 'IN', -1)",
                            "INSERT INTO Readings VALUES ('U2', 1, 32874, 0, 1, 'B', 9)"})
      other->Execute(row);
  }
  // The two adjacent literals in DEFQUERY form one SQL text, so the first ends with a space.
  const std::string program =
      "DATABASE = \"" + otherName + "\";\n"
      "ATTACH Rd = Readings;\n"
      "DEFQUERY Q = \"SELECT * FROM Rd \" \"WHERE Fe >= 0\";\n"
      "History H = Q WHERE (Ident = \"U1\") (C = Cum(Fe); S = SmoothAve(Fe, WorkingAge, 15);\n"
      "                                      R = Rate(Fe, WorkingAge));\n"
      "G = H [Ident] (m = Max(C); n = NonNull(S))\n";
  // Stores the text as a TALVO program under the name Prepare; LoadExecuteProgram then runs it by
  // that name.
  facade->SaveProgram("Prepare", program, TALVO, 0);
  std::string result;
  int position = -5;
  ASSERT_EQ(facade->LoadExecuteProgram("Prepare", result, &position), 1) << result << " at " << position;
  EXPECT_EQ(result, "Done.");
  EXPECT_TRUE(prompts.texts().empty()) << prompts.texts().front();

  // Rates (3-1)/10, (6-3)/10 and the last one repeated; the mean over a
  // window of 15 either side.
  const std::vector<std::string> expected = {
      "U1;1;0;B;1;2;0.2",
      "U1;1;10;IN;4;3.33333333333333;0.3",
      "U1;1;20;*ES;10;4.5;0.3",
  };
  // Cum(Fe) gives 1, 4 and 10. SmoothAve averages Fe over the readings within 15 of each
  // WorkingAge: at 0 it takes 1 and 3 for 2, at 10 all three for 10/3, and at 20 it takes 3 and 6
  // for 4.5.
  EXPECT_EQ(script_testing::Rows(*facade->GetDaoDatabase(),
                                 "SELECT Ident, HN, WorkingAge, Event, C, S, R FROM H ORDER BY WorkingAge"),
            expected);
  // G groups H by Ident: the largest C is 10, and all 3 S values are non-null.
  EXPECT_EQ(script_testing::Rows(*facade->GetDaoDatabase(), "SELECT Ident, m, n FROM G"),
            std::vector<std::string>{"U1;10;3"});
  // A stored program of kind UNKN runs as one SQL statement.
  facade->SaveProgram("Clear", "DELETE FROM G", UNKN, 0);
  EXPECT_EQ(facade->LoadExecuteProgram("Clear", result), 1);
  EXPECT_TRUE(script_testing::Rows(*facade->GetDaoDatabase(), "SELECT * FROM G").empty());
}

TEST(TalvoLanguage, ExecuteProgramReportsWhereTheProgramStopped) {
  data_testing::Prompts prompts;
  auto facade = Facade();
  std::string result;
  int position = 0;
  // Positions count over the whole program. The first statement and its newline take 15
  // characters, so Foo begins at offset 26 and the error points just past its ')', at 32.
  EXPECT_EQ(facade->ExecuteProgram("O = I (a = x);\nP = I (a = Foo(x))", 1, result, &position), 0);
  EXPECT_EQ(result, "Operation 'Foo' not defined");
  EXPECT_EQ(position, 32);
  // The statement before the error has run.
  EXPECT_EQ(script_testing::Rows(*facade->GetDaoDatabase(), "SELECT a FROM O"), std::vector<std::string>{"1"});
  // An ODBC statement fails at execution with the same message it gives when parsed.
  EXPECT_EQ(facade->ExecuteProgram("ODBC = \"DSN=plant\"", 1, result, &position), 0);
  EXPECT_EQ(result, "ODBC connections are not available: attach tables of database files with DATABASE and ATTACH.");
}

// A link that cannot be made leaves the table or query of its name as it
// was: a missing file, a missing source table, and the table itself named
// as its own source in this database's file.
TEST(TalvoLanguage, AFailedAttachKeepsTheTableItWasToReplace) {
  data_testing::Prompts prompts;
  auto facade = Facade();
  dao::Database& db = *facade->GetDaoDatabase();
  // Adds a query Q over I, so a failed ATTACH Q must leave a query intact as well.
  facade->AddQuery("Q", "SELECT Ident FROM I");
  const std::string self = facade->GetDBPath().substr(facade->GetDBPath().find_last_of('/') + 1);
  const struct {
    std::string program, local, source, reason;
  } cases[] = {
      {"DATABASE = \"typo.mdb\"; ATTACH I", "I", "I", "Could not find file"},
      {"DATABASE = \"" + self + "\"; ATTACH I = Nowhere", "I", "Nowhere", "could not find the object 'Nowhere'"},
      {"DATABASE = \"" + self + "\"; ATTACH I", "I", "I", "its own source"},
      {"DATABASE = \"typo.mdb\"; ATTACH Q = I", "Q", "I", "Could not find file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    // Each case starts with no captured prompts, so exactly one message per failed ATTACH is
    // expected.
    prompts.prompter.clear();
    const Outcome o = RunProgram(*facade, c.program);
    EXPECT_EQ(o.parsed, 1) << o.error;
    ASSERT_EQ(prompts.texts().size(), 1u);
    const std::string message = prompts.texts()[0];
    // rfind at offset 0 checks that the message begins with this header; the reason follows after
    // the CRLF.
    EXPECT_EQ(message.rfind("Can't attach external table " + c.source + " to " + c.local + "\r\n", 0), 0u) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(script_testing::Rows(db, "SELECT Ident FROM I"), std::vector<std::string>{"U1"});
    EXPECT_EQ(script_testing::Rows(db, "SELECT Ident FROM Q"), std::vector<std::string>{"U1"});
    EXPECT_EQ(db.GetTableDefInfo("I").attributes & dao::dbAttachedTable, 0);
  }
}

TEST(TalvoLanguage, AttachesEveryItemInOrder) {
  data_testing::Prompts prompts;
  auto facade = Facade();
  const std::string otherPath = script_testing::NewPath("parts");
  const std::string otherName = otherPath.substr(otherPath.find_last_of('/') + 1);
  {
    auto other = script_testing::NewDatabase({}, otherPath);
    for (const char* table : {"A", "Src", "C"}) {
      script_testing::MakeTable(*other, table, {{"v", dao::dbDouble}});
      // v holds the code of the table's first letter, since to_string promotes the char: 65 for A,
      // 83 for Src and 67 for C.
      other->Execute(std::string("INSERT INTO ") + table + " VALUES (" + std::to_string(table[0]) + ")");
    }
  }
  const Outcome o =
      RunProgram(*facade, "DATABASE = \"" + otherName + "\"; ATTACH A, \"Local B\" = Src, \"C\"");
  ASSERT_EQ(o.parsed, 1) << o.error;
  EXPECT_TRUE(prompts.texts().empty());
  dao::Database& db = *facade->GetDaoDatabase();
  // Each local name reads the source table that its value identifies.
  EXPECT_EQ(script_testing::Rows(db, "SELECT v FROM A"), std::vector<std::string>{"65"});
  EXPECT_EQ(script_testing::Rows(db, "SELECT v FROM [Local B]"), std::vector<std::string>{"83"});
  EXPECT_EQ(script_testing::Rows(db, "SELECT v FROM C"), std::vector<std::string>{"67"});
}
