/*
 * Draws an axis band's outer part (outward ticks, labels, title) and its inner part across another
 * element's rectangle. Data values become logical positions by interpolating between the band's
 * logical start and end. Prepare must run before F2L: it fills the labels and tools and records
 * m_logicalStart and m_logicalEnd. Both draw methods call it themselves once coordinates are set.
 * Positions are built as (along, across) in drawing units from the band's origin through At and
 * Logical, so horizontal and vertical axes share one path.
 */
#include "plotlib/Vis2AxisRect.h"

#include <cstdio>

#include "plotlib/DrawFont.h"
#include "plotlib/DrawPen.h"
#include "plotlib/Mapping.h"
#include "plotlib/PlotUtil.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Tools.h"

namespace {
// Drawing units between the axis line (or the tick ends) and the labels.
constexpr int kLabelGap = 30;
}  // namespace

Vis2AxisRect::Vis2AxisRect(bool vertical) : Vis2Rect(kRectangle), m_vertical(vertical) {}

Vis2AxisRect::~Vis2AxisRect() = default;

void Vis2AxisRect::SetAxisType(int type, int side) {
  m_axisType = type;
  m_side = side;
}

void Vis2AxisRect::SetCoord(double min, double max) {
  m_min = min;
  m_max = max;
  m_coordSet = 1;
}

void Vis2AxisRect::GetCoord(double& min, double& max) const {
  min = m_min;
  max = m_max;
}

void Vis2AxisRect::SetTitle(const char* text, int offset) {
  m_title = text ? text : "";
  m_titleOffset = offset;
}

void Vis2AxisRect::SetTicks(const double* values, int n) {
  if (values && n > 0) m_ticks.assign(values, values + n);
  else m_ticks.clear();
}

void Vis2AxisRect::SetLines(const double* values, int n) {
  if (values && n > 0) m_lines.assign(values, values + n);
  else m_lines.clear();
}

int Vis2AxisRect::ToolIndex(int i) const {
  const int indexes[] = {m_linesPen, m_ticksPen, m_labelFont, m_titleFont};
  // Index 0 is the lines pen, 1 the ticks pen, 2 the label font and 3 the title font; anything
  // else gives -1.
  return i >= 0 && i < 4 ? indexes[i] : -1;
}

int Vis2AxisRect::SetContents() {
  // AutoCoord runs only while there are no labels, so later calls reuse them. When it fails, the
  // range and lists stay unchanged.
  if (m_labels.empty() && !Vis2Graph::AutoCoord(m_axisType, m_min, m_max, Intervals(), m_labels)) return 0;
  m_min = m_labels.front();
  m_max = m_labels.back();
  // Each successful call overwrites ticks and lines given through SetTicks or SetLines with the
  // labels.
  m_lines = m_ticks = m_labels;
  return 1;
}

// The axis's own registrations go straight to the nearest tool scope: on
// their way up they must not become the pen of a rectangle the axis
// belongs to (its band, or the coordinate system around it).
int Vis2AxisRect::SetTools() {
  Vis2* scope = GetParent();
  while (scope && !dynamic_cast<Vis2Tools*>(scope)) scope = scope->GetParent();
  const auto pen = [&](const std::string& name, draw::COLORREF colour) {
    const int i = GetPenIndex(name.c_str());
    // A tool that is neither found nor registrable stays -1.
    return i != -1 || !scope ? i : scope->RegisterPen(name.c_str(), DrawPen::kSolid, 1, colour, colour, nullptr);
  };
  const auto font = [&](const std::string& name, int size, int bold) {
    const int i = GetFontIndex(name.c_str());
    return i != -1 || !scope ? i : scope->RegisterFont(name.c_str(), "Arial", size, bold, 0, 0, 0, 0, 0);
  };
  m_linesPen = pen(m_linesPenName, 0xC0C0C0);
  m_ticksPen = pen(m_ticksPenName, 0x000000);
  m_labelFont = font(m_labelFontName, 100, 0);
  m_titleFont = font(m_titleFontName, 120, 1);
  return 1;
}

draw::Point Vis2AxisRect::At(int along, int across) const {
  return m_vertical ? draw::Point(across, along) : draw::Point(along, across);
}

int Vis2AxisRect::LineAcross() {
  const draw::Size s = Size();
  // Example: a horizontal band of size (900, 200) on side 1 has its line at 200, its far edge at
  // 0, and an outward direction of -1.
  return m_side == 1 ? (m_vertical ? s.cx : s.cy) : 0;
}

int Vis2AxisRect::FarAcross() {
  const draw::Size s = Size();
  return m_side == 1 ? 0 : (m_vertical ? s.cx : s.cy);
}

int Vis2AxisRect::Outward() const { return m_side == 1 ? -1 : 1; }

draw::Point Vis2AxisRect::Logical(int along, int across) { return R2L(At(along, across)); }

void Vis2AxisRect::Prepare() {
  if (!m_coordSet) return;
  if (m_vertical) SetTools(), SetContents();
  else SetContents(), SetTools();
  const draw::Size s = Size();
  const int length = m_vertical ? s.cy : s.cx;
  // Only the coordinate along the axis of each end is kept; F2L interpolates between them.
  const draw::Point start = Logical(0, 0), end = Logical(length, 0);
  m_logicalStart = m_vertical ? start.y : start.x;
  m_logicalEnd = m_vertical ? end.y : end.x;
}

int Vis2AxisRect::F2L(double v) const {
  // Example: range 0..100 with logical start 50 and end 950 puts 25 at 50 + 0.25 * 900 = 275.
  const double f = m_max != m_min ? (v - m_min) / (m_max - m_min) : 0.0;
  return TruncToInt(m_logicalStart + f * (m_logicalEnd - m_logicalStart));
}

int Vis2AxisRect::F2R(double v) {
  const draw::Size s = Size();
  const double f = m_max != m_min ? (v - m_min) / (m_max - m_min) : 0.0;
  // Works from the band's current size, so unlike F2L it needs no Prepare.
  return TruncToInt(f * (m_vertical ? s.cy : s.cx));
}

int Vis2AxisRect::LabelFlags() const {
  const int angle = m_labelAngle;
  // Only 900 counts as up, and only -900 or 2700 as down. Any other angle gets the flags of an
  // unrotated label.
  const bool up = angle == 900, down = angle == -900 || angle == 2700;
  using F = DrawFont;
  if (!m_vertical) {
    if (m_side == 1) return up ? F::kRight | F::kMiddle : down ? F::kMiddle : F::kCenter;
    return up ? F::kMiddle : down ? F::kRight | F::kMiddle : F::kCenter | F::kBottom;
  }
  if (m_side == 1) return up ? F::kCenter | F::kBottom : down ? F::kCenter : F::kRight | F::kMiddle;
  return up ? F::kCenter : down ? F::kCenter | F::kBottom : F::kMiddle;
}

void Vis2AxisRect::OnDraw() {
  if (!m_coordSet || !Map()) return;
  Prepare();
  const int line = LineAcross(), out = Outward();
  // A point at a value along the axis, `across` drawing units from the band's origin.
  const auto at = [&](double v, int across) {
    const draw::Point p = Logical(0, across);
    return m_vertical ? draw::Point(p.x, F2L(v)) : draw::Point(F2L(v), p.y);
  };
  // Only a negative tick length draws here, by its magnitude. With the default -60, labels sit 30
  // + 60 = 90 units beyond the line.
  const int tick = m_tickLength < 0 ? -m_tickLength : 0;
  if (tick > 0) {
    if (DrawPen* pen = Pen(m_ticksPen)) {
      for (const double v : m_ticks) {
        const draw::Point from = at(v, line), to = at(v, line + out * tick);
        pen->MoveTo(from.x, from.y);
        pen->LineTo(to.x, to.y);
      }
    }
  }
  DrawFont* labelFont = Font(m_labelFont);
  if (labelFont && !m_labels.empty()) {
    const int flags = LabelFlags();
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
      char text[64];
      std::snprintf(text, sizeof text, "%.4g", m_labels[i]);
      // End-label adjustment applies to unrotated labels only.
      const int f = m_labelAngle == 0 ? EndLabelFlags(flags, i, m_labels.size()) : flags;
      labelFont->Print(text, at(m_labels[i], line + out * (kLabelGap + tick)), m_labelAngle, f);
    }
  }
  DrawFont* titleFont = Font(m_titleFont);
  if (titleFont && !m_title.empty()) {
    const draw::Size s = Size();
    const int middle = (m_vertical ? s.cy : s.cx) / 2;
    // Vertical titles turn to read along the axis, opposite ways on the two sides.
    const int angle = !m_vertical ? 0 : m_side == 1 ? 900 : -900;
    // The offset moves the title from the far edge back toward the axis line.
    titleFont->Print(m_title, Logical(middle, FarAcross() - out * m_titleOffset), angle,
                     DrawFont::kCenter | DrawFont::kMiddle);
  }
}

void Vis2AxisRect::OnDrawInRectangle(Vis2* area) {
  const Mapping* map = Map();
  if (!area || !m_coordSet || !map) return;
  Prepare();
  const int line = LineAcross(), in = -Outward();
  // A positive tick length draws ticks into the area here; a negative one is drawn outward by
  // OnDraw instead.
  if (m_tickLength > 0) {
    if (DrawPen* pen = Pen(m_ticksPen)) {
      // Both ends are computed once at along 0; each tick replaces the along coordinate with F2L
      // of its value.
      const draw::Point from = Logical(0, line), to = Logical(0, line + in * m_tickLength);
      for (const double v : m_ticks) {
        if (m_vertical) pen->MoveTo(from.x, F2L(v)), pen->LineTo(to.x, F2L(v));
        else pen->MoveTo(F2L(v), from.y), pen->LineTo(F2L(v), to.y);
      }
    }
  }
  DrawPen* pen = Pen(m_linesPen);
  if (!pen) return;
  // Grid lines span the area's whole logical rectangle from edge to edge.
  const draw::Rect r = map->ToLogical(area->AbsRect());
  for (const double v : m_lines) {
    if (m_vertical) pen->MoveTo(r.left, F2L(v)), pen->LineTo(r.right, F2L(v));
    else pen->MoveTo(F2L(v), r.top), pen->LineTo(F2L(v), r.bottom);
  }
}
