#pragma once
// The integer geometry of the drawing layer: points, sizes and rectangles
// with the device-context rules (a rectangle covers left <= x < right and
// top <= y < bottom), and MulDiv, the rounding multiply-divide that every
// coordinate and size conversion goes through.

#include <cstdint>

namespace draw {

// a * b / c with a 64-bit intermediate, rounded to the nearest integer with
// halves away from zero; -1 when c is 0 or the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

struct Size {
  int cx = 0, cy = 0;
  constexpr Size() = default;
  constexpr Size(int cx_, int cy_) : cx(cx_), cy(cy_) {}
  constexpr bool operator==(const Size&) const = default;
  constexpr Size operator+(const Size& s) const { return {cx + s.cx, cy + s.cy}; }
  constexpr Size operator-(const Size& s) const { return {cx - s.cx, cy - s.cy}; }
  constexpr Size operator-() const { return {-cx, -cy}; }
};

struct Point {
  int x = 0, y = 0;
  constexpr Point() = default;
  constexpr Point(int x_, int y_) : x(x_), y(y_) {}
  constexpr bool operator==(const Point&) const = default;
  constexpr Point operator+(const Size& s) const { return {x + s.cx, y + s.cy}; }
  constexpr Point operator-(const Size& s) const { return {x - s.cx, y - s.cy}; }
  constexpr Size operator-(const Point& p) const { return {x - p.x, y - p.y}; }
  constexpr Point operator+(const Point& p) const { return {x + p.x, y + p.y}; }
  constexpr Point operator-() const { return {-x, -y}; }
  constexpr void Offset(int dx, int dy) { x += dx, y += dy; }
};

// A rectangle whose right and bottom edges lie outside it.  It is not kept
// in order: in mapping modes with y upwards top is usually above bottom in
// value.  IsRectEmpty, PtInRect, IntersectRect and UnionRect take it as
// given (an unordered rectangle is empty); NormalizeRect puts it in order.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr Rect() = default;
  constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr Rect(const Point& topLeft, const Point& bottomRight)
      : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
  constexpr Rect(const Point& topLeft, const Size& size)
      : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr Size GetSize() const { return {Width(), Height()}; }
  constexpr Point TopLeft() const { return {left, top}; }
  constexpr Point BottomRight() const { return {right, bottom}; }
  // Halves truncated towards zero.
  constexpr Point CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

  // True when the rectangle covers no point: right <= left or bottom <= top.
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // left <= x < right and top <= y < bottom.
  constexpr bool PtInRect(const Point& p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }

  constexpr void SetRect(int l, int t, int r, int b) { *this = Rect(l, t, r, b); }
  constexpr void SetRectEmpty() { *this = Rect(); }
  // Swaps the edges so that left <= right and top <= bottom.
  void NormalizeRect();
  // Moves every edge outwards by dx and dy (inwards for negative values).
  constexpr void InflateRect(int dx, int dy) { left -= dx, top -= dy, right += dx, bottom += dy; }
  constexpr void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
  constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  constexpr void OffsetRect(int dx, int dy) { left += dx, top += dy, right += dx, bottom += dy; }
  constexpr void OffsetRect(const Point& p) { OffsetRect(p.x, p.y); }
  // This becomes the common part of a and b and true is returned; when they
  // have none it becomes (0, 0, 0, 0) and false is returned.
  bool IntersectRect(const Rect& a, const Rect& b);
  // This becomes the smallest rectangle that holds a and b; an empty
  // rectangle takes no part.  False (and a null rectangle) when both are empty.
  bool UnionRect(const Rect& a, const Rect& b);
};

// Free forms for code written against the device-context helpers.
inline bool IsRectEmpty(const Rect& r) { return r.IsRectEmpty(); }
inline bool PtInRect(const Rect& r, const Point& p) { return r.PtInRect(p); }
inline bool IntersectRect(Rect* out, const Rect& a, const Rect& b) { return out->IntersectRect(a, b); }
inline bool UnionRect(Rect* out, const Rect& a, const Rect& b) { return out->UnionRect(a, b); }
inline void InflateRect(Rect* r, int dx, int dy) { r->InflateRect(dx, dy); }
inline void OffsetRect(Rect* r, int dx, int dy) { r->OffsetRect(dx, dy); }

}  // namespace draw
