#pragma once
// Prints the rows of a table, a stored query or a SELECT of an open
// database as ruled tables on printed pages: a software line and a title
// (with the date and time when asked) above a bold header row, one line per
// record below it, and "k of n" in the bottom right corner of every page,
// all within the margin every printed page keeps on each side.
// Column widths follow the printed texts; the columns that do not fit
// across one page go on to further pages (column groups), so the pages run
// row block by row block, each block through every column group.  When
// asked, the first column (the one that names the row) leads every column
// group, so that each page can be read alone.
//
// A caller makes one printer per print job: sets the software line, the
// title and the date flag, calls BeginPrinting with the job's device
// context (which measures the table and answers the page count), then
// PrintPage for any page, in any order, and destroys the printer when the
// job ends.  Everything is drawn through the device context, so the same
// pages go to a printer, a print preview or a PDF file.
//
// Failures: BeginPrinting shows what went wrong ("Can't print table:" and
// the error) and answers 0 pages; so does a page too small for one row.
// A source without records answers 0 pages without a message.

#include <memory>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "platform/draw/Font.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao
namespace draw {
class DC;
}  // namespace draw

class CDaoTablePrinter {
 public:
  // The page arithmetic of one table on one device, in device units.
  struct Layout {
    // Rows per page and row blocks; column groups as the last column of
    // each group (entry 0 is the first column, 0; entry k the last column
    // of group k).
    int rowsPerPage = 0;
    int rowBlocks = 0;
    std::vector<int> groups;
    // The first column is printed again before the columns of every group
    // after the first.
    bool repeatFirstColumn = false;

    int GroupCount() const { return groups.empty() ? 0 : static_cast<int>(groups.size()) - 1; }
    int PageCount() const { return rowBlocks * GroupCount(); }
    // What page p (from 1) holds: rows [firstRow, endRow) of the records
    // and columns firstColumn to lastColumn, after the column
    // leadingColumn when that is not -1 (the first column repeated); an
    // empty range outside the pages.  Row blocks go one after the other,
    // each through every group.
    struct Page {
      int firstRow = 0, endRow = 0, firstColumn = 0, lastColumn = -1;
      int leadingColumn = -1;
      bool Empty() const { return endRow <= firstRow || lastColumn < firstColumn; }
      // The page's columns in the order printed.
      std::vector<int> Columns() const;
    };
    Page PageContents(int page, int recordCount) const;
  };
  // What the layout is made from (device units).
  struct Metrics {
    int horzRes = 0, vertRes = 0;
    int leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    int headerHeight = 0;  // the header row, and each line above it
    int rowHeight = 0;
    int linesAbove = 0;    // the software line and the title, when printed
    int linesBelow = 0;    // the page number, under the rows
    std::vector<int> columnWidths;
    int recordCount = 0;
    // The first column leads every column group; the groups after the
    // first have its width less room.
    bool repeatFirstColumn = false;
  };
  // The layout of a table; false when not one row fits on a page (the
  // layout is then left empty).  No records: no row blocks, 0 pages.
  static bool MakeLayout(const Metrics& metrics, Layout& layout);

  // Reads `source` (a table or query name, or a SELECT) from `database`,
  // which must stay open while the printer lives.
  CDaoTablePrinter(dao::Database& database, std::string source);
  ~CDaoTablePrinter();
  CDaoTablePrinter(const CDaoTablePrinter&) = delete;
  CDaoTablePrinter& operator=(const CDaoTablePrinter&) = delete;

  // Printed above the title in the normal font; none when empty.
  void SetSoftwareLine(const std::string& text) { m_softwareLine = text; }
  // Printed in the bold font; none when empty.
  void SetTitle(const std::string& text) { m_title = text; }
  // With the flag set the title line also carries the current date and time.
  void SetDateFlag(bool on) { m_dateFlag = on; }
  // With the flag set the first printed column leads every column group.
  void SetRepeatFirstColumn(bool on) { m_repeatFirstColumn = on; }

  // Measures the table on `dc` (which must outlive the printing) and
  // answers the page count: 0 when there is nothing to print or after a
  // failure was shown.  With `fieldNames`, exactly those `fieldCount`
  // fields are printed in that order; without, every field of the source.
  int BeginPrinting(draw::DC* dc, int fieldCount = 0, const char* const* fieldNames = nullptr);
  // Prints page `page` (from 1) on the context given to BeginPrinting;
  // nothing for a page outside the table.
  void PrintPage(int page);

  const Layout& GetLayout() const { return m_layout; }
  int GetRecordCount() const { return m_recordCount; }
  const std::vector<int>& GetColumnWidths() const { return m_widths; }
  int GetHeaderHeight() const { return m_headerHeight; }
  int GetRowHeight() const { return m_rowHeight; }

 private:
  int Measure(int fieldCount, const char* const* fieldNames);
  void DrawCell(int x, int y, int width, int height, const std::string& text, unsigned align);
  void DrawPage(int page);

  dao::Database& m_database;
  std::string m_source;
  std::unique_ptr<dao::Recordset> m_recordset;
  draw::DC* m_dc = nullptr;
  bool m_dateFlag = false;
  bool m_repeatFirstColumn = false;
  int m_recordCount = 0;
  std::vector<int> m_widths;
  int m_headerHeight = 0, m_rowHeight = 0;
  Layout m_layout;
  int m_inset = 0;
  int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  std::string m_title, m_softwareLine;
  std::vector<DBField> m_fields;
  std::unique_ptr<draw::Font> m_boldFont, m_normalFont;
};
