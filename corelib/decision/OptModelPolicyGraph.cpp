// The optimal policy graph of the proportional-hazards model: regions over
// working age and composite covariate telling, for a unit of a given age
// and covariate, whether to intervene immediately, to expect to intervene
// before the next inspection, or not to intervene; optionally with one
// unit's history and its decision text.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "corelib/decision/Decision.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "platform/sys/Format.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2Tools.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Alignment codes passed to Vis2Text, and the two extension codes given to SetExtension for the
// don't-intervene border; the alignment and extension values live in different argument slots, so
// kCentre and kFillToTop share a value without clashing.
constexpr int kCentre = 1;
constexpr int kCentreBoth = 5;
constexpr int kLeftMiddle = 4;
constexpr int kFillToTop = 1;
constexpr int kFillToRight = 4;
// On a report's summary graph the legend starts left of the plot's corner
// and a little higher.
const draw::Size kLegendOffset(-450, 90);

// Builds a filled rectangle from age u to v and from bottom to top as a closed five-point polygon;
// the fifth point repeats the first. The caller hands the result to AddIn or Add.
Vis2PolGraph* Band(Vis2Graph* graph, double u, double v, double bottom, double top, int pen, int colour) {
  auto* band = new Vis2PolGraph(graph, pen, colour);
  const float x[5] = {float(u), float(u), float(v), float(v), float(u)};
  const float y[5] = {float(bottom), float(top), float(top), float(bottom), float(bottom)};
  band->DefinePoints(x, y, 5);
  return band;
}

}  // namespace

std::unique_ptr<Vis2Tools> OptModel::GraphOptimumPolicy(const draw::Size& size, double age, double y,
                                                        const char* text) {
  // Wraps the single point in local vectors because the overrides take them by non-const reference
  // and may edit them (the Weibull one erases points), so the caller's age and y stay untouched.
  std::vector<double> ages{age}, ys{y};
  return GraphOptimumPolicyWithHistory(size, ages, ys, text, false);
}

std::unique_ptr<Vis2Tools> OptModel::GraphOptimumPolicyWithHistory(const draw::Size& size, Decision& decision,
                                                                   bool layout) {
  // The decision's history vectors bind straight to the reference parameters, so an override that
  // edits them, as the Weibull one does, edits the decision's stored history.
  return GraphOptimumPolicyWithHistory(size, decision.GetHistoryX(), decision.GetHistoryY(),
                                       decision.GetDecisionString().c_str(), layout);
}

std::unique_ptr<Vis2Tools> OptModel::GraphOptimumPolicyWithHistory(const draw::Size&, std::vector<double>&,
                                                                   std::vector<double>&, const char*, bool) {
  // Models without a policy graph produce no tools; callers must handle a null result.
  return nullptr;
}

Vis2Graph* OptModel::StartDecisionGraph(Vis2Tools* tools, const draw::Size& size, int yAxisType, double& xMin,
                                        double& yMin, double& xMax, double& yMax) {
  auto* graph = new Vis2Graph();
  // The graph joins the tools before the shared pens, fonts and colours are registered on them.
  tools->Add(graph);
  RegisterGraphTools(tools, size);
  graph->SetAxisType(1, yAxisType);
  graph->SetCoord(xMin, yMin, xMax, yMax);
  graph->SetDefault(true, true);
  graph->SetGraphSize(size);
  const float s = m_scale;
  const int H = m_reportSizes[kBaseUnit];
  // Margins scale with m_scale; the bottom one also keeps three base units for the text line drawn
  // at height 3H.
  graph->SetMargins(static_cast<int>(800 * s), static_cast<int>(600 * s), static_cast<int>(400 * s),
                    static_cast<int>(3 * H + 600 * s));
  graph->SetLabelAngles(0, 0);
  // The ranges are in/out: after sizing, the graph writes back the coordinate range it actually
  // uses, and callers draw their regions over these values.
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  return graph;
}

void OptModel::AddNoteBox(Vis2Graph* graph, const draw::Size& size, const draw::Point& q, const char* text, double k,
                          int font) {
  const int H = m_reportSizes[kBaseUnit];
  // The box is as wide as the larger of k base units per character (k times the length is
  // truncated before multiplying by H, so 10 characters at k 0.7 give 7H) and the measured text
  // plus one unit.
  const int width = std::max(static_cast<int>(k * static_cast<double>(std::strlen(text))) * H,
                             MeasureTextWidth(graph->Font(font), text) + H);
  int x0 = q.x;
  int x1 = q.x + width;
  const int edge = size.cx - graph->RightMargin();
  // A box running past the plot's right edge slides left as a whole: if it ends 200 past the edge,
  // both ends move 200 left and the width is kept.
  if (x1 > edge) {
    x0 -= x1 - edge;
    x1 = edge;
  }
  graph->Add(new Vis2Text(text, draw::Rect(x0, q.y + H, x1, q.y + 3 * H), font, kCentreBoth, 0,
                          Tool(kPenLinesInside), Tool(kColorTextRectangles)));
}

OptModel::LegendPlan OptModel::PlanLegend(Vis2Graph* graph, Vis2Tools* tools, const draw::Size& size, int font,
                                          const std::vector<LegendEntry>& entries) {
  const int H = m_reportSizes[kBaseUnit];
  DrawFont* drawFont = tools->Font(font);
  LegendPlan plan;
  // The texts may stand taller than the squares' base unit.
  plan.textHeight = std::max(H, MeasureLineHeight(drawFont));
  // Rows are spaced by the text height plus a quarter unit.
  plan.pitch = plan.textHeight + H / 4;
  const int room = size.cx - 2 * H;
  int row = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    plan.widths.push_back(MeasureTextWidth(drawFont, entries[k].text) + H / 2);
    // Each entry takes a square and its gap (2H) plus its text width, which already includes H/2
    // of padding.
    const int entry = 2 * H + plan.widths.back();
    // The first entry of a row never wraps, even if it alone is wider than the room. Example with
    // H 50, room 1000 and entries of 400: the second gives 400 + 100 + 400 = 900 and stays; the
    // third would reach 1400, so rowEnds becomes {2, 3}.
    if (row > 0 && row + 2 * H + entry > room) {
      plan.rowEnds.push_back(k);
      row = 0;
    }
    row += (row > 0 ? 2 * H : 0) + entry;
    plan.rowWidth = std::max(plan.rowWidth, row);
  }
  // rowEnds holds each row's exclusive end index; the last always equals the entry count, so an
  // empty list still yields one empty row.
  plan.rowEnds.push_back(entries.size());
  const int added = static_cast<int>(plan.rowEnds.size()) - 1;
  // Each row beyond the first raises the top margin by one pitch, so the plan must be made before
  // anything that reads the top margin is placed.
  if (added > 0)
    graph->SetMargins(graph->LeftMargin(), graph->TopMargin() + added * plan.pitch, graph->RightMargin(),
                      graph->BottomMargin());
  return plan;
}

void OptModel::AddLegend(Vis2Graph* graph, Vis2Tools* tools, const draw::Size& size, const draw::Size& offset,
                         int font, int pen, const std::vector<LegendEntry>& entries) {
  // Planning here grows the top margin only now, after whatever the caller has already laid out.
  AddLegend(graph, tools, size, offset, font, pen, entries, PlanLegend(graph, tools, size, font, entries));
}

void OptModel::AddLegend(Vis2Graph* graph, Vis2Tools* tools, const draw::Size& size, const draw::Size& offset,
                         int font, int pen, const std::vector<LegendEntry>& entries, const LegendPlan& plan) {
  const int H = m_reportSizes[kBaseUnit];
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  graph->GetFloatRect(x0, y0, x1, y1);
  const draw::Point corner = graph->F2R(x0, y1);
  // The start is clamped so the widest row ends at least H from the right edge, yet never starts
  // less than H from the left edge.
  const int start = std::max(std::min(corner.x + offset.cx, size.cx - H - plan.rowWidth), H);
  const int textHeight = plan.textHeight;
  // The lowest row's middle.
  int middle = corner.y + offset.cy + static_cast<int>(0.9 * H);
  // When the legend starts over the left margin, it is lifted until its lowest text clears the top
  // y label's half height plus a tenth unit.
  if (start < graph->LeftMargin()) {
    // Over the y axis's labels: above the top one, which stands centred
    // on the plot's top edge.
    const int label = MeasureLineHeight(tools->Font(graph->ToolIndex(5)));
    middle = std::max(middle, corner.y + label / 2 + textHeight / 2 + H / 10);
  }
  const size_t rows = plan.rowEnds.size();
  size_t k = 0;
  for (size_t r = 0; r < rows; ++r) {
    // Row 0 stands rows - 1 pitches from middle and the last row stands at middle, so rows read in
    // plan order from the top.
    const int y = middle + static_cast<int>(rows - 1 - r) * plan.pitch;
    int square = start;
    for (; k < plan.rowEnds[r] && k < entries.size(); ++k) {
      const draw::Rect mark(square, y - H / 2, square + H, y + H / 2);
      // A non-negative symbol draws that registered symbol's shape; otherwise a square filled with
      // the entry's colour and the given pen.
      graph->Add(entries[k].symbol >= 0 ? new Vis2Rect(mark, -1, -1, Vis2Rect::kSymbolShape, entries[k].symbol)
                                        : new Vis2Rect(mark, pen, entries[k].colour));
      const int box = square + 2 * H;
      graph->Add(new Vis2Text(entries[k].text,
                              draw::Rect(box, y - textHeight / 2, box + plan.widths[k], y + textHeight / 2), font,
                              kLeftMiddle));
      // The next square starts 2H after the text, matching the gap PlanLegend counted between
      // entries.
      square = box + plan.widths[k] + 2 * H;
    }
  }
}

int OptModel::YTitleX(Vis2Graph* graph, Vis2Tools* tools, int font, int lines) {
  const int H = m_reportSizes[kBaseUnit];
  DrawFont* labelFont = tools->Font(graph->ToolIndex(5));
  int widest = 0;
  for (const double v : graph->YLabels())
    widest = std::max(widest, MeasureTextWidth(labelFont, sys::strprintf("%.7g", v)));
  const int half = lines * MeasureLineHeight(tools->Font(font)) / 2;
  const int left = graph->LeftMargin();
  // The labels end 5/4 of a tick (60) left of the plot.
  const int labels = left - 75 - widest;
  // x is the title's centre: the nearer to the left edge of half the margin less 2H, or half a
  // title height plus H/2 left of the labels' start.
  int x = std::min(left / 2 - 2 * H, labels - H / 2 - half);
  // If the title would come within H/4 of the left edge, the left margin grows by the shortfall
  // and the title moves with the plot. Example: half 100, H 40, x 50 gives a shortfall of 110 - 50
  // = 60.
  if (const int lacking = H / 4 + half - x; lacking > 0) {
    graph->SetMargins(left + lacking, graph->TopMargin(), graph->RightMargin(), graph->BottomMargin());
    x += lacking;
  }
  return x;
}

int OptModel::XTitleY(Vis2Graph* graph, Vis2Tools* tools, int font, int bottomLines) {
  const int H = m_reportSizes[kBaseUnit];
  const int labels = MeasureLineHeight(tools->Font(graph->ToolIndex(5)));
  const int half = MeasureLineHeight(tools->Font(font)) / 2;
  const int bottom = graph->BottomMargin();
  // The labels hang from 5/4 of a tick (60) below the plot.
  int y = std::min(bottom - 4 * H, bottom - 75 - labels - H / 2 - half);
  // line is the top of the bottom text at 3H, which takes half a label height per line of that
  // text.
  const int line = 3 * H + bottomLines * labels / 2;
  // If the title's lower half would come within H/4 of that text, the bottom margin grows by the
  // shortfall and the title rises by the same amount.
  if (const int lacking = line + H / 4 - (y - half); lacking > 0) {
    graph->SetMargins(graph->LeftMargin(), graph->TopMargin(), graph->RightMargin(), bottom + lacking);
    y += lacking;
  }
  return y;
}

std::string OptModel::FittedLine(Vis2Tools* tools, int font, const std::string& text, int width) const {
  const int measured = MeasureTextWidth(tools->Font(font), text);
  const size_t colon = text.find(": ");
  // Text breaks only when its width plus 5% exceeds the room and it holds ": "; the break keeps
  // the colon and drops the space, so "A: b" becomes "A:" and "b".
  if (measured + measured / 20 <= width || colon == std::string::npos) return text;
  return text.substr(0, colon + 1) + "\n" + text.substr(colon + 2);
}

int OptModel::RegisterHistorySymbol(Vis2Tools* tools) {
  // Returns the registered symbol's index, which the history point arrays pass to SetSymbol.
  return tools->RegisterSymbol("History Graph Points", draw::Size(50, 50), DrawSymbol::kEllipse, "", 1, 0, 0, 0xFFFFFF,
                               0xFFFFFF, 1, "Arial", 100, 0, 0, nullptr, nullptr, 0);
}

std::unique_ptr<Vis2Tools> OptModelPH::GraphOptimumPolicyWithHistory(const draw::Size& size,
                                                                     std::vector<double>& ages,
                                                                     std::vector<double>& zs, const char* text,
                                                                     bool layout) {
  if (!m_valid) return nullptr;
  double aMin = 0, yMin = 0, aMax = 0, yMax = 0;
  if (!GetCoordRangesTZ(aMin, yMin, aMax, yMax)) return nullptr;
  // A history is drawn only with its text, and a text only with points.
  const size_t n = std::min(ages.size(), zs.size());
  // Only the first n pairs are used when the two vectors differ in length.
  if (n == 0) text = nullptr;
  if (!text) {
    // Without a history the age axis is capped at three mean lives (adding the failure downtime Tf
    // for the cost-and-availability objective).
    if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY)
      aMax = std::min(aMax, 3 * m_mttf);
    else if (m_objective == DMT_COST_AND_AVAILABILITY)
      aMax = std::min(aMax, 3 * (m_mttf + m_Tf));
  } else if (ages[n - 1] > 0) {
    // With a history whose latest age is positive, the age axis runs to 1.5 times that age, and
    // the covariate axis widens to 1.5 times the highest Z and down to the lowest; a latest age of
    // zero keeps the model's ranges.
    aMax = 1.5 * ages[n - 1];
    const auto [lowest, highest] = std::minmax_element(zs.begin(), zs.begin() + static_cast<std::ptrdiff_t>(n));
    yMax = std::max(yMax, 1.5 * *highest);
    yMin = std::min(yMin, *lowest);
  }

  auto tools = std::make_unique<Vis2Tools>();
  Vis2Graph* graph = StartDecisionGraph(tools.get(), size, 1, aMin, yMin, aMax, yMax);
  const int historySymbol = RegisterHistorySymbol(tools.get());
  const int H = m_reportSizes[kBaseUnit];
  const int labels = Tool(kFontAxisLabels);
  const int lines = Tool(kPenLinesInside);
  const int axisFont = graph->ToolIndex(5);

  // The legend over the plot's top-left corner takes its rows first, the
  // y axis's title its room beside the labels next; the plot keeps the rest.
  std::vector<LegendEntry> legend;
  // With beta below 1, both the minimum-replacement band and the preventive area are labelled
  // "Don't intervene"; the expect-to-intervene entry appears only for the basic cost objective
  // with beta above 1.
  if (m_beta < 1) legend.push_back({Tool(kColorMinReplacementArea), "Don't intervene"});
  legend.push_back({Tool(kColorPreventiveArea), "Don't intervene"});
  if (m_objective == DMT_BASIC_COST && m_beta > 1) legend.push_back({Tool(kColorTextRectangles), "Expect to intervene"});
  legend.push_back({Tool(kColorFailureArea), "Intervene immediately"});
  // Margin order matters: the legend adds top rows, XTitleY then the bottom, YTitleX then the
  // left; the margins are read only afterwards.
  const LegendPlan legendPlan = PlanLegend(graph, tools.get(), size, Tool(kFontNote), legend);
  const std::string formula = CompoundCovariateFormula();
  // The formula's line count is its newline count plus one.
  const int xTitleY = XTitleY(graph, tools.get(), labels, 1 + static_cast<int>(std::count(formula.begin(), formula.end(), '\n')));
  std::string yTitle = text ? sys::strprintf("Composite Covariate Z = %lg", zs[n - 1]) : "Composite Covariate Z";
  // The title stands along the plot's height; one too long for it goes on
  // two lines, the unit's value on the second.
  const int plotHeight = std::abs(graph->F2R(aMin, yMin).y - graph->F2R(aMin, yMax).y);
  // The plot height is measured after the bottom margin is final; a history title wider than that
  // breaks before "Z =".
  if (text && MeasureTextWidth(tools->Font(labels), yTitle) > plotHeight)
    yTitle = sys::strprintf("Composite Covariate\nZ = %lg", zs[n - 1]);
  const int yTitleX = YTitleX(graph, tools.get(), labels, yTitle.find('\n') == std::string::npos ? 1 : 2);

  const int left = graph->LeftMargin(), right = graph->RightMargin();
  const int top = graph->TopMargin(), bottom = graph->BottomMargin();
  const int xc = (size.cx + left - right) / 2;
  const std::string xTitle = text ? sys::strprintf("Working Age = %lg [%s]", ages[n - 1], m_timeUnit.c_str())
                                  : sys::strprintf("Working Age [%s]", m_timeUnit.c_str());
  graph->Add(new Vis2Text(xTitle.c_str(), draw::Point(xc, xTitleY), labels, kCentreBoth));
  // With a history in report layout the title sits half a unit from the top, otherwise one and a
  // half units.
  const int titleY = text && layout ? size.cy - H / 2 : size.cy - 3 * H / 2;
  graph->Add(new Vis2Text(text ? "Replacement Decision" : "Optimal Replacement Age", draw::Point(xc, titleY), labels,
                          kCentre));
  // The y title is centred on the plot's vertical middle, between the top and bottom margins.
  graph->Add(new Vis2Text(yTitle.c_str(), draw::Point(yTitleX, (size.cy - top + bottom) / 2), labels, kCentreBoth,
                          900));

  // Regions, later ones over earlier ones: expect to intervene (the whole
  // plot), don't intervene (below the border), intervene immediately.
  graph->AddIn(Band(graph, aMin, aMax, yMin, yMax, -1, Tool(kColorTextRectangles)));
  // The whole-plot band just added carries the expect-to-intervene colour; each later region
  // paints over it.
  std::vector<float> bx, by;
  double zd = 0;
  // The don't-intervene border comes back as point lists with a count and the level zd, and is
  // filled using the two extension codes.
  if (GetDontReplaceAreaZT(aMin, yMin, aMax, yMax, bx, by, zd) > 0) {
    auto* below = new Vis2PointArray();
    below->Assign(bx, by);
    below->SetPen(lines);
    below->SetColor(Tool(kColorPreventiveArea));
    below->SetExtension(kFillToTop, kFillToRight);
    graph->AddIn(below);
  }
  std::vector<float> ix, iy;
  if (const int count = GetReplaceImmediatelyAreaZT(aMin, yMin, aMax, yMax, ix, iy); count > 0) {
    auto* immediately = new Vis2PolGraph(graph, lines, Tool(kColorFailureArea));
    immediately->DefinePoints(ix.data(), iy.data(), count);
    graph->AddIn(immediately);
  }
  // With beta below 1, ages up to m_minPrev, or to the axis end if sooner, get a band of their
  // own.
  if (m_beta < 1) graph->AddIn(Band(graph, aMin, std::min(m_minPrev, aMax), yMin, yMax, lines, Tool(kColorMinReplacementArea)));
  // With beta equal to 1 the level zd is printed in a box just right of and above the y axis at
  // that level, one base unit wide per character.
  if (m_beta == 1) {
    const draw::Point q = graph->F2R(aMin, zd);
    const std::string level = sys::strprintf("%lg", zd);
    const int width = static_cast<int>(level.size()) * H;
    graph->Add(new Vis2Text(level.c_str(), draw::Rect(q.x + 10, q.y + 60, q.x + width, q.y + 60 + 2 * H), axisFont,
                            kCentreBoth, 0, lines, Tool(kColorTextRectangles)));
  }

  // The plan made before the titles is reused, so the top margin is not grown twice.
  AddLegend(graph, tools.get(), size, layout ? kLegendOffset : draw::Size(0, 0), Tool(kFontNote), lines, legend,
            legendPlan);

  graph->Add(new Vis2Text(formula.c_str(), draw::Point(size.cx / 2, 3 * H), axisFont, kCentreBoth));

  if (text) {
    auto* history = new Vis2PointArray();
    // The history is drawn from the first n pairs, and the note box is placed at the last pair.
    history->SetPoints(std::vector<double>(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(n)),
                       std::vector<double>(zs.begin(), zs.begin() + static_cast<std::ptrdiff_t>(n)));
    history->SetSymbol(historySymbol, true);
    graph->Add(history);
    const draw::Point q = graph->F2R(ages[n - 1], zs[n - 1]);
    AddNoteBox(graph, size, q, text, layout ? 0.86 : 0.7, Tool(kFontNote));
  }
  return tools;
}

// The plain Weibull policy over working age: bands before and after the
// optimal preventive replacement age T* (the y axis carries no values).
std::unique_ptr<Vis2Tools> OptModelSW::GraphOptimumPolicyWithHistory(const draw::Size& size,
                                                                     std::vector<double>& ages,
                                                                     std::vector<double>& ys, const char* text,
                                                                     bool layout) {
  if (!m_valid) return nullptr;
  double aMin = 0, yMin = 0, aMax = 0, yMax = 0;
  if (!GetCoordRangesTZ(aMin, yMin, aMax, yMax)) return nullptr;
  // A history needs both vectors non-empty; otherwise the text is dropped.
  if (ages.empty() || ys.empty()) text = nullptr;
  const double b = text ? ages.back() : 0;
  const double lastY = text ? ys.back() : 0;
  // Values of m_optimumArg at or above 1e100 count as no finite T*.
  const double tStar = m_optimumArg < 1e100 ? m_optimumArg : kInf;
  if (text) {
    // With a history the y axis runs from 0 to the last y, or to 1 if that is 0.
    yMax = lastY == 0 ? 1 : lastY;
    yMin = 0;
  }
  // Example: beta above 1 and T* 10 give an axis to 15 at age 4 and to 14.4 at age 12. The last
  // branch is reached only with beta at most 1 and either no age (axis 1) or beta 1 with an age
  // before T* (twice the age).
  if (b > 0 && (b >= tStar || m_beta < 1))
    aMax = 1.2 * b;
  else if (m_beta > 1)
    aMax = m_policy == BLOCK_REPLACEMENT && b > 0 && tStar == kInf ? 1.2 * b : (tStar == kInf ? 1 : 1.5 * tStar);
  else
    aMax = b == 0 ? 1 : 2 * b;

  auto tools = std::make_unique<Vis2Tools>();
  // Axis type 2 is used here, against type 1 in the covariate graph.
  Vis2Graph* graph = StartDecisionGraph(tools.get(), size, 2, aMin, yMin, aMax, yMax);
  const int historySymbol = RegisterHistorySymbol(tools.get());
  const int H = m_reportSizes[kBaseUnit];
  const int labels = Tool(kFontAxisLabels);
  // The policy line is fitted to the width less 2H; its line count reaches XTitleY so the bottom
  // margin fits it.
  const std::string policyLine = FittedLine(tools.get(), graph->ToolIndex(5), PolicyLine(), size.cx - 2 * H);
  const int xTitleY = XTitleY(graph, tools.get(), labels, policyLine.find('\n') == std::string::npos ? 1 : 2);

  const int left = graph->LeftMargin(), right = graph->RightMargin();
  const int xc = (size.cx + left - right) / 2;
  const int lines = Tool(kPenLinesInside);
  const int axisFont = graph->ToolIndex(5);
  const std::string xTitle = text ? sys::strprintf("Working Age = %lg [%s]", b, m_timeUnit.c_str())
                                  : sys::strprintf("Working Age [%s]", m_timeUnit.c_str());
  graph->Add(new Vis2Text(xTitle.c_str(), draw::Point(xc, xTitleY), labels, kCentreBoth));
  const int titleY = text && layout ? size.cy - H / 2 : size.cy - 3 * H / 2;
  graph->Add(new Vis2Text(text ? "Replacement Decision" : "Optimal Replacement Age", draw::Point(xc, titleY), labels,
                          kCentre));

  const int prevent = Tool(kColorPreventiveArea), fail = Tool(kColorFailureArea);
  const int remaining = Tool(kColorMinReplacementArea);
  if (m_beta > 1) {
    // Once the age has passed T*, only don't-intervene before T* and intervene after it remain.
    if (tStar <= b) {
      graph->AddIn(Band(graph, aMin, tStar, yMin, yMax, lines, prevent));
      graph->AddIn(Band(graph, tStar, aMax, yMin, yMax, lines, fail));
    } else if (b == 0 && !text) {
      // Without a history, an infinite T* makes don't-intervene fill the whole axis.
      const double t = tStar == kInf ? aMax : tStar;
      graph->AddIn(Band(graph, aMin, t, yMin, yMax, lines, prevent));
      graph->AddIn(Band(graph, t, aMax, yMin, yMax, lines, fail));
    } else {
      // Before T*, the unit's age ends the don't-intervene band and the remaining-age band
      // follows.
      graph->AddIn(Band(graph, aMin, b, yMin, yMax, lines, prevent));
      // The remaining age runs up to T* itself.
      graph->AddIn(Band(graph, b, tStar == kInf ? aMax : tStar, yMin, yMax, lines, remaining));
      if (tStar != kInf) graph->AddIn(Band(graph, tStar, aMax, yMin, yMax, lines, fail));
    }
  } else {
    double top = yMax;
    // With beta at most 1 and a non-zero last y, don't-intervene covers ages up to the unit's age,
    // and the later band stops at the last y.
    if (lastY != 0) {
      graph->AddIn(Band(graph, aMin, b, yMin, lastY, lines, prevent));
      top = lastY;
    }
    // A zero T* with a history covers the whole width, the don't-intervene band included, in the
    // failure colour.
    if (tStar == 0 && text) {
      graph->AddIn(Band(graph, aMin, aMax, yMin, top, lines, fail));
    } else {
      int colour = remaining;
      // After the unit's age the band defaults to remaining age; it shows failure for cost and
      // availability with zero T*, and don't-intervene without a history when T* is infinite.
      if (m_objective == DMT_COST_AND_AVAILABILITY && tStar == 0)
        colour = fail;
      else if (!text && tStar == kInf)
        colour = prevent;
      graph->AddIn(Band(graph, b, aMax, yMin, top, lines, colour));
    }
  }

  // Legend over the plot's top-left corner (nothing above the plot is
  // placed before it).
  std::vector<LegendEntry> legend = {{prevent, "Don't intervene"}};
  // The remaining-age entry is listed only with a history.
  if (text) legend.push_back({remaining, "Remaining Age"});
  legend.push_back({fail, "Intervene immediately"});
  AddLegend(graph, tools.get(), size, layout ? kLegendOffset : draw::Size(0, 0), axisFont, lines, legend);
  graph->Add(new Vis2Text(policyLine.c_str(), draw::Point(size.cx / 2, 3 * H), axisFont, kCentreBoth));

  if (text) {
    // A dashed line runs at half height from the axis start to the unit's age.
    auto* dashed = new Vis2PolGraph(graph, Tool(kPenBlueDash), -1);
    const float dx[2] = {float(aMin), float(b)};
    const float dy[2] = {float(yMax / 2), float(yMax / 2)};
    dashed->DefinePoints(dx, dy, 2);
    graph->Add(dashed);
    // The history loses its first point; one point at the unit's age and
    // half height remains of a plain Weibull decision's history.
    ages.erase(ages.begin());
    // The first age is erased from the caller's vectors. If nothing remains, one point stands at
    // the unit's age and half height; otherwise the first y is erased as well, and the new first y
    // is set to half height.
    if (ages.empty()) {
      ages.push_back(b);
      ys.assign(1, yMax / 2);
    } else {
      ys.erase(ys.begin());
      if (!ys.empty()) ys.front() = yMax / 2;
    }
    auto* history = new Vis2PointArray();
    history->SetPoints(ages, ys);
    history->SetSymbol(historySymbol, true);
    graph->Add(history);
    // The note box hangs from the first remaining point, with more room per character in report
    // layout.
    const draw::Point q = graph->F2R(ages.front(), ys.front());
    AddNoteBox(graph, size, q, text, layout ? 0.95 : 0.7, axisFont);
  }
  return tools;
}
