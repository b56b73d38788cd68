/*
 * Keeps the vertical axis margins and derives its interval count and end-label placement from the
 * band height and those margins.
 */
#include "plotlib/Vis2VAxis.h"

#include "plotlib/Vis2Graph.h"

void Vis2VAxis::SetMargins(int first, int top, int bottom) {
  m_first = first;
  m_top = top < 0 ? first : top;
  m_bottom = bottom < 0 ? first : bottom;
  m_marginsSet = 1;
}

void Vis2VAxis::GetMargins(int& first, int& top, int& bottom) const {
  first = m_first;
  top = m_top;
  bottom = m_bottom;
}

int Vis2VAxis::Intervals() {
  // For example, a band 1000 high gives 5 intervals, and one 2000 high gives 10, which is capped
  // at 8.
  const int byHeight = Size().cy / 200;
  return byHeight < 9 ? byHeight : 8;
}

int Vis2VAxis::EndLabelFlags(int flags, std::size_t i, std::size_t n) const {
  return Vis2Graph::EndLabelFlags(flags, i, n, m_bottom == 0, m_top == 0);
}
