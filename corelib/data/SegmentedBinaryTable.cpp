/*
 * Reads records through a state machine over three record copies. m_previous holds the last file
 * record handed out, m_next the file record read ahead, and m_output what operator[] shows.
 * HandOutNext copies m_next into the other two and reads ahead, then decides whether the interval
 * to that next record is segmented. While segmenting, each ReadRecord looks for the nearest
 * band-limit crossing past the last inserted point and writes an interpolated record into
 * m_output. When no crossing is left, m_next itself is handed out. SetCovariates must come before
 * reading, since the crossings and event codes use its columns.
 */
#include "corelib/data/SegmentedBinaryTable.h"

#include <cstring>

int SegmentedBinaryTable::Open(const std::string& fileName) {
  if (!BinaryTable::Open(fileName)) return 0;
  for (Record* r : {&m_output, &m_previous, &m_next}) {
    // Each buffer gets kRecordBufferSize zeroed bytes before it is decoded, so its fields start
    // from defined contents.
    r->bytes.assign(kRecordBufferSize, '\0');
    // The column descriptions are copied from the table; DecodeRecord then points them at this
    // record's own bytes.
    r->columns = m_columns;
    DecodeRecord(r->bytes.data(), r->columns);
  }
  // The first ReadRecord after opening starts a history.
  m_state = kHistoryStart;
  return 1;
}

void SegmentedBinaryTable::SetCovariates(const Covar* covariates, int count, int eventColumn, int timeColumn) {
  // The covariates are copied, so the caller's array need not outlive the table.
  m_covariates.assign(covariates, covariates + count);
  m_eventColumn = eventColumn;
  m_timeColumn = timeColumn;
}

void SegmentedBinaryTable::Close() {
  BinaryTable::Close();
  // The state is reset so that a reopened file starts with a new history.
  m_state = kHistoryStart;
}

void SegmentedBinaryTable::CopyCurrentInto(Record& r) {
  // The record is copied out of the file buffer, so it keeps its values after the next file read
  // overwrites that buffer.
  std::memcpy(r.bytes.data(), m_record.data(), m_recordSize + 1);
  DecodeRecord(r.bytes.data(), r.columns);
}

void SegmentedBinaryTable::Assign(Record& to, const Record& from) {
  std::memcpy(to.bytes.data(), from.bytes.data(), m_recordSize + 1);
  // Decoding again makes the fields of `to` point into its own bytes rather than into those of
  // `from`.
  DecodeRecord(to.bytes.data(), to.columns);
}

int SegmentedBinaryTable::EventCode(const Record& r) const {
  return EventCodeOf(r.columns[m_eventColumn].Number());
}

double SegmentedBinaryTable::CovariateValue(const Record& r, const Covar& c) const {
  // For an MD file the covariate is read from its band-state column; otherwise it is read from its
  // own column.
  return r.columns[IsMDFile() ? c.bandStateColumn : c.column].Number();
}

int SegmentedBinaryTable::ReadRecord() {
  if (!m_open) return 0;
  switch (m_state) {
    case kEnd:
      return 0;
    case kHistoryStart:
      // A code-10 record cannot start a history: it is passed over, so that
      // the history starts at the next record of another code.
      do {
        // If the file ends before any record can start a history, the table ends.
        if (!BinaryTable::ReadRecord()) {
          m_state = kEnd;
          return 0;
        }
        CopyCurrentInto(m_next);
      } while (EventCode(m_next) == kRecordNoInterval);
      return HandOutNext();
    case kHandOutNext:
      return HandOutNext();
    case kSegmenting:
      break;
  }

  // The first band-limit crossing past the last inserted record.
  double b = 1.5;
  for (const Covar& c : m_covariates) {
    const double from = CovariateValue(m_previous, c);
    const double to = CovariateValue(m_next, c);
    if (from == to) continue;
    for (const double limit : c.Bands()) {
      // g is the fraction of the way from previous to next at which the covariate reaches the
      // limit. For example, going from 2 to 6, a limit of 3 gives g = 0.25.
      const double g = (limit - from) / (to - from);
      // Only crossings beyond the last inserted point count (with a margin of 1e-7), and the
      // nearest one is kept, so the crossings come out in order along the interval.
      if (g > m_fraction + 1e-7 && g < b) b = g;
    }
  }
  // When no crossing is left, the read-ahead file record is handed out and segmenting ends.
  if (b >= 1) return HandOutNext();

  // The inserted record lies 5e-6 past the crossing. A crossing within 5e-6 of 1 moves halfway to
  // 1 instead, so the point stays below the next record: b = 0.99999 gives 0.999995.
  m_fraction = b < 0.999995 ? b + 5e-6 : b + (1 - b) / 2;
  for (size_t i = 0; i < m_output.columns.size(); ++i) {
    ATabField_tag& out = m_output.columns[i];
    // Non-number columns keep what m_output already holds, which is the previous file record's
    // values.
    if (out.type != kFieldNumber) continue;
    const double p = m_previous.columns[i].Number();
    const double n = m_next.columns[i].Number();
    // Example: p = 10, n = 20 and m_fraction = 0.25 give 12.5. The event column gets 0, which
    // marks the record as inserted.
    out.value.number = static_cast<int>(i) == m_eventColumn ? 0.0 : (1 - m_fraction) * p + m_fraction * n;
  }
  return 1;
}

// Hands out the record read ahead and reads the one after it.
int SegmentedBinaryTable::HandOutNext() {
  Assign(m_previous, m_next);
  Assign(m_output, m_next);
  // A record that ends a history returns the state to kHistoryStart without reading ahead; the
  // next call looks for a new start.
  if (EndsHistory(EventCode(m_previous))) {
    m_state = kHistoryStart;
    return 1;
  }
  // At the end of the file this record is still handed out, and the next call returns 0.
  if (!BinaryTable::ReadRecord()) {
    m_state = kEnd;
    return 1;
  }
  CopyCurrentInto(m_next);
  // Segmenting happens only when the working age rises and the next record is not
  // kRecordNoInterval; otherwise the next record is handed out as it is.
  const bool later = m_next.columns[m_timeColumn].Number() > m_previous.columns[m_timeColumn].Number();
  if (later && EventCode(m_next) != kRecordNoInterval) {
    m_state = kSegmenting;
    // The search for crossings restarts from the previous record.
    m_fraction = 0;
  } else {
    m_state = kHandOutNext;
  }
  return 1;
}
