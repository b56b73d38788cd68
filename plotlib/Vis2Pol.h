#pragma once
// A polyline or polygon whose points a derived class delivers in logical
// coordinates: the pen draws the line through them in order (not clipped),
// the colour fills them as closed rings (a ring ends where its first point
// comes back).  Either index may be -1 for none.  When the derived class
// gives its points unrounded and one lies far outside the page
// (draw::kFarCoordinate), lines and rings are cut to the far clip box in
// floating point before they are rounded.

#include "platform/draw/FarClip.h"
#include "plotlib/Vis2.h"

class Vis2Pol : public Vis2 {
  DECLARE_SERIAL(Vis2Pol)

 public:
  Vis2Pol() = default;
  // Keeps the parent link without adding the element to the parent: the
  // caller adds it (AddIn or Add), which sets the parent again.
  Vis2Pol(Vis2* parent, int pen, int colour);

  // The Vis2 part; int32 pen, int32 colour.
  void Serialize(serial::Archive& ar) override;

  virtual unsigned NPoints() const { return 0; }
  // Logical point i; requires i < NPoints().
  virtual draw::Point LogPoint(int) { return draw::Point(); }
  // Logical point i before it is rounded; false when the class has none.
  virtual bool LogPointD(int, draw::PointF&) { return false; }

  int GetPen() const { return m_pen; }
  int GetColor() const { return m_colour; }
  void SetPen(int pen) { m_pen = pen; }
  void SetColor(int colour) { m_colour = colour; }

  // Nothing unless the tools and the Mapping are reachable and there are
  // points.
  void OnDraw() override;
  void OnPrint(draw::DC*, ui::PrintInfo*) override { OnDraw(); }

 private:
  int m_pen = -1;
  int m_colour = -1;
};
