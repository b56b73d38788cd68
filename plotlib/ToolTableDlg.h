#pragma once
// What the three tool-table editors share: the list of tool names (1000),
// the label that shows the selected name in bold 14-point Arial, and the
// colour picker for one colour.

#include <string>
#include <vector>

#include "platform/draw/Gdi.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class DrawToolTable;
class QPainter;

class ToolTableDlg : public ui::Dialog {
 public:
  ToolTableDlg(unsigned templateId, unsigned labelId, QWidget* parent);

  // The selected tool (-1 for none).
  int Selection() const { return m_list.GetCurSel(); }
  // Selects tool i as the user would.
  void Select(int i);

  // Runs the colour picker titled `title` on c; true (c changed) on OK.
  virtual bool PickColor(const std::string& title, draw::COLORREF& c);

 protected:
  // Fills the list with the table's names, selects the first and shows it.
  void FillList(const DrawToolTable& table, bool listFont);
  // The selection changed.
  virtual void OnSelect() {}
  // The name of the selection in the label.
  void ShowName(const std::string& name);
  // The picture `id` paints with paint.
  template <class Paint>
  void OnPaintPicture(unsigned id, Paint paint);
  void RepaintPictures(std::initializer_list<unsigned> ids);
  // The pixels of a height in points on the screen.
  int ScreenPixels(int points) const;

  ui::ListBox m_list;
  unsigned m_labelId;

 private:
  void SetPaint(unsigned id, std::function<void(QPainter&)> paint);
};

template <class Paint>
void ToolTableDlg::OnPaintPicture(unsigned id, Paint paint) {
  SetPaint(id, std::function<void(QPainter&)>(paint));
}
