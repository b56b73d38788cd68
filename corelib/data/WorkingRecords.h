#pragma once
// The records of a binary working table held in memory, column by column:
// what the passes of the estimators run over instead of the file.  A
// computation that passes over the records many times (a fit) reads the
// file once into a WorkingRecords, and every pass then walks plain arrays:
// no reading, decoding or allocation per record.
//
// The file stays the data source: it is read through the table, which
// checks it as it does for every reader (header, incomplete last record),
// and the table is closed and opened again afterwards, so that the next
// reader starts at its first record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class BinaryTable;

class WorkingRecords {
 public:
  // Reads the records of `table` from where it stands (its first record,
  // after Open) to its end: the event code of column `eventColumn`
  // (EventCodeOf), the time of column `timeColumn` and the value of each
  // column in `valueColumns`.  Then closes and opens the table again.
  // False, and no records, when the table is not open.
  bool Load(BinaryTable& table, int timeColumn, int eventColumn, std::span<const int> valueColumns);
  void Clear();

  std::size_t Size() const { return m_times.size(); }
  int ValueCount() const { return static_cast<int>(m_values.size()); }
  const std::vector<std::int32_t>& Codes() const { return m_codes; }
  const std::vector<double>& Times() const { return m_times; }
  // The values of valueColumns[k], one per record.
  const std::vector<double>& Values(int k) const { return m_values[k]; }
  // The table's line counter when the reading ended.
  long Lines() const { return m_lines; }

 private:
  std::vector<std::int32_t> m_codes;
  std::vector<double> m_times;
  std::vector<std::vector<double>> m_values;
  long m_lines = 0;
};
