#pragma once
// The parser of the extended-variable language: a list of assignments
// name = expression, parsed into a syntax tree, and its two back ends: an
// SQL select list (one item per assignment, computed per row by the
// database) and trees of history operators (computed per unit history).
//
// Grammar, lowest precedence first (keywords are whole words, matched
// case-sensitively):
//   program    = nothing | header | assignment { ";" assignment }
//   header     = DATABASE "=" strings [ "," TYPE "=" string ]
//              | ODBC "=" strings | ATTACH name ["=" name] { "," name ["=" name] }
//   assignment = identifier "=" expression
//   expression = conjunction { ("|" | "OR") conjunction }
//   conjunction= negation { ("&" | "AND") negation }
//   negation   = [ "~" | "NOT" ] comparison
//   comparison = sum [ ("<=" | "==" | "=" | "!=" | "<>" | ">=" | ">" | "<") sum ]
//   sum        = [ "-" ] term { ("+" | "-") term }
//   term       = primary { ("*" | "/") primary }
//   primary    = strings | number | date | identifier [ "(" expression { "," expression } ")" ]
//              | "(" expression ")"
//   date       = "#" month "/" day "/" year [ hours ] [ ":" minutes ] [ ":" seconds ] "#"
//
// At most 200 nodes are pending on the parse stack, and expressions nest at
// most 200 deep; beyond either the parse fails with "Too complicated
// expression!".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corelib/data/ASNode.h"
#include "corelib/data/HistoryComputation.h"
#include "corelib/data/LL1Parser.h"

class DBHistoryOperator;

class TalvoXLanguageImpl : public LL1Parser {
 public:
  // Syntax-node kinds made by this language (besides those of ASNode).
  enum : int {
    kNeg = 6, kNot = 7, kAdd = 8, kSub = 9, kMul = 10, kDiv = 11,
    kLess = 12, kLessEq = 13, kEqual = 14, kNotEqual = 15, kGreaterEq = 16, kGreater = 17,
    kAnd = 18, kOr = 19, kAssign = 22, kCall = 23,
  };
  static constexpr int kMaxStack = 200;
  static constexpr int kMaxNesting = 200;

  TalvoXLanguageImpl();
  ~TalvoXLanguageImpl() override;

  // The select list of `script`: "expr AS [name]" per assignment, joined
  // by ",".  "*" when the script does not parse; "" when it has no
  // assignment or an expression cannot be rendered.  The error text holds
  // the message and the position points at the error.
  std::string GetSQLSubstring(const std::string& script);
  // The history computation of `script`: one operator tree per assignment,
  // in script order, each root carrying its assignment's name as output
  // name.  Empty on failure, with the error text and position set.
  std::optional<HistoryComputation> BuildHistoryComputation(const std::string& script);

  // The statement list of the last parse (null after a failed parse).
  const ASNode* Root() const { return m_root.get(); }
  // The values of a header clause, kept but read by no back end.
  const std::string& HeaderDatabase() const { return m_headerDatabase; }
  const std::string& HeaderType() const { return m_headerType; }

 protected:
  int BeginParse() override;
  int ParseProgram() override;

 private:
  int HeaderClause();  // -1: none; otherwise 1 or 0
  int Strings();
  int HeaderName();
  int Assignment();
  int Expression();
  int Conjunction();
  int Negation();
  int Comparison();
  int Sum();
  int Term();
  int Primary();
  int Call(int namePosition);
  int DateLiteral();

  int Push(std::unique_ptr<ASNode> node);
  std::unique_ptr<ASNode> Pop();
  int Binary(int kind);
  int Unary(int kind);
  int Fail(std::string message, int position);
  int TooComplicated();

  std::string Render(const ASNode& node);
  std::string RenderCall(const ASNode& call);
  DBHistoryOperator* Translate(const ASNode& node, HistoryComputation& out);
  DBHistoryOperator* TranslateCall(const ASNode& call, HistoryComputation& out);

  std::unique_ptr<ASNode> m_root;
  std::vector<std::unique_ptr<ASNode>> m_stack;
  int m_nesting = 0;
  std::string m_stringText;
  std::string m_headerDatabase, m_headerType, m_headerAttachName, m_headerAttachAlias;
};
