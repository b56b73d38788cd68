#pragma once
// A node of a history computation over one unit history at a time.  Each
// node holds its history column: one double per row that had a value.  A
// leaf reads an input column; inner nodes (the subclasses) combine the
// columns of their operands; a node with an output name writes its column
// into that output column.  Nodes never own their operands: whoever builds
// a computation keeps every node in one list.
//
// Per history the driver calls, on every root: Reset; AddRow once per row
// (AddValue for a synthetic row); Compute; then WriteNext for each row it
// writes.  CreateOutField, DefineInput, DefineOutput and Lookup come once
// before the first history.
//
// The missing value is the smallest positive normal double (kMissing): a
// leaf records it for a row that is not taken, every operator passes it
// over, and it is never written out (the output column stays Null).

#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include "common/DBField.h"

namespace dao {
class Recordset;
class TableDef;
}  // namespace dao

class DBHistoryOperator {
 public:
  static constexpr double kMissing = DBL_MIN;
  static bool IsMissing(double x) { return x == kMissing; }

  // A plain column reference (operation 0) without names.
  DBHistoryOperator();
  virtual ~DBHistoryOperator();
  DBHistoryOperator(const DBHistoryOperator&) = delete;
  DBHistoryOperator& operator=(const DBHistoryOperator&) = delete;

  void SetInputName(const std::string& name) { m_inputName = name; }
  void SetOutputName(const std::string& name) { m_outputName = name; }
  std::string InputName() const { return m_inputName; }
  std::string OutputName() const { return m_outputName; }
  // The operation code (OperationCode.h); 0 for a plain column reference.
  int Operation() const { return m_operation; }

  // Adds a Double column named after the output, when there is one.
  virtual void CreateOutField(dao::TableDef& table);
  // Binds the input column (leaves) or the operands' input columns.
  void DefineInput(dao::Recordset& rs, bool returnNull);
  // Binds the output column, when there is one.
  void DefineOutput(dao::Recordset& rs, bool returnNull);

  // Starts a new history (inner nodes rebuild their column in Compute).
  virtual void Reset();
  // Builds the node's column from its operands' columns.
  virtual void Compute() {}
  // Adds row `row` of the history: a leaf appends the input column's
  // current value when `taken`, else kMissing.  A node receives each row
  // once, however many parents pass it on.
  void AddRow(int row, bool taken);
  // Adds the history's synthetic row with value x (see AddRowValue).  A
  // node takes one synthetic row per history, however many parents pass
  // it on.
  void AddValue(double x) {
    if (!m_hasSynthetic) AddRowValue(Count(), x);
  }
  // Writes the next value of the column into the output column (nothing
  // for a missing value or past the end) and moves on.
  virtual void WriteNext();
  // Moves on without writing.
  void SkipNext() { ++m_readPosition; }
  // Rows added for the current history.
  int Count() const { return m_rowCount; }
  // Value number `index` of the column; kMissing past its end.
  virtual double Get(int index) const;
  // The number of values in the column.
  int ValueCount() const { return static_cast<int>(m_values.size()); }
  // A leaf takes the value of its input name from `values` as its named
  // value; true when some leaf below found its name.
  bool Lookup(const std::map<std::string, double>& values);

 protected:
  // An inner node of `operation` over `operands` (at least one; not owned).
  DBHistoryOperator(int operation, std::vector<DBHistoryOperator*> operands);
  // Adds synthetic row `row` with value x.  A leaf appends x, except that
  // 0 stands for "no value": it then repeats its last value when it reads
  // WorkingAge, Date or HN, and gives its named value otherwise.
  virtual void AddRowValue(int row, double x);
  // Reads the input column's current value into the column of a leaf
  // (kMissing when the row is not taken).
  virtual void ReadRow(bool taken);
  // Counts row `row`; false when the node already has it.
  bool TakeRow(int row);
  // As TakeRow, for a synthetic row.
  bool TakeSyntheticRow(int row) {
    if (!TakeRow(row)) return false;
    m_hasSynthetic = true;
    return true;
  }
  void Append(double x) { m_values.push_back(x); }
  void ClearColumn() {
    m_values.clear();
    m_readPosition = 0;
  }
  void ClearRows() {
    m_rowCount = 0;
    m_readPosition = 0;
    m_hasSynthetic = false;
  }
  std::vector<double>& Values() { return m_values; }
  const std::vector<DBHistoryOperator*>& Operands() const { return m_operands; }
  // Computes every operand.
  void ComputeOperands();
  DBField& OutputField() { return m_outputField; }
  DBField& InputField() { return m_inputField; }
  int ReadPosition() const { return m_readPosition; }

 private:
  std::vector<double> m_values;
  std::string m_inputName;
  std::string m_outputName;
  DBField m_inputField;
  DBField m_outputField;
  int m_readPosition = 0;
  int m_rowCount = 0;
  double m_namedValue = 0;
  bool m_hasSynthetic = false;
  int m_operation = 0;
  std::vector<DBHistoryOperator*> m_operands;  // empty for a leaf
};
