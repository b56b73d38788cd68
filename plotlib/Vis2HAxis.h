#pragma once
// The horizontal axis element (see Vis2AxisRect): labels along the band's
// width, at most 8 intervals.

#include "plotlib/Vis2AxisRect.h"

class Vis2HAxis : public Vis2AxisRect {
 public:
  Vis2HAxis() : Vis2AxisRect(false) {}
};
