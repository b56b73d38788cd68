/*
 * Hands out the stock pens, brushes and fonts by index. Each is a function-local static, built on
 * the first call and shared by every caller for the rest of the process. Its address therefore
 * serves as the identity a context reports back after selecting it.
 */
#include "GdiObject.h"

#include "platform/draw/Brush.h"
#include "platform/draw/Font.h"
#include "platform/draw/Pen.h"

namespace draw {

const GdiObject* GetStockObject(int index) {
  static const Brush whiteBrush(RGB(255, 255, 255));
  static const Brush ltgrayBrush(RGB(192, 192, 192));
  static const Brush grayBrush(RGB(128, 128, 128));
  static const Brush dkgrayBrush(RGB(64, 64, 64));
  static const Brush blackBrush(RGB(0, 0, 0));
  static const Brush nullBrush(BrushData{BS_NULL, 0, 0});
  static const Pen whitePen(PS_SOLID, 0, RGB(255, 255, 255));
  static const Pen blackPen(PS_SOLID, 0, RGB(0, 0, 0));
  static const Pen nullPen(PS_NULL, 0, 0);
  // Stock fonts have device heights, as on the platform the system was
  // written for: a 96-dpi screen's sizes.
  static const Font systemFont(16, 0, 0, 0, FW_BOLD, false, false, false, ANSI_CHARSET, 0, 0, 0,
                               VARIABLE_PITCH | FF_SWISS, "System");
  // The negative height makes this an em of 11 pixels, whereas systemFont's positive 16 is a cell
  // height.
  static const Font guiFont(-11, 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0,
                            VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
  static const Font fixedFont(-13, 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0,
                              FIXED_PITCH | FF_MODERN, "Courier New");
  switch (index) {
    case WHITE_BRUSH: return &whiteBrush;
    case LTGRAY_BRUSH: return &ltgrayBrush;
    case GRAY_BRUSH: return &grayBrush;
    case DKGRAY_BRUSH: return &dkgrayBrush;
    case BLACK_BRUSH: return &blackBrush;
    case NULL_BRUSH: return &nullBrush;
    case WHITE_PEN: return &whitePen;
    case BLACK_PEN: return &blackPen;
    case NULL_PEN: return &nullPen;
    // Several indexes share one object, so selecting SYSTEM_FONT and then DEVICE_DEFAULT_FONT
    // reports the same address.
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return &systemFont;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: return &guiFont;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return &fixedFont;
    // Indexes between the named ones, such as 9 or 15, return null, as do all others.
    default: return nullptr;
  }
}

}  // namespace draw
