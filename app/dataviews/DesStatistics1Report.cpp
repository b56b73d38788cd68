// The report of one variable: the histogram graph (classes over the
// included values, optionally with the normal curve of the same mean,
// spread and count) and the report page with the counts, the trimming,
// the summary statistics, the percentiles and a smaller histogram.
#include <algorithm>
#include <cmath>

#include "app/dataviews/CDesStatistics1Con1.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

using report::Box;
using report::Extent;
using report::ToolSpec;
using draw::RGB;

constexpr draw::COLORREF kBlack = report::kBlack;
constexpr draw::COLORREF kWhite = report::kWhite;
constexpr draw::COLORREF kGrey = report::kGrey;
// sqrt(2 pi), as the curve's height is written.
constexpr double kRootTwoPi = 2.506628;

constexpr int kCentred = 1;
constexpr int kCentredBoth = 5;
constexpr int kLeftMiddle = 4;
constexpr int kCentredBottom = 9;

// The base heights of the two fonts that follow the drawing's scale.
constexpr int kAxisLabels = 120;
constexpr int kAxisFont = 100;

const ToolSpec kPens[] = {
    {ToolSpec::kPen, "Blue Dash", 1, 4, false, RGB(0, 0, 255), RGB(0, 0, 255)},
    {ToolSpec::kPen, "Red Line 1", 0, 4, false, RGB(255, 0, 0), kBlack},
    {ToolSpec::kPen, "Lines inside graphics", 0, 1, false, kBlack, kBlack},
    {ToolSpec::kPen, "Dash Dot Line", 3, 1, false, kBlack, kBlack},
    {ToolSpec::kPen, "Dash Line with 4 units thickness", 1, 3, false, kBlack, kBlack},
    {ToolSpec::kPen, "Table Lines", 0, 2, false, kGrey, kGrey},
    {ToolSpec::kColor, "Section Heading", 0, 0, false, RGB(128, 128, 192), kGrey},
    {ToolSpec::kColor, "Preventive cost area", 0, 0, false, RGB(0, 196, 0), kWhite},
    {ToolSpec::kColor, "Failure cost area", 0, 0, false, RGB(196, 0, 0), kGrey},
    {ToolSpec::kColor, "Min Replacement area", 0, 0, false, RGB(53, 255, 53), RGB(200, 255, 200)},
    {ToolSpec::kColor, "Text rectangles", 0, 0, false, RGB(255, 255, 0), kWhite},
    {ToolSpec::kColor, "Legend rectangle", 0, 0, false, kWhite, kWhite},
    {ToolSpec::kColor, "Table Heading", 0, 0, false, RGB(112, 112, 180), kGrey},
    {ToolSpec::kColor, "Graph Background", 0, 0, false, RGB(228, 228, 228), RGB(228, 228, 228)},
};

// The fonts, after the pens and colours.
const ToolSpec kFonts[] = {
    {ToolSpec::kFont, "SectionHeading", 0, 120, true, kWhite, kWhite},
    {ToolSpec::kFont, "Axis labels", 0, kAxisLabels, true, kBlack, kBlack},
    {ToolSpec::kFont, "Axis Font", 0, kAxisFont, false, kBlack, kBlack},
    {ToolSpec::kFont, "Software Title", 0, 100, false, kBlack, kBlack},
    {ToolSpec::kFont, "Project Title", 0, 180, true, kWhite, kWhite},
    {ToolSpec::kFont, "Report Title", 0, 140, false, kBlack, kBlack},
    {ToolSpec::kFont, "Unit", 0, 120, true, kBlack, kBlack},
    {ToolSpec::kFont, "Parameters Titles", 0, 120, false, kBlack, kBlack},
    {ToolSpec::kFont, "Parameters Values", 0, 120, true, kBlack, kBlack},
    {ToolSpec::kFont, "Table Headings", 0, 100, true, kWhite, kWhite},
    {ToolSpec::kFont, "Table Values", 0, 100, false, kBlack, kBlack},
};

// The tools of a drawing by their names.
struct Tools {
  explicit Tools(Vis2Tools* t)
      : blueDash(t->GetPenIndex("Blue Dash")), linesInside(t->GetPenIndex("Lines inside graphics")),
        tableLines(t->GetPenIndex("Table Lines")), preventive(t->GetColorIndex("Preventive cost area")),
        failure(t->GetColorIndex("Failure cost area")), tableHeading(t->GetColorIndex("Table Heading")),
        axisLabels(t->GetFontIndex("Axis labels")), axisFont(t->GetFontIndex("Axis Font")),
        projectTitle(t->GetFontIndex("Project Title")), reportTitle(t->GetFontIndex("Report Title")),
        unit(t->GetFontIndex("Unit")), parametersTitles(t->GetFontIndex("Parameters Titles")),
        tableHeadings(t->GetFontIndex("Table Headings")), tableValues(t->GetFontIndex("Table Values")) {}
  int blueDash, linesInside, tableLines, preventive, failure, tableHeading;
  int axisLabels, axisFont, projectTitle, reportTitle, unit, parametersTitles, tableHeadings, tableValues;

  Vis2Text Heading(int width, int height) const {
    return Vis2Text("", Extent(width, height), tableHeadings, kCentredBoth, 0, tableLines, tableHeading);
  }
  Vis2Text Value(int width, int height) const {
    return Vis2Text("", Extent(width, height), tableValues, kCentredBoth, 0, tableLines);
  }
};

Vis2PolGraph* Polygon(Vis2Graph* graph, const std::vector<float>& x, const std::vector<float>& y, int pen,
                      int colour) {
  auto* p = new Vis2PolGraph(graph, pen, colour);
  p->DefinePoints(x.data(), y.data(), static_cast<int>(x.size()));
  return p;
}

Vis2PolGraph* Rectangle(Vis2Graph* graph, double x0, double x1, double y0, double y1, int pen, int colour) {
  const auto a = static_cast<float>(x0), b = static_cast<float>(x1);
  const auto c = static_cast<float>(y0), d = static_cast<float>(y1);
  return Polygon(graph, {a, a, b, b, a}, {c, d, d, c, c}, pen, colour);
}

// A summary figure, or its fixed text when the spread is 0.
std::string Figure(double x) { return FigureText(x); }

}  // namespace

void CDesStatistics1Con1::RegisterReportTools(Vis2Tools* tools, const draw::Size& size) {
  const float scale = std::min(static_cast<float>(size.cx) / 5000.0f, static_cast<float>(size.cy) / 4000.0f);
  for (const ToolSpec& spec : kPens) report::Register(tools, spec);
  for (ToolSpec spec : kFonts) {
    const std::string font = spec.name;
    if (font == "Axis labels") spec.size = static_cast<int>(kAxisLabels * scale);
    if (font == "Axis Font") spec.size = static_cast<int>(kAxisFont * scale);
    report::Register(tools, spec);
  }
}

Vis2Graph* CDesStatistics1Con1::BuildHistogram(Vis2Tools* root, Vis2Set* parent, const draw::Size& size,
                                               int variable) {
  VariableStatistics& v = m_vars[static_cast<std::size_t>(variable)];
  v.ComputeMoments();
  const VariableStatistics::Classes k = v.CountClasses();
  const VariableStatistics::Summary s = v.Summarise(false);
  const Tools t(root);
  const double n = v.complete.n;

  // The x range: the classes, or around the one class of equal values.
  double xMin = 0, xMax = 1;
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
  graph->GetFloatRect(xMin, yMin, xMax, yMax);

  const int W = size.cx, H = size.cy;
  const std::string name = m_names[static_cast<std::size_t>(variable)];
  const std::string axis = sys::strprintf("Frequency / %#0.4lg", k.w);
  graph->Add(new Vis2Text("Histogram", draw::Point((W + 200) / 2, H - 200), t.axisLabels, kCentredBoth));
  graph->Add(new Vis2Text("Class Limits", draw::Point((W + 200) / 2, 428), t.axisFont, kCentredBoth));
  graph->Add(new Vis2Text(name.c_str(), draw::Point((W + 200) / 2, 250), t.axisLabels, kCentredBoth));
  graph->Add(new Vis2Text(axis.c_str(), draw::Point(120, (H + 350) / 2), t.axisFont, kCentredBoth, 900));

  graph->AddIn(Rectangle(graph, xMin, xMax, yMin, yMax, -1, t.preventive));
  for (std::size_t j = 0; j < k.lower.size(); ++j) {
    graph->AddIn(Rectangle(graph, k.lower[j], k.upper[j], 0, k.height[j], -1, t.failure));
    graph->Add(Rectangle(graph, k.lower[j], k.upper[j], 0, k.height[j], t.linesInside, -1));
  }

  if (curve && n > 0) {
    if (s.sd == 0) {
      const auto x = static_cast<float>(s.mean);
      graph->AddIn(Polygon(graph, {x, x}, {static_cast<float>(yMin), static_cast<float>(yMax)}, t.blueDash, -1));
    } else {
      // y = n w phi((x - mean)/s)/s at 81 points over the x range.
      std::vector<float> xs, ys;
      for (int i = 0; i <= 80; ++i) {
        const double x = xMin + i * (xMax - xMin) / 80;
        if (x > xMax) break;
        const double z = x - s.mean;
        const double y = std::exp(-z * z / (2 * s.sd * s.sd)) / (s.sd * kRootTwoPi) * n * k.w;
        if (y > yMax) continue;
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

  const std::string project = m_model ? m_model->projectTitle : std::string();
  const std::string database = m_model ? m_model->GetDBName() : std::string();
  column->Add(Box(" " + project, Extent(7000, 250), t.projectTitle, kLeftMiddle, t.tableHeading));
  column->Add(report::SoftwareLine(Extent(3500, 240), t.tableValues));
  column->Add(Box(" ", Extent(7000, 200), t.reportTitle, kCentred));
  column->Add(Box("Descriptive Statistics: One Variable Analysis", Extent(7000, 200), t.reportTitle, kCentred));
  column->Add(Box("Table: " + m_tableName + " (" + database + ")", Extent(7000, 200), t.parametersTitles, kCentred));
  column->Add(Box("Variable: " + name, Extent(7000, 200), t.reportTitle, kCentred));
  const int conditionLines = 1 + static_cast<int>(std::count(m_condition.begin(), m_condition.end(), '\n'));
  column->Add(Box(m_condition.empty() ? "Condition: Not specified" : "Condition: " + m_condition,
                  Extent(7000, 180 * conditionLines + 200), t.parametersTitles, kCentred));
  column->SetSize(draw::Size(0, 0));

  const int total = v.records.Total();
  const int included = v.IncludedCount();
  column->Add(Box(sys::strprintf("Sample Size: %d", total), Extent(7000, 200), t.unit, kCentredBoth));
  auto* counts = new Vis2TextTable(4, 2);
  counts->SetStyle(0, 3, 0, 0, t.Heading(1200, 250));
  counts->SetStyle(0, 3, 1, 1, t.Value(1, 250));
  counts->SetText(0, 0, "Included\tExcluded\tMissing\t%% Included");
  counts->SetText(0, 1, "%d\t%d\t%d\t%.2f", included, v.records.Excluded(), v.records.Missing(),
                  total > 0 ? included * 100.0 / total : 0.0);
  column->Add(counts);

  const auto section = [&](const char* title) {
    column->Add(Box("", Extent(7000, 200), t.reportTitle, kCentredBottom));
    column->Add(Box(title, Extent(7000, 200), t.unit, kCentredBoth));
  };
  section("Trimming");
  auto* kinds = new Vis2TextTable(2, 1);
  kinds->SetStyle(0, 1, 0, 0, t.Heading(2408, 250));
  kinds->SetText(0, 0, "By Percentage\tBy Value");
  column->Add(kinds);
  auto* trimming = new Vis2TextTable(8, 1);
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
  summary->SetStyle(0, 5, 0, 0, t.Heading(800, 250));
  summary->SetStyle(0, 0, 1, 5, t.Heading(800, 250));
  summary->SetStyle(3, 3, 1, 5, t.Heading(800, 250));
  summary->SetStyle(1, 2, 1, 5, t.Value(800, 250));
  summary->SetStyle(4, 5, 1, 5, t.Value(800, 250));
  summary->SetText(0, 0, "Statistics\tComplete\tTrimmed\tStatistics\tComplete\tTrimmed");
  const char* right[] = {"Min", "Max", "Range", "Median", "IntQ Range"};
  const char* left[] = {"Mean", "Std. Dev.", "Coeft. Var.", "Kurtosis", "Skewness"};
  for (int r = 0; r < 5; ++r) {
    summary->Cell(0, r + 1)->SetTextString(left[r]);
    summary->Cell(3, r + 1)->SetTextString(right[r]);
  }
  const auto fill = [&](int c, const VariableStatistics::Summary& s) {
    const bool defined = std::isfinite(s.mean);
    summary->Cell(c, 1)->SetTextString(Figure(s.mean));
    summary->Cell(c, 2)->SetTextString(Figure(s.sd));
    summary->Cell(c, 3)->SetTextString(std::isfinite(s.cv) ? sys::strprintf("%#0.4lg%%", s.cv) : "Not Defined");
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
  const int tables = (static_cast<int>(percentages.size()) + 6) / 7;
  const int rowHeight = tables >= 4 ? 180 : 250;
  for (int table = 0; table < tables; ++table) {
    auto* p = new Vis2TextTable(8, 3);
    p->SetStyle(0, 7, 0, 0, t.Heading(800, rowHeight));
    p->SetStyle(0, 0, 1, 2, t.Heading(800, rowHeight));
    p->SetStyle(1, 7, 1, 2, t.Value(800, rowHeight));
    p->Cell(0, 0)->SetTextString("Percentage");
    p->Cell(0, 1)->SetTextString("Complete");
    p->Cell(0, 2)->SetTextString("Trimmed");
    for (int c = 1; c <= 7; ++c) {
      const auto i = static_cast<std::size_t>(table * 7 + c - 1);
      if (i >= percentages.size()) break;
      const double q = percentages[i];
      p->Cell(c, 0)->SetTextString(sys::strprintf("%#0.4lg%%", q));
      p->Cell(c, 1)->SetTextString(Figure(v.Percentile(q / 100, false)));
      p->Cell(c, 2)->SetTextString(Figure(v.Percentile(q / 100, true)));
    }
    column->Add(p);
  }
  column->Add(Box("", Extent(7000, tables > 3 ? 20 : 100), t.reportTitle, kCentredBottom));
  BuildHistogram(root.get(), column, size, variable);
  column->SetSize(draw::Size(9000, 11000));
  column->Justify(3);
  return root;
}
