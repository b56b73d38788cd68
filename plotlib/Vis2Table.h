#pragma once
// A grid of cells with column and row spans (the frame of graph tables).
// Cells are the Vis2Set children, cell (c, r) in slot c + r * columns.
// Layout makes every column as wide as its widest cell and every row as
// high as its highest (a spanning cell counts over its span); rows run
// from the top down and a cell's lower-left corner lies at the bottom of
// its last row.

#include <vector>

#include "plotlib/Vis2Set.h"

class Vis2Table : public Vis2Set {
  DECLARE_SERIAL(Vis2Table)

 public:
  Vis2Table() = default;
  Vis2Table(unsigned columns, unsigned rows);

  // int32 columns, rows; per column its row spans of columns, then its
  // row spans of rows; then the Vis2Set part.  Loading first deletes every
  // cell.
  void Serialize(serial::Archive& ar) override;

  int Columns() const { return static_cast<int>(m_colSpan.size()); }
  int Rows() const { return m_colSpan.empty() ? 0 : static_cast<int>(m_colSpan.front().size()); }
  // Spans become zeros; the child array gets columns * rows slots.
  void Create(unsigned columns, unsigned rows);
  // Spans keep their values; elements keep their slots (so they move to
  // other cells when the number of columns changes).  Elements in slots
  // that no longer exist are deleted.
  void ReDim(unsigned columns, unsigned rows);
  // Empties the span arrays only.
  void Clear();
  // Puts e into cell (col, row) with its spans; a span past the last
  // column or row is cut.  An element already in the cell is deleted.
  // The table owns e from the call on, also when it refuses the cell
  // (outside the table, or a negative span): a refused e is deleted at
  // once, unless it already sits in another cell, where it stays.  The
  // caller keeps no pointer to an element it passed.
  void SetCell(unsigned col, unsigned row, Vis2* e, int colSpan, int rowSpan);
  // Raises std::invalid_argument for a slot outside the child array.
  Vis2* tab(unsigned col, unsigned row) const;
  // Null outside the table.
  Vis2* operator()(unsigned col, unsigned row) const;
  void SetCellDim(unsigned col, unsigned row, int colSpan, int rowSpan);
  void GetCellDim(unsigned col, unsigned row, int& colSpan, int& rowSpan) const;
  // x[c]: left edge of column c; y[r]: top of row r below the table's top;
  // x[columns] and y[rows] are the table's width and height.
  void GetPosition(std::vector<int>& x, std::vector<int>& y);

  draw::Size Size() override;
  draw::Size MinSize() override { return Size(); }
  // Lays the cells out, scaled to size (a side of 0 or less: natural).
  void SetSize(const draw::Size& size) override;
  void OnDraw() override;
  void OnPrint(draw::DC* dc, ui::PrintInfo* info) override;
  void OnPrintGraph(draw::DC* dc, ui::PrintInfo* info) override;
  // A child's new size (code 1) lays the table out again and is passed on;
  // the sizes the table itself gives its cells do not.
  int OnNotify(Vis2* sender, int code) override;

 private:
  bool InTable(unsigned col, unsigned row) const {
    return col < static_cast<unsigned>(Columns()) && row < static_cast<unsigned>(Rows());
  }
  Vis2* Cell(int col, int row) const;
  // Resizes the child array; elements in dropped slots are deleted.
  void ResizeSlots(std::size_t slots);

  std::vector<std::vector<int>> m_colSpan, m_rowSpan;  // [column][row]
  bool m_layingOut = false;
};
