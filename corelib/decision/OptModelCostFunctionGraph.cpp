// The cost-function graph of both decision models: the objective against
// the decision variable (the risk level of the proportional-hazards policy,
// the replacement age or block interval of the plain Weibull policy), the
// band under the failure-share curve and the band up to the total, the
// optimum, the level of replacing at failure only and, for the
// cost-and-availability objective, the availability on a right-hand scale.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2Tools.h"

namespace {

constexpr int kCentreTop = 1;
constexpr int kLeftMiddle = 4;
constexpr int kCentreBoth = 5;
// The points of the first pass, x_i = (i^2 + i) / kSpread x_max.
constexpr int kSteps = 145;
constexpr double kSpread = kSteps * (kSteps + 1.0);

struct Points {
  std::vector<float> x, y;
  void Add(double px, double py) {
    x.push_back(static_cast<float>(px));
    y.push_back(static_cast<float>(py));
  }
  size_t Size() const { return x.size(); }
  // The points [from, to) as a polyline or polygon added to `set`.
  Vis2PolGraph* Poly(Vis2Graph* graph, size_t from, size_t to, int pen, int colour) const {
    auto* poly = new Vis2PolGraph(graph, pen, colour);
    poly->DefinePoints(x.data() + from, y.data() + from, static_cast<int>(to - from));
    return poly;
  }
};

}  // namespace

void OptModel::GetGraphFIRanges(double&, double&) const {}

void OptModelSW::GetGraphFIRanges(double& xMax, double& yMax) const {
  const bool failureOnly =
      m_beta <= 1 || (m_policy == BLOCK_REPLACEMENT && m_minCostRatio >= (m_C + m_K) / m_C);
  xMax = 3 * (failureOnly ? m_mttf : m_optimumArg);
  // The x range is three times the mean time to failure when replacing at failure only is best
  // (shape at most 1, or a block policy whose minimum cost ratio reaches (C + K) / C), else three
  // times the optimum's argument, so the optimum sits near the first third of the plot.
  GraphFIYMax(yMax);
}

// Cost objectives take twice the failure-only level as the top, so that level sits at mid-height;
// the availability objective takes 100 per cent; any other objective leaves yMax as the caller set
// it.
void OptModel::GraphFIYMax(double& yMax) const {
  switch (m_objective) {
    case DMT_BASIC_COST:
    case DMT_COST_AND_AVAILABILITY:
      yMax = 2 * m_limesFI;
      break;
    case DMT_BASIC_AVAILABILITY:
      yMax = 100;
      break;
    default:
      break;
  }
}

// The graph is handed to `tools`, which holds it together with the registered drawing tools; the
// caller only keeps the raw pointer.
Vis2Graph* OptModel::NewGraph(Vis2Tools* tools, const draw::Size& size) {
  auto* graph = new Vis2Graph();
  tools->Add(graph);
  RegisterGraphTools(tools, size);
  graph->SetAxisType(1, 1);
  return graph;
}

void OptModel::CostAndAvailabilityAt(double x, double cfo, double cpo, double kEff, double& failure, double& total,
                                     double& availability) {
  // D is the cycle length in units of the uptime: 1 plus the preventive and failure downtime
  // shares; the cost terms with cfo and cpo are divided by it, and the availability is 1 / D.
  // Example: shares 0.1 and 0.2 give D = 1.3 and an availability of about 0.769.
  const double D = 1 + CostPrevCA(x, m_Tp, kEff) + CostFailCA(x, m_Tf, kEff);
  const double fail = CostFailCA(x, cfo, kEff);
  failure = fail / D;
  total = (fail + CostPrevCA(x, cpo, kEff)) / D;
  availability = 1 / D;
}

void OptModelSW::CostAndAvailabilityAt(double x, double cfo, double cpo, double, double& failure, double& total,
                                       double& availability) {
  const double w = WOfTime(x), q = QOfTime(x);
  // With w the expected uptime and q the failure probability of a cycle, D is the expected cycle
  // time including downtime: preventive downtime Tp always and the extra Tf - Tp with probability
  // q.
  const double D = w + m_Tp + (m_Tf - m_Tp) * q;
  failure = cfo * q / D;
  total = (cpo + (cfo - cpo) * q) / D;
  availability = w / D;
}

std::unique_ptr<Vis2Tools> OptModel::GraphFI(const draw::Size& size) {
  // An invalid model gives no graph; an objective other than 1, 2 or 5 gives the tools with an
  // empty graph.
  if (!m_valid) return nullptr;
  auto tools = std::make_unique<Vis2Tools>();
  Vis2Graph* graph = NewGraph(tools.get(), size);
  const bool cost = m_objective == DMT_BASIC_COST, availability = m_objective == DMT_BASIC_AVAILABILITY;
  const bool both = m_objective == DMT_COST_AND_AVAILABILITY;
  if (!cost && !availability && !both) return tools;

  double xMax = 0, yMax = 0;
  GetGraphFIRanges(xMax, yMax);
  if (PlainWeibullNoWearOut()) yMax *= 3;
  // The availability plot starts at 100 (1 - L) / (1 + L) per cent, floored at 0, L being the
  // failure-only level; L = 0.25 gives a bottom edge at 60 %.
  double xMin = 0, yMin = availability ? std::max(0.0, 100 * (1 - m_limesFI) / (1 + m_limesFI)) : 0;
  graph->SetCoord(0, yMin, xMax, yMax);
  graph->SetDefault(true, true);
  graph->SetGraphSize(size);
  const float s = m_scale;
  graph->SetMargins(static_cast<int>(800 * s), static_cast<int>(600 * s), static_cast<int>((both ? 650 : 400) * s),
                    static_cast<int>(600 * s));
  graph->SetLabelAngles(0, 0);
  // The ranges are read back from the graph, and all later clamping and closing of the polygons
  // uses these values.
  graph->GetFloatRect(xMin, yMin, xMax, yMax);

  const int H = m_reportSizes[kBaseUnit];
  const int inner = Tool(kPenLinesInside), note = Tool(kColorTextRectangles);
  const int axisFont = graph->ToolIndex(5);

  // Legend above the plot's upper left corner, placed first: its rows
  // take their room from the plot.
  const char* entries[2][2] = {{"Preventive replacement cost", "Replacement at failure cost"},
                               {"Preventive downtime %", "Failure downtime %"}};
  AddLegend(graph, tools.get(), size, draw::Size(0, 0), Tool(kFontSoftwareTitle), inner,
            {{Tool(kColorPreventiveArea), entries[availability ? 1 : 0][0]},
             {Tool(kColorFailureArea), entries[availability ? 1 : 0][1]}});
  double cfo = 0, cpo = 0, kEff = 0;
  // Only objective 5 needs the effective K and the two cost rates; the other objectives leave them
  // 0.
  if (both) kEff = GetCAK(&cfo, &cpo, true);

  // Titles.
  const std::string rate = "[" + m_costUnit + "/" + m_timeUnit + "]";
  std::string xTitle;
  if (m_policy == PHM_POLICY)
    xTitle = cost ? "Risk " + rate + " (hazard*K)"
                  : availability ? std::string("Risk (hazard*(Tf-Tp))") : sys::strprintf("Risk (hazard*%lg)", kEff);
  else if (m_policy == AGE_REPLACEMENT)
    xTitle = "Replacement Time [" + m_timeUnit + "]";
  else if (m_policy == BLOCK_REPLACEMENT)
    xTitle = "Block Replacement Interval [" + m_timeUnit + "]";
  const std::string yTitle = availability ? "Availability [%]" : "Average Cost " + rate;
  const char* title =
      cost ? "Cost Function" : availability ? "Availability Function" : "Cost and Availability Function";
  const int width = size.cx, height = size.cy;
  const int left = graph->LeftMargin(), right = graph->RightMargin(), bottom = graph->BottomMargin();
  const int xc = (width + left - right) / 2;
  const int labels = Tool(kFontAxisLabels);
  if (!xTitle.empty())
    graph->Add(new Vis2Text(xTitle.c_str(), draw::Point(xc, bottom / 2 - H), labels, kCentreBoth));
  graph->Add(new Vis2Text(yTitle.c_str(), draw::Point(left / 2 - 3 * H, height / 2), labels, kCentreBoth, 900));
  graph->Add(new Vis2Text(title, draw::Point(xc, static_cast<int>(height - 1.5 * H)), labels, kCentreTop));

  // First pass: the failure share (objective 2: the availability), and
  // for objective 5 the availability fraction scaled to the plot's top.
  Points p;
  std::vector<double> z, zx;
  // The first point lies on the bottom edge: yMin for availability, 0 for the cost objectives.
  p.Add(0, availability ? yMin : 0);
  if (both) z.push_back(0), zx.push_back(0);
  for (int i = 1; i <= kSteps; ++i) {
    // With kSpread = 145 * 146, i = 1 gives x = 2 / 21170 of xMax and i = kSteps gives exactly
    // xMax; the spacing grows with i, so the points crowd near 0.
    const double x = (static_cast<double>(i) * i + i) / kSpread * xMax;
    if (cost) {
      // Clamping to the top keeps the failure area inside the plot.
      p.Add(x, std::min(CostFail(x), yMax));
    } else if (availability) {
      p.Add(x, std::max(100 / (CostPrev(x) + CostFail(x) + 1), yMin));
    } else {
      double failure = 0, total = 0, fraction = 0;
      CostAndAvailabilityAt(x, cfo, cpo, kEff, failure, total, fraction);
      p.Add(x, std::min(failure, yMax));
      // z keeps the availability fraction scaled to yMax; it is mapped onto the right-hand scale
      // once its maximum is known.
      z.push_back(yMax * fraction);
      zx.push_back(x);
    }
  }
  // N marks the end of the first pass; the return pass is appended after it, so the failure curve
  // and the total share one point list.
  const size_t N = p.Size();

  // Objective 5: the availability on the right-hand percent scale, its
  // maximum at 80 % of the height and p per cent on the bottom edge.
  double xz = 0, zStar = 0, A = 0, b1 = 1, b2 = 0;
  if (both) {
    size_t best = 0;
    for (size_t i = 1; i < z.size(); ++i)
      if (z[i] > z[best]) best = i;
    zStar = z[best];
    xz = zx[best];
    A = zStar / yMax;
    // The right scale's bottom label: 20 A per cent while A is below 1 / 1.2, else (5 A - 4.01) *
    // 100. Example: A = 0.5 gives 10, A = 0.9 gives 49.
    const double percent = 1.2 * A < 1 ? 20 * A : (5 * A - 4.01) * 100;
    graph->SetYRLabels(percent, 125 * A - 0.25 * percent);
    // The linear map sends `percent` per cent of yMax to yMin and the best value zStar to yMin +
    // 0.8 (yMax - yMin), as b1 zStar + b2 works out.
    b1 = 0.8 * (yMax - yMin) / (zStar - percent * yMax / 100);
    b2 = yMin - b1 * percent * yMax / 100;
    Points curve;
    for (size_t i = 0; i < z.size(); ++i) {
      const double mapped = z[i] * b1 + b2;
      // Mapped values below the bottom edge are dropped, so the curve can start to the right of 0.
      if (mapped >= yMin) curve.Add(p.x[i], mapped);
    }
    if (curve.Size() > 0) graph->Add(curve.Poly(graph, 0, curve.Size(), inner, -1));
  }

  // The failure area under the first pass.
  if (!availability) {
    // The failure curve is closed along the bottom edge back to the origin to fill the area, then
    // cut back to N points so that the return pass continues straight after it.
    p.Add(xMax, 0);
    p.Add(0, 0);
    graph->AddIn(p.Poly(graph, 0, p.Size(), inner, Tool(kColorFailureArea)));
    p.x.resize(N);
    p.y.resize(N);
  }

  // Return pass: the total, from the right end back toward 0.
  for (int i = kSteps; i >= 1; --i) {
    // x = (i / kSteps)^2 xMax runs from xMax down to xMax / 21025; the pass stops at the first
    // point that reaches the top, since the points further left would lie above the plot.
    const double x = std::pow(static_cast<double>(i) / kSteps, 2) * xMax;
    if (cost) {
      const double y = CostFail(x) + CostPrev(x);
      p.Add(x, y);
      if (y >= yMax) break;
    } else if (availability) {
      const double P = CostPrev(x);
      // The availability of the total is 100 (1 + P) / (1 + P + F), floored at the bottom edge.
      const double y = 100 * (1 + P) / (1 + P + CostFail(x));
      if (y <= yMin) {
        p.Add(x, yMin);
        break;
      }
      p.Add(x, y);
    } else {
      double failure = 0, total = 0, fraction = 0;
      CostAndAvailabilityAt(x, cfo, cpo, kEff, failure, total, fraction);
      p.Add(x, total);
      if (total >= yMax) break;
    }
  }
  // Closing the total at the top.
  const size_t last = p.Size() - 1;
  const bool reachedTop = p.y[last] >= yMax;
  // When the last point overshoots the top and a return point precedes it, its x is interpolated
  // to where the total crosses yMax: ya = 8, yb = 12 and yMax = 10 give t = 0.5, halfway between
  // the two. Two points at nearly the same height are both set to the top instead.
  if (reachedTop && last > N) {
    const double ya = p.y[last - 1], yb = p.y[last];
    if (std::fabs(yb - ya) <= 2.220446e-16) {
      p.y[last - 1] = p.y[last] = static_cast<float>(yMax);
    } else {
      const double t = (yMax - ya) / (yb - ya);
      p.x[last] = static_cast<float>(p.x[last - 1] + t * (p.x[last] - p.x[last - 1]));
      p.y[last] = static_cast<float>(yMax);
    }
  } else if (reachedTop) {
    p.y[last] = static_cast<float>(yMax);
  } else if (m_beta > 1) {
    p.Add(p.x[last], yMax);
  }
  const size_t m = p.Size();
  const double lastY = p.y[m - 1];
  // The polygon runs along the failure curve to xMax, back along the total and down the left edge,
  // so it fills the band between the two curves.
  p.Add(xMin, m_beta > 1 ? yMax : lastY);
  p.Add(xMin, yMin);
  graph->AddIn(p.Poly(graph, 0, p.Size(), -1, Tool(kColorPreventiveArea)));

  // Objective 2: the failure downtime above the total.
  if (availability) {
    Points top;
    top.Add(xMax, yMax);
    // The failure-downtime band is bounded by the return pass below and the top edge above.
    for (size_t i = N; i < m; ++i) top.Add(p.x[i], p.y[i]);
    if (!reachedTop) top.Add(xMin, yMax);
    top.Add(xMax, yMax);
    graph->AddIn(top.Poly(graph, 0, top.Size(), inner, Tool(kColorFailureArea)));
  }

  // Outlines of the two curves.
  graph->Add(p.Poly(graph, 0, N, inner, -1));
  // The range N..m includes the point added at the left edge, so the outline reaches x = xMin.
  graph->Add(p.Poly(graph, N, m + 1, inner, -1));

  // The optimum.
  const auto box = [&](const std::string& text, const draw::Rect& r) {
    graph->Add(new Vis2Text(text.c_str(), r, axisFont, kCentreBoth, 0, inner, note));
  };
  const auto marker = [&](const draw::Point& q) {
    graph->Add(new Vis2Rect(draw::Rect(q.x - 20, q.y - 20, q.x + 20, q.y + 20), inner, note));
  };
  double aStar = 0, phiStar = 0;
  if (GetOptimum(aStar, phiStar)) {
    const draw::Point q = graph->F2R(aStar, phiStar);
    marker(q);
    const std::string text = sys::strprintf("%lg\n%lg", aStar, phiStar);
    const int n = static_cast<int>(text.size());
    const int right = (n * H + 2 * q.x) / 2;
    // The availability label goes on the other side of the marker than the cost labels, since that
    // curve lies near the top of the plot.
    if (availability)
      box(text, draw::Rect(q.x, q.y - 5 * H, right, q.y - H));
    else
      box(text, draw::Rect(q.x, q.y + H, right, q.y + 3 * H + 3 * H / 2));
  }
  // Objective 5: the best availability.
  if (both) {
    draw::Point q = graph->F2R(xz, zStar * b1 + b2);
    marker(q);
    std::string text;
    // An optimum at the right edge is shifted left to fit and labelled as a lower bound, since the
    // maximum may lie beyond the plotted range.
    if (std::fabs(xz - xMax) <= 1.1920929e-7) {
      q.x -= 9 * H;
      text = sys::strprintf("%0.2lf\n>=%0.2lf%%", xz, 100 * A);
    } else if (A > 0.9999) {
      text = sys::strprintf("%0.2lf\n>99.99%%", xz);
    } else {
      text = sys::strprintf("%0.2lf\n%0.2lf%%", xz, 100 * A);
    }
    const int n = static_cast<int>(text.size());
    box(text, draw::Rect(q.x, q.y + H, q.x + static_cast<int>(0.6 * H * n), q.y + 3 * H + 3 * H / 2));
  }

  // Replacing at failure only.
  const double L = availability ? 100 / (m_limesFI + 1) : m_limesFI;
  Points level;
  level.Add(0, L);
  level.Add(xMax, L);
  graph->Add(level.Poly(graph, 0, 2, Tool(kPenDashDot), -1));
  draw::Point q = graph->F2R(xMax, L);
  // Above 95 % the label is shifted by 3.5 H so that it stays clear of the plot's top edge.
  if (availability && L > 95) q.y -= static_cast<int>(3.5 * H);
  const std::string levelText = sys::strprintf("%lg", L);
  box(levelText, draw::Rect(q.x - (static_cast<int>(levelText.size()) + 1) * H, q.y + H, q.x - H, q.y + 3 * H));
  return tools;
}
