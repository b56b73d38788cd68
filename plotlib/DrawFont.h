#pragma once
// The font tool: a logical-font description with a height in tenths of a
// point, a screen and a printer colour, and a platform font object made
// when the font is first selected in a drawing pass.  Text can be written
// rotated (angles in tenths of a degree, counter-clockwise), in several
// lines, aligned to a point or a rectangle.  Coordinates are logical.
//
// Font objects are expensive: the current selection (font tool, angle,
// context, scale) is cached process-wide, and a font object is made again
// only when one of the four changes.  Selecting a font replaces the font
// object of the tool selected before on that context, which that tool then
// makes again at its next selection.

#include <memory>
#include <string>

#include "platform/draw/Font.h"
#include "platform/draw/Gdi.h"
#include "plotlib/DrawTool.h"

class DrawFont : public DrawTool {
  DECLARE_SERIAL(DrawFont)

 public:
  // Alignment flags of Print: horizontal along the text, vertical across
  // its lines; 0 is left and top.
  enum : int { kCenter = 1, kRight = 2, kMiddle = 4, kBottom = 8 };

  // "<Unknown>", face "Arial", 12 points, black.
  DrawFont();
  // The face keeps at most 31 characters; weight 700 when bold, else 400.
  DrawFont(const char* name, const char* face, int height, int bold, int italic, int underline, int strikeOut,
           draw::COLORREF screen, draw::COLORREF print);
  // A copy has no font object and is closed.
  DrawFont(const DrawFont& other);
  DrawFont& operator=(const DrawFont& other);
  ~DrawFont() override;

  std::unique_ptr<DrawTool> ACopy() const override;
  // Empties the selection cache; a new context or scale drops the font object.
  void OpenOn(draw::DC* dc, int scale) override;
  void Close() override;
  // The font dialog (see SetFontDialog).
  void Edit() override;
  void Assign(const DrawTool& other) override;

  draw::COLORREF ScrColor() const { return m_screen; }
  void ScrColor(draw::COLORREF color) { m_screen = color; }
  draw::COLORREF PrnColor() const { return m_print; }
  void PrnColor(draw::COLORREF color) { m_print = color; }
  // The printer colour while the last selection was on a printing context.
  draw::COLORREF Color() const { return m_printing ? m_print : m_screen; }
  void Color(draw::COLORREF color) { (m_printing ? m_print : m_screen) = color; }
  std::string FontName() const { return m_lf.FaceName(); }
  int PtSize10() const { return m_height; }
  bool Bold() const { return m_lf.lfWeight >= draw::FW_BOLD; }
  bool Italic() const { return m_lf.lfItalic != 0; }
  bool Underline() const { return m_lf.lfUnderline != 0; }
  bool StrikeOut() const { return m_lf.lfStrikeOut != 0; }
  const draw::LogFont& Description() const { return m_lf; }
  int Angle() const { return m_angle; }

  // A new font object for dc at the font's scale, angle 0.
  std::unique_ptr<draw::Font> GetFont(draw::DC& dc) const;
  // Writes text (lines split at line feeds) rotated by angle and aligned
  // to the point by flags.
  void Print(const std::string& text, const draw::Point& point, int angle, int flags);
  // The same at angle 0, anchored on the rectangle by flags.
  void Print(const std::string& text, const draw::Rect& rect, int flags);
  // Formatted text in the rectangle (DT_* format); vertical centring (4)
  // and bottom alignment (8) also hold for text of several lines.
  void DrawTextA(const std::string& text, const draw::Rect& rect, unsigned format);

  // name, the 60-byte description, height, angle (int32), screen and
  // printer colour (uint32).
  void Serialize(serial::Archive& ar) override;

  // The platform's font dialog: title, initial font (the chosen face and
  // attributes are written into it), and in/out the size in tenths of a
  // point and the colour.  Returns true on OK.  Installed by the library's
  // dialogs; without one, Edit changes nothing.
  using FontDialog = bool (*)(const std::string& title, draw::LogFont& font, int& pointSize10, draw::COLORREF& color);
  static void SetFontDialog(FontDialog dialog);

  // The process-wide selection cache: the tool whose font object is
  // selected, its angle (32767 marks the cache invalid), context and scale.
  static DrawFont* selected;
  static int selAngle;
  static draw::DC* selDC;
  static int selScale;

 protected:
  // Makes the font current on its context at the angle and returns the
  // font object.
  const draw::Font* Select(int angle);
  // One line, character by character along the rotated baseline.
  void TextOutA(const draw::Point& start, const std::string& line, float c, float s);

 private:
  void SetFontObject(std::unique_ptr<draw::Font> font);
  void ReleaseFontObject();
  // The font object's height for dc: the size in tenths of a point at the
  // context's pixels per inch, zoomed by scale per mille.
  int HeightFor(const draw::DC& dc, int scale) const;

  draw::LogFont m_lf;
  int m_height = 120;
  int m_angle = 0;
  draw::COLORREF m_screen = 0, m_print = 0;
  int m_printing = 0;
  std::unique_ptr<draw::Font> m_font;
};
