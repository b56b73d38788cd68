#pragma once
#include <optional>

#include "platform/serial/ArchiveException.h"

// The cause of the ArchiveException that `f` raises, or nullopt when none.
template <class F>
std::optional<serial::ArchiveException::Cause> CauseOf(F&& f) {
  try {
    f();
  } catch (const serial::ArchiveException& e) {
    return e.cause();
  }
  return std::nullopt;
}
