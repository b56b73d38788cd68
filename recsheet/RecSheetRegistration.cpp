// Makes the grid control known to dialog templates by its class
// identifier when the library is loaded.  A control made for a template
// reads the template's stored properties (their defaults where it stores
// none).

#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Resources.h"
#include "recsheet/RecSheetCtrl.h"

namespace {

struct Registration {
  Registration() {
    ui::RegisterControlClass(RecSheetCtrl::kClassId, [](QWidget* parent, const ui::ControlTemplate& c) {
      auto* control = new RecSheetCtrl(parent);  // the dialog owns it
      control->ReadProperties(c.properties);
      return control;
    });
  }
  ~Registration() { ui::UnregisterControlClass(RecSheetCtrl::kClassId); }
} registration;

}  // namespace
