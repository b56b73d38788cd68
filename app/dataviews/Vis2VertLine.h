#pragma once
// A position marker on a graph: a vertical line at a world x across the
// whole world y range of the enclosing graph and, optionally, a horizontal
// line at a world y across its whole x range.  The marker takes no room
// (its size is always 0 by 0) and draws straight onto the window that shows
// the drawing, so that it moves without the drawing being rebuilt; every
// move invalidates that window, so the old line goes with the next repaint.
//
// Modes of the drawing operations: 0 keeps the value, 1 first moves it to
// the world minimum of the graph, 2 to the world maximum (an out-of-range
// selection is pinned to the edge it passed).

#include <limits>

#include "plotlib/Vis2.h"

// Marks the whole window that shows the element's drawing for repainting,
// its background erased; nothing without a window.
void InvalidateWholeWindow(const Vis2& element);

class Vis2VertLine : public Vis2 {
 public:
  static constexpr double kNone = std::numeric_limits<double>::infinity();

  Vis2VertLine();
  explicit Vis2VertLine(double x);
  Vis2VertLine(double x, double y);
  ~Vis2VertLine() override;

  double X() const { return m_x; }
  double Y() const { return m_y; }
  void SetX(double x) { m_x = x; }
  void SetY(double y) { m_y = y; }
  // Set once the vertical line has been drawn.
  int Drawn() const { return m_drawn; }

  void DrawFirstLine(draw::DC* dc, int mode);
  // Nothing while y is kNone.
  void DrawSecondLine(draw::DC* dc, int mode);
  // With a window: store, draw on the window's client area and invalidate
  // the whole window; else only store.
  void MoveFirstLine(double x, int mode);
  void MoveSecondLine(double y, int mode);
  // Both lines, mode 0, on the given (printer) context.
  void PrintLines(draw::DC* dc);

  draw::Size Size() override { return draw::Size(); }
  void OnDraw() override;

 private:
  // The line between two world points of the enclosing graph, in logical
  // coordinates when the context prints or is the drawing pass's, else in
  // device coordinates.
  void DrawSegment(draw::DC* dc, double x0, double y0, double x1, double y1);

  double m_x = 0;
  double m_y = kNone;
  int m_drawn = 0;
};
