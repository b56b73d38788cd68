/*
 * Forwards table, group and history computations to TableComputation and HistoryRun on this
 * facade's DAO database. Each method first reopens the connection when it reports closed, so the
 * computation always gets an open handle, and returns the computation's integer result unchanged.
 */
#include "TLDataBase0.h"

#include "corelib/data/HistoryRun.h"
#include "corelib/data/TableComputation.h"

int TLDataBase0::TableIterate(const std::string& inputTable, const std::string& where,
                              std::span<DBOutField* const> outputs, const std::string& outputTable) {
  // Reopen runs only when the handle is closed, so an open connection and its state are left as
  // they are.
  if (!m_daoDB.IsOpen()) Reopen();
  return TableComputation::TableIterate(m_daoDB, inputTable, where, outputs, outputTable);
}

int TLDataBase0::GroupIterate(const std::string& inputTable, const std::string& where,
                              const std::vector<std::string>& groupFields, std::span<DBOutField* const> outputs,
                              const std::string& outputTable) {
  if (!m_daoDB.IsOpen()) Reopen();
  return TableComputation::GroupIterate(m_daoDB, inputTable, where, groupFields, outputs, outputTable);
}

int TLDataBase0::HistoryIterate(const std::string& inputTable, const char* where,
                                std::span<DBHistoryOperator* const> operators, const std::string& outputTable,
                                bool progress, unsigned char nullMode, bool selection) {
  if (!m_daoDB.IsOpen()) Reopen();
  return HistoryRun::Iterate(m_daoDB, inputTable, where, operators, outputTable, progress, nullMode, selection);
}
