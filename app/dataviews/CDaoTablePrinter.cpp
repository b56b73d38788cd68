/*
 * Implements the table printer's page arithmetic and drawing. BeginPrinting opens a read-only
 * snapshot of the source, and Measure walks every record once to size each column and the rows in
 * the job's fonts. It then passes those sizes as Metrics to MakeLayout, which splits the rows into
 * blocks and the columns into groups. PrintPage maps a page number to its rows and columns through
 * Layout::PageContents, and DrawPage draws them, moving the same recordset to the page's first
 * row. The fonts, margins, widths, fields and layout set by BeginPrinting are shared by every
 * later page, so BeginPrinting must succeed before any page draws anything.
 */
#include "app/dataviews/CDaoTablePrinter.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <numeric>
#include <stdexcept>

#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"
#include "platform/draw/DC.h"
#include "platform/draw/SavedState.h"
#include "platform/draw/Geometry.h"
#include "platform/draw/Pen.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/PrintInfo.h"

namespace {

// Prefix of the error message boxes; the error's own text follows it.
constexpr const char* kCantPrint = "Can't print table:\r\n";
// The text of an error thrown as a plain string by a lower layer.
constexpr const char* kCantPrintText = "Can't prin table:\r\n";
// Thrown by Measure when MakeLayout fails; BeginPrinting shows it after the prefix.
constexpr const char* kNoRowFits = "The page has no room for one row of the table.";
// strftime format for the title line: 12-hour time with AM/PM, abbreviated weekday, abbreviated
// month, day of month and four-digit year.
constexpr const char* kDateFormat = "%I:%M %p %a.,  %b. %d, %Y";

// Point sizes of the two fonts and the widths of the two pens (tenths of a
// millimetre).
constexpr int kBoldPoints = 12;
constexpr int kNormalPoints = 10;
constexpr int kHeaderPenTenthMm = 2;
constexpr int kDataPenTenthMm = 1;

// Height in device pixels at 72 points per inch: 12 points at 600 pixels per inch gives 100. Only
// the height, the weight and the face name differ from zero, false or default.
std::unique_ptr<draw::Font> ArialFont(int points, int weight, int pixelsPerInch) {
  return std::make_unique<draw::Font>(draw::MulDiv(points, pixelsPerInch, 72), 0, 0, 0, weight, false, false, false,
                                      draw::ANSI_CHARSET, 0, 0, 0, draw::DEFAULT_PITCH, "Arial");
}

// Tenths of a millimetre to pixels at 254 tenths per inch, never below one pixel, so a thin pen
// still shows at low resolution; at 96 pixels per inch one tenth is under half a pixel.
int PenWidth(int tenthMm, int pixelsPerInch) { return std::max(1, draw::MulDiv(tenthMm, pixelsPerInch, 254)); }

// Local time for the title line; empty when the text would not fit the buffer, because strftime
// then returns 0.
std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  return std::strftime(text, sizeof text, kDateFormat, &local) > 0 ? text : "";
}

using draw::SavedState;

}  // namespace

// ---- Page arithmetic

bool CDaoTablePrinter::MakeLayout(const Metrics& m, Layout& layout) {
  // Reset first, so a false return leaves no row blocks and no groups, and so no pages.
  layout = Layout();
  // The software line and the title stand above the header row on every
  // page, and the page number below the rows, so they take their room from
  // the rows.
  const int rowRoom =
      m.vertRes - m.bottomMargin - m.topMargin - m.headerHeight * (1 + m.linesAbove + m.linesBelow);
  // Worked example: vertical resolution 3000 and top and bottom margins of 100 give 2800. A header
  // height of 50 with two lines above and one below takes 200 more, leaving 2600 for the rows.
  if (m.rowHeight <= 0 || rowRoom < m.rowHeight) return false;
  // Rows 40 high in that room of 2600 give 65 rows per page.
  layout.rowsPerPage = rowRoom / m.rowHeight;
  // Ceiling of recordCount / rowsPerPage: at 65 rows per page, 130 records make 2 blocks and 131
  // make 3.
  layout.rowBlocks = m.recordCount > 0 ? (m.recordCount - 1) / layout.rowsPerPage + 1 : 0;
  // A column that does not fit in what is left of the width starts a new
  // group; one wider than the whole width thus stands alone.  A repeated
  // first column takes its room in every group after the first.
  const int usable = m.horzRes - m.rightMargin - m.leftMargin;
  layout.repeatFirstColumn = m.repeatFirstColumn && !m.columnWidths.empty();
  const int lead = layout.repeatFirstColumn ? m.columnWidths.front() : 0;
  int remaining = 0;
  // Entry 0 is a fixed start, so group k runs from groups[k-1]+1 to groups[k]. With no columns the
  // vector stays {0}, GroupCount is 0, and there are no pages.
  layout.groups = {0};
  for (int column = 0; column < static_cast<int>(m.columnWidths.size()); ++column) {
    const int width = m.columnWidths[static_cast<std::size_t>(column)];
    // The first column opens the first group, since only the start entry exists then. After that,
    // a column opens a new group when it is wider than the room left. The pushed entry is
    // overwritten just below with the column itself, so the last entry is always the latest column
    // of the open group.
    if (layout.groups.size() == 1 || width > remaining) {
      layout.groups.push_back(column);
      // Trace with usable 1000, widths 400, 500, 300 and 200, first column repeated. Column 0
      // opens group 1 with 1000 and leaves 600; column 1 fits and leaves 100. Column 2 opens group
      // 2 with 1000-400 and leaves 300; column 3 fits. groups ends as {0, 1, 3}.
      remaining = layout.groups.size() > 2 ? usable - lead : usable;
    }
    layout.groups.back() = column;
    remaining -= width;
  }
  return true;
}

CDaoTablePrinter::Layout::Page CDaoTablePrinter::Layout::PageContents(int page, int recordCount) const {
  Page contents;
  // Outside 1..PageCount the default Page is returned, whose lastColumn of -1 makes Empty() true.
  if (page < 1 || page > PageCount()) return contents;
  // Each row block runs through every group before the next block: with 2 groups, page 3 is group
  // 0 of block 1 and page 4 is group 1 of block 1.
  const int group = (page - 1) % GroupCount();
  const int block = (page - 1) / GroupCount();
  contents.firstRow = block * rowsPerPage;
  // The last block stops at the record count, so it may hold fewer rows.
  contents.endRow = std::min(contents.firstRow + rowsPerPage, recordCount);
  // Group 0 starts at column 0 itself; each later group starts one past the previous group's last
  // column.
  contents.firstColumn = groups[static_cast<std::size_t>(group)] + (group > 0 ? 1 : 0);
  contents.lastColumn = groups[static_cast<std::size_t>(group) + 1];
  if (repeatFirstColumn && group > 0) contents.leadingColumn = 0;
  return contents;
}

// The leading column comes first when set, then the group's columns; DrawPage uses these indexes
// for both widths and fields.
std::vector<int> CDaoTablePrinter::Layout::Page::Columns() const {
  std::vector<int> columns;
  if (leadingColumn >= 0) columns.push_back(leadingColumn);
  for (int column = firstColumn; column <= lastColumn; ++column) columns.push_back(column);
  return columns;
}

// ---- The printer

CDaoTablePrinter::CDaoTablePrinter(dao::Database& database, std::string source)
    : m_database(database), m_source(std::move(source)) {}

CDaoTablePrinter::~CDaoTablePrinter() {
  // The fields were built on this recordset, so they are dropped before it is closed.
  m_fields.clear();
  if (m_recordset) m_recordset->Close();
}

// Each call starts over. The context, layout and count are reset before anything can fail, so a
// null context answers 0 pages.
int CDaoTablePrinter::BeginPrinting(draw::DC* dc, int fieldCount, const char* const* fieldNames) {
  m_dc = dc;
  m_layout = Layout();
  m_recordCount = 0;
  if (dc == nullptr) return 0;
  // Both fonts are scaled by the device's vertical pixels per inch, as are the pens in DrawPage.
  const int d = dc->GetDeviceCaps(draw::LOGPIXELSY);
  const draw::Rect area = ui::PrintedArea(*dc);
  m_left = area.left;
  m_top = area.top;
  // Right and bottom margins are the distances from the printed area's edges to the full device
  // width and height, so all four margins are measured inward.
  m_right = dc->GetDeviceCaps(draw::HORZRES) - area.right;
  m_bottom = dc->GetDeviceCaps(draw::VERTRES) - area.bottom;
  m_boldFont = ArialFont(kBoldPoints, draw::FW_BOLD, d);
  m_normalFont = ArialFont(kNormalPoints, draw::FW_DONTCARE, d);
  try {
    m_fields.clear();
    m_recordset = std::make_unique<dao::Recordset>(m_database);
    m_recordset->Open(dao::dbOpenSnapshot, m_source, dao::dbReadOnly);
    // A source without records is closed and answers 0 with no message. PrintPage then returns at
    // once because the recordset is not open.
    if (m_recordset->IsEOF()) {
      m_recordset->Close();
      return 0;
    }
    return Measure(fieldCount, fieldNames);
  } catch (const dao::Exception& e) {
    sys::MessageBox(std::string(kCantPrint) + e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  } catch (const std::string& text) {
    sys::MessageBox(kCantPrintText + text, sys::MB_OK | sys::MB_ICONSTOP);
  } catch (const std::exception& e) {
    sys::MessageBox(std::string(kCantPrint) + e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
  // Clears whatever Measure had built, so no later page uses half-made fields or an old layout.
  m_fields.clear();
  m_layout = Layout();
  return 0;
}

// Builds the fields and sizes for the layout. It leaves the recordset at end of file, which
// DrawPage undoes with MoveFirst.
int CDaoTablePrinter::Measure(int fieldCount, const char* const* fieldNames) {
  dao::Recordset& rs = *m_recordset;
  draw::DC& dc = *m_dc;
  const SavedState saved(dc);
  // The header: each field's name in the bold font.
  dc.SelectObject(m_boldFont.get());
  // With names, only the named fields in the given order are used; a name the source lacks throws,
  // which ends the measuring.
  const int count = fieldNames != nullptr ? fieldCount : rs.GetFieldCount();
  m_widths.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
  m_headerHeight = 0;
  for (int i = 0; i < count; ++i) {
    const int index = fieldNames != nullptr ? rs.FindField(fieldNames[i]) : i;
    if (index < 0) throw dao::Error(dao::kErrItemNotFound);
    m_fields.emplace_back(&rs, index);
    const draw::Size extent = dc.GetTextExtent(m_fields.back().Name());
    m_headerHeight = std::max(m_headerHeight, extent.cy);
    m_widths[static_cast<std::size_t>(i)] = extent.cx;
  }
  // The records in the normal font: every one counted and measured, so
  // that no value is cut by its cell (a rare long value, "Replace after
  // ..." among many "Don't intervene.", would be missed by a sample).
  dc.SelectObject(m_normalFont.get());
  m_rowHeight = 0;
  // Every record is visited, so m_recordCount is exactly the number of rows to print and no long
  // value is missed.
  for (; !rs.IsEOF(); rs.MoveNext()) {
    ++m_recordCount;
    for (int i = 0; i < count; ++i) {
      const draw::Size extent = dc.GetTextExtent(static_cast<std::string>(m_fields[static_cast<std::size_t>(i)]));
      m_rowHeight = std::max(m_rowHeight, extent.cy);
      m_widths[static_cast<std::size_t>(i)] = std::max(m_widths[static_cast<std::size_t>(i)], extent.cx);
    }
  }
  // Room between a cell's outline and its text.
  m_inset = m_rowHeight / 4;
  m_headerHeight += 2 * m_inset;
  m_rowHeight += 2 * m_inset;
  for (int& width : m_widths) width += 4 * m_inset;

  Metrics metrics;
  metrics.horzRes = dc.GetDeviceCaps(draw::HORZRES);
  metrics.vertRes = dc.GetDeviceCaps(draw::VERTRES);
  metrics.leftMargin = m_left;
  metrics.topMargin = m_top;
  metrics.rightMargin = m_right;
  metrics.bottomMargin = m_bottom;
  metrics.headerHeight = m_headerHeight;
  metrics.rowHeight = m_rowHeight;
  // Each line printed above the header row takes the header row's height, as DrawPage draws it.
  metrics.linesAbove = (m_softwareLine.empty() ? 0 : 1) + (m_title.empty() ? 0 : 1);
  // The page number takes one line below the rows.
  metrics.linesBelow = 1;
  metrics.columnWidths = m_widths;
  metrics.recordCount = m_recordCount;
  metrics.repeatFirstColumn = m_repeatFirstColumn;
  if (!MakeLayout(metrics, m_layout)) throw std::runtime_error(kNoRowFits);
  return m_layout.PageCount();
}

void CDaoTablePrinter::PrintPage(int page) {
  // Pages asked for before a successful BeginPrinting, or for a source without records, draw
  // nothing.
  if (m_dc == nullptr || !m_recordset || !m_recordset->IsOpen()) return;
  // Only database errors are caught here; they are shown, and the page stays as far as it was
  // drawn.
  try {
    DrawPage(page);
  } catch (const dao::Exception& e) {
    sys::MessageBox(std::string(kCantPrint) + e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
}

void CDaoTablePrinter::DrawPage(int page) {
  const Layout::Page contents = m_layout.PageContents(page, m_recordCount);
  // Page numbers outside the layout give an empty range, so nothing is drawn, not even the title.
  if (contents.Empty()) return;
  draw::DC& dc = *m_dc;
  const int d = dc.GetDeviceCaps(draw::LOGPIXELSY);
  const int horzRes = dc.GetDeviceCaps(draw::HORZRES);
  const int vertRes = dc.GetDeviceCaps(draw::VERTRES);
  const draw::Pen headerPen(draw::PS_SOLID, PenWidth(kHeaderPenTenthMm, d), 0);
  const draw::Pen dataPen(draw::PS_SOLID, PenWidth(kDataPenTenthMm, d), 0);
  const SavedState saved(dc);
  dc.SelectObject(&headerPen);
  constexpr unsigned kLine = draw::DT_SINGLELINE | draw::DT_NOPREFIX;

  // y moves down one line at a time: software line, title, header row, then one step per data row.
  int y = m_top;
  if (!m_softwareLine.empty()) {
    dc.SelectObject(m_normalFont.get());
    draw::Rect line(m_left, y, horzRes - m_right, y + m_headerHeight);
    dc.DrawText(m_softwareLine, &line, kLine);
    y += m_headerHeight;
  }
  if (!m_title.empty()) {
    dc.SelectObject(m_boldFont.get());
    draw::Rect line(m_left, y, horzRes - m_right, y + m_headerHeight);
    dc.DrawText(m_title, &line, kLine);
    if (m_dateFlag) {
      dc.SelectObject(m_normalFont.get());
      dc.SetTextAlign(draw::TA_RIGHT | draw::TA_TOP);
      dc.TextOut(horzRes - m_right, y, NowText());
    }
    y += m_headerHeight;
  }

  // The page's columns, centred; columns wider than the room between the
  // margins (one alone, or after the repeated first column) start at the
  // left margin and are cut at the right one.
  const int usable = horzRes - m_right - m_left;
  const std::vector<int> columns = contents.Columns();
  int total = 0;
  for (const int column : columns) total += m_widths[static_cast<std::size_t>(column)];
  const bool cut = total > usable;
  // Fitting columns are centred on the whole page width, not between the margins: a page width of
  // 4800 with columns totalling 3000 starts them at 900.
  const int left = cut ? m_left : (horzRes - total) / 2;
  std::map<int, int> printedWidth;
  int room = usable;
  for (const int column : columns) {
    const int w = m_widths[static_cast<std::size_t>(column)];
    // Cut columns take what room is left: usable 4000 with widths 1000 and 3500 prints them at
    // 1000 and 3000, and any later column at 0.
    printedWidth[column] = cut ? std::clamp(room, 0, w) : w;
    room -= printedWidth[column];
  }
  const auto width = [&](int column) { return printedWidth[column]; };

  dc.SelectObject(m_boldFont.get());
  int x = left;
  for (const int column : columns) {
    const DBField& field = m_fields[static_cast<std::size_t>(column)];
    // Header names of numeric fields are right-aligned and the others centred; below, numbers are
    // centred and text is left-aligned.
    DrawCell(x, y, width(column), m_headerHeight, field.Name(), field.IsNumeric() ? draw::DT_RIGHT : draw::DT_CENTER);
    x += width(column);
  }
  y += m_headerHeight;

  dc.SelectObject(&dataPen);
  dc.SelectObject(m_normalFont.get());
  dao::Recordset& rs = *m_recordset;
  // Measure left the recordset at its end and pages may come in any order, so each page returns to
  // the first record and then moves forward by its first row.
  rs.MoveFirst();
  if (contents.firstRow > 0) rs.Move(contents.firstRow);
  // The loop also stops at end of file if fewer records are read than were counted.
  for (int row = contents.firstRow; row < contents.endRow && !rs.IsEOF(); ++row) {
    x = left;
    for (const int column : columns) {
      const DBField& field = m_fields[static_cast<std::size_t>(column)];
      DrawCell(x, y, width(column), m_rowHeight, static_cast<std::string>(field),
               field.IsNumeric() ? draw::DT_CENTER : draw::DT_LEFT);
      x += width(column);
    }
    rs.MoveNext();
    y += m_rowHeight;
  }

  dc.SetTextAlign(draw::TA_RIGHT | draw::TA_BOTTOM);
  // "k of n" sits in the bottom-right corner inside the margins, in the line MakeLayout kept
  // through linesBelow.
  dc.TextOut(horzRes - m_right, vertRes - m_bottom, sys::strprintf("%d of %d", page, m_layout.PageCount()));
}

// Outlines the cell with the selected pen, from its top-left corner round to the right, down, left
// and back; neighbouring cells share border lines. The text goes on one line, vertically centred
// within the cell less the inset on every side.
void CDaoTablePrinter::DrawCell(int x, int y, int width, int height, const std::string& text, unsigned align) {
  draw::DC& dc = *m_dc;
  dc.MoveTo(x, y);
  dc.LineTo(x + width, y);
  dc.LineTo(x + width, y + height);
  dc.LineTo(x, y + height);
  dc.LineTo(x, y);
  draw::Rect inner(x + m_inset, y + m_inset, x + width - m_inset, y + height - m_inset);
  dc.DrawText(text, &inner, align | draw::DT_SINGLELINE | draw::DT_VCENTER | draw::DT_NOPREFIX);
}
