/*
 * Keeps a region as a list of rectangles and does its set operations by converting to QRegion and
 * back, so results are stored in QRegion's own split into rectangles that do not overlap. Point
 * and rectangle tests, the bounding box and the kind are answered from the stored list alone.
 */
#include "Region.h"

#include <QRegion>

#include "platform/draw/Gdi.h"

namespace draw {
namespace {

QRegion ToQt(const std::vector<Rect>& rects) {
  QRegion region;
  // QRect is built from width and height, so the right and bottom edges stay outside as in Rect.
  for (const Rect& r : rects) region += QRect(r.left, r.top, r.Width(), r.Height());
  return region;
}

std::vector<Rect> FromQt(const QRegion& region) {
  std::vector<Rect> rects;
  // Right is rebuilt as left plus width, because QRect::right() lies one pixel inside.
  for (const QRect& q : region) rects.emplace_back(q.left(), q.top(), q.left() + q.width(), q.top() + q.height());
  return rects;
}

}  // namespace

Region::Region(const Rect& r) {
  Rect ordered = r;
  ordered.NormalizeRect();
  // An empty rectangle adds nothing, so Kind() gives NULLREGION and IsEmpty() is true.
  if (!ordered.IsRectEmpty()) m_rects.push_back(ordered);
}

Region Region::FromRects(const std::vector<Rect>& rects) {
  Region region;
  // The round trip through QRegion removes overlaps between the given rectangles.
  region.m_rects = FromQt(ToQt(rects));
  return region;
}

int Region::CombineRgn(const Region& a, const Region& b, int mode) {
  const QRegion qa = ToQt(a.m_rects), qb = ToQt(b.m_rects);
  QRegion result;
  switch (mode) {
    case RGN_AND: result = qa & qb; break;
    case RGN_OR: result = qa | qb; break;
    case RGN_XOR: result = qa ^ qb; break;
    case RGN_DIFF: result = qa - qb; break;
    case RGN_COPY: result = qa; break;
    // A bad mode returns before m_rects changes, so the region keeps its old pixels.
    default: return RGN_ERROR;
  }
  m_rects = FromQt(result);
  return Kind();
}

void Region::OffsetRgn(int dx, int dy) {
  for (Rect& r : m_rects) r.OffsetRect(dx, dy);
}

int Region::Kind() const {
  if (m_rects.empty()) return NULLREGION;
  return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::PtInRegion(const Point& p) const {
  for (const Rect& r : m_rects)
    if (r.PtInRect(p)) return true;
  return false;
}

bool Region::RectInRegion(const Rect& r) const {
  Rect ordered = r, common;
  ordered.NormalizeRect();
  for (const Rect& own : m_rects)
    if (common.IntersectRect(own, ordered)) return true;
  return false;
}

Rect Region::GetRgnBox() const {
  Rect box;
  // UnionRect ignores empty rectangles, so the empty starting box adds nothing and an empty region
  // gives Rect().
  for (const Rect& r : m_rects) box.UnionRect(box, r);
  return box;
}

// Equality is decided by QRegion, not by comparing the stored lists.
bool Region::operator==(const Region& other) const { return ToQt(m_rects) == ToQt(other.m_rects); }

}  // namespace draw
