#pragma once
// The program's resource tables (menus 128, 129 and 130 with their
// accelerators, the strings, the About, splash and ident-table dialogs),
// registered first when the program is loaded, so that its numbers win
// over the libraries'.  The pictures are in app/resources.

#include "app/shell/DecisionMode.h"

namespace talvo {

// The menu texts and prompts of the program, as the tests read them.
// The main window is titled by the program's mode.
inline constexpr const char* kModelingFrameTitle = "TALVO- Modeling";
inline constexpr const char* kDecisionFrameTitle = "TALVO- Decision Mode";
inline constexpr const char* kMainFrameTitle = DECISION_MODE ? kDecisionFrameTitle : kModelingFrameTitle;
inline constexpr const char* kDocumentStrings = "\nTALVO\nTALVO\nDatabase Files (*.mdb)\n.MDB\n\n";

}  // namespace talvo
