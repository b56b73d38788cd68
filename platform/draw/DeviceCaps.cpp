/*
 * Builds the capability records of a screen and of a printed page, and answers GetDeviceCaps
 * queries from them. Get reads only the fields that Display, Printer or the structure's defaults
 * have set.
 */
#include "DeviceCaps.h"

namespace draw {

DeviceCaps DeviceCaps::Display(Size pixels, int dpi) {
  DeviceCaps caps;
  caps.logPixelsX = caps.logPixelsY = dpi;
  // A display has no margins: the page and the printable area are both the given pixels, and
  // printableOffset keeps its zero default.
  caps.printable = caps.page = pixels;
  return caps;
}

DeviceCaps DeviceCaps::Printer(int dpi, Size page, const Rect& printable) {
  DeviceCaps caps;
  caps.technology = DT_RASPRINTER;
  caps.logPixelsX = caps.logPixelsY = dpi;
  caps.page = page;
  caps.printable = printable.GetSize();
  caps.printableOffset = printable.TopLeft();
  caps.bitsPixel = 24;
  caps.printing = true;
  return caps;
}

int DeviceCaps::Get(int index) const {
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return technology;
    // Millimetres from the pixels: 25.4 mm per logical inch.
    case HORZSIZE: return MulDiv(printable.cx, 254, logPixelsX * 10);
    // Like HORZSIZE: 768 pixels at 96 dpi give MulDiv(768, 254, 960), which is 195072 / 960, about
    // 203.2, rounded to 203 mm.
    case VERTSIZE: return MulDiv(printable.cy, 254, logPixelsY * 10);
    case HORZRES: return printable.cx;
    case VERTRES: return printable.cy;
    case BITSPIXEL: return bitsPixel;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return logPixelsX;
    case LOGPIXELSY: return logPixelsY;
    case PHYSICALWIDTH: return page.cx;
    case PHYSICALHEIGHT: return page.cy;
    case PHYSICALOFFSETX: return printableOffset.x;
    case PHYSICALOFFSETY: return printableOffset.y;
    // Any index not listed here answers 0.
    default: return 0;
  }
}

}  // namespace draw
