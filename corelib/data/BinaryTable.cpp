/*
 * Writes and reads binary working files: a header of the 16-bit key, the column count and, per
 * column, the name length, name, type and size, followed by fixed-size records as long as all the
 * column sizes together. The nested Writer checks the header, creates the file and appends
 * records. BeginFile, WriteRecord or WriteNumbers and EndFile drive it and mark the file as owned,
 * so Abandon or the destructor deletes it. Open checks the header against the file size;
 * ReadRecord then decodes one record into the column descriptors, and ReadNumbers copies chosen
 * columns block by block. Failures show a message box and return 0.
 */
#include "corelib/data/BinaryTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/serial/Archive.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/TempFiles.h"

namespace {

// Reading buffer of the stream: the estimators read the file many times.
constexpr size_t kStreamBuffer = 1 << 16;
// Smallest column descriptor: name length, type and size.
constexpr long kMinDescriptor = 12;

// Appends the bytes of v in host order; Open reads them back with fread in the same order.
template <typename T>
void PutLE(std::vector<char>& out, T v) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));  // the platforms we build for are little-endian
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

bool ReadInt32(std::FILE* f, std::int32_t& v) { return std::fread(&v, 4, 1, f) == 1; }

// Gives the size from fstat of the stream's descriptor, or -1. In Open, a -1 makes the remaining
// count negative, so any column count above 0 is refused.
long FileSize(std::FILE* f) {
  struct stat st {};
  return fstat(fileno(f), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

}  // namespace

BinaryColumns::BinaryColumns(int n) : values(n, 0.0), count(static_cast<signed char>(n)) {}

// --- Writer ---

BinaryTable::Writer::Writer() : record(kRecordBufferSize, '\0') {}

BinaryTable::Writer::~Writer() {
  if (file != nullptr) std::fclose(file);
}

// Every column is checked before the file is touched, so a refused header leaves any existing file
// alone. An earlier file that is still open is closed without End.
int BinaryTable::Writer::Begin(const std::string& name, std::span<const Column> header) {
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
  long size = 0;
  for (const Column& c : header) {
    if (static_cast<long>(c.name.size()) > kMaxNameLength) {
      sys::MessageBox(sys::strprintf("Can't write the working file %s:\nthe column name \"%s\" is longer than %d bytes.",
                                     name.c_str(), c.name.c_str(), kMaxNameLength),
                      sys::MB_OK | sys::MB_ICONSTOP);
      return 0;
    }
    if (c.size < 0) {
      sys::MessageBox(sys::strprintf("Can't write the working file %s:\nthe column \"%s\" has a negative size.",
                                     name.c_str(), c.name.c_str()),
                      sys::MB_OK | sys::MB_ICONSTOP);
      return 0;
    }
    size += c.size;
    // The running sum must stay below kRecordBufferSize because readers put a NUL after each
    // record.
    if (size > kRecordBufferSize - 1) {
      sys::MessageBox(sys::strprintf("Can't write the working file %s:\nits records would exceed %d bytes.",
                                     name.c_str(), kRecordBufferSize - 1),
                      sys::MB_OK | sys::MB_ICONSTOP);
      return 0;
    }
  }

  // The old file is removed so that exclusive creation can succeed. O_EXCL still fails if the name
  // reappears in between, and mode 0600 limits the file to its owner.
  std::remove(name.c_str());
  const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
  std::FILE* f = fd >= 0 ? fdopen(fd, "w+b") : nullptr;
  if (f == nullptr) {
    const std::string reason = std::strerror(errno);
    // The descriptor is closed here only when fdopen failed; after fdopen succeeds, fclose
    // releases it.
    if (fd >= 0) ::close(fd);
    sys::MessageBox(sys::strprintf("Can't create the file %s:\n%s", name.c_str(), reason.c_str()),
                    sys::MB_OK | sys::MB_ICONSTOP);
    return 0;
  }
  file = f;
  fileName = name;
  failed = false;
  columns.assign(header.begin(), header.end());
  recordSize = static_cast<int>(size);

  std::vector<char> bytes;
  PutLE<std::uint16_t>(bytes, key);
  PutLE<std::int32_t>(bytes, static_cast<std::int32_t>(header.size()));
  for (const Column& c : header) {
    PutLE<std::int32_t>(bytes, static_cast<std::int32_t>(c.name.size()));
    bytes.insert(bytes.end(), c.name.begin(), c.name.end());
    PutLE<std::int32_t>(bytes, c.type);
    PutLE<std::int32_t>(bytes, c.size);
  }
  // A failed header write only sets failed: Begin still returns 1, and End reports the error.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) failed = true;
  return 1;
}

int BinaryTable::Writer::Write(std::span<const char> bytes) {
  // A record of any size other than recordSize returns 0 without setting failed.
  if (file == nullptr || static_cast<long>(bytes.size()) != recordSize) return 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    failed = true;
    return 0;
  }
  return 1;
}

// Reports any earlier write failure, stream error or failed fclose. The file is cleared either
// way, so a second End returns 0.
int BinaryTable::Writer::End() {
  if (file == nullptr) return 0;
  const bool bad = failed || std::ferror(file) != 0;
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  if (bad || !closed) {
    sys::MessageBox(sys::strprintf("Can't write the file %s:\n%s", fileName.c_str(), std::strerror(errno)),
                    sys::MB_OK | sys::MB_ICONSTOP);
    return 0;
  }
  return 1;
}

// --- The table ---

BinaryTable::BinaryTable() : m_record(kRecordBufferSize, '\0') {}

// The copy gets the name and counts but not the stream, the columns, the writer or the owned name.
// It starts closed, with its counts at -1.
BinaryTable::BinaryTable(const BinaryTable& other)
    : m_nES(other.m_nES),
      m_nTmpES(other.m_nTmpES),
      m_fileName(other.m_fileName),
      m_lineCounter(-1),
      m_columnCount(-1),
      m_record(kRecordBufferSize, '\0'),
      m_recordSize(-1),
      m_mdFile(other.m_mdFile) {
  // Each ".tmp" becomes "MD.tmp". The search resumes past the inserted text, so "a.tmp" gives
  // "aMD.tmp" and is not rewritten again.
  for (size_t at = m_fileName.find(".tmp"); at != std::string::npos; at = m_fileName.find(".tmp", at + 6))
    m_fileName.replace(at, 4, "MD.tmp");
}

BinaryTable::~BinaryTable() {
  Close();
  RemoveOwnedFile();
}

void BinaryTable::RemoveOwnedFile() {
  if (!m_ownedFile.empty()) std::remove(m_ownedFile.c_str());
  m_ownedFile.clear();
}

// Finishes any writing (with its error message), deletes the owned file and always returns 0.
int BinaryTable::Abandon() {
  if (m_writer.IsOpen()) m_writer.End();
  RemoveOwnedFile();
  return 0;
}

void BinaryTable::DumpRecord(ATabField_tag*, int, int, const char*) {}

void BinaryTable::operator>>(serial::Archive& ar) const { ar << m_fileName; }

void BinaryTable::operator<<(serial::Archive& ar) { ar >> m_fileName; }

std::string BinaryTable::NewWorkingFileName() {
  try {
    return sys::CreateTempFileName();
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Can't create working file for model data: \n%s", e.what()), sys::MB_OK);
    return {};
  }
}

int BinaryTable::BeginFile(const std::string& fileName, std::span<const Column> columns) {
  Close();
  // A file this table wrote before goes; the new one replaces any file of
  // its name.
  if (m_ownedFile != fileName) RemoveOwnedFile();
  // Cleared so that a refused Begin leaves no file owned. When the name is already the owned file,
  // Writer::Begin removes and recreates it instead.
  m_ownedFile.clear();
  if (!m_writer.Begin(fileName, columns)) return 0;
  m_fileName = fileName;
  m_ownedFile = fileName;
  m_columnCount = static_cast<std::int32_t>(columns.size());
  m_recordSize = m_writer.recordSize;
  return 1;
}

int BinaryTable::WriteRecord(std::span<const char> record) { return m_writer.Write(record); }

// Each value fills its column's slot, which is first zeroed and then given up to eight bytes of
// the double. A four-byte column therefore takes the double's first four bytes in memory, and a
// wider column is zero-padded.
int BinaryTable::WriteNumbers(std::span<const double> values) {
  if (!m_writer.IsOpen() || values.size() != m_writer.columns.size()) return 0;
  char* out = m_writer.record.data();
  for (size_t i = 0; i < values.size(); ++i) {
    const int size = m_writer.columns[i].size;
    std::memset(out, 0, size);
    std::memcpy(out, &values[i], std::min<int>(size, sizeof(double)));
    out += size;
  }
  return m_writer.Write();
}

int BinaryTable::EndFile() { return m_writer.End(); }

int BinaryTable::Open(const std::string& fileName) {
  Close();
  std::FILE* f = std::fopen(fileName.c_str(), "rb");
  if (f == nullptr) return 0;
  // m_open is set before the header is read, so Close and Damaged release the stream on each later
  // failure. A wrong key returns 0 without a message.
  m_file = f;
  m_open = 1;
  m_fileName = fileName;
  std::setvbuf(m_file, nullptr, _IOFBF, kStreamBuffer);

  std::uint16_t magic = 0;
  if (std::fread(&magic, 2, 1, m_file) != 1 || magic != key) {
    Close();
    return 0;
  }
  // remaining counts the unread bytes, so counts and lengths are checked before anything is
  // allocated. Each descriptor takes at least 12 bytes, so 100 bytes left allow at most 8 columns.
  long remaining = FileSize(m_file) - 2;
  std::int32_t count = 0;
  if (!ReadInt32(m_file, count)) return Damaged("its header is incomplete.");
  remaining -= 4;
  if (count < 0 || count > remaining / kMinDescriptor) return Damaged("its header is incomplete.");

  m_columnCount = count;
  m_columns.assign(count, ATabField_tag{});
  m_recordSize = 0;
  for (ATabField_tag& column : m_columns) {
    std::int32_t length = 0, type = 0, size = 0;
    if (!ReadInt32(m_file, length)) return Damaged("its header is incomplete.");
    remaining -= 4;
    if (length < 0 || length > kMaxNameLength)
      return Damaged(sys::strprintf("a column name of %d bytes (at most %d).", length, kMaxNameLength));
    // The name plus its type and size, 8 more bytes, must fit in what remains.
    if (length > remaining - 8) return Damaged("its header is incomplete.");
    column.name.resize(length);
    if (length > 0 && std::fread(column.name.data(), 1, length, m_file) != static_cast<size_t>(length))
      return Damaged("its header is incomplete.");
    if (!ReadInt32(m_file, type) || !ReadInt32(m_file, size)) return Damaged("its header is incomplete.");
    remaining -= length + 8;
    if (size < 0) return Damaged(sys::strprintf("the column \"%s\" has a negative size.", column.name.c_str()));
    column.type = static_cast<unsigned char>(type);
    column.size = size;
    // Records must leave one byte of the buffer for the NUL that ReadRecord appends.
    if (static_cast<long>(m_recordSize) + size > kRecordBufferSize - 1)
      return Damaged(sys::strprintf("its records exceed the record buffer of %d bytes.", kRecordBufferSize - 1));
    m_recordSize += size;
  }
  m_lineCounter = 0;
  return 1;
}

int BinaryTable::Open() { return Open(m_fileName); }

int BinaryTable::Damaged(const std::string& reason) {
  const std::string name = m_fileName;
  Close();
  sys::MessageBox(sys::strprintf("The working file %s is damaged:\n%s", name.c_str(), reason.c_str()),
                  sys::MB_OK | sys::MB_ICONSTOP);
  return 0;
}

int BinaryTable::ReadRecord() {
  if (!m_open) return 0;
  const size_t got = std::fread(m_record.data(), 1, m_recordSize, m_file);
  // Reading no bytes is the normal end, while a partial record means the file was cut short. A
  // record size of 0 delivers nothing.
  if (got != static_cast<size_t>(m_recordSize) || m_recordSize == 0) {
    if (got > 0) Damaged("its last record is incomplete.");
    return 0;
  }
  m_record[m_recordSize] = '\0';
  DecodeRecord(m_record.data(), m_columns);
  ++m_lineCounter;
  return 1;
}

// Reads every remaining record through ReadRecord and appends one value per chosen column: numbers
// and dates as stored, integers widened, other types 0. Returns the number of records read.
long BinaryTable::ReadNumbersOneByOne(std::span<const int> columns, std::span<std::vector<double>> out) {
  long records = 0;
  while (ReadRecord()) {
    for (size_t j = 0; j < columns.size(); ++j) {
      const ATabField_tag& c = (*this)[columns[j]];
      out[j].push_back(c.type == kFieldNumber || c.type == kFieldDate ? c.Number()
                       : c.type == kFieldInteger                     ? c.value.integer
                                                                     : 0.0);
    }
    ++records;
  }
  return records;
}

// Gives the same values as ReadNumbersOneByOne, but reads blocks of whole records and copies the
// chosen columns straight from the bytes.
long BinaryTable::ReadNumbers(std::span<const int> columns, std::span<std::vector<double>> out) {
  if (!m_open || m_recordSize == 0) return 0;
  // Where each wanted value lies in a record and how it reads.
  struct Place {
    size_t offset, size;
    unsigned char type;
  };
  // The offsets are running sums of the sizes: sizes 8, 4 and 8 give 0, 8, 12 and 20.
  std::vector<size_t> offsets(m_columns.size() + 1, 0);
  for (size_t i = 0; i < m_columns.size(); ++i) offsets[i + 1] = offsets[i] + static_cast<size_t>(m_columns[i].size);
  std::vector<Place> places;
  for (const int c : columns)
    places.push_back({offsets[c], static_cast<size_t>(m_columns[c].size), m_columns[c].type});
  const long before = m_lineCounter;
  // What remains of the file tells how many records to expect.
  const long position = std::ftell(m_file), end = FileSize(m_file);
  if (position >= 0 && end > position)
    for (std::vector<double>& v : out) v.reserve(v.size() + static_cast<size_t>((end - position) / m_recordSize));

  const size_t recordSize = static_cast<size_t>(m_recordSize);
  // Each block holds at least one record, even when a record exceeds the stream buffer. A 24-byte
  // record gives 2730 records per block, a block of 65520 bytes.
  const size_t perBlock = std::max<size_t>(1, kStreamBuffer / recordSize);
  std::vector<char> block(perBlock * recordSize);
  size_t held = 0;  // bytes of an incomplete record kept at the start of the block
  for (;;) {
    held += std::fread(block.data() + held, 1, block.size() - held, m_file);
    const size_t records = held / recordSize;
    // Column by column: a whole double per record where the column has one.
    for (size_t j = 0; j < places.size(); ++j) {
      const Place& p = places[j];
      std::vector<double>& o = out[j];
      const size_t base = o.size();
      o.resize(base + records);
      double* to = o.data() + base;
      const char* from = block.data() + p.offset;
      const bool number = p.type == kFieldNumber || p.type == kFieldDate;
      if (number && p.size >= sizeof(double)) {
        for (size_t r = 0; r < records; ++r) std::memcpy(to + r, from + r * recordSize, sizeof(double));
      } else if (number) {
        for (size_t r = 0; r < records; ++r) {
          double v = 0.0;
          std::memcpy(&v, from + r * recordSize, p.size);
          to[r] = v;
        }
      } else if (p.type == kFieldInteger) {
        for (size_t r = 0; r < records; ++r) {
          std::int32_t v = 0;
          std::memcpy(&v, from + r * recordSize, std::min(p.size, sizeof(std::int32_t)));
          to[r] = v;
        }
      }  // any other type reads 0, as resize left it
    }
    m_lineCounter += static_cast<std::int32_t>(records);
    if (records > 0) {
      // The descriptors hold the last record, as after ReadRecord.
      std::memcpy(m_record.data(), block.data() + (records - 1) * recordSize, recordSize);
      m_record[recordSize] = '\0';
      DecodeRecord(m_record.data(), m_columns);
    }
    const size_t rest = held - records * recordSize;
    // A block that is not filled means the stream is exhausted; any bytes left over then belong to
    // an incomplete record.
    if (held < block.size()) {  // the end of the file
      if (rest > 0) Damaged("its last record is incomplete.");
      break;
    }
    std::memmove(block.data(), block.data() + records * recordSize, rest);
    held = rest;
  }
  return m_lineCounter - before;
}

// Walks the record by the column sizes. Numbers and integers are zeroed before copying, so short
// columns leave no stale bytes, and a date also takes a status word after its double. A text
// points into record until that buffer is overwritten, and a text of size 0 points at an empty
// string.
void BinaryTable::DecodeRecord(const char* record, std::vector<ATabField_tag>& columns) {
  const char* at = record;
  for (ATabField_tag& c : columns) {
    const size_t size = static_cast<size_t>(c.size);
    switch (c.type) {
      case kFieldNumber:
        c.value.number = 0.0;
        std::memcpy(&c.value.number, at, std::min(size, sizeof(double)));
        break;
      case kFieldDate:
        c.value.number = 0.0;
        c.extra = 0;
        std::memcpy(&c.value.number, at, std::min(size, sizeof(double)));
        if (size > sizeof(double)) std::memcpy(&c.extra, at + sizeof(double), std::min(size - sizeof(double), sizeof(std::int32_t)));
        break;
      case kFieldText:
      case kFieldText8:
        c.value.text = size == 0 ? "" : at;
        break;
      case kFieldInteger:
        c.value.number = 0.0;
        std::memcpy(&c.value.integer, at, std::min(size, sizeof(std::int32_t)));
        break;
      default:
        break;
    }
    at += size;
  }
}

// Keeps the file name so Open() can reopen it. The column count stays, but FieldName and FieldType
// check m_open first.
void BinaryTable::Close() {
  if (!m_open) return;
  std::fclose(m_file);
  m_file = nullptr;
  m_open = 0;
  m_columns.clear();
}

ATabField_tag& BinaryTable::operator[](int i) { return m_columns[i]; }

const char* BinaryTable::FieldName(int i) const {
  if (!m_open || i < 0 || i >= m_columnCount) return "";
  return m_columns[i].name.c_str();
}

int BinaryTable::FieldType(int i) const {
  if (!m_open || i < 0 || i >= m_columnCount) return -1;
  return m_columns[i].type;
}
