/*
 * Returns the folder of the executable read from the /proc/self/exe link, or the current working
 * directory when the link cannot be read.
 */
#include "platform/sys/ProgramDir.h"

#include <filesystem>

namespace sys {

std::string ProgramDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}

}  // namespace sys
