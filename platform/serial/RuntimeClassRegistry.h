#pragma once
// The classes registered in the process, for the tools and tests that go
// through all of them.

#include <vector>

#include "platform/serial/RuntimeClass.h"

namespace serial {

// Every registered class, in the order of registration.
std::vector<const RuntimeClass*> RegisteredClasses();

}  // namespace serial
