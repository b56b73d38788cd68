/*
 * Registers DrawFont tools in a tool table and runs the installed editor on a copy, so a cancelled
 * edit leaves the table untouched.
 */
#include "plotlib/DrawFontTable.h"

IMPLEMENT_SERIAL(DrawFontTable, DrawToolTable, 0)

namespace {
DrawFontTable::Dialog g_dialog = nullptr;
}

int DrawFontTable::RegisterFont(const char* name, const char* face, int height, int bold, int italic, int underline,
                                int strikeOut, draw::COLORREF screen, draw::COLORREF print) {
  return Register(std::make_unique<DrawFont>(name, face, height, bold, italic, underline, strikeOut, screen, print));
}

void DrawFontTable::SetDialog(Dialog dialog) { g_dialog = dialog; }

int DrawFontTable::Edit() {
  if (!g_dialog) return 0;
  draw::DC* const dc = GetDC();
  const int scale = GetScale();
  DrawFontTable copy(*this);
  const int ok = g_dialog(copy) ? 1 : 0;
  // The table is closed before taking the copy's fonts and reopened on the same context and scale,
  // so font objects are made again for the new descriptions.
  if (dc) Close();
  if (ok) CopyFrom(&copy);
  if (dc) OpenOn(dc, scale);
  return ok;
}
