/*
 * Builds the message of an ArchiveException. Each cause maps to one fixed sentence. kGeneric, and
 * any value the switch does not list, falls through to the damaged-data sentence. A non-empty
 * detail is appended in parentheses.
 */
#include "platform/serial/ArchiveException.h"

namespace serial {
namespace {

std::string CauseText(ArchiveException::Cause cause) {
  switch (cause) {
    case ArchiveException::Cause::kReadOnly: return "Tried to write to an archive opened for loading.";
    case ArchiveException::Cause::kWriteOnly: return "Tried to read from an archive opened for storing.";
    case ArchiveException::Cause::kEndOfFile: return "Unexpected end of the stored data.";
    case ArchiveException::Cause::kBadIndex: return "Invalid object or class reference in the stored data.";
    case ArchiveException::Cause::kBadClass: return "The stored data names an unexpected or unknown class.";
    case ArchiveException::Cause::kBadSchema: return "The stored data has a different version of its class.";
    // kGeneric breaks out of the switch instead of returning, so it shares the final return with
    // any cause value not listed.
    case ArchiveException::Cause::kGeneric: break;
  }
  return "The stored data is damaged.";
}

std::string Text(ArchiveException::Cause cause, const std::string& detail) {
  std::string text = CauseText(cause);
  // An empty detail adds nothing. For example, kEndOfFile with detail "name" gives "Unexpected end
  // of the stored data. (name)".
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

}  // namespace

// The cause is kept apart from the message, so callers can test it through cause() instead of
// parsing the text.
ArchiveException::ArchiveException(Cause cause, const std::string& detail)
    : std::runtime_error(Text(cause, detail)), m_cause(cause) {}

}  // namespace serial
