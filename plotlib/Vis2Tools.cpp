/*
 * Implements the set that owns a subtree's colour, font, pen and symbol tables. The constructor
 * creates the four tables empty. Each registration is passed unchanged to the matching table, and
 * that table's result is returned. Opening and closing on a device first handle the four tables
 * and only then hand over to the inherited Vis2Set, which reaches the children.
 */
#include "plotlib/Vis2Tools.h"

IMPLEMENT_SERIAL(Vis2Tools, Vis2Set, 0)

Vis2Tools::Vis2Tools(Vis2* parent, const draw::Point&, std::uint32_t, const draw::Size&, const std::vector<Vis2*>*)
    : m_colors(std::make_unique<DrawColorTable>()),
      m_fonts(std::make_unique<DrawFontTable>()),
      m_pens(std::make_unique<DrawPenTable>()),
      m_symbols(std::make_unique<DrawSymbolTable>()) {
  SetParent(parent);
}

// The tables go before the children: no child may use a tool while the
// set is being dismantled.
Vis2Tools::~Vis2Tools() {
  m_colors.reset();
  m_fonts.reset();
  m_pens.reset();
  m_symbols.reset();
}

void Vis2Tools::Serialize(serial::Archive& ar) {
  // One routine both stores and loads, so this order (colours, fonts, pens, symbols, then the base
  // part) fixes the archive layout; reordering would make existing archives unreadable.
  m_colors->Serialize(ar);
  m_fonts->Serialize(ar);
  m_pens->Serialize(ar);
  m_symbols->Serialize(ar);
  Vis2Set::Serialize(ar);
}

int Vis2Tools::RegisterColor(const char* name, draw::COLORREF screen, draw::COLORREF print) {
  // The returned value is whatever the colour table gives back for the registration; nothing is
  // checked or stored here.
  return m_colors->RegisterColor(name, screen, print);
}

int Vis2Tools::RegisterPen(const char* name, int style, int width, draw::COLORREF screen, draw::COLORREF print,
                           const int* pattern) {
  return m_pens->RegisterPen(name, style, width, screen, print, pattern);
}

int Vis2Tools::RegisterFont(const char* name, const char* face, int height, int bold, int italic, int underline,
                            int strikeOut, draw::COLORREF screen, draw::COLORREF print) {
  return m_fonts->RegisterFont(name, face, height, bold, italic, underline, strikeOut, screen, print);
}

int Vis2Tools::RegisterSymbol(const char* name, const draw::Size& size, DrawSymbol::SYMBOL type, const char* text,
                              int borderWidth, draw::COLORREF borderScreen, draw::COLORREF borderPrint,
                              draw::COLORREF backScreen, draw::COLORREF backPrint, int borderFlag, const char* face,
                              int fontHeight, draw::COLORREF textScreen, draw::COLORREF textPrint, const int* x,
                              const int* y, int n) {
  return m_symbols->RegisterSymbol(name, size, type, text, borderWidth, borderScreen, borderPrint, backScreen,
                                   backPrint, borderFlag, face, fontHeight, textScreen, textPrint, x, y, n);
}

// Opens only the four tables and leaves the children alone; OpenOn adds the children through
// Vis2Set after this.
void Vis2Tools::OpenTables(draw::DC* dc, int scale) {
  m_colors->OpenOn(dc, scale);
  m_pens->OpenOn(dc, scale);
  m_fonts->OpenOn(dc, scale);
  m_symbols->OpenOn(dc, scale);
}

// The counterpart of OpenTables, closing the tables in the same order they were opened.
void Vis2Tools::CloseTables() {
  m_colors->Close();
  m_pens->Close();
  m_fonts->Close();
  m_symbols->Close();
}

void Vis2Tools::OpenOn(draw::DC* dc, int scale) {
  OpenTables(dc, scale);
  Vis2Set::OpenOn(dc, scale);
}

void Vis2Tools::Close() {
  CloseTables();
  Vis2Set::Close();
}
