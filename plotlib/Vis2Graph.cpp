/*
 * Draws an x-y graph and maps data values onto its plot rectangle. The setters store size,
 * margins, world ranges, value lists and tool indexes. PrepareMapping turns the margins into
 * logical plot corners, and X, Y and F2L interpolate between those corners. OnDraw fills in any
 * missing defaults, calls PrepareMapping, and then draws in layers: background, plot-area series,
 * margins, grid and ticks, frames, labels and finally the graph's own children. Serialize must
 * store and load the fields in the same fixed order, because the archive holds no field names.
 */
#include "plotlib/Vis2Graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/serial/Archive.h"
#include "plotlib/DrawColor.h"
#include "plotlib/DrawFont.h"
#include "plotlib/DrawPen.h"
#include "plotlib/Mapping.h"
#include "plotlib/PlotUtil.h"

IMPLEMENT_SERIAL(Vis2Graph, Vis2Set, 0)

namespace {

// A list is a 32-bit count followed by that many doubles, which is the layout ReadList expects.
void WriteList(serial::Archive& ar, const std::vector<double>& values) {
  ar << static_cast<std::uint32_t>(values.size());
  ar.WriteArray(std::span<const double>(values));
}

// Replaces the whole list with the n values read, so a loaded graph keeps no earlier entries.
void ReadList(serial::Archive& ar, std::vector<double>& values) {
  std::uint32_t n = 0;
  ar >> n;
  values = ar.ReadArray<double>(n);
}

// Stores or loads each double in the order given, so callers must pass the same order in both
// directions.
void Doubles(serial::Archive& ar, std::initializer_list<double*> fields) {
  for (double* field : fields) {
    if (ar.IsStoring()) ar << *field;
    else ar >> *field;
  }
}

void List(serial::Archive& ar, std::vector<double>& values) {
  if (ar.IsStoring()) WriteList(ar, values);
  else ReadList(ar, values);
}

}  // namespace

// The plot area's parent is the graph, so series in the plot area find the graph's mapping through
// their parent chain.
Vis2Graph::Vis2Graph() { m_plotArea.SetParent(this); }

Vis2Graph::~Vis2Graph() = default;

void Vis2Graph::Serialize(serial::Archive& ar) {
  Vis2Set::Serialize(ar);
  // The order of these calls is the archive format; reordering or inserting a field makes older
  // archives load into the wrong members.
  SerializeInts(ar, {&m_width, &m_height, &m_left, &m_top, &m_right, &m_bottom});
  Doubles(ar, {&m_xMin, &m_xMax, &m_yMin, &m_yMax, &m_xMin0, &m_xMax0, &m_yMin0, &m_yMax0});
  SerializeInts(ar, {&m_xLabelAngle, &m_yLabelAngle});
  List(ar, m_xLabels);
  List(ar, m_yLabels);
  SerializeInts(ar, {&m_spareInt, &m_rightSpareInt});
  List(ar, m_spare);
  List(ar, m_rightLabels);
  List(ar, m_xLines);
  List(ar, m_yLines);
  SerializeInts(ar, {&m_xTickLength});
  List(ar, m_xTicks);
  List(ar, m_auxX);
  SerializeInts(ar, {&m_yTickLength});
  List(ar, m_yTicks);
  List(ar, m_auxY);
  if (ar.IsStoring()) ar << m_xAxisType << m_yAxisType;
  else ar >> m_xAxisType >> m_yAxisType;
  SerializeInts(ar,
                {&m_borderPen, &m_backgroundFramePen, &m_coordinatePen, &m_frameColor, &m_backgroundColor, &m_axisFont});
  // For each corner array, the four x values are archived first and then the four y values.
  for (draw::Point* corners : {m_corners, m_logicalCorners}) {
    SerializeInts(ar, {&corners[0].x, &corners[1].x, &corners[2].x, &corners[3].x});
    SerializeInts(ar, {&corners[0].y, &corners[1].y, &corners[2].y, &corners[3].y});
  }
  SerializeInts(ar, {&m_coordFixed, &m_sizeSet, &m_reserved, &m_marginsSet, &m_defaultsRegistered});
  // The plot area with its series is archived last, inside the graph's own record.
  m_plotArea.Vis2Set::Serialize(ar);
}

void Vis2Graph::SetCoord(double xMin, double yMin, double xMax, double yMax) {
  // Both the current and the initial ranges are set. m_coordFixed lets OnDraw draw and makes
  // SetAxisType ignore later calls.
  m_xMin = m_xMin0 = xMin;
  m_yMin = m_yMin0 = yMin;
  m_xMax = m_xMax0 = xMax;
  m_yMax = m_yMax0 = yMax;
  m_coordFixed = 1;
}

void Vis2Graph::GetFloatRect(double& xMin, double& yMin, double& xMax, double& yMax) const {
  xMin = m_xMin;
  yMin = m_yMin;
  xMax = m_xMax;
  yMax = m_yMax;
}

void Vis2Graph::SetAxisType(int xType, int yType) {
  if (m_coordFixed) return;
  m_xAxisType = static_cast<std::uint8_t>(xType);
  m_yAxisType = static_cast<std::uint8_t>(yType);
}

void Vis2Graph::SetMargins(int left, int top, int right, int bottom) {
  m_left = left;
  // For example, SetMargins(800, -1, -1, -1) gives all four margins 800.
  m_top = top < 0 ? left : top;
  m_right = right < 0 ? left : right;
  m_bottom = bottom < 0 ? left : bottom;
  m_marginsSet = 1;
}

void Vis2Graph::SetGraphSize(const draw::Size& size) {
  m_width = size.cx;
  m_height = size.cy;
  m_sizeSet = 1;
}

int Vis2Graph::AddIn(Vis2* e) { return m_plotArea.Add(e); }

void Vis2Graph::DelIn(Vis2* e) { m_plotArea.Del(e); }

int Vis2Graph::PrepareMapping() {
  // Corners are in the graph's own units with y growing upwards: the bottom edge is at m_bottom
  // and the top edge at m_height - m_top. R2L maps each corner into logical coordinates for
  // drawing.
  m_corners[kLowerLeft] = draw::Point(m_left, m_bottom);
  m_corners[kUpperLeft] = draw::Point(m_left, m_height - m_top);
  m_corners[kLowerRight] = draw::Point(m_width - m_right, m_bottom);
  m_corners[kUpperRight] = draw::Point(m_width - m_right, m_height - m_top);
  for (int i = 0; i < 4; ++i) m_logicalCorners[i] = R2L(m_corners[i]);
  return 1;
}

double Vis2Graph::Fraction(double v, double lo, double hi) { return hi == lo ? 0.0 : (v - lo) / (hi - lo); }

int Vis2Graph::X(double x) const {
  const draw::Point& ll = m_logicalCorners[kLowerLeft];
  const draw::Point& lr = m_logicalCorners[kLowerRight];
  // Linear interpolation between the lower corners. With logical x 800..4200 and range 0..10, x =
  // 5 maps to 800 + 0.5 * 3400 = 2500.
  return TruncToInt(ll.x + Fraction(x, m_xMin, m_xMax) * (lr.x - ll.x));
}

int Vis2Graph::Y(double y) const {
  const draw::Point& ll = m_logicalCorners[kLowerLeft];
  const draw::Point& ul = m_logicalCorners[kUpperLeft];
  return TruncToInt(ll.y + Fraction(y, m_yMin, m_yMax) * (ul.y - ll.y));
}

draw::Point Vis2Graph::F2L(double x, double y) {
  const draw::Point& ll = m_logicalCorners[kLowerLeft];
  const draw::Point& ur = m_logicalCorners[kUpperRight];
  // The upper-right corner supplies both far edges, so the x and y scales come from a single
  // corner pair.
  return draw::Point(TruncToInt(ll.x + Fraction(x, m_xMin, m_xMax) * (ur.x - ll.x)),
                     TruncToInt(ll.y + Fraction(y, m_yMin, m_yMax) * (ur.y - ll.y)));
}

draw::Point Vis2Graph::F2R(double x, double y) {
  const draw::Point origin = AbsOrigin();
  // Works in graph units offset by AbsOrigin() rather than in logical corners, so it does not
  // depend on PrepareMapping.
  return draw::Point(
      TruncToInt(origin.x + m_left + Fraction(x, m_xMin, m_xMax) * (m_width - m_left - m_right)),
      TruncToInt(origin.y + m_bottom + Fraction(y, m_yMin, m_yMax) * (m_height - m_bottom - m_top)));
}

void Vis2Graph::R2F(double& x, double& y) const {
  const double plotWidth = m_width - m_left - m_right;
  const double plotHeight = m_height - m_top - m_bottom;
  // This is the inverse of the margin mapping. With width 5000, margins 800, range 0..10 and
  // origin 0, x = 2500 gives (2500 - 800) * 10 / 3400 = 5. A zero-width plot gives the range's
  // start.
  x = plotWidth == 0 ? m_xMin : m_xMin + (x - (Origin().x + m_left)) * (m_xMax - m_xMin) / plotWidth;
  y = plotHeight == 0 ? m_yMin : m_yMin + (y - (Origin().y + m_bottom)) * (m_yMax - m_yMin) / plotHeight;
}

void Vis2Graph::R2F(float* x, float* y) const {
  const float plotWidth = static_cast<float>(m_width - m_left - m_right);
  const float plotHeight = static_cast<float>(m_height - m_top - m_bottom);
  const float xMin = static_cast<float>(m_xMin), xMax = static_cast<float>(m_xMax);
  const float yMin = static_cast<float>(m_yMin), yMax = static_cast<float>(m_yMax);
  *x = plotWidth == 0 ? xMin : xMin + (*x - static_cast<float>(Origin().x + m_left)) * (xMax - xMin) / plotWidth;
  *y = plotHeight == 0 ? yMin : yMin + (*y - static_cast<float>(Origin().y + m_bottom)) * (yMax - yMin) / plotHeight;
}

// The last parameter is unused; the result is the same interpolation as X and Y, with explicit
// ends.
int Vis2Graph::Coord(double v, double lo, double hi, int from, int to, int) {
  return TruncToInt(from + Fraction(v, lo, hi) * (to - from));
}

// ---- Labels on even steps

void Vis2Graph::SetLabelAngles(int xAngle, int yAngle) {
  m_xLabelAngle = xAngle;
  m_yLabelAngle = yAngle;
}

int Vis2Graph::ToolIndex(int i) const {
  const int indexes[] = {m_borderPen, m_backgroundFramePen, m_coordinatePen, m_frameColor, m_backgroundColor, m_axisFont};
  // Indexes outside 0..5 return -1, the same value an unregistered tool index holds.
  return i >= 0 && i < 6 ? indexes[i] : -1;
}

// The step runs through 1, 2, 5, 10, 20, 50, ... times a power of ten,
// starting one decade below the width of an interval.  The number of steps
// is bounded so that no input can keep the search going.
int Vis2Graph::AutoInt(double a, double b, int n, double& lo, double& hi, double& step, int& count) {
  // Ends given in reverse order are swapped, so the rounded range always runs upwards.
  if (a > b) std::swap(a, b);
  if (a == b || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(b - a)) {
    lo = hi = a;
    step = 1;
    count = 1;
    return 0;
  }
  if (n < 1) n = 1;
  double d = std::log10((b - a) / n);
  // Subtracting 1 before truncating moves a negative exponent one decade lower.
  if (d < 0) d -= 1;
  step = std::pow(10.0, std::trunc(d));
  static constexpr double kFactors[] = {2, 2.5, 2};
  for (int k = 0;; ++k) {
    const double intervals = std::ceil(b / step) - std::floor(a / step);
    lo = step * std::floor(a / step);
    hi = step * std::ceil(b / step);
    // The k limit ends the search even when the interval count never drops to n. Example: a = 0, b
    // = 7, n = 8 starts at step 0.1 and grows 0.2, 0.5, 1; at step 1 there are 7 intervals, so lo
    // = 0, hi = 7, count = 7.
    if (intervals <= n || k > 3000) {
      count = TruncToInt(intervals);
      return 1;
    }
    // The factors 2, 2.5, 2 take the step through 1, 2, 5, 10, 20, 50 and onwards.
    step *= kFactors[k % 3];
  }
}

bool Vis2Graph::AutoCoord(int type, double a, double b, int n, std::vector<double>& values) {
  double lo = 0, hi = 0, step = 0;
  int count = 0;
  if (type != 1 || !AutoInt(a, b, n, lo, hi, step, count)) return false;
  const int m = std::min(n, count);
  values.push_back(lo);
  // Produces m + 1 values by repeated addition, so 0..7 with step 1 gives 0, 1, ..., 7.
  for (int i = 0; i < m; ++i) values.push_back(values.back() + step);
  // For a = -1, b = 0 the values end at 0 (within rounding), so the list becomes 0, 0.25, 0.5,
  // 0.75, 1.
  if (std::fabs(values.back()) < 1e-10) values = {0, 0.25, 0.5, 0.75, 1};
  return true;
}

void Vis2Graph::AdjustXAxis(double min, double max, int n, int snap) {
  // Labels are cleared first, so a failed AutoCoord leaves the axis without labels while its lines
  // and ticks keep their old values.
  m_xLabels.clear();
  m_xMin = min;
  m_xMax = max;
  if (!AutoCoord(m_xAxisType, min, max, n, m_xLabels)) return;
  // With snap the range widens to the rounded labels, so 0.3..6.8 would become 0..7.
  if (snap) m_xMin = m_xLabels.front(), m_xMax = m_xLabels.back();
  m_xLines = m_xTicks = m_xLabels;
}

void Vis2Graph::AdjustYAxis(double min, double max, int n, int snap) {
  m_yLabels.clear();
  m_yMin = min;
  m_yMax = max;
  if (!AutoCoord(m_yAxisType, min, max, n, m_yLabels)) return;
  if (snap) m_yMin = m_yLabels.front(), m_yMax = m_yLabels.back();
  m_yLines = m_yTicks = m_yLabels;
}

void Vis2Graph::SetYRLabels(double first, double last) {
  m_rightLabels.clear();
  if (first == last) return;
  const std::size_t n = m_yTicks.size();
  if (n == 0) return;
  m_rightLabels.resize(n);
  m_rightLabels[0] = first;
  // Each label adds (last - first) / (n - 1); 5 ticks from 0 to 100 give 0, 25, 50, 75, 100.
  // Setting the last entry directly avoids accumulated rounding, and with a single tick the only
  // label is last.
  for (std::size_t i = 1; i + 1 < n; ++i)
    m_rightLabels[i] = m_rightLabels[i - 1] + (last - first) / static_cast<double>(n - 1);
  m_rightLabels[n - 1] = last;
}

void Vis2Graph::SetAuxCS(double xMin, double yMin, double xMax, double yMax, int nx, int ny) {
  m_auxX.clear();
  m_auxY.clear();
  if (xMin < xMax && nx > 0) AutoCoord(m_xAxisType, xMin, xMax, nx, m_auxX);
  if (yMin < yMax) {
    // A negative ny reuses nx, so nx = 5, ny = -1 also gives the y list 5 intervals.
    const int k = ny >= 0 ? ny : std::max(nx, 0);
    if (k > 0) AutoCoord(m_yAxisType, yMin, yMax, k, m_auxY);
  }
}

bool Vis2Graph::SetDefault(bool snapX, bool snapY) {
  // Only empty label lists are filled, so labels set by the caller survive the first draw.
  if (m_xLabels.empty()) AdjustXAxis(m_xMin, m_xMax, 8, snapX);
  if (m_yLabels.empty()) AdjustYAxis(m_yMin, m_yMax, 8, snapY);
  m_defaultsRegistered = 1;
  // The tools are registered again on every call, and the returned indexes overwrite the stored
  // ones.
  m_borderPen = RegisterPen("Border Frame Line", DrawPen::kNull, 1, 0, 0, nullptr);
  m_backgroundFramePen = RegisterPen("Background Frame Line", DrawPen::kSolid, 1, 0, 0, nullptr);
  m_coordinatePen = RegisterPen("Vertical/Horizontal Coordinate Lines", DrawPen::kSolid, 1, 0xC0C0C0, 0xC0C0C0, nullptr);
  m_frameColor = RegisterColor("Frame Color", 0xC0C0C0, 0xFFFFFF);
  m_backgroundColor = RegisterColor("Background Color", 0xE0E0E0, 0xFFFFFF);
  m_axisFont = RegisterFont("Axis Font", "Arial", 100, 0, 0, 0, 0, 0, 0);
  return true;
}

// ---- Drawing

void Vis2Graph::OpenOn(draw::DC* dc, int scale) {
  // The plot area is opened before the graph's own set and closed before it in Close.
  m_plotArea.OpenOn(dc, scale);
  Vis2Set::OpenOn(dc, scale);
}

void Vis2Graph::Close() {
  m_plotArea.Close();
  Vis2Set::Close();
}

bool Vis2Graph::HasRanges() const {
  for (const auto& [lo, hi] : {std::pair{m_xMin, m_xMax}, std::pair{m_yMin, m_yMax}})
    if (lo == hi || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(hi - lo)) return false;
  return true;
}

int Vis2Graph::LogicalTick(int length, bool vertical) const {
  const Mapping* map = Map();
  if (!map || length == 0) return 0;
  const int magnitude = std::abs(length);
  // The length is converted as a positive size and its sign is restored afterwards, so a mapping
  // that flips an axis cannot reverse the tick's direction. The vertical argument picks cy for the
  // x ticks, which are vertical lines.
  const draw::Size logical = map->ToLogical(draw::Size(magnitude, magnitude));
  const int scaled = std::abs(vertical ? logical.cy : logical.cx);
  return length < 0 ? -scaled : scaled;
}

namespace {

// A rectangle with left <= right and top <= bottom.
draw::Rect Ordered(draw::Rect r) {
  r.NormalizeRect();
  return r;
}

// The direction of growing logical x, and of going down the plot
// (from its upper edge to its lower one), as +1 or -1.
int Sign(int from, int to) { return to >= from ? 1 : -1; }

std::string FormatValue(const char* format, double v) {
  char text[64];
  // snprintf cuts longer text to the 64-byte buffer.
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// Alignment of x labels and of y (and right) labels by their angle.
int XLabelFlags(int angle) {
  // An angle of 900 (tenths of a degree) right-aligns x labels and centres them vertically on
  // their point.
  if (angle == 900) return DrawFont::kRight | DrawFont::kMiddle;
  if (angle == -900 || angle == 2700) return DrawFont::kMiddle;
  return DrawFont::kCenter;
}

int YLabelFlags(int angle) {
  if (angle == 900) return DrawFont::kCenter | DrawFont::kBottom;
  if (angle == -900 || angle == 2700) return DrawFont::kCenter;
  return DrawFont::kRight | DrawFont::kMiddle;
}

}  // namespace

int Vis2Graph::EndLabelFlags(int flags, std::size_t i, std::size_t n, bool lowFree, bool highFree) {
  constexpr int kVertical = DrawFont::kMiddle | DrawFont::kBottom;
  // The first label's vertical bits are replaced by kBottom; the last label's are cleared, falling
  // back to the font's default vertical alignment.
  if (i == 0 && lowFree) flags = (flags & ~kVertical) | DrawFont::kBottom;
  if (i + 1 == n && highFree) flags &= ~kVertical;
  return flags;
}

void Vis2Graph::FillBackground(const draw::Rect& plot) {
  DrawColor* background = Color(m_backgroundColor);
  if (!background) return;
  // On screen, a background of colour 0xFFFFFF is not painted. When printing it always is.
  if (!IsPrinting() && background->GetColor() == 0xFFFFFF) return;
  background->Rect(Ordered(plot));
}

void Vis2Graph::FillMargins(const draw::Rect& outer, const draw::Rect& plot) {
  DrawColor* frame = Color(m_frameColor);
  if (!frame) return;
  if (IsPrinting() && frame->GetColor() == 0xFFFFFF) return;
  const draw::Rect o = Ordered(outer), p = Ordered(plot);
  // Four bands surround the plot: full-height strips left and right of it, and strips below and
  // above it spanning only the plot's width, so no two bands overlap. A band with no width or
  // height is skipped.
  const draw::Rect bands[] = {{o.left, o.top, p.left - 1, o.bottom},
                              {p.left, p.bottom + 1, p.right, o.bottom},
                              {p.left, o.top, p.right, p.top - 1},
                              {p.right + 1, o.top, o.right, o.bottom}};
  for (const draw::Rect& band : bands)
    if (band.right >= band.left && band.bottom >= band.top) frame->Rect(band);
}

// plot: left, upper edge, right, lower edge in logical coordinates.
void Vis2Graph::DrawGrid(const draw::Rect& plot, int xTick, int yTick) {
  // sx is +1 when logical x grows to the right, and sy is +1 when going down the plot increases
  // logical y. The tick ends use them so that a negative length points out of the plot.
  const int sx = Sign(plot.left, plot.right), sy = Sign(plot.top, plot.bottom);
  if (DrawPen* lines = Pen(m_coordinatePen)) {
    for (const double v : m_xLines) {
      lines->MoveTo(X(v), plot.bottom);
      lines->LineTo(X(v), plot.top);
    }
    if (m_yAxisShown) {
      for (const double v : m_yLines) {
        lines->MoveTo(plot.left, Y(v));
        lines->LineTo(plot.right, Y(v));
      }
    }
  }
  if (m_yAxisShown) {
    // Outward ticks (a negative length) use the background-frame pen, and inward ticks use the
    // coordinate-line pen.
    if (DrawPen* ticks = Pen(yTick < 0 ? m_backgroundFramePen : m_coordinatePen)) {
      // Outward ticks need a margin to show in, so they are skipped when the margin is zero.
      if (m_left > 0 || yTick > 0) {
        for (const double v : m_yTicks) {
          ticks->MoveTo(plot.left, Y(v));
          ticks->LineTo(plot.left + sx * yTick, Y(v));
        }
      }
      if (m_right > 0 || yTick > 0) {
        // Right ticks are drawn only at y ticks that have a right label.
        for (std::size_t i = 0; i < m_rightLabels.size() && i < m_yTicks.size(); ++i) {
          ticks->MoveTo(plot.right, Y(m_yTicks[i]));
          ticks->LineTo(plot.right - sx * yTick, Y(m_yTicks[i]));
        }
      }
    }
  }
  if (DrawPen* ticks = Pen(xTick < 0 ? m_backgroundFramePen : m_coordinatePen)) {
    if (m_bottom > 0 || xTick > 0) {
      for (const double v : m_xTicks) {
        ticks->MoveTo(X(v), plot.bottom);
        ticks->LineTo(X(v), plot.bottom - sy * xTick);
      }
    }
  }
}

// Corners lower-left, upper-left, upper-right, lower-right; the sides
// run up the left, along the top, down the right and back along the bottom.
void Vis2Graph::DrawFrames(const draw::Point outer[4]) {
  static constexpr bool kSides[4][4] = {
      {true, true, true, true}, {true, true, true, false}, {true, false, true, false}, {true, false, true, true}};
  // A style outside 1..3 draws all sides, like style 0.
  const bool* sides = kSides[m_frameStyle >= 1 && m_frameStyle <= 3 ? m_frameStyle : 0];
  const draw::Point plot[4] = {m_logicalCorners[kLowerLeft], m_logicalCorners[kUpperLeft],
                               m_logicalCorners[kUpperRight], m_logicalCorners[kLowerRight]};
  const std::pair<int, const draw::Point*> frames[] = {{m_borderPen, outer}, {m_backgroundFramePen, plot}};
  for (const auto& [penIndex, corners] : frames) {
    DrawPen* pen = Pen(penIndex);
    if (!pen) continue;
    // Hidden sides use MoveTo, so the next visible side still starts at the correct corner.
    pen->MoveTo(corners[0].x, corners[0].y);
    for (int side = 0; side < 4; ++side) {
      const draw::Point& to = corners[(side + 1) % 4];
      if (sides[side]) pen->LineTo(to.x, to.y);
      else pen->MoveTo(to.x, to.y);
    }
  }
}

void Vis2Graph::DrawLabels(const draw::Rect& plot, int xTick, int yTick) {
  DrawFont* font = Font(m_axisFont);
  if (!font) return;
  const int sx = Sign(plot.left, plot.right), sy = Sign(plot.top, plot.bottom);
  if (m_bottom > 0 && m_xLabelsShown) {
    // x labels sit 5/4 of an outward tick below the plot; a tick of -60 puts them 75 units below
    // the plot's lower edge.
    const int y = plot.bottom + (xTick < 0 ? sy * (5 * -xTick / 4) : 0);
    for (const double v : m_xLabels)
      font->Print(FormatValue("%.7g", v), draw::Point(X(v), y), m_xLabelAngle, XLabelFlags(m_xLabelAngle));
  }
  if (m_left <= 0 || !m_yAxisShown || m_yLabelsSuppressed) return;
  const int flags = YLabelFlags(m_yLabelAngle);
  const int x = plot.left - (yTick < 0 ? sx * (5 * -yTick / 4) : 0);
  for (std::size_t i = 0; i < m_yLabels.size(); ++i) {
    const double v = m_yLabels[i];
    font->Print(FormatValue("%.7g", v), draw::Point(x, Y(v)), m_yLabelAngle,
                EndLabelFlags(flags, i, m_yLabels.size(), m_bottom <= 0, m_top <= 0));
  }
  // Right labels are placed eight outward tick lengths right of the plot. They take the y of the y
  // label with the same index, so 25 prints as "25.0%" at the second label's height.
  const int xRight = plot.right + (yTick < 0 ? sx * 8 * -yTick : 0);
  const std::size_t n = std::min(m_rightLabels.size(), m_yLabels.size());
  for (std::size_t i = 0; i < n; ++i)
    font->Print(FormatValue("%.1f%%", m_rightLabels[i]), draw::Point(xRight, Y(m_yLabels[i])), m_yLabelAngle,
                EndLabelFlags(flags, i, n, m_bottom <= 0, m_top <= 0));
}

void Vis2Graph::OnDraw() {
  // Nothing is drawn until SetCoord has fixed the coordinates.
  if (!m_coordFixed) return;
  if (!m_defaultsRegistered) SetDefault(true, true);
  // Defaults apply only to what was never set: a size of 5000 x 4000 and margins of 800.
  if (!m_sizeSet) SetSize(draw::Size(5000, 4000));
  if (!m_marginsSet) SetMargins(800, 800, 800, 800);
  PrepareMapping();
  const draw::Point outer[4] = {R2L(draw::Point(0, 0)), R2L(draw::Point(0, m_height)),
                                R2L(draw::Point(m_width, m_height)), R2L(draw::Point(m_width, 0))};
  const draw::Point& ll = m_logicalCorners[kLowerLeft];
  const draw::Point& ur = m_logicalCorners[kUpperRight];
  const draw::Rect plot(ll.x, ur.y, ur.x, ll.y);
  const bool ranges = HasRanges();
  FillBackground(plot);
  // The plot area's origin is reset on each draw to the plot's lower-left corner in graph units.
  m_plotArea.Origin(draw::Point(m_left, m_bottom));
  if (ranges) m_plotArea.OnDraw();
  // The margins are filled after the series, so any series drawing that crosses the plot edge is
  // covered.
  FillMargins(draw::Rect(outer[0].x, outer[1].y, outer[2].x, outer[0].y), plot);
  const int xTick = LogicalTick(m_xTickLength, true);
  const int yTick = LogicalTick(m_yTickLength, false);
  if (ranges) DrawGrid(plot, xTick, yTick);
  DrawFrames(outer);
  if (ranges) DrawLabels(plot, xTick, yTick);
  // The graph's own children are drawn last, on top of the frame and labels.
  Vis2Set::OnDraw();
}

MouseAction Vis2Graph::OnMouse(const MouseStatus& status) {
  // The plot area is selected and asked first; only a miss, meaning no target, passes the event on
  // to the graph's own children.
  m_plotArea.Select(1);
  const MouseAction action = m_plotArea.OnMouse(status);
  if (action.target) return action;
  return Vis2Set::OnMouse(status);
}
