#include "plotlib/GraphPoint.h"

#include "plotlib/Vis2CoordSys.h"
#include "plotlib/Vis2Graph.h"

// The graph maps each axis from its world range onto its logical plot
// corners, which F2L gives exactly at the range's ends:
//   l = from + (v - lo)/(hi - lo) (to - from),  from for hi = lo,
// as Vis2Graph::F2L reckons it before it truncates.
bool ExactLogical(Vis2* mapper, double x, double y, draw::PointF& out) {
  for (Vis2* e = mapper; e; e = e->GetParent()) {
    if (dynamic_cast<Vis2CoordSys*>(e)) return false;
    auto* graph = dynamic_cast<Vis2Graph*>(e);
    if (!graph) continue;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    graph->GetFloatRect(xMin, yMin, xMax, yMax);
    const draw::Point from = graph->F2L(xMin, yMin), to = graph->F2L(xMax, yMax);
    const auto along = [](double v, double lo, double hi, int a, int b) {
      return a + (hi == lo ? 0.0 : (v - lo) / (hi - lo)) * (b - a);
    };
    out = {along(x, xMin, xMax, from.x, to.x), along(y, yMin, yMax, from.y, to.y)};
    return true;
  }
  return false;
}
