#pragma once
// The binary working file of one model's records, which the estimators read
// sequentially as often as they need instead of querying the database.
//
// File layout (little-endian): the 16-bit magic number 0xF407, the signed
// 32-bit column count n, n column descriptors (name length L with
// 0 <= L < 200, the L name bytes, type code, size of the value in every
// record), then fixed-size records to the end of the file: the column values
// in column order, each exactly `size` bytes.  A number column holds a
// double, a date column a double and a 32-bit status word, a text column
// its NUL-terminated text, an integer column a signed 32-bit value; a
// column of size 0 is absent from the records.
//
// Columns of a model's file: 0 "Record Type" (event code), 1 "Working Age",
// 2 "Oil Change", 3 "Unit Id", 4 onward the covariates.  Event codes, read as
// (int)(value + 0.5): 0 an ordinary record, 1 the end of a history by
// suspension, 10 a record that carries covariate values but opens no
// interval, 100 the end of a history by failure.  The record-type letters
// of an input table become these codes: I and C 0, M 10, S and s 1, F 100
// (a following '?' changes only the suspension counts).  +infinity in a
// covariate column means that the covariate was not read.
//
// Working files are made in the private temporary folder, created
// exclusively; a table removes every file it wrote when it is destroyed,
// open or closed.  Files that it only reads are left alone.
//
// Invariant: while open, the column descriptors hold the values of the
// current record, and every record fits the record buffer.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "corelib/data/ATabField_tag.h"

// Event codes of a working file's records (column 0, read as
// EventCodeOf(value)).
enum RecordCode : int {
  kRecordOrdinary = 0,
  kRecordSuspension = 1,   // ends its history by suspension
  kRecordNoInterval = 10,  // carries covariate values but opens no interval
  kRecordFailure = 100,    // ends its history by failure
};

// The event code of a stored record-type value.
inline int EventCodeOf(double value) { return static_cast<int>(value + 0.5); }
// Whether a record of event code `code` ends its history.
inline bool EndsHistory(int code) { return code == kRecordSuspension || code == kRecordFailure; }

class AInTable;
class Covar;
class HyperIndex;
class Progress;
class TLDataBase0;
namespace serial {
class Archive;
}

// One input record in the band-state writers.
struct BinaryColumns {
  explicit BinaryColumns(int n);

  std::vector<double> values;  // one per covariate
  double code = 0;             // a RecordCode
  double age = 0;
  signed char count;           // number of covariate values
  std::int32_t oilChange = 0;  // oil-change flag of the record (0 none)
  std::int32_t first = 1;      // non-zero: the record starts a history
};

class BinaryTable {
 public:
  static constexpr std::uint16_t key = 0xF407;
  // The record buffer holds one record and the NUL that follows it.
  static constexpr int kRecordBufferSize = 8192;
  static constexpr int kMaxNameLength = 199;
  // More input errors than this end the reading of an input table.
  static constexpr int kMaxInputErrors = 10;

  // A column of a file being written.
  struct Column {
    std::string name;
    int type = kFieldNumber;
    int size = 8;
  };

  // An empty, closed table without a file.
  BinaryTable();
  // Makes the working file of the model data from the model input tables
  // `inspections` (empty: event mode) and `events` of the facade's
  // database, or from `input` (open already) when one is given.  On
  // failure a message was shown and the table has no usable file.  The
  // table is closed afterwards: Open() reads it.
  BinaryTable(TLDataBase0* db, const std::string& inspections, const std::string& events,
              std::unique_ptr<AInTable> input = nullptr);
  // The band-state companion of `other`: named like its file with every
  // ".tmp" replaced by "MD.tmp", with its suspension counts and band-state
  // flag; closed and not yet written (CreateMD writes it).
  explicit BinaryTable(const BinaryTable& other);
  BinaryTable& operator=(const BinaryTable&) = delete;
  // Closes the file and removes every file this table wrote.
  virtual ~BinaryTable();

  // --- Writing from an input table ---

  // Writes a working file from an input table; 1 written, 0 after a
  // message.  The column map has `count` entries: bits 0-7 an input column,
  // bits 8-15 a derivation mark (6 "Cum(name)", 7 "Rate(name)"), negative
  // for none; entries 0 to 3 give the record type, working age, oil-change
  // and unit columns, entries 4 on the covariates up to the first negative
  // one.  Without covariates it is CreateNoCovariates.  The input table is
  // left open.
  int Create(const std::string& fileName, AInTable* input, const int* map, int count);
  // The no-covariate form: one pair of records (start, end) per history.
  int CreateNoCovariates(const std::string& fileName, AInTable* input, const int* map, int count);

  // --- Band-state working files ---

  // Reads one input record into `out`: 0 read, 1 invalid record type (a
  // message was shown), 2 input error, 4 end of the input.
  int ReadRecordFromDao(Progress& progress, AInTable* input, BinaryColumns* out, const int* map, const int& oilColumn,
                        double previousAge);
  // Writes the band-state file of the incomplete-data model under this
  // table's own file name: the records of the input on a grid of step dt
  // from the start of each history, every M-th grid step a maintenance
  // point in `maintenance`'s band state.  1 written, 0 after a message.
  int CreateMD(TLDataBase0* db, const std::string& inspections, const std::string& events, double dt, unsigned M,
               Covar* covariates, int count, const HyperIndex* maintenance);
  // The same from an input table opened with the covariates as columns 4 on.
  int CreateMD(AInTable& input, double dt, unsigned M, Covar* covariates, int count, const HyperIndex* maintenance);
  // CreateMD after removing any file of the table's name.
  int BuildFinalBinaryFile(TLDataBase0* db, const std::string& inspections, const std::string& events, double dt,
                           unsigned M, Covar* covariates, int count, const HyperIndex* maintenance);
  // The first of the table file's name with A, B, ... Z inserted before its
  // extension that names no file; "" when all of them exist.
  static std::string FillDataFileName(const std::string& tableFile);
  // Writes a filled-data file of the model input tables beside the
  // table's file (CreateFillDataMD) and returns its name, which belongs to
  // the caller; "" after "Input data for modeling\r\n not ready.(4)".
  virtual std::string FillDataMDFile(TLDataBase0* db, const std::string& inspections, const std::string& events,
                                     Covar* covariates, int count, const double* meanInterval,
                                     const double* sdInterval);
  // Writes the filled-data file `fileName` from the model input tables,
  // opened with the covariates as columns 4 on.  A covariate's start value
  // is its value in the first B row of CovariatesOnEvent, or 0 when that
  // table has no column of its name; the mean inspection interval and its
  // standard deviation are read through the two pointers (null reads 0).
  // 1 written, 0 after a message.
  int CreateFillDataMD(const std::string& fileName, TLDataBase0* db, const std::string& inspections,
                       const std::string& events, Covar* covariates, int count, const double* meanInterval,
                       const double* sdInterval);
  // Writes the filled-data file `fileName` from an input table opened with
  // the covariates as columns 4 on: every input record, each missing
  // covariate value filled in.  At the start of a history a missing value
  // takes the covariate's start value; elsewhere it is interpolated towards
  // the next known one, or towards the last known one (or the covariate's
  // mean when that lies more than meanInterval + 2 sdInterval back) at the
  // end of the history.  1 written, 0 after a message.
  int CreateFillDataMD(const std::string& fileName, AInTable& input, Covar* covariates, int count,
                       double meanInterval, double sdInterval, std::span<const double> startValues);

  // --- Writing records directly ---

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
  // Reads every record from the current one to the end of the file, as
  // ReadRecord does record by record (the line counter counts them, an
  // incomplete last record is reported as damage, the descriptors hold the
  // last record afterwards), and appends the number that column columns[j]
  // holds in each record to out[j]: a number or date column its double, an
  // integer column its value, any other column 0.  Returns the number of
  // records read.  The file is read in blocks of records: this is how the
  // estimators take a working file into memory.  A table that hands out
  // records of its own (overriding ReadRecord) overrides this as well.
  virtual long ReadNumbers(std::span<const int> columns, std::span<std::vector<double>> out);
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
  // Records read since Open; after a writer run, 1 plus the input records read.
  long NLines() const { return m_lineCounter; }
  // Suspension records of the two kinds (S and s, without '?') counted by
  // the last writer run.
  long GetnES() const { return m_nES; }
  long GetnTmpES() const { return m_nTmpES; }
  unsigned char GetVersion() const { return m_version; }
  // Marks the table as a band-state file, whose readers take each covariate
  // from its band-state column.
  void SetMDFile(int md) { m_mdFile = md; }
  int IsMDFile() const { return m_mdFile; }
  // The grid of the band-state file that CreateMD wrote: its step dt and
  // the steps M between maintenance points; 0 when it wrote none.
  double GridStep() const { return m_gridStep; }
  unsigned GridStepsPerMaintenance() const { return m_gridStepsPerMaintenance; }
  const std::string& FileName() const { return m_fileName; }
  int IsOpen() const { return m_open; }
  int RecordSize() const { return m_recordSize; }

  // Archive form: the file name only.  >> stores it, << loads it.
  void operator>>(serial::Archive& ar) const;
  void operator<<(serial::Archive& ar);

 protected:
  // A diagnostic hook of the writers; does nothing.
  virtual void DumpRecord(ATabField_tag* fields, int count, int line, const char* text);
  // Sets every descriptor's value from one record (the buffer holds the
  // record and a NUL after it).
  static void DecodeRecord(const char* record, std::vector<ATabField_tag>& columns);
  // Shows a damaged-file message and closes the file.
  int Damaged(const std::string& reason);
  // ReadNumbers through ReadRecord and operator[], one record at a time.
  long ReadNumbersOneByOne(std::span<const int> columns, std::span<std::vector<double>> out);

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
  double m_gridStep = 0;
  unsigned m_gridStepsPerMaintenance = 0;

 private:
  // A working file being written, with a record buffer of its own (the
  // reading side's current record stays as it is).
  struct Writer {
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // Replaces any file `fileName` by a new one, created exclusively, with
    // the header of `columns`; 0 after a message.
    int Begin(const std::string& fileName, std::span<const Column> columns);
    int Write(std::span<const char> bytes);
    // Writes the record built in `record`.
    int Write() { return Write(std::span<const char>(record.data(), recordSize)); }
    // Closes the file; 0 after a message when it was not written whole.
    int End();
    bool IsOpen() const { return file != nullptr; }

    std::FILE* file = nullptr;
    bool failed = false;
    std::string fileName;
    std::vector<Column> columns;
    std::vector<char> record;
    int recordSize = 0;
  };
  // How a record-type text reads: its event code, or -1 for an invalid type.
  struct RecordKind {
    int code = -1;
    bool carried = false;  // C: takes the previous record's working age
  };

  // Decodes the record type of `type` (a text column), counting the
  // suspensions unless `count` is false; an invalid type shows "Invalid
  // record type, field ...".
  RecordKind DecodeRecordType(const ATabField_tag& type, bool count = true);
  // The oil-change flag of a record from its oil-change column: an integer
  // column its value, a text column 0 for N or n and 1 for Y or y; any
  // other text shows "Invalid oil change indicator, field ..." and, like
  // a column of another type, keeps `previous`.
  static int OilFlag(const ATabField_tag& column, int previous);
  // The header columns of a file written from `input` through `map`, with
  // the covariate list ending at `covariateEnd`; false after a message
  // when the map names a column the input does not have.
  static bool MapColumns(AInTable& input, const int* map, int covariateEnd, std::vector<Column>& columns);
  // Encodes the value of input field `field` into `at` as `column` says.
  static void EncodeValue(char* at, const Column& column, const ATabField_tag& field);
  // Encodes a number into `at` as `column` says.
  static void EncodeNumber(char* at, const Column& column, double value);
  // Builds one record of a band-state or filled-data file in `w`: code,
  // age, oil flag, the unit bytes (null: the placeholder "DUM"), then the
  // covariate values; and writes it.
  static int WriteValues(Writer& w, double code, double age, double oil, const char* unit,
                         std::span<const double> values);
  // After reading stopped at too many input errors: reads the rest of the
  // input without writing it and reports, as a failure, how many records
  // the file lacks (the record in hand included).
  static int ReportDroppedRecords(AInTable& input, Progress& progress);
  // The writers' common checks of an input table opened with `count`
  // covariates as entries 4 on; false after a message.
  static bool CheckCovariateColumns(AInTable& input, Covar* covariates, int count);
  // Ends a failed run of a writer of this table's own file: closes and
  // removes it, so that Open() fails on it.  Returns 0.
  int Abandon();
  // Forgets the file this table wrote (removing it from disk).
  void RemoveOwnedFile();

  Writer m_writer;
  // The file this table wrote; removed with the table.
  std::string m_ownedFile;
};
