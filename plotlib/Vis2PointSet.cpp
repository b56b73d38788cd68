/*
 * Draws a data series inside its enclosing graph. OnDraw fills the area first, then draws the
 * line, then the series' symbol and the per-point symbols, so later layers paint over the fill.
 * Each plot reads the graph's current float ranges. Extension codes become extra end points
 * through ExtensionPoint and, for the area, plot corners through CornerIndex. AdjustXAxis and
 * AdjustYAxis widen a range to the points before handing it to the graph, and OnMouse hit-tests
 * the points in device pixels.
 */
#include "plotlib/Vis2PointSet.h"

#include <cmath>
#include <cstdlib>

#include "platform/serial/Archive.h"
#include "plotlib/DrawColor.h"
#include "plotlib/DrawPen.h"
#include "plotlib/DrawSymbol.h"
#include "plotlib/Mapping.h"
#include "plotlib/PlotUtil.h"
#include "plotlib/Vis2Graph.h"

IMPLEMENT_SERIAL(Vis2PointSet, Vis2, 0)

void Vis2PointSet::Serialize(serial::Archive& ar) {
  Vis2::Serialize(ar);
  SerializeInts(ar, {&m_symbol, &m_pen, &m_colour});
  if (ar.IsStoring()) ar << m_first << m_last;
  else ar >> m_first >> m_last;
}

// Null when the ancestor found is not a Vis2Graph; the plot and axis methods that use it then do
// nothing.
Vis2Graph* Vis2PointSet::Graph() const { return dynamic_cast<Vis2Graph*>(GetParentClass(kClassGraph)); }

bool Vis2PointSet::ExtensionPoint(unsigned code, double x, double y, double xMin, double yMin, double xMax,
                                  double yMax, double& ex, double& ey) {
  switch (code) {
    case 1: ex = x, ey = yMax; return true;
    case 2: ex = xMin, ey = y; return true;
    case 3: ex = x, ey = yMin; return true;
    case 4: ex = xMax, ey = y; return true;
    case 5: ex = xMin, ey = yMax; return true;
    case 6: ex = xMin, ey = yMin; return true;
    case 7: ex = xMax, ey = yMax; return true;
    case 8: ex = xMax, ey = yMin; return true;
    default: return false;
  }
}

int Vis2PointSet::CornerIndex(unsigned code) {
  static constexpr int kCorners[] = {-1, 2, 1, 0, 3, 1, 0, 2, 0};
  return code < 9 ? kCorners[code] : -1;
}

draw::Point Vis2PointSet::Cpt(int i) { return F2R(X(i), Y(i)); }

void Vis2PointSet::Plot(DrawSymbol* s) {
  Vis2Graph* graph = Graph();
  if (!s || !graph) return;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  const long n = static_cast<long>(NPoints());
  for (long i = m_symbolAtFirst ? 0 : 1; i < n; ++i) {
    const double x = X(i), y = Y(i);
    // Bounds are inclusive here but strict for the line's extensions below, so a point on an edge
    // gets a symbol but no extension.
    if (x >= xMin && x <= xMax && y >= yMin && y <= yMax) s->PlotOn(this, F2L(x, y));
  }
}

void Vis2PointSet::Plot(DrawSymbol* s, int i) {
  if (s) s->PlotOn(this, X(i), Y(i));
}

void Vis2PointSet::Plot(DrawPen* p, unsigned first, unsigned last) {
  Vis2Graph* graph = Graph();
  const long n = static_cast<long>(NPoints());
  if (!p || !graph || n == 0) return;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  const auto inside = [&](double x, double y) { return x > xMin && x < xMax && y > yMin && y < yMax; };
  // sx, sy start at point 0, so they stay there when ExtensionPoint returns false. With an
  // extension, the first LineTo draws from the edge to point 0; without one, that first segment
  // has zero length.
  double sx = X(0), sy = Y(0);
  if (inside(sx, sy)) ExtensionPoint(first, X(0), Y(0), xMin, yMin, xMax, yMax, sx, sy);
  p->MoveTo(this, sx, sy);
  for (long i = 0; i < n; ++i) p->LineTo(this, X(i), Y(i));
  double ex = 0, ey = 0;
  if (inside(X(n - 1), Y(n - 1)) && ExtensionPoint(last, X(n - 1), Y(n - 1), xMin, yMin, xMax, yMax, ex, ey))
    p->LineTo(this, ex, ey);
}

void Vis2PointSet::Plot(DrawColor* c, unsigned first, unsigned last) {
  Vis2Graph* graph = Graph();
  const std::vector<double>* xs = GetXVec();
  const std::vector<double>* ys = GetYVec();
  const long n = static_cast<long>(NPoints());
  if (!c || !graph || n == 0 || !xs || !ys) return;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  std::vector<double> ox, oy;
  double ex = 0, ey = 0;
  if (ExtensionPoint(first, X(0), Y(0), xMin, yMin, xMax, yMax, ex, ey)) ox.push_back(ex), oy.push_back(ey);
  ox.insert(ox.end(), xs->begin(), xs->end());
  oy.insert(oy.end(), ys->begin(), ys->end());
  if (ExtensionPoint(last, X(n - 1), Y(n - 1), xMin, yMin, xMax, yMax, ex, ey)) ox.push_back(ex), oy.push_back(ey);
  // Corners are added from the last end's corner round to the first end's, that one excluded, and
  // equal indexes add none. Example: first 2 (left, corner 1) and last 4 (right, corner 3): k = 3
  // adds (xMax, yMin), k = 0 adds (xMin, yMin), and the outline then closes back to the left-edge
  // start.
  const int from = CornerIndex(last), to = CornerIndex(first);
  if (from >= 0 && to >= 0) {
    const double cornerX[4] = {xMin, xMin, xMax, xMax};
    const double cornerY[4] = {yMin, yMax, yMax, yMin};
    for (int k = from; k != to; k = (k + 1) % 4) ox.push_back(cornerX[k]), oy.push_back(cornerY[k]);
  }
  // The vectors are meant to be as long as each other; the outline takes
  // the pairs that both give.
  const std::size_t pairs = std::min(ox.size(), oy.size());
  c->Polygon(this, ox.data(), oy.data(), static_cast<int>(pairs));
}

void Vis2PointSet::WidenRange(double& lo, double& hi, bool xAxis) const {
  const long n = static_cast<long>(NPoints());
  if (n == 0) return;
  const auto value = [&](long i) { return xAxis ? X(i) : Y(i); };
  // An empty or inverted range restarts at the first point. Non-finite values are skipped, and a
  // non-finite bound is replaced by the next finite value. Example: range 0..1 with values 2 and 5
  // becomes 0..5.
  if (lo >= hi) lo = hi = value(0);
  for (long i = 0; i < n; ++i) {
    const double v = value(i);
    if (!std::isfinite(v)) continue;
    if (!std::isfinite(lo) || v < lo) lo = v;
    if (!std::isfinite(hi) || v > hi) hi = v;
  }
}

void Vis2PointSet::AdjustXAxis(int n) {
  Vis2Graph* graph = Graph();
  if (!graph) return;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  WidenRange(xMin, xMax, true);
  graph->AdjustXAxis(xMin, xMax, n, 1);
}

void Vis2PointSet::AdjustYAxis(int n) {
  Vis2Graph* graph = Graph();
  if (!graph) return;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  WidenRange(yMin, yMax, false);
  graph->AdjustYAxis(yMin, yMax, n, 1);
}

void Vis2PointSet::OnDraw() {
  if (m_colour != -1) Plot(Color(m_colour), m_first, m_last);
  if (m_pen != -1) Plot(Pen(m_pen), m_first, m_last);
  if (m_symbol != -1) Plot(Symbol(m_symbol));
  const std::size_t n = NPoints();
  // Point symbols beyond the last point are ignored.
  for (std::size_t i = 0; i < m_pointSymbols.size() && i < n; ++i)
    Plot(Symbol(static_cast<int>(m_pointSymbols[i])), static_cast<int>(i));
}

MouseAction Vis2PointSet::OnMouse(const MouseStatus& status) {
  MouseAction action;
  const Mapping* map = Map();
  if (!Selected() || status.button != 1 || status.pressed != 1 || !map) return action;
  // Distance is |dx| + |dy| in device pixels. Because best starts at 1000 and the test is strict,
  // the earliest of equally near points wins.
  int best = 1000, found = -1;
  const int n = static_cast<int>(nCpt());
  for (int i = 0; i < n; ++i) {
    // F2R gives the point's absolute drawing position, which the Mapping turns into device pixels
    // to compare with the mouse.
    const draw::Point p = map->ToDevice(F2R(X(i), Y(i)));
    const int distance = std::abs(p.x - status.point.x) + std::abs(p.y - status.point.y);
    if (distance < best) best = distance, found = i;
  }
  if (found >= 0 && best < 8) {
    action.cursor = kCursorUpArrow;
    action.kind = MouseAction::kControlPoint;
    action.index = found;
    action.target = this;
  }
  return action;
}
