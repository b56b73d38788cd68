// The rows of a page of lifetimes: one row per history, top to bottom in
// the order of the records.
#include "app/dataviews/Vis2EventGraph.h"
#include "app/dataviews/Vis2VertLine.h"
#include "platform/db/Quote.h"
#include "plotlib/Vis2PointArray.h"

namespace {

// The y of the first record's row. Rows are 100 high and centred in their bands, so with count 3
// they stand at 250, 150 and 50 in a content height of 300.
int RowTop(int count) { return 100 * count - 50; }

}  // namespace

// Each record gives one horizontal segment on its row, from age 0 to its first x (0 when x is
// empty). The segment's symbol and pen come from the record's first event code, and later x values
// and events are ignored.
void Vis2EventGraph::BuildLifetimesByWorkingAge(double xMax, const EventGraphRow* records, int count) {
  EnsureLine(0, Vis2VertLine::kNone);
  RegisterLifetimeTools(false);
  // A negative count leaves m_rows empty and the loop does nothing. Otherwise records must hold at
  // least count entries.
  m_rows.assign(static_cast<std::size_t>(std::max(count, 0)), EventGraphRow());
  int y = 100 * count + 50;
  for (int i = 0; i < count; ++i) {
    const EventGraphRow& record = records[i];
    EventGraphRow& row = m_rows[static_cast<std::size_t>(i)];
    y -= 100;
    row.unit = record.unit;
    row.number = record.number;
    row.x = {record.x.empty() ? 0.0 : record.x[0]};
    const std::string end = record.events.empty() ? "" : record.events[0];
    row.events = {end};
    const char* symbol = "In Service";
    const char* pen = "In Service";
    // ES and EF are compared exactly and BSA through dao::SameName. BSA keeps its own symbol but
    // draws with the Suspension2 pen. Any other code, the empty one included, is In Service.
    if (end == "ES") symbol = pen = "Suspension2";
    else if (end == "EF") symbol = pen = "Failure";
    else if (dao::SameName(end, "BSA")) symbol = "BSA", pen = "Suspension2";
    row.symbol = GetSymbolIndex(symbol);
    row.pen = GetPenIndex(pen);
    row.series = NewSeries(row.symbol, false, row.pen);
    row.series->Append(0, y);
    row.series->Append(row.x[0], y);
  }
  m_contentHeight = 100 * count;
  SetGraphSize(draw::Size(Size().cx, m_contentHeight + TopMargin() + BottomMargin()));
  m_xMinData = 0;
  m_xMaxData = xMax;
  SetCoord(0, 0, xMax, m_contentHeight);
  AdjustYAxis(0, m_contentHeight, count + 1, 1);
  AdjustXAxis(0, xMax, 8, 1);
  LeaveRoomForMarkers(false);
  InvalidateWholeWindow(*this);
}

void Vis2EventGraph::BuildLifetimesByCalendarTime(const EventGraphRow* records, int count, double xMax, double xMin) {
  EnsureLine(xMin, RowTop(count));
  RegisterLifetimeTools(true);
  m_topRowY = RowTop(count);
  const int penIndex = GetPenIndex("Failure");
  m_rows.assign(static_cast<std::size_t>(std::max(count, 0)), EventGraphRow());
  int y = 100 * count + 50;
  for (int i = 0; i < count; ++i) {
    const EventGraphRow& record = records[i];
    EventGraphRow& row = m_rows[static_cast<std::size_t>(i)];
    row.unit = record.unit;
    row.number = record.number;
    // row.series keeps only this first series; the series made later for restarts are not stored
    // in the row.
    Vis2PointArray* series = NewSeries(-1, true, penIndex);
    row.series = series;
    const std::size_t n = std::min(record.x.size(), record.events.size());
    bool begun = false;
    for (std::size_t j = 0; j < n; ++j) {
      double date = record.x[j];
      // A missing date is drawn 10 days after the point before it.
      if (date == 0 && j > 0) date = row.x.back() + 10;
      const std::string& code = record.events[j];
      const char* symbol = nullptr;
      if (code == "B") {
        if (!begun) {
          // y moves down one band only here, at the record's first B, or below for a record with a
          // single non-B event. For example, B, EF, B, ES puts all four points on one row.
          y -= 100;
          symbol = "Beginning";
          begun = true;
        } else {
          // A new beginning inside the history starts a new line.
          const bool sameDate = !row.x.empty() && row.x.back() == date;
          series = NewSeries(-1, true, penIndex);
          symbol = sameDate ? "Beginning2" : "Beginning";
        }
      } else {
        symbol = code == "BSA"  ? "BSA"
                 : code == "ES" ? "Suspension2"
                 : code == "ESA" ? "ESA"
                 : code == "EF"  ? "Failure"
                                 : "In Service";
        if (n == 1) y -= 100;
      }
      row.x.push_back(date);
      row.events.push_back(code);
      series->AddSymbol(GetSymbolIndex(symbol));
      series->Append(date, y);
    }
  }
  m_lowestRowY = y;
  m_contentHeight = 100 * count;
  SetGraphSize(draw::Size(Size().cx, m_contentHeight + TopMargin() + BottomMargin()));
  m_xMinData = xMin;
  m_xMaxData = xMax;
  SetCoord(xMin, 0, xMax, m_contentHeight);
  AdjustYAxis(0, m_contentHeight, count + 1, 1);
  AdjustXAxis(xMin, xMax, 8, 1);
  LeaveRoomForMarkers(false);
  InvalidateWholeWindow(*this);
}
