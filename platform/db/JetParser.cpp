/*
 * Parses Jet SQL by recursive descent over a token list that the constructor builds once. A Parser
 * reads either a whole statement or a whole criteria expression. Peek and Next move a cursor that
 * never passes the final End token, and each clause method builds Select, FromItem and Expr trees
 * bottom-up. Each node's height is measured as it is built, and recursion is counted with
 * DepthGuard, so very deep or very tall input fails with the too-complex error instead of
 * recursing without bound. Errors go through Fail with Jet's messages, quoting the current
 * expression from m_exprStart.
 */
#include "platform/db/JetParser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "platform/db/JetErrors.h"
#include "platform/db/JetLexer.h"
#include "platform/sys/Format.h"

namespace dao::jet {
namespace {

// Words that never stand for a name unless bracketed.
constexpr std::string_view kReserved[] = {
    "SELECT", "FROM",   "WHERE",  "GROUP",  "ORDER", "HAVING", "UNION",       "AND",    "OR",     "NOT", "XOR",
    "EQV",    "IMP",    "MOD",    "LIKE",   "IS",    "IN",     "BETWEEN",     "NULL",   "TRUE",   "FALSE", "EXISTS",
    "AS",     "ON",     "INNER",  "LEFT",   "RIGHT", "OUTER",  "JOIN",        "INTO",   "BY",     "DISTINCT",
    "DISTINCTROW",      "TOP",    "VALUES", "SET",   "ALL",    "ASC",         "DESC",   "WITH",   "FULL"};

// Deeper nesting than this is refused before it can exhaust the stack.
constexpr int kMaxDepth = 200;
// Higher trees than this are refused: the translation walks them
// recursively, and SQLite refuses expressions of 1000 levels.  A chain of
// one operator ("a OR b OR c ...") grows one level per operand, so its
// length is bounded here, in the loop that reads it.
constexpr int kMaxHeight = 500;

[[noreturn]] void FailTooComplex() { Fail(kErrQueryTooComplex, "Query is too complex."); }

// A null operand, such as a missing WHERE or HAVING, counts as height 0.
int HeightOf(const ExprPtr& e) { return e ? e->height : 0; }

// Sets the height of a node from its operands and subquery.
void Measure(Expr& e) {
  // A node's height is one more than its tallest operand or subquery, so a leaf is 1 and "a + b"
  // is 2. Anything above kMaxHeight fails at once.
  int below = e.query ? e.query->height : 0;
  for (const ExprPtr& a : e.args) below = std::max(below, HeightOf(a));
  e.height = below + 1;
  if (e.height > kMaxHeight) FailTooComplex();
}

void Measure(FromItem& f) {
  int below = 0;
  if (f.query) below = f.query->height;
  // Only a join sets left, and ParseFromTerm always gives a join a right side too, so right is
  // read without a check.
  if (f.left) below = std::max({below, f.left->height, f.right->height, HeightOf(f.on)});
  f.height = below + 1;
  if (f.height > kMaxHeight) FailTooComplex();
}

void Measure(Select& s) {
  int below = 0;
  const auto take = [&](int h) { below = std::max(below, h); };
  // A union's height comes from the tallest part of any of its cores and of its ORDER BY.
  for (const SelectCore& core : s.cores) {
    for (const SelectItem& item : core.items) take(HeightOf(item.expr));
    for (const FromItemPtr& f : core.from) take(f->height);
    take(HeightOf(core.where));
    for (const ExprPtr& g : core.groupBy) take(HeightOf(g));
    take(HeightOf(core.having));
  }
  for (const OrderItem& o : s.orderBy) take(HeightOf(o.expr));
  s.height = below + 1;
  if (s.height > kMaxHeight) FailTooComplex();
}

// The comparison ignores case, so "select" and "Select" are both reserved; a bracketed word never
// is.
bool IsReserved(const Token& t) {
  return t.kind == TokenKind::Word &&
         std::any_of(std::begin(kReserved), std::end(kReserved), [&](std::string_view w) { return t.Is(w); });
}

ExprPtr MakeExpr(ExprKind kind, std::string text = {}) {
  auto e = std::make_unique<Expr>();
  e->kind = kind;
  e->text = std::move(text);
  return e;
}

// Measure runs on every operator node as it is made, so a chain such as a OR b OR c reaches
// kMaxHeight while the loop is still reading it.
ExprPtr MakeOp(ExprKind kind, std::string op, ExprPtr left, ExprPtr right = nullptr) {
  auto e = MakeExpr(kind, std::move(op));
  e->args.push_back(std::move(left));
  if (right) e->args.push_back(std::move(right));
  Measure(*e);
  return e;
}

class Parser {
 public:
  // Tokenizing happens in the constructor, so lexical errors are raised before any parsing starts.
  Parser(std::string_view sql, bool criteria) : m_sql(sql), m_tokens(Tokenize(sql)), m_criteria(criteria) {}

  Statement ParseWholeStatement() {
    Statement s = ParseAnyStatement();
    // One trailing ";" is allowed; any token left after it fails with the after-end error.
    AcceptSymbol(";");
    if (Peek().kind != TokenKind::End) Fail(kErrCharactersAfterEnd, "Characters found after end of SQL statement.");
    return s;
  }

  ExprPtr ParseWholeCondition() {
    ExprPtr e = ParseExpression();
    // A criteria text must be used up entirely; a leftover token, such as the b in "a b", fails
    // with the missing-operator message.
    if (Peek().kind != TokenKind::End) FailExpression();
    return e;
  }

 private:
  // ---- tokens ----

  const Token& Peek(size_t ahead = 0) const { return m_tokens[std::min(m_pos + ahead, m_tokens.size() - 1)]; }
  const Token& Next() {
    const Token& t = Peek();
    // The cursor stops on the last token, the End token, so Next at the end keeps returning it and
    // lookahead never leaves the vector.
    if (m_pos < m_tokens.size() - 1) ++m_pos;
    return t;
  }
  bool Accept(std::string_view keyword) {
    if (!Peek().Is(keyword)) return false;
    Next();
    return true;
  }
  bool AcceptSymbol(std::string_view symbol) {
    if (!Peek().IsSymbol(symbol)) return false;
    Next();
    return true;
  }
  void Expect(std::string_view keyword, int error) {
    if (!Accept(keyword)) FailClause(error);
  }
  void ExpectSymbol(std::string_view symbol, int error) {
    if (!AcceptSymbol(symbol)) FailClause(error);
  }
  // A name: a bracketed name or a word that is not reserved.
  bool PeekName(size_t ahead = 0) const {
    const Token& t = Peek(ahead);
    // Reserved words are names only when bracketed: [Select] is a name, Select is not.
    return t.kind == TokenKind::Bracketed || (t.kind == TokenKind::Word && !IsReserved(t));
  }
  std::string ExpectName(int error) {
    if (!PeekName()) FailClause(error);
    return Next().text;
  }

  // ---- errors ----

  [[noreturn]] void FailClause(int error) {
    // Each clause code picks Jet's message for it. kErrSyntax goes to the expression message.
    // Every other unlisted code, kErrSyntaxInSelect among them, is reported as kErrSyntaxInSelect
    // with the SELECT message.
    switch (error) {
      case kErrSyntaxInFrom: Fail(error, "Syntax error in FROM clause.");
      case kErrSyntaxInInsert: Fail(error, "Syntax error in INSERT INTO statement.");
      case kErrSyntaxInUpdate: Fail(error, "Syntax error in UPDATE statement.");
      case kErrSyntaxInOrderBy: Fail(error, "Syntax error in ORDER BY clause.");
      case kErrSyntaxInCreateTable: Fail(error, "Syntax error in CREATE TABLE statement.");
      case kErrSyntaxInAlterTable: Fail(error, "Syntax error in ALTER TABLE statement.");
      case kErrSyntaxInFieldDefinition: Fail(error, "Syntax error in field definition.");
      case kErrInvalidStatement:
        Fail(error, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
      case kErrSyntax: FailExpression();
      default:
        Fail(kErrSyntaxInSelect,
             "The SELECT statement includes a reserved word or an argument name that is misspelled or missing, "
             "or the punctuation is incorrect.");
    }
  }

  [[noreturn]] void FailExpression() {
    // The quote runs from the start of the current clause item through the token where parsing
    // stopped; for "SELECT a b FROM t" it is "a b". std::max keeps the end from falling before
    // m_exprStart, so the length cannot wrap.
    const size_t end = std::max(Peek().end, m_exprStart);
    const std::string text(m_sql.substr(m_exprStart, end - m_exprStart));
    // Text parsed through ParseCondition gets the criteria code and wording; statements get the
    // general one.
    if (m_criteria) Fail(kErrSyntaxInCriteria, "Syntax error (missing operator) in expression '" + text + "'.");
    Fail(kErrSyntax, "Syntax error (missing operator) in query expression '" + text + "'.");
  }

  struct DepthGuard {
    // Counts the open recursive calls of the whole parse. The destructor lowers the count again
    // even when a parse error throws out of the call.
    explicit DepthGuard(int& depth) : m_depth(depth) {
      if (++m_depth > kMaxDepth) FailTooComplex();
    }
    ~DepthGuard() { --m_depth; }
    int& m_depth;
  };

  // ---- statements ----

  Statement ParseAnyStatement() {
    const Token& t = Peek();
    // A statement that starts with "(" is taken as a parenthesized SELECT, as in "(SELECT a FROM
    // t) UNION SELECT b FROM u".
    if (t.Is("SELECT") || t.IsSymbol("(")) return ParseSelect();
    if (t.Is("INSERT")) return ParseInsert();
    if (t.Is("UPDATE")) return ParseUpdate();
    if (t.Is("DELETE")) return ParseDelete();
    if (t.Is("CREATE")) return ParseCreate();
    if (t.Is("ALTER")) return ParseAlter();
    if (t.Is("DROP")) return ParseDrop();
    // These forms are not parsed; they go to Refuse with a description.
    if (t.Is("TRANSFORM")) Refuse("A crosstab query (TRANSFORM ... PIVOT)");
    if (t.Is("PARAMETERS")) Refuse("A PARAMETERS declaration");
    if (t.Is("PROCEDURE")) Refuse("A PROCEDURE clause");
    FailClause(kErrInvalidStatement);
  }

  std::unique_ptr<Select> ParseSelect() {
    DepthGuard guard(m_depth);
    auto select = std::make_unique<Select>();
    select->cores.push_back(ParseCoreOrParenthesized());
    // unionAll[i] records whether the UNION before core i+1 had ALL. For a Select built here, it
    // therefore holds one entry fewer than cores.
    while (Accept("UNION")) {
      select->unionAll.push_back(Accept("ALL"));
      select->cores.push_back(ParseCoreOrParenthesized());
    }
    // ORDER BY is read once after all the cores, so it belongs to the whole union, not to its last
    // core.
    if (Accept("ORDER")) {
      Expect("BY", kErrSyntaxInOrderBy);
      do {
        OrderItem item;
        item.expr = ParseTopExpression();
        if (Accept("DESC")) item.descending = true;
        else Accept("ASC");
        select->orderBy.push_back(std::move(item));
      } while (AcceptSymbol(","));
    }
    if (Peek().Is("PIVOT")) Refuse("A crosstab query (TRANSFORM ... PIVOT)");
    // Only the exact words WITH OWNERACCESS OPTION are accepted, and nothing is stored for them.
    if (Accept("WITH")) {
      // WITH OWNERACCESS OPTION asks for the owner's rights: no rights exist here.
      Expect("OWNERACCESS", kErrSyntaxInSelect);
      Expect("OPTION", kErrSyntaxInSelect);
    }
    Measure(*select);
    return select;
  }

  // "(SELECT ...)" as a part of a UNION: a single plain SELECT is taken as
  // it is, anything else becomes "SELECT * FROM (...)".
  SelectCore ParseCoreOrParenthesized() {
    if (!Peek().IsSymbol("(")) return ParseCore();
    Next();
    std::unique_ptr<Select> inner = ParseSelect();
    ExpectSymbol(")", kErrSyntaxInSelect);
    // Unwrapping happens only when nothing would be lost: "(SELECT a FROM t)" becomes its single
    // core. A parenthesized union, or one with its own ORDER BY, becomes a subquery under SELECT
    // *.
    if (inner->cores.size() == 1 && inner->orderBy.empty()) return std::move(inner->cores.front());
    SelectCore core;
    SelectItem all;
    all.isStar = true;
    core.items.push_back(std::move(all));
    auto from = std::make_unique<FromItem>();
    from->kind = FromItem::Subquery;
    from->query = std::move(inner);
    Measure(*from);
    core.from.push_back(std::move(from));
    return core;
  }

  SelectCore ParseCore() {
    Expect("SELECT", kErrInvalidStatement);
    SelectCore core;
    if (Accept("DISTINCTROW")) core.quantifier = Quantifier::DistinctRow;
    else if (Accept("DISTINCT")) core.quantifier = Quantifier::Distinct;
    else Accept("ALL");
    if (Accept("TOP")) {
      const Token& n = Next();
      // TOP takes only plain digits, at most 15 of them, which atoll reads without overflow; "TOP
      // 1.5" and "TOP 1e3" fail.
      if (n.kind != TokenKind::Number || n.text.find_first_not_of("0123456789") != std::string::npos || n.text.size() > 15)
        FailClause(kErrSyntaxInSelect);
      core.top = std::atoll(n.text.c_str());
      // PERCENT is optional, so "TOP 10 PERCENT" sets topPercent and "TOP 10" leaves it false.
      core.topPercent = Accept("PERCENT");
    }
    do core.items.push_back(ParseSelectItem());
    while (AcceptSymbol(","));
    if (Accept("INTO")) {
      // In SELECT ... INTO, the name read here is the target table.
      core.into = ExpectName(kErrSyntaxInSelect);
      RefuseOtherDatabase();
    }
    if (Accept("FROM")) {
      do core.from.push_back(ParseFromTerm());
      while (AcceptSymbol(","));
    }
    if (Accept("WHERE")) core.where = ParseTopExpression();
    if (Accept("GROUP")) {
      Expect("BY", kErrSyntaxInSelect);
      do core.groupBy.push_back(ParseTopExpression());
      while (AcceptSymbol(","));
    }
    if (Accept("HAVING")) core.having = ParseTopExpression();
    return core;
  }

  SelectItem ParseSelectItem() {
    SelectItem item;
    if (AcceptSymbol("*")) {
      item.isStar = true;
      return item;
    }
    // "t.*" is recognized with three tokens of lookahead before any expression parsing, since "t."
    // would otherwise start a qualified name.
    if (PeekName() && Peek(1).IsSymbol(".") && Peek(2).IsSymbol("*")) {
      item.isStar = true;
      item.star = Next().text;
      Next();
      Next();
      return item;
    }
    // m_exprStart is saved and restored here instead of going through ParseTopExpression, so that
    // the alias checks below still quote this item.
    const size_t saved = m_exprStart;
    m_exprStart = Peek().begin;
    item.expr = ParseExpression();
    if (Accept("AS")) {
      // After AS, any word may serve as the alias, reserved or not, as in "x AS Order"; a string
      // or a number fails.
      if (!PeekName() && Peek().kind != TokenKind::Word) FailExpression();
      item.alias = Next().text;
    } else if (PeekName()) {
      FailExpression();  // Jet wants AS before a column's alias
    }
    m_exprStart = saved;
    return item;
  }

  // A table of another database file: "IN 'path'" after a name.
  void RefuseOtherDatabase() {
    // Only a string or bracketed path right after IN counts, so IN followed by "(" is left alone.
    if (Peek().Is("IN") && (Peek(1).kind == TokenKind::String || Peek(1).kind == TokenKind::Bracketed))
      Refuse("A table of another database file (IN '" + Peek(1).text + "')");
  }

  FromItemPtr ParseFromTerm() {
    DepthGuard guard(m_depth);
    // Joins chain from the left: "a INNER JOIN b ON x LEFT JOIN c ON y" becomes (a joined to b)
    // left-joined to c.
    FromItemPtr left = ParseJoinOperand();
    for (;;) {
      JoinKind kind;
      // A bare JOIN counts as inner, and its word is left for the Expect below.
      if (Accept("INNER")) kind = JoinKind::Inner;
      else if (Accept("LEFT")) kind = JoinKind::Left;
      else if (Accept("RIGHT")) kind = JoinKind::Right;
      else if (Peek().Is("JOIN")) kind = JoinKind::Inner;
      else if (Peek().Is("FULL")) Refuse("A FULL JOIN");
      else break;
      // OUTER is optional after LEFT or RIGHT and is not accepted after INNER.
      if (kind != JoinKind::Inner) Accept("OUTER");
      Expect("JOIN", kErrSyntaxInFrom);
      auto join = std::make_unique<FromItem>();
      join->kind = FromItem::Join;
      join->join = kind;
      join->left = std::move(left);
      join->right = ParseJoinOperand();
      Expect("ON", kErrSyntaxInFrom);
      join->on = ParseTopExpression();
      Measure(*join);
      left = std::move(join);
    }
    return left;
  }

  FromItemPtr ParseJoinOperand() {
    auto item = std::make_unique<FromItem>();
    if (AcceptSymbol("(")) {
      // A parenthesis that does not open a SELECT holds a nested join. That join is returned as it
      // is, without reading an alias after it.
      if (!Peek().Is("SELECT")) {
        FromItemPtr inner = ParseFromTerm();
        ExpectSymbol(")", kErrSyntaxInFrom);
        return inner;
      }
      item->kind = FromItem::Subquery;
      item->query = ParseSelect();
      Measure(*item);
      ExpectSymbol(")", kErrSyntaxInFrom);
    } else {
      item->table = ExpectName(kErrSyntaxInFrom);
      // A name that starts with ";" or contains DATABASE=, in any ASCII case, is treated as a
      // table of another file.
      if (item->table.size() > 0 && (item->table[0] == ';' || sys::AsciiUpper(item->table).find("DATABASE=") != std::string::npos))
        Refuse("A table of another database file ([" + item->table + "])");
      // A dotted name such as db.t is refused here instead of being read as two parts.
      if (Peek().IsSymbol(".") && PeekName(1))
        Refuse("A qualified table name (" + item->table + "." + Peek(1).text + ")");
      RefuseOtherDatabase();
    }
    // The alias may follow AS or stand alone. A bare alias is any non-reserved name, which is why
    // words like JOIN, ON and WHERE must be reserved to end the item.
    if (Accept("AS")) item->alias = ExpectName(kErrSyntaxInFrom);
    else if (PeekName()) item->alias = Next().text;
    return item;
  }

  InsertStatement ParseInsert() {
    Next();
    Expect("INTO", kErrSyntaxInInsert);
    InsertStatement s;
    s.table = ExpectName(kErrSyntaxInInsert);
    RefuseOtherDatabase();
    // A "(" not followed by SELECT opens a column list; "INSERT INTO t (SELECT ...)" skips the
    // list and reads the select below.
    if (Peek().IsSymbol("(") && !Peek(1).Is("SELECT")) {
      Next();
      do s.columns.push_back(ParseColumnName(kErrSyntaxInInsert));
      while (AcceptSymbol(","));
      ExpectSymbol(")", kErrSyntaxInInsert);
    }
    if (Accept("VALUES")) {
      ExpectSymbol("(", kErrSyntaxInInsert);
      do s.values.push_back(ParseTopExpression());
      while (AcceptSymbol(","));
      ExpectSymbol(")", kErrSyntaxInInsert);
    } else if (Peek().Is("SELECT") || Peek().IsSymbol("(")) {
      s.select = ParseSelect();
    } else {
      FailClause(kErrSyntaxInInsert);
    }
    return s;
  }

  // "[t.]column" in a column list: the column.
  std::string ParseColumnName(int error) {
    // Prefix parts are dropped, so both "t.c" and "c" give c.
    std::string name = ExpectName(error);
    while (AcceptSymbol(".")) name = ExpectName(error);
    return name;
  }

  UpdateStatement ParseUpdate() {
    Next();
    UpdateStatement s;
    // The target is a whole FROM term, so an UPDATE can name a join.
    s.target = ParseFromTerm();
    Expect("SET", kErrSyntaxInUpdate);
    do {
      Assignment a;
      // The dotted path is kept in its parts, so t.c gives t and c, unlike INSERT column lists,
      // which keep only the last part.
      a.target.push_back(ExpectName(kErrSyntaxInUpdate));
      while (AcceptSymbol(".")) a.target.push_back(ExpectName(kErrSyntaxInUpdate));
      ExpectSymbol("=", kErrSyntaxInUpdate);
      a.value = ParseTopExpression();
      s.assignments.push_back(std::move(a));
    } while (AcceptSymbol(","));
    if (Accept("WHERE")) s.where = ParseTopExpression();
    return s;
  }

  DeleteStatement ParseDelete() {
    Next();
    DeleteStatement s;
    // DELETE *, DELETE t.* and a bare DELETE FROM are all accepted; only t.* records a table.
    if (AcceptSymbol("*")) {
    } else if (PeekName() && Peek(1).IsSymbol(".") && Peek(2).IsSymbol("*")) {
      s.table = Next().text;
      Next();
      Next();
    }
    // A missing FROM uses kErrSyntax, so the error is the expression message quoting from
    // m_exprStart.
    Expect("FROM", kErrSyntax);
    do s.from.push_back(ParseFromTerm());
    while (AcceptSymbol(","));
    if (Accept("WHERE")) s.where = ParseTopExpression();
    return s;
  }

  Statement ParseCreate() {
    Next();
    if (Accept("TABLE")) return ParseCreateTable();
    const bool unique = Accept("UNIQUE");
    // Anything after CREATE other than TABLE, INDEX or UNIQUE INDEX is an invalid statement.
    if (!Accept("INDEX")) FailClause(kErrInvalidStatement);
    CreateIndexStatement s;
    s.unique = unique;
    s.index = ExpectName(kErrInvalidStatement);
    Expect("ON", kErrInvalidStatement);
    s.table = ExpectName(kErrInvalidStatement);
    ExpectSymbol("(", kErrInvalidStatement);
    do {
      IndexColumn c;
      c.name = ExpectName(kErrInvalidStatement);
      if (Accept("DESC")) c.descending = true;
      else Accept("ASC");
      s.columns.push_back(std::move(c));
    } while (AcceptSymbol(","));
    ExpectSymbol(")", kErrInvalidStatement);
    if (Accept("WITH")) {
      // WITH options may repeat in any order. PRIMARY makes the index unique, while DISALLOW NULL
      // and IGNORE NULL are read and dropped.
      do {
        if (Accept("PRIMARY")) s.unique = true;
        else if (Accept("DISALLOW") || Accept("IGNORE")) Expect("NULL", kErrInvalidStatement);
        else FailClause(kErrInvalidStatement);
      } while (Peek().Is("PRIMARY") || Peek().Is("DISALLOW") || Peek().Is("IGNORE"));
    }
    return s;
  }

  CreateTableStatement ParseCreateTable() {
    CreateTableStatement s;
    s.table = ExpectName(kErrSyntaxInCreateTable);
    ExpectSymbol("(", kErrSyntaxInCreateTable);
    do {
      // The first token decides: these four words start a table constraint, and any other token
      // starts a column definition.
      if (Peek().Is("CONSTRAINT") || Peek().Is("PRIMARY") || Peek().Is("UNIQUE") || Peek().Is("FOREIGN"))
        s.constraints.push_back(ParseTableConstraint());
      else
        s.columns.push_back(ParseColumnDefinition());
    } while (AcceptSymbol(","));
    ExpectSymbol(")", kErrSyntaxInCreateTable);
    return s;
  }

  std::vector<std::string> ParseNameList(int error) {
    std::vector<std::string> names;
    ExpectSymbol("(", error);
    do names.push_back(ExpectName(error));
    while (AcceptSymbol(","));
    ExpectSymbol(")", error);
    return names;
  }

  TableConstraint ParseTableConstraint() {
    constexpr int kErr = kErrSyntaxInCreateTable;
    // A constraint's name is read and discarded.
    if (Accept("CONSTRAINT")) ExpectName(kErr);
    TableConstraint c;
    if (Accept("PRIMARY")) {
      Expect("KEY", kErr);
      c.kind = TableConstraint::PrimaryKey;
    } else if (Accept("UNIQUE")) {
      c.kind = TableConstraint::Unique;
    } else if (Accept("FOREIGN")) {
      Expect("KEY", kErr);
      c.kind = TableConstraint::ForeignKey;
    } else {
      FailClause(kErr);
    }
    c.columns = ParseNameList(kErr);
    if (c.kind == TableConstraint::ForeignKey) {
      Expect("REFERENCES", kErr);
      c.refTable = ExpectName(kErr);
      // The referenced column list is optional.
      if (Peek().IsSymbol("(")) c.refColumns = ParseNameList(kErr);
    }
    return c;
  }

  ColumnDefinition ParseColumnDefinition() {
    constexpr int kErr = kErrSyntaxInFieldDefinition;
    ColumnDefinition c;
    c.name = ExpectName(kErr);
    // The type must be a plain word, so a bracketed type name fails.
    if (Peek().kind != TokenKind::Word) FailClause(kErr);
    // Types are stored upper-cased with their sizes, so "decimal(10, 2)" becomes "DECIMAL(10,2)"
    // and "text(50)" becomes "TEXT(50)".
    c.type = sys::AsciiUpper(Next().text);
    if (AcceptSymbol("(")) {
      c.type += "(";
      do {
        const Token& n = Next();
        if (n.kind != TokenKind::Number) FailClause(kErr);
        c.type += n.text;
        if (Peek().IsSymbol(",")) c.type += ",";
      } while (AcceptSymbol(","));
      ExpectSymbol(")", kErr);
      c.type += ")";
    }
    // Options come in any order and any number. NULL, a CONSTRAINT name, WITH COMPRESSION and
    // REFERENCES are read but not stored.
    for (;;) {
      if (Accept("NOT")) {
        Expect("NULL", kErr);
        c.notNull = true;
      } else if (Accept("NULL")) {
      } else if (Accept("PRIMARY")) {
        Expect("KEY", kErr);
        c.primaryKey = true;
      } else if (Accept("UNIQUE")) {
        c.unique = true;
      } else if (Accept("CONSTRAINT")) {
        ExpectName(kErr);
      } else if (Accept("WITH")) {
        if (!Accept("COMPRESSION") && !Accept("COMP")) FailClause(kErr);
      } else if (Accept("REFERENCES")) {
        ExpectName(kErr);
        if (Peek().IsSymbol("(")) ParseNameList(kErr);
      } else {
        break;
      }
    }
    return c;
  }

  AlterTableStatement ParseAlter() {
    constexpr int kErr = kErrSyntaxInAlterTable;
    Next();
    Expect("TABLE", kErr);
    AlterTableStatement s;
    s.table = ExpectName(kErr);
    if (Accept("ADD")) {
      if (Peek().Is("CONSTRAINT") || Peek().Is("PRIMARY") || Peek().Is("FOREIGN"))
        Refuse("ALTER TABLE ... ADD CONSTRAINT");
      // COLUMN is optional after both ADD and DROP.
      Accept("COLUMN");
      s.add = true;
      s.column = ParseColumnDefinition();
    } else if (Accept("DROP")) {
      if (Peek().Is("CONSTRAINT")) Refuse("ALTER TABLE ... DROP CONSTRAINT");
      Accept("COLUMN");
      s.add = false;
      // For DROP only the column's name is filled, and its type stays empty.
      s.column.name = ExpectName(kErr);
    } else if (Peek().Is("ALTER")) {
      Refuse("ALTER TABLE ... ALTER COLUMN");
    } else {
      FailClause(kErr);
    }
    return s;
  }

  Statement ParseDrop() {
    Next();
    if (Accept("TABLE")) return DropTableStatement{ExpectName(kErrInvalidStatement)};
    if (Accept("INDEX")) {
      DropIndexStatement s;
      s.index = ExpectName(kErrInvalidStatement);
      Expect("ON", kErrInvalidStatement);
      s.table = ExpectName(kErrInvalidStatement);
      return s;
    }
    // DROP PROCEDURE and DROP VIEW go to Refuse, with the word upper-cased.
    if (Peek().Is("PROCEDURE") || Peek().Is("VIEW")) Refuse("DROP " + sys::AsciiUpper(Peek().text));
    FailClause(kErrInvalidStatement);
  }

  // ---- expressions ----

  // An expression that starts a clause item: errors quote it from here.
  ExprPtr ParseTopExpression() {
    // Saving m_exprStart lets a nested clause, such as a subquery's WHERE, quote its own text. The
    // outer item's start is restored afterwards.
    const size_t saved = m_exprStart;
    m_exprStart = Peek().begin;
    ExprPtr e = ParseExpression();
    m_exprStart = saved;
    return e;
  }

  ExprPtr ParseExpression() {
    // Each nested expression, including each parenthesis and each IN list item, counts one level
    // against kMaxDepth.
    DepthGuard guard(m_depth);
    return ParseLogical(0);
  }

  // IMP < EQV < XOR < OR < AND, each grouping from the left.
  ExprPtr ParseLogical(int level) {
    static constexpr std::string_view kOps[] = {"IMP", "EQV", "XOR", "OR", "AND"};
    // Levels 0 to 4 read IMP, EQV, XOR, OR and AND, from loosest to tightest, and level 5 hands
    // over to NOT. So "a OR b AND c" is a OR (b AND c), and "a OR b OR c" is (a OR b) OR c.
    if (level == 5) return ParseNot();
    ExprPtr left = ParseLogical(level + 1);
    while (Accept(kOps[level])) left = MakeOp(ExprKind::Logical, std::string(kOps[level]), std::move(left), ParseLogical(level + 1));
    return left;
  }

  ExprPtr ParseNot() {
    if (Accept("NOT")) {
      // Each NOT recurses, so a run of NOTs is counted against kMaxDepth.
      DepthGuard guard(m_depth);
      return MakeOp(ExprKind::Not, "NOT", ParseNot());
    }
    return ParseComparison();
  }

  ExprPtr ParseComparison() {
    ExprPtr left = ParseConcat();
    // Comparisons chain from the left, so "a = b = c" is (a = b) = c.
    for (;;) {
      const Token& t = Peek();
      if (t.kind == TokenKind::Symbol && (t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "<" ||
                                          t.text == "<=" || t.text == ">" || t.text == ">=" || t.text == "=<" ||
                                          t.text == "=>")) {
        std::string op = Next().text;
        // The alternate spellings are stored as <>, <= and >=, so later stages see only one
        // spelling of each.
        if (op == "!=") op = "<>";
        if (op == "=<") op = "<=";
        if (op == "=>") op = ">=";
        left = MakeOp(ExprKind::Compare, op, std::move(left), ParseConcat());
        continue;
      }
      bool negated = false;
      // NOT is consumed only when LIKE, BETWEEN or IN follows. Otherwise it stays, no branch below
      // matches, and the comparison ends.
      if (t.Is("NOT") && (Peek(1).Is("LIKE") || Peek(1).Is("BETWEEN") || Peek(1).Is("IN"))) {
        Next();
        negated = true;
      }
      if (Accept("LIKE")) {
        left = MakeOp(ExprKind::Like, "LIKE", std::move(left), ParseConcat());
      } else if (Accept("BETWEEN")) {
        // A BETWEEN node has three operands: the value, the low bound and the high bound. The high
        // bound is added after MakeOp, so the height is measured again.
        auto e = MakeOp(ExprKind::Between, "BETWEEN", std::move(left), ParseConcat());
        Expect("AND", kErrSyntax);
        e->args.push_back(ParseConcat());
        Measure(*e);
        left = std::move(e);
      } else if (Accept("IN")) {
        left = ParseIn(std::move(left));
      } else if (Accept("IS")) {
        // IS NOT NULL sets negated here; the earlier check always leaves it false on this path.
        negated = Accept("NOT");
        Expect("NULL", kErrSyntax);
        left = MakeOp(ExprKind::IsNull, "IS NULL", std::move(left));
      } else {
        return left;
      }
      // negated applies to the node just built, so "a NOT LIKE 'x*'" is a Like node with negated
      // true.
      left->negated = negated;
    }
  }

  ExprPtr ParseIn(ExprPtr left) {
    // IN followed by a string is the other-database form, not a list.
    if (Peek().kind == TokenKind::String) Refuse("A table of another database file (IN '" + Peek().text + "')");
    ExpectSymbol("(", kErrSyntax);
    if (Peek().Is("SELECT")) {
      auto e = MakeOp(ExprKind::InSelect, "IN", std::move(left));
      e->query = ParseSelect();
      Measure(*e);
      ExpectSymbol(")", kErrSyntax);
      return e;
    }
    // The list items follow the tested value in args, so args[0] is that value; Measure runs again
    // after the items are added.
    auto e = MakeOp(ExprKind::InList, "IN", std::move(left));
    do e->args.push_back(ParseExpression());
    while (AcceptSymbol(","));
    Measure(*e);
    ExpectSymbol(")", kErrSyntax);
    return e;
  }

  ExprPtr ParseConcat() {
    // & binds looser than + and -, so "a & b + c" is a & (b + c).
    ExprPtr left = ParseAdditive();
    while (AcceptSymbol("&")) left = MakeOp(ExprKind::Binary, "&", std::move(left), ParseAdditive());
    return left;
  }

  ExprPtr ParseAdditive() {
    ExprPtr left = ParseMod();
    for (;;) {
      if (AcceptSymbol("+")) left = MakeOp(ExprKind::Binary, "+", std::move(left), ParseMod());
      else if (AcceptSymbol("-")) left = MakeOp(ExprKind::Binary, "-", std::move(left), ParseMod());
      else return left;
    }
  }

  ExprPtr ParseMod() {
    ExprPtr left = ParseIntegerDivision();
    while (Accept("MOD")) left = MakeOp(ExprKind::Binary, "MOD", std::move(left), ParseIntegerDivision());
    return left;
  }

  ExprPtr ParseIntegerDivision() {
    ExprPtr left = ParseMultiplicative();
    while (AcceptSymbol("\\")) left = MakeOp(ExprKind::Binary, "\\", std::move(left), ParseMultiplicative());
    return left;
  }

  ExprPtr ParseMultiplicative() {
    ExprPtr left = ParseUnary();
    for (;;) {
      if (AcceptSymbol("*")) left = MakeOp(ExprKind::Binary, "*", std::move(left), ParseUnary());
      else if (AcceptSymbol("/")) left = MakeOp(ExprKind::Binary, "/", std::move(left), ParseUnary());
      else return left;
    }
  }

  // A sign binds looser than "^": -2^2 is -(2^2).
  ExprPtr ParseUnary() {
    // Signs may repeat, as in "- -a", and each one adds a Negate or Plus node and a level of
    // depth.
    if (AcceptSymbol("-")) {
      DepthGuard guard(m_depth);
      return MakeOp(ExprKind::Negate, "-", ParseUnary());
    }
    if (AcceptSymbol("+")) {
      DepthGuard guard(m_depth);
      return MakeOp(ExprKind::Plus, "+", ParseUnary());
    }
    return ParsePower();
  }

  ExprPtr ParsePower() {
    ExprPtr left = ParsePrimary();
    while (AcceptSymbol("^")) {
      ExprPtr right;
      // A sign right after "^" applies to the next primary only, so "2^-3" is 2^(-3). Powers chain
      // from the left, so "2^3^2" is (2^3)^2.
      if (Peek().IsSymbol("-") || Peek().IsSymbol("+")) {
        const bool minus = Next().text == "-";
        right = ParsePrimary();
        if (minus) right = MakeOp(ExprKind::Negate, "-", std::move(right));
      } else {
        right = ParsePrimary();
      }
      left = MakeOp(ExprKind::Binary, "^", std::move(left), std::move(right));
    }
    return left;
  }

  ExprPtr ParsePrimary() {
    const Token& t = Peek();
    switch (t.kind) {
      case TokenKind::Number: return MakeExpr(ExprKind::Number, Next().text);
      case TokenKind::String: return MakeExpr(ExprKind::String, Next().text);
      case TokenKind::Date: {
        // The node keeps the literal as written in text and the lexer's date value in number.
        auto e = MakeExpr(ExprKind::Date, t.text);
        e->number = Next().date;
        return e;
      }
      default: break;
    }
    if (t.Is("TRUE") || t.Is("FALSE")) {
      auto e = MakeExpr(ExprKind::Boolean);
      // TRUE is stored as -1 and FALSE as 0.
      e->number = Next().Is("TRUE") ? -1 : 0;
      return e;
    }
    if (Accept("NULL")) return MakeExpr(ExprKind::Null);
    if (t.Is("EXISTS")) {
      Next();
      ExpectSymbol("(", kErrSyntax);
      // EXISTS needs a SELECT straight after its parenthesis.
      if (!Peek().Is("SELECT")) FailExpression();
      auto e = MakeExpr(ExprKind::Exists);
      e->query = ParseSelect();
      Measure(*e);
      ExpectSymbol(")", kErrSyntax);
      return e;
    }
    if (AcceptSymbol("(")) {
      DepthGuard guard(m_depth);
      // A parenthesis that opens a SELECT is a scalar subquery. Any other parenthesis is plain
      // grouping and leaves no node of its own.
      if (Peek().Is("SELECT")) {
        auto e = MakeExpr(ExprKind::Subquery);
        e->query = ParseSelect();
        Measure(*e);
        ExpectSymbol(")", kErrSyntax);
        return e;
      }
      ExprPtr inner = ParseExpression();
      ExpectSymbol(")", kErrSyntax);
      return inner;
    }
    // Left and Right are join words and functions.
    const bool functionWord = (t.Is("LEFT") || t.Is("RIGHT")) && Peek(1).IsSymbol("(");
    // LEFT and RIGHT are reserved, so they pass here only when a "(" follows them.
    if (!PeekName() && !functionWord) FailExpression();
    if (Peek(1).IsSymbol("(")) return ParseCall();
    auto e = MakeExpr(ExprKind::Name);
    e->parts.push_back(Next().text);
    // A dot extends the name only when a name follows it, and more than two parts, as in a.b.c,
    // fails.
    while (Peek().IsSymbol(".") && PeekName(1)) {
      Next();
      e->parts.push_back(Next().text);
    }
    if (e->parts.size() > 2) FailExpression();
    return e;
  }

  ExprPtr ParseCall() {
    // The function name becomes the node's text. "Count(*)" gets a single Star argument, and "f()"
    // gets none.
    auto e = MakeExpr(ExprKind::Call, Next().text);
    Next();  // "("
    if (AcceptSymbol(")")) return e;
    if (Peek().IsSymbol("*") && Peek(1).IsSymbol(")")) {
      Next();
      Next();
      e->args.push_back(MakeExpr(ExprKind::Star));
      return e;
    }
    do e->args.push_back(ParseExpression());
    while (AcceptSymbol(","));
    Measure(*e);
    ExpectSymbol(")", kErrSyntax);
    return e;
  }

  // A view of the caller's text, used only to quote error messages, so the text must outlive the
  // Parser.
  std::string_view m_sql;
  std::vector<Token> m_tokens;
  bool m_criteria = false;
  // Index into m_tokens; Next never moves it past the End token.
  size_t m_pos = 0;
  // Offset where the clause item being parsed begins; FailExpression quotes from here.
  size_t m_exprStart = 0;
  // Current nesting count, kept by DepthGuard.
  int m_depth = 0;
};

}  // namespace

// Each call builds a fresh Parser, so no state carries over between statements.
Statement ParseStatement(std::string_view sql) { return Parser(sql, false).ParseWholeStatement(); }

// Criteria text is parsed with criteria on, which changes only the error code and wording used by
// FailExpression.
ExprPtr ParseCondition(std::string_view text) { return Parser(text, true).ParseWholeCondition(); }

}  // namespace dao::jet
