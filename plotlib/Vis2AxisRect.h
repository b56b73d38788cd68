#pragma once
// The common part of the horizontal and the vertical axis element: a band
// (a rectangle of its own, usually beside the plot) in which the axis
// draws its outward ticks, value labels and title, and from which it draws
// inward ticks and grid lines across another element's rectangle.
//
// The axis line lies on one edge of the band, chosen by the side; the
// plot lies beyond it, and ticks, labels and title go away from it:
//
//              side 1 (default)              side 0
//   horizontal line = top edge, plot above    line = bottom edge, plot below
//   vertical   line = right edge, plot right  line = left edge, plot left
//
// An axis draws nothing until SetCoord.  Its labels are computed once,
// while the label list is empty, on an even 1-2-5 step (axis type 1 only);
// the range is then snapped to them and the ticks and grid lines follow
// them.  Its tools are looked up by name on the nearest tool scope and
// registered with default settings when missing.

#include <string>
#include <vector>

#include "plotlib/Vis2Rect.h"

class Vis2AxisRect : public Vis2Rect {
 public:
  ~Vis2AxisRect() override;

  void SetAxisType(int type, int side);
  int AxisType() const { return m_axisType; }
  int Side() const { return m_side; }
  // Sets the range and marks the coordinates set.
  void SetCoord(double min, double max);
  void GetCoord(double& min, double& max) const;
  bool HasCoord() const { return m_coordSet != 0; }
  void MarkCoord() { m_coordSet = 1; }
  void SetLabelAngle(int angle) { m_labelAngle = angle; }
  // Drawing units; negative ticks point away from the plot.
  void SetTickLength(int length) { m_tickLength = length; }
  int TickLength() const { return m_tickLength; }
  void SetTitle(const char* text, int offset);
  void SetLabelFontName(const char* name) { m_labelFontName = name ? name : ""; }
  void SetTitleFontName(const char* name) { m_titleFontName = name ? name : ""; }
  void SetTicksPenName(const char* name) { m_ticksPenName = name ? name : ""; }
  void SetLinesPenName(const char* name) { m_linesPenName = name ? name : ""; }
  // A copy of n values; a null array or n <= 0 empties the list.
  void SetTicks(const double* values, int n);
  void SetLines(const double* values, int n);
  const std::vector<double>& Ticks() const { return m_ticks; }
  const std::vector<double>& Lines() const { return m_lines; }
  const std::vector<double>& Labels() const { return m_labels; }
  // The indexes of the lines pen, ticks pen, label font and title font.
  int ToolIndex(int i) const;

  // Computes the labels when there are none (0 when that fails), snaps the
  // range to them and copies them to the ticks and lines; 1 otherwise.
  int SetContents();
  // Looks up the four tools, registering the missing ones; returns 1.
  int SetTools();
  // The logical position of a value along the band, after a draw (or
  // Prepare); the start for an empty range.
  int F2L(double v) const;
  // The position of a value from the band's origin, in drawing units.
  int F2R(double v);
  using Vis2::F2L;
  using Vis2::F2R;
  // Labels and tools as a draw makes them, and the logical start and end
  // of the band along the axis; nothing without coordinates.
  void Prepare();

  // Stores the band's size only.
  void SetSize(const draw::Size& size) override { StoreSize(size); }
  // Moves the origin only.
  void MoveTo(const draw::Point& point) override { Origin(point); }
  using Vis2Rect::MoveTo;
  // The outer part: outward ticks, labels, title.
  void OnDraw() override;
  void OnPrint(draw::DC*, ui::PrintInfo*) override { OnDraw(); }
  // The inner part: inward ticks and grid lines across area's rectangle.
  void OnDrawInRectangle(Vis2* area);

 protected:
  explicit Vis2AxisRect(bool vertical);
  // The number of label intervals asked for.
  virtual int Intervals() { return 8; }
  // The vertical flags of label i of n at angle 0 (the vertical axis
  // keeps its end labels inside a band without margins).
  virtual int EndLabelFlags(int flags, std::size_t, std::size_t) const { return flags; }

 private:
  // Along the axis: the band's coordinate; across it: the other one.
  draw::Point At(int along, int across) const;
  // The axis line and the far edge across the band, in drawing units
  // relative to the band's origin, and the direction away from the plot.
  int LineAcross();
  int FarAcross();
  int Outward() const;
  // The logical point of (along, across), both in drawing units relative
  // to the band's origin.
  draw::Point Logical(int along, int across);
  int LabelFlags() const;

  bool m_vertical;
  double m_min = 0, m_max = 0;
  int m_axisType = 1;
  int m_labelAngle = 0;
  int m_tickLength = -60;
  int m_titleOffset = 0;
  int m_logicalStart = 0, m_logicalEnd = 0;
  std::vector<double> m_ticks;
  std::vector<double> m_lines;
  int m_linesPen = -1, m_ticksPen = -1, m_labelFont = -1, m_titleFont = -1;
  std::vector<double> m_labels;
  int m_side = 1;
  int m_coordSet = 0;
  std::string m_title;
  std::string m_labelFontName = "Graph Axis Label";
  std::string m_titleFontName = "Graph Axis Title";
  std::string m_ticksPenName = "Graph Ticks Pen";
  std::string m_linesPenName = "Graph Horizontal Lines";
};
