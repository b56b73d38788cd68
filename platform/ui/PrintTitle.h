#pragma once
// The name of what a view prints: the print job's name and the name of the
// PDF file the print dialogs propose.  A view is named so by its maker
// (a report window after its report and model); otherwise its frame's
// title (what the window shows) names it, else its document's title.

#include <string>

namespace ui {

class View;

void SetPrintTitle(View& view, const std::string& title);
std::string GetPrintTitle(const View& view);

}  // namespace ui
