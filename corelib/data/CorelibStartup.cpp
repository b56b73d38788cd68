// What the modelling library sets up when it is loaded, before the
// program's own initialisation runs: its shared texts, its registered
// messages and its run-time classes (classes register themselves through
// their run-time class objects; naming them here keeps a class that is
// linked in from a static library inside this library).  Its resources and
// the effects on the windows come with the model document's layer
// (corelib/views/WindowEffects.cpp).

#include "common/CStrObject.h"
#include "corelib/data/CorelibConstants.h"
#include "corelib/data/RegisteredMessages.h"

const std::string g_EmptyString;

namespace {

struct CorelibStartup {
  CorelibStartup() {
    UpdateTablesMessage();
    UpdateQueriesMessage();
    UpdateProgramsMessage();
    DialogActiveMessage();
    WinMgrMessage();
    RUNTIME_CLASS(CStrObject);
  }
};

const CorelibStartup g_startup;

}  // namespace
