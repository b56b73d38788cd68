/*
 * Edits a colour table's screen and printer colours on copies. OnInitDialog copies each entry's
 * two colours into the parallel vectors m_screen and m_print and fills the list. The two swatches
 * paint the selected entry's colour from those copies. The two buttons open the picker on the
 * selected copy. OnOK writes every copy back into its entry and then closes the dialog, so colours
 * picked before a cancel never reach the table.
 */
#include "plotlib/CColorTableDlg.h"

#include <QPainter>

#include "platform/ui/CommandIds.h"
#include "plotlib/DrawColorTable.h"
#include "plotlib/PlotResources.h"

namespace {
constexpr unsigned kScreenSwatch = 1003, kPrintSwatch = 1004;

QColor ToQColor(draw::COLORREF c) { return QColor(draw::GetRValue(c), draw::GetGValue(c), draw::GetBValue(c)); }
}  // namespace

CColorTableDlg::CColorTableDlg(DrawColorTable& table, QWidget* parent)
    : ToolTableDlg(IDD_COLORTABLE, 1001, parent), m_table(table) {
  OnCommand(1002, [this] { Change(true); });
  OnCommand(1007, [this] { Change(false); });
}

bool CColorTableDlg::OnInitDialog() {
  ToolTableDlg::OnInitDialog();
  // Copies are taken in table order, so vector index i, list row i and m_table(i) all refer to the
  // same entry.
  for (int i = 0; i < m_table.Size(); ++i) {
    m_screen.push_back(m_table(i)->ScrColor());
    m_print.push_back(m_table(i)->PrnColor());
  }
  FillList(m_table, true);
  // Each painter captures a pointer to its own vector, so one lambda serves both swatches; with no
  // selection (index -1) nothing is painted.
  for (const auto& [id, colors] : {std::pair{kScreenSwatch, &m_screen}, std::pair{kPrintSwatch, &m_print}})
    OnPaintPicture(id, [this, colors](QPainter& p) {
      const int i = Selection();
      if (i >= 0) p.fillRect(p.window(), ToQColor((*colors)[static_cast<std::size_t>(i)]));
    });
  // Runs once so the name and swatches match the initial selection before the user picks one.
  OnSelect();
  return true;
}

void CColorTableDlg::OnSelect() {
  const int i = Selection();
  ShowName(i >= 0 ? m_table(i)->Name() : "");
  RepaintPictures({kScreenSwatch, kPrintSwatch});
}

void CColorTableDlg::Change(bool screen) {
  const int i = Selection();
  // With no selection there is nothing to edit, and the picker is not opened.
  if (i < 0) return;
  // A reference into the copy, so the picker writes straight into m_screen or m_print and the
  // table itself is untouched.
  draw::COLORREF& c = (screen ? m_screen : m_print)[static_cast<std::size_t>(i)];
  PickColor(m_table(i)->Name() + (screen ? " (Screen)" : " (Printer)"), c);
  RepaintPictures({screen ? kScreenSwatch : kPrintSwatch});
}

void CColorTableDlg::OnOK() {
  // Bounded by both the table's size and the copies' size, so no index is read past either.
  for (int i = 0; i < m_table.Size() && i < static_cast<int>(m_screen.size()); ++i) {
    m_table(i)->ScrColor(m_screen[static_cast<std::size_t>(i)]);
    m_table(i)->PrnColor(m_print[static_cast<std::size_t>(i)]);
  }
  EndDialog(ui::IDOK);
}
