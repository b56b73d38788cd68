/*
 * Keeps a series' points as two double vectors and stores them after the Vis2PointSet part, x
 * first and then y.
 */
#include "plotlib/Vis2PointArray.h"

#include "platform/serial/Archive.h"

IMPLEMENT_SERIAL(Vis2PointArray, Vis2PointSet, 0)

Vis2PointArray::Vis2PointArray(const Vis2PointArray& other) : Vis2PointSet(), m_x(other.m_x), m_y(other.m_y) {}

namespace {

// Each vector is written as its count followed by its values; loading replaces the vector with
// exactly the count read.
void SerializeValues(serial::Archive& ar, std::vector<double>& values) {
  if (ar.IsStoring()) {
    ar << static_cast<std::uint32_t>(values.size());
    ar.WriteArray(std::span<const double>(values));
    return;
  }
  std::uint32_t n = 0;
  ar >> n;
  values = ar.ReadArray<double>(n);
}

}  // namespace

void Vis2PointArray::Serialize(serial::Archive& ar) {
  Vis2PointSet::Serialize(ar);
  SerializeValues(ar, m_x);
  SerializeValues(ar, m_y);
}

void Vis2PointArray::Clear() {
  m_x.clear();
  m_y.clear();
}

void Vis2PointArray::Append(double x, double y) {
  m_x.push_back(x);
  m_y.push_back(y);
}

void Vis2PointArray::SetPoints(const std::vector<double>& x, const std::vector<double>& y) {
  m_x = x;
  m_y = y;
}

// The float values are widened to double; each vector takes the length of its own input.
void Vis2PointArray::Assign(const std::vector<float>& x, const std::vector<float>& y) {
  m_x.assign(x.begin(), x.end());
  m_y.assign(y.begin(), y.end());
}
