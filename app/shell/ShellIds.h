/*
 * Resource and command numbers, all constexpr unsigned in namespace talvo, that ShellResources.cpp
 * uses as the keys of its menus, accelerator tables, dialogs, strings and status-bar prompts. The
 * three menu numbers are aliases of picture numbers from ProgramImages.h, so one number names a
 * menu, its accelerator table and its document string together. Within each group the numbers are
 * distinct, and the commands rise from 32773 to 32880. A new command needs an unused number,
 * because the prompt table keys on the number and keeps only one text for it.
 */
#pragma once
// The program's resource and command numbers: its menus, toolbars,
// dialogs, strings and the commands of its menus.  The framework's
// standard commands (File, Edit, Window, Help) are in
// platform/ui/CommandIds.h; the pictures' numbers in
// app/resources/ProgramImages.h.

#include "app/resources/ProgramImages.h"

namespace talvo {

// Menus (with accelerators and document strings of the same number).
inline constexpr unsigned IDR_NODOC_MENU = IDR_MAINFRAME;      // 128: no database open
// Used as the key of the modelling menu, of the accelerator table without Delete, and of
// kDocumentStrings.
inline constexpr unsigned IDR_MODELLING_MENU = IDR_TALVOTYPE;  // 129: the modelling mode's windows
// The decision menu's number also keys the accelerator table that adds Del for
// ID_DELETE_FROM_LIST.
inline constexpr unsigned IDR_DECISION_MENU = IDR_DECISIONTYPE;  // 130: the decision mode's windows

// Dialogs.
inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDD_SPLASH = 180;
// The dialog that holds the two list boxes IDC_UNSELECTED and IDC_SELECTED and the IDC_ADD and
// IDC_REMOVE buttons below.
inline constexpr unsigned IDD_IDENT_TABLE_SELECTOR = 208;

// Controls.
inline constexpr unsigned IDC_UNSELECTED = 1010;
inline constexpr unsigned IDC_SELECTED = 1011;
inline constexpr unsigned IDC_ADD = 1012;
inline constexpr unsigned IDC_REMOVE = 1013;
// The splash dialog's one control, a picture that covers the whole dialog.
inline constexpr unsigned IDC_SPLASH_PICTURE = 1000;
// IDC_PRODUCT and IDC_VERSION are the About box's two text lines.
inline constexpr unsigned IDC_PRODUCT = 1001;
inline constexpr unsigned IDC_VERSION = 1002;
inline constexpr unsigned IDC_CREATE_AS_TYPE = 1089;  // the file-type label of the file dialog
inline constexpr unsigned IDC_PROGRESS = 999;         // the status bar's progress control

// Strings.
inline constexpr unsigned IDS_DECISION_COMMAND_LINE = 12;
// The messages of the decision-table check.
inline constexpr unsigned IDS_MISSING_DECMODELS = 26;
// The check messages use two ranges, 26 to 30 and 131 to 133, so they do not fall among the menu
// numbers 128 to 130.
inline constexpr unsigned IDS_MISSING_UNITTOMODEL = 27;
inline constexpr unsigned IDS_MISSING_DECEVENTSDESCRIPTION = 28;
inline constexpr unsigned IDS_MISSING_DECCOVARIATESONEVENT = 29;
inline constexpr unsigned IDS_MISSING_DECISIONS = 30;
inline constexpr unsigned IDS_MISSING_DECEVENTTOMODEL = 131;
inline constexpr unsigned IDS_MISSING_DECVARTOMODEL = 132;
inline constexpr unsigned IDS_MISSING_DECINTEGRATEDMODELS = 133;

// Commands.
inline constexpr unsigned ID_VIEW_INSPECTIONS = 32773;
inline constexpr unsigned ID_VIEW_EVENTS = 32776;
// The commands are listed in rising order; keep that order when one is added, so a clash of
// numbers is easy to see.
inline constexpr unsigned ID_TALVO_COMMAND = 32790;
inline constexpr unsigned ID_CROSS_GRAPH = 32791;
inline constexpr unsigned ID_COMPACT_DATABASE = 32798;
inline constexpr unsigned ID_MODELING = 32799;
inline constexpr unsigned ID_DATA_SETUP = 32801;
inline constexpr unsigned ID_MOVE_WINDOW_LEFT = 32802;
inline constexpr unsigned ID_MOVE_WINDOW_RIGHT = 32804;
inline constexpr unsigned ID_SQL_COMMAND = 32805;
inline constexpr unsigned ID_SELECT_CURRENT_MODEL = 32806;
inline constexpr unsigned ID_SET_DEFAULT_SUBMODEL = 32809;
inline constexpr unsigned ID_VIEW_GRAPH_REPORT = 32810;
inline constexpr unsigned ID_EXTEND_INPUT_VARIABLES = 32812;
inline constexpr unsigned ID_EXTEND_OUTPUT_VARIABLES = 32813;
inline constexpr unsigned ID_ENTER_INSPECTIONS_DATA = 32815;
inline constexpr unsigned ID_ENTER_EVENTS_DATA = 32816;
inline constexpr unsigned ID_CONNECT_MODEL_DB_SCRIPT = 32817;
inline constexpr unsigned ID_STORE_DECISION_MODEL = 32818;
// The four page commands appear in both document menus' View popups and in every accelerator
// table.
inline constexpr unsigned ID_DECISION_FIRST_PAGE = 32821;
inline constexpr unsigned ID_DECISION_LAST_PAGE = 32822;
inline constexpr unsigned ID_DECISION_NEXT_PAGE = 32823;
inline constexpr unsigned ID_DECISION_PREV_PAGE = 32824;
inline constexpr unsigned ID_VIEW_LARGE_ICONS = 32827;
inline constexpr unsigned ID_VIEW_SMALL_ICONS = 32831;
inline constexpr unsigned ID_ADD_TO_REPORT_LIST = 32834;
inline constexpr unsigned ID_CREATE_REPORTS = 32837;
// Used three times: in the decision Edit popup, in the Reports popup and by the Del key of the
// decision accelerators.
inline constexpr unsigned ID_DELETE_FROM_LIST = 32838;
inline constexpr unsigned ID_CREATE_NEW_REPORT_LIST = 32841;
inline constexpr unsigned ID_PROCESS_NEW_UNITS = 32844;
inline constexpr unsigned ID_INPUT_DATABASE_FOR_MODEL = 32846;
inline constexpr unsigned ID_EDIT_UNIT_LIST = 32847;
inline constexpr unsigned ID_VIEW_MODEL_REPORT = 32848;
inline constexpr unsigned ID_VIEW_HISTORIES = 32852;
inline constexpr unsigned ID_CHECK_TABLE_DESIGN = 32854;
inline constexpr unsigned ID_CHECK_DATA = 32855;
inline constexpr unsigned ID_STATISTICS_ONE_VARIABLE = 32861;
inline constexpr unsigned ID_STATISTICS_TWO_VARIABLES = 32862;
inline constexpr unsigned ID_CREATE_TABLES_COMPLETE = 32867;
inline constexpr unsigned ID_CREATE_TABLES_INCOMPLETE = 32868;
inline constexpr unsigned ID_CREATE_TABLES_INTERPOLATED = 32872;
inline constexpr unsigned ID_VIEW_LAST_HISTORY = 32873;
inline constexpr unsigned ID_INITIAL_EVENT_DATA = 32874;
inline constexpr unsigned ID_INITIAL_INSPECTION_DATA = 32875;  // no handler: stays disabled
inline constexpr unsigned ID_CREATE_TABLES_COMBINED = 32876;
inline constexpr unsigned ID_CREATE_IDENT_LIST = 32877;
inline constexpr unsigned ID_INTEGRATE_MODELS = 32880;

}  // namespace talvo
