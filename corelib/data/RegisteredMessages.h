#pragma once
// The registered messages of the modelling library.  Each is registered on
// the process-wide message bus when the library is loaded; the numbers
// differ from run to run, the names are the interface.

inline constexpr const char* kUpdateTablesMessageName = "TALVO Update DataView:Tables";
inline constexpr const char* kUpdateQueriesMessageName = "TALVO Update DataView:Queries";
inline constexpr const char* kUpdateProgramsMessageName = "TALVO Update DataView:Programs";
inline constexpr const char* kDialogActiveMessageName = "TALVO DIALOG ACTIVE";
inline constexpr const char* kWinMgrMessageName = "WM_WINMGR";

// Posted after tables changed: the database trees rebuild their Tables branch.
unsigned UpdateTablesMessage();
// Posted after stored queries changed.
unsigned UpdateQueriesMessage();
// Posted after stored programs changed.
unsigned UpdateProgramsMessage();
// Posted by the scheme views to give the focus back to the model's modeless dialog.
unsigned DialogActiveMessage();
// The size query of the dialog layout manager.
unsigned WinMgrMessage();
