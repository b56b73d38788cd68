#pragma once
// The folder of the running executable; the template databases lie there.

#include <string>

namespace sys {

// The folder without a trailing separator, e.g. "/opt/talvo/bin".
std::string ProgramDirectory();

}  // namespace sys
