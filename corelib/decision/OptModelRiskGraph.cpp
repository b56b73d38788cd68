// The failure-risk graph: for the points of a unit's history, the
// probability in per cent of failing within one and within two inspection
// intervals from that point on.
#include <algorithm>
#include <cmath>

#include "corelib/decision/Decision.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2Tools.h"

namespace {

// 1 centres horizontally; 5 adds the middle flag 4 to centre on both axes.
constexpr int kCentre = 1;
constexpr int kCentreBoth = 5;

Vis2Text* TextAt(const std::string& text, int x, int y, int font, int format, int angle = 0) {
  return new Vis2Text(text.c_str(), draw::Point(x, y), font, format, angle);
}

}  // namespace

// An optimum age that is not below 1e100, including infinity or NaN, means replacement only at
// failure. Otherwise 350 with unit "h" gives "Optimal Preventive Replacement Age: 350[h]".
std::string OptModel::PolicyLine() const {
  switch (m_policy) {
    case AGE_REPLACEMENT:
      if (!(m_optimumArg < 1e100)) return "Optimal Preventive Replacement Age: At Failure Only";
      return "Optimal Preventive Replacement Age: " + sys::strprintf("%lg[%s]", m_optimumArg, m_timeUnit.c_str());
    case BLOCK_REPLACEMENT:
      return "Replacement Policy Type = Block";
    default:
      return "Replacement Policy Type = UNKNOWN";
  }
}

std::unique_ptr<Vis2Tools> OptModel::FailureRiskDrawing(const draw::Size& size, const std::vector<double>& ages,
                                                        const std::vector<double>& z, double interval, double xMin,
                                                        double xMax, double ageShown, const std::string& bottomLine) {
  std::vector<double> one, two;
  FailureRiskValues(ages, z, interval, one, two);

  // A range that is empty or reversed, such as a single history point, is widened by one
  // inspection interval.
  if (!(xMax > xMin)) xMax += interval;
  double yMin = std::min(*std::min_element(one.begin(), one.end()), *std::min_element(two.begin(), two.end()));
  // The floor is capped at 95 and the top given 30% head room, so the points stay inside the plot.
  if (yMin > 95) yMin = 95;
  double yMax = 1.3 * std::max(*std::max_element(one.begin(), one.end()), *std::max_element(two.begin(), two.end()));
  // Any top over 100 is clamped to 105. For example, a largest risk of 80 gives 104, which stays,
  // while 90 gives 117, which becomes 105.
  if (yMax > 100) yMax = 105;

  auto tools = std::make_unique<Vis2Tools>();
  Vis2Graph* graph = StartDecisionGraph(tools.get(), size, 1, xMin, yMin, xMax, yMax);
  const int symbolOne = tools->RegisterSymbol("Symbol2Delta", draw::Size(50, 50), DrawSymbol::kEllipse, "", 1, 0, 0,
                                              0x00FFFF, 0x00FFFF, 1, "Arial", 100, 0, 0, nullptr, nullptr, 0);
  const int symbolTwo = tools->RegisterSymbol("Symbol1Delta", draw::Size(50, 50), DrawSymbol::kTriangleUp, "", 1, 0, 0,
                                              0xFF0000, 0xFF0000, 1, "Arial", 100, 0, 0, nullptr, nullptr, 0);
  const int H = m_reportSizes[kBaseUnit];
  // The legend over the plot's top edge takes its rows first, the axes'
  // titles their room clear of their labels next.
  const std::string oneText = sys::strprintf("Failure in %0.2f [%s]", interval, m_timeUnit.c_str());
  const std::string twoText = sys::strprintf("Failure in %0.2f [%s]", 2 * interval, m_timeUnit.c_str());
  const std::vector<LegendEntry> legend = {{-1, oneText.c_str(), symbolOne}, {-1, twoText.c_str(), symbolTwo}};
  // The legend is planned before the axis titles are placed, as the comment above requires;
  // AddLegend later uses this same plan.
  const LegendPlan legendPlan = PlanLegend(graph, tools.get(), size, Tool(kFontNote), legend);
  const int axisFont = graph->ToolIndex(5);
  // The bottom line is fitted to the page width less two base units, and its line count decides
  // how far down the x title must sit.
  const std::string line = FittedLine(tools.get(), axisFont, bottomLine, size.cx - 2 * H);
  const int xTitleY =
      XTitleY(graph, tools.get(), Tool(kFontAxisLabels), 1 + static_cast<int>(std::count(line.begin(), line.end(), '\n')));
  const int yTitleX = YTitleX(graph, tools.get(), Tool(kFontAxisLabels), 1);

  const int left = graph->LeftMargin(), right = graph->RightMargin();
  const int top = graph->TopMargin(), bottom = graph->BottomMargin();
  // The horizontal centre of the plot area between the left and right margins, used for the top
  // title and the x title.
  const int xc = (size.cx + left - right) / 2;
  graph->Add(TextAt("Failure Risk", xc, size.cy - H / 2, Tool(kFontAxisLabels), kCentre));
  graph->Add(TextAt(sys::strprintf("Working Age = %lg [%s]", ageShown, m_timeUnit.c_str()), xc, xTitleY,
                    Tool(kFontAxisLabels), kCentreBoth));
  graph->Add(TextAt("Probability of Failure [%]", yTitleX, (size.cy - top + bottom) / 2, Tool(kFontAxisLabels),
                    kCentreBoth, 900));
  graph->Add(TextAt(line, size.cx / 2, 3 * H, axisFont, kCentreBoth));
  AddLegend(graph, tools.get(), size, draw::Size(0, 0), Tool(kFontNote), -1, legend, legendPlan);

  // Both series share the same ages, so each history point gets one symbol for the one-interval
  // risk and one for the two-interval risk.
  auto* first = new Vis2PointArray();
  first->SetPoints(ages, one);
  first->SetSymbol(symbolOne, true);
  graph->Add(first);
  auto* second = new Vis2PointArray();
  second->SetPoints(ages, two);
  second->SetSymbol(symbolTwo, true);
  graph->Add(second);
  return tools;
}

std::unique_ptr<Vis2Tools> OptModelPH::GraphFailureRisk(const draw::Size& size, Decision* decision, const double*) {
  if (!m_valid) return nullptr;
  std::vector<double> ages, z;
  double xMin = 0, xMax = 0;
  if (decision) {
    ages = decision->GetHistoryX();
    z = decision->GetHistoryY();
    // A history that is empty or whose covariate values do not pair up with its ages draws
    // nothing.
    if (ages.empty() || z.size() != ages.size()) return nullptr;
    xMin = *std::min_element(ages.begin(), ages.end());
    // The x axis runs from the earliest age to 1.3 times the latest.
    xMax = 1.3 * *std::max_element(ages.begin(), ages.end());
  } else {
    // Without a decision, the single point is the sample working age at the current covariate
    // value. Only xMin is taken from the model's coordinate ranges, and the x axis ends at 1.5
    // times the age.
    ages = {m_sampleWorkingAge};
    z = {m_currentZ};
    double zMin = 0, tMax = 0, zMax = 0;
    GetCoordRangesTZ(xMin, zMin, tMax, zMax);
    xMax = 1.5 * m_sampleWorkingAge;
  }
  return FailureRiskDrawing(size, ages, z, m_inspInterval, xMin, xMax, ages.back(), CompoundCovariateFormula());
}

std::unique_ptr<Vis2Tools> OptModelSW::GraphFailureRisk(const draw::Size& size, Decision* decision,
                                                        const double* interval) {
  if (!m_valid || !interval || !(*interval > 0)) return nullptr;
  const double delta = *interval;
  const double b = decision ? (decision->GetHistoryX().empty() ? 0 : decision->GetHistoryX().back())
                            : m_sampleWorkingAge;
  // A decision refuses a history whose ages run backwards; nothing is drawn
  // for an age that is negative or too far to count steps to.
  if (!(b >= 0) || !(b / delta < 1e7)) return nullptr;
  // The ages 0, delta, ... below b, then b itself.
  const auto n = static_cast<unsigned>(std::ceil(b / delta));
  std::vector<double> ages;
  for (unsigned j = 0; j < n; ++j) ages.push_back(j * delta);
  ages.push_back(b);
  // This model has no covariates, so each point gets a zero covariate value.
  const std::vector<double> z(ages.size(), 0.0);
  return FailureRiskDrawing(size, ages, z, delta, 0, 1.3 * b, b, PolicyLine());
}

// The base model draws no failure-risk graph; only the PH and SW models build one.
std::unique_ptr<Vis2Tools> OptModel::GraphFailureRisk(const draw::Size&, Decision*, const double*) { return nullptr; }
