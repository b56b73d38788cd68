#pragma once
// A rectangle with a text that the user can edit in place.  The text is
// drawn with the element's font inside the rectangle less a border (in
// points), aligned by the alignment flags (0 left, 1 centre, 2 right; 4
// middle, 8 bottom) and word-wrapped when multi-line.  Selecting it opens
// an editor over it (when its window has a widget); deselecting takes the
// edited text back.

#include <memory>
#include <string>

#include "plotlib/CVis2Edit.h"
#include "plotlib/Vis2Rect.h"

class Vis2TRect : public Vis2Rect {
  DECLARE_SERIAL(Vis2TRect)

 public:
  Vis2TRect();
  Vis2TRect(const draw::Rect& r, const char* text, int pen, int colour);
  ~Vis2TRect() override;

  // The Vis2Rect part; text; font, border width and height, alignment,
  // multi-line (int32 each).
  void Serialize(serial::Archive& ar) override;

  // Message inserts (%1, %2!d!, ...), not printf.  The text goes into an
  // open editor, or the element is repainted.
  void SetText(const char* format, ...);
  void SetTextString(const std::string& text);
  // With an open editor its text is taken into the element first.
  std::string GetText();
  // In points (1/72 inch).
  void SetBorder(const draw::Size& border) { m_border = border; }
  draw::Size GetBorder() const { return m_border; }
  void SetStyle(int multiLine, int alignment);
  void GetStyle(int& multiLine, int& alignment) const;
  // Shrinks r (logical or device units) by the border at the zoom.
  void InflateRect(draw::Rect& r) const;
  void OnDraw() override;
  // Marks the selection only in box mode; opens the editor on 1 and takes
  // its text back and closes it on 0.  Returns 1.
  int Select(int on) override;
  // Announces the size; an editor being used is fitted to it.
  void OnResize() override;
  // Registers through the parent and keeps the answer as the font.
  int RegisterFont(const char* name, const char* face, int height, int bold, int italic, int underline,
                   int strikeOut, draw::COLORREF screen, draw::COLORREF print) override;

  virtual void SetFont(int font) { m_font = font; }
  virtual int GetFont() const { return m_font; }
  CVis2Edit* Editor() const { return m_editor.get(); }

 private:
  void OpenEditor();
  // The font of the editor from the font tool, for the window's context.
  void FitEditor();

  std::string m_text;
  int m_font = -1;
  std::unique_ptr<CVis2Edit> m_editor;
  draw::Size m_border{3, 3};
  int m_alignment = 0;
  int m_multiLine = 1;
};
