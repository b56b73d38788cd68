/*
 * Keeps the corners of the world, logical and device rectangles and a zoom ratio, and converts
 * points, sizes and rectangles between the spaces. Every device conversion is a logical one plus
 * or minus the device origin (m_dx0, m_dy0). The setters only store corners, without ordering or
 * checking them. Serialize reads and writes all sixteen fields through one fixed list, so that
 * list's order is the stored format.
 */
#include "plotlib/Mapping.h"

#include <cstdlib>

#include "platform/serial/Archive.h"

using draw::MulDiv;

IMPLEMENT_SERIAL(Mapping, serial::Object, 0)

void Mapping::SetWorld(const draw::Point& origin, const draw::Size& size) { SetWorld(origin, origin + size); }

void Mapping::SetWorld(const draw::Point& p0, const draw::Point& p1) {
  m_wx0 = p0.x, m_wy0 = p0.y, m_wx1 = p1.x, m_wy1 = p1.y;
}

void Mapping::SetLogical(const draw::Point& origin, const draw::Size& size) { SetLogical(origin, origin + size); }

void Mapping::SetLogical(const draw::Point& p0, const draw::Point& p1) {
  m_lx0 = p0.x, m_ly0 = p0.y, m_lx1 = p1.x, m_ly1 = p1.y;
}

void Mapping::SetDevice(const draw::Point& p0, const draw::Point& p1) {
  m_dx0 = p0.x, m_dy0 = p0.y, m_dx1 = p1.x, m_dy1 = p1.y;
}

void Mapping::SetLogicalOrg(const draw::Point& p) { m_dx0 = p.x, m_dy0 = p.y; }

void Mapping::GetWorld(draw::Point& origin, draw::Size& size) const {
  origin = draw::Point(m_wx0, m_wy0);
  size = draw::Size(m_wx1 - m_wx0, m_wy1 - m_wy0);
}

void Mapping::GetLogical(draw::Point& origin, draw::Size& size) const {
  origin = draw::Point(m_lx0, m_ly0);
  size = draw::Size(m_lx1 - m_lx0, m_ly1 - m_ly0);
}

void Mapping::GetDevice(draw::Point& origin, draw::Size& size) const {
  origin = draw::Point(m_dx0, m_dy0);
  size = draw::Size(m_dx1 - m_dx0, m_dy1 - m_dy0);
}

// Example: from 3/1, SetZoom(500, 300) gives 1500/300, halved once to 750/150. That is 5, under
// 32, so it stays unreduced as 750/150.
void Mapping::SetZoom(int a, int b) {
  if (a == 0 || b == 0) {
    m_zoomNum = m_zoomDen = 1;
    return;
  }
  // 64 bits: a product of two 32-bit terms must not wrap before halving.
  long long n = std::llabs(static_cast<long long>(a)) * m_zoomNum;
  long long d = std::llabs(static_cast<long long>(b)) * m_zoomDen;
  // Shifting both terms keeps their ratio roughly, though each shift drops the low bit of each.
  while (n > 1024 || d > 1024) {
    n >>= 1;
    d >>= 1;
  }
  m_zoomNum = static_cast<std::int32_t>(n);
  m_zoomDen = static_cast<std::int32_t>(d);
  // The cap is checked on the halved terms, after the loop.
  if (n > 32 * d) m_zoomNum = 32, m_zoomDen = 1;
}

void Mapping::GetZoom(int& numerator, int& denominator) const {
  numerator = m_zoomNum;
  denominator = m_zoomDen;
}

// Example: a zoom of 3/2 gives 1500.
int Mapping::Scale() const { return MulDiv(m_zoomNum, 1000, m_zoomDen); }

// a = Lx * (p - w0) / Wx + l0, then zoomed by n/d.
draw::Point Mapping::ToLogical(const draw::Point& p) const {
  // Example: world x 0..2000, logical x 0..1000, zoom 2/1. p.x = 500 gives 1000*500/2000 + 0 =
  // 250, then 250*2/1 = 500.
  const int a = MulDiv(m_lx1 - m_lx0, p.x - m_wx0, m_wx1 - m_wx0) + m_lx0;
  const int b = MulDiv(m_ly1 - m_ly0, p.y - m_wy0, m_wy1 - m_wy0) + m_ly0;
  return draw::Point(MulDiv(a, m_zoomNum, m_zoomDen), MulDiv(b, m_zoomNum, m_zoomDen));
}

// Zoom first, then the scaling.
draw::Size Mapping::ToLogical(const draw::Size& s) const {
  return draw::Size(MulDiv(m_lx1 - m_lx0, MulDiv(s.cx, m_zoomNum, m_zoomDen), m_wx1 - m_wx0),
                    MulDiv(m_ly1 - m_ly0, MulDiv(s.cy, m_zoomNum, m_zoomDen), m_wy1 - m_wy0));
}

draw::Rect Mapping::ToLogical(const draw::Rect& r) const {
  return draw::Rect(ToLogical(r.TopLeft()), ToLogical(r.BottomRight()));
}

draw::Point Mapping::FromLogical(const draw::Point& q) const {
  // The inverse in the opposite order: zoom is undone first, then the scaling. With the example
  // above, 500 gives 500*1/2 = 250, then 2000*250/1000 + 0 = 500.
  const int a = MulDiv(q.x, m_zoomDen, m_zoomNum);
  const int b = MulDiv(q.y, m_zoomDen, m_zoomNum);
  return draw::Point(MulDiv(m_wx1 - m_wx0, a - m_lx0, m_lx1 - m_lx0) + m_wx0,
                     MulDiv(m_wy1 - m_wy0, b - m_ly0, m_ly1 - m_ly0) + m_wy0);
}

// The scaling first, then the zoom.
draw::Size Mapping::FromLogical(const draw::Size& s) const {
  return draw::Size(MulDiv(MulDiv(m_wx1 - m_wx0, s.cx, m_lx1 - m_lx0), m_zoomDen, m_zoomNum),
                    MulDiv(MulDiv(m_wy1 - m_wy0, s.cy, m_ly1 - m_ly0), m_zoomDen, m_zoomNum));
}

draw::Rect Mapping::FromLogical(const draw::Rect& r) const {
  return draw::Rect(FromLogical(r.TopLeft()), FromLogical(r.BottomRight()));
}

// A size carries no origin, so only points and rectangles gain the device origin.
draw::Point Mapping::ToDevice(const draw::Point& p) const { return ToLogical(p) + draw::Size(m_dx0, m_dy0); }

draw::Rect Mapping::ToDevice(const draw::Rect& r) const {
  return draw::Rect(ToDevice(r.TopLeft()), ToDevice(r.BottomRight()));
}

draw::Point Mapping::FromDevice(const draw::Point& q) const { return FromLogical(q - draw::Size(m_dx0, m_dy0)); }

draw::Rect Mapping::FromDevice(const draw::Rect& r) const {
  return draw::Rect(FromDevice(r.TopLeft()), FromDevice(r.BottomRight()));
}

void Mapping::Serialize(serial::Archive& ar) {
  // One list serves both reading and writing, so the two cannot fall out of step. The reserved
  // pair keeps its place in the stored order.
  std::int32_t* const fields[] = {&m_wx0, &m_wy0, &m_wx1, &m_wy1, &m_dx0,       &m_dy0,       &m_dx1,    &m_dy1,
                                  &m_lx0, &m_ly0, &m_lx1, &m_ly1, &m_reserved0, &m_reserved1, &m_zoomNum, &m_zoomDen};
  for (std::int32_t* f : fields) {
    if (ar.IsStoring()) ar << *f;
    else ar >> *f;
  }
}
