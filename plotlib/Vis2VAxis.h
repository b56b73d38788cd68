#pragma once
// The vertical axis element (see Vis2AxisRect): labels up the band's
// height, at most 8 intervals, fewer in a band lower than 1.8 inch (one
// per 0.2 inch).  Without a bottom (top) margin the lowest (highest) label
// at angle 0 stands inside the band instead of centred on its value.

#include "plotlib/Vis2AxisRect.h"

class Vis2VAxis : public Vis2AxisRect {
 public:
  Vis2VAxis() : Vis2AxisRect(true) {}

  // A negative top or bottom takes first; first itself is only kept.
  void SetMargins(int first, int top, int bottom);
  void GetMargins(int& first, int& top, int& bottom) const;

 protected:
  int Intervals() override;
  int EndLabelFlags(int flags, std::size_t i, std::size_t n) const override;

 private:
  int m_first = 0, m_top = 0, m_bottom = 0;
  int m_marginsSet = 1;
};
