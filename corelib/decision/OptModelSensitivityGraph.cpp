// The policy sensitivity graph and report page: the optimal policy as the
// varied cost ratio changes, with the sensitivity table below it.
#include <algorithm>
#include <cmath>
#include <cstring>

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

constexpr int kCentreBoth = 5;
constexpr int kLeftMiddle = 4;
constexpr int kCurvePoints = 145;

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

}  // namespace

std::unique_ptr<Vis2Tools> OptModelPH::GraphSensitivity(const draw::Size& size, double& xmax, HAZARD_RATIO_TYPE type) {
  if (!m_valid) return nullptr;
  auto tools = std::make_unique<Vis2Tools>();
  auto* graph = new Vis2Graph();
  tools->Add(graph);
  RegisterGraphTools(tools.get(), size);
  graph->SetAxisType(1, 1);

  const double f = GetOptRatio(type);
  double delta = 0, d = 1;
  if (m_objective == DMT_COST_AND_AVAILABILITY) {
    double cpo = 0;
    GetCAK(nullptr, &cpo, false);
    d = TempRatioLimit(cpo, delta, type);
  }
  const bool fromZero = type == HRT_DOWNTIME && delta >= 0 && m_objective == DMT_COST_AND_AVAILABILITY;
  const double xTop = fromZero ? (d <= 3 * f ? d : 3 * f) : 3 * std::max(d, f);
  const double yTop = 3 * std::max(m_policyValue / KPrime(), OptimumRiskPerCostRatioG(f, type));
  graph->SetCoord(0, 0, xTop, yTop);
  graph->SetDefault(true, true);
  graph->SetGraphSize(size);
  const float s = m_scale;
  const int u = m_reportSizes[kBaseUnit];
  graph->SetMargins(static_cast<int>(1000 * s), static_cast<int>(400 * s), static_cast<int>(400 * s),
                    static_cast<int>(600 * s));
  double x0, y0, x1, y1;
  graph->GetFloatRect(x0, y0, x1, y1);
  xmax = x1;

  // The optimal threshold over the ratio, from x1 down toward d; the region
  // under it means planning fewer preventive replacements.
  std::vector<float> px, py;
  for (int i = 0; i < kCurvePoints; ++i) {
    const double w = static_cast<double>(kCurvePoints - i) / kCurvePoints;
    const double p = (w + 0.2) * w / 1.2;
    const double x = fromZero ? p * x1 : (1 - p) * d + p * x1;
    const double y = OptimumRiskPerCostRatioG(x, type);
    px.push_back(static_cast<float>(x));
    py.push_back(static_cast<float>(y));
    if (y >= y1) break;
  }
  const size_t last = px.size() - 1;
  if (py[last] > y1 && last > 0) {
    const double t = (y1 - py[last - 1]) / (py[last] - py[last - 1]);
    px[last] = static_cast<float>(px[last - 1] * (1 - t) + px[last] * t);
  }
  py[last] = static_cast<float>(y1);
  const float firstX = px[0], firstY = py[0];
  for (const auto& [x, y] : {std::pair<double, double>{0, y1}, {0, 0}, {x1, 0}}) {
    px.push_back(static_cast<float>(x));
    py.push_back(static_cast<float>(y));
  }
  px.push_back(firstX);
  py.push_back(firstY);
  auto* region = new Vis2PolGraph(graph, Tool(kPenLinesInside), Tool(kColorPreventiveArea));
  region->DefinePoints(px.data(), py.data(), static_cast<int>(px.size()));
  graph->AddIn(region);
  if (x0 < d && d < x1) {
    auto* limit = new Vis2PolGraph(graph, Tool(kPenDashDot), -1);
    const float lx[2] = {float(d), float(d)}, ly[2] = {float(y0), float(y1)};
    limit->DefinePoints(lx, ly, 2);
    graph->AddIn(limit);
  }

  const int left = graph->LeftMargin(), right = graph->RightMargin();
  const int top = graph->TopMargin(), bottom = graph->BottomMargin();
  const int labels = Tool(kFontAxisLabels);
  const int xc = (size.cx + left - right) / 2;
  graph->Add(new Vis2Text(RatioAxisTitle(type, m_objective), draw::Point(xc, bottom / 2 - u), labels, kCentreBoth));
  graph->Add(new Vis2Text("Optimal Hazard Level", draw::Point(static_cast<int>(1.5 * u), (size.cy + bottom - top) / 2),
                          labels, kCentreBoth, 900));
  graph->Add(new Vis2Text("Hazard Sensitivity of Optimal Policy", draw::Point(xc, size.cy - top / 2), labels,
                          kCentreBoth));

  // Legend in the plot's top-right corner.
  const draw::Point p = graph->F2R(x1, y1);
  const char* second = "Plan more preventive repl.";
  const int w = u * static_cast<int>(std::strlen(second)) * 3 / 4;
  const int frameLeft = p.x - 5 * u - w;
  graph->Add(new Vis2Rect(draw::Rect(frameLeft, p.y - u, p.x - u, p.y - 6 * u), Tool(kPenLinesInside),
                          Tool(kColorLegendRectangle)));
  const int background = graph->ToolIndex(4);
  const struct {
    const char* text;
    int colour;
  } entries[] = {{"Plan less preventive repl.", Tool(kColorPreventiveArea)}, {second, background}};
  int y = p.y - 2 * u;
  for (const auto& e : entries) {
    graph->Add(new Vis2Rect(draw::Rect(frameLeft + u, y, frameLeft + 3 * u, y - u), Tool(kPenLinesInside), e.colour));
    graph->Add(new Vis2Text(e.text, draw::Point(frameLeft + 4 * u, y - u / 2), graph->ToolIndex(5), kLeftMiddle));
    y -= 2 * u;
  }
  return tools;
}

void OptModelPH::AddSensitivityTable1(Vis2Tools*, Vis2Column* column, HAZARD_RATIO_TYPE) {
  const int P = m_reportSizes[kParameterSize];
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
      table->SetText(0, row++, "Preventive Downtime (Tp) [%s]:\t%lg", unit, m_C);
      break;
    default:
      table->SetText(0, row++, "Replacement Policy Type:\tCost and Availability");
      break;
  }
  table->SetText(0, row++, "Inspection interval [%s]:\t%lg", unit, m_inspInterval);
  table->SetText(0, row++, "Min. Prev. Replacement Age [%s]:\t%lg", unit, m_minPrev);
  table->SetText(0, row, "Regular Maintenance Interval [%s]:", unit);
  if (MaintenanceIntervalEntered())
    table->SetText(1, row, "%lg", m_maintInterval);
  else
    table->SetText(1, row, "Not Used");
  table->SetSize(draw::Size(6000, 8 * P));
  column->Add(table);
  column->Add(new Vis2Rect(draw::Rect(0, 0, 0, 24), -1, -1));
}

std::unique_ptr<Vis2Tools> OptModel::ReportSensitivity(HAZARD_RATIO_TYPE type) {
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
  column->Add(new Vis2Rect(draw::Rect(0, 0, 0, 24), -1, -1));
  double xmax = 0;
  std::unique_ptr<Vis2Tools> graph = GraphSensitivity(size, xmax, type);
  if (graph) column->Add(graph.release());
  column->Add(new Vis2Rect(draw::Rect(0, 0, 0, 24), -1, -1));
  AddSensitivityTable(page.get(), column, xmax, type);
  column->SetSize(draw::Size(9000, 11000));
  column->Justify(3);
  return page;
}

std::unique_ptr<Vis2Tools> OptModel::GraphSensitivity(const draw::Size&, double& xmax, HAZARD_RATIO_TYPE) {
  xmax = 0;
  return nullptr;
}

void OptModel::AddSensitivityTable1(Vis2Tools*, Vis2Column*, HAZARD_RATIO_TYPE) {}
