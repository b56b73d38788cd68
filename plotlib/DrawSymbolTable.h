/*
 * Holds DrawSymbol tools. Registration follows the base table's first-name-wins rule, and lookup
 * by index or by name casts the stored tool to DrawSymbol, giving null for a missing entry or a
 * tool of another kind.
 */
#pragma once
// The symbol table of a tool scope.

#include <memory>

#include "plotlib/DrawSymbol.h"
#include "plotlib/DrawToolTable.h"

class DrawSymbolTable : public DrawToolTable {
  DECLARE_SERIAL(DrawSymbolTable)

 public:
  DrawSymbolTable() = default;
  DrawSymbolTable(const DrawSymbolTable& other) = default;
  DrawSymbolTable& operator=(const DrawSymbolTable& other) = default;

  int RegisterSymbol(const char* name, const draw::Size& size, DrawSymbol::SYMBOL type, const char* text,
                     int borderWidth, draw::COLORREF borderScreen, draw::COLORREF borderPrint,
                     draw::COLORREF backScreen, draw::COLORREF backPrint, int borderFlag, const char* face,
                     int fontHeight, draw::COLORREF textScreen, draw::COLORREF textPrint, const int* x, const int* y,
                     int n);
  // Takes ownership. If the name is already present, the call returns its index and deletes the
  // offered symbol.
  int RegisterSymbol(std::unique_ptr<DrawSymbol> symbol) { return Register(std::move(symbol)); }
  DrawSymbol* operator()(int i) const { return ToolAt<DrawSymbol>(*this, i); }
  DrawSymbol* operator()(const char* name) const { return ToolAt<DrawSymbol>(*this, GetIndex(name)); }

 protected:
  // Makes the base table's reading accept only symbol records.
  const serial::RuntimeClass* ToolClass() const override { return RUNTIME_CLASS(DrawSymbol); }
};
