/*
 * Lays out and draws coordinate systems stacked one above another over a single shared horizontal
 * axis. Setup derives the plot area from the margins and places the shared axis in the bottom
 * margin. It then walks the sub-graphs from the bottom up, giving each a height in proportion to
 * its truncated weight. It copies the shared range and axis type into each sub-graph's x axis and
 * puts its vertical axis in the left margin. Weights and sub-graphs are matched by index.
 */
#include "plotlib/Vis2StackGraph.h"

#include <cmath>

#include "plotlib/PlotUtil.h"

namespace {
// The whole part of a weight, held within the int range.
long long Whole(float weight) { return TruncToInt(weight); }

// part * height / total as integer division, multiplication first; the
// product is taken in extended precision so that no weight overflows it.
int Share(long long part, int height, long long total) {
  // Example: part 3, height 1000 and total 7 give 3000 / 7 = 428.57, truncated to 428.
  const long double q = static_cast<long double>(part) * height / total;
  return TruncToInt(static_cast<double>(std::trunc(q)));
}
}  // namespace

Vis2StackGraph::Vis2StackGraph()
    : m_subGraphs(new Vis2Set), m_axes(new Vis2Set), m_frame(new Vis2Rect) {
  // The order of these three adds fixes child slots 0, 1 and 2, which OnDraw skips when it draws
  // later children from slot 3.
  Add(m_frame);
  Add(m_subGraphs);
  Add(m_axes);
}

void Vis2StackGraph::SetMarg(int left, int top, int right, int bottom) {
  m_left = left;
  m_top = top < 0 ? left : top;
  m_right = right < 0 ? left : right;
  m_bottom = bottom < 0 ? left : bottom;
}

void Vis2StackGraph::GetMarg(int& left, int& top, int& right, int& bottom) const {
  left = m_left, top = m_top, right = m_right, bottom = m_bottom;
}

void Vis2StackGraph::AddHAxis(Vis2HAxis* axis) {
  m_hAxis = axis;
  m_axes->Add(axis);
}

void Vis2StackGraph::AddSubGraph(Vis2CoordSys* cs, float weight) {
  if (m_count >= kMaxSubGraphs) return;
  m_weights[m_count] = weight;
  m_subGraphs->Add(cs);
  // The weight goes in at the old count, so weights stay aligned with the set's indexes.
  m_count = m_subGraphs->GetCount();
}

Vis2CoordSys* Vis2StackGraph::SubGraph(int i) const {
  return i >= 0 && i < m_subGraphs->GetCount() ? dynamic_cast<Vis2CoordSys*>((*m_subGraphs)[i]) : nullptr;
}

long long Vis2StackGraph::TotalWeight() const {
  long long total = 0;
  for (int i = 0; i < m_count; ++i) total += Whole(m_weights[i]);
  return total > 0 ? total : 0;
}

// y(i) = bottom + c(i) * H / total and h(i) = w(i) * H / total, c(i) the
// whole weights below sub-graph i.
void Vis2StackGraph::Setup() {
  m_count = std::min(m_subGraphs->GetCount(), kMaxSubGraphs);
  // A negative left, whether never set or passed to SetMarg, replaces all four margins.
  if (m_left < 0) m_left = m_top = m_right = m_bottom = 800;
  if (!m_hAxis) return;
  const draw::Size s = Size();
  const int width = s.cx - m_left - m_right, height = s.cy - m_top - m_bottom;
  m_hAxis->Origin(draw::Point(m_left, 0));
  m_hAxis->SetSize(draw::Size(width, m_bottom - 100));
  const long long total = TotalWeight();
  // Without a positive total no sub-graph is placed, though the shared axis already is.
  if (total == 0) return;
  double min = 0, max = 0;
  m_hAxis->GetCoord(min, max);
  long long below = 0;
  for (int i = 0; i < m_count; ++i) {
    const long long weight = Whole(m_weights[i]);
    // Example: weights 1 and 3, height 800, bottom 100: the first gets y 100 and h 200, the second
    // y 300 and h 600.
    const int y = m_bottom + Share(below, height, total);
    const int h = Share(weight, height, total);
    // The weight is added before the type check below, so an element that is not a coordinate
    // system still takes its slice of the height.
    below += weight;
    Vis2CoordSys* cs = SubGraph(i);
    if (!cs) continue;
    cs->MoveTo(draw::Point(m_left, y));
    cs->SetSize(draw::Size(width, h));
    Vis2HAxis* x = cs->HAxis();
    x->SetCoord(min, max);
    x->SetAxisType(m_hAxis->AxisType(), 1);
    x->Origin(draw::Point(0, m_bottom - y));
    x->SetSize(draw::Size(width, m_bottom));
    Vis2VAxis* v = cs->VAxis();
    v->MarkCoord();
    v->Origin(draw::Point(-m_left, 0));
    v->SetSize(draw::Size(m_left, h));
  }
}

void Vis2StackGraph::OpenOn(draw::DC* dc, int scale) {
  Vis2Set::OpenOn(dc, scale);
  Setup();
}

void Vis2StackGraph::SetSize(const draw::Size& size) { m_frame->SetSize(size); }

void Vis2StackGraph::MoveTo(const draw::Point& point) {
  const draw::Size size = Size();
  Vis2::MoveTo(draw::Rect(point, point + size - draw::Size(1, 1)));
  m_frame->Origin(draw::Point(0, 0));
}

int Vis2StackGraph::OnNotify(Vis2* sender, int code) {
  if (code == 1) return 1;
  return Vis2Set::OnNotify(sender, code);
}

void Vis2StackGraph::OnDraw() {
  m_count = std::min(m_subGraphs->GetCount(), kMaxSubGraphs);
  if (!m_hAxis) return;
  m_frame->OnDraw();
  if (TotalWeight() == 0) return;
  m_subGraphs->OnDraw();
  m_axes->OnDraw();
  for (int i = 0; i < m_count; ++i)
    if (Vis2CoordSys* cs = SubGraph(i)) cs->VAxis()->OnDraw();
  const std::vector<Vis2*>& children = Children();
  for (std::size_t i = 3; i < children.size(); ++i)
    if (children[i]) children[i]->OnDraw();
}
