/*
 * Creates the process's private temporary folder on first use and hands out new files inside it.
 * TempFolder holds a function-local static PrivateFolder, whose destructor deletes the folder and
 * anything still in it when static objects are destroyed. CreateTempFileName builds names from one
 * shared atomic counter and relies on O_EXCL so an existing file is never taken over. TempFile
 * takes such a name, reopens it as a read-write binary stream and deletes it in Remove, which both
 * the destructor and move assignment call.
 */
#include "platform/sys/TempFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace sys {
namespace {

// Removes the private folder with whatever is left in it when the process ends.
struct PrivateFolder {
  std::string path;
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp rewrites the trailing six X characters
    // in place, which is why the pattern is a mutable string.
    std::string pattern = (base && *base ? std::string(base) : std::string("/tmp")) + "/TALVO-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("Cannot create the temporary folder " + pattern + ": " + std::strerror(errno));
    path = pattern;
  }
  ~PrivateFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::atomic<unsigned> g_counter{0};

}  // namespace

const std::string& TempFolder() {
  static const PrivateFolder folder;
  return folder.path;
}

std::string CreateTempFileName() {
  const std::string& folder = TempFolder();
  for (int attempt = 0; attempt < 100000; ++attempt) {
    // The counter only grows and is shared by all threads, so a taken number is skipped rather
    // than retried; a file left from another use makes open fail with EEXIST, and the loop tries
    // the next number.
    const std::string path = folder + "/TALVO" + std::to_string(++g_counter) + ".tmp";
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST)
      throw std::runtime_error("Cannot create the temporary file " + path + ": " + std::strerror(errno));
  }
  throw std::runtime_error("Cannot create a temporary file in " + folder);
}

TempFile::TempFile() : m_path(CreateTempFileName()) {
  m_stream = std::fopen(m_path.c_str(), "w+b");
  if (m_stream == nullptr) {
    const std::string reason = std::strerror(errno);
    // Deletes the file just created so a failed constructor leaves nothing behind; the errno text
    // was saved first because remove may overwrite errno.
    std::remove(m_path.c_str());
    throw std::runtime_error("Cannot open the temporary file " + m_path + ": " + reason);
  }
}

TempFile::~TempFile() { Remove(); }

TempFile::TempFile(TempFile&& other) noexcept
    : m_path(std::exchange(other.m_path, {})), m_stream(std::exchange(other.m_stream, nullptr)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Remove();
    m_path = std::exchange(other.m_path, {});
    m_stream = std::exchange(other.m_stream, nullptr);
  }
  return *this;
}

void TempFile::Close() {
  if (m_stream) std::fclose(m_stream);
  m_stream = nullptr;
}

void TempFile::Remove() {
  Close();
  if (!m_path.empty()) std::remove(m_path.c_str());
  m_path.clear();
}

}  // namespace sys
