/*
 * Edits a font table in the font-table dialog. Selecting a font in the list shows its name and
 * repaints two samples. The button by the screen sample opens the font's own editor, and the
 * button by the print sample picks its printer colour; either one repaints both samples. Each
 * sample opens the table on the painter's context for one Print call, showing the print sample by
 * briefly giving the font its printer colour as its screen colour.
 */
#include "plotlib/FontTblDlg.h"

#include <QPainter>

#include "platform/draw/Geometry.h"
#include "platform/draw/QtDC.h"
#include "platform/ui/CommandIds.h"
#include "plotlib/DrawFont.h"
#include "plotlib/DrawFontTable.h"
#include "plotlib/PlotResources.h"

namespace {
// The ids of the pictures in IDD_FONTTABLE under "Screen Preview" (1011) and "Print Preview"
// (1010).
constexpr unsigned kScreenSample = 1011, kPrintSample = 1010;
}  // namespace

FontTblDlg::FontTblDlg(DrawFontTable& table, QWidget* parent)
    : ToolTableDlg(IDD_FONTTABLE, 1008, parent), m_table(table) {
  // Command 4 is the "Change..." button of the screen preview; an edit may change anything the
  // samples show, so both are repainted.
  OnCommand(4, [this] {
    const int i = Selection();
    if (i < 0) return;
    m_table(i)->Edit();
    RepaintPictures({kScreenSample, kPrintSample});
  });
  OnCommand(3, [this] {
    const int i = Selection();
    if (i < 0) return;
    DrawFont* font = m_table(i);
    draw::COLORREF c = font->PrnColor();
    // PickColor edits c in place, and the font takes it only when the picker answers true.
    if (PickColor(font->Name() + ": Print Color", c)) font->PrnColor(c);
    RepaintPictures({kScreenSample, kPrintSample});
  });
}

bool FontTblDlg::OnInitDialog() {
  ToolTableDlg::OnInitDialog();
  FillList(m_table, true);
  OnPaintPicture(kScreenSample, [this](QPainter& p) { PaintSample(p, false); });
  OnPaintPicture(kPrintSample, [this](QPainter& p) { PaintSample(p, true); });
  // Brings the name and samples in line with the list's selection before the dialog shows.
  OnSelect();
  return true;
}

void FontTblDlg::OnSelect() {
  const int i = Selection();
  ShowName(i >= 0 ? m_table(i)->Name() : "");
  RepaintPictures({kScreenSample, kPrintSample});
}

// The sample area is the picture less 2 pixels on every side; the print
// sample shows the font in its printer colour.
void FontTblDlg::PaintSample(QPainter& p, bool print) {
  const QRect area = p.window().adjusted(2, 2, -2, -2);
  p.fillRect(area, Qt::white);
  const int i = Selection();
  if (i < 0) return;
  DrawFont* font = m_table(i);
  draw::QtDC dc(p);
  // The table is opened on the painter's context only while the font prints, and closed again
  // afterwards.
  m_table.OpenOn(&dc, 1000);
  const draw::COLORREF screen = font->ScrColor();
  // The swap is undone after Print, so the font keeps its own screen colour.
  if (print) font->ScrColor(font->PrnColor());
  // QRect's right() and bottom() are the last pixels inside, so adding 1 gives the edges just past
  // them.
  font->Print(kSample, draw::Rect(area.left(), area.top(), area.right() + 1, area.bottom() + 1), 5);
  font->ScrColor(screen);
  m_table.Close();
}
