/*
 * Converts the fixed report margin from millimetres to device pixels and derives the printed area
 * and its height in thousandths of an inch.
 */
#include "platform/ui/PrintInfo.h"

#include <algorithm>

#include "platform/draw/DC.h"
#include "platform/draw/Gdi.h"

namespace ui {

draw::Rect PrintedArea(const draw::DC& dc) {
  // Millimetres times 10 over 254 gives inches; 10 mm at 600 dpi is about 236 pixels.
  const int across = draw::MulDiv(kPrintMarginMm * 10, dc.GetDeviceCaps(draw::LOGPIXELSX), 254);
  const int down = draw::MulDiv(kPrintMarginMm * 10, dc.GetDeviceCaps(draw::LOGPIXELSY), 254);
  return draw::Rect(across, down, dc.GetDeviceCaps(draw::HORZRES) - across, dc.GetDeviceCaps(draw::VERTRES) - down);
}

int PrintedHeightMils(const draw::DC& dc) {
  return draw::MulDiv(PrintedArea(dc).Height(), 1000, std::max(1, dc.GetDeviceCaps(draw::LOGPIXELSY)));
}

int PrintedHeightMils(double printableMm) {
  return static_cast<int>((printableMm - 2 * kPrintMarginMm) / 25.4 * 1000);
}

}  // namespace ui
