// Makes the grid control known to dialog templates by its class
// identifier when the library is loaded.  A control made for a template
// starts with the stored properties' defaults.

#include "platform/ui/DialogBuilder.h"
#include "recsheet/RecSheetCtrl.h"

namespace {

struct Registration {
  Registration() {
    ui::RegisterControlClass(RecSheetCtrl::kClassId, [](QWidget* parent) {
      auto* control = new RecSheetCtrl(parent);  // the dialog owns it
      control->ReadProperties({});
      return control;
    });
  }
  ~Registration() { ui::UnregisterControlClass(RecSheetCtrl::kClassId); }
} registration;

}  // namespace
