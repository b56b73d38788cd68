/*
 * Tests Vis2TextTable, a grid of Vis2Text cells in which a cell exists only after SetStyle copies
 * a prototype into it. SetText formats printf-style and spreads the tab-separated parts over the
 * following cells. Layout gives each column the width of its widest cell and each row the height
 * of its tallest cell, optionally scaled to a width. SplitVert moves the rows that do not fit into
 * a new table that repeats the header rows. Proto and Texts build sized blank prototypes and
 * flatten a table's texts for comparison.
 */
#include "plotlib/Vis2TextTable.h"

#include <gtest/gtest.h>

#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Tools.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Rect;
using draw::Size;

// Rect is inclusive here, so Proto(100, 100) is Rect(0, 0, 99, 99) and gives a cell 100 x 100 in
// size, as the layout test's 300 and 250 high rows show.
Vis2Text Proto(int width, int height) { return Vis2Text("", Rect(0, 0, width - 1, height - 1), 0, 5); }

// Rows are the outer loop, so the result is row-major. "-" marks an unstyled cell (Cell returns
// null), and "" marks a styled cell that was never written.
std::vector<std::string> Texts(const Vis2TextTable& table) {
  std::vector<std::string> texts;
  for (int r = 0; r < table.Rows(); ++r)
    for (int c = 0; c < table.Columns(); ++c)
      texts.push_back(table.Cell(c, r) ? table.Cell(c, r)->GetText() : "-");
  return texts;
}

TEST(Vis2TextTable, TabsFillTheFollowingCells) {
  using T = std::vector<std::string>;
  {
    Vis2TextTable table(2, 2);
    table.SetStyle(0, 1, 0, 1, Proto(100, 100));
    // Starting at (0, 0) in a 2 x 2 table, "1" and "2" fill row 0 and "3" wraps to (0, 1), so cell
    // (1, 1) stays "".
    table.SetText(0, 0, "%d\t%d\t%d", 1, 2, 3);
    EXPECT_EQ(Texts(table), (T{"1", "2", "3", ""}));
  }
  {
    // Wrapping goes back to the starting column.
    Vis2TextTable table(2, 2);
    table.SetStyle(0, 1, 0, 1, Proto(100, 100));
    // The start is column 1, so "a" lands at (1, 0) and the wrap puts "b" at (1, 1), while column
    // 0 is left untouched.
    table.SetText(1, 0, "%s\t%s", "a", "b");
    EXPECT_EQ(Texts(table), (T{"", "a", "", "b"}));
  }
  {
    // Two tabs in a row give the cell between an empty text; a tab at the
    // end starts nothing; parts for cells outside are dropped.
    Vis2TextTable table(3, 1);
    table.SetStyle(0, 2, 0, 0, Proto(100, 100));
    table.SetText(0, 0, "x");
    table.SetText(1, 0, "y");
    // The parts are "a", "" and "b". The empty part overwrites the earlier "y", and nothing is
    // started by the trailing tab.
    table.SetText(0, 0, "a\t\tb\t");
    EXPECT_EQ(Texts(table), (T{"a", "", "b"}));
    // "c" lands at (2, 0). "d" and "e" would wrap to row 1, which a 3 x 1 table lacks, so they are
    // dropped and the row is otherwise unchanged.
    table.SetText(2, 0, "c\td\te");
    EXPECT_EQ(Texts(table), (T{"a", "", "c"}));
  }
  {
    // An unstyled start does nothing; an unstyled cell drops its part; an
    // empty result keeps the old text.
    Vis2TextTable table(3, 1);
    table.SetStyle(1, 1, 0, 0, Proto(100, 100));
    table.SetText(0, 0, "a\tb");
    EXPECT_EQ(Texts(table), (T{"-", "", "-"}));
    table.SetText(1, 0, "keep");
    table.SetText(1, 0, "%s", "");
    EXPECT_EQ(Texts(table), (T{"-", "keep", "-"}));
    // Both starts lie outside the 3 x 1 grid, one past the last column and one at a negative row,
    // and the test only requires these calls to return.
    table.SetText(5, 0, "outside");
    table.SetText(1, -1, "outside");
  }
  {
    // At most 4999 characters.
    Vis2TextTable table(1, 1);
    table.SetStyle(0, 0, 0, 0, Proto(100, 100));
    const std::string longText(6000, 'z');
    // The 6000-character result is cut to its first 4999 characters rather than refused.
    table.SetText(0, 0, "%s", longText.c_str());
    EXPECT_EQ(table.Cell(0, 0)->GetText().size(), 4999u);
  }
}

TEST(Vis2TextTable, StylesCopyThePrototype) {
  Vis2TextTable table(2, 3);
  const Vis2Text heading("Heading", Rect(0, 0, 999, 299), 4, 5, 0, 2, 3, {1, 1.0f});
  // The prototype's text, font 4, background 3 and line {1, 1.0f} are all copied into each styled
  // cell, and each cell's parent becomes the table.
  table.SetStyle(0, 9, 0, 0, heading);  // columns past the table are skipped
  // The start column -2 is clipped to 0, so only row 2 gains cells and row 1 stays unstyled.
  table.SetStyle(-2, 1, 2, 2, Proto(500, 200));
  const Vis2Text* cell = table.Cell(1, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetText(), "Heading");
  EXPECT_EQ(cell->FontIndex(), 4);
  EXPECT_EQ(cell->Background(), 3);
  EXPECT_EQ(cell->GetLine(), (Vis2Text::Line{1, 1.0f}));
  EXPECT_EQ(cell->GetParent(), &table);
  EXPECT_EQ(table.Cell(0, 1), nullptr);
  EXPECT_NE(table.Cell(0, 2), nullptr);
  EXPECT_EQ(table.GetCount(), 0);  // cells are not children
}

TEST(Vis2TextTable, ColumnsAsWideAsTheirWidestCellScaledToTheGivenWidth) {
  Vis2TextTable table(2, 2);
  table.SetStyle(0, 0, 0, 0, Proto(1000, 300));
  table.SetStyle(0, 0, 1, 1, Proto(3000, 200));
  table.SetStyle(1, 1, 0, 1, Proto(2000, 250));
  // Column 0 is max(1000, 3000) = 3000 wide and column 1 is 2000 wide, giving 5000. Row 0 is
  // max(300, 250) = 300 high and row 1 is max(200, 250) = 250 high, giving 550.
  EXPECT_EQ(table.Size(), Size(5000, 550));
  // Every cell takes its column's width and its row's height.
  EXPECT_EQ(table.Cell(0, 0)->Size(), Size(3000, 300));
  EXPECT_EQ(table.Cell(1, 1)->Size(), Size(2000, 250));
  // Row 0 at the top.
  EXPECT_EQ(table.Cell(0, 0)->Origin(), Point(0, 250));
  EXPECT_EQ(table.Cell(1, 1)->Origin(), Point(3000, 0));

  // The widths scale by 12000 / 5000 = 2.4, so 3000 becomes 7200 and 2000 becomes 4800. The given
  // height of 0 leaves the row heights at their natural values.
  table.SetSize(Size(12000, 0));
  EXPECT_EQ(table.Cell(0, 0)->Size().cx, 7200);
  EXPECT_EQ(table.Cell(1, 0)->Size().cx, 4800);
  EXPECT_EQ(table.Cell(1, 0)->Origin(), Point(7200, 250));
  EXPECT_EQ(table.Cell(0, 0)->Size().cy, 300);
  // Later layouts keep the widened cells.
  EXPECT_EQ(table.Size(), Size(12000, 550));
}

TEST(Vis2TextTable, EmptyTablesLayOutToNothing) {
  Vis2TextTable none;
  EXPECT_EQ(none.Size(), Size(0, 0));
  Vis2TextTable unstyled(3, 3);
  EXPECT_EQ(unstyled.Size(), Size(0, 0));
  // This table's natural width is 0, so there is nothing to scale, and the call only has to
  // return.
  unstyled.SetSize(Size(5000, 0));
  Vis2TextTable flat(2, 1);
  flat.SetStyle(0, 1, 0, 0, Vis2Text("", Point(0, 0), 0));
  // The prototype has zero size, so the given 5000 x 400 is not spread over the cells: cell (1, 0)
  // stays 0 x 0 at x 0, y 400.
  flat.SetSize(Size(5000, 400));
  EXPECT_EQ(flat.Cell(1, 0)->Origin(), Point(0, 400));
  EXPECT_EQ(flat.Cell(1, 0)->Size(), Size(0, 0));
  flat.OnDraw();
}

TEST(Vis2TextTable, SplitRepeatsTheHeaderRows) {
  Vis2TextTable table(2, 10);
  table.SetStyle(0, 1, 0, 0, Proto(1000, 300));
  table.SetStyle(0, 1, 1, 9, Proto(1000, 200));
  table.SetNHeaderRows(1);
  table.SetText(0, 0, "Name\tValue");
  for (int r = 1; r < 10; ++r) table.SetText(0, r, "row %d\t%d", r, r * r);
  // Everything fits: the header of 300 plus 9 rows of 200 is exactly 2100.
  EXPECT_EQ(table.SplitVert(2100), nullptr);  // all fit

  // 300 + 3 x 200 = 900 fits in 1000, but a fourth row would make 1100. So this table keeps the
  // header and rows 1 to 3, and the rest gets a copy of the header plus rows 4 to 9.
  const std::unique_ptr<Vis2TextTable> rest = table.SplitVert(1000);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(table.Rows(), 4);
  EXPECT_EQ(table.Size(), Size(2000, 900));
  ASSERT_EQ(rest->Rows(), 7);
  EXPECT_EQ(rest->GetNHeaderRows(), 0);
  EXPECT_EQ(rest->Cell(1, 0)->GetText(), "Value");
  EXPECT_NE(rest->Cell(1, 0), table.Cell(1, 0));
  EXPECT_EQ(rest->Cell(0, 1)->GetText(), "row 4");
  EXPECT_EQ(rest->Cell(0, 1)->GetParent(), rest.get());
  // The last row of the rest is data row 9, whose value is 9 x 9.
  EXPECT_EQ(rest->Cell(1, 6)->GetText(), "81");
  EXPECT_EQ(rest->Size(), Size(2000, 300 + 6 * 200));

  // Nothing but the header fits: every row moves on.
  Vis2TextTable small(1, 3);
  small.SetStyle(0, 0, 0, 2, Proto(100, 200));
  small.SetNHeaderRows(1);
  // The header of 200 plus one row of 200 is 400, which exceeds 250. A split that would keep only
  // the header moves the header as well, so all three rows go on.
  const auto all = small.SplitVert(250);
  EXPECT_EQ(small.Rows(), 0);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->Rows(), 3);
  EXPECT_NE(all->Cell(0, 2), nullptr);
}

TEST(Vis2TextTable, DrawsEveryCell) {
  Vis2Tools page;
  const int font = page.RegisterFont("Values", "Arial", 100, 0, 0, 0, 0, 0, 0);
  auto* table = new Vis2TextTable(2, 1);
  page.Add(table);
  table->SetStyle(0, 1, 0, 0, Vis2Text("", Rect(0, 0, 999, 299), font, 5));
  table->SetText(0, 0, "%s\t%.2f", "x", 1.5);
  Vis2Main root;
  // The page carries the registered font that the cells' font index refers to, and the root gives
  // the drawing its mapping.
  root.Add(&page);
  auto dc = plottest::Screen();
  root.PrepareMappingFor(dc.get(), nullptr, 0, 0);
  root.Draw(dc.get());
  // The root is detached from the stack-held page before either goes out of scope.
  root.DetachChildren();
  std::string drawn;
  for (const auto& c : plottest::CallsOf(*dc, plottest::Op::TextOut)) drawn += c.text;
  // Cells are drawn in column order here, giving "x" and then 1.5 formatted by "%.2f".
  EXPECT_EQ(drawn, "x1.50");
}

}  // namespace
