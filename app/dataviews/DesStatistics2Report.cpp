// The report of a pair of variables: the cross graph (the records as
// points, the trimming limits, the means and both regression lines with
// their legend) and the report page with the counts, the trimming of each
// variable, the cross graph and the summary of the correlation analysis.
#include <algorithm>
#include <cmath>

#include "app/dataviews/CDesStatistics2Con2.h"
#include "app/dataviews/DesStatisticsReport.h"
#include "corelib/stat/ReportTools.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

using desstat::kCentredBoth;
using desstat::kLeftMiddle;
using draw::RGB;
using report::Box;
using report::Extent;
using report::ToolSpec;
using Tools = desstat::ReportTools;

constexpr draw::COLORREF kBlack = report::kBlack;
constexpr draw::COLORREF kGrey = report::kGrey;
constexpr draw::COLORREF kRed = RGB(255, 0, 0);

// The pens of the pair's pages; the colours, fonts and symbols follow them.
const ToolSpec kPens[] = {
    {ToolSpec::kPen, "Blue Dash", 1, 2, false, RGB(0, 0, 255), RGB(0, 0, 255)},
    {ToolSpec::kPen, "My Line", 0, 4, false, kBlack, kBlack},
    {ToolSpec::kPen, "Dash Dot Line", 1, 1, false, kBlack, kBlack},
    {ToolSpec::kPen, "Mx Line", 0, 2, false, RGB(0, 180, 0), RGB(0, 180, 0)},
    {ToolSpec::kPen, "Table Lines", 0, 2, false, kGrey, kGrey},
};

// The margins of the cross graph.
constexpr int kLeft = 600, kTop = 400, kRight = 400, kBottom = 750;

// Adds a straight line in data values to the graph.  The line holds
// floats: an end beyond a float's range has no place on it, so such a
// line is left out rather than drawn across the plot.
void AddLine(Vis2Graph* graph, double x0, double y0, double x1, double y1, int pen) {
  for (const double v : {x0, y0, x1, y1})
    if (!desstat::Placeable(v)) return;
  auto* line = new Vis2PolGraph(graph, pen, -1);
  line->DefinePoints(std::vector<Vis2PolGraph::Dim2>{{x0, y0}, {x1, y1}});
  graph->Add(line);
}

// The regression line u = a + b v over v from vMin to vMax, its ends moved
// along it into [uMin, uMax]; as (v, u) pairs.
struct Segment {
  double v0, u0, v1, u1;
};
Segment RegressionSegment(double a, double b, double vMin, double vMax, double uMin, double uMax) {
  Segment s{vMin, a + b * vMin, vMax, a + b * vMax};
  if (b == 0) return s;
  const auto clip = [&](double& v, double& u) {
    if (u < uMin) u = uMin, v = (uMin - a) / b;
    else if (u > uMax) u = uMax, v = (uMax - a) / b;
  };
  clip(s.v0, s.u0);
  clip(s.v1, s.u1);
  return s;
}

}  // namespace

void CDesStatistics2Con2::RegisterReportTools(Vis2Tools* tools, const draw::Size& size) {
  for (const ToolSpec& spec : kPens) report::Register(tools, spec);
  desstat::RegisterColoursAndFonts(tools, size);
  if (tools->GetSymbolIndex("Point") < 0)
    tools->RegisterSymbol("Point", draw::Size(25, 25), DrawSymbol::kSquare, "", 1, kRed, kRed, kRed, kRed, 0,
                          report::kFontFace, 100, kBlack, kBlack, nullptr, nullptr, 0);
  if (tools->GetSymbolIndex("XPoint") < 0)
    tools->RegisterSymbol("XPoint", draw::Size(25, 25), DrawSymbol::kCross, "", 1, kBlack, kBlack, kBlack, kBlack, 0,
                          report::kFontFace, 100, kBlack, kBlack, nullptr, nullptr, 0);
}

Vis2Graph* CDesStatistics2Con2::BuildCrossGraph(Vis2Tools* root, Vis2Set* parent, const draw::Size& size,
                                                int pair) {
  const PairStatistics& p = m_pairs[static_cast<std::size_t>(pair)];
  const PairStatistics::PointSets points = p.MakePointSets();
  const PairStatistics::Regression g = p.Regress();
  const Tools t(root);
  const std::string& xName = First(pair);
  const std::string& yName = Second(pair);
  const int W = size.cx, H = size.cy;

  // The world ranges hold every point and the four trimming limits.
  const double lower1 = ReadNumber(p.first.lowerValue), upper1 = ReadNumber(p.first.upperValue);
  const double lower2 = ReadNumber(p.second.lowerValue), upper2 = ReadNumber(p.second.upperValue);
  double xMin = std::min(lower1, points.xMin) - 0.5, xMax = std::max(upper1, points.xMax) + 0.5;
  double yMin = std::min(lower2, points.yMin) - 0.5, yMax = std::max(upper2, points.yMax) + 0.5;

  auto* graph = new Vis2Graph();
  parent->Add(graph);
  graph->SetAxisType(1, 1);
  graph->SetCoord(xMin, yMin, xMax, yMax);
  graph->SetDefault(true, true);
  graph->SetGraphSize(size);
  graph->SetMargins(kLeft, kTop, kRight, kBottom);
  graph->SetLabelAngles(0, 0);
  graph->SetDefault(true, true);
  graph->GetFloatRect(xMin, yMin, xMax, yMax);

  const auto series = [&](const std::vector<double>& x, const std::vector<double>& y, int symbol) {
    auto* set = new Vis2PointArray();
    set->SetPoints(x, y);
    set->SetSymbol(symbol, true);
    graph->Add(set);
  };
  series(points.x, points.y, t.point);
  if (p.showExcluded) series(points.excludedX, points.excludedY, t.xPoint);

  graph->Add(new Vis2Text("Cross Graph", draw::Point(W / 2, H - 200), t.axisLabels, kCentredBoth));
  graph->Add(new Vis2Text(yName.c_str(), draw::Point(120, (H + 350) / 2), t.axisFont, kCentredBoth, 900));

  AddLine(graph, lower1, yMin, lower1, yMax, t.blueDash);
  AddLine(graph, upper1, yMin, upper1, yMax, t.blueDash);
  AddLine(graph, xMin, lower2, xMax, lower2, t.blueDash);
  AddLine(graph, xMin, upper2, xMax, upper2, t.blueDash);

  AddLine(graph, xMin, p.meanY, p.meanX, p.meanY, t.dashDot);
  AddLine(graph, p.meanX, yMin, p.meanX, p.meanY, t.dashDot);

  // X on Y over the y range, Y on X over the x range; a slope of 0 is the
  // vertical (horizontal) line at its intercept.
  const Segment xy = RegressionSegment(g.interceptXY, g.slopeXY, yMin, yMax, xMin, xMax);
  AddLine(graph, xy.u0, xy.v0, xy.u1, xy.v1, t.mxLine);
  const Segment yx = RegressionSegment(g.interceptYX, g.slopeYX, xMin, xMax, yMin, yMax);
  AddLine(graph, yx.v0, yx.u0, yx.v1, yx.u1, t.myLine);

  // The legend below the plot's lower-left corner, in the graph's own
  // units; its sample lines are placed in data values.
  const int h = std::max(1, static_cast<int>(100 * std::min(W / 5000.0f, H / 4000.0f)));
  const std::string yOnX = sys::strprintf("%s on %s line", yName.c_str(), xName.c_str());
  const std::string xOnY = sys::strprintf("%s on %s line", xName.c_str(), yName.c_str());
  const int left = kLeft - 600 + h;
  const int right = left + static_cast<int>((static_cast<double>(yOnX.size()) + 6) * 0.68 * h + h);
  const int top = static_cast<int>(std::floor(kBottom - 234.375));
  const int bottom = static_cast<int>(std::floor(kBottom - 234.375 - 4.5 * h));
  graph->Add(new Vis2Rect(draw::Rect(left, top, right, bottom), t.myLine, t.legend));
  const double plotWidth = W - kLeft - kRight, plotHeight = H - kTop - kBottom;
  const auto dataX = [&](int x) { return xMin + (x - kLeft) * (xMax - xMin) / plotWidth; };
  const auto dataY = [&](int y) { return yMin + (y - kBottom) * (yMax - yMin) / plotHeight; };

  int nameX = (W + 200) / 2;
  if (right + 4 * h > nameX) nameX = right + 5 * h;
  graph->Add(new Vis2Text(xName.c_str(), draw::Point(nameX, 428), t.axisFont, kCentredBoth));

  AddLine(graph, dataX(left + h), dataY(top - h), dataX(left + 4 * h), dataY(top - h), t.myLine);
  AddLine(graph, dataX(left + h), dataY(top - 3 * h), dataX(left + 4 * h), dataY(top - 3 * h), t.mxLine);
  const int captionLeft = left + static_cast<int>(4.5 * h);
  const int captionLow = top - static_cast<int>(3.75 * h);
  graph->Add(new Vis2Text(yOnX.c_str(), draw::Rect(captionLeft, top - 2 * h, right, captionLow), t.axisFont,
                          kLeftMiddle));
  graph->Add(new Vis2Text(xOnY.c_str(), draw::Rect(captionLeft, top - 4 * h, right, captionLow - 2 * h),
                          t.axisFont, kLeftMiddle));
  return graph;
}

std::unique_ptr<Vis2Tools> CDesStatistics2Con2::MakeCrossGraph(const draw::Size& size, int pair) {
  auto root = std::make_unique<Vis2Tools>();
  RegisterReportTools(root.get(), size);
  BuildCrossGraph(root.get(), root.get(), size, pair);
  return root;
}

std::unique_ptr<Vis2Tools> CDesStatistics2Con2::MakeReportPage(const draw::Size& size, int pair) {
  const PairStatistics& p = m_pairs[static_cast<std::size_t>(pair)];
  const std::string& xName = First(pair);
  const std::string& yName = Second(pair);
  auto root = std::make_unique<Vis2Tools>();
  RegisterReportTools(root.get(), size);
  const Tools t(root.get());
  auto* column = new Vis2Column();
  root->Add(column);

  desstat::AddPageHeading(column, t, m_model, "Descriptive Statistics: Two Variable Analysis", m_tableName,
                          "Variable Pair: " + xName + " , " + yName, m_condition);
  desstat::AddCounts(column, t, p.records.Total(), p.records.Excluded(), p.records.Missing(), p.records.NotNumbers());

  desstat::AddSection(column, t, "Trimming");
  auto* kinds = new Vis2TextTable(3, 1);
  kinds->SetStyle(0, 2, 0, 0, t.Heading(1600, 250));
  kinds->SetText(0, 0, "Variable\tBy Percentage\tBy Value");
  column->Add(kinds);
  auto* trimming = new Vis2TextTable(5, 3);
  trimming->SetStyle(0, 0, 0, 2, t.Heading(1600, 250));
  trimming->SetStyle(1, 4, 0, 0, t.Heading(800, 250));
  trimming->SetStyle(1, 4, 1, 2, t.Value(800, 250));
  trimming->SetText(0, 0, "\tLower\tUpper\tLower\tUpper");
  const auto trimRow = [&](int row, const std::string& name, const PairStatistics::Trimming& k) {
    const std::string cells[] = {name, k.lowerPercent, k.upperPercent, k.lowerValue, k.upperValue};
    for (int c = 0; c < 5; ++c) trimming->Cell(c, row)->SetTextString(cells[c]);
  };
  trimRow(1, xName, p.first);
  trimRow(2, yName, p.second);
  column->Add(trimming);

  column->Add(Box("", Extent(7000, 200), t.reportTitle, desstat::kCentredBottom));
  BuildCrossGraph(root.get(), column, size, pair);
  column->Add(Box("x marks the excluded record", draw::Rect(100, 0, 5000, 250), t.softwareTitle, kLeftMiddle));
  column->Add(Box(sys::strprintf("There are %u records after the trimming", static_cast<unsigned>(p.n)),
                  draw::Rect(100, 0, 5000, 100), t.softwareTitle, kLeftMiddle));

  desstat::AddSection(column, t, "Summary of Correlation Analysis");
  const PairStatistics::Regression g = p.Regress();
  auto* summary = new Vis2TextTable(6, 3);
  // The last two columns as wide as their two-line headings need.
  const int widths[] = {800, 1000, 1000, 1600, 1150, 1150};
  for (int c = 0; c < 6; ++c) {
    summary->SetStyle(c, c, 0, 0, t.Heading(widths[c], 400));
    summary->SetStyle(c, c, 1, 2, t.Value(widths[c], 350));
  }
  const char* headings[] = {"Variable",   "Mean", "Std. Dev.", "Regression\nLine", "Correlation\nCoefficient",
                            "Coefficient of\nDetermination"};
  for (int c = 0; c < 6; ++c) summary->Cell(c, 0)->SetTextString(headings[c]);
  // A line whose slope divides by a spread of 0, the correlation of a
  // constant variable, and a figure too large for a double are not defined.
  const std::string notDefined = "Not Defined";
  const auto shown = [&](double x, const std::string& text) { return std::isfinite(x) ? text : notDefined; };
  const auto line = [&](double intercept, double slope, const std::string& other) {
    return std::isfinite(intercept) && std::isfinite(slope) ? PairStatistics::LineText(intercept, slope, other)
                                                            : notDefined;
  };
  const std::string r = g.defined ? shown(g.r, sys::strprintf("%0.4lg", g.r)) : notDefined;
  const std::string r2 = g.defined ? shown(g.determination, sys::strprintf("%0.4lg%%", g.determination)) : notDefined;
  const std::string xLine = p.sdY != 0 ? line(g.interceptXY, g.slopeXY, yName) : notDefined;
  const std::string yLine = p.sdX != 0 ? line(g.interceptYX, g.slopeYX, xName) : notDefined;
  const auto valueRow = [&](int row, const std::string& name, double mean, double sd, const std::string& text) {
    const std::string cells[] = {name, shown(mean, sys::strprintf("%0.6lg", mean)), shown(sd, sys::strprintf("%0.6lg", sd)),
                                 text, r, r2};
    for (int c = 0; c < 6; ++c) summary->Cell(c, row)->SetTextString(cells[c]);
  };
  valueRow(1, xName, p.meanX, p.sdX, xLine);
  valueRow(2, yName, p.meanY, p.sdY, yLine);
  column->Add(summary);

  column->SetSize(draw::Size(9000, 11000));
  column->Justify(3);
  return root;
}
