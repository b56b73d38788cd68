// Random and broken statements: the translation either refuses them with a
// dao::Exception or gives SQLite text that SQLite prepares or refuses; it
// never crashes, hangs or corrupts the database.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/JetErrors.h"
#include "platform/db/JetSql.h"
#include "platform/db/tests/JetTestDatabase.h"

namespace dao::jet::test {
namespace {

// Whole statements of the kinds the system sends: make-table, append, delete with a LIKE range
// pattern, update through a join, TOP with DISTINCTROW, union and DDL. The truncation and mutation
// tests start from these.
const std::vector<std::string> kSamples = {
    "SELECT Ident,Date,WorkingAge, 0 As HN, Precedence, Events.Event INTO Histories FROM Events LEFT JOIN "
    "EventsDescription ON Events.Event = EventsDescription.EventName",
    "INSERT INTO Inspections SELECT Ident,Date,WorkingAge, 0 As Cu FROM Events WHERE Date >= #3/15/2001#",
    "DELETE * FROM Events WHERE Event IN ('BSA','ESA') AND Ident LIKE 'U[0-9]*'",
    "UPDATE Events INNER JOIN EventsDescription ON Events.Event = EventsDescription.EventName SET Events.WorkingAge = "
    "Precedence * 2 WHERE Ident = \"U1\"",
    "SELECT TOP 2 DISTINCTROW Events.Ident & '-' & Format(Date, 'yyyy') AS K, IIf(Fe > 5, -(Fe>5), Null) FROM (Events "
    "INNER JOIN Inspections ON (Events.Ident = Inspections.Ident)) WHERE Events.Ident IN (SELECT Ident FROM Inspections "
    "AS I WHERE I.Date > Events.Date) ORDER BY 1 DESC",
    "SELECT Ident FROM Events UNION ALL SELECT Ident FROM Inspections ORDER BY Ident",
    "CREATE TABLE T9 (a CHAR(10) NOT NULL, b COUNTER, CONSTRAINT pk PRIMARY KEY (b))",
    "ALTER TABLE Events ADD COLUMN Note MEMO",
    "SELECT DateDiff('d', #1/1/2001 12:00:00 PM#, Date), DateAdd(\"m\", 1, Date), Val(' 1 2'), Mid('abc', 2) FROM Events",
};

// Tokens for the random sequences, including broken ones such as an open quote, an unclosed # date
// and an open bracket. "(" and ")" are each listed twice, which doubles their chance of being
// drawn.
const std::vector<std::string> kVocabulary = {
    "SELECT", "*", "FROM", "Events", "Inspections", "WHERE", "(", ")", "(", ")", "'a", "'x'", "\"y\"", "#1/1/2001#",
    "#bad", "[Ident", "[Date]", "AND", "OR", "NOT", "LIKE", "IN", "BETWEEN", "IS", "NULL", ",", ".", "=", "<>", "+", "-",
    "&", "^", "\\", "Mod", "/", "INTO", "T8", "UNION", "ALL", "ORDER", "BY", "GROUP", "HAVING", "TOP", "5", "1.5e3",
    "INNER", "LEFT", "RIGHT", "JOIN", "ON", "INSERT", "UPDATE", "SET", "DELETE", "CREATE", "TABLE", "ALTER", "ADD",
    "COLUMN", "DROP", "INDEX", "TEXT(10)", "Count", "Format", "DateAdd", "IIf", "Left", "Nz", ";", "DISTINCTROW",
    "EXISTS", "VALUES", "TRANSFORM", "PIVOT", "AS", "Fe", "Ident", "Event", "Date", "True", "\xC3\xA9", "\x80\xFF", "!=",
    "?", "@", "`x`", "DESC", "PERCENT", "WITH", "PRIMARY", "KEY", "Cu", "$"};

// Translates and runs one statement inside a savepoint that is rolled
// back, reading at most a few rows.
void Exercise(JetTestDatabase& t, const std::string& jet) {
  std::vector<std::string> statements;
  try {
    statements = TranslateStatement(t.db(), jet);
  } catch (const Exception& e) {
    // A refusal must carry a positive error number, and nothing is run for that input.
    EXPECT_GT(e.number(), 0) << jet;
    return;
  }
  // Writes inside the savepoint are rolled back after each run. This keeps Events at its 5 rows
  // for the count check at the end of each test.
  sqlite3_exec(t.db(), "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
  for (const std::string& sql : statements) {
    sqlite3_stmt* st = nullptr;
    // When SQLite refuses the text, CountUnresolvedNames still runs on it, so the name check is
    // exercised on broken SQL. The remaining statements of that translation are skipped.
    if (sqlite3_prepare_v2(t.db(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      (void)CountUnresolvedNames(t.db(), sql);
      sqlite3_finalize(st);
      break;
    }
    // Reading at most 50 rows bounds statements such as cross joins.
    for (int rows = 0; rows < 50 && sqlite3_step(st) == SQLITE_ROW; ++rows) {
    }
    sqlite3_finalize(st);
  }
  sqlite3_exec(t.db(), "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
}

TEST(JetFuzz, TruncatedStatements) {
  JetTestDatabase t;
  for (const std::string& s : kSamples)
    for (size_t n = 0; n <= s.size(); ++n) Exercise(t, s.substr(0, n));
  EXPECT_EQ(t.RunSqlite("SELECT count(*) FROM Events"), std::vector<std::string>{"5"});
}

TEST(JetFuzz, MutatedStatements) {
  JetTestDatabase t;
  // A fixed seed makes each run repeat the same mutations.
  std::mt19937 random(20010315);
  const std::string bytes = "()[]'\"#*,.;&=<>!-+ \\^`";
  for (const std::string& s : kSamples) {
    for (int i = 0; i < 150; ++i) {
      std::string m = s;
      // Every sample is non-empty, so the modulo never divides by zero. Each mutation erases 1 to
      // 4 characters, inserts one character from bytes, or overwrites one.
      const size_t at = random() % m.size();
      switch (random() % 3) {
        case 0: m.erase(at, 1 + random() % 4); break;
        case 1: m.insert(at, 1, bytes[random() % bytes.size()]); break;
        default: m[at] = bytes[random() % bytes.size()]; break;
      }
      Exercise(t, m);
    }
  }
  EXPECT_EQ(t.RunSqlite("SELECT count(*) FROM Events"), std::vector<std::string>{"5"});
}

TEST(JetFuzz, RandomTokenSequences) {
  JetTestDatabase t;
  std::mt19937 random(36965);
  for (int i = 0; i < 3000; ++i) {
    std::string s;
    // Each sequence has 1 to 24 tokens, each followed by a space.
    const int n = 1 + static_cast<int>(random() % 24);
    for (int k = 0; k < n; ++k) s += kVocabulary[random() % kVocabulary.size()] + " ";
    Exercise(t, s);
  }
  EXPECT_EQ(t.RunSqlite("SELECT count(*) FROM Events"), std::vector<std::string>{"5"});
}

TEST(JetFuzz, DeepNestingIsRefused) {
  JetTestDatabase t;
  // 5000 nested openers of each kind must end in an Exception rather than exhausting the stack.
  for (const char* open : {"(", "-", "NOT ", "(SELECT "}) {
    std::string s = "SELECT ";
    for (int i = 0; i < 5000; ++i) s += open;
    s += "1";
    try {
      TranslateStatement(t.db(), s);
      ADD_FAILURE() << open;
    } catch (const Exception& e) {
      EXPECT_GT(e.number(), 0);
    }
  }
}

// Chains far longer than any query needs are refused before they are
// built deep enough to exhaust the stack, in statements and in criteria.
TEST(JetFuzz, OverlongChainsAreTooComplex) {
  JetTestDatabase t;
  const struct {
    const char* op;
    int terms;
  } cases[] = {{" + ", 30000}, {" AND ", 100000}, {" OR ", 5000}, {" & ", 5000}, {" * ", 5000}, {" ^ ", 5000},
               {" = ", 5000}, {" MOD ", 5000}};
  for (const auto& c : cases) {
    std::string chain = "1";
    for (int i = 1; i < c.terms; ++i) chain += c.op + std::string("1");
    // Each chain is tried in a full statement's WHERE and also as a criterion alone, and it must
    // give the too-complex error in both.
    for (const bool criterion : {false, true}) {
      try {
        if (criterion) TranslateCondition(t.db(), chain);
        else TranslateStatement(t.db(), "SELECT Ident FROM Events WHERE " + chain);
        ADD_FAILURE() << c.op << " translated";
      } catch (const Exception& e) {
        EXPECT_EQ(e.number(), kErrQueryTooComplex) << c.op;
        EXPECT_STREQ(e.text(), "Query is too complex.") << c.op;
      }
    }
  }
  std::string joins = "SELECT * FROM Events";
  // 20000 joins must be refused with the same error number.
  for (int i = 0; i < 20000; ++i) joins += " INNER JOIN Events AS E" + std::to_string(i) + " ON 1 = 1";
  try {
    TranslateStatement(t.db(), joins);
    ADD_FAILURE() << "20000 joins translated";
  } catch (const Exception& e) {
    EXPECT_EQ(e.number(), kErrQueryTooComplex);
  }
}

}  // namespace
}  // namespace dao::jet::test
