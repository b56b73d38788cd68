#pragma once
// The colour table editor (dialog 300): the colours' names, and for the
// selected one its screen and printer colour with a swatch and a button
// that opens the picker.  It works on copies of the colours; OK writes
// them all into their tools, Cancel changes nothing.

#include <vector>

#include "plotlib/ToolTableDlg.h"

class DrawColorTable;

class CColorTableDlg : public ToolTableDlg {
 public:
  explicit CColorTableDlg(DrawColorTable& table, QWidget* parent = nullptr);

  draw::COLORREF ScreenColor(int i) const { return m_screen.at(static_cast<std::size_t>(i)); }
  draw::COLORREF PrintColor(int i) const { return m_print.at(static_cast<std::size_t>(i)); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnSelect() override;

 private:
  // Button 1002 (screen) or 1007 (printer).
  void Change(bool screen);

  DrawColorTable& m_table;
  std::vector<draw::COLORREF> m_screen, m_print;
};
