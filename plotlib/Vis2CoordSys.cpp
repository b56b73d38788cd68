/*
 * Owns two axes and three element sets, and adopts each one as its child. A data point goes
 * through the horizontal axis for x and the vertical axis for y. Open and close are passed to the
 * sets in the order back, main, front, but not to the axes.
 */
#include "plotlib/Vis2CoordSys.h"

#include "plotlib/DrawPen.h"
#include "plotlib/Mapping.h"

Vis2CoordSys::Vis2CoordSys()
    : m_main(std::make_unique<Vis2Set>()), m_back(std::make_unique<Vis2Set>()), m_front(std::make_unique<Vis2Set>()) {
  // Parents must be set before use, so that the axes' tool lookups and the sets' conversions walk
  // up through this element.
  Adopt();
  m_hAxis.SetCoord(0, 100);
  m_vAxis.SetCoord(0, 100);
}

Vis2CoordSys::Vis2CoordSys(double xMin, double yMin, double xMax, double yMax, const draw::Rect& rect, int xType,
                           int yType, int pen, int colour)
    : Vis2Rect(rect, pen, colour),
      m_main(std::make_unique<Vis2Set>()),
      m_back(std::make_unique<Vis2Set>()),
      m_front(std::make_unique<Vis2Set>()) {
  Adopt();
  m_hAxis.SetAxisType(xType, 1);
  m_hAxis.SetCoord(xMin, xMax);
  // The bands are one drawing unit thick, spanning the rectangle's width or height.
  m_hAxis.SetSize(draw::Size(rect.right - rect.left, 1));
  m_hAxis.Origin(draw::Point(0, 0));
  m_vAxis.SetAxisType(yType, 1);
  m_vAxis.SetCoord(yMin, yMax);
  m_vAxis.SetSize(draw::Size(1, rect.bottom - rect.top));
  m_vAxis.Origin(draw::Point(0, 0));
}

Vis2CoordSys::~Vis2CoordSys() = default;

void Vis2CoordSys::Adopt() {
  m_vAxis.SetParent(this);
  m_hAxis.SetParent(this);
  for (Vis2Set* set : {m_main.get(), m_back.get(), m_front.get()}) set->SetParent(this);
}

void Vis2CoordSys::SetAxisType(int xType, int yType) {
  m_hAxis.SetAxisType(xType, 1);
  m_vAxis.SetAxisType(yType, 1);
}

void Vis2CoordSys::SetCoord(double xMin, double yMin, double xMax, double yMax) {
  m_hAxis.SetCoord(xMin, xMax);
  m_vAxis.SetCoord(yMin, yMax);
}

draw::Point Vis2CoordSys::F2L(double x, double y) { return draw::Point(m_hAxis.F2L(x), m_vAxis.F2L(y)); }

draw::Point Vis2CoordSys::F2R(double x, double y) { return draw::Point(m_hAxis.F2R(x), m_vAxis.F2R(y)); }

void Vis2CoordSys::OpenOn(draw::DC* dc, int scale) {
  for (Vis2Set* set : {m_back.get(), m_main.get(), m_front.get()}) set->OpenOn(dc, scale);
}

void Vis2CoordSys::Close() {
  for (Vis2Set* set : {m_back.get(), m_main.get(), m_front.get()}) set->Close();
}

// The axes' ranges and logical positions are settled before the sets
// draw, so that their elements are placed by this draw's positions.
void Vis2CoordSys::OnDraw() {
  // Without a mapping no Prepare runs here; the axes' inner parts then return without drawing too.
  if (Map()) m_hAxis.Prepare(), m_vAxis.Prepare();
  DrawRect();
  m_back->OnDraw();
  m_main->OnDraw();
  // Drawing the outline again after the sets keeps elements from hiding it. This needs Ready and a
  // pen index of 0 or more.
  if (Ready() && GetPen() >= 0)
    if (DrawPen* pen = Pen(GetPen())) {
      pen->Rect(Map()->ToLogical(AbsRect()));
    }
  // Grid lines and ticks go over the main set and under the front set.
  m_hAxis.OnDrawInRectangle(this);
  m_vAxis.OnDrawInRectangle(this);
  m_front->OnDraw();
}
