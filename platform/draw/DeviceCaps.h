#pragma once
// What a device context reports about its device (GetDeviceCaps): its
// kind, its pixels per logical inch, the printable area in pixels and the
// whole page with the printable area's offset.  Screens and images have no
// margins: the page is the printable area.

#include "platform/draw/Gdi.h"
#include "platform/draw/Geometry.h"

namespace draw {

struct DeviceCaps {
  int technology = DT_RASDISPLAY;
  int logPixelsX = 96, logPixelsY = 96;
  Size printable{1024, 768};      // HORZRES, VERTRES
  Size page{1024, 768};           // PHYSICALWIDTH, PHYSICALHEIGHT
  Point printableOffset{0, 0};    // PHYSICALOFFSETX, PHYSICALOFFSETY
  int bitsPixel = 32;
  bool printing = false;          // the context draws a printed document

  // A screen, an image or a window of the given size in pixels.
  static DeviceCaps Display(Size pixels, int dpi = 96);
  // A printed page: dpi, the whole page and the printable area in pixels.
  static DeviceCaps Printer(int dpi, Size page, const Rect& printable);
  // Value of a GetDeviceCaps index; 0 for an index it does not know.
  int Get(int index) const;
  bool operator==(const DeviceCaps&) const = default;
};

}  // namespace draw
