/*
 * Fills and reads logical-font records, and picks the installed DejaVu family that draws a
 * requested face. LogFont keeps its face name in a fixed 32-byte field. MapFace decides by the
 * lower-cased face name, and falls back on the pitch and family bits only when the name is empty.
 */
#include "Font.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/sys/Format.h"

namespace draw {

// strnlen stops at the first zero byte or at 32 bytes, so a field with no zero byte reads as all
// 32 bytes.
std::string LogFont::FaceName() const { return std::string(lfFaceName, strnlen(lfFaceName, sizeof lfFaceName)); }

void LogFont::SetFaceName(std::string_view face) {
  // Zero-filling first leaves every byte after the copied name zero. Copying at most 31 bytes
  // keeps the last byte as the terminator, so a longer face is cut.
  std::memset(lfFaceName, 0, sizeof lfFaceName);
  std::memcpy(lfFaceName, face.data(), std::min(face.size(), sizeof lfFaceName - 1));
}

Font::Font(int height, int width, int escapement, int orientation, int weight, bool italic, bool underline,
           bool strikeOut, int charSet, int outPrecision, int clipPrecision, int quality, int pitchAndFamily,
           std::string_view face) {
  m_lf.lfHeight = height;
  m_lf.lfWidth = width;
  m_lf.lfEscapement = escapement;
  m_lf.lfOrientation = orientation;
  m_lf.lfWeight = weight;
  m_lf.lfItalic = italic;
  m_lf.lfUnderline = underline;
  m_lf.lfStrikeOut = strikeOut;
  // Each int argument keeps only its low byte in these one-byte fields.
  m_lf.lfCharSet = static_cast<std::uint8_t>(charSet);
  m_lf.lfOutPrecision = static_cast<std::uint8_t>(outPrecision);
  m_lf.lfClipPrecision = static_cast<std::uint8_t>(clipPrecision);
  m_lf.lfQuality = static_cast<std::uint8_t>(quality);
  m_lf.lfPitchAndFamily = static_cast<std::uint8_t>(pitchAndFamily);
  m_lf.SetFaceName(face);
}

std::string MapFace(std::string_view face, int pitchAndFamily) {
  const std::string name = sys::AsciiLower(face);
  // A DejaVu face keeps the caller's spelling, because face is returned rather than the
  // lower-cased name.
  if (name.rfind("dejavu", 0) == 0) return std::string(face);
  if (name == "times new roman" || name == "times" || name == "ms serif") return "DejaVu Serif";
  if (name == "courier new" || name == "courier" || name == "lucida console" || name == "fixedsys")
    return "DejaVu Sans Mono";
  if (name.empty()) {
    // The low two bits hold the pitch and the high nibble holds the family. For example, 0x21
    // (FIXED_PITCH | FF_SWISS) gives DejaVu Sans Mono.
    if ((pitchAndFamily & 0x3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return "DejaVu Sans Mono";
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "DejaVu Serif";
  }
  return "DejaVu Sans";
}

}  // namespace draw
