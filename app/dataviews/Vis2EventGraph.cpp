/*
 * Builds and loads the event graph. Construction takes margins, size and label flags from the
 * kind, and the Register helpers create the named symbols, pens and fonts that rows look up by
 * name. SetData builds the rows: event rows from codes, or kind 7's single inspection series. It
 * then calls LoadData, which runs m_sql for one unit, fills the series, settles the x range, world
 * coordinates and axes, and widens the range so end markers show whole. The loaded range in
 * m_xMinData and m_xMaxData also bounds the selection: OnMouse turns a click on a point into a
 * selected x and row and moves the date/age line. LoadData does nothing until SetData has given a
 * database and a statement.
 */
#include "app/dataviews/Vis2EventGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/dataviews/Vis2VertLine.h"
#include "common/DBField.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"
#include "plotlib/DrawPen.h"
#include "plotlib/DrawSymbol.h"
#include "plotlib/DrawSymbolTable.h"
#include "plotlib/DrawingWindow.h"
#include "plotlib/Vis2PointArray.h"

IMPLEMENT_SERIAL(Vis2EventGraph, Vis2Graph, 0)

namespace {

// Colour values in the platform's COLORREF layout, with red in the low byte as kRed shows.
constexpr draw::COLORREF kBlack = 0x000000;
constexpr draw::COLORREF kWhite = 0xFFFFFF;
constexpr draw::COLORREF kRed = 0x0000FF;
constexpr draw::COLORREF kGreen = 0x00FF00;
constexpr draw::COLORREF kBlue = 0xFF0000;
constexpr draw::COLORREF kYellow = 0x00FFFF;

// Margins (left, top, right, bottom), graph width and height in graph units, and whether the base
// draws its own numeric y and x labels. The height only lasts until FinishRows or
// LoadInspectionRanges sets it from the loaded data.
struct KindLayout {
  int left, top, right, bottom;
  int width, height;
  bool yLabels, xLabels;
};

// Kind 0 and any unknown kind fall to the default, which equals kinds 10 and 12. Only kind 7 turns
// on y labels, and only kinds 10, 12 and the default turn on the base's x labels.
KindLayout LayoutOf(int kind) {
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
      return {700, 100, 200, 200, 6000, 10, false, false};
    case 5:
    case 6:
      return {700, 100, 200, 200, 7000, 10, false, false};
    case 7:
      return {700, 100, 1100, 300, 7000, 200, true, false};
    case 8:
      return {700, 100, 350, 300, 6000, 200, false, false};
    case 9:
    case 11:
      return {700, 100, 300, 300, 6500, 200, false, false};
    case 10:
    case 12:
      return {700, 100, 350, 300, 6000, 200, false, true};
    default:
      return {700, 100, 350, 300, 6000, 200, false, true};
  }
}

bool SameNoCase(const std::string& a, const char* b) { return dao::SameName(a, b); }

// Whether only the shown unit's records count (not the whole list).
bool OneUnit(int kind) { return kind != 11 && kind != 12; }

// The kinds whose x field is the date unless the x axis is working age.
bool DateKind(int kind) {
  switch (kind) {
    case 0:
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
    case 10:
    case 12:
      return true;
    default:
      return false;
  }
}

// Set while FitToWindow runs, so that a nested call returns at once. It is shared by every event
// graph.
bool g_fitting = false;

}  // namespace

Vis2EventGraph::Vis2EventGraph() { Construct(0, 0); }

Vis2EventGraph::Vis2EventGraph(int kind, int stackPosition) { Construct(kind, stackPosition); }

// The print mode is set first because Kind() reads it back. Kind 7 hides the base's y labels
// because DrawKind7Ticks prints every other one itself. SetCoord gives a world range of 0..10 by
// 0..100 until data is loaded.
void Vis2EventGraph::Construct(int kind, int stackPosition) {
  const KindLayout l = LayoutOf(kind);
  SetPrintMode(kind);
  SetMargins(l.left, l.top, l.right, l.bottom);
  SetGraphSize(draw::Size(l.width, l.height));
  LabelY(l.yLabels);
  ShowXLabels(l.xLabels);
  if (kind == 7) SuppressYLabels(true);
  SetCoord(0, 0, 10, 100);
  SetFrameStyle(stackPosition);
}

// Destroying any event graph clears the shared legend state, so the next kind 7 graph drawn takes
// the legend again.
Vis2EventGraph::~Vis2EventGraph() { ResetSharedState(); }

// ---- Tools

int Vis2EventGraph::Sym(const char* name, int type, draw::COLORREF screen, draw::COLORREF print, int size) {
  // Registers a square symbol of `size` graph units with a black outline and separate screen and
  // print fills, and returns the index from RegisterSymbol.
  return RegisterSymbol(name, draw::Size(size, size), static_cast<DrawSymbol::SYMBOL>(type), "", 1, kBlack, kBlack,
                        screen, print, 1, "Arial", 100, kBlack, kBlack, nullptr, nullptr, 0);
}

// Each font is registered only the first time, since -1 marks an index not yet set. This lets the
// Register helpers run again when rows are rebuilt without adding fonts twice.
void Vis2EventGraph::RegisterLabelFonts(const char* labelFont) {
  if (m_labelFont == -1) m_labelFont = RegisterFont(labelFont, "Arial", 100, 0, 0, 0, 0, kBlack, kBlack);
  if (m_xLabelFont == -1) m_xLabelFont = RegisterFont("X Label", "Arial", 80, 0, 0, 0, 0, kBlack, kBlack);
  if (m_yLabelFont == -1) m_yLabelFont = RegisterFont("Y Label", "Arial", 60, 0, 0, 0, 0, kBlack, kBlack);
}

// BuildEventRows finds these symbols with GetSymbolIndex by name, so renaming one here breaks that
// lookup.
void Vis2EventGraph::RegisterEventRowTools() {
  Sym("Beginning", 12, kGreen, kGreen);
  Sym("Inspection", 12, kBlue, kBlack, 40);
  Sym("Failure", 4, kRed, kRed);
  Sym("Suspension", 4, kYellow, kYellow);
  Sym("Oil Change", 7, kYellow, kYellow, 50);
  Sym("BSA", 6, kWhite, kWhite);
  Sym("ESA", 4, kWhite, kWhite);
  RegisterPen("Date/Age Line", DrawPen::kSolid, 3, kBlack, kBlack, nullptr);
  RegisterLabelFonts("Event Name");
}

// "Beginning2" marks every beginning after the first one read, and "Failure7" marks any code not
// named here. Both choices are made in BuildInspectionTimes.
void Vis2EventGraph::RegisterInspectionTools() {
  Sym("Beginning", 12, kGreen, kGreen);
  Sym("Beginning2", 13, kGreen, kWhite);
  Sym("Inspection", 12, kBlue, kBlack, 40);
  Sym("Failure7", 5, kRed, kRed);
  Sym("Suspension", 4, kYellow, kYellow);
  Sym("BSA", 6, kWhite, kWhite);
  Sym("ESA", 4, kWhite, kWhite);
  RegisterPen("Date/Age Line", DrawPen::kSolid, 3, kBlack, kBlack, nullptr);
  RegisterLabelFonts("Event Name");
}

// The pen names match the entries of the kind 5 legend in DrawLegend, which looks up pens and
// symbols by the same names.
void Vis2EventGraph::RegisterLifetimeTools(bool calendar) {
  if (calendar) {
    Sym("Beginning", 12, kGreen, kGreen);
    Sym("Beginning2", 13, kGreen, kGreen);
    Sym("ESA", 4, kWhite, kWhite);
  }
  Sym("Failure", 4, kRed, kRed);
  Sym("Suspension2", 4, kYellow, kYellow);
  Sym("BSA", 6, kWhite, kWhite);
  Sym("In Service", 6, kGreen, kGreen);
  RegisterPen("Date/Age Line", DrawPen::kSolid, 3, kBlack, kBlack, nullptr);
  RegisterPen("In Service", DrawPen::kDashDot, 1, kBlack, kBlack, nullptr);
  RegisterPen("Failure", DrawPen::kSolid, 1, kBlack, kBlack, nullptr);
  RegisterPen("Suspension2", DrawPen::kDash, 1, kBlack, kBlack, nullptr);
  RegisterLabelFonts("Axis 100");
}

// AddIn puts the series in the plot area, and OnMouse only accepts clicks on series with that
// parent. SetColor(-1) leaves colouring to the symbol and pen.
Vis2PointArray* Vis2EventGraph::NewSeries(int symbol, bool atFirst, int pen) {
  auto* series = new Vis2PointArray;
  series->SetSymbol(symbol, atFirst);
  series->SetPen(pen);
  series->SetColor(-1);
  AddIn(series);
  series->Select(1);
  return series;
}

// ---- Rows

void Vis2EventGraph::BuildEventRows(const std::vector<std::string>& codes) {
  // The tools are registered even when there are no codes; with none, the rows and height are left
  // as they were.
  RegisterEventRowTools();
  if (codes.empty()) return;
  m_rows.assign(codes.size(), EventGraphRow());
  // Starting at -50 and adding 100 per row puts the rows at y 50, 150, 250, and so on. The final
  // +50 makes the height 100 per row. For example, three codes give rows at 50, 150 and 250 and a
  // content height of 300.
  m_contentHeight = -50;
  int shade = 255;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::string& code = codes[i];
    EventGraphRow& row = m_rows[i];
    m_contentHeight += 100;
    row.events = {code};
    row.number = m_contentHeight;
    // Known codes reuse the registered symbols. Any other code gets a new square symbol registered
    // under the code's own name.
    const char* name = code == "B"    ? "Beginning"
                       : code == "EF" ? "Failure"
                       : code == "ES" ? "Suspension"
                       : code == "OC" ? "Oil Change"
                       : code == "IN" ? "Inspection"
                       : SameNoCase(code, "BSA") ? "BSA"
                       : SameNoCase(code, "ESA") ? "ESA"
                                                 : nullptr;
    if (name != nullptr) {
      row.symbol = GetSymbolIndex(name);
    } else {
      // The low byte varies with `shade` while the other two bytes stay at 0xFF. The first unknown
      // code gets 0xFFFFFF (the same as kWhite), the next 0xFFFFE1, and so on down by 30 per code.
      // After nine codes the shade holds at 0.
      const draw::COLORREF square = static_cast<draw::COLORREF>(shade) | 0xFFFF00;
      row.symbol = Sym(code.c_str(), 2, square, square);
      shade = std::max(0, shade - 30);
    }
    row.series = NewSeries(row.symbol, true, -1);
  }
  m_contentHeight += 50;
}

// A failed query throws into SetData's handler. An empty result returns before m_rows is touched.
void Vis2EventGraph::BuildInspectionTimes() {
  RegisterInspectionTools();
  auto rs = m_db->OpenRecordset(m_sql);
  if (rs->IsEOF()) return;
  const DBField event(rs.get(), "Event"), date(rs.get(), "Date"), age(rs.get(), "WorkingAge");
  m_rows.assign(1, EventGraphRow());
  EventGraphRow& row = m_rows[0];
  row.series = NewSeries(-1, true, -1);
  // One series carries every record. Each point gets its own symbol through AddSymbol, with x as
  // the date and y as the working age. The DBFields read the current record each time they are
  // converted.
  for (bool first = true; !rs->IsEOF(); rs->MoveNext(), first = false) {
    const std::string code = event;
    const char* name = code == "B"                ? (first ? "Beginning" : "Beginning2")
                       : SameNoCase(code, "BSA") ? "BSA"
                       : SameNoCase(code, "ESA") ? "ESA"
                       : code == "IN"             ? "Inspection"
                       : code == "ES"             ? "Suspension"
                                                  : "Failure7";
    row.series->AddSymbol(GetSymbolIndex(name));
    row.series->Append(static_cast<double>(date), static_cast<double>(age));
  }
  // Kind 7 has no row bands; its height is set by LoadInspectionRanges.
  m_contentHeight = 0;
}

// Kind 7 empties the caller's `codes`. Kinds 5 and 6 build nothing here because their rows come
// from the lifetime builders. A database error is shown, and loading still goes ahead.
void Vis2EventGraph::SetData(dao::Database* db, const std::string& sql, std::vector<std::string>& codes,
                             const std::string& unit) {
  m_db = db;
  m_sql = sql;
  const int kind = Kind();
  try {
    if (kind == 7) {
      codes.clear();
      BuildInspectionTimes();
    } else if (kind != 5 && kind != 6) {
      BuildEventRows(codes);
    }
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
  // New rows are empty: they are read even when no unit is given.
  m_forceReload = true;
  LoadData(unit);
}

// ---- Loading

void Vis2EventGraph::LoadData(const std::string& unit) {
  // Without a statement or database there is nothing to read.
  if (m_sql.empty() || m_db == nullptr) return;
  if (unit == m_shownUnit && !m_forceReload) return;
  m_forceReload = false;
  // The unit is recorded before loading. LoadEventPoints replaces an empty unit with the first
  // record's Ident.
  m_shownUnit = unit;
  if (Kind() == 7) {
    LoadInspectionRanges();
  } else {
    LoadEventPoints();
    FinishRows();
  }
  FinishLoad();
}

// The x range comes from the first and last record, so it only spans the data when m_sql returns
// records in date order. The y range is scanned over every record and truncated toward zero; for
// example, ages 12.7 to 250.4 give 12..250.
void Vis2EventGraph::LoadInspectionRanges() {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  try {
    auto rs = m_db->OpenRecordset(m_sql);
    if (!rs->IsEOF()) {
      const DBField age(rs.get(), "WorkingAge"), date(rs.get(), "Date");
      xMin = date;
      yMin = age;
      rs->MoveLast();
      xMax = date;
      yMax = std::trunc(static_cast<double>(age));
      for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
        const double a = age;
        yMin = std::min(yMin, a);
        yMax = std::max(yMax, a);
      }
      yMin = std::trunc(yMin);
      yMax = std::trunc(yMax);
    }
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
  // A single date gets a range of ten days, and an all-zero age range becomes 0..10. When the
  // query fails or is empty, this leaves x 0..10 and y 0..10.
  if (xMin >= xMax) xMax = xMin + 10;
  if (yMax == 0) yMax = 10;
  m_xMinData = xMin;
  m_xMaxData = xMax;
  // The graph's height becomes its margins plus 2500 graph units of plot.
  SetGraphSize(draw::Size(Size().cx, TopMargin() + BottomMargin() + 2500));
  SetCoord(xMin, yMin, xMax, yMax);
  AdjustYAxis(yMin, yMax, 18, 1);
}

void Vis2EventGraph::LoadEventPoints() {
  const int kind = Kind();
  for (EventGraphRow& row : m_rows)
    if (row.series != nullptr) row.series->Clear();
  // Infinity lets the first value read become the minimum. FinishRows repairs a range that nothing
  // lowered.
  m_xMinData = std::numeric_limits<double>::infinity();
  m_xMaxData = 0;
  try {
    auto rs = m_db->OpenRecordset(m_sql);
    // The working age is used whenever the base draws numeric x labels or the kind has no date
    // axis (DateKind).
    const char* xName = XLabelsOn() || !DateKind(kind) ? "WorkingAge" : "Date";
    const DBField x(rs.get(), xName), ident(rs.get(), "Ident"), event(rs.get(), "Event");
    if (m_shownUnit.empty() && !rs->IsEOF()) m_shownUnit = static_cast<std::string>(ident);
    // Each record goes to the first row whose code equals its event; records with no matching row
    // are dropped. Only kinds 0 to 2 take their x range from the points, and higher kinds take it
    // from ReadRangeQuery.
    const auto add = [&] {
      const std::string code = event;
      for (EventGraphRow& row : m_rows) {
        if (row.events.empty() || row.events[0] != code) continue;
        const double v = x;
        row.series->Append(v, row.number);
        if (kind <= 2) {
          m_xMinData = std::min(m_xMinData, v);
          m_xMaxData = std::max(m_xMaxData, v);
        }
        return;
      }
    };
    if (!OneUnit(kind)) {
      for (; !rs->IsEOF(); rs->MoveNext()) add();
    } else {
      // For one unit, only records whose Ident equals the quoted unit are visited, through
      // FindFirst and FindNext on the same recordset.
      const std::string condition = "Ident = " + dao::QuoteValue(m_shownUnit);
      for (bool found = rs->FindFirst(condition); found; found = rs->FindNext(condition)) add();
    }
    if (kind > 2) ReadRangeQuery();
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
}

// Takes the x range from the first and last record of a query sorted on the axis field. Kind 8
// uses the unit's events by date. Kinds 3 to 6 use all histories, sorted by date only for kinds 4
// to 6 with the base's x labels off. Kinds 9 and 10 use the unit's histories in date order, and
// kinds 11 and 12 use the graph's own statement. Kinds 0 to 2 and 7 return at once.
void Vis2EventGraph::ReadRangeQuery() {
  const int kind = Kind();
  std::string sql;
  const char* xName = "WorkingAge";
  if (kind == 8) {
    sql = "SELECT * FROM Events WHERE Ident=" + dao::QuoteValue(m_shownUnit) + " ORDER BY Date ASC";
    xName = "Date";
  } else if (kind >= 3 && kind <= 6) {
    const bool byDate = !XLabelsOn() && kind >= 4;
    sql = byDate ? "SELECT * FROM Histories ORDER BY Date ASC" : "SELECT * FROM Histories ORDER BY WorkingAge ASC";
    xName = byDate ? "Date" : "WorkingAge";
  } else if (kind == 9 || kind == 10) {
    sql = "SELECT Date,WorkingAge FROM Histories WHERE Ident=" + dao::QuoteValue(m_shownUnit) +
          " ORDER BY Date,WorkingAge,HN,Precedence ASC";
    xName = kind == 9 ? "WorkingAge" : "Date";
  } else if (kind == 11 || kind == 12) {
    sql = m_sql;
    xName = kind == 11 ? "WorkingAge" : "Date";
  } else {
    return;
  }
  auto rs = m_db->OpenRecordset(sql);
  // With no records, the range stays as LoadEventPoints left it, and FinishRows repairs it.
  if (rs->IsEOF()) return;
  const DBField x(rs.get(), xName);
  m_xMinData = x;
  rs->MoveLast();
  m_xMaxData = x;
}

void Vis2EventGraph::FinishRows() {
  // A unit without records leaves no range at all: it shows as 0..1.
  if (!std::isfinite(m_xMinData)) m_xMinData = 0;
  if (!std::isfinite(m_xMaxData)) m_xMaxData = m_xMinData;
  if (m_xMinData >= m_xMaxData) m_xMaxData = m_xMinData + 1;
  // A graph at the top of a stack (1) adds a second top margin, and one at the bottom (3) adds a
  // second bottom margin. The world y runs 0..m_contentHeight, so each row sits in the middle of
  // its 100-unit band.
  int height = m_contentHeight + TopMargin() + BottomMargin();
  if (StackPosition() == 1) height += TopMargin();
  if (StackPosition() == 3) height += BottomMargin();
  SetGraphSize(draw::Size(Size().cx, height));
  SetCoord(m_xMinData, 0, m_xMaxData, m_contentHeight);
  AdjustYAxis(0, m_contentHeight, static_cast<int>(m_rows.size()) + 1, 1);
}

void Vis2EventGraph::FinishLoad() {
  // The axis is laid out on the data range before LeaveRoomForMarkers widens the world range, so
  // the tick labels stay on the data.
  AdjustXAxis(m_xMinData, m_xMaxData, 8, 1);
  LeaveRoomForMarkers(Kind() == 7);
  EnsureLine(m_xMinData, Vis2VertLine::kNone);
  InvalidateWholeWindow(*this);
}

void Vis2EventGraph::LeaveRoomForMarkers(bool alongY) {
  // 70 is Sym's default size, so no smaller marker is allowed for.
  int widest = 70, tallest = 70;
  if (const DrawSymbolTable* symbols = Symbols())
    for (int i = 0; i < symbols->Size(); ++i)
      if (const DrawSymbol* symbol = Symbol(i)) {
        widest = std::max(widest, std::abs(symbol->Size().cx));
        tallest = std::max(tallest, std::abs(symbol->Size().cy));
      }
  // Half a marker of the plot's length in graph units, as a share of the
  // range that leaves it beyond both ends.
  const auto widen = [](double& lo, double& hi, int plotLength, int marker) {
    const int free = plotLength - marker;
    if (free <= 0 || !(hi > lo)) return;
    // Solves for the room at each end that makes half a marker's plot length equal `room` in world
    // units. For example, a plot of 4950 units with a 70-unit marker gives free = 4880, so a
    // 0..1000 range gains 1000·35/4880 ≈ 7.17 at each end. Then 35/4950 of the new 1014.34 range
    // is again about 7.17.
    const double room = (hi - lo) * (marker / 2.0) / free;
    lo -= room;
    hi += room;
  };
  widen(m_xMin, m_xMax, Size().cx - LeftMargin() - RightMargin(), widest);
  if (alongY) widen(m_yMin, m_yMax, Size().cy - TopMargin() - BottomMargin(), tallest);
}

void Vis2EventGraph::EnsureLine(double x, double y) {
  // Only the first call creates the line; later loads leave it where the selection put it.
  if (m_line != nullptr) return;
  RegisterPen("Date/Age Line", DrawPen::kSolid, 3, kBlack, kBlack, nullptr);
  m_line = new Vis2VertLine(x, y);
  Add(m_line);
}

// ---- Fitting and selection

void Vis2EventGraph::FitToWindow(int width, int height) {
  if (g_fitting || width <= 0) return;
  g_fitting = true;
  const int kind = Kind();
  // The width is fixed per kind and the height follows the client area's proportions. For example,
  // 800×600 gives 7000·600/800 = 5250, and the result is clamped to 900..10000. The product is
  // taken in long long so a large client height cannot overflow int.
  const int w = kind >= 9 && kind <= 12 ? 6500 : 7000;
  const int h = std::clamp(static_cast<int>(static_cast<long long>(w) * height / width), 900, 10000);
  SetGraphSize(draw::Size(w, h));
  g_fitting = false;
}

MouseAction Vis2EventGraph::OnMouse(const MouseStatus& status) {
  MouseAction action = Vis2Graph::OnMouse(status);
  auto* series = dynamic_cast<Vis2PointArray*>(action.target);
  // Only a hit on a point of a series placed directly in the plot area, with a valid point index,
  // becomes a selection; any other hit passes through unchanged.
  if (series == nullptr || series->GetParent() != &PlotArea() || action.index < 0 ||
      static_cast<unsigned>(action.index) >= series->NPoints())
    return action;
  m_selectedX = series->X(action.index);
  // The point's y is its row's y, because each event point was appended at row.number.
  // GetSelectedEvent matches on it exactly.
  m_selectedRowY = static_cast<int>(series->Y(action.index));
  SetSelectedX(m_selectedX);
  if (Kind() == 6) SetSelectedRow(m_selectedRowY);
  // The view receives the graph itself as the hit object and reads the selection back from it.
  action.target = this;
  return action;
}

void Vis2EventGraph::SetSelectedX(double x) {
  int mark = 0;
  // For example, with xMax 100, an x of 130 becomes 100 and the line gets mark 2; a value below
  // xMin gets mark 1; a value inside the range gets 0.
  if (x > m_xMaxData) {
    x = m_xMaxData;
    mark = 2;
  } else if (x < m_xMinData) {
    x = m_xMinData;
    mark = 1;
  }
  m_selectedX = x;
  if (m_line != nullptr) m_line->MoveFirstLine(x, mark);
}

void Vis2EventGraph::SetSelectedRow(int y) {
  // The line stays on a row: pinned to the top or the lowest row, not to
  // the edges of the world range.
  y = std::clamp(y, std::min(m_lowestRowY, m_topRowY), std::max(m_lowestRowY, m_topRowY));
  m_selectedRowY = y;
  if (m_line != nullptr) m_line->MoveSecondLine(y, 0);
  InvalidateWholeWindow(*this);
}

std::string Vis2EventGraph::GetSelectedEvent() const {
  // Kind 7's row has no event codes.
  if (Kind() == 7) return "";
  for (const EventGraphRow& row : m_rows)
    if (row.number == m_selectedRowY) return row.events.empty() ? "" : row.events[0];
  return "";
}
