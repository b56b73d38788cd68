// What the modelling library sets up when it is loaded, before the
// program's own initialisation runs: its shared texts, its resources (found
// by number from every module), its registered messages and its run-time
// classes (classes register themselves through their run-time class
// objects; naming them here keeps a class that is linked in from a static
// library inside this library).

#include "common/CStrObject.h"
#include "corelib/data/CorelibConstants.h"
#include "corelib/data/CorelibResources.h"
#include "corelib/data/RegisteredMessages.h"
#include "platform/ui/Resources.h"

const std::string g_EmptyString;

namespace {

const ui::ResourceModule& CorelibResources() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB";
    m.strings = {
        {kIdsCreateIntegratedModelField,
         "Please create a field in Decisions table, IntegratedModelName as Field Name,\nset Data Type text,size 50, "
         "And\nset yes for the attribute \"Allow Zero Length\"."},
        {kIdsSubmodelExists, "This Submodel Name already exists.\nDo you want to overwrite it?"},
        {kIdsDowntimesZero,
         "Both Downtime Durations equal 0.\nUse Basic Cost Replacement Strategy\nor enter at least one non-zero "
         "value."},
    };
    return m;
  }();
  return module;
}

struct CorelibStartup {
  const ui::ResourceRegistration resources{CorelibResources()};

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
