#include "plotlib/Vis2GraphTable.h"

#include <utility>

#include "platform/serial/Archive.h"
#include "plotlib/PlotUtil.h"
#include "plotlib/Vis2Rect.h"

IMPLEMENT_SERIAL(Vis2GraphTable, Vis2Table, 0)

Vis2GraphTable::Vis2GraphTable() : Vis2Table(3, 3) {}

Vis2GraphTable::Vis2GraphTable(int n) : Vis2GraphTable(1, n, draw::Size(4000, 3000)) {}

Vis2GraphTable::Vis2GraphTable(int nx, int ny, draw::Size size, int) : Vis2Table(3, 3) {
  SetCells(nx, ny, size);
  AdjustSizes();
}

// The margins are rectangles without tools; the cells the top and bottom
// margins span hold such rectangles too.
void Vis2GraphTable::SetCells(int nx, int ny, const draw::Size& size) {
  nx = std::max(nx, 0);
  ny = std::max(ny, 0);
  for (unsigned row : {0u, 2u}) {
    SetCell(0, row, new Vis2Rect, 3, 1);
    SetCell(1, row, new Vis2Rect, 1, 1);
    SetCell(2, row, new Vis2Rect, 1, 1);
  }
  SetCell(0, 1, new Vis2Rect, 1, 1);
  SetCell(2, 1, new Vis2Rect, 1, 1);
  m_grid = new Vis2Table(static_cast<unsigned>(nx), static_cast<unsigned>(ny));
  SetCell(1, 1, m_grid, 1, 1);
  m_nx = nx;
  m_ny = ny;
  for (int c = 0; c < nx; ++c) {
    for (int j = 0; j < ny; ++j) {
      auto* graph = new Vis2Graph;
      graph->SetGraphSize(size);
      graph->SetMargins(500, 0, 0, 0);
      graph->SetCoord(0, 0, 1, 1);
      m_grid->SetCell(static_cast<unsigned>(c), static_cast<unsigned>(ny - 1 - j), graph, 1, 1);
    }
  }
}

// The frame's own layout would size its cells from their contents; here
// the table's size decides and the cells are sized and placed as a frame
// around the grid.
void Vis2GraphTable::AdjustSizes() {
  if (m_adjusting) return;
  m_adjusting = 1;
  const draw::Size s = Vis2Table::Size();
  const int w = s.cx, h = s.cy;
  const int inner = h - m_bottom - m_top;
  const struct {
    unsigned col, row;
    draw::Size size;
    draw::Point origin;
  } cells[] = {{0, 0, {w, m_top}, {0, h - m_top}},
               {0, 2, {w, m_bottom}, {0, 0}},
               {0, 1, {m_left, inner}, {0, m_bottom}},
               {2, 1, {m_right, inner}, {w - m_right, m_bottom}},
               {1, 1, {w - m_left - m_right, inner}, {m_left, m_bottom}}};
  for (const auto& c : cells) {
    if (Vis2* e = (*this)(c.col, c.row)) {
      e->SetSize(c.size);
      e->Origin(c.origin);
    }
  }
  m_adjusting = 0;
}

void Vis2GraphTable::SetMargins(int left, int top, int right, int bottom) {
  m_left = left;
  m_top = top < 0 ? left : top;
  m_right = right < 0 ? left : right;
  m_bottom = bottom < 0 ? left : bottom;
  AdjustSizes();
}

void Vis2GraphTable::GetMargins(int& left, int& top, int& right, int& bottom) const {
  left = m_left, top = m_top, right = m_right, bottom = m_bottom;
}

Vis2Graph* Vis2GraphTable::GetGraph(int col, int row) const {
  if (!m_grid || col < 0 || col >= m_nx || row < 0 || row >= m_ny) return nullptr;
  return dynamic_cast<Vis2Graph*>((*m_grid)(static_cast<unsigned>(col), static_cast<unsigned>(row)));
}

// The table owns every graph it is given, like its cells: one it cannot
// place is deleted at once, unless it already sits in the grid.
void Vis2GraphTable::SetGraph(Vis2Graph* g, int col, int row) {
  if (!m_grid || col < 0 || col >= m_nx || row < 0 || row >= m_ny) {
    if (!g || (m_grid && g->GetParent() == m_grid)) return;
    delete g;
    return;
  }
  const auto c = static_cast<unsigned>(col), r = static_cast<unsigned>(row);
  if ((*m_grid)(c, r) == g) return;
  int colSpan = 1, rowSpan = 1;
  m_grid->GetCellDim(c, r, colSpan, rowSpan);
  m_grid->SetCell(c, r, g, colSpan, rowSpan);
}

template <class Visit>
void Vis2GraphTable::ForGraphs(Visit visit) const {
  for (int c = 0; c < m_nx; ++c)
    for (int r = 0; r < m_ny; ++r)
      if (Vis2Graph* g = GetGraph(c, r)) visit(c, r, *g);
}

void Vis2GraphTable::SetXCoord(int col, double min, double max) {
  ForGraphs([&](int c, int, Vis2Graph& g) {
    if (c != col) return;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    g.GetFloatRect(xMin, yMin, xMax, yMax);
    g.SetCoord(min, yMin, max, yMax);
  });
}

void Vis2GraphTable::SetYCoord(int row, double min, double max) {
  ForGraphs([&](int, int r, Vis2Graph& g) {
    if (r != row) return;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    g.GetFloatRect(xMin, yMin, xMax, yMax);
    g.SetCoord(xMin, min, xMax, max);
  });
}

// A grid whose dimensions disagree with the stored counts is taken at its
// own dimensions, so that no look-up leaves it.
void Vis2GraphTable::Serialize(serial::Archive& ar) {
  Vis2Table::Serialize(ar);
  SerializeInts(ar, {&m_left, &m_top, &m_right, &m_bottom, &m_nx, &m_ny});
  if (ar.IsStoring()) return;
  m_grid = Columns() == 3 && Rows() == 3 ? dynamic_cast<Vis2Table*>((*this)(1, 1)) : nullptr;
  m_nx = m_grid ? std::min(std::max(m_nx, 0), m_grid->Columns()) : 0;
  m_ny = m_grid ? std::min(std::max(m_ny, 0), m_grid->Rows()) : 0;
}
