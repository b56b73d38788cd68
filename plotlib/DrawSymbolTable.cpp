/*
 * Builds a symbol from the full parameter list and registers it in this table. If the name is
 * already present, the call returns the existing symbol's index and the newly built symbol is
 * discarded.
 */
#include "plotlib/DrawSymbolTable.h"

IMPLEMENT_SERIAL(DrawSymbolTable, DrawToolTable, 0)

int DrawSymbolTable::RegisterSymbol(const char* name, const draw::Size& size, DrawSymbol::SYMBOL type,
                                    const char* text, int borderWidth, draw::COLORREF borderScreen,
                                    draw::COLORREF borderPrint, draw::COLORREF backScreen, draw::COLORREF backPrint,
                                    int borderFlag, const char* face, int fontHeight, draw::COLORREF textScreen,
                                    draw::COLORREF textPrint, const int* x, const int* y, int n) {
  return Register(std::make_unique<DrawSymbol>(name, size, type, text, borderWidth, borderScreen, borderPrint,
                                               backScreen, backPrint, borderFlag, face, fontHeight, textScreen,
                                               textPrint, x, y, n));
}
