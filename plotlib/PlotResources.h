#pragma once
// The graphics library's resources and its start-up.  The library's
// resource module (the viewer's toolbar and zoom cursor, the dialogs of
// the tool-table editors) is registered when the library is loaded, so
// the program finds them by number like its own; loading also installs
// the editors as the tool tables' and fonts' dialogs.

namespace plotlib {

// Commands of the drawing viewer.
inline constexpr unsigned ID_TEST_SELECTOBJECT = 32501;
inline constexpr unsigned ID_ZOOM_RECTANGLE = 32502;
inline constexpr unsigned ID_ZOOM_ENLARGE = 32503;
inline constexpr unsigned ID_ZOOM_REDUCE = 32504;
inline constexpr unsigned ID_ZOOM_FITWINVERTICALY = 32505;
inline constexpr unsigned ID_ZOOM_FITWINHORIZONTALY = 32506;
inline constexpr unsigned ID_ZOOM_FITWINDOW = 32507;
inline constexpr unsigned ID_TEST_FONTTABLE = 32508;
inline constexpr unsigned ID_TEST_COLORTABLE = 32509;
inline constexpr unsigned ID_TEST_PENTABLE = 32510;
// Two more buttons of the toolbar, for the views derived from the viewer.
inline constexpr unsigned ID_VIEW_BUTTON1 = 32785;
inline constexpr unsigned ID_VIEW_BUTTON2 = 32786;

// Installs the editors of the colour, font and pen tables and the font
// dialog of the font tool (loading the library does it).
void InstallEditors();

}  // namespace plotlib

// The zoom cursor (32 x 32, hot spot (8, 8)) and the viewer's toolbar,
// drawn as SVG files (plotlib.qrc).
inline constexpr unsigned IDC_ZOOM = 130;
inline constexpr unsigned IDR_VISVIEW = 131;
// The dialogs of the tool-table editors.
inline constexpr unsigned IDD_COLORTABLE = 300;
inline constexpr unsigned IDD_FONTTABLE = 301;
inline constexpr unsigned IDD_PENTABLE = 302;
inline constexpr unsigned IDD_XCOLOR = 303;
