/*
 * Draws the graph of one covariate's readings against working age or calendar days. The graph
 * holds a HistorySeries that draws each history separately, one line per finite warning limit, and
 * a vertical marker. CreateElements builds these once, on first use by SetData, SetMarker, OnDraw
 * or OnPrint, or after loading. SetData fits the axes so that they also take in the limits.
 * OnPrint adds page texts and unit labels, using counters shared by all graphs printed in a job,
 * so BeginPrintJob must run before the first page.
 */
#include "app/dataviews/Vis2Covariate.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "app/dataviews/Vis2VertLine.h"
#include "app/shell/CalendarTime.h"
#include "common/DBField.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/draw/Font.h"
#include "platform/serial/Archive.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "plotlib/DrawFont.h"
#include "plotlib/DrawPen.h"
#include "platform/ui/PrintInfo.h"
#include "plotlib/Vis2PointArray.h"

IMPLEMENT_SERIAL(Vis2Covariate, Vis2Graph, 0)

namespace {

constexpr draw::COLORREF kBlack = 0x000000;
constexpr draw::COLORREF kWhite = 0xFFFFFF;

// The page texts' counters: the last page printed and the graphs on it.
int g_lastPage = 0;
int g_onPage = 0;

// A font of the drawing's tool in device pixels.
std::unique_ptr<draw::Font> DeviceFont(const DrawFont& tool, const draw::DC& dc) {
  draw::LogFont lf = tool.Description();
  // PtSize10 is in tenths of a point, so 720 tenths make an inch. Example: 100 at 600 pixels per
  // inch gives −83. The negative height asks for that character height.
  lf.lfHeight = -draw::MulDiv(tool.PtSize10(), dc.GetDeviceCaps(draw::LOGPIXELSY), 720);
  lf.lfEscapement = lf.lfOrientation = 0;
  return std::make_unique<draw::Font>(lf);
}

void TextAt(draw::DC& dc, const draw::Font& font, const std::string& text, int x, int y, unsigned align) {
  dc.SelectObject(&font);
  dc.SetTextAlign(align);
  // Lines of a caption go one under the other.
  std::size_t start = 0;
  // The line step is the height of the selected font.
  const int height = dc.GetTextExtent("AyAyA").cy;
  for (int line = 0;; ++line) {
    std::size_t end = text.find("\r\n", start);
    dc.TextOut(x, y + line * height, text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    // Skips the "\r\n" pair that was found.
    start = end + 2;
  }
}


// The readings of a covariate: the line and the area of each history of
// the unit drawn on their own (a new history starts again at working age
// 0, or later in time, and is never joined to the one before); the
// symbols, the ranges and the clicks take every reading.
class HistorySeries : public Vis2PointArray {
 public:
  void SetHistoryStarts(std::vector<std::size_t> starts) { m_starts = std::move(starts); }

  unsigned NPoints() const override { return m_part ? static_cast<unsigned>(m_partX.size()) : Vis2PointArray::NPoints(); }
  double X(long i) const override { return m_part ? m_partX[static_cast<std::size_t>(i)] : Vis2PointArray::X(i); }
  double Y(long i) const override { return m_part ? m_partY[static_cast<std::size_t>(i)] : Vis2PointArray::Y(i); }
  const std::vector<double>* GetXVec() const override { return m_part ? &m_partX : Vis2PointArray::GetXVec(); }
  const std::vector<double>* GetYVec() const override { return m_part ? &m_partY : Vis2PointArray::GetYVec(); }

  void OnDraw() override {
    const std::vector<double>& x = *Vis2PointArray::GetXVec();
    const std::vector<double>& y = *Vis2PointArray::GetYVec();
    const std::size_t n = std::min(x.size(), y.size());
    // Only starts that rise, are above 0 and fall inside the readings split the data. Example:
    // starts {0, 5} with 8 readings give the parts [0, 5) and [5, 8). When no start qualifies, the
    // base draw is used.
    std::vector<std::size_t> bounds{0};
    for (const std::size_t start : m_starts)
      if (start > bounds.back() && start < n) bounds.push_back(start);
    if (bounds.size() == 1) return Vis2PointArray::OnDraw();
    bounds.push_back(n);
    unsigned first = 0, last = 0;
    GetExtension(first, last);
    // While m_part is set, the overridden accessors return the current part, so the area and the
    // line of each history are plotted from its own readings.
    m_part = true;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
      m_partX.assign(x.begin() + static_cast<long>(bounds[k]), x.begin() + static_cast<long>(bounds[k + 1]));
      m_partY.assign(y.begin() + static_cast<long>(bounds[k]), y.begin() + static_cast<long>(bounds[k + 1]));
      if (GetColor() != -1) Plot(Color(GetColor()), first, last);
      if (GetPen() != -1) Plot(Pen(GetPen()), first, last);
    }
    m_part = false;
    // Symbols are plotted after m_part is cleared, so they use all readings.
    if (GetSymbol() != -1) Plot(Symbol(GetSymbol()));
  }

 private:
  std::vector<std::size_t> m_starts;
  bool m_part = false;  // while a history is drawn, the accessors give its readings
  std::vector<double> m_partX, m_partY;
};

std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[80];
  // An empty text when the formatted time does not fit the buffer.
  return std::strftime(text, sizeof text, "%I:%M %p %a.,  %b. %d, %Y", &local) ? text : "";
}

}  // namespace

// No limits, a working-age axis, caption mode 1 and no history.
Vis2Covariate::Vis2Covariate() : Vis2Covariate(nullptr, true, 1, kNoHistory) {}

Vis2Covariate::Vis2Covariate(const std::vector<double>* limits, bool workingAgeAxis, unsigned char captionMode,
                             std::int32_t history)
    : m_captionMode(captionMode), m_limits(limits), m_history(history), m_ageAxis(workingAgeAxis ? 1 : 0) {
  SetCoord(0, 0, 10, 100);
  SetGraphSize(draw::Size(8000, 2500));
  SetMargins(700, 100, 200, 300);
  // The dates under the ticks stand in for the numbers.
  if (!workingAgeAxis) ShowXLabels(false);
}

Vis2Covariate::~Vis2Covariate() = default;

void Vis2Covariate::Serialize(serial::Archive& ar) {
  Vis2Graph::Serialize(ar);
  if (ar.IsStoring()) {
    // The loading branch must read the fields in the same order they are stored here.
    ar << m_name << m_unit << m_lastSamplingDate << m_measureUnit << m_ageUnit;
    ar << m_ageAxis << m_captionMode << m_history;
    return;
  }
  ar >> m_name >> m_unit >> m_lastSamplingDate >> m_measureUnit >> m_ageUnit;
  ar >> m_ageAxis >> m_captionMode >> m_history;
  // The series comes first in the plot area, the limit lines after it.
  Vis2Set& area = PlotArea();
  for (int i = 0; i < area.GetCount(); ++i) {
    auto* series = dynamic_cast<Vis2PointArray*>(area[i]);
    if (series == nullptr) continue;
    // The first point array found becomes the series and every later one a limit line. Limits that
    // had no line get no null entry here.
    if (m_points == nullptr) m_points = series;
    else m_limitLines.push_back(series);
  }
  // The marker draws on the window only; a new one takes its place.
  if (m_points != nullptr) {
    m_marker = new Vis2VertLine;
    Add(m_marker);
  }
}

void Vis2Covariate::CreateElements() {
  // Runs only once per graph, since m_points is set after the first call.
  if (m_points != nullptr) return;
  m_points = new HistorySeries;
  AddIn(m_points);
  const int symbol = RegisterSymbol("Graph Points", draw::Size(50, 50), DrawSymbol::kSquare, "", 1, kBlack, kBlack,
                                    kWhite, kBlack, 1, "Arial", 100, kBlack, kBlack, nullptr, nullptr, 0);
  const int pen = RegisterPen("Graph Line", draw::PS_SOLID, 1, kBlack, kBlack, nullptr);
  const int colour = RegisterColor("Graph Area", 255, 14474460);
  m_points->SetSymbol(symbol, true);
  m_points->SetPen(pen);
  m_points->SetColor(colour);
  m_points->SetExtension(3, 3);
  // The points answer clicks (a series answers only while selected).
  m_points->SetStatus(kSelected, 1);
  if (m_limits != nullptr) {
    for (std::size_t k = 0; k < m_limits->size(); ++k) {
      if (!std::isfinite((*m_limits)[k])) {
        // A null entry for a non-finite limit keeps m_limitLines aligned index by index with
        // m_limits.
        m_limitLines.push_back(nullptr);
        continue;
      }
      auto* line = new Vis2PointArray;
      const std::string name = "Warning Limit " + std::to_string(k + 1);
      // Each limit gets a thicker pen than the one before: width 1, 4, 7, and so on.
      line->SetPen(RegisterPen(name.c_str(), draw::PS_SOLID, 1 + 3 * static_cast<int>(k), kBlack, kBlack, nullptr));
      AddIn(line);
      m_limitLines.push_back(line);
    }
  }
  m_marker = new Vis2VertLine;
  Add(m_marker);
}

void Vis2Covariate::SetData(const std::vector<double>& x, const std::vector<double>& y, bool constant,
                            const double* xRange, const std::vector<std::size_t>& historyStarts) {
  CreateElements();
  if (auto* series = dynamic_cast<HistorySeries*>(m_points)) series->SetHistoryStarts(historyStarts);
  std::vector<double> values = y;
  bool replaced = false;
  if (m_limits != nullptr && !values.empty()) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const double limit : *m_limits)
      if (std::isfinite(limit)) lo = std::min(lo, limit), hi = std::max(hi, limit);
    if (std::isfinite(lo)) {
      // The series' extremes stand in for the limits while the axes are
      // fitted, so that the y axis covers the limits too.
      const auto smallest = std::min_element(values.begin(), values.end());
      if (lo < *smallest) *smallest = lo, replaced = true;
      const auto largest = std::max_element(values.begin(), values.end());
      if (hi > *largest) *largest = hi, replaced = true;
    }
  }
  m_points->SetPoints(x, values);

  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  // Ranges for data that would otherwise have none: a single x becomes x ± 1. A constant y becomes
  // −1..1 when there are no readings, y ± 1 when it is negative, 0..1 when it is zero, and 0..y +
  // 0.5 otherwise.
  if (m_autoX && x.size() == 1) x0 = x[0] - 1, x1 = x[0] + 1;
  if (m_autoY && constant) {
    if (y.empty()) {
      y0 = -1, y1 = 1;
    } else if (y[0] < 0) {
      y0 = y[0] - 1, y1 = y[0] + 1;
    } else if (y[0] == 0) {
      y1 = 1;
    } else {
      y1 = y[0] + 0.5;
    }
  }
  SetCoord(x0, y0, x1, y1);
  if (m_autoX) {
    if (xRange != nullptr) {
      const double start = xRange[0];
      // An empty given range is widened to one unit so that the axis has a length.
      const double end = xRange[1] == start ? start + 1 : xRange[1];
      AdjustXAxis(start, end, 8, 1);
    } else {
      m_points->AdjustXAxis(8);
    }
  }
  if (m_autoY) m_points->AdjustYAxis(8);

  double xMin, yMin, xMax, yMax;
  GetFloatRect(xMin, yMin, xMax, yMax);
  // Each limit line spans the fitted x range at its limit's value.
  if (m_limits != nullptr)
    for (std::size_t k = 0; k < m_limits->size() && k < m_limitLines.size(); ++k)
      if (m_limitLines[k] != nullptr) m_limitLines[k]->SetPoints({xMin, xMax}, {(*m_limits)[k], (*m_limits)[k]});
  if (replaced) m_points->SetPoints(x, y);
  UpdateWindow();
}

void Vis2Covariate::SetMarker(double x) {
  CreateElements();
  m_marker->MoveFirstLine(x, 0);
}

std::string Vis2Covariate::Title() const {
  return m_measureUnit.empty() ? m_name : m_name + " (" + m_measureUnit + ")";
}

void Vis2Covariate::OnDraw() {
  CreateElements();
  Vis2Graph::OnDraw();
  // The date labels and the title are drawn only once the coordinates are fixed.
  if (!CoordinatesFixed()) return;
  if (!m_ageAxis) DrawDateLabels();
  DrawTitle();
}

void Vis2Covariate::DrawDateLabels() {
  DrawFont* font = Font(ToolIndex(5));
  if (font == nullptr || !HasRanges()) return;
  const int y = m_logicalCorners[kLowerLeft].y + 5;
  // Each x tick is printed as a calendar date, centred 5 units below the plot's lower-left corner.
  for (const double t : XTicks()) font->Print(CalendarDaysToText(true, t), draw::Point(X(t), y), 0, DrawFont::kCenter);
}

void Vis2Covariate::DrawTitle() {
  m_titleFont = GetFontIndex("Graph Title");
  // The title font is registered on first need. The title is printed centred at x 100 and half the
  // graph's height, with an angle of 900.
  if (m_titleFont < 0) m_titleFont = RegisterFont("Graph Title", "Arial", 120, 1, 0, 0, 0, kBlack, kBlack);
  DrawFont* font = Font(m_titleFont);
  if (font == nullptr) return;
  font->Print(Title(), R2L(draw::Point(100, Size().cy / 2)), 900, DrawFont::kCenter);
}

void Vis2Covariate::BeginPrintJob() {
  g_lastPage = 0;
  g_onPage = 0;
}

int Vis2Covariate::GraphsPerPage(const draw::DC& dc, int graphHeight) {
  const int inches = ui::PrintedHeightMils(dc) / 1000;
  // The printed height is taken in whole inches less one inch and divided by the graph height, in
  // the same thousandths of an inch. Example: 10500 gives (10000 − 1000) / 2500 = 3 graphs. The
  // result is at least 1.
  const int n = graphHeight > 0 ? (inches * 1000 - 1000) / graphHeight : 1;
  return std::max(1, n);
}

void Vis2Covariate::OnPrint(draw::DC* dc, ui::PrintInfo* info) {
  CreateElements();
  int axis = GetFontIndex("Axis Font");
  if (axis < 0) axis = RegisterFont("Axis Font", "Arial", 100, 0, 0, 0, 0, kBlack, kBlack);
  m_titleFont = GetFontIndex("Graph Title");
  if (m_titleFont < 0) m_titleFont = RegisterFont("Graph Title", "Arial", 120, 1, 0, 0, 0, kBlack, kBlack);
  DrawFont* axisTool = Font(axis);
  DrawFont* titleTool = Font(m_titleFont);
  if (dc == nullptr || axisTool == nullptr || titleTool == nullptr) return;
  // Band printing lays every graph out; only those on this page print.
  const int top = R2L(draw::Point(0, Size().cy)).y, bottom = R2L(draw::Point(0, 0)).y;
  // Returns when the graph's vertical span lies wholly above or below the page's device area.
  if (std::max(top, bottom) < 0 || std::min(top, bottom) > dc->GetDeviceCaps(draw::VERTRES)) return;
  const int page = info != nullptr ? static_cast<int>(info->m_nCurPage) : 1;
  const int lastPage = info != nullptr ? static_cast<int>(info->GetMaxPage()) : 1;

  // The page texts, in device pixels of the printed area (the printable
  // area less the margin every printed page keeps).
  const int saved = dc->SaveDC();
  // The page texts are placed in plain device pixels from the printed area's top-left corner.
  // RestoreDC brings back the graph's mapping afterwards.
  dc->SetMapMode(draw::MM_TEXT);
  dc->SetWindowOrg(0, 0);
  const draw::Rect area = ui::PrintedArea(*dc);
  dc->SetViewportOrg(area.left, area.top);
  const int w = area.Width(), h = area.Height();
  const auto axisFont = DeviceFont(*axisTool, *dc);
  const auto titleFont = DeviceFont(*titleTool, *dc);
  dc->SelectObject(axisFont.get());
  dc->SetBkMode(draw::TRANSPARENT);
  const draw::Size ayaya = dc->GetTextExtent("AyAyA");
  const int th = ayaya.cy;
  TextAt(*dc, *axisFont, "TALVO Software", 0, 0, draw::TA_LEFT | draw::TA_TOP);
  // Caption mode 1 without a history prints the table name in the title font. Mode 1 with a
  // history adds the unit and history number on a second line in the axis font. Any other mode
  // names the unit's last history.
  if (m_captionMode == 1 && m_history == kNoHistory)
    TextAt(*dc, *titleFont, "Table: Inspections", 0, th * 3 / 2, draw::TA_LEFT | draw::TA_TOP);
  else if (m_captionMode == 1)
    TextAt(*dc, *axisFont, sys::strprintf("Table: Inspections\r\nIdent=%s   History=%d", m_unit.c_str(), m_history), 0,
           th * 6 / 5, draw::TA_LEFT | draw::TA_TOP);
  else
    TextAt(*dc, *titleFont, "Last History of " + m_unit, 0, th * 3 / 2, draw::TA_LEFT | draw::TA_TOP);
  TextAt(*dc, *axisFont, LocalTimeText(), w, th * 3 / 2, draw::TA_RIGHT | draw::TA_TOP);
  // The foot line ends at the printed area's bottom.
  TextAt(*dc, *axisFont, sys::strprintf("%d of %d", page, lastPage), w, h - th, draw::TA_RIGHT | draw::TA_TOP);
  TextAt(*dc, *axisFont, sys::strprintf("Working Age (%s)", m_ageUnit.c_str()), w / 2, h - th,
         draw::TA_CENTER | draw::TA_TOP);
  // The unit's working age is the x of the last reading, or 0 without readings.
  const double lastX = m_points->NPoints() > 0 ? m_points->X(m_points->NPoints() - 1) : 0;
  TextAt(*dc, *axisFont, sys::strprintf("Unit Working Age = %lg", lastX), w * 32 / 100, th * 7 / 2,
         draw::TA_RIGHT | draw::TA_TOP);
  TextAt(*dc, *axisFont, "Unit Sampling Date = " + m_lastSamplingDate, w * 84 / 100, th * 7 / 2,
         draw::TA_RIGHT | draw::TA_TOP);
  dc->RestoreDC(saved);

  // Which graphs of the page carry the unit's label.
  const int perPage = GraphsPerPage(*dc, Size().cy);
  bool label = false;
  // The graph gets the unit label when it is the first on a new page or when the page already
  // holds perPage graphs. On the last page of a longer print, the second graph gets it too.
  // Example: with 3 per page on page 1, graphs one and four are labelled.
  if (page != g_lastPage || g_onPage >= perPage) label = true, g_onPage = 0;
  else if (page == lastPage && lastPage > 1 && g_onPage == 1) label = true, g_onPage = 0;
  g_lastPage = page;
  ++g_onPage;

  Vis2Graph::OnDraw();
  if (!m_ageAxis) DrawDateLabels();
  DrawTitle();
  // The label is printed above the graph, centred over its width.
  if (label) titleTool->Print(m_unit, R2L(draw::Point(Size().cx / 2, Size().cy + 100)), 0, DrawFont::kCenter | DrawFont::kBottom);
  m_marker->PrintLines(dc);
}

MouseAction Vis2Covariate::OnMouse(const MouseStatus& status) {
  MouseAction action = Vis2Graph::OnMouse(status);
  // A click on a reading stores that reading's x and reports the graph itself as the target.
  if (action.target != nullptr && action.target == m_points && action.index >= 0 &&
      action.index < static_cast<int>(m_points->NPoints())) {
    m_selectedX = m_points->X(action.index);
    action.target = this;
  }
  return action;
}

int LoadPointsFromTable(Vis2PointArray* series, dao::Database* db, const std::string& table,
                        const std::string& xField, const std::string& yField, double& xMin, double& xMax,
                        double& yMin, double& yMax, const std::string& condition) {
  // Returns 0 without reading when the table or either field name is empty. Returns 1 when the
  // query gives no rows, leaving the series and the extents unchanged. Returns 2 after the
  // database error has been shown.
  if (table.empty() || xField.empty() || yField.empty()) return 0;
  try {
    std::string sql = "SELECT " + dao::BracketName(xField) + "," + dao::BracketName(yField) + " FROM " +
                      dao::BracketName(table);
    // The condition is the user's own text: running it is what it is for.
    if (!condition.empty()) sql += " WHERE " + condition;
    dao::Recordset rs(*db);
    // A read-only snapshot. The x and y fields are taken by position, in the order they were
    // selected.
    rs.Open(dao::dbOpenSnapshot, sql, dao::dbReadOnly);
    if (rs.IsEOF()) return 1;
    std::vector<double> xs, ys;
    const DBField x(&rs, 0), y(&rs, 1);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      xs.push_back(x);
      ys.push_back(y);
    }
    series->SetPoints(xs, ys);
    // The extents of the points read (Null reads as 0 in both).
    xMin = *std::min_element(xs.begin(), xs.end());
    xMax = *std::max_element(xs.begin(), xs.end());
    yMin = *std::min_element(ys.begin(), ys.end());
    yMax = *std::max_element(ys.begin(), ys.end());
    return 0;
  } catch (const dao::Exception& e) {
    sys::MessageBox("Creating points from table '" + table + "'\r\nHor Var = " + xField + ", Vert Var = " + yField +
                        "\r\n" + e.what(),
                    sys::MB_OK);
    return 2;
  }
}
