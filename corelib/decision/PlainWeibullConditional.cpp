// The conditional reliability drawings of a plain Weibull model after a
// working age: the conditional distribution and density graphs and their
// report pages (the probabilities of failure, the remaining useful life and
// the probability intervals of the time to failure).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "corelib/decision/ConditionalGraphFrame.h"
#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/ReportTools.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Table.h"
#include "plotlib/Vis2TextTable.h"

using conditional_graph::GraphFrame;
using report::Extent;

namespace {

// Draws the conditional failure-distribution and density graphs of a Weibull model at a working
// age and lays out the report pages around them. Each graph builder registers its tools on a new
// GraphFrame, takes its points from CndDistributionPoints4SW or CndDensityPoints4SW, and draws the
// curve, markers and labels. It then hands the frame's root tool tree to the caller. Each report
// builder first calls StartConditionalReport4SW, which returns the column. The graph, the RUL line
// and the value tables are appended to it in page order, and Justify comes last.
constexpr int kLeftMiddle = 4;
constexpr int kCentreMiddle = 5;
constexpr int kCentreBottom = 9;

// Copies the points from index from onward; a from at or past the end gives an empty vector.
std::vector<Vis2PolGraph::Dim2> ToGraph(const std::vector<OptModel::Dim2>& points, size_t from = 0) {
  std::vector<Vis2PolGraph::Dim2> out;
  for (size_t i = from; i < points.size(); ++i) out.push_back({points[i].x, points[i].y});
  return out;
}

// A blank of the given height across the page.
Vis2Rect* Blank(int height) { return new Vis2Rect(Extent(1, height), -1, -1); }

}  // namespace

// The unit font scales with the graph width against a 5000-wide page. A unit line size of 100 on a
// 2500-wide graph gives a size of 50.
void OptModel::RegisterConditionalGraphTools(Vis2Tools* root, const draw::Size& size, bool wide) {
  // A wide graph scales its labels' font to the width.
  if (wide)
    report::Register(root, {report::ToolSpec::kFont, "Unit", 0,
                            static_cast<int>(m_reportSizes[kUnitLineSize] * size.cx / 5000.0f), true, report::kBlack,
                            report::kBlack});
  RegisterGraphTools(root, size);
}

std::unique_ptr<Vis2Tools> OptModel::GraphCndDistriFun4SW(const draw::Size& size, double a, double interval,
                                                          bool wide) {
  GraphFrame frame(size);
  RegisterConditionalGraphTools(frame.root.get(), size, wide);
  const std::vector<Dim2> points = CndDistributionPoints4SW(a, interval);
  // The frame runs from the working age to the last point, whose probability tops the axis. points
  // must not be empty, since front() and back() are read.
  frame.Frame(a, points.back().x, points.back().y);
  frame.Curve(ToGraph(points), frame.bluePen);
  frame.Marker(points.front().x, points.front().y, Tool(kColorTextRectangles));
  frame.Marker(points.back().x, points.back().y, Tool(kColorTextRectangles));
  frame.Labels("Conditional Distribution Function", "Probability of Failure",
               sys::strprintf("Working Age = %0.2f [%s]", a, m_timeUnit.c_str()), wide);
  return std::move(frame.root);
}

std::unique_ptr<Vis2Tools> OptModel::GraphCndDensity4SW(const draw::Size& size, double a, const char* timeUnit,
                                                        bool wide) {
  GraphFrame frame(size);
  RegisterConditionalGraphTools(frame.root.get(), size, wide);
  const std::vector<Dim2> points = CndDensityPoints4SW(a);
  // From age 0 with a density that starts infinite (or, for shape 1, as
  // high as it gets) the first point stands in for it and is not drawn.
  const bool cut = CndDensityCut4SW(a);
  // A cut curve tops the axis at 1, so the undrawn first point cannot set the height.
  double yMax = 1;
  if (!cut) {
    yMax = 0;
    for (const Dim2& p : points) yMax = std::max(yMax, p.y);
  }
  frame.Frame(points.front().x, points.back().x, yMax);
  // From index 1 when cut, so only the first point is left out of the curve.
  frame.Curve(ToGraph(points, cut ? 1 : 0), frame.bluePen);
  frame.Marker(points.front().x, points.front().y);
  frame.Marker(points.back().x, points.back().y);
  // The mean of the time to failure.
  const int dash = report::Register(frame.root.get(), {report::ToolSpec::kPen, "Black Dash", 1, 2, false,
                                                       report::kBlack, report::kBlack});
  // The x of Cal_RULandStdDev4SW is the RUL, so the age plus it is the mean time to failure. A
  // dashed vertical line from y0 to y1 marks that mean.
  const double mean = a + Cal_RULandStdDev4SW(a).x;
  frame.Curve({{mean, frame.y0}, {mean, frame.y1}}, dash);
  frame.Marker(mean, frame.y0);
  frame.Labels("Conditional Density Function", sys::strprintf("Density * %0.2f", Density_A(a)),
               sys::strprintf("Working Age = %0.2f [%s]", a, timeUnit ? timeUnit : ""), wide);
  return std::move(frame.root);
}

// The page, its tools and its heading; the 1 x 2 table of the working age
// and the window shown.
Vis2Column* OptModel::StartConditionalReport4SW(Vis2Tools* page, const char* title, double a, double window,
                                               const char* timeUnit, const PagePair* unitCounter,
                                               const PagePair* totalCounter, const char* label) {
  RegisterGraphTools(page, draw::Size(5000, 4000));
  auto* column = new Vis2Column();
  page->Add(column);
  // A label makes the heading "label: title"; a null label leaves the title unchanged.
  std::string heading = label ? sys::strprintf("%s: ", label) : std::string();
  heading += title;
  AddStandardReportHeading(page, column, heading.c_str(), unitCounter, totalCounter);
  // Both settings rows share one style: 3 table units high across the 5000 width.
  const int rowHeight = 3 * m_reportSizes[kTableSize];
  auto* settings = new Vis2TextTable(1, 2);
  settings->SetStyle(0, 0, 0, 1, Vis2Text("", Extent(5000, rowHeight), Tool(kFontParametersTitles), kLeftMiddle));
  settings->Cell(0, 0)->SetTextString(sys::strprintf("Current Working Age = %0.2f [%s]", a, timeUnit));
  settings->Cell(0, 1)->SetTextString(sys::strprintf("Observation Interval = %0.2f [%s]", window, timeUnit));
  column->Add(settings);
  column->Add(Blank(250));
  return column;
}

std::unique_ptr<Vis2Tools> OptModel::ReportCndReliability4SW(const DispSurvivalDescriptor& descriptor,
                                                             double rulSwitch, const PagePair* unitCounter,
                                                             const PagePair* totalCounter, const char* label) {
  const double a = descriptor.workingAge, interval = descriptor.observationInterval;
  auto page = std::make_unique<Vis2Tools>();
  Vis2Column* column = StartConditionalReport4SW(
      page.get(), "Conditional Distribution Function\n(Based on Simple Weibull Model)", a, interval,
      m_timeUnit.c_str(), unitCounter, totalCounter, label);
  column->Add(GraphCndDistriFun4SW(draw::Size(5000, 4000), a, interval, false).release());
  column->Add(Blank(250));
  column->Add(report::Box("Conditional Probability of Failure", Extent(7000, 250), Tool(kFontReportTitle),
                          kCentreMiddle));
  // The RUL line is left out only when rulSwitch is positive infinity. Any finite value, or
  // negative infinity, keeps it.
  if (!(std::isinf(rulSwitch) && rulSwitch > 0)) {
    const Dim2 rul = Cal_RULandStdDev4SW(a);
    column->Add(report::Box(sys::strprintf("RUL=%f, StdDev=%f", rul.x, rul.y), Extent(7000, 250),
                            Tool(kFontParametersTitles), kCentreMiddle));
  }
  // Twenty points at most, ten rows of two; cells without a point stay
  // empty.
  const std::vector<Dim2> points = Cal_CPFtable_Values4SW(a, interval);
  // Point i goes to row i + 1 of columns 0 and 1 when i < 10, and to row i - 9 of columns 2 and 3
  // otherwise. So point 12 sits in row 3, column 2, beside point 2, and points past index 19 are
  // not shown.
  const int cellHeight = 3 * m_reportSizes[kTableSize];
  auto* table = new Vis2TextTable(4, 11);
  table->SetNHeaderRows(1);
  table->SetStyle(0, 3, 0, 0, Vis2Text("", Extent(1400, cellHeight), Tool(kFontTableHeadings), kCentreMiddle, 0,
                                       Tool(kPenTableLines), Tool(kColorTableHeading)));
  table->SetStyle(0, 3, 1, 10, Vis2Text("", Extent(1400, cellHeight), Tool(kFontTableValues), kCentreMiddle, 0,
                                        Tool(kPenTableLines), -1));
  // The tab-separated heading fills the four header cells from column 0 onward.
  table->SetText(0, 0, "Working Age\tCDF\tWorking Age\tCDF");
  for (int row = 1; row <= 10; ++row) {
    for (const size_t i : {static_cast<size_t>(row - 1), static_cast<size_t>(row + 9)}) {
      if (i >= points.size()) continue;
      table->SetText(i < 10 ? 0 : 2, row, "%.2f\t%e", points[i].x, points[i].y);
    }
  }
  column->Add(table);
  column->Justify(3);
  return page;
}

std::unique_ptr<Vis2Tools> OptModel::ReportCndDensity4SW(double a, const char* timeUnit, const PagePair* unitCounter,
                                                         const PagePair* totalCounter, const char* label) {
  // A null time unit prints as empty text, both in the settings rows and in the graph label.
  const char* unit = timeUnit ? timeUnit : "";
  auto page = std::make_unique<Vis2Tools>();
  Vis2Column* column =
      StartConditionalReport4SW(page.get(), "Conditional Density Function\n(Based on Simple Weibull Model)", a,
                                Density_A(a), unit, unitCounter, totalCounter, label);
  column->Add(GraphCndDensity4SW(draw::Size(5000, 4000), a, unit, false).release());
  column->Add(Blank(250));
  column->Add(report::Box("Probability Intervals", Extent(7000, 250), Tool(kFontUnit), kCentreBottom));
  const Dim2 rul = Cal_RULandStdDev4SW(a);
  column->Add(report::Box(sys::strprintf("RUL=%f, StdDev=%f", rul.x, rul.y), Extent(7000, 250),
                          Tool(kFontParametersTitles), kCentreMiddle));

  std::vector<std::vector<std::string>> rowsA(7), rowsB(7);
  // ProbabilityIntervals4SW fills seven rows per set. rowsA feeds the two-column equal-tails table
  // and rowsB the three-column mean-centred one.
  ProbabilityIntervals4SW(a, rul, rowsA, rowsB, false);
  const int lines = Tool(kPenTableLines);
  // A table of 8 rows: the heads, then the seven rows of texts.
  const auto intervals = [&](const std::vector<int>& headWidths, const std::vector<int>& valueWidths,
                             const char* heads, const std::vector<std::vector<std::string>>& rows) {
    // Header cells take headWidths and value cells take valueWidths, so a column's header and
    // values can differ in width. Every row is 240 high.
    const int columns = static_cast<int>(headWidths.size());
    auto* table = new Vis2TextTable(columns, 8);
    table->SetNHeaderRows(1);
    for (int c = 0; c < columns; ++c) {
      table->SetStyle(c, c, 0, 0, Vis2Text("", Extent(headWidths[c], 240), Tool(kFontSectionHeadingS), kCentreMiddle,
                                           0, lines, Tool(kColorTableHeading)));
      table->SetStyle(c, c, 1, 7, Vis2Text("", Extent(valueWidths[c], 240), Tool(kFontParametersTitlesS),
                                           kCentreMiddle, 0, lines, -1));
    }
    table->SetText(0, 0, "%s", heads);
    // Strings past the column count are ignored, and short rows leave their last cells empty.
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < columns && c < static_cast<int>(rows[r].size()); ++c)
        table->Cell(c, r + 1)->SetTextString(rows[r][c]);
    return table;
  };
  const auto caption = [&](const char* text, int width) {
    return new Vis2Text(text, Extent(width, 240), Tool(kFontParametersValuesS), kCentreMiddle, 0, lines);
  };
  const auto spacer = [&] {
    return new Vis2Text("", Extent(25, 240), Tool(kFontSectionHeadingS), kCentreMiddle, 0, -1,
                        Tool(kColorTableHeading));
  };
  // Three columns by two rows: captions on row 0 sit above their tables on row 1, with a 25-wide
  // spacer column between.
  auto* block = new Vis2Table(3, 2);
  block->SetCell(0, 0, caption("Equal Tails Intervals", 2800), 1, 1);
  block->SetCell(1, 0, spacer(), 1, 1);
  block->SetCell(2, 0, caption("Mean-Centered Intervals (Mean = Working Age + RUL)", 4200), 1, 1);
  block->SetCell(0, 1, intervals({1300, 1300}, {1500, 1500}, "Probability\tInterval", rowsA), 1, 1);
  block->SetCell(1, 1, spacer(), 1, 1);
  block->SetCell(2, 1,
                 intervals({1500, 1500, 1200}, {1600, 1600, 1000}, "Mean \u00B1 k*StdDev\tInterval\tProbability",
                           rowsB),
                 1, 1);
  column->Add(block);
  column->Add(Blank(250));
  column->Justify(3);
  return page;
}
