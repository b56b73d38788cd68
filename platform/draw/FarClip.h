#pragma once
// Lines and shapes far outside the page: a graph maps its data values onto
// the page in floating point, and what lies far beyond the page is cut
// there before it becomes integer coordinates.

#include <span>
#include <vector>

#include "platform/draw/Geometry.h"

namespace draw {

class DC;

// A point in logical coordinates before they are rounded to integers (a
// graph's data values mapped onto the page).
struct PointF {
  double x = 0, y = 0;
  constexpr bool operator==(const PointF&) const = default;
};

// Logical coordinates within this magnitude are drawn as given.  A line or
// a shape that reaches beyond it (or holds no number) lies far outside any
// page: it is cut, in floating point, to the far clip box of its context
// before its points become integers, so that no coordinate arithmetic can
// overflow and nothing visible changes.
inline constexpr double kFarCoordinate = 16777216;  // 2^24
// Whether both coordinates are numbers within kFarCoordinate.
bool IsNear(const PointF& p);
// Cuts the segment from a to b to the box (taken in order): true with the
// ends moved along it into the box, false (ends as given) when no part of
// it lies there or an end holds no number.  An infinite coordinate stands
// for a very large one.
bool ClipSegment(PointF& a, PointF& b, const Rect& box);
// The part inside the box (taken in order) of the closed polygon through
// `ring`; empty when none, or when a point holds no number.
std::vector<PointF> ClipPolygon(std::span<const PointF> ring, const Rect& box);

// The clip box of the context widened by its own width and height on every
// side: far lines and shapes are cut to it, so that nothing visible
// changes, not even the end of a wide pen.
Rect FarClipBox(const DC& dc);

}  // namespace draw
