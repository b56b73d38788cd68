#pragma once
// A clipping region in device coordinates: a set of pixels kept as
// disjoint rectangles (right and bottom edges outside).

#include <vector>

#include "platform/draw/Geometry.h"

namespace draw {

class Region {
 public:
  // The empty region.
  Region() = default;
  // The pixels of one rectangle (put in order first).
  explicit Region(const Rect& r);

  // This becomes a combined with b by mode (RGN_AND, RGN_OR, RGN_XOR,
  // RGN_DIFF; RGN_COPY takes a).  Returns the kind of the result
  // (NULLREGION, SIMPLEREGION, COMPLEXREGION), RGN_ERROR for a bad mode.
  int CombineRgn(const Region& a, const Region& b, int mode);
  void OffsetRgn(int dx, int dy);

  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  bool IsEmpty() const { return m_rects.empty(); }
  bool PtInRegion(const Point& p) const;
  bool RectInRegion(const Rect& r) const;
  // The smallest rectangle that holds the region; (0,0,0,0) when empty.
  Rect GetRgnBox() const;
  const std::vector<Rect>& Rects() const { return m_rects; }
  // A region made of the given rectangles, as stored.
  static Region FromRects(const std::vector<Rect>& rects);
  bool operator==(const Region& other) const;

 private:
  std::vector<Rect> m_rects;
};

}  // namespace draw
