#pragma once
// The binary working file of one model's records, which the estimators read
// sequentially as often as they need instead of querying the database.
//
// File layout (little-endian): the 16-bit magic number 0xF407, the signed
// 32-bit column count n, n column descriptors (name length L with
// 0 <= L < 200, the L name bytes, type code, size of the value in every
// record), then fixed-size records to the end of the file: the column values
// in column order, each exactly `size` bytes.
//
// Columns of a model's file: 0 "Record Type" (event code), 1 "Working Age",
// 2 "Oil Change", 3 "Unit Id", 4 onward the covariates.  Event codes, read as
// (int)(value + 0.5): 0 an ordinary record, 1 the end of a history by
// suspension, 10 a record that carries covariate values but opens no
// interval, 100 the end of a history by failure.  +infinity in a covariate
// column means that the covariate was not read.
//
// Invariant: while open, the column descriptors hold the values of the
// current record, and every record fits the record buffer.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "corelib/data/ATabField_tag.h"

class BinaryTable {
 public:
  static constexpr std::uint16_t key = 0xF407;
  // The record buffer holds one record and the NUL that follows it.
  static constexpr int kRecordBufferSize = 8192;
  static constexpr int kMaxNameLength = 199;

  // A column of a file being written.
  struct Column {
    std::string name;
    int type = kFieldNumber;
    int size = 8;
  };

  // An empty, closed table without a file.
  BinaryTable();
  // Closes the file; deletes it when this table wrote it.
  virtual ~BinaryTable();
  BinaryTable(const BinaryTable&) = delete;
  BinaryTable& operator=(const BinaryTable&) = delete;

  // --- Writing ---

  // A new empty file "TALVO<n>.tmp" in the private temporary folder; on
  // failure shows "Can't create working file for model data: \n%s" and
  // returns "".
  static std::string NewWorkingFileName();
  // Starts writing `fileName` (an existing file of that name is replaced)
  // with the header of `columns`; the table then owns the file.  Returns 0
  // after a message when a name is 200 bytes or longer, a size is negative,
  // the records would not fit the record buffer, or the file cannot be made.
  int BeginFile(const std::string& fileName, std::span<const Column> columns);
  // Appends one record of exactly the record size.  Requires BeginFile.
  int WriteRecord(std::span<const char> record);
  // Appends one record of a file whose columns are all numbers: one value
  // per column (columns of size 0 take none of the record's bytes).
  int WriteNumbers(std::span<const double> values);
  // Finishes the file; the table stays closed.  Returns 0 after a message
  // when the file could not be written completely.
  int EndFile();

  // --- Reading ---

  // Opens a working file and stands before its first record.  Returns 0
  // without a message when the file cannot be opened or lacks the magic
  // number, and 0 after a message when its header is damaged.
  virtual int Open(const std::string& fileName);
  // Opens the table's own file again: Close() then Open() rewinds.
  int Open();
  // Reads the next record into the column descriptors; 1 read, 0 at the end
  // of the file or when not open.  The line counter counts records read.
  virtual int ReadRecord();
  // Closes the file and frees the columns (the file stays on disk).
  virtual void Close();
  // Descriptor of column i with the current value.  Requires 0 <= i < NFields().
  virtual ATabField_tag& operator[](int i);

  int NFields() const { return m_open ? m_columnCount : 0; }
  // Name of column i; "" when i is out of range.
  const char* FieldName(int i) const;
  // Type code of column i; -1 when i is out of range.
  int FieldType(int i) const;
  // A copy of the name of column i; "" when i is out of range.
  std::string Name(int i) const { return FieldName(i); }
  // Records read since Open (after a writer run: the input records read).
  long NLines() const { return m_lineCounter; }
  // Suspension records of the two kinds counted by the last writer run.
  long GetnES() const { return m_nES; }
  long GetnTmpES() const { return m_nTmpES; }
  unsigned char GetVersion() const { return m_version; }
  // Marks the table as a band-state file, whose readers take each covariate
  // from its band-state column.
  void SetMDFile(int md) { m_mdFile = md; }
  int IsMDFile() const { return m_mdFile; }
  const std::string& FileName() const { return m_fileName; }
  int IsOpen() const { return m_open; }
  int RecordSize() const { return m_recordSize; }

 protected:
  // Sets every descriptor's value from one record (the buffer holds the
  // record and a NUL after it).
  static void DecodeRecord(const char* record, std::vector<ATabField_tag>& columns);
  // Shows a damaged-file message and closes the file.
  int Damaged(const std::string& reason);

  std::int32_t m_nES = 0;
  std::int32_t m_nTmpES = 0;
  unsigned char m_version = 2;
  std::string m_fileName;
  int m_open = 0;
  std::FILE* m_file = nullptr;
  std::int32_t m_lineCounter = 0;
  std::int32_t m_columnCount = 0;
  std::vector<ATabField_tag> m_columns;
  std::vector<char> m_record;
  std::int32_t m_recordSize = 0;
  std::int32_t m_mdFile = 0;

 private:
  std::FILE* m_writer = nullptr;
  bool m_writeFailed = false;
  // Set when this table wrote its file: the file is then deleted with it.
  bool m_ownsFile = false;
};
