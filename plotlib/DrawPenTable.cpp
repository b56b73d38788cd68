/*
 * Registers DrawPen tools and runs the installed editor on the table itself; afterwards an open
 * table is closed and reopened, even on cancel, so every pen makes its platform pen again.
 */
#include "plotlib/DrawPenTable.h"

IMPLEMENT_SERIAL(DrawPenTable, DrawToolTable, 0)

namespace {
DrawPenTable::Dialog g_dialog = nullptr;
}

int DrawPenTable::RegisterPen(const char* name, int style, int width, draw::COLORREF screen, draw::COLORREF print,
                              const int* pattern) {
  return Register(std::make_unique<DrawPen>(name, style, width, screen, print, pattern));
}

void DrawPenTable::SetDialog(Dialog dialog) { g_dialog = dialog; }

int DrawPenTable::Edit() {
  if (!g_dialog) return 0;
  draw::DC* const dc = GetDC();
  const int scale = GetScale();
  const int ok = g_dialog(*this) ? 1 : 0;
  if (dc) {
    Close();
    OpenOn(dc, scale);
  }
  return ok;
}
