/*
 * Keeps colour tools by index: operator[] answers the current-mode colour, or 0 without a tool.
 * Edit runs the one dialog callback registered process-wide through SetDialog, answering 0 without
 * one.
 */
#include "plotlib/DrawColorTable.h"

IMPLEMENT_SERIAL(DrawColorTable, DrawToolTable, 0)

namespace {
DrawColorTable::Dialog g_dialog = nullptr;
}

int DrawColorTable::RegisterColor(const char* name, draw::COLORREF screen, draw::COLORREF print) {
  return Register(std::make_unique<DrawColor>(name, screen, print));
}

draw::COLORREF DrawColorTable::operator[](int i) const {
  const DrawColor* color = (*this)(i);
  return color ? color->GetColor() : 0;
}

void DrawColorTable::SetDialog(Dialog dialog) { g_dialog = dialog; }

int DrawColorTable::Edit() { return g_dialog ? g_dialog(*this) : 0; }
