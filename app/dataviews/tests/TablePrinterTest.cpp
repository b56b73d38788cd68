// The table printer: the page arithmetic with fixed metrics, and tables of
// a database printed on a recording printer page (300 pixels per inch, A4)
// and checked cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/dataviews/CDaoTablePrinter.h"
#include "app/tests/ShellTestSupport.h"
#include "platform/db/Database.h"
#include "platform/draw/RecordingDC.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

using Layout = CDaoTablePrinter::Layout;
using Metrics = CDaoTablePrinter::Metrics;

Metrics Page(int vertRes, int headerHeight, int rowHeight, int linesAbove, std::vector<int> widths, int records) {
  Metrics m;
  m.horzRes = 1000;
  m.vertRes = vertRes;
  m.leftMargin = m.topMargin = m.rightMargin = m.bottomMargin = 50;
  m.headerHeight = headerHeight;
  m.rowHeight = rowHeight;
  m.linesAbove = linesAbove;
  m.columnWidths = std::move(widths);
  m.recordCount = records;
  return m;
}

TEST(TablePrinterLayout, RowBlocksRunThroughEveryColumnGroup) {
  // Usable width 900, rows from 100 pixels of margins and the header lines.
  const struct {
    const char* name;
    Metrics metrics;
    int rowsPerPage, rowBlocks;
    std::vector<int> groups;
    int pages;
  } cases[] = {
      // (1000 - 100 - 20) / 20 = 44 rows; three narrow columns in one group.
      {"one record", Page(1000, 20, 20, 0, {50, 50, 50}, 1), 44, 1, {0, 2}, 1},
      // (1129 - 100 - 3 * 30) / 20 = 46.95: 46 rows, 100 records in 3
      // blocks; 400 + 400 fill 800 of 900, the third starts group 2.
      {"100 rows, two groups", Page(1129, 30, 20, 2, {400, 400, 400}, 100), 46, 3, {0, 1, 2}, 6},
      // Without the two lines above the header: (1129 - 100 - 30) / 20 = 49.
      {"no title lines", Page(1129, 30, 20, 0, {400, 400, 400}, 100), 49, 3, {0, 1, 2}, 6},
      // 2000 is wider than 900: alone, and the next column starts anew.
      {"over-wide column", Page(1000, 20, 20, 0, {100, 2000, 100}, 10), 44, 1, {0, 0, 1, 2}, 3},
      {"no records", Page(1000, 20, 20, 0, {50}, 0), 44, 0, {0, 0}, 0},
      // (150 - 100 - 20) = 30: exactly one row of 30.
      {"one row fits", Page(150, 20, 30, 0, {50}, 3), 1, 3, {0, 0}, 3},
  };
  for (const auto& c : cases) {
    Layout layout;
    ASSERT_TRUE(CDaoTablePrinter::MakeLayout(c.metrics, layout)) << c.name;
    EXPECT_EQ(layout.rowsPerPage, c.rowsPerPage) << c.name;
    EXPECT_EQ(layout.rowBlocks, c.rowBlocks) << c.name;
    EXPECT_EQ(layout.groups, c.groups) << c.name;
    EXPECT_EQ(layout.PageCount(), c.pages) << c.name;
  }
  // No room for one row: 150 - 100 - 20 = 30 < 31; a row height of 0.
  Layout layout;
  EXPECT_FALSE(CDaoTablePrinter::MakeLayout(Page(150, 20, 31, 0, {50}, 3), layout));
  EXPECT_FALSE(CDaoTablePrinter::MakeLayout(Page(1000, 20, 0, 0, {50}, 3), layout));
  EXPECT_EQ(layout.PageCount(), 0);
}

TEST(TablePrinterLayout, PagesGoThroughTheGroupsOfEachRowBlock) {
  Layout layout;
  ASSERT_TRUE(CDaoTablePrinter::MakeLayout(Page(1129, 30, 20, 2, {400, 400, 400}, 100), layout));
  // Page 2 holds rows 1-46 of the second group, page 3 rows 47-92 of the
  // first, page 6 the last 8 rows of the second.
  const struct {
    int page, firstRow, endRow, firstColumn, lastColumn;
  } cases[] = {{1, 0, 46, 0, 1}, {2, 0, 46, 2, 2}, {3, 46, 92, 0, 1}, {4, 46, 92, 2, 2}, {5, 92, 100, 0, 1},
               {6, 92, 100, 2, 2}};
  for (const auto& c : cases) {
    const Layout::Page page = layout.PageContents(c.page, 100);
    EXPECT_EQ(page.firstRow, c.firstRow) << c.page;
    EXPECT_EQ(page.endRow, c.endRow) << c.page;
    EXPECT_EQ(page.firstColumn, c.firstColumn) << c.page;
    EXPECT_EQ(page.lastColumn, c.lastColumn) << c.page;
  }
  EXPECT_TRUE(layout.PageContents(0, 100).Empty());
  EXPECT_TRUE(layout.PageContents(7, 100).Empty());
}

// The first column repeated: it leads every group after the first and
// takes its room there.
TEST(TablePrinterLayout, ARepeatedFirstColumnLeadsEveryGroup) {
  // Usable width 900: 300 + 400 in the first group; then 900 - 300 = 600
  // for the others, so 400 and 400 go to a group each (without the repeat
  // they share one).
  Metrics metrics = Page(1129, 30, 20, 2, {300, 400, 400, 400}, 100);
  Layout layout;
  ASSERT_TRUE(CDaoTablePrinter::MakeLayout(metrics, layout));
  EXPECT_EQ(layout.groups, (std::vector<int>{0, 1, 3}));
  metrics.repeatFirstColumn = true;
  ASSERT_TRUE(CDaoTablePrinter::MakeLayout(metrics, layout));
  EXPECT_EQ(layout.groups, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(layout.PageCount(), 9);
  const struct {
    int page;
    std::vector<int> columns;
  } cases[] = {{1, {0, 1}}, {2, {0, 2}}, {3, {0, 3}}, {4, {0, 1}}, {9, {0, 3}}};
  for (const auto& c : cases) EXPECT_EQ(layout.PageContents(c.page, 100).Columns(), c.columns) << c.page;
}

// ---- Printing on a recorded A4 page at 300 pixels per inch

constexpr int kDpi = 300;
constexpr int kWidth = 2480, kHeight = 3508;
// 10 mm at 300 pixels per inch: 100 * 300 / 254 = 118.1.
constexpr int kMargin = 118;

draw::DeviceCaps A4() { return draw::DeviceCaps::Printer(kDpi, draw::Size(kWidth, kHeight), draw::Rect(0, 0, kWidth, kHeight)); }

struct Cell {
  draw::Rect rect;
  unsigned format;
  std::string text;
};

// The DrawText calls of a recording.
std::vector<Cell> Cells(const draw::Recording& recording) {
  std::vector<Cell> cells;
  for (const auto& call : recording.Calls())
    if (call.op == draw::Recording::Op::DrawText)
      cells.push_back({draw::Rect(call.args[0], call.args[1], call.args[2], call.args[3]),
                       static_cast<unsigned>(call.args[4]), call.text});
  return cells;
}

std::vector<std::string> TextOuts(const draw::Recording& recording) {
  std::vector<std::string> texts;
  for (const auto& call : recording.Calls())
    if (call.op == draw::Recording::Op::TextOut)
      texts.push_back(sys::strprintf("%d,%d:", call.args[0], call.args[1]) + call.text);
  return texts;
}

struct PrinterFixture {
  explicit PrinterFixture(const std::string& sql) {
    path = shelltest::NewDatabase();
    shelltest::ExecSqlite(path, sql);
    db.Open(path);
  }
  std::string path;
  dao::Database db;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope{prompter};
};

TEST(TablePrinter, AlignsNumbersAndTextsAndNumbersThePage) {
  PrinterFixture f("CREATE TABLE T (Name TEXT(20), Value DOUBLE, Code LONG);"
                   "INSERT INTO T VALUES ('pump', 1.5, 7);");
  CDaoTablePrinter printer(f.db, "T");
  draw::RecordingDC dc(A4());
  ASSERT_EQ(printer.BeginPrinting(&dc), 1);
  dc.TakeRecording();
  printer.PrintPage(1);
  const draw::Recording page = dc.TakeRecording();
  std::map<std::string, unsigned> align;
  for (const Cell& cell : Cells(page)) align[cell.text] = cell.format & (draw::DT_CENTER | draw::DT_RIGHT);
  // Numeric headings right, their values centred; text headings centred,
  // their values left.
  EXPECT_EQ(align["Value"], draw::DT_RIGHT);
  EXPECT_EQ(align["Code"], draw::DT_RIGHT);
  EXPECT_EQ(align["1.5"], draw::DT_CENTER);
  EXPECT_EQ(align["7"], draw::DT_CENTER);
  EXPECT_EQ(align["Name"], draw::DT_CENTER);
  EXPECT_EQ(align["pump"], 0u);
  // The page number in the bottom right corner, within the margins.
  EXPECT_EQ(TextOuts(page), std::vector<std::string>{sys::strprintf("%d,%d:1 of 1", kWidth - kMargin, kHeight - kMargin)});
  EXPECT_TRUE(f.prompter.shown().empty());
  // Named fields print in the order given.
  const char* const fields[] = {"Code", "Name"};
  CDaoTablePrinter named(f.db, "SELECT * FROM T");
  ASSERT_EQ(named.BeginPrinting(&dc, 2, fields), 1);
  dc.TakeRecording();
  named.PrintPage(1);
  std::vector<std::string> texts;
  for (const Cell& cell : Cells(dc.TakeRecording())) texts.push_back(cell.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Code", "Name", "7", "pump"}));
}

TEST(TablePrinter, PrintsEveryRecordOnceInItsColumnsAboveTheBottomMargin) {
  // 130 records of four columns too wide for one page.
  std::string sql = "CREATE TABLE T (Name TEXT(60), Value DOUBLE, Code LONG, Note TEXT(200));";
  const int records = 130;
  for (int i = 0; i < records; ++i)
    sql += sys::strprintf("INSERT INTO T VALUES ('unit %03d of the fleet of pumps', %d.5, %d, "
                          "'a note long enough to need a good part of the width of one page, and then some more words to be sure %03d');",
                          i, i, 1000 + i, i);
  PrinterFixture f(sql);
  CDaoTablePrinter printer(f.db, "SELECT * FROM T");
  printer.SetSoftwareLine("TALVO Software");
  printer.SetTitle("Table: T");
  draw::RecordingDC dc(A4());
  const int pages = printer.BeginPrinting(&dc);
  ASSERT_GT(pages, 2);
  const int header = printer.GetHeaderHeight();
  const int row = printer.GetRowHeight();
  // The header row stands below the software line and the title.
  const int headerTop = kMargin + 2 * header;
  std::map<std::string, std::vector<std::string>> printed;  // column -> values in page order
  std::vector<std::vector<std::string>> groups;
  int firstPageRows = 0;
  for (int p = 1; p <= pages; ++p) {
    dc.TakeRecording();
    printer.PrintPage(p);
    const draw::Recording page = dc.TakeRecording();
    std::vector<Cell> headings;
    std::map<int, std::vector<Cell>> rows;  // by top
    for (const Cell& cell : Cells(page)) {
      if (cell.rect.top < headerTop) continue;  // software line and title
      if (cell.rect.top < headerTop + header) headings.push_back(cell);
      else rows[cell.rect.top].push_back(cell);
      // Nothing below the bottom margin, nothing across the side margins.
      EXPECT_LE(cell.rect.bottom, kHeight - kMargin) << p << " " << cell.text;
      EXPECT_GE(cell.rect.left, kMargin) << p << " " << cell.text;
      EXPECT_LE(cell.rect.right, kWidth - kMargin) << p << " " << cell.text;
    }
    std::vector<std::string> names;
    for (const Cell& h : headings) names.push_back(h.text);
    if (std::find(groups.begin(), groups.end(), names) == groups.end()) groups.push_back(names);
    for (const auto& [top, cells] : rows) {
      ASSERT_EQ(cells.size(), headings.size()) << p;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].rect.left, headings[i].rect.left) << p;
        printed[headings[i].text].push_back(cells[i].text);
      }
    }
    if (p == 1) firstPageRows = static_cast<int>(rows.size());
    EXPECT_EQ(TextOuts(page),
              std::vector<std::string>{sys::strprintf("%d,%d:%d of %d", kWidth - kMargin, kHeight - kMargin, p, pages)});
  }
  // The first page is full: one more row would reach the page number's
  // line above the bottom margin.
  EXPECT_GT(headerTop + header + (firstPageRows + 1) * row, kHeight - kMargin - header);
  EXPECT_LE(headerTop + header + firstPageRows * row, kHeight - kMargin - header);
  // Every column in exactly one group, every value once and in order.
  ASSERT_GE(groups.size(), 2u);
  std::size_t columns = 0;
  for (const auto& g : groups) columns += g.size();
  EXPECT_EQ(columns, 4u);
  const int blocks = (records + firstPageRows - 1) / firstPageRows;
  EXPECT_EQ(pages, blocks * static_cast<int>(groups.size()));
  for (int i = 0; i < records; ++i) {
    ASSERT_EQ(printed["Name"].size(), static_cast<std::size_t>(records));
    EXPECT_EQ(printed["Name"][i], sys::strprintf("unit %03d of the fleet of pumps", i));
    EXPECT_EQ(printed["Value"][i], sys::strprintf("%d.5", i));
    EXPECT_EQ(printed["Code"][i], std::to_string(1000 + i));
    EXPECT_EQ(printed["Note"][i].substr(printed["Note"][i].size() - 3), sys::strprintf("%03d", i));
  }
}

// Every value fits its cell, also a long one among many short ones at a
// row that the first rows and every fifth leave out (the seventh).
TEST(TablePrinter, EveryValueFitsItsCell) {
  std::string sql = "CREATE TABLE D (Unit TEXT(20), Decision TEXT(60));";
  for (int i = 1; i <= 12; ++i)
    sql += sys::strprintf("INSERT INTO D VALUES ('U%03d', '%s');", i,
                          i == 7 ? "Replace after 15.8225 days" : "Don''t intervene.");
  PrinterFixture f(sql);
  CDaoTablePrinter printer(f.db, "D");
  draw::RecordingDC dc(A4());
  ASSERT_EQ(printer.BeginPrinting(&dc), 1);
  dc.TakeRecording();
  printer.PrintPage(1);
  // The printer's body font: Arial of 10 points.
  const draw::Font body(draw::MulDiv(10, kDpi, 72), 0, 0, 0, draw::FW_DONTCARE, false, false, false,
                        draw::ANSI_CHARSET, 0, 0, 0, draw::DEFAULT_PITCH, "Arial");
  dc.SelectObject(&body);
  int values = 0;
  for (const Cell& cell : Cells(dc.TakeRecording())) {
    if (cell.text.rfind("U0", 0) == 0 || cell.text == "Unit" || cell.text == "Decision") continue;
    ++values;
    EXPECT_GE(cell.rect.right - cell.rect.left, dc.GetTextExtent(cell.text).cx) << cell.text;
  }
  EXPECT_EQ(values, 12);
}

TEST(TablePrinter, AColumnWiderThanThePagePrintsAloneCutAtTheMargin) {
  PrinterFixture f("CREATE TABLE W (Id LONG, Wide TEXT(255), Tail LONG);"
                   "INSERT INTO W VALUES (1, '" + std::string(250, 'w') + "', 2);");
  CDaoTablePrinter printer(f.db, "W");
  draw::RecordingDC dc(A4());
  ASSERT_EQ(printer.BeginPrinting(&dc), 3);
  EXPECT_GT(printer.GetColumnWidths()[1], kWidth);
  dc.TakeRecording();
  printer.PrintPage(2);
  const draw::Recording page = dc.TakeRecording();
  const std::vector<Cell> cells = Cells(page);
  ASSERT_EQ(cells.size(), 2u);  // the heading and the value of Wide alone
  EXPECT_EQ(cells[0].text, "Wide");
  // Its outlines run from the left margin to the right one.
  int left = kWidth, right = 0;
  for (const auto& call : page.Calls())
    if (call.op == draw::Recording::Op::MoveTo || call.op == draw::Recording::Op::LineTo) {
      left = std::min(left, call.args[0]);
      right = std::max(right, call.args[0]);
    }
  EXPECT_EQ(left, kMargin);
  EXPECT_EQ(right, kWidth - kMargin);
  for (const Cell& cell : cells) EXPECT_LT(cell.rect.right, kWidth - kMargin);
}

TEST(TablePrinter, FailuresAreShownAndGiveNoPages) {
  PrinterFixture f("CREATE TABLE T (Name TEXT(20), Value DOUBLE);"
                   "CREATE TABLE Empty (Name TEXT(20));"
                   "INSERT INTO T VALUES ('pump', 1.5);");
  const char* const unknown[] = {"Name", "Nothing"};
  const struct {
    const char* source;
    draw::DeviceCaps caps;
    const char* const* fields;
    int count;
    std::string message;  // its start; empty: none
  } cases[] = {
      {"SELECT * FROM Missing", A4(), nullptr, 0, "Can't print table:\r\n"},
      {"T", A4(), unknown, 2, "Can't print table:\r\nItem not found in this collection."},
      {"T", draw::DeviceCaps::Printer(kDpi, draw::Size(600, 300), draw::Rect(0, 0, 600, 300)), nullptr, 0,
       "Can't print table:\r\nThe page has no room for one row of the table."},
      {"Empty", A4(), nullptr, 0, ""},
  };
  for (const auto& c : cases) {
    f.prompter.clear();
    CDaoTablePrinter printer(f.db, c.source);
    draw::RecordingDC dc(c.caps);
    EXPECT_EQ(printer.BeginPrinting(&dc, c.count, c.fields), 0) << c.source;
    if (c.message.empty()) EXPECT_TRUE(f.prompter.shown().empty()) << c.source;
    else EXPECT_EQ(f.prompter.last().rfind(c.message, 0), 0u) << c.source << ": " << f.prompter.last();
    // Nothing to print.
    dc.TakeRecording();
    printer.PrintPage(1);
    EXPECT_TRUE(dc.GetRecording().Calls().empty()) << c.source;
  }
}

}  // namespace
