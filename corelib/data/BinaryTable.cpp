#include "corelib/data/BinaryTable.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/TempFiles.h"

namespace {

// Reading buffer of the stream: the estimators read the file many times.
constexpr size_t kStreamBuffer = 1 << 16;
// Smallest column descriptor: name length, type and size.
constexpr long kMinDescriptor = 12;

template <typename T>
void PutLE(std::vector<char>& out, T v) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));  // the platforms we build for are little-endian
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

bool ReadInt32(std::FILE* f, std::int32_t& v) { return std::fread(&v, 4, 1, f) == 1; }

long FileSize(std::FILE* f) {
  struct stat st {};
  return fstat(fileno(f), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

}  // namespace

BinaryTable::BinaryTable() : m_record(kRecordBufferSize, '\0') {}

BinaryTable::~BinaryTable() {
  if (m_writer != nullptr) std::fclose(m_writer);
  Close();
  if (m_ownsFile && !m_fileName.empty()) std::remove(m_fileName.c_str());
}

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
  if (m_writer != nullptr) {
    std::fclose(m_writer);
    m_writer = nullptr;
  }
  long recordSize = 0;
  for (const Column& c : columns) {
    if (static_cast<long>(c.name.size()) > kMaxNameLength) {
      sys::MessageBox(sys::strprintf("Can't write the working file %s:\nthe column name \"%s\" is longer than %d bytes.",
                                     fileName.c_str(), c.name.c_str(), kMaxNameLength),
                      sys::MB_OK | sys::MB_ICONSTOP);
      return 0;
    }
    if (c.size < 0) {
      sys::MessageBox(sys::strprintf("Can't write the working file %s:\nthe column \"%s\" has a negative size.",
                                     fileName.c_str(), c.name.c_str()),
                      sys::MB_OK | sys::MB_ICONSTOP);
      return 0;
    }
    recordSize += c.size;
    if (recordSize > kRecordBufferSize - 1) {
      sys::MessageBox(sys::strprintf("Can't write the working file %s:\nits records would exceed %d bytes.",
                                     fileName.c_str(), kRecordBufferSize - 1),
                      sys::MB_OK | sys::MB_ICONSTOP);
      return 0;
    }
  }

  std::remove(fileName.c_str());
  const int fd = ::open(fileName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
  std::FILE* f = fd >= 0 ? fdopen(fd, "w+b") : nullptr;
  if (f == nullptr) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    sys::MessageBox(sys::strprintf("Can't create the file %s:\n%s", fileName.c_str(), reason.c_str()),
                    sys::MB_OK | sys::MB_ICONSTOP);
    return 0;
  }
  m_writer = f;
  m_fileName = fileName;
  m_ownsFile = true;
  m_writeFailed = false;
  m_columnCount = static_cast<std::int32_t>(columns.size());
  m_recordSize = static_cast<std::int32_t>(recordSize);
  m_columns.assign(columns.size(), ATabField_tag{});
  for (size_t i = 0; i < columns.size(); ++i) {
    m_columns[i].name = columns[i].name;
    m_columns[i].type = static_cast<unsigned char>(columns[i].type);
    m_columns[i].size = columns[i].size;
  }

  std::vector<char> header;
  PutLE<std::uint16_t>(header, key);
  PutLE<std::int32_t>(header, m_columnCount);
  for (const Column& c : columns) {
    PutLE<std::int32_t>(header, static_cast<std::int32_t>(c.name.size()));
    header.insert(header.end(), c.name.begin(), c.name.end());
    PutLE<std::int32_t>(header, c.type);
    PutLE<std::int32_t>(header, c.size);
  }
  if (std::fwrite(header.data(), 1, header.size(), m_writer) != header.size()) m_writeFailed = true;
  return 1;
}

int BinaryTable::WriteRecord(std::span<const char> record) {
  if (m_writer == nullptr || static_cast<long>(record.size()) != m_recordSize) return 0;
  if (std::fwrite(record.data(), 1, record.size(), m_writer) != record.size()) {
    m_writeFailed = true;
    return 0;
  }
  return 1;
}

int BinaryTable::WriteNumbers(std::span<const double> values) {
  if (m_writer == nullptr || static_cast<long>(values.size()) != m_columnCount) return 0;
  char* out = m_record.data();
  for (size_t i = 0; i < values.size(); ++i) {
    const int size = m_columns[i].size;
    std::memset(out, 0, size);
    std::memcpy(out, &values[i], std::min<int>(size, sizeof(double)));
    out += size;
  }
  return WriteRecord(std::span<const char>(m_record.data(), m_recordSize));
}

int BinaryTable::EndFile() {
  if (m_writer == nullptr) return 0;
  const bool failed = m_writeFailed || std::ferror(m_writer) != 0;
  const bool closed = std::fclose(m_writer) == 0;
  m_writer = nullptr;
  m_columns.clear();
  if (failed || !closed) {
    sys::MessageBox(sys::strprintf("Can't write the file %s:\n%s", m_fileName.c_str(), std::strerror(errno)),
                    sys::MB_OK | sys::MB_ICONSTOP);
    return 0;
  }
  return 1;
}

int BinaryTable::Open(const std::string& fileName) {
  Close();
  std::FILE* f = std::fopen(fileName.c_str(), "rb");
  if (f == nullptr) return 0;
  m_file = f;
  m_open = 1;
  m_fileName = fileName;
  std::setvbuf(m_file, nullptr, _IOFBF, kStreamBuffer);

  std::uint16_t magic = 0;
  if (std::fread(&magic, 2, 1, m_file) != 1 || magic != key) {
    Close();
    return 0;
  }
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
    if (length > remaining - 8) return Damaged("its header is incomplete.");
    column.name.resize(length);
    if (length > 0 && std::fread(column.name.data(), 1, length, m_file) != static_cast<size_t>(length))
      return Damaged("its header is incomplete.");
    if (!ReadInt32(m_file, type) || !ReadInt32(m_file, size)) return Damaged("its header is incomplete.");
    remaining -= length + 8;
    if (size < 0) return Damaged(sys::strprintf("the column \"%s\" has a negative size.", column.name.c_str()));
    column.type = static_cast<unsigned char>(type);
    column.size = size;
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
  if (got != static_cast<size_t>(m_recordSize) || m_recordSize == 0) {
    if (got > 0) Damaged("its last record is incomplete.");
    return 0;
  }
  m_record[m_recordSize] = '\0';
  DecodeRecord(m_record.data(), m_columns);
  ++m_lineCounter;
  return 1;
}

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
