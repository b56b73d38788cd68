/*
 * Holds a grid of text cells that the table owns directly, indexed [column][row] and kept outside
 * the Vis2Set children, which are all that Serialize archives. SetStyle fills cells with copies of
 * a prototype, and SetText spreads tab-separated text over them. SetSize sizes columns and rows to
 * their largest cells and scales them. SplitVert cuts the table at a height so that it can
 * continue elsewhere, repeating the header rows.
 */
#include "plotlib/Vis2TextTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

using draw::MulDiv;

IMPLEMENT_SERIAL(Vis2TextTable, Vis2Set, 0)

namespace {
constexpr std::size_t kTextBuffer = 5000;
}

// Negative dimensions become 0.
Vis2TextTable::Vis2TextTable(int columns, int rows) : m_columns(std::max(0, columns)), m_rows(std::max(0, rows)) {
  m_cells.resize(static_cast<std::size_t>(m_columns));
  for (auto& column : m_cells) column.resize(static_cast<std::size_t>(m_rows));
}

Vis2TextTable::~Vis2TextTable() = default;

void Vis2TextTable::Serialize(serial::Archive& ar) { Vis2Set::Serialize(ar); }

Vis2Text* Vis2TextTable::Cell(int column, int row) const {
  if (column < 0 || column >= m_columns || row < 0 || row >= m_rows) return nullptr;
  return m_cells[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].get();
}

void Vis2TextTable::SetStyle(int firstColumn, int lastColumn, int firstRow, int lastRow, const Vis2Text& prototype) {
  // Cells in the range are replaced by fresh copies, whatever they held.
  for (int c = std::max(0, firstColumn); c <= lastColumn && c < m_columns; ++c) {
    for (int r = std::max(0, firstRow); r <= lastRow && r < m_rows; ++r) {
      auto cell = std::make_unique<Vis2Text>(prototype);
      cell->SetParent(this);
      m_cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = std::move(cell);
    }
  }
}

void Vis2TextTable::SetText(int column, int row, const char* format, ...) {
  if (!Cell(column, row) || !format) return;
  char buffer[kTextBuffer];
  std::va_list args;
  va_start(args, format);
  // Longer output is cut to fit the buffer, at most 4999 characters.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  const std::string_view text(buffer);
  if (text.empty()) return;

  int c = column, r = row;
  std::size_t from = 0;
  while (true) {
    const std::size_t tab = text.find('\t', from);
    const std::string_view part = text.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
    // A position without a cell still uses up its part.
    if (Vis2Text* cell = Cell(c, r)) cell->SetTextString(std::string(part));
    // A trailing tab ends the text without an empty part.
    if (tab == std::string_view::npos || tab + 1 >= text.size()) break;
    from = tab + 1;
    // Example: in three columns, starting at (1, 0), "a\tb\tc" puts a in (1, 0), b in (2, 0) and c
    // in (1, 1).
    if (++c >= m_columns) c = column, ++r;
  }
}

int Vis2TextTable::RowHeight(int row) {
  int h = 0;
  for (int c = 0; c < m_columns; ++c)
    if (Vis2Text* cell = Cell(c, row)) h = std::max(h, cell->Size().cy);
  return h;
}

draw::Size Vis2TextTable::Size() {
  SetSize(draw::Size());
  return draw::Size(m_width, m_height);
}

void Vis2TextTable::SetSize(const draw::Size& size) {
  std::vector<int> x(static_cast<std::size_t>(m_columns) + 1, 0), y(static_cast<std::size_t>(m_rows) + 1, 0);
  for (int c = 0; c < m_columns; ++c) {
    int w = 0;
    for (int r = 0; r < m_rows; ++r)
      if (Vis2Text* cell = Cell(c, r)) w = std::max(w, cell->Size().cx);
    x[static_cast<std::size_t>(c) + 1] = x[static_cast<std::size_t>(c)] + w;
  }
  for (int r = 0; r < m_rows; ++r) y[static_cast<std::size_t>(r) + 1] = y[static_cast<std::size_t>(r)] + RowHeight(r);

  const int naturalWidth = x.back(), naturalHeight = y.back();
  // A side of 0 or less keeps the natural extent.
  const int width = size.cx > 0 ? size.cx : naturalWidth;
  const int height = size.cy > 0 ? size.cy : naturalHeight;
  if (naturalWidth != 0)
    for (int& v : x) v = MulDiv(v, width, naturalWidth);
  if (naturalHeight != 0)
    for (int& v : y) v = MulDiv(v, height, naturalHeight);

  for (int c = 0; c < m_columns; ++c) {
    for (int r = 0; r < m_rows; ++r) {
      Vis2Text* cell = Cell(c, r);
      if (!cell) continue;
      const auto ci = static_cast<std::size_t>(c), ri = static_cast<std::size_t>(r);
      // The origin is the cell's lower-left corner, with row 0 at the top of the table.
      cell->Origin(draw::Point(x[ci], height - y[ri + 1]));
      cell->SetSize(draw::Size(x[ci + 1] - x[ci], y[ri + 1] - y[ri]));
    }
  }
  m_width = width;
  m_height = height;
}

void Vis2TextTable::OpenOn(draw::DC* dc, int scale) {
  for (auto& column : m_cells)
    for (auto& cell : column)
      if (cell) cell->OpenOn(dc, scale);
}

void Vis2TextTable::OnDraw() {
  SetSize(draw::Size());
  for (auto& column : m_cells)
    for (auto& cell : column)
      if (cell) cell->OnDraw();
}

std::unique_ptr<Vis2TextTable> Vis2TextTable::SplitVert(int height) {
  SetSize(draw::Size());
  // A table that fits the height is not split.
  if (height >= m_height) return nullptr;
  int k = 0;
  // Example: row heights 20, 30 and 40 with height 60: rows 0 and 1 fit, leaving 10, so k is 2.
  for (; k < m_rows; ++k) {
    const int h = RowHeight(k);
    if (height < h) break;
    height -= h;
  }

  // Moves row `from` of this table into row `to` of the continuation.
  const auto moveRow = [this](Vis2TextTable& rest, int from, int to) {
    for (int c = 0; c < m_columns; ++c) {
      auto& cell = m_cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(from)];
      if (cell) cell->SetParent(&rest);
      // Moving leaves the source slot empty, so keepRows afterwards drops only emptied cells.
      rest.m_cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(to)] = std::move(cell);
    }
  };
  const auto keepRows = [this](int rows) {
    m_rows = rows;
    for (auto& column : m_cells) column.resize(static_cast<std::size_t>(rows));
  };

  std::unique_ptr<Vis2TextTable> rest;
  // When the fitting rows are only header rows, every row moves to the continuation and this table
  // keeps none.
  if (k <= m_headerRows) {
    rest = std::make_unique<Vis2TextTable>(m_columns, m_rows);
    for (int r = 0; r < m_rows; ++r) moveRow(*rest, r, r);
    keepRows(0);
  } else {
    // The continuation starts with copies of the header rows and then the rows from k on; this
    // table keeps rows 0 to k - 1.
    const int header = std::clamp(m_headerRows, 0, k);
    rest = std::make_unique<Vis2TextTable>(m_columns, header + m_rows - k);
    for (int r = 0; r < header; ++r)
      for (int c = 0; c < m_columns; ++c)
        if (const Vis2Text* cell = Cell(c, r)) {
          auto copy = std::make_unique<Vis2Text>(*cell);
          copy->SetParent(rest.get());
          rest->m_cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = std::move(copy);
        }
    for (int r = k; r < m_rows; ++r) moveRow(*rest, r, header + r - k);
    keepRows(k);
  }
  // The continuation is laid out at its natural size before it is returned.
  rest->SetSize(draw::Size());
  return rest;
}
