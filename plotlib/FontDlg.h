#pragma once
// The font dialog of the font tool's editor: the platform's font dialog
// with a title, starting from a font and a colour.  The chosen face, size
// and effects replace the font's; this platform's dialog offers no colour,
// so the colour stays as it was given.

#include <string>

#include <QFontDialog>

#include "platform/draw/Font.h"
#include "platform/draw/Gdi.h"

class FontDlg : public QFontDialog {
 public:
  FontDlg(const std::string& title, const draw::LogFont& font, int pointSize10, draw::COLORREF color,
          QWidget* parent = nullptr);

  // The choice written back: face, weight, italic, underline and strike-out
  // into font, the size in tenths of a point.
  void GetChoice(draw::LogFont& font, int& pointSize10) const;

  // DrawFont's editor: runs the dialog; true on OK.
  static bool Run(const std::string& title, draw::LogFont& font, int& pointSize10, draw::COLORREF& color);

  draw::COLORREF Color() const { return m_color; }

 private:
  draw::COLORREF m_color;
};
