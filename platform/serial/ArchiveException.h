#pragma once
// The error of the archive: a cause and a text.  Loading raises it for a
// stream that ends early or is damaged; either direction raises it for a
// call that belongs to the other direction.

#include <stdexcept>
#include <string>

namespace serial {

class ArchiveException : public std::runtime_error {
 public:
  enum class Cause {
    kGeneric,     // damaged data that fits no other cause
    kReadOnly,    // a write to an archive that is loading
    kWriteOnly,   // a read from an archive that is storing
    kEndOfFile,   // the stream ends before the value read
    kBadIndex,    // a back-reference to nothing, or an index beyond the limit
    kBadClass,    // a class that is not registered, not expected or not serialisable
    kBadSchema,   // a stored schema that differs from the class's
  };

  // The text is the cause's standard text, followed by `detail` when given.
  explicit ArchiveException(Cause cause, const std::string& detail = {});
  Cause cause() const { return m_cause; }

 private:
  Cause m_cause;
};

}  // namespace serial
