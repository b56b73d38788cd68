/*
 * Parses the extended-variable language into a syntax tree and turns that tree into either an SQL
 * select list or a history computation. The parsing methods descend one precedence level each.
 * They push nodes on m_stack and fold them with Binary and Unary, so each finished assignment
 * leaves one kAssign node, which Assignment moves under m_root. GetSQLSubstring and
 * BuildHistoryComputation each run Parse and then walk m_root: Render and RenderCall build SQL
 * text, while Translate and TranslateCall build operator nodes that the HistoryComputation owns.
 */
#include "TalvoXLanguageImpl.h"

#include <strings.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "corelib/data/ASBinOpNode.h"
#include "corelib/data/ASDateNode.h"
#include "corelib/data/ASIdentNode.h"
#include "corelib/data/ASListNode.h"
#include "corelib/data/ASLitNode.h"
#include "corelib/data/ASUnOpNode.h"
#include "corelib/data/DBHistoryOperator.h"
#include "corelib/data/DBHistoryOperatorBin.h"
#include "corelib/data/DBHistoryOperatorBlend.h"
#include "corelib/data/DBHistoryOperatorScalar.h"
#include "corelib/data/DBHistoryOperatorUn.h"
#include "corelib/data/OperationCode.h"
#include "corelib/data/ScriptFunction.h"
#include "platform/db/Quote.h"
#include "platform/sys/Format.h"

namespace {

constexpr const char* kTooComplicated = "Too complicated expression!";

// The functions of the SQL back end: one argument each, written with the
// database engine's name.
const struct {
  std::string_view name;
  std::string_view sql;
} kSqlFunctions[] = {
    {"SQR", "SQR"}, {"SQRT", "SQR"}, {"LOG", "LOG"}, {"EXP", "EXP"}, {"SIN", "SIN"},
    {"COS", "COS"}, {"TAN", "TAN"},  {"ATN", "ATN"}, {"ATAN", "ATN"}, {"ABS", "ABS"},
};

// Maps the arithmetic and comparison syntax kinds to SQL operator text. kAnd, kOr and every other
// kind give null; Render handles AND and OR before it asks here.
const char* SqlOperator(int kind) {
  switch (kind) {
    case TalvoXLanguageImpl::kAdd: return "+";
    case TalvoXLanguageImpl::kSub: return "-";
    case TalvoXLanguageImpl::kMul: return "*";
    case TalvoXLanguageImpl::kDiv: return "/";
    case TalvoXLanguageImpl::kLess: return "<";
    case TalvoXLanguageImpl::kLessEq: return "<=";
    case TalvoXLanguageImpl::kEqual: return "=";
    case TalvoXLanguageImpl::kNotEqual: return "<>";
    case TalvoXLanguageImpl::kGreaterEq: return ">=";
    case TalvoXLanguageImpl::kGreater: return ">";
    default: return nullptr;
  }
}

}  // namespace

TalvoXLanguageImpl::TalvoXLanguageImpl() = default;
TalvoXLanguageImpl::~TalvoXLanguageImpl() = default;

// --- Parsing ---

int TalvoXLanguageImpl::BeginParse() {
  // Each parse starts from a new kStatementList root, an empty stack and zero nesting, so nodes
  // left behind by an earlier stopped parse cannot become operands of this script.
  m_root = std::make_unique<ASNode>(ASNode::kStatementList, 0);
  m_stack.clear();
  m_nesting = 0;
  return 1;
}

int TalvoXLanguageImpl::ParseProgram() {
  // An empty script parses with no assignments: GetSQLSubstring then gives "" and
  // BuildHistoryComputation an empty computation.
  if (AtEnd()) return 1;
  const int header = HeaderClause();
  // A header clause is a whole program by itself. After one, only the end may follow, so headers
  // and assignments never mix.
  if (header >= 0) return header && AtEnd() ? 1 : 0;
  do {
    if (!Assignment()) return 0;
  } while (Match(";"));
  return AtEnd() ? 1 : 0;
}

int TalvoXLanguageImpl::HeaderClause() {
  // Only these four spellings count as the keyword.
  for (const char* keyword : {"DATABASE", "DataBase", "database", "Database"}) {
    if (!Keyword(keyword)) continue;
    if (!Match("=") || !Strings()) return 0;
    m_headerDatabase = m_stringText;
    m_headerType.clear();
    if (!Match(",")) return 1;
    // The type is one quoted string, unlike the database path, which may be several adjacent
    // strings.
    if (!(Keyword("TYPE") || Keyword("Type") || Keyword("type")) || !Match("=") || !QuotedString()) return 0;
    m_headerType = Token();
    return 1;
  }
  if (Keyword("ODBC")) {
    if (!Match("=") || !Strings()) return 0;
    m_headerDatabase = m_stringText;
    m_headerType = "ODBC";
    return 1;
  }
  if (Keyword("ATTACH") || Keyword("Attach") || Keyword("attach")) {
    do {
      if (!HeaderName()) return 0;
      // The alias defaults to the name. Each further pair overwrites both fields, so only the last
      // name and alias are kept.
      m_headerAttachName = m_headerAttachAlias = Token();
      if (Match("=")) {
        if (!HeaderName()) return 0;
        m_headerAttachAlias = Token();
      }
    } while (Match(","));
    return 1;
  }
  return -1;
}

int TalvoXLanguageImpl::HeaderName() { return LookAheadIdentifier() ? Identifier() : QuotedString(); }

int TalvoXLanguageImpl::Strings() {
  if (!QuotedString()) return 0;
  m_stringText = Token();
  // Adjacent quoted strings are joined: "ab" "cd" gives abcd.
  while (LookAhead("\"")) {
    if (!QuotedString()) return 0;
    m_stringText += Token();
  }
  return 1;
}

int TalvoXLanguageImpl::Assignment() {
  if (!Identifier()) return 0;
  // The target name is pushed before the expression, so Binary(kAssign) pops it as the left child.
  // Both back ends read Left() as the name and Right() as the expression.
  if (!Push(std::make_unique<ASIdentNode>(Token(), TokenStart()))) return 0;
  if (!Match("=") || !Expression() || !Binary(kAssign)) return 0;
  m_root->AddChild(Pop());
  return 1;
}

int TalvoXLanguageImpl::Expression() {
  const NestingGuard guard(m_nesting);
  // Parentheses and call arguments both re-enter Expression, so checking m_nesting here bounds the
  // recursion depth. Past kMaxNesting the parse fails as too complicated.
  if (m_nesting > kMaxNesting) return TooComplicated();
  if (!Conjunction()) return 0;
  // Left-associative: a|b|c becomes (a|b)|c, because each Binary folds the two topmost nodes.
  while (Match("|") || Keyword("OR")) {
    if (!Conjunction() || !Binary(kOr)) return 0;
  }
  return 1;
}

int TalvoXLanguageImpl::Conjunction() {
  if (!Negation()) return 0;
  while (Match("&") || Keyword("AND")) {
    if (!Negation() || !Binary(kAnd)) return 0;
  }
  return 1;
}

int TalvoXLanguageImpl::Negation() {
  // NOT binds looser than a comparison but tighter than AND: NOT a<b & c parses as (NOT (a<b)) &
  // c.
  if (Match("~") || Keyword("NOT")) return Comparison() && Unary(kNot);
  return Comparison();
}

int TalvoXLanguageImpl::Comparison() {
  if (!Sum()) return 0;
  // At most one comparison is read. In a<b<c the trailing <c is left over, and ParseProgram then
  // fails its end check.
  for (const auto& op : kComparisonOperators) {
    if (LookAhead(op.text)) {
      Match(op.text);
      // The syntax kinds of the comparisons follow their operation codes.
      return Sum() && Binary(op.code - opLess + kLess);
    }
  }
  return 1;
}

int TalvoXLanguageImpl::Sum() {
  // A leading minus negates only the first term, and that term is a whole product. So -a+b is
  // (-a)+b, while -a*b is -(a*b).
  if (Match("-")) {
    if (!Term() || !Unary(kNeg)) return 0;
  } else if (!Term()) {
    return 0;
  }
  for (;;) {
    if (Match("+")) {
      if (!Term() || !Binary(kAdd)) return 0;
    } else if (Match("-")) {
      if (!Term() || !Binary(kSub)) return 0;
    } else {
      return 1;
    }
  }
}

int TalvoXLanguageImpl::Term() {
  if (!Primary()) return 0;
  for (;;) {
    if (Match("*")) {
      if (!Primary() || !Binary(kMul)) return 0;
    } else if (LookAhead("/")) {
      Match("/");
      if (!Primary() || !Binary(kDiv)) return 0;
    } else {
      return 1;
    }
  }
}

int TalvoXLanguageImpl::Primary() {
  if (LookAhead("\"")) {
    // Blanks are skipped first so that start is the position of the opening quote rather than of a
    // space before it.
    SkipBlanks();
    const int start = Position();
    if (!Strings()) return 0;
    return Push(std::make_unique<ASLitNode>(m_stringText, start));
  }
  // Either way the token text goes through strtod, so every number becomes an ASFloatNode: 3 is
  // stored as 3.0.
  if (Real() || UnsignedInteger())
    return Push(std::make_unique<ASFloatNode>(std::strtod(Token().c_str(), nullptr), TokenStart()));
  if (LookAhead("#")) return DateLiteral();
  if (Identifier()) {
    const int namePosition = TokenStart();
    if (!Push(std::make_unique<ASIdentNode>(Token(), namePosition))) return 0;
    // The name stays on the stack. Call pushes the argument list above it and folds both into one
    // kCall node, so a call's Child(0) is the name and Child(1) the list.
    return LookAhead("(") ? Call(namePosition) : 1;
  }
  if (Match("(")) return Expression() && Match(")");
  return 0;
}

int TalvoXLanguageImpl::Call(int namePosition) {
  // Consumes the "(" that Primary only looked at.
  Match("(");
  if (!Push(std::make_unique<ASListNode>(namePosition))) return 0;
  do {
    // Each argument must be a whole expression, so an empty list such as f() fails here.
    if (!Expression()) return 0;
    // Each argument Expression leaves exactly one node. Popping it puts the list node back on top,
    // and the list takes the argument as its next child.
    std::unique_ptr<ASNode> argument = Pop();
    m_stack.back()->AddChild(std::move(argument));
  } while (Match(","));
  return Match(")") && Binary(kCall);
}

int TalvoXLanguageImpl::DateLiteral() {
  DateParts d;
  if (!LL1Parser::DateLiteral(d)) return 0;
  auto date = std::make_unique<ASDateNode>(d.year, d.month, d.day, d.hours, d.minutes, d.seconds, d.monthPosition);
  // The date node checks its own parts. An impossible date, such as day 31 of month 2, fails with
  // the position of the month.
  if (!date->IsValid())
    return Fail(sys::strprintf("Invalid date day=%d month=%d year=%d %02d:%02d:%02d", d.day, d.month, d.year,
                               d.hours, d.minutes, d.seconds),
                d.monthPosition);
  return Push(std::move(date));
}

// --- The parse stack ---

int TalvoXLanguageImpl::Push(std::unique_ptr<ASNode> node) {
  // Folding keeps the stack short for chains like a+b+c. It grows with operands left waiting, as
  // in a+(b+(c+...)), and the 201st pending node is refused.
  if (static_cast<int>(m_stack.size()) >= kMaxStack) return TooComplicated();
  m_stack.push_back(std::move(node));
  return 1;
}

std::unique_ptr<ASNode> TalvoXLanguageImpl::Pop() {
  std::unique_ptr<ASNode> node = std::move(m_stack.back());
  m_stack.pop_back();
  return node;
}

int TalvoXLanguageImpl::Binary(int kind) {
  // The right operand was pushed last, so it comes off first. The new node records Position(),
  // where the parser stands after the right operand.
  std::unique_ptr<ASNode> right = Pop();
  std::unique_ptr<ASNode> left = Pop();
  return Push(std::make_unique<ASBinOpNode>(kind, std::move(left), std::move(right), Position()));
}

int TalvoXLanguageImpl::Unary(int kind) {
  return Push(std::make_unique<ASUnOpNode>(kind, Pop(), Position()));
}

int TalvoXLanguageImpl::Fail(std::string message, int position) {
  SetErrorText(std::move(message));
  SetPosition(position);
  return 0;
}

// Unlike Fail, this leaves the position where the parser stopped.
int TalvoXLanguageImpl::TooComplicated() {
  SetErrorText(kTooComplicated);
  return 0;
}

// --- SQL back end ---

std::string TalvoXLanguageImpl::GetSQLSubstring(const std::string& script) {
  // A failed parse can leave a partial root and stack. Both are dropped and "*" is returned, which
  // as an SQL select list means every column.
  if (!Parse(script)) {
    m_root.reset();
    m_stack.clear();
    return "*";
  }
  std::string list;
  // For "A = X*2; B = -Y" the loop builds "(X*2) AS [A],-(Y) AS [B]".
  for (int i = 0; i < m_root->ChildCount(); ++i) {
    const auto& assignment = static_cast<const ASBinOpNode&>(m_root->Child(i));
    const std::string expression = Render(assignment.Right());
    if (expression.empty()) return "";
    if (i > 0) list += ",";
    list += expression + " AS [" + static_cast<const ASIdentNode&>(assignment.Left()).Name() + "]";
  }
  m_root.reset();
  return list;
}

std::string TalvoXLanguageImpl::Render(const ASNode& node) {
  switch (node.Kind()) {
    case ASNode::kIdent: return static_cast<const ASIdentNode&>(node).Name();
    // %lg keeps six significant digits: 2.0 gives 2, but 1234567 gives 1.23457e+06.
    case ASNode::kFloat: return sys::strprintf("%lg", static_cast<const ASFloatNode&>(node).Value());
    case ASNode::kLit: return dao::QuoteValue(static_cast<const ASLitNode&>(node).Text());
    case ASNode::kDate: return "#" + static_cast<const ASDateNode&>(node).Text() + "#";
    case kCall: return RenderCall(node);
    default: break;
  }
  if (node.Kind() == kNeg || node.Kind() == kNot) {
    const std::string operand = Render(node.Child(0));
    if (operand.empty()) return "";
    // NOT adds no parentheses of its own: NOT a<b renders " NOT (-(a<b))", but NOT X renders " NOT
    // X".
    return node.Kind() == kNeg ? "-(" + operand + ")" : " NOT " + operand;
  }
  // Anything other than a two-child operator renders as empty, and GetSQLSubstring then returns
  // "".
  if (node.ChildCount() != 2) return "";
  const std::string left = Render(node.Child(0));
  if (left.empty()) return "";
  const std::string right = Render(node.Child(1));
  if (right.empty()) return "";
  if (node.Kind() == kAnd) return "(" + left + " AND " + right + ")";
  if (node.Kind() == kOr) return "(" + left + " OR " + right + ")";
  const char* op = SqlOperator(node.Kind());
  if (!op) return "";
  // A comparison is true as -1 in the database: negated it reads 1 or 0.
  if (node.Kind() >= kLess && node.Kind() <= kGreater) return "(-(" + left + op + right + "))";
  // Arithmetic is always bracketed, so the tree's grouping survives in the text: (a+b)*c renders
  // ((a+b)*c).
  return "(" + left + op + right + ")";
}

std::string TalvoXLanguageImpl::RenderCall(const ASNode& call) {
  const auto& name = static_cast<const ASIdentNode&>(call.Child(0));
  const ASNode& arguments = call.Child(1);
  // The argument count is checked before the name, so a wrong count reports the count even for an
  // unknown function.
  if (arguments.ChildCount() != 1) {
    Fail("Wrong number of arguments.", name.SourcePosition());
    return "";
  }
  for (const auto& f : kSqlFunctions) {
    // Names compare without regard to case, so sqrt(x) renders SQR(x).
    if (strcasecmp(std::string(f.name).c_str(), name.Name().c_str())) continue;
    const std::string argument = Render(arguments.Child(0));
    if (argument.empty()) return "";
    return std::string(f.sql) + "(" + argument + ")";
  }
  Fail("Unknown function " + name.Name(), name.SourcePosition());
  return "";
}

// --- History back end ---

std::optional<HistoryComputation> TalvoXLanguageImpl::BuildHistoryComputation(const std::string& script) {
  // Failure drops the tree and the stack as the SQL back end does, but yields no value instead of
  // "*".
  if (!Parse(script)) {
    m_root.reset();
    m_stack.clear();
    return std::nullopt;
  }
  HistoryComputation out;
  for (int i = 0; i < m_root->ChildCount(); ++i) {
    const auto& assignment = static_cast<const ASBinOpNode&>(m_root->Child(i));
    // Each right-hand side becomes an operator tree whose nodes live in out. Translate returns a
    // pointer to the root without giving up ownership.
    DBHistoryOperator* root = Translate(assignment.Right(), out);
    if (!root) {
      // On failure out is discarded, together with every node it holds.
      m_root.reset();
      return std::nullopt;
    }
    out.AddStatement(root, static_cast<const ASIdentNode&>(assignment.Left()).Name());
  }
  m_root.reset();
  return out;
}

DBHistoryOperator* TalvoXLanguageImpl::Translate(const ASNode& node, HistoryComputation& out) {
  switch (node.Kind()) {
    case ASNode::kIdent: {
      // A name is an input column or a variable assigned before: the first
      // node that reads or writes it.
      const std::string& name = static_cast<const ASIdentNode&>(node).Name();
      // In A = X+X the second X finds the leaf made for the first, so both operands of the sum are
      // one node.
      for (const auto& n : out.Nodes()) {
        if (n->InputName() == name || n->OutputName() == name) return n.get();
      }
      auto leaf = std::make_unique<DBHistoryOperator>();
      leaf->SetInputName(name);
      return out.Add(std::move(leaf));
    }
    case ASNode::kFloat:
    case ASNode::kDate:
      return out.Add(std::make_unique<DBHistoryOperatorScalar>(static_cast<const ASFloatNode&>(node).Value()));
    case ASNode::kLit:
      Fail("Literals are not allowed.", node.SourcePosition());
      return nullptr;
    case kCall: return TranslateCall(node, out);
    case kNeg:
    case kNot: {
      DBHistoryOperator* operand = Translate(node.Child(0), out);
      if (!operand) return nullptr;
      return out.Add(std::make_unique<DBHistoryOperatorUn>(node.Kind() == kNeg ? opNeg : opNot, operand));
    }
    default: break;
  }
  // The table follows the kinds kAdd to kOr in order, so kind - kAdd indexes it: kLess (12) gives
  // index 4, which is opLess.
  static const int kBinaryCodes[] = {opAdd, opSub, opMul, opDiv, opLess, opLessEq, opEqual,
                                     opNotEqual, opGreaterEq, opGreater, opAnd, opOr};
  // kAssign and any other kind outside kAdd to kOr fail here as a syntax error.
  if (node.Kind() < kAdd || node.Kind() > kOr || node.ChildCount() != 2) {
    SetErrorText("Syntax error.");
    return nullptr;
  }
  DBHistoryOperator* left = Translate(node.Child(0), out);
  if (!left) return nullptr;
  DBHistoryOperator* right = Translate(node.Child(1), out);
  if (!right) return nullptr;
  return out.Add(std::make_unique<DBHistoryOperatorBin>(kBinaryCodes[node.Kind() - kAdd], left, right));
}

DBHistoryOperator* TalvoXLanguageImpl::TranslateCall(const ASNode& call, HistoryComputation& out) {
  const auto& name = static_cast<const ASIdentNode&>(call.Child(0));
  const ASNode& arguments = call.Child(1);
  const ScriptFunction* f = ScriptFunction::Find(name.Name());
  if (!f) {
    Fail("Unknown function " + name.Name(), name.SourcePosition());
    return nullptr;
  }
  // The count must match exactly. A blend's third argument counts here, even though it becomes no
  // operand.
  if (arguments.ChildCount() != f->arguments) {
    Fail(sys::strprintf("This function should have %d arguments.", f->arguments), name.SourcePosition());
    return nullptr;
  }
  std::vector<DBHistoryOperator*> operands;
  double halfWidth = 0;
  for (int i = 0; i < arguments.ChildCount(); ++i) {
    const ASNode& argument = arguments.Child(i);
    if (f->node == ScriptFunction::kBlend && i == 2) {
      // The window is a constant given to the smoothing node, not a column.
      const bool constant = argument.Kind() == ASNode::kFloat || argument.Kind() == ASNode::kDate;
      halfWidth = constant ? static_cast<const ASFloatNode&>(argument).Value() : 0.0;
      // A non-constant window gives 0 and fails like a zero or negative one. The negated test also
      // rejects a NaN.
      if (!(halfWidth > 0)) {
        Fail("Third argument must be constant > 0", argument.SourcePosition());
        return nullptr;
      }
      continue;
    }
    DBHistoryOperator* operand = Translate(argument, out);
    if (!operand) return nullptr;
    operands.push_back(operand);
  }
  // operands holds the translated arguments in script order, without the blend window. halfWidth
  // stays 0 for every other function.
  return out.Add(f->MakeHistoryNode(operands, halfWidth));
}
