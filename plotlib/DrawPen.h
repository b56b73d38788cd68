#pragma once
// The line tool.  Its platform pen is always solid: dashes, dots and user
// patterns are made by the tool itself, which cuts each line into drawn
// and skipped pieces whose lengths are given in tenths of a millimetre and
// scaled to the device resolution and the zoom.  The pattern runs on from
// one line to the next, so a dashed polyline or rectangle runs through its
// corners.  A second set of operations takes data values of the enclosing
// graph and clips the line to the graph's world ranges first.
//
// Pattern: 20 entries, even positions drawn, odd positions skipped; the
// first entry of 0 or less ends the pattern, which starts again at
// position 0; a first entry of 0 or less draws nothing.

#include <array>
#include <memory>

#include "platform/draw/Gdi.h"
#include "platform/draw/Pen.h"
#include "plotlib/DrawTool.h"

class Vis2;

class DrawPen : public DrawTool {
  DECLARE_SERIAL(DrawPen)

 public:
  enum : int { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4, kNull = 5, kUserDefined = -1 };
  static constexpr int kPatternSize = 20;
  using PatternArray = std::array<int, kPatternSize>;
  // The names of the styles in the order the pen editor lists them:
  // "Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Null", "User Defined".
  static const char* const kStyleNames[7];

  // "<Unknown>", solid, width 2, the pattern 30000, black, printer mode 2.
  DrawPen();
  // Style(style); for style -1 the 20 entries of pattern (when given).
  DrawPen(const char* name, int style, int width, draw::COLORREF screen, draw::COLORREF print,
          const int* pattern = nullptr);
  DrawPen(const DrawPen& other);
  DrawPen& operator=(const DrawPen& other);
  ~DrawPen() override;

  std::unique_ptr<DrawTool> ACopy() const override;
  // Makes the platform pen at the pass's zoom and starts the pattern.
  void OpenOn(draw::DC* dc, int scale) override;
  void Close() override;
  void Assign(const DrawTool& other) override;

  draw::COLORREF Color() const { return m_printer ? m_print : m_screen; }
  void Color(draw::COLORREF color) { (m_printer ? m_print : m_screen) = color; }
  draw::COLORREF ScrColor() const { return m_screen; }
  void ScrColor(draw::COLORREF color) { m_screen = color; }
  draw::COLORREF PrnColor() const { return m_print; }
  void PrnColor(draw::COLORREF color) { m_print = color; }
  int Style() const { return m_style; }
  // Sets the style's pattern (any unknown style is solid), restarts the
  // pattern and drops the platform pen.
  void Style(int style);
  int Width() const { return m_width; }
  void Width(int width) { m_width = width; }
  const PatternArray& Pattern() const { return m_pattern; }
  // Copies 20 entries; style, drawn length and index stay.
  void Pattern(const int* pattern);

  // Logical coordinates.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // The length measure of the pattern: the larger of |dx| and |dy|, times
  // 1.3 when the smaller exceeds half of it.
  static int Length(int dx, int dy);
  void Rect(const draw::Rect& rect);
  // A solid outline (the pattern does not apply).
  void Ellipse(const draw::Rect& rect);
  // Data values of the graph enclosing element.
  void MoveTo(Vis2* element, double x, double y);
  void LineTo(Vis2* element, double x, double y);
  // Clips the segment to the rectangle; 0 when nothing remains (the ends
  // then stay as given), else 1 with the ends moved inside.  An end on a
  // boundary counts as outside.
  static int Clip(double& x0, double& y0, double& x1, double& y1, double xmin, double ymin, double xmax, double ymax);

  // name, screen and printer colour (uint32), style, width, 20 pattern
  // entries (int32).
  void Serialize(serial::Archive& ar) override;

 private:
  // Logical units per inch of the context: its pixels per inch through
  // its device-to-logical scale.
  int UnitsPerInch() const;

  draw::COLORREF m_screen = 0, m_print = 0;
  double m_lastX = 0, m_lastY = 0;
  int m_style = kSolid;
  int m_width = 2;
  PatternArray m_pattern{};
  int m_drawn = 0;
  int m_index = 0;
  std::unique_ptr<draw::Pen> m_pen;
  draw::Point m_last;
};
