// The sensitivity graphs and report pages of both decision models: the
// optimal policy as the varied cost ratio changes (the policy graph), and
// the optimal cost at each ratio and the cost of keeping the policy that is
// optimal at the model's own ratio (the cost graph), each with its table
// below it on the page.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

// Alignment codes handed to Vis2Text: kCentreBoth for the axis titles and the 100 % note,
// kLeftMiddle for the legend texts.
constexpr int kCentreBoth = 5;
constexpr int kLeftMiddle = 4;
// The most samples of the policy curve and of each cost curve; both sampling loops may stop
// earlier once a curve leaves the plot.
constexpr int kCurvePoints = 145;
constexpr int kCostCurvePoints = 50;

// The x-axis title of the policy graph by the varied ratio; the default branch covers the basic
// objectives, whose ratio is a downtime ratio for availability and a cost ratio otherwise.
const char* RatioAxisTitle(HAZARD_RATIO_TYPE type, DecModelType objective) {
  switch (type) {
    case HRT_FIXED_COST:
      return "Fixed Cost Ratio Cf/Cp";
    case HRT_DOWNTIME:
      return "Downtime Ratio Tf/Tp";
    case HRT_DOWNTIME_COST:
      return "Downtime Cost Ratio Af/Ap";
    default:
      return objective == DMT_BASIC_AVAILABILITY ? "Replacement Downtime Ratio Tf/Tp" : "Replacement Cost Ratio (C+K)/C";
  }
}

// The ranges x0..x1, y0..y1 widened to round ticks (read back into
// them), size and margins of a sensitivity graph of scale s.
void FrameSensitivityGraph(Vis2Graph* graph, const draw::Size& size, float s, double& x0, double& y0, double& x1,
                           double& y1) {
  // The ranges are handed to the graph and read back after it has widened them, so callers must
  // use x0..y1 afterwards: the curve sampling, F2R and the returned xmax all depend on the widened
  // ends.
  graph->SetCoord(x0, y0, x1, y1);
  graph->SetDefault(true, true);
  graph->SetGraphSize(size);
  graph->SetMargins(static_cast<int>(1000 * s), static_cast<int>(400 * s), static_cast<int>(400 * s),
                    static_cast<int>(600 * s));
  graph->GetFloatRect(x0, y0, x1, y1);
}

}  // namespace

// Base models draw no policy curve; each model that has a policy curve overrides this.
double OptModel::OptimalPolicyAt(double, HAZARD_RATIO_TYPE) { return 0; }

// The optimal hazard level at ratio x is the threshold for that ratio.
double OptModelPH::OptimalPolicyAt(double x, HAZARD_RATIO_TYPE type) { return OptimumRiskPerCostRatioG(x, type); }

double OptModelSW::OptimalPolicyAt(double x, HAZARD_RATIO_TYPE type) {
  // The threshold iterations run silent while many ratios are sampled; the previous setting is
  // restored so a caller that was itself quiet stays quiet.
  const bool before = std::exchange(m_quietSteps, true);
  // Block: the optimal interval (the largest double when block replacement does not pay); age: the
  // threshold d for ratio x turned into the age at which the hazard reaches it, with s = 1.
  const double y = m_policy == BLOCK_REPLACEMENT ? OptimumBlockIntervalPerCostRatio(x)
                                                 : T(OptimumRiskPerCostRatio(x, type), 1);
  m_quietSteps = before;
  return y;
}

double OptModel::SensitivityLowerRatio(HAZARD_RATIO_TYPE type, double& delta) const {
  delta = 0;
  // Objective 5 starts the ratio axis at the ratio limit, and delta is set by TempRatioLimit; the
  // basic objectives start at 1, the smallest (C+K)/C.
  if (m_objective == DMT_COST_AND_AVAILABILITY) {
    double cpo = 0;
    GetCAK(nullptr, &cpo, false);
    return TempRatioLimit(cpo, delta, type);
  }
  return 1;
}

double OptModelSW::SensitivityLowerRatio(HAZARD_RATIO_TYPE type, double& delta) const {
  const double d = OptModel::SensitivityLowerRatio(type, delta);
  // With wear-out, a block policy under a basic objective only pays above m_minCostRatio, so the
  // ratio axis starts there instead of at 1.
  if (m_objective != DMT_COST_AND_AVAILABILITY && m_policy == BLOCK_REPLACEMENT && m_beta > 1) return m_minCostRatio;
  return d;
}

void OptModel::AddGraphTitles(Vis2Graph* graph, const draw::Size& size, const char* xTitle, const std::string& yTitle,
                              const char* title) {
  const int u = m_reportSizes[kBaseUnit];
  const int left = graph->LeftMargin(), right = graph->RightMargin();
  const int top = graph->TopMargin(), bottom = graph->BottomMargin();
  const int labels = Tool(kFontAxisLabels);
  // xc is the middle of the plot area between the side margins, e.g. width 5000, left 1000, right
  // 400 gives xc = 2800; the x title sits in the bottom margin, the y title at 1.5 units from the
  // left with the turn argument 900, the title in the top margin.
  const int xc = (size.cx + left - right) / 2;
  graph->Add(new Vis2Text(xTitle, draw::Point(xc, bottom / 2 - u), labels, kCentreBoth));
  graph->Add(new Vis2Text(yTitle.c_str(), draw::Point(static_cast<int>(1.5 * u), (size.cy + bottom - top) / 2),
                          labels, kCentreBoth, 900));
  graph->Add(new Vis2Text(title, draw::Point(xc, size.cy - top / 2), labels, kCentreBoth));
}

// Same graph, with the widened right end of the ratio axis discarded.
std::unique_ptr<Vis2Tools> OptModel::GraphSensitivity(const draw::Size& size, HAZARD_RATIO_TYPE type) {
  double xmax = 0;
  return GraphSensitivity(size, xmax, type);
}

std::unique_ptr<Vis2Tools> OptModel::GraphSensitivity(const draw::Size& size, double& xmax, HAZARD_RATIO_TYPE type) {
  if (!m_valid) return nullptr;
  auto tools = std::make_unique<Vis2Tools>();
  Vis2Graph* graph = NewGraph(tools.get(), size);

  // fromZero: objective 5 with a downtime ratio and delta >= 0, where the ratio axis runs from 0
  // rather than from the limit d.
  const bool ph = m_policy == PHM_POLICY, five = m_objective == DMT_COST_AND_AVAILABILITY;
  const bool flat = PlainWeibullNoWearOut();
  const double f = GetOptRatio(type);
  double delta = 0;
  const double d = SensitivityLowerRatio(type, delta);
  const bool fromZero = five && type == HRT_DOWNTIME && delta >= 0;
  double xTop = 0, yTop = 0;
  if (ph) {
    // For the PH policy the axis reaches the limit d when that is within 3 f, else 3 f; otherwise
    // it spans three times the larger of d and f, and the y axis three times the larger of the
    // scaled policy value and the optimal hazard at the model's own ratio.
    xTop = fromZero ? (d <= 3 * f ? d : 3 * f) : 3 * std::max(d, f);
    const double kPrime = five ? GetCAK(nullptr, nullptr, true) : m_K;
    yTop = 3 * std::max(m_policyValue / kPrime, OptimalPolicyAt(f, type));
  } else {
    // Basic objectives: three times the larger of the lower ratio and the model's own (C+K)/C,
    // e.g. C = 1, K = 4, d = 1 gives xTop = 15; the y axis of ages or intervals always spans 2
    // MTTF.
    if (!five)
      xTop = 3 * std::max(d, (m_C + m_K) / m_C);
    else if (fromZero)
      xTop = m_beta > 1 && d <= 3 * f ? d : 3 * f;
    else
      xTop = 3 * std::max(d, f);
    yTop = 2 * m_mttf;
  }
  double x0 = 0, y0 = 0, x1 = xTop, y1 = yTop;
  FrameSensitivityGraph(graph, size, m_scale, x0, y0, x1, y1);
  xmax = x1;
  const int u = m_reportSizes[kBaseUnit];

  std::vector<float> px, py;
  const auto add = [&](double x, double y) {
    px.push_back(static_cast<float>(x));
    py.push_back(static_cast<float>(y));
  };
  // Without wear-out the graph is one shaded rectangle instead of a curve.
  if (flat) {
    // Without wear-out preventive replacement never pays: failure
    // replacements only, or (objective 5) not operating at all.
    double from = x0, to = x1;
    bool region = m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY;
    if (five && (type == HRT_FIXED_COST || type == HRT_DOWNTIME || type == HRT_DOWNTIME_COST)) {
      region = true;
      // Running from zero, the shaded region lies from the limit d up to x1 and exists only if x1
      // > d; otherwise it lies from x0 up to d, or over the whole range when d is beyond x1.
      if (fromZero) {
        from = d;
        region = x1 > d;
      } else if (x1 > d) {
        to = d;
      }
    }
    if (region) {
      add(from, y0);
      add(from, y1);
      add(to, y1);
      add(to, y0);
      add(from, y0);
    }
  } else {
    // The optimal policy over the ratio, from x1 down toward d; the region
    // under it means planning fewer preventive replacements.
    for (int i = 0; i < kCurvePoints; ++i) {
      // w falls from 1 to 1/145 and p = (w + 0.2) w / 1.2 maps 1 to 1 and shrinks about
      // quadratically, so samples crowd toward the lower end, e.g. w = 0.5 gives p = 0.2917, x = d
      // + 0.2917 (x1 - d).
      const double w = static_cast<double>(kCurvePoints - i) / kCurvePoints;
      const double p = (w + 0.2) * w / 1.2;
      double x = fromZero ? p * x1 : (1 - p) * d + p * x1;
      double y = OptimalPolicyAt(x, type);
      // A block interval without a finite optimum rises above the plot at
      // the ratio before.
      if (!ph && m_policy == BLOCK_REPLACEMENT && y > 1e100) {
        y = 1.001 * y1;
        if (!px.empty()) x = px.back();
      }
      add(x, y);
      if (y >= y1) break;
    }
    // px holds at least one point because the loop runs at least once.
    const size_t last = px.size() - 1;
    // The overshooting last point is moved back along its segment to the top edge, e.g. y 80 then
    // 120 with y1 = 100 gives t = 0.5, halfway between the two x values.
    if (py[last] > y1 && last > 0) {
      const double t = (y1 - py[last - 1]) / (py[last] - py[last - 1]);
      px[last] = static_cast<float>(px[last - 1] * (1 - t) + px[last] * t);
    }
    // The last point is set to y1 in every case, so the polygon can close along the top edge even
    // when the curve never reached it.
    py[last] = static_cast<float>(y1);
    // The polygon closes through the top-left corner, the origin and the bottom-right corner back
    // to the first sample, which lies at x1 since p = 1 there.
    const float firstX = px[0], firstY = py[0];
    add(0, y1);
    add(0, 0);
    add(x1, 0);
    px.push_back(firstX);
    py.push_back(firstY);
  }
  if (!px.empty()) {
    auto* region = new Vis2PolGraph(graph, Tool(kPenLinesInside), Tool(kColorPreventiveArea));
    region->DefinePoints(px.data(), py.data(), static_cast<int>(px.size()));
    graph->AddIn(region);
  }
  // For the PH policy a dash-dot vertical marks the ratio limit d when it lies strictly inside the
  // plot.
  if (ph && x0 < d && d < x1) {
    auto* limit = new Vis2PolGraph(graph, Tool(kPenDashDot), -1);
    const float lx[2] = {float(d), float(d)}, ly[2] = {float(y0), float(y1)};
    limit->DefinePoints(lx, ly, 2);
    graph->AddIn(limit);
  }

  const std::string yTitle = ph ? std::string("Optimal Hazard Level")
                             : m_policy == BLOCK_REPLACEMENT ? "Optimal Replacement Interval [" + m_timeUnit + "]"
                                                             : "Optimal Replacement Time [" + m_timeUnit + "]";
  AddGraphTitles(graph, size, RatioAxisTitle(type, m_objective), yTitle, "Hazard Sensitivity of Optimal Policy");

  // Legend in the plot's top-right corner.
  struct Entry {
    const char* text;
    int colour;
  };
  std::vector<Entry> entries;
  // The tool at index 4 stands in the legend for the unshaded part of the plot.
  const int background = graph->ToolIndex(4);
  int w = 0;
  if (flat) {
    entries.push_back({"Use failure replacements only", Tool(kColorPreventiveArea)});
    if (five) entries.push_back({"Do not operate", background});
    // The legend width is estimated from the longest text's character count, e.g. 26 characters
    // with u = 100 give 26 * 100 * 3 / 4 = 1950 in the two-entry case.
    w = static_cast<int>(u * static_cast<double>(std::strlen(entries[0].text)) * 4 / 5);
  } else {
    entries = {{"Plan less preventive repl.", Tool(kColorPreventiveArea)}, {"Plan more preventive repl.", background}};
    w = u * static_cast<int>(std::strlen(entries[1].text)) * 3 / 4;
  }
  // The legend hangs from the plot's top-right corner in drawing units, 4 units tall for one entry
  // and 6 for two, one row every 2 units downward.
  const draw::Point p = graph->F2R(x1, y1);
  const int frameLeft = p.x - 5 * u - w;
  graph->Add(new Vis2Rect(draw::Rect(frameLeft, p.y - u, p.x - u, p.y - (entries.size() > 1 ? 6 : 4) * u),
                          Tool(kPenLinesInside), Tool(kColorLegendRectangle)));
  int y = p.y - 2 * u;
  for (const Entry& e : entries) {
    graph->Add(new Vis2Rect(draw::Rect(frameLeft + u, y, frameLeft + 3 * u, y - u), Tool(kPenLinesInside), e.colour));
    graph->Add(new Vis2Text(e.text, draw::Point(frameLeft + 4 * u, y - u / 2), graph->ToolIndex(5), kLeftMiddle));
    y -= 2 * u;
  }
  return tools;
}

void OptModelPH::AddSensitivityTable1(Vis2Tools* tools, Vis2Column* column, HAZARD_RATIO_TYPE type) {
  const int P = m_reportSizes[kParameterSize];
  // Four rows, plus one under basic availability for the preventive downtime.
  const int rows = m_objective == DMT_BASIC_AVAILABILITY ? 5 : 4;
  auto* table = new Vis2TextTable(2, rows);
  table->SetStyle(0, 0, 0, rows - 1,
                  Vis2Text("", draw::Rect(0, 0, 3999, 2 * P - 1), Tool(kFontParametersTitles), kLeftMiddle));
  table->SetStyle(1, 1, 0, rows - 1,
                  Vis2Text("", draw::Rect(0, 0, 1999, 2 * P - 1), Tool(kFontParametersValues), kLeftMiddle));
  const char* unit = m_timeUnit.c_str();
  int row = 0;
  switch (m_objective) {
    case DMT_BASIC_COST:
      table->SetText(0, row++, "Replacement Policy Type:\tBasic Cost");
      break;
    case DMT_BASIC_AVAILABILITY:
      table->SetText(0, row++, "Replacement Policy Type:\tBasic Availability");
      // Under basic availability m_C is shown as the preventive downtime Tp.
      table->SetText(0, row++, "Preventive Downtime (Tp) [%s]:\t%lg", unit, m_C);
      break;
    default:
      table->SetText(0, row++, "Replacement Policy Type:\tCost and Availability");
      break;
  }
  table->SetText(0, row++, "Inspection interval [%s]:\t%lg", unit, m_inspInterval);
  table->SetText(0, row++, "Min. Prev. Replacement Age [%s]:\t%lg", unit, m_minPrev);
  // The last row fills its label and value cells separately, since the value is either the
  // interval or "Not Used".
  table->SetText(0, row, "Regular Maintenance Interval [%s]:", unit);
  if (MaintenanceIntervalEntered())
    table->SetText(1, row, "%lg", m_maintInterval);
  else
    table->SetText(1, row, "Not Used");
  table->SetSize(draw::Size(6000, 8 * P));
  column->Add(table);
  // An invisible rectangle (no pen, no fill) of height 24 serves as a vertical spacer.
  column->Add(new Vis2Rect(draw::Rect(0, 0, 0, 24), -1, -1));
  // The costs and downtimes, with the varied one marked.
  if (m_objective == DMT_COST_AND_AVAILABILITY) column->Add(CreateCostAndDowntimeParametersTable(tools, type).release());
}

std::unique_ptr<Vis2Tools> OptModel::ReportSensitivity(HAZARD_RATIO_TYPE type) { return SensitivityPage(type, false); }

std::unique_ptr<Vis2Tools> OptModel::ReportSensitivityCost(HAZARD_RATIO_TYPE type) { return SensitivityPage(type, true); }

// The page stacks heading, parameter table, spacer, graph, spacer and table; the table follows the
// graph because it takes xmax, the graph's widened right end, which stays 0 when no graph is made.
std::unique_ptr<Vis2Tools> OptModel::SensitivityPage(HAZARD_RATIO_TYPE type, bool cost) {
  if (!m_valid) return nullptr;
  const draw::Size size(5000, 4000);
  auto page = std::make_unique<Vis2Tools>();
  RegisterGraphTools(page.get(), size);
  auto* column = new Vis2Column();
  page->Add(column);
  AddStandardReportHeading(page.get(), column,
                           m_policy == PHM_POLICY ? "Condition-Based Replacement Policy - Sensitivity Analysis"
                                                  : "Age-Based Replacement Policy - Sensitivity Analysis");
  AddSensitivityTable1(page.get(), column, type);
  // The cost page uses slightly smaller spacers.
  const int spacer = cost ? 19 : 24;
  column->Add(new Vis2Rect(draw::Rect(0, 0, 0, spacer), -1, -1));
  double xmax = 0;
  if (std::unique_ptr<Vis2Tools> graph = cost ? GraphSensitivityCost(size, xmax, type) : GraphSensitivity(size, xmax, type))
    column->Add(graph.release());
  column->Add(new Vis2Rect(draw::Rect(0, 0, 0, spacer), -1, -1));
  if (cost)
    AddSensitivityCostTable(page.get(), column, xmax, type);
  else
    AddSensitivityTable(page.get(), column, xmax, type);
  column->SetSize(draw::Size(9000, 11000));
  column->Justify(3);
  return page;
}


// Base models add no parameter table to the sensitivity pages.
void OptModel::AddSensitivityTable1(Vis2Tools*, Vis2Column*, HAZARD_RATIO_TYPE) {}

// --- The cost sensitivity ---

void OptModel::OptimalWQ(double r, HAZARD_RATIO_TYPE type, double& W, double& Q) {
  // The threshold optimal at ratio r, with W and Q taken at the age where the hazard reaches it (s
  // = 1).
  const double d = OptimumRiskPerCostRatio(r, type);
  W = this->W(d, 1);
  Q = this->Q(d, 1);
}

void OptModelSW::OptimalWQ(double r, HAZARD_RATIO_TYPE type, double& W, double& Q) {
  const bool before = std::exchange(m_quietSteps, true);
  // OptimalPolicyQW takes Q before W, hence the swapped order; iteration messages are suppressed
  // for the duration as in OptimalPolicyAt.
  OptimalPolicyQW(r, type, Q, W);
  m_quietSteps = before;
}

namespace {

// A curve clipped to lo..hi: points outside are dropped, and where the
// curve crosses a border between two points the crossing is put in.
void Clip(const std::vector<double>& x, const std::vector<double>& y, double lo, double hi, std::vector<float>& cx,
          std::vector<float>& cy) {
  // Points are kept when lo <= y <= hi; passing an infinite bound disables that side.
  const auto inside = [&](double v) { return v >= lo && v <= hi; };
  const auto put = [&](double a, double b) {
    cx.push_back(static_cast<float>(a));
    cy.push_back(static_cast<float>(b));
  };
  for (size_t i = 0; i < x.size(); ++i) {
    if (i > 0 && inside(y[i]) != inside(y[i - 1])) {
      // The crossing lies on hi when either neighbour is above hi, else on lo, e.g. lo = 0, hi =
      // 100, y 80 then 120 puts a point at t = 0.5 on y = 100.
      const double border = (y[i] > hi || y[i - 1] > hi) ? hi : lo;
      const double t = (border - y[i - 1]) / (y[i] - y[i - 1]);
      put(x[i - 1] + t * (x[i] - x[i - 1]), border);
    }
    if (inside(y[i])) put(x[i], y[i]);
  }
}

}  // namespace

std::unique_ptr<Vis2Tools> OptModel::GraphSensitivityCost(const draw::Size& size, HAZARD_RATIO_TYPE type) {
  double xmax = 0;
  return GraphSensitivityCost(size, xmax, type);
}

std::unique_ptr<Vis2Tools> OptModel::GraphSensitivityCost(const draw::Size& size, double& xmax,
                                                          HAZARD_RATIO_TYPE type) {
  if (!m_valid) return nullptr;
  auto tools = std::make_unique<Vis2Tools>();
  Vis2Graph* graph = NewGraph(tools.get(), size);

  const bool cost = m_objective == DMT_BASIC_COST, availability = m_objective == DMT_BASIC_AVAILABILITY;
  const bool five = m_objective == DMT_COST_AND_AVAILABILITY;
  const bool flat = PlainWeibullNoWearOut();
  const double v = GetOptRatio(type), M = m_mttf, C = m_C;
  double cfo = 0, cpo = 0, delta = 0, L = 0;
  GetCAK(&cfo, &cpo, false);
  // L, the ratio limit, is only needed for objective 5; the basic objectives use 1 as the lower
  // end c below.
  if (five) L = TempRatioLimit(cpo, delta, type);
  const bool fromZero = five && type == HRT_DOWNTIME && delta >= 0;

  // The objective at ratio r of a policy with W and Q: objective 1 in
  // units of C, objective 2 as the availability.
  const auto objective = [&](double r, double W, double Q) {
    // (C + K Q) / W divided by C with r = (C + K) / C, e.g. r = 5, Q = 0.2, W = 10 gives 0.18; for
    // availability C is the preventive downtime and the value is uptime over cycle time.
    if (cost) return (1 + (r - 1) * Q) / W;
    if (availability) return 1 / (1 + C * (1 + (r - 1) * Q) / W);
    // Objective 5 turns ratio r into failure cost, downtime and downtime cost, then divides the
    // expected cycle cost by the expected cycle time including downtimes.
    double cf = m_Cf, tf = m_Tf, af = m_Af;
    GetFailureValue(r, cf, tf, af, type);
    const double cfoR = cf + af * tf;
    return (cpo + (cfoR - cpo) * Q) / (W + m_Tp + (tf - m_Tp) * Q);
  };
  // Objective 5 without wear-out: the cost of replacing at failure only at
  // ratio r.
  const auto failureOnly = [&](double r) {
    double cf = m_Cf, tf = m_Tf, af = m_Af;
    GetFailureValue(r, cf, tf, af, type);
    return (cf + af * tf) / (M + tf);
  };
  // Under objective 5 without wear-out a finite optimum argument means not operating is optimal,
  // whose rate is cpo / Tp.
  const bool notOperating = std::isfinite(m_optimumArg);
  // V is the optimal value at the model's own ratio v, the 100 % reference; Wv, Qv is the policy
  // optimal there, kept fixed for curve 2.
  double Wv = M, Qv = 1, V = 0;
  if (flat && five) {
    V = notOperating ? cpo / m_Tp : m_limesFI;
  } else if (flat) {
    V = objective(v, M, 1);
  } else {
    OptimalWQ(v, type, Wv, Qv);
    V = objective(v, Wv, Qv);
  }
  // Curve 1 (the optimum at ratio x against the model's own) and curve 2
  // (the model's own policy at x against the optimum at x), in per cent.
  const auto curves = [&](double x, double& first, double& second) {
    if (flat && five) {
      // The optimum at x is the cheaper of failure replacements only and not operating; curve 2
      // prices the model's own choice at x against it.
      first = 100 * std::min(failureOnly(x), cpo / m_Tp) / V;
      second = 100 * (notOperating ? cpo / m_Tp : failureOnly(x)) / (first * V / 100);
      return;
    }
    // With Q = 1 and W = MTTF the cost is r / MTTF, so the optimum scales as x / v and the own
    // policy is always optimal.
    if (flat && cost) {
      first = 100 * x / v;
      second = 100;
      return;
    }
    double W = M, Q = 1;
    if (!flat) OptimalWQ(x, type, W, Q);
    const double optimum = objective(x, W, Q), own = objective(x, Wv, Qv);
    first = 100 * optimum / V;
    second = 100 * own / optimum;
  };

  // Ranges.
  double xTop = 3 * std::max(v, 1.0), c = 1;
  if (five) {
    xTop = fromZero ? (m_beta > 1 && L <= 3 * v ? L : 3 * v) : 3 * std::max(L, v);
    c = L;
  }
  // Without wear-out the curves run from 0, but the range still starts
  // near the ratio limit unless the downtime ratio may fall to 0.
  double xBottom = fromZero ? 11.0 / 3000 * xTop : (1 - 11.0 / 3000) * c + 11.0 / 3000 * xTop;
  double yBottom = 0, yTop = 0, a = 0, b = 0, ignored = 0;
  if (flat && cost) {
    xBottom = 1;
    yBottom = 100 / v;
    yTop = 100 * xTop / v + 5;
  } else if (flat && availability) {
    // With W = MTTF and Q = 1 the availability ratio is (M + C v) / (M + C x), falling in x, so it
    // is lowest at xTop and highest at x = 1.
    yBottom = 100 * (C * v + M) / (C * xTop + M) - 0.5;
    yTop = 100 * (C * v + M) / (C + M);
  } else if (flat && five) {
    curves(xBottom, a, ignored);
    curves(xTop, b, ignored);
    yBottom = std::max(0.0, std::min(a, b) - 5);
    yTop = std::max(a, b) + 5;
  } else if (availability) {
    // Availability curves fall with x, so the top comes from the lower end and the bottom from the
    // upper.
    curves(xTop, a, ignored);
    curves(xBottom, b, ignored);
    yBottom = a - 0.5;
    yTop = b;
  } else {
    curves(xBottom, a, ignored);
    curves(xTop, b, ignored);
    yBottom = a;
    // The top adds 30 % of b's excess over 100, kept within 5 of b, e.g. b = 110 gives 113 and b =
    // 130 gives 135.
    yTop = cost ? b + 5 : std::clamp(b + 0.3 * (b - 100), b - 5, b + 5);
  }
  double x0 = xBottom, y0 = yBottom, x1 = xTop, y1 = yTop;
  FrameSensitivityGraph(graph, size, m_scale, x0, y0, x1, y1);
  xmax = x1;
  const int u = m_reportSizes[kBaseUnit];

  // The two curves from x1 down toward c.
  std::vector<double> cx, c1, c2;
  for (int i = 0; i < kCostCurvePoints; ++i) {
    const double w = static_cast<double>(kCostCurvePoints - i) / kCostCurvePoints;
    // The same crowding toward the lower end as the policy graph, with p = (w^2 + 0.2 w) / 1.2,
    // e.g. w = 0.5 gives 0.2917.
    const double p = (w * w + 0.2 * w) / 1.2;
    const double x = (fromZero || (flat && five)) ? p * x1 : (1 - p) * c + p * x1;
    double first = 0, second = 100;
    curves(x, first, second);
    cx.push_back(x);
    c1.push_back(first);
    c2.push_back(second);
    // Sampling stops once curve 1 leaves the plot: above y1 for an availability, below y0 for a
    // cost.
    if (availability ? first >= y1 : first <= y0) break;
  }
  std::vector<float> fx, fy, sx, sy;
  const double none = std::numeric_limits<double>::infinity();
  // Each curve is clipped only on the sides it can leave: for an availability curve 1 only at the
  // top, for a cost curve 2 only at the top.
  Clip(cx, c1, availability ? -none : y0, y1, fx, fy);
  Clip(cx, c2, availability ? y0 : -none, y1, sx, sy);
  const auto curve = [&](const std::vector<float>& x, const std::vector<float>& y, int pen) {
    if (x.empty()) return;
    auto* line = new Vis2PolGraph(graph, pen, -1);
    line->DefinePoints(x.data(), y.data(), static_cast<int>(x.size()));
    graph->AddIn(line);
  };
  curve(fx, fy, Tool(kPenBlueDash));
  curve(sx, sy, Tool(kPenRedLine1));

  // The model's own ratio at 100 %.
  {
    // The dashed 100 % line spans the whole plot; the small box marks the model's own ratio on it.
    const float lx[2] = {float(x0), float(x1)}, ly[2] = {100, 100};
    auto* line = new Vis2PolGraph(graph, Tool(kPenDash4), -1);
    line->DefinePoints(lx, ly, 2);
    graph->AddIn(line);
  }
  const draw::Point P = graph->F2R(v, 100);
  graph->Add(new Vis2Rect(draw::Rect(P.x - 20, P.y - 20, P.x + 20, P.y + 20), Tool(kPenLinesInside),
                          Tool(kColorTextRectangles)));
  std::string note;
  int noteWidth = 20 * u;
  if (cost) {
    note = sys::strprintf("100%%: Optimal Cost\ndue to Cost Ratio = %lg", v);
  } else if (availability) {
    note = sys::strprintf("100%%: Optimal Availability\ndue to Downtime Ratio = %lg", v);
  } else {
    const char* names[] = {"Fixed Cost", "Downtime", "Downtime Cost"};
    const int k = type == HRT_DOWNTIME ? 1 : type == HRT_DOWNTIME_COST ? 2 : 0;
    note = sys::strprintf("100%%: Optimal Cost\ndue to %s Ratio = %lg", names[k], v);
    if (type == HRT_DOWNTIME_COST) noteWidth = 25 * u;
  }
  // The note sits beside the marker for an availability and well below it for a cost, its width
  // widened for the longer downtime-cost name.
  const draw::Rect noteBox = availability
                                 ? draw::Rect(P.x, P.y - static_cast<int>(3.5 * u), P.x + noteWidth, P.y + u / 2)
                                 : draw::Rect(P.x, P.y - static_cast<int>(8.5 * u), P.x + noteWidth,
                                              P.y - static_cast<int>(4.5 * u));
  graph->Add(new Vis2Text(note.c_str(), noteBox, graph->ToolIndex(5), kCentreBoth, 0, Tool(kPenLinesInside),
                          Tool(kColorTextRectangles)));

  const char* xTitle = "Replacement Cost Ratio (C+K)/C";
  if (availability || type == HRT_DOWNTIME)
    xTitle = "Replacement Downtime Ratio Tf/Tp";
  else if (five && type == HRT_FIXED_COST)
    xTitle = "Replacement Fixed Cost Ratio Cf/Cp";
  else if (five && type == HRT_DOWNTIME_COST)
    xTitle = "Replacement Downtime Cost Ratio Af/Ap";
  AddGraphTitles(graph, size, xTitle, availability ? "Ratio of Availabilities [%]" : "Ratio of Costs [%]",
                 availability ? "Availability Sensitivity of Optimal Policy" : "Cost Sensitivity of Optimal Policy");

  // Legend, in the corner the curves leave free: with the 100 % line low,
  // top-left for a cost and bottom-left for an availability (whose curves
  // rise to the left); with it high, bottom-right, respectively top-right.
  const int w = (availability ? 23 : 18) * u;
  // highFree: more than 60 % of the y range lies above the 100 % line, e.g. y0 = 90, y1 = 140
  // gives 40 > 30.
  const bool highFree = y1 - 100 > 0.6 * (y1 - y0);
  const bool left = highFree;
  const bool top = availability ? !highFree : highFree;
  const draw::Point low = graph->F2R(x0, y0), high = graph->F2R(x1, y1);
  // left anchors the frame one unit inside the plot's left edge, otherwise it ends one unit inside
  // the right edge; top hangs it from the top edge, otherwise it rests above the bottom.
  const int frameLeft = left ? low.x + u : high.x - u - 5 * u - w;
  const int frameTop = top ? high.y - u : low.y + u + 5 * u;
  graph->Add(new Vis2Rect(draw::Rect(frameLeft, frameTop, frameLeft + 5 * u + w, frameTop - 5 * u),
                          Tool(kPenLinesInside), Tool(kColorLegendRectangle)));
  const char* texts[2] = {availability ? "Ratio of Opt. Availabilities" : "Ratio of Opt. Costs",
                          availability ? "Decrease over Opt. Availability" : "Increase over Opt. Cost"};
  const int pens[2] = {Tool(kPenBlueDash), Tool(kPenRedLine1)};
  int y = frameTop - 3 * u / 2;
  for (int k = 0; k < 2; ++k) {
    // The line sample, from the drawing's units into the graph's values.
    double ax = frameLeft + u, ay = y, bx = frameLeft + 4 * u, by = y;
    graph->R2F(ax, ay);
    graph->R2F(bx, by);
    const float sx[2] = {float(ax), float(bx)}, sy[2] = {float(ay), float(by)};
    auto* sample = new Vis2PolGraph(graph, pens[k], -1);
    sample->DefinePoints(sx, sy, 2);
    graph->Add(sample);
    graph->Add(new Vis2Text(texts[k], draw::Point(frameLeft + 5 * u, y), graph->ToolIndex(5), kLeftMiddle));
    y -= 2 * u;
  }
  return tools;
}
