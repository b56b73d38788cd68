#pragma once
// A filled and framed rectangle or ellipse, or a symbol at its centre,
// that can be moved and resized with eight control points.  Pen, colour
// and symbol are indexes into the nearest tool tables (-1 none).

#include <memory>
#include <optional>

#include "plotlib/Vis2.h"

class Vis2Rect : public Vis2 {
  DECLARE_SERIAL(Vis2Rect)

 public:
  // 0 ellipse, 1 rectangle, 2 symbol type setting (SetSymbolType); other
  // values draw no shape.
  enum Vis2RectType : int { kEllipse = 0, kRectangle = 1, kSymbolShape = 2 };

  explicit Vis2Rect(Vis2RectType shape = kRectangle);
  // Origin at the smaller x and y of r, size the absolute differences + 1.
  Vis2Rect(const draw::Rect& r, int pen, int colour, Vis2RectType shape = kRectangle, int symbol = -1);
  Vis2Rect(const Vis2Rect&) = delete;
  Vis2Rect& operator=(const Vis2Rect&) = delete;
  ~Vis2Rect() override;

  // The Vis2 part; width, height, pen, colour (int32).
  void Serialize(serial::Archive& ar) override;

  using Vis2::DrawCPT;
  using Vis2::EndDrag;
  using Vis2::MoveTo;
  using Vis2::StartDrag;
  draw::Size Size() override { return m_size; }
  // A changed size is stored and announced (OnResize).
  void SetSize(const draw::Size& size) override;
  unsigned nCpt() override { return 8; }
  // 0 upper left, then anticlockwise: left middle, lower left, lower
  // middle, lower right, right middle, upper right, upper middle; (-3, -3)
  // beyond.
  draw::Point Cpt(int i) override;
  void OnDraw() override;
  // Inside the absolute rectangle, selected or not.
  int IsIn(const draw::Point& point) override;
  MouseAction OnMouse(const MouseStatus& status) override;
  void StartDrag(const draw::Point& point) override;
  void DragTo(const draw::Point& point) override;
  void EndDrag() override;
  void StartDrag(int cpt) override;
  void Drag(int cpt, const draw::Point& point) override;
  void EndDrag(int cpt) override;
  // Registers through the parent and keeps the answer as the element's
  // colour or pen.
  int RegisterColor(const char* name, draw::COLORREF screen, draw::COLORREF print) override;
  int RegisterPen(const char* name, int style, int width, draw::COLORREF screen, draw::COLORREF print,
                  const int* pattern) override;
  // Shape 2 only: gives the symbols at the colour and pen indexes type t.
  void SetSymbolType(DrawSymbol::SYMBOL t);

  // Announces a new size to the parent (notice 1).
  virtual void OnResize();
  virtual void SetPen(int pen) { m_pen = pen; }
  virtual void SetColor(int colour) { m_colour = colour; }
  int GetPen() const { return m_pen; }
  int GetColor() const { return m_colour; }
  int GetSymbol() const { return m_symbol; }
  Vis2RectType Shape() const { return m_shape; }
  // The drag outline (device coordinates) while dragging or resizing.
  const std::optional<draw::Rect>& DragRect() const { return m_dragRect; }

 protected:
  // The rectangle's own drawing: fill, frame (or symbol) and control points.
  void DrawRect();
  // The drag outline, drawn by inversion: drawing it twice restores the window.
  void DrawDrag();
  // The sizes that resizing sets without announcing them.
  void StoreSize(const draw::Size& size) { m_size = size; }

 private:
  // The device image of the absolute rectangle at absolute origin o.
  std::optional<draw::Rect> DeviceImage(const draw::Point& o);

  Vis2RectType m_shape = kRectangle;
  draw::Size m_size;
  int m_pen = -1;
  int m_colour = -1;
  int m_symbol = -1;
  std::optional<draw::Rect> m_dragRect;
  draw::Point m_dragOrigin;  // absolute drawing origin the last DragTo showed
};
