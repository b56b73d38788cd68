/*
 * Builds the program's resource module once, while static objects are initialised, and registers
 * it. Small helpers make menu items and shared pieces: the File list, the Help and Window popups,
 * the bar toggles and the page commands. The modelling and decision menus put these pieces
 * together in their own popups. MakeModule stores everything under its number: fixed strings first
 * and then the prompts laid over them, three menus, three accelerator tables and three dialog
 * templates. g_module is built before g_registration, which passes it with true and so puts the
 * program's tables ahead of the libraries' tables.
 */
#include "app/shell/ShellResources.h"

#include "app/decision/DecisionIds.h"
#include "app/shell/ShellIds.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Resources.h"

namespace talvo {

namespace {

using ui::MenuItem;
using namespace ui;

// Short forms that keep the nested menu literals below readable.
MenuItem Cmd(const char* text, unsigned id) { return MenuItem::Command(text, id); }
MenuItem Sep() { return MenuItem::Separator(); }

// Without a document: New, Open, Print Setup, separator, Recent File, separator, Exit (7 items).
// With a document, Close, Compact Database, Print and Print Preview, with their separators, come
// after Open (13 items).
std::vector<MenuItem> FileMenu(bool document) {
  std::vector<MenuItem> items{Cmd("&New\tCtrl+N", ID_FILE_NEW), Cmd("&Open...\tCtrl+O", ID_FILE_OPEN)};
  if (document) {
    items.push_back(Cmd("&Close", ID_FILE_CLOSE));
    items.push_back(Sep());
    items.push_back(Cmd("Co&mpact Database", ID_COMPACT_DATABASE));
    items.push_back(Sep());
    items.push_back(Cmd("&Print...\tCtrl+P", ID_FILE_PRINT));
    items.push_back(Cmd("Print Pre&view", ID_FILE_PRINT_PREVIEW));
  }
  items.push_back(Cmd("P&rint Setup...", ID_FILE_PRINT_SETUP));
  items.push_back(Sep());
  items.push_back(Cmd("Recent File", ID_FILE_MRU_FILE1));
  items.push_back(Sep());
  items.push_back(Cmd("E&xit", ID_APP_EXIT));
  return items;
}

// The same Help popup ends all three menus.
MenuItem HelpMenu() {
  return MenuItem::Popup("&Help", {Cmd("&Guide and Manual", ID_HELP_FINDER), Sep(), Cmd("&About TALVO...", ID_APP_ABOUT)});
}

// Only the two document menus get this popup; the no-document menu has no Window popup.
MenuItem WindowMenu() {
  return MenuItem::Popup("&Window", {Cmd("&Cascade", ID_WINDOW_CASCADE), Cmd("&Tile", ID_WINDOW_TILE_HORZ),
                                     Cmd("&Arrange Icons", ID_WINDOW_ARRANGE), Sep(),
                                     Cmd("Move Window &Left", ID_MOVE_WINDOW_LEFT),
                                     Cmd("Move Window &Right", ID_MOVE_WINDOW_RIGHT)});
}

// These two toggles are the whole View popup when no database is open, and the end of both
// document View popups.
std::vector<MenuItem> BarItems() { return {Cmd("&Toolbar", ID_VIEW_TOOLBAR), Cmd("&Status Bar", ID_VIEW_STATUS_BAR)}; }

// The key after the tab is only display text; the keys that work come from Accelerators below.
std::vector<MenuItem> PageItems() {
  return {Cmd("&FirstPage\tCtrl+Home", ID_DECISION_FIRST_PAGE), Cmd("&Previous Page\tPgUp", ID_DECISION_PREV_PAGE),
          Cmd("&Next Page\tPgDn", ID_DECISION_NEXT_PAGE), Cmd("&Last Page\tCtrl+End", ID_DECISION_LAST_PAGE)};
}

// Appends `more` to `items`.
std::vector<MenuItem> operator+(std::vector<MenuItem> items, const std::vector<MenuItem>& more) {
  // The left operand comes in by value, so a chain like a + b + c extends one copy at each step
  // and leaves the named pieces unchanged.
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

// File without the database commands, View and Help: nothing here needs an open document.
MenuResource NoDocumentMenu() {
  return {MenuItem::Popup("&File", FileMenu(false)), MenuItem::Popup("&View", BarItems()), HelpMenu()};
}

// The View menu is the fifth popup, and its sixth item the graph/report
// toggle whose text the main frame reads.
MenuResource ModellingMenu() {
  // Adding a popup before View, or an item before View Full Report, moves the entry that the main
  // frame reads. The first View list is spelled as a std::vector because a braced list cannot be
  // the left operand of operator+. That View popup has 8 + 4 + 1 + 2 = 15 items.
  return {
      MenuItem::Popup("&File", FileMenu(true)),
      MenuItem::Popup("&Edit", {Cmd("&Undo\tCtrl+Z", ID_EDIT_UNDO), Sep(), Cmd("Cu&t\tCtrl+X", ID_EDIT_CUT),
                                Cmd("&Copy\tCtrl+C", ID_EDIT_COPY), Cmd("&Paste\tCtrl+V", ID_EDIT_PASTE), Sep(),
                                MenuItem::Popup("Chec&k DataBase", {Cmd("&Table Design", ID_CHECK_TABLE_DESIGN),
                                                                    Cmd("&Data", ID_CHECK_DATA)}),
                                MenuItem::Popup("Descriptive Statistics",
                                                {Cmd("&One Variable", ID_STATISTICS_ONE_VARIABLE),
                                                 Cmd("&Two Variables", ID_STATISTICS_TWO_VARIABLES)}),
                                Sep(), Cmd("Create Ident &List Table", ID_CREATE_IDENT_LIST),
                                MenuItem::Popup("Create &Initial Data", {Cmd("&Events", ID_INITIAL_EVENT_DATA),
                                                                        Cmd("&Inspections", ID_INITIAL_INSPECTION_DATA)})}),
      MenuItem::Popup("&Modeling",
                      {Cmd("&Modeling", ID_MODELING), Cmd("Select &Current Model", ID_SELECT_CURRENT_MODEL),
                       Cmd("Select Current Submodel as De&fault", ID_SET_DEFAULT_SUBMODEL), Sep(),
                       MenuItem::Popup("Create Model Input Tables",
                                       {Cmd("&Complete Data", ID_CREATE_TABLES_COMPLETE),
                                        Cmd("&Incomplete Data", ID_CREATE_TABLES_INCOMPLETE),
                                        Cmd("Inter&polated Data", ID_CREATE_TABLES_INTERPOLATED),
                                        Cmd("Com&bined Data", ID_CREATE_TABLES_COMBINED)}),
                       Cmd("Inte&grate Models", ID_INTEGRATE_MODELS), Sep(),
                       Cmd("Enter Inspections Data", ID_ENTER_INSPECTIONS_DATA),
                       Cmd("Enter Events Data", ID_ENTER_EVENTS_DATA), Sep(),
                       Cmd("&Store Decision Model", ID_STORE_DECISION_MODEL)}),
      MenuItem::Popup("Model&DBase", {Cmd("Data &Setup", ID_DATA_SETUP),
                                      Cmd("Extend &Input Variables", ID_EXTEND_INPUT_VARIABLES),
                                      Cmd("Extend &Output Variables", ID_EXTEND_OUTPUT_VARIABLES), Sep(),
                                      Cmd("&TALVO Command", ID_TALVO_COMMAND), Cmd("S&QL Command", ID_SQL_COMMAND),
                                      Sep(), Cmd("&Connect to Model Database Script", ID_CONNECT_MODEL_DB_SCRIPT)}),
      MenuItem::Popup("&View", std::vector<MenuItem>{Cmd("&Inspections", ID_VIEW_INSPECTIONS),
                                                     Cmd("&Events", ID_VIEW_EVENTS),
                                                     Cmd("&Histories", ID_VIEW_HISTORIES),
                                                     Cmd("&Cross Graph", ID_CROSS_GRAPH), Sep(),
                                                     Cmd("&View Full Report", ID_VIEW_GRAPH_REPORT),
                                                     Cmd("View &Model Report", ID_VIEW_MODEL_REPORT), Sep()} +
                                   PageItems() + std::vector<MenuItem>{Sep()} + BarItems()),
      WindowMenu(),
      HelpMenu(),
  };
}

// Seven popups. View is again the fifth, and View Full Report is again its sixth item (after the
// four display styles and a separator), so the toggle stays where the main frame looks in either
// mode. Delete From List appears in both Edit and Reports.
MenuResource DecisionMenu() {
  return {
      MenuItem::Popup("&File", FileMenu(true)),
      MenuItem::Popup("&Edit", {Cmd("Cu&t\tCtrl+X", ID_EDIT_CUT), Cmd("&Copy\tCtrl+C", ID_EDIT_COPY),
                                Cmd("&Paste\tCtrl+V", ID_EDIT_PASTE), Cmd("Delete From List\tDelete", ID_DELETE_FROM_LIST)}),
      MenuItem::Popup("&Models", {Cmd("Input Database for &Selected Model", ID_INPUT_DATABASE_FOR_MODEL),
                                  Cmd("Edit &Unit List for Selected Model", ID_EDIT_UNIT_LIST), Sep(),
                                  Cmd("Enter Inspections Data", ID_ENTER_INSPECTIONS_DATA),
                                  Cmd("Enter Events Data", ID_ENTER_EVENTS_DATA), Sep(),
                                  Cmd("&Connect to Model Database Script", ID_CONNECT_MODEL_DB_SCRIPT)}),
      MenuItem::Popup("&Reports", {Cmd("&Add to Report List", ID_ADD_TO_REPORT_LIST),
                                   Cmd("&Delete From Report List", ID_DELETE_FROM_LIST),
                                   Cmd("Create &New Report List", ID_CREATE_NEW_REPORT_LIST), Sep(),
                                   Cmd("Create &Reports", ID_CREATE_REPORTS),
                                   Cmd("Process New Units", ID_PROCESS_NEW_UNITS),
                                   Cmd("Process All Units", ID_PROCESS_ALL_UNITS)}),
      MenuItem::Popup("&View", std::vector<MenuItem>{Cmd("Large Icons", ID_VIEW_LARGE_ICONS),
                                                     Cmd("Small Icons", ID_VIEW_SMALL_ICONS),
                                                     Cmd("List", ID_VIEW_LIST), Cmd("Details", ID_VIEW_DETAILS),
                                                     Sep(), Cmd("&View Full Report", ID_VIEW_GRAPH_REPORT),
                                                     Cmd("View &Model Report", ID_VIEW_MODEL_REPORT),
                                                     Cmd("View Last &History", ID_VIEW_LAST_HISTORY), Sep()} +
                                   PageItems() + std::vector<MenuItem>{Sep()} + BarItems()),
      WindowMenu(),
      HelpMenu(),
  };
}

// 13 keys shared by every table. The decision table adds Del, so the Delete key fires
// ID_DELETE_FROM_LIST only there. The no-document and modelling tables are identical.
AcceleratorTable Accelerators(bool decision) {
  AcceleratorTable keys{{"Ctrl+N", ID_FILE_NEW},           {"Ctrl+O", ID_FILE_OPEN},
                        {"Ctrl+P", ID_FILE_PRINT},         {"Ctrl+X", ID_EDIT_CUT},
                        {"Ctrl+C", ID_EDIT_COPY},          {"Ctrl+V", ID_EDIT_PASTE},
                        {"Ctrl+Z", ID_EDIT_UNDO},
                        {"Ctrl+Home", ID_DECISION_FIRST_PAGE}, {"Ctrl+End", ID_DECISION_LAST_PAGE},
                        {"PgDown", ID_DECISION_NEXT_PAGE}, {"PgUp", ID_DECISION_PREV_PAGE},
                        {"F1", ID_HELP},                   {"Shift+F1", ID_CONTEXT_HELP}};
  if (decision) keys.push_back({"Del", ID_DELETE_FROM_LIST});
  return keys;
}

// The fields are caption, width, height, style, font and size, then controls as kind, id, text, x,
// y, w, h, style, and at the end the picture. OK ends at 178 + 32 = 210, inside the 217-wide box.
// "Version " TALVO_VERSION joins at compile time, so TALVO_VERSION must expand to a string
// literal.
DialogTemplate AboutDialog() {
  return {"About TALVO",
          217,
          55,
          0,
          "MS Sans Serif",
          8,
          {{ControlKind::Picture, IDC_STATIC, "", 11, 17, 20, 20, 0, {}, IDR_MAINFRAME},
           {ControlKind::Static, IDC_PRODUCT, "TALVO", 40, 10, 119, 8},
           {ControlKind::Static, IDC_VERSION, "Version " TALVO_VERSION, 40, 25, 119, 8},
           {ControlKind::DefButton, IDOK, "OK", 178, 7, 32, 14, cs::kGroup}}};
}

// The picture is 233 by 153 at 0,0, exactly the dialog's size, and has no caption, so the bitmap
// is all that shows.
DialogTemplate SplashDialog() {
  return {"", 233, 153, ds::kNoCaption, "MS Sans Serif", 8,
          {{ControlKind::Picture, IDC_SPLASH_PICTURE, "", 0, 0, 233, 153, 0, {}, IDB_SPLASH}}};
}

// The two sorted, multi-select lists sit at x 7 and 143, each 90 wide. The arrows at 104 to 136
// fit in the gap between 97 and 143. OK (65 to 115) and Cancel (125 to 175) sit around the middle
// of the 240-wide dialog.
DialogTemplate IdentTableSelectorDialog() {
  return {"Specify Tables for Ident List",
          240,
          133,
          0,
          "MS Shell Dlg",
          8,
          {{ControlKind::Static, IDC_STATIC, "Unselected", 7, 7, 90, 8},
           {ControlKind::ListBox, IDC_UNSELECTED, "", 7, 18, 90, 88, cs::kSort | cs::kMultipleSel | cs::kVScroll | cs::kBorder},
           {ControlKind::Button, IDC_ADD, "-->", 104, 40, 32, 14},
           {ControlKind::Button, IDC_REMOVE, "<--", 104, 62, 32, 14},
           {ControlKind::Static, IDC_STATIC, "Selected", 143, 7, 90, 8},
           {ControlKind::ListBox, IDC_SELECTED, "", 143, 18, 90, 88, cs::kSort | cs::kMultipleSel | cs::kVScroll | cs::kBorder},
           {ControlKind::DefButton, IDOK, "OK", 65, 112, 50, 14},
           {ControlKind::Button, IDCANCEL, "Cancel", 125, 112, 50, 14}}};
}

// Command prompts: the status-bar text, then "\n" and the tool tip.
const std::map<unsigned, std::string>& Prompts() {
  // Built on the first call and kept for the program's lifetime. A std::map built from a list
  // keeps the first entry of a repeated number and drops later ones. The Recent File prompt has no
  // "\n" part, so it has no tool tip; ID_INITIAL_INSPECTION_DATA has no prompt at all.
  static const std::map<unsigned, std::string> prompts{
      {ID_FILE_NEW, "Create a new database\nNew"},
      {ID_FILE_OPEN, "Open an existing database\nOpen"},
      {ID_FILE_CLOSE, "Close the database\nClose"},
      {ID_FILE_PRINT, "Print the active window\nPrint"},
      {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
      {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
      {ID_FILE_MRU_FILE1, "Open this database"},
      {ID_APP_EXIT, "Quit the application\nExit"},
      {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
      {ID_HELP_FINDER, "List Help topics\nHelp Topics"},
      {ID_CONTEXT_HELP, "Display help for clicked buttons, menus and windows\nHelp"},
      {ID_HELP, "Display help for current task or command\nHelp"},
      {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
      {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
      {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
      {ID_EDIT_UNDO, "Undo the last action\nUndo"},
      {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
      {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
      {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
      {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
      {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
      {ID_VIEW_LIST, "Display items in a list\nList"},
      {ID_VIEW_DETAILS, "Display details of each unit\nDetails"},
      {ID_VIEW_INSPECTIONS, "View the inspections in graphs and a grid\nInspections"},
      {ID_VIEW_EVENTS, "View the events in a graph and a grid\nEvents"},
      {ID_VIEW_HISTORIES, "View the histories of the units\nHistories"},
      {ID_CROSS_GRAPH, "Plot one field of a table against another\nCross Graph"},
      {ID_TALVO_COMMAND, "Write and run a TALVO program\nTALVO Command"},
      {ID_SQL_COMMAND, "Write and run an SQL statement\nSQL Command"},
      {ID_COMPACT_DATABASE, "Compact the database\nCompact Database"},
      {ID_MODELING, "Open the modelling procedure of the current model\nModeling"},
      {ID_DATA_SETUP, "Setup the database: attach to the input DB or use local tables\nData Setup"},
      {ID_MOVE_WINDOW_LEFT, "Move the active window to the left third of the main window\nMove Window Left"},
      {ID_MOVE_WINDOW_RIGHT, "Move the active window to the right two thirds of the main window\nMove Window Right"},
      {ID_SELECT_CURRENT_MODEL, "Select the current model and submodel\nSelect Current Model"},
      {ID_SET_DEFAULT_SUBMODEL, "Make the current submodel the default of its model\nDefault Submodel"},
      {ID_EXTEND_INPUT_VARIABLES, "Edit the script of the extended input variables\nExtend Input Variables"},
      {ID_EXTEND_OUTPUT_VARIABLES, "Edit the script of the extended output variables\nExtend Output Variables"},
      {ID_ENTER_INSPECTIONS_DATA, "Enter inspection data\nEnter Inspections Data"},
      {ID_ENTER_EVENTS_DATA, "Enter event data\nEnter Events Data"},
      {ID_CONNECT_MODEL_DB_SCRIPT, "Edit / Run connection script for decision database \nConnection Script"},
      {ID_STORE_DECISION_MODEL, "Store current model to the decision database\nStore Decision Model"},
      {ID_DECISION_FIRST_PAGE, "Show the first page of the report\nFirst Page"},
      {ID_DECISION_LAST_PAGE, "Show the last page of the report\nLast Page"},
      {ID_DECISION_NEXT_PAGE, "Show the next page of the report\nNext Page"},
      {ID_DECISION_PREV_PAGE, "Show the previous page of the report\nPrevious Page"},
      {ID_VIEW_LARGE_ICONS, "Display units with large icons\nLarge Icons"},
      {ID_VIEW_SMALL_ICONS, "Display units with small icons\nSmall Icons"},
      {ID_ADD_TO_REPORT_LIST, "Add the selected units to the current report list\nAdd to Report List"},
      {ID_CREATE_REPORTS, "Create the decision reports of the selection\nCreate Reports"},
      {ID_DELETE_FROM_LIST, "Delete the selected units from the report list\nDelete From List"},
      {ID_CREATE_NEW_REPORT_LIST, "Create a new report list\nNew Report List"},
      {ID_PROCESS_NEW_UNITS, "Compute the decisions of the units not processed yet\nProcess New Units"},
      {ID_PROCESS_ALL_UNITS, "Compute the decisions of every unit allocated to a model\nProcess All Units"},
      {ID_INPUT_DATABASE_FOR_MODEL, "Choose the input database of the selected model\nInput Database"},
      {ID_EDIT_UNIT_LIST, "Edit the units of the selected model\nEdit Unit List"},
      {ID_VIEW_MODEL_REPORT, "Display the report of the current model\nView Model Report"},
      {ID_VIEW_LAST_HISTORY, "View the last histories of the selected units\nView Last History"},
      {ID_CHECK_TABLE_DESIGN, "Check DataBase Table Design\nTable Design"},
      {ID_CHECK_DATA, "Data Consistent Check\nCheck Data"},
      {ID_STATISTICS_ONE_VARIABLE, "Descriptive statistics of one variable\nOne Variable"},
      {ID_STATISTICS_TWO_VARIABLES, "Descriptive statistics of two variables\nTwo Variables"},
      {ID_CREATE_TABLES_COMPLETE, "Create the model input tables for complete data\nComplete Data"},
      {ID_CREATE_TABLES_INCOMPLETE, "Create the model input tables for incomplete data\nIncomplete Data"},
      {ID_CREATE_TABLES_INTERPOLATED, "Create the model input tables for interpolated data\nInterpolated Data"},
      {ID_CREATE_TABLES_COMBINED, "Create the model input tables for combined data\nCombined Data"},
      {ID_INITIAL_EVENT_DATA, "Create initial event data from a prior life distribution\nInitial Events"},
      {ID_CREATE_IDENT_LIST, "A table contains all Idents and existence infomation\nIdent List Table"},
      {ID_INTEGRATE_MODELS, "Integrate several models into one decision\nIntegrate Models"},
  };
  // The reference stays valid because the map is a function-local static. It can be read during
  // static initialisation, as MakeModule does.
  return prompts;
}

// Each table is keyed by the resource number. The menu and accelerator tables share the three menu
// numbers, which ties each menu to its keys.
ResourceModule MakeModule() {
  ResourceModule m;
  m.name = "TALVO";
  m.strings = {
      {AFX_IDS_APP_TITLE, "TALVO"},
      {AFX_IDS_IDLEMESSAGE, "Ready"},
      {IDR_NODOC_MENU, kMainFrameTitle},
      {IDR_MODELLING_MENU, kDocumentStrings},
      {IDR_DECISION_MENU, kDocumentStrings},
      {ID_INDICATOR_CAPS, "CAP"},
      {ID_INDICATOR_NUM, "NUM"},
      {ID_INDICATOR_SCRL, "SCRL"},
      {IDS_DECISION_COMMAND_LINE,
       "Usage: TALVOd database [-s] [-i unit -m model] [-t | -f]\n"
       "  -s  run the connection script (ModelDBAttachScript) of the database\n"
       "  -i  the unit to decide on\n"
       "  -m  the model that decides\n"
       "  -t  compute the time to replace (the default)\n"
       "  -f  do not compute the time to replace\n"
       "The unit and the model may come in either order; -s alone runs the script only."},
  };
  // Prompts are assigned after the fixed strings, so a prompt with the same number as one of them
  // replaces it.
  for (const auto& [id, text] : Prompts()) m.strings[id] = text;
  m.menus[IDR_NODOC_MENU] = NoDocumentMenu();
  m.menus[IDR_MODELLING_MENU] = ModellingMenu();
  m.menus[IDR_DECISION_MENU] = DecisionMenu();
  // Accelerators(false) is built twice, once for the no-document number and once for the modelling
  // number.
  m.accelerators[IDR_NODOC_MENU] = Accelerators(false);
  m.accelerators[IDR_MODELLING_MENU] = Accelerators(false);
  m.accelerators[IDR_DECISION_MENU] = Accelerators(true);
  m.dialogs[IDD_ABOUTBOX] = AboutDialog();
  m.dialogs[IDD_SPLASH] = SplashDialog();
  m.dialogs[IDD_IDENT_TABLE_SELECTOR] = IdentTableSelectorDialog();
  return m;
}

// Defined before g_registration in the same file, so it is constructed first. Swapping the two
// would register a module that has not been built yet.
const ResourceModule g_module = MakeModule();
// The program's own tables are searched first.
const ResourceRegistration g_registration(g_module, true);

}  // namespace

}  // namespace talvo
