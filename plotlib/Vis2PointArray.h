#pragma once
// A data series that keeps its points in two vectors of doubles (x and y,
// meant to be of one length; the number of points is that of the x
// values).

#include <vector>

#include "plotlib/Vis2PointSet.h"

class Vis2PointArray : public Vis2PointSet {
  DECLARE_SERIAL(Vis2PointArray)

 public:
  Vis2PointArray() = default;
  // Copies the points only: the copy has no symbol, pen or colour, no
  // extensions and no parent.
  Vis2PointArray(const Vis2PointArray& other);
  Vis2PointArray& operator=(const Vis2PointArray&) = delete;

  // The Vis2PointSet part; uint32 count and the x values (float64), uint32
  // count and the y values.
  void Serialize(serial::Archive& ar) override;

  unsigned NPoints() const override { return static_cast<unsigned>(m_x.size()); }
  double X(long i) const override { return m_x[static_cast<std::size_t>(i)]; }
  double Y(long i) const override { return m_y[static_cast<std::size_t>(i)]; }
  const std::vector<double>* GetXVec() const override { return &m_x; }
  const std::vector<double>* GetYVec() const override { return &m_y; }

  void Clear();
  void Append(double x, double y);
  void SetPoints(const std::vector<double>& x, const std::vector<double>& y);
  void Assign(const std::vector<float>& x, const std::vector<float>& y);

 private:
  std::vector<double> m_x, m_y;
};
