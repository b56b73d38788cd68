// The modelling document's own resources: the messages of its checks.
#include "app/shell/ShellIds.h"
#include "platform/ui/Resources.h"

namespace talvo {

namespace {

ui::ResourceModule MakeModule() {
  ui::ResourceModule m;
  m.name = "TALVO document";
  // Each message is keyed by its IDS_ identifier; CheckDecisionTables loads the missing-table
  // messages through ui::loadString.
  m.strings = {
      {IDS_MISSING_DECMODELS, "Missing DecModels table. The decision model cann't be saved."},
      {IDS_MISSING_UNITTOMODEL, "Missing UnitToModel table. The decision model cann't be saved."},
      {IDS_MISSING_DECEVENTSDESCRIPTION, "Missing DecEventsDescription table. The decision model cann't be saved."},
      {IDS_MISSING_DECCOVARIATESONEVENT, "Missing DecCovariatesOnEvent table. The decision model cann't be saved."},
      {IDS_MISSING_DECISIONS, "Missing Decisions table. The decision model cann't be saved."},
      {IDS_MISSING_DECEVENTTOMODEL, "Missing DecEventToModel. The decision model cann't be saved."},
      {IDS_MISSING_DECVARTOMODEL, "Missing DecVarToModel. The decision model cann't be saved."},
      {IDS_MISSING_DECINTEGRATEDMODELS, "Missing DecIntegratedModels table. The integrated mdols cann't be saved."},
  };
  return m;
}

// Declared before the registration, so it is built first within this file.
const ui::ResourceModule g_module = MakeModule();
// Unlike the derived-covariates registration, this one passes true as a second argument.
const ui::ResourceRegistration g_registration(g_module, true);

}  // namespace

}  // namespace talvo
