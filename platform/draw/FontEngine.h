#pragma once
// The one font engine of every device context (internal to the drawing
// layer): a logical font at a device height becomes a Qt font with a pixel
// size, and text is measured from the font's outlines without hinting, so
// the same text measures the same on a screen, an image, a printer, a PDF
// file and a recording of the same resolution.

#include <string_view>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "platform/draw/Font.h"

namespace draw::detail {

struct EngineFont {
  QFont font;
  QFontMetricsF metrics{QFont()};
  int height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
  int aveCharWidth = 0, maxCharWidth = 0;
  bool symbol = false;  // letters are drawn as the Greek letters of the Symbol face
};

// The font for lf with its height and width already in device pixels
// (height negative for the em, positive for the cell, 0 for the default of
// the given pixels per inch).  The answer stays valid until the next call.
const EngineFont& ResolveFont(const LogFont& lf, int deviceHeight, int deviceWidth, int dpi);
// The characters that the font draws for UTF-8 text.
QString DisplayText(const EngineFont& font, std::string_view utf8);
QString DisplayText(const EngineFont& font, QString text);
// Width of the text in device pixels, rounded.
int TextWidth(const EngineFont& font, const QString& text);

}  // namespace draw::detail
