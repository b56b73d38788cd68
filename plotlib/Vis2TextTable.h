#pragma once
// The table of texts that the numeric reports are made of: a grid of text
// cells addressed by column and row.  A cell exists only once a style (a
// prototype text whose font, format, frame, background, line and size it
// copies) has been given to it.  Texts are put in printf-style; one text
// can fill neighbouring cells, its parts separated by tabs.  The table
// sizes itself from its cells: every column is as wide as its widest cell
// and every row as high as its highest, and all cells then get those
// common sizes.  For paging it can cut itself between rows and repeat its
// header rows on the continuation.
//
// The cells are not children of the set (the child list stays empty), so
// they are neither hit-tested nor selected one by one.

#include <memory>
#include <vector>

#include "plotlib/Vis2Set.h"
#include "plotlib/Vis2Text.h"

class Vis2TextTable : public Vis2Set {
  DECLARE_SERIAL(Vis2TextTable)

 public:
  Vis2TextTable() = default;
  Vis2TextTable(int columns, int rows);
  ~Vis2TextTable() override;

  // Only the Vis2Set part; cells, sizes and counts are not archived.
  void Serialize(serial::Archive& ar) override;

  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  void SetNHeaderRows(int n) { m_headerRows = n; }
  int GetNHeaderRows() const { return m_headerRows; }
  // Every cell of the two inclusive ranges that lies in the table gets a
  // copy of the prototype (its old text goes).
  void SetStyle(int firstColumn, int lastColumn, int firstRow, int lastRow, const Vis2Text& prototype);
  // printf-style, at most 4999 characters; an empty result changes
  // nothing.  Tabs send the following parts to the next columns, wrapping
  // to the next row at the starting column; parts for cells that are
  // outside or unstyled are dropped.  Nothing happens for an unstyled
  // starting cell.
  void SetText(int column, int row, const char* format, ...) __attribute__((format(printf, 4, 5)));
  // The cell, or null when it has no style or lies outside.
  Vis2Text* Cell(int column, int row) const;

  // Lays the table out at its natural size.
  draw::Size Size() override;
  // Lays the table out scaled to size (a side of 0 or less: natural); a
  // table whose cells have no extent stays at zero.
  void SetSize(const draw::Size& size) override;
  void OpenOn(draw::DC* dc, int scale) override;
  void OnDraw() override;
  // Cuts the table below the rows that fit into height and returns the
  // rest (with copies of the header rows first), or null when all fit.
  std::unique_ptr<Vis2TextTable> SplitVert(int height);

 private:
  int RowHeight(int row);

  int m_width = 0, m_height = 0;
  int m_columns = 0, m_rows = 0;
  int m_headerRows = 0;
  // [column][row]
  std::vector<std::vector<std::unique_ptr<Vis2Text>>> m_cells;
};
