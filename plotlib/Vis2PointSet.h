#pragma once
// A data series in a graph's plot area: a filled area, a line and symbols
// drawn in data values through the enclosing graph (the nearest ancestor
// answering IsClass(4)), whose world ranges bound what is drawn.  The
// points come from virtual accessors, so a derived class decides where
// they are kept; this base has none.  The line and the area may be
// extended from their end points to the plot's edges and corners by
// extension codes:
//
//   0 none, 1 up to the top edge, 2 to the left edge, 3 down to the bottom
//   edge, 4 to the right edge, 5 the top-left corner, 6 the bottom-left
//   corner, 7 the top-right corner, 8 the bottom-right corner
//
// (unknown codes count as 0).  The line takes an extension only where its
// end point lies strictly inside the ranges; the area always takes it, and
// when both ends are extended it closes around the plot corners.

#include <cstdint>
#include <vector>

#include "plotlib/Vis2.h"

class DrawColor;
class DrawPen;
class DrawSymbol;
class Vis2Graph;

class Vis2PointSet : public Vis2 {
  DECLARE_SERIAL(Vis2PointSet)

 public:
  Vis2PointSet() = default;

  // The Vis2 part; int32 symbol, pen, colour; uint32 first and last
  // extension.  The first-point flag and the point symbols are not kept.
  void Serialize(serial::Archive& ar) override;

  // The points.  X(i) and Y(i) require i < NPoints().  The vectors are
  // null for a series that does not keep its points in vectors.
  virtual unsigned NPoints() const { return 0; }
  virtual double X(long) const { return 0.0; }
  virtual double Y(long) const { return 0.0; }
  virtual const std::vector<double>* GetXVec() const { return nullptr; }
  virtual const std::vector<double>* GetYVec() const { return nullptr; }

  // Tool indexes of the nearest scope; -1: none.  atFirstPoint false
  // leaves point 0 without the series' symbol.
  void SetSymbol(int index, bool atFirstPoint) { m_symbol = index, m_symbolAtFirst = atFirstPoint; }
  void SetPen(int index) { m_pen = index; }
  void SetColor(int index) { m_colour = index; }
  int GetSymbol() const { return m_symbol; }
  int GetPen() const { return m_pen; }
  int GetColor() const { return m_colour; }
  void SetExtension(unsigned first, unsigned last) { m_first = first, m_last = last; }
  void GetExtension(unsigned& first, unsigned& last) const { first = m_first, last = m_last; }
  // A symbol drawn at the point of the same position, besides the
  // series' own.
  void AddSymbol(int index) { m_pointSymbols.push_back(static_cast<std::uint32_t>(index)); }

  // The series' symbol at its points within the ranges (edges included).
  void Plot(DrawSymbol* s);
  // s at point i, when it lies within the ranges.
  void Plot(DrawSymbol* s, int i);
  // The line through the points, clipped to the ranges.
  void Plot(DrawPen* p, unsigned first, unsigned last);
  // The area of the points filled as one polygon (not clipped).
  void Plot(DrawColor* c, unsigned first, unsigned last);
  // Widen the graph's x (y) range to the points and recompute its labels
  // on at most n intervals, snapping the range to them.
  void AdjustXAxis(int n);
  void AdjustYAxis(int n);

  // Every point is a control point, at its absolute drawing position.
  unsigned nCpt() override { return NPoints(); }
  draw::Point Cpt(int i) override;
  void OnDraw() override;
  void OnPrint(draw::DC*, ui::PrintInfo*) override { OnDraw(); }
  // A selected series answers a left press within 8 device pixels
  // (|dx| + |dy|) of a point with that point as a control point.
  MouseAction OnMouse(const MouseStatus& status) override;

  // The extra point of an extension code for the end point (x, y) in the
  // ranges; false for code 0 or an unknown code.
  static bool ExtensionPoint(unsigned code, double x, double y, double xMin, double yMin, double xMax, double yMax,
                             double& ex, double& ey);
  // The plot corner of a code in the cycle 0 bottom-left, 1 top-left,
  // 2 top-right, 3 bottom-right; -1 for code 0 or an unknown code.
  static int CornerIndex(unsigned code);

 protected:
  Vis2Graph* Graph() const;

 private:
  // Widens [lo, hi] (or starts it at the first point when empty) over one
  // coordinate of the points.
  void WidenRange(double& lo, double& hi, bool xAxis) const;

  int m_symbol = -1;
  int m_pen = -1;
  int m_colour = -1;
  std::uint32_t m_first = 0;
  std::uint32_t m_last = 0;
  bool m_symbolAtFirst = true;
  std::vector<std::uint32_t> m_pointSymbols;
};
