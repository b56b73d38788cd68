#pragma once
// Resource and control numbers of the data views (their dialogs, dialog
// bars and toolbar slots).  The commands the views answer are the
// document's (app/shell/ShellIds.h) and the drawing viewer's
// (plotlib/PlotResources.h).

#include "plotlib/PlotResources.h"

namespace dataviews {

// The viewer commands on the graph views' toolbars (0: a separator).
inline constexpr unsigned kViewerButtons[] = {
    plotlib::ID_TEST_SELECTOBJECT, 0, plotlib::ID_ZOOM_RECTANGLE, plotlib::ID_ZOOM_ENLARGE, plotlib::ID_ZOOM_REDUCE, 0,
    plotlib::ID_ZOOM_FITWINVERTICALY, plotlib::ID_ZOOM_FITWINHORIZONTALY, plotlib::ID_ZOOM_FITWINDOW, 0,
    plotlib::ID_TEST_FONTTABLE, plotlib::ID_TEST_COLORTABLE, plotlib::ID_TEST_PENTABLE};

// Dialogs.
inline constexpr unsigned IDD_TABXY_BAR = 133;            // the scatter window's dialog bar
inline constexpr unsigned IDD_SPECIFY_INSPECTIONS = 202;  // "Specify Inspections View"

// "Specify Inspections View".
inline constexpr unsigned IDC_UNSELECTED = 1010;
inline constexpr unsigned IDC_SELECTED = 1011;
inline constexpr unsigned IDC_SELECT = 1012;    // "-->"
inline constexpr unsigned IDC_UNSELECT = 1013;  // "<--"
inline constexpr unsigned IDC_SELECT_ALL = 1146;
inline constexpr unsigned IDC_BY_IDENT = 1147;
inline constexpr unsigned IDC_BY_HISTORY = 1148;
inline constexpr unsigned IDC_INCLUDE_EVENTS = 1152;

// The scatter window's dialog bar.
inline constexpr unsigned IDC_XY_TABLE = 1017;
inline constexpr unsigned IDC_XY_HORIZONTAL = 1018;
inline constexpr unsigned IDC_XY_VERTICAL = 1019;
inline constexpr unsigned IDC_XY_CONDITION = 1020;
inline constexpr unsigned IDC_XY_SHOW = 1021;

// The multi-graph view's toolbar boxes.
inline constexpr unsigned IDC_MG_UNITS = 2;
inline constexpr unsigned IDC_MG_COVARIATES = 3;
inline constexpr unsigned IDC_MG_AXIS = 7;

}  // namespace dataviews
