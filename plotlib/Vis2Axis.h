#pragma once
// An element that converts values to positions along a linear or
// logarithmic scale over its extent (and back).  Orientation 1 is
// horizontal, 2 vertical; with any other orientation ToAbs leaves a point
// as it is and FromAbs answers the minimum.

#include "plotlib/Vis2.h"

class Vis2Axis : public Vis2 {
  DECLARE_SERIAL(Vis2Axis)

 public:
  enum : int { kHorizontal = 1, kVertical = 2, kLogarithmic = 2 };

  Vis2Axis() = default;

  // The Vis2 part; int32 orientation, scale, kind; float64 min, max,
  // scaled min, scaled max; int32 font index.  The extent is not kept.
  void Serialize(serial::Archive& ar) override;

  void SetType(int orientation, int scale, int kind);
  void GetType(int& orientation, int& kind) const;
  void SetFontIx(int index) { m_fontIx = index; }
  int GetFontIx() const { return m_fontIx; }
  // A logarithmic scale (2) takes whole decades around the range: a max of
  // 0 or less becomes 1000, a min of 0 or less max / 1000.
  void SetRange(double min, double max, int scale);
  void GetRange(double& min, double& max) const;
  void GetScaledRange(double& min, double& max) const;
  // Sets the coordinate of point along the axis (absolute drawing units)
  // for value; the other coordinate stays.  On a logarithmic scale a value
  // of 0 or less stands at the minimum.
  void ToAbs(double value, draw::Point& point);
  // The value at an absolute point: the exact inverse of ToAbs (the
  // minimum for an axis without extent).
  double FromAbs(const draw::Point& point);

  draw::Size Size() override { return m_size; }
  void SetSize(const draw::Size& size) override { m_size = size; }

 private:
  int m_orientation = 0;
  int m_scale = 0;
  int m_kind = 0;
  double m_min = 0, m_max = 0;
  double m_scaledMin = 0, m_scaledMax = 0;
  int m_fontIx = 0;
  draw::Size m_size;
};
