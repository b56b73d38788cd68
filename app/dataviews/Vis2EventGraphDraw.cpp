// What the event graph draws and prints over its graph: row labels,
// legends, its own x labels, axis and graph titles, and on paper the page
// heading.  Positions are the plot rectangle's logical edges plus offsets
// in logical units.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "app/dataviews/Vis2EventGraph.h"
#include "app/dataviews/Vis2VertLine.h"
#include "app/shell/CalendarTime.h"
#include "platform/draw/DC.h"
#include "platform/ui/PrintInfo.h"
#include "plotlib/DrawFont.h"
#include "plotlib/DrawPen.h"
#include "plotlib/DrawSymbol.h"
#include "plotlib/Vis2PointArray.h"

namespace {

// Shared by every event graph: the kind 7 legend stands in one graph on
// the screen, and the stacked printouts label every k-th graph.
bool g_legendDue = true;
// The title of the graph that took the kind 7 legend. The two counters count printed graphs since
// the last x labels or axis title: one for kind 1, one for the stacked kinds 3 and above.
std::string g_legendTitle;
int g_printCountWorkingAge = 0;
int g_printCountOther = 0;

// Longer results are cut to fit the 64-character buffer.
std::string Format(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// Row labels end at the plot's left edge and are centred on their row.
constexpr int kRightMiddle = DrawFont::kRight | DrawFont::kMiddle;

// The kinds with one row per event code. Kinds 5 and 6 are lifetimes, and kind 7 is the inspection
// series.
bool EventRowKind(int kind) { return kind != 5 && kind != 6 && kind != 7; }

}  // namespace

// Only the legend state is cleared; the print counters keep their counts.
void Vis2EventGraph::ResetSharedState() {
  g_legendDue = true;
  g_legendTitle.clear();
}

// Logical y grows toward the top here: the upper-right corner gives the top, and the lower-left
// corner gives the bottom.
Vis2EventGraph::Plot Vis2EventGraph::PlotEdges() const {
  const draw::Point& ll = m_logicalCorners[kLowerLeft];
  const draw::Point& ur = m_logicalCorners[kUpperRight];
  return Plot{ll.x, ur.x, ur.y, ll.y};
}

// The working-age kinds print x labels as numbers; the other kinds turn calendar days into dates.
bool Vis2EventGraph::NumericX() const {
  const int kind = Kind();
  return kind == 1 || kind == 3 || kind == 5 || kind == 9 || kind == 11;
}

// Own labels are drawn only when the base's numeric labels are off. Kind 8 always draws them;
// other kinds draw them when alone or at the bottom of a stack (3 or 4).
bool Vis2EventGraph::OwnXLabelsDue() const {
  const int stack = StackPosition();
  return !m_xLabelsShown && (Kind() == 8 || stack == 0 || stack == 3 || stack == 4);
}

void Vis2EventGraph::DrawRowLabels(int eventRowFont) {
  const int kind = Kind();
  if (EventRowKind(kind)) {
    DrawFont* font = Font(eventRowFont);
    if (font == nullptr) return;
    const int left = PlotEdges().left;
    for (const EventGraphRow& row : m_rows)
      if (!row.events.empty()) font->Print(row.events[0] + " ", draw::Point(left, Y(row.number)), 0, kRightMiddle);
    return;
  }
  // The lifetime label goes at the y of the row's first point. Kind 5 skips rows without points,
  // and kind 6 puts a row without points at y 0. In kind 6 only a row's first history shows the
  // unit: for a unit "A12", history 1 reads "A12/1 " and history 2 reads "/2 ".
  if (kind != 5 && kind != 6) return;
  DrawFont* font = Font(m_yLabelFont);
  if (font == nullptr) return;
  const int left = PlotEdges().left;
  char text[160];
  for (const EventGraphRow& row : m_rows) {
    const bool points = row.series != nullptr && row.series->NPoints() > 0;
    if (kind == 5 && !points) continue;
    const double y = points ? row.series->Y(0) : 0.0;
    if (kind == 6 && row.number > 1) std::snprintf(text, sizeof text, "/%d ", row.number);
    else std::snprintf(text, sizeof text, "%s/%d ", row.unit.c_str(), row.number);
    font->Print(text, draw::Point(left, Y(y)), 0, kRightMiddle);
  }
}

// One legend entry: an optional pen stroke, the symbol, the text.
void Vis2EventGraph::DrawLegend(int fontIndex, bool printing, const Plot& p) {
  struct Entry {
    const char* text;
    const char* symbol;
    const char* pen;
  };
  const int kind = Kind();
  DrawFont* font = Font(fontIndex);
  // Each entry is one step lower than the last, from 50 below the plot's top, to the right of the
  // plot. Printed offsets are larger than screen ones.
  const int step = printing ? 100 : 30;
  if (kind == 5) {
    // Only kind 5 draws pen strokes, and "Out Of Service" pairs the BSA symbol with the suspension
    // pen.
    static constexpr Entry kEntries[] = {{"Failure", "Failure", "Failure"},
                                         {"Suspension", "Suspension2", "Suspension2"},
                                         {"In Service", "In Service", "In Service"},
                                         {"Out Of Service", "BSA", "Suspension2"}};
    const int strokeFrom = printing ? 60 : 10, strokeTo = printing ? 250 : 43;
    const int symbolAt = printing ? 250 : 45, textAt = printing ? 300 : 60;
    int y = p.top + 50;
    for (const Entry& e : kEntries) {
      if (DrawPen* pen = Pen(GetPenIndex(e.pen))) {
        pen->MoveTo(p.right + strokeFrom, y);
        pen->LineTo(p.right + strokeTo, y);
      }
      if (DrawSymbol* symbol = Symbol(GetSymbolIndex(e.symbol))) symbol->PlotOn(this, draw::Point(p.right + symbolAt, y));
      if (font != nullptr) font->Print(e.text, draw::Point(p.right + textAt, y), 0, DrawFont::kMiddle);
      y += step;
    }
    return;
  }
  static constexpr Entry kCalendar[] = {{"Beginning", "Beginning", nullptr},    {"Failure", "Failure", nullptr},
                                        {"Suspension", "Suspension2", nullptr}, {"In Service", "In Service", nullptr},
                                        {"BSA", "BSA", nullptr},                {"ESA", "ESA", nullptr}};
  static constexpr Entry kInspections[] = {{"Beginning", "Beginning", nullptr},   {"Inspection", "Inspection", nullptr},
                                           {"Failure", "Failure7", nullptr},      {"Suspension", "Suspension", nullptr},
                                           {"BSA", "BSA", nullptr},               {"ESA", "ESA", nullptr}};
  // Kind 6 gets the calendar entries. Every other kind that calls this gets the inspection
  // entries, which are the ones registered by RegisterInspectionTools.
  const Entry* entries = kind == 6 ? kCalendar : kInspections;
  const int symbolAt = printing ? 60 : 15, textAt = printing ? 110 : 30;
  int y = p.top + 50;
  for (int i = 0; i < 6; ++i, y += step) {
    if (DrawSymbol* symbol = Symbol(GetSymbolIndex(entries[i].symbol)))
      symbol->PlotOn(this, draw::Point(p.right + symbolAt, y));
    if (font != nullptr) font->Print(entries[i].text, draw::Point(p.right + textAt, y), 0, DrawFont::kMiddle);
  }
}

void Vis2EventGraph::DrawKind7Ticks(int fontIndex, int offset, const Plot& p) {
  DrawFont* font = Font(fontIndex);
  if (font == nullptr) return;
  // Only every other y label value is printed, to the left of the plot at the base's label angle.
  for (std::size_t i = 0; i < m_yLabels.size(); i += 2)
    font->Print(Format("%.5lg", m_yLabels[i]), draw::Point(p.left - offset, Y(m_yLabels[i])), m_yLabelAngle,
                kRightMiddle);
}

void Vis2EventGraph::DrawXLabels(int fontIndex, int offset, const char* numericFormat, const Plot& p) {
  DrawFont* font = Font(fontIndex);
  if (font == nullptr) return;
  for (const double v : m_xLabels) {
    // Each label stands centred under its value, `offset` below the plot.
    const std::string text = NumericX() ? Format(numericFormat, v) : CalendarDaysToText(true, v);
    font->Print(text, draw::Point(X(v), p.bottom + offset), 0, DrawFont::kCenter);
  }
}

void Vis2EventGraph::DrawTitle(const std::string& text) {
  DrawFont* font = Font(m_xLabelFont);
  if (font == nullptr) return;
  // The title stands rotated along the left edge, 100 graph units in, at half the graph's height.
  font->Print(text, R2L(draw::Point(100, Size().cy / 2)), 900, DrawFont::kCenter | DrawFont::kMiddle);
}

void Vis2EventGraph::DrawAxisTitle(int fontIndex) {
  DrawFont* font = Font(fontIndex);
  if (font == nullptr) return;
  char text[160];
  std::snprintf(text, sizeof text, "Working Age (%s)", m_xUnit.c_str());
  // The axis title is centred 250 graph units below the graph's origin.
  font->Print(text, R2L(draw::Point(Size().cx / 2, -250)), 0, DrawFont::kCenter);
}

void Vis2EventGraph::OnDraw() {
  Vis2Graph::OnDraw();
  // Until the base has fixed its coordinates, X() and Y() have nothing to map with.
  if (!CoordinatesFixed()) return;
  const int kind = Kind();
  const Plot p = PlotEdges();
  // Kinds 1 to 7 label rows with the y label font, and the other kinds use the event name font.
  DrawRowLabels(kind >= 1 && kind <= 7 ? m_yLabelFont : m_labelFont);
  if (kind == 5 || kind == 6) DrawLegend(m_labelFont, false, p);
  // Since the last reset, the first kind 7 graph drawn takes the legend and records its title.
  // After that, only kind 7 graphs with that same title show it.
  if (kind == 7) {
    DrawKind7Ticks(m_xLabelFont, 10, p);
    bool legend = false;
    if (g_legendDue) {
      g_legendDue = false;
      g_legendTitle = m_title;
      legend = true;
    } else {
      legend = m_title == g_legendTitle;
    }
    if (legend) DrawLegend(m_labelFont, false, p);
  }
  if (OwnXLabelsDue()) {
    // The calendar event kinds 8, 10 and 12 print their x labels with tool 5 rather than the x
    // label font.
    const bool axisFont = kind == 8 || kind == 10 || kind == 12;
    DrawXLabels(axisFont ? ToolIndex(5) : m_xLabelFont, 5, "%.7lg", p);
  }
  if ((kind >= 1 && kind <= 4) || kind == 7) DrawTitle(m_title);
}

void Vis2EventGraph::OnPrint(draw::DC* dc, ui::PrintInfo* info) {
  const int axisFontIndex = ToolIndex(5);
  DrawFont* axisFont = Font(axisFontIndex);
  // Nothing prints without tool 5's font or a device context.
  if (axisFont == nullptr || dc == nullptr) return;
  const int kind = Kind();
  // The page heading and foot line stand in the printed area: the
  // printable area less the margin every printed page keeps.
  const draw::Rect area = ui::PrintedArea(*dc);
  // Everything above the graph is placed from the printed area's corners, using the line height h
  // measured below.
  axisFont->Print("TALVO Software", draw::Point(area.left, area.top), 0, 0);
  if (m_titleFont == -1) m_titleFont = RegisterFont("Graph Title", "Arial", 120, 1, 0, 0, 0, 0, 0);
  DrawFont* titleFont = Font(m_titleFont);
  if (titleFont == nullptr) return;

  // The measures of the page heading: the page in pixels, a line of text.
  const std::unique_ptr<draw::Font> measure = axisFont->GetFont(*dc);
  const draw::Font* old = dc->SelectObject(measure.get());
  const draw::Size line = dc->GetTextExtent("AyAyA");
  dc->SelectObject(old);
  const int h = line.cy;

  titleFont->Print(kind >= 1 && kind <= 7 ? "Table: Histories" : "Table: Events",
                   draw::Point(area.left, area.top + h * 3 / 2), 0, 0);
  char now[96];
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  std::strftime(now, sizeof now, "%I:%M %p %a.,  %b. %d, %Y", &local);
  axisFont->Print(now, draw::Point(area.right, area.top + h * 3 / 2), 0, DrawFont::kRight);
  static constexpr const char* kPageTitles[] = {"Events Data: Working Age by Unit",
                                                "Events Data: Calendar Time by Unit",
                                                "Events Data: Working Age",
                                                "Events Data: Calendar Time",
                                                "Lifetimes by Working Age",
                                                "Lifetimes by Calendar Time",
                                                "Inspection Times: Working Age vs Calendar Time"};
  // The page title is chosen as kPageTitles[kind - 1], so only kinds 1 to 7 have one.
  if (kind >= 1 && kind <= 7)
    axisFont->Print(kPageTitles[kind - 1], draw::Point((area.left + area.right) / 2, area.top + h * 7 / 2), 0,
                    DrawFont::kCenter);
  char pages[64];
  // Without print info the page count reads "1 of 1".
  std::snprintf(pages, sizeof pages, "%d of %d", info != nullptr ? static_cast<int>(info->m_nCurPage) : 1,
                info != nullptr ? static_cast<int>(info->GetMaxPage()) : 1);
  axisFont->Print(pages, draw::Point(area.right, area.bottom - h), 0, DrawFont::kRight);

  Vis2Graph::OnDraw();
  const Plot p = PlotEdges();
  const bool yLabelRows = (kind >= 1 && kind <= 7) || kind == 9 || kind == 11;
  DrawRowLabels(yLabelRows ? m_yLabelFont : axisFontIndex);
  // On paper every lifetime and inspection graph carries its own legend, without the screen's
  // sharing.
  if (kind == 5 || kind == 6 || kind == 7) DrawLegend(axisFontIndex, true, p);
  if (kind == 7) DrawKind7Ticks(m_xLabelFont, 50, p);

  // x labels: a graph labels itself as on the screen; in a stack every
  // k-th graph (k graphs fit on a page) carries them.
  const bool axisFontLabels = kind == 8 || kind == 10 || kind == 12;
  const auto printXLabels = [&] {
    if (axisFontLabels) DrawXLabels(axisFontIndex, 5, "%.5lg", p);
    else DrawXLabels(m_xLabelFont, NumericX() ? 15 : 25, "%.5lg", p);
  };
  const bool axisTitleKind = kind == 3 || kind == 5 || kind == 9 || kind == 11;
  if (OwnXLabelsDue()) {
    printXLabels();
    if (axisTitleKind) DrawAxisTitle(axisFontIndex);
  }
  int height = Size().cy;
  if (kind >= 3 && kind <= 7) height -= TopMargin();
  const int pageHeight = ui::PrintedHeightMils(*dc);
  // k is how many graphs fit on a page after 1000 is kept back from the printed height, and it is
  // at least 1. For example, a page of 10000 and a graph of 1500 give k = 6.
  const int k = std::max(1, height > 0 ? (pageHeight - 1000) / height : 1);
  const int stack = StackPosition();
  if (kind == 1) {
    // Kind 1 prints the axis title on every k-th graph and always on the bottom graph of a
    // "Working Age by Unit" stack (4).
    if (++g_printCountWorkingAge >= k || stack == 4) {
      g_printCountWorkingAge = 0;
      DrawAxisTitle(axisFontIndex);
    }
  } else if (kind >= 3 && (stack == 1 || stack == 2)) {
    // In a stack, the top and middle graphs of kinds 3 and above print x labels on every k-th
    // graph; kind 5 prints them on every graph.
    if (++g_printCountOther >= k || kind == 5) {
      g_printCountOther = 0;
      printXLabels();
      if (kind == 3 || kind == 5) DrawAxisTitle(axisFontIndex);
    }
  }

  // Kind 7's title adds the working age unit. Lifetime kinds 5 and 6 print no title.
  if (kind == 7) DrawTitle(m_title + (m_xUnit.empty() ? " (Working Age)" : " (Working Age=" + m_xUnit + ")"));
  else if (kind != 5 && kind != 6) DrawTitle(m_title);
  if (m_line != nullptr) m_line->PrintLines(dc);
}
