#pragma once
// The font table of a tool scope.

#include <memory>

#include "plotlib/DrawFont.h"
#include "plotlib/DrawToolTable.h"

class DrawFontTable : public DrawToolTable {
  DECLARE_SERIAL(DrawFontTable)

 public:
  DrawFontTable() = default;
  DrawFontTable(const DrawFontTable& other) = default;
  DrawFontTable& operator=(const DrawFontTable& other) = default;

  // height in tenths of a point.
  int RegisterFont(const char* name, const char* face, int height, int bold, int italic, int underline, int strikeOut,
                   draw::COLORREF screen, draw::COLORREF print);
  int RegisterFont(std::unique_ptr<DrawFont> font) { return Register(std::move(font)); }
  DrawFont* Font(int i) const { return ToolAt<DrawFont>(*this, i); }
  DrawFont* operator()(int i) const { return ToolAt<DrawFont>(*this, i); }
  DrawFont* operator()(const char* name) const { return ToolAt<DrawFont>(*this, GetIndex(name)); }
  // The font table editor on a copy; on OK the table takes the edited
  // fonts.  An open table is closed and opened again.  1 on OK.
  int Edit() override;

  // The editor: works on the copy it is given, answers 1 on OK.
  using Dialog = int (*)(DrawFontTable& copy);
  static void SetDialog(Dialog dialog);

 protected:
  const serial::RuntimeClass* ToolClass() const override { return RUNTIME_CLASS(DrawFont); }
};
