/*
 * Converts values to positions along one side of an element and back. It keeps the raw range and a
 * scaled range, which is the same range on a linear scale and the base-10 logarithm of it on a
 * logarithmic one. SetRange fills both ranges. ToAbs and FromAbs interpolate between the scaled
 * bounds over the element's width or height, measured from its absolute origin. They depend on
 * SetType, SetRange and SetSize having been called first.
 */
#include "plotlib/Vis2Axis.h"

#include <cmath>

#include "platform/serial/Archive.h"
#include "plotlib/PlotUtil.h"

IMPLEMENT_SERIAL(Vis2Axis, Vis2, 0)

void Vis2Axis::Serialize(serial::Archive& ar) {
  Vis2::Serialize(ar);
  SerializeInts(ar, {&m_orientation, &m_scale, &m_kind});
  for (double* v : {&m_min, &m_max, &m_scaledMin, &m_scaledMax}) {
    if (ar.IsStoring()) ar << *v;
    else ar >> *v;
  }
  SerializeInts(ar, {&m_fontIx});
}

void Vis2Axis::SetType(int orientation, int scale, int kind) {
  m_orientation = orientation;
  m_scale = scale;
  m_kind = kind;
}

void Vis2Axis::GetType(int& orientation, int& kind) const {
  orientation = m_orientation;
  kind = m_kind;
}

void Vis2Axis::SetRange(double min, double max, int scale) {
  m_min = min;
  m_max = max;
  m_scale = scale;
  if (scale != kLogarithmic) {
    m_scaledMin = min;
    m_scaledMax = max;
    return;
  }
  if (m_max <= 0) m_max = 1000;
  if (m_min <= 0) m_min = m_max / 1000;
  // Worked example: min 3 and max 250 become 10^floor(0.48) = 1 and 10^ceil(2.40) = 1000, so the
  // scaled range is 0..3.
  m_min = std::pow(10.0, std::floor(std::log10(m_min)));
  m_max = std::pow(10.0, std::ceil(std::log10(m_max)));
  m_scaledMin = std::log10(m_min);
  m_scaledMax = std::log10(m_max);
}

void Vis2Axis::GetRange(double& min, double& max) const {
  min = m_min;
  max = m_max;
}

void Vis2Axis::GetScaledRange(double& min, double& max) const {
  min = m_scaledMin;
  max = m_scaledMax;
}

void Vis2Axis::ToAbs(double value, draw::Point& point) {
  // Worked example on scaled range 0..3: a value of 100 becomes 2, so f = 2/3, and a width of 900
  // puts x at origin.x + 600.
  if (m_scale == kLogarithmic) value = value > 0 ? std::log10(value) : m_scaledMin;
  const double width = m_scaledMax - m_scaledMin;
  const double f = width != 0 ? (value - m_scaledMin) / width : 0.0;
  const draw::Point o = AbsOrigin();
  // A vertical axis counts upward from the bottom edge: f = 0 lands at o.y + cy and f = 1 at o.y.
  if (m_orientation == kHorizontal) point.x = o.x + TruncToInt(m_size.cx * f);
  else if (m_orientation == kVertical) point.y = o.y + m_size.cy - TruncToInt(m_size.cy * f);
}

double Vis2Axis::FromAbs(const draw::Point& point) {
  const draw::Point o = AbsOrigin();
  double f = 0;
  if (m_orientation == kHorizontal && m_size.cx != 0) f = static_cast<double>(point.x - o.x) / m_size.cx;
  else if (m_orientation == kVertical && m_size.cy != 0) f = static_cast<double>(o.y + m_size.cy - point.y) / m_size.cy;
  // The interpolation runs in scaled space and is turned back into a value by 10^value on a
  // logarithmic scale.
  const double value = (1 - f) * m_scaledMin + f * m_scaledMax;
  return m_scale == kLogarithmic ? std::pow(10.0, value) : value;
}
