#pragma once
// Ends the running Qt event loop the normal way (exit code 0) when the
// process receives SIGTERM or SIGINT, so the program closes its windows
// and documents as on a quit command instead of dying in the middle.

namespace sys {

// Installs the handlers; requires a QCoreApplication.  Safe to call again.
void QuitOnTerminationSignals();

}  // namespace sys
