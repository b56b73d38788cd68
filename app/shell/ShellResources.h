#pragma once
// The program's resource tables (menus 128, 129 and 130 with their
// accelerators, the strings, the About, splash and ident-table dialogs),
// registered first when the program is loaded, so that its numbers win
// over the libraries'.  The pictures are in app/resources.

namespace talvo {

// The menu texts and prompts of the program, as the tests read them.
inline constexpr const char* kMainFrameTitle = "TALVO- Modeling";
inline constexpr const char* kDocumentStrings = "\nTALVO\nTALVO\nDatabase Files (*.mdb)\n.MDB\n\n";

}  // namespace talvo
