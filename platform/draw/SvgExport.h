#pragma once
// A recorded drawing as an SVG file, for drawings handed to other programs.

#include <string>

#include "platform/draw/Geometry.h"

namespace draw {

class Recording;

// Writes the recording, replayed on a device of its own pixels per inch
// that is size pixels large, as an SVG file of that size.  The file
// appears (replacing one of that name) only when it was written whole;
// throws draw::Error otherwise.
void SaveSvg(const Recording& recording, const std::string& path, const Size& size, const std::string& title = {});

}  // namespace draw
