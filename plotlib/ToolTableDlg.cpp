/*
 * Base of the tool-table editor dialogs. FillList binds list control 1000 and fills it with the
 * table's names, then sets the label and list fonts. Selection changes, whether from the user or
 * from Select, reach the virtual OnSelect that derived editors override.
 */
#include "plotlib/ToolTableDlg.h"

#include <QFont>

#include "platform/draw/Geometry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Notify.h"
#include "plotlib/CXColorDialog.h"
#include "plotlib/DrawToolTable.h"
#include "plotlib/PlotPicture.h"

ToolTableDlg::ToolTableDlg(unsigned templateId, unsigned labelId, QWidget* parent)
    : ui::Dialog(templateId, parent), m_labelId(labelId) {
  // Changes of the list's selection are routed to OnSelect for as long as the dialog lives.
  OnNotify(1000, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { OnSelect(); });
}

// Converts points to pixels at the screen's vertical dpi. For example, 14 points at 96 dpi gives
// about 19 pixels.
int ToolTableDlg::ScreenPixels(int points) const { return draw::MulDiv(points, logicalDpiY(), 72); }

void ToolTableDlg::FillList(const DrawToolTable& table, bool listFont) {
  // m_list must be bound to the control before the list calls below act on it.
  m_list.SubclassDlgItem(1000, this);
  if (QWidget* label = GetDlgItem(m_labelId)) {
    QFont bold("Arial");
    bold.setPixelSize(ScreenPixels(14));
    bold.setBold(true);
    label->setFont(bold);
  }
  if (listFont) {
    if (QWidget* list = GetDlgItem(1000)) {
      QFont font("MS Sans Serif");
      font.setPixelSize(ScreenPixels(8));
      list->setFont(font);
    }
  }
  m_list.ResetContent();
  for (int i = 0; i < table.Size(); ++i) m_list.AddString(table.Get(i)->Name());
  // An empty table leaves no selection.
  if (table.Size() > 0) m_list.SetCurSel(0);
}

void ToolTableDlg::Select(int i) {
  m_list.SetCurSel(i);
  // OnSelect is called directly, so a selection made in code updates the dialog just as a user's
  // click would.
  OnSelect();
}

void ToolTableDlg::ShowName(const std::string& name) { ui::SetDlgItemText(this, m_labelId, name); }

bool ToolTableDlg::PickColor(const std::string& title, draw::COLORREF& c) {
  CXColorDialog picker(this, title, &c);
  // Only OK counts as a change. Any other result returns false.
  return picker.DoModal() == static_cast<int>(ui::IDOK);
}

void ToolTableDlg::SetPaint(unsigned id, std::function<void(QPainter&)> paint) {
  // The paint callback is stored only when control id exists and is a PlotPicture. Otherwise the
  // call does nothing.
  if (auto* picture = GetDlgItemAs<PlotPicture>(id)) picture->paint = std::move(paint);
}

void ToolTableDlg::RepaintPictures(std::initializer_list<unsigned> ids) {
  for (const unsigned id : ids)
    if (QWidget* w = GetDlgItem(id)) w->update();
}
