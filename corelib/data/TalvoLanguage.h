#pragma once
// The command language of the stored data-preparation programs.  Each
// statement is executed on the open database as soon as it has been
// parsed; a failing statement stops the program, and the statements
// before it stay executed.
//
//   program     = statement { ";" statement }
//   statement   = source | attach | defquery | history | table | (nothing)
//   source      = DATABASE "=" strings [ "," TYPE "=" string ] | ODBC "=" strings
//   attach      = ATTACH name [ "=" name ] { "," name [ "=" name ] }
//   defquery    = DEFQUERY name "=" strings { "," name "=" strings }
//   history     = History output "=" input [ where ] "(" assignments ")"
//   table       = output "=" input [ "[" [ field { "," field } ] "]" ] [ where ] "(" assignments ")"
//   where       = WHERE "(" expression ")"
//   assignments = name "=" expression { ";" name "=" expression }
//   expression  = and { ("|" | "OR") and };  and = not { ("&" | "AND") not }
//   not         = [ "~" | "NOT" ] sum [ ("<=" | "==" | "=" | "!=" | "<>" | ">=" | ">" | "<") sum ]
//   sum         = [ "-" ] product { ("+" | "-") product };  product = factor { ("*" | "/") factor }
//   factor      = strings | number | date | name "(" expression { "," expression } ")" | name
//               | "(" expression ")"
//
// Keywords are whole words in the spellings the grammar lists (DATABASE,
// DataBase, database, Database; ATTACH, Attach, attach; DEFQUERY,
// DefQuery, defquery; History, history, HISTORY; Where, WHERE, where;
// TYPE, Type, type; AND, OR, NOT in capitals).  A name is an identifier or
// a quoted string.  Expressions become history operators in a history
// computation, computed-value nodes in a table computation, and SQL text
// in a WHERE condition.
//
// Limits per statement: 100 outputs, 300 computation steps, 300 pending
// operands, 200 pending calls, 50 pending WHERE texts, 200 nested levels.

#include <memory>
#include <string>
#include <vector>

#include "corelib/data/HistoryComputation.h"
#include "corelib/data/LL1Parser.h"

class CVS;
struct ScriptFunction;
class DBHistoryOperator;
class DBOutField;
class TLDataBase0;

class TalvoLanguage : public LL1Parser {
 public:
  static constexpr int kMaxOutputs = 100;
  static constexpr int kMaxNodes = 300;
  static constexpr int kMaxOperands = 300;
  static constexpr int kMaxCalls = 200;
  static constexpr int kMaxWhereTexts = 50;
  static constexpr int kMaxNesting = 200;

  TalvoLanguage();
  ~TalvoLanguage() override;

  // The database the statements run on; set before Parse.
  void SetDatabase(TLDataBase0* facade) { m_facade = facade; }
  // 1 when the whole program ran, 0 otherwise.
  int Result() const { return m_result; }
  // The SQL text of the last WHERE condition read ("" when none).
  const std::string& WhereText() const { return m_lastWhereText; }

 protected:
  int ParseProgram() override;
  int EndParse() override;

 private:
  enum class Mode { kHistory, kTable, kWhere };

  int Statement();
  int SourceStatement(bool odbc);
  int AttachStatement();
  int QueryStatement();
  int ComputationStatement(bool history);
  int GroupList();
  int WhereClause();
  int Assignments();
  int Strings();
  int Name();
  int KeywordOf(std::initializer_list<const char*> spellings);
  void ResetStatement();
  int RunComputation();

  int Expression();
  int AndChain();
  int NotTerm();
  int Sum();
  int Product();
  int Factor();
  int Call(const std::string& name);
  int DateLiteral();

  int PushNumber(double value, const std::string& token);
  int PushString(const std::string& text);
  int PushVariable(const std::string& name);
  int ApplyBinary(int code);
  int ApplyUnary(int code);
  int ApplyCall(const std::string& name, int arguments);
  int CallHistory(const ScriptFunction& f, int arguments);
  int CallTable(const ScriptFunction& f, const std::string& name);
  int AddOutput(const std::string& name);

  int CountNode(const char* message);
  int PushHistory(DBHistoryOperator* node);
  int PushTable(CVS* node);
  int PushWhere(std::string text);
  DBHistoryOperator* PopHistory();
  CVS* PopTable();
  std::string PopWhere();
  CVS* AddTableNode(std::unique_ptr<CVS> node);
  int Fail(std::string message);

  TLDataBase0* m_facade = nullptr;
  Mode m_mode = Mode::kTable;
  bool m_history = false;
  bool m_grouped = false;
  int m_nesting = 0;
  int m_pendingCalls = 0;

  std::string m_databasePath, m_databaseType;
  std::string m_strings;
  std::string m_name;
  std::string m_inputTable, m_outputTable;
  std::vector<std::string> m_groupFields;
  std::string m_whereText;
  std::string m_lastWhereText;

  int m_nodeCount = 0;
  HistoryComputation m_historyNodes;
  std::vector<DBHistoryOperator*> m_historyOperands;
  std::vector<std::unique_ptr<CVS>> m_tableNodes;
  std::vector<CVS*> m_tableOperands;
  std::vector<std::unique_ptr<DBOutField>> m_outputs;
  std::vector<std::string> m_whereTexts;
  int m_result = 0;
};
