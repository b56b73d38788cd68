/*
 * A recursive-descent parser for a script of statements separated by ";": DATABASE sets the source
 * file and type, ATTACH and DEFQUERY pass tables and queries to the facade, and a computation
 * statement "out = in [groups] Where(...) (name = expr; ...)" is compiled and then run.
 * Expressions are parsed by precedence levels (OR, AND, NOT with one comparison, sums, products,
 * factors), each level pushing operands and applying operators on one of three stacks chosen by
 * m_mode: SQL text for WHERE, history operator nodes, or table CVS nodes. The operand stacks hold
 * raw pointers to nodes owned by m_historyNodes or m_tableNodes. Limits on nodes, operands,
 * nesting and calls end parsing through Fail, and ResetStatement clears the per-statement state
 * after each computation or failure.
 */
#include "TalvoLanguage.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "corelib/data/ASDateNode.h"
#include "corelib/data/CVSAgregate.h"
#include "corelib/data/CVSBinOp.h"
#include "corelib/data/CVSDouble.h"
#include "corelib/data/CVSField.h"
#include "corelib/data/CVSUnOp.h"
#include "corelib/data/DBHistoryOperator.h"
#include "corelib/data/DBHistoryOperatorBin.h"
#include "corelib/data/DBHistoryOperatorScalar.h"
#include "corelib/data/DBHistoryOperatorUn.h"
#include "corelib/data/DBOutField.h"
#include "corelib/data/OperationCode.h"
#include "corelib/data/ScriptFunction.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/sys/Format.h"

namespace {

// Used for the nesting, call, operand-stack and WHERE-text limits and when a new leaf would exceed
// the node limit; kTooManySteps is used when an operator node would exceed it.
constexpr const char* kTooComplicated = "Too complicated expression";
constexpr const char* kTooManySteps = "Too many computation steps in this command.";
constexpr const char* kNoOdbc =
    "ODBC connections are not available: attach tables of database files with DATABASE and ATTACH.";

// The SQL text of a binary operator in a WHERE condition.
const char* WhereOperator(int code) {
  // Maps the operation codes applied in WHERE mode to their SQL spelling; ApplyBinary places the
  // result between two parenthesised operands.
  switch (code) {
    case opAdd: return "+";
    case opSub: return "-";
    case opMul: return "*";
    case opDiv: return "/";
    case opLess: return "<";
    case opLessEq: return "<=";
    case opEqual: return "=";
    case opNotEqual: return "<>";
    case opGreaterEq: return ">=";
    case opGreater: return ">";
    case opAnd: return "AND";
    case opOr: return "OR";
    default: return "?";
  }
}

}  // namespace

TalvoLanguage::TalvoLanguage() = default;
TalvoLanguage::~TalvoLanguage() = default;

// --- Statements ---

int TalvoLanguage::ParseProgram() {
  // Path and type are cleared so a DATABASE statement of an earlier program does not carry over
  // into this one.
  m_databasePath.clear();
  m_databaseType.clear();
  m_result = 0;
  do {
    // A failing statement leaves the stacks and mode in an arbitrary state, so they are reset
    // before returning 0.
    if (!Statement()) {
      ResetStatement();
      return 0;
    }
  } while (Match(";"));
  // Succeeds only when the whole input is consumed after the last ";".
  return AtEnd() ? 1 : 0;
}

int TalvoLanguage::EndParse() {
  m_result = 1;
  return 1;
}

// Returns 1 at the first spelling Keyword accepts; callers list each accepted capitalisation
// explicitly.
int TalvoLanguage::KeywordOf(std::initializer_list<const char*> spellings) {
  for (const char* spelling : spellings) {
    if (Keyword(spelling)) return 1;
  }
  return 0;
}

int TalvoLanguage::Statement() {
  // ODBC is parsed in full and only then rejected by SourceStatement, so the message names the
  // real cause.
  if (KeywordOf({"ODBC"})) return SourceStatement(true);
  if (KeywordOf({"DATABASE", "DataBase", "database", "Database"})) return SourceStatement(false);
  if (KeywordOf({"ATTACH", "Attach", "attach"})) return AttachStatement();
  if (KeywordOf({"DEFQUERY", "DefQuery", "defquery"})) return QueryStatement();
  if (KeywordOf({"History", "history", "HISTORY"})) return ComputationStatement(true);
  // LookAheadIdentifier does not consume, so ComputationStatement reads the output name itself.
  if (LookAheadIdentifier()) return ComputationStatement(false);
  // Nothing recognised is an empty statement, so "a;;b" and a trailing ";" parse; AtEnd in
  // ParseProgram rejects leftover text.
  return 1;
}

// Adjacent quoted strings are joined into m_strings: "ab" "cd" gives abcd.
int TalvoLanguage::Strings() {
  if (!QuotedString()) return 0;
  m_strings = Token();
  while (LookAhead("\"")) {
    if (!QuotedString()) return 0;
    m_strings += Token();
  }
  return 1;
}

int TalvoLanguage::Name() {
  // An identifier or a quoted string; either way the text lands in m_name.
  if (LookAheadIdentifier() ? !Identifier() : !QuotedString()) return 0;
  m_name = Token();
  return 1;
}

int TalvoLanguage::SourceStatement(bool odbc) {
  if (!Match("=") || !Strings()) return 0;
  // No ODBC source can be reached here: say so rather than fail later.
  if (odbc) return Fail(kNoOdbc);
  m_databasePath = m_strings;
  // Cleared so a DATABASE without TYPE does not keep the type of an earlier one.
  m_databaseType.clear();
  if (!Match(",")) return 1;
  // After a comma only TYPE = "..." is accepted.
  if (!KeywordOf({"TYPE", "Type", "type"}) || !Match("=") || !QuotedString()) return 0;
  m_databaseType = Token();
  return 1;
}

int TalvoLanguage::AttachStatement() {
  do {
    if (!Name()) return 0;
    // Copied because the Name call for "= source" overwrites m_name; without "=" the source is the
    // local name, so ATTACH a, b = c attaches a from a and b from c.
    const std::string local = m_name;
    std::string source = local;
    if (Match("=")) {
      if (!Name()) return 0;
      source = m_name;
    }
    // Each table is checked and attached against whatever path the last DATABASE statement set.
    m_facade->CheckDBFile(m_databasePath);
    m_facade->AttachTable(local, m_databaseType, source, m_databasePath);
  } while (Match(","));
  return 1;
}

int TalvoLanguage::QueryStatement() {
  do {
    if (!Name()) return 0;
    const std::string query = m_name;
    if (!Match("=") || !Strings()) return 0;
    m_facade->AddQuery(query, m_strings);
  } while (Match(","));
  return 1;
}

void TalvoLanguage::ResetStatement() {
  // The default mode depends on m_history, so ComputationStatement sets m_history before calling
  // this.
  m_mode = m_history ? Mode::kHistory : Mode::kTable;
  m_whereText.clear();
  m_inputTable.clear();
  m_outputTable.clear();
  m_groupFields.clear();
  m_nodeCount = 0;
  m_nesting = 0;
  m_pendingCalls = 0;
  // Operand stacks and the node stores are cleared together, so no stack keeps a pointer to a
  // dropped node.
  m_historyNodes = HistoryComputation();
  m_historyOperands.clear();
  m_outputs.clear();
  m_tableNodes.clear();
  m_tableOperands.clear();
  m_whereTexts.clear();
}

int TalvoLanguage::ComputationStatement(bool history) {
  m_history = history;
  ResetStatement();
  m_result = 0;
  m_grouped = false;
  if (!Identifier()) return 0;
  m_outputTable = Token();
  if (!Match("=") || !Identifier()) return 0;
  m_inputTable = Token();
  // Group lists exist only for table computations; a history statement goes straight to Where or
  // "(".
  if (!history && LookAhead("[")) {
    if (!GroupList()) return 0;
    m_grouped = true;
  }
  // The Where part is optional, but once the keyword is seen the clause must parse.
  if (KeywordOf({"Where", "WHERE", "where"}) && !WhereClause()) return 0;
  if (!Match("(") || !Assignments() || !Match(")")) return 0;
  const int result = RunComputation();
  // Reset after running so the compiled nodes and outputs of this statement are released before
  // the next one.
  ResetStatement();
  return result;
}

int TalvoLanguage::GroupList() {
  Match("[");
  // "[]" still sets m_grouped, giving GroupIterate no group fields and so one group of the whole
  // input.
  if (Match("]")) return 1;
  do {
    if (!Identifier()) return 0;
    m_groupFields.push_back(Token());
  } while (Match(","));
  return Match("]");
}

int TalvoLanguage::WhereClause() {
  if (!Match("(")) return 0;
  // In kWhere mode every Push/Apply builds SQL text, so the condition ends as one string on the
  // WHERE stack.
  m_mode = Mode::kWhere;
  if (!Expression()) return 0;
  m_whereText = m_lastWhereText = PopWhere();
  m_mode = m_history ? Mode::kHistory : Mode::kTable;
  // The mode is restored before the closing parenthesis; on a failure ParseProgram's
  // ResetStatement restores it instead.
  return Match(")");
}

int TalvoLanguage::Assignments() {
  do {
    if (!Identifier()) return 0;
    const std::string name = Token();
    if (!Match("=") || !Expression() || !AddOutput(name)) return 0;
  } while (Match(";"));
  return 1;
}

int TalvoLanguage::AddOutput(const std::string& name) {
  // History outputs are counted by the statements of the store, table outputs by m_outputs.
  const int outputs = m_history ? m_historyNodes.StatementCount() : static_cast<int>(m_outputs.size());
  if (outputs >= kMaxOutputs) return Fail("To many output fields");
  if (m_history) {
    DBHistoryOperator* root = PopHistory();
    // A root that writes a column already gets a copy of two nodes.
    if (!root->OutputName().empty() && m_historyNodes.NodeCount() + 2 > kMaxNodes) return Fail(kTooManySteps);
    m_historyNodes.AddStatement(root, name);
    // Read back from the store because AddStatement may add node copies.
    m_nodeCount = m_historyNodes.NodeCount();
  } else {
    // The output keeps the pointer to its root node, which stays owned by m_tableNodes.
    m_outputs.push_back(std::make_unique<DBOutField>(name, PopTable()));
  }
  return 1;
}

int TalvoLanguage::RunComputation() {
  if (m_history) {
    m_result = m_facade->HistoryIterate(m_inputTable, m_whereText.c_str(), m_historyNodes.Statements(),
                                        m_outputTable, true, 2, false);
    return m_result;
  }
  std::vector<DBOutField*> outputs;
  for (const auto& output : m_outputs) outputs.push_back(output.get());
  if (m_grouped) {
    // Every output of a grouped computation must be groupable; IsGroupable reports the offending
    // column for the message.
    for (const DBOutField* output : outputs) {
      std::string column;
      if (!output->Expression().IsGroupable(column))
        return Fail(output->Name() + ": Input variable " + column + " not used as aggregate function argument");
    }
    m_result = m_facade->GroupIterate(m_inputTable, m_whereText, m_groupFields, outputs, m_outputTable);
    if (!m_result) return Fail("Error in table computation");
    return m_result;
  }
  m_result = m_facade->TableIterate(m_inputTable, m_whereText, outputs, m_outputTable);
  return m_result;
}

// --- Expressions ---

int TalvoLanguage::Expression() {
  // The guard counts this level in m_nesting while it lives, so deep parentheses and nested
  // arguments hit kMaxNesting.
  const NestingGuard guard(m_nesting);
  if (m_nesting > kMaxNesting) return Fail(kTooComplicated);
  if (!AndChain()) return 0;
  // OR binds loosest and is left-associative: a | b | c becomes (a | b) | c.
  while (Match("|") || Keyword("OR")) {
    if (!AndChain() || !ApplyBinary(opOr)) return 0;
  }
  return 1;
}

int TalvoLanguage::AndChain() {
  if (!NotTerm()) return 0;
  while (Match("&") || Keyword("AND")) {
    if (!NotTerm() || !ApplyBinary(opAnd)) return 0;
  }
  return 1;
}

int TalvoLanguage::NotTerm() {
  // NOT applies to the whole comparison: NOT a < b means NOT (a < b).
  const bool negated = Match("~") || Keyword("NOT");
  if (!Sum()) return 0;
  // At most one comparison per term, so in a < b < c the second "<" is left unconsumed; the first
  // table entry LookAhead accepts wins, so the table's order decides between "<" and "<=".
  for (const auto& op : kComparisonOperators) {
    if (LookAhead(op.text)) {
      Match(op.text);
      if (!Sum() || !ApplyBinary(op.code)) return 0;
      break;
    }
  }
  return negated ? ApplyUnary(opNot) : 1;
}

int TalvoLanguage::Sum() {
  // A leading minus negates only the first product: -a*b+c becomes (-(a*b))+c.
  if (Match("-")) {
    if (!Product() || !ApplyUnary(opNeg)) return 0;
  } else if (!Product()) {
    return 0;
  }
  for (;;) {
    if (Match("+")) {
      if (!Product() || !ApplyBinary(opAdd)) return 0;
    } else if (Match("-")) {
      if (!Product() || !ApplyBinary(opSub)) return 0;
    } else {
      return 1;
    }
  }
}

int TalvoLanguage::Product() {
  if (!Factor()) return 0;
  for (;;) {
    if (Match("*")) {
      if (!Factor() || !ApplyBinary(opMul)) return 0;
    } else if (Match("/")) {
      if (!Factor() || !ApplyBinary(opDiv)) return 0;
    } else {
      return 1;
    }
  }
}

int TalvoLanguage::Factor() {
  if (LookAhead("\"")) return Strings() && PushString(m_strings);
  // The token is passed on so a WHERE condition keeps the number as written rather than its
  // reformatted value.
  if (Real() || UnsignedInteger()) return PushNumber(std::strtod(Token().c_str(), nullptr), Token());
  if (LookAhead("#")) return DateLiteral();
  if (Identifier()) {
    const std::string name = Token();
    // An identifier followed by "(" is a function call, otherwise a column or an earlier output.
    return LookAhead("(") ? Call(name) : PushVariable(name);
  }
  if (Match("(")) return Expression() && Match(")");
  return 0;
}

int TalvoLanguage::Call(const std::string& name) {
  // m_pendingCalls counts calls whose arguments are still being parsed, limiting f(g(h(...)))
  // depth; ResetStatement clears it after a failure.
  if (m_pendingCalls >= kMaxCalls) return Fail(kTooComplicated);
  ++m_pendingCalls;
  Match("(");
  int arguments = 0;
  do {
    // At least one argument is required: f() fails because Expression does not accept ")".
    if (!Expression()) return 0;
    ++arguments;
  } while (Match(","));
  if (!Match(")")) return 0;
  --m_pendingCalls;
  return ApplyCall(name, arguments);
}

int TalvoLanguage::DateLiteral() {
  DateParts d;
  if (!LL1Parser::DateLiteral(d)) return 0;
  const ASDateNode date(d.year, d.month, d.day, d.hours, d.minutes, d.seconds);
  if (!date.IsValid())
    return Fail(sys::strprintf("Invalid date day=%d month=%d year=%d %02d:%02d:%02d", d.day, d.month, d.year,
                               d.hours, d.minutes, d.seconds));
  // WHERE conditions get the database's #month/day/year# form, without the time of day.
  if (m_mode == Mode::kWhere) return PushWhere(sys::strprintf("#%d/%d/%d#", d.month, d.day, d.year));
  // Elsewhere the date becomes a plain number; the empty token makes any WHERE text fall back to
  // formatting the value.
  return PushNumber(date.Value(), {});
}

// --- Building ---

int TalvoLanguage::PushNumber(double value, const std::string& token) {
  switch (m_mode) {
    case Mode::kWhere: return PushWhere(token.empty() ? sys::strprintf("%lg", value) : token);
    case Mode::kHistory:
      if (!CountNode(kTooManySteps)) return 0;
      return PushHistory(m_historyNodes.Add(std::make_unique<DBHistoryOperatorScalar>(value)));
    case Mode::kTable:
      if (!CountNode(kTooManySteps)) return 0;
      return PushTable(AddTableNode(std::make_unique<CVSDouble>(value)));
  }
  return 0;
}

int TalvoLanguage::PushString(const std::string& text) {
  // Text constants are only written into WHERE text, inside double quotes and unchanged.
  if (m_mode != Mode::kWhere) return Fail("Text constants not implemented yet.");
  return PushWhere("\"" + text + "\"");
}

int TalvoLanguage::PushVariable(const std::string& name) {
  if (m_mode == Mode::kWhere) return PushWhere(name);
  if (m_mode == Mode::kHistory) {
    // An output assigned before, then an input column read before.
    for (DBHistoryOperator* root : m_historyNodes.Statements()) {
      if (root->OutputName() == name) return PushHistory(root);
    }
    for (const auto& node : m_historyNodes.Nodes()) {
      // A leaf with operation 0 reading the same column is reused, so each input column gets one
      // node.
      if (node->Operation() == 0 && node->InputName() == name) return PushHistory(node.get());
    }
    if (!CountNode(kTooComplicated)) return 0;
    auto leaf = std::make_unique<DBHistoryOperator>();
    leaf->SetInputName(name);
    return PushHistory(m_historyNodes.Add(std::move(leaf)));
  }
  for (const auto& output : m_outputs) {
    // A table expression may use an output defined before it by sharing that output's node.
    if (output->Name() == name) return PushTable(&output->Expression());
  }
  if (!CountNode(kTooComplicated)) return 0;
  return PushTable(AddTableNode(std::make_unique<CVSField>(name)));
}

int TalvoLanguage::ApplyBinary(int code) {
  switch (m_mode) {
    case Mode::kWhere: {
      // Popped right first because the left operand was pushed first; a+b becomes (a)+(b).
      const std::string right = PopWhere();
      const std::string left = PopWhere();
      return PushWhere("(" + left + ")" + WhereOperator(code) + "(" + right + ")");
    }
    case Mode::kHistory: {
      if (!CountNode(kTooManySteps)) return 0;
      DBHistoryOperator* right = PopHistory();
      DBHistoryOperator* left = PopHistory();
      return PushHistory(m_historyNodes.Add(std::make_unique<DBHistoryOperatorBin>(code, left, right)));
    }
    case Mode::kTable: {
      if (!CountNode(kTooManySteps)) return 0;
      CVS* right = PopTable();
      CVS* left = PopTable();
      // Compatible rejects mixing a per-row and an aggregate operand; the message names the side
      // that does not fit this computation.
      if (!CVSBinOp::Compatible(*left, *right)) {
        const CVS& perRow = left->Kind() == CVS::kPerRow ? *left : *right;
        const CVS& aggregate = left->Kind() == CVS::kAggregate ? *left : *right;
        if (m_grouped) return Fail("Non-aggregate expression " + perRow.Text() + " not allowed in this table computation");
        return Fail("Aggregate expression " + aggregate.Text() + " not allowed in this table computation");
      }
      return PushTable(AddTableNode(std::make_unique<CVSBinOp>(code, left, right)));
    }
  }
  return 0;
}

int TalvoLanguage::ApplyUnary(int code) {
  switch (m_mode) {
    case Mode::kWhere: {
      const std::string operand = PopWhere();
      // Any code other than opNeg is written as NOT.
      return PushWhere(code == opNeg ? "-(" + operand + ")" : " NOT (" + operand + ")");
    }
    case Mode::kHistory:
      if (!CountNode(kTooManySteps)) return 0;
      return PushHistory(m_historyNodes.Add(std::make_unique<DBHistoryOperatorUn>(code, PopHistory())));
    case Mode::kTable:
      if (!CountNode(kTooManySteps)) return 0;
      return PushTable(AddTableNode(std::make_unique<CVSUnOp>(code, PopTable())));
  }
  return 0;
}

int TalvoLanguage::ApplyCall(const std::string& name, int arguments) {
  if (m_mode == Mode::kWhere) {
    // Function names go to the database engine unchecked.
    std::string list;
    // Arguments are popped last-first and prepended: for f(a,b), i=0 gives "b", i=1 gives "a,b".
    for (int i = 0; i < arguments; ++i) list = (i ? PopWhere() + "," : PopWhere()) + list;
    return PushWhere(name + "(" + list + ")");
  }
  const ScriptFunction* f = ScriptFunction::Find(name);
  if (!f) return Fail("Operation '" + name + "' not defined");
  // The argument count must match the function's definition exactly.
  if (arguments != f->arguments)
    return Fail(sys::strprintf("%s should have %d argument(s)", std::string(f->name).c_str(), f->arguments));
  if (!CountNode(kTooComplicated)) return 0;
  return m_mode == Mode::kHistory ? CallHistory(*f, arguments) : CallTable(*f, name);
}

int TalvoLanguage::CallHistory(const ScriptFunction& f, int arguments) {
  double halfWidth = 0;
  // For kBlend the last argument, on top of the stack, is the window; it must be a scalar node
  // with operation opConstant and a value above 0.
  if (f.node == ScriptFunction::kBlend) {
    // The window is a literal given to the smoothing node, not a column.
    const auto* window = dynamic_cast<const DBHistoryOperatorScalar*>(PopHistory());
    if (!window || window->Operation() != opConstant || !(window->Result() > 0))
      return Fail("Third argument must be constant > 0");
    halfWidth = window->Result();
    --arguments;
  }
  std::vector<DBHistoryOperator*> operands(arguments);
  // Filled from the end so operands keep their written order.
  for (int i = arguments - 1; i >= 0; --i) operands[i] = PopHistory();
  return PushHistory(m_historyNodes.Add(f.MakeHistoryNode(operands, halfWidth)));
}

int TalvoLanguage::CallTable(const ScriptFunction& f, const std::string& name) {
  // Rates and smoothing need a history: not a table computation.
  if (f.arguments > 1) return 0;
  if (f.IsMathFunction()) return PushTable(AddTableNode(std::make_unique<CVSUnOp>(f.operation, PopTable())));
  // Besides math functions only aggregates are allowed, and only in a grouped computation.
  if (!f.IsAggregate()) return Fail("Operation '" + name + "' not defined");
  if (!m_grouped) return Fail("Group operation not allowed in this computation");
  CVS* argument = PopTable();
  // An aggregate of an aggregate, such as a sum of a sum, is rejected.
  if (argument->Kind() == CVS::kAggregate) return Fail("Argument of this operation illegal.");
  return PushTable(AddTableNode(std::make_unique<CVSAgregate>(f.operation, argument)));
}

// --- Stacks and limits ---

int TalvoLanguage::CountNode(const char* message) {
  // Called before a node is added: m_nodeCount becomes the count including it, and a full store
  // fails with the caller's message.
  const int nodes = m_history ? m_historyNodes.NodeCount() : static_cast<int>(m_tableNodes.size());
  if (nodes >= kMaxNodes) return Fail(message);
  m_nodeCount = nodes + 1;
  return 1;
}

int TalvoLanguage::PushHistory(DBHistoryOperator* node) {
  // The operand stacks are bounded by kMaxOperands, the WHERE stack by kMaxWhereTexts.
  if (static_cast<int>(m_historyOperands.size()) >= kMaxOperands) return Fail(kTooComplicated);
  m_historyOperands.push_back(node);
  return 1;
}

int TalvoLanguage::PushTable(CVS* node) {
  if (static_cast<int>(m_tableOperands.size()) >= kMaxOperands) return Fail(kTooComplicated);
  m_tableOperands.push_back(node);
  return 1;
}

int TalvoLanguage::PushWhere(std::string text) {
  if (static_cast<int>(m_whereTexts.size()) >= kMaxWhereTexts) return Fail(kTooComplicated);
  m_whereTexts.push_back(std::move(text));
  return 1;
}

DBHistoryOperator* TalvoLanguage::PopHistory() {
  // Each Apply call follows parses that each pushed one operand, so the stack holds what is
  // popped.
  DBHistoryOperator* node = m_historyOperands.back();
  m_historyOperands.pop_back();
  return node;
}

CVS* TalvoLanguage::PopTable() {
  CVS* node = m_tableOperands.back();
  m_tableOperands.pop_back();
  return node;
}

std::string TalvoLanguage::PopWhere() {
  std::string text = std::move(m_whereTexts.back());
  m_whereTexts.pop_back();
  return text;
}

CVS* TalvoLanguage::AddTableNode(std::unique_ptr<CVS> node) {
  // The vector owns the nodes; the returned pointer stays valid as it grows because the nodes
  // themselves do not move.
  m_tableNodes.push_back(std::move(node));
  return m_tableNodes.back().get();
}

int TalvoLanguage::Fail(std::string message) {
  // Records the message and returns 0, so callers can write return Fail(...).
  SetErrorText(std::move(message));
  return 0;
}
