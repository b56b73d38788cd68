// The Integrating Models dialog (209), registered as a module of its own.
#include "app/decision/CDlgIntegratingModels.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"

namespace {

using namespace ui;
using D = CDlgIntegratingModels;

// Builds the dialog's template: its caption, frame numbers and font, then every control with its
// kind, id, text, four layout numbers and optional style flags. Several controls start disabled
// (Apply, the three report options, Grouped and Selected Histories), so the dialog class has to
// enable them itself.
DialogTemplate IntegratingModels() {
  // This is the style shared by the three list views: report view, selection kept visible, and a
  // border. Each list view adds single selection, plus either label editing or no column header.
  constexpr unsigned report = cs::kReport | cs::kShowSelAlways | cs::kBorder;
  // Procedure and Base Name are drop-down lists, with Base Name sorted. Integrated Model is a
  // sorted simple combo, whose list stays open under the edit field. The labels use IDC_STATIC or
  // fixed ids that no code here refers to.
  return {"Integrating Models",
          320,
          407,
          0,
          "MS Shell Dlg",
          8,
          {{ControlKind::GroupBox, D::IDC_PROCEDURE_GROUP, "Procedure", 7, 7, 178, 43},
           {ControlKind::Static, D::IDC_PROCEDURE_TEXT, "To Start Choose One &Procedure", 12, 18, 120, 12},
           {ControlKind::ComboBox, D::IDC_PROCEDURE, "", 12, 28, 110, 120, cs::kDropDownList | cs::kVScroll},
           {ControlKind::Button, D::IDC_APPLY, "&Apply", 128, 24, 50, 14, cs::kDisabled},
           {ControlKind::GroupBox, IDC_STATIC, "Decision Report Options", 192, 7, 121, 43},
           // The options taller than their places in the template, so that
           // box and text show whole, and lower, below the group's frame
           // (drawn under its title); their rows overlap by their margins.
           {ControlKind::CheckBox, D::IDC_RISK, "Report &Failure Risk", 198, 19, 111, 12, cs::kDisabled},
           {ControlKind::CheckBox, D::IDC_RELIABILITY, "Report C&onditional Reliability", 198, 29, 111, 12,
            cs::kDisabled},
           {ControlKind::CheckBox, D::IDC_DENSITY, "Report Conditional &Density", 198, 39, 111, 12, cs::kDisabled},
           {ControlKind::Static, 1154, "&Integrated Model", 7, 52, 114, 11},
           {ControlKind::ComboBox, D::IDC_NAME, "", 7, 64, 120, 84, cs::kSimple | cs::kSort | cs::kVScroll},
           {ControlKind::Static, 1156, "Incorporated Model/&Submodel", 141, 52, 152, 11},
           {ControlKind::ListView, D::IDC_INCORPORATED, "", 136, 64, 177, 80,
            report | cs::kSingleSel | cs::kEditLabels},
           {ControlKind::Static, 1160, "&Base Name", 7, 151, 114, 11},
           {ControlKind::ComboBox, D::IDC_BASE, "", 7, 163, 120, 100, cs::kDropDownList | cs::kSort | cs::kVScroll},
           {ControlKind::DefButton, IDOK, "OK", 154, 157, 50, 14},
           {ControlKind::Button, IDCANCEL, "Cancel", 253, 157, 50, 14},
           {ControlKind::Static, 1161, "&Model Name", 7, 181, 114, 11},
           {ControlKind::ListBox, D::IDC_MODELS, "", 7, 193, 120, 84, cs::kVScroll | cs::kBorder},
           {ControlKind::Static, 1163, "S&ubmodel Name", 141, 181, 152, 11},
           {ControlKind::ListView, D::IDC_SUBMODELS, "", 136, 193, 177, 84,
            report | cs::kSingleSel | cs::kNoColumnHeader},
           {ControlKind::GroupBox, D::IDC_IDENT_GROUP, "Se&lect Ident", 7, 289, 306, 111},
           {ControlKind::CheckBox, D::IDC_GROUPED, "&Grouped by Ident and Model Name,\notherwise Ident and Integrated "
                                                   "History Number.",
            19, 299, 175, 20, cs::kDisabled},
           {ControlKind::Button, D::IDC_HISTORIES, "Selected &Histories", 205, 301, 78, 14, cs::kDisabled},
           {ControlKind::ListView, D::IDC_IDENTS, "", 16, 323, 294, 65,
            report | cs::kSingleSel | cs::kNoColumnHeader}}};
}

// The module carries only this dialog, keyed by CDlgIntegratingModels::IDD under its own module
// name.
ResourceModule MakeModule() {
  ResourceModule m;
  m.name = "TALVO integrating models";
  m.dialogs[CDlgIntegratingModels::IDD] = IntegratingModels();
  return m;
}

// The registration is given g_module, so the module must be built first. Namespace-scope objects
// in one file are initialized in declaration order, which keeps this line above the next.
const ResourceModule g_module = MakeModule();
const ResourceRegistration g_registration(g_module);

}  // namespace
