#pragma once
// The colour table of a tool scope.

#include <memory>

#include "plotlib/DrawColor.h"
#include "plotlib/DrawToolTable.h"

class DrawColorTable : public DrawToolTable {
  DECLARE_SERIAL(DrawColorTable)

 public:
  DrawColorTable() = default;
  DrawColorTable(const DrawColorTable& other) = default;
  DrawColorTable& operator=(const DrawColorTable& other) = default;

  int RegisterColor(const char* name, draw::COLORREF screen, draw::COLORREF print);
  int RegisterColor(std::unique_ptr<DrawColor> color) { return Register(std::move(color)); }
  DrawColor* operator()(int i) const { return ToolAt<DrawColor>(*this, i); }
  DrawColor* operator()(const char* name) const { return ToolAt<DrawColor>(*this, GetIndex(name)); }
  // The colour of the tool at i in its current mode; 0 outside the table.
  draw::COLORREF operator[](int i) const;
  // The colour table editor, on the table itself; 1 on OK.
  int Edit() override;

  // The editor: changes the colours of the table's tools in place and
  // answers 1 on OK, else 0.  Installed by the library's dialogs; without
  // one, Edit answers 0.
  using Dialog = int (*)(DrawColorTable& table);
  static void SetDialog(Dialog dialog);

 protected:
  const serial::RuntimeClass* ToolClass() const override { return RUNTIME_CLASS(DrawColor); }
};
