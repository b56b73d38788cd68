#pragma once
// The numbers of the decision frame: its own command, the item kinds of
// the two decision trees, the view types of the decision list and the
// resources of its dialogs and form.

namespace talvo {

// "Process All Units" of the decision frame (the number its menu item had
// from the start; it never reaches a dialog).
inline constexpr unsigned ID_PROCESS_ALL_UNITS = 1;

// Item kinds of the model tree and the report-list tree (the item data);
// 0 when nothing is selected.
enum DecisionItemKind : int {
  kNoItem = 0,
  kDatabaseItem = 1,
  kModelItem = 2,
  kUnitItem = 3,
  kReportListItem = 4,
  kReportListsItem = 5,
  kIntegratedItem = 6,
};

// Images of bitmap 172 (and 173) by index.
enum DecisionImage : int {
  kImageModel = 0,
  kImageUnit = 1,
  kImageModelSelected = 2,
  kImageUnitSelected = 3,
  kImageDatabase = 4,
  kImageBlank = 5,
  kImageReportList = 6,
  kImageUnitInList = 7,
  kImageReportListSelected = 8,
  kImageUnitInListSelected = 9,
  kImageReportLists = 10,
  kImageIntegrated = 11,
  kImageIntegratedSelected = 12,
};

// Dialogs.
inline constexpr unsigned IDD_ADD_TO_REPORT_LIST = 174;
inline constexpr unsigned IDD_NEW_REPORT_LIST = 175;
inline constexpr unsigned IDD_MODEL_UNITS = 176;
inline constexpr unsigned IDD_REPORT_OPTIONS = 215;

}  // namespace talvo
