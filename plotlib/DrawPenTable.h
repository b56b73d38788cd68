#pragma once
// The pen table of a tool scope.

#include <memory>

#include "plotlib/DrawPen.h"
#include "plotlib/DrawToolTable.h"

class DrawPenTable : public DrawToolTable {
  DECLARE_SERIAL(DrawPenTable)

 public:
  DrawPenTable() = default;
  DrawPenTable(const DrawPenTable& other) = default;
  DrawPenTable& operator=(const DrawPenTable& other) = default;

  // width in tenths of a millimetre; the 20 entries of pattern are taken
  // only for style -1.
  int RegisterPen(const char* name, int style, int width, draw::COLORREF screen, draw::COLORREF print,
                  const int* pattern);
  int RegisterPen(std::unique_ptr<DrawPen> pen) { return Register(std::move(pen)); }
  DrawPen* Pen(int i) const { return ToolAt<DrawPen>(*this, i); }
  DrawPen* operator()(int i) const { return ToolAt<DrawPen>(*this, i); }
  DrawPen* operator()(const char* name) const { return ToolAt<DrawPen>(*this, GetIndex(name)); }
  // The pen table editor; an open table is closed and opened again.  1 on
  // OK.
  int Edit() override;

  // The editor: works on a copy of its own and on OK copies its pens into
  // the table; answers 1 on OK.
  using Dialog = int (*)(DrawPenTable& table);
  static void SetDialog(Dialog dialog);

 protected:
  const serial::RuntimeClass* ToolClass() const override { return RUNTIME_CLASS(DrawPen); }
};
