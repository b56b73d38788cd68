#pragma once
// The painter of the scheme views' diagrams: colour ramps, gradient boxes
// with a drop shadow, rounded boxes with centred text, texts and thick
// axis-parallel lines with arrow heads, on a device context it does not
// own.  All coordinates are device units of the context; colours are
// COLORREF values.  Every operation leaves the context's pen, brush, text
// colour and background mode as it found them.

#include <string_view>

#include "platform/draw/Gdi.h"
#include "platform/draw/Geometry.h"

namespace draw {
class DC;
}

class SchemeDrawer {
 public:
  // Arrow-head and shortening bits of Line's start and end styles.
  enum LineStyle : int {
    kShorten = 1,    // the end point moves inwards by the width
    kArrowHead = 2,  // an arrow head, 3 widths wide and 1 width long
  };

  explicit SchemeDrawer(draw::DC* dc) : m_dc(dc) {}
  SchemeDrawer(const SchemeDrawer&) = default;
  SchemeDrawer& operator=(const SchemeDrawer&) = default;

  draw::DC* GetDC() const { return m_dc; }

  // `steps` horizontal bands from the top colour down to the bottom one;
  // band edges by MulDiv, so the bands cover the rectangle without gaps.
  // Nothing for steps < 1.
  void HorizontalGradient(const draw::Rect& r, draw::COLORREF top, draw::COLORREF bottom, int steps) const;
  // A ramp over both axes from the four corner colours (top-left,
  // bottom-left, bottom-right, top-right): `columns` columns, each a
  // vertical ramp of `rows` bands.  Nothing for columns < 1; a column of
  // rows < 1 is left unpainted.
  void Paint(const draw::Rect& r, draw::COLORREF topLeft, draw::COLORREF bottomLeft, draw::COLORREF bottomRight,
             draw::COLORREF topRight, int columns, int rows) const;
  // A gradient box; a shadow width other than 0 adds strips of the shadow
  // colour along the right and the bottom edge, offset by the width.
  void Rectangle(const draw::Rect& r, draw::COLORREF top, draw::COLORREF bottom, draw::COLORREF shadow,
                 int shadowWidth, int steps) const;
  // A rounded box (corner ellipse twice the height wide, the height tall)
  // with the text centred on one line; a positive offset paints the same
  // box in the shadow colour first, moved by (offset, offset).
  void Oval(const draw::Rect& r, std::string_view text, draw::COLORREF fill, draw::COLORREF textColor,
            draw::COLORREF shadow, int shadowOffset) const;
  // Text in the current font, transparent, with DrawText's format flags;
  // nothing for an empty text.
  void Text(const draw::Rect& r, std::string_view text, draw::COLORREF color, long format) const;
  // A horizontal or vertical line `width` on each side of the axis from
  // (x1, y1) to (x2, y2), as one filled polygon without outline; the styles
  // are LineStyle bits of the start and of the end.
  void Line(int x1, int y1, int x2, int y2, int startStyle, int endStyle, int width, draw::COLORREF color) const;

 private:
  draw::DC* m_dc;
};
