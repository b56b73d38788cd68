#pragma once
// A working-file reader that, between two consecutive records of one
// history, hands out extra interpolated records just past every point where
// a covariate crosses one of its band limits, so that the covariate-band
// Markov model counts band-to-band transitions.  The file's own records are
// handed out unchanged; an inserted record carries event code 0 and lies
// just past its crossing, so its covariate is already in its new band.

#include <vector>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/Covar.h"

class SegmentedBinaryTable : public BinaryTable {
 public:
  SegmentedBinaryTable() = default;
  // Its records point into buffers of its own: a table is never copied.
  SegmentedBinaryTable(const SegmentedBinaryTable&) = delete;
  SegmentedBinaryTable& operator=(const SegmentedBinaryTable&) = delete;

  // Opens the file like BinaryTable::Open and makes the record arrays.
  int Open(const std::string& fileName) override;
  using BinaryTable::Open;
  // Keeps copies of the covariates (with their band limits) and the columns
  // of the event code and the working age.
  void SetCovariates(const Covar* covariates, int count, int eventColumn, int timeColumn);
  // 1 when a record is handed out (read it with operator[]), 0 at the end of
  // the file or when not open.
  int ReadRecord() override;
  ATabField_tag& operator[](int i) override { return m_output.columns[i]; }
  // The records it hands out, inserted ones included.
  long ReadNumbers(std::span<const int> columns, std::span<std::vector<double>> out) override {
    return ReadNumbersOneByOne(columns, out);
  }
  void Close() override;

 private:
  // A record held apart from the file buffer, with its own bytes for texts.
  struct Record {
    std::vector<char> bytes;
    std::vector<ATabField_tag> columns;
  };
  enum State { kHistoryStart = 1, kSegmenting = 2, kHandOutNext = 3, kEnd = 4 };

  void CopyCurrentInto(Record& r);
  void Assign(Record& to, const Record& from);
  int EventCode(const Record& r) const;
  double CovariateValue(const Record& r, const Covar& c) const;
  int HandOutNext();

  std::vector<Covar> m_covariates;
  Record m_output, m_previous, m_next;
  int m_state = kHistoryStart;
  int m_eventColumn = 0;
  int m_timeColumn = 1;
  double m_fraction = 0;
};
