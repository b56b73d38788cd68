/*
 * Tests of layout containers. Vis2Column stacks children so the first sits highest (largest y),
 * and Vis2Row scales children's widths by its flags. Vis2TextColumn builds texts from a template,
 * and Vis2Table covers spans, ownership of its cells, re-dimensioning, scaling and archiving.
 * Block makes a Vis2Rect whose inclusive rectangle gives it exactly the requested width and
 * height.
 */
#include <gtest/gtest.h>

#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Row.h"
#include "plotlib/Vis2Table.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextColumn.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Rect;
using draw::Size;

// A plain rectangle of a given size (its SetSize stores the size).
Vis2Rect* Block(int width, int height) { return new Vis2Rect(Rect(0, 0, width - 1, height - 1), -1, -1); }

// Natural height 1000 + 2000 = 3000 puts the second block at 0 and the first at 2000. A stored
// height of 5000 moves both up by 2000 and leaves 0..2000 empty. The null child takes no room, and
// the width is the widest child's 500.
TEST(Vis2Column, StacksFromTheTopAndKeepsExtraRoomAtTheBottom) {
  for (const int stored : {0, 5000}) {
    Vis2Column column;
    auto* first = Block(300, 1000);
    auto* second = Block(500, 2000);
    column.Add(first);
    column.Add(nullptr);
    column.Add(second);
    if (stored) column.SetSize(Size(100, stored));
    column.OnDraw();
    EXPECT_EQ(first->Origin().y, stored ? 4000 : 2000);
    EXPECT_EQ(second->Origin().y, stored ? 2000 : 0);
    EXPECT_EQ(column.Size(), Size(500, stored ? 5000 : 3000));
  }
}

TEST(Vis2Column, SizeOfZeroTakesTheChildren) {
  Vis2Column column;
  column.Add(Block(300, 1000));
  column.SetSize(Size(9000, 9000));
  // A zero width makes the column fall back to its children's size, dropping the earlier 9000 x
  // 9000.
  column.SetSize(Size(0, 5));
  EXPECT_EQ(column.Size(), Size(300, 1000));
}

// In a 3001-wide column with a 1000-wide child: type 1 moves the child to (0, 0), and type 2 to x
// = 3001 - 1000 = 2001. Type 3 moves it to 2001 / 2 = 1000 in integers. Type 4 widens it to 3001
// without moving it, and 9 changes nothing.
TEST(Vis2Column, Justify) {
  const struct {
    int type;
    Point origin;
    Size size;
  } cases[] = {{1, {0, 0}, {1000, 500}}, {2, {2001, 0}, {1000, 500}}, {3, {1000, 0}, {1000, 500}},
               {4, {7, 7}, {3001, 500}}, {9, {7, 7}, {1000, 500}}};
  for (const auto& c : cases) {
    Vis2Column column;
    auto* child = Block(1000, 500);
    child->Origin(Point(7, 7));
    column.Add(child);
    column.SetSize(Size(3001, 500));
    column.Justify(c.type);
    EXPECT_EQ(child->Origin(), c.origin) << c.type;
    EXPECT_EQ(child->Size(), c.size) << c.type;
  }
}

TEST(Vis2Column, IsNeverSplit) {
  Vis2Column column;
  auto* child = Block(100, 700);
  column.Add(child);
  column.Add(Block(100, 300));
  column.OnDraw();
  // SplitVert returns null for any height, and the column keeps both children in place.
  EXPECT_EQ(column.SplitVert(1000), nullptr);
  EXPECT_EQ(column.SplitVert(10), nullptr);
  EXPECT_EQ(child->Origin(), Point(0, 300));
  EXPECT_EQ(column.GetCount(), 2);
  // The size at the split is kept as the column's minimum.
  delete column.Del(1);
  // The 1000 height reached before the delete stays as a minimum, though only 700 of children
  // remain.
  EXPECT_EQ(column.Size(), Size(100, 1000));
}

// Flag 1 lets widths grow: 8000 / 4000 doubles them to 2000 and 6000. Flag 2 lets them shrink:
// 2000 halves them to 500 and 1500. Flag 3 allows both: 3000 gives 750 and 2250. Otherwise widths
// stay 1000 and 3000. Heights always take the row's 500.
TEST(Vis2Row, ScalesWidthsAsItsFlagsAllow) {
  const struct {
    int flags, width;
    int first, second;
  } cases[] = {{1, 8000, 2000, 6000}, {1, 2000, 1000, 3000}, {2, 2000, 500, 1500}, {2, 8000, 1000, 3000},
               {3, 3000, 750, 2250}, {0, 8000, 1000, 3000}};
  for (const auto& c : cases) {
    Vis2Row row(c.flags);
    auto* first = Block(1000, 200);
    auto* second = Block(3000, 400);
    row.Add(first);
    row.Add(second);
    row.SetSize(Size(c.width, 500));
    EXPECT_EQ(first->Size(), Size(c.first, 500)) << c.flags << " " << c.width;
    EXPECT_EQ(second->Size(), Size(c.second, 500)) << c.flags << " " << c.width;
    row.OnDraw();
    // Children are laid out left to right, so the second starts at the first's width.
    EXPECT_EQ(second->Origin(), Point(c.first, 0));
  }
  // A row never shrinks by itself; an empty row scales nothing.
  Vis2Row grown;
  grown.Add(Block(1000, 100));
  grown.SetSize(Size(5000, 800));
  EXPECT_EQ(grown.Size(), Size(5000, 800));
  Vis2Row empty;
  empty.SetSize(Size(100, 100));
  EXPECT_EQ(empty.Size(), Size(100, 100));
  Vis2Row flat;
  // Rectangle 0..-1 is zero wide, so no factor can scale it; it takes only the row's height.
  auto* narrow = new Vis2Text("", Rect(0, 0, -1, 9), -1);  // no width
  flat.Add(narrow);
  flat.SetSize(Size(100, 100));
  EXPECT_EQ(flat.Size(), Size(100, 100));
  EXPECT_EQ(narrow->Size(), Size(0, 100));
}

TEST(Vis2TextColumn, LinesAndTitlesFromTheTemplate) {
  // Template size 4000 x 500, then what the test expects as font 3, format 5, frame pen 2 and
  // background 1.
  Vis2TextColumn column(Size(4000, 500), 3, 5, 2, 1);
  // -1 size and font and -2 frame and background take the template's values; the title's own
  // format 1 is kept.
  column.AddTitle("Title", -1, -1, 1, -2, -2);
  column.AddTitle("Plain", 250, 7, 0, -1, -1);
  column.Add("Line");
  ASSERT_EQ(column.GetCount(), 3);
  auto* title = dynamic_cast<Vis2Text*>(column[0]);
  auto* plain = dynamic_cast<Vis2Text*>(column[1]);
  auto* line = dynamic_cast<Vis2Text*>(column[2]);
  ASSERT_TRUE(title && plain && line);
  // Sizes come back one unit larger each way than given, as with Vis2Text's inclusive rectangle.
  EXPECT_EQ(title->Size(), Size(4001, 601));
  EXPECT_EQ(title->FontIndex(), 3);
  EXPECT_EQ(title->Format(), 1);
  EXPECT_EQ(title->FramePen(), 2);
  EXPECT_EQ(title->Background(), 1);
  EXPECT_EQ(plain->Size(), Size(4001, 251));
  EXPECT_EQ(plain->FontIndex(), 7);
  EXPECT_EQ(plain->FramePen(), -1);
  EXPECT_EQ(line->GetText(), "Line");
  EXPECT_EQ(line->Format(), 5);
  EXPECT_EQ(line->GetParent(), &column);
  // Archive: the column, then the template.
  Vis2TextColumn back;
  plottest::Load(back, plottest::Store(column));
  EXPECT_EQ(back.GetCount(), 3);
  // Storing the loaded copy must give the same bytes, so template and children both survive the
  // round trip.
  EXPECT_EQ(plottest::Store(back), plottest::Store(column));
}

TEST(Vis2Table, SpansAreCutAtTheTableEdge) {
  Vis2Table table(3, 2);
  // In a 3-column table a span of 5 starting at column 2 is cut to the single remaining column.
  table.SetCell(2, 0, Block(10, 10), 5, 1);
  int colSpan = 0, rowSpan = 0;
  table.GetCellDim(2, 0, colSpan, rowSpan);
  EXPECT_EQ(colSpan, 1);
  EXPECT_EQ(rowSpan, 1);
  table.SetCell(3, 0, Block(10, 10), 1, 1);   // outside: nothing
  table.SetCell(0, 0, Block(10, 10), -1, 1);  // negative span: nothing
  EXPECT_EQ(table(0, 0), nullptr);
  EXPECT_EQ(table(3, 0), nullptr);
  // Row 2 is outside rows 0..1, so tab throws; operator() on an outside cell returns null instead.
  EXPECT_THROW(table.tab(0, 2), std::invalid_argument);
  EXPECT_NE(table.tab(2, 0), nullptr);
}

// Counts the destruction of its elements.
class Counted : public Vis2Rect {
 public:
  explicit Counted(int& deleted) : Vis2Rect(Rect(0, 0, 9, 9), -1, -1), m_deleted(deleted) {}
  // The counter is a reference and must outlive every Counted.
  ~Counted() override { ++m_deleted; }

 private:
  int& m_deleted;
};

// The table owns every element it is given: a refused one is deleted at
// once, unless it already sits in another of the table's cells.
TEST(Vis2Table, ARefusedElementIsDeleted) {
  int deleted = 0;
  {
    Vis2Table table(2, 1);
    table.SetCell(2, 0, new Counted(deleted), 1, 1);
    table.SetCell(0, 1, new Counted(deleted), 1, 1);
    table.SetCell(0, 0, new Counted(deleted), -1, 1);
    table.SetCell(0, 0, new Counted(deleted), 1, -1);
    // Column 2 and row 1 are outside a 2 x 1 table, and the other two have a negative span; all
    // four are deleted at once.
    EXPECT_EQ(deleted, 4);
    auto* kept = new Counted(deleted);
    table.SetCell(1, 0, kept, 1, 1);
    // Refused at (5, 5) but not deleted, since it already holds cell (1, 0).
    table.SetCell(5, 5, kept, 1, 1);
    EXPECT_EQ(deleted, 4);
    EXPECT_EQ(table(1, 0), kept);
    EXPECT_EQ(table(0, 0), nullptr);
  }
  // Destroying the table deletes the kept element, the fifth.
  EXPECT_EQ(deleted, 5);
}

TEST(Vis2Table, ARowSpanCoversBothRows) {
  Vis2Table table(2, 2);
  auto* tall = Block(1000, 500);
  auto* upper = Block(2000, 300);
  auto* lower = Block(2000, 400);
  table.SetCell(0, 0, tall, 1, 2);
  table.SetCell(1, 0, upper, 1, 1);
  table.SetCell(1, 1, lower, 1, 1);
  std::vector<int> x, y;
  table.GetPosition(x, y);
  // Column widths 1000 and 2000; row heights 300 (upper) and 400 (lower), giving edges 0, 300,
  // 700.
  EXPECT_EQ(x, (std::vector<int>{0, 1000, 3000}));
  EXPECT_EQ(y, (std::vector<int>{0, 300, 700}));
  table.OnDraw();
  EXPECT_EQ(tall->Origin(), Point(0, 0));
  EXPECT_EQ(tall->Size(), Size(1000, 700));
  // Rows stack upward from y = 0, so the lower row (400 high) is at 0 and the upper row starts at
  // 400; the spanning cell fills both, 700.
  EXPECT_EQ(upper->Origin(), Point(1000, 400));
  EXPECT_EQ(lower->Origin(), Point(1000, 0));
  EXPECT_EQ(table.Size(), Size(3000, 700));
  // A given size scales columns and rows.
  table.SetSize(Size(6000, 1400));
  // 6000 x 1400 doubles both axes: upper moves to (2000, 800) and becomes 4000 x 600.
  EXPECT_EQ(upper->Origin(), Point(2000, 800));
  EXPECT_EQ(upper->Size(), Size(4000, 600));
}

TEST(Vis2Table, ReplacingACellDeletesTheOldElement) {
  Vis2Table table(1, 1);
  auto* old = Block(10, 10);
  table.SetCell(0, 0, old, 1, 1);
  auto* fresh = Block(20, 20);
  table.SetCell(0, 0, fresh, 1, 1);
  EXPECT_EQ(table(0, 0), fresh);
  EXPECT_EQ(table.GetCount(), 1);
  // Setting the same element again must not delete it.
  table.SetCell(0, 0, fresh, 1, 1);  // the same element stays
  EXPECT_EQ(table(0, 0), fresh);
}

TEST(Vis2Table, ReDimKeepsSlotsAndAChildsNewSizeRelaysTheTable) {
  Vis2Table table(2, 1);
  auto* a = Block(100, 100);
  auto* b = Block(200, 100);
  table.SetCell(0, 0, a, 1, 1);
  table.SetCell(1, 0, b, 1, 1);
  // Cells are kept by slot index, so slot 1, once column 1 of row 0, becomes row 1 of the single
  // column.
  table.ReDim(1, 2);  // b's slot 1 is now cell (0, 1)
  EXPECT_EQ(table(0, 1), b);
  int colSpan = 0, rowSpan = 0;
  table.GetCellDim(0, 0, colSpan, rowSpan);
  EXPECT_EQ(colSpan, 1);
  table.SetCellDim(0, 1, 1, 1);
  table.OnDraw();
  // Both cells share the one column, which takes b's width of 200.
  EXPECT_EQ(a->Size(), Size(200, 100));
  // A child that grows makes the table lay itself out again.
  b->SetSize(Size(500, 100));
  // Growing b resizes the column at once, without a call to OnDraw.
  EXPECT_EQ(a->Size(), Size(500, 100));
  table.ReDim(1, 1);  // b's slot goes, and b with it
  EXPECT_EQ(table.GetCount(), 1);
}

TEST(Vis2Table, CellsWithoutExtentAreNotScaled) {
  Vis2Table table(2, 2);
  table.SetSize(Size(100, 100));
  auto* flat = new Vis2Text("", Rect(0, 0, -1, -1), -1);
  table.SetCell(1, 1, flat, 1, 1);
  table.SetSize(Size(100, 100));
  // A zero extent gives no factor to scale by, so both the cell and the table stay 0 x 0.
  EXPECT_EQ(flat->Size(), Size(0, 0));
  EXPECT_EQ(table.Size(), Size(0, 0));
  Vis2Table none;
  none.OnDraw();
  EXPECT_EQ(none.Size(), Size(0, 0));
}

TEST(Vis2Table, ArchiveLayoutAndRoundTrip) {
  Vis2Table table(2, 1);
  table.SetCell(1, 0, Block(10, 20), 1, 1);
  plottest::Bytes expected;
  expected.I32(2).I32(1).I32(0).I32(0).I32(1).I32(1);  // per column: col spans, row spans
  expected.I32(0).I32(0).I32(0).I32(2).U8(0).U8(1).NewClass("Vis2Rect");
  expected.I32(0).I32(0).I32(0).I32(10).I32(20).I32(-1).I32(-1);
  const auto bytes = plottest::Store(table);
  EXPECT_EQ(bytes, expected.b);
  // Loading into a 5 x 5 table replaces its dimensions with the archived 2 x 1.
  Vis2Table back(5, 5);
  plottest::Load(back, bytes);
  EXPECT_EQ(back.Columns(), 2);
  EXPECT_EQ(back.Rows(), 1);
  ASSERT_NE(back(1, 0), nullptr);
  EXPECT_EQ(back(1, 0)->Size(), Size(10, 20));
}

}  // namespace
