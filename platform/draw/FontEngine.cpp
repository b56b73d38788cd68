/*
 * Turns a logical font at a device size into a cached Qt font with rounded integer metrics, and
 * maps text to the characters that font draws. ResolveFont builds the font through MakeFont, sized
 * in pixels by its em. It caches the font under a key of face, size, weight, style bits,
 * resolution and character set. DisplayText and TextWidth then work on the EngineFont it returns.
 */
#include "FontEngine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "platform/draw/Geometry.h"

namespace draw::detail {
namespace {

using Key = std::tuple<std::string, int, int, int, int, int, int, int>;

// The face goes through MapFace. A weight of 0 becomes FW_NORMAL and other weights are held to
// 100..900. Hinting and font merging are turned off so that measurements come from the chosen
// face's outlines alone.
QFont MakeFont(const LogFont& lf, int pixelSize) {
  QFont font(QString::fromStdString(MapFace(lf.FaceName(), lf.lfPitchAndFamily)));
  font.setPixelSize(std::max(1, pixelSize));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight, 100, 900)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
  return font;
}

// The em that gives a cell (ascent + descent) of `cell` pixels.
int EmForCell(const LogFont& lf, int cell) {
  // Measures once at a 1000-pixel em to find the cell per em. Say ascent plus descent there is
  // 1164: cellPerEm is 1.164, and a 16-pixel cell gives an em of lround(13.75) = 14, never less
  // than 1.
  constexpr int kReference = 1000;
  const QFontMetricsF m(MakeFont(lf, kReference));
  const double cellPerEm = (m.ascent() + m.descent()) / kReference;
  return std::max(1, static_cast<int>(std::lround(cell / cellPerEm)));
}

bool IsSymbolFace(const LogFont& lf) { return QString::fromStdString(lf.FaceName()).compare("Symbol", Qt::CaseInsensitive) == 0; }

}  // namespace

const EngineFont& ResolveFont(const LogFont& lf, int deviceHeight, int deviceWidth, int dpi) {
  static std::map<Key, std::unique_ptr<EngineFont>> cache;
  // Italic, underline and strike-out are packed into one number from 0 to 7. The key holds the
  // device height and width, not the record's lfHeight and lfWidth.
  const Key key{lf.FaceName(), lf.lfPitchAndFamily, deviceHeight, deviceWidth, lf.lfWeight,
                lf.lfItalic * 4 + lf.lfUnderline * 2 + lf.lfStrikeOut, dpi, lf.lfCharSet};
  if (auto it = cache.find(key); it != cache.end()) return *it->second;
  // Past 512 entries the whole cache is emptied before the new font is added, which ends every
  // reference returned earlier.
  if (cache.size() > 512) cache.clear();

  // A default height is 12 points at the device's resolution.
  const int height = deviceHeight != 0 ? deviceHeight : -MulDiv(12, dpi, 72);
  const int em = height < 0 ? -height : EmForCell(lf, height);
  auto f = std::make_unique<EngineFont>();
  f->font = MakeFont(lf, em);
  f->metrics = QFontMetricsF(f->font);
  if (deviceWidth != 0) {
    // A given width is the average character width: stretch to it.
    const double natural = f->metrics.averageCharWidth();
    if (natural > 0) {
      // The stretch is a percentage of the natural average width. A width of 8 pixels against a
      // natural 6.4 gives 125, held to 1..4000. The metrics are then measured again for the
      // stretched font.
      f->font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * std::abs(deviceWidth) / natural)), 1, 4000));
      f->metrics = QFontMetricsF(f->font);
    }
  }
  f->ascent = static_cast<int>(std::lround(f->metrics.ascent()));
  f->descent = static_cast<int>(std::lround(f->metrics.descent()));
  f->height = f->ascent + f->descent;
  f->internalLeading = std::max(0, f->height - em);
  f->externalLeading = std::max(0, static_cast<int>(std::lround(f->metrics.leading())));
  f->aveCharWidth = static_cast<int>(std::lround(f->metrics.averageCharWidth()));
  f->maxCharWidth = static_cast<int>(std::lround(f->metrics.maxWidth()));
  f->symbol = IsSymbolFace(lf);
  return *cache.emplace(key, std::move(f)).first->second;
}

QString DisplayText(const EngineFont& font, std::string_view utf8) {
  return DisplayText(font, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

QString DisplayText(const EngineFont& font, QString text) {
  if (!font.symbol) return text;
  // The Symbol face puts the Greek letters on the Latin ones.
  static const char16_t upper[26] = {u'Α', u'Β', u'Χ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι', u'ϑ', u'Κ', u'Λ', u'Μ',
                                     u'Ν', u'Ο', u'Π', u'Θ', u'Ρ', u'Σ', u'Τ', u'Υ', u'ς', u'Ω', u'Ξ', u'Ψ', u'Ζ'};
  static const char16_t lower[26] = {u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι', u'ϕ', u'κ', u'λ', u'μ',
                                     u'ν', u'ο', u'π', u'θ', u'ρ', u'σ', u'τ', u'υ', u'ϖ', u'ω', u'ξ', u'ψ', u'ζ'};
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    // Only the ASCII letters change; every other character passes through as it is.
    if (u >= 'A' && u <= 'Z') c = QChar(upper[u - 'A']);
    else if (u >= 'a' && u <= 'z') c = QChar(lower[u - 'a']);
  }
  return text;
}

int TextWidth(const EngineFont& font, const QString& text) {
  return static_cast<int>(std::lround(font.metrics.horizontalAdvance(text)));
}

}  // namespace draw::detail
