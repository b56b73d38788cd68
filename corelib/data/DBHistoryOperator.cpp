/*
 * Gives every history node its common behaviour: binding input and output columns once, taking
 * each row of a history into a leaf's column, and writing a column out one value per row. Each
 * step is passed down to the operands first, and a per-history row counter lets a node shared by
 * several parents take each row only once.
 */
#include "DBHistoryOperator.h"

#include <strings.h>

#include <utility>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "corelib/data/OperationCode.h"

DBHistoryOperator::DBHistoryOperator() = default;

DBHistoryOperator::DBHistoryOperator(int operation, std::vector<DBHistoryOperator*> operands)
    : m_operation(operation), m_operands(std::move(operands)) {}
DBHistoryOperator::~DBHistoryOperator() = default;

void DBHistoryOperator::CreateOutField(dao::TableDef& table) {
  if (!m_outputName.empty()) table.CreateField(m_outputName, dao::dbDouble);
}

void DBHistoryOperator::DefineInput(dao::Recordset& rs, bool returnNull) {
  for (DBHistoryOperator* operand : m_operands) operand->DefineInput(rs, returnNull);
  if (!m_inputName.empty()) m_inputField.Define(&rs, m_inputName, returnNull);
}

void DBHistoryOperator::DefineOutput(dao::Recordset& rs, bool returnNull) {
  if (!m_outputName.empty()) m_outputField.Define(&rs, m_outputName, returnNull);
}

void DBHistoryOperator::Reset() {
  ClearRows();
  // Only a leaf clears its column here; an inner node's column is cleared and rebuilt by its
  // subclass's Compute.
  if (m_operands.empty()) m_values.clear();
  for (DBHistoryOperator* operand : m_operands) operand->Reset();
}

void DBHistoryOperator::ComputeOperands() {
  for (DBHistoryOperator* operand : m_operands) operand->Compute();
}

// Rows arrive numbered 0, 1, 2 per history, so after row r the count is r + 1; a second parent
// passing row 1 finds the count already at 2 and is refused.
bool DBHistoryOperator::TakeRow(int row) {
  if (m_rowCount == row + 1) return false;
  ++m_rowCount;
  return true;
}

void DBHistoryOperator::AddRow(int row, bool taken) {
  if (!TakeRow(row)) return;
  for (DBHistoryOperator* operand : m_operands) operand->AddRow(row, taken);
  if (!m_inputName.empty()) ReadRow(taken);
}

void DBHistoryOperator::ReadRow(bool taken) {
  m_values.push_back(taken ? static_cast<double>(m_inputField) : kMissing);
}

void DBHistoryOperator::AddRowValue(int row, double x) {
  if (!TakeSyntheticRow(row)) return;
  for (DBHistoryOperator* operand : m_operands) operand->AddRowValue(row, x);
  if (m_inputName.empty()) return;
  if (x == 0) {
    const char* name = m_inputName.c_str();
    const bool repeats =
        !strcasecmp(name, "WorkingAge") || !strcasecmp(name, "Date") || !strcasecmp(name, "HN");
    // TakeSyntheticRow has already counted this row, so m_rowCount > 1 means earlier rows exist;
    // on row 0 the named value from Lookup is used instead.
    if (repeats && m_rowCount > 1)
      x = m_values.empty() ? 0 : m_values.back();
    else
      x = m_namedValue;
  }
  m_values.push_back(x);
}

void DBHistoryOperator::WriteNext() {
  if (m_outputName.empty()) return;
  if (m_readPosition < ValueCount()) {
    const double x = Get(m_readPosition);
    if (!IsMissing(x)) m_outputField = x;
  }
  // The position advances even past a missing value, so each call keeps step with one row.
  ++m_readPosition;
}

double DBHistoryOperator::Get(int index) const {
  return index >= 0 && index < ValueCount() ? m_values[index] : kMissing;
}

bool DBHistoryOperator::Lookup(const std::map<std::string, double>& values) {
  bool found = false;
  // The call comes before || so that every operand does its lookup even after one has found its
  // name.
  for (DBHistoryOperator* operand : m_operands) found = operand->Lookup(values) || found;
  if (!m_operands.empty()) return found;
  // A constant needs no value from outside.
  if (m_operation == opConstant) return true;
  if (m_inputName.empty()) return false;
  const auto entry = values.find(m_inputName);
  if (entry == values.end()) return false;
  m_namedValue = entry->second;
  return true;
}
