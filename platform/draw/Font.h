#pragma once
// A font from a logical-font record.  The height is in logical units of the
// context that selects it: negative for the character height (the em),
// positive for the cell height (ascent plus descent), 0 for a default size.
// Escapement is the angle of the baseline in tenths of a degree,
// counter-clockwise.  Faces are mapped to installed ones (MapFace).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/draw/Gdi.h"
#include "platform/draw/GdiObject.h"

namespace draw {

// The logical-font record; its fields in the order and sizes of the
// 60-byte stored form (face name 32 bytes, zero-terminated).
struct LogFont {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {};

  // The face name; SetFaceName keeps at most 31 bytes.
  std::string FaceName() const;
  void SetFaceName(std::string_view face);
  bool operator==(const LogFont&) const = default;
};
static_assert(sizeof(LogFont) == 60);

// Metrics of the selected font in logical units.
struct TextMetric {
  int tmHeight = 0;  // ascent + descent
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;  // tmHeight minus the em
  int tmExternalLeading = 0;  // extra room the font asks for between lines
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  int tmOverhang = 0;
  std::uint8_t tmItalic = 0;
  std::uint8_t tmUnderlined = 0;
  std::uint8_t tmStruckOut = 0;
  std::uint8_t tmPitchAndFamily = 0;
  std::uint8_t tmCharSet = 0;
};

class Font final : public GdiObject {
 public:
  Font() = default;
  explicit Font(const LogFont& lf) : m_lf(lf) {}
  // The arguments of the font-creation call, in its order.
  Font(int height, int width, int escapement, int orientation, int weight, bool italic, bool underline,
       bool strikeOut, int charSet, int outPrecision, int clipPrecision, int quality, int pitchAndFamily,
       std::string_view face);

  Kind GetKind() const override { return Kind::Font; }
  const LogFont& Data() const { return m_lf; }

 private:
  LogFont m_lf;
};

// The installed family that draws a face: "Arial", "MS Sans Serif",
// "Helvetica" and unknown faces draw with "DejaVu Sans", "Times New Roman"
// with "DejaVu Serif", "Courier New" and "Courier" with "DejaVu Sans Mono",
// "Symbol" with "DejaVu Sans" (letters become Greek); an empty face follows
// the pitch and family bits.  A DejaVu face stands for itself.
std::string MapFace(std::string_view face, int pitchAndFamily = 0);

}  // namespace draw
