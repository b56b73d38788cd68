#pragma once
// The pictures of the program's windows, drawn for this program as SVG
// files (the Qt resource file talvo.qrc) and registered by number when the
// program is loaded, with the two toolbars they belong to: the toolbar
// bitmaps (16 x 15 per button, in the order of the toolbar's buttons), the
// image lists of the database tree and of the decision trees, the splash
// picture, the program's icon and the icons of the dialogs.  The libraries
// find them through the resource search as any other resource (the
// modelling library shows icons 187 and 212).

namespace talvo {

// Toolbars and their bitmaps; also the program's icon.
inline constexpr unsigned IDR_MAINFRAME = 128;     // modelling toolbar
inline constexpr unsigned IDR_TALVOTYPE = 129;     // the database's frames (icon)
inline constexpr unsigned IDR_DECISIONTYPE = 130;  // decision toolbar, decision frames (icon)
// Bitmaps.
inline constexpr unsigned IDB_DATABASE_TREE = 136;        // 13 images of 16 pixels
inline constexpr unsigned IDB_SPLASH = 169;               // 350 x 249
inline constexpr unsigned IDB_DECISION_TREE = 172;        // 13 images of 16 pixels
inline constexpr unsigned IDB_DECISION_TREE_LARGE = 173;  // the same, 32 pixels
// Icons (16 x 16; also drawn at 32 x 32 by the SVG renderer).
inline constexpr unsigned IDI_EMPTY_BOX = 187;
inline constexpr unsigned IDI_MARKED_HISTORY = 188;
inline constexpr unsigned IDI_ARROW_LEFT = 203;
inline constexpr unsigned IDI_ARROW_UP = 206;
inline constexpr unsigned IDI_NOT_AVAILABLE = 211;
inline constexpr unsigned IDI_TICKED_BOX = 212;
inline constexpr unsigned IDI_INTO_GROUP = 216;

inline constexpr int kTreeImageCount = 13;

}  // namespace talvo
