/*
 * Lays its children side by side, each placed at y 0. Size sums their widths and keeps the largest
 * width and height seen. SetSize rescales the widths, and OnDraw places and draws each child.
 */
#include "plotlib/Vis2Row.h"

#include <algorithm>

#include "plotlib/PlotUtil.h"

using draw::MulDiv;

IMPLEMENT_SERIAL(Vis2Row, Vis2Set, 0)

Vis2Row::Vis2Row(int flags) : m_flags(flags) {}

void Vis2Row::Serialize(serial::Archive& ar) {
  Vis2Set::Serialize(ar);
  SerializeInts(ar, {&m_width, &m_height, &m_flags});
}

draw::Size Vis2Row::Size() {
  int width = 0, height = 0;
  for (Vis2* child : Children()) {
    if (!child) continue;
    const draw::Size size = child->Size();
    width += size.cx;
    height = std::max(height, size.cy);
  }
  m_width = std::max(m_width, width);
  m_height = std::max(m_height, height);
  return draw::Size(m_width, m_height);
}

// Widths scale by b / a through running sums, so that rounding does not
// drift; a row whose children have no width keeps them as they are.
void Vis2Row::SetSize(const draw::Size& size) {
  const int a = Size().cx;
  m_width = size.cx;
  m_height = size.cy;
  int b = size.cx;
  // The flags clamp the target: without kNarrow it cannot fall below a, and without kWiden it
  // cannot rise above a.
  if (!(m_flags & kNarrow)) b = std::max(b, a);
  if (!(m_flags & kWiden)) b = std::min(b, a);
  int sum = 0, previous = 0;
  for (Vis2* child : Children()) {
    if (!child) continue;
    const int width = child->Size().cx;
    sum += width;
    // Widths 30 and 70 (a = 100) with b = 150 give running sums 30 and 100, scaled to 45 and 150,
    // so the widths become 45 and 105.
    const int e = a != 0 ? MulDiv(sum, b, a) : sum;
    child->SetSize(draw::Size(e - previous, m_height));
    previous = e;
  }
}

void Vis2Row::OnDraw() {
  // Called first so the stored width and height are current.
  Size();
  int x = 0;
  for (Vis2* child : Children()) {
    if (!child) continue;
    // Each child starts where the previous one's width ends.
    child->Origin(draw::Point(x, 0));
    child->OnDraw();
    x += child->Size().cx;
  }
}
