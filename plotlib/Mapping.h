#pragma once
// The conversions between the three coordinate spaces of a drawing:
// drawing (world) coordinates in 1/1000 inch with y upwards, logical
// coordinates of the device context, and device coordinates (logical plus
// the device origin that the viewer sets from its scroll position).
// Per axis the world rectangle maps linearly onto the logical rectangle
// corner by corner (neither is kept in order), and the zoom ratio
// numerator/denominator multiplies logical coordinates about logical
// (0, 0).  All arithmetic is integer, through MulDiv: a zero divisor gives
// -1 in the result, never a fault.

#include <cstdint>

#include "platform/draw/Geometry.h"
#include "platform/serial/Object.h"

class Mapping : public serial::Object {
  DECLARE_SERIAL(Mapping)

 public:
  Mapping() = default;

  // The world rectangle: (origin, origin + size), or the two corners.
  void SetWorld(const draw::Point& origin, const draw::Size& size);
  void SetWorld(const draw::Point& p0, const draw::Point& p1);
  // The logical rectangle that the world rectangle maps onto.
  void SetLogical(const draw::Point& origin, const draw::Size& size);
  void SetLogical(const draw::Point& p0, const draw::Point& p1);
  // The two device corners; only (x0, y0), the device origin, is used.
  void SetDevice(const draw::Point& p0, const draw::Point& p1);
  // The device origin (added to logical coordinates); x1, y1 stay.
  void SetLogicalOrg(const draw::Point& p);
  // origin = (x0, y0), size = (x1 - x0, y1 - y0).
  void GetWorld(draw::Point& origin, draw::Size& size) const;
  void GetLogical(draw::Point& origin, draw::Size& size) const;
  void GetDevice(draw::Point& origin, draw::Size& size) const;

  // Multiplies the zoom ratio by a/b: 0 in either term resets it to 1/1;
  // terms above 1024 are halved (both) until neither is; a ratio above
  // 32 becomes 32/1.  The terms are not reduced.
  void SetZoom(int a, int b);
  void GetZoom(int& numerator, int& denominator) const;
  // The zoom per mille: MulDiv(numerator, 1000, denominator).
  int Scale() const;

  // World to logical and back; sizes take no origin, so the device forms
  // of sizes are the same operations.  Rectangles convert both corners as
  // points and are not put in order.
  draw::Point ToLogical(const draw::Point& p) const;
  draw::Size ToLogical(const draw::Size& s) const;
  draw::Rect ToLogical(const draw::Rect& r) const;
  draw::Point FromLogical(const draw::Point& q) const;
  draw::Size FromLogical(const draw::Size& s) const;
  draw::Rect FromLogical(const draw::Rect& r) const;
  // World to device (logical plus the device origin) and back.
  draw::Point ToDevice(const draw::Point& p) const;
  draw::Size ToDevice(const draw::Size& s) const { return ToLogical(s); }
  draw::Rect ToDevice(const draw::Rect& r) const;
  draw::Point FromDevice(const draw::Point& q) const;
  draw::Size FromDevice(const draw::Size& s) const { return FromLogical(s); }
  draw::Rect FromDevice(const draw::Rect& r) const;

  // Sixteen int32: world x0, y0, x1, y1; device x0, y0, x1, y1; logical
  // x0, y0, x1, y1; two reserved values; zoom numerator, denominator.
  void Serialize(serial::Archive& ar) override;

 private:
  std::int32_t m_wx0 = 0, m_wy0 = 0, m_wx1 = 2000, m_wy1 = 2000;
  std::int32_t m_dx0 = 0, m_dy0 = 0, m_dx1 = 2000, m_dy1 = 2000;
  std::int32_t m_lx0 = 0, m_ly0 = 0, m_lx1 = 2000, m_ly1 = 2000;
  std::int32_t m_reserved0 = 0, m_reserved1 = 0;
  std::int32_t m_zoomNum = 1, m_zoomDen = 1;
};
