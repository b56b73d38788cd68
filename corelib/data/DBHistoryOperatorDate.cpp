#include "DBHistoryOperatorDate.h"

#include "corelib/data/OperationCode.h"
#include "platform/db/OleDate.h"
#include "platform/db/TableDef.h"

DBHistoryOperatorDate::DBHistoryOperatorDate() : DBHistoryOperator(opDate, {}) {}

void DBHistoryOperatorDate::CreateOutField(dao::TableDef& table) {
  if (!OutputName().empty()) table.CreateField(OutputName(), dao::dbDate);
}

void DBHistoryOperatorDate::Reset() {
  DBHistoryOperator::Reset();
  m_texts.clear();
}

void DBHistoryOperatorDate::ReadRow(bool taken) {
  m_texts.push_back(static_cast<std::string>(InputField()));
  Append(taken ? static_cast<double>(InputField()) : kMissing);
}

void DBHistoryOperatorDate::AddRowValue(int row, double x) {
  if (!TakeSyntheticRow(row)) return;
  const double oleDays = dao::OleDate(1990, 1, 1).Continuous() + x;
  m_texts.push_back(dao::OleDate(dao::OleDate::FromContinuous(oleDays)).Format("%m/%d/%Y"));
  Append(x);
}

void DBHistoryOperatorDate::WriteNext() {
  if (OutputName().empty()) return;
  // An empty text is no date: the column stays Null.
  if (ReadPosition() < static_cast<int>(m_texts.size()) && !m_texts[ReadPosition()].empty())
    OutputField() = m_texts[ReadPosition()].c_str();
  SkipNext();
}

std::string DBHistoryOperatorDate::Text(int index) const {
  return index >= 0 && index < static_cast<int>(m_texts.size()) ? m_texts[index] : std::string();
}
