#pragma once
// A polyline or polygon in data values of the graph it stands in: its
// points (floats) go through the parent's F2L, so the parent chain must
// lead to a graph (a point is (0, 0) without a parent).  The statistical
// and decision models hand their curves over as lists of Dim2.

#include <vector>

#include "plotlib/Vis2Pol.h"

class Vis2PolGraph : public Vis2Pol {
  DECLARE_SERIAL(Vis2PolGraph)

 public:
  // A point of a curve: x, then y.
  struct Dim2 {
    double x = 0;
    double y = 0;
  };

  Vis2PolGraph() = default;
  Vis2PolGraph(Vis2* parent, int pen, int colour) : Vis2Pol(parent, pen, colour) {}

  // The Vis2Pol part; uint32 n, then (when n > 0) n float32 x values and n
  // float32 y values, each as one block.
  void Serialize(serial::Archive& ar) override;

  // Copies n values of each array (none for n <= 0 or a null array).
  void DefinePoints(const float* x, const float* y, int n);
  // The records' values as floats.
  void DefinePoints(const std::vector<Dim2>& points);
  unsigned NPoints() const override { return static_cast<unsigned>(m_x.size()); }
  draw::Point LogPoint(int i) override;
  bool LogPointD(int i, draw::PointF& p) override;
  const std::vector<float>& XValues() const { return m_x; }
  const std::vector<float>& YValues() const { return m_y; }

 private:
  std::vector<float> m_x, m_y;
};
