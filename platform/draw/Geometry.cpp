/*
 * Integer helpers for device coordinates: a rounding multiply-then-divide, and rectangle
 * normalising, intersection and union that treat empty rectangles as absent.
 */
#include "Geometry.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace draw {

int MulDiv(int a, int b, int c) {
  // A zero divisor answers -1, as does a quotient that does not fit in an int.
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  std::int64_t quotient = product / c;
  const std::int64_t remainder = product % c;
  // |remainder| < |c| <= 2^31, so twice it still fits.
  if (2 * std::llabs(remainder) >= std::llabs(static_cast<std::int64_t>(c)))
    quotient += ((product < 0) != (c < 0)) ? -1 : 1;
  if (quotient > INT_MAX || quotient < INT_MIN) return -1;
  return static_cast<int>(quotient);
}

void Rect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

bool Rect::IntersectRect(const Rect& a, const Rect& b) {
  const Rect common(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom));
  // An empty input or no overlap leaves this rectangle empty and answers false.
  if (a.IsRectEmpty() || b.IsRectEmpty() || common.IsRectEmpty()) {
    SetRectEmpty();
    return false;
  }
  *this = common;
  return true;
}

bool Rect::UnionRect(const Rect& a, const Rect& b) {
  if (a.IsRectEmpty() && b.IsRectEmpty()) {
    SetRectEmpty();
    return false;
  }
  // An empty rectangle adds nothing, so the union of an empty and a non-empty rectangle is the
  // non-empty one unchanged.
  if (a.IsRectEmpty()) {
    *this = b;
  } else if (b.IsRectEmpty()) {
    *this = a;
  } else {
    *this = Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
  }
  return true;
}

}  // namespace draw
