// The templates of the derived-covariate dialogs: 213 "Composite
// Covariate" and 214 "Lag Specification".
#include "app/resources/ProgramImages.h"
#include "app/shell/CDlgCompositeZ.h"
#include "app/shell/CDlgLags.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"

namespace {

using namespace ui;

// The four numbers after each control's text place and size that control. The icon buttons also
// name their image after an empty style slot.
DialogTemplate CompositeDialog() {
  using D = CDlgCompositeZ;
  // Both covariate lists share this style: report view, selection shown at all times, with a
  // border.
  constexpr unsigned list = cs::kReport | cs::kShowSelAlways | cs::kBorder;
  // The window shows the part above the partition detail until partition
  // mode is on; OK and Cancel stay in that part.
  return {"Composite Covariate",
          330,
          236,
          0,
          "MS Shell Dlg",
          8,
          {{ControlKind::Static, IDC_STATIC, "&Submodel Name", 7, 9, 56, 8},
           {ControlKind::ComboBox, D::IDC_SUBMODEL, "", 64, 7, 110, 80, cs::kVScroll},
           {ControlKind::Button, D::IDC_PARTITION, "Specify &Partition", 182, 7, 72, 14},
           {ControlKind::Button, D::IDC_OK, "OK", 266, 7, 56, 14},
           {ControlKind::Button, IDCANCEL, "Cancel", 266, 25, 56, 14},
           {ControlKind::GroupBox, D::IDC_NEW_COVARIATE, "&New Composite Covariate:", 7, 44, 316, 42},
           {ControlKind::Edit, D::IDC_NAME, "", 14, 58, 60, 13, cs::kBorder},
           {ControlKind::Static, D::IDC_DEFINITION, "=", 86, 58, 230, 24},
           {ControlKind::GroupBox, D::IDC_PARTITION_DETAIL, "Partition &Detail", 7, 92, 316, 138},
           {ControlKind::ComboBox, D::IDC_GROUP, "", 14, 106, 90, 80, cs::kVScroll},
           {ControlKind::Static, D::IDC_GROUP_FORMULA, "=", 110, 108, 206, 20},
           {ControlKind::Static, IDC_STATIC, "&Unselected Covariate:", 14, 132, 130, 8},
           {ControlKind::ListView, D::IDC_UNSELECTED, "", 14, 142, 130, 80, list},
           {ControlKind::Button, D::IDC_INTO_GROUP, "", 150, 160, 24, 16, cs::kIconButton, {}, talvo::IDI_INTO_GROUP},
           {ControlKind::Button, D::IDC_OUT_OF_GROUP, "", 150, 184, 24, 16, cs::kIconButton, {}, talvo::IDI_ARROW_UP},
           {ControlKind::Static, IDC_STATIC, "Selected &Covariate:", 180, 132, 136, 8},
           {ControlKind::ListView, D::IDC_SELECTED, "", 180, 142, 136, 80, list}}};
}

// Only the first radio button carries kGroup, which opens the group of the three mode buttons.
DialogTemplate LagDialog() {
  using D = CDlgLags;
  // The radio texts take their whole width in the dialog font.
  return {"Lag Specification",
          260,
          214,
          0,
          "MS Shell Dlg",
          8,
          {{ControlKind::Static, IDC_STATIC, "&Submodel Name", 7, 9, 56, 8},
           {ControlKind::ComboBox, D::IDC_SUBMODEL, "", 64, 7, 189, 80, cs::kVScroll},
           {ControlKind::GroupBox, IDC_STATIC, "Covariates On Event", 7, 26, 246, 28},
           {ControlKind::Radio, D::IDC_IGNORE_DEFAULTS, "&Ignore Default Values", 12, 38, 94, 10, cs::kGroup},
           {ControlKind::Radio, D::IDC_USE_DEFAULTS, "&Use Default Values", 108, 38, 86, 10},
           {ControlKind::Radio, D::IDC_USE_BOTH, "Use &Both", 196, 38, 52, 10},
           {ControlKind::Static, IDC_STATIC, "Existing &Covariates List", 7, 60, 150, 8},
           {ControlKind::ListView, D::IDC_LIST, "", 7, 70, 246, 116, cs::kReport | cs::kSingleSel | cs::kShowSelAlways | cs::kBorder},
           {ControlKind::Edit, D::IDC_LAG_EDIT, "", 0, 0, 16, 12, cs::kHidden | cs::kReadOnly | cs::kNumber | cs::kBorder},
           {ControlKind::Spin, D::IDC_LAG_SPIN, "", 16, 0, 10, 12, cs::kHidden | cs::kArrowKeys},
           {ControlKind::DefButton, IDOK, "OK", 72, 193, 50, 14},
           {ControlKind::Button, IDCANCEL, "Cancel", 138, 193, 50, 14}}};
}

ResourceModule MakeModule() {
  ResourceModule m;
  m.name = "TALVO derived covariates";
  // Each template is stored under the IDD value of its dialog class.
  m.dialogs[CDlgCompositeZ::IDD] = CompositeDialog();
  m.dialogs[CDlgLags::IDD] = LagDialog();
  return m;
}

// Within one file, globals are initialized in declaration order, so the module is built before the
// registration that takes it.
const ResourceModule g_module = MakeModule();
const ResourceRegistration g_registration(g_module);

}  // namespace
