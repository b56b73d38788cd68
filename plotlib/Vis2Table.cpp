/*
 * Arranges child elements in a grid where a cell may span further columns and rows. Spans live in
 * two arrays indexed [column][row], and cells live in the child slots. GetPosition derives column
 * edges and row tops from the cells' sizes. SetSize scales those edges and gives every cell its
 * size and origin, and drawing and printing lay the table out at natural size first. m_layingOut
 * lets OnNotify tell apart notices caused by the table's own layout.
 */
#include "plotlib/Vis2Table.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/serial/Archive.h"
#include "platform/ui/PrintInfo.h"

using draw::MulDiv;

IMPLEMENT_SERIAL(Vis2Table, Vis2Set, 0)

Vis2Table::Vis2Table(unsigned columns, unsigned rows) { Create(columns, rows); }

void Vis2Table::ResizeSlots(std::size_t slots) {
  std::vector<Vis2*>& children = Children();
  while (children.size() > slots) {
    Vis2* e = children.back();
    children.pop_back();
    // An element is deleted only when no remaining slot still holds it, so an element in two
    // dropped slots is deleted once, by the last of them.
    if (e && std::find(children.begin(), children.end(), e) == children.end()) delete e;
  }
  children.resize(slots, nullptr);
}

void Vis2Table::Create(unsigned columns, unsigned rows) {
  m_colSpan.assign(columns, std::vector<int>(rows, 0));
  m_rowSpan.assign(columns, std::vector<int>(rows, 0));
  ResizeSlots(static_cast<std::size_t>(columns) * rows);
}

void Vis2Table::ReDim(unsigned columns, unsigned rows) {
  for (auto* spans : {&m_colSpan, &m_rowSpan}) {
    spans->resize(columns);
    for (std::vector<int>& column : *spans) column.resize(rows, 0);
  }
  ResizeSlots(static_cast<std::size_t>(columns) * rows);
}

void Vis2Table::Clear() {
  m_colSpan.clear();
  // Columns and Rows then report 0, while the child slots and their elements stay.
  m_rowSpan.clear();
}

void Vis2Table::SetCell(unsigned col, unsigned row, Vis2* e, int colSpan, int rowSpan) {
  if (!InTable(col, row) || colSpan < 0 || rowSpan < 0) {
    const std::vector<Vis2*>& children = Children();
    if (std::find(children.begin(), children.end(), e) == children.end()) delete e;
    return;
  }
  // Example: four columns, col 2 and span 5 give a span of 2.
  colSpan = std::min(colSpan, Columns() - static_cast<int>(col));
  rowSpan = std::min(rowSpan, Rows() - static_cast<int>(row));
  const std::size_t slot = col + static_cast<std::size_t>(row) * Columns();
  std::vector<Vis2*>& children = Children();
  // The child array may hold fewer slots than the grid, so it is grown to reach this one.
  if (slot >= children.size()) children.resize(slot + 1, nullptr);
  // A different element already in the cell is removed through Del; setting the same element again
  // keeps it.
  if (Vis2* old = children[slot]; old && old != e) Del(old);
  children[slot] = e;
  if (e) e->SetParent(this);
  m_colSpan[col][row] = colSpan;
  m_rowSpan[col][row] = rowSpan;
}

Vis2* Vis2Table::tab(unsigned col, unsigned row) const {
  const std::size_t slot = col + static_cast<std::size_t>(row) * Columns();
  if (slot >= Children().size()) throw std::invalid_argument("table cell out of range");
  return Children()[slot];
}

Vis2* Vis2Table::operator()(unsigned col, unsigned row) const { return InTable(col, row) ? tab(col, row) : nullptr; }

Vis2* Vis2Table::Cell(int col, int row) const {
  const std::size_t slot = static_cast<std::size_t>(col) + static_cast<std::size_t>(row) * Columns();
  return slot < Children().size() ? Children()[slot] : nullptr;
}

void Vis2Table::SetCellDim(unsigned col, unsigned row, int colSpan, int rowSpan) {
  if (!InTable(col, row)) return;
  m_colSpan[col][row] = colSpan;
  m_rowSpan[col][row] = rowSpan;
}

void Vis2Table::GetCellDim(unsigned col, unsigned row, int& colSpan, int& rowSpan) const {
  if (!InTable(col, row)) return;
  colSpan = m_colSpan[col][row];
  rowSpan = m_rowSpan[col][row];
}

// Spans are kept within the table by SetCell; SetCellDim and loading may
// store others, which are held to the table here.
void Vis2Table::GetPosition(std::vector<int>& x, std::vector<int>& y) {
  const int columns = Columns(), rows = Rows();
  x.assign(static_cast<std::size_t>(columns) + 1, 0);
  y.assign(static_cast<std::size_t>(rows) + 1, 0);
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      Vis2* e = Cell(c, r);
      if (!e) continue;
      // Example: a width-120 cell at column 0 spanning 2 and a width-50 cell spanning 1 give x[1]
      // 50 and x[2] 120; a width-40 cell in column 1 then tries 50 + 40 = 90 and x[2] stays 120.
      const int to = c + std::clamp(m_colSpan[c][r], 0, columns - c);
      x[to] = std::max(x[to], x[c] + e->Size().cx);
    }
    // Carrying the edge forward keeps the edges non-decreasing when no cell ends at the next
    // column.
    x[c + 1] = std::max(x[c + 1], x[c]);
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Vis2* e = Cell(c, r);
      if (!e) continue;
      const int to = r + std::clamp(m_rowSpan[c][r], 0, rows - r);
      y[to] = std::max(y[to], y[r] + e->Size().cy);
    }
    y[r + 1] = std::max(y[r + 1], y[r]);
  }
}

draw::Size Vis2Table::Size() {
  std::vector<int> x, y;
  GetPosition(x, y);
  return draw::Size(x.back(), y.back());
}

// A table whose cells have no extent is not scaled.  The cells' notices
// of their new sizes are the table's own doing and start no layout.
void Vis2Table::SetSize(const draw::Size& size) {
  // The previous flag is kept so that a nested call does not clear it for its caller.
  const bool nested = std::exchange(m_layingOut, true);
  std::vector<int> x, y;
  GetPosition(x, y);
  const int width = x.back(), height = y.back();
  if (size.cx > 0 && width != 0)
    for (int& v : x) v = MulDiv(v, size.cx, width);
  if (size.cy > 0 && height != 0)
    for (int& v : y) v = MulDiv(v, size.cy, height);
  const int columns = Columns(), rows = Rows();
  const int h = y.back();
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      Vis2* e = Cell(c, r);
      if (!e) continue;
      const int right = c + std::clamp(m_colSpan[c][r], 0, columns - c);
      const int bottom = r + std::clamp(m_rowSpan[c][r], 0, rows - r);
      e->SetSize(draw::Size(x[right] - x[c], y[bottom] - y[r]));
      // Rows are measured from the top, origins from the bottom: with row tops y = {0, 20, 50} and
      // h = 50, a row-0 cell sits at 30 and a row-1 cell at 0.
      e->Origin(draw::Point(x[c], h - y[bottom]));
    }
  }
  m_layingOut = nested;
}

void Vis2Table::OnDraw() {
  SetSize(draw::Size());
  Vis2Set::OnDraw();
}

void Vis2Table::OnPrint(draw::DC* dc, ui::PrintInfo* info) {
  SetSize(draw::Size());
  Vis2Set::OnPrint(dc, info);
}

void Vis2Table::OnPrintGraph(draw::DC* dc, ui::PrintInfo* info) {
  SetSize(draw::Size());
  Vis2Set::OnPrintGraph(dc, info);
}

int Vis2Table::OnNotify(Vis2*, int code) {
  if (code == 1 && !m_layingOut) {
    SetSize(draw::Size());
    UpdateWindow();
    // The parent learns of the table's new size only after the table has laid itself out again.
    if (Vis2* parent = GetParent()) parent->OnNotify(this, 1);
    UpdateWindow();
  }
  return 1;
}

void Vis2Table::Serialize(serial::Archive& ar) {
  if (ar.IsStoring()) {
    const int columns = Columns(), rows = Rows();
    ar << static_cast<std::int32_t>(columns) << static_cast<std::int32_t>(rows);
    for (int c = 0; c < columns; ++c) {
      for (int r = 0; r < rows; ++r) ar << static_cast<std::int32_t>(m_colSpan[c][r]);
      for (int r = 0; r < rows; ++r) ar << static_cast<std::int32_t>(m_rowSpan[c][r]);
    }
    Vis2Set::Serialize(ar);
    return;
  }
  // Loading replaces the whole table, so existing cells and spans go first.
  DeleteChildren();
  Clear();
  std::int32_t columns = 0, rows = 0;
  ar >> columns >> rows;
  if (columns < 0 || rows < 0)
    throw serial::ArchiveException(serial::ArchiveException::Cause::kGeneric, "negative table dimensions");
  // Each dimension alone is bounded too: a table of no rows still makes
  // one list per column.
  ar.RequireBytes(static_cast<std::uint64_t>(columns) + static_cast<std::uint64_t>(rows));
  // The span count, two int32 per cell, is checked before the arrays are allocated; the 64-bit
  // product of two int32 values cannot overflow.
  ar.RequireBytes(2 * static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows), sizeof(std::int32_t));
  m_colSpan.assign(static_cast<std::size_t>(columns), std::vector<int>(static_cast<std::size_t>(rows), 0));
  m_rowSpan.assign(static_cast<std::size_t>(columns), std::vector<int>(static_cast<std::size_t>(rows), 0));
  for (std::int32_t c = 0; c < columns; ++c) {
    for (auto* spans : {&m_colSpan, &m_rowSpan}) {
      for (std::int32_t r = 0; r < rows; ++r) {
        std::int32_t v = 0;
        ar >> v;
        (*spans)[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = v;
      }
    }
  }
  Vis2Set::Serialize(ar);
}
