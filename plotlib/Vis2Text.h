#pragma once
// A text at a point (width 0 or less: it may be rotated) or in a
// rectangle, optionally filled with a background colour, framed with a pen
// and crossed by a horizontal line.  Format flags: 1 centre, 2 right; 4
// middle, 8 bottom (0 left and top).  Tools are indexes, -1 none.

#include <string>
#include <utility>

#include "plotlib/Vis2.h"

class Vis2Text : public Vis2 {
  DECLARE_SERIAL(Vis2Text)

 public:
  // The horizontal line: its pen index and its position (0 at the top
  // edge of the text rectangle, 1 at its bottom edge).
  using Line = std::pair<int, float>;

  explicit Vis2Text(Vis2* parent = nullptr);
  // At point p, size 0.
  Vis2Text(const char* text, const draw::Point& p, int font, int format = 0, int angle = 0, int framePen = -1,
           int background = -1, Line line = {-1, 0.0f});
  // In rectangle r: origin (left, top), width right - left + 1, height
  // |bottom - top + 1|.
  Vis2Text(const char* text, const draw::Rect& r, int font, int format = 0, int angle = 0, int framePen = -1,
           int background = -1, Line line = {-1, 0.0f});
  // The text and every display field; parent, origin, status and drag
  // offset start at zero.
  Vis2Text(const Vis2Text& other);
  Vis2Text& operator=(const Vis2Text&) = delete;
  Vis2Text& operator=(const char* text);
  ~Vis2Text() override = default;

  // The Vis2 part; text; format, width, height, font, background, frame
  // pen, angle (int32 each).  The line is not archived.
  void Serialize(serial::Archive& ar) override;

  // Message inserts (%1, %2!d!, ...), not printf; the text is repainted.
  void SetText(const char* format, ...);
  void SetTextString(const std::string& text) { m_text = text; }
  const std::string& GetText() const { return m_text; }
  draw::Size Size() override { return draw::Size(m_width, m_height); }
  void SetSize(const draw::Size& size) override;
  void OnDraw() override;
  void OnPrint(draw::DC*, ui::PrintInfo*) override { OnDraw(); }

  int Format() const { return m_format; }
  int FontIndex() const { return m_font; }
  int Background() const { return m_background; }
  int FramePen() const { return m_framePen; }
  int Angle() const { return m_angle; }
  Line GetLine() const { return {m_linePen, m_linePos}; }

 private:
  std::string m_text;
  int m_format = 0;
  int m_width = 0, m_height = 0;
  int m_font = -1;
  int m_background = -1;
  int m_framePen = -1;
  int m_angle = 0;
  int m_linePen = -1;
  float m_linePos = 0;
};
