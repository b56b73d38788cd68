#pragma once
// The frame of the conditional distribution and density graphs, shared by
// the transition model's survival drawings and the plain Weibull model's:
// a root that owns one graph with its tools, the world ranges from the
// first age shown, size and margins, the markers, curves and labels.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "corelib/stat/ReportTools.h"
#include "platform/draw/Geometry.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2Tools.h"

namespace conditional_graph {

struct GraphFrame {
  std::unique_ptr<Vis2Tools> root;
  Vis2Graph* graph = nullptr;
  int unitFont = -1, bluePen = -1, innerPen = -1, dot = -1;
  float t = 1;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  // The root and its graph; the tools and ranges follow with Frame.  Tools
  // registered on the root in between keep their names' settings.
  explicit GraphFrame(const draw::Size& size) : root(std::make_unique<Vis2Tools>()), m_size(size) {
    t = static_cast<float>(size.cx) / 5000.0f;
    graph = new Vis2Graph();
    root->Add(graph);
  }
  GraphFrame(const draw::Size& size, double xMin, double xMax, double yMax) : GraphFrame(size) {
    Frame(xMin, xMax, yMax);
  }

  // The graph's own tools, world ranges xMin..xMax and 0..yMax (widened
  // to round ticks, read back into x0..x1, y0..y1), size and margins.
  void Frame(double xMin, double xMax, double yMax) {
    using K = report::ToolSpec;
    unitFont = report::Register(root.get(), {K::kFont, "Unit", 0, static_cast<int>(120 * t), true, report::kBlack,
                                             report::kBlack});
    bluePen = report::Register(root.get(), {K::kPen, "Blue Solid", 0, 4, false, 0xFF0000, 0xFF0000});
    innerPen = report::Register(root.get(),
                                {K::kPen, "Lines inside graphics", 0, 1, false, report::kBlack, report::kBlack});
    dot = report::Register(root.get(), {K::kColor, "dot", 0, 0, false, 0x00FFFF, report::kWhite});
    graph->SetAxisType(1, 1);
    graph->SetCoord(xMin, 0, xMax, yMax);
    graph->SetGraphSize(m_size);
    graph->SetMargins(static_cast<int>(1000 * t), static_cast<int>(400 * t), static_cast<int>(400 * t),
                      static_cast<int>(600 * t));
    graph->SetDefault(true, true);
    graph->GetFloatRect(x0, y0, x1, y1);
  }
  // The place of a data point in the graph's units (y up).
  draw::Point At(double x, double y) const {
    const draw::Size size = graph->Size();
    return draw::Point(Vis2Graph::Coord(x, x0, x1, graph->LeftMargin(), size.cx - graph->RightMargin(), 0),
                       Vis2Graph::Coord(y, y0, y1, graph->BottomMargin(), size.cy - graph->TopMargin(), 0));
  }
  // A marker 60 across at a data point, filled with `fill` (-1: "dot").
  void Marker(double x, double y, int fill = -1) {
    const draw::Point p = At(x, y);
    graph->Add(new Vis2Rect(draw::Rect(p.x - 30, p.y - 30, p.x + 29, p.y + 29), innerPen, fill < 0 ? dot : fill,
                            Vis2Rect::kEllipse));
  }
  void Curve(const std::vector<Vis2PolGraph::Dim2>& points, int pen) {
    auto* line = new Vis2PolGraph(graph, pen, -1);
    line->DefinePoints(points);
    graph->AddIn(line);
  }
  // Title near the top, y label at the left, x label below.
  void Labels(const std::string& title, const std::string& yLabel, const std::string& xLabel, bool wide) {
    const draw::Size size = graph->Size();
    int centre = static_cast<int>(wide ? (size.cx * t + 1800) / 2 : (size.cx * t + 600) / 2);
    // A title too wide to stand there whole moves in, as far as the middle.
    const int half = MeasureTextWidth(root->Font(unitFont), title) / 2 + 50;
    centre = std::max(std::min(centre, size.cx - half), std::min(half, size.cx / 2));
    graph->Add(new Vis2Text(title.c_str(), draw::Point(centre, size.cy - (wide ? 150 : 200)), unitFont, 1 | 8));
    graph->Add(new Vis2Text(yLabel.c_str(), draw::Point(static_cast<int>((wide ? 200 : 150) * t), size.cy / 2),
                            unitFont, 1 | 4, 900));
    const int plotCentre = (graph->LeftMargin() + size.cx - graph->RightMargin()) / 2;
    graph->Add(new Vis2Text(xLabel.c_str(), draw::Point(plotCentre, graph->BottomMargin() / 4), unitFont, 1 | 4));
  }

 private:
  draw::Size m_size;
};

}  // namespace conditional_graph
