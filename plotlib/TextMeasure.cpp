/*
 * Measures text in a font tool on a private 1000-dpi recording context, so that one device pixel
 * is one drawing unit. Both functions build a fresh context and the measuring font on each call.
 */
#include "plotlib/TextMeasure.h"

#include <algorithm>

#include "platform/draw/DeviceCaps.h"
#include "platform/draw/Font.h"
#include "platform/draw/RecordingDC.h"
#include "plotlib/DrawFont.h"

namespace {

// A device of 1000 pixels per inch measures in drawing units.
constexpr int kUnitsPerInch = 1000;

// `font` as the measuring device writes it: upright, at its point size.
draw::Font MeasuredFont(const DrawFont& font) {
  draw::LogFont lf = font.Description();
  // The font tool's size is in tenths of a point, and there are 720 tenths to the inch. For
  // example, 120 (12 pt) becomes about 167 units at 1000 units per inch.
  lf.lfHeight = -draw::MulDiv(font.PtSize10(), kUnitsPerInch, 720);
  lf.lfWidth = 0;
  lf.lfEscapement = lf.lfOrientation = 0;
  return draw::Font(lf);
}

draw::DeviceCaps MeasuringDevice() { return draw::DeviceCaps::Display(draw::Size(1, 1), kUnitsPerInch); }

}  // namespace

int MeasureTextWidth(const DrawFont* font, const std::string& text) {
  if (font == nullptr) return 0;
  draw::RecordingDC dc(MeasuringDevice());
  const draw::Font measured = MeasuredFont(*font);
  dc.SelectObject(&measured);
  int widest = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find_first_of("\r\n", start);
    // Each line's extent is measured on its own, and the widest one is kept.
    widest = std::max(widest, dc.GetTextExtent(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start)).cx);
    if (end == std::string::npos) break;
    // Runs of CR and LF are skipped together, so "\r\n" and blank lines do not start extra lines.
    // A text that ends in line breaks stops here.
    start = text.find_first_not_of("\r\n", end);
    if (start == std::string::npos) break;
  }
  return widest;
}

int MeasureLineHeight(const DrawFont* font) {
  if (font == nullptr) return 0;
  draw::RecordingDC dc(MeasuringDevice());
  const draw::Font measured = MeasuredFont(*font);
  dc.SelectObject(&measured);
  draw::TextMetric metrics;
  dc.GetTextMetrics(&metrics);
  return metrics.tmHeight;
}
