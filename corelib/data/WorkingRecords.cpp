/*
 * Loads a working table's event, time and value columns into memory in one bulk read, then reopens
 * the table so that later readers start again at its first record.
 */
#include "corelib/data/WorkingRecords.h"

#include <iterator>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/VectorState.h"

bool WorkingRecords::Load(BinaryTable& table, int timeColumn, int eventColumn, std::span<const int> valueColumns) {
  Clear();
  if (!table.IsOpen()) return false;
  ClearUpperVectorState();
  // The event column goes first and the time column second, so read[0] and read[1] hold those, and
  // read[2..] follow valueColumns in order.
  std::vector<int> columns = {eventColumn, timeColumn};
  columns.insert(columns.end(), valueColumns.begin(), valueColumns.end());
  std::vector<std::vector<double>> read(columns.size());
  table.ReadNumbers(columns, read);
  m_lines = table.NLines();
  table.Close();
  table.Open(table.FileName());

  m_codes.resize(read[0].size());
  for (std::size_t i = 0; i < m_codes.size(); ++i) m_codes[i] = EventCodeOf(read[0][i]);
  m_times = std::move(read[1]);
  m_values.assign(std::make_move_iterator(read.begin() + 2), std::make_move_iterator(read.end()));
  return true;
}

void WorkingRecords::Clear() {
  m_codes.clear();
  m_times.clear();
  m_values.clear();
  m_lines = 0;
}
