/*
 * Maps system colour indexes onto roles of the application's palette, read afresh at each call,
 * and packs the colour's red, green and blue parts through draw::RGB.
 */
#include "platform/ui/SysColor.h"

#include <QApplication>
#include <QPalette>

namespace ui {

draw::COLORREF GetSysColor(int index) {
  const QPalette palette = QApplication::palette();
  QColor c;
  switch (index) {
    case COLOR_WINDOW: c = palette.color(QPalette::Base); break;
    case COLOR_WINDOWTEXT: c = palette.color(QPalette::Text); break;
    case COLOR_HIGHLIGHT: c = palette.color(QPalette::Highlight); break;
    case COLOR_HIGHLIGHTTEXT: c = palette.color(QPalette::HighlightedText); break;
    case COLOR_BTNFACE: c = palette.color(QPalette::Button); break;
    case COLOR_BTNSHADOW: c = palette.color(QPalette::Dark); break;
    // Grey text is taken from the palette's disabled group.
    case COLOR_GRAYTEXT: c = palette.color(QPalette::Disabled, QPalette::Text); break;
    case COLOR_BTNTEXT: c = palette.color(QPalette::ButtonText); break;
    case COLOR_BTNHIGHLIGHT: c = palette.color(QPalette::Light); break;
    case COLOR_INFOTEXT: c = palette.color(QPalette::ToolTipText); break;
    case COLOR_INFOBK: c = palette.color(QPalette::ToolTipBase); break;
    // Any index without a case gives black. COLOR_3DFACE needs no case of its own because it
    // equals COLOR_BTNFACE.
    default: return draw::RGB(0, 0, 0);
  }
  return draw::RGB(c.red(), c.green(), c.blue());
}

}  // namespace ui
