/*
 * Stores a curve as two parallel float arrays of x and y data values. DefinePoints fills them from
 * raw arrays or from Dim2 records, Serialize saves and loads them, and LogPoint and LogPointD map
 * point i to logical coordinates through the parent.
 */
#include "plotlib/Vis2PolGraph.h"

#include "platform/serial/Archive.h"
#include "plotlib/GraphPoint.h"

IMPLEMENT_SERIAL(Vis2PolGraph, Vis2Pol, 0)

void Vis2PolGraph::Serialize(serial::Archive& ar) {
  Vis2Pol::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<std::uint32_t>(m_x.size());
    // An empty curve writes only its count, and loading then reads two empty arrays.
    if (m_x.empty()) return;
    ar.WriteArray(std::span<const float>(m_x));
    ar.WriteArray(std::span<const float>(m_y));
    return;
  }
  std::uint32_t n = 0;
  ar >> n;
  // The count is widened to 64 bits so that 2 * n cannot overflow while the x and y blocks are
  // checked together before either is read.
  ar.RequireBytes(2 * static_cast<std::uint64_t>(n), sizeof(float));
  m_x = ar.ReadArray<float>(n);
  m_y = ar.ReadArray<float>(n);
}

void Vis2PolGraph::DefinePoints(const float* x, const float* y, int n) {
  m_x.clear();
  m_y.clear();
  if (!x || !y || n <= 0) return;
  m_x.assign(x, x + n);
  m_y.assign(y, y + n);
}

void Vis2PolGraph::DefinePoints(const std::vector<Dim2>& points) {
  m_x.clear();
  m_y.clear();
  m_x.reserve(points.size());
  m_y.reserve(points.size());
  for (const Dim2& p : points) {
    // The doubles are narrowed to float, so curve values keep only float precision.
    m_x.push_back(static_cast<float>(p.x));
    m_y.push_back(static_cast<float>(p.y));
  }
}

bool Vis2PolGraph::LogPointD(int i, draw::PointF& p) {
  const auto k = static_cast<std::size_t>(i);
  return ExactLogical(GetParent(), m_x[k], m_y[k], p);
}

draw::Point Vis2PolGraph::LogPoint(int i) {
  Vis2* parent = GetParent();
  // Without a parent the point is (0, 0).
  if (!parent) return draw::Point();
  return parent->F2L(m_x[static_cast<std::size_t>(i)], m_y[static_cast<std::size_t>(i)]);
}
