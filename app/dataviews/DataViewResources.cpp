// The dialogs of the data views, registered as a module of their own so
// that the shell's tables stay apart from them.
#include "app/dataviews/DataViewIds.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"

namespace dataviews {

namespace {

using namespace ui;

// Lays out the Specify Inspections View dialog in dialog units: a Covariates group holding an
// unselected and a selected list with the arrow buttons between them, a View Type radio pair, the
// Include Events check, and OK and Cancel.
DialogTemplate SpecifyInspectionsDialog() {
  // Both lists share one style: sorted, multiple selection, vertical scroll and border, and they
  // start disabled, as do the arrow buttons.
  constexpr unsigned list = cs::kSort | cs::kMultipleSel | cs::kVScroll | cs::kBorder | cs::kDisabled;
  return {"Specify Inspections View",
          239,
          154,
          0,
          "MS Shell Dlg",
          8,
          {{ControlKind::GroupBox, IDC_STATIC, "Covariates", 7, 7, 225, 104},
           {ControlKind::CheckBox, IDC_SELECT_ALL, "Select &All", 14, 19, 80, 10, cs::kGroup},
           {ControlKind::Static, IDC_STATIC, "Unselected", 14, 33, 88, 8},
           {ControlKind::ListBox, IDC_UNSELECTED, "", 14, 43, 88, 62, list},
           {ControlKind::Button, IDC_SELECT, "-->", 106, 55, 28, 14, cs::kDisabled},
           {ControlKind::Button, IDC_UNSELECT, "<--", 106, 77, 28, 14, cs::kDisabled},
           {ControlKind::Static, IDC_STATIC, "Selected", 138, 33, 88, 8},
           {ControlKind::ListBox, IDC_SELECTED, "", 138, 43, 88, 62, list},
           {ControlKind::GroupBox, IDC_STATIC, "View Type", 7, 114, 130, 33},
           {ControlKind::Radio, IDC_BY_IDENT, "View by &Ident", 14, 124, 118, 10, cs::kGroup},
           {ControlKind::Radio, IDC_BY_HISTORY, "View by &History", 14, 135, 118, 10},
           {ControlKind::CheckBox, IDC_INCLUDE_EVENTS, "Include &Events View", 143, 116, 89, 10, cs::kGroup},
           {ControlKind::DefButton, IDOK, "OK", 143, 133, 42, 14, cs::kGroup},
           {ControlKind::Button, IDCANCEL, "Cancel", 190, 133, 42, 14}}};
}

// The scatter window's bar: three drop-down lists inside a frame on the left, and to their right
// the multi-line condition edit with Show beneath it; the bar's OnSize later stretches the edit
// and moves Show.
DialogTemplate TabXYBar() {
  constexpr unsigned list = cs::kDropDownList | cs::kVScroll;
  return {"",
          335,
          58,
          0,
          "MS Sans Serif",
          8,
          {{ControlKind::Frame, IDC_STATIC, "", 4, 3, 148, 52},
           {ControlKind::Static, IDC_STATIC, "Table", 8, 8, 36, 8},
           {ControlKind::ComboBox, IDC_XY_TABLE, "", 46, 6, 102, 120, list},
           {ControlKind::Static, IDC_STATIC, "Horizontal", 8, 23, 36, 8},
           {ControlKind::ComboBox, IDC_XY_HORIZONTAL, "", 46, 21, 102, 120, list},
           {ControlKind::Static, IDC_STATIC, "Vertical", 8, 38, 36, 8},
           {ControlKind::ComboBox, IDC_XY_VERTICAL, "", 46, 36, 102, 120, list},
           {ControlKind::Static, IDC_STATIC, "Condition", 158, 4, 60, 8},
           {ControlKind::Edit, IDC_XY_CONDITION, "", 158, 14, 173, 24,
            cs::kMultiLine | cs::kWantReturn | cs::kBorder | cs::kHScroll},
           {ControlKind::Button, IDC_XY_SHOW, "Show", 281, 40, 50, 14}}};
}

// Registers both templates under the dialog ids the code opens them by.
ResourceModule MakeModule() {
  ResourceModule m;
  m.name = "TALVO data views";
  m.dialogs[IDD_SPECIFY_INSPECTIONS] = SpecifyInspectionsDialog();
  m.dialogs[IDD_TABXY_BAR] = TabXYBar();
  return m;
}

// Built and registered as namespace-scope statics during static initialization, so the dialogs
// exist without any explicit call.
const ResourceModule g_module = MakeModule();
const ResourceRegistration g_registration(g_module);

}  // namespace

}  // namespace dataviews
