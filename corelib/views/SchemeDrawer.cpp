/*
 * Paints diagram pieces onto the device context held in `m_dc`: banded gradients, four-corner
 * colour ramps, shadowed gradient boxes, rounded boxes with text, plain texts and thick lines with
 * optional arrow heads. All colour blending goes through `Step`. `HorizontalGradient` uses it once
 * per band. `Paint` uses it twice per column to get that column's top and bottom colours, then
 * passes the column to `HorizontalGradient`; `Rectangle` starts from a gradient as well. `Oval`
 * and `Line` select their own pen and brush under a `SavedState`, while `Text` puts back its text
 * colour and background mode itself.
 */
#include "corelib/views/SchemeDrawer.h"

#include <algorithm>

#include "platform/draw/Brush.h"
#include "platform/draw/DC.h"
#include "platform/draw/SavedState.h"

namespace {

using draw::COLORREF;

// The colour `k` of `n` steps from `from` towards `to`, per channel.
COLORREF Step(COLORREF from, COLORREF to, int k, int n) {
  // Each channel moves k/n of the way from a to b, clamped to 0..255; for example a = 0, b = 200,
  // k = 1, n = 4 gives 50. Callers pass k from 0 to n-1, so k = 0 yields `from` exactly and the
  // last band of 4 sits 3/4 of the way to `to`.
  const auto channel = [k, n](int a, int b) { return std::clamp(a + draw::MulDiv(b - a, k, n), 0, 255); };
  // The three blended channels are packed back into one COLORREF.
  return draw::RGB(channel(draw::GetRValue(from), draw::GetRValue(to)),
                   channel(draw::GetGValue(from), draw::GetGValue(to)),
                   channel(draw::GetBValue(from), draw::GetBValue(to)));
}

using draw::SavedState;

// Gives -1, 0 or 1, so a horizontal line has a zero y direction and a vertical line a zero x
// direction.
int Sign(int v) { return (v > 0) - (v < 0); }

// The difference p - q, built from `+` and unary minus.
draw::Point Minus(const draw::Point& p, const draw::Point& q) { return p + (-q); }

}  // namespace

void SchemeDrawer::HorizontalGradient(const draw::Rect& r, COLORREF top, COLORREF bottom, int steps) const {
  // Returning here keeps zero out of the MulDiv divisor and out of Step's n.
  if (steps < 1) return;
  const int height = r.bottom - r.top;
  int edge = r.top;
  for (int k = 0; k < steps; ++k) {
    // Each band edge is measured from r.top rather than added to the previous edge, so rounding
    // never accumulates and the last edge is exactly r.bottom; for example, height 12 with 3 steps
    // gives edges at top+4, top+8 and top+12.
    const int next = r.top + draw::MulDiv(k + 1, height, steps);
    m_dc->FillRect(draw::Rect(r.left, edge, r.right, next), draw::Brush(Step(top, bottom, k, steps)));
    edge = next;
  }
}

void SchemeDrawer::Paint(const draw::Rect& r, COLORREF topLeft, COLORREF bottomLeft, COLORREF bottomRight,
                         COLORREF topRight, int columns, int rows) const {
  // Returning here keeps zero out of the MulDiv divisor for the column edges.
  if (columns < 1) return;
  const int width = r.right - r.left;
  int edge = r.left;
  for (int i = 0; i < columns; ++i) {
    // Column edges are placed like HorizontalGradient's band edges, so the columns tile the width
    // and the last one ends exactly at r.right.
    const int next = r.left + draw::MulDiv(i + 1, width, columns);
    // Column i takes its top colour i/columns of the way from topLeft to topRight and its bottom
    // colour the same way along the bottom edge; with 2 columns, column 0 uses topLeft and
    // bottomLeft unchanged and column 1 the halfway colours.
    HorizontalGradient(draw::Rect(edge, r.top, next, r.bottom), Step(topLeft, topRight, i, columns),
                       Step(bottomLeft, bottomRight, i, columns), rows);
    edge = next;
  }
}

void SchemeDrawer::Rectangle(const draw::Rect& r, COLORREF top, COLORREF bottom, COLORREF shadow, int shadowWidth,
                             int steps) const {
  HorizontalGradient(r, top, bottom, steps);
  if (shadowWidth == 0) return;
  const int w = shadowWidth;
  // The right strip starts w below the top and runs w past the bottom, so it reaches the bottom
  // strip's corner; for r = (0,0,100,20) and w = 3 it is (100,3,103,23).
  m_dc->FillRect(draw::Rect(r.right, r.top + w, r.right + w, r.bottom + w), draw::Brush(shadow));
  // The bottom strip for that same example is (3,20,103,23), so the two strips overlap in the
  // corner square (100,20,103,23).
  m_dc->FillRect(draw::Rect(r.left + w, r.bottom, r.right + w, r.bottom + w), draw::Brush(shadow));
}

void SchemeDrawer::Oval(const draw::Rect& place, std::string_view text, COLORREF fill, COLORREF textColor,
                        COLORREF shadow, int shadowOffset) const {
  // Oval changes the pen, brush, text colour and background mode and never resets them itself, so
  // it relies on this object to put the context back on return.
  const SavedState saved(*m_dc);
  // With the null pen, RoundRect fills the shape without drawing an outline.
  m_dc->SelectStockObject(draw::NULL_PEN);
  const int height = place.bottom - place.top;
  // The oval widens about its centre where its text, as the font writes
  // it, would reach into the rounded ends.
  draw::Rect r = place;
  // `need` is how far the text width plus one height exceeds the box width. For example, text 80
  // wide in a box 90 wide and 20 high gives need = 10, and the box grows to 100.
  const int need = text.empty() ? 0 : m_dc->GetTextExtent(text).cx + height - (r.right - r.left);
  if (need > 0) {
    // An odd amount is split with the extra unit on the right; need = 7 moves the left edge by 3
    // and the right edge by 4.
    r.left -= need / 2;
    r.right += need - need / 2;
  }
  const draw::Point corner(2 * height, height);
  // The shadow is painted before the fill, so the fill covers it except where the offset moves it
  // out to the right and below.
  if (shadowOffset > 0) {
    const draw::Brush shadowBrush(shadow);
    m_dc->SelectObject(&shadowBrush);
    m_dc->RoundRect(draw::Rect(r.left + shadowOffset, r.top + shadowOffset, r.right + shadowOffset,
                               r.bottom + shadowOffset),
                    corner);
  }
  const draw::Brush fillBrush(fill);
  m_dc->SelectObject(&fillBrush);
  m_dc->RoundRect(r, corner);
  if (!text.empty()) {
    m_dc->SetTextColor(textColor);
    m_dc->SetBkMode(draw::TRANSPARENT);
    // DrawText takes a non-const rectangle, so it gets a copy of the widened box.
    draw::Rect box = r;
    m_dc->DrawText(text, &box, draw::DT_CENTER | draw::DT_VCENTER | draw::DT_SINGLELINE);
  }
}

void SchemeDrawer::Text(const draw::Rect& r, std::string_view text, COLORREF color, long format) const {
  if (text.empty()) return;
  // The previous colour and mode are kept so that they can be restored below, in reverse order.
  const COLORREF oldColor = m_dc->SetTextColor(color);
  const int oldMode = m_dc->SetBkMode(draw::TRANSPARENT);
  draw::Rect box = r;
  m_dc->DrawText(text, &box, static_cast<unsigned>(format));
  m_dc->SetBkMode(oldMode);
  m_dc->SetTextColor(oldColor);
}

void SchemeDrawer::Line(int x1, int y1, int x2, int y2, int startStyle, int endStyle, int width,
                        COLORREF color) const {
  // Only the signs of the deltas are used, so for an axis-parallel line `a` has length `width`
  // along the line and `n` has length `width` across it. For example, (0,0) to (100,0) with width
  // 2 gives a = (2,0) and n = (0,2).
  const int sx = Sign(x2 - x1), sy = Sign(y2 - y1);
  const draw::Point a(width * sx, width * sy);  // along the line
  const draw::Point n(-width * sy, width * sx);  // across it
  // Integer halving means an odd width rounds down; width 1 gives wide = n, so the arrow head is
  // no wider than the shaft.
  const draw::Point wide(3 * n.x / 2, 3 * n.y / 2);
  draw::Point s(x1, y1), e(x2, y2);
  // Shortening happens before the arrow points are built, so an arrow tip lands on the shortened
  // end.
  if (startStyle & kShorten) s = s + a;
  if (endStyle & kShorten) e = Minus(e, a);

  // Each end adds either 2 points or 5 points, so at most 10 points are needed.
  draw::Point points[10];
  int count = 0;
  // The points run from one side of the shaft, out to the barb, to the tip and back on the other
  // side. The end points continue in the same rotational order, so the outline closes without
  // crossing. In the example above, an end arrow at (100,0) adds (98,-2), (98,-3), (100,0), (98,3)
  // and (98,2).
  if (startStyle & kArrowHead) {
    const draw::Point b = s + a;
    for (const draw::Point& p : {b + n, b + wide, s, Minus(b, wide), Minus(b, n)}) points[count++] = p;
  } else {
    points[count++] = s + n;
    points[count++] = Minus(s, n);
  }
  if (endStyle & kArrowHead) {
    const draw::Point c = Minus(e, a);
    for (const draw::Point& p : {Minus(c, n), Minus(c, wide), e, c + wide, c + n}) points[count++] = p;
  } else {
    points[count++] = Minus(e, n);
    points[count++] = e + n;
  }

  const SavedState saved(*m_dc);
  // As in Oval, the null pen leaves the polygon filled but unoutlined.
  m_dc->SelectStockObject(draw::NULL_PEN);
  const draw::Brush brush(color);
  m_dc->SelectObject(&brush);
  m_dc->Polygon(points, count);
}
