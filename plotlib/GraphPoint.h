#pragma once
// Data values of a graph on the page before they are rounded: the logical
// point that the graph's F2L truncates to integers.  What lies far outside
// the page is cut there (platform/draw/FarClip.h) before it is rounded,
// since F2L holds such a point at the ends of int, which bends a line
// towards the corner.

#include "platform/draw/FarClip.h"

class Vis2;

// The unrounded logical point of the data values (x, y) as `mapper` (the
// element whose F2L would map them) maps them: through the nearest graph
// among it and its ancestors.  False, leaving `out` alone, when a
// coordinate system maps them instead, or nothing does.
bool ExactLogical(Vis2* mapper, double x, double y, draw::PointF& out);
