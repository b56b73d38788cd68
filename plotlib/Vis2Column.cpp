/*
 * Stacks child elements vertically. The column's size is at least the widest child by the sum of
 * the children's heights. Drawing walks the children in order and resets each one's y so that they
 * follow one below another from the top. Null children are skipped throughout.
 */
#include "plotlib/Vis2Column.h"

#include <algorithm>

#include "plotlib/PlotUtil.h"

IMPLEMENT_SERIAL(Vis2Column, Vis2Set, 0)

Vis2Column::Vis2Column(int flags) : m_flags(flags) {}

void Vis2Column::Serialize(serial::Archive& ar) {
  Vis2Set::Serialize(ar);
  SerializeInts(ar, {&m_width, &m_height, &m_flags});
}

draw::Size Vis2Column::NaturalSize() {
  draw::Size natural;
  for (Vis2* child : Children()) {
    if (!child) continue;
    const draw::Size size = child->Size();
    natural.cx = std::max(natural.cx, size.cx);
    natural.cy += size.cy;
  }
  return natural;
}

draw::Size Vis2Column::Size() {
  const draw::Size natural = NaturalSize();
  return draw::Size(std::max(m_width, natural.cx), std::max(m_height, natural.cy));
}

void Vis2Column::SetSize(const draw::Size& size) {
  if (size.cx <= 0 || size.cy <= 0) {
    const draw::Size natural = NaturalSize();
    m_width = natural.cx;
    m_height = natural.cy;
  } else {
    m_width = size.cx;
    m_height = size.cy;
  }
}

void Vis2Column::OnDraw() {
  // Example: height 500 with children of height 100 and 150 places them at y 400 and 250, leaving
  // 0..250 free.
  int y = Size().cy;
  for (Vis2* child : Children()) {
    if (!child) continue;
    y -= child->Size().cy;
    child->Origin(draw::Point(child->Origin().x, y));
    child->OnDraw();
  }
}

void Vis2Column::Justify(int type) {
  const draw::Size size = Size();
  int y = size.cy;
  for (Vis2* child : Children()) {
    if (!child) continue;
    const draw::Size childSize = child->Size();
    y -= childSize.cy;
    switch (type) {
      case 1: child->Origin(draw::Point(0, y)); break;
      case 2: child->Origin(draw::Point(size.cx - childSize.cx, y)); break;
      case 3: child->Origin(draw::Point((size.cx - childSize.cx) / 2, y)); break;
      // Case 4 changes only the child's width; its origin stays where it was.
      case 4: child->SetSize(draw::Size(size.cx, childSize.cy)); break;
      default: break;
    }
  }
}

Vis2Column* Vis2Column::SplitVert(int) {
  const draw::Size size = Size();
  m_width = size.cx;
  m_height = size.cy;
  return nullptr;
}
