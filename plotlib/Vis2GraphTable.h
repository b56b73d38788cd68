#pragma once
// Graphs in a grid with a margin band on every side.  The element is a
// 3 x 3 table: the top and bottom margins span its three columns, the left
// and right margins stand beside the centre cell, which holds the graph
// grid (an inner table of nx columns and ny rows of graphs, row 0 at the
// top).  The graphs of one column can share an x range and the graphs of
// one row a y range.  Each layout sizes the margin cells from the table's
// current size and places them around the grid.

#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Table.h"

class Vis2GraphTable : public Vis2Table {
  DECLARE_SERIAL(Vis2GraphTable)

 public:
  // The frame with its nine cells empty, margins 400, no grid.
  Vis2GraphTable();
  // One column of n graphs of 4000 x 3000.
  explicit Vis2GraphTable(int n);
  // The frame and an nx x ny grid of graphs of the given size, each with
  // margins left 500 and 0 elsewhere and the ranges 0..1 fixed; margins
  // 400.
  Vis2GraphTable(int nx, int ny, draw::Size size, int = 0);

  // The Vis2Table part; int32 left, top, right, bottom margins, nx, ny.
  void Serialize(serial::Archive& ar) override;

  // A negative top, right or bottom takes left; lays out again.
  void SetMargins(int left, int top, int right, int bottom);
  // Lays out again at the table's current size (which follows from its
  // cells); the argument is not used.
  void SetSize(const draw::Size&) override { AdjustSizes(); }
  Vis2Table* GetTable() const { return m_grid; }
  int NGx() const { return m_nx; }
  int NGy() const { return m_ny; }
  // Null without a grid or outside it.
  Vis2Graph* GetGraph(int col, int row) const;
  Vis2Graph* GetGraph(int row) const { return GetGraph(0, row); }
  // Puts g into the grid cell, keeping its spans; a different element
  // that was there is deleted.  Nothing when g is already there.  The
  // table takes g in every case: outside the grid (or without one) g is
  // deleted, unless it already sits in another cell of the grid.
  void SetGraph(Vis2Graph* g, int col, int row);
  void SetGraph(Vis2Graph* g, int row) { SetGraph(g, 0, row); }
  // Every graph of column col gets the x range min..max (row row the y
  // range), fixed, as its initial range too; its other range stays.
  void SetXCoord(int col, double min, double max);
  void SetYCoord(int row, double min, double max);
  // The margin cells; std::invalid_argument when the frame has no such slot.
  Vis2* TopMargin() const { return tab(0, 0); }
  Vis2* LeftMargin() const { return tab(0, 1); }
  Vis2* RightMargin() const { return tab(2, 1); }
  Vis2* BottomMargin() const { return tab(0, 2); }
  void GetMargins(int& left, int& top, int& right, int& bottom) const;

 private:
  void SetCells(int nx, int ny, const draw::Size& size);
  void AdjustSizes();
  // The grid's graphs, column by column.
  template <class Visit>
  void ForGraphs(Visit visit) const;

  Vis2Table* m_grid = nullptr;
  int m_left = 400, m_top = 400, m_right = 400, m_bottom = 400;
  int m_nx = 0, m_ny = 0;
  int m_adjusting = 0;
};
