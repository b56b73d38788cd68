#include "plotlib/TextMeasure.h"

#include <algorithm>

#include "platform/draw/DeviceCaps.h"
#include "platform/draw/Font.h"
#include "platform/draw/RecordingDC.h"
#include "plotlib/DrawFont.h"

int MeasureTextWidth(const DrawFont* font, const std::string& text) {
  if (font == nullptr) return 0;
  // A device of 1000 pixels per inch measures in drawing units.
  constexpr int kUnitsPerInch = 1000;
  draw::RecordingDC dc(draw::DeviceCaps::Display(draw::Size(1, 1), kUnitsPerInch));
  draw::LogFont lf = font->Description();
  lf.lfHeight = -draw::MulDiv(font->PtSize10(), kUnitsPerInch, 720);
  lf.lfWidth = 0;
  lf.lfEscapement = lf.lfOrientation = 0;
  const draw::Font measured(lf);
  dc.SelectObject(&measured);
  int widest = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find_first_of("\r\n", start);
    widest = std::max(widest, dc.GetTextExtent(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start)).cx);
    if (end == std::string::npos) break;
    start = text.find_first_not_of("\r\n", end);
    if (start == std::string::npos) break;
  }
  return widest;
}
