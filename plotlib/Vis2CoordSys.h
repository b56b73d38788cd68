#pragma once
// A coordinate system: a rectangle with a horizontal and a vertical axis
// over it and three element sets (back, main, front) drawn in it.  Its
// F2L and F2R take data values through the two axes, so polylines in its
// sets draw in data values.  It draws the inner parts of its axes
// (inward ticks and grid lines); their outer parts (outward ticks, labels,
// titles) are drawn by whoever places the axes' bands (a stacked graph).

#include <memory>

#include "plotlib/Vis2HAxis.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Set.h"
#include "plotlib/Vis2VAxis.h"

class Vis2CoordSys : public Vis2Rect {
 public:
  // A rectangle without tools; both axes 0..100 with their coordinates set.
  Vis2CoordSys();
  // The rectangle of rect with the pen and colour; the horizontal axis of
  // xType over xMin..xMax along the rectangle's bottom edge (size
  // (width, 1)), the vertical one of yType over yMin..yMax along its left
  // edge (size (1, height)); both on side 1 with their coordinates set.
  Vis2CoordSys(double xMin, double yMin, double xMax, double yMax, const draw::Rect& rect, int xType, int yType,
               int pen, int colour);
  ~Vis2CoordSys() override;

  // Both types; both sides become 1.
  void SetAxisType(int xType, int yType);
  // Both ranges, marked set.
  void SetCoord(double xMin, double yMin, double xMax, double yMax);
  Vis2HAxis* HAxis() { return &m_hAxis; }
  Vis2VAxis* VAxis() { return &m_vAxis; }
  Vis2Set* MainSet() { return m_main.get(); }
  Vis2Set* BackSet() { return m_back.get(); }
  Vis2Set* FrontSet() { return m_front.get(); }

  // Data values through the axes: logical, and in drawing units from the
  // coordinate system's origin.
  draw::Point F2L(double x, double y) override;
  draw::Point F2R(double x, double y) override;
  // Moves the origin only.
  void MoveTo(const draw::Point& point) override { Origin(point); }
  using Vis2Rect::MoveTo;
  void OpenOn(draw::DC* dc, int scale) override;
  void Close() override;
  // The rectangle, the back and main sets, the outline again, the axes'
  // inner parts, the front set.
  void OnDraw() override;
  void OnPrint(draw::DC*, ui::PrintInfo*) override { OnDraw(); }

 private:
  void Adopt();

  Vis2VAxis m_vAxis;
  Vis2HAxis m_hAxis;
  std::unique_ptr<Vis2Set> m_main, m_back, m_front;
};
