/*
 * Builds the survival reports of a transition model as Vis2 drawing trees: a conditional
 * distribution graph, a conditional density graph, a density report with probability intervals,
 * and a survival report that shows either a survival probability matrix or a distribution curve
 * with its CDF table. Each report makes a fresh Vis2Tools root, registers its fonts, pens and
 * colours on it, then stacks a heading, the settings, the covariate state table and the body in
 * one Vis2Column that is justified last. The figures come from m_survival, built on the same
 * transition model that supplies the covariates. Tables and boxes are created with new and handed
 * to the column; graphs are handed over through release().
 */
#include "corelib/decision/SurvivalReports.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "corelib/decision/ConditionalGraphFrame.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"
#include "platform/sys/Format.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Row.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using report::Box;
using report::Extent;
using report::ToolSpec;
using report::kBlack;
using report::kGrey;
using report::kWhite;

namespace {

using K = ToolSpec;
// DBL_MAX as the initial age means no initial working age; the settings and the state table then
// print "Not Used".
constexpr double kNotUsed = DBL_MAX;

// The tools of the survival and density reports, by index on one root.
struct Tools {
  // Each field is an index that report::Register returned for the report's root; sectionSmall is
  // -1 when no counters are shown.
  int softwareTitle, projectTitle, reportTitle, subTitles, unit, headings, corner, values, sectionSmall;
  int lines, heading;
};

// The indexes refer to tools on `t`, so a Tools value only fits the root it was registered on;
// `counters` adds the font of the counter bar in AddHeading.
Tools RegisterReportTools(Vis2Tools* t, bool counters) {
  Tools m{};
  m.softwareTitle = report::Register(t, {K::kFont, "Software Title", 0, 100, false, kBlack, kBlack});
  m.projectTitle = report::Register(t, {K::kFont, "Project Title", 0, 180, true, kWhite, kWhite});
  m.reportTitle = report::Register(t, {K::kFont, "Report Title", 0, 140, false, kBlack, kBlack});
  m.subTitles = report::Register(t, {K::kFont, "SubTitles", 0, 120, false, kBlack, kBlack});
  m.unit = report::Register(t, {K::kFont, "Unit", 0, 120, true, kBlack, kBlack});
  m.headings = report::Register(t, {K::kFont, "Table Headings", 0, 80, true, kWhite, kWhite});
  m.corner = report::Register(t, {K::kFont, "Table Top Left Corner", 0, 80, true, kBlack, kBlack});
  m.values = report::Register(t, {K::kFont, "Table Values", 0, 80, false, kBlack, kBlack});
  m.sectionSmall =
      counters ? report::Register(t, {K::kFont, "SectionHeading_s", 0, 80, true, kWhite, kWhite}) : -1;
  m.lines = report::Register(t, {K::kPen, "Table Lines", 0, 2, false, kGrey, kGrey});
  m.heading = report::Register(t, {K::kColor, "Table Heading", 0, 0, false, draw::RGB(0x70, 0x70, 0xB4), kGrey});
  return m;
}

// A heading cell is framed with the table lines pen and filled with the heading colour; Value and
// Corner use other fonts and have no fill.
Vis2Text Head(const Tools& m, int width, int height) {
  return Vis2Text("", Extent(width, height), m.headings, 5, 0, m.lines, m.heading);
}
Vis2Text Value(const Tools& m, int width, int height) {
  return Vis2Text("", Extent(width, height), m.values, 5, 0, m.lines, -1);
}
Vis2Text Corner(const Tools& m, int width, int height) {
  return Vis2Text("", Extent(width, height), m.corner, 5, 0, m.lines, -1);
}

// Upper limit of a band: the next lower limit, or "Unlimited" for the last.
std::string Upper(const Covar& c, int band) {
  // With bands {0, 10, 20}, band 0 gives "10" and band 2 gives "Unlimited".
  return band + 1 < c.NBands() ? sys::strprintf("%lg", c.Bands()[band + 1]) : std::string("Unlimited");
}
// "[lower, upper] (#band)", "[lower, Unlimited]" for the last band.
std::string CurrentBandText(const Covar& c, int band) {
  // The last band drops its number, unlike StateBandText: with bands {0, 10}, band 0 gives "[0,
  // 10] (#0)" and band 1 gives "[10, Unlimited]".
  if (band + 1 >= c.NBands()) return sys::strprintf("[%lg, Unlimited]", c.Bands()[band]);
  return sys::strprintf("[%lg, %lg] (#%d)", c.Bands()[band], c.Bands()[band + 1], band);
}
// "[lower, upper] (#band)", "[Above lower] (#band)" for the last band.
std::string StateBandText(const Covar& c, int band) {
  // With bands {0, 10}, band 1 gives "[Above 10] (#1)".
  if (band + 1 >= c.NBands()) return sys::strprintf("[Above %lg] (#%d)", c.Bands()[band], band);
  return sys::strprintf("[%lg, %lg] (#%d)", c.Bands()[band], c.Bands()[band + 1], band);
}

// The heading of the survival and density reports.
void AddHeading(Vis2Column* column, const Tools& m, const char* project, const std::string& title, const char* model,
                const char* description, const SurvivalReports::Counter* unit, const SurvivalReports::Counter* total,
                const char* label) {
  // A null project name shows as a single space.
  const std::string projectText = std::string(" ") + (project ? project : "");
  // The counter bar needs both counters and uses sectionSmall, which RegisterReportTools only
  // registers when the caller passed both counters; otherwise the project title is one box 6000
  // wide.
  if (unit && total) {
    auto* bar = new Vis2TextTable(2, 1);
    bar->SetStyle(0, 0, 0, 0, Vis2Text("", Extent(3000, 300), m.projectTitle, 4, 0, -1, m.heading));
    bar->SetStyle(1, 1, 0, 0, Vis2Text("", Extent(3000, 300), m.sectionSmall, 6, 0, -1, m.heading));
    bar->Cell(0, 0)->SetTextString(projectText);
    // Label "Unit" with unit (2, 5) and total (7, 20) gives " Unit: 2 / 5 (Total: 7 / 20) ".
    bar->Cell(1, 0)->SetTextString(sys::strprintf(" %s: %d / %d (Total: %d / %d) ", label ? label : "", unit->first,
                                                  unit->second, total->first, total->second));
    column->Add(bar);
  } else {
    column->Add(Box(projectText, Extent(6000, 300), m.projectTitle, 4, m.heading));
  }
  auto* software = new Vis2TextTable(2, 1);
  software->SetStyle(0, 0, 0, 0, Vis2Text("", Extent(3000, 240), m.values, 0));
  software->SetStyle(1, 1, 0, 0, Vis2Text("", Extent(3000, 240), m.values, 2));
  software->Cell(0, 0)->SetTextString(std::string(" ") + report::kSoftwareTitle);
  // The time text sits opposite the software title in the right cell, which has its own format
  // flag.
  software->Cell(1, 0)->SetTextString(report::NowText() + " ");
  column->Add(software);
  // An empty box 140 high acts as vertical space before the title.
  column->Add(Box("", Extent(6500, 140), m.reportTitle, 0));
  column->Add(Box(title, Extent(6500, 560), m.reportTitle, 5));
  column->Add(Box(std::string(model ? model : "") + " (" + (description ? description : "") + ") ", Extent(6500, 300),
                  m.unit, 9));
}

// "\r\n" breaks the title into lines; the group number is added only when the model has more than
// one covariate.
std::string Title(const char* first, const Covar& shown, int covariates) {
  std::string title = std::string(first) + "\r\n(Based on Transition Rates and PHM)\r\nCovariate: " + shown.Name();
  if (covariates > 1) title += sys::strprintf(" (Group %d)", shown.Group());
  return title;
}

// The settings table, two by two; `observation` is the window shown.  Its
// cells are as wide as the widest setting is written (at least 3000); when
// two of them do not fit side by side under the page's title, the settings
// go one under the other.
void AddSettings(Vis2Tools* root, Vis2Column* column, const Tools& m, const DispSurvivalDescriptor& d,
                 double observation, const std::string& unit) {
  // A kNotUsed initial age and maintenance that is off print "Not Used" instead of a figure; the
  // ages come before the intervals, so the side-by-side layout puts them on the first row.
  const std::string texts[4] = {
      sys::strprintf("Current Working Age = %0.2f [%s]", d.workingAge, unit.c_str()),
      d.initialAge == kNotUsed ? std::string("Initial Working Age = Not Used")
                               : sys::strprintf("Initial Working Age = %0.2f [%s]", d.initialAge, unit.c_str()),
      sys::strprintf("Observation Interval = %0.2f [%s]", observation, unit.c_str()),
      d.maintenanceOn ? sys::strprintf("Regular Maintenance Interval = %0.2f [%s]", d.maintenanceInterval, unit.c_str())
                      : std::string("Regular Maintenance Interval = Not Used")};
  int width = 3000;
  // If the widest text measures 3100, width becomes 3250 and 2 * 3250 = 6500 still fits side by
  // side; at 3300 width becomes 3450 and the settings stack one per row.
  for (const std::string& text : texts) width = std::max(width, MeasureTextWidth(root->Font(m.subTitles), text) + 150);
  const bool sideBySide = 2 * width <= 6500;
  auto* table = sideBySide ? new Vis2TextTable(2, 2) : new Vis2TextTable(1, 4);
  // One style covers every cell of either layout: columns 0 to 1 and rows 0 to 1, or column 0 and
  // rows 0 to 3.
  table->SetStyle(0, sideBySide ? 1 : 0, 0, sideBySide ? 1 : 3, Vis2Text("", Extent(width, 240), m.subTitles, 4));
  for (int i = 0; i < 4; ++i) {
    // Side by side: the ages on the first row, the intervals on the second.
    const int c = sideBySide ? i % 2 : 0, r = sideBySide ? i / 2 : i;
    table->Cell(c, r)->SetTextString(texts[i]);
  }
  column->Add(table);
}

// "Displayed Transitions" and the table of the covariates' states, the
// display covariate first.
void AddStateTable(Vis2Column* column, const Tools& m, const DispSurvivalDescriptor& d, const std::vector<Covar>& cov,
                   bool survivalProbabilities) {
  // Row 0 is the heading; each covariate takes one row below it.
  const int n = static_cast<int>(cov.size());
  column->Add(Box("Displayed Transitions", Extent(6500, 300), m.unit, 5));
  // Rows are taller in probability mode because the transition text there spans two lines.
  const int rowHeight = survivalProbabilities ? 320 : 240;
  auto* table = new Vis2TextTable(5, n + 1);
  table->SetNHeaderRows(1);
  const int widths[5] = {800, 500, 1800, 1800, 1800};
  for (int c = 0; c < 5; ++c) {
    table->SetStyle(c, c, 0, 0, Head(m, widths[c], 240));
    table->SetStyle(c, c, 1, n, Value(m, widths[c], rowHeight));
  }
  // The tabs carry the heading texts across the five columns; only the third heading depends on
  // the mode.
  table->SetText(0, 0, "Covariate\tGroup\t%s\tState At Maintenance\tInitial State",
                 survivalProbabilities ? "Transition Values" : "Current State");
  const bool initialUsed = d.initialAge != kNotUsed;
  // The display covariate comes first and the others follow in model order, so row r+1 shows
  // cov[order[r]].
  std::vector<int> order = {d.displayIndex};
  for (int i = 0; i < n; ++i)
    if (i != d.displayIndex) order.push_back(i);
  for (int r = 0; r < n; ++r) {
    const int i = order[r];
    const Covar& c = cov[i];
    std::string current;
    if (survivalProbabilities) {
      // In probability mode the display covariate reads "All Displayed" and an ignored covariate
      // "Ignored"; any other covariate shows its from band, then the span from the lower limit of
      // lowBand to the upper limit of highBand.
      if (i == d.displayIndex)
        current = "All Displayed";
      else if (d.IsIgnored(i))
        current = "Ignored";
      else
        current = sys::strprintf("From [%lg,", c.Bands()[d.fromBand[i]]) + Upper(c, d.fromBand[i]) +
                  sys::strprintf("]\nto [%lg,", c.Bands()[d.lowBand[i]]) + Upper(c, d.highBand[i]) + "]";
    } else if (i == d.displayIndex) {
      // For the display covariate the ignored flag is read from d.ignored, guarded by its size;
      // when the flag is set and there are two or more bands, band 0 is shown, otherwise the from
      // band.
      const bool ignored = i < static_cast<int>(d.ignored.size()) && d.ignored[i];
      current = ignored && c.NBands() > 1 ? sys::strprintf("[%lg, %lg] (#0)", c.Bands()[0], c.Bands()[1])
                                          : CurrentBandText(c, d.fromBand[i]);
    } else {
      current = d.IsIgnored(i) ? std::string("Ignored") : CurrentBandText(c, d.fromBand[i]);
    }
    // The maintenance and initial state columns show band texts only when maintenance is on or an
    // initial age is set.
    const std::string texts[5] = {
        c.Name(), sys::strprintf("%d", c.Group()), current,
        d.maintenanceOn ? StateBandText(c, d.maintenanceState[i]) : std::string("Not Used"),
        initialUsed ? StateBandText(c, d.initialState[i]) : std::string("Not Used")};
    for (int k = 0; k < 5; ++k) table->Cell(k, r + 1)->SetTextString(texts[k]);
  }
  column->Add(table);
}

}  // namespace

using conditional_graph::GraphFrame;

// m_survival works on the same transition model that the reports take their covariates from.
SurvivalReports::SurvivalReports(const TransitionModel& transitions)
    : m_transitions(transitions), m_survival(transitions) {}

// curves is filled by m_survival before drawing and keeps the computed values for the caller.
std::unique_ptr<Vis2Tools> SurvivalReports::GraphCndDistriFun(const draw::Size& size,
                                                              const DispSurvivalDescriptor& d, CurveSet& curves,
                                                              const char* timeUnit, bool wide) const {
  m_survival.CndDistriFun(d, curves);
  return GraphOfCndDistriFun(size, d, curves, timeUnit, wide);
}

std::unique_ptr<Vis2Tools> SurvivalReports::GraphOfCndDistriFun(const draw::Size& size,
                                                                const DispSurvivalDescriptor& d,
                                                                const CurveSet& curves, const char* timeUnit,
                                                                bool wide) {
  // Only the curve of d.CurveBand() is drawn; at() throws for a band outside curves, and an empty
  // curve throws because its ends set the frame.
  const TransitionSurvival::Curve& curve = curves.at(d.CurveBand());
  if (curve.empty()) throw std::out_of_range("survival display: the curve band has no points");
  // The frame runs from the working age to the last point's age, and its height is the last
  // point's value.
  GraphFrame frame(size, d.workingAge, curve.back().x, curve.back().y);
  std::vector<Vis2PolGraph::Dim2> points;
  for (const auto& p : curve) points.push_back({p.x, p.y});
  frame.Curve(points, frame.bluePen);
  frame.Marker(curve.front().x, curve.front().y);
  frame.Marker(curve.back().x, curve.back().y);
  frame.Labels("Conditional Distribution Function", "Probability of Failure",
               sys::strprintf("Working Age = %0.2f [%s]", d.workingAge, timeUnit ? timeUnit : ""), wide);
  // The caller gets the root that the frame drew into.
  return std::move(frame.root);
}

std::unique_ptr<Vis2Tools> SurvivalReports::GraphDisCndDensity(const draw::Size& size, const DensityRecord& density,
                                                               std::vector<float>& x, std::vector<float>& y,
                                                               const char* timeUnit, bool fill, bool wide) {
  // With fill false, the points the caller placed in x and y are drawn as they are.
  if (fill) TransitionSurvival::CndDensityPoints(density, x, y);
  // density.first must hold at least three values, or at() throws: the start age, then two factors
  // whose product h is the age step of one sample, the same step CndDensityFunReport uses for its
  // observation window.
  const double t0 = density.first.at(0);
  const double h = density.first.at(1) * density.first.at(2);
  // Only the common length of x and y is drawn; with no points the frame collapses to t0 with
  // height 0 and no end markers.
  const size_t m = std::min(x.size(), y.size());
  const double xFirst = m ? x[0] : t0, xLast = m ? x[m - 1] : t0;
  const double yMax = m ? *std::max_element(y.begin(), y.begin() + static_cast<long>(m)) : 0;
  GraphFrame frame(size, xFirst, xLast, yMax);
  std::vector<Vis2PolGraph::Dim2> points;
  for (size_t i = 0; i < m; ++i) points.push_back({x[i], y[i]});
  frame.Curve(points, frame.bluePen);
  if (m) {
    frame.Marker(x[0], y[0]);
    frame.Marker(x[m - 1], y[m - 1]);
  }
  // The mean of the time to failure.
  const int dash = report::Register(frame.root.get(), {K::kPen, "Black Dash", 1, 2, false, kBlack, kBlack});
  // An optional fourth value is the mean time to failure measured from t0; without it the dashed
  // line sits at t0.
  const double mean = t0 + (density.first.size() > 3 ? density.first[3] : 0);
  // The dashed line spans the frame's whole vertical range.
  frame.Curve({{mean, frame.y0}, {mean, frame.y1}}, dash);
  frame.Marker(mean, frame.y0);
  // The axis label gives the scale m * h: 100 points with h = 0.5 give "Density * 50.00".
  frame.Labels("Conditional Density Function", sys::strprintf("Density * %0.2f", static_cast<double>(m) * h),
               sys::strprintf("Working Age = %0.2f [%s]", t0, timeUnit ? timeUnit : ""), wide);
  return std::move(frame.root);
}

std::unique_ptr<Vis2Tools> SurvivalReports::CndDensityFunReport(
    const char* project, const char* model, const char* description, const char* timeUnit,
    const DispSurvivalDescriptor& d, const DensityRecord& density, const RemainingLifeRecord& remainingLife,
    const Counter* unitCounter, const Counter* totalCounter, const char* counterLabel) const {
  // Covariates come from the transition model's parent; at() throws if displayIndex is not a valid
  // covariate.
  const std::vector<Covar>& cov = m_transitions.GetParent()->covariates;
  const std::string unit = timeUnit ? timeUnit : "";
  auto root = std::make_unique<Vis2Tools>();
  auto* column = new Vis2Column();
  root->Add(column);
  const Tools m = RegisterReportTools(root.get(), unitCounter && totalCounter);
  AddHeading(column, m, project,
             Title("Markov Chain Model Conditional Density Function", cov.at(d.displayIndex),
                   static_cast<int>(cov.size())),
             model, description, unitCounter, totalCounter, counterLabel);
  const double h = density.first.at(1) * density.first.at(2);
  const size_t samples = density.second.size();
  // The window shown is h * (samples - 1): 201 samples with h = 0.1 give 20.00; an empty density
  // gives 0.
  AddSettings(root.get(), column, m, d, h * (samples > 0 ? static_cast<double>(samples - 1) : 0.0), unit);
  // The state table is shown in its distribution form, with current states rather than
  // transitions.
  AddStateTable(column, m, d, cov, false);

  column->Add(Box("", Extent(7000, 140), m.subTitles, 0));
  // x and y hold one value less than the density samples; GraphDisCndDensity fills them (fill is
  // true), and ProbabilityIntervals reads them afterwards.
  std::vector<float> x(samples > 0 ? samples - 1 : 0), y(x.size());
  column->Add(GraphDisCndDensity(draw::Size(5000, 4000), density, x, y, timeUnit, true, false).release());
  column->Add(Box("Probability Intervals", Extent(7000, 250), m.unit, 5));
  // The first entry of the current band's remaining-life record gives the RUL as x and its
  // standard deviation as y; at() throws when either is missing.
  const TransitionSurvival::Dim2 rul = remainingLife.second.at(d.CurrentBand()).at(0);
  column->Add(Box(sys::strprintf("RUL=%f, StdDev=%f", rul.x, rul.y), Extent(7000, 300), m.subTitles, 5));

  // Seven rows each: tableA gets the equal-tail intervals, tableB the mean-centred ones.
  TransitionSurvival::TextTable tableA(7), tableB(7);
  TransitionSurvival::ProbabilityIntervals(d, density, remainingLife.second, tableA, tableB, x, y, false);
  // Each table has one heading row and seven value rows; cells beyond a row's length or the column
  // count stay empty.
  const auto intervalTable = [&](int columns, int width, const char* heads, const TransitionSurvival::TextTable& rows) {
    auto* table = new Vis2TextTable(columns, 8);
    table->SetNHeaderRows(1);
    table->SetStyle(0, columns - 1, 0, 0, Head(m, width, 240));
    table->SetStyle(0, columns - 1, 1, 7, Value(m, width, 240));
    table->SetText(0, 0, "%s", heads);
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < columns && c < static_cast<int>(rows[r].size()); ++c)
        table->Cell(c, r + 1)->SetTextString(rows[r][c]);
    return table;
  };
  auto* intervals = new Vis2Row();
  auto* equalTails = new Vis2Column();
  equalTails->Add(Box("Equal Tails Intervals", Extent(2800, 240), m.corner, 5));
  equalTails->Add(intervalTable(2, 1400, "Probability\tInterval", tableA));
  auto* meanCentred = new Vis2Column();
  meanCentred->Add(Box("Mean-Centered Intervals (Mean = Working Age + RUL)", Extent(4200, 240), m.corner, 5));
  meanCentred->Add(intervalTable(3, 1400, "Mean \xC2\xB1 k*StdDev\tInterval\tProbability", tableB));
  intervals->Add(equalTails);
  // A blank rectangle 25 wide separates the two interval tables.
  intervals->Add(new Vis2Rect(Extent(25, 240), -1, -1));
  intervals->Add(meanCentred);
  column->Add(intervals);
  column->Add(new Vis2Rect(Extent(7000, 60), -1, -1));
  // Justify runs last, once every child is in the column.
  column->Justify(3);
  return root;
}

// remainingLife, density and distribution are optional outputs, only used in distribution mode.
std::unique_ptr<Vis2Tools> SurvivalReports::SurvivalReport(const DispSurvivalDescriptor& d, const char* project,
                                                           const char* model, const char* description,
                                                           const char* timeUnit, bool survivalProbabilities,
                                                           RemainingLifeRecord* remainingLife,
                                                           const Counter* unitCounter, const Counter* totalCounter,
                                                           const char* counterLabel, DensityRecord* density,
                                                           CurveSet* distribution) const {
  const std::vector<Covar>& cov = m_transitions.GetParent()->covariates;
  // NCov decides whether the title shows a group and whether the state table is added at all.
  const int covariates = m_transitions.GetParent()->NCov();
  const std::string unit = timeUnit ? timeUnit : "";
  const Covar& shown = cov.at(d.displayIndex);
  const int bands = shown.NBands();
  auto root = std::make_unique<Vis2Tools>();
  auto* column = new Vis2Column();
  root->Add(column);
  const Tools m = RegisterReportTools(root.get(), unitCounter && totalCounter);
  AddHeading(column, m, project,
             Title(survivalProbabilities ? "Markov Chain Model Survival Probability Matrix"
                                         : "Markov Chain Model Conditional Distribution Function",
                   shown, covariates),
             model, description, unitCounter, totalCounter, counterLabel);
  if (survivalProbabilities) {
    // In probability mode the four settings go one per line, with no measuring.
    const auto line = [&](const std::string& text) { column->Add(Box(text, Extent(4800, 360), m.subTitles, 4)); };
    line(sys::strprintf("Current Working Age = %0.2f [%s]", d.workingAge, unit.c_str()));
    line(sys::strprintf("Observation Interval = %0.2f [%s]", d.observationInterval, unit.c_str()));
    line(d.initialAge == kNotUsed ? std::string("Initial Working Age = Not Used")
                                  : sys::strprintf("Initial Working Age = %0.2f [%s]", d.initialAge, unit.c_str()));
    line(d.maintenanceOn ? sys::strprintf("Regular Maintenance Interval = %0.2f [%s]", d.maintenanceInterval, unit.c_str())
                         : std::string("Regular Maintenance Interval = Not Used"));
  } else {
    AddSettings(root.get(), column, m, d, d.observationInterval, unit);
  }
  // A model without covariates gets no state table.
  if (covariates >= 1) AddStateTable(column, m, d, cov, survivalProbabilities);

  if (survivalProbabilities) {
    const double end = d.workingAge + d.observationInterval;
    // GetMIOverCD gives the number of steps per maintenance interval, so each step is
    // maintenanceInterval / n long.
    const long n = m_survival.GetMIOverCD(d.observationInterval, d.workingAge, end, d.maintenanceInterval);
    const double step = d.maintenanceInterval / n;
    HyperMatrix::Ptr M = m_survival.SurvivalMatrix(d.maintenanceOn, n, step, d.workingAge, end, d.maintenanceInterval,
                                                   d.maintenanceState);
    // When not all covariates are used, CalWithIgnored recomputes the matrix and its result
    // replaces M.
    if (!d.allCovariatesUsed) M = m_survival.CalWithIgnored(n, step, d, M.get(), nullptr);

    column->Add(Box("", Extent(6500, 140), m.reportTitle, 0));
    column->Add(Box("Transition Probabilities", Extent(6000, 300), m.unit, 1));
    auto* caption = new Vis2TextTable(2, 1);
    caption->SetStyle(0, 0, 0, 0, Corner(m, 1500, 240));
    // The right caption cell spans the band columns and the Failed column, 800 each, like the
    // matrix below it.
    caption->SetStyle(1, 1, 0, 0, Corner(m, 800 * (bands + 1), 240));
    caption->Cell(0, 0)->SetTextString(shown.Name());
    caption->Cell(1, 0)->SetTextString(sys::strprintf("State At Age: %0.2f [%s]", end, unit.c_str()));
    column->Add(caption);

    // Columns: row heads, one per end band, then Failed; rows: the heading, then one per starting
    // band.
    auto* matrix = new Vis2TextTable(bands + 2, bands + 1);
    matrix->SetNHeaderRows(1);
    matrix->SetStyle(0, 0, 0, 0, Corner(m, 1500, 320));
    matrix->SetStyle(1, bands + 1, 0, 0, Head(m, 800, 320));
    matrix->SetStyle(0, 0, 1, bands, Head(m, 1500, 320));
    matrix->SetStyle(1, bands + 1, 1, bands, Value(m, 800, 320));
    matrix->Cell(0, 0)->SetTextString(sys::strprintf("State At Age:\n%0.2f [%s]", d.workingAge, unit.c_str()));
    matrix->Cell(bands + 1, 0)->SetTextString("Failed");
    const std::vector<double>& limits = shown.Bands();
    // A probability that prints as 0 with "%lg" marks a starting state
    // that carries no probability.
    const auto shownValue = [](double p) {
      // "%lg" prints "0" only for an exact zero, so a value of 1e-12 still shows as "0.000000" and
      // only a zero becomes "*".
      return sys::strprintf("%lg", p) == "0" ? std::string("*") : sys::strprintf("%f", p);
    };
    for (int i = 0; i < bands; ++i) {
      matrix->Cell(0, i + 1)->SetTextString(report::BandRowHead(limits, i));
      matrix->Cell(i + 1, 0)->SetTextString(report::BandColumnHead(limits, i));
      double total = 0;
      for (int j = 0; j < bands; ++j) {
        double displayed = 0;
        // CalTPSurvial adds to total across the row's end bands and writes the shown value of cell
        // (i, j).
        m_survival.CalTPSurvial(i, j, d, M.get(), total, &displayed);
        matrix->Cell(j + 1, i + 1)->SetTextString(shownValue(displayed));
      }
      // The Failed column is 1 - total, clamped at 0: a total of 0.93 shows 0.070000, and a zero
      // total shows "*".
      matrix->Cell(bands + 1, i + 1)->SetTextString(
          sys::strprintf("%lg", total) == "0" ? std::string("*") : sys::strprintf("%f", std::max(0.0, 1 - total)));
    }
    column->Add(matrix);
    column->Add(Box("* The case is not applicable", Extent(6000, 240), m.values, 8));
    column->Add(Box("", Extent(6500, 140), m.reportTitle, 0));
  } else {
    column->Add(Box("", Extent(7000, 50), m.subTitles, 0));
    // One curve slot is made per band of the display covariate.
    CurveSet curves(static_cast<size_t>(bands));
    column->Add(GraphCndDistriFun(draw::Size(5000, 3500), d, curves, timeUnit, false).release());
    // Remaining life is computed only when a record is passed; density goes along and may be null.
    if (remainingLife) m_survival.RemainingUsefulLife(d, *remainingLife, density);
    std::vector<TransitionSurvival::Dim2> points;
    TransitionSurvival::Cal_CPFtable_Values(curves, points, d);
    column->Add(Box("Conditional Probability of Failure", Extent(7000, 250), m.unit, 5));
    if (remainingLife) {
      const TransitionSurvival::Dim2 rul = remainingLife->second.at(d.CurrentBand()).at(0);
      column->Add(Box(sys::strprintf("RUL=%f, StdDev=%f", rul.x, rul.y), Extent(7000, 300), m.subTitles, 5));
    }
    const int p = static_cast<int>(points.size());
    // The points fill two column pairs, the first half on the left: with 7 points half is 4, so
    // the left pair fills rows 1 to 4 and the right pair rows 1 to 3.
    const int half = (p + 1) / 2;
    auto* table = new Vis2TextTable(4, half + 1);
    table->SetNHeaderRows(1);
    table->SetStyle(0, 3, 0, 0, Head(m, 1400, 240));
    table->SetStyle(0, 3, 1, half, Value(m, 1400, 240));
    table->SetText(0, 0, "Working Age\tCDF\tWorking Age\tCDF");
    for (int r = 0; r < half; ++r) {
      table->SetText(0, r + 1, "%.2f\t%e", points[r].x, points[r].y);
      if (r + half < p) table->SetText(2, r + 1, "%.2f\t%e", points[r + half].x, points[r + half].y);
    }
    column->Add(table);
    column->Add(new Vis2Rect(Extent(7000, 60), -1, -1));
    // The curves are moved out only after the table has been built from them.
    if (distribution) *distribution = std::move(curves);
  }
  column->Justify(3);
  return root;
}
