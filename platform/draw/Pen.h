#pragma once
// A pen: style with end cap, join and type bits (PS_*), width in logical
// units (0 draws one device pixel wide), colour, and for PS_USERSTYLE the
// lengths of the drawn and skipped pieces in logical units.

#include <cstdint>
#include <vector>

#include "platform/draw/Gdi.h"
#include "platform/draw/GdiObject.h"

namespace draw {

struct PenData {
  int style = PS_SOLID;
  int width = 0;
  COLORREF color = 0;
  std::vector<std::uint32_t> userStyle;
  bool operator==(const PenData&) const = default;
  int BaseStyle() const { return style & PS_STYLE_MASK; }
};

class Pen final : public GdiObject {
 public:
  // A solid black pen one pixel wide.
  Pen() = default;
  // The pen of a simple style (PS_SOLID ... PS_INSIDEFRAME).
  Pen(int style, int width, COLORREF color) : m_data{style, width, color, {}} {}
  // A pen with cap, join and type bits; userStyle is used with PS_USERSTYLE.
  Pen(int style, int width, COLORREF color, std::vector<std::uint32_t> userStyle)
      : m_data{style, width, color, std::move(userStyle)} {}
  explicit Pen(PenData data) : m_data(std::move(data)) {}

  Kind GetKind() const override { return Kind::Pen; }
  const PenData& Data() const { return m_data; }

 private:
  PenData m_data;
};

}  // namespace draw
