// The residual graphs and the goodness-of-fit report of the statistical
// model.
//
// For a Cox-generalised residual r with expectation E (its expected order
// statistic in a unit exponential sample) the plots show r against the
// history, against E, transformed 1 - exp(-u), and variance-stabilised
// V(u) = 1 - (2/pi) arcsin(exp(-u/2)).  The unit exponential's 5 %, 63 %
// and 95 % quantiles lie near 0.05, 1 and 3.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "corelib/data/ModelDocument.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/stat/StatModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PointArray.h"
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

constexpr draw::COLORREF kFailureScreen = draw::RGB(196, 0, 0);
constexpr draw::COLORREF kCensoredScreen = draw::RGB(255, 255, 0);
constexpr draw::COLORREF kCensoredPrint = draw::RGB(196, 196, 196);
constexpr int kFailure = 100;

double Stabilised(double u) { return 1 - 2 / std::numbers::pi * std::asin(std::exp(-u / 2)); }

struct PlotTexts {
  const char* title;
  const char* xTitle;
  const char* xSub;
  const char* yTitle;
  const char* ySub;
};

const PlotTexts kPlotTexts[4] = {
    {"Residuals in order of appearance", "History", nullptr, "Residual", nullptr},
    {"Ordered Residuals Against Expectations", "Expected Residual", nullptr, "Residual", nullptr},
    {"Transformed Ordered Residuals", "Transformed Expectation", "1-exp(-E)", "Transformed Residual", "1-exp(-r)"},
    {"Variance Stabilized Transformation", "Transformed Expectation", "1-(2/Pi) arcsin(exp(-E/2))",
     "Transformed Residual", "1-(2/Pi) arcsin(exp(-r/2))"},
};

// A horizontal or sloping line through data points, clipped to the ranges.
Vis2PointArray* ClippedLine(const std::vector<double>& x, const std::vector<double>& y, int pen) {
  auto* line = new Vis2PointArray();
  line->SetPoints(x, y);
  line->SetPen(pen);
  return line;
}

// A text anchored at a point of the graph (y up), optionally rotated.
Vis2Text* Label(const std::string& text, int x, int y, int font, int format, int angle = 0) {
  return new Vis2Text(text.c_str(), draw::Point(x, y), font, format, angle);
}

}  // namespace

std::unique_ptr<Vis2Tools> StatModel::GraphResiduals(const draw::Size& size, int kind) {
  // f scales sizes laid out for a 5000 by 4000 area, and the smaller ratio keeps text fitting both
  // ways; e.g. the 5000 by 3500 graph of ReportResiduals gives min(1, 0.875) = 0.875, so the 120
  // axis-label font becomes 105.
  const float f = std::min(static_cast<float>(size.cx) / 5000.0f, static_cast<float>(size.cy) / 4000.0f);
  const auto scaled = [f](double v) { return static_cast<int>(v * f); };
  auto root = std::make_unique<Vis2Tools>();
  auto* graph = new Vis2Graph();
  root->Add(graph);
  using K = ToolSpec;
  Vis2Tools* tools = root.get();
  // Register returns an index; the pens, fonts and colours are referred to below by these indices,
  // not by their specs.
  const int framePen = report::Register(tools, {K::kPen, "Points frame line", 0, 1, false, kBlack, kBlack});
  const int levelPen = report::Register(tools, {K::kPen, "5% and 63% lines", 2, 1, false, kBlack, kBlack});
  const int graphPen = report::Register(tools, {K::kPen, "Graph line", 0, 3, false, kBlack, kBlack});
  const int labelFont = report::Register(tools, {K::kFont, "Axis labels", 0, scaled(120), true, kBlack, kBlack});
  const int axisFont = report::Register(tools, {K::kFont, "Axis Font", 0, scaled(100), false, kBlack, kBlack});
  const int failureColour = report::Register(tools, {K::kColor, "Failure point", 0, 0, false, kFailureScreen, kGrey});
  const int censoredColour =
      report::Register(tools, {K::kColor, "Censored point", 0, 0, false, kCensoredScreen, kCensoredPrint});
  report::Register(tools, {K::kColor, "Legend rectangle", 0, 0, false, kWhite, kWhite});
  // The marks of the points: squares 40 wide, framed like "Points frame
  // line" and filled like the point colours.
  const int failureMark = root->RegisterSymbol("Failure point", draw::Size(40, 40), DrawSymbol::kSquare, "", 1, kBlack,
                                               kBlack, kFailureScreen, kGrey, 1, report::kFontFace, 100, kBlack,
                                               kBlack, nullptr, nullptr, 0);
  // Both marks are registered on root, the tool set that holds the graph, and SetSymbol attaches
  // them to the point arrays by index.
  const int censoredMark = root->RegisterSymbol("Censored point", draw::Size(40, 40), DrawSymbol::kSquare, "", 1,
                                                kBlack, kBlack, kCensoredScreen, kCensoredPrint, 1, report::kFontFace,
                                                100, kBlack, kBlack, nullptr, nullptr, 0);

  // Out-of-range kinds fall to the nearest plot: 0 gives the history plot and 7 the
  // variance-stabilised one; the clamp also keeps kPlotTexts[kind - 1] in range.
  kind = std::clamp(kind, 1, 4);
  auto* failed = new Vis2PointArray();
  auto* censored = new Vis2PointArray();
  // The maxima start at 0, so both axes always begin at the origin, and no residuals leaves a 0 by
  // 0 range.
  double xmax = 0, ymax = 0;
  for (int i = 0; i < residualCount; ++i) {
    const ResidualRecord& rec = residuals[i];
    double x = 0, y = 0;
    switch (kind) {
      // History numbers are zero-based, so the first history is drawn at x = 1.
      case 1: x = rec.history + 1, y = rec.residual; break;
      case 2: x = rec.expectation, y = rec.residual; break;
      case 3: x = 1 - std::exp(-rec.expectation), y = 1 - std::exp(-rec.residual); break;
      default: x = Stabilised(rec.expectation), y = Stabilised(rec.residual); break;
    }
    (rec.type == kFailure ? failed : censored)->Append(x, y);
    xmax = std::max(xmax, x);
    ymax = std::max(ymax, y);
  }

  graph->SetAxisType(1, 1);
  if (kind == 1) {
    // The history plot gets 25% head room above the largest residual; e.g. ymax 2.4 gives a top of
    // 3.0, which is just enough for the 95% line below.
    graph->SetCoord(0, 0, xmax, 1.25 * ymax);
  } else {
    // The other plots use one range on both axes, so the line from the origin to (Y1, Y1) is the
    // diagonal where residual equals expectation.
    const double m = std::max(xmax, ymax);
    graph->SetCoord(0, 0, m, m);
  }
  graph->SetGraphSize(size);
  graph->SetMargins(scaled(800), scaled(500), scaled(400), scaled(700));
  graph->SetDefault(true, true);
  double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  // The range the graph settles on after SetDefault is read back, and every line and label below
  // uses X0..Y1 rather than xmax and ymax.
  graph->GetFloatRect(X0, Y0, X1, Y1);

  failed->SetSymbol(failureMark, true);
  censored->SetSymbol(censoredMark, true);
  graph->AddIn(censored);
  graph->AddIn(failed);

  // The plot area in the graph's units (y up) and the place of a data point.
  const int left = graph->LeftMargin(), right = size.cx - graph->RightMargin();
  // px and py map a data value into these graph units, so labels can be anchored at data points.
  const int bottom = graph->BottomMargin(), top = size.cy - graph->TopMargin();
  const auto px = [&](double x) { return Vis2Graph::Coord(x, X0, X1, left, right, 0); };
  const auto py = [&](double y) { return Vis2Graph::Coord(y, Y0, Y1, bottom, top, 0); };

  if (kind == 1) {
    // A residual of 1 is the unit exponential's 63% quantile (1 - exp(-1) ≈ 0.632), drawn across
    // the whole x range with the frame pen.
    auto* unitLevel = new Vis2PolGraph(graph, framePen, -1);
    unitLevel->DefinePoints(std::vector<Vis2PolGraph::Dim2>{{X0, 1}, {X1, 1}});
    graph->AddIn(unitLevel);
    graph->AddIn(ClippedLine({0, X1}, {0.05, 0.05}, levelPen));
    graph->Add(Label(" 5%", px(X1), py(0.05), axisFont, 4));
    graph->Add(Label(" 63%", px(X1), py(1), axisFont, 4));
    // The 95% line at 3 (1 - exp(-3) ≈ 0.95) is drawn only when the range reaches it; otherwise
    // the top of the range is labelled with its own quantile, e.g. Y1 = 2 gives 100 (1 - exp(-2))
    // ≈ 86, printed as "  86%".
    if (Y1 >= 3) {
      graph->AddIn(ClippedLine({0, X1}, {3, 3}, levelPen));
      graph->Add(Label(" 95%", px(X1), py(3), axisFont, 4));
    } else {
      graph->Add(Label(sys::strprintf("%4.0lf%%", 100 * (1 - std::exp(-Y1))), px(X1), py(Y1), axisFont, 4));
    }
  } else {
    graph->AddIn(ClippedLine({0, Y1}, {0, Y1}, graphPen));
  }

  // kind is already within 1..4 here.
  const PlotTexts& texts = kPlotTexts[kind - 1];
  // fs, the scaled 100-unit font, is the unit of every title and legend offset below; e.g. f =
  // 0.875 gives 87.
  const int fs = scaled(100);
  // The x title sits 4.5 font heights below the plot's bottom edge; each title and its subtitle
  // share one anchor and differ only in their format flags.
  const int xTitleY = bottom - static_cast<int>(4.5 * fs);
  graph->Add(Label(texts.xTitle, (left + right) / 2, xTitleY, labelFont, 1 | 8));
  if (texts.xSub) graph->Add(Label(texts.xSub, (left + right) / 2, xTitleY, axisFont, 1));
  const int yTitleX = left / 2 - 2 * fs;
  // The angle 900 turns the y titles to run along the vertical axis.
  graph->Add(Label(texts.yTitle, yTitleX, (bottom + top) / 2, labelFont, 1 | 8, 900));
  if (texts.ySub) graph->Add(Label(texts.ySub, yTitleX, (bottom + top) / 2, axisFont, 1, 900));
  // The plot title is anchored one third of the top margin below the graph's upper edge.
  graph->Add(Label(texts.title, (left + right) / 2, size.cy - graph->TopMargin() / 3, labelFont, 1 | 4));

  // Legend above the plot area's top-left corner.
  const int side = static_cast<int>(0.7 * fs);
  // The legend squares span from one to two side heights above the plot's top edge.
  const int legendBottom = top + side;
  const int textWidth = static_cast<int>(0.75 * 8 * fs);
  const struct {
    const char* text;
    int colour;
    int shrink;
    int x;
  } entries[] = {{"Censored", censoredColour, 0, left}, {"Failed", failureColour, 6, left + 11 * fs}};
  for (const auto& e : entries) {
    graph->Add(new Vis2Rect(draw::Rect(e.x + e.shrink, legendBottom + e.shrink, e.x + side - e.shrink - 1,
                                       legendBottom + side - e.shrink - 1),
                            framePen, e.colour));
    // The legend text begins one font height right of its square and is six font heights wide
    // (0.75 × 8).
    graph->Add(Box(e.text, draw::Rect(e.x + side + fs, legendBottom, e.x + side + fs + textWidth - 1,
                                      legendBottom + side - 1),
                   axisFont, 4));
  }
  return root;
}

std::unique_ptr<Vis2Column> StatModel::ReportSummary(Vis2Tools* tools, const draw::Size& size) {
  const int w = size.cx;
  // t is the table font size, proportional to the width; e.g. w = 7000 gives t = 100.
  const int t = w * 100 / 7000;
  using K = ToolSpec;
  report::StatTools st{};
  st.tableHeadings = report::Register(tools, {K::kFont, "Table Headings", 0, t, true, kWhite, kWhite});
  st.tableValues = report::Register(tools, {K::kFont, "Table Values", 0, t, false, kBlack, kBlack});
  const int titleFont = report::Register(tools, {K::kFont, "Table Title", 0, t, false, kBlack, kBlack});
  st.tableLines = report::Register(tools, {K::kPen, "Table Lines", 0, 2, false, kGrey, kGrey});
  st.tableHeading =
      report::Register(tools, {K::kColor, "Table Heading", 0, 0, false, draw::RGB(96, 96, 128), kGrey});
  // Titles and blank spacer lines are two thirds of the report width wide.
  const auto title = [&](const char* text) { return Box(text, Extent(2 * w / 3, 2 * t), titleFont, 1 | 4); };
  const auto blankLine = [&](int height) { return Box(" ", Extent(2 * w / 3, height), st.tableValues, 0); };
  const auto cellColumn = [&](int width, int headerHeight, int valueHeight, const std::string& header,
                              const std::string& value) {
    return report::HeaderOverValues(report::HeaderCell(st, width, headerHeight),
                                    report::ValueCell(st, width, valueHeight), header, {value});
  };

  auto result = std::make_unique<Vis2Column>();
  // The sample.
  auto* sample = new Vis2Column();
  sample->Add(title("Summary of Events and Censoring Values"));
  auto* sampleRow = new Vis2Row();
  const auto columns = SampleSummaryColumns("RepoertSummary", "% censored", "%5.1lf");
  std::vector<int> needs;
  for (const auto& [header, value] : columns) needs.push_back(report::ColumnNeed(tools, st, header, {value}));
  // widths, needs and columns share one index, starting from a sixth of the width for each column.
  const std::vector<int> widths = report::FittedWidths(std::vector<int>(columns.size(), w / 6), needs);
  for (size_t c = 0; c < columns.size(); ++c)
    sampleRow->Add(cellColumn(widths[c], 3 * t, 2 * t, columns[c].first, columns[c].second));
  sample->Add(sampleRow);
  sample->Add(blankLine(2 * t));

  // The estimates: Scale, Shape and the first five covariates, then the
  // others in a second row.
  auto* estimates = new Vis2Column();
  estimates->Add(title("Summary of Estimated Parameters"));
  // k divides the width among parameter cells: Scale and Shape plus the covariates, but no fewer
  // than 4 and no more than 10; e.g. 3 covariates give w/5 each and 12 give w/10.
  const int k = std::max(4, std::min(covariateCount + 2, 10));
  std::vector<std::pair<std::string, std::string>> parameters = {
      {"Scale", sys::strprintf("%lg", eta)}, {"Shape", shapeFixed ? "1 (Fixed)" : sys::strprintf("%lg", beta)}};
  for (int i = 0; i < covariateCount; ++i)
    parameters.push_back({covariates[i].Name(), sys::strprintf("%lg", covariates[i].gamma)});
  // Each row's cells share its width as their texts need it; where the
  // row is too short for all of them, it grows.
  const auto parameterRow = [&](size_t first, size_t end) {
    std::vector<int> needs;
    for (size_t c = first; c < end; ++c)
      needs.push_back(report::ColumnNeed(tools, st, parameters[c].first, {parameters[c].second}));
    const std::vector<int> widths = report::FittedWidths(std::vector<int>(end - first, w / k), needs);
    auto* row = new Vis2Row();
    for (size_t c = first; c < end; ++c)
      row->Add(cellColumn(std::max(widths[c - first], needs[c - first]), 3 * t, 2 * t, parameters[c].first,
                          parameters[c].second));
    return row;
  };
  // The first row takes at most seven parameters, Scale, Shape and up to five covariates; e.g. 8
  // covariates make 10 parameters, seven in the first row and three in the second.
  const size_t firstRow = std::min<size_t>(parameters.size(), 7);
  estimates->Add(parameterRow(0, firstRow));
  if (parameters.size() > firstRow) {
    estimates->Add(blankLine(t / 2));
    estimates->Add(parameterRow(firstRow, parameters.size()));
  }
  estimates->Add(blankLine(2 * t));

  // The Kolmogorov-Smirnov test of the last KSTest.
  auto* test = new Vis2Column();
  test->Add(title("Summary of Goodness of Fit Test"));
  auto* testRow = new Vis2Row();
  // The test cells are 4t high so the two-line texts fit.
  testRow->Add(cellColumn(w / 6, 4 * t, 4 * t, "Test", "Kolmogorov\n- Smirnov"));
  testRow->Add(cellColumn(w / 6, 4 * t, 4 * t, "Observed\nValue", sys::strprintf("%lg", ksStatistic)));
  testRow->Add(cellColumn(w / 6, 4 * t, 4 * t, "p - Value", sys::strprintf("%lg", ksPValue)));
  // The verdict uses the p-value stored by the last KSTest call; a p of exactly 0.05 counts as
  // rejected.
  testRow->Add(cellColumn(w / 6, 4 * t, 4 * t, "PHM Fits Data", ksPValue <= 0.05 ? "Rejected (*)" : "Not rejected (*)"));
  test->Add(testRow);
  test->Add(Box("(*) based on 5% significance level", Extent(2 * w / 3, 4 * t), titleFont, 0));

  for (Vis2Column* block : {sample, estimates, test}) {
    block->SetSize(draw::Size(0, 0));
    block->Justify(block == test ? 1 : 3);
    result->Add(block);
  }
  result->SetSize(size);
  result->Justify(3);
  return result;
}

std::unique_ptr<Vis2Tools> StatModel::ReportResiduals(int kind, const char* projectTitle, const char* modelName,
                                                      const char* description) {
  auto root = std::make_unique<Vis2Tools>();
  auto* page = new Vis2Column();
  root->Add(page);
  using K = ToolSpec;
  report::StatTools st{};
  st.softwareTitle = report::Register(root.get(), {K::kFont, "Software Title", 0, 100, false, kBlack, kBlack});
  st.projectTitle = report::Register(root.get(), {K::kFont, "Project Title", 0, 180, true, kWhite, kWhite});
  st.reportTitle = report::Register(root.get(), {K::kFont, "Report Title", 0, 140, false, kBlack, kBlack});
  st.tableHeading =
      report::Register(root.get(), {K::kColor, "Table Heading", 0, 0, false, draw::RGB(96, 96, 128), kGrey});
  st.unit = report::Register(root.get(), {K::kFont, "Unit", 0, 120, true, kBlack, kBlack});

  // Model type 3 selects the incomplete-data title and the taller 400-unit heading box.
  const bool incomplete = parent && parent->GetModelType() == 3;
  const std::string title =
      std::string(covariateCount == 0 ? "Weibull Distribution" : "PHM") +
      (incomplete ? " Goodness of Fit Test\n(Incomplete Data)\n(Based on Cox - generalized Residuals)"
                  : " Goodness of Fit Test\n(Based on Cox - generalized Residuals)");
  const int boxHeight = incomplete ? 400 : 300;
  // Null title texts are replaced by empty strings before they reach the heading.
  report::AddStatHeading(page, st, projectTitle ? projectTitle : "", {{title}}, modelName ? modelName : "",
                         description ? description : "", boxHeight, Box("", Extent(7000, boxHeight), st.reportTitle, 0));
  // Any other kind leaves out the graph and its spacer, and only the summary follows the heading;
  // because of this check the clamp in GraphResiduals does not change a kind that comes from here.
  if (kind >= 1 && kind <= 4) {
    page->Add(GraphResiduals(draw::Size(5000, 3500), kind).release());
    page->Add(Box("", Extent(7000, boxHeight), st.reportTitle, 0));
  }
  // The summary registers its fonts and colours into root, the same tool set as the heading.
  page->Add(ReportSummary(root.get(), draw::Size(7000, 4000)).release());
  page->SetSize(draw::Size(0, 0));
  page->Justify(3);
  return root;
}
