#pragma once
// An element set that owns the four tool tables of its subtree (colours,
// fonts, pens, symbols) and answers every tool question from it: look-ups
// from its elements stop here and never reach an outer scope.  The report
// and graph pages of the system are Vis2Tools objects.

#include <memory>
#include <vector>

#include "plotlib/DrawColorTable.h"
#include "plotlib/DrawFontTable.h"
#include "plotlib/DrawPenTable.h"
#include "plotlib/DrawSymbolTable.h"
#include "plotlib/Vis2Set.h"

class Vis2Tools : public Vis2Set {
  DECLARE_SERIAL(Vis2Tools)

 public:
  // Only the parent is kept; the tables start empty.
  explicit Vis2Tools(Vis2* parent = nullptr, const draw::Point& origin = {}, std::uint32_t status = 0,
                     const draw::Size& size = {}, const std::vector<Vis2*>* children = nullptr);
  ~Vis2Tools() override;

  // The colour, font, pen and symbol tables, then the Vis2Set part.
  void Serialize(serial::Archive& ar) override;

  DrawColorTable* Colors() const override { return m_colors.get(); }
  DrawFontTable* Fonts() const override { return m_fonts.get(); }
  DrawPenTable* Pens() const override { return m_pens.get(); }
  DrawSymbolTable* Symbols() const override { return m_symbols.get(); }
  int GetColorIndex(const char* name) const override { return m_colors->GetIndex(name); }
  int GetFontIndex(const char* name) const override { return m_fonts->GetIndex(name); }
  int GetPenIndex(const char* name) const override { return m_pens->GetIndex(name); }
  int GetSymbolIndex(const char* name) const override { return m_symbols->GetIndex(name); }
  int RegisterColor(const char* name, draw::COLORREF screen, draw::COLORREF print) override;
  int RegisterPen(const char* name, int style, int width, draw::COLORREF screen, draw::COLORREF print,
                  const int* pattern) override;
  int RegisterFont(const char* name, const char* face, int height, int bold, int italic, int underline,
                   int strikeOut, draw::COLORREF screen, draw::COLORREF print) override;
  int RegisterSymbol(const char* name, const draw::Size& size, DrawSymbol::SYMBOL type, const char* text,
                     int borderWidth, draw::COLORREF borderScreen, draw::COLORREF borderPrint,
                     draw::COLORREF backScreen, draw::COLORREF backPrint, int borderFlag, const char* face,
                     int fontHeight, draw::COLORREF textScreen, draw::COLORREF textPrint, const int* x,
                     const int* y, int n) override;
  // The tools of the own tables by name or index; null when absent.
  virtual DrawColor* Color(const char* name) const { return (*m_colors)(name); }
  virtual DrawColor* Color(int i) const { return (*m_colors)(i); }
  virtual DrawPen* Pen(const char* name) const { return (*m_pens)(name); }
  virtual DrawPen* Pen(int i) const { return (*m_pens)(i); }
  virtual DrawFont* Font(const char* name) const { return (*m_fonts)(name); }
  virtual DrawFont* Font(int i) const { return (*m_fonts)(i); }
  virtual DrawSymbol* Symbol(const char* name) const { return (*m_symbols)(name); }
  virtual DrawSymbol* Symbol(int i) const { return (*m_symbols)(i); }
  // The tables (colours, pens, fonts, symbols), then the children.
  void OpenOn(draw::DC* dc, int scale) override;
  void Close() override;

 protected:
  void OpenTables(draw::DC* dc, int scale);
  void CloseTables();

 private:
  std::unique_ptr<DrawColorTable> m_colors;
  std::unique_ptr<DrawFontTable> m_fonts;
  std::unique_ptr<DrawPenTable> m_pens;
  std::unique_ptr<DrawSymbolTable> m_symbols;
};
