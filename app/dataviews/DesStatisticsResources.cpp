// The dialogs and check messages of the descriptive statistics,
// registered as a module of their own.
#include "app/dataviews/CDesStatistics1.h"
#include "app/dataviews/CDesStatistics1Con1.h"
#include "app/dataviews/CDesStatistics2.h"
#include "app/dataviews/CDesStatistics2Con2.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"

namespace {

using namespace ui;
using S = CDesStatistics1;
using C = CDesStatistics1Con1;

// The template's fields are the title, the size, a zero, the font face and its size, then the
// controls. Each control gives its kind, id, text, x, y, width, height and optional style flags.
// Every label shares IDC_STATIC because no code addresses it. Variables move between the
// Unselected and Selected lists through the four arrow buttons, and Next starts disabled.
DialogTemplate OneVariableSelection() {
  // Both variable lists share this style, so several variables can be moved in one step.
  constexpr unsigned list = cs::kMultipleSel | cs::kVScroll | cs::kBorder;
  return {"Descriptive Statistics: One Variable Selection",
          260,
          218,
          0,
          "MS Sans Serif",
          8,
          {{ControlKind::Static, IDC_STATIC, "Table:", 7, 9, 30, 8},
           {ControlKind::ComboBox, S::IDC_TABLE, "", 42, 7, 211, 120, cs::kDropDownList | cs::kVScroll},
           {ControlKind::Static, IDC_STATIC, "Condition:", 7, 25, 60, 8},
           {ControlKind::Edit, S::IDC_CONDITION, "", 7, 35, 246, 30,
            cs::kMultiLine | cs::kWantReturn | cs::kVScroll | cs::kBorder},
           {ControlKind::GroupBox, IDC_STATIC, "Variables", 7, 70, 246, 120},
           {ControlKind::Static, IDC_STATIC, "Unselected", 14, 82, 95, 8},
           {ControlKind::ListBox, S::IDC_UNSELECTED, "", 14, 92, 95, 90, list},
           {ControlKind::Button, S::IDC_SELECT, "-->", 116, 94, 28, 14},
           {ControlKind::Button, S::IDC_UNSELECT, "<--", 116, 112, 28, 14},
           {ControlKind::Static, IDC_STATIC, "Select All", 111, 132, 40, 8, cs::kCenter},
           {ControlKind::Button, S::IDC_SELECT_ALL, "-->", 116, 141, 28, 14},
           {ControlKind::Static, IDC_STATIC, "Unselect All", 111, 158, 40, 8, cs::kCenter},
           {ControlKind::Button, S::IDC_UNSELECT_ALL, "<--", 116, 167, 28, 14},
           {ControlKind::Static, IDC_STATIC, "Selected", 151, 82, 95, 8},
           {ControlKind::ListBox, S::IDC_SELECTED, "", 151, 92, 95, 90, list},
           {ControlKind::DefButton, IDOK, "&Next", 146, 197, 50, 14, cs::kDisabled},
           {ControlKind::Button, IDCANCEL, "&Close", 203, 197, 50, 14}}};
}

// The layout runs top to bottom. First comes the table and variable row, then the Total, Excluded
// and Missing counts with Include All, and then the record list. Below sit three groups side by
// side: percentiles, trimming and histogram. Under them are the range and not-numbers labels, the
// normal-curve check box and the report buttons. Close is the default button here, whereas the
// selection dialogs make Next the default.
DialogTemplate OneVariableConditions() {
  // The counts and the edit fields of the groups carry the same bordered, read-only style under
  // two names.
  constexpr unsigned number = cs::kBorder | cs::kReadOnly;
  constexpr unsigned edit = cs::kBorder | cs::kReadOnly;
  // Used by the percentile list, and with kReadOnly added by the upper limits box.
  constexpr unsigned lines = cs::kMultiLine | cs::kWantReturn | cs::kVScroll | cs::kBorder;
  // The groups sit side by side: percentiles from 7 to 67, trimming from 72 to 202, and histogram
  // from 207 to 321. This leaves 7 units of margin on the 328-wide dialog.
  return {"Descriptive Statistics: One Variable Conditions",
          328,
          290,
          0,
          "MS Sans Serif",
          8,
          {{ControlKind::Static, IDC_STATIC, "Table:", 7, 9, 24, 8},
           {ControlKind::Static, C::IDC_TABLE_NAME, "Table Name", 33, 9, 140, 8},
           {ControlKind::Static, 1119, "Variables:", 176, 9, 36, 8},
           {ControlKind::ComboBox, C::IDC_VARIABLES, "", 214, 7, 107, 120, cs::kDropDownList | cs::kVScroll},
           {ControlKind::Static, IDC_STATIC, "Total:", 7, 26, 22, 8},
           {ControlKind::Edit, C::IDC_TOTAL, "", 30, 24, 36, 12, number},
           {ControlKind::Static, IDC_STATIC, "Excluded:", 72, 26, 34, 8},
           {ControlKind::Edit, C::IDC_EXCLUDED, "", 107, 24, 36, 12, number},
           {ControlKind::Static, IDC_STATIC, "Missing:", 150, 26, 30, 8},
           {ControlKind::Edit, C::IDC_MISSING, "", 182, 24, 36, 12, number},
           {ControlKind::Button, C::IDC_INCLUDE_ALL, "&Include All", 265, 23, 56, 14},
           {ControlKind::ListView, C::IDC_RECORDS, "", 7, 42, 314, 80,
            cs::kReport | cs::kShowSelAlways | cs::kBorder},
           {ControlKind::GroupBox, IDC_STATIC, "Percentiles (%)", 7, 128, 60, 122},
           {ControlKind::Edit, C::IDC_PERCENTILES, "", 13, 140, 48, 84, lines},
           {ControlKind::Button, C::IDC_PERCENTILES_DEFAULT, "&Default", 13, 230, 48, 14},
           {ControlKind::GroupBox, IDC_STATIC, "Trimming", 72, 128, 130, 122},
           {ControlKind::Radio, C::IDC_TRIM_DEFAULT, "De&fault", 78, 139, 50, 10, cs::kGroup},
           {ControlKind::Radio, C::IDC_TRIM_EDIT, "Edi&t", 132, 139, 50, 10},
           {ControlKind::Radio, C::IDC_BY_PERCENTAGE, "By Percentage", 78, 153, 100, 10, cs::kGroup | cs::kDisabled},
           {ControlKind::Static, IDC_STATIC, "Lower", 80, 167, 22, 8},
           {ControlKind::Edit, C::IDC_LOWER_PERCENT, "", 102, 165, 32, 12, edit},
           {ControlKind::Static, IDC_STATIC, "Upper", 138, 167, 22, 8},
           {ControlKind::Edit, C::IDC_UPPER_PERCENT, "", 160, 165, 32, 12, edit},
           {ControlKind::Static, IDC_STATIC, "%", 194, 167, 6, 8},
           {ControlKind::Radio, C::IDC_BY_VALUE, "By Value", 78, 183, 100, 10, cs::kDisabled},
           {ControlKind::Static, IDC_STATIC, "Lower", 80, 197, 22, 8},
           {ControlKind::Edit, C::IDC_LOWER_VALUE, "", 102, 195, 32, 12, edit},
           {ControlKind::Static, IDC_STATIC, "Upper", 138, 197, 22, 8},
           {ControlKind::Edit, C::IDC_UPPER_VALUE, "", 160, 195, 32, 12, edit},
           {ControlKind::Button, C::IDC_APPLY_TRIMMING, "A&pply", 150, 230, 45, 14, cs::kDisabled},
           {ControlKind::GroupBox, IDC_STATIC, "Histogram", 207, 128, 114, 122},
           {ControlKind::Radio, C::IDC_HIST_DEFAULT, "Defau&lt", 213, 138, 100, 10, cs::kGroup},
           {ControlKind::Radio, C::IDC_HIST_EQUAL, "Edit &Equal Interval", 213, 149, 100, 10},
           {ControlKind::Radio, C::IDC_HIST_NONEQUAL, "Edit &Non-equal Interval", 213, 160, 104, 10},
           {ControlKind::Static, IDC_STATIC, "Start Limit:", 213, 175, 52, 8},
           {ControlKind::Edit, C::IDC_START, "", 268, 173, 48, 12, edit},
           {ControlKind::Static, IDC_STATIC, "Interval Length:", 213, 189, 54, 8},
           {ControlKind::Edit, C::IDC_LENGTH, "", 268, 187, 48, 12, edit},
           {ControlKind::Static, IDC_STATIC, "Number of Intervals:", 213, 203, 70, 8},
           {ControlKind::Edit, C::IDC_CLASSES, "", 286, 201, 30, 12, number},
           {ControlKind::Static, IDC_STATIC, "Upper Limits:", 213, 217, 50, 8},
           {ControlKind::Edit, C::IDC_LIMITS, "", 268, 215, 48, 31, lines | cs::kReadOnly},
           {ControlKind::Button, C::IDC_APPLY_HISTOGRAM, "Appl&y", 213, 231, 45, 14, cs::kDisabled},
           {ControlKind::Static, C::IDC_RANGE, "min <= Variable <= max", 7, 256, 140, 8},
           {ControlKind::Static, C::IDC_NOT_NUMBERS, "", 150, 256, 171, 8},
           {ControlKind::CheckBox, C::IDC_NORMAL_CURVE, " Include Normal C&urve", 7, 271, 120, 10},
           {ControlKind::Button, C::IDC_REPORT, "&Report", 150, 270, 50, 14},
           {ControlKind::Button, C::IDC_REPORT_ALL, "Report &All", 206, 270, 55, 14},
           {ControlKind::DefButton, IDCANCEL, "&Close", 267, 270, 54, 14}}};
}

// This is the same frame as the one-variable selection, 10 units narrower. Here the chosen items
// go to a single-selection list view of pairs rather than a second list box. Unselect All is a
// single labelled button, and Next again starts disabled.
DialogTemplate TwoVariablesSelection() {
  using T = CDesStatistics2;
  return {"Descriptive Statistics: Two Variables Selection",
          250,
          201,
          0,
          "MS Sans Serif",
          8,
          {{ControlKind::Static, IDC_STATIC, "Table:", 7, 9, 30, 8},
           {ControlKind::ComboBox, T::IDC_TABLE, "", 42, 7, 201, 120, cs::kDropDownList | cs::kVScroll},
           {ControlKind::Static, IDC_STATIC, "Condition:", 7, 25, 60, 8},
           {ControlKind::Edit, T::IDC_CONDITION, "", 7, 35, 236, 30,
            cs::kMultiLine | cs::kWantReturn | cs::kVScroll | cs::kBorder},
           {ControlKind::GroupBox, IDC_STATIC, "Variables", 7, 70, 236, 104},
           {ControlKind::Static, IDC_STATIC, "Unselected", 14, 82, 56, 8},
           {ControlKind::ListBox, T::IDC_FIELDS, "", 14, 92, 56, 76, cs::kMultipleSel | cs::kVScroll | cs::kBorder},
           {ControlKind::Button, T::IDC_ADD, "-->", 80, 100, 32, 14},
           {ControlKind::Button, T::IDC_REMOVE, "<--", 80, 120, 32, 14},
           {ControlKind::Button, T::IDC_UNSELECT_ALL, "Unselect All", 74, 148, 44, 14},
           {ControlKind::Static, IDC_STATIC, "Selected", 122, 82, 114, 8},
           {ControlKind::ListView, T::IDC_PAIRS, "", 122, 92, 114, 76,
            cs::kReport | cs::kSingleSel | cs::kShowSelAlways | cs::kBorder},
           {ControlKind::DefButton, IDOK, "&Next", 136, 181, 50, 14, cs::kDisabled},
           {ControlKind::Button, IDCANCEL, "&Close", 193, 181, 50, 14}}};
}

// The controls of one trimming group of the two-variable conditions, at x.
void AddTrimmingGroup(std::vector<ControlTemplate>& controls, int x, unsigned box, unsigned trimDefault,
                      unsigned trimEdit, unsigned byPercentage, unsigned byValue, unsigned lowerPercent,
                      unsigned upperPercent, unsigned lowerValue, unsigned upperValue, unsigned apply,
                      const char* title) {
  // Every x coordinate is relative to `x`, so both trimming groups get an identical layout. Only
  // the ids and the title differ between them.
  constexpr unsigned edit = cs::kBorder | cs::kReadOnly;
  // Within each group, the Default and Edit pair opens one radio set. By Percentage opens a second
  // set with By Value, and both of those start disabled, like Apply.
  const std::vector<ControlTemplate> group = {
      {ControlKind::GroupBox, box, title, x, 136, 116, 114},
      {ControlKind::Radio, trimDefault, "De&fault", x + 6, 148, 50, 10, cs::kGroup},
      {ControlKind::Radio, trimEdit, "Edi&t", x + 60, 148, 45, 10},
      {ControlKind::Radio, byPercentage, "By Percentage", x + 6, 162, 100, 10, cs::kGroup | cs::kDisabled},
      {ControlKind::Static, IDC_STATIC, "Lower", x + 8, 177, 20, 8},
      {ControlKind::Edit, lowerPercent, "", x + 28, 175, 28, 12, edit},
      {ControlKind::Static, IDC_STATIC, "Upper", x + 59, 177, 20, 8},
      {ControlKind::Edit, upperPercent, "", x + 79, 175, 24, 12, edit},
      {ControlKind::Static, IDC_STATIC, "%", x + 105, 177, 6, 8},
      {ControlKind::Radio, byValue, "By Value", x + 6, 193, 100, 10, cs::kDisabled},
      {ControlKind::Static, IDC_STATIC, "Lower", x + 8, 208, 20, 8},
      {ControlKind::Edit, lowerValue, "", x + 28, 206, 28, 12, edit},
      {ControlKind::Static, IDC_STATIC, "Upper", x + 59, 208, 20, 8},
      {ControlKind::Edit, upperValue, "", x + 79, 206, 30, 12, edit},
      {ControlKind::Button, apply, "A&pply", x + 65, 229, 44, 14, cs::kDisabled},
  };
  // The group is appended after whatever the caller has already added, so the order of the
  // controls follows the order of the calls.
  controls.insert(controls.end(), group.begin(), group.end());
}

// The template is built in three steps: the fixed top part, then the two trimming groups, then the
// bottom row.
DialogTemplate TwoVariablesConditions() {
  using K = CDesStatistics2Con2;
  constexpr unsigned number = cs::kBorder | cs::kReadOnly;
  DialogTemplate d{"Descriptive Statistics: Two Variables Conditions",
                   250,
                   288,
                   0,
                   "MS Sans Serif",
                   8,
                   {{ControlKind::Static, IDC_STATIC, "Table:", 7, 9, 22, 8},
                    {ControlKind::Static, K::IDC_TABLE_NAME, "Table Name", 30, 9, 90, 8},
                    {ControlKind::Static, 1119, "Variables:", 124, 9, 34, 8},
                    {ControlKind::ComboBox, K::IDC_PAIRS, "", 160, 7, 83, 120, cs::kDropDownList | cs::kVScroll},
                    {ControlKind::Static, IDC_STATIC, "Total:", 7, 26, 21, 8},
                    {ControlKind::Edit, K::IDC_TOTAL, "", 29, 24, 30, 12, number},
                    {ControlKind::Static, IDC_STATIC, "Excluded:", 64, 26, 33, 8},
                    {ControlKind::Edit, K::IDC_EXCLUDED, "", 97, 24, 30, 12, number},
                    {ControlKind::Static, IDC_STATIC, "Missing:", 132, 26, 28, 8},
                    {ControlKind::Edit, K::IDC_MISSING, "", 160, 24, 30, 12, number},
                    {ControlKind::Button, K::IDC_INCLUDE_ALL, "&Include All", 195, 23, 48, 14},
                    {ControlKind::ListView, K::IDC_RECORDS, "", 7, 42, 236, 88,
                     cs::kReport | cs::kShowSelAlways | cs::kBorder}}};
  // The first group spans 7 to 123 and the second, at 127, spans 127 to 243. Together they fill
  // the width of the record list above them, 7 + 236 = 243.
  AddTrimmingGroup(d.controls, 7, K::IDC_GROUP_1, K::IDC_TRIM_DEFAULT_1, K::IDC_TRIM_EDIT_1, K::IDC_BY_PERCENTAGE_1,
                   K::IDC_BY_VALUE_1, K::IDC_LOWER_PERCENT_1, K::IDC_UPPER_PERCENT_1, K::IDC_LOWER_VALUE_1,
                   K::IDC_UPPER_VALUE_1, K::IDC_APPLY_1, "Trimming 1");
  AddTrimmingGroup(d.controls, 127, K::IDC_GROUP_2, K::IDC_TRIM_DEFAULT_2, K::IDC_TRIM_EDIT_2, K::IDC_BY_PERCENTAGE_2,
                   K::IDC_BY_VALUE_2, K::IDC_LOWER_PERCENT_2, K::IDC_UPPER_PERCENT_2, K::IDC_LOWER_VALUE_2,
                   K::IDC_UPPER_VALUE_2, K::IDC_APPLY_2, "Trimming 2");
  // The groups end at 136 + 114 = 250, so this row starts just below them at 254.
  const std::vector<ControlTemplate> bottom = {
      {ControlKind::Static, K::IDC_NOT_NUMBERS, "", 7, 254, 236, 8},
      {ControlKind::CheckBox, K::IDC_SHOW_EXCLUDED, "&Show excluded data", 7, 268, 96, 10},
      {ControlKind::Button, K::IDC_REPORT, "&Report", 108, 266, 42, 14},
      {ControlKind::Button, K::IDC_REPORT_ALL, "Report &All", 154, 266, 46, 14},
      {ControlKind::DefButton, IDCANCEL, "&Close", 204, 266, 39, 14},
  };
  d.controls.insert(d.controls.end(), bottom.begin(), bottom.end());
  return d;
}

// Each dialog is keyed by its class's IDD, and each check message by its number.
ResourceModule MakeModule() {
  ResourceModule m;
  m.name = "TALVO descriptive statistics";
  m.dialogs[CDesStatistics1::IDD] = OneVariableSelection();
  m.dialogs[CDesStatistics1Con1::IDD] = OneVariableConditions();
  m.dialogs[CDesStatistics2::IDD] = TwoVariablesSelection();
  m.dialogs[CDesStatistics2Con2::IDD] = TwoVariablesConditions();
  m.strings = {
      {8, "The total of low and upper percentage must be less than 100."},
      {9, "The percentage must be less than 100."},
      {10, "Lower value must be greater than or equal to Min."},
      {11, "Lower value must be less than Upper value."},
      {13, "Upper value must be less than or equal to Max."},
      {14, "Lower percentage must be specified."},
      {15, "Lower value must be specified."},
      {16, "Upper percentage must be specified."},
      {17, "Upper value must be specified."},
      {18, "Start Limit must be less than or equal to Min."},
      {19, "The limits must be in increasing order."},
      {20, "At least one limit must be specified."},
      {21, "The length must be greater than 0.0"},
      {22, "No record is included."},
      {23, "The last limit must be larger than or equal to Max."},
      {24, "The first limit must be larger than Start Limit."},
      {25, "Interval lengthl is too short. The interval must be larger than (Max-Min)/100."},
  };
  return m;
}

// Within one file, namespace-scope objects are initialized in order of definition. The module is
// therefore complete before the registration receives it at load time.
const ResourceModule g_module = MakeModule();
const ResourceRegistration g_registration(g_module);

}  // namespace
