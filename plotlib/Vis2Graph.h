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
//
// Drawing: the first draw completes what was not given (labels, grid
// lines and ticks of a linear axis on an even 1-2-5 step, the size
// 5000 x 4000, margins of 800 and the default tools, registered by name on
// the nearest tool scope); a graph whose coordinates were never fixed
// draws nothing.  A graph whose world range is empty on either axis (equal
// or non-finite ends) draws only its background, margins, frame and own
// children: no series, grid lines, ticks or labels.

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
  // Tenths of a degree, as fonts rotate text.
  void SetLabelAngles(int xAngle, int yAngle);
  // False hides the horizontal grid lines, the y ticks, the right ticks
  // and the left and right labels.
  void LabelY(bool shown) { m_yAxisShown = shown; }
  // Each replaces its list by a copy of the values.
  void SetXLabels(const std::vector<double>& values) { m_xLabels = values; }
  void SetYLabels(const std::vector<double>& values) { m_yLabels = values; }
  void SetXLines(const std::vector<double>& values) { m_xLines = values; }
  void SetYLines(const std::vector<double>& values) { m_yLines = values; }
  void SetXTicks(const std::vector<double>& values) { m_xTicks = values; }
  void SetYTicks(const std::vector<double>& values) { m_yTicks = values; }
  const std::vector<double>& XLabels() const { return m_xLabels; }
  const std::vector<double>& YLabels() const { return m_yLabels; }
  const std::vector<double>& XLines() const { return m_xLines; }
  const std::vector<double>& YLines() const { return m_yLines; }
  const std::vector<double>& XTicks() const { return m_xTicks; }
  const std::vector<double>& YTicks() const { return m_yTicks; }
  const std::vector<double>& RightLabels() const { return m_rightLabels; }
  const std::vector<double>& AuxX() const { return m_auxX; }
  const std::vector<double>& AuxY() const { return m_auxY; }
  // The percentages printed right of the plot: one per y tick, from first
  // to last in equal steps (the last one exactly last); first == last
  // removes them.
  void SetYRLabels(double first, double last);
  // Computes the auxiliary values (not drawn) on even steps for the caller.
  void SetAuxCS(double xMin, double yMin, double xMax, double yMax, int nx, int ny);
  // The x (y) range becomes min..max and its labels, grid lines and ticks
  // are computed on an even step of at most n intervals; with snap the
  // range then runs from the first label to the last.  An axis that is not
  // linear, or an empty range, gets no labels (lines and ticks stay).
  void AdjustXAxis(double min, double max, int n, int snap);
  void AdjustYAxis(double min, double max, int n, int snap);
  // Missing labels at 8 intervals, then the default tools; returns true.
  bool SetDefault(bool snapX, bool snapY);
  // Frame sides: 0 all, 1 left-top-right, 2 left-right, 3 left-right-bottom.
  void SetFrameStyle(int style) { m_frameStyle = style; }
  int FrameStyle() const { return m_frameStyle; }
  void ShowXLabels(bool shown) { m_xLabelsShown = shown; }
  void SuppressYLabels(bool suppressed) { m_yLabelsSuppressed = suppressed; }
  void SetTickLengths(int x, int y) { m_xTickLength = x, m_yTickLength = y; }
  int XAxisType() const { return m_xAxisType; }
  int YAxisType() const { return m_yAxisType; }
  bool DefaultsRegistered() const { return m_defaultsRegistered != 0; }
  // The tool indexes SetDefault registered, in the order border pen,
  // background-frame pen, coordinate-line pen, frame colour, background
  // colour, axis font.
  int ToolIndex(int i) const;

  // A step of the 1-2-5 series that cuts [a, b] into at most n intervals:
  // lo and hi are a and b rounded out to the step, count the intervals.
  // Returns 1; 0 for equal (or non-finite) ends, with lo = hi = a, step 1
  // and count 1.
  static int AutoInt(double a, double b, int n, double& lo, double& hi, double& step, int& count);
  // Fills the (empty) list with the values of AutoInt from lo on; false for
  // an axis type other than 1 or equal ends.  Values that end at 0 are
  // replaced by 0, 0.25, 0.5, 0.75, 1.
  static bool AutoCoord(int type, double a, double b, int n, std::vector<double>& values);
  // The alignment of label i of n in a column: the first one stands above
  // its point when nothing is free below the column (lowFree), the last
  // one below its point when nothing is free above it.
  static int EndLabelFlags(int flags, std::size_t i, std::size_t n, bool lowFree, bool highFree);
  void OpenOn(draw::DC* dc, int scale) override;
  void Close() override;
  void OnDraw() override;
  void OnPrint(draw::DC*, ui::PrintInfo*) override { OnDraw(); }
  // The plot area's elements first, then the graph's own children.
  MouseAction OnMouse(const MouseStatus& status) override;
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
  // Whether both world ranges have two different finite ends.
  bool HasRanges() const;
  // The drawing steps of OnDraw.
  void FillBackground(const draw::Rect& plot);
  void FillMargins(const draw::Rect& outer, const draw::Rect& plot);
  void DrawGrid(const draw::Rect& plot, int xTick, int yTick);
  void DrawFrames(const draw::Point outer[4]);
  void DrawLabels(const draw::Rect& plot, int xTick, int yTick);
  // A tick length in logical units along x (vertical false) or y, with
  // its sign: negative points out of the plot rectangle.
  int LogicalTick(int length, bool vertical) const;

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
