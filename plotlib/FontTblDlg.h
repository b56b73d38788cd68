#pragma once
// The font table editor (dialog 301): the fonts' names, and for the
// selected one a sample on the screen and in print, with buttons that
// open the font dialog (face, size, effects and screen colour) and the
// colour picker for the printer colour.  It works on the table it is
// given, which the table's Edit makes as a copy and takes back on OK.

#include "plotlib/ToolTableDlg.h"

class DrawFontTable;

class FontTblDlg : public ToolTableDlg {
 public:
  static constexpr const char* kSample = "AaBbYyZz";

  explicit FontTblDlg(DrawFontTable& table, QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnSelect() override;

 private:
  void PaintSample(QPainter& p, bool print);

  DrawFontTable& m_table;
};
