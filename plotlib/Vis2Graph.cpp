#include "plotlib/Vis2Graph.h"

#include "platform/serial/Archive.h"
#include "plotlib/PlotUtil.h"

IMPLEMENT_SERIAL(Vis2Graph, Vis2Set, 0)

namespace {

void WriteList(serial::Archive& ar, const std::vector<double>& values) {
  ar << static_cast<std::uint32_t>(values.size());
  ar.WriteArray(std::span<const double>(values));
}

void ReadList(serial::Archive& ar, std::vector<double>& values) {
  std::uint32_t n = 0;
  ar >> n;
  values = ar.ReadArray<double>(n);
}

void Doubles(serial::Archive& ar, std::initializer_list<double*> fields) {
  for (double* field : fields) {
    if (ar.IsStoring()) ar << *field;
    else ar >> *field;
  }
}

void List(serial::Archive& ar, std::vector<double>& values) {
  if (ar.IsStoring()) WriteList(ar, values);
  else ReadList(ar, values);
}

}  // namespace

Vis2Graph::Vis2Graph() { m_plotArea.SetParent(this); }

Vis2Graph::~Vis2Graph() = default;

void Vis2Graph::Serialize(serial::Archive& ar) {
  Vis2Set::Serialize(ar);
  SerializeInts(ar, {&m_width, &m_height, &m_left, &m_top, &m_right, &m_bottom});
  Doubles(ar, {&m_xMin, &m_xMax, &m_yMin, &m_yMax, &m_xMin0, &m_xMax0, &m_yMin0, &m_yMax0});
  SerializeInts(ar, {&m_xLabelAngle, &m_yLabelAngle});
  List(ar, m_xLabels);
  List(ar, m_yLabels);
  SerializeInts(ar, {&m_spareInt, &m_rightSpareInt});
  List(ar, m_spare);
  List(ar, m_rightLabels);
  List(ar, m_xLines);
  List(ar, m_yLines);
  SerializeInts(ar, {&m_xTickLength});
  List(ar, m_xTicks);
  List(ar, m_auxX);
  SerializeInts(ar, {&m_yTickLength});
  List(ar, m_yTicks);
  List(ar, m_auxY);
  if (ar.IsStoring()) ar << m_xAxisType << m_yAxisType;
  else ar >> m_xAxisType >> m_yAxisType;
  SerializeInts(ar,
                {&m_borderPen, &m_backgroundFramePen, &m_coordinatePen, &m_frameColor, &m_backgroundColor, &m_axisFont});
  for (draw::Point* corners : {m_corners, m_logicalCorners}) {
    SerializeInts(ar, {&corners[0].x, &corners[1].x, &corners[2].x, &corners[3].x});
    SerializeInts(ar, {&corners[0].y, &corners[1].y, &corners[2].y, &corners[3].y});
  }
  SerializeInts(ar, {&m_coordFixed, &m_sizeSet, &m_reserved, &m_marginsSet, &m_defaultsRegistered});
  m_plotArea.Vis2Set::Serialize(ar);
}

void Vis2Graph::SetCoord(double xMin, double yMin, double xMax, double yMax) {
  m_xMin = m_xMin0 = xMin;
  m_yMin = m_yMin0 = yMin;
  m_xMax = m_xMax0 = xMax;
  m_yMax = m_yMax0 = yMax;
  m_coordFixed = 1;
}

void Vis2Graph::GetFloatRect(double& xMin, double& yMin, double& xMax, double& yMax) const {
  xMin = m_xMin;
  yMin = m_yMin;
  xMax = m_xMax;
  yMax = m_yMax;
}

void Vis2Graph::SetAxisType(int xType, int yType) {
  if (m_coordFixed) return;
  m_xAxisType = static_cast<std::uint8_t>(xType);
  m_yAxisType = static_cast<std::uint8_t>(yType);
}

void Vis2Graph::SetMargins(int left, int top, int right, int bottom) {
  m_left = left;
  m_top = top < 0 ? left : top;
  m_right = right < 0 ? left : right;
  m_bottom = bottom < 0 ? left : bottom;
  m_marginsSet = 1;
}

void Vis2Graph::SetGraphSize(const draw::Size& size) {
  m_width = size.cx;
  m_height = size.cy;
  m_sizeSet = 1;
}

int Vis2Graph::AddIn(Vis2* e) { return m_plotArea.Add(e); }

void Vis2Graph::DelIn(Vis2* e) { m_plotArea.Del(e); }

int Vis2Graph::PrepareMapping() {
  m_corners[kLowerLeft] = draw::Point(m_left, m_bottom);
  m_corners[kUpperLeft] = draw::Point(m_left, m_height - m_top);
  m_corners[kLowerRight] = draw::Point(m_width - m_right, m_bottom);
  m_corners[kUpperRight] = draw::Point(m_width - m_right, m_height - m_top);
  for (int i = 0; i < 4; ++i) m_logicalCorners[i] = R2L(m_corners[i]);
  return 1;
}

double Vis2Graph::Fraction(double v, double lo, double hi) { return hi == lo ? 0.0 : (v - lo) / (hi - lo); }

int Vis2Graph::X(double x) const {
  const draw::Point& ll = m_logicalCorners[kLowerLeft];
  const draw::Point& lr = m_logicalCorners[kLowerRight];
  return TruncToInt(ll.x + Fraction(x, m_xMin, m_xMax) * (lr.x - ll.x));
}

int Vis2Graph::Y(double y) const {
  const draw::Point& ll = m_logicalCorners[kLowerLeft];
  const draw::Point& ul = m_logicalCorners[kUpperLeft];
  return TruncToInt(ll.y + Fraction(y, m_yMin, m_yMax) * (ul.y - ll.y));
}

draw::Point Vis2Graph::F2L(double x, double y) {
  const draw::Point& ll = m_logicalCorners[kLowerLeft];
  const draw::Point& ur = m_logicalCorners[kUpperRight];
  return draw::Point(TruncToInt(ll.x + Fraction(x, m_xMin, m_xMax) * (ur.x - ll.x)),
                     TruncToInt(ll.y + Fraction(y, m_yMin, m_yMax) * (ur.y - ll.y)));
}

draw::Point Vis2Graph::F2R(double x, double y) {
  const draw::Point origin = AbsOrigin();
  return draw::Point(
      TruncToInt(origin.x + m_left + Fraction(x, m_xMin, m_xMax) * (m_width - m_left - m_right)),
      TruncToInt(origin.y + m_bottom + Fraction(y, m_yMin, m_yMax) * (m_height - m_bottom - m_top)));
}

void Vis2Graph::R2F(double& x, double& y) const {
  const double plotWidth = m_width - m_left - m_right;
  const double plotHeight = m_height - m_top - m_bottom;
  x = plotWidth == 0 ? m_xMin : m_xMin + (x - (Origin().x + m_left)) * (m_xMax - m_xMin) / plotWidth;
  y = plotHeight == 0 ? m_yMin : m_yMin + (y - (Origin().y + m_bottom)) * (m_yMax - m_yMin) / plotHeight;
}

void Vis2Graph::R2F(float* x, float* y) const {
  const float plotWidth = static_cast<float>(m_width - m_left - m_right);
  const float plotHeight = static_cast<float>(m_height - m_top - m_bottom);
  const float xMin = static_cast<float>(m_xMin), xMax = static_cast<float>(m_xMax);
  const float yMin = static_cast<float>(m_yMin), yMax = static_cast<float>(m_yMax);
  *x = plotWidth == 0 ? xMin : xMin + (*x - static_cast<float>(Origin().x + m_left)) * (xMax - xMin) / plotWidth;
  *y = plotHeight == 0 ? yMin : yMin + (*y - static_cast<float>(Origin().y + m_bottom)) * (yMax - yMin) / plotHeight;
}

int Vis2Graph::Coord(double v, double lo, double hi, int from, int to, int) {
  return TruncToInt(from + Fraction(v, lo, hi) * (to - from));
}
