#pragma once
// Temporary files of the process.  They live in one private folder per
// process (mode 0700, made with mkdtemp under $TMPDIR), are created
// exclusively with the prefix "TALVO" and the extension ".tmp", and are
// removed by their owner; the folder itself goes when the process ends.

#include <cstdio>
#include <string>

namespace sys {

// The private folder of this process, created on first use.  Throws
// std::runtime_error when it cannot be created.
const std::string& TempFolder();

// Creates a new empty file "TALVO<n>.tmp" in the private folder, never
// reusing a name that exists, and returns its path.  Throws
// std::runtime_error on failure.
std::string CreateTempFileName();

// A temporary file owned by this object: created on construction, opened
// for reading and writing in binary mode, removed on destruction.
class TempFile {
 public:
  TempFile();
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;

  const std::string& path() const { return m_path; }
  // The open stream, or null after Close().
  std::FILE* stream() const { return m_stream; }
  // Closes the stream; the file stays until Remove() or destruction.
  void Close();
  // Closes and deletes the file now.
  void Remove();

 private:
  std::string m_path;
  std::FILE* m_stream = nullptr;
};

}  // namespace sys
