#pragma once
// The event graph: a graph of maintenance events over working age or
// calendar time (days since 1990-01-01).  Its kind decides the shape:
//
//   0, 8    event rows of one unit (working age / calendar), events window
//   1, 2    event rows, one graph per unit, own x range (history view)
//   3, 4    as 1, 2 with the x range of all histories, stacked
//   5, 6    lifetimes, one row per history (by working age / calendar)
//   7       inspection times of one unit: working age over calendar time
//   9, 10   event rows of one unit's histories (under covariate graphs)
//   11, 12  event rows of the unit list, one history at a time
//
// Event rows lie 100 graph units apart (y 50, 150, ...), one per event
// code, with a symbol at every occurrence.  The kind is kept in the base's
// print mode (the graph tables' banded printing reads it) and the stack
// position (0 alone, 1 top, 2 middle, 3 bottom, 4 bottom of a "Working
// Age by Unit" stack) in its frame style.  The base's numeric x labels
// also say that the x axis is working age.
//
// A click on a symbol selects its x and row and moves the date/age line
// (a Vis2VertLine child) there; the views read the selection back.
// Drawing and printing add row labels, legends, own x labels and titles
// (Vis2EventGraphDraw.cpp); the lifetime rows are built in
// Vis2EventGraphLifetimes.cpp.

#include <string>
#include <vector>

#include "plotlib/Vis2Graph.h"

namespace dao {
class Database;
}
class Vis2PointArray;
class Vis2VertLine;

// One row of an event graph, and one lifetime record of the history view.
struct EventGraphRow {
  // Lifetimes: the lifetime's length (by working age) or the dates of the
  // history's points (calendar).
  std::vector<double> x;
  int symbol = -1;
  // The row's y (event rows) or the history number (lifetimes).
  int number = 0;
  // Owned by the graph's plot area.
  Vis2PointArray* series = nullptr;
  std::string unit;
  int pen = -1;
  // The row's event code, the lifetime's end code, or one code per date.
  std::vector<std::string> events;
};

class Vis2EventGraph : public Vis2Graph {
  DECLARE_SERIAL(Vis2EventGraph)

 public:
  // Kind 0 alone.
  Vis2EventGraph();
  Vis2EventGraph(int kind, int stackPosition);
  ~Vis2EventGraph() override;

  // Keeps the database and statement, builds the rows of the kind (event
  // rows from `codes`; kind 7 empties `codes` and builds its one series)
  // and loads `unit` (empty: the unit of the first record).
  void SetData(dao::Database* db, const std::string& sql, std::vector<std::string>& codes, const std::string& unit);
  // Reads the points of `unit`; nothing when it is the unit shown and no
  // reload is forced.  A database error is shown; the graph keeps what was
  // read, over a repaired range.
  void LoadData(const std::string& unit);
  // The rows of one page of lifetimes (records sorted; see the history view).
  void BuildLifetimesByWorkingAge(double xMax, const EventGraphRow* records, int count);
  void BuildLifetimesByCalendarTime(const EventGraphRow* records, int count, double xMax, double xMin);
  // Sizes the graph to the proportions of a client area.
  void FitToWindow(int width, int height);
  // Pins x into the x range and moves the line there.
  void SetSelectedX(double x);
  // Kind 6: pins y between the lowest and the top row and moves the
  // line's horizontal part there.
  void SetSelectedRow(int y);
  // The event code of the row at the selected row y; "" when none.
  std::string GetSelectedEvent() const;

  int Kind() const { return PrintMode(); }
  void SetKind(int kind) { SetPrintMode(kind); }
  int StackPosition() const { return FrameStyle(); }
  bool XLabelsOn() const { return m_xLabelsShown; }
  void SetXLabelsOn(bool on) { ShowXLabels(on); }
  const std::string& Title() const { return m_title; }
  void SetTitle(const std::string& title) { m_title = title; }
  const std::string& XUnit() const { return m_xUnit; }
  void SetXUnit(const std::string& unit) { m_xUnit = unit; }
  void SetForceReload(bool on) { m_forceReload = on; }
  bool ForceReload() const { return m_forceReload; }
  const std::string& ShownUnit() const { return m_shownUnit; }
  const std::string& Sql() const { return m_sql; }
  void SetSql(const std::string& sql) { m_sql = sql; }
  double SelectedX() const { return m_selectedX; }
  void SetSelectedXValue(double x) { m_selectedX = x; }
  int SelectedRowY() const { return m_selectedRowY; }
  double XMin() const { return m_xMinData; }
  double XMax() const { return m_xMaxData; }
  int ContentHeight() const { return m_contentHeight; }
  const std::vector<EventGraphRow>& Rows() const { return m_rows; }
  Vis2VertLine* Line() const { return m_line; }

  void OnDraw() override;
  void OnPrint(draw::DC* dc, ui::PrintInfo* info) override;
  MouseAction OnMouse(const MouseStatus& status) override;

  // The process-wide drawing and printing state (kind 7 legend, print
  // counts) as at start.
  static void ResetSharedState();

 private:
  void Construct(int kind, int stackPosition);
  // The symbols, pens and fonts of the rows.
  void RegisterEventRowTools();
  void RegisterInspectionTools();
  void RegisterLifetimeTools(bool calendar);
  void RegisterLabelFonts(const char* labelFont);
  int Sym(const char* name, int type, draw::COLORREF screen, draw::COLORREF print, int size = 70);
  void BuildEventRows(const std::vector<std::string>& codes);
  void BuildInspectionTimes();
  // A new series in the plot area, selected; the row's symbol at every point.
  Vis2PointArray* NewSeries(int symbol, bool atFirst, int pen);
  void LoadInspectionRanges();
  void LoadEventPoints();
  // The x range from the first and last record of the kind's range query.
  void ReadRangeQuery();
  // Repairs the x range and sets height, world coordinates and y axis.
  void FinishRows();
  // x axis and the date/age line; the window repaints.
  void FinishLoad();
  // Widens the world range beyond the axis labels by half the widest
  // marker, so that a marker at either end of the range shows whole (the
  // graph's margins are painted over whatever spills out of the plot).
  void LeaveRoomForMarkers(bool alongY);
  void EnsureLine(double x, double y);
  // Drawing and printing steps (Vis2EventGraphDraw.cpp).
  struct Plot {
    int left, right, top, bottom;
  };
  Plot PlotEdges() const;
  void DrawRowLabels(int eventRowFont);
  void DrawLegend(int font, bool printing, const Plot& p);
  void DrawKind7Ticks(int font, int offset, const Plot& p);
  void DrawXLabels(int font, int offset, const char* numericFormat, const Plot& p);
  void DrawTitle(const std::string& text);
  void DrawAxisTitle(int font);
  bool NumericX() const;
  bool OwnXLabelsDue() const;

  int m_xLabelFont = -1, m_yLabelFont = -1;
  std::string m_shownUnit;
  std::string m_xUnit;
  dao::Database* m_db = nullptr;
  std::string m_sql;
  std::vector<EventGraphRow> m_rows;
  double m_xMinData = 0, m_xMaxData = 0;
  int m_contentHeight = 0;
  int m_selectedRowY = 0;
  double m_selectedX = 0;
  int m_labelFont = -1;
  Vis2VertLine* m_line = nullptr;  // a child of the graph
  std::string m_title = "\t";
  int m_titleFont = -1;
  bool m_forceReload = false;
  int m_lowestRowY = 0, m_topRowY = 0;  // kind 6
};
