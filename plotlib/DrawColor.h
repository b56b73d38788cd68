#pragma once
// The fill colour tool: a screen and a printer colour (0x00BBGGRR) and,
// while the tool is open, a solid brush in the colour of its printer mode.
// Fills draw no outline, do nothing while the tool is closed and leave the
// context's pen and brush as they were.  Coordinates are logical.

#include <memory>
#include <span>
#include <vector>

#include "platform/draw/Brush.h"
#include "platform/draw/Gdi.h"
#include "plotlib/DrawTool.h"

class Vis2;

class DrawColor : public DrawTool {
  DECLARE_SERIAL(DrawColor)

 public:
  explicit DrawColor(const char* name = "<Unknown>", draw::COLORREF screen = 0, draw::COLORREF print = 0);
  DrawColor(const DrawColor& other);
  DrawColor& operator=(const DrawColor& other);
  ~DrawColor() override;

  std::unique_ptr<DrawTool> ACopy() const override;
  // Opens with a solid brush in the printer colour (mode non-zero) or the
  // screen colour.
  void OpenOn(draw::DC* dc, int scale) override;
  void Close() override;
  // Drops the brush; the next OpenOn makes it in the new mode.
  int SetPrinter(int mode) override;
  void Assign(const DrawTool& other) override;

  // The colour of the current mode; SetColor changes that colour (effective
  // at the next OpenOn).
  draw::COLORREF GetColor() const { return m_printer ? m_print : m_screen; }
  void SetColor(draw::COLORREF color);
  draw::COLORREF ScrColor() const { return m_screen; }
  void ScrColor(draw::COLORREF color) { m_screen = color; }
  draw::COLORREF PrnColor() const { return m_print; }
  void PrnColor(draw::COLORREF color) { m_print = color; }

  // The rectangle with its right and bottom edges covered (one logical
  // unit added to each).
  void Rect(const draw::Rect& rect);
  // The ellipse inscribed in the rectangle, widened by one device pixel to
  // the right and downwards so that its edges are covered.
  void Ellipse(const draw::Rect& rect);
  void RoundRect(const draw::Rect& rect, const draw::Size& corner);
  void Polygon(const draw::Point* points, int n);
  void PolyPolygon(const draw::Point* points, const int* counts, int polygons);
  // The closed polygons of one list, each closed by repeating its first
  // point; points after the last closed polygon are left out.
  void PolyPolygon(const draw::Point* points, int n);
  // A polygon in data values of the enclosing graph; nothing outside one.
  void Polygon(Vis2* element, const double* x, const double* y, int n);

  // name, screen colour, printer colour (uint32 each), printer mode (int32).
  void Serialize(serial::Archive& ar) override;

  // The point counts of the closed polygons of one list (see PolyPolygon).
  static std::vector<int> ClosedPolygons(std::span<const draw::Point> points);

 private:
  // Selects a null pen and the brush, draws, restores both.
  template <class Fill>
  void FillWith(const draw::Pen* nullPen, Fill fill);

  draw::COLORREF m_screen = 0, m_print = 0;
  std::unique_ptr<draw::Brush> m_brush;
};
