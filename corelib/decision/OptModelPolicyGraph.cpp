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
constexpr int kCentre = 1;
constexpr int kCentreBoth = 5;
constexpr int kLeftMiddle = 4;
constexpr int kFillToTop = 1;
constexpr int kFillToRight = 4;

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
  std::vector<double> ages{age}, ys{y};
  return GraphOptimumPolicyWithHistory(size, ages, ys, text, false);
}

std::unique_ptr<Vis2Tools> OptModel::GraphOptimumPolicyWithHistory(const draw::Size& size, Decision& decision,
                                                                   bool layout) {
  return GraphOptimumPolicyWithHistory(size, decision.GetHistoryX(), decision.GetHistoryY(),
                                       decision.GetDecisionString().c_str(), layout);
}

std::unique_ptr<Vis2Tools> OptModel::GraphOptimumPolicyWithHistory(const draw::Size&, std::vector<double>&,
                                                                   std::vector<double>&, const char*, bool) {
  return nullptr;
}

Vis2Graph* OptModel::StartDecisionGraph(Vis2Tools* tools, const draw::Size& size, int yAxisType, double& xMin,
                                        double& yMin, double& xMax, double& yMax) {
  auto* graph = new Vis2Graph();
  tools->Add(graph);
  RegisterGraphTools(tools, size);
  graph->SetAxisType(1, yAxisType);
  graph->SetCoord(xMin, yMin, xMax, yMax);
  graph->SetDefault(true, true);
  graph->SetGraphSize(size);
  const float s = m_scale;
  const int H = m_reportSizes[kBaseUnit];
  graph->SetMargins(static_cast<int>(800 * s), static_cast<int>(600 * s), static_cast<int>(400 * s),
                    static_cast<int>(3 * H + 600 * s));
  graph->SetLabelAngles(0, 0);
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  return graph;
}

void OptModel::AddNoteBox(Vis2Graph* graph, const draw::Size& size, const draw::Point& q, const char* text, double k,
                          int font) {
  const int H = m_reportSizes[kBaseUnit];
  int x0 = q.x;
  int x1 = q.x + static_cast<int>(k * static_cast<double>(std::strlen(text))) * H;
  const int edge = size.cx - graph->RightMargin();
  if (x1 > edge) {
    x0 -= x1 - edge;
    x1 = edge;
  }
  graph->Add(new Vis2Text(text, draw::Rect(x0, q.y + H, x1, q.y + 3 * H), font, kCentreBoth, 0,
                          Tool(kPenLinesInside), Tool(kColorTextRectangles)));
}

void OptModel::AddLegend(Vis2Graph* graph, Vis2Tools* tools, const draw::Size& size, const draw::Point& at, int font,
                         int pen, const std::vector<LegendEntry>& entries) {
  const int H = m_reportSizes[kBaseUnit];
  DrawFont* drawFont = tools->Font(font);
  std::vector<int> widths;
  int total = 0;
  for (const LegendEntry& e : entries) {
    widths.push_back(MeasureTextWidth(drawFont, e.text) + H / 2);
    total += (total > 0 ? 2 * H : 0) + 2 * H + widths.back();
  }
  int square = std::max(std::min(at.x, size.cx - H - total), H);
  // The row's middle, and the height of its texts (which may exceed the
  // squares' base unit).
  int middle = at.y + static_cast<int>(0.9 * H);
  const int textHeight = std::max(H, MeasureLineHeight(drawFont));
  if (square < graph->LeftMargin()) {
    // Over the y axis's labels: above the top one, which stands centred
    // on the plot's top edge.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    graph->GetFloatRect(x0, y0, x1, y1);
    const int label = MeasureLineHeight(tools->Font(graph->ToolIndex(5)));
    middle = std::max(middle, graph->F2R(x0, y1).y + label / 2 + textHeight / 2 + H / 10);
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    graph->Add(new Vis2Rect(draw::Rect(square, middle - H / 2, square + H, middle + H / 2), pen, entries[k].colour));
    const int box = square + 2 * H;
    graph->Add(new Vis2Text(entries[k].text,
                            draw::Rect(box, middle - textHeight / 2, box + widths[k], middle + textHeight / 2), font,
                            kLeftMiddle));
    square = box + widths[k] + 2 * H;
  }
}

int OptModel::RegisterHistorySymbol(Vis2Tools* tools) {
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
  if (n == 0) text = nullptr;
  if (!text) {
    if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY)
      aMax = std::min(aMax, 3 * m_mttf);
    else if (m_objective == DMT_COST_AND_AVAILABILITY)
      aMax = std::min(aMax, 3 * (m_mttf + m_Tf));
  } else if (ages[n - 1] > 0) {
    aMax = 1.5 * ages[n - 1];
    const auto [lowest, highest] = std::minmax_element(zs.begin(), zs.begin() + static_cast<std::ptrdiff_t>(n));
    yMax = std::max(yMax, 1.5 * *highest);
    yMin = std::min(yMin, *lowest);
  }

  auto tools = std::make_unique<Vis2Tools>();
  Vis2Graph* graph = StartDecisionGraph(tools.get(), size, 1, aMin, yMin, aMax, yMax);
  const int historySymbol = RegisterHistorySymbol(tools.get());
  const int H = m_reportSizes[kBaseUnit];

  const int left = graph->LeftMargin(), right = graph->RightMargin();
  const int top = graph->TopMargin(), bottom = graph->BottomMargin();
  const int xc = (size.cx + left - right) / 2;
  const int labels = Tool(kFontAxisLabels);
  const int lines = Tool(kPenLinesInside);
  const int axisFont = graph->ToolIndex(5);
  const std::string xTitle = text ? sys::strprintf("Working Age = %lg [%s]", ages[n - 1], m_timeUnit.c_str())
                                  : sys::strprintf("Working Age [%s]", m_timeUnit.c_str());
  graph->Add(new Vis2Text(xTitle.c_str(), draw::Point(xc, bottom - 4 * H), labels, kCentreBoth));
  const int titleY = text && layout ? size.cy - H / 2 : size.cy - 3 * H / 2;
  graph->Add(new Vis2Text(text ? "Replacement Decision" : "Optimal Replacement Age", draw::Point(xc, titleY), labels,
                          kCentre));
  std::string yTitle = text ? sys::strprintf("Composite Covariate Z = %lg", zs[n - 1]) : "Composite Covariate Z";
  // The title stands along the plot's height; one too long for it goes on
  // two lines, the unit's value on the second.
  const int plotHeight = std::abs(graph->F2R(aMin, yMin).y - graph->F2R(aMin, yMax).y);
  if (text && MeasureTextWidth(tools->Font(labels), yTitle) > plotHeight)
    yTitle = sys::strprintf("Composite Covariate\nZ = %lg", zs[n - 1]);
  graph->Add(new Vis2Text(yTitle.c_str(), draw::Point(left / 2 - 2 * H, (size.cy - top + bottom) / 2), labels,
                          kCentreBoth, 900));

  // Regions, later ones over earlier ones: expect to intervene (the whole
  // plot), don't intervene (below the border), intervene immediately.
  graph->AddIn(Band(graph, aMin, aMax, yMin, yMax, -1, Tool(kColorTextRectangles)));
  std::vector<float> bx, by;
  double zd = 0;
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
  if (m_beta < 1) graph->AddIn(Band(graph, aMin, std::min(m_minPrev, aMax), yMin, yMax, lines, Tool(kColorMinReplacementArea)));
  if (m_beta == 1) {
    const draw::Point q = graph->F2R(aMin, zd);
    const std::string level = sys::strprintf("%lg", zd);
    const int width = static_cast<int>(level.size()) * H;
    graph->Add(new Vis2Text(level.c_str(), draw::Rect(q.x + 10, q.y + 60, q.x + width, q.y + 60 + 2 * H), axisFont,
                            kCentreBoth, 0, lines, Tool(kColorTextRectangles)));
  }

  // Legend over the plot's top-left corner.
  draw::Point p = graph->F2R(aMin, yMax);
  if (layout) {
    p.x -= 450;
    p.y += 90;
  }
  std::vector<LegendEntry> legend;
  if (m_beta < 1) legend.push_back({Tool(kColorMinReplacementArea), "Don't intervene"});
  legend.push_back({Tool(kColorPreventiveArea), "Don't intervene"});
  if (m_objective == DMT_BASIC_COST && m_beta > 1) legend.push_back({Tool(kColorTextRectangles), "Expect to intervene"});
  legend.push_back({Tool(kColorFailureArea), "Intervene immediately"});
  AddLegend(graph, tools.get(), size, p, Tool(kFontNote), lines, legend);

  graph->Add(new Vis2Text(CompoundCovariateFormula().c_str(), draw::Point(size.cx / 2, 3 * H), axisFont, kCentreBoth));

  if (text) {
    auto* history = new Vis2PointArray();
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
  if (ages.empty() || ys.empty()) text = nullptr;
  const double b = text ? ages.back() : 0;
  const double lastY = text ? ys.back() : 0;
  const double tStar = m_optimumArg < 1e100 ? m_optimumArg : kInf;
  if (text) {
    yMax = lastY == 0 ? 1 : lastY;
    yMin = 0;
  }
  if (b > 0 && (b >= tStar || m_beta < 1))
    aMax = 1.2 * b;
  else if (m_beta > 1)
    aMax = m_policy == BLOCK_REPLACEMENT && b > 0 && tStar == kInf ? 1.2 * b : (tStar == kInf ? 1 : 1.5 * tStar);
  else
    aMax = b == 0 ? 1 : 2 * b;

  auto tools = std::make_unique<Vis2Tools>();
  Vis2Graph* graph = StartDecisionGraph(tools.get(), size, 2, aMin, yMin, aMax, yMax);
  const int historySymbol = RegisterHistorySymbol(tools.get());
  const int H = m_reportSizes[kBaseUnit];

  const int left = graph->LeftMargin(), right = graph->RightMargin();
  const int bottom = graph->BottomMargin();
  const int xc = (size.cx + left - right) / 2;
  const int labels = Tool(kFontAxisLabels);
  const int lines = Tool(kPenLinesInside);
  const int axisFont = graph->ToolIndex(5);
  const std::string xTitle = text ? sys::strprintf("Working Age = %lg [%s]", b, m_timeUnit.c_str())
                                  : sys::strprintf("Working Age [%s]", m_timeUnit.c_str());
  graph->Add(new Vis2Text(xTitle.c_str(), draw::Point(xc, bottom - 4 * H), labels, kCentreBoth));
  const int titleY = text && layout ? size.cy - H / 2 : size.cy - 3 * H / 2;
  graph->Add(new Vis2Text(text ? "Replacement Decision" : "Optimal Replacement Age", draw::Point(xc, titleY), labels,
                          kCentre));

  const int prevent = Tool(kColorPreventiveArea), fail = Tool(kColorFailureArea);
  const int remaining = Tool(kColorMinReplacementArea);
  if (m_beta > 1) {
    if (tStar <= b) {
      graph->AddIn(Band(graph, aMin, tStar, yMin, yMax, lines, prevent));
      graph->AddIn(Band(graph, tStar, aMax, yMin, yMax, lines, fail));
    } else if (b == 0 && !text) {
      const double t = tStar == kInf ? aMax : tStar;
      graph->AddIn(Band(graph, aMin, t, yMin, yMax, lines, prevent));
      graph->AddIn(Band(graph, t, aMax, yMin, yMax, lines, fail));
    } else {
      graph->AddIn(Band(graph, aMin, b, yMin, yMax, lines, prevent));
      // The remaining age runs up to T* itself.
      graph->AddIn(Band(graph, b, tStar == kInf ? aMax : tStar, yMin, yMax, lines, remaining));
      if (tStar != kInf) graph->AddIn(Band(graph, tStar, aMax, yMin, yMax, lines, fail));
    }
  } else {
    double top = yMax;
    if (lastY != 0) {
      graph->AddIn(Band(graph, aMin, b, yMin, lastY, lines, prevent));
      top = lastY;
    }
    if (tStar == 0 && text) {
      graph->AddIn(Band(graph, aMin, aMax, yMin, top, lines, fail));
    } else {
      int colour = remaining;
      if (m_objective == DMT_COST_AND_AVAILABILITY && tStar == 0)
        colour = fail;
      else if (!text && tStar == kInf)
        colour = prevent;
      graph->AddIn(Band(graph, b, aMax, yMin, top, lines, colour));
    }
  }

  // Legend over the plot's top-left corner.
  draw::Point p = graph->F2R(aMin, yMax);
  if (layout) {
    p.x -= 450;
    p.y += 90;
  }
  std::vector<LegendEntry> legend = {{prevent, "Don't intervene"}};
  if (text) legend.push_back({remaining, "Remaining Age"});
  legend.push_back({fail, "Intervene immediately"});
  AddLegend(graph, tools.get(), size, p, axisFont, lines, legend);
  graph->Add(new Vis2Text(PolicyLine().c_str(), draw::Point(size.cx / 2, 3 * H), axisFont, kCentreBoth));

  if (text) {
    auto* dashed = new Vis2PolGraph(graph, Tool(kPenBlueDash), -1);
    const float dx[2] = {float(aMin), float(b)};
    const float dy[2] = {float(yMax / 2), float(yMax / 2)};
    dashed->DefinePoints(dx, dy, 2);
    graph->Add(dashed);
    // The history loses its first point; one point at the unit's age and
    // half height remains of a plain Weibull decision's history.
    ages.erase(ages.begin());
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
    const draw::Point q = graph->F2R(ages.front(), ys.front());
    AddNoteBox(graph, size, q, text, layout ? 0.95 : 0.7, axisFont);
  }
  return tools;
}
