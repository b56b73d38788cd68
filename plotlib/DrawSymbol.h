#pragma once
// The tool that marks a point: a small filled shape, optionally outlined,
// optionally with a short text in its middle.  It draws with three tools
// that it finds or registers by name in the tool scope of the element it
// is plotted for: a border pen, a background colour and a text font, named
// after the symbol followed by " - Border Line", " - Background" and
// " - Symbol Text".  Their indexes are resolved at the first plot and are
// meaningful only in that scope.

#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Gdi.h"
#include "platform/draw/Geometry.h"
#include "plotlib/DrawTool.h"

class Vis2;

class DrawSymbol : public DrawTool {
  DECLARE_SERIAL(DrawSymbol)

 public:
  // Shapes: 1 ellipse, 2 square, 3 to 7 triangles, 8 diamond, 9 and 10
  // pentagons, 11 hexagon, 12 and 13 octagons, 14 a tall triangle, 15 a
  // cross (never filled), 99 a polygon of the caller's points.
  enum SYMBOL : int {
    kEllipse = 1,
    kSquare = 2,
    kTriangleUp = 3,
    kTriangleLeft = 4,
    kTallTriangleLeft = 5,
    kTriangleRight = 6,
    kTriangleDown = 7,
    kDiamond = 8,
    kPentagonUp = 9,
    kPentagonDown = 10,
    kHexagon = 11,
    kOctagon = 12,
    kOctagonRight = 13,
    kTallTriangleRight = 14,
    kCross = 15,
    kCustom = 99,
  };

  DrawSymbol();
  // The custom lists take the first n values of x and y when type is 99,
  // both are given and n is above 0.
  DrawSymbol(const char* name, const draw::Size& size, SYMBOL type, const char* text, int borderWidth,
             draw::COLORREF borderScreen, draw::COLORREF borderPrint, draw::COLORREF backScreen,
             draw::COLORREF backPrint, int borderFlag, const char* face, int fontHeight, draw::COLORREF textScreen,
             draw::COLORREF textPrint, const int* x = nullptr, const int* y = nullptr, int n = 0);
  DrawSymbol(const DrawSymbol& other);
  DrawSymbol& operator=(const DrawSymbol& other);
  ~DrawSymbol() override = default;

  std::unique_ptr<DrawTool> ACopy() const override;
  void Assign(const DrawTool& other) override;
  // The size in drawing units (1/1000 inch) before zoom.
  virtual draw::Size Size() const { return m_size; }
  virtual void SetSize(const draw::Size& size) { m_size = size; }

  // Only 1 to 15 are accepted.
  void SetType(SYMBOL type);
  // Type 99 with copies of the lists.
  void SetType(const std::vector<int>& x, const std::vector<int>& y);
  SYMBOL GetType() const { return m_type; }
  std::vector<int>& XCustom() { return m_x; }
  std::vector<int>& YCustom() { return m_y; }
  int NCustom() const { return static_cast<int>(m_x.size()); }
  void SetText(const char* text) { m_text = text ? text : ""; }
  std::string GetText() const { return m_text; }
  // The setters of the dependent tools' data reset their indexes.
  void SetPenData(int, draw::COLORREF screen, draw::COLORREF print);
  void SetBrushData(draw::COLORREF screen, draw::COLORREF print);
  void SetFontData(const char* face, int height, draw::COLORREF screen, draw::COLORREF print);
  void GetPenData(int&, draw::COLORREF& screen, draw::COLORREF& print) const;
  void GetBrushData(draw::COLORREF& screen, draw::COLORREF& print) const;
  void GetFontData(std::string& face, int& height, draw::COLORREF& screen, draw::COLORREF& print) const;
  int SetPen(int index) { return m_penIndex = index; }
  int BorderPenIndex() const { return m_penIndex; }
  int BackgroundIndex() const { return m_colorIndex; }
  int TextFontIndex() const { return m_fontIndex; }
  int BorderFlag() const { return m_borderFlag; }
  int BorderWidth() const { return m_borderWidth; }

  // Takes shape, name, size, text and the dependent tools' data; the
  // indexes become -1 so that the copy resolves its tools in its own scope.
  void CopyFrom(const DrawSymbol& other);
  // Finds or registers the dependent tools through element and completes
  // a width of 0 from the text font.
  void SetDefaults(Vis2* element);
  // Draws the symbol centred at a logical point.
  void PlotOn(Vis2* element, const draw::Point& point);
  // Draws it at data values of the enclosing graph, only inside its world
  // ranges.
  void PlotOn(Vis2* element, double x, double y);

  // name; size twice; text; the three indexes; type; border width; font
  // height; the six colours; font face; n, then n x and n y values.
  void Serialize(serial::Archive& ar) override;

  // The corner points of a shape in per cent of the box (empty for the
  // ellipse and for types without a shape).
  static std::vector<draw::Point> ShapePoints(int type);

 private:
  draw::Size m_size;
  std::string m_text;
  int m_penIndex = -1;
  int m_colorIndex = -1;
  int m_fontIndex = -1;
  std::vector<int> m_x, m_y;
  SYMBOL m_type = kEllipse;
  int m_borderFlag = 1;
  int m_borderWidth = 1;
  int m_fontHeight = 100;
  draw::COLORREF m_borderScreen = 0, m_borderPrint = 0;
  draw::COLORREF m_backScreen = 0, m_backPrint = 0;
  draw::COLORREF m_textScreen = 0, m_textPrint = 0;
  std::string m_face = "Arial";
};
