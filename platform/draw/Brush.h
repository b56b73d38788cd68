#pragma once
// A brush: solid, hatched (HS_* in the colour, the gaps in the background
// colour when the background mode is OPAQUE) or null.

#include "platform/draw/Gdi.h"
#include "platform/draw/GdiObject.h"

namespace draw {

struct BrushData {
  int style = BS_SOLID;
  COLORREF color = 0xFFFFFF;
  int hatch = 0;
  bool operator==(const BrushData&) const = default;
};

class Brush final : public GdiObject {
 public:
  // A solid white brush.
  Brush() = default;
  // A solid brush.
  explicit Brush(COLORREF color) : m_data{BS_SOLID, color, 0} {}
  // A hatched brush.
  Brush(int hatch, COLORREF color) : m_data{BS_HATCHED, color, hatch} {}
  explicit Brush(const BrushData& data) : m_data(data) {}

  Kind GetKind() const override { return Kind::Brush; }
  const BrushData& Data() const { return m_data; }

 private:
  BrushData m_data;
};

}  // namespace draw
