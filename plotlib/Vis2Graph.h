#pragma once
// The x-y graph element: a set with a size of its own, four margins that
// cut a plot rectangle out of it, and a linear mapping of data values (the
// world ranges) onto that rectangle.  Its own children are drawn over the
// graph; the embedded plot-area set holds the series and polylines drawn
// in data values, which reach the graph through their parent chain (the
// set has no mapping of its own).  Pens, symbols and fills that take data
// values find their graph as the nearest ancestor answering IsClass(4).
//
// The mappings X, Y and F2L use the logical plot corners of the last
// PrepareMapping.  A world range whose ends are equal maps every value to
// the range's start edge.

#include <cstdint>
#include <vector>

#include "plotlib/Vis2Set.h"

class Vis2Graph : public Vis2Set {
  DECLARE_SERIAL(Vis2Graph)

 public:
  Vis2Graph();
  ~Vis2Graph() override;

  // After the Vis2Set part: size, margins, ranges, label angles, the value
  // lists, tick lengths, axis types, tool indexes, plot corners, flags and
  // the plot-area set.
  void Serialize(serial::Archive& ar) override;

  // Sets the world ranges and the initial ranges; the coordinates are fixed.
  void SetCoord(double xMin, double yMin, double xMax, double yMax);
  void GetFloatRect(double& xMin, double& yMin, double& xMax, double& yMax) const;
  // Ignored once the coordinates are fixed.
  void SetAxisType(int xType, int yType);
  // A negative top, right or bottom takes the value of left.
  void SetMargins(int left, int top, int right, int bottom);
  void SetGraphSize(const draw::Size& size);
  void SetSize(const draw::Size& size) override { SetGraphSize(size); }
  draw::Size Size() override { return draw::Size(m_width, m_height); }
  // Adds e to the plot-area set; returns its slot.
  int AddIn(Vis2* e);
  // Empties e's slot in the plot-area set and deletes e.
  void DelIn(Vis2* e);
  Vis2Set& PlotArea() { return m_plotArea; }

  // Computes the plot corners and their logical images; returns 1.
  int PrepareMapping();
  // Logical x of a data x, logical y of a data y.
  int X(double x) const;
  int Y(double y) const;
  draw::Point F2L(double x, double y) override;
  draw::Point F2R(double x, double y) override;
  // A point in the coordinates of the graph's origin (its parent's) into
  // data values, in place.
  void R2F(double& x, double& y) const;
  void R2F(float* x, float* y) const;
  int IsClass(int id) const override { return id == kClassGraph ? 1 : 0; }
  // from + (v - lo) / (hi - lo) * (to - from), truncated; from for lo == hi.
  static int Coord(double v, double lo, double hi, int from, int to, int);

  int PrintMode() const { return m_printMode; }
  void SetPrintMode(int mode) { m_printMode = mode; }
  int LeftMargin() const { return m_left; }
  int TopMargin() const { return m_top; }
  int RightMargin() const { return m_right; }
  int BottomMargin() const { return m_bottom; }
  bool CoordinatesFixed() const { return m_coordFixed != 0; }

 protected:
  // The plot corners, lower-left, upper-left, lower-right, upper-right.
  enum Corner { kLowerLeft = 0, kUpperLeft = 1, kLowerRight = 2, kUpperRight = 3 };
  // (v - lo) / (hi - lo); 0 when the range has no width.
  static double Fraction(double v, double lo, double hi);

  Vis2Set m_plotArea;
  int m_width = 0, m_height = 0;
  int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  double m_xMin = 0, m_xMax = 0, m_yMin = 0, m_yMax = 0;
  double m_xMin0 = 0, m_xMax0 = 0, m_yMin0 = 0, m_yMax0 = 0;
  std::vector<double> m_xLabels;
  int m_xLabelAngle = 0;
  std::vector<double> m_yLabels;
  int m_yLabelAngle = 0;
  bool m_yAxisShown = true;
  bool m_xLabelsShown = true;
  int m_frameStyle = 0;
  int m_printMode = 0;
  std::vector<double> m_spare;
  int m_spareInt = 0;
  std::vector<double> m_rightLabels;
  int m_rightSpareInt = 0;
  std::vector<double> m_xLines;
  std::vector<double> m_yLines;
  bool m_yLabelsSuppressed = false;
  std::vector<double> m_xTicks;
  std::vector<double> m_auxX;
  int m_xTickLength = -60;
  std::vector<double> m_yTicks;
  std::vector<double> m_auxY;
  int m_yTickLength = -60;
  std::uint8_t m_xAxisType = 1, m_yAxisType = 1;
  int m_borderPen = -1, m_backgroundFramePen = -1, m_coordinatePen = -1;
  int m_frameColor = -1, m_backgroundColor = -1, m_axisFont = -1;
  draw::Point m_corners[4];
  draw::Point m_logicalCorners[4];
  int m_coordFixed = 0, m_sizeSet = 0, m_reserved = 0, m_marginsSet = 0, m_defaultsRegistered = 0;
};
