// The report of one variable: the histogram graph (classes over the
// included values, optionally with the normal curve of the same mean,
// spread and count) and the report page with the counts, the trimming,
// the summary statistics, the percentiles and a smaller histogram.
#include <algorithm>
#include <cmath>

#include "app/dataviews/CDesStatistics1Con1.h"
#include "app/dataviews/DesStatisticsReport.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

using desstat::kCentredBoth;
using desstat::kCentredBottom;
using report::Box;
using report::Extent;
using report::ToolSpec;
using draw::RGB;
using Tools = desstat::ReportTools;

constexpr draw::COLORREF kBlack = report::kBlack;
constexpr draw::COLORREF kGrey = report::kGrey;
// sqrt(2 pi), as the curve's height is written.
constexpr double kRootTwoPi = 2.506628;
// The width of the tables' label columns, thousandths of an inch.
constexpr int kLabelWidth = 1000;

// The pens of the histogram pages; the colours and fonts follow them.
const ToolSpec kPens[] = {
    {ToolSpec::kPen, "Blue Dash", 1, 4, false, RGB(0, 0, 255), RGB(0, 0, 255)},
    {ToolSpec::kPen, "Red Line 1", 0, 4, false, RGB(255, 0, 0), kBlack},
    {ToolSpec::kPen, "Lines inside graphics", 0, 1, false, kBlack, kBlack},
    {ToolSpec::kPen, "Dash Dot Line", 3, 1, false, kBlack, kBlack},
    {ToolSpec::kPen, "Dash Line with 4 units thickness", 1, 3, false, kBlack, kBlack},
    {ToolSpec::kPen, "Table Lines", 0, 2, false, kGrey, kGrey},
};

// Builds a polyline from parallel x and y vectors; the count comes from x, so y must be at least
// as long.
Vis2PolGraph* Polygon(Vis2Graph* graph, const std::vector<float>& x, const std::vector<float>& y, int pen,
                      int colour) {
  auto* p = new Vis2PolGraph(graph, pen, colour);
  p->DefinePoints(x.data(), y.data(), static_cast<int>(x.size()));
  return p;
}

// Closed outline from (x0,y0) to (x1,y1): five points with the first repeated last, going up the
// left side, across the top and down the right.
Vis2PolGraph* Rectangle(Vis2Graph* graph, double x0, double x1, double y0, double y1, int pen, int colour) {
  const auto a = static_cast<float>(x0), b = static_cast<float>(x1);
  const auto c = static_cast<float>(y0), d = static_cast<float>(y1);
  return Polygon(graph, {a, a, b, b, a}, {c, d, d, c, c}, pen, colour);
}

// A summary figure, or its fixed text when the spread is 0.
std::string Figure(double x) { return FigureText(x); }

// Where the rotated y title of `graph` (in font `titleFont`) stands: 120
// in from the left edge, or further left where the y labels are wide; the
// left margin grows where even the edge leaves too little room.
int YTitleX(Vis2Graph* graph, int titleFont) {
  // The widest y label is measured in the font of tool index 5, with each label formatted as %.7g.
  int widest = 0;
  for (const double v : graph->YLabels())
    widest = std::max(widest, MeasureTextWidth(graph->Font(graph->ToolIndex(5)), sys::strprintf("%.7g", v)));
  const int half = MeasureLineHeight(graph->Font(titleFont)) / 2;
  // The labels end 5/4 of a tick (60) left of the plot; a gap of 40.
  int x = std::min(120, graph->LeftMargin() - 75 - widest - 40 - half);
  // If x falls below half the title height, the title would cross the left edge. The margin grows
  // by the shortfall and x moves right by the same amount; e.g. x = -20 with half 60 adds 80 to
  // the margin and gives x = 60.
  if (const int lacking = half - x; lacking > 0) {
    graph->SetMargins(graph->LeftMargin() + lacking, graph->TopMargin(), graph->RightMargin(), graph->BottomMargin());
    x += lacking;
  }
  return x;
}

}  // namespace

void CDesStatistics1Con1::RegisterReportTools(Vis2Tools* tools, const draw::Size& size) {
  // Pens are registered in kPens order, before the shared colours and fonts.
  for (const ToolSpec& spec : kPens) report::Register(tools, spec);
  desstat::RegisterColoursAndFonts(tools, size);
}

Vis2Graph* CDesStatistics1Con1::BuildHistogram(Vis2Tools* root, Vis2Set* parent, const draw::Size& size,
                                               int variable) {
  // The variable index is not checked; ComputeMoments runs before the classes and the summary are
  // taken.
  VariableStatistics& v = m_vars[static_cast<std::size_t>(variable)];
  v.ComputeMoments();
  const VariableStatistics::Classes k = v.CountClasses();
  const VariableStatistics::Summary s = v.Summarise(false);
  const Tools t(root);
  const double n = v.complete.n;

  // The x range: the classes, or around the one class of equal values.
  double xMin = 0, xMax = 1;
  // With no classes the x range stays 0 to 1. A single class whose min equals max is widened by
  // half a unit each side; e.g. a class from 7 to 7 gives 6.5 to 7.5.
  if (!k.lower.empty()) {
    xMin = k.lower.front();
    xMax = k.upper.back();
    if (k.lower.size() == 1 && s.min == s.max) {
      xMin -= 0.5;
      xMax += 0.5;
    }
  }
  const double highest = k.height.empty() ? 0 : *std::max_element(k.height.begin(), k.height.end());
  double top = highest;
  const bool curve = v.normalCurve && std::isfinite(s.sd);
  // The curve's peak n*w/(sd*sqrt(2pi)) raises the top only when it exceeds the tallest bar, and
  // at most to twice that bar; e.g. tallest 10 and peak 30 give top 20, then 21 after the added 1.
  if (curve && s.sd != 0) {
    const double peak = n * k.w / (s.sd * kRootTwoPi);
    if (peak > highest) top = peak > 2 * highest ? 2 * highest : peak;
  }
  top += 1;

  auto* graph = new Vis2Graph();
  parent->Add(graph);
  graph->SetAxisType(1, 1);
  graph->SetCoord(xMin, 0, xMax, top);
  graph->SetDefault(true, true);
  graph->SetGraphSize(size);
  graph->SetMargins(600, 400, 400, 750);
  graph->SetLabelAngles(0, 0);
  graph->SetDefault(true, true);
  double yMin = 0, yMax = top;
  // Reads the plotted range back into xMin, yMin, xMax and yMax; the frame and the curve below use
  // these values.
  graph->GetFloatRect(xMin, yMin, xMax, yMax);

  const int W = size.cx, H = size.cy;
  const std::string name = m_names[static_cast<std::size_t>(variable)];
  // With no classes, the width shown is the text of the undefined figure.
  const std::string axis = "Frequency / " + FigureText(k.lower.empty() ? VariableStatistics::kUndefined : k.w);
  graph->Add(new Vis2Text("Histogram", draw::Point((W + 200) / 2, H - 200), t.axisLabels, kCentredBoth));
  graph->Add(new Vis2Text("Class Limits", draw::Point((W + 200) / 2, 428), t.axisFont, kCentredBoth));
  graph->Add(new Vis2Text(name.c_str(), draw::Point((W + 200) / 2, 250), t.axisLabels, kCentredBoth));
  // The y title's x comes from YTitleX, which may widen the left margin.
  graph->Add(new Vis2Text(axis.c_str(), draw::Point(YTitleX(graph, t.axisFont), (H + 350) / 2), t.axisFont,
                          kCentredBoth, 900));

  // The plot area is filled in the preventive colour. Each bar is then added twice: filled in the
  // failure colour with no pen, then outlined with the inside-lines pen.
  graph->AddIn(Rectangle(graph, xMin, xMax, yMin, yMax, -1, t.preventive));
  for (std::size_t j = 0; j < k.lower.size(); ++j) {
    // Classes whose limits cannot be placed are skipped, not clipped.
    if (!desstat::Placeable(k.lower[j]) || !desstat::Placeable(k.upper[j])) continue;
    graph->AddIn(Rectangle(graph, k.lower[j], k.upper[j], 0, k.height[j], -1, t.failure));
    graph->Add(Rectangle(graph, k.lower[j], k.upper[j], 0, k.height[j], t.linesInside, -1));
  }

  if (curve && n > 0) {
    // A zero spread draws the curve as a vertical line at the mean, from the bottom to the top of
    // the range.
    if (s.sd == 0) {
      const auto x = static_cast<float>(s.mean);
      graph->AddIn(Polygon(graph, {x, x}, {static_cast<float>(yMin), static_cast<float>(yMax)}, t.blueDash, -1));
    } else {
      // y = n w phi(u)/s, u = (x - mean)/s, at 81 points over the x range
      // (u rather than its square's parts, which overflow for far values).
      std::vector<float> xs, ys;
      for (int i = 0; i <= 80; ++i) {
        // Steps of (xMax-xMin)/80; e.g. 0 to 8 is sampled every 0.1.
        const double x = xMin + i * (xMax - xMin) / 80;
        // Stops if rounding carries a point past xMax.
        if (x > xMax) break;
        const double u = (x - s.mean) / s.sd;
        const double y = std::exp(-u * u / 2) / (s.sd * kRootTwoPi) * n * k.w;
        // Heights above the range top, NaN heights and unplaceable x are dropped; the polyline
        // joins only the points kept.
        if (!(y <= yMax) || !desstat::Placeable(x)) continue;
        xs.push_back(static_cast<float>(x));
        ys.push_back(static_cast<float>(y));
      }
      if (!xs.empty()) graph->Add(Polygon(graph, xs, ys, t.blueDash, -1));
    }
  }
  return graph;
}

std::unique_ptr<Vis2Tools> CDesStatistics1Con1::MakeHistogramGraph(const draw::Size& size, int variable) {
  auto root = std::make_unique<Vis2Tools>();
  RegisterReportTools(root.get(), size);
  BuildHistogram(root.get(), root.get(), size, variable);
  return root;
}

std::unique_ptr<Vis2Tools> CDesStatistics1Con1::MakeReportPage(const draw::Size& size, int variable) {
  VariableStatistics& v = m_vars[static_cast<std::size_t>(variable)];
  v.ComputeMoments();
  const std::string& name = m_names[static_cast<std::size_t>(variable)];
  auto root = std::make_unique<Vis2Tools>();
  RegisterReportTools(root.get(), size);
  const Tools t(root.get());
  auto* column = new Vis2Column();
  root->Add(column);

  desstat::AddPageHeading(column, t, m_model, "Descriptive Statistics: One Variable Analysis", m_tableName,
                          "Variable: " + name, m_condition);
  // The column's size is zeroed before the tables are added, and set to the 9000 by 11000 page
  // only at the end, before justifying.
  column->SetSize(draw::Size(0, 0));
  desstat::AddCounts(column, t, v.records.Total(), v.records.Excluded(), v.records.Missing(), v.records.NotNumbers());

  const auto section = [&](const char* title) { desstat::AddSection(column, t, title); };
  section("Trimming");
  // A header row of two cells over the trimming table; the tab splits By Percentage from By Value.
  auto* kinds = new Vis2TextTable(2, 1);
  kinds->SetStyle(0, 1, 0, 0, t.Heading(2408, 250));
  kinds->SetText(0, 0, "By Percentage\tBy Value");
  column->Add(kinds);
  auto* trimming = new Vis2TextTable(8, 1);
  // Four label-value pairs: lower and upper percentage, then lower and upper value.
  for (int c = 0; c < 8; c += 2) {
    trimming->SetStyle(c, c, 0, 0, t.Heading(600, 250));
    trimming->SetStyle(c + 1, c + 1, 0, 0, t.Value(600, 250));
  }
  trimming->SetText(0, 0, "Lower\t%s\tUpper\t%s\tLower\t%s\tUpper\t%s", v.lowerPercent.c_str(),
                    v.upperPercent.c_str(), v.lowerValue.c_str(), v.upperValue.c_str());
  column->Add(trimming);

  section("Summary Statistics");
  const VariableStatistics::Summary complete = v.Summarise(false), trimmed = v.Summarise(true);
  auto* summary = new Vis2TextTable(6, 6);
  // The labels' columns are wider than the figures': "IntQ Range" and
  // "Percentage" stand whole in their cells.
  summary->SetStyle(0, 5, 0, 0, t.Heading(800, 250));
  // Order matters: the header row gets 800 first, then columns 0 and 3 are overwritten at the
  // label width in every row.
  summary->SetStyle(0, 0, 0, 5, t.Heading(kLabelWidth, 250));
  summary->SetStyle(3, 3, 0, 5, t.Heading(kLabelWidth, 250));
  summary->SetStyle(1, 2, 1, 5, t.Value(800, 250));
  summary->SetStyle(4, 5, 1, 5, t.Value(800, 250));
  summary->SetText(0, 0, "Statistics\tComplete\tTrimmed\tStatistics\tComplete\tTrimmed");
  const char* right[] = {"Min", "Max", "Range", "Median", "IntQ Range"};
  const char* left[] = {"Mean", "Std. Dev.", "Coeft. Var.", "Kurtosis", "Skewness"};
  // left[] fills label column 0 and right[] fills label column 3, in rows 1 to 5.
  for (int r = 0; r < 5; ++r) {
    summary->Cell(0, r + 1)->SetTextString(left[r]);
    summary->Cell(3, r + 1)->SetTextString(right[r]);
  }
  // Writes one Summary into figure column c of the left block and column c+3 of the right block:
  // complete goes in 1 and 4, trimmed in 2 and 5.
  const auto fill = [&](int c, const VariableStatistics::Summary& s) {
    const bool defined = std::isfinite(s.mean);
    summary->Cell(c, 1)->SetTextString(Figure(s.mean));
    summary->Cell(c, 2)->SetTextString(Figure(s.sd));
    summary->Cell(c, 3)->SetTextString(std::isfinite(s.cv) ? sys::strprintf("%#0.4lg%%", s.cv) : "Not Defined");
    // A constant sample with a defined mean shows fixed figures, kurtosis 1 and skewness 0,
    // instead of the computed ones.
    summary->Cell(c, 4)->SetTextString(defined && s.constant ? "1" : Figure(s.kurtosis));
    summary->Cell(c, 5)->SetTextString(defined && s.constant ? "0" : Figure(s.skewness));
    summary->Cell(c + 3, 1)->SetTextString(Figure(s.min));
    summary->Cell(c + 3, 2)->SetTextString(Figure(s.max));
    summary->Cell(c + 3, 3)->SetTextString(Figure(s.range));
    summary->Cell(c + 3, 4)->SetTextString(Figure(s.median));
    summary->Cell(c + 3, 5)->SetTextString(Figure(s.iqr));
  };
  fill(1, complete);
  fill(2, trimmed);
  column->Add(summary);

  section("Distribution (Percentiles)");
  std::vector<double> percentages;
  if (!v.percentilesText.empty()) TALVOModel::DecodingBands(v.percentilesText, percentages, "Percentiles");
  // Seven percentiles per table, rounded up: e.g. 9 percentages make 2 tables, and none make no
  // table.
  const int tables = (static_cast<int>(percentages.size()) + 6) / 7;
  // Four or more tables (22 or more percentages) use shorter rows, 180 instead of 250.
  const int rowHeight = tables >= 4 ? 180 : 250;
  for (int table = 0; table < tables; ++table) {
    auto* p = new Vis2TextTable(8, 3);
    p->SetStyle(0, 7, 0, 0, t.Heading(800, rowHeight));
    p->SetStyle(0, 0, 0, 2, t.Heading(kLabelWidth, rowHeight));
    p->SetStyle(1, 7, 1, 2, t.Value(800, rowHeight));
    p->Cell(0, 0)->SetTextString("Percentage");
    p->Cell(0, 1)->SetTextString("Complete");
    p->Cell(0, 2)->SetTextString("Trimmed");
    for (int c = 1; c <= 7; ++c) {
      const auto i = static_cast<std::size_t>(table * 7 + c - 1);
      // Unused columns of the last table stay blank.
      if (i >= percentages.size()) break;
      const double q = percentages[i];
      p->Cell(c, 0)->SetTextString(sys::strprintf("%#0.4lg%%", q));
      // Percentages are divided by 100 for Percentile; e.g. 25 asks for 0.25.
      p->Cell(c, 1)->SetTextString(Figure(v.Percentile(q / 100, false)));
      p->Cell(c, 2)->SetTextString(Figure(v.Percentile(q / 100, true)));
    }
    column->Add(p);
  }
  // A spacer before the histogram: 20 high when there are more than three tables, otherwise 100.
  column->Add(Box("", Extent(7000, tables > 3 ? 20 : 100), t.reportTitle, kCentredBottom));
  BuildHistogram(root.get(), column, size, variable);
  column->SetSize(draw::Size(9000, 11000));
  column->Justify(3);
  return root;
}
